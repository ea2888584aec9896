#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The 13 potato size classes of a size inspection ("< 25" to "> 80" mm).
inline constexpr int NumCalibres = 13;
QStringList TitulosCalibres();

// The class percentages of a size text: its parts split at "/", each a
// number or 0; parts after the 13th are ignored.
std::array<int, NumCalibres> LeeCadenaCalibres(const QString &Calibres);
// The size text of the 13 class texts as typed: joined by "/ ".
QString CadenaCalibres(const QStringList &Textos);
// The percentage a class box holds: the number its leading digits form (a
// point continues it, a comma ends it), rounded to a whole number.
int PorcentajeCalibre(const QString &Texto);
// The kilograms of a class: percentage × harvested kilograms ÷ 100, as a
// plain number text.
QString KilosCalibre(int Porcentaje, long Kilos);
