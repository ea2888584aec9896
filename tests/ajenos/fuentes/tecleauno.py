# Types cells into LibreOffice Calc through its UNO bridge, as a user types
# them into the program's window (formulas are computed as they are typed),
# and saves the workbooks. Called by libros2.py: tecleauno.py TEMPLATE PROFILE.
import os, subprocess, sys, time
import uno
from com.sun.star.beans import PropertyValue

plantilla_otros, perfil = sys.argv[1], sys.argv[2]
def prop(nombre, valor):
    p = PropertyValue()
    p.Name, p.Value = nombre, valor
    return p

lo = subprocess.Popen(['soffice', '-env:UserInstallation=' + perfil, '--headless', '--invisible', '--norestore',
                       '--accept=socket,host=127.0.0.1,port=2099;urp;'], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL)
ctx = None
for _ in range(120):
    try:
        local = uno.getComponentContext()
        resolutor = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
        ctx = resolutor.resolve('uno:socket,host=127.0.0.1,port=2099;urp;StarOffice.ComponentContext')
        break
    except Exception:
        time.sleep(0.5)
escritorio = ctx.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', ctx)
ES = uno.createUnoStruct('com.sun.star.lang.Locale')
ES.Language, ES.Country = 'es', 'ES'

def abre(ruta=None):
    url = uno.systemPathToFileUrl(ruta) if ruta else 'private:factory/scalc'
    return escritorio.loadComponentFromURL(url, '_blank', 0, (prop('Hidden', True),))

def teclea(doc, hoja, ref, texto, formato=None):
    celda = hoja.getCellRangeByName(ref)
    if formato:
        formatos = doc.NumberFormats
        clave = formatos.queryKey(formato, ES, False)
        if clave == -1:
            clave = formatos.addNew(formato, ES)
        celda.NumberFormat = clave
    # What the user types: text, a number with a decimal comma, a formula.
    celda.setFormula(texto)

def filas(doc, hoja, desde, lineas):
    for r, linea in enumerate(lineas):
        for c, texto in enumerate(linea):
            if texto:
                teclea(doc, hoja, chr(ord('A') + c) + str(desde + r), texto)

def guarda(doc, nombre, *filtros):
    for filtro, extension in filtros:
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(nombre + extension)), (prop('FilterName', filtro),))
    doc.close(True)

XLS, XLSX = ('MS Excel 97', '.xls'), ('Calc MS Excel 2007 XML', '.xlsx')

# The parcels template, its UHC a text formula and a surface =1/3.
doc = abre()
hoja = doc.Sheets.getByIndex(0)
cab = ['CIF/NIF Productor', 'Nº Orden', 'Identificación', 'Provincia', 'Municipio', 'Polígono', 'Parcela', 'Recinto',
       'Subrecinto', 'Superficie', 'Unidad', 'Observaciones', 'NIF Técnico', 'Cultivo', 'Variedad', 'Cultivo C-1',
       'Variedad C-1', 'Cultivo C-2', 'Variedad C-2', 'Cultivo C-3', 'Variedad C-3', 'UHC']
def recinto(cif, orden, parcela, sup, uhc):
    return [cif, orden, '', '41', '1', '12', parcela, '1', '', sup, 'HAS', '', '11111111H', 'TSTOLI', 'V1',
            '', '', '', '', '', '', uhc]
filas(doc, hoja, 1, [['PLANTILLA DE PARCELAS'], ['Versión', 'WEB 1.3.0'], cab,
                     recinto('12345678Z', '1', '23', '2,5', '="UHC-"&"3"'),
                     recinto('12345678Z', '1', '24', '=1/3', 'UHC-1'),
                     recinto('B12345678', '5', '25', '1234,5678', 'UHC-2')])
guarda(doc, 'plantilla-parcelas-formulas-calc', XLS, XLSX)

# The producers template behind an instructions sheet; the postal code
# 04001 typed into a cell of format 00000.
doc = abre()
doc.Sheets.insertNewByName('Instrucciones', 0)
inst = doc.Sheets.getByIndex(0)
teclea(doc, inst, 'A1', 'Instrucciones')
teclea(doc, inst, 'A2', 'Rellene una fila por productor en la hoja Productores.')
hoja = doc.Sheets.getByIndex(1)
hoja.Name = 'Productores'
filas(doc, hoja, 1, [['PLANTILLA DE PRODUCTORES'], ['Versión', 'WEB 1.0.0'],
                     ['Tipo Persona', 'CIF/NIF', 'Nombre', 'Apellido 1', 'Apellido 2', 'Domicilio', 'Código postal',
                      'Provincia', 'Municipio', 'Teléfono', 'Fax'],
                     ['F', '12345678Z', 'Ana', 'García', 'Ruiz', 'C/ Mayor, 1', '', '41', '1', '954000000', ''],
                     ['J', 'B12345678', 'Aceites del Sur, SL', '', '', 'Pol. Ind.', '41002', '41', '1', '', '']])
teclea(doc, hoja, 'G4', '04001', '00000')
guarda(doc, 'plantilla-productores-instrucciones-calc', XLS, XLSX)

# The shipped other-crops template: a producer and a technician, whose
# postal code 04001 goes into a cell of format 00000.
doc = abre(plantilla_otros)
hoja = doc.Sheets.getByIndex(0)
filas(doc, hoja, 4, [['P', 'F', '12345678Z', 'Ana', 'Ruiz', 'Gil', 'C/ Real, 1', '', '41', '91', '954000000'],
                     ['T', 'F', '11111111H', 'Luis', 'Mora', 'Paz', 'Av. Sur, 2', '', '4', '13', '950000000']])
teclea(doc, hoja, 'H5', '04001', '00000')
guarda(doc, 'plantilla-otros-cp-calc', XLS, XLSX)

try:
    escritorio.terminate()
except Exception:
    pass
lo.wait(timeout=60)
