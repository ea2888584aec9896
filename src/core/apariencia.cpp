/*
 * Works out picture frames, colour parts and page measures as plain numbers for callers that draw,
 * and passes font settings on to a Lienzo. Fractions go through EnteroPar before they become whole
 * units. The picture resource must be registered before its first use, which ImagenNoDisponible
 * sees to.
 */
#include "apariencia.h"

#include "lienzo.h"
#include "numeros.h"
#include "platform/mensajes.h"


// The resources of a static library are registered by hand; the call must
// stand outside any namespace.
static void iniciaRecursos()
{
    static bool hecho = false;
    if (!hecho) {
        Q_INIT_RESOURCE(nucleo);
        hecho = true;
    }
}

QPixmap ImagenNoDisponible()
{
    iniciaRecursos();
    return QPixmap(QStringLiteral(":/IMGNO"));
}

QRect RectanguloAjustado(const QSize &foto, const QPoint &esquina, short anchoMarco,
                          short altoMarco)
{
    if (foto.isEmpty() || altoMarco <= 0)
        return QRect();
    const float proporcion = float(foto.width()) / float(foto.height());
    int izquierda = esquina.x();
    int arriba = esquina.y();
    int ancho = anchoMarco;
    int alto = altoMarco;
    // A frame wider in proportion than the picture fixes the height: a 200 × 100 picture in a 400
    // × 100 frame stays 200 wide and starts 100 to the right of the corner. Otherwise the width is
    // fixed and the room is left above and below.
    if (float(anchoMarco) / float(altoMarco) >= proporcion) {
        ancho = int(EnteroPar(double(altoMarco) * proporcion));
        izquierda += int(EnteroPar((anchoMarco - ancho) / 2.0));
    } else {
        alto = int(EnteroPar(double(anchoMarco) / proporcion));
        arriba += int(EnteroPar((altoMarco - alto) / 2.0));
    }
    return QRect(izquierda, arriba, ancho, alto);
}

void AsignaFuente(Lienzo &Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita)
{
    Objeto.SetFontName(nombre);
    Objeto.SetFontSize(tamano);
    Objeto.SetFontItalic(cursiva);
    Objeto.SetFontBold(negrita);
}

short ExtraeRojo(int color)
{
    return short(color & 0xFF);
}

short ExtraeVerde(int color)
{
    return short((color >> 8) & 0xFF);
}

short ExtraeAzul(int color)
{
    return short((color >> 16) & 0xFF);
}

short CalculaMedidasImpresion(Lienzo &Impresora, short &MargenX, short &MargenY, short &AltoGraf,
                              short &AnchoGraf)
{
    if (!Impresora.Disponible()) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido conectar con una Impresora"), Mensajes::vbExclamation);
        return 0;
    }
    const double ancho = Impresora.ScaleWidth();
    // A width of 800 gives margins of 100 and a graph 600 wide and 300 high.
    const long long margen = EnteroPar(ancho / 8);
    const long long anchoGraf = EnteroPar(ancho - 2.0 * double(margen));
    MargenX = MargenY = short(margen);
    AnchoGraf = short(anchoGraf);
    AltoGraf = short(EnteroPar(double(anchoGraf) / 2));
    return 1;
}

short CalculaMedidasImpresion(short &MargenX, short &MargenY, short &AltoGraf, short &AnchoGraf)
{
    return CalculaMedidasImpresion(Lienzo::ImpresoraSistema(), MargenX, MargenY, AltoGraf, AnchoGraf);
}
