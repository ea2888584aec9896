# Writes the files of valores.txt's third part: a logger's workbook with a
# formula openpyxl saves without its result, a logger's text and a station
# file as LibreOffice saves a sheet with empty rows, the other-crops template
# with its sheets behind others or its title under a note. Run in an empty
# folder: python3 .../fuentes/libros3.py
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import openpyxl
from hojas import fods, libro_fods, t, n, f, vacia, fecha, hora, soffice, escribe_openpyxl

# 1. The logger's readings (registrador-tecleado.fods) typed with openpyxl,
#    reading 2's humidity as the formula =40+5.5, which openpyxl saves
#    without its result; LibreOffice computes it when it opens that file and
#    saves it as Excel 97 with the result.
import datetime
lecturas = [['#', 'Fecha', 'Hora', 'Temp. (°C)', 'HR (%)'],
            [1, datetime.date(2024, 3, 15), datetime.time(8, 0, 0), 12.5, 80],
            [2, datetime.date(2024, 3, 15), datetime.time(14, 30, 15), 21.25, '=40+5.5'],
            [3, datetime.date(2024, 3, 16), datetime.time(8, 0, 0), 10, 85]]
wb = openpyxl.Workbook()
ws = wb.active
for fila in lecturas:
    ws.append(fila)
for r in range(2, 5):
    ws.cell(r, 2).number_format = 'DD/MM/YYYY'
    ws.cell(r, 3).number_format = 'HH:MM:SS'
wb.save('registrador-formulas-openpyxl.xlsx')
soffice('xls:MS Excel 97', 'registrador-formulas-openpyxl.xlsx')
os.rename('registrador-formulas-openpyxl.xls', 'registrador-formulas-libreoffice.xls')

#    The same readings typed into a flat ODS with reading 3's date as the
#    text formula ="16/03/"&"2024" and the result LibreOffice keeps with it;
#    LibreOffice's export without a window to Excel 97 stores 0 as that
#    formula's result.
textual = [[t('#'), t('Fecha'), t('Hora'), t('Temp. (°C)'), t('HR (%)')],
           [n('1'), fecha('2024-03-15'), hora('PT08H00M00S'), n('12.5'), n('80')],
           [n('2'), fecha('2024-03-15'), hora('PT14H30M15S'), n('21.25'), n('45.5')],
           [n('3'), f('="16/03/"&"2024"', 'string', '16/03/2024'), hora('PT08H00M00S'), n('10'), n('85')]]
open('registrador-formula-texto-tecleado.fods', 'w').write(fods(textual))
soffice('xls:MS Excel 97', 'registrador-formula-texto-tecleado.fods')
os.rename('registrador-formula-texto-tecleado.xls', 'registrador-formula-texto-libreoffice.xls')

# 2. The logger's text form typed into a sheet (PLOT title, "#" headings,
#    the readings, an empty row and a note of the used range below), saved
#    by LibreOffice as text with tabs and every text cell between quotes;
#    its LF line ends made CR LF, as LibreOffice writes them on Windows.
registrador = [[t('PLOT Registrador Almería')],
               [t('#'), t('Fecha'), t('Hora'), t('Temp. (°C)'), t('HR (%)')],
               [n('1'), fecha('2024-03-15'), hora('PT08H00M00S'), n('12.5'), n('80')],
               [n('2'), fecha('2024-03-15'), hora('PT14H30M15S'), n('21.25'), n('45.5')],
               [n('3'), fecha('2024-03-16'), hora('PT08H00M00S'), n('10'), n('85')],
               [n('4'), fecha('2024-03-16'), hora('PT14H30M00S'), n('19.75'), n('50')],
               [vacia()],
               [vacia()] * 5 + [t('Copiado del registrador el 16/03/2024')]]
open('registrador-texto-tecleado.fods', 'w').write(fods(registrador))
soffice('txt:Text - txt - csv (StarCalc):9,34,76,1,,3082,true', 'registrador-texto-tecleado.fods')
texto = open('registrador-texto-tecleado.txt', 'rb').read().replace(b'\r\n', b'\n').replace(b'\n', b'\r\n')
open('registrador-libreoffice-comillas.txt', 'wb').write(texto)
os.remove('registrador-texto-tecleado.txt')

# 3. estacion-tecleado.csv's days typed into a sheet with an empty row
#    after the first day and another after the last: LibreOffice writes
#    each as separators alone.
cab = ['FECHA', 'DIA', 'CO042TempMax', 'CO042TempMin', 'CO042Precipitacion', 'CO042Radiacion']
estacion = [[t(x) for x in cab],
            [t('01/01/24'), n('1'), n('15.2'), n('3.4'), n('0'), n('10.5')],
            [vacia()],
            [t('02/01/24'), n('2'), n('14.8'), n('-1.2'), n('12.6'), n('8.25')],
            [t('03/01/24'), n('3'), n('16'), n('2.7'), n('0.4'), n('11')],
            [vacia()],
            [vacia()] * 6]
open('estacion-vacias-tecleado.fods', 'w').write(fods(estacion))
soffice('csv:Text - txt - csv (StarCalc):44,34,76,1,,3082,false', 'estacion-vacias-tecleado.fods')
os.rename('estacion-vacias-tecleado.csv', 'estacion-vacias-libreoffice.csv')

# 4. The other-crops template behind other sheets: openpyxl with a hidden
#    first sheet of lists; and typed (flat ODS) with an instructions sheet
#    first, the enclosures before the agenda under a note in A1 (title in
#    A2), saved by LibreOffice as Excel 97.
TITULO_A = 'Plantilla Agenda Parvel vers. 1.0.0'
TITULO_R = 'Plantilla Parcelas OTROS Cultivos Parvel vers. 1.0.0'
agenda = [[TITULO_A], ['Tipo ente'], [],
          ['P', 'F', '12345678Z', 'Ana', 'Ruiz', 'Gil', 'C/ Real, 1', None, 41, 91, 954000000],
          ['T', 'F', '11111111H', 'Luis', 'Mora', 'Paz']]
recintos = [[TITULO_R], ['CIF/NIF Productor'], [],
            ['12345678Z', 1, 'Huerta', 41, 91, 7, 123, 1, None, 1.25, 'TA', '11111111H', 'Avena'],
            ['12345678Z', 1, None, 41, 91, 7, 124, 2, None, 0.5, 'TA', None, 'Avena']]
listas = [['P', 'Productor'], ['T', 'Técnico'], ['A', 'Aplicador']]
escribe_openpyxl('plantilla-otros-hoja-oculta-openpyxl.xlsx',
                 [('Listas', listas), ('Agenda', agenda), ('Recintos', recintos)], ocultas=('Listas',))

def celdas(fila):
    return [vacia() if v is None else n(str(v)) if isinstance(v, (int, float)) else t(v) for v in fila]
instrucciones = [['Instrucciones'], ['Rellene la hoja Agenda y la hoja Recintos desde la fila 4.']]
nota = [['Copia de la plantilla de la campaña 2024']]
open('plantilla-otros-orden-tecleado.fods', 'w').write(libro_fods(
    [('Instrucciones', [celdas(r) for r in instrucciones]), ('Recintos', [celdas(r) for r in nota + recintos]),
     ('Agenda', [celdas(r) for r in agenda])]))
soffice('xls:MS Excel 97', 'plantilla-otros-orden-tecleado.fods')
os.rename('plantilla-otros-orden-tecleado.xls', 'plantilla-otros-orden-libreoffice.xls')
