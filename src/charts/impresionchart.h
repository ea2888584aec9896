#pragma once

#include <QImage>

class Lienzo;

// Prints the chart's picture on Impresora in the rectangle the print layout
// returned (left and top margins, width and height in twips), placed in
// millimetres, and ends the document. Returns false, with nothing more
// drawn, when the target cannot be painted on; never raises.
bool ImprimeImagenChart(Lienzo &Impresora, const QImage &Imagen, short MargenX, short MargenY, short AnchoG,
                        short AltoG);
