// Chart files and the header design of the seasonal graph window.

#include "graph/frmgraficas.h"

#include "core/clavesajustes.h"
#include "core/registroventanas.h"
#include "graph/ficherosgrafica.h"
#include "graph/opcionesgrafica.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>

namespace {
const QString FiltroGRP = QStringLiteral("Gráfica Parvel (*.GRP)|*.GRP");

// A new header height; the graph picture below takes up the difference.
void fijaAltoCabecera(QWidget *ventana, QLabel *cabecera, short alto)
{
    // A new fixed height reaches the layout as a posted event. Sending the events and activating
    // the layout applies it at once, so callers can measure the picture area straight afterwards.
    cabecera->setFixedHeight(alto);
    QApplication::sendPostedEvents();
    ventana->layout()->activate();
}
} // namespace

// Gathers a snapshot of the graph, the legend position, the header height and the fonts;
// abrirGrafica puts the same parts back.
FicheroGrafica frmGraficas::ficheroGrafica() const
{
    FicheroGrafica F;
    F.Curvas = m_g.Curvas;
    // The window numbers scale titles and fonts from 1 to 4, the file from 0 to 3: title 1 goes to
    // slot 0 and title 4 to slot 3.
    for (int p = 0; p < 4; ++p)
        F.RotulosEscala[p] = m_g.Dibujo.RotulosEscala[p + 1];
    F.SeriesOpc = m_g.SeriesOpc;
    F.MesIni = m_g.MesIni;
    F.MesFin = m_g.MesFin;
    F.Cabeceras.assign(m_g.Cabeceras.begin(), m_g.Cabeceras.end());
    F.PosLeyenda = m_pctLeyenda2->pos();
    F.AltoCabecera = short(m_pctTitulo->height());
    std::array<Fuente, 4> fuentes{};
    for (int f = 0; f < 4; ++f)
        fuentes[f] = Globales::OpcionesGraf.FuentesGraf[f + 1];
    F.Fuentes = fuentes;
    return F;
}

void frmGraficas::guardaRutaGrafica(const QString &ruta)
{
    // For a path such as C:/datos/uno.GRP the name kept is uno.GRP and the folder C:/datos/, with
    // its closing slash.
    const QFileInfo fi(ruta);
    m_g.NomFichGrafica = fi.fileName();
    m_carpetaGraficas = fi.absolutePath() + QLatin1Char('/');
}

void frmGraficas::guardarGrafica()
{
    QString ruta;
    // The content is built before the call, and the path is remembered only after a save that
    // succeeded, so a cancelled one keeps the earlier name and folder.
    if (GuardaFicheroElegido(this, QStringLiteral("Guardar Gráfica "), m_carpetaGraficas, FiltroGRP,
                             m_g.NomFichGrafica, EscribeFicheroGrafica(ficheroGrafica()), ruta))
        guardaRutaGrafica(ruta);
}

void frmGraficas::abrirGrafica()
{
    // The whole file is read and checked before the graph is touched.
    FicheroGrafica F;
    QString ruta;
    if (!AbreFicheroElegido(this, QStringLiteral("Abrir Gráfica "), m_carpetaGraficas, FiltroGRP,
                            [&F](const QByteArray &d, QString &e) { return LeeFicheroGrafica(d, F, e); }, ruta))
        return;
    borraGraficas();
    guardaRutaGrafica(ruta);
    m_g.Curvas = F.Curvas;
    for (int p = 0; p < 4; ++p)
        m_g.Dibujo.RotulosEscala[p + 1] = F.RotulosEscala[p];
    m_g.SeriesOpc = F.SeriesOpc;
    m_g.MesIni = F.MesIni;
    m_g.MesFin = F.MesFin;
    // Headers beyond those the file brings stay as borraGraficas left them.
    for (size_t m = 0; m < F.Cabeceras.size(); ++m)
        m_g.Cabeceras[m] = F.Cabeceras[m];
    // Position and fonts are optional in the file, and the present ones stay when they are
    // missing. The fonts go into the global options, not into this graph alone.
    if (F.PosLeyenda)
        m_pctLeyenda2->move(*F.PosLeyenda);
    if (F.Fuentes)
        for (int f = 0; f < 4; ++f)
            Globales::OpcionesGraf.FuentesGraf[f + 1] = (*F.Fuentes)[f];
    // The height has to be settled before fijaDestinoPantalla takes the geometry of the picture.
    if (F.AltoCabecera != m_pctTitulo->height())
        fijaAltoCabecera(this, m_pctTitulo, F.AltoCabecera);
    fijaDestinoPantalla();
    dibujaCabecera();
    refrescaLeyenda();
    const int n = int(m_g.Curvas.size());
    // With 5 curves the bar runs from 0 to 2; with 3 or fewer it stays at 0.
    m_vsc1->setRange(0, n > 3 ? n - 3 : 0);
    m_vsc1->setValue(0);
    QCoreApplication::processEvents();
    redibujaGrafica();
    cambiaModoPantalla(false, false);
}

void frmGraficas::disenoCabecera()
{
    short alto = short(m_pctTitulo->height());
    auto &c = m_g.Cabeceras;
    if (Ventanas().EdicionCabecera(alto, c[0], c[1], c[2]) != 1)
        return;
    // A new height changes the space left for the picture, so the whole window goes through
    // alRedimensionar; with the same height, redrawing the header is enough.
    if (alto != m_pctTitulo->height()) {
        fijaAltoCabecera(this, m_pctTitulo, alto);
        alRedimensionar();
    } else {
        dibujaCabecera();
    }
}
