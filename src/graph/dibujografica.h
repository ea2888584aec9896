#pragma once

#include "opcionesgrafica.h"
#include "registrosgrafica.h"

#include <QColor>
#include <QString>

#include <array>

class Lienzo;

// Output of a drawing: 1 the screen graph (pixels), 2 paper (twips).
enum SalidaGrafica : short { Pantalla = 1, Papel = 2 };

// The geometry, day axis and scale registry the graph drawing shares with
// the window that calls it. Plot geometry in output units; the window sets it
// for the output before drawing, DibujaEjeMeses sets the day axis.
struct EstadoDibujo {
    short IzqGraf = 0;
    short ArribaGraf = 0;
    short AnchoGraf = 0;
    short AltoGraf = 0;
    short MultGrosorGraf = 1;
    // Height of the printed header band, in twips.
    short AltoCabeceraGraf = 0;

    short DiaIniGraf = 1;
    short NumDiasGraf = 366;
    float AnchoDiaGraf = 0;

    // Campaign year whose calendar the month axis follows.
    short AnioCampania = 1996;
    // The printer's page is in landscape (thicker grid dots).
    bool Apaisado = false;
    // Colour drawn for background index 7: the window's own.
    QColor ColorVentana = QColor(192, 192, 192);

    // Scales drawn per output (index 1 screen, 2 paper) and position 1 to 4.
    std::array<short, 3> NumEscalas{};
    std::array<std::array<QString, 5>, 3> ClavesEscala{};
    std::array<QColor, 5> ColoresEscala{};
    std::array<QString, 5> RotulosEscala{};

    // Frees the scale positions of an output.
    void IniciaEscalas(short salida);
    // Left edge of campaign day n.
    double L(double n) const { return IzqGraf + (n - DiaIniGraf) * double(AnchoDiaGraf); }
};

// Colour of a palette index 0 to 15; black for any other.
QColor ColorGrafica(short indice);
// Background colour of an index: the window's own for 7.
QColor ColorFondo(short indice, const EstadoDibujo &E);
// A palette index that shows on background f.
short ColorContraste(short c, short f);

// A border around a rectangle of the surface: sunken 3-D or a flat line.
void DibujaBorde(Lienzo &Superficie, double X, double Y, double Ancho, double Alto, bool TresD);

// Paints the picture file stretched over the whole surface. 1 painted; 0
// when it cannot be read as a picture, and the path is then emptied. The
// file is read directly (never through the clipboard).
short PintaImagenFondo(Lienzo &Superficie, QString &Ruta);

// The header: on screen its background (picture or colour) and border
// first; line 1 at the top, line 2 at the bottom, line 3 half-way.
void DibujaCabecera(Lienzo &Superficie, short Modo, const Cabecera &Linea1, const Cabecera &Linea2,
                    const Cabecera &Linea3, const EstadoDibujo &E, OpcionesGrafica &O);

// Campaign day of the first day of month position 1 to 13 (13: the day
// after the last month), in the calendar of the campaign year.
short InicioMesCampania(short posicion, short anioCampania);

// The month axis of months primero to ultimo (positions in the campaign):
// sets the day axis, writes the month names and the footer below the plot
// and, with Rejilla, the dotted grid.
void DibujaEjeMeses(short Primero, short Ultimo, short Fondo, Lienzo &Superficie, short Modo, bool Rejilla,
                    EstadoDibujo &E, const OpcionesGrafica &O);

// The key of a scale range: ranges of different values never share one.
QString ClaveEscala(float Min, float Max);
// One value scale, unless its range is drawn already on that output or
// four are; on paper the top label is the position's caption.
void DibujaEscala(float Min, float Max, const QColor &Color, Lienzo &Superficie, short Modo, EstadoDibujo &E,
                  const OpcionesGrafica &O);

// The legend text of a curve: with the scale option on and the type
// neither 7 nor 15 its range follows, " E:(min-max)".
QString TextoLeyendaCurva(const Curva &C, const OpcionesGrafica &O);
// The entry of a curve in the legend panel, on a surface as high as the
// entry: its sample from x 10 to 40 and its text from x 60.
void DibujaEntradaLeyenda(Lienzo &Superficie, const Curva &C, const OpcionesGrafica &O);

// One legend row of a curve: its sample and its text, in the surface's
// current font.
void DibujaLineaLeyenda(Lienzo &Superficie, const Curva &C, short Fila, double X, double Y, double Dx,
                        double Dy, double Largo, short ColorTexto, const EstadoDibujo &E,
                        const OpcionesGrafica &O);
