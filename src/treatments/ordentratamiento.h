#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class BDatos;
class Lienzo;

// The printed page of a treatment in millimetres, on a printer, a PDF file
// or a preview picture: kind 1 the treatment order, 2 a blank order to fill
// in by hand, 3 the record of a treatment done.

// Page and printable sizes in millimetres, set by PreparaSalidaImpresion.
struct MetricasOrden {
    float AnchoPagina = 0, AltoPagina = 0, AnchoUtil = 0, AltoUtil = 0;
};
MetricasOrden &Metricas();

// Sets the surface to millimetres and takes the page metrics: "Imprimir" the
// printer's (or PDF writer's) paper and printable sizes; "VPrev" the
// picture's inner size. Any other kind keeps the metrics. The drawing
// scale factors (EscalaMmX, EscalaMmY) become 1.
void PreparaSalidaImpresion(const QString &Salida, Lienzo &Objeto, short Orientacion);

// The heading: the logo at (10, 4) mm with its on-screen size in twips / 90
// (none when LogoValor is "NO" or the picture is empty), the title centred
// at 20 mm and the optional line at (40, 12) mm.
void ImprimeCabeceraOrden(Lienzo &Objeto, const QImage &Logo, const QSizeF &TamanoLogoTwips,
                          const QString &LogoValor, short Modo, const QString &TextoOpcional);

// The body of the treatment of cdPT on day Djul of year AnioA (of order
// NoOrden when not empty), its parcel row of campaign AnioC, and for kind 2
// NoProdBlanco empty product blocks. An order with more lines than one sheet
// goes on on further sheets, each whole block and the footers with their
// safety text kept together; on a surface without pages the sheets follow
// each other downwards, AltoPagina apart. Returns the sheets used (1 when
// only the heading could be drawn); a failure stops the drawing there.
int ImprimeOrdenTratamiento(BDatos &BD, Lienzo &Objeto, const QString &Salida, short Modo, short NoProdBlanco,
                            const QString &cdPT, short AnioC, short AnioA, short Djul, const QString &NoOrden);

// The ten lines of the safety text under an order.
QStringList TextoSeguridadOrden();

// The built-in integrated-production logo.
QImage LogoProduccionIntegrada();
