#pragma once

#include "registrosgrafica.h"

#include <QString>

#include <array>

// The look of the seasonal graph: process-wide, reloaded from the crop's
// settings at every opening of the graph window.
struct OpcionesGrafica {
    // A new curve's legend: 1 province and campaign, 2 municipality, 3 parcel,
    // 4 sampling type (index 0 unused).
    std::array<bool, 5> OpcLeyendaGraf{false, true, true, true, true};
    // 1 date over bars, 2 footer, 3 scale in the legend, 4 header border,
    // 5 header 3-D, 6 graph border (no effect), 7 graph 3-D, 8 legend box 3-D.
    std::array<bool, 9> OpcBoolGraf{};
    // 1 legend, 2 scales, 3 crop operations, 4 footer.
    std::array<Fuente, 5> FuentesGraf{};
    QString TextoPieGrafica;
    int ColorPieGrafica = 0;
    // Palette index of the background: 0 black, 7 the window's own colour,
    // 15 white.
    short ColorFondoGraf = 7;
    // Background picture; "" none. Kept until the process ends.
    QString ImagenFondoGraf;
    bool DivisionesVertGraf = true;
    bool DivisionesHoriGraf = true;
};

namespace Globales {
inline OpcionesGrafica OpcionesGraf;
} // namespace Globales

// Fills the options from the crop's settings; the background picture and
// option 6 are left as they are, option 1 and the fonts 1 to 3 reset.
void LeePrefsGraficas(OpcionesGrafica &O);
// Stores the options the crop's settings keep: all but option 1, option 6,
// the fonts 1 to 3 and the background picture.
void GuardaPrefsGraficas(const OpcionesGrafica &O);
