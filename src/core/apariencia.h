#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class Lienzo;

// Small routines of the look of windows and pages: the missing picture,
// pictures fitted into a frame, fonts, colour components and graph measures
// on the printed page. Only CalculaMedidasImpresion reports a failure. The
// same on widgets: apariencia_ventanas.h.

// The program's picture for a missing picture file (resource "IMGNO").
QPixmap ImagenNoDisponible();

// Where a picture of size foto stands, stretched to fit a frame of
// anchoMarco × altoMarco whose top-left corner is esquina: its proportions
// kept, centred along the side that is left over. An empty rectangle for an
// empty picture or a frame without height.
QRect RectanguloAjustado(const QSize &foto, const QPoint &esquina, short anchoMarco,
                         short altoMarco);

// Gives the object the font: name (a free font stands for the original
// system's names), size in points, italic and bold.
void AsignaFuente(Lienzo &Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita);

// Components 0 to 255 of a colour held as red in the lowest byte, green in
// the next and blue in the third.
short ExtraeRojo(int color);
short ExtraeVerde(int color);
short ExtraeAzul(int color);

// Margins and graph size on the printer's page, in the printer's current
// unit: margins one eighth of the width, the graph the rest of the width and
// half as high. Returns 1; when the printer cannot be reached shows "No se
// ha podido conectar con una Impresora" (warning) and returns 0 without
// setting the outputs.
short CalculaMedidasImpresion(Lienzo &Impresora, short &MargenX, short &MargenY, short &AltoGraf,
                              short &AnchoGraf);
// The same on the program's printer (Lienzo::ImpresoraSistema).
short CalculaMedidasImpresion(short &MargenX, short &MargenY, short &AltoGraf, short &AnchoGraf);
