#!/usr/bin/env python3
# Writes vadad_movil.TXT: a VADAD request as the mobile app exports it, each
# field at its place (from 1), Windows-1252, lines ended by CR LF. One
# technician, one member and one pasture enclosure.
import os


def registro(tipo, largo, campos):
    t = [' '] * largo
    t[0:3] = tipo
    for pos, valor in campos:
        if len(t) < pos - 1 + len(valor):
            t.extend(' ' * (pos - 1 + len(valor) - len(t)))
        t[pos - 1:pos - 1 + len(valor)] = valor
    return ''.join(t)


lineas = [
    registro('SOL', 502, [(13, 'F'), (14, 'JUAN'), (54, '12345678Z'), (63, 'PÉREZ'), (103, 'GÓMEZ'),
                          (143, 'C/ REAL 5'), (213, '41001'), (218, '41'), (220, '091'), (223, '954000000'),
                          (232, '954000001'), (241, 'juan@example.org'), (470, 'TSTCERT1'), (478, 'n'),
                          (501, '41')]),
    'VER 1.0.5 ZELT-MOVIL',
    registro('SER', 313, [(4, '0003'), (8, 'E'), (126, '22222222J'), (135, 'ROSA'), (175, 'VERA'), (215, 'LUZ'),
                          (255, 'ASESORES OLIVA SL'), (305, 'B12345678')]),
    registro('PRO', 235, [(4, '0001'), (8, '23'), (10, '050'), (13, 'J'), (14, 'SOCIO'), (143, 'CAMINO VIEJO 3'),
                          (213, '23001'), (218, '953111111'), (227, '953111112')]),
    registro('PAT', 58, [(7, '0012'), (11, '41'), (13, '091'), (16, '002'), (19, '00020'), (28, '10'), (33, '5'),
                         (37, 'HAS'), (47, '0001'), (55, '03'), (57, '5')]),
]
salida = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'vadad_movil.TXT')
with open(salida, 'wb') as f:
    f.write(('\r\n'.join(lineas) + '\r\n').encode('cp1252'))
