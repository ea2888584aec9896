/*
 * Drives the set-up window of integrated management with real clicks and checks it through its
 * labels, the stored settings and the calls it makes to other windows. The fixture prepares crop
 * databases in temporary folders and fills two slots of Ventanas() with recorders, so entering or
 * leaving shows up as text in m_entradas instead of opening a window. PasoGestionIntegrada selects
 * the first configuration (0) or the configured mode (1) and is set before the window opens.
 * Answers to boxes and file dialogs are likewise queued before the click that needs them, because
 * QTest::mouseClick runs the handler before it returns. The last test replaces this arrangement
 * with the program's own wiring.
 */
#include "pruebagi.h"

#include "capturas.h"
#include "huellas.h"
#include "mensajesmostrados.h"
#include "registroguardado.h"
#include "solapes.h"

#include "integrated/frmmulticultivo1.h"
#include "startup/frmintro.h"

#include "core/clavesajustes.h"
#include "core/estadoinicio.h"
#include "core/registroventanas.h"

#include "platform/ajustes.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Globales;

namespace {

// The default "<no>" tells a key that was never written from one stored empty: Melocoton gives
// "<no>" when no database was chosen, while a removed crop gives "".
QString ajuste(const QString &seccion, const QString &clave)
{
    return Ajustes::GetSetting(Ajustes::Programa(), seccion, clave, QStringLiteral("<no>"));
}

void fija(const QString &seccion, const QString &clave, const QString &valor)
{
    Ajustes::SaveSetting(Ajustes::Programa(), seccion, clave, valor);
}

// The comparison is exact, so a slightly different shade in the window counts as not green.
bool verde(QLabel *l)
{
    return l->palette().color(QPalette::Window) == QColor(192, 255, 192);
}

class VentanaConfiguracion : public PruebaGI
{
protected:
    void SetUp() override
    {
        PruebaGI::SetUp();
        InstalaVentana(&RegistroVentanas::ConfiguraGestionIntegrada);
        InstalaVentana(&RegistroVentanas::CierraConfiguraGestionIntegrada);
        // Olivo's folder holds one database, Fr. Hueso's two.
        QDir().mkpath(Ruta("olivo"));
        QDir().mkpath(Ruta("hueso"));
        m_olivo = CreaCultivo(QStringLiteral("PVLOlivo4.MDB"), QStringLiteral("olivo/olivar.mdb"), {});
        m_hueso = CreaCultivo(QStringLiteral("PVLMeloc4.MDB"), QStringLiteral("hueso/a.mdb"), {});
        CreaCultivo(QStringLiteral("PVLMeloc4.MDB"), QStringLiteral("hueso/b.mdb"), {});
        // The trailing slash is part of the stored folder, and the file dialog is later expected
        // to receive this same string, slash included.
        fija("Olivo", "BDLocate", Ruta("olivo") + "/");
        fija("Melocoton", "BDLocate", Ruta("hueso") + "/");
        // The three arguments are joined in call order, so entering with an update for 2024 reads
        // "1|2024|frmMultiCultivo1". Both recorders append to one list, which lets a test check
        // the order between them.
        Ventanas().GestionIntegrada = [this](short Act, short Anio, const QString &Origen) {
            m_entradas << QStringLiteral("%1|%2|%3").arg(Act).arg(Anio).arg(Origen);
        };
        Ventanas().Portada = [this](short Modo, const QString &Cult) {
            m_entradas << QStringLiteral("Portada %1 %2").arg(Modo).arg(Cult);
        };
    }
    void TearDown() override
    {
        // The window is unloaded and pending events run first, while the fixture captured by the
        // recorders still exists.
        frmMultiCultivo1::Descarga();
        QApplication::processEvents();
        PruebaGI::TearDown();
    }

    // Opens the window through its registry slot, as a caller in the program would, then fetches
    // the instance. It uses EXPECT because ASSERT cannot be used in a function that returns a
    // value; the result may therefore be null, and callers must check it before going on.
    frmMultiCultivo1 *Abre()
    {
        Ventanas().ConfiguraGestionIntegrada();
        frmMultiCultivo1 *w = frmMultiCultivo1::Instancia();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // Nothing in the window covers anything else.
    static void SinSolapes(QWidget *w)
    {
        // Takes the window's descendants one by one as the frame to examine. ADD_FAILURE does not
        // stop the test, so one run reports all the overlapping pairs found.
        for (QWidget *marco : w->findChildren<QWidget *>())
            for (const auto &[a, b] : Solapes(marco, w))
                ADD_FAILURE() << qPrintable(a->objectName() + a->metaObject()->className()) << " / "
                              << qPrintable(b->metaObject()->className());
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans all the
    // settings a test writes.
    const RegistroGuardado m_registro;
    // Full paths of the databases; m_hueso is a.mdb, and the path of b.mdb is not kept because it
    // only has to exist.
    QString m_olivo, m_hueso;
    QStringList m_entradas;
};

// First configuration: the crops with a folder are listed, the only
// database of a folder proposed; "Continuar..." stores the choice, hides
// the crop without a database and turns to the configured mode.
TEST_F(VentanaConfiguracion, PrimeraConfiguracion)
{
    PasoGestionIntegrada = 0;
    frmMultiCultivo1 *w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), " Configuración Gestión Integrada de Explotaciones");
    EXPECT_TRUE(w->EtiquetaRuta(2)->isVisible());
    EXPECT_EQ(w->EtiquetaRuta(2)->text(), Ruta("olivo") + "/olivar.mdb");
    EXPECT_TRUE(verde(w->EtiquetaNombre(2)));
    EXPECT_TRUE(w->BotonQuitar(2)->isVisible());
    // With two files in the folder there is no single one to propose, so the row appears with a
    // prompt, without green and without a remove button.
    EXPECT_TRUE(w->EtiquetaRuta(1)->isVisible());
    EXPECT_EQ(w->EtiquetaRuta(1)->text(), "clic aqui para usar este cultivo");
    EXPECT_FALSE(verde(w->EtiquetaNombre(1)));
    EXPECT_FALSE(w->BotonQuitar(1)->isVisible());
    EXPECT_FALSE(w->EtiquetaRuta(0)->isVisible());
    // The index counts from 0: Olivo and Fr. Hueso give 1, and once Fr. Hueso is hidden it drops
    // to 0.
    EXPECT_EQ(w->UltimaFila(), 1);
    EXPECT_FALSE(w->BotonEntrar(0)->isVisible());
    EXPECT_FALSE(w->MarcoAnio()->isVisible());
    EXPECT_TRUE(w->BotonContinuar()->isVisible());
    EXPECT_FALSE(w->Ayuda(4)->isVisible());
    EXPECT_TRUE(w->Ayuda(1)->text().startsWith(" Cultivos utilizados"));
    // Crop 18 comes last; every other entry begins with a blank.
    QComboBox *cultivos = w->ListaCultivos();
    // Entry 22 is crop 18, so position and crop number differ from there on; the other tests look
    // entries up with findData for that reason.
    ASSERT_EQ(cultivos->count(), 23);
    EXPECT_EQ(cultivos->itemText(22), "Otros cultivos");
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(cultivos->itemText(i).startsWith(' ')) << i;
    SinSolapes(w);
    GuardaCaptura(w, "gi_configuracion_primera");

    QTest::mouseClick(w->BotonContinuar(), Qt::LeftButton);
    EXPECT_EQ(ajuste("Multicultivo", "PasoAct7"), "1");
    EXPECT_EQ(PasoGestionIntegrada, 1);
    // The proposal becomes a stored path only with this click; the crop left at its prompt gets no
    // key at all.
    EXPECT_EQ(ajuste("Olivo", "BDPathMultiC"), Ruta("olivo") + "/olivar.mdb");
    EXPECT_EQ(ajuste("Melocoton", "BDPathMultiC"), "<no>");
    EXPECT_FALSE(w->EtiquetaRuta(1)->isVisible());
    EXPECT_EQ(w->UltimaFila(), 0);
    EXPECT_TRUE(w->MarcoAnio()->isVisible());
    EXPECT_FALSE(w->BotonContinuar()->isVisible());
    EXPECT_TRUE(w->BotonEntrar(1)->isVisible());
    // No year is chosen after a first configuration.
    EXPECT_EQ(w->ListaAnios()->currentIndex(), -1);
    // Without a year the click must stop at the message: nothing is recorded as an entry. The same
    // click after choosing 2024 goes through, and the button's index, 1, arrives as the first
    // argument.
    QTest::mouseClick(w->BotonEntrar(1), Qt::LeftButton);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"Debe indicar el Año para la Actualización"});
    EXPECT_TRUE(m_entradas.isEmpty());
    w->ListaAnios()->setCurrentText("2024");
    QTest::mouseClick(w->BotonEntrar(1), Qt::LeftButton);
    EXPECT_EQ(m_entradas, QStringList{"1|2024|frmMultiCultivo1"});
    EXPECT_EQ(ajuste("Multicultivo", "AñoLastAct"), "2024");
}

// Configured: the stored crops, the remembered year, and every change kept
// at once.
TEST_F(VentanaConfiguracion, ConfiguradoAnadirElegirYQuitar)
{
    PasoGestionIntegrada = 1;
    fija("Olivo", "BDPathMultiC", m_olivo);
    // The remembered year has to be one the list offers, which runs from 2009 to the current year.
    fija("Multicultivo", "AñoLastAct", "2012");
    frmMultiCultivo1 *w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ListaAnios()->currentText(), "2012");
    EXPECT_EQ(w->ListaAnios()->itemText(0), "2009");
    EXPECT_EQ(w->ListaAnios()->itemText(w->ListaAnios()->count() - 1), QString::number(QDate::currentDate().year()));
    EXPECT_TRUE(w->Ayuda(4)->isVisible());
    // Fr. Hueso has a folder but no stored database. That was enough for a row in the first
    // configuration, but not in the configured mode.
    EXPECT_FALSE(w->EtiquetaRuta(1)->isVisible());

    QTest::mouseClick(w->BotonAnadir(), Qt::LeftButton);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"Seleccione antes un cultivo en el desplegable"});
    // findData turns the crop number into a list position. Olivo already has its row, so the click
    // ends in a message before any file dialog; the single dialog call counted further down
    // confirms it.
    w->ListaCultivos()->setCurrentIndex(w->ListaCultivos()->findData(2));
    QTest::mouseClick(w->BotonAnadir(), Qt::LeftButton);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"Cultivo ya seleccionado"});

    // Fr. Hueso added with its database.
    w->ListaCultivos()->setCurrentIndex(w->ListaCultivos()->findData(1));
    // Taken before the window opens the file, so that the comparison after the click covers that
    // opening.
    const QString huella = Huella(m_hueso);
    DialogoArchivo::RespondeRuta(m_hueso);
    QTest::mouseClick(w->BotonAnadir(), Qt::LeftButton);
    ASSERT_EQ(DialogoArchivo::Llamadas().size(), 1);
    EXPECT_EQ(DialogoArchivo::Llamadas().at(0).titulo, "Selección Base de datos Fr. Hueso");
    EXPECT_EQ(DialogoArchivo::Llamadas().at(0).carpeta, Ruta("hueso") + "/");
    EXPECT_EQ(ajuste("Melocoton", "BDPathMultiC"), m_hueso);
    // Opened only to see its crop: not a byte of it changes.
    EXPECT_EQ(Huella(m_hueso), huella);
    EXPECT_TRUE(w->EtiquetaRuta(1)->isVisible());
    EXPECT_TRUE(verde(w->EtiquetaRuta(1)));
    EXPECT_EQ(w->UltimaFila(), 1);
    // Rows are packed in crop order: Fr. Hueso (1) above Olivo (2).
    EXPECT_LT(w->EtiquetaRuta(1)->y(), w->EtiquetaRuta(2)->y());
    SinSolapes(w);
    GuardaCaptura(w, "gi_configuracion");

    // A database of another crop is refused; nothing changes.
    DialogoArchivo::RespondeRuta(m_hueso);
    // Clicking the path of an existing row asks for another file. The queued answer is Fr. Hueso's
    // database, which does not match Olivo's row, so the stored path must survive.
    QTest::mouseClick(w->EtiquetaRuta(2), Qt::LeftButton);
    EXPECT_EQ(TomaTextosMostrados(),
              QStringList{"La Base de Datos seleccionada pertenece a otro cultivo o está dañada"});
    EXPECT_EQ(ajuste("Olivo", "BDPathMultiC"), m_olivo);

    QTest::mouseClick(w->BotonQuitar(2), Qt::LeftButton);
    // Removing a crop stores an empty path instead of deleting the key, hence "" and not "<no>".
    EXPECT_EQ(ajuste("Olivo", "BDPathMultiC"), "");
    EXPECT_FALSE(w->EtiquetaRuta(2)->isVisible());
    QTest::mouseClick(w->BotonQuitar(1), Qt::LeftButton);
    // Removing the last crop brings a warning but is still carried out, and the window stays in
    // configured mode with the year frame visible.
    EXPECT_EQ(TomaTextosMostrados(), QStringList{"No hay ninguna base de datos seleccionada "});
    EXPECT_FALSE(w->EtiquetaRuta(1)->isVisible());
    EXPECT_TRUE(w->MarcoAnio()->isVisible());

    // "Entrar sin actualizar" keeps its year too; "Salir" opens the intro.
    w->ListaAnios()->setCurrentText("2015");
    QTest::mouseClick(w->BotonEntrar(0), Qt::LeftButton);
    EXPECT_EQ(ajuste("Multicultivo", "AñoLastAct"), "2015");
    // This name is what the intro window receives as its second argument, giving "Portada -1
    // Otros" after the recorded entry "0|2015|frmMultiCultivo1".
    NomCultivo = QStringLiteral("Otros");
    QPointer<frmMultiCultivo1> ventana(w);
    QTest::mouseClick(w->BotonSalir(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(m_entradas, (QStringList{"0|2015|frmMultiCultivo1", "Portada -1 Otros"}));
    EXPECT_EQ(frmMultiCultivo1::Instancia(), nullptr);
}

// A crop without a folder: the question, and No leaves for the intro window
// with that crop chosen.
TEST_F(VentanaConfiguracion, AnadirCultivoSinCarpeta)
{
    PasoGestionIntegrada = 1;
    frmMultiCultivo1 *w = Abre();
    ASSERT_NE(w, nullptr);
    w->ListaCultivos()->setCurrentIndex(w->ListaCultivos()->findData(5));
    // Cancel must leave things as they were: the question is shown once and crop 5 gets no row.
    Mensajes::Responde(Mensajes::vbCancel);
    QTest::mouseClick(w->BotonAnadir(), Qt::LeftButton);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().at(0).titulo, "Añadir cultivo");
    EXPECT_EQ(Mensajes::Mostrados().at(0).estilo, Mensajes::vbYesNoCancel);
    EXPECT_EQ(Mensajes::Mostrados().at(0).texto,
              "Si tiene una base de datos de este cultivo, haga clic en <Si> para localizarla.\rHaga clic en <No> "
              "para salir y crear una nueva entrando en el cultivo");
    EXPECT_FALSE(w->EtiquetaRuta(5)->isVisible());
    // Clears the first click's script and record, so the No that follows is the answer the second
    // click gets.
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbNo);
    NomCultivo = QStringLiteral("Otros");
    QTest::mouseClick(w->BotonAnadir(), Qt::LeftButton);
    QApplication::processEvents();
    // The chosen crop travels in this global, while the intro window is still passed the unchanged
    // NomCultivo.
    EXPECT_EQ(NoCultivoActual, 5);
    EXPECT_EQ(m_entradas, QStringList{"Portada -1 Otros"});
}

// Through the program's wiring: the intro window's button opens the set-up,
// which unloads the intro window once it is active; the entry to the
// integrated-management window stays off while that window is not there.
TEST_F(VentanaConfiguracion, DesdeLaPortada)
{
    InstalaVentanas();
    // This is the key that finishing a first configuration writes, so the program starts here as
    // already configured.
    Ajustes::SaveSetting(Ajustes::Programa(), QStringLiteral("Multicultivo"), QStringLiteral("PasoAct7"),
                         QStringLiteral("1"));
    frmIntro *intro = frmIntro::Mostrar(frmIntro::PaginaInicio, QString());
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->BotonGI(1)->isEnabled());
    // The expectation is computed from the slot itself, so it holds whether or not the wiring
    // fills it.
    EXPECT_EQ(intro->BotonGI(0)->isEnabled(), !Ventanas().GestionIntegrada.Vacia());
    QTest::mouseClick(intro->BotonGI(1), Qt::LeftButton);
    frmMultiCultivo1 *w = frmMultiCultivo1::Instancia();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BotonEntrar(0)->isEnabled(), !Ventanas().GestionIntegrada.Vacia());
    w->activateWindow();
    // Activation arrives from the window system later, so the check polls while events are
    // processed and fails only if the intro window outlasts the wait.
    EXPECT_TRUE(QTest::qWaitFor([] { return frmIntro::Instancia() == nullptr; }));
}

} // namespace
