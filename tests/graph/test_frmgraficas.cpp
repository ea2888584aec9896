/*
 * Works the main graph window from selection to paper: it chooses data in the combos, draws
 * curves, bands and operation icons, and then checks the contents, the widgets, the messages and
 * the printed or saved result. Abre opens the window with the fixture's selection in datos and
 * runs the test's steps inside it. Modal dialogs are met by handlers set beforehand, AlAbrir for
 * the ordinary ones and EnPresentacion for the print layout, and message, file and printer dialogs
 * are scripted. Database changes are made before the window opens. The curve editor is also called
 * directly through the window registry, without a graph.
 */
#include "entornografica.h"
#include "impresoraguionada.h"
#include "mensajesmostrados.h"

#include "app/instalaventanas.h"
#include "core/clavesajustes.h"
#include "core/constantes.h"
#include "core/lienzo.h"
#include "core/registroventanas.h"
#include "graph/captura.h"
#include "graph/frmgraficas.h"
#include "graph/frmpreimp.h"
#include "graph/opcionesgrafica.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QMimeData>
#include <QDropEvent>
#include <QScrollBar>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QRadioButton>
#include "platform/dialogoarchivo.h"
#include "core/literales.h"
#include "core/bdparcelas.h"
#include "platform/bdatos.h"
#include "graph/registrosgrafica.h"
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QListWidget>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// Runs pasos on the print layout once it is the modal window (the graph's
// capture lets events run before it opens).
void EnPresentacion(std::function<void(QDialog *)> pasos)
{
    // A modal dialog holds the caller until it closes, so this has to be called before the action
    // that opens the layout. The timer then fires inside the dialog's own event loop. The steps
    // are captured by value because this function has returned by the time they run, but whatever
    // they refer to must still exist.
    auto *espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, pasos] {
        // The cast gives null for no modal window and also for a different one, and then the next
        // tick tries again.
        auto *d = qobject_cast<frmPreImp *>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Stopped before the steps run, since they can process events and a further tick would
        // start them twice. The timer is released with deleteLater because this code runs from its
        // own signal.
        espera->stop();
        espera->deleteLater();
        pasos(d);
    });
    espera->start();
}

class FrmGraficas : public EntornoGrafica
{
protected:
    void TearDown() override
    {
        // Takes away the scripted printer dialog before the common clean-up, so that a test which
        // ended early does not leave its own to the next one.
        FijaDialogoImpresora({});
        EntornoGrafica::TearDown();
    }

    static void EligeQueEmpiece(frmGraficas &w, const char *combo, const QString &texto)
    {
        auto *c = w.findChild<QComboBox *>(QString::fromUtf8(combo));
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(texto)) {
                // setCurrentIndex does not emit activated, which Qt keeps for choices made by the
                // user, so the signal is sent by hand. The first entry with the prefix wins, and
                // the function returns at once to skip the failure below.
                c->setCurrentIndex(i);
                emit c->activated(i);
                return;
            }
        ADD_FAILURE() << combo << " sin " << texto.toStdString();
    }
    static QString Texto(frmGraficas &w, const char *combo)
    {
        return w.findChild<QComboBox *>(QString::fromUtf8(combo))->currentText();
    }
};

} // namespace

// The selection goes both ways. The window has to open on the province, municipality, campaign and
// parcel it was given, and the choice made inside has to be back in datos once it closes.
TEST_F(FrmGraficas, ColocaLaSeleccionRecibidaYDevuelveLaQueDejaElUsuario)
{
    ASSERT_FALSE(Ventanas().Graficas.Vacia());
    Abre([&](frmGraficas &w) {
        EXPECT_EQ(w.windowTitle(), " Parvel: Gestion Gráfica");
        EXPECT_EQ(Texto(w, "cmbProvincias"), "Jaén");
        EXPECT_EQ(Texto(w, "cmbTerminos"), "Baeza");
        EXPECT_EQ(Texto(w, "cmbAños"), "2024");
        EXPECT_FALSE(Texto(w, "cmbParcelas").isEmpty());
        EXPECT_EQ(w.Seleccion().CodTerminoSel, "009");
        EXPECT_EQ(w.Seleccion().AbrevProvinciaSel, "Jaé");
        EXPECT_EQ(Texto(w, "cmbTipoDatos"), "MUESTREOS");
        EXPECT_TRUE(w.findChild<QWidget *>("fraSelTipo3")->isVisible());
        EXPECT_FALSE(Texto(w, "cmbMuestreos").isEmpty());
        EXPECT_FALSE(Texto(w, "cmbDatos").isEmpty());
        EXPECT_EQ(w.findChild<QLabel *>("lblEstac")->text(), "Estaciones en Jaén:");
        for (const char *n : {"mnuImprimir", "mnuBorrar", "mnuLeyenda", "mnuModoPrev", "Imprimir", "Borrar", "mnuBMP",
                              "mnuGrafCopy", "mnuMeses", "Meses", "mnuLeyOpc", "mnuRotulaEsc", "mnuCambioEscGrupo",
                              "mnuLoad", "mnuSave", "mnuCabecera", "LoadG", "SaveG", "Cabecera"})
            EXPECT_TRUE(w.findChild<QAction *>(n)->isEnabled()) << n;
        // Every toolbar button shows a picture, and each its own.
        QList<QImage> dibujos;
        // Each picture is compared with those collected so far, so two buttons sharing an icon
        // fail at the second of them. Size and format are the same for all twelve, which makes the
        // images comparable.
        for (const char *n : {"LoadG", "SaveG", "Imprimir", "ModoRepr", "ModoPrev", "Leyenda", "Cabecera", "Meses",
                              "Borrar", "Prefs", "SoloMarcadas", "Salir"}) {
            const QIcon icono = w.findChild<QAction *>(n)->icon();
            ASSERT_FALSE(icono.isNull()) << n;
            const QImage img = icono.pixmap(24, 24).toImage();
            EXPECT_FALSE(dibujos.contains(img)) << n;
            dibujos << img;
        }
        EXPECT_EQ(w.findChild<QToolBar *>("tlbOpc")->toolButtonStyle(), Qt::ToolButtonIconOnly);
        GuardaCaptura(w, "frmgraficas_vacia.png");
        // Changing the municipality has to reload the parcels while the campaign stays at 2024.
        Elige(w, "cmbTerminos", "Jaén");
        EXPECT_EQ(w.Seleccion().CodTerminoSel, "050");
        EXPECT_EQ(Texto(w, "cmbAños"), "2024");
        EXPECT_TRUE(Texto(w, "cmbParcelas").contains("Jaén"));
    });
    // Checked after Abre returns, because this is what the caller gets when the window is gone.
    EXPECT_EQ(datos.Termino, "Jaén");
    EXPECT_EQ(datos.Campania, "2024");
    EXPECT_TRUE(datos.Parcela.contains("Jaén"));
}

// A full session on one window: a pest curve, a phenology band, a climate curve and two series of
// operations, then the preview and one printed page. The counts of curves and series build up from
// step to step, so the order matters.
TEST_F(FrmGraficas, MuestreosClimaYOperacionesEnLaPantallaYEnUnaPaginaImpresa)
{
    const QString pdf = QDir(Carpeta()).filePath("grafica.pdf");
    Abre([&](frmGraficas &w) {
        // The window is taken out of the maximised state first, so that the size asked for next is
        // the one it gets.
        w.setWindowState(Qt::WindowNoState);
        w.resize(1280, 860);
        QCoreApplication::processEvents();
        // A pest curve and a phenological band.
        Elige(w, "cmbMuestreos", "Plagas");
        EligeQueEmpiece(w, "cmbDatos", "Prays");
        Representa(w);
        Elige(w, "cmbMuestreos", "Fenología");
        // The space after the letter limits the match to the state called B and leaves out longer
        // names that start with it.
        EligeQueEmpiece(w, "cmbDatos", "B ");
        Representa(w);
        ASSERT_EQ(w.Contenido().Curvas.size(), 2u);
        // This reference is used up before the next curve is drawn, since adding one may move
        // those already stored.
        const Curva &plaga = w.Contenido().Curvas[0];
        EXPECT_EQ(plaga.TipoDat_C, 3);
        EXPECT_EQ(plaga.CodMuestr_C, "P");
        EXPECT_EQ(plaga.NoDato_C, 1);
        EXPECT_EQ(plaga.Max_C, 100);
        EXPECT_EQ(plaga.Grosor_C, 2);
        EXPECT_TRUE(plaga.Leyend_C.startsWith("Jaé2024 Baeza Parcela Baeza 1 Plagas Prays")) << plaga.Leyend_C.toStdString();
        EXPECT_EQ(w.Contenido().Curvas[1].TipoGraf_C, 7);
        // The first curve brings the legend panel up.
        EXPECT_TRUE(w.findChild<QFrame *>("pctLeyenda")->isVisible());
        EXPECT_TRUE(w.findChild<QAction *>("mnuLeyenda")->isChecked());

        // Climate of the station's 2024 campaign.
        Elige(w, "cmbTipoDatos", "CLIMÁTICOS");
        EXPECT_TRUE(w.findChild<QWidget *>("fraSelTipo4")->isVisible());
        EXPECT_EQ(Texto(w, "cmbEstac"), "Jaén (ejemplo)");
        Elige(w, "cmbAñoEstac", "2024");
        Elige(w, "cmbDClima", "Temperatura máxima (ºC)");
        Representa(w);
        ASSERT_EQ(w.Contenido().Curvas.size(), 3u);
        EXPECT_EQ(w.Contenido().Curvas[2].Leyend_C, "Jaén (ejemplo) 2024 Temperatura máxima (ºC)");
        // The third curve gets width 3 where the pest curve had 2.
        EXPECT_EQ(w.Contenido().Curvas[2].Grosor_C, 3);
        // A climate datum without records is dropped silently.
        Elige(w, "cmbDClima", "Radiación solar (MJ/m²)");
        Representa(w);
        EXPECT_EQ(w.Contenido().Curvas.size(), 3u);
        EXPECT_TRUE(TextosMostrados().isEmpty());

        // Back to samplings: the parcel chosen before comes back.
        Elige(w, "cmbTipoDatos", "OPERACIONES");
        // The climate selection in between must not lose the municipality and the parcel chosen
        // for the samplings.
        EXPECT_EQ(Texto(w, "cmbTerminos"), "Baeza");
        EXPECT_TRUE(Texto(w, "cmbParcelas").startsWith("Parcela Baeza 1"));
        Elige(w, "cmbOpc", "Abonado");
        Representa(w);
        Elige(w, "cmbOpc", "Insecticidas, acaricidas");
        Representa(w);
        EXPECT_EQ(w.Contenido().SeriesOpc.size(), 2u);
        EXPECT_GE(w.Contenido().NumIconos, 2);
        // The message list is emptied so that it holds just what the repeated series causes.
        // Drawing the same operation again must add no series and must say so.
        Mensajes::LimpiaGuion();
        Representa(w);
        EXPECT_EQ(w.Contenido().SeriesOpc.size(), 2u);
        EXPECT_EQ(TextosMostrados(), QStringList{"Esta serie ya está representada en la gráfica."});
        Mensajes::LimpiaGuion();
        GuardaCaptura(w, "frmgraficas_curvas.png");

        // Preview mode: the graph alone with its legend box.
        w.findChild<QAction *>("mnuModoPrev")->trigger();
        EXPECT_FALSE(w.findChild<QFrame *>("fraParcela")->isVisible());
        EXPECT_TRUE(w.findChild<QLabel *>("pctLeyenda2")->isVisible());
        QCoreApplication::processEvents();
        GuardaCaptura(w, "frmgraficas_vistaprevia.png");

        // Printed on one page of a PDF.
        Lienzo::ImpresoraSistema().GrabaTrazos(true);
        // The scripted printer has to live until the printing is done. It sends the page to the
        // PDF, whose size is checked after the window has closed.
        const ImpresoraGuionada impresora(pdf);
        Mensajes::Responde(Mensajes::vbYes);
        // The print layout: the printer chosen there, then "Imprimir".
        EnPresentacion([](QDialog *d) {
            // The printer is chosen first and the page is sent afterwards, in the order a user
            // follows in the layout.
            d->findChild<QAction *>("PrinterSetup")->trigger();
            d->findChild<QAction *>("Imprimir")->trigger();
        });
        w.findChild<QAction *>("Imprimir")->trigger();
        EXPECT_EQ(TextosMostrados(), QStringList{"¿Imprimir la gráfica?"});
        // The toolbar hidden for the picture comes back.
        EXPECT_TRUE(w.findChild<QAction *>("mnuToolbar")->isChecked());
        // Just the text strokes are kept. The first and last month names show that the whole year
        // was drawn, and the printed legend adds the scale to the curve's name, "E:(0-45)".
        QStringList textos;
        for (const Lienzo::Trazo &t : Lienzo::ImpresoraSistema().Trazos())
            if (t.tipo == Lienzo::Trazo::Texto)
                textos << t.texto;
        Lienzo::ImpresoraSistema().GrabaTrazos(false);
        EXPECT_TRUE(textos.contains("Ene"));
        EXPECT_TRUE(textos.contains("Dic"));
        EXPECT_TRUE(textos.contains("Jaén (ejemplo) 2024 Temperatura máxima (ºC) E:(0-45)"));
        EXPECT_EQ(Lienzo::ImpresoraSistema().Paginas(), 1);
    });
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // When the variable names a folder, a copy of the page is left there to be looked at. The test
    // does not depend on it.
    if (const QString carpeta = qEnvironmentVariable("PARVEL_CAPTURAS"); !carpeta.isEmpty())
        QFile::copy(pdf, QDir(carpeta).filePath("frmgraficas_impresa.pdf"));
}

// Two limits that have to end in a message and leave the curves untouched: a datum numbered beyond
// its table, which is listed but cannot be drawn, and a curve beyond the maximum.
TEST_F(FrmGraficas, UnDatoSinDefinicionYLaCurvaCientoVeintiseisAvisanSinLeerFueraDeLaTabla)
{
    // A datum numbered past the rows of its type is listed without a
    // definition.
    EnAuxiliar({"INSERT INTO X_ELABORADOS (TIPOMUESTREO, CODDATO, NORDEN, DESCDATO) VALUES ('P', 'P40', 40, 'Sin definición')"});
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbMuestreos", "Plagas");
        Elige(w, "cmbDatos", "Sin definición");
        Representa(w);
        EXPECT_TRUE(w.Contenido().Curvas.empty());
        EXPECT_EQ(TextosMostrados(), QStringList{"El dato elegido no tiene definición para representarlo"});
        Mensajes::LimpiaGuion();

        EligeQueEmpiece(w, "cmbDatos", "Prays");
        // The same curve may be repeated, unlike a series of operations, so the loop fills the
        // graph to its 125 without a message. The call after it is number 126 and is refused.
        for (int i = 0; i < Grafica::MaxCurvas; ++i)
            Representa(w);
        EXPECT_EQ(w.Contenido().Curvas.size(), 125u);
        EXPECT_TRUE(TextosMostrados().isEmpty());
        Representa(w);
        EXPECT_EQ(w.Contenido().Curvas.size(), 125u);
        EXPECT_EQ(TextosMostrados(), QStringList{"El máximo de curvas representadas está limitado a 125"});
        // The legend scroll bar reaches the last three entries.
        auto *barra = w.findChild<QScrollBar *>("vsc1");
        // The legend shows three entries at a time, so the last position is 125 - 3 = 122.
        EXPECT_EQ(barra->maximum(), 122);
        w.findChild<QPushButton *>("cmdFinCurvas")->click();
        EXPECT_EQ(barra->value(), 122);
    });
}

// Two shortcuts of the window: the letter V, with or without Shift, asks before clearing, and a
// click on the graph switches between working and preview mode. A refused question has to leave
// the curve in place.
TEST_F(FrmGraficas, LaLetraVPreguntaAntesDeBorrarYLaPulsacionEnLaGraficaCambiaDeModo)
{
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbMuestreos", "Plagas");
        Representa(w);
        ASSERT_EQ(w.Contenido().Curvas.size(), 1u);
        auto *combo = w.findChild<QComboBox *>("cmbDatos");
        w.activateWindow();
        // The key is sent to the combo, which shows that the window takes the letter even when a
        // control with its own use for letters has the focus.
        combo->setFocus();
        QCoreApplication::processEvents();
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbCancel);
        QTest::keyClick(combo, Qt::Key_V);
        EXPECT_EQ(TextosMostrados(), QStringList{"¿Borrar Gráfica?"});
        EXPECT_EQ(w.Contenido().Curvas.size(), 1u);
        Mensajes::Responde(Mensajes::vbOK);
        QTest::keyClick(combo, Qt::Key_V, Qt::ShiftModifier);
        EXPECT_TRUE(w.Contenido().Curvas.empty());
        EXPECT_TRUE(w.findChild<QFrame *>("fraParcela")->isVisible());

        // A click on the graph toggles the mode; a double click toggles twice.
        auto *grafica = w.findChild<QWidget *>("pctGraf");
        // From the working mode the first click goes to preview. The double click switches twice
        // and so ends in preview again, and the last click returns to the working mode.
        QTest::mouseClick(grafica, Qt::LeftButton);
        EXPECT_FALSE(w.findChild<QFrame *>("fraParcela")->isVisible());
        EXPECT_TRUE(w.findChild<QAction *>("mnuModoPrev")->isChecked());
        // What a double click delivers: a press, a release, then the second
        // press as a double click.
        QTest::mousePress(grafica, Qt::LeftButton);
        QTest::mouseRelease(grafica, Qt::LeftButton);
        QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(5, 5), grafica->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grafica, &doble);
        QTest::mouseRelease(grafica, Qt::LeftButton);
        EXPECT_FALSE(w.findChild<QFrame *>("fraParcela")->isVisible());
        QTest::mouseClick(grafica, Qt::LeftButton);
        EXPECT_TRUE(w.findChild<QFrame *>("fraParcela")->isVisible());
    });
}

// Covers the redraw after a change of size, which must not add or lose icons, and the legend box
// dragged over the graph, which must stay where it is let go.
TEST_F(FrmGraficas, LaLeyendaSoltadaSobreLaGraficaSeQuedaDondeSeSueltaYElRedimensionadoConservaLosIconos)
{
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbTipoDatos", "OPERACIONES");
        Elige(w, "cmbOpc", "Abonado");
        Representa(w);
        const short iconos = w.Contenido().NumIconos;
        ASSERT_GT(iconos, 0);
        w.setWindowState(Qt::WindowNoState);
        w.resize(900, 700);
        QCoreApplication::processEvents();
        // The count has to be the same as before the resize: icons added again on top of the old
        // ones would raise it.
        EXPECT_EQ(w.Contenido().NumIconos, iconos);
        EXPECT_EQ(w.ImagenGrafica().width(), w.findChild<QWidget *>("pctGraf")->width());

        Elige(w, "cmbTipoDatos", "MUESTREOS");
        Representa(w);
        w.findChild<QAction *>("mnuModoPrev")->trigger();
        auto *caja = w.findChild<QLabel *>("pctLeyenda2");
        ASSERT_TRUE(caja->isVisible());
        auto *grafica = w.findChild<QWidget *>("pctGraf");
        QMimeData datos;
        // The data carry the point where the box was gripped, measured from its corner. Dropped at
        // (300, 120) and gripped at (5, 4), the box has its corner at (295, 116).
        datos.setData("application/x-parvel-leyenda", "5,4");
        QDragEnterEvent entra(QPoint(300, 120), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        // The enter event goes before the drop, as in a real drag, so that the graph can take the
        // data first.
        QCoreApplication::sendEvent(grafica, &entra);
        QDropEvent suelta(QPointF(300, 120), Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grafica, &suelta);
        EXPECT_TRUE(suelta.isAccepted());
        EXPECT_EQ(caja->pos(), QPoint(295, 116));
        EXPECT_TRUE(caja->isVisible());
    });
}

// The header box is drawn at its own width whenever the window changes size,
// with or without curves: its box is as wide as the graph area below it.
TEST_F(FrmGraficas, LaCabeceraSeDibujaTanAnchaComoLaGraficaAlCambiarDeTamano)
{
    Abre([&](frmGraficas &w) {
        auto *cabecera = w.findChild<QLabel *>("pctTitulo");
        auto *grafica = w.findChild<QWidget *>("pctGraf");
        // The picture is checked as well as the label. Without the second line, a header still
        // drawn at the width from before the resize would pass.
        const auto comprueba = [&](const char *paso) {
            EXPECT_EQ(cabecera->width(), grafica->width()) << paso;
            EXPECT_EQ(cabecera->pixmap().width(), cabecera->width()) << paso;
        };
        w.setWindowState(Qt::WindowNoState);
        // The sizes go up from 900 to 1300 and, with a curve, down to 1000, so both directions are
        // tried.
        for (const QSize &t : {QSize(900, 700), QSize(1300, 850)}) {
            w.resize(t);
            QCoreApplication::processEvents();
            comprueba("sin curvas");
        }
        Representa(w);
        ASSERT_FALSE(w.Contenido().Curvas.empty());
        w.resize(1000, 760);
        QCoreApplication::processEvents();
        comprueba("con curvas");
    });
}

// The page comes out in the orientation the layout shows: portrait at
// first, then the one last chosen there.
TEST_F(FrmGraficas, LaImpresionSaleConLaOrientacionRecordadaEnLaPresentacion)
{
    const QString pdf = QDir(Carpeta()).filePath("orientacion.pdf");
    const ImpresoraGuionada dialogo(pdf);
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbMuestreos", "Plagas");
        Representa(w);
        // The orientation is read from the printer itself, so the cast has to succeed before the
        // cases can say anything about the page.
        auto *impresora = dynamic_cast<QPrinter *>(Lienzo::ImpresoraSistema().Dispositivo());
        ASSERT_NE(impresora, nullptr);
        struct Caso {
            const char *eleccion;
            bool horizontalAlAbrir;
            bool horizontalImpresa;
        };
        // Each case starts from what the one before it left. It opens upright, then PapelH is
        // chosen, the third opening shows it remembered without a choice, and PapelV turns it
        // back. Reordering the cases would break the expected opening states.
        const Caso casos[] = {
            {nullptr, false, false}, {"PapelH", false, true}, {nullptr, true, true}, {"PapelV", true, false}};
        for (const Caso &c : casos) {
            const std::string caso = c.eleccion ? c.eleccion : "sin cambio";
            Mensajes::Responde(Mensajes::vbYes);
            bool abierta = false, horizontal = false;
            EnPresentacion([&](QDialog *d) {
                abierta = true;
                // Taken before the choice is made, since this is the orientation the layout opens
                // with.
                horizontal = d->findChild<QAction *>("PapelH")->isChecked();
                if (c.eleccion)
                    d->findChild<QAction *>(c.eleccion)->trigger();
                d->findChild<QAction *>("PrinterSetup")->trigger();
                d->findChild<QAction *>("Imprimir")->trigger();
            });
            // The PDF of the previous case is removed, so a size above zero proves that this case
            // printed.
            QFile::remove(pdf);
            w.findChild<QAction *>("Imprimir")->trigger();
            ASSERT_TRUE(abierta) << caso;
            EXPECT_EQ(horizontal, c.horizontalAlAbrir) << caso;
            EXPECT_EQ(impresora->pageLayout().orientation() == QPageLayout::Landscape, c.horizontalImpresa) << caso;
            EXPECT_EQ(w.Contenido().Dibujo.Apaisado, c.horizontalImpresa) << caso;
            // The setting holds 2 for landscape and 1 for portrait.
            EXPECT_EQ(AjustesParvel::Orientacion.Lee(), c.horizontalImpresa ? 2 : 1) << caso;
            EXPECT_GT(QFileInfo(pdf).size(), 0) << caso;
            // The header band handed over as 15 mm for 62 pixels.
            EXPECT_EQ(w.Contenido().Dibujo.AltoCabeceraGraf,
                      short(w.findChild<QLabel *>("pctTitulo")->height() * 15.0f / 62.0f * 1440.0 / 25.4));
        }
    });
}

// Two ways out before printing: No to the question, and Yes followed by leaving the layout.
// Neither may reach the printer dialog, add a stroke or change the header height.
TEST_F(FrmGraficas, SinLaRespuestaSiOConLaPresentacionCanceladaNoSeImprimeNada)
{
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbMuestreos", "Plagas");
        Representa(w);
        const ImpresoraGuionada impresora;
        Lienzo::ImpresoraSistema().GrabaTrazos(true);
        // The recorder may already hold strokes, so the comparison uses the count from before and
        // not zero.
        const auto antes = Lienzo::ImpresoraSistema().Trazos().size();
        Mensajes::Responde(Mensajes::vbNo);
        w.findChild<QAction *>("mnuImprimir")->trigger();
        EXPECT_EQ(impresora.dialogos, 0);
        Mensajes::Responde(Mensajes::vbYes);
        bool presentacion = false;
        EnPresentacion([&](QDialog *d) {
            // Shows that the layout did open the second time. Without it, the checks below would
            // also pass if Yes had done nothing.
            presentacion = true;
            d->findChild<QAction *>("Salir")->trigger();
        });
        const short cabecera = w.Contenido().Dibujo.AltoCabeceraGraf;
        w.findChild<QAction *>("mnuImprimir")->trigger();
        EXPECT_TRUE(presentacion);
        EXPECT_EQ(impresora.dialogos, 0);
        EXPECT_EQ(Lienzo::ImpresoraSistema().Trazos().size(), antes);
        EXPECT_EQ(w.Contenido().Dibujo.AltoCabeceraGraf, cabecera);
        Lienzo::ImpresoraSistema().GrabaTrazos(false);
        // Both times the window stays in the preview mode with its toolbar.
        EXPECT_TRUE(w.findChild<QAction *>("mnuModoPrev")->isChecked());
        EXPECT_TRUE(w.findChild<QAction *>("mnuToolbar")->isChecked());
    });
}

// The button narrows the parcel list to the marked ones and selects the one left. Letting it go
// restores the full list but keeps that parcel selected, and that is the selection handed back on
// closing.
TEST_F(FrmGraficas, SoloMarcadasOfreceLasParcelasMarcadasYAlSoltarloVuelvenTodas)
{
    // The marks are cleared first so that exactly the parcel named in the second statement is on
    // offer.
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0",
                "UPDATE D_PARCELAS SET MARCA = True WHERE CODPARCELA = '003-00096-01-00'"});
    Abre([&](frmGraficas &w) {
        auto *parcelas = w.findChild<QComboBox *>("cmbParcelas");
        const int todas = parcelas->count();
        ASSERT_GT(todas, 1);
        auto *boton = w.findChild<QAction *>("SoloMarcadas");
        boton->trigger();
        EXPECT_TRUE(boton->isChecked());
        ASSERT_EQ(parcelas->count(), 1);
        EXPECT_TRUE(parcelas->currentText().startsWith("Parcela Baeza 2"));
        EXPECT_EQ(Texto(w, "cmbTerminos"), "Baeza");
        boton->trigger();
        EXPECT_EQ(parcelas->count(), todas);
        EXPECT_TRUE(parcelas->currentText().startsWith("Parcela Baeza 2"));
    });
    EXPECT_FALSE(datos.SoloMarcadas);
    EXPECT_TRUE(datos.Parcela.startsWith("Parcela Baeza 2"));
}

// Follows one mark from the check box to the database, to the filtered list and back to unmarked.
TEST_F(FrmGraficas, MarcaParcelaMarcaLaParcelaElegidaYSoloMarcadasLaOfrece)
{
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = 0"});
    // MARCA of the parcel-campaign as another connection reads it.
    auto marca = [this](const QString &parcela) {
        // A second connection to the same file does not depend on what the window keeps in memory,
        // so the value it reads is the one really written.
        BDatos otra;
        EXPECT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
        Recordset rs = otra.AbreStatic(
            QStringLiteral("SELECT MARCA FROM D_PARCELAS WHERE CODPARCELA = ? AND ANIO = 2024"), {parcela});
        EXPECT_FALSE(rs.Eof());
        // 99 stands for a missing record. It is neither -1, read for a marked parcel, nor 0, read
        // for an unmarked one, so it cannot pass for either.
        return rs.Eof() ? 99 : rs.Field(QStringLiteral("MARCA")).toInt();
    };
    Abre([&](frmGraficas &w) {
        auto *casilla = w.findChild<QCheckBox *>("chkMarcaParcela");
        ASSERT_NE(casilla, nullptr);
        EXPECT_EQ(casilla->text(), "Marca Parcela");
        EXPECT_TRUE(casilla->isVisible());
        EligeQueEmpiece(w, "cmbParcelas", "Parcela Baeza 2");
        ASSERT_EQ(w.Seleccion().CodParcelaSel, "003-00096-01-00");
        EXPECT_TRUE(casilla->isEnabled());
        EXPECT_FALSE(casilla->isChecked());
        // A real mouse click is sent, so a disabled or covered box would fail here.
        QTest::mouseClick(casilla, Qt::LeftButton);
        EXPECT_TRUE(casilla->isChecked());
        EXPECT_EQ(marca("003-00096-01-00"), -1);
        // Another parcel shows its own mark; coming back shows the tick.
        EligeQueEmpiece(w, "cmbParcelas", "Parcela Baeza 1");
        EXPECT_FALSE(casilla->isChecked());
        EligeQueEmpiece(w, "cmbParcelas", "Parcela Baeza 2");
        EXPECT_TRUE(casilla->isChecked());
        auto *boton = w.findChild<QAction *>("SoloMarcadas");
        boton->trigger();
        auto *parcelas = w.findChild<QComboBox *>("cmbParcelas");
        ASSERT_EQ(parcelas->count(), 1);
        EXPECT_TRUE(parcelas->currentText().startsWith("Parcela Baeza 2"));
        EXPECT_TRUE(casilla->isChecked());
        // The filter is let go before the mark is removed, so the parcel is still in the list when
        // its box is clicked.
        boton->trigger();
        QTest::mouseClick(casilla, Qt::LeftButton);
        EXPECT_FALSE(casilla->isChecked());
        EXPECT_EQ(marca("003-00096-01-00"), 0);
    });
}

// Checks how the graph treats the window it was opened from, and what it does to keys before its
// controls see them. Letters arrive as capitals, while shortcuts with Ctrl and the scale titles
// are left as typed.
TEST_F(FrmGraficas, LasTeclasLleganEnMayusculasYLaVentanaDeTrabajoSeOcultaMientrasEstaActiva)
{
    // The working window that opens the graph.
    QWidget trabajo;
    trabajo.resize(300, 200);
    trabajo.show();
    // This window is not handed to Abre, yet the graph has to take it as its parent, so it must be
    // the active one when the graph opens. Activation comes from the window system and has to be
    // waited for.
    trabajo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&trabajo));
    Abre([&](frmGraficas &w) {
        EXPECT_EQ(w.parentWidget(), &trabajo);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_FALSE(trabajo.isVisible());
        EXPECT_TRUE(w.isVisible());

        // What a control of the window receives as typed text.
        struct Escucha : QObject {
            QString recibido;
            // Sees the key presses in the form in which they reach the control. It returns false,
            // so the event goes on as if nobody had listened. When the object is destroyed at the
            // end of the steps, Qt removes the filter.
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress)
                    recibido += static_cast<QKeyEvent *>(e)->text();
                return false;
            }
        } escucha;
        auto *combo = w.findChild<QComboBox *>("cmbDatos");
        combo->installEventFilter(&escucha);
        combo->setFocus();
        QTest::keyClicks(combo, "ab1");
        EXPECT_EQ(escucha.recibido, "AB1");
        // Ctrl shortcuts pass unchanged.
        escucha.recibido.clear();
        QTest::keyClick(combo, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(escucha.recibido, "q");

        // The scale titles are written as typed.
        w.findChild<QAction *>("mnuRotulaEsc")->trigger();
        auto *rotulo = w.findChild<QLineEdit *>("txtRotulo1");
        ASSERT_NE(rotulo, nullptr);
        ASSERT_TRUE(rotulo->isVisible());
        // The box is emptied first, so the comparison holds just the typed letters, with their
        // lower case intact.
        rotulo->clear();
        rotulo->setFocus();
        QTest::keyClicks(rotulo, "Capturas/m");
        EXPECT_EQ(rotulo->text(), "Capturas/m");
    });
    // Closing the graph leaves the working window to show itself again.
    EXPECT_FALSE(trabajo.isVisible());
}

// One picture, three ways out: files in two formats, a file name without a suffix, and the
// clipboard. The refused, failed and cancelled saves come after the good ones because the first of
// them needs an existing file.
TEST_F(FrmGraficas, LaImagenSeGuardaEnPngYBmpSeLeeDeNuevoYSeCopiaAlPortapapeles)
{
    DialogoArchivo::InstalaGuion();
    // The process number in the folder name keeps two test runs at the same time apart.
    const QString carpeta = QDir::temp().filePath(QStringLiteral("parvel_graf_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(carpeta);
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbMuestreos", "Plagas");
        Representa(w);
        struct Caso {
            QString nombre, escrito;
            QByteArray formato;
        };
        // A name without a suffix gets ".bmp", so "sin" is looked for as "sin.bmp". The format is
        // then asked of the file that was written, so a BMP stored under a PNG name would fail.
        const Caso casos[] = {{"g.png", "g.png", "png"}, {"g.bmp", "g.bmp", "bmp"}, {"sin", "sin.bmp", "bmp"}};
        for (const Caso &c : casos) {
            DialogoArchivo::RespondeRuta(QDir(carpeta).filePath(c.nombre));
            w.findChild<QAction *>("mnuBMP")->trigger();
            ASSERT_FALSE(DialogoArchivo::Llamadas().isEmpty());
            EXPECT_EQ(DialogoArchivo::Llamadas().last().titulo, "Guardar Gráfica como BMP ");
            EXPECT_EQ(DialogoArchivo::Llamadas().last().filtro, "Imágen (*.bmp)|*.bmp");
            const QString ruta = QDir(carpeta).filePath(c.escrito);
            QImageReader lector(ruta);
            EXPECT_EQ(lector.format(), c.formato) << c.nombre.toStdString();
            const QImage leida = lector.read();
            ASSERT_FALSE(leida.isNull()) << c.nombre.toStdString();
            EXPECT_EQ(leida.width(), w.width());
            EXPECT_GT(leida.height(), w.findChild<QLabel *>("pctTitulo")->height());
            EXPECT_TRUE(w.findChild<QAction *>("mnuToolbar")->isChecked());
            EXPECT_TRUE(w.findChild<QAction *>("mnuModoPrev")->isChecked());
        }
        // Replacing a file is asked first; No leaves it alone.
        const QString png = QDir(carpeta).filePath("g.png");
        // The file is cut to 3 bytes to mark it. If the save went ahead in spite of the No, the
        // size would be that of a whole picture again.
        QFile(png).resize(3);
        Mensajes::Responde(Mensajes::vbNo);
        DialogoArchivo::RespondeRuta(png);
        w.findChild<QAction *>("mnuBMP")->trigger();
        EXPECT_EQ(QFileInfo(png).size(), 3);
        // A folder that cannot be written says so.
        Mensajes::LimpiaGuion();
        // The folder "no" does not exist, so the file cannot be created, and the failure has to
        // reach the user as a message.
        DialogoArchivo::RespondeRuta(QDir(carpeta).filePath("no/existe.png"));
        w.findChild<QAction *>("mnuBMP")->trigger();
        ASSERT_FALSE(TextosMostrados().isEmpty());
        EXPECT_TRUE(TextosMostrados().last().startsWith("No se ha podido guardar la imagen"));
        // Cancelled: nothing written, the toolbar back.
        w.findChild<QAction *>("mnuBMP")->trigger();
        EXPECT_TRUE(w.findChild<QAction *>("mnuToolbar")->isChecked());

        // Emptied first, so an image left by another program or test cannot be taken for the copy.
        QGuiApplication::clipboard()->clear();
        w.findChild<QAction *>("mnuGrafCopy")->trigger();
        const QImage copiada = QGuiApplication::clipboard()->image();
        EXPECT_EQ(copiada.width(), w.width());
        // The header, the graph and its month band, cut from the window's
        // capture.
        const int arriba = w.findChild<QLabel *>("pctTitulo")->y();
        const int abajo = w.findChild<QWidget *>("pctGraf")->geometry().bottom();
        // bottom() is the last row inside the rectangle, so one is added for the height: rows 30
        // to 429 make 400.
        const QImage parte = CapturaFormulario(&w).copy(QRect(0, arriba, w.width(), abajo - arriba + 1));
        // Both sides are brought to one format because QImage counts two different formats as
        // unequal even when the colours agree.
        EXPECT_EQ(copiada.convertToFormat(QImage::Format_RGB32), parte.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(TextosMostrados().last(), "Gráfica copiada en portapapeles");
        EXPECT_FALSE(w.findChild<QAction *>("mnuToolbar")->isChecked());
    });
    QDir(carpeta).removeRecursively();
    DialogoArchivo::QuitaGuion();
}

// The months chosen in the dialog reach the graph when accepted, and the range cannot end before
// it starts. The cases share a window, so each finds the months that the previous one left.
TEST_F(FrmGraficas, LaSeleccionDeMesesRedibujaSoloAlAceptarYElMesFinalNoQuedaAntesDelInicial)
{
    Abre([&](frmGraficas &w) {
        auto *accion = w.findChild<QAction *>("mnuMeses");
        ASSERT_TRUE(accion->isEnabled());
        struct Caso {
            const char *pasos;
            short ini, fin;
        };
        // i<n> first month, f<n> last month, m<n> month button, then A accept, C cancel, Y whole year.
        const Caso casos[] = {{"i3f10A", 3, 10}, {"i5C", 3, 10}, {"f5i8A", 8, 8}, {"m6A", 6, 6}, {"Y", 1, 12}};
        // "i5C" is cancelled and keeps the 3 to 10 of the case before. "f5i8A" first sets the end
        // to 5, and then the start at 8 pulls the end up to 8. "m6A" sets both ends to 6. "Y" has
        // no accept after it, because the whole year button is enough by itself.
        for (const Caso &c : casos) {
            AlAbrir([&](QDialog *d) {
                EXPECT_EQ(d->windowTitle(), "  Selección Meses");
                EXPECT_TRUE(d->findChild<QPushButton *>("cmd_ano")->text().startsWith("Campaña("));
                const QString p = QString::fromUtf8(c.pasos);
                for (int k = 0; k < p.size(); ++k) {
                    const QChar o = p[k];
                    int n = 0;
                    // Gathers a number of one or more digits: for "f10" n becomes 1 and then 1 *
                    // 10 + 0 = 10. It stops on the last digit, and the outer loop moves on to the
                    // next letter.
                    while (k + 1 < p.size() && p[k + 1].isDigit())
                        n = n * 10 + p[++k].digitValue();
                    if (o == 'i')
                        d->findChild<QRadioButton *>(QStringLiteral("op_mes_ini%1").arg(n))->click();
                    else if (o == 'f')
                        d->findChild<QRadioButton *>(QStringLiteral("op_mes_fin%1").arg(n))->click();
                    else if (o == 'm')
                        d->findChild<QPushButton *>(QStringLiteral("cmd_mes%1").arg(n))->click();
                    else if (o == 'A')
                        d->findChild<QPushButton *>("cmd_Aceptar")->click();
                    else if (o == 'C')
                        d->findChild<QPushButton *>("cmd_Cancelar")->click();
                    else if (o == 'Y')
                        d->findChild<QPushButton *>("cmd_ano")->click();
                }
                // Just one case ends on month 8. The dialog has been accepted by then, but its
                // buttons can still be read while this handler runs.
                if (c.ini == 8) {
                    // The last month followed the later first month; earlier ones are disabled.
                    EXPECT_FALSE(d->findChild<QRadioButton *>("op_mes_fin7")->isEnabled());
                    EXPECT_TRUE(d->findChild<QRadioButton *>("op_mes_fin9")->isEnabled());
                }
                GuardaCaptura(*d, "frmMeses.png");
            });
            accion->trigger();
            EXPECT_EQ(w.Contenido().MesIni, c.ini) << c.pasos;
            EXPECT_EQ(w.Contenido().MesFin, c.fin) << c.pasos;
        }
    });
}

namespace {

// One edit of a curve in the curve editor: the fixture curve, the user's
// steps and what comes back.
struct EdicionCurva {
    const char *nombre;
    // May be empty, and then the case edits the common fixture curve as it is.
    std::function<void(Curva &)> prepara;
    // The steps have to end with a button that closes the dialog, since the editor's call does not
    // return before that.
    std::function<void(QDialog *)> pasos;
    // 1 for an accepted curve, 0 for a cancelled edit and 2 for a curve to be deleted.
    short resultado;
    // The place of the curve after the edit. It goes in as 2 in each case, so an 8 here means that
    // it was sent to the front.
    short posicion;
    // Looks at the curve that came back. It is empty for a deletion, where the curve no longer
    // matters.
    std::function<void(const Curva &)> comprueba;
};

QLineEdit *Caja(QDialog *d, const char *n)
{
    return d->findChild<QLineEdit *>(QString::fromUtf8(n));
}
void Pulsa(QDialog *d, const char *n)
{
    d->findChild<QPushButton *>(QString::fromUtf8(n))->click();
}
void EligeMuestra(QDialog *d, const char *n)
{
    // The samples of pattern, width and fill are actions, not push buttons, so they are triggered
    // and cannot go through Pulsa.
    d->findChild<QAction *>(QString::fromUtf8(n))->trigger();
}

} // namespace

// Calls the curve editor without a graph. The cases cover what an edit must keep, what a change of
// kind resets, which numbers the boxes accept and which results the caller has to tell apart.
TEST_F(FrmGraficas, ElEditorDeCurvasDevuelveLaCurvaEditadaSegunCadaEdicion)
{
    const QString inicio = Globales::FechaIniCamp + "/2024";
    // A curve accumulated from day 40 of the campaign. The two start fields agree: 31 days of
    // January and 9 of February make 40.
    const auto acumulada = [](Curva &c) {
        c.DiaIniAcum_C = 40;
        c.FechaIniAcum_C = "09/02/2024";
        c.Umbral_C = 5;
        c.Max_C = 300;
    };
    const EdicionCurva casos[] = {
        {"solo el color de una acumulada", acumulada,
         [](QDialog *d) {
             // Blue comes back as 0xFF0000, with the blue byte on top. The other checks show that
             // a change of colour does not reset the start day, the threshold, the scale or the
             // kind.
             DialogoArchivo::RespondeColor(QColor(0, 0, 255));
             Pulsa(d, "cmdLinea1");
             Pulsa(d, "cmdAceptar");
         },
         1, 2,
         [](const Curva &c) {
             EXPECT_EQ(c.Color_C, 0xFF0000);
             EXPECT_EQ(c.Max_C, 300);
             EXPECT_EQ(c.DiaIniAcum_C, 40);
             EXPECT_EQ(c.FechaIniAcum_C, "09/02/2024");
             EXPECT_EQ(c.Umbral_C, 5);
             EXPECT_EQ(c.TipoGraf_C, 1);
         }},
        {"acumulada elegida", nullptr,
         [](QDialog *d) {
             // Turning a plain curve into an accumulated one offers a threshold of 0 and starts it
             // on the first day of the campaign. Its scale goes from 50 to 1000 and its kind from
             // 1 to 0. The threshold is typed with a decimal comma.
             d->findChild<QRadioButton *>("optUmbral1")->click();
             EXPECT_EQ(Caja(d, "txtUmbral")->text(), "0");
             Caja(d, "txtUmbral")->setText("5,5");
             Pulsa(d, "cmdAceptar");
         },
         1, 2,
         [&](const Curva &c) {
             EXPECT_EQ(c.Umbral_C, 5.5f);
             EXPECT_EQ(c.DiaIniAcum_C, 1);
             EXPECT_EQ(c.FechaIniAcum_C, inicio);
             EXPECT_EQ(c.Max_C, 1000);
             EXPECT_EQ(c.TipoGraf_C, 0);
         }},
        {"umbral -100 con punto", acumulada,
         [](QDialog *d) {
             // A point works as the decimal separator too, and the sign is kept.
             Caja(d, "txtUmbral")->setText("-100.0");
             Pulsa(d, "cmdAceptar");
         },
         1, 2, [](const Curva &c) { EXPECT_EQ(c.Umbral_C, -100); }},
        {"Escape en el umbral", acumulada,
         [&](QDialog *d) {
             // Escape in the threshold box drops the whole accumulation start: the threshold
             // returns to 0 and the date to the first day, not to the 09/02/2024 that the curve
             // came with.
             QTest::keyClick(Caja(d, "txtUmbral"), Qt::Key_Escape);
             EXPECT_EQ(Caja(d, "txtDiaIniAc")->text(), inicio);
             Pulsa(d, "cmdAceptar");
         },
         1, 2,
         [&](const Curva &c) {
             EXPECT_EQ(c.Umbral_C, 0);
             EXPECT_EQ(c.DiaIniAcum_C, 1);
             EXPECT_EQ(c.FechaIniAcum_C, inicio);
         }},
        {"curva valores", acumulada,
         [](QDialog *d) {
             // Going back to plain values has to clear the three accumulation fields, with day 0
             // and an empty date meaning no accumulation.
             d->findChild<QRadioButton *>("optUmbral0")->click();
             Pulsa(d, "cmdAceptar");
         },
         1, 2,
         [](const Curva &c) {
             EXPECT_EQ(c.Umbral_C, 0);
             EXPECT_EQ(c.DiaIniAcum_C, 0);
             EXPECT_TRUE(c.FechaIniAcum_C.isEmpty());
         }},
        {"grueso sin trazo y barra a la derecha", nullptr,
         [](QDialog *d) {
             // A dashed pattern is picked first and the thickest line after it. The width wins:
             // the pattern button is disabled and the curve comes back with pattern 0.
             EligeMuestra(d, "pctTrama2");
             EligeMuestra(d, "pctGrosor3");
             EXPECT_FALSE(d->findChild<QToolButton *>("cmdLinea3")->isEnabled());
             d->findChild<QComboBox *>("cmbPosicion")->setCurrentIndex(4);
             // The signal is sent by hand because setCurrentIndex does not count as a user's
             // choice. Entry 4 of the combo comes back as position 2.
             emit d->findChild<QComboBox *>("cmbPosicion")->activated(4);
             EligeMuestra(d, "pctRelleno6");
             Caja(d, "txtLeyenda")->setText("Nueva");
             // Sends the curve to the last place, so the position goes from 2 to 8, the number of
             // curves given in the call.
             Pulsa(d, "cmdAlFrente");
             Pulsa(d, "cmdAceptar");
         },
         1, 8,
         [](const Curva &c) {
             EXPECT_EQ(c.Grosor_C, 3);
             EXPECT_EQ(c.Trazo_C, 0);
             EXPECT_EQ(c.Posic_C, 2);
             EXPECT_EQ(c.Relleno_C, 6);
             EXPECT_EQ(c.Leyend_C, "Nueva");
         }},
        {"máximo igual al mínimo", nullptr,
         [](QDialog *d) {
             // An equal maximum and minimum leave no range to draw in, so the dialog stays open
             // with a message. An empty maximum gets a message of its own. After cancelling, the
             // curve still has its 50.
             Caja(d, "txtEscala1")->setText("100");
             Caja(d, "txtEscala2")->setText("100");
             Pulsa(d, "cmdAceptar");
             ASSERT_TRUE(d->isVisible());
             EXPECT_EQ(Mensajes::Mostrados().last().texto, LeeLiteral("ESCALAERR02"));
             Caja(d, "txtEscala1")->clear();
             Pulsa(d, "cmdAceptar");
             EXPECT_EQ(Mensajes::Mostrados().last().texto, LeeLiteral("ESCALAERR01"));
             Pulsa(d, "cmdCancelar");
         },
         0, 2, [](const Curva &c) { EXPECT_EQ(c.Max_C, 50); }},
        {"borrar sin máximo", nullptr,
         [](QDialog *d) {
             // An empty maximum stops an acceptance but must not stop a deletion, so this ends
             // with result 2 and no question of scale.
             Caja(d, "txtEscala1")->clear();
             Pulsa(d, "cmdEliminar");
         },
         2, 2, nullptr},
    };
    DialogoArchivo::InstalaGuion();
    for (const EdicionCurva &e : casos) {
        // A new curve for each case, so an edit in one cannot reach the next. Its scale of 0 to 50
        // is what an untouched curve has to bring back.
        Curva c;
        c.TipoGraf_C = 1;
        c.Año_C = 2024;
        c.Grosor_C = 1;
        c.Max_C = 50;
        c.Min_C = 0;
        c.Leyend_C = "Plagas";
        if (e.prepara)
            e.prepara(c);
        bool visto = false;
        AlAbrir([&](QDialog *d) {
            visto = true;
            EXPECT_EQ(d->windowTitle(), "Edición de Curvas");
            GuardaCaptura(*d, "frmCurva.png");
            e.pasos(d);
        });
        short p = 2;
        // The call returns once the steps have closed the dialog. The curve and p are changed in
        // place, so both are read after it.
        EXPECT_EQ(Ventanas().EdicionCurva(bd, c, p, 8), e.resultado) << e.nombre;
        EXPECT_TRUE(visto) << e.nombre;
        EXPECT_EQ(p, e.posicion) << e.nombre;
        if (e.comprueba) {
            SCOPED_TRACE(e.nombre);
            e.comprueba(c);
        }
    }
    DialogoArchivo::QuitaGuion();
    // Kinds 7 and above 10 are refused before the dialog.
    for (short tipo : {7, 12}) {
        Curva c;
        // 7 is the kind that the phenology bands have, and 12 lies beyond the editable range. No
        // handler is set, because the dialog must not open for them.
        c.TipoGraf_C = tipo;
        short p = 1;
        EXPECT_EQ(Ventanas().EdicionCurva(bd, c, p, 1), 0);
        EXPECT_EQ(Mensajes::Mostrados().last().texto, "La curva seleccionada no es editable");
    }
}

// The same editor, now reached from the legend of a graph with two equal pest curves. The new name
// serves to follow one of them through the move and the deletion.
TEST_F(FrmGraficas, UnClicEnLaLeyendaEditaLaCurvaYBorrarlaLaQuitaDeLaGrafica)
{
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbMuestreos", "Plagas");
        Representa(w);
        Representa(w);
        ASSERT_EQ(w.Contenido().Curvas.size(), 2u);
        // Legend entries are numbered from 1, so this one belongs to Curvas[0].
        auto *entrada = w.findChild<QLabel *>("pctLeyCurv1");
        ASSERT_NE(entrada, nullptr);
        EXPECT_EQ(entrada->toolTip(), "Clic aquí para editar curvas");
        AlAbrir([](QDialog *d) {
            Caja(d, "txtLeyenda")->setText("Primera");
            Pulsa(d, "cmdAlFrente");
            Pulsa(d, "cmdAceptar");
        });
        QTest::mouseClick(entrada, Qt::LeftButton);
        ASSERT_EQ(w.Contenido().Curvas.size(), 2u);
        // Brought to the front, the curve is drawn last and so has moved from index 0 to index 1.
        EXPECT_EQ(w.Contenido().Curvas[1].Leyend_C, "Primera");
        AlAbrir([](QDialog *d) { Pulsa(d, "cmdEliminar"); });
        QTest::mouseClick(w.findChild<QLabel *>("pctLeyCurv2"), Qt::LeftButton);
        ASSERT_EQ(w.Contenido().Curvas.size(), 1u);
        EXPECT_NE(w.Contenido().Curvas[0].Leyend_C, "Primera");
        // With one curve left, the second entry has to be gone and not just empty, or a click on
        // it would point at no curve.
        EXPECT_EQ(w.findChild<QLabel *>("pctLeyCurv2"), nullptr);
    });
}

// Goes through the three panels that change a graph already drawn. Both the scale and the
// operations panel need something to work on, so they are first asked for on an empty graph.
TEST_F(FrmGraficas, LosPanelesDeRotulosEscalaDeGrupoYOperacionesCambianLaGraficaDibujada)
{
    Abre([&](frmGraficas &w) {
        // Nothing drawn: both panels say so and stay hidden.
        w.findChild<QAction *>("mnuCambioEscGrupo")->trigger();
        w.findChild<QAction *>("mnuLeyOpc")->trigger();
        EXPECT_EQ(TextosMostrados(), (QStringList{"No hay curvas representadas", "No hay operaciones representadas"}));
        EXPECT_FALSE(w.findChild<QFrame *>("fraCambioEsc")->isVisible());

        Elige(w, "cmbMuestreos", "Plagas");
        Representa(w);
        Representa(w);
        Elige(w, "cmbTipoDatos", "OPERACIONES");
        Elige(w, "cmbOpc", "Abonado");
        Representa(w);
        Elige(w, "cmbOpc", "Insecticidas, acaricidas");
        Representa(w);
        ASSERT_EQ(w.Contenido().SeriesOpc.size(), 2u);
        // The key of the second series is kept to recognise it later, when it will have moved to
        // the first place.
        const QString segunda = w.Contenido().SeriesOpc[1].Clave;

        // Scale titles: an empty one hides its label; position 2 ends at the right edge.
        w.findChild<QAction *>("mnuRotulaEsc")->trigger();
        auto *rotulos = w.findChild<QFrame *>("fraRotulos");
        ASSERT_TRUE(rotulos->isVisible());
        GuardaCaptura(w, "frmgraficas_rotulos.png");
        w.findChild<QLineEdit *>("txtRotulo2")->setText("Capturas");
        w.findChild<QLineEdit *>("txtRotulo3")->setText("ºC");
        rotulos->findChild<QPushButton *>("cmdAceptar")->click();
        EXPECT_FALSE(rotulos->isVisible());
        auto *l2 = w.findChild<QLabel *>("lblEscala2");
        EXPECT_TRUE(l2->isVisible());
        EXPECT_EQ(l2->text(), "   Capturas");
        // right() is the last column inside the label, so one more gives the edge, which has to
        // coincide with the width of the graph.
        EXPECT_EQ(l2->geometry().right() + 1, w.findChild<QWidget *>("pctGraf")->width());
        EXPECT_FALSE(w.findChild<QLabel *>("lblEscala1")->isVisible());
        EXPECT_TRUE(w.findChild<QLabel *>("lblEscala3")->isVisible());

        // Group scales: the two curves of maximum 100 become 250.
        w.findChild<QAction *>("mnuCambioEscGrupo")->trigger();
        auto *grupos = w.findChild<QComboBox *>("icmbEscalas");
        // The combo lists the different scales, not the curves: two curves from 0 to 100 share one
        // entry and will change together.
        ASSERT_EQ(grupos->count(), 1);
        EXPECT_EQ(grupos->itemText(0), "0 - 100");
        GuardaCaptura(w, "frmgraficas_escalagrupo.png");
        // The maximum takes digits and one separator only; a maximum not
        // above the minimum is refused with the curve editor's message.
        auto *nuevoMax = w.findChild<QLineEdit *>("txtNewEscala1");
        auto *nuevoMin = w.findChild<QLineEdit *>("txtNewEscala2");
        nuevoMax->setFocus();
        // The letter and the minus sign are dropped as they are typed, so "2a5-0" leaves 250. With
        // 300 as the minimum, that maximum is refused and both curves stay at 100.
        QTest::keyClicks(nuevoMax, "2a5-0");
        EXPECT_EQ(nuevoMax->text(), "250");
        QTest::keyClicks(nuevoMin, "300");
        Mensajes::LimpiaGuion();
        w.findChild<QPushButton *>("cmdEscAceptar")->click();
        EXPECT_EQ(TextosMostrados(), QStringList{"El valor máximo de la escala debe ser mayor que el mínimo."});
        for (const Curva &c : w.Contenido().Curvas)
            EXPECT_EQ(c.Max_C, 100);
        // Asking for the panel again starts it afresh. If the 300 were still in the minimum box,
        // 250 would be refused a second time.
        w.findChild<QAction *>("mnuCambioEscGrupo")->trigger();
        w.findChild<QLineEdit *>("txtNewEscala1")->setText("250");
        w.findChild<QPushButton *>("cmdEscAceptar")->click();
        for (const Curva &c : w.Contenido().Curvas)
            EXPECT_EQ(c.Max_C, 250);

        // Series: clearing the first removes it and its icons; the menus wait meanwhile.
        const short iconos = w.Contenido().NumIconos;
        w.findChild<QAction *>("mnuLeyOpc")->trigger();
        auto *lista = w.findChild<QListWidget *>("lstLeyOpc");
        ASSERT_EQ(lista->count(), 2);
        EXPECT_TRUE(lista->item(0)->isSelected());
        EXPECT_TRUE(lista->item(0)->text().contains("Baeza"));
        EXPECT_FALSE(w.findChild<QMenuBar *>()->isEnabled());
        GuardaCaptura(w, "frmgraficas_operaciones.png");
        // Accepting with both series still selected must change nothing, so the icon count is
        // compared before one is taken out.
        w.findChild<QPushButton *>("cmdAceptLO")->click();
        EXPECT_EQ(w.Contenido().NumIconos, iconos);
        w.findChild<QAction *>("mnuLeyOpc")->trigger();
        // A series that is not selected on acceptance is the one removed.
        lista->item(0)->setSelected(false);
        w.findChild<QPushButton *>("cmdAceptLO")->click();
        EXPECT_TRUE(w.findChild<QMenuBar *>()->isEnabled());
        ASSERT_EQ(w.Contenido().SeriesOpc.size(), 1u);
        EXPECT_EQ(w.Contenido().SeriesOpc[0].Clave, segunda);
        EXPECT_LT(w.Contenido().NumIconos, iconos);
        // Icons and series numbers both count from 1. The second series is now the first, so the
        // icons left have to carry 1, or they would point past the end of the list.
        for (int i = 1; i <= w.Contenido().NumIconos; ++i)
            EXPECT_EQ(w.Contenido().Iconos[size_t(i)].SerieIcono, 1);
    });
}

// Three visits to the same icon check that its picture, row and text are taken on acceptance, and
// that a file which is not a picture, or no longer exists, ends in the default.
TEST_F(FrmGraficas, UnClicEnUnIconoLoEditaYSoloUnaImagenValidaSeTomaComoIcono)
{
    DialogoArchivo::InstalaGuion();
    const QString carpeta = QDir::temp().filePath(QStringLiteral("parvel_icono_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(carpeta);
    const QString falsa = QDir(carpeta).filePath("falso.ico");
    {
        // The block closes the file, so its contents are on disk before the dialog tries to read
        // them.
        QFile f(falsa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una imagen");
    }
    const QString buena = QDir(carpeta).filePath("bueno.png");
    QImage(8, 8, QImage::Format_RGB32).save(buena);
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbTipoDatos", "OPERACIONES");
        Elige(w, "cmbOpc", "Abonado");
        Representa(w);
        ASSERT_GE(w.Contenido().NumIconos, 1);
        auto *grafica = w.findChild<QWidget *>("pctGraf");
        const auto clic = [&] {
            // The place of the icon is asked for at each click, because an accepted edit may have
            // moved it to another row.
            QTest::mouseClick(grafica, Qt::LeftButton, {}, w.Contenido().Iconos[1].Rect.center().toPoint());
        };
        // A file that is no picture is refused; a cancelled choice keeps the default.
        AlAbrir([&](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), "Edición Icono de Operación");
            // The combo lists the rows from the top down, row 10 at index 0, so row and index add
            // up to 10. Choosing index 5 further on gives row 5.
            EXPECT_EQ(d->findChild<QComboBox *>("cmbPosicion")->currentIndex(), 10 - w.Contenido().Iconos[1].FilaIcono);
            DialogoArchivo::RespondeRuta(falsa);
            d->findChild<QPushButton *>("cmdCambioIco")->click();
            EXPECT_EQ(TextosMostrados().last(), "Imagen no válida");
            ASSERT_FALSE(DialogoArchivo::Llamadas().isEmpty());
            EXPECT_EQ(DialogoArchivo::Llamadas().last().titulo, "Seleccionar Icono ");
            EXPECT_EQ(DialogoArchivo::Llamadas().last().filtro, "Iconos (*.ICO)|*.ICO");
            // No answer is waiting for this second press, so the file dialog counts as cancelled
            // and the icon keeps "~DEF", the mark of the default picture.
            d->findChild<QPushButton *>("cmdCambioIco")->click();
            d->findChild<QRadioButton *>("optIcoPosicion1")->click();
            d->findChild<QLineEdit *>("txtIcoText")->setText("Abono de fondo");
            d->findChild<QComboBox *>("cmbPosicion")->setCurrentIndex(5);
            GuardaCaptura(*d, "frmGOpc.png");
            d->findChild<QPushButton *>("cmdAceptar")->click();
        });
        clic();
        const IconoOperacion &ic = w.Contenido().Iconos[1];
        EXPECT_EQ(ic.RutaIcono, "~DEF");
        EXPECT_EQ(ic.FilaIcono, 5);
        EXPECT_EQ(ic.PosTextoIcono, 1);
        EXPECT_EQ(ic.TextoIcono, "Abono de fondo");
        // A click on the bare graph changes the mode, but one on an icon must just open its
        // editor.
        EXPECT_TRUE(w.findChild<QAction *>("mnuModoTrabaja")->isChecked());
        // A real picture is kept; a stale one comes back as the default; cancel changes nothing.
        AlAbrir([&](QDialog *d) {
            DialogoArchivo::RespondeRuta(buena);
            d->findChild<QPushButton *>("cmdCambioIco")->click();
            d->findChild<QPushButton *>("cmdAceptar")->click();
        });
        clic();
        EXPECT_EQ(w.Contenido().Iconos[1].RutaIcono, buena);
        // The file disappears while the icon still names it. Cancelling leaves both the name and
        // row 5 alone, although index 0 was chosen, and it is the next acceptance that turns the
        // name into the default.
        QFile::remove(buena);
        AlAbrir([&](QDialog *d) {
            d->findChild<QComboBox *>("cmbPosicion")->setCurrentIndex(0);
            d->findChild<QPushButton *>("cmdCancelar")->click();
        });
        clic();
        EXPECT_EQ(w.Contenido().Iconos[1].RutaIcono, buena);
        EXPECT_EQ(w.Contenido().Iconos[1].FilaIcono, 5);
        AlAbrir([&](QDialog *d) { d->findChild<QPushButton *>("cmdAceptar")->click(); });
        clic();
        EXPECT_EQ(w.Contenido().Iconos[1].RutaIcono, "~DEF");
    });
    QDir(carpeta).removeRecursively();
    DialogoArchivo::QuitaGuion();
}

// "Control de Prays" on the olive example: the pest data, the station's
// temperatures and the treatments of the parcel, then the graph in preview
// with the set's header; the legend flags and the selection as they were.
TEST_F(FrmGraficas, UnaTomaDeDecisionesDibujaSuConjuntoYSuCabecera)
{
    // Adds to the set operations without records and samplings that cannot be drawn, so that the
    // test shows how a set copes with parts it has to leave out.
    EnAuxiliar({"INSERT INTO X_DECISIONES VALUES ('Control de Prays', 4, 'OPC', Null, Null, 'PODA')",
                "INSERT INTO X_DECISIONES VALUES ('Control de Prays', 5, 'OPC', Null, Null, 'RECOLEC')",
                "INSERT INTO X_DECISIONES VALUES ('Control de Prays', 6, 'OPC', Null, Null, 'RIEGO')",
                // A datum the pest type does not list and a type the crop lacks
                // draw nothing.
                "INSERT INTO X_DECISIONES VALUES ('Control de Prays', 7, 'MUESTREO', 0, 2, '000000000001')",
                "INSERT INTO X_DECISIONES VALUES ('Control de Prays', 8, 'MUESTREO', 0, 99, '1')"});
    // The parcels of Baeza take the example's station.
    EnParcelas({"DELETE FROM D_OPC WHERE TIPOMUESTREO = 'RECOLEC'",
                "UPDATE D_PARCELAS SET DATO17 = 'Jaén (ejemplo)' WHERE CODTERMINO = '009'"});
    Abre([&](frmGraficas &w) {
        auto *tipo = w.findChild<QComboBox *>("cmbTipoDatos");
        auto *modelo = qobject_cast<QStandardItemModel *>(tipo->model());
        ASSERT_NE(modelo, nullptr);
        EXPECT_TRUE(modelo->item(1)->isEnabled());
        EXPECT_TRUE(w.findChild<QRadioButton *>("optTipo2")->isEnabled());
        // Remembered because drawing a set must bring the selection back to this same parcel.
        const QString parcela = Texto(w, "cmbParcelas");
        const auto flags = Globales::OpcionesGraf.OpcLeyendaGraf;
        // The option button and the combo show the same choice, so pressing one has to move the
        // other.
        w.findChild<QRadioButton *>("optTipo2")->click();
        EXPECT_EQ(Texto(w, "cmbTipoDatos"), "TOMA DECISIONES");
        EXPECT_TRUE(w.findChild<QWidget *>("fraSelTipo5")->isVisible());
        auto *decisiones = w.findChild<QComboBox *>("cmbDecisiones");
        ASSERT_EQ(decisiones->count(), 2);
        EXPECT_EQ(decisiones->currentText(), "Control de Prays");
        GuardaCaptura(w, "frmgraficas_decisiones_selector.png");
        Representa(w);

        // Each curve becomes a line with its type, sampling code, campaign and legend, so that one
        // comparison covers them and a failure prints the whole list.
        QStringList curvas;
        for (const Curva &c : w.Contenido().Curvas)
            curvas << QStringLiteral("%1 %2 %3 %4").arg(c.TipoDat_C).arg(c.CodMuestr_C).arg(c.Año_C).arg(c.Leyend_C);
        // Two pest curves and three temperatures. The two samplings added above would make seven
        // if they were drawn.
        EXPECT_EQ(curvas.size(), 5) << curvas.join(" | ").toStdString();
        ASSERT_GE(curvas.size(), 3);
        EXPECT_TRUE(curvas[0].startsWith("3 P 2024 Prays")) << curvas[0].toStdString();
        EXPECT_TRUE(curvas[1].startsWith("3 P 2024 ")) << curvas[1].toStdString();
        EXPECT_EQ(curvas.mid(2), (QStringList{"4 TempMax 2024 Jaén (ejemplo) 2024 Temperatura máxima (ºC)",
                                              "4 TempMin 2024 Jaén (ejemplo) 2024 Temperatura mínima (ºC)",
                                              "4 tempmed 2024 Jaén (ejemplo) 2024 Temperatura media (ºC)"}));
        ASSERT_EQ(w.Contenido().SeriesOpc.size(), 1u);
        EXPECT_EQ(w.Contenido().SeriesOpc[0].TipoOpc, "TRATFA0");
        // Pruning and watering have no records; the harvest is passed over.
        EXPECT_EQ(TextosMostrados(), QStringList{"No hay opreaciones de Poda, Riego, "});
        const auto &cab = w.Contenido().Cabeceras;
        EXPECT_EQ(cab[0].Tex, "Toma Decisiones Control de Prays   Olivo");
        EXPECT_EQ(cab[1].Tex, "   Parcela: Parcela Baeza 1   Variedad: Picual");
        EXPECT_EQ(cab[2].Tex, "Baeza   Parc: " + parcela + "   Campaña: 2024");
        EXPECT_TRUE(cab[0].Fuent.Negrita_F);
        EXPECT_EQ(w.Contenido().MesIni, 1);
        EXPECT_EQ(w.Contenido().MesFin, 12);
        EXPECT_EQ(Globales::OpcionesGraf.OpcLeyendaGraf, flags);
        // The mark that a set is being drawn has to be off again, or later drawings would be taken
        // as part of the set.
        EXPECT_FALSE(w.Contenido().ModoDecision);
        EXPECT_FALSE(w.findChild<QFrame *>("fraParcela")->isVisible());
        EXPECT_TRUE(w.findChild<QAction *>("mnuModoPrev")->isChecked());
        EXPECT_TRUE(w.findChild<QFrame *>("pctLeyenda")->isVisible());
        EXPECT_EQ(Texto(w, "cmbTipoDatos"), "TOMA DECISIONES");
        EXPECT_EQ(Texto(w, "cmbAños"), "2024");
        EXPECT_EQ(Texto(w, "cmbParcelas"), parcela);
        QCoreApplication::processEvents();
        GuardaCaptura(w, "frmgraficas_decisiones.png");
        Mensajes::LimpiaGuion();

        // The phenology of this campaign and of the one before, marked with
        // its campaign: the graph is cleared first, the campaign comes back
        // after the earlier one.
        w.findChild<QAction *>("mnuModoTrabaja")->trigger();
        Elige(w, "cmbDecisiones", "Seguimiento fenológico");
        Representa(w);
        const auto &c = w.Contenido().Curvas;
        // Eleven states for each of two campaigns make 22. Nothing is left of the five curves
        // before, which shows that the graph was cleared.
        ASSERT_EQ(c.size(), 22u);
        EXPECT_TRUE(w.Contenido().SeriesOpc.empty());
        for (size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(c[i].CodMuestr_C, "F");
            // The numbering starts again with the second campaign: index 10 is state 11, and index
            // 11 is state 1 of 2023.
            EXPECT_EQ(c[i].NoDato_C, short(i % 11 + 1));
            EXPECT_EQ(c[i].Año_C, i < 11 ? 2024 : 2023);
            EXPECT_EQ(c[i].Leyend_C.endsWith(" *CAMPAÑA:2023"), i >= 11) << c[i].Leyend_C.toStdString();
        }
        EXPECT_EQ(w.Contenido().Cabeceras[0].Tex, "Toma Decisiones Seguimiento fenológico   Olivo");
        EXPECT_EQ(Texto(w, "cmbAños"), "2024");
        EXPECT_EQ(Texto(w, "cmbParcelas"), parcela);
        EXPECT_TRUE(TextosMostrados().isEmpty());
        // 22 curves with three entries in view leave 19 as the last position of the bar.
        EXPECT_EQ(w.findChild<QScrollBar *>("vsc1")->maximum(), 19);
    });
}

// Chart files through the window's commands and the scripted file dialogs:
// a saved graph comes back whole after clearing; a cut, empty or foreign
// file is refused with a message and leaves the graph as it was; a
// cancelled dialog writes and changes nothing.
TEST_F(FrmGraficas, LasGraficasSeGuardanYSeAbrenYUnFicheroDanadoNoTocaLaGrafica)
{
    DialogoArchivo::InstalaGuion();
    const QString ruta = QDir(Carpeta()).filePath("prueba.GRP");
    // Puts what a chart file has to preserve into text lines: curves, series, months, file name
    // and one scale title. Two states can then be compared as a whole, and a failure shows the
    // line that differs.
    const auto estado = [](frmGraficas &w) {
        const Grafica &g = w.Contenido();
        QStringList t;
        for (const Curva &c : g.Curvas)
            t << QStringLiteral("curva %1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(c.TipoDat_C)
                     .arg(c.CodMuestr_C)
                     .arg(c.NoDato_C)
                     .arg(c.CodParc_C)
                     .arg(c.Año_C)
                     .arg(c.Color_C)
                     .arg(c.Max_C)
                     .arg(c.Leyend_C);
        for (const SerieOperaciones &s : g.SeriesOpc)
            t << QStringLiteral("serie %1 %2 %3").arg(s.Clave, s.TipoOpc).arg(s.FilaGraf);
        t << QStringLiteral("meses %1 %2 %3").arg(g.MesIni).arg(g.MesFin).arg(g.NomFichGrafica);
        t << QStringLiteral("rótulo ") + g.Dibujo.RotulosEscala[1];
        return t;
    };
    Abre([&](frmGraficas &w) {
        Elige(w, "cmbMuestreos", "Plagas");
        EligeQueEmpiece(w, "cmbDatos", "Prays");
        Representa(w);
        Elige(w, "cmbTipoDatos", "CLIMÁTICOS");
        Elige(w, "cmbAñoEstac", "2024");
        Elige(w, "cmbDClima", "Temperatura máxima (ºC)");
        Representa(w);
        Elige(w, "cmbTipoDatos", "OPERACIONES");
        Elige(w, "cmbOpc", "Abonado");
        Representa(w);
        w.findChild<QAction *>("mnuRotulaEsc")->trigger();
        // The quotation marks inside the title have to survive the file, where the texts
        // themselves stand between quotation marks.
        w.findChild<QLineEdit *>("txtRotulo1")->setText("Órganos \"atacados\"");
        w.findChild<QFrame *>("fraRotulos")->findChild<QPushButton *>("cmdAceptar")->click();
        ASSERT_EQ(w.Contenido().Curvas.size(), 2u);
        ASSERT_EQ(w.Contenido().SeriesOpc.size(), 1u);

        DialogoArchivo::RespondeRuta(ruta);
        w.findChild<QAction *>("SaveG")->trigger();
        ASSERT_TRUE(QFileInfo::exists(ruta));
        EXPECT_EQ(w.Contenido().NomFichGrafica, "prueba.GRP");
        ASSERT_FALSE(DialogoArchivo::Llamadas().isEmpty());
        EXPECT_EQ(DialogoArchivo::Llamadas().last().titulo, "Guardar Gráfica ");
        // Taken after saving, because saving sets the file name and that name is part of the
        // state.
        const QStringList guardado = estado(w);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes are kept to put the file back after the cancelled save and to make the cut
        // one.
        const QByteArray bytes = f.readAll();
        f.close();
        EXPECT_TRUE(bytes.startsWith("\"ver09\"\r\n"));

        // Cancelled: nothing written, nothing changed.
        QFile::remove(ruta);
        // The file has just been removed and no answer is set, so if it existed afterwards, the
        // cancelled save would have written it.
        w.findChild<QAction *>("mnuSave")->trigger();
        EXPECT_FALSE(QFileInfo::exists(ruta));
        EXPECT_EQ(estado(w), guardado);
        QFile g(ruta);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
        g.close();

        // Cleared, then read back whole and drawn in preview.
        Mensajes::Responde(Mensajes::vbOK);
        w.findChild<QAction *>("mnuBorrar")->trigger();
        EXPECT_TRUE(w.Contenido().Curvas.empty());
        // Goes to the working mode first, so the preview found after loading is due to the load
        // itself.
        w.findChild<QAction *>("mnuModoTrabaja")->trigger();
        DialogoArchivo::RespondeRuta(ruta);
        w.findChild<QAction *>("LoadG")->trigger();
        EXPECT_EQ(estado(w), guardado);
        EXPECT_EQ(DialogoArchivo::Llamadas().last().titulo, "Abrir Gráfica ");
        EXPECT_TRUE(w.findChild<QAction *>("mnuModoPrev")->isChecked());
        EXPECT_TRUE(w.findChild<QLabel *>("pctLeyenda2")->isVisible());
        Mensajes::LimpiaGuion();

        struct Danado {
            const char *nombre;
            QByteArray contenido;
        };
        // Half of the good file, no bytes at all, and the start of a picture. The length of 16 is
        // given because the text has zero bytes after the eighth, where a plain conversion would
        // stop.
        const Danado danados[] = {
            {"cortada.GRP", bytes.left(bytes.size() / 2)},
            {"vacia.GRP", QByteArray()},
            {"ajena.GRP", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        };
        // The picture is compared too, so a refused file may not even leave the graph partly
        // redrawn.
        const QImage antes = w.ImagenGrafica();
        for (const Danado &d : danados) {
            const QString r = QDir(Carpeta()).filePath(QString::fromLatin1(d.nombre));
            QFile h(r);
            ASSERT_TRUE(h.open(QIODevice::WriteOnly));
            h.write(d.contenido);
            h.close();
            Mensajes::LimpiaGuion();
            DialogoArchivo::RespondeRuta(r);
            w.findChild<QAction *>("mnuLoad")->trigger();
            ASSERT_EQ(Mensajes::Mostrados().size(), 1) << d.nombre;
            // The mask keeps the part of the style that holds the icon and drops the buttons, so
            // the check is about a warning and not about how it is closed.
            EXPECT_EQ(Mensajes::Mostrados()[0].estilo & 0xF0, Mensajes::vbExclamation) << d.nombre;
            EXPECT_EQ(estado(w), guardado) << d.nombre;
            EXPECT_EQ(w.ImagenGrafica(), antes) << d.nombre;
        }
        // A cancelled open changes nothing and says nothing.
        Mensajes::LimpiaGuion();
        w.findChild<QAction *>("mnuLoad")->trigger();
        EXPECT_TRUE(TextosMostrados().isEmpty());
        EXPECT_EQ(estado(w), guardado);
    });
    DialogoArchivo::QuitaGuion();
}

// Printing needs the print layout, decision sets the crop's decisions:
// without them their commands are disabled.
TEST_F(FrmGraficas, SinPresentacionNiDecisionesSusMandosEstanDesactivados)
{
    // Both changes are made before the window opens. Emptying the registry entry takes away the
    // print layout, and deleting the rows leaves the crop without decision sets.
    Ventanas().PresentacionImpresion.Vaciar();
    EnAuxiliar({"DELETE FROM B_DECISIONES"});
    Abre([](frmGraficas &w) {
        EXPECT_FALSE(w.findChild<QAction *>("mnuImprimir")->isEnabled());
        EXPECT_FALSE(w.findChild<QAction *>("Imprimir")->isEnabled());
        auto *modelo = qobject_cast<QStandardItemModel *>(w.findChild<QComboBox *>("cmbTipoDatos")->model());
        ASSERT_NE(modelo, nullptr);
        // Item 1 is the decisions entry of the data type combo. It stays in the list but cannot be
        // chosen, and so does its option button.
        EXPECT_FALSE(modelo->item(1)->isEnabled());
        EXPECT_FALSE(w.findChild<QRadioButton *>("optTipo2")->isEnabled());
        EXPECT_EQ(w.findChild<QComboBox *>("cmbDecisiones")->count(), 0);
    });
}
