#pragma once

#include <QImage>
#include <QString>

// The crop pictures of the program's resources, drawn when asked for: "P"
// followed by the crop key (the crop logo, every crop), "I" followed by the
// key (the crop icon, every crop), "B" followed by the key (the sponsor
// picture, crops 0, 1, 2, 3, 5, 7 and 8). Names are found ignoring case; a
// name that is not a picture gives a null image.
QImage ImagenCultivo(const QString &Nombre);

// The banner across the top of the intro window and the bottom strip.
QImage ImagenBanner(int Ancho, int Alto);
QImage ImagenFranja(int Ancho, int Alto);
