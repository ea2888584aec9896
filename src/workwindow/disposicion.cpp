/*
 * Computes the places of a window's regions by plain arithmetic on rects in twips, each derived
 * from rects moved before it, so the order of the statements matters. Prepara sets the starting
 * tops and lefts and records the left that ColocaOrden needs. Redimensiona then follows the inner
 * size, working on the places the previous call left. HistorialAmpliado keeps it and FijaAltoHojas
 * from pushing an enlarged history list back below the tree and the tabs.
 */
#include "disposicion.h"
#include "platform/twips.h"

#include <algorithm>
#include <cmath>

namespace {
// Sets a width or height only when it is not negative.
void fija(int &destino, long long valor)
{
    if (valor >= 0)
        destino = int(valor);
}
void fijaAncho(QRect &r, long long v)
{
    int w = r.width();
    fija(w, v);
    r.setWidth(w);
}
void fijaAlto(QRect &r, long long v)
{
    int h = r.height();
    fija(h, v);
    r.setHeight(h);
}
} // namespace

QRect DisposicionVentana::Central(const QRect &r)
{
    // The toolbar's 420 twips come off before the conversion: a top of 1335 becomes 915 twips,
    // which is 61 pixels.
    return PixelesDeTwips(r.translated(0, -AltoBarra));
}

namespace {
constexpr int AltoDisenoHojas = 7005;
}

QRect DisposicionVentana::Prepara(int anchoPantalla, int altoPantalla)
{
    tbsDatos.moveTop(1335);
    tbsDatos.setHeight(std::max(AltoDisenoHojas, m_altoHojas));
    FraDatos.moveTop(tbsDatos.top() + 330);
    fraTree.moveLeft(0);
    lvwHistParc.moveLeft(fraTree.left() + 60);
    fraListaParcExpl.moveLeft(lvwHistParc.left());
    fraTree.moveTop(fraParcela.top() + 30);
    IzquierdaPrimerHueco = cmbAnios.left();
    lvwHistParc.moveTop(tbsDatos.height() + tbsDatos.top() + 15);
    fraListaParcExpl.moveTop(lvwHistParc.top() + 45);
    fraDwn.moveTop(lvwHistParc.top());
    lblHlpHistorial.moveLeft(0);
    fraNodo.moveTop(fraParcela.top() + 15);
    if (anchoPantalla > 15000) {
        // This adds to the current width, so a second call would widen the frame again.
        FraParcAgr.setWidth(FraParcAgr.width() + 600);
        fraTree.setWidth(6000);
        trvParcelas.setWidth(fraTree.width() - 165);
    }
    if (anchoPantalla > 19200) {
        // A screen 16200 twips high gives a window 15600 high and 20280 wide.
        const int alto = altoPantalla - 600;
        return QRect(0, 0, int(alto * 1.3), alto);
    }
    return QRect();
}

void DisposicionVentana::Redimensiona(double anchoInt, double altoInt)
{
    AnchoInterior = int(std::lround(anchoInt));
    AltoInterior = int(std::lround(altoInt));
    // The left used here is the one the previous call set, because the strip moves further down.
    // With an inner width of 18000 and a tree 6000 wide, the first call computes 18000 - 3840 -
    // 345 = 13815 and then moves the strip to 6030; the second computes 11625, which fits.
    fijaAncho(tbsDatos, std::llround(anchoInt - tbsDatos.left() - 345));
    fijaAncho(fraParcela, tbsDatos.width());
    if (fraParcela.width() - cmdHistParc.width() - 60 >= 0)
        cmdHistParc.moveLeft(fraParcela.width() - cmdHistParc.width() - 60);
    fraParcela.moveLeft(fraTree.left() + fraTree.width() + 30);
    tbsDatos.moveLeft(fraParcela.left());
    FraDatos.moveLeft(tbsDatos.left() + 30);
    txtCampAzucar.moveLeft(tbsDatos.left() + 10050);
    fijaAlto(fraTree, tbsDatos.height() + fraParcela.height());
    fijaAlto(trvParcelas, fraTree.height() - trvParcelas.top() - 60);
    fijaAncho(lvwHistParc, AnchoInterior - 360LL);
    // The list starts below the tree column even where the two would touch.
    if (!HistorialAmpliado && lvwHistParc.top() < fraTree.bottom() + 1) {
        const int alto = lvwHistParc.height();
        lvwHistParc.moveTop(fraTree.bottom() + 1);
        lvwHistParc.setHeight(alto);
        fraDwn.moveTop(lvwHistParc.top());
        fraListaParcExpl.moveTop(lvwHistParc.top() + 45);
    }
    fijaAlto(lvwHistParc, AltoInterior - lvwHistParc.top() - 60LL);
    fijaAncho(fraListaParcExpl, lvwHistParc.width());
    fijaAlto(fraListaParcExpl, lvwHistParc.height());
    fraDwn.moveLeft(lvwHistParc.width() + lvwHistParc.left());
    fijaAlto(fraDwn, AltoInterior - fraDwn.top() - 60LL);
    lblHlpHistorial.moveTop(lvwHistParc.height() + lvwHistParc.top() - 210);
    fraNodo.moveLeft(fraParcela.left());
    fijaAncho(fraNodo, tbsDatos.width());
}

void DisposicionVentana::FijaAltoHojas(int alto)
{
    // Kept so that a later Prepara does not shrink the strip to its design height.
    m_altoHojas = alto;
    tbsDatos.setHeight(std::max(AltoDisenoHojas, alto));
    if (!HistorialAmpliado) {
        lvwHistParc.moveTop(tbsDatos.height() + tbsDatos.top() + 15);
        fraListaParcExpl.moveTop(lvwHistParc.top() + 45);
        fraDwn.moveTop(lvwHistParc.top());
    }
}

void DisposicionVentana::AmpliaHistorial()
{
    HistorialAmpliado = true;
    fraDwn.moveTop(fraParcela.top() + fraParcela.height());
    lvwHistParc.moveTop(fraDwn.top());
    fijaAlto(lvwHistParc, AltoInterior - lvwHistParc.top() - 300LL);
    fijaAlto(fraDwn, AltoInterior - fraDwn.top() - 60LL);
}

void DisposicionVentana::RestauraHistorial()
{
    HistorialAmpliado = false;
    fraDwn.moveTop(tbsDatos.top() + tbsDatos.height() + 15);
    lvwHistParc.moveTop(fraDwn.top());
    fijaAlto(lvwHistParc, AltoInterior - lvwHistParc.top() - 60LL);
    fijaAlto(fraDwn, AltoInterior - fraDwn.top() - 60LL);
}

void DisposicionVentana::ColocaOrden(short orden)
{
    // Order 1 gives 4395 + 1095 + 285 = 5775 for the parcel frame. Otherwise the frame takes 4395
    // and the year follows its right edge, at 10395 for a width of 6000.
    if (orden == 1) {
        cmbAnios.moveLeft(IzquierdaPrimerHueco);
        lblAnios.moveLeft(cmbAnios.left());
        FraParcAgr.moveLeft(cmbAnios.left() + cmbAnios.width() + 285);
    } else {
        FraParcAgr.moveLeft(IzquierdaPrimerHueco);
        cmbAnios.moveLeft(FraParcAgr.left() + FraParcAgr.width());
        lblAnios.moveLeft(cmbAnios.left());
    }
}

QRect ColocaVentana(const QRect &area, const QSize &pedido, int anchoMinimo, const QMargins &marco)
{
    const QRect interior = area.marginsRemoved(marco);
    // The area wins over anchoMinimo: a minimum of 1000 in an interior of 900 gives 900.
    const int ancho = std::min(std::max(pedido.width(), anchoMinimo), interior.width());
    const int alto = std::min(pedido.height(), interior.height());
    return QRect(interior.left() + (interior.width() - ancho) / 2, interior.top(), ancho, alto);
}
