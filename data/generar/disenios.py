# The operation layouts of the common database (data/pvcmn): the caption ->
# datum number of each crop's operation types, as the program reads them.

import os
import re

PVCMN = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pvcmn")


def lee():
    """A function (crop, type) -> {caption: datum number}, through the crop
    whose rows describe the type (CODCULT of B_OPCcmn; 99, the shared
    layout, when the crop names none)."""
    filas, codcult = {}, {}
    for linea in open(os.path.join(PVCMN, "32_x_opccmn.sql"), encoding="utf-8"):
        m = re.search(r"VALUES \((\d+), '(\w+)', (\d+), \d+, '((?:[^']|'')*)'", linea)
        if m:
            filas.setdefault((int(m.group(1)), m.group(2)), {})[m.group(4).replace("''", "'")] = int(m.group(3))
    for linea in open(os.path.join(PVCMN, "31_b_opccmn.sql"), encoding="utf-8"):
        m = re.search(r"VALUES \((\d+), '(\w+)', \d+, (\d+),", linea)
        if m:
            codcult[(int(m.group(1)), m.group(2))] = int(m.group(3))

    def disenio(n, tipo):
        return filas.get((codcult.get((n, tipo), 99), tipo), filas.get((99, tipo), {}))
    return disenio


def entradas_y_claves():
    """(crop, type) -> ({datum number: entry kind}, key datum number or 0),
    as lee() resolves the layouts."""
    kinds, claves, codcult = {}, {}, {}
    for linea in open(os.path.join(PVCMN, "32_x_opccmn.sql"), encoding="utf-8"):
        m = re.search(r"VALUES \((\d+), '(\w+)', (\d+), \d+, '(?:[^']|'')*', (?:'(?:[^']|'')*'|Null), \w+, (\d+)", linea)
        if m:
            kinds.setdefault((int(m.group(1)), m.group(2)), {})[int(m.group(3))] = int(m.group(4))
    for linea in open(os.path.join(PVCMN, "31_b_opccmn.sql"), encoding="utf-8"):
        m = re.search(r"VALUES \((\d+), '(\w+)', \d+, (\d+), (\d+),", linea)
        if m:
            codcult[(int(m.group(1)), m.group(2))] = int(m.group(3))
            claves[(int(m.group(1)), m.group(2))] = int(m.group(4))

    def de(n, tipo):
        base = codcult.get((n, tipo), 99)
        return kinds.get((base, tipo), kinds.get((99, tipo), {})), claves.get((n, tipo), 0)
    return de
