# Reference content of each crop: phenological stages, sampling types and
# their data, varieties, pests, diseases and weeds, residue limits.

import os
import re

from roles import ROLES

# (number, key, title)
CULTIVOS = [
    (0, "Algodon", "Algodón"), (1, "Melocoton", "Fr. Hueso"), (2, "Olivo", "Olivo"),
    (3, "Arroz", "Arroz"), (4, "Citricos", "Cítricos"), (5, "Patata", "Patata"),
    (6, "Fresa", "Fresa"), (7, "Vid", "Vid"), (8, "Remolacha", "Remolacha"),
    (9, "FlorCortada", "Flor Cortada"), (10, "Horticolas", "Hortícolas"),
    (11, "TomateI", "Tomate Industria"), (12, "Trigo", "Cereales Invierno"),
    (13, "EsparragoV", "Esparrago verde"), (14, "Dehesa", "Dehesa"), (15, "Ajo", "Ajo"),
    (16, "Almendro", "Almendro"), (17, "Lechuga", "Lechuga"), (18, "Otros", "Otros cultivos"),
    (19, "Oleaginosas", "Oleaginosas"), (20, "LeguGrano", "Leguminosas grano"),
    (21, "FrRojos", "Frutos Rojos"), (22, "Caqui", "Caqui"),
]

def letras(nombres):
    return [(chr(ord("A") + i), n) for i, n in enumerate(nombres)]

GENERICO = ["Siembra o plantación", "Emergencia", "Desarrollo de hojas", "Crecimiento vegetativo",
            "Botones florales", "Floración", "Cuajado", "Desarrollo del fruto", "Maduración",
            "Senescencia"]

ESTADOS = {
    "Algodon": ["Emergencia", "Cotiledones", "Hojas verdaderas", "Botón floral", "Primera flor",
                "Plena floración", "Formación de cápsulas", "Apertura de cápsulas", "Madurez"],
    "Melocoton": ["Yema de invierno", "Yema hinchada", "Cáliz visible", "Corola visible",
                  "Estambres visibles", "Flor abierta", "Caída de pétalos", "Cuajado",
                  "Fruto joven", "Crecimiento del fruto"],
    "Olivo": ["Reposo invernal", "Brotación", "Formación del racimo floral",
              "Hinchazón de botones florales", "Diferenciación de corolas", "Floración",
              "Caída de pétalos", "Cuajado", "Endurecimiento del hueso", "Envero", "Maduración"],
    "Arroz": ["Siembra", "Nascencia", "Plántula", "Ahijado", "Encañado", "Panícula embuchada",
              "Espigado", "Floración", "Grano lechoso", "Grano pastoso", "Madurez"],
    "Citricos": ["Reposo", "Brotación", "Botón floral", "Floración", "Caída de pétalos",
                 "Cuajado", "Crecimiento del fruto", "Cambio de color", "Maduración"],
    "Patata": ["Plantación", "Emergencia", "Desarrollo de hojas", "Formación de tallos",
               "Inicio de tuberización", "Floración", "Engrosamiento de tubérculos",
               "Maduración", "Senescencia del follaje"],
    "Fresa": ["Plantación", "Enraizamiento", "Desarrollo de hojas", "Estolones",
              "Botones florales", "Floración", "Fruto verde", "Fruto blanco", "Fruto maduro"],
    "Vid": ["Yema de invierno", "Yema de algodón", "Punta verde", "Salida de hojas",
            "Hojas extendidas", "Racimos visibles", "Racimos separados",
            "Botones florales separados", "Floración", "Cuajado", "Grano tamaño guisante",
            "Cerramiento del racimo", "Envero", "Maduración"],
    "Remolacha": ["Siembra", "Nascencia", "Cotiledones", "Dos a cuatro hojas",
                  "Seis a ocho hojas", "Cierre de líneas", "Engrosamiento de raíz", "Madurez"],
    "FlorCortada": ["Plantación", "Desarrollo vegetativo", "Pinzado", "Botón floral visible",
                    "Color visible", "Punto de corte", "Floración"],
    "Horticolas": ["Siembra o trasplante", "Desarrollo vegetativo", "Botones florales",
                   "Floración", "Cuajado", "Engorde de frutos", "Recolección", "Fin de cultivo"],
    "TomateI": ["Trasplante", "Desarrollo vegetativo", "Primeras flores", "Floración", "Cuajado",
                "Engorde de frutos", "Envero", "Maduración", "Recolección"],
    "Trigo": ["Emergencia", "Tres hojas", "Ahijado", "Encañado", "Zurrón", "Espigado",
              "Floración", "Grano lechoso", "Grano pastoso", "Madurez"],
    "EsparragoV": ["Reposo", "Brotación de turiones", "Recolección", "Desarrollo de tallos",
                   "Ramificación", "Floración", "Fructificación", "Agostamiento"],
    "Dehesa": ["Reposo invernal", "Brotación", "Floración masculina", "Floración femenina",
               "Cuajado de bellota", "Crecimiento de bellota", "Maduración de bellota",
               "Caída de bellota"],
    "Ajo": ["Plantación", "Emergencia", "Desarrollo de hojas", "Inicio de bulbificación",
            "Engrosamiento del bulbo", "Maduración", "Secado de hojas"],
    "Almendro": ["Yema de invierno", "Yema hinchada", "Cáliz visible", "Corola visible",
                 "Estambres visibles", "Flor abierta", "Caída de pétalos", "Fruto cuajado",
                 "Fruto joven", "Fruto formado"],
    "Lechuga": ["Trasplante", "Enraizamiento", "Roseta", "Formación de cogollo",
                "Cogollo formado", "Espigado"],
    "Otros": GENERICO,
    "Oleaginosas": ["Nascencia", "Desarrollo de hojas", "Botón estrellado",
                    "Alargamiento del capítulo", "Floración", "Fin de floración",
                    "Llenado de aquenios", "Madurez"],
    "LeguGrano": ["Nascencia", "Desarrollo de hojas", "Ramificación", "Botones florales",
                  "Floración", "Formación de vainas", "Llenado de granos", "Madurez"],
    "FrRojos": ["Reposo", "Brotación", "Desarrollo de hojas", "Botones florales", "Floración",
                "Cuajado", "Fruto verde", "Envero", "Maduración"],
    "Caqui": ["Reposo", "Brotación", "Botones florales", "Floración", "Cuajado",
              "Crecimiento del fruto", "Cambio de color", "Maduración"],
}

# Second captions of the phenology of crop 19 for rapeseed parcels.
ESTADOS_COLZA = ["Nascencia", "Roseta", "Alargamiento del tallo", "Botones florales", "Floración",
                 "Formación de silicuas", "Llenado de semillas", "Madurez"]

# Pests, diseases and weeds: the sampling rows of types "P" and "E" and the
# target lists of the treatment lines.
PLAGAS = {
    "Algodon": ["Heliothis (Helicoverpa armigera)", "Earias (Earias insulana)",
                "Gusano rosado (Pectinophora gossypiella)", "Pulgón (Aphis gossypii)",
                "Mosca blanca (Bemisia tabaci)", "Araña roja (Tetranychus urticae)"],
    "Melocoton": ["Mosca de la fruta (Ceratitis capitata)", "Anarsia (Anarsia lineatella)",
                  "Grafolita (Grapholita molesta)", "Pulgón verde (Myzus persicae)",
                  "Trips (Frankliniella occidentalis)"],
    "Olivo": ["Prays (Prays oleae)", "Mosca del olivo (Bactrocera oleae)",
              "Cochinilla de la tizne (Saissetia oleae)", "Barrenillo (Phloeotribus scarabaeoides)",
              "Glifodes (Palpita unionalis)", "Abichado (Euzophera pinguis)"],
    "Arroz": ["Barrenador (Chilo suppressalis)", "Quironómidos (Chironomus spp.)",
              "Pulgón (Rhopalosiphum padi)", "Cangrejo rojo (Procambarus clarkii)"],
    "Citricos": ["Mosca de la fruta (Ceratitis capitata)", "Minador (Phyllocnistis citrella)",
                 "Piojo rojo de California (Aonidiella aurantii)",
                 "Araña roja (Tetranychus urticae)", "Cotonet (Planococcus citri)",
                 "Pulgones (Aphis spiraecola)"],
    "Patata": ["Escarabajo (Leptinotarsa decemlineata)", "Polilla (Phthorimaea operculella)",
               "Pulgones (Myzus persicae)", "Gusano de alambre (Agriotes spp.)",
               "Rosquilla negra (Spodoptera littoralis)"],
    "Fresa": ["Araña roja (Tetranychus urticae)", "Trips (Frankliniella occidentalis)",
              "Pulgones (Chaetosiphon fragaefolii)", "Rosquilla verde (Spodoptera exigua)"],
    "Vid": ["Polilla del racimo (Lobesia botrana)", "Mosquito verde (Jacobiasca lybica)",
            "Araña amarilla (Tetranychus urticae)", "Cochinilla algodonosa (Planococcus citri)",
            "Altica (Altica ampelophaga)", "Piral (Sparganothis pilleriana)"],
    "Remolacha": ["Cleonus (Temnorhinus mendicus)", "Pulguilla (Chaetocnema tibialis)",
                  "Lixus (Lixus scabricollis)", "Gusano gris (Agrotis spp.)",
                  "Casida (Cassida vittata)"],
    "FlorCortada": ["Trips (Frankliniella occidentalis)", "Araña roja (Tetranychus urticae)",
                    "Pulgones (Myzus persicae)", "Orugas (Helicoverpa armigera)",
                    "Minadores (Liriomyza spp.)"],
    "Horticolas": ["Mosca blanca (Bemisia tabaci)", "Trips (Frankliniella occidentalis)",
                   "Polilla del tomate (Tuta absoluta)", "Araña roja (Tetranychus urticae)",
                   "Pulgones (Aphis gossypii)", "Orugas (Spodoptera exigua)"],
    "TomateI": ["Heliothis (Helicoverpa armigera)", "Polilla del tomate (Tuta absoluta)",
                "Araña roja (Tetranychus urticae)", "Mosca blanca (Bemisia tabaci)"],
    "Trigo": ["Calamobius (Calamobius filum)", "Pulgones (Sitobion avenae)",
              "Lema (Oulema melanopus)", "Zabro (Zabrus tenebrioides)"],
    "EsparragoV": ["Mosca del espárrago (Platyparea poeciloptera)",
                   "Criocero (Crioceris asparagi)", "Gusano gris (Agrotis spp.)"],
    "Dehesa": ["Lagarta peluda (Lymantria dispar)", "Culebrilla (Coroebus undatus)",
               "Tortrix (Tortrix viridana)", "Cerambícido (Cerambyx welensii)"],
    "Ajo": ["Trips (Thrips tabaci)", "Nematodo del tallo (Ditylenchus dipsaci)",
            "Ácaro del ajo (Aceria tulipae)"],
    "Almendro": ["Pulgón verde (Myzus persicae)", "Avispilla (Eurytoma amygdali)",
                 "Chinche (Monosteira unicostata)", "Anarsia (Anarsia lineatella)"],
    "Lechuga": ["Pulgones (Nasonovia ribisnigri)", "Trips (Frankliniella occidentalis)",
                "Orugas (Helicoverpa armigera)"],
    "Otros": ["Pulgones", "Orugas", "Araña roja", "Trips", "Mosca blanca"],
    "Oleaginosas": ["Gusano de alambre (Agriotes spp.)", "Meligetes (Meligethes aeneus)",
                    "Heliothis (Helicoverpa armigera)", "Pulguilla (Psylliodes chrysocephala)"],
    "LeguGrano": ["Sitona (Sitona lineatus)", "Gorgojo (Bruchus spp.)",
                  "Pulgones (Acyrthosiphon pisum)", "Heliothis (Helicoverpa armigera)"],
    "FrRojos": ["Drosophila suzukii", "Araña roja (Tetranychus urticae)",
                "Trips (Frankliniella occidentalis)", "Pulgones"],
    "Caqui": ["Mosca de la fruta (Ceratitis capitata)", "Cotonet (Planococcus citri)",
              "Trips (Frankliniella occidentalis)", "Mosca blanca (Bemisia tabaci)"],
}

ENFERMEDADES = {
    "Algodon": ["Verticilosis (Verticillium dahliae)", "Podredumbre de cápsulas"],
    "Melocoton": ["Lepra (Taphrina deformans)", "Monilia (Monilinia spp.)", "Oídio (Sphaerotheca pannosa)"],
    "Olivo": ["Repilo (Venturia oleaginea)", "Emplomado (Pseudocercospora cladosporioides)",
              "Tuberculosis (Pseudomonas savastanoi)", "Verticilosis (Verticillium dahliae)",
              "Aceituna jabonosa (Colletotrichum spp.)"],
    "Arroz": ["Piricularia (Pyricularia oryzae)", "Helmintosporiosis (Bipolaris oryzae)"],
    "Citricos": ["Aguado (Phytophthora spp.)", "Alternaria (Alternaria alternata)"],
    "Patata": ["Mildiu (Phytophthora infestans)", "Alternariosis (Alternaria solani)",
               "Rizoctonia (Rhizoctonia solani)", "Sarna común (Streptomyces scabies)"],
    "Fresa": ["Oídio (Podosphaera aphanis)", "Botritis (Botrytis cinerea)"],
    "Vid": ["Mildiu (Plasmopara viticola)", "Oídio (Erysiphe necator)",
            "Botritis (Botrytis cinerea)", "Excoriosis (Phomopsis viticola)"],
    "Remolacha": ["Cercospora (Cercospora beticola)", "Oídio (Erysiphe betae)"],
    "FlorCortada": ["Oídio", "Botritis (Botrytis cinerea)", "Roya"],
    "Horticolas": ["Oídio", "Botritis (Botrytis cinerea)", "Mildiu"],
    "TomateI": ["Mildiu (Phytophthora infestans)", "Alternaria (Alternaria solani)", "Oídio (Leveillula taurica)"],
    "Trigo": ["Roya amarilla (Puccinia striiformis)", "Septoria (Zymoseptoria tritici)", "Oídio (Blumeria graminis)"],
    "EsparragoV": ["Roya (Puccinia asparagi)", "Estenfiliosis (Stemphylium vesicarium)"],
    "Dehesa": ["Seca (Phytophthora cinnamomi)", "Chancro (Botryosphaeria spp.)"],
    "Ajo": ["Roya (Puccinia allii)", "Podredumbre blanca (Sclerotium cepivorum)"],
    "Almendro": ["Mancha ocre (Polystigma ochraceum)", "Cribado (Wilsonomyces carpophilus)",
                 "Moniliosis (Monilinia laxa)"],
    "Lechuga": ["Mildiu (Bremia lactucae)", "Botritis (Botrytis cinerea)", "Esclerotinia (Sclerotinia spp.)"],
    "Otros": ["Oídio", "Mildiu", "Roya", "Botritis"],
    "Oleaginosas": ["Mildiu del girasol (Plasmopara halstedii)", "Esclerotinia (Sclerotinia sclerotiorum)"],
    "LeguGrano": ["Rabia del garbanzo (Ascochyta rabiei)", "Roya (Uromyces spp.)"],
    "FrRojos": ["Botritis (Botrytis cinerea)", "Oídio", "Roya"],
    "Caqui": ["Mancha foliar (Mycosphaerella nawae)", "Alternaria (Alternaria alternata)"],
}

MALAS_HIERBAS = {
    "Arroz": ["Arroz salvaje", "Echinochloa spp.", "Ciperáceas", "Heteranthera spp."],
    "Trigo": ["Avena loca (Avena sterilis)", "Vallico (Lolium rigidum)", "Amapola (Papaver rhoeas)"],
    "Oleaginosas": ["Jopo (Orobanche cumana)", "Gramíneas anuales", "Dicotiledóneas anuales"],
}
HIERBAS_COMUNES = ["Gramíneas anuales", "Dicotiledóneas anuales", "Vivaces"]

AUXILIARES = ["Crisopas", "Coccinélidos", "Sírfidos", "Antocóridos (Orius spp.)",
              "Ácaros fitoseidos", "Himenópteros parasitoides"]

# Special sampling types: (code, description, colour, [(caption, warning, max, relation)])
ESPECIALES = {
    "Algodon": [("D", "Desarrollo", "4", [
        ("Dominante: plántula", 0, 1, ""), ("Dominante: botón floral", 0, 1, ""),
        ("Dominante: flor", 0, 1, ""), ("Dominante: cápsula verde", 0, 1, ""),
        ("Dominante: cápsula abierta", 0, 1, ""), ("Dominante: defoliación", 0, 1, ""),
        ("Más avanzado: botón floral", 0, 1, ""), ("Más avanzado: flor", 0, 1, ""),
        ("Más avanzado: cápsula verde", 0, 1, ""), ("Más avanzado: cápsula abierta", 0, 1, "")])],
    "Olivo": [("U", "Maduración", "6", [
        ("Nº de frutos de la muestra", 0, 200, ""), ("Nº de frutos picados por mosca", 0, 200, "U01>00"),
        ("Frutos clase 0: piel verde intenso", 0, 100, ""), ("Frutos clase 1: piel verde amarillento", 0, 100, ""),
        ("Frutos clase 2: piel verde con manchas rojizas", 0, 100, ""), ("Frutos clase 3: piel rojiza o morada", 0, 100, ""),
        ("Frutos clase 4: piel negra, pulpa blanca", 0, 100, ""), ("Frutos clase 5: pulpa morada sin llegar a la mitad", 0, 100, ""),
        ("Frutos clase 6: pulpa morada sin llegar al hueso", 0, 100, ""), ("Frutos clase 7: pulpa morada hasta el hueso", 0, 100, ""),
        ("Índice de madurez", 7, 7, ""), ("Humedad del fruto (%)", 60, 100, ""),
        ("Rendimiento graso sobre materia húmeda (%)", 30, 100, ""), ("Rendimiento graso sobre materia seca (%)", 60, 100, ""),
        ("Peso de 100 frutos (g)", 0, 800, ""), ("Fuerza de retención (g)", 0, 1000, "")])],
    "Vid": [("M", "Maduración", "6", [
        ("Grado probable (% vol.)", 15, 16, ""), ("Acidez total (g/l tartárico)", 0, 15, ""),
        ("pH del mosto", 0, 5, ""), ("Peso de 100 bayas (g)", 0, 400, ""),
        ("Ácido málico (g/l)", 0, 10, ""), ("Índice de polifenoles totales", 0, 100, "")])],
    "Patata": [("C", "Calibres", "6", [
        ("Tubérculos de menos de 35 mm (%)", 0, 100, ""), ("Tubérculos de 35 a 45 mm (%)", 0, 100, ""),
        ("Tubérculos de 45 a 55 mm (%)", 0, 100, ""), ("Tubérculos de 55 a 65 mm (%)", 0, 100, ""),
        ("Tubérculos de más de 65 mm (%)", 0, 100, ""), ("Nº de tubérculos por planta", 0, 30, ""),
        ("Peso medio del tubérculo (g)", 0, 500, "")])],
    "Remolacha": [("G", "Cleonus", "4", [
        ("Cleonus: capturas por trampa", 6, 100, "G02A00"), ("Cleonus: capturas acumuladas", 0, 1000, ""),
        ("Raíces con galerías (%)", 10, 100, ""), ("Larvas por raíz", 0, 20, "")])],
    "Dehesa": [("B", "Bellota", "6", [
        ("Bellotas en 50 ramillos", 0, 500, "B02D50"), ("Bellotas por ramillo", 0, 10, ""),
        ("Bellotas caídas por m²", 0, 200, ""), ("Bellotas con daños de insectos (%)", 20, 100, "")])],
}

VARIEDADES = {
    "Algodon": ("ALGODON", ["BÉTICA", "C-310", "CREMA-111", "VIKY", "APHRICA", "ACALA SJ-2"]),
    "Melocoton": [("MELOCOTON", ["Baby Gold 6", "Catherina", "Miraflores", "Royal Glory"]),
                  ("NECTARINO", ["Big Top", "Venus", "Nectared"]),
                  ("CIRUELO", ["Black Amber", "Golden Japan", "Angeleno", "Santa Rosa"]),
                  ("ALBARICOQUERO", ["Búlida", "Canino"]),
                  ("CEREZO", ["Burlat", "Van", "Lapins"])],
    "Olivo": ("OLIVO", ["Picual", "Hojiblanca", "Arbequina", "Cornicabra", "Manzanilla de Sevilla",
                        "Picudo", "Empeltre", "Arbosana", "Gordal sevillana", "Lechín de Sevilla",
                        "Verdial de Huévar", "Koroneiki"]),
    "Arroz": ("ARROZ", ["J. Sendra", "Puntal", "Thaibonnet", "Bomba", "Senia", "Gleva"]),
    "Citricos": [("NARANJO", ["Navelina", "Washington Navel", "Lane Late", "Navel Powell",
                              "Valencia Late", "Salustiana"]),
                 ("MANDARINO", ["Clemenules", "Oronules", "Ortanique", "Nadorcott", "Clemenvilla"]),
                 ("LIMONERO", ["Fino", "Verna", "Eureka"]),
                 ("POMELO", ["Star Ruby"])],
    "Patata": ("PATATA", ["Spunta", "Agria", "Monalisa", "Kennebec", "Red Pontiac", "Desirée",
                          "Caesar", "Vivaldi", "Hermes", "Lady Rosetta", "Marabel", "Jaerla"]),
    "Fresa": ("FRESA", ["Camarosa", "Fortuna", "Sabrina", "Candonga", "Splendor", "Primoris",
                        "Rociera", "Festival"]),
    "Vid": [("VID VINIFICACION", ["Tempranillo", "Garnacha tinta", "Airén", "Bobal", "Monastrell",
                                  "Palomino fino", "Pedro Ximénez", "Verdejo", "Albariño", "Macabeo",
                                  "Cabernet Sauvignon", "Syrah", "Merlot", "Graciano", "Mazuelo",
                                  "Moscatel de Alejandría"]),
            ("VID MESA", ["Italia", "Red Globe", "Crimson Seedless", "Aledo"])],
    "Remolacha": ("REMOLACHA", ["Gauss", "BTS 435", "Dario", "Chiclana", "Meca", "Caleta",
                                "Kelebek", "Atocha KWS"]),
    "FlorCortada": [("ROSA", ["Freedom", "Vendela", "Red Naomi"]), ("CLAVEL", []),
                    ("CRISANTEMO", []), ("GERBERA", [])],
    "Horticolas": [("TOMATE", ["Daniela", "Raf", "Marmande"]),
                   ("PIMIENTO", ["Tipo Lamuyo", "Tipo California", "Tipo Italiano"]),
                   ("PEPINO", ["Tipo Almería", "Tipo Francés", "Tipo Español"]),
                   ("CALABACIN", ["Tipo Negro", "Tipo Blanco"]),
                   ("BERENJENA", ["Tipo Larga", "Tipo Rayada"]),
                   ("MELON", ["Piel de sapo", "Galia", "Cantaloup", "Amarillo"]),
                   ("SANDIA", ["Sugar Baby", "Fashion"]),
                   ("JUDIA", ["Helda", "Perona"])],
    "TomateI": ("TOMATE INDUSTRIA", ["Tipo pera", "Tipo redondo"]),
    "Trigo": [("TRIGO DURO", ["Simeto", "Vitron", "Amilcar"]),
              ("TRIGO BLANDO", ["Artur Nick", "Cartaya", "Califa Sur"]),
              ("CEBADA", ["Hispanic"]), ("AVENA", []), ("TRITICALE", [])],
    "EsparragoV": ("ESPARRAGO", ["Grande", "Atlas", "Placosesp", "Darlise"]),
    "Dehesa": [("ENCINA", []), ("ALCORNOQUE", []), ("QUEJIGO", [])],
    "Ajo": ("AJO", ["Morado de Las Pedroñeras", "Blanco", "Spring"]),
    "Almendro": ("ALMENDRO", ["Marcona", "Largueta", "Desmayo Largueta", "Guara", "Ferragnès",
                              "Lauranne", "Belona", "Soleta", "Penta", "Vairo"]),
    "Lechuga": ("LECHUGA", ["Romana", "Iceberg", "Little Gem", "Batavia", "Hoja de roble",
                            "Lollo rosso"]),
    "Otros": [("OLIVO", ["Picual", "Hojiblanca", "Arbequina"]), ("ALMENDRO", ["Guara", "Marcona"]),
              ("TRIGO DURO", ["Simeto", "Vitron"]), ("GIRASOL", []), ("GARBANZO", ["Blanco lechoso"]),
              ("CEBOLLA", []), ("MAÍZ", [])],
    "Oleaginosas": [("GIRASOL", ["Alto oleico", "Linoleico"]), ("COLZA", []), ("CARTAMO", [])],
    "LeguGrano": [("GARBANZO", ["Blanco lechoso", "Pedrosillano", "Castellano"]),
                  ("LENTEJA", ["Pardina", "Castellana", "Verdina"]),
                  ("GUISANTE", []), ("HABA", [])],
    "FrRojos": [("ARANDANO", ["Duke", "Bluecrop", "Legacy", "Star", "Emerald", "Ventura"]),
                ("FRAMBUESA", ["Adelita", "Tulameen", "Heritage"]),
                ("MORA", ["Loch Ness", "Tupi"])],
    "Caqui": ("CAQUI", ["Rojo Brillante", "Triumph", "Hachiya", "Fuyu"]),
}

# Seed type of the rice varieties (read by the rice sowing record).
TIPO_SEMILLA_ARROZ = {"J. Sendra": "Japónica", "Puntal": "Índica", "Thaibonnet": "Índica",
                      "Bomba": "Japónica", "Senia": "Japónica", "Gleva": "Japónica"}

# Biological control agents released in vegetable crops.
AGENTES_BIO = [
    ("Orius laevigatus", "Orius laevigatus (muestra)", "Productor de ejemplo", "3-6 individuos/m²"),
    ("Amblyseius swirskii", "Amblyseius swirskii (muestra)", "Productor de ejemplo", "50-100 individuos/m²"),
    ("Nesidiocoris tenuis", "Nesidiocoris tenuis (muestra)", "Productor de ejemplo", "0,5-1 individuos/m²"),
    ("Eretmocerus mundus", "Eretmocerus mundus (muestra)", "Productor de ejemplo", "3-6 individuos/m²"),
    ("Aphidius colemani", "Aphidius colemani (muestra)", "Productor de ejemplo", "0,5 individuos/m²"),
    ("Phytoseiulus persimilis", "Phytoseiulus persimilis (muestra)", "Productor de ejemplo", "5-10 individuos/m²"),
]

# Active substances of the residue-limit lists. The limits are sample values,
# not the legal ones, and say so in DESCRESIDUO.
SUSTANCIAS = [("Abamectina", 0.01), ("Acetamiprid", 0.3), ("Azoxistrobin", 1.0),
              ("Azufre", None), ("Boscalida", 2.0), ("Captan", 3.0), ("Clorantraniliprol", 0.5),
              ("Cobre (compuestos de)", 20.0), ("Deltametrina", 0.1), ("Difenoconazol", 0.5),
              ("Fosmet", 0.2), ("Glifosato", 0.1), ("Lambda-cihalotrin", 0.1),
              ("Metalaxil-M", 0.5), ("Piriproxifen", 0.2), ("Spinosad", 0.5),
              ("Tebuconazol", 0.5), ("Spirotetramat", 1.0)]

# Columns of LMR that each crop reads besides "LMR".
COLUMNAS_LMR = {
    "Olivo": ["LMR_ALMAZARA"], "Vid": ["LMR_VINIFICACION", "LMR_MESA"],
    "Melocoton": ["LMR_MELOC", "LMR_CIRUE", "ALBARICOQUERO", "CEREZO"],
    "Citricos": ["LMR_NARAN", "LMR_MANDA", "LMR_LIMON", "LMR_POMEL"],
    "Horticolas": ["LMR_TOMATE", "LMR_PIMIENTO", "LMR_PEPINO", "LMR_CALABACIN", "LMR_BERENJENA",
                   "LMR_MELON", "LMR_SANDIA", "LMR_JUDIA"],
}


def especies(clave):
    """The species of a crop's species list, in order."""
    v = VARIEDADES.get(clave)
    if v is None:
        return []
    return [e for e, _ in ([v] if isinstance(v, tuple) else v)]


def cultivos_otros():
    """The crops of the other-crops mode (z_CultPvlOtros of the common
    database), which name the crop of an other-crops parcel."""
    ruta = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pvcmn", "50_otros.sql")
    if not os.path.exists(ruta):
        return []
    return re.findall(r"INSERT INTO z_CultPvlOtros \(.*?\) VALUES \(.*, '((?:[^']|'')*)', '[A-Z]*'\);",
                      open(ruta, encoding="utf-8").read())


# The crops whose residue limits are read from a column named by the
# parcel's species (compared without regard to case): one column per species
# of their list and, in the other-crops mode, per crop it offers.
for _numero, _clave, _ in CULTIVOS:
    if "id52" in ROLES.get(_numero, {}) and _numero not in (1, 2, 4, 7, 10):
        _nombres = especies(_clave) + (cultivos_otros() if _numero == 18 else [])
        COLUMNAS_LMR[_clave] = list(dict.fromkeys(n.upper() for n in _nombres))


def columnas_lmr():
    """Every limit column of the shared LMR layout, each once (letter case ignored)."""
    vistas, r = set(), []
    for c in ["LMR", "LMR_ALMAZARA", "LMR_MESA", "LMR_VINIFICACION"] + [c for l in COLUMNAS_LMR.values() for c in l]:
        if c.upper() not in vistas:
            vistas.add(c.upper())
            r.append(c)
    return r


def limites(clave):
    """The LMR rows of a crop: [(substance, {column: limit or None})], the
    crop's own columns derived from "LMR" by a fixed factor per row."""
    filas = []
    for j, (s, v) in enumerate(SUSTANCIAS):
        fila = {"LMR": v}
        for k, col in enumerate(COLUMNAS_LMR.get(clave, [])):
            fila[col] = None if v is None else round(v * (1 + 0.5 * ((j + k) % 3)), 2)
        filas.append((s, fila))
    return filas


# Value lists of operation data common to every crop: (type, datum, values).
LISTAS_OPC = [
    ("RIEGO", 1, ["Goteo", "Aspersión", "Pívot", "Microaspersión", "Gravedad"]),
    ("FERTILI", 1, ["Abono mineral simple", "Abono mineral compuesto", "Abono orgánico",
                    "Enmienda calcárea", "Quelatos de hierro"]),
    ("FERTILI", 2, ["Suelo", "Foliar", "Fertirrigación"]),
    ("FERTILI", 4, ["Mineral", "Orgánico", "Organo-mineral", "Enmienda"]),
    ("FERTILI", 17, ["kg/Ha", "l/Ha", "t/Ha", "g/planta"]),
    ("LABOREO", 2, ["Grada de discos", "Cultivador", "Cultivador de brazos", "Arado de vertedera", "Arado de cincel",
                    "Rodillo", "Desbrozadora"]),
    ("FERTILI", 3, ["Complejo NPK 15-15-15", "Nitrato amónico cálcico 27%", "Urea 46%", "Sulfato potásico 50%",
                    "Estiércol de ovino", "Compost vegetal"]),
    ("LABOREO", 1, ["Alzado con vertedera", "Pase de grada", "Chisel", "Cultivador",
                    "Subsolado", "Rulo", "Desbrozadora", "Siega de cubierta"]),
    ("TRATFP3", 9, ["Regulación del crecimiento", "Aclareo de frutos", "Cuajado"]),
    ("MAQUINA", 1, ["Pulverizador hidráulico", "Atomizador", "Espolvoreador",
                    "Nebulizador", "Pulverizador de mochila"]),
    # Treatment header data picked from value lists: distribution, way of
    # application, anti-drift system and nozzles.
    ("TRATFA0", 4, ["Pulverización", "Espolvoreo", "Cebo", "Aplicación al suelo"]),
    ("TRATFA0", 9, ["Pulverización hidráulica", "Pulverización neumática", "Nebulización", "Aplicación localizada"]),
    ("TRATFA0", 18, ["Boquillas antideriva", "Pantallas deflectoras", "Asistencia de aire", "Ninguno"]),
    ("TRATFA0", 19, ["Abanico plano", "Cono hueco", "Cono lleno", "Inyección de aire"]),
    # Pruning: kind, intensity and what is done with the cut wood.
    ("PODA", 1, ["Poda de formación", "Poda de mantenimiento", "Poda de producción", "Poda de regeneración",
                 "Poda sanitaria", "Olivado", "Desbrote"]),
    ("PODA", 2, ["Ligera", "Media", "Intensa"]),
    ("PODA", 3, ["Triturado e incorporado al suelo", "Retirada de la parcela", "Leña", "Quema autorizada"]),
]

# Value lists of operation data of one crop only: key -> (type, datum, values).
LISTAS_OPC_CULTIVO = {
    # The processing tomato's planting: how it is planted and the plant used.
    "TomateI": [("SIEMBRA", 1, ["Trasplante", "Siembra directa"]),
                ("SIEMBRA", 11, ["Planta en cepellón", "Planta a raíz desnuda", "Semilla"])],
}

# Crop zones of the auxiliary databases: key -> (zones, municipality prefixes).
ZONAS = {
    "Arroz": ([(1, "CA/AR/01 JANDA NORTE"), (2, "CA/AR/02 JANDA SUR"),
               (3, "SE/AR/01 MARGEN IZQUIERDA"), (4, "SE/AR/02 MARGEN DERECHA")],
              [("41-902", 4), ("41-079", 4)]),
    "Remolacha": ([(3, "SE/RM/03 CAMPIÑA DE LEBRIJA-LAS CABEZAS"), (1, "SE/RM/01 VEGA DEL GUADALQUIVIR"),
                   (2, "SE/RM/02 CAMPIÑA DE CARMONA")],
                  [("41-053", 3), ("41-024", 2)]),
}

# Parcel-data value lists the structure upgrades name.
LISTAS_PAR = {
    "Arroz": [("P43", [z for _, z in ZONAS["Arroz"][0]])],
    "Remolacha": [("P56", [z for _, z in ZONAS["Remolacha"][0]])],
    "Melocoton": [("P18", ["Melocotonero", "Nectarino", "Ciruelo", "Albaricoquero", "Cerezo"])],
    "Trigo": [("P44", ["Trigo Duro", "Trigo Blando", "Cebada", "Avena", "Triticale"]),
              ("P26", ["Secano", "Regadío"])],
    "Algodon": [("P21", ["BÉTICA", "C-310", "CREMA-111", "VIKY", "APHRICA", "ACALA SJ-2"])],
    # The processing tomato's land tenure and harvest system, which the
    # outside farm-management system takes as its own codes.
    "TomateI": [("P44", ["Propiedad", "Arrendamiento", "Aparcería"]),
                ("P45", ["Mecanizada", "Manual"])],
    # The dehesa's decline of the trees.
    "Dehesa": [("P57", ["Sin síntomas", "Leve", "Moderado", "Grave", "Muy grave", "Árbol muerto"])],
}

# Analysis types of every crop: code, description.
ANALISIS = [("RESIDUO", "Residuos de plaguicidas"), ("SUELO", "Análisis de suelo"),
            ("FOLIAR", "Análisis foliar"), ("AGUA", "Análisis de agua de riego"),
            ("NEMATOD", "Análisis de nematodos")]
