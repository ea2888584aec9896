#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class BDatos;

// The crops of the other-crops mode (z_CultPvlOtros of the common auxiliary
// database), by group, subgroup and crop. Every reader raises the database
// error (ErrorBD) to the caller.

// Group numbers and names by NoOrdGrupo.
QList<QPair<int, QString>> GruposCultivosOtros(BDatos &Cmn);
// Subgroup names of a group by NoOrdSubGrupo.
QStringList SubgruposCultivosOtros(BDatos &Cmn, int Grupo);
// Crop names of a subgroup by NoOrdenSpp.
QStringList CultivosSubgrupo(BDatos &Cmn, int Grupo, const QString &Subgrupo);

// The pattern of a typed search: "*" and "?" stay wildcards; every other
// character, the engine's "#" and "[" too, matches itself.
QString PatronBusquedaCultivo(const QString &Texto, bool Contiene);
// Crop names matching the search (case ignored), by name; none for "".
QStringList BuscaCultivosOtros(BDatos &Cmn, const QString &Texto, bool Contiene);

// Group number and subgroup of a crop (the last row of that name); false
// when the table lacks it.
bool UbicaCultivoOtros(BDatos &Cmn, const QString &Cultivo, int &Grupo, QString &Subgrupo);
