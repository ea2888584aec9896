#pragma once

#include <QString>

// A land-register code of a template (province, municipality, polygon,
// parcel, enclosure) brought to Ancho characters: a code of that length
// stays; another one read as a 16-bit whole number is written with leading
// zeros (RellenaCeros: a longer number keeps its digits, without leading
// zeros); one that cannot be read so (empty, letters, beyond 16 bits) stays
// as written.
QString RellenaCodigo(const QString &Codigo, short Ancho);
