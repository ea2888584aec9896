#pragma once

#include <QString>

// The settings of each crop that the integrated-management set-up reads and
// writes, in the crop's own section (its key).

// "BDLocate": the crop's database folder; "" when none.
QString CarpetaBDCultivo(short NoCultivo);
void GuardaCarpetaBDCultivo(short NoCultivo, const QString &Carpeta);

// "BDPathMultiC": the crop's database for integrated management; "" none.
QString RutaBDMultiCultivo(short NoCultivo);
void GuardaRutaBDMultiCultivo(short NoCultivo, const QString &Ruta);

// The database proposed for a crop at the first configuration: with
// "BDRemind" the file "BDPathLocate" when it exists; else "LastBDPath" when
// it exists, else the only ".mdb" file of Carpeta. "" when none.
QString PropuestaBDCultivo(short NoCultivo, const QString &Carpeta);
