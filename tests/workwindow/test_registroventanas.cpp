// Every window of the registry, opened as the program opens it, on the
// olive example and a 1366x900 screen (the offscreen platform is given
// that screen): the window and its controls lie inside the screen and
// inside their parents, its lists show their rows and each cell's text
// whole, its boxes and buttons their captions, Tab reaches every input and
// Escape leaves a dialog with "Cancelar". The farm panel of the working
// window is looked at on each of its tabs.

#include "bdprueba_comun.h"
#include "mensajesmostrados.h"
#include "pruebaventana.h"
#include "revisionventana.h"

#include "core/diccionariocampos.h"
#include "core/registroventanas.h"
#include "graph/registrosgrafica.h"
#include "platform/recordset.h"
#include "treatments/clproducto.h"
#include "workwindow/frmpanelexplotacion.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// The origin counts as well as the size: this rectangle is compared whole with the primary
// screen's geometry, so its last visible pixel is 1365, 899.
const QRect Pantalla(0, 0, 1366, 900);

// Watches for the first window shown after it is made; runs revisa on it
// once its event loop runs, then closes it.
class Vigia : public QObject
{
public:
    // Must be made before the window is opened, because opening a modal dialog does not return
    // until the dialog closes. The filter sits on the application object, so it sees the show
    // event of a window nobody here holds a pointer to yet.
    explicit Vigia(std::function<void(QWidget *)> revisa) : m_revisa(std::move(revisa))
    {
        // Windows already on screen, the working window among them, are neither taken for the new
        // one nor closed by cierraNuevas(). A window that exists but is hidden at this moment
        // counts as new if it is shown later.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_previas << w;
        qApp->installEventFilter(this);
    }
    // The pending single shot and the cleaning timer belong to this object, so they end with it
    // and no check runs on captures that are gone.
    ~Vigia() override { qApp->removeEventFilter(this); }
    // Set only after the check has returned, whereas clase is set as soon as the window shows;
    // between the two a check is still pending, and that is the gap Revisa() waits for.
    bool hecho = false;
    // Stays empty until a window is taken, which is how Revisa() tells that nothing was opened.
    QString clase;

protected:
    // Returns false on every path: the filter only watches, and the window still gets its own show
    // event.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // While the window taken is alive, m_vista keeps a second one, such as a message box it
        // opens, from being checked in its place.
        if (e->type() != QEvent::Show || m_vista || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        // Child widgets get show events too, hence isWindow(). Menus and tooltips are windows of
        // their own but not the one a case opens, and an earlier window that is hidden and shown
        // again is not new.
        if (!w->isWindow() || qobject_cast<QMenu *>(w) || w->windowType() == Qt::ToolTip || m_previas.contains(w))
            return false;
        // Claimed here and not in the timer, so that another show event before the check runs
        // cannot queue a second check.
        m_vista = w;
        // Copied now because the window may be destroyed before the caller reports its name.
        clase = QString::fromLatin1(w->metaObject()->className());
        // The show event comes from inside show(), before the window has handled it. A zero timer
        // puts the check off to the next turn of the event loop; for a modal dialog that is the
        // loop of its own exec(), so the check runs while the call that opened it is still
        // blocked.
        QTimer::singleShot(0, this, [this] {
            if (!m_vista)
                return;
            // Runs to its end before anything is closed. If the check itself closes the window, as
            // trying Escape can, cierraNuevas() passes over it because it is no longer visible.
            m_revisa(m_vista);
            hecho = true;
            cierraNuevas();
            // Whatever the window left open after it is closed too.
            connect(&m_limpieza, &QTimer::timeout, this, [this] { cierraNuevas(); });
            // Repeats every 100 ms until the object is destroyed. A question asked on closing
            // would otherwise keep the opening call blocked; the timer also fires inside that
            // question's own event loop.
            m_limpieza.start(100);
        });
        return false;
    }

    // Works by exclusion: whatever top level window is visible now and was not at construction
    // gets closed, whether or not it is the one that was checked.
    void cierraNuevas()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !m_previas.contains(w) && !qobject_cast<QMenu *>(w)) {
                // reject() ends a running exec() as a cancel, which lets the blocked opening call
                // return.
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                else
                    w->close();
            }
    }

private:
    std::function<void(QWidget *)> m_revisa;
    // Only compared with other pointers, never dereferenced.
    QList<QWidget *> m_previas;
    // Becomes null by itself if the window is destroyed between its show event and the check.
    QPointer<QWidget> m_vista;
    QTimer m_limpieza;
};

// A window of the registry: its slot's name, how to open it, and what of
// the checks does not apply to it, with the reason.
struct Caso {
    const char *nombre;
    // The cases capture the test's local variables by reference, so they may only be called while
    // that test's scope is alive.
    std::function<void()> abre;
    // Names of checks handed to ReglasVentana; the cases here use "tab", "esc" and "textos". The
    // empty default means that all the checks apply.
    QStringList omitidas = {};
    const char *razon = nullptr;
};

// Revisa() returns the faults as text and does not fail by itself, so the test can report them
// together with the case's name and the window's class.
class RegistroVentanasEnPantalla : public PruebaVentana
{
protected:
    // Opens the window of the case, checks it and closes it; the faults.
    QStringList Revisa(const Caso &c, QString *clase = nullptr)
    {
        // Declared before vigia, whose check writes to it through a reference: locals are
        // destroyed in reverse order, so the list outlives the watcher.
        QStringList fallos;
        ReglasVentana reglas;
        reglas.omitidas = QSet<QString>(c.omitidas.begin(), c.omitidas.end());
        // The Escape check goes last because it may close the window that the other checks
        // measure.
        Vigia vigia([&](QWidget *v) {
            fallos << RevisaVentana(v, Pantalla, reglas);
            if (const QString f = RevisaEscape(v, reglas); !f.isEmpty())
                fallos << f;
        });
        // For a modal window this returns once vigia has checked and closed it; for any other it
        // returns at once, with the check still queued.
        c.abre();
        // Gives a queued check up to 100 turns of 20 ms, about two seconds, and stops as soon as
        // it is done. If no window has shown by now there is nothing to wait for and the loop is
        // skipped.
        for (int i = 0; i < 100 && !vigia.hecho && !vigia.clase.isEmpty(); ++i)
            QTest::qWait(20);
        // Without this a case that opens nothing would return an empty list and pass.
        if (vigia.clase.isEmpty())
            fallos << QStringLiteral("no se abrió ninguna ventana");
        if (clase)
            *clase = vigia.clase;
        return fallos;
    }
};

// One working window stays open through the whole test: it is checked first, then its farm panel,
// then each registry window opened over it, all on the same database and selection.
TEST_F(RegistroVentanasEnPantalla, CadaVentanaCabeMuestraSusFilasYTextosYAtiendeAlTeclado)
{
    // Every position is judged against Pantalla, so on another screen the results would mean
    // nothing and the test stops here.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), Pantalla)
        << "la prueba pide la pantalla de 1366x900 de la plataforma offscreen";
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    // A reference to the working window's own database, good only while that window lives; the
    // last assertion of the loop guards this.
    BDatos &bd = w->Bd();
    const ParcelaSeleccionada sel = w->Seleccion();
    ASSERT_FALSE(sel.Vacia());
    // The holder of the example's farm with the most parcels.
    const QStringList explotacion =
        FilasTexto(bd, QStringLiteral("SELECT DATO%1, DATO%2 FROM D_PARCELAS WHERE ANIO = %3 AND DATO%1 <> '' "
                                      "GROUP BY DATO%1, DATO%2 ORDER BY COUNT(*) DESC")
                           .arg(Globales::NoDatoTitular)
                           .arg(Globales::NoDatoCifNifTitular)
                           .arg(sel.Anio))
            .value(0)
            .split(QLatin1Char('|'));
    // The first row has the two columns joined by a bar, so "A|B" gives "A" here and "B" as cif.
    // With no rows, value(0) is an empty text and the assertion below stops the test.
    const QString titular = explotacion.value(0);
    const QString cif = explotacion.value(1);
    ASSERT_FALSE(titular.isEmpty());
    const short anio = sel.Anio;

    // The working window itself.
    {
        const QStringList fallos = RevisaVentana(w, Pantalla, {});
        EXPECT_TRUE(fallos.isEmpty()) << "frmMain:\n  " << qPrintable(fallos.join(QStringLiteral("\n  ")));
    }

    // Its farm panel, on each tab, with the farm's parcels in the bottom
    // band; the zone boxes and their heading carry the common texts.
    {
        // fraNodo() is typed more generally than the panel; the cast gives null if another kind of
        // widget stands there.
        auto *panel = dynamic_cast<frmPanelExplotacion *>(w->fraNodo());
        ASSERT_NE(panel, nullptr);
        // The frame is shown before the panel is filled, and the events run afterwards so that the
        // layout is settled when it is measured.
        w->MuestraMarcoNodo(QStringLiteral("E"));
        panel->MuestraPanelExplotacion(titular);
        QApplication::processEvents();
        ASSERT_TRUE(panel->lvwExplot()->isVisibleTo(w));
        // Minimum row counts, since checks of rows and cells would pass on an empty list without
        // looking at anything.
        EXPECT_GE(panel->lvwExplot()->topLevelItemCount(), 3);
        EXPECT_GE(panel->lvwMaquinas()->topLevelItemCount(), 1);
        ReglasVentana reglas;
        // Tab is left out for the panel's passes only; the working window was checked just above
        // with nothing omitted.
        reglas.omitidas << QStringLiteral("tab");
        for (int i = 1; i <= 5; ++i)
            reglas.conTexto << QStringLiteral("chkZona_%1").arg(i);
        reglas.conTexto << QStringLiteral("lblZonasCab") << QStringLiteral("lblAguaCabecera")
                        << QStringLiteral("lblAguaPie") << QStringLiteral("cmdCerrarNodoExpl")
                        << QStringLiteral("cmdMuestraParcDExplot");
        for (int pestana = 1; pestana <= 3; ++pestana) {
            panel->CambiaPestana(pestana);
            QApplication::processEvents();
            // A fresh copy for each tab, so that the shorter list set for tabs 1 and 2 does not
            // reach tab 3.
            ReglasVentana r = reglas;
            // The zone boxes and the water labels are asked for on tab 3 only; the two buttons are
            // asked for on all three.
            if (pestana != 3)
                r.conTexto = QStringList{QStringLiteral("cmdCerrarNodoExpl"), QStringLiteral("cmdMuestraParcDExplot")};
            const QStringList fallos = RevisaVentana(w, Pantalla, r);
            EXPECT_TRUE(fallos.isEmpty()) << "panel de explotación, pestaña " << pestana << ":\n  "
                                          << qPrintable(fallos.join(QStringLiteral("\n  ")));
            // The panel's buttons stand at their full height.
            for (QPushButton *b : panel->findChildren<QPushButton *>()) {
                // findChildren() also returns the buttons of the tabs not in front, which are
                // passed over.
                if (b->isVisibleTo(w)) {
                    EXPECT_GE(b->height(), b->sizeHint().height()) << qPrintable(b->text());
                }
            }
        }
        // Puts the panel away so that the registry's windows open over the plain working window.
        w->OcultaPanelNodo();
        EXPECT_FALSE(panel->lvwExplot()->isVisibleTo(w));
    }

    // Scratch variables shared by the cases below, which capture them by reference and often pass
    // them as arguments. What one case leaves is what the next finds, so a case that needs a given
    // value assigns it just before its call; keep that in mind when adding or reordering cases.
    QString s1, s2, s3, s4;
    short n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    bool b1 = false;
    int i1 = 0;
    std::array<QString, 5> variedades;
    std::array<QString, 21> datosF;
    Curva curva;
    curva.Leyend_C = curva.LeyDef_C = QStringLiteral("Temperatura media");
    Cabecera t1, t2, t3;
    clProducto linea;
    QImage imagen(400, 300, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before use.
    imagen.fill(Qt::white);
    Recordset opc = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = '") + sel.CodigoPT
                                   + QStringLiteral("' AND ANIO = ") + QString::number(anio));
    Recordset parcelas = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE ANIO = ") + QString::number(anio));
    DatosNuevaParcela nueva;
    nueva.Provin = sel.Provincia;
    nueva.CodProvin = sel.CodProvincia;
    nueva.Termin = sel.Termino;
    nueva.CodTermin = sel.CodTermino;
    nueva.Anio = anio;
    nueva.Mode = 1;
    DatosGrafica grafica;
    grafica.Provincia = sel.Provincia;
    grafica.Termino = sel.Termino;
    grafica.Campania = sel.Campania;
    grafica.Parcela = sel.TextoParcela;
    RegistroVentanas &v = Ventanas();

    // Nothing opens while this list is built: each lambda runs in the loop below, in this order,
    // and reads the shared variables as they are then.
    const QList<Caso> casos = {
        {"Clave", [&] { v.Clave(QStringLiteral("ESTABLECER"), QStringLiteral("ClaveBD"), QString()); }},
        {"CodigoParcela",
         [&] {
             v.CodigoParcela(bd, 1, sel.Provincia, sel.CodProvincia, sel.Termino, QString(), QString(), s1, s2, n1);
         }},
        {"AsistenteNuevaParcela", [&] { v.AsistenteNuevaParcela(bd, nueva); }, {"tab", "esc"},
         "the focus entering the parcel code opens the code dialog, and no button answers Esc"},
        {"MultiParcelas",
         [&] {
             n1 = 1;
             v.MultiParcelas(bd, n1, sel.Provincia, sel.Termino, QString(), QString(), sel.Campania, QString());
         }},
        {"SeleccionParcela",
         [&] {
             s1 = sel.Campania;
             s2 = sel.Provincia;
             s3 = sel.Termino;
             v.SeleccionParcela(bd, QString(), s1, s2, s3, s4, QStringLiteral("COMPLETO"), n1);
         }},
        {"CuadernoExplotacion",
         [&] {
             s1 = sel.Provincia;
             n1 = anio;
             i1 = 2;
             v.CuadernoExplotacion(bd, QStringLiteral("MAIN"), QString(), s1, n1, i1, 0);
         }},
        {"OperadoresPI", [&] { v.OperadoresPI(bd, QString(), QString(), anio, 0); }},
        {"OperadorPI", [&] { v.OperadorPI(bd, 1, QString(), QString()); }},
        {"NuevoCuaderno",
         [&] {
             // CuadernoExplotacion, above, put the province in s1; this case wants it empty.
             s1.clear();
             v.NuevoCuaderno(bd, anio, s1);
         }},
        {"Agenda", [&] { v.Agenda(bd, titular, 3, false, QString()); }},
        {"UsuariosExplotacion", [&] { v.UsuariosExplotacion(bd, titular, cif, anio); }},
        {"MaquinasExplotacion", [&] { v.MaquinasExplotacion(bd, titular, cif); }},
        {"PuntoAgua", [&] { v.PuntoAgua(bd, titular, cif, anio, QString(), 1); }},
        {"NuevaCampaniaExplotaciones", [&] { v.NuevaCampaniaExplotaciones(bd, anio); }},
        {"Maquinaria", [&] { v.Maquinaria(bd, QString(), anio); }},
        {"Planos", [&] { v.Planos(bd, QString(), anio); }},
        {"RecintosParcela",
         [&] {
             v.RecintosParcela(bd, titular, cif, sel.CodigoPT, anio, sel.NombreParcela, QStringLiteral("PAR"), 0);
         }},
        {"UsosRecintos", [&] { v.UsosRecintos(bd, anio, sel.Provincia, sel.Termino); }},
        {"IntroFecha",
         [&] { v.IntroFecha(QString(), QStringLiteral("Fecha"), anio, s1, QStringLiteral("Todos")); }},
        {"NuevaFecha",
         [&] {
             s1 = QStringLiteral("TRATFA0");
             v.NuevaFecha(bd, 2, QStringLiteral("Aplicaciones"), s1, anio, sel, s2);
         }},
        {"IntroPorcent",
         [&] {
             // s1 still holds the type code assigned for NuevaFecha, so both texts are emptied.
             s1 = s2 = QString();
             v.IntroPorcent(QStringLiteral("NPK"), s1, s2);
         }},
        {"SelecSp",
         [&] {
             s1 = QStringLiteral("Olivo");
             v.SelecSp(s1);
         }},
        {"IVarRemol", [&] { v.IVarRemol(bd, QStringLiteral("VAR"), variedades); }},
        {"CalibrePatata", [&] { v.CalibrePatata(1000, QString()); }},
        {"Fertiliz", [&] { v.Fertiliz(datosF, s1); }},
        {"SelDatoDeOPC", [&] { v.SelDatoDeOPC(bd, sel.CodigoPT, sel.NombreParcela, anio, QString()); }},
        {"Recolec", [&] { v.Recolec(bd, sel.CodigoPT, anio); }},
        {"FichaResumen",
         [&] { v.FichaResumen(bd, sel, QStringLiteral("15/10/") + QString::number(anio), b1, false, QString()); }},
        {"Fenologia",
         [&] {
             // Clears what the earlier cases left in s1, such as the crop set for SelecSp.
             s1.clear();
             v.Fenologia(QStringLiteral("Todos"), s1);
         }},
        {"GraficoTarta",
         [&] {
             v.GraficoTarta(bd, QStringLiteral("Gráfico"), QStringLiteral("Superficies"),
                            {QStringLiteral("Picual"), QStringLiteral("Hojiblanca"), QStringLiteral("Arbequina")},
                            {3.5, 2.0, 1.25}, 1);
         }},
        {"PresentacionImpresion",
         [&] {
             n1 = n2 = 10;
             n3 = 150;
             n4 = 250;
             v.PresentacionImpresion(QStringLiteral("GRAFICA"), imagen, n1, n2, n3, n4, 20);
         }},
        {"EdicionCabecera",
         [&] {
             n1 = 180;
             v.EdicionCabecera(n1, t1, t2, t3);
         }},
        {"NuevaAplicacion",
         [&] {
             // A date inside the selected year: with anio 2020 it is "15/10/2020".
             s1 = QStringLiteral("15/10/") + QString::number(anio);
             s2.clear();
             v.NuevaAplicacion(bd, opc, s1, s2, QStringLiteral("NUEVA"), sel, QString());
         }},
        {"EntradaProducto", [&] { v.EntradaProducto(bd, linea, 1, sel.CodigoPT, anio); }},
        {"IndiceMadurez", [&] { v.IndiceMadurez(); }},
        {"CopiaParcelas", [&] { v.CopiaParcelas(bd, QStringLiteral("OPC"), anio, opc, &parcelas); }},
        {"VariasOrdenes", [&] { v.VariasOrdenes(bd, sel.Campania, sel.Provincia, sel.Termino, 0); }},
        {"ListasDatos", [&] { v.ListasDatos(bd, 1, QString(), QString()); }},
        {"ConversionUnidades", [&] { v.ConversionUnidades(); }},
        {"Opciones", [&] { v.Opciones(bd); }},
        {"DestinatarioCorreo", [&] { v.DestinatarioCorreo(bd, s1, s2); }},
        {"Creditos", [&] { v.Creditos(0); }},
        {"Creditos2", [&] { v.Creditos2(); }},
        {"ImportaMovil", [&] { v.ImportaMovil(bd, QString()); }},
        {"ImportaWeb", [&] { v.ImportaWeb(bd); }},
        {"ImportaExcel", [&] { v.ImportaExcel(bd); }},
        {"ImportaParvel", [&] { v.ImportaParvel(bd); }},
        {"ExportaImprime",
         [&] { v.ExportaImprime(bd, QStringLiteral("EXP"), sel.Provincia, sel.Termino, anio, QString()); }},
        {"ImprimeDatosParcelas",
         [&] { v.ImprimeDatosParcelas(bd, QStringLiteral("Parcelas"), QStringLiteral("Parcelas encontradas: 1")); }},
        {"ImprimeOperaciones", [&] { v.ImprimeOperaciones(sel.CodigoPT, QStringLiteral("Operaciones"), sel.Campania); }},
        {"ParcelaMedia", [&] { v.ParcelaMedia(bd, sel.Provincia, sel.Termino, anio); }},
        {"ImprimeListado", [&] { v.ImprimeListado(bd, QStringLiteral("AGENDA"), QString(), anio); }},
        {"Resumenes", [&] { v.Resumenes(bd, sel.Provincia, sel.Termino, anio); }},
        {"TotalesOperaciones",
         [&] {
             v.TotalesOperaciones(bd, sel.TextoParcela, sel.CodProvincia, sel.CodTermino, anio, sel.CodParcela);
         }},
        {"Graficas", [&] { v.Graficas(bd, grafica); }},
        {"Meses",
         [&] {
             n1 = 1;
             n2 = 12;
             v.Meses(n1, n2);
         },
         {"textos"},
         "each month's two option buttons stand under the month's button, which names them; with a crop open the "
         "campaign button is blank and disabled"},
        {"EdicionCurva",
         [&] {
             n1 = 1;
             v.EdicionCurva(bd, curva, n1, 3);
         },
         {"textos"},
         "the colour button shows the curve's colour, not a caption"},
        {"IconoOperacion",
         [&] {
             s1 = s2 = QString();
             n1 = n2 = 1;
             v.IconoOperacion(bd, 1, s1, n1, n2, s2);
         }},
        {"PreferenciasGrafica", [&] { v.PreferenciasGrafica(); }},
        {"HojaClima", [&] { v.HojaClima(bd, sel.Provincia, sel.CodProvincia); }, {"tab"},
         "Tab moves between the cells of the data grid, as data are keyed in"},
        {"SeleccionCarpeta", [&] { v.SeleccionCarpeta(QStringLiteral("Carpeta"), datos); }},
        {"ImportaClima", [&] { v.ImportaClima(bd); }},
        {"ExportaClima", [&] { v.ExportaClima(bd); }},
        {"ImportaDiariosClima", [&] { v.ImportaDiariosClima(bd, datos); }},
        {"Termohigrografos", [&] { v.Termohigrografos(); }},
    };
    // Faults are expectations and not assertions, so one faulty window does not keep the rest from
    // being checked.
    for (const Caso &c : casos) {
        // Adds the case's name to any failure raised while it runs, including those inside the
        // helpers.
        SCOPED_TRACE(c.nombre);
        QString clase;
        const QStringList fallos = Revisa(c, &clase);
        EXPECT_TRUE(fallos.isEmpty()) << c.nombre << " (" << qPrintable(clase) << "):\n  "
                                      << qPrintable(fallos.join(QStringLiteral("\n  ")));
        // A window that hides the working window while it is open leaves it
        // to its caller, as the working window's commands do, to show it again.
        if (frmMain::Instancia() == w)
            w->MuestraVentana();
        // The remaining cases use w, bd and the recordsets, so the test ends if the working window
        // is gone. The instance is compared first, so that isVisible() is never called on a
        // destroyed window.
        ASSERT_TRUE(frmMain::Instancia() == w && w->isVisible()) << c.nombre << " cerró la ventana de trabajo";
    }
}

} // namespace
