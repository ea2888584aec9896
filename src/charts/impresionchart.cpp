/*
 * Draws a chart's picture on a canvas, stretched to fill a rectangle given in twips, and closes
 * the document.
 */
#include "impresionchart.h"

#include "core/lienzo.h"

#include <QPainter>

#include <exception>

namespace {

// A twip is 1/1440 inch and an inch 25.4 mm, so a margin of 720 twips becomes 12.7 mm.
constexpr double MmPorTwip = 25.4 / 1440.0;

} // namespace

bool ImprimeImagenChart(Lienzo &Impresora, const QImage &Imagen, short MargenX, short MargenY, short AnchoG,
                        short AltoG)
{
    try {
        Impresora.SetScaleMode(Lienzo::Twips);
        QPainter *p = Impresora.Pintor();
        if (!p)
            return false;
        const double mmX = Impresora.PixelesPorMmX();
        const double mmY = Impresora.PixelesPorMmY();
        const QRectF destino(MargenX * MmPorTwip * mmX, MargenY * MmPorTwip * mmY, AnchoG * MmPorTwip * mmX,
                             AltoG * MmPorTwip * mmY);
        p->drawImage(destino, Imagen);
        return Impresora.FinDocumento();
    } catch (const std::exception &) {
        return false;
    }
}
