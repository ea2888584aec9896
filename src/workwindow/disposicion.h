#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// The places of the working window's regions in twips (15 to a pixel), as
// the window's set-up and its resize compute them. The window moves its
// widgets to these places after each step.
//
// y is measured from the top of the window's inner area, which holds the
// toolbar (420 twips) above the regions.
class DisposicionVentana
{
public:
    static constexpr int AltoBarra = 420;

    // Design places.
    QRect fraTree{240, 420, 3480, 10050};
    QRect trvParcelas{90, 930, 3315, 9075};      // inside fraTree
    QRect fraParcela{3840, 420, 11820, 930};
    QRect FraParcAgr{5775, 180, 6000, 630};     // inside fraParcela
    QRect cmbAnios{4395, 420, 1095, 315};       // inside fraParcela
    QRect lblAnios{4395, 180, 1095, 225};       // inside fraParcela
    QRect cmdHistParc{11505, 435, 255, 285};    // inside fraParcela
    QRect tbsDatos{3840, 1515, 11835, 7005};
    QRect FraDatos{0, 0, 11760, 6630};
    QRect txtCampAzucar{10125, 1395, 2700, 225};
    QRect lvwHistParc{-15, 10530, 4575, 1695};
    QRect fraDwn{0, 6975, 285, 1785};
    QRect fraListaParcExpl{255, 11505, 4755, 2190};
    QRect fraNodo{1275, 10785, 12330, 7890};
    QRect lblHlpHistorial{0, 0, 4500, 210};

    int AnchoInterior = 0;
    int AltoInterior = 0;
    int IzquierdaPrimerHueco = 0;
    bool HistorialAmpliado = false;

    // The set-up steps that place regions (once, at load). Screen size in
    // twips. Returns the window's place in twips when the window is to be
    // shown normal (screens wider than 19200), else an empty rect
    // (maximised).
    QRect Prepara(int anchoPantalla, int altoPantalla);

    // The resize: everything that follows the inner size. A step whose
    // width or height would be negative is skipped.
    void Redimensiona(double anchoInterior, double altoInterior);

    // The tab strip made tall enough for sheets that need alto twips below
    // its top (never shorter than its design height); the history list
    // starts below it.
    void FijaAltoHojas(int alto);

    // The history list enlarged over the parcel sheets, or back below the
    // tab strip.
    void AmpliaHistorial();
    void RestauraHistorial();

    // The swap of the year and parcel selectors: the listing order 1 puts
    // the year first, -1 the parcel first.
    void ColocaOrden(short orden);

    // A rect of the inner area in twips to one of the widget under the
    // toolbar in pixels.
    static QRect Central(const QRect &r);

private:
    int m_altoHojas = 0;
};

// The window's inner area (pixels) on a screen's available area: the size
// asked, widened to anchoMinimo, then cut to the area less the frame, and
// placed so that the frame lies inside the area (centred across, at the
// top).
QRect ColocaVentana(const QRect &area, const QSize &pedido, int anchoMinimo, const QMargins &marco);
