/*
 * Draws in millimetres by multiplying each position by the two shared factors in Globales and
 * passing the result to the target in its current scale unit. The factors start at 0, which would
 * put everything in the corner, so CalculaEscala or the caller has to set them before anything is
 * placed. Centred and aligned texts work out their start and go through ImprimeEn, which sets the
 * current position and then prints. Paper sizes are read from the target itself and do not use the
 * factors.
 */
#include "impresion.h"

#include "lienzo.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"

#include <QPagedPaintDevice>

bool HayImpresora(bool Avisar)
{
    if (Impresora::HayInstaladas())
        return true;
    if (Avisar)
        Mensajes::MsgBox(QStringLiteral("No hay impresoras instaladas"), Mensajes::vbInformation);
    return false;
}

void CalculaEscala(Lienzo &Objeto)
{
    Objeto.SetScaleMode(Lienzo::Milimetros);
    const double anchoMm = Objeto.ScaleWidth();
    const double altoMm = Objeto.ScaleHeight();
    // The factors are pixels per millimetre, so they hold only while the target stays in pixels:
    // 2480 pixels over 210 mm give about 11.81.
    Objeto.SetScaleMode(Lienzo::Pixeles);
    const double anchoPx = Objeto.ScaleWidth();
    const double altoPx = Objeto.ScaleHeight();
    if (anchoMm > 0)
        Globales::EscalaMmX = float(anchoPx / anchoMm);
    if (altoMm > 0)
        Globales::EscalaMmY = float(altoPx / altoMm);
}

void PosicionaEn(Lienzo &Objeto, float x, float y)
{
    Objeto.SetCurrentX(double(Globales::EscalaMmX) * x);
    Objeto.SetCurrentY(double(Globales::EscalaMmY) * y);
}

void DibujaLinea(Lienzo &Objeto, float x1, float y1, float x2, float y2)
{
    const double fx = Globales::EscalaMmX;
    const double fy = Globales::EscalaMmY;
    Objeto.Linea(fx * x1, fy * y1, fx * x2, fy * y2, Qt::black);
}

void ImprimeEn(Lienzo &Objeto, float x, float y, const QString &texto)
{
    PosicionaEn(Objeto, x, y);
    Objeto.Imprime(texto, true);
}

void ImprimeCentrado(Lienzo &Objeto, const QString &texto, float x, float Ancho, float y)
{
    const double w = Objeto.TextWidth(texto);
    // With x 10, Ancho 100 and a text 40 wide, the start is 10 + 30 = 40.
    ImprimeEn(Objeto, float(x + (Ancho - w) / 2), y, texto);
}

void ImprimeAlineado(Lienzo &Objeto, bool Recortar, const QString &Alineacion, const QString &texto,
                     float x, float MargenIzq, float MargenDer, float Ancho, float y)
{
    const double disponible = double(Ancho) - MargenIzq;
    QString t = texto;
    if (Recortar && Objeto.TextWidth(t) > disponible) {
        QString corto;
        // The whole text is known not to fit, so the search starts one character shorter; going
        // down, the first piece that fits is the longest.
        for (qsizetype n = t.size() - 1; n >= 1; --n) {
            if (Objeto.TextWidth(t.left(n)) <= disponible) {
                corto = t.left(n);
                break;
            }
        }
        t = corto;
    }
    // Measured again because the cut text is what gets aligned: "JDcha" with Ancho 50, width 20
    // and MargenDer 2 starts 28 after x.
    const double w = Objeto.TextWidth(t);
    double desplazamiento = 0;
    if (Alineacion == QLatin1String("JIzda"))
        desplazamiento = MargenIzq;
    else if (Alineacion == QLatin1String("Centro"))
        desplazamiento = (Ancho - w) / 2;
    else if (Alineacion == QLatin1String("JDcha"))
        desplazamiento = Ancho - w - MargenDer;
    ImprimeEn(Objeto, float(x + desplazamiento), y, t);
}

void TamanoPapel(Lienzo &Objeto, float &AnchoPapel, float &AltoPapel, float &AnchoUtil,
                 float &AltoUtil)
{
    if (auto *paginado = dynamic_cast<QPagedPaintDevice *>(Objeto.Dispositivo())) {
        const QPageLayout disposicion = paginado->pageLayout();
        const QRectF papel = disposicion.fullRect(QPageLayout::Millimeter);
        const QRectF util = disposicion.paintRect(QPageLayout::Millimeter);
        AnchoPapel = float(papel.width());
        AltoPapel = float(papel.height());
        AnchoUtil = float(util.width());
        AltoUtil = float(util.height());
    } else {
        Objeto.SetScaleMode(Lienzo::Milimetros);
        AnchoUtil = AnchoPapel = float(Objeto.ScaleWidth());
        AltoUtil = AltoPapel = float(Objeto.ScaleHeight());
    }
    // Set on both paths, so a caller working in another unit has to set it again.
    Objeto.SetScaleMode(Lienzo::Twips);
}

void TamanoPapel(float &AnchoPapel, float &AltoPapel, float &AnchoUtil, float &AltoUtil)
{
    TamanoPapel(Lienzo::ImpresoraSistema(), AnchoPapel, AltoPapel, AnchoUtil, AltoUtil);
}
