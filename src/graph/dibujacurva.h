#pragma once

#include "dibujografica.h"

class BDatos;

// Draws one curve on the plot area of the output: reads its sampling rows
// (D_MUESTREOS of BD) or climate rows (DATOS of the climate tables of the
// mode), plain or accumulated above its threshold, in its drawing type; on
// screen it also draws the curve's scale. With OmitirVacia and no rows
// nothing is drawn. Returns the number of rows read; 0 too for a curve
// whose column is not a column of its table (nothing is drawn then).
// Errors of the database reach the caller as ErrorBD.
short DibujaCurva(BDatos &BD, const Curva &C, Lienzo &Destino, short ModoSalida, bool OmitirVacia, EstadoDibujo &E,
                  const OpcionesGrafica &O);

// Campaign day (1 = the campaign's first) of a climate row for a curve of
// year AnioCurva whose campaign starts on day D0: the average year (1111)
// counts from its own start day as real years do; 0 before the campaign,
// 400 past it.
short DiaClimaCampania(short Anio, short DiaJul, short AnioCurva, short D0);
