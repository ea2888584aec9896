/*
 * Drives the start-up windows and the working window with simulated clicks and keys, then checks
 * what they leave in widgets, shared globals, stored settings and recorded messages. The fixture
 * gives each test the same starting globals and replaces program termination with a hook that only
 * notes the exit code. Modal dialogs block their caller, so a test queues a callback with
 * alAbrirse first and then makes the call that opens the dialog. Globals and settings are prepared
 * before the window that reads them is created, and that order has to be kept when a test is
 * changed.
 */
#include "capturas.h"
#include "entornoprueba.h"
#include "registroguardado.h"

#include "startup/frmacercade.h"
#include "startup/frmacercade2.h"
#include "startup/frmconvui.h"
#include "startup/frmindicesbd.h"
#include "startup/frmintro.h"
#include "startup/frmprefs.h"
#include "workwindow/frmmain.h"

#include "app/instalaventanas.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/estadoventana.h"
#include "core/terminaprograma.h"

#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QFrame>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace Globales;

namespace {

const QString kApp = QStringLiteral("Parvel");

// A missing key comes back as "<no>", which keeps "never written" apart from a value stored as
// empty text.
QString ajuste(const QString &seccion, const QString &clave)
{
    return Ajustes::GetSetting(kApp, seccion, clave, QStringLiteral("<no>"));
}

// Saves a picture of the window when PARVEL_CAPTURAS names a folder.
void captura(QWidget *w, const QString &nombre)
{
    // The grab and its null check run on each call, so the window has to paint properly even when
    // no picture is kept.
    const QPixmap p = w->grab();
    EXPECT_FALSE(p.isNull());
    GuardaCaptura(p, nombre);
}

// Runs f once the next modal dialog is up, then closes it with boton.
void alAbrirse(std::function<void(QDialog *)> f)
{
    // The zero timer fires only once an event loop runs, which here is the dialog's own modal
    // loop. The call must therefore come before the one that opens the dialog. f is captured by
    // copy because alAbrirse has returned by the time it is used.
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda: f is skipped, but the test itself carries on
        // after the blocking call.
        ASSERT_NE(d, nullptr);
        f(d);
        // Callbacks that press Accept or Cancel have already closed the dialog. The others leave
        // it open, and without this reject the modal loop would not end and the test would hang.
        if (d->isVisible())
            d->reject();
    });
}

// A click on a check or option button's indicator.
void pulsa(QAbstractButton *b)
{
    // Check and option buttons react only within their indicator and label, so the centre of a
    // wide button can miss both. Eight pixels from the left edge at mid-height falls on the
    // indicator.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
}

} // namespace

// Fixture for the tests that open windows. It owns no window itself: TearDown looks up whatever is
// still loaded and takes it down, so a test may stop at any assertion without leaving a window to
// the next one.
class Ventanas : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        // The base goes first, then the globals. The comma is the separator the conversion cases
        // type and expect, crop 2 is the option the first start must preselect, and "Int" is the
        // climate mode the toggle test starts from.
        EntornoPrueba::SetUp();
        SepDecimal = QStringLiteral(",");
        NoCultivoActual = 2;
        ModoBDClima = QStringLiteral("Int");
        // The hook holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed; TearDown does that.
        FijaTerminaPrograma([this](int codigo) { terminado = codigo; });
    }
    // Order matters here: the working window closes while the hook is still installed, the
    // databases close after that window, and the base class cleans up last.
    void TearDown() override
    {
        // The working window's close ends the program: the hook records it.
        if (frmMain *m = frmMain::Instancia()) {
            // No event loop runs during TearDown, so a deletion requested by the close is carried
            // out only by flushing the deferred deletes by hand. If the same instance is still
            // registered afterwards, it is deleted directly.
            m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (frmMain::Instancia() == m)
                delete m;
        }
        // Removed only now, because closing the working window above still calls it.
        FijaTerminaPrograma({});
        for (BDatos *bd : {&BDAux, &BDCmn, &BDClima})
            if (bd->EstaAbierta())
                bd->Cerrar();
        // The second flush is needed because the first runs only when a working window exists, and
        // because more objects may have been queued for deletion since then.
        frmIntro::Descarga();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The application title outlives the test: the first start leaves it as "Parvel Olivo".
        Mensajes::FijaTituloAplicacion(QString());
        EntornoPrueba::TearDown();
    }

    // Stays at -1 until the hook runs, so a test can prove that the program was not asked to end.
    int terminado = -1;
};

// Follows a whole first start: which crops are offered, what the intro window writes to globals
// and settings, and how Enter hands over to the working window.
TEST_F(Ventanas, IntroPrimerInicio)
{
    // The auxiliary files of some crops only (names in any letter case), and
    // a copy of the vine example remembered as the vine's database.
    const QString programa =
        CopiaCarpetaPrograma({QStringLiteral("PVOlivo.MDB"), QStringLiteral("PVVid.MDB"), QStringLiteral("PVAjo.MDB"),
                              QStringLiteral("PVCmn.MDB"), QStringLiteral("PVLVid.ejp"), QStringLiteral("PVLVid4.MDB"),
                              QStringLiteral("PvlClima.ejp")});
    // Lower case on purpose: on a case-sensitive file system the crop is found only if the lookup
    // ignores case.
    QFile::rename(CarpetaPrograma::Ruta() + QStringLiteral("/PVAjo.MDB"), CarpetaPrograma::Ruta() + QStringLiteral("/pvajo.mdb"));
    const QString vid = Ruta(QStringLiteral("Vid.mdb"));
    ASSERT_TRUE(QFile::copy(programa + QStringLiteral("/PVLVid.ejp"), vid));
    // QFile::copy carries the source's permissions over, so write access is added in case the
    // example is read only.
    QFile::setPermissions(vid, QFile::permissions(vid) | QFile::WriteOwner);
    // These three values have the same form that the options dialog stores: a "True" flag, the
    // full path of the file, and its folder ending in a slash.
    Ajustes::SaveSetting(kApp, QStringLiteral("Vid"), QStringLiteral("BDRemind"), QStringLiteral("True"));
    Ajustes::SaveSetting(kApp, QStringLiteral("Vid"), QStringLiteral("BDPathLocate"), vid);
    Ajustes::SaveSetting(kApp, QStringLiteral("Vid"), QStringLiteral("BDLocate"),
                         QFileInfo(vid).path() + QLatin1Char('/'));
    // The windows as the program installs them.
    RegistroGuardado registro;
    // Has to run before the clicks below, since Enter opens the working window through what is
    // installed here.
    InstalaVentanas();
    frmIntro *w = frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(frmIntro::Instancia(), w);
    // Only the crops whose own auxiliary file was copied are enabled. The common, example and
    // climate files enable none.
    for (int n = 0; n < NumCultivos; ++n)
        EXPECT_EQ(w->OpcionCultivo(n)->isEnabled(), n == 2 || n == 7 || n == 15) << n;
    // The test stores no crop number, so the 2 set by SetUp decides the option; it is then written
    // to the settings, as checked further down.
    EXPECT_TRUE(w->OpcionCultivo(2)->isChecked());
    EXPECT_EQ(w->EtiquetaCultivo()->text(), QStringLiteral("Olivo"));
    EXPECT_EQ(w->ClaveCultivo(), QStringLiteral("Olivo"));
    EXPECT_EQ(TituloCultivo, QStringLiteral("Olivo"));
    EXPECT_EQ(Mensajes::TituloAplicacion(), QStringLiteral("Parvel Olivo"));
    // No display name: window titles are their captions alone.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(VersionPrograma, QStringLiteral("7.6.3c"));
    EXPECT_EQ(NivelEstructuraBD, QStringLiteral("N"));
    EXPECT_EQ(InicioNormal, 1);
    EXPECT_EQ(ModoBDClima, QStringLiteral("Int"));
    EXPECT_EQ(ajuste(QStringLiteral("Multicultivo"), QStringLiteral("NoCultivo")), QStringLiteral("2"));
    EXPECT_FALSE(w->BotonGI(0)->isVisible());
    EXPECT_FALSE(w->BotonGI(1)->isVisible());
    EXPECT_FALSE(w->MarcoCreditos()->isVisible());
    EXPECT_FALSE(w->EtiquetaActualizando()->isVisible());
    // The expected height is 5820 / 15 = 388 pixels; the credits page is taller, 10080 / 15 = 672.
    EXPECT_EQ(w->height(), 5820 / 15);
    captura(w, QStringLiteral("intro"));

    // A second Mostrar only brings the loaded window forward.
    EXPECT_EQ(frmIntro::Mostrar(frmIntro::PaginaCultivoOtraVez, QString()), w);
    // The page asked for in the second call has no effect on the crop already chosen.
    EXPECT_EQ(NoCultivoActual, 2);

    // Choosing and entering opens the working window of that crop on its
    // remembered database.
    pulsa(w->OpcionCultivo(7));
    EXPECT_EQ(NoCultivoActual, 7);
    EXPECT_EQ(w->EtiquetaCultivo()->text(), QStringLiteral("Vid"));
    // A QPointer turns null when its object is destroyed, which lets the last checks tell an
    // unloaded window from a deleted one.
    const QPointer<frmIntro> intro(w);
    QTest::mouseClick(w->BotonEntrar(), Qt::LeftButton);
    // Delivers the events queued by the click. The intro window is unloaded on the activation of
    // the working window, so the checks below would come too early without this.
    QCoreApplication::processEvents();
    EXPECT_EQ(terminado, -1);
    frmMain *trabajo = frmMain::Instancia();
    ASSERT_NE(trabajo, nullptr);
    EXPECT_TRUE(trabajo->isVisible());
    EXPECT_EQ(NomCultivo, QStringLiteral("Vid"));
    // Canonical paths resolve links and relative parts, so two spellings of the same file compare
    // equal.
    EXPECT_EQ(QFileInfo(trabajo->Bd().Ruta()).canonicalFilePath(), QFileInfo(vid).canonicalFilePath());
    // Its first activation unloads the intro window, left with the hourglass.
    EXPECT_EQ(QApplication::activeWindow(), trabajo);
    EXPECT_EQ(frmIntro::Instancia(), nullptr);
    // Unloaded, so Instancia is already null, but not yet destroyed. The assertion protects the
    // two dereferences that follow.
    ASSERT_FALSE(intro.isNull());
    EXPECT_FALSE(intro->isVisible());
    EXPECT_EQ(intro->cursor().shape(), Qt::WaitCursor);
}

// Stored settings win over the fixture's globals: crop 4 replaces 2 and "Ext" replaces "Int".
// PasoAct7 set to "1" is what makes the two integrated management buttons appear.
TEST_F(Ventanas, IntroCultivoRecordadoYGestionIntegrada)
{
    CopiaCarpetaPrograma({QStringLiteral("PVOlivo.MDB")});
    Ajustes::SaveSetting(kApp, QStringLiteral("Multicultivo"), QStringLiteral("NoCultivo"), QStringLiteral("4"));
    Ajustes::SaveSetting(kApp, QStringLiteral("Multicultivo"), QStringLiteral("PasoAct7"), QStringLiteral("1"));
    Ajustes::SaveSetting(kApp, QStringLiteral("Multicultivo"), QStringLiteral("ModoBDclm"), QStringLiteral("Ext"));
    RegistroGuardado registro;
    // Collects the calls in click order. Inside a test of this fixture Ventanas names the class,
    // so the leading :: is needed to reach the global function of the same name.
    QStringList pulsados;
    ::Ventanas().GestionIntegrada = [&](short actualizar, short anio, const QString &origen) {
        pulsados << QStringLiteral("%1 %2 %3").arg(actualizar).arg(anio).arg(origen);
    };
    ::Ventanas().ConfiguraGestionIntegrada = [&] { pulsados << QStringLiteral("configurar"); };
    frmIntro *w = frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    // Preselected though its auxiliary database is missing.
    EXPECT_FALSE(w->OpcionCultivo(4)->isEnabled());
    EXPECT_TRUE(w->OpcionCultivo(4)->isChecked());
    EXPECT_EQ(w->ClaveCultivo(), QStringLiteral("Citricos"));
    EXPECT_EQ(ModoBDClima, QStringLiteral("Ext"));
    EXPECT_TRUE(w->BotonGI(0)->isVisible());
    EXPECT_TRUE(w->BotonGI(1)->isVisible());
    EXPECT_EQ(PasoGestionIntegrada, 1);
    QTest::mouseClick(w->BotonGI(0), Qt::LeftButton);
    QTest::mouseClick(w->BotonGI(1), Qt::LeftButton);
    // The first entry is the three arguments joined by blanks: 0, 0 and the origin "afrmIntro".
    // The second button takes none.
    EXPECT_EQ(pulsados, (QStringList{QStringLiteral("0 0 afrmIntro"), QStringLiteral("configurar")}));
    captura(w, QStringLiteral("intro_gi"));

    // The note beside "Otros cultivos" selects it.
    QLabel *nota = nullptr;
    // The label is found by its exact text, so rewording the note breaks this search before any
    // click is made.
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("(en otros sistemas de Gestión Integrada)"))
            nota = l;
    ASSERT_NE(nota, nullptr);
    QTest::mouseClick(nota, Qt::LeftButton);
    EXPECT_TRUE(w->OpcionCultivo(18)->isChecked());
    EXPECT_EQ(w->ClaveCultivo(), QStringLiteral("Otros"));
}

// Only a left click with Ctrl alone on the logo switches the mode. An extra Shift, the right
// button and a plain click must all be ignored.
TEST_F(Ventanas, IntroCambioDeModoClimatico)
{
    frmIntro *w = frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    QTest::mouseClick(w->Logo(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(w->Logo(), Qt::RightButton, Qt::ControlModifier);
    QTest::mouseClick(w->Logo(), Qt::LeftButton);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // From the fixture's "Int" the first valid click goes to "Ext" and the second back to "Int",
    // each with its own message, hence two messages in total.
    QTest::mouseClick(w->Logo(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(ModoBDClima, QStringLiteral("Ext"));
    EXPECT_EQ(ajuste(QStringLiteral("Multicultivo"), QStringLiteral("ModoBDclm")), QStringLiteral("Ext"));
    QTest::mouseClick(w->Logo(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(ModoBDClima, QStringLiteral("Int"));
    ASSERT_EQ(Mensajes::Mostrados().size(), 2);
    EXPECT_EQ(Mensajes::Mostrados().at(0).texto, QStringLiteral("BD clima externa"));
    EXPECT_EQ(Mensajes::Mostrados().at(1).texto, QStringLiteral("BD clima interna"));
}

// The same window opened as a credits page: no crop frame, no Enter button, and the exit button
// reads "Cerrar". The management buttons stay hidden although PasoAct7 is set.
TEST_F(Ventanas, IntroPaginaDeCreditos)
{
    Ajustes::SaveSetting(kApp, QStringLiteral("Multicultivo"), QStringLiteral("PasoAct7"), QStringLiteral("1"));
    LlenaTablasCultivo();
    NoCultivoActual = 0;
    frmIntro *w = frmIntro::Mostrar(frmIntro::PaginaCreditos, QStringLiteral("Algodon"));
    EXPECT_EQ(w->height(), 10080 / 15);
    EXPECT_TRUE(w->MarcoCreditos()->isVisible());
    EXPECT_FALSE(w->MarcoCultivos()->isVisible());
    EXPECT_FALSE(w->BotonEntrar()->isVisible());
    EXPECT_EQ(w->BotonSalir()->text(), QStringLiteral("Cerrar"));
    EXPECT_FALSE(w->BotonGI(0)->isVisible());
    EXPECT_FALSE(w->Autor(0)->text().isEmpty());
    EXPECT_FALSE(w->Autor(2)->text().isEmpty());
    EXPECT_TRUE(w->Autor(3)->text().isEmpty());
    EXPECT_EQ(ajuste(QStringLiteral("Multicultivo"), QStringLiteral("NoCultivo")), QStringLiteral("0"));
    captura(w, QStringLiteral("intro_creditos"));
    // Needed between crops: Mostrar only brings a loaded window forward, so the next credits would
    // not be built without unloading this one.
    frmIntro::Descarga();

    // A crop with no credits of its own: lines 1 and 2, no collaborators.
    NoCultivoActual = 19;
    w = frmIntro::Mostrar(frmIntro::PaginaCreditos, QStringLiteral("Oleaginosas"));
    EXPECT_TRUE(w->Autor(1)->text().endsWith(QStringLiteral(" y otros autores por determinar")));
    EXPECT_FALSE(w->Autor(2)->isVisible());
    frmIntro::Descarga();
    // Fresa: line 3 keeps the beta text.
    NoCultivoActual = 6;
    w = frmIntro::Mostrar(frmIntro::PaginaCreditos, QStringLiteral("Fresa"));
    EXPECT_EQ(w->Autor(2)->text(), QStringLiteral("versión beta con autores por determinar"));
}

// Three runs of the same dialog: cancel, accept with a remembered database, and accept with the
// choice to locate it on entry. Each frmPrefs is built after the globals it shows are in place.
TEST_F(Ventanas, OpcionesAceptarYCancelar)
{
    NomCultivo = QStringLiteral("Olivo");
    TipoConvenio = QStringLiteral("Operador");
    ModoListadoParcelas = 2;
    FiltroSoloPPI = false;
    AbrirBDRecordada = true;
    CarpetaBD = QStringLiteral("/datos/bd/");
    RutaBDParcelas = QStringLiteral("/datos/bd/Olivar.mdb");

    // Cancel after choosing a file: nothing changes.
    {
        frmPrefs f;
        // The answer of the file dialog is set beforehand; it is used when the locate button is
        // pressed inside the callback.
        DialogoArchivo::RespondeRuta(QStringLiteral("/otra/Nueva.mdb"));
        alAbrirse([](QDialog *d) {
            auto *p = static_cast<frmPrefs *>(d);
            // Tabs count from 0 and pages from 1, so index 2 puts Pagina(3) on display.
            p->Pestanas()->setCurrentIndex(2);
            pulsa(p->OpcionLista(4));
            QTest::mouseClick(p->BotonLocalizar(), Qt::LeftButton);
            // The field already shows the new path, yet the checks after Cancel find no trace of
            // it in globals or settings.
            EXPECT_EQ(p->Localizacion()->text(), QStringLiteral("/otra/Nueva.mdb"));
            QTest::mouseClick(p->BotonCancelar(), Qt::LeftButton);
        });
        // Blocks until the callback above has closed the dialog; the result is 0 for Cancel and 1
        // for Accept.
        EXPECT_EQ(f.Nuevas_Prefs(), 0);
        EXPECT_EQ(ModoListadoParcelas, 2);
        EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("BDLocate")), QStringLiteral("<no>"));
        EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("ModoListParc")), QStringLiteral("<no>"));
    }
    // Accept with the database to open: both locations and the message.
    {
        frmPrefs f;
        DialogoArchivo::RespondeRuta(QStringLiteral("/otra/Nueva.mdb"));
        alAbrirse([](QDialog *d) {
            auto *p = static_cast<frmPrefs *>(d);
            EXPECT_TRUE(p->Pagina(1)->isVisible());
            EXPECT_TRUE(p->OpcionBD(1)->isChecked());
            // Page 3 is not on display yet, so isVisible would be false whatever the frame's own
            // state. isVisibleTo tells whether the frame would show once its page does.
            EXPECT_TRUE(p->MarcoLocalizacion()->isVisibleTo(p->Pagina(3)));
            pulsa(p->OpcionLista(3));
            pulsa(p->OpcionSoloPPI(2));
            p->Pestanas()->setCurrentIndex(2);
            EXPECT_TRUE(p->Pagina(3)->isVisible());
            EXPECT_FALSE(p->Pagina(1)->isVisible());
            captura(p, QStringLiteral("opciones"));
            QTest::mouseClick(p->BotonLocalizar(), Qt::LeftButton);
            QTest::mouseClick(p->BotonAceptar(), Qt::LeftButton);
        });
        EXPECT_EQ(f.Nuevas_Prefs(), 1);
    }
    EXPECT_EQ(ModoListadoParcelas, 3);
    EXPECT_TRUE(FiltroSoloPPI);
    // The chosen path is stored twice: "/otra/Nueva.mdb" whole in BDPathLocate, and its folder
    // "/otra/" in BDLocate.
    EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("BDLocate")), QStringLiteral("/otra/"));
    EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("BDPathLocate")), QStringLiteral("/otra/Nueva.mdb"));
    EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("ModoListParc")), QStringLiteral("3"));
    EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("BDRemind")), QStringLiteral("True"));
    EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("SoloPPI")), QStringLiteral("True"));
    // Counts both runs so far, so it also proves that the cancelled one showed no message.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().first().texto,
              QStringLiteral("El programa al entrar abrirá la base de datos: \r/otra/Nueva.mdb"));

    // "Ofrecerá localizar": the locations are left alone, and the shipped
    // explanation speaks of locating the parcel database, not of climate.
    Ajustes::DeleteSetting(kApp, NomCultivo);
    // The common auxiliary database must be in the program folder before it can be opened, and
    // open before the dialog shows its explanations.
    CopiaCarpetaPrograma({QStringLiteral("PVCmn.MDB")});
    ASSERT_EQ(AbreBDAuxComun(), 1);
    {
        frmPrefs f;
        alAbrirse([](QDialog *d) {
            auto *p = static_cast<frmPrefs *>(d);
            p->Pestanas()->setCurrentIndex(2);
            EXPECT_TRUE(p->Explicacion(2)->text().contains(QStringLiteral("parcelas")));
            pulsa(p->OpcionBD(2));
            EXPECT_FALSE(p->MarcoLocalizacion()->isVisible());
            // Read after the click, because the explanation follows the option chosen.
            const QString texto = p->Explicacion(2)->text();
            EXPECT_TRUE(texto.contains(QStringLiteral("localizar"))) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("clima"), Qt::CaseInsensitive)) << texto.toStdString();
            QTest::mouseClick(p->BotonAceptar(), Qt::LeftButton);
        });
        EXPECT_EQ(f.Nuevas_Prefs(), 1);
    }
    EXPECT_FALSE(AbrirBDRecordada);
    // The crop's section was deleted before this run. Without that, "/otra/" from the previous run
    // would still be there and hide whether the dialog wrote it again.
    EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("BDLocate")), QStringLiteral("<no>"));
    EXPECT_EQ(ajuste(NomCultivo, QStringLiteral("BDRemind")), QStringLiteral("False"));
}

// Under this agreement the filter cannot be changed: option 1 is disabled and option 2 is hidden
// but remains checked.
TEST_F(Ventanas, OpcionesConvenioVadad)
{
    TipoConvenio = QStringLiteral("VADAD");
    FiltroSoloPPI = true;
    frmPrefs f;
    EXPECT_FALSE(f.OpcionSoloPPI(1)->isEnabled());
    // The form is never shown, so isVisible would be false for each control. isHidden reads the
    // control's own flag instead.
    EXPECT_TRUE(f.OpcionSoloPPI(2)->isHidden());
    EXPECT_TRUE(f.OpcionSoloPPI(2)->isChecked());
}

namespace {

// One conversion and what it should give. n counts from 1 while the combo box counts from 0. Texts
// are UTF-8 and use the decimal comma; an empty mensaje means no box may appear.
struct CasoConversion {
    int n;
    const char *valencia;
    const char *peso;
    const char *valor;
    const char *resultado;
    const char *mensaje;
};

} // namespace

TEST_F(Ventanas, ConversionDeUnidades)
{
    // The figures work out as 12.5 x 10 = 125, 1500 / 10000 = 0.15, 25 x 2 / 40.08 = 1.2475 and
    // 100 / 35.45 / 10 = 0.2821, with four decimals. The last four rows fail one by one: zero
    // weight, missing valence, missing amount, and missing amount where no other data is required.
    const CasoConversion casos[] = {
        {2, "", "", "12,5", "125,0000", ""},
        {4, "", "", "1500", "0,1500", ""},
        {1, "2", "40,08", "25", "1,2475", ""},
        {3, "1", "35,45", "100", "0,2821", ""},
        {1, "2", "0,0", "25", "", "El valor Peso molecular del compuesto: no puede ser cero"},
        {3, "", "3", "25", "", "Debe rellenar el valor requerido: Valencia elemento o compuesto:"},
        {1, "2", "40", "", "", "Debe intruducir el valor de mg/l ó ppm  a convertir"},
        {2, "", "", "", "", "No se ha podido realizar la conversión"},
    };
    frmConvUI f;
    EXPECT_EQ(f.Conversiones()->count(), 4);
    EXPECT_EQ(f.Conversiones()->itemText(1), QStringLiteral(" de mg/100 g       a    mg/Kg"));
    for (const CasoConversion &c : casos) {
        SCOPED_TRACE(c.n);
        // Clears the messages of the previous case, so that the count of one below belongs to this
        // case alone.
        Mensajes::LimpiaGuion();
        f.Conversiones()->setCurrentIndex(c.n - 1);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand to run the window's handler.
        emit f.Conversiones()->activated(c.n - 1);
        EXPECT_EQ(f.MarcoRequeridos()->isHidden(), c.n == 2 || c.n == 4);
        EXPECT_TRUE(f.Valor(2)->text().isEmpty());
        // keyClicks appends to what a field already holds. The expected results therefore also
        // depend on the new choice having emptied the inputs of the case before.
        QTest::keyClicks(f.Requerido(1), QString::fromUtf8(c.valencia));
        QTest::keyClicks(f.Requerido(2), QString::fromUtf8(c.peso));
        QTest::keyClicks(f.Valor(1), QString::fromUtf8(c.valor));
        QTest::mouseClick(f.BotonConvertir(), Qt::LeftButton);
        EXPECT_EQ(f.Valor(2)->text(), QString::fromUtf8(c.resultado));
        if (*c.mensaje) {
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Mensajes::Mostrados().first().texto, QString::fromUtf8(c.mensaje));
        } else {
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        }
    }
    // The key filter: a second separator, a minus sign, a letter.
    f.Valor(1)->clear();
    // Kept in order: 1, the first comma, 2, 3 and 4. The point counts as a second separator and is
    // dropped.
    QTest::keyClicks(f.Valor(1), QStringLiteral("1,2.3-a4"));
    EXPECT_EQ(f.Valor(1)->text(), QStringLiteral("1,234"));
    f.show();
    captura(&f, QStringLiteral("conversion"));
}

// The credits dialog for a crop with its own authors and for crop 0, then its third page and the
// second dialog. The crop number and CultivoRecursos are changed together before each dialog is
// built.
TEST_F(Ventanas, CreditosPorCultivo)
{
    NoCultivoActual = 4;
    CultivoRecursos = QStringLiteral("Citricos");
    {
        frmAcercaDe f;
        alAbrirse([](QDialog *d) {
            auto *a = static_cast<frmAcercaDe *>(d);
            // Author lines count from 1 in this dialog; crop 4 fills four of the seven. The
            // streamed index names the line that fails.
            for (int i = 1; i <= 7; ++i)
                EXPECT_EQ(a->Autor(i)->text().isEmpty(), i > 4) << i;
            EXPECT_TRUE(a->Pagina(1)->isVisible());
            EXPECT_FALSE(a->PanelCooperativas()->isVisible());
            EXPECT_EQ(a->windowTitle(), QStringLiteral(" Sobre los autores..."));
        });
        f.Mostrar(1);
    }
    NoCultivoActual = 0;
    CultivoRecursos = QStringLiteral("Algodon");
    {
        frmAcercaDe f;
        alAbrirse([](QDialog *d) {
            auto *a = static_cast<frmAcercaDe *>(d);
            EXPECT_EQ(a->Colaboradores()->text(), QStringLiteral("-"));
            EXPECT_TRUE(a->Pagina(2)->isVisible());
            // Page 2 is on display, so the panel of page 1 is asked whether it would show together
            // with its page.
            EXPECT_TRUE(a->PanelCooperativas()->isVisibleTo(a->Pagina(1)));
            // Only Shift and Ctrl together on the logo name the developer.
            QTest::mouseClick(a->Logo(), Qt::LeftButton, Qt::ControlModifier);
            QTest::mouseClick(a->Logo(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
            // The right button is accepted here, unlike on the intro window's logo: only the exact
            // pair of modifiers counts.
            QTest::mouseClick(a->Logo(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Mensajes::Mostrados().first().titulo, QStringLiteral("Software desarrollado por..."));
        });
        f.Mostrar(2);
    }
    {
        frmAcercaDe f;
        alAbrirse([](QDialog *d) {
            auto *a = static_cast<frmAcercaDe *>(d);
            EXPECT_TRUE(a->Agradecimientos()->text().startsWith(QStringLiteral("Agradecimientos a: \n")));
            captura(a, QStringLiteral("acercade3"));
        });
        f.Mostrar(3);
        frmAcercaDe g;
        alAbrirse([](QDialog *d) { captura(d, QStringLiteral("acercade1")); });
        g.Mostrar(1);
    }
    frmAcercaDe2 f2;
    alAbrirse([](QDialog *d) { captura(d, QStringLiteral("acercade2")); });
    f2.Mostrar();
    // The dialog object is still alive after it closes, so its labels can be read without a
    // callback.
    EXPECT_TRUE(f2.Nota(2)->text().startsWith(QStringLiteral("( *3 )")));
}

// The window of the indexes: hidden until the first index is told, then n of
// the total on its bar.
TEST(IndicesBD, SeMuestraConElPrimerIndice)
{
    frmIndicesBD w;
    // Without arguments the call reports that work may go on but leaves the window hidden; the
    // call with 0 of 9 is the one that shows it.
    EXPECT_TRUE(w.Avanza());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Avanza(0, 9));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Preparación de la base de datos"));
    EXPECT_EQ(w.Barra()->maximum(), 9);
    EXPECT_TRUE(w.Avanza(4, 9));
    EXPECT_EQ(w.Barra()->value(), 4);
    EXPECT_EQ(w.Barra()->text(), QStringLiteral("4 de 9 índices"));
    GuardaCaptura(&w, QStringLiteral("indicesbd"));
    // Closing it from the title bar does not stop the work.
    static_cast<QDialog &>(w).reject();
    // QDialog::reject would hide the window, so staying visible shows that the window overrides
    // it. The call goes through the base class, where reject is public and virtual.
    EXPECT_TRUE(w.isVisible());
}
