#!/usr/bin/env python3
"""Writes the crop pictures of the parcel search list (resources/cultivos/
icopNN.png, 16 x 16): a rounded square in the crop's colour with the
initial of its key in white. Run it again only to change the pictures; the
PNG files are kept in the repository."""

import os
import struct
import zlib

CULTIVOS = [
    "Algodon", "Melocoton", "Olivo", "Arroz", "Citricos", "Patata", "Fresa", "Vid",
    "Remolacha", "FlorCortada", "Horticolas", "TomateI", "Trigo", "EsparragoV", "Dehesa",
    "Ajo", "Almendro", "Lechuga", "Otros", "Oleaginosas", "LeguGrano", "FrRojos", "Caqui",
]

COLORES = [
    (236, 236, 224), (240, 128, 96), (110, 130, 50), (200, 180, 90), (250, 160, 30),
    (170, 120, 70), (220, 40, 60), (120, 40, 110), (190, 80, 120), (230, 90, 170),
    (60, 150, 60), (210, 50, 30), (210, 170, 60), (90, 160, 90), (120, 100, 60),
    (180, 170, 200), (170, 140, 110), (120, 200, 80), (100, 110, 130), (240, 200, 0),
    (160, 140, 60), (170, 20, 60), (240, 110, 20),
]

# 5 x 7 capitals, one text row per line, "#" a lit pixel.
LETRAS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
}

LADO = 16


def png(ancho, alto, filas):
    def trozo(tipo, datos):
        return (struct.pack(">I", len(datos)) + tipo + datos
                + struct.pack(">I", zlib.crc32(tipo + datos) & 0xFFFFFFFF))
    crudo = b"".join(b"\x00" + bytes(f) for f in filas)
    return (b"\x89PNG\r\n\x1a\n"
            + trozo(b"IHDR", struct.pack(">IIBBBBB", ancho, alto, 8, 6, 0, 0, 0))
            + trozo(b"IDAT", zlib.compress(crudo, 9))
            + trozo(b"IEND", b""))


def icono(color, letra):
    oscuro = sum(color) < 500
    tinta = (255, 255, 255) if oscuro else (40, 40, 40)
    filas = []
    for y in range(LADO):
        fila = []
        for x in range(LADO):
            esquina = (x in (0, LADO - 1)) and (y in (0, LADO - 1))
            fila += [0, 0, 0, 0] if esquina else [*color, 255]
        filas.append(fila)
    glifo = LETRAS[letra]
    x0, y0 = (LADO - 5) // 2, (LADO - 7) // 2
    for dy, linea in enumerate(glifo):
        for dx, c in enumerate(linea):
            if c == "#":
                i = (x0 + dx) * 4
                filas[y0 + dy][i:i + 4] = [*tinta, 255]
    return png(LADO, LADO, filas)


def main():
    carpeta = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "cultivos")
    os.makedirs(carpeta, exist_ok=True)
    for n, (clave, color) in enumerate(zip(CULTIVOS, COLORES)):
        with open(os.path.join(carpeta, "icop%02d.png" % n), "wb") as f:
            f.write(icono(color, clave[0].upper()))


if __name__ == "__main__":
    main()
