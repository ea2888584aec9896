# The text saves of valores-textos.txt: the typed source of the producers
# template with accented names and an address of two lines (Alt+Enter), and
# the files that programs without a Linux build write (Excel's "CSV (MS-DOS)"
# and "Texto Unicode", Notepad's "Unicode"), byte by byte as they write them.
# Run in tests/ajenos/fuentes; writes into tests/ajenos.
from hojas import *

def fila(*celdas):
    return [c if c.startswith('<') else (t(c) if c else vacia()) for c in celdas]

def dos_lineas(a, b):
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p><text:p>%s</text:p></table:table-cell>' % (a, b)

cab_p = ['Tipo Persona','CIF/NIF','Nombre','Apellido 1','Apellido 2','Domicilio','Código postal','Provincia',
         'Municipio','Teléfono','Fax']
celdas = [
 ['PLANTILLA DE PRODUCTORES'],
 ['Versión', 'WEB 1.0.0'],
 cab_p,
 ['F', '12345678Z', 'Íñigo', 'Muñoz', 'Peña', ('Pl. España, 3', '2º B'), '04001', '41', '1', '954000000', '954000001'],
 ['F', '11111111H', 'Ana', 'García', 'Ruiz', 'C/ Ñandú', '41002', '41', '1', '', ''],
]
def celda_ods(v, col):
    if isinstance(v, tuple):
        return dos_lineas(*v)
    if col in (6, 7, 8, 9, 10) and v.isdigit():
        return n(str(int(v)), 'cp' if col == 6 else None)
    return t(v) if v else vacia()
filas = [[celda_ods(v, i) for i, v in enumerate(f)] for f in celdas]
open('../plantilla-productores-acentos-tecleado.fods', 'w').write(fods(filas))

# Excel's text saves: every row as wide as the used range, a cell holding
# the separator, a quote or a line break between quotes (the break as LF),
# lines ended by CR LF.
def texto_excel(sep):
    lineas = []
    for f in celdas:
        f = f + [''] * (len(cab_p) - len(f))
        campos = []
        for v in f:
            v = '\n'.join(v) if isinstance(v, tuple) else v
            if sep in v or '"' in v or '\n' in v:
                v = '"' + v.replace('"', '""') + '"'
            campos.append(v)
        lineas.append(sep.join(campos))
    return '\r\n'.join(lineas) + '\r\n'
open('../plantilla-productores-acentos-excel-msdos.csv', 'wb').write(texto_excel(';').encode('cp850'))
open('../plantilla-productores-acentos-excel-unicode.txt', 'wb').write(b'\xff\xfe' + texto_excel('\t').encode('utf-16-le'))

# The logger's text (registrador-tecleado.fods's readings) saved again by
# Notepad as "Unicode" and "Unicode big endian".
registrador = ('PLOT Registrador Almería\r\n#\tFecha\tHora\tTemp. (°C)\tHR (%)\r\n'
               '1\t15/03/2024\t08:00:00\t12.5\t80\r\n2\t15/03/2024\t14:30:15\t21.25\t45.5\r\n'
               '3\t16/03/2024\t08:00:00\t10\t85\r\n4\t16/03/2024\t14:30:00\t19.75\t50\r\n')
open('../registrador-bloc-unicode.txt', 'wb').write(b'\xff\xfe' + registrador.encode('utf-16-le'))
open('../registrador-bloc-unicode-be.txt', 'wb').write(b'\xfe\xff' + registrador.encode('utf-16-be'))

# estacion-tecleado.csv saved by Excel as "Texto Unicode": tabs, CR LF.
estacion = open('../estacion-tecleado.csv', encoding='utf-8').read().replace('\r\n', '\n').replace(';', '\t')
open('../estacion-excel-unicode.csv', 'wb').write(b'\xff\xfe' + estacion.replace('\n', '\r\n').encode('utf-16-le'))

# A climate text file as the program writes it (Windows-1252, CR LF), then
# saved by Notepad as "Unicode" and as MS-DOS text.
clima = ('17,12,2026,"PARVELCLIMA","ver2.0"\r\n"04","Almería","Níjar","AL0001",2024\r\n2\r\n'
         '"Temperatura máxima (ºC)"\r\nTempMax\r\n"Precipitación (mm)"\r\nPluviom\r\n'
         '1,15.2,0\r\n2,14.8,12.6\r\n3,16,-99\r\n')
open('../clima-tecleado.vcl', 'wb').write(clima.encode('cp1252'))
open('../clima-bloc-unicode.vcl', 'wb').write(b'\xff\xfe' + clima.encode('utf-16-le'))
open('../clima-msdos.vcl', 'wb').write(clima.encode('cp850'))
