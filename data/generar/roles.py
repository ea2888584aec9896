# Datum numbers of the parcel data of each crop, read from the parcel field
# descriptions of the common database (data/pvcmn/30_x_parcelas.sql).

import os
import re

RUTA = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pvcmn", "30_x_parcelas.sql")


def lee():
    roles = {}
    if not os.path.exists(RUTA):
        return roles
    for linea in open(RUTA, encoding="utf-8"):
        m = re.match(r"INSERT INTO X_PARCELAS \((.*?)\) VALUES \((.*)\);", linea)
        if not m:
            continue
        cols = [c.strip() for c in m.group(1).split(",")]
        vals = [v.strip().strip("'") for v in re.findall(r"'(?:[^']|'')*'|[^,]+", m.group(2))]
        d = dict(zip(cols, vals))
        r = roles.setdefault(int(d["NoCULTIVO"]), {})
        n = int(d["CODDATO"][1:])
        if d.get("IDDATO") not in (None, "Null"):
            r.setdefault("id" + d["IDDATO"], n)
        if d.get("TIPOENTRADA") == "9":
            r.setdefault("cuaderno", n)
        if d.get("CAMPOAGENDA") == "2":
            r.setdefault("asesor", n)
        # The dehesa's grower group (VADAD).
        if d.get("CAMPOAGENDA") == "5":
            r.setdefault("grupo", n)
    return roles


ROLES = lee()
