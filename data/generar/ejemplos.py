# Example parcel databases: a farm of one operator with parcels, notebooks,
# machines, operations, samplings, analyses and treatments. Every person,
# company, tax number, registration and product in them is made up.

import datetime
import re

import cultivos as C
import disenios
from roles import ROLES

# Rich examples: province, community, two municipalities (INE codes), the
# station, the crop's species, SIGPAC land use, and the operation plan.
RICOS = {
    "Olivo": ("23", "01", [("050", "Jaén"), ("009", "Baeza")], "OLIVO", "OV", "Picual"),
    "Vid": ("26", "17", [("089", "Logroño"), ("071", "Haro")], "VID VINIFICACION", "VI", "Tempranillo"),
    "Patata": ("41", "01", [("024", "Carmona"), ("095", "Utrera")], "PATATA", "TA", "Spunta"),
    "Otros": ("14", "01", [("021", "Córdoba"), ("049", "Palma del Río")], "OLIVO", "OV", "Picual"),
}

# Minimal examples: the provincial capital of a province where the crop is grown.
MINIMOS = {
    "Algodon": ("41", "01", "091", "Sevilla", "TA"), "Melocoton": ("41", "01", "091", "Sevilla", "FY"),
    "Arroz": ("41", "01", "091", "Sevilla", "TA"), "Citricos": ("41", "01", "091", "Sevilla", "CI"),
    "Fresa": ("21", "01", "041", "Huelva", "TA"), "Remolacha": ("41", "01", "091", "Sevilla", "TA"),
    "FlorCortada": ("04", "01", "013", "Almería", "IV"), "Horticolas": ("04", "01", "013", "Almería", "IV"),
    "TomateI": ("41", "01", "091", "Sevilla", "TA"), "Trigo": ("14", "01", "021", "Córdoba", "TA"),
    "EsparragoV": ("18", "01", "087", "Granada", "TA"), "Dehesa": ("21", "01", "041", "Huelva", "PA"),
    "Ajo": ("14", "01", "021", "Córdoba", "TA"), "Almendro": ("18", "01", "087", "Granada", "FS"),
    "Lechuga": ("04", "01", "013", "Almería", "TA"), "Oleaginosas": ("41", "01", "091", "Sevilla", "TA"),
    "LeguGrano": ("14", "01", "021", "Córdoba", "TA"), "FrRojos": ("21", "01", "041", "Huelva", "TA"),
    "Caqui": ("41", "01", "091", "Sevilla", "FY"),
}

# The minimal examples that carry a campaign of operations of every kind:
# the processing tomato, whose records the outside farm-management system
# takes.
CON_PLAN = {"TomateI"}

# The examples whose parcels include stations of the alert network.
ESTACIONES_RED = {"Olivo"}

# Species and variety of the parcels of the minimal examples.
ESPECIE = {"Melocoton": "MELOCOTON", "Citricos": "NARANJO", "FlorCortada": "ROSA", "Horticolas": "TOMATE",
           "Trigo": "TRIGO DURO", "Dehesa": "ENCINA", "Oleaginosas": "GIRASOL", "LeguGrano": "GARBANZO",
           "FrRojos": "ARANDANO"}
VARIEDAD = {"Algodon": "VIKY", "Melocoton": "Catherina", "Arroz": "J. Sendra", "Citricos": "Navelina",
            "Fresa": "Fortuna", "Remolacha": "Gauss", "FlorCortada": "Freedom", "Horticolas": "Daniela",
            "TomateI": "Tipo pera", "Trigo": "Simeto", "EsparragoV": "Grande", "Ajo": "Spring",
            "Almendro": "Guara", "Lechuga": "Romana", "Oleaginosas": "Alto oleico", "LeguGrano": "Blanco lechoso",
            "FrRojos": "Duke", "Caqui": "Rojo Brillante"}

PROVINCIAS = {"04": "Almería", "14": "Córdoba", "18": "Granada", "21": "Huelva", "23": "Jaén",
              "26": "La Rioja", "41": "Sevilla"}

LETRAS_NIF = "TRWAGMYFPDXBNJZSQVHLCKE"


def nif(n):
    return f"{n:08d}{LETRAS_NIF[n % 23]}"


COLS_REG = ["CODIGOPT", "CODPROVINCIA", "CODTERMINO", "CODPARCELA", "CODPARCELA_old", "CAMPAÑA", "ANIO",
            "DIAJUL", "DIAJES", "DIAJUT", "DIAORD", "DIAOR2", "TIPOMUESTREO"]


def codigos_dia(fecha, campania):
    """Day codes of a date in a campaign that starts on 01/01."""
    doy = fecha.timetuple().tm_yday
    diajut = (fecha - datetime.date(1900, 1, 1)).days + 1
    y = fecha.year
    bis = 1 if campania % 4 == 0 else 0
    if y < campania:
        or2 = 0
    elif y == campania:
        or2 = doy
    elif y == campania + 1:
        or2 = doy + 365 + bis
    else:
        or2 = 732
    return [y, doy, y * 1000 + doy, diajut, doy, or2]


class Ejemplo:
    def __init__(self, numero, q, ins):
        self.numero, self.q, self.ins = numero, q, ins
        self.s = []
        self.opc, self.mue, self.ana = [], [], []

    def reg(self, parcela, campania, fecha, tipo):
        cod, prov, term, codparc = parcela
        return [cod, prov, term, codparc, self.numero, campania] + codigos_dia(fecha, campania) + [tipo]

    def operacion(self, parcela, campania, fecha, tipo, clave, datos):
        fila = self.reg(parcela, campania, fecha, tipo) + [clave]
        fila += [datos.get(i) for i in range(1, 21)]
        self.opc.append(fila)

    def muestreo(self, parcela, campania, fecha, tipo, valores):
        fila = self.reg(parcela, campania, fecha, tipo)
        fila += [valores.get(i) for i in range(1, 51)]
        self.mue.append(fila)

    def analisis(self, parcela, campania, fecha, tipo, b, v, t):
        fila = self.reg(parcela, campania, fecha, tipo)
        fila += [b.get(i) for i in range(1, 13)] + [v.get(i) for i in range(1, 26)] + [t.get(i) for i in range(1, 26)]
        self.ana.append(fila)

    def cierra(self):
        i = self.ins
        self.s.append(i("D_OPC", COLS_REG + ["DATOCLAVE"] + [f"DATO{k}" for k in range(1, 21)], self.opc))
        if self.mue:
            self.s.append(i("D_MUESTREOS", COLS_REG + [f"DATO{k}" for k in range(1, 51)], self.mue))
        if self.ana:
            self.s.append(i("D_ANALISIS", COLS_REG + [f"DATOB{k}" for k in range(1, 13)]
                            + [f"DATOV{k}" for k in range(1, 26)] + [f"DATOT{k}" for k in range(1, 26)], self.ana))
        return "".join(self.s)


AGENDA_COLS = ["CODIGO", "TIPODATO", "DATOCLAVE", "TIPOPERSONA"] + [f"DATO{k}" for k in range(1, 20)]


def persona(tipo, nombre, ap1, ap2, doc, municipio, provincia, extra=None, apellidos_primero=False):
    codigo = f"{ap1} {ap2}, {nombre}" if apellidos_primero else f"{nombre} {ap1} {ap2}"
    d = {1: nombre, 2: ap1, 3: ap2, 4: doc, 5: "Calle Mayor 1", 6: municipio, 7: provincia}
    d.update(extra or {})
    return [codigo, tipo, doc, "F"] + [d.get(k) for k in range(1, 20)]


def empresa(tipo, nombre, doc, municipio, provincia, extra=None):
    d = {1: nombre, 4: doc, 5: "Polígono Industrial, nave 3", 6: municipio, 7: provincia}
    d.update(extra or {})
    return [nombre, tipo, doc, "J"] + [d.get(k) for k in range(1, 20)]


# The cycle of the vegetable example's parcels.
CICLO_HORTICOLA = 1


def limite(v):
    return f"{v:.2f}".replace(".", ",")


def columnas_residuo(numero, especie):
    """The limit columns the residue list of a parcel of the crop reads:
    "LMR" without a species datum; by species "LMR_CIRUE" or "LMR_MELOC" in
    crop 1 (else the species), "LMR_" and the first five characters in crop
    4, "LMR_" and the species in crop 10, the species itself in any other
    crop; the olive's "LMR" and mill column and the vine's two columns
    whatever the species."""
    if numero == 2:
        return "LMR", "LMR_ALMAZARA"
    if numero == 7:
        return "LMR_VINIFICACION", "LMR_MESA"
    if "id52" not in ROLES.get(numero, {}):
        return "LMR", None
    if numero == 1:
        return {"CIRUELO": "LMR_CIRUE", "NECTARINO": "LMR_MELOC", "MELOCOTON": "LMR_MELOC"}.get(especie, especie), None
    if numero == 4:
        return "LMR_" + especie[:5], None
    if numero == 10:
        return "LMR_" + especie, None
    return especie, None


def entrada_residuo(numero, clave, especie, sustancia):
    """The residue-limit list entry of a substance for a parcel of the crop
    and species: the substance, a blank and "/" with the limit of the first
    column ("LMR No armonizado " without one), the olive's mill limit
    ("M/" ... "A") or the table-grape one ("V/" ... "M"), and the column's
    letters in crops 1, 4 and 10. Columns are found ignoring letter case."""
    primera, segunda = columnas_residuo(numero, especie)
    limites = {c.upper(): v for c, v in dict(C.limites(clave))[sustancia].items()}
    v = limites.get(primera.upper())
    texto = "LMR No armonizado " if v is None else "/" + limite(v)
    if segunda and limites.get(segunda) is not None:
        texto += {2: "M/{}A", 7: "V/{}M"}[numero].format(limite(limites[segunda]))
    if numero == 1:
        texto += " " + primera[4] + primera[5:7].lower()
    elif numero == 10:
        texto += " " + primera[4:7]
    elif numero == 4:
        texto += primera[4:7]
    return f"{sustancia} {texto}"


def superficie(numero, sup):
    """A surface in hectares in the crop's unit: square metres in crops 9
    and 10, else hectares."""
    return int(round(sup * 10000)) if numero in (9, 10) else sup


def texto_superficie(numero, sup):
    """A surface in hectares as the crop's data give it, with a decimal comma."""
    return str(superficie(numero, sup)).replace(".", ",")


# The buyers of the example harvests, by crop.
COMPRADORES = {"Olivo": ["Almazara Cooperativa de Ejemplo"], "Vid": ["Bodega Cooperativa de Ejemplo"],
               "TomateI": ["Industria Conservera de Ejemplo"]}

# The seed and plant suppliers of the example sowings (agenda type 18).
PROVEEDORES = {"TomateI": ["Semillero de Ejemplo S.L."]}

# Parcel data of an example beyond the shared ones: key -> {datum: values by
# parcel, in turn}. The processing tomato's seed origin, supplier code at
# the industry, contract date, land tenure and harvest system; the dehesa's
# decline.
DATOS_PARCELA = {"TomateI": {23: ["Certificada"], 42: ["PRV-0417", "PRV-0418", "PRV-0419"],
                             43: ["15/01/2024"], 44: ["Propiedad", "Arrendamiento", "Propiedad"],
                             45: ["Mecanizada"]},
                 # The dehesa's decline of the trees, parcel by parcel.
                 "Dehesa": {57: ["Leve", "Moderado", "Sin síntomas"]}}

# The applicator named in the example treatments (agenda type 9).
APLICADOR = "José Fernández Moreno"


def productos_plan(clave):
    """The plant-protection products of a crop's example treatments:
    (commercial name, active substance, kind of its treatment line)."""
    if clave in PLAGA_EJEMPLO:
        return [(PLAGA_EJEMPLO[clave][1], PLAGA_EJEMPLO[clave][2], PLAGA_EJEMPLO[clave][0])]
    return [(d[3], d[4], int(t[len("TRATFP"):])) for _, _, t, _, d in plan_operaciones(clave, None)
            if t.startswith("TRATFP")]


# Richness with the formulation, as each product's name gives them, and the
# safety period of the example products.
FICHA_PRODUCTO = {
    "Oxicloruro de cobre 50 WP (muestra)": ("50% WP", "15 días"),
    "Spinosad 48 SC (muestra)": ("48% SC", "14 días"),
    "Deltametrina 2,5 EC (muestra)": ("2,5% EC", "7 días"),
    "Azufre mojable 80 WG (muestra)": ("80% WG", "5 días"),
    "Clorantraniliprol 35 WG (muestra)": ("35% WG", "10 días"),
    "Metalaxil-M 4% + mancozeb (muestra)": ("4% + 64% WG", "21 días"),
    "Acetamiprid 20 SP (muestra)": ("20% SP", "3 días"),
    "EJEMPLO SPINO 48 SC": ("48% SC", "3 días"),
    "EJEMPLO MANCO 80 WP": ("80% WP", "7 días"),
    "EJEMPLO METRIBU 70 WG": ("70% WG", "30 días"),
    "EJEMPLO ETEFON 48 SL": ("48% SL", "5 días"),
}

# The register numbers of the example products that the product register of
# the common database holds.
REGISTRO_COMUN = {"EJEMPLO SPINO 48 SC": "EJ-0003", "EJEMPLO MANCO 80 WP": "EJ-0015",
                  "EJEMPLO METRIBU 70 WG": "EJ-0009", "EJEMPLO ETEFON 48 SL": "EJ-0011"}


def registro_producto(producto):
    """A sample register number for an example product."""
    if producto in REGISTRO_COMUN:
        return REGISTRO_COMUN[producto]
    return "EJ-ES-" + str(sum(ord(c) for c in producto) % 9000 + 1000)


def plan_operaciones(clave, especie):
    """Operations of one campaign: (month, day, type, key, data)."""
    maq = {5: "Atomizador", 6: "Atomizador arrastrado 2000 l ¦ ROMA-EJ-000123"}
    if clave == "Vid":
        maq = {5: "Pulverizador hidráulico", 6: "Pulverizador suspendido 800 l ¦ ROMA-EJ-000456"}
    if clave == "Patata":
        maq = {5: "Pulverizador hidráulico", 6: "Pulverizador suspendido 800 l ¦ ROMA-EJ-000456"}
    # Treatment rows: the header keyed by the order number twice, each
    # product line by the order number and its substance; DATO1 of both is
    # the order number, a line's DATO2 the wording of its product type.
    tipos_producto = {1: "INSECTICIDAS-ACARICIDAS", 2: "FUNGICIDAS-BACTERICIDAS", 3: "OTROS PRODUCTOS",
                      4: "HERBICIDAS"}
    # The header names the applicator (agenda type 9), the volume of spray
    # and the reason; each line the product's register number and the
    # efficacy seen.
    # The line's richness is the product's, without its formulation.
    def trat(mes, dia, orden, clase, producto, materia, dosis, objetivo, cabecera=None, linea=None):
        return [(mes, dia, "TRATFA0", str(orden) * 2,
                 {1: str(orden), 3: "800", 8: APLICADOR, 14: "100", 15: objetivo.split(" (")[0], **maq,
                  **(cabecera or {})}),
                (mes, dia, f"TRATFP{clase}", (str(orden) + materia)[:75],
                 {1: str(orden), 2: tipos_producto[clase], 3: producto, 4: materia,
                  5: FICHA_PRODUCTO[producto][0].split("%")[0], 6: "Productor de ejemplo", 7: dosis,
                  8: "Kg-l/Ha", 9: objetivo, 14: "Buena", 15: registro_producto(producto), **(linea or {})})]
    if clave == "TomateI":
        # Sprayed treatments: an insecticide and a fungicide with two
        # targets each, a herbicide after the transplant, a ripening
        # regulator before the harvest.
        pulv = {4: "Pulverización"}
        return ([(2, 20, "LABOREO", "Subsolado", {1: "Subsolado", 2: "Arado de cincel"}),
                 (3, 1, "FERTILI", "Complejo NPK 15-15-15",
                  {1: "Abono mineral compuesto", 2: "Suelo", 3: "Complejo NPK 15-15-15", 4: "Mineral",
                   7: "90", 8: "90", 9: "90", 6: "600", 17: "kg/Ha", 14: "15-15-15"}),
                 (3, 25, "SIEMBRA", None,
                  {1: "Trasplante", 2: "Tipo pera", 3: "33000", 4: "Certificada", 8: "30", 11: "Planta en cepellón",
                   12: PROVEEDORES["TomateI"][0], 14: "100"}),
                 (4, 10, "RIEGO", None, {1: "Aspersión", 3: "312,5"})]
                + trat(4, 15, 1, 4, "EJEMPLO METRIBU 70 WG", "Metribuzina", "0,5", "Dicotiledóneas anuales", pulv)
                + trat(5, 15, 2, 1, "EJEMPLO SPINO 48 SC", "Spinosad", "0,2", "Heliothis (Helicoverpa armigera)",
                       pulv, {10: "Polilla del tomate (Tuta absoluta)"})
                + trat(6, 5, 3, 2, "EJEMPLO MANCO 80 WP", "Mancozeb", "2,5", "Mildiu (Phytophthora infestans)",
                       pulv, {10: "Alternaria (Alternaria solani)"})
                + trat(7, 20, 4, 3, "EJEMPLO ETEFON 48 SL", "Etefón", "1,5", "Regulación del crecimiento", pulv)
                + [(8, 20, "RECOLEC", None,
                    {1: "Mecanizada", 3: "85000", 5: COMPRADORES["TomateI"][0], 6: "5,2", 7: "3", 8: "ALB-0011",
                     9: "Industria"})])
    if clave in ("Olivo", "Otros"):
        return ([(2, 10, "LABOREO", "Pase de grada", {1: "Pase de grada", 2: "Grada de discos"}),
                 (3, 5, "FERTILI", "Complejo NPK 15-15-15",
                  {1: "Abono mineral compuesto", 2: "Suelo", 3: "Complejo NPK 15-15-15", 4: "Mineral",
                   7: "60", 8: "60", 9: "60", 6: "400", 17: "kg/Ha", 14: "15-15-15"})]
                + trat(4, 12, 1, 2, "Oxicloruro de cobre 50 WP (muestra)", "Cobre (compuestos de)", "3",
                       "Repilo (Venturia oleaginea)")
                + trat(5, 8, 2, 1, "Spinosad 48 SC (muestra)", "Spinosad", "0,25", "Prays (Prays oleae)")
                + trat(9, 20, 3, 1, "Deltametrina 2,5 EC (muestra)", "Deltametrina", "0,5",
                       "Mosca del olivo (Bactrocera oleae)")
                + [(12, 1, "RECOLEC", None,
                    {1: "6500", 4: "Vibrador", 5: "Almazara", 6: "Almazara Cooperativa de Ejemplo",
                     7: "ALB-0001", 9: "3,4"} if clave == "Olivo"
                    # The other crops' harvest layout: method, destination,
                    # surface, gross, discount, net, yield.
                    else {1: "Mecanizada", 2: "Almazara", 4: "6500", 6: "2", 7: "6370"})])
    if clave == "Vid":
        return ([(1, 20, "LABOREO", "Cultivador", {1: "Cultivador", 2: "Cultivador de brazos"}),
                 (3, 15, "FERTILI", "Estiércol de ovino",
                  {1: "Abono orgánico", 2: "Suelo", 3: "Estiércol de ovino", 4: "Orgánico", 6: "5000",
                   7: "35", 8: "15", 9: "40", 17: "kg/Ha"})]
                + trat(5, 10, 1, 2, "Oxicloruro de cobre 50 WP (muestra)", "Cobre (compuestos de)", "2",
                       "Mildiu (Plasmopara viticola)")
                + trat(6, 5, 2, 2, "Azufre mojable 80 WG (muestra)", "Azufre", "5", "Oídio (Erysiphe necator)")
                + trat(7, 1, 3, 1, "Clorantraniliprol 35 WG (muestra)", "Clorantraniliprol", "0,04",
                       "Polilla del racimo (Lobesia botrana)")
                + [(9, 25, "RECOLEC", None, {1: "7200", 4: "Manual", 5: "Vinificación",
                                              6: "Bodega Cooperativa de Ejemplo", 7: "ALB-0002"})])
    # Patata
    return ([(1, 15, "LABOREO", "Alzado con vertedera", {1: "Alzado con vertedera", 2: "Arado de vertedera"}),
             (2, 1, "SIEMBRA", None, {1: "Spunta", 14: None}),
             (2, 3, "FERTILI", "Complejo NPK 15-15-15",
              {1: "Abono mineral compuesto", 2: "Suelo", 3: "Complejo NPK 15-15-15", 4: "Mineral", 7: "120",
               8: "120", 9: "120", 6: "800", 17: "kg/Ha", 14: "15-15-15"}),
             (3, 20, "RIEGO", None, {1: "Aspersión", 3: "300"})]
            + trat(4, 5, 1, 2, "Metalaxil-M 4% + mancozeb (muestra)", "Metalaxil-M", "2,5",
                   "Mildiu (Phytophthora infestans)")
            + trat(4, 25, 2, 1, "Acetamiprid 20 SP (muestra)", "Acetamiprid", "0,25",
                   "Escarabajo (Leptinotarsa decemlineata)")
            # The potato harvest: method, total kilos (datum 3), destination
            # and the tubers' size classes.
            + [(6, 10, "RECOLEC", None, {1: "Mecanizada", 3: "38000", 5: "Mercado en fresco",
                                          8: "0/ 2/ 4/ 8/ 12/ 16/ 18/ 15/ 11/ 7/ 4/ 2/ 1"})])


DISENIO = disenios.lee()

# Crops whose plants stay from one year to the next: their season's work
# is pruning, not sowing.
LENOSOS = {1, 2, 4, 7, 13, 14, 16, 21, 22}

# The plant-protection problem of the minimal examples and the product used
# against it: (product type, product, substance, dose, target).
PLAGA_EJEMPLO = {
    "Algodon": (1, "Spinosad 48 SC (muestra)", "Spinosad", "0,2", "Heliothis (Helicoverpa armigera)"),
    "Melocoton": (1, "Deltametrina 2,5 EC (muestra)", "Deltametrina", "0,5", "Pulgón verde (Myzus persicae)"),
    "Arroz": (1, "Clorantraniliprol 35 WG (muestra)", "Clorantraniliprol", "0,1", "Barrenador (Chilo suppressalis)"),
    "Citricos": (1, "Spinosad 48 SC (muestra)", "Spinosad", "0,25", "Mosca de la fruta (Ceratitis capitata)"),
    "Fresa": (2, "Azufre mojable 80 WG (muestra)", "Azufre", "3", "Oídio (Podosphaera aphanis)"),
    "Remolacha": (2, "Oxicloruro de cobre 50 WP (muestra)", "Cobre (compuestos de)", "2",
                  "Cercospora (Cercospora beticola)"),
    "FlorCortada": (2, "Azufre mojable 80 WG (muestra)", "Azufre", "3", "Oídio (Podosphaera pannosa)"),
    "Horticolas": (1, "Spinosad 48 SC (muestra)", "Spinosad", "0,2", "Polilla del tomate (Tuta absoluta)"),
    "Trigo": (1, "Deltametrina 2,5 EC (muestra)", "Deltametrina", "0,3", "Pulgón (Sitobion avenae)"),
    "EsparragoV": (1, "Deltametrina 2,5 EC (muestra)", "Deltametrina", "0,5",
                   "Mosca del espárrago (Platyparea poeciloptera)"),
    "Dehesa": (1, "Deltametrina 2,5 EC (muestra)", "Deltametrina", "0,5", "Lagarta peluda (Lymantria dispar)"),
    "Ajo": (2, "Metalaxil-M 4% + mancozeb (muestra)", "Metalaxil-M", "2,5", "Mildiu (Peronospora destructor)"),
    "Almendro": (2, "Oxicloruro de cobre 50 WP (muestra)", "Cobre (compuestos de)", "3",
                 "Mancha ocre (Polystigma ochraceum)"),
    "Lechuga": (2, "Metalaxil-M 4% + mancozeb (muestra)", "Metalaxil-M", "2,5", "Mildiu (Bremia lactucae)"),
    "Oleaginosas": (1, "Deltametrina 2,5 EC (muestra)", "Deltametrina", "0,5", "Gusano de alambre (Agriotes spp.)"),
    "LeguGrano": (1, "Deltametrina 2,5 EC (muestra)", "Deltametrina", "0,3", "Sitona (Sitona lineatus)"),
    "FrRojos": (1, "Spinosad 48 SC (muestra)", "Spinosad", "0,2",
                "Drosophila de alas manchadas (Drosophila suzukii)"),
    "Caqui": (1, "Spinosad 48 SC (muestra)", "Spinosad", "0,25", "Mosca de la fruta (Ceratitis capitata)"),
}

# A datum that takes the parcel's surface.
SUPERFICIE = "(superficie)"

# The buyer of the harvests of the minimal examples.
COMPRADOR_EJEMPLO = "Comercializadora Agrícola de Ejemplo S.L."


def por_captions(numero, tipo, valores):
    """The data of an operation given by caption, as datum numbers of the
    crop's layout; the first caption of a list that the layout holds wins."""
    dis = DISENIO(numero, tipo)
    d = {}
    for captions, v in valores:
        for c in captions if isinstance(captions, tuple) else (captions,):
            if c in dis:
                d[dis[c]] = v
                break
    return d


ENTRADAS = disenios.entradas_y_claves()


def ajusta_a_listas(numero, clave, tipo, datos, listas):
    """The data of an operation with each list datum (entry kind 5) given a
    value of its list (the first one when the value is not there, none when
    the list is empty), and the record's key: its key datum's value, or None
    (keyed by the day)."""
    kinds, dato_clave = ENTRADAS(numero, tipo)
    d = {}
    for i, v in datos.items():
        if kinds.get(i) == 5 and v != SUPERFICIE:
            valores = [x for t, n, x in listas if t == tipo and n == i]
            if not valores:
                continue
            if v.upper() not in {x.upper() for x in valores}:
                v = valores[0]
        d[i] = v
    return d, (d.get(dato_clave) if dato_clave else None)


def plan_minimo(numero, clave):
    """Operations of one campaign of a minimal example, one of each kind its
    notebook prints: (month, day, type, key, data by caption)."""
    tipos_producto = {1: "INSECTICIDAS-ACARICIDAS", 2: "FUNGICIDAS-BACTERICIDAS"}
    sup = SUPERFICIE
    plan = [(2, 10, "LABOREO", "Pase de grada",
             [("Tipo de labor", "Pase de grada"), ("Apero utilizado", "Grada de discos"), ("Superficie labrada", sup)])]
    if numero in LENOSOS:
        plan.append((1, 20, "PODA", None,
                     [("Tipo de poda", "Poda de mantenimiento"), ("Intensidad", "Media"),
                      ("Destino de los restos", "Triturado e incorporado al suelo"), ("Superficie podada", sup)]))
    else:
        plan.append((3, 1, "SIEMBRA", None,
                     [("Variedad", VARIEDAD.get(clave) or RICOS[clave][5]), ("Dosis de siembra (kg/Ha)", "25"),
                      ("Procedencia de la semilla", "Certificada"), ("Superficie sembrada", sup)]))
    plan += [
        (3, 5, "FERTILI", "Complejo NPK 15-15-15",
         [("Tipo de abonado", "Abono mineral compuesto"), ("Forma de aplicación", "Suelo"),
          ("Producto fertilizante", "Complejo NPK 15-15-15"), ("Tipo de fertilizante", "Mineral"),
          ("Dosis de producto", "300"), ("Unidad de dosis", "kg/Ha"), ("Unidades fertilizantes N", "45"),
          ("Unidades fertilizantes P", "45"), ("Unidades fertilizantes K", "45"),
          ("Riqueza N-P-K (%)", "15-15-15"), ("Superficie abonada", sup)]),
        (4, 10, "RIEGO", None,
         [("Sistema de riego", "Goteo"), ("Origen del agua", "Pozo"), ("Volumen de agua (m³/Ha)", "250")]),
    ]
    if clave in PLAGA_EJEMPLO:
        tipo_prod, producto, materia, dosis, objetivo = PLAGA_EJEMPLO[clave]
        plan += [
            (5, 12, "TRATFA0", "11",
             [("Nº de Orden de tratamiento", "1"), ("Volumen de caldo (l/Ha)", "600"),
              ("Tipo de máquina", "Atomizador"), ("Marca-modelo ¦ Nº ROMA", "Atomizador arrastrado 2000 l ¦ ROMA-EJ-000123"),
              ("Aplicador", APLICADOR), ("% de parcela tratada", "100"), ("Motivo del tratamiento", "Umbral superado"),
              ("Superficie tratada", sup)]),
            (5, 12, f"TRATFP{tipo_prod}", ("1" + materia)[:75],
             [("Nº de orden", "1"), ("Tipo de producto", tipos_producto[tipo_prod]), ("Producto comercial", producto),
              ("Materia activa", materia), ("% Riqueza en m.a.", FICHA_PRODUCTO[producto][0].split("%")[0]),
              ("Casa comercial", "Productor de ejemplo"), ("Dosis", dosis), ("Unidad de dosis", "Kg-l/Ha"),
              ("Objeto 1 (plaga, enfermedad o mala hierba)", objetivo), ("Valoración de la eficacia", "Buena"),
              ("Nº de registro", registro_producto(producto))])]
    plan += [
        (9, 15, "RECOLEC", None,
         [("Método de recolección", "Mecanizada"),
          (("Kilos recolectados", "Kg netos recolectados", "Kg netos"), "12000"),
          (("Kg brutos recolectados", "Kg brutos entregados", "Kg brutos"), "12500"),
          (("Superficie recolectada", "Superficie recolectada (m²)", "Superficie recolectada (Ha)"), sup),
          ("Destino de la producción", "Mercado en fresco"),
          (("Comprador", "Industria receptora", "Azucarera receptora"), COMPRADOR_EJEMPLO),
          ("Nº albarán", "ALB-0101")]),
    ]
    return [(m, d, t, k, por_captions(numero, t, v)) for m, d, t, k, v in plan]


def ejemplo(numero, clave, titulo, tipos, q, ins, version, listas=()):
    e = Ejemplo(numero, q, ins)
    rico = clave in RICOS
    if rico:
        prov, ca, munis, especie, uso, variedad = RICOS[clave]
        campanias = [2023, 2024]
        por_muni = 6
    else:
        prov, ca, term, nombre_term, uso = MINIMOS[clave]
        munis = [(term, nombre_term)]
        especie, variedad = None, None
        campanias = [2024]
        por_muni = 3
    nprov = PROVINCIAS[prov]
    s = e.s
    s.append(f"-- Example database of {clave}.\n")
    # The version row comes with the empty crop database.
    opi = f"{ca}/{prov}-{(numero + 1) * 11:05d}"
    t1 = persona(3, "Antonio", "García", "López", nif(30000000 + numero * 101), munis[0][1], nprov)
    t2 = persona(3, "María", "Jiménez", "Ortega", nif(31000000 + numero * 103), munis[-1][1], nprov)
    asesor = persona(2, "Carmen", "Martínez", "Ruiz", nif(32000000 + numero * 107), munis[0][1], nprov,
                     {16: f"ROPO-EJ-{prov}-{numero:02d}-0001"}, apellidos_primero=True)
    aplicador = persona(9, "José", "Fernández", "Moreno", nif(33000000 + numero * 109), munis[0][1], nprov,
                        {16: f"EJ-{prov}-{numero:02d}-0001", 17: "Cualificado", 18: "31/12/2028"})
    operador = empresa(22, f"Agrupación de Producción Integrada Ejemplo {titulo}",
                       f"F{40000000 + numero * 113:08d}", munis[0][1], nprov, {16: opi})
    certif = empresa(6, "Certificadora de Ejemplo S.L.", f"B{41000000 + numero:08d}", nprov, nprov)
    iteaf = empresa(13, "Estación ITEAF de ejemplo", f"B{42000000 + numero:08d}", nprov, nprov)
    titulares = [t1, t2] if rico else [t1]
    # A holder of the agenda whose farm has no parcels yet.
    t_nuevo = persona(3, "Rafael", "Ortega", "Sánchez", nif(34000000 + numero * 127), munis[0][1], nprov)
    # The buyers named in the example harvests (agenda type 15).
    compradores = [empresa(15, c, f"B{43000000 + numero * 10 + k:08d}", nprov, nprov)
                   for k, c in enumerate(COMPRADORES.get(clave, [COMPRADOR_EJEMPLO]))]
    compradores += [empresa(18, c, f"B{45000000 + numero * 10 + k:08d}", nprov, nprov)
                    for k, c in enumerate(PROVEEDORES.get(clave, []))]
    # A VADAD grower group (crop 14) has, each campaign, a technical service
    # (technician, kind, advisory company, agenda type 23) in place of the
    # API flag; its notebooks carry the group's name where an operator's
    # carry that flag, and the service as the notebook data 5 to 7.
    vadad = numero == 14
    servicio = [empresa(23, "Servicio Técnico Dehesa de Ejemplo S.L.", f"B{44000000 + numero:08d}", nprov, nprov)]
    s.append(ins("D_AGENDA2", AGENDA_COLS, titulares + [t_nuevo, asesor, aplicador, operador, certif, iteaf] + compradores
                 + (servicio if vadad else [])))
    if vadad:
        s.append(ins("D_OPIs", ["CODOPI", "AÑOC", "EMPRCERT", "TECAT", "TIPOSTAT", "EMPRESA"],
                     [(opi, c, certif[0], asesor[0], "SERVICIO TÉCNICO EXTERNO", servicio[0][0]) for c in campanias]))
    else:
        s.append(ins("D_OPIs", ["CODOPI", "AÑOC", "EMPRCERT", "CODAPI"],
                     [(opi, c, certif[0], "No") for c in campanias]))
    cuadernos, notebook = [], {}
    for c in campanias:
        for k, t in enumerate(titulares, 1):
            cod = f"{opi}-{c % 100:02d}-{k:04d}"
            notebook[(c, k)] = cod
            if vadad:
                cuadernos.append([cod, c, opi, operador[0], t[0], None, "SERVICIO TÉCNICO EXTERNO", servicio[0][0],
                                  asesor[0], certif[0], t[2], None])
            else:
                cuadernos.append([cod, c, opi, "No", t[0], None, None, None, asesor[0], certif[0], t[2], None])
    s.append(ins("D_CUADERNOS", ["CODIGO", "ANIO"] + [f"DATO{k}" for k in range(1, 11)], cuadernos))
    maquina = ("ROMA-EJ-000123", "Atomizador", "Atomizador arrastrado 2000 l", "15/03/2018", "2000")
    if clave in ("Vid", "Patata"):
        maquina = ("ROMA-EJ-000456", "Pulverizador hidráulico", "Pulverizador suspendido 800 l", "10/02/2019", "800")
    s.append(ins("D_MAQUINAS", ["IDMAQUINA", "GRUPO", "TIPO", "MARCAMODELO", "FECHACOMPRA", "EXPLOTACION"],
                 [(maquina[0], "Maquinaria de Aplicación", maquina[1], maquina[2], maquina[3], maquina[4])]))
    s.append(ins("D_MAQUINAREV2", ["GRUPO", "TIPO", "MARCAMODID", "FECHA", "DIAJES", "DATO1", "DATO2", "DATO3"],
                 [("Maquinaria de Aplicación", maquina[1], f"{maquina[2]} ¦ {maquina[0]}", "14/11/2022",
                   2022318, iteaf[0], "Favorable", "INS-2022-0457")]))
    con_plan = rico or clave in CON_PLAN
    # The products of the example treatments, as the product register of
    # the parcel database holds them.
    # A product's CODDATO is its register type: the lines of kind TRATFP1
    # to TRATFP4 are insecticides "1", fungicides "5", others "9" and
    # herbicides "2".
    codigo_tipo = {1: 1, 2: 5, 3: 9, 4: 2}
    vistos = {}
    for nombre, materia, clase in productos_plan(clave):
        vistos.setdefault(nombre, (materia, codigo_tipo[clase]))
    s.append(ins("PRODUCTOS", ["CODDATO", "MATERIA_ACTIVA", "RIQUEZA", "NOMBRE_COMERCIAL", "EMPRESA", "NoREGISTRO",
                               "PLAZOSEG"],
                 [(str(t), m, FICHA_PRODUCTO[nm][0], nm, "Productor de ejemplo", registro_producto(nm),
                   FICHA_PRODUCTO[nm][1]) for nm, (m, t) in vistos.items()]))
    s.append(ins("ExplMAQUINAS", ["CifNifEXPL", "IDMAQUINA", "FECHAALTA"], [(t1[2], maquina[0], maquina[3])]))
    s.append(ins("ExplUSUARPROF", ["CifNifEXPL", "AÑOC", "NifUsuarProf"], [(t1[2], c, aplicador[2]) for c in campanias]))
    s.append(ins("ExplZONASProt", ["CifNifEXPL", "AÑOC", "ZONA1", "ZONA2", "ZONA3", "ZONA4", "ZONA5"],
                 [(t1[2], c, "0", "1", "0", "0", "0") for c in campanias]))

    nombre_estacion = f"{munis[0][1]} (ejemplo)"
    parcelas, sig, agua = [], [], []
    lista = []
    n = 0
    for term, nombre_term in munis:
        for j in range(por_muni):
            n += 1
            pol, par = 3 + j // 3, 40 + n * 7
            # A vegetable parcel's code ends in its cultivation cycle, the
            # digit straight after the sub-enclosure.
            codparc = f"{pol:03d}-{par:05d}-01-00" + (str(CICLO_HORTICOLA) if clave == "Horticolas" else "")
            cod = f"{prov}-{term}-{codparc}"
            titular = 1 if (not rico or n <= 7) else 2
            sup = round(1.2 + (n * 0.37) % 3.5, 2)
            lista.append(((cod, prov, term, codparc), titular, sup, f"{nombre_term} {j + 1}"))
    for c in campanias:
        numeros = {}
        for n_parc, (p, titular, sup, nombre) in enumerate(lista, 1):
            t = titulares[titular - 1]
            # The parcel's number within its notebook: "01", "02"...
            numeros[titular] = numeros.get(titular, 0) + 1
            # A land-register parcel as a new one is made: kind "PCC" and, as
            # its land-register municipality, the municipality it lies in.
            fila = {"CODIGOPT": p[0], "CODPROVINCIA": p[1], "CODTERMINO": p[2], "CODPARCELA": p[3], "ANIO": c,
                    "TIPOPARC": "PCC", "TERMCATAS": p[2],
                    "CODPARCELA_old": numero, "VERSIONDAT": "AGR", "MARCA": 0,
                    "MARCA2": CICLO_HORTICOLA if clave == "Horticolas" else 0, "DATO1": f"Parcela {nombre}"}
            r = ROLES.get(numero, {})
            valores = {"id24": t[0], "id25": t[2], "cuaderno": notebook[(c, titular)], "asesor": asesor[0],
                       "grupo": operador[0] if vadad else None,
                       "id20": asesor[2], "id60": texto_superficie(numero, sup), "id52": especie or ESPECIE.get(clave),
                       "id54": variedad or VARIEDAD.get(clave), "id70": "Goteo" if uso != "TA" else "Aspersión",
                       "id31": "Regadío" if int(p[3][4:9]) % 2 else "Secano",
                       "id10": f"{numeros[titular]:02d}",
                       # The first parcel of each municipality is a station
                       # of the alert network: province, the crop's network
                       # code (its number) and four digits.
                       # Every parcel takes its rain from the example's station.
                       "id401": nombre_estacion,
                       "id30": f"{p[1]}{numero:02d}{n_parc:04d}" if clave in ESTACIONES_RED and n_parc % por_muni == 1
                       else None}
            for rol, v in valores.items():
                if rol in r and v is not None and r[rol] > 1:
                    fila[f"DATO{r[rol]}"] = v
            for dato, vals in DATOS_PARCELA.get(clave, {}).items():
                fila[f"DATO{dato}"] = vals[(n_parc - 1) % len(vals)]
            parcelas.append(fila)
            pol, parc = p[3][:3], p[3][4:9]
            sig.append((p[0], c, p[1], p[2], pol, parc, "01", "00", superficie(numero, sup), superficie(numero, sup),
                        uso, numero))
    cols = ["CODIGOPT", "CODPROVINCIA", "CODTERMINO", "CODPARCELA", "ANIO", "TIPOPARC", "CODPARCELA_old",
            "VERSIONDAT", "TERMCATAS", "MARCA", "MARCA2"] + [f"DATO{k}" for k in range(1, 66)]
    s.append(ins("D_PARCELAS", cols, [[f.get(k) for k in cols] for f in parcelas]))
    s.append(ins("zRELPARCELAS_SIG3", ["CODIGOPT", "AÑOC", "CODPROVINCIA", "CODTERMINO", "POLIGONO", "PARCELA",
                                       "RECINTO", "SUBRECINTO", "SUPERFTotal", "SUPERFPI", "USO", "GRUPOCT"], sig))
    for c in campanias:
        for (p, titular, sup, nombre) in lista[:2]:
            agua.append((t1[2], c, "Pozo Los Llanos", p[0], 150 + len(agua) * 40, None))
    s.append(ins("ExplPtoAGUA", ["CifNifEXPL", "AÑOC", "DESCPUNTO", "CODIGOPT", "DISTANCIA", "OBSERVACIONES"], agua))
    # A saved group of parcels each campaign: the first three parcels of the
    # first municipality.
    s.append(ins("B_MEDIAS2", ["CODMEDIA", "DESCMEDIA", "CODPROVINCIA", "ANIO", "MINPARCELAS"],
                 [(f"EJ{c}", f"{munis[0][1]} {c}"[:20], prov, c, 1) for c in campanias]))
    s.append(ins("X_MEDIAS2", ["CODMEDIA", "CODIGOPT", "ANIO"],
                 [(f"EJ{c}", p[0], c) for c in campanias for (p, _, _, _) in lista[:3]]))

    # Dated records.
    fen = next(t for t in tipos if t[0] == "F")
    nfen = len(fen[3])
    plagas = next(t for t in tipos if t[0] == "P")
    for c in campanias:
        for k, (p, titular, sup, nombre) in enumerate(lista):
            if con_plan:
                for mes, dia, tipo, clave_op, datos in plan_operaciones(clave, especie):
                    d = dict(datos)
                    if tipo == "TRATFA0":
                        d[13] = texto_superficie(numero, sup)
                    if tipo == "SIEMBRA":
                        # The processing tomato's datum 14 is the row spacing.
                        d[7 if clave == "TomateI" else 14] = texto_superficie(numero, sup)
                    if tipo in ("LABOREO",):
                        d[3] = texto_superficie(numero, sup)
                    if tipo == "FERTILI":
                        d[13] = texto_superficie(numero, sup)
                    if tipo == "RECOLEC":
                        # Surface and yield of the parcel: kilos in datum 1
                        # and surface 2, yield 3 in the shared layout; net
                        # kilos in 7 and surface 3, yield 8 in the other crops'.
                        kilos, area, rinde = {"Otros": (7, 3, 8), "TomateI": (3, 2, 4),
                                              "Patata": (3, 2, 4)}.get(clave, (1, 2, 3))
                        d[area] = texto_superficie(numero, sup)
                        d[rinde] = str(round(int(d[kilos]) / sup))
                    fecha = datetime.date(c, mes, min(dia + k % 5, 28))
                    # The order goes out two days before the application,
                    # dated as the card writes it.
                    if tipo == "TRATFA0":
                        d[2] = (fecha - datetime.timedelta(days=2)).strftime("%d/%m/%y")
                    # A type without a key datum keys its records by the day.
                    if clave_op is None:
                        clave_op = str(fecha.timetuple().tm_yday)
                    e.operacion(p, c, fecha, tipo, clave_op, d)
            else:
                for mes, dia, tipo, clave_op, datos in plan_minimo(numero, clave):
                    if not tipo.startswith("TRATF"):
                        datos, clave_op = ajusta_a_listas(numero, clave, tipo, datos, listas)
                    d = {i: (texto_superficie(numero, sup) if v == SUPERFICIE else v) for i, v in datos.items()}
                    fecha = datetime.date(c, mes, min(dia + k % 5, 28))
                    if tipo == "TRATFA0":
                        d[por_captions(numero, tipo, [("Fecha de la orden", 0)]).popitem()[0]] = \
                            (fecha - datetime.timedelta(days=2)).strftime("%d/%m/%y")
                    if clave_op is None:
                        clave_op = str(fecha.timetuple().tm_yday)
                    e.operacion(p, c, fecha, tipo, clave_op, d)
            # Phenology: the stages move on through the season.
            fechas = [datetime.date(c, m, 15) for m in (3, 4, 5, 6, 7)] if rico else [datetime.date(c, 4, 15)]
            for i, f in enumerate(fechas):
                actual = min(nfen, 2 + i * max(1, nfen // 5) + (k % 2))
                vals = {s_: (2 if s_ == actual else 1) for s_ in range(max(1, actual - 1), actual + 1)}
                e.muestreo(p, c, f, "F", {i_: float(v) for i_, v in vals.items()})
                if rico:
                    e.muestreo(p, c, f, "P", {1: float((k * 3 + i * 2) % 12), 2: float((k + i) % 7)})
        if rico:
            for p, titular, sup, nombre in lista[:3]:
                # Each residue line: the amount found (mg/kg) and the
                # substance as the residue-limit list writes it.
                # Header datum 1 is the time the record was made; 4 the
                # laboratory, an agenda name.
                dia = datetime.date(c, 10 if clave != "Patata" else 6, 5)
                e.analisis(p, c, dia, "RESIDUO",
                           {1: f"{dia:%d/%m/%Y} 09:{len(e.ana):02d}:00", 2: f"EJ-{c}-{len(e.ana) + 1:03d}",
                            4: "Laboratorio de ejemplo"},
                           {1: "2,1", 2: "0,02"},
                           {1: entrada_residuo(numero, clave, especie, "Cobre (compuestos de)"),
                            2: entrada_residuo(numero, clave, especie, "Spinosad")})
    # A weather station of the example's province with one month of days.
    est = f"{prov}EJ01"
    s.append(ins("ESTACIONES", ["CodEstac", "CodProvincia", "DesEstac"], [(est, prov, nombre_estacion)]))
    s.append(ins("ESTACIONANIO", ["CodEstac", "Anio"], [(est, c) for c in campanias]))
    dias = []
    for c in campanias:
        for d in range(1, 32):
            f = datetime.date(c, 3, d)
            tmax = round(17 + (d % 7) * 0.8, 1)
            tmin = round(5 + (d % 5) * 0.6, 1)
            dias.append((est, c, f.timetuple().tm_yday, (f - datetime.date(1900, 1, 1)).days + 1,
                         f.isoformat(), tmax, tmin, int((tmax + tmin) * 10 / 2) / 10,
                         float((d * 7) % 13) if d % 4 == 0 else 0.0))
    s.append(ins("DATOS", ["CODESTAC", "ANIO", "DIAJUL", "DiaJut", "Fecha", "TempMax", "TempMin", "tempmed",
                           "Pluviom"], dias))
    return e.cierra()
