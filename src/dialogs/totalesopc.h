#pragma once

#include <QString>

#include <array>

class BDatos;

// What a parcel's operations supplied over a period of days (DIAJES codes,
// both ends included).
struct TotalesOperaciones {
    float agua = 0;
    short riegos = 0;
    std::array<float, 3> npk{};     // fertiliser units of N, P and K
    std::array<short, 3> aportes{};
    // Product lines: herbicides, insecticides, fungicides, others; then the
    // treatments.
    std::array<int, 5> lineas{};
};
TotalesOperaciones CalculaTotalesOperaciones(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                                             const QString &CodParcela, int DiaJesDesde, int DiaJesHasta);

// The types counted in TotalesOperaciones::lineas, in its order.
inline constexpr std::array<const char *, 5> TiposLineasTotales{"TRATFP4", "TRATFP1", "TRATFP2", "TRATFP3",
                                                                 "TRATFA0"};

// A total as shown: rounded half up to two decimals, two decimals, a blank.
QString TextoTotal(float Valor);

// Flood date of a rice campaign: the day of the last water-management
// operation whose DATO1 begins with "SIEMBRA", by the date mode (0 dd/mm, 1
// dd/mm/yy, 2 dd/mm/yyyy); "Sin dato" when none is a sowing; "" when the
// parcel-campaign has no water-management operation or on a database error.
QString FechaInundacion(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                        const QString &CodParcela, short Campania, short ModoFecha);
