#include "pruebaventana.h"
#include "ventanamodal.h"

#include "agenda/frmagenda.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace Globales;

namespace {
QString clave(PruebaVentana &p, const QString &columna)
{
    const QStringList f = p.Filas(p.bdUsuario, QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM 0VERSION"));
    return f.value(0);
}
} // namespace

TEST_F(PruebaVentana, DesbloquearYBloquearSinContrasenia)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QAction *boton = w->Boton(QStringLiteral("AbrirBD"));
    ASSERT_EQ(w->EstadoBloqueo(), -1);
    EXPECT_FALSE(Falsa(1)->habilitada);
    EXPECT_EQ(Falsa(1)->guardados, 0);  // the lock at start-up saves nothing

    w->ButtonClick(QStringLiteral("AbrirBD"));
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_TRUE(Falsa(1)->habilitada);
    EXPECT_TRUE(boton->isChecked());
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Cerrar Base Datos"));
    EXPECT_TRUE(respuestasClave.modos.isEmpty());

    w->ButtonClick(QStringLiteral("AbrirBD"));
    EXPECT_EQ(w->EstadoBloqueo(), -1);
    EXPECT_EQ(Falsa(1)->guardados, 1);
    EXPECT_FALSE(Falsa(1)->habilitada);
    EXPECT_FALSE(boton->isChecked());
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Abrir Base Datos"));

    // Locking a locked window saves nothing.
    w->Bloquea();
    EXPECT_EQ(Falsa(1)->guardados, 1);
    w->Desbloquea();
    EstadoBDActualizada = true;
    w->Desbloquea();  // twice: nothing more changes, but the update mark goes
    EXPECT_FALSE(EstadoBDActualizada);
    EXPECT_EQ(w->EstadoBloqueo(), 1);
}

TEST_F(PruebaVentana, LaContraseniaSeGuardaCifradaYSePideUnaVez)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    w->Desbloquea();
    respuestasClave.respuestas << QStringLiteral("abc");
    w->ClaveClick(1);
    EXPECT_EQ(w->EstadoBloqueo(), -1);  // setting the password locks first
    EXPECT_EQ(respuestasClave.modos, QStringList{QStringLiteral("ESTABLECER")});
    const QString guardada = clave(*this, QStringLiteral("CLAVE"));
    EXPECT_TRUE(EsClaveCifrada(guardada)) << qPrintable(guardada);
    EXPECT_TRUE(ClaveCoincide(QStringLiteral("abc"), guardada));
    EXPECT_EQ(w->Menu(QStringLiteral("mnuClave"))->text(), QStringLiteral("Eliminar contraseña para la B. datos"));

    // The next unlock asks for it; cancelled, the window stays locked.
    w->Desbloquea();
    EXPECT_EQ(w->EstadoBloqueo(), -1);
    respuestasClave.respuestas << QStringLiteral("abc");
    w->Desbloquea();
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_EQ(respuestasClave.modos,
              (QStringList{QStringLiteral("ESTABLECER"), QStringLiteral("SOLICITAR"), QStringLiteral("SOLICITAR")}));
    // Given once: a parcel change locks and unlocks without asking again.
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(1));
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_EQ(respuestasClave.modos.size(), 3);

    // Removing it: cancelled keeps it, confirmed clears the column.
    respuestasClave.respuestas << QString();
    w->ClaveClick(1);
    EXPECT_EQ(clave(*this, QStringLiteral("CLAVE")), guardada);
    respuestasClave.respuestas << QStringLiteral("abc");
    w->ClaveClick(1);
    EXPECT_EQ(clave(*this, QStringLiteral("CLAVE")), QStringLiteral("~"));
    EXPECT_EQ(w->Menu(QStringLiteral("mnuClave"))->text(), QStringLiteral("Establecer contraseña para la B. datos"));
}

TEST_F(PruebaVentana, LaContraseniaDeListasNoBloquea)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    w->Desbloquea();
    respuestasClave.respuestas << QStringLiteral("xy");
    w->ClaveClick(2);
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_TRUE(ClaveCoincide(QStringLiteral("xy"), clave(*this, QStringLiteral("CLAVE2"))));
    EXPECT_EQ(w->Menu(QStringLiteral("mnuClave2"))->text(), QStringLiteral("Eliminar contraseña para modificar listas"));
}

TEST_F(PruebaVentana, UnaBaseConContraseniaLaPideAlDesbloquear)
{
    EnBD(bdUsuario, {QStringLiteral("UPDATE 0VERSION SET CLAVE = '") + CifraClave(QStringLiteral("pw")) + "'"});
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Menu(QStringLiteral("mnuClave"))->text(), QStringLiteral("Eliminar contraseña para la B. datos"));
    respuestasClave.respuestas << QStringLiteral("pw");
    w->Desbloquea();
    EXPECT_EQ(respuestasClave.modos, QStringList{QStringLiteral("SOLICITAR")});
    EXPECT_EQ(w->EstadoBloqueo(), 1);
}

// A password kept in the clear by an older file: a cancelled request leaves
// it, the first correct unlock stores its hash in the version record.
TEST_F(PruebaVentana, UnaContraseniaEnClaroSeGuardaCifradaAlDesbloquear)
{
    EnBD(bdUsuario, {QStringLiteral("UPDATE 0VERSION SET CLAVE = 'pw'")});
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    respuestasClave.respuestas << QString();
    w->Desbloquea();
    EXPECT_EQ(w->EstadoBloqueo(), -1);
    EXPECT_EQ(clave(*this, QStringLiteral("CLAVE")), QStringLiteral("pw"));
    respuestasClave.respuestas << QStringLiteral("pw");
    w->Desbloquea();
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    const QString guardada = clave(*this, QStringLiteral("CLAVE"));
    EXPECT_TRUE(EsClaveCifrada(guardada)) << qPrintable(guardada);
    EXPECT_TRUE(ClaveCoincide(QStringLiteral("pw"), guardada));
    EXPECT_EQ(ClaveBDAct, guardada);

    // Locked and unlocked after a reload, the stored hash is what is asked.
    w->Bloquea();
    ClaveBDDada = false;
    respuestasClave.respuestas << QStringLiteral("pw");
    w->Desbloquea();
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_EQ(clave(*this, QStringLiteral("CLAVE")), guardada);
}

// A sheet that cannot save keeps its typed values: the user is told, the
// window stays unlocked and on the same parcel.
TEST_F(PruebaVentana, UnFalloAlGuardarNoSeCallaNiPierdeLaFicha)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    const QString antes = w->Seleccion().CodigoPT;
    const QString textoAntes = w->cmbParcelas()->currentText();
    w->Desbloquea();
    Falsa(1)->errorGuardado = QStringLiteral("disco lleno");
    const int cargas = Falsa(1)->cargas;

    EXPECT_FALSE(w->Bloquea());
    ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
    const Mensajes::Mostrado m = Mensajes::Mostrados().last();
    EXPECT_TRUE(m.texto.contains(QStringLiteral("disco lleno")));
    EXPECT_EQ(m.estilo & Mensajes::vbCritical, int(Mensajes::vbCritical));
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_TRUE(Falsa(1)->habilitada);

    // Choosing another parcel does not leave the unsaved one.
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(2));
    EXPECT_EQ(w->Seleccion().CodigoPT, antes);
    EXPECT_EQ(w->cmbParcelas()->currentText(), textoAntes);
    EXPECT_EQ(Falsa(1)->cargas, cargas);
    // Nor does another tab.
    w->tbsDatos()->setCurrentIndex(3);
    EXPECT_EQ(w->HojaActual(), 1);
    EXPECT_EQ(w->tbsDatos()->currentIndex(), 0);

    // Once it saves, the choice goes through.
    Falsa(1)->errorGuardado.clear();
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(2));
    EXPECT_NE(w->Seleccion().CodigoPT, antes);
    EXPECT_EQ(w->EstadoBloqueo(), 1);
}

TEST_F(PruebaVentana, ElCierreGuardaLaFichaAbierta)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    w->Desbloquea();
    HojaFalsa *hoja = Falsa(1);
    const int antes = hoja->guardados;
    w->close();  // the sheets go with the window later
    EXPECT_EQ(hoja->guardados, antes + 1);
    Cierra();
}

TEST_F(PruebaVentana, LaDescripcionSeRecortaYBorrarlaPregunta)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    const QString larga = QStringLiteral("Explotaciones de la cooperativa del Guadalquivir");
    Mensajes::RespondeTexto(larga);
    w->DescripcionClick();
    EXPECT_EQ(clave(*this, QStringLiteral("DESCRIPCION")), larga.left(30));
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Parvel vers. 7.6.3c Olivo  Base Datos: ") + larga.left(30));

    Mensajes::RespondeTexto(QString());
    Mensajes::Responde(Mensajes::vbNo);
    w->DescripcionClick();
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("¿Borrar descripción de la base de datos?")));
    EXPECT_EQ(clave(*this, QStringLiteral("DESCRIPCION")), larga.left(30));

    Mensajes::RespondeTexto(QString());
    Mensajes::Responde(Mensajes::vbYes);
    w->DescripcionClick();
    EXPECT_EQ(clave(*this, QStringLiteral("DESCRIPCION")), QStringLiteral("~"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Parvel vers. 7.6.3c Olivo"));
}

// The menu offers only the command the lock state allows, whichever way the
// state changed (menu, toolbar, a click on the sheet's background).
TEST_F(PruebaVentana, ElMenuOfreceSoloLaOrdenQueElBloqueoPermite)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QAction *desbloquear = w->Menu(QStringLiteral("mnuAbrirBD"));
    QAction *bloquear = w->Menu(QStringLiteral("mnuCerrarBD"));
    const auto comprueba = [&](int estado, const char *paso) {
        ASSERT_EQ(w->EstadoBloqueo(), estado) << paso;
        EXPECT_EQ(desbloquear->isEnabled(), estado == -1) << paso;
        EXPECT_EQ(bloquear->isEnabled(), estado == 1) << paso;
    };
    comprueba(-1, "al abrir");
    desbloquear->trigger();
    comprueba(1, "menú Desbloquear");
    bloquear->trigger();
    comprueba(-1, "menú Bloquear");
    w->ButtonClick(QStringLiteral("AbrirBD"));
    comprueba(1, "botón de la barra");
    w->Bloquea();
    comprueba(-1, "bloqueo de una orden");
}

TEST_F(PruebaVentana, UnClicEnElFondoDeLaFichaCambiaElBloqueo)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QWidget *fondo = w->findChild<QWidget *>(QStringLiteral("FraDatos1"))->findChild<QLabel *>();
    ASSERT_NE(fondo, nullptr);
    QTest::mouseClick(fondo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    QTest::mouseClick(fondo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->EstadoBloqueo(), -1);

    // Ctrl and a click on the tree frame add "Eliminar parcelas marcadas".
    QAction *eliminar = w->Menu(QStringLiteral("mnuDelParcelasmarcadas"));
    EXPECT_FALSE(eliminar->isVisible());
    QTest::mouseClick(w->findChild<QWidget *>(QStringLiteral("fraTree")), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(3, 3));
    EXPECT_TRUE(eliminar->isVisible());
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("Se añade la opción de mnú: Archivo / Eliminar parcelas marcadas")));
}

// The agenda opens from the menu and the toolbar on the window's database.
TEST_F(PruebaVentana, LaAgendaSeAbreDesdeMenuYBarra)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    int abiertas = 0;
    for (int i = 0; i < 2; ++i) {
        AlAbrir([&](QDialog *d) {
            auto *agenda = qobject_cast<frmAgenda *>(d);
            ASSERT_NE(agenda, nullptr);
            EXPECT_EQ(agenda->BD, &w->Bd());
            ++abiertas;
            agenda->mnuSalir()->trigger();
        });
        if (i == 0)
            w->Menu(QStringLiteral("mnuAgenda"))->trigger();
        else
            w->ButtonClick(QStringLiteral("Agenda"));
    }
    EXPECT_EQ(abiertas, 2);
    w->ButtonClick(QStringLiteral("Salir"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Commands whose windows come with later parts of the program are shown
// but cannot be chosen; those of this window can.
// Commands whose window exists are enabled; those waiting for a window of a
// later subsystem are visible but disabled, on the menu and on the toolbar.
TEST_F(PruebaVentana, SoloLasOrdenesSinVentanaSeVenDeshabilitadas)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    for (const char *n : {"mnuAbrirBD", "mnuDescBD", "mnuClave", "mnuClave2", "mnuSalir",
                          "mnuDelParcela", "mnuInverSelecc", "mnuFParcCP0", "mnuInfoBD",
                          "mnuHelp", "mnuCalculadora", "mnuAgenda", "mnuResumenes", "mnuGraficas", "mnuImpDatos",
                          "mnuParcMedia", "mnuExportar1", "mnuMailme"})
        EXPECT_TRUE(w->Menu(QString::fromUtf8(n))->isEnabled()) << n;
    for (const char *k : {"AbrirBD", "BuscaPorParc", "SoloMarcadas", "Salir", "Herramientas", "DelParcela",
                          "InfoBD", "EXPLOT", "NuevaParcAño", "Agenda", "OPI", "Resumenes", "Graficas", "Imprimir"})
        EXPECT_TRUE(w->Boton(QString::fromUtf8(k))->isEnabled()) << k;
    // The olive crop has no "Baja lucha biológica".
    EXPECT_FALSE(w->Menu(QStringLiteral("mnuBajaLuchaBio"))->isVisible());
    // "Salir" closes the window.
    w->ButtonClick(QStringLiteral("Salir"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmMain::Instancia(), nullptr);

    // Without its window a command is shown, disabled.
    Ventanas().EnvioCorreo.Vaciar();
    w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Menu(QStringLiteral("mnuMailme"))->isEnabled());
    EXPECT_TRUE(w->Menu(QStringLiteral("mnuMailme"))->isVisible());
    w->ButtonClick(QStringLiteral("Salir"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
