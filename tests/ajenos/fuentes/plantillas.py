from hojas import *
def fila(*celdas):
    return [c if c.startswith('<') else (t(c) if c else vacia()) for c in celdas]
cab_p = ['Tipo Persona','CIF/NIF','Nombre','Apellido 1','Apellido 2','Domicilio','Código postal','Provincia','Municipio','Teléfono','Fax']
productores = [
 fila('PLANTILLA DE PRODUCTORES'),
 fila('Versión', 'WEB 1.0.0'),
 fila(*cab_p),
 fila('F', '12345678Z', 'Ana', 'García', 'Ruiz', 'C/ Mayor, 1', n('4001', 'cp'), n('41'), n('1'), n('954000000'), n('954000001')),
 fila('J', 'B12345678', 'Aceites del Sur, SL', '', '', 'Pol. Ind.', n('41002'), n('41'), n('1'), '', ''),
]
open('productores-tecleado.fods','w').write(fods(productores))
cab_r = ['CIF/NIF Productor','Nº Orden','Identificación','Provincia','Municipio','Polígono','Parcela','Recinto','Subrecinto',
         'Superficie','Unidad','Observaciones','NIF Técnico','Cultivo','Variedad','Cultivo C-1','Variedad C-1','Cultivo C-2',
         'Variedad C-2','Cultivo C-3','Variedad C-3','UHC']
parcelas = [
 fila('PLANTILLA DE PARCELAS'),
 fila('Versión', 'WEB 1.3.0'),
 fila(*cab_r),
 fila('12345678Z', n('1'), 'Olivar, Norte', n('41'), n('1'), n('12'), n('23'), n('1'), '', f('=1.5+1', valor='2.5'), 'HAS',
      'Pérez, Juan', '11111111H', 'TSTOLI', 'V1', '', '', '', '', '', '', 'Norte, 2'),
 fila('12345678Z', n('1'), '', n('41'), n('1'), n('12'), n('24'), n('1'), '', n('1234.5678'), 'HAS',
      '', '11111111H', 'TSTOLI', 'V1', '', '', '', '', '', '', 'UHC-1'),
 fila('B12345678', n('5'), '', n('41'), n('1'), n('12'), n('25'), n('1'), '', f('=1/3', valor='0.333333333333333'), 'HAS',
      '', '11111111H', 'TSTOLI', 'V1', '', '', '', '', '', '', ''),
]
open('parcelas-tecleado.fods','w').write(fods(parcelas))
