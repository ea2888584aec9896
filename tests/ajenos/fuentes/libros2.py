# Writes the workbooks of valores.txt's second part (formulas, templates on
# another sheet or under another row, a postal code in a cell whose format
# carries its locale) with openpyxl, xlsxwriter, LibreOffice and gnumeric.
# Run in an empty folder, with the template the build writes:
#   python3 .../fuentes/libros2.py .../share/parvel/PlantillaOtros_v01.xl_
import os, subprocess, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import openpyxl, xlsxwriter
from hojas import fods, t, n, f, vacia, soffice, ssconvert, perfil, escribe_openpyxl

CAB_R = ['CIF/NIF Productor', 'Nº Orden', 'Identificación', 'Provincia', 'Municipio', 'Polígono', 'Parcela', 'Recinto',
         'Subrecinto', 'Superficie', 'Unidad', 'Observaciones', 'NIF Técnico', 'Cultivo', 'Variedad', 'Cultivo C-1',
         'Variedad C-1', 'Cultivo C-2', 'Variedad C-2', 'Cultivo C-3', 'Variedad C-3', 'UHC']
CAB_P = ['Tipo Persona', 'CIF/NIF', 'Nombre', 'Apellido 1', 'Apellido 2', 'Domicilio', 'Código postal', 'Provincia',
         'Municipio', 'Teléfono', 'Fax']
# Parcels: (values of A..V), None for an empty cell; a str starting with "="
# is a formula, typed as such.
def recinto(cif, orden, parcela, sup, uhc):
    return [cif, orden, None, 41, 1, 12, parcela, 1, None, sup, 'HAS', None, '11111111H', 'TSTOLI', 'V1',
            None, None, None, None, None, None, uhc]
PARCELAS = [recinto('12345678Z', 1, 23, 2.5, '="UHC-"&"3"'),
            recinto('12345678Z', 1, 24, '=1/3', 'UHC-1'),
            recinto('B12345678', 5, 25, 1234.5678, 'UHC-2')]
PRODUCTORES = [['F', '12345678Z', 'Ana', 'García', 'Ruiz', 'C/ Mayor, 1', 4001, 41, 1, 954000000, None],
               ['J', 'B12345678', 'Aceites del Sur, SL', None, None, 'Pol. Ind.', 41002, 41, 1, None, None]]

def cabecera(titulo, version, cab):
    return [[titulo], ['Versión', version], cab]

# 1. Formulas. The parcels template as openpyxl writes it (no results), as
#    xlsxwriter writes it (0 as every result), as gnumeric saves the
#    openpyxl file again, and LibreOffice's export without a window of a
#    flat ODS holding the results.
def escribe_xlsxwriter(ruta, hojas, formato_cp=None):
    wb = xlsxwriter.Workbook(ruta)
    cp = wb.add_format({'num_format': formato_cp}) if formato_cp else None
    for nombre, filas in hojas:
        ws = wb.add_worksheet(nombre)
        for r, fila in enumerate(filas):
            for c, v in enumerate(fila):
                if v is None:
                    continue
                if isinstance(v, str) and v.startswith('='):
                    ws.write_formula(r, c, v)
                elif cp and c == 6 and isinstance(v, int) and r >= 3:
                    ws.write_number(r, c, v, cp)
                else:
                    ws.write(r, c, v)
    wb.close()

def celda_fods(v):
    if v is None:
        return vacia()
    if isinstance(v, str) and v.startswith('='):
        # The result LibreOffice keeps with the formula in its own file.
        if v == '="UHC-"&"3"':
            return f(v, 'string', 'UHC-3')
        return f(v, valor='0.333333333333333')
    return n(str(v)) if isinstance(v, (int, float)) else t(v)

parcelas = cabecera('PLANTILLA DE PARCELAS', 'WEB 1.3.0', CAB_R) + PARCELAS
escribe_openpyxl('plantilla-parcelas-formulas-openpyxl.xlsx', [('Hoja1', parcelas)])
escribe_xlsxwriter('plantilla-parcelas-formulas-xlsxwriter.xlsx', [('Hoja1', parcelas)])
ssconvert('plantilla-parcelas-formulas-openpyxl.xlsx', 'plantilla-parcelas-formulas-gnumeric.xls',
          'Gnumeric_Excel:excel_biff8')
open('plantilla-parcelas-formulas-tecleado.fods', 'w').write(
    fods([[celda_fods(v) for v in fila] for fila in parcelas]))
soffice('xls:MS Excel 97', 'plantilla-parcelas-formulas-tecleado.fods')
soffice('xlsx:Calc MS Excel 2007 XML', 'plantilla-parcelas-formulas-tecleado.fods')
os.rename('plantilla-parcelas-formulas-tecleado.xls', 'plantilla-parcelas-formulas-libreoffice.xls')
os.rename('plantilla-parcelas-formulas-tecleado.xlsx', 'plantilla-parcelas-formulas-libreoffice.xlsx')

# 2. The template on another sheet, or under another row.
listas = [['F', 'Física'], ['J', 'Jurídica']]
productores = cabecera('PLANTILLA DE PRODUCTORES', 'WEB 1.0.0', CAB_P) + PRODUCTORES
escribe_openpyxl('plantilla-productores-hoja-oculta-openpyxl.xlsx', [('Listas', listas), ('Productores', productores)],
                 ocultas=('Listas',), validacion=('Productores', 'Listas!$A$1:$A$2', 'A4:A100'))
soffice('xls:MS Excel 97', 'plantilla-productores-hoja-oculta-openpyxl.xlsx')
os.rename('plantilla-productores-hoja-oculta-openpyxl.xls', 'plantilla-productores-hoja-oculta-libreoffice.xls')
instrucciones = [['Instrucciones'], ['Rellene una fila por productor en la hoja Productores.']]
escribe_xlsxwriter('plantilla-productores-instrucciones-xlsxwriter.xlsx',
                   [('Instrucciones', instrucciones), ('Productores', productores)], formato_cp='00000')
ssconvert('plantilla-productores-instrucciones-xlsxwriter.xlsx', 'plantilla-productores-instrucciones-gnumeric.xls',
          'Gnumeric_Excel:excel_biff8')
# A note above the title; a fourth row without its surface.
parcelas_a2 = [['Exportado por ZELT-Web']] + cabecera('PLANTILLA DE PARCELAS', 'WEB 1.3.0', CAB_R) + PARCELAS + \
    [recinto('B12345678', 5, 26, None, 'UHC-4')]
open('plantilla-parcelas-titulo-a2-tecleado.fods', 'w').write(
    fods([[celda_fods(v) for v in fila] for fila in parcelas_a2]))
soffice('xlsx:Calc MS Excel 2007 XML', 'plantilla-parcelas-titulo-a2-tecleado.fods')
os.rename('plantilla-parcelas-titulo-a2-tecleado.xlsx', 'plantilla-parcelas-titulo-a2-libreoffice.xlsx')

# The other-crops template as openpyxl writes it, a surface =1/3.
agenda = [['Plantilla Agenda Parvel vers. 1.0.0'], ['Tipo ente'], [],
          ['P', 'F', '12345678Z', 'Ana', 'Ruiz', 'Gil', 'C/ Real, 1', None, 41, 91, 954000000]]
recintos = [['Plantilla Parcelas OTROS Cultivos Parvel vers. 1.0.0'], ['CIF/NIF Productor'], [],
            ['12345678Z', 1, 'Huerta', 41, 91, 7, 123, 1, None, '=1/3', 'TA', None, 'Avena'],
            ['12345678Z', 1, None, 41, 91, 7, 124, 2, None, 1.5, 'TA', None, 'Avena']]
escribe_openpyxl('plantilla-otros-formulas-openpyxl.xlsx', [('Agenda', agenda), ('Recintos', recintos)])

# 3. Typed into LibreOffice Calc through its UNO bridge, as a user types:
#    the parcels template with its formulas (computed as they are typed),
#    and the shipped other-crops template with two agenda rows, the
#    technician's postal code 04001 in a cell given the format 00000 of the
#    Spanish locale.
subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'tecleauno.py'),
                os.path.abspath(sys.argv[1]), perfil()], check=True)
