from hojas import *
def fila(*celdas):
    return [c if c.startswith('<') else (t(c) if c else vacia()) for c in celdas]
agenda = [fila('Plantilla Agenda Parvel vers. 1.0.0'), fila('Tipo ente'), fila(''),
          fila('P', 'F', '12345678Z', 'Ana', 'Ruiz', 'Gil', 'C/ Real, 1', n('4001', 'cp'), n('41'), n('91'), n('954000000'), '', ''),
          fila('T', 'F', '11111111H', 'Luis', 'Mora', '', '', '', '', '', '', '', '')]
recintos = [fila('Plantilla Parcelas OTROS Cultivos Parvel vers. 1.0.0'), fila('CIF/NIF'), fila(''),
            fila('12345678Z', n('1'), 'Huerta, Norte', n('41'), n('91'), n('7'), n('123'), n('1'), '', f('=1234.5+0.0678', valor='1234.5678'), 'TA', '11111111H', 'Avena', '', ''),
            fila('12345678Z', n('1'), '', n('41'), n('91'), n('7'), n('124'), n('2'), '', f('=1/3', valor='0.333333333333333'), 'TA', '', 'Avena', '', '')]
open('otros-tecleado.fods','w').write(libro_fods([('Agenda', agenda), ('Parcelas', recintos)]))
