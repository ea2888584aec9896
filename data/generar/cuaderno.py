#!/usr/bin/env python3
# Writes data/pvcmn/60_cuaderno.sql: the farm-notebook data of the common
# auxiliary database (the notebook data panel X_CEcmn, the sheet list
# B_FICHAS_CE of every crop and the columns, lines and texts of each sheet).
# Run from anywhere: python3 data/generar/cuaderno.py
# The generated file is committed; the build does not run this script.

import os
import re

import disenios

DATA = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SALIDA = os.path.join(DATA, "pvcmn", "60_cuaderno.sql")
XPARCELAS = os.path.join(DATA, "pvcmn", "30_x_parcelas.sql")

CULTIVOS = ["Algodon", "Melocoton", "Olivo", "Arroz", "Citricos", "Patata", "Fresa", "Vid", "Remolacha",
            "FlorCortada", "Horticolas", "TomateI", "Trigo", "EsparragoV", "Dehesa", "Ajo", "Almendro",
            "Lechuga", "Otros", "Oleaginosas", "LeguGrano", "FrRojos", "Caqui"]
# Crops pruned every year: their sheet of the season's work is pruning, not sowing.
LENOSOS = {1, 2, 4, 7, 13, 14, 16, 21, 22}
GESTION_INTEGRADA = 18


def q(v):
    if v is None:
        return "Null"
    if isinstance(v, bool):
        return "-1" if v else "0"
    if isinstance(v, float):
        return str(int(v)) if v.is_integer() else repr(v)
    if isinstance(v, int):
        return str(v)
    return "'" + str(v).replace("'", "''") + "'"


def ins(tabla, cols, filas):
    cab = f"INSERT INTO {tabla} ({', '.join(cols)}) VALUES "
    return "".join(cab + "(" + ", ".join(q(v) for v in f) + ");\n" for f in filas)


def estaciones():
    """Parcel column of the climate station of each crop."""
    r = {}
    for linea in open(XPARCELAS, encoding="utf-8"):
        m = re.search(r"VALUES \((\d+), '\w+', 'P(\d+)', \d+, \d+, 'Estación climática'", linea)
        if m:
            r.setdefault(int(m.group(1)), "DATO" + str(int(m.group(2))))
    return r


# Notebook data panel: (caption, caption VADAD, position, position crop 18,
# entry kind, entry kind VADAD, agenda type).
DATOS_CE = [
    ("Código operador P.I.", "Código VADAD", 1, 1, 0, 0, 0),
    ("Es un API", "Nombre VADAD", 2, 0, 0, 0, 0),
    ("Titular de la explotación", "Titular de la explotación", 3, 2, 5, 5, 3),
    ("Representante legal", "Representante legal", 4, 3, 5, 5, 1),
    ("Tipo de asesoramiento", "Tipo de asesoramiento", 5, 0, 57, 57, 0),
    ("Entidad de asesoramiento", "Entidad de asesoramiento", 6, 0, 5, 5, 23),
    ("Técnico asesor", "Técnico asesor", 7, 0, 5, 5, 2),
    ("Entidad de control y certificación", "Entidad de control", 8, 0, 5, 5, 6),
    ("CIF/NIF titular", "CIF/NIF titular", 0, 0, 0, 0, 0),
    ("Fecha apertura cuaderno", "Fecha apertura cuaderno", 9, 4, 4, 4, 0),
    ("Nº REGEPA (registro general de explotaciones)", "Nº REGEPA", 10, 5, 401, 401, 0),
    ("Nº TOLMI (registro autonómico)", "Nº TOLMI", 11, 6, 401, 401, 0),
]

# Frame of every sheet on an A4 landscape page, in millimetres.
MRGX, MRGY, LNGF, ALTF, ALTCAB, ALTFILA = 10.0, 28.0, 277.0, 160.0, 16.0, 8.0
# The farm page holds three sheets one below the other (the last two are
# drawn 14 mm lower on the printer); the water-points sheet leaves room for
# its section of specific zones. Code -> (MRGY, ALTF).
MARCOS = {"AUMEXPL": (28.0, 40.0), "UPEXPL": (66.0, 40.0), "EXPLMAQ": (116.0, 56.0), "PTAYZPR": (34.0, 88.0)}

# Sheet layouts: code -> list of columns (heading, relative width, source
# table, column, position in the cell, agenda slot kept, agenda slot read).
# A table of "*" is the sheet's own TABLA. A heading of two lines is written
# "first|second". A column given as L(captions) is the datum of the sheet's
# operation type whose caption, in the crop's operation layout (X_OPCcmn), is
# the first of the captions found there; a crop without any prints it blank.
C = "*"


class L:
    def __init__(self, *captions):
        self.captions = captions


class P:
    """A parcel datum of the crop by its IDDATO (X_PARCELAS), or the code
    otro when the crop has none."""
    def __init__(self, iddato, otro):
        self.iddato, self.otro = iddato, otro


COLUMNAS = {
    "AUMEXPL": [("Nombre del asesor", 5, C, "CODIGO", 4, 1, 0), ("CIF/NIF", 2, C, "DATO4", 5, 0, 0),
                ("Nº inscripción ROPO", 3, C, "DATO16", 5, 0, 0), ("Dirección", 4, "D_AGENDA", "DATO5", 4, 0, 1),
                ("Municipio (provincia)", 4, "D_AGENDA", "DATO6", 4, 0, 1)],
    "UPEXPL": [("Nombre y apellidos", 5, C, "CODIGO", 4, 1, 0), ("CIF/NIF", 2, C, "DATO4", 5, 0, 0),
               ("Nº carné usuario profesional", 3, C, "DATO16", 5, 0, 0), ("Nivel de capacitación", 3, C, "DATO17", 5, 0, 0),
               ("Fecha de caducidad", 2, C, "DATO18", 5, 0, 0)],
    "EXPLMAQ": [("Nº ROMA", 2, C, "IDMAQUINA", 5, 0, 0), ("Tipo de equipo", 3, C, "TIPO", 4, 0, 0),
                ("Marca y modelo", 4, C, "MARCAMODELO", 4, 0, 0), ("Fecha adquisición", 2, C, "FECHACOMPRA", 5, 0, 0),
                ("Fecha última inspección", 2, C, "FECHAULTREVMAQ", 5, 0, 0)],
    "RELPARC": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Identificación", 4, C, "DATO1", 4, 0, 0),
                ("Provincia", 3, C, "NOMPROVINCIA", 4, 0, 0), ("Municipio", 3, C, "NOMTERMINO", 4, 0, 0),
                ("Polígono", 1.4, C, "CODIGOPT3", 5, 0, 0), ("Parcela", 1.4, C, "CODIGOPT4", 5, 0, 0),
                # The parcels' query carries every parcel column, but no alias
                # for the species: its column by name, or the crop's title.
                ("Cultivo", 3, C, P(52, "CULTIVO"), 4, 0, 0), ("Superficie (Ha)", 2.2, C, "SUPERFPARC", 6, 0, 0)],
    "RELRECINT": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Identificación", 4, C, "DATO1", 4, 0, 0),
                  ("Provincia", 1.4, C, "CODPROV", 5, 0, 0), ("Municipio", 1.4, C, "CODTERM", 5, 0, 0),
                  ("Polígono", 1.4, C, "POLIGONO", 5, 0, 0), ("Parcela", 1.4, C, "PARCELA", 5, 0, 0),
                  ("Recinto", 1.4, C, "RECINTO", 5, 0, 0), ("Uso|SIGPAC", 1.4, C, "USO", 5, 0, 0),
                  ("Superficie (Ha)", 2.2, C, "SUPERFPI", 6, 0, 0), ("Cultivo", 3, C, "ESPECIE", 4, 0, 0)],
    "PTAYZPR": [("Punto de captación", 5, C, "DESCPUNTO", 4, 0, 0), ("Parcela", 4, C, "CODIGOPT", 5, 0, 0),
                ("Distancia (m)", 2, C, "DISTANCIA", 6, 0, 0), ("Observaciones", 6, C, "OBSERVACIONES", 4, 0, 0)],
    "SIEMBRA": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Parcela", 4, C, "IDPARC", 4, 0, 0),
                ("Fecha", 2, C, "DIAJES", 5, 0, 0), ("Operación", 2, C, "TIPOOP", 5, 0, 0),
                ("Variedad", 3, C, L("Variedad"), 4, 0, 0),
                ("Dosis de siembra|(kg/Ha)", 2.4, C, L("Dosis de siembra (kg/Ha)"), 6, 0, 0),
                ("Superficie|sembrada", 2, C, L("Superficie sembrada"), 6, 0, 0),
                ("Observaciones", 4, C, L("Observaciones"), 4, 0, 0)],
    "PODA": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Parcela", 4, C, "IDPARC", 4, 0, 0),
             ("Fecha", 2, C, "DIAJES", 5, 0, 0), ("Tipo de poda", 3, C, L("Tipo de poda"), 4, 0, 0),
             ("Intensidad", 2, C, L("Intensidad"), 4, 0, 0),
             ("Destino de los restos", 3, C, L("Destino de los restos"), 4, 0, 0),
             ("Superficie|podada", 2, C, L("Superficie podada"), 6, 0, 0),
             ("Observaciones", 4, C, L("Observaciones"), 4, 0, 0)],
    "LABORE*": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Parcela", 4, C, "IDPARC", 4, 0, 0),
                ("Fecha", 2, C, "DIAJES", 5, 0, 0), ("Labor realizada", 4, C, L("Tipo de labor"), 4, 0, 0),
                ("Apero / equipo", 3, C, L("Apero utilizado"), 4, 0, 0),
                ("Superficie|labrada", 2, C, L("Superficie labrada"), 6, 0, 0),
                ("Observaciones", 4, C, L("Observaciones"), 4, 0, 0)],
    # A placeholder row carries "No Aplica" in the order number: column 2
    # flags it and column 6 prints the words.
    "TRATA2": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0),
               ("Nº orden|tratam.", 1.6, C, L("Nº de Orden de tratamiento"), 5, 0, 0),
               ("Fecha", 2, C, "DIAJES", 5, 0, 0),
               ("Superficie|tratada", 2, C, L("Superficie tratada"), 6, 0, 0),
               ("Volumen de caldo|(l/Ha)", 2.6, C, L("Volumen de caldo (l/Ha)"), 6, 0, 0),
               # The pests named on the treatment's product lines.
               ("Problema fitosanitario", 4, C, "PLAGAS", 4, 0, 0),
               ("Nº ROMA equipo", 3, C, "NoROMA", 5, 0, 0),
               ("Empresa aplicadora", 3.4, C, L("Empresa aplicadora"), 4, 0, 0),
               ("Aplicador|(nº carné)", 2.6, C, "NoAPLICADOR", 5, 0, 0),
               ("Asesor|(nº ROPO)", 2.6, C, "NoASESOR", 5, 0, 0)],
    "TRATAM": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Fecha", 2, C, "DIAJES", 5, 0, 0),
               ("Nº orden|tratam.", 1.6, C, L("Nº de orden"), 5, 0, 0),
               ("Nombre comercial", 4, C, "DATO3", 4, 0, 0), ("Nº registro", 2.2, C, "NoREGISTRO", 5, 0, 0),
               ("Materia activa", 3.4, C, "DATO4", 4, 0, 0), ("Dosis", 2, C, "DOSISPROD", 5, 0, 0),
               ("Problema fitosanitario", 4, C, L("Objeto 1 (plaga, enfermedad o mala hierba)"), 4, 0, 0),
               ("Eficacia", 2.4, C, L("Valoración de la eficacia"), 4, 0, 0)],
    "PRODUCT": [("Nombre comercial", 4, C, "NOMBRE_COMERCIAL", 4, 0, 0),
                ("Materia activa", 4, C, "MATERIA_ACTIVA", 4, 0, 0), ("Riqueza", 2, C, "RIQUEZA", 5, 0, 0),
                ("Nº registro", 2, C, "NoREGISTRO", 5, 0, 0), ("Plazo|seguridad", 2, C, "PLAZOSEG", 5, 0, 0),
                ("Nº usos", 1.2, C, "USOPRODUCTO", 6, 0, 0)],
    # Column 8 flags a placeholder row ("No Aplica" in the type of
    # fertilisation); the date after it prints the words.
    "FERTILN": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Superficie|(Ha)", 1.8, C, "SUPERF", 6, 0, 0),
                ("Secano /|regadío", 1.8, C, "SECREG", 5, 0, 0), ("Cultivo", 2.6, C, "ESPECIE", 4, 0, 0),
                ("Producto", 3.6, C, L("Producto fertilizante"), 4, 0, 0),
                ("Tipo de fertilizante", 3, C, L("Tipo de fertilizante"), 4, 0, 0),
                ("Dosis", 2, C, "DOSISUI", 5, 0, 0),
                ("Tipo de abonado", 3, C, L("Tipo de abonado"), 4, 0, 0),
                ("Fecha", 2, C, "DIAJES", 5, 0, 0), ("U.F. N / P / K", 2.6, C, "UFNPK", 5, 0, 0)],
    "RIEGO": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Parcela", 4, C, "DATO1", 4, 0, 0)]
             + [(f"-Mes{k}", 1.2, "SUMAOPC", L("Volumen de agua (m³/Ha)"), 6, 0, 0) for k in range(1, 13)]
             + [("Total m3/ha", 2.2, "SUMAOPC", L("Volumen de agua (m³/Ha)"), 6, 0, 0)],
    "LLUVIA": [("Estación climática", 5, C, "ESPECIAL", 4, 0, 0)]
              + [(f"-Mes{k}", 1, "SUMAOPC", "LLUVIA", 6, 0, 0) for k in range(1, 13)]
              + [("Total", 2, "SUMAOPC", "LLUVIA", 6, 0, 0)],
    "RECOLEC": [("Nº|orden", 1.2, C, "CODPARCCE", 5, 0, 0), ("Parcela", 4, C, "IDPARC", 4, 0, 0),
                ("Fecha", 2, C, "DIAJES", 5, 0, 0),
                ("Kilos|recolectados", 2.2, C, L("Kilos recolectados", "Kg netos recolectados", "Kg netos"), 6, 0, 0),
                ("Superficie|recolectada", 2.2, C,
                 L("Superficie recolectada", "Superficie recolectada (m²)", "Superficie recolectada (Ha)"), 6, 0, 0),
                ("Destino", 3, C, L("Destino de la producción"), 4, 0, 0),
                ("Comprador", 3, C, L("Comprador", "Industria receptora", "Azucarera receptora"), 4, 0, 0),
                ("Nº albarán", 2.2, C, L("Nº albarán"), 5, 0, 0)],
    "PLANOS": [("Nº", 1, C, "NORDEN", 5, 0, 0), ("Descripción del plano", 6, C, "DESCPLANO", 4, 0, 0),
               ("Archivo", 8, C, "PLANOPATH", 4, 0, 0)],
}
# Months of a SUMAOPC column: its place among the sheet's monthly columns.
MESES = {"RIEGO", "LLUVIA"}
# The operation type whose layout names the data of a sheet.
TIPO_OPERACION = {"SIEMBRA": "SIEMBRA", "PODA": "PODA", "LABORE*": "LABOREO", "TRATA2": "TRATFA0",
                  "TRATAM": "TRATFP1", "FERTILN": "FERTILI", "RIEGO": "RIEGO", "RECOLEC": "RECOLEC"}


def disenos():
    """(crop, type) -> {caption: datum number} of the sheets' types."""
    disenio = disenios.lee()
    return {(n, tipo): disenio(n, tipo) for n in range(len(CULTIVOS)) for tipo in set(TIPO_OPERACION.values())}

def datos_parcela():
    """(crop, IDDATO) -> parcel column "DATOn"."""
    r = {}
    for linea in open(XPARCELAS, encoding="utf-8"):
        m = re.search(r"VALUES \((\d+), '\w+', 'P(\d+)', \d+, \d+, '(?:[^']|'')*', \d+, \w+, \w+, \w+, (\d+),", linea)
        if m:
            r.setdefault((int(m.group(1)), int(m.group(3))), "DATO" + str(int(m.group(2))))
    return r


PARCELA = datos_parcela()


def resuelve(codigo, dato, n, dis):
    """The column code of a datum for crop n."""
    if isinstance(dato, P):
        return PARCELA.get((n, dato.iddato), dato.otro)
    if not isinstance(dato, L):
        return dato
    tipo = TIPO_OPERACION[codigo]
    capt = dis[(n, tipo)]
    for c in dato.captions:
        if c in capt:
            return f"DATO{capt[c]}"
    return "BLANCO"


# The sheets of one crop: (code, kind, title, table, line set, period
# sheet, auxiliary columns 1-4, colour).
def fichas(n, estacion):
    f = [
        ("AUMEXPL", "AUMEXPL", "Asesoramiento de la explotación", "D_AGENDA2", "AUMEXPL", False, "-", "-", "-", "-", -1),
        ("UPEXPL", "UPEXPL", "Personas que realizan los tratamientos fitosanitarios", "D_AGENDA2", "UPEXPL", False,
         "-", "-", "-", "-", -1),
        ("EXPLMAQ", "EXPLMAQ", "Equipos de aplicación de productos fitosanitarios", "D_MAQUINAS", "EXPLMAQ", False,
         "-", "-", "-", "-", -1),
        ("RELPARC", "RELPARC", "Identificación de las parcelas de la explotación", "D_PARCELAS", "RELPARC", False,
         "-", "-", "-", "-", 15204351),
        ("RELRECINT", "RELRECINT", "Recintos SIGPAC de las parcelas", "D_PARCELAS", "RELRECINT", False,
         "-", "-", "-", "-", -1),
        ("PTAYZPR", "PTAYZPR", "Puntos de captación de agua y zonas protegidas", "ExplPtoAGUA", "PTAYZPR", False,
         "-", "-", "-", "-", -1),
    ]
    if n in LENOSOS:
        f.append(("PODA", "OPCSTD", "Registro de poda", "D_OPC", "PODA", True, "-", "-", "-", "-", -1))
    else:
        f.append(("SIEMBRA", "OPCSTD", "Registro de siembra", "D_OPC", "SIEMBRA", True, "-", "-", "-", "-", -1))
    f += [
        ("LABORE*", "OPCSTD", "Registro de labores de cultivo", "D_OPC", "LABORE*", True, "-", "-", "-", "-", -1),
        ("TRATA2", "TRATA2", "Registro de actuaciones fitosanitarias en la parcela", "D_OPC", "TRATA2", True,
         "-", "-", "-", "-", 12648447),
        ("TRATAM", "TRATAM", "Productos fitosanitarios aplicados en cada tratamiento", "D_OPC", "TRATAM", True,
         "-", "-", "-", "-", 12648447),
        ("PRODUCT", "PRODUCT", "Productos fitosanitarios utilizados en el periodo", "PRODUCTOS", "PRODUCT", True,
         "DATO3", "-", "-", "-", -1),
        ("FERTILN", "FERTILN", "Registro de fertilización", "D_OPC", "FERTILN", True, "-", "DATO1", "DATO1", "-", 13434828),
        ("RIEGO", "RELPARC", "Registro de riegos (volumen mensual)", "D_PARCELAS", "RIEGO", True,
         "-", "-", "-", "-", -1),
        ("LLUVIA", "LLUVIA", "Registro de precipitaciones (l/m2)", "D_PARCELAS", "LLUVIA", True,
         estacion, "-", "-", "-", -1),
        ("RECOLEC", "OPCSTD", "Registro de cosecha", "D_OPC", "RECOLEC", True, "-", "-", "-", "-", -1),
        ("PLANOS", "PLANOS", "Planos de la explotación", "D_PLANOS", "PLANOS", False, "-", "-", "-", "-", -1),
    ]
    return f


def dibujo(codigo, cols, tabla, n, dis, comun):
    """The X_FICHAS_CE, CE_LINV, CE_LINH and CE_TEXT rows of one sheet."""
    xf, lv, lh, tx = [], [], [], []
    total = sum(c[1] for c in cols)
    x, xs = 0.0, []
    for c in cols[:-1]:
        x += LNGF * c[1] / total
        xs.append(round(x, 1))
    mes, nt = 0, 0
    for k, (titulo, _, tab, dato, pos, es, de) in enumerate(cols, start=1):
        ini = 0
        if tab == "SUMAOPC" and codigo in MESES:
            mes += 1
            ini = mes if titulo.startswith("-Mes") else 13
        xf.append((codigo, k, k, pos, tabla if tab == C else tab, "T", resuelve(codigo, dato, n, dis), ini, 0, es, de))
        izq = "0" if k == 1 else f"L{k - 1}"
        der = f"{LNGF:g}" if k == len(cols) else f"L{k}"
        lineas = titulo.split("|")
        # One line in the middle of the header band, two in its halves.
        ys = [6.0] if len(lineas) == 1 else [3.0, 8.5]
        for linea, y in zip(lineas, ys):
            nt += 1
            # The second text: the heading in litres per square metre.
            titulo2 = "Total l/m2" if linea == "Total m3/ha" else linea
            tx.append((codigo, nt, linea, titulo2 if comun else None, izq, der, y))
    for k, xk in enumerate(xs, start=1):
        lv.append((codigo, k, xk, "0", "T"))
    lh.append((codigo, 1, "0", "C3", f"{LNGF:g}"))
    return xf, lv, lh, tx


def tablas_dibujo(filas):
    xf = sum((f[0] for f in filas), [])
    lv = sum((f[1] for f in filas), [])
    lh = sum((f[2] for f in filas), [])
    tx = sum((f[3] for f in filas), [])
    return (ins("X_FICHAS_CE", ["CODIGO", "NORDEN", "COLUMNA", "POSICION", "TABLA", "TIPODATO", "CODDATO",
                                "INICARACT", "MAXCARACT", "ESCODIGO", "DECODIGO"], xf)
            + ins("CE_LINV", ["CODIGO", "NORDEN", "X0LIN", "Y0LIN", "YFLIN"], lv)
            + ins("CE_LINH", ["CODIGO", "NORDEN", "X0LIN", "Y0LIN", "XFLIN"], lh)
            + ins("CE_TEXT", ["CODIGO", "NORDEN", "TEXTO", "TEXTO2", "COORX", "LNGX", "COORY"], tx))


def main():
    est = estaciones()
    dis = disenos()
    tablas = {f[0]: f[3] for f in fichas(0, "DATO17") + fichas(1, "DATO17")}
    # A sheet whose data lie in other columns for some crops is kept in each
    # crop's auxiliary database (COMUN 0); the others once, in this one.
    propias = {codigo for codigo, cols in COLUMNAS.items()
               if len({tuple(resuelve(codigo, c[3], n, dis) for c in cols) for n in range(len(CULTIVOS))}) > 1}
    out = ["-- Generated by data/generar/cuaderno.py; edit the generator, not this file.",
           "-- Farm notebook: the data panel (X_CEcmn), the sheets of every crop (B_FICHAS_CE; the",
           "-- integrated-management crop keeps its definitions under 18 and its print list under 99)",
           "-- and the columns, lines and heading texts of the sheets every crop shares (COMUN 1);",
           "-- the sheets laid out from a crop's own operation data are in its database (COMUN 0).", ""]
    out.append(ins("X_CEcmn", ["CODDATO", "NORDEN", "NORDEN2", "DESCDATO", "DESCDATO2", "TIPOENTRADA",
                               "TIPOENTRADA2", "CAMPOAGENDA"],
                   [(i + 1, d[2], d[3], d[0], d[1], d[4], d[5], d[6]) for i, d in enumerate(DATOS_CE)]))
    filas = []
    for n in list(range(len(CULTIVOS))) + [99]:
        base = GESTION_INTEGRADA if n == 99 else n
        for orden, f in enumerate(fichas(base, est.get(base, "DATO17")), start=1):
            codigo, tipo, titulo, tabla, lineas, rel, a1, a2, a3, a4, color = f
            mrgy, altf = MARCOS.get(codigo, (MRGY, ALTF))
            filas.append((n, codigo, orden, tipo, titulo, tabla, lineas, rel, a1, a2, a3, a4,
                          MRGX, mrgy, LNGF, altf, ALTCAB, ALTFILA, 0 if codigo in propias else 1, color))
    out.append(ins("B_FICHAS_CE", ["NoCULTIVO", "CODIGO", "NORDEN", "TIPO", "TITULO", "TABLA", "CODLINEAS",
                                   "DATEREL", "CAMPOAUX", "CAMPOAUX2", "CAMPOAUX3", "CAMPOAUX4", "MRGX", "MRGY",
                                   "LNGF", "ALTF", "ALTCAB", "ALTFILA", "COMUN", "COLOR"], filas))
    out.append(tablas_dibujo([dibujo(c, cols, tablas[c], 0, dis, True)
                              for c, cols in COLUMNAS.items() if c not in propias]))
    with open(SALIDA, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    for n, clave in enumerate(CULTIVOS):
        texto = ("-- Generated by data/generar/cuaderno.py; edit the generator, not this file.\n"
                 f"-- The farm-notebook sheets of {clave} laid out from its own operation data (COMUN 0).\n"
                 + tablas_dibujo([dibujo(c, COLUMNAS[c], tablas[c], n, dis, False) for c in sorted(propias)]))
        with open(os.path.join(DATA, "cultivos", f"cuaderno_{clave}.sql"), "w", encoding="utf-8") as f:
            f.write(texto)


if __name__ == "__main__":
    main()
