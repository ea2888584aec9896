#pragma once

#include <QString>

#include <array>
#include <optional>

// The nutrient side of a fertiliser line: N-P-K percentages and the
// fertiliser units worked out from them, and the richness of ten secondary
// and micro elements. Numbers are texts in the system's format
// (Globales::SepDecimal); computations run in single precision.

// The element rows 1 to 10 (index 0 unused): name shown and the two-character
// symbol ("S " and "B " carry a trailing blank).
struct ElementoFertilizante {
    const char *Nombre;
    const char *Simbolo;
};
extern const std::array<ElementoFertilizante, 11> ElementosFertilizante;

// Rows 1 to 3 go to the first element text, rows 4 to 10 to the second.
inline constexpr int UltimoElementoSecundario = 3;

// "%  " + symbol + " (" + name + ")": "%  Ca (Calcio)", "%  S  (Azufre)".
QString EtiquetaElemento(int Fila);

// The unit of one nutrient: dose × percentage ÷ 100 rounded to 2 decimals
// (a half to the even digit), as text. Nothing while either text is not a
// number.
std::optional<QString> UnidadFertilizante(const QString &Dosis, const QString &Porcentaje);

// The percentage a stored unit stands for at the dose: "" above 100 % or
// when the dose is 0; one decimal when it is 5 ("12,5"), otherwise the whole
// number ("12"). "0" when either text is not a number.
QString PorcentajeDeUnidad(const QString &Dosis, const QString &Unidad);

// The richness text "N-P-K" split into three trimmed parts ("" where one is
// missing); parts beyond the third are not read.
std::array<QString, 3> PartesRiqueza(const QString &Texto);
QString TextoRiqueza(const std::array<QString, 3> &NPK);

// The element values by row (1 to 10) of the two element texts: entries
// "Ca=2" joined by "/", read from either text by their symbol; unknown
// symbols are ignored.
std::array<QString, 11> LeeElementos(const QString &Texto1, const QString &Texto2);
// The element text of rows Desde to Hasta: one entry per value that is a
// number above 0, "" when there is none.
QString TextoElementos(const std::array<QString, 11> &Valores, int Desde, int Hasta);

// The checks of an accepted richness, in order: a percentage above 100,
// the N-P-K sum above 100, an element above 100, no dose unit. A percentage
// that is no number becomes "0" in NPK (also when a later check fails).
// "" when all pass; otherwise the message, with Icono set to the message
// box's icon style.
QString CompruebaRiqueza(std::array<QString, 3> &NPK, const std::array<QString, 11> &Elementos, bool HayUnidad,
                         int &Icono);
