# What the fixture makers share: a flat ODS of typed cells (fods and the cell
# writers below), and LibreOffice and gnumeric run on it in the Spanish
# locale (soffice, ssconvert).
import os, subprocess, sys

# A private LibreOffice profile in the Spanish locale (es-ES: decimal comma,
# dd/mm/yyyy), so the saves do not depend on the machine's own settings.
PERFIL_DIR = '/tmp/lo-perfil-ajenos'
PERFIL = 'file://' + PERFIL_DIR
def perfil():
    if not os.path.exists(PERFIL_DIR + '/user/registrymodifications.xcu'):
        os.makedirs(PERFIL_DIR + '/user', exist_ok=True)
        item = ('<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="%s" oor:op="fuse">'
                '<value>es-ES</value></prop></item>')
        open(PERFIL_DIR + '/user/registrymodifications.xcu', 'w').write(
            '<?xml version="1.0" encoding="UTF-8"?>\n<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
            'xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
            + item % 'ooSetupSystemLocale' + '\n' + item % 'ooLocale' + '\n</oor:items>\n')
    return PERFIL

# soffice --convert-to destino of each file, into the current folder;
# entrada is an --infilter (a CSV's separator, quote and character set).
def soffice(destino, *ficheros, entrada=None):
    filtro = ['--infilter=' + entrada] if entrada else []
    subprocess.run(['soffice', '-env:UserInstallation=' + perfil(), '--headless'] + filtro + ['--convert-to', destino]
                   + list(ficheros), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def ssconvert(origen, destino, tipo, opciones=None):
    extra = ['-O', opciones] if opciones else []
    subprocess.run(['ssconvert', '--export-type=' + tipo] + extra + [origen, destino], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

# A flat ODS of typed cells: rows of cell-xml (the writers below).
def fods(filas, nombre_hoja="Hoja1"):
    cab = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:number-style style:name="Ncp"><number:number number:decimal-places="0" number:min-integer-digits="5"/></number:number-style>
 <number:time-style style:name="Ndur" number:truncate-on-overflow="false"><number:hours/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
 <number:date-style style:name="Nfecha"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
 <number:time-style style:name="Nhora"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
 <number:date-style style:name="Nfh"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
 <style:style style:name="cp" style:family="table-cell" style:data-style-name="Ncp"/>
 <style:style style:name="dur" style:family="table-cell" style:data-style-name="Ndur"/>
 <style:style style:name="fecha" style:family="table-cell" style:data-style-name="Nfecha"/>
 <style:style style:name="hora" style:family="table-cell" style:data-style-name="Nhora"/>
 <style:style style:name="fh" style:family="table-cell" style:data-style-name="Nfh"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="%s">
''' % nombre_hoja
    pie = '</table:table></office:spreadsheet></office:body></office:document>\n'
    return cab + ''.join('<table:table-row>' + ''.join(fila) + '</table:table-row>\n' for fila in filas) + pie

def t(x):
    x = x.replace('&','&amp;').replace('<','&lt;')
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % x
def n(v, estilo=None):
    e = ' table:style-name="%s"' % estilo if estilo else ''
    return '<table:table-cell%s office:value-type="float" office:value="%s"/>' % (e, v)
def f(formula, tipo='float', valor=''):
    formula = formula.replace('&','&amp;').replace('"','&quot;').replace('<','&lt;')
    if tipo == 'string':
        return '<table:table-cell table:formula="of:%s" office:value-type="string" office:string-value="%s"><text:p>%s</text:p></table:table-cell>' % (formula, valor, valor)
    return '<table:table-cell table:formula="of:%s" office:value-type="float" office:value="%s"/>' % (formula, valor)
def fecha(iso):
    return '<table:table-cell table:style-name="fecha" office:value-type="date" office:date-value="%s"/>' % iso
def hora(pt):
    return '<table:table-cell table:style-name="hora" office:value-type="time" office:time-value="%s"/>' % pt
def fh(iso):
    return '<table:table-cell table:style-name="fh" office:value-type="date" office:date-value="%s"/>' % iso
def dur(pt):
    return '<table:table-cell table:style-name="dur" office:value-type="time" office:time-value="%s"/>' % pt
def vacia():
    return '<table:table-cell/>'
def logico(v):
    return '<table:table-cell office:value-type="boolean" office:boolean-value="%s"/>' % ('true' if v else 'false')

# A flat ODS of several sheets: (name, rows of cell-xml) per sheet.
def libro_fods(hojas):
    partes = [fods(filas, nombre) for nombre, filas in hojas]
    cabeza = partes[0][:partes[0].index('<table:table ')]
    tablas = ''.join(p[p.index('<table:table '):p.index('</office:spreadsheet>')] for p in partes)
    return cabeza + tablas + '</office:spreadsheet></office:body></office:document>\n'

# A workbook by openpyxl (which saves no formula results): (name, rows) per
# sheet, the sheets named in ocultas hidden, validacion (sheet, list
# formula, cells) a drop-down list.
def escribe_openpyxl(ruta, hojas, ocultas=(), validacion=None):
    import openpyxl
    from openpyxl.worksheet.datavalidation import DataValidation
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for nombre, filas in hojas:
        ws = wb.create_sheet(nombre)
        for fila in filas:
            ws.append(fila)
        if nombre in ocultas:
            ws.sheet_state = 'hidden'
    if validacion:
        hoja, lista, celdas = validacion
        dv = DataValidation(type='list', formula1=lista)
        wb[hoja].add_data_validation(dv)
        dv.add(celdas)
    wb.save(ruta)
