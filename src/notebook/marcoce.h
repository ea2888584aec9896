#pragma once

#include <QString>

#include <vector>

class Lienzo;
struct DibujoFichaCE;

// The fixed drawing of a record-sheet page of a farm notebook, in the output's
// millimetres: title, notebook-code box, double frame, header band, row lines,
// the sheet's vertical and horizontal lines and heading texts; and the cells
// written into it.

// The x of the vertical lines of the line set drawn last, in millimetres from
// the frame's left edge: element 0 the left edge, k line NORDEN k, m + 1 the
// right edge. Reset to one element by FinPosLineasV.
inline std::vector<float> PosLineasV(2, 0.0f);
void FinPosLineasV();

// Draws the frame of one page of sheet Codigo (line set CodLineas, texts from
// BDCmn when Comun is 1, else BDAux). "EXPLMAQ" and "UPEXPL" on the printer
// ("Imp") move MRGY 14 mm down. The rows of the frame; 0 for "PLANOS" and
// after a failure, shown in a message box (what was drawn stays). Dibujo,
// when given, keeps the sheet's fixed drawing for its next pages: it is read
// into it unless already read.
short DibujaMarcoFichaCE(const QString &Modo, Lienzo &Salida, const QString &Codigo, const QString &CodLineas,
                         const QString &Cuaderno, const QString &Titulo, float MRGX, float &MRGY, float LNGF,
                         float ALTF, float ALTCAB, float ALTFILA, short Comun, short PrimerMes, bool RiegoLitros,
                         DibujoFichaCE *Dibujo = nullptr);

// A note line n under a sheet: at x, half a text height below y0 for line 1,
// each further line one text height lower.
void ImprimeLineaPieCE(Lienzo &Salida, const QString &Modo, const QString &Texto, float x, float y0, short n);

// Vertical offsets inside a row (top, middle, bottom) used by ImprimeCeldaCE.
struct DesplazamientosCE {
    float Arriba = 0, Medio = 0, Abajo = 0;
};

// Writes Texto into column Columna (the COLUMNA of the definition) of the row
// whose top is at y: Posicion 1-9 left, centred or right at the top, middle or
// bottom; 10-12 left from half the column's width; any other code nothing.
// Cut to the column less 1 mm. A column outside the last line set prints
// nothing.
void ImprimeCeldaCE(Lienzo &Salida, const QString &Texto, short Columna, short Posicion, float MRGX, float y,
                    const DesplazamientosCE &Desp);

// The headings of the water-points page and its section of specific zones
// (five boxes ticked from Zonas, "1" at i for zone i), below the frame of
// height ALTF at (MRGX, MRGY) on a page AnchoPagina wide.
void ImprimeZonasProtegidasCE(Lienzo &Salida, float MRGX, float MRGY, float ALTF, float AnchoPagina,
                              const QString &Zonas);
