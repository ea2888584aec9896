#pragma once

#include "recogedor.h"

#include <QString>

// The imports of the mobile-app file and the web-app templates into a new
// operator database, the exchange export of marked parcels and the import
// of that exchange database, each beside bare SQLite giving the same rows;
// the imports also at half their size, for their growth. Registered on the
// generated database `parcelas` (its campaign `anio`, `porCampania`
// parcels a campaign) once the crop is open; `carpeta` takes the files.
void RegistraIntercambio(const QString &carpeta, const QString &parcelas, int anio, qint64 porCampania);

// The figures: NAME: VALUE lines on the standard output.
void ImprimeIntercambio(const Recogedor &r);
