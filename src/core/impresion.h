#pragma once

#include <QString>

class Lienzo;

// Drawing and printing in millimetres. Positions given to PosicionaEn,
// DibujaLinea and ImprimeEn (and so to ImprimeCentrado and ImprimeAlineado)
// are millimetres multiplied by the two factors below, which turn them into
// units of the drawing target. A caller drawing on a target whose unit is
// already millimetres sets both factors to 1.
//
// The drawing routines do not trap failures of the target: a target that
// cannot be painted on raises std::runtime_error to the caller.
namespace Globales {
inline float EscalaMmX = 0;  // target units per millimetre, across
inline float EscalaMmY = 0;  // and down
} // namespace Globales

// True when at least one printer is installed; otherwise, when Avisar,
// shows "No hay impresoras instaladas" (information icon) and gives false.
bool HayImpresora(bool Avisar);

// Sets EscalaMmX and EscalaMmY from the target's size in millimetres and in
// pixels, and leaves the target in pixels. A factor whose size cannot be
// read (0 millimetres) keeps its former value.
void CalculaEscala(Lienzo &Objeto);

// Current position at (x, y) millimetres.
void PosicionaEn(Lienzo &Objeto, float x, float y);
// A black line from (x1, y1) to (x2, y2) millimetres in the target's current
// line width.
void DibujaLinea(Lienzo &Objeto, float x1, float y1, float x2, float y2);
// Prints texto at (x, y) millimetres; the position then stands at the start
// of the next line.
void ImprimeEn(Lienzo &Objeto, float x, float y, const QString &texto);
// Prints texto centred in a box of width Ancho that starts at x; a text
// wider than the box starts left of x. The text width is measured in the
// target's unit.
void ImprimeCentrado(Lienzo &Objeto, const QString &texto, float x, float Ancho, float y);
// Prints texto in a box of width Ancho at x: Alineacion "JIzda" (after
// MargenIzq), "Centro" or "JDcha" (MargenDer before the right edge); any
// other text at the box's left edge. With Recortar, a text wider than
// Ancho - MargenIzq is cut to its longest beginning that fits (possibly
// nothing). Widths and margins are in the target's unit.
void ImprimeAlineado(Lienzo &Objeto, bool Recortar, const QString &Alineacion, const QString &texto,
                     float x, float MargenIzq, float MargenDer, float Ancho, float y);

// Paper size and printable size in millimetres of the printer of Objeto (a
// printer or PDF writer; any other target gives its own size for both).
// The target is left in twips.
void TamanoPapel(Lienzo &Objeto, float &AnchoPapel, float &AltoPapel, float &AnchoUtil,
                 float &AltoUtil);
// The same for the program's printer (Lienzo::ImpresoraSistema).
void TamanoPapel(float &AnchoPapel, float &AltoPapel, float &AnchoUtil, float &AltoUtil);
