/*
 * Drives the agenda window through its own widgets, as a user would, and compares what it shows
 * and what D_AGENDA2 and D_PARCELAS hold afterwards. Mostrar returns when the window is left, so
 * each test first hands AlAbrir the steps to run once a dialog opens, and those steps end by
 * triggering mnuSalir. A second dialog is handled by a nested AlAbrir, placed before the click
 * that opens it. Answers to message boxes are likewise queued beforehand, and the messages shown
 * are read back from Mensajes. Passwords and message scripts are shared by the whole program, so
 * they are set and cleared around the steps that use them.
 */
#include "capturas.h"
#include "solapes.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "pruebaagenda.h"
#include "registroguardado.h"
#include "respuestaclave.h"
#include "ventanamodal.h"

#include "agenda/frmagenda.h"
#include "agenda/referenciasente.h"
#include "agenda/frmintropersfj.h"
#include "core/bdparcelas.h"
#include "core/cambioajeno.h"
#include "core/claves.h"
#include "core/diccionariocampos.h"
#include "platform/dialogoarchivo.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "app/instalaventanas.h"
#include "farms/frmnewopi.h"
#include "core/registroventanas.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QHeaderView>
#include <QTimer>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// Starts from two holders (type 3), one certification body (type 6) and one parcel that names Ana
// Ruiz Paz as its holder, so that a rename can be followed from the agenda into the parcels.
class FrmAgenda : public PruebaAgenda
{
protected:
    void SetUp() override
    {
        PruebaAgenda::SetUp();
        if (HasFatalFailure())
            return;
        // The base SetUp has just emptied both tables, so these rows are the whole contents that
        // the expected lists rely on. Luis is inserted before Ana although he sorts after her,
        // which makes the order of the list a real check.
        EnParcelas({
            QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO2, DATO3, DATO4) "
                           "VALUES ('Luis Mora Gil', 3, '11111111H', 'F', 'Luis', 'Mora', 'Gil', '11111111H')"),
            QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO2, DATO3, DATO4) "
                           "VALUES ('Ana Ruiz Paz', 3, '12345678Z', 'F', 'Ana', 'Ruiz', 'Paz', '12345678Z')"),
            QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO4) "
                           "VALUES ('Certifica SL', 6, 'B12345678', 'J', 'Certifica SL', 'B12345678')"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO2, DATO3) VALUES ('A', 2024, 'Ana Ruiz Paz', '12345678Z')"),
        });
        // The window works on the fixture's open database; the tests that build a window of their
        // own have to set BD too.
        ventana.BD = &bd;
    }
    void TearDown() override
    {
        // The password dialog installed here and the password globals outlive the fixture object.
        // Left in place, they would make later tests ask for a password. The base TearDown runs
        // last, in the reverse order of SetUp.
        Ventanas().Clave.Vaciar();
        ClaveBDAct.clear();
        ClaveListasAct.clear();
        ClaveBDDada = ClaveListasDada = false;
        PruebaAgenda::TearDown();
    }

    // Gives the rows in the order shown, as hidden key, "|" and name. The key is the type in two
    // digits, an "X" and DATOCLAVE: type 3 with "12345678Z" reads "03X12345678Z".
    QStringList Lista() const
    {
        QStringList r;
        for (int i = 0; i < ventana.lvwLista()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = ventana.lvwLista()->topLevelItem(i);
            r << it->data(0, Qt::UserRole).toString() + QLatin1Char('|') + it->text(1);
        }
        return r;
    }
    // The database password "clave", typed in the installed password dialog
    // while darClave(true), refused otherwise.
    void ConClaveBD()
    {
        ClaveBDAct = CifraClave(QStringLiteral("clave"));
        InstalaVentana(&RegistroVentanas::Clave);
        darClave(true);
    }
    void darClave(bool dar) { clave.porDefecto = dar ? QStringLiteral("clave") : QString(); }
    // Looks a toolbar action up by its object name and gives nullptr when there is none; the
    // callers trigger the result without testing it, so the name has to exist.
    QAction *Boton(const char *nombre) const
    {
        for (QAction *a : ventana.Toolbar1()->actions())
            if (a->objectName() == QLatin1String(nombre))
                return a;
        return nullptr;
    }

    frmAgenda ventana;
    RespuestaClave clave;
    // Another name for the list kept by clave, so clearing it restarts the record of passwords
    // asked for. It must stay declared after clave, since members are initialised in declaration
    // order.
    QStringList &pedidas = clave.tipos;
};

} // namespace

TEST_F(FrmAgenda, AbreEnElTipoYLaEntidadPedidos)
{
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.lblEnteAct()->text(), QStringLiteral("Titulares de explotación"));
        // The list opens in ascending order of name, so Ana comes first although Luis is the
        // entity asked for and shown.
        EXPECT_EQ(Lista(), (QStringList{QStringLiteral("03X12345678Z|Ana Ruiz Paz"),
                                        QStringLiteral("03X11111111H|Luis Mora Gil")}));
        EXPECT_EQ(ventana.lblNombre()->text(), QStringLiteral("Luis Mora Gil"));
        EXPECT_EQ(ventana.txtDPers(4)->text(), QStringLiteral("11111111H"));
        EXPECT_EQ(ventana.lblTemaEnte()->text(), QStringLiteral("TITULAR:"));
        EXPECT_TRUE(ventana.txtDPers(13)->isReadOnly());
        EXPECT_FALSE(ventana.fraLogo()->isVisibleTo(&ventana));
        // The program has no multi-parcel dialog yet: its button is not offered.
        EXPECT_FALSE(ventana.cmdAsignaMultiParc()->isVisibleTo(&ventana));
        // A click on the "Nombre" header sorts descending.
        QTest::mouseClick(ventana.lvwLista()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(ventana.lvwLista()->header()->sectionViewportPosition(1) + 5, 5));
        EXPECT_EQ(Lista().first(), QStringLiteral("03X11111111H|Luis Mora Gil"));
        // Another type: the certification bodies, with their logo and link.
        QTreeWidgetItem *certificacion = ventana.lvwEntes()->topLevelItem(5);
        ventana.lvwEntes()->setCurrentItem(certificacion);
        // Setting the current item does not emit itemClicked in Qt, so the signal the window
        // listens to is sent by hand.
        emit ventana.lvwEntes()->itemClicked(certificacion, 0);
        EXPECT_EQ(Lista(), QStringList{QStringLiteral("06XB12345678|Certifica SL")});
        EXPECT_TRUE(ventana.fraLogo()->isVisibleTo(&ventana));
        EXPECT_TRUE(ventana.lblLinkECC()->isVisibleTo(&ventana));
        emit ventana.lblLinkECC()->linkActivated(QStringLiteral("ecc"));
        EXPECT_EQ(Escritorio::Abiertos(), QStringList{frmAgenda::DireccionEntidadesCertificacion()});
        // No message so far, so the single one counted below can come from nothing but the failed
        // opening.
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        // With no browser the user is told, with the address.
        Escritorio::FallaAlAbrir();
        emit ventana.lblLinkECC()->linkActivated(QStringLiteral("ecc"));
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No se ha podido abrir la dirección ")
                                                       + frmAgenda::DireccionEntidadesCertificacion()
                                                       + QStringLiteral("\rNo hay ningún navegador que la abra."));
        Escritorio::LimpiaAbiertos();
        ventana.mnuSalir()->trigger();
    });
    // Looking, sorting and changing type save nothing, hence the result 0; the tests that save an
    // entity expect 1.
    EXPECT_EQ(ventana.Mostrar(QStringLiteral("Luis Mora Gil"), 3, false, QString()), 0);
}

TEST_F(FrmAgenda, NombreQueNoEstaPreguntaSiCrearlo)
{
    // No: the window closes at once.
    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_EQ(ventana.Mostrar(QStringLiteral("Nadie"), 3, false, QString()), 0);
    ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No se encuentra Nadie. ¿crear la ficha ahora?"));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbYesNo));

    // Yes: the new-entity dialog opens with the proposed tax number; cancelling
    // it leaves the window open and the result 0.
    frmAgenda otra;
    otra.BD = &bd;
    Mensajes::LimpiaGuion();
    Mensajes::Responde(Mensajes::vbYes);
    bool dialogo = false;
    AlAbrir([&](QDialog *) {
        // Registered while the agenda window opens, so it catches the next dialog, the one that
        // follows the answer yes.
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmIntroPersFJ *>(d);
            ASSERT_NE(f, nullptr);
            dialogo = true;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Nuevo TITULAR"));
            EXPECT_TRUE(f->optPersona(1)->isChecked());
            // The proposed "22222222J" is split over the two boxes, the digits in the first and
            // the final letter in the second.
            EXPECT_EQ(f->txtCIFNIF(1)->text(), QStringLiteral("22222222"));
            EXPECT_EQ(f->txtCIFNIF(2)->text(), QStringLiteral("J"));
            f->cmdCancelar()->click();
            // Cancel is being handled inside the dialog's own event loop. Putting the check off to
            // a later turn lets that click finish before the agenda window is tested and closed.
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(otra.isVisible());
                otra.mnuSalir()->trigger();
            });
        });
    });
    EXPECT_EQ(otra.Mostrar(QStringLiteral("Nadie"), 3, false, QStringLiteral("22222222J")), 0);
    // The checks inside the callback would pass unnoticed if no dialog had opened; this flag
    // proves that they ran.
    EXPECT_TRUE(dialogo);
}

TEST_F(FrmAgenda, NuevaFichaDesdeElBoton)
{
    AlAbrir([&](QDialog *) {
        // Has to be in place before cmdNuevoEnte is clicked, because that click returns after the
        // dialog has closed. The checks that follow it therefore see the finished result.
        AlAbrir([&](QDialog *d) {
            auto *f = qobject_cast<frmIntroPersFJ *>(d);
            ASSERT_NE(f, nullptr);
            // For a holder created from the button the second kind of person cannot be chosen, and
            // the number is labelled "Nif".
            EXPECT_FALSE(f->optPersona(2)->isEnabled());
            EXPECT_EQ(f->Label7()->text(), QStringLiteral("Nif"));
            QTest::keyClicks(f->txtCIFNIF(1), QStringLiteral("87654321"));
            QTest::keyClicks(f->txtCIFNIF(2), QStringLiteral("7x"));  // a digit is refused, "x" becomes "X"
            EXPECT_EQ(f->txtCIFNIF(2)->text(), QStringLiteral("X"));
            f->txtDPers(1)->setText(QStringLiteral("Eva"));
            f->txtDPers(2)->setText(QStringLiteral("Sanz"));
            f->cmdAceptar()->click();
            // Without the second surname the compulsory rule stops it.
            EXPECT_TRUE(f->isVisible());
            // The apostrophe also tests the save: it must reach the table as typed and not end the
            // text of a statement early.
            f->txtDPers(3)->setText(QStringLiteral("O'Hara"));
            f->cmdAceptar()->click();
        });
        ventana.cmdNuevoEnte()->click();
        EXPECT_EQ(ventana.lblNombre()->text(), QStringLiteral("Eva Sanz O'Hara"));
        EXPECT_TRUE(Lista().contains(QStringLiteral("03X87654321X|Eva Sanz O'Hara")));
        ventana.mnuSalir()->trigger();
    });
    // Creating an entity counts as a change, so the result is 1 although the window was opened
    // without a name.
    EXPECT_EQ(ventana.Mostrar(QString(), 3, false, QString()), 1);
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("Debe indicar los Apellidos ")));
    // CODIGO is the full name put together from the three boxes, while DATO3 keeps the second
    // surname alone.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, TIPOPERSONA, DATO3 FROM D_AGENDA2 WHERE DATOCLAVE = '87654321X'")),
              QStringList{QStringLiteral("Eva Sanz O'Hara|F|O'Hara")});
}

TEST_F(FrmAgenda, RenombrarPideLaClaveYActualizaLasParcelas)
{
    ConClaveBD();
    // The refused pass has to come first. It leaves the name as it was, so the second pass still
    // finds "Ana Ruiz Paz"; after an accepted rename that name would no longer be in the agenda.
    for (bool dar : {false, true}) {
        darClave(dar);
        pedidas.clear();
        Mensajes::LimpiaGuion();
        // A new window in each pass, so that neither the edit mode nor the data read in the first
        // pass carries over to the second.
        frmAgenda v;
        v.BD = &bd;
        AlAbrir([&](QDialog *) {
            // Waits for the dialog that the click on the name opens, so it is registered ahead of
            // that click.
            AlAbrir([&](QDialog *d) {
                auto *f = qobject_cast<frmIntroPersFJ *>(d);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->windowTitle(), QStringLiteral("Editar TITULAR"));
                EXPECT_EQ(f->txtCIFNIF(1)->text(), QStringLiteral("12345678"));
                f->txtDPers(3)->setText(QStringLiteral("Paz de Soto"));
                f->cmdAceptar()->click();
            });
            // The first click on the name enters edit mode and opens the dialog.
            QTest::mouseClick(v.lblNombre(), Qt::LeftButton);
            EXPECT_TRUE(v.mnuEditar()->isChecked());
            v.mnuSalir()->trigger();
        });
        v.Mostrar(QStringLiteral("Ana Ruiz Paz"), 3, false, QString());
        // The password is asked for exactly once in either pass, whether it is given or refused.
        EXPECT_EQ(pedidas, QStringList{QStringLiteral("ClaveBD")});
        // Agenda and parcels must agree in both cases. Refused, both keep "Ana Ruiz Paz"; given,
        // both read "Ana Ruiz Paz de Soto", because the rename is carried into DATO2 of the
        // parcels that name her.
        const QString nombre = dar ? QStringLiteral("Ana Ruiz Paz de Soto") : QStringLiteral("Ana Ruiz Paz");
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE DATOCLAVE = '12345678Z'")), QStringList{nombre});
        EXPECT_EQ(Filas(QStringLiteral("SELECT DATO2 FROM D_PARCELAS")), QStringList{nombre});
        // Refused, the edit is not dropped without a word.
        EXPECT_EQ(TextosMensajes().contains(TextoEdicionSinClave()), !dar);
    }
}

TEST_F(FrmAgenda, NotasGuardadasAlSalirDeEdicion)
{
    AlAbrir([&](QDialog *) {
        Mensajes::LimpiaGuion();
        // Leaving edit mode without a change says nothing.
        ventana.mnuEditar()->trigger();
        // Edit mode opens the notes box for typing and disables the list, so another entity cannot
        // be picked from it while there are changes to save.
        EXPECT_TRUE(ventana.mnuEditar()->isChecked());
        EXPECT_FALSE(ventana.txtDPers(13)->isReadOnly());
        EXPECT_FALSE(ventana.lvwLista()->isEnabled());
        ventana.mnuEditar()->trigger();
        EXPECT_FALSE(ventana.mnuEditar()->isChecked());
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        // The click gives the notes box the focus, as a user would, before the keys are sent to
        // it.
        QTest::mouseClick(ventana.txtDPers(13), Qt::LeftButton);
        QTest::keyClicks(ventana.txtDPers(13), QStringLiteral("Visita en mayo"));
        // Leaving edit mode is what saves here: the text typed above leads to one message and a
        // written row, where the same action without a change showed nothing.
        ventana.mnuEditar()->trigger();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Ficha Guardada")});
        ventana.mnuSalir()->trigger();
    });
    // The saved note turns the result into 1.
    EXPECT_EQ(ventana.Mostrar(QStringLiteral("Luis Mora Gil"), 3, false, QString()), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO13 FROM D_AGENDA2 WHERE DATOCLAVE = '11111111H'")),
              QStringList{QStringLiteral("Visita en mayo")});
}

// A second user changes the entity shown: the save writes nothing, says so
// and shows the entity as now stored.
TEST_F(FrmAgenda, CambiadaPorOtroUsuarioNoSeSobrescribe)
{
    AlAbrir([&](QDialog *) {
        // Runs after the window has read Luis and before edit mode begins, so what the window
        // holds is already out of date when it tries to save.
        OtroUsuario(RutaParcelas(), {QStringLiteral("UPDATE D_AGENDA2 SET DATO13 = 'Nota del otro' WHERE DATOCLAVE = "
                                                    "'11111111H'")});
        Mensajes::LimpiaGuion();
        ventana.mnuEditar()->trigger();
        QTest::mouseClick(ventana.txtDPers(13), Qt::LeftButton);
        QTest::keyClicks(ventana.txtDPers(13), QStringLiteral("Mia"));
        ventana.mnuEditar()->trigger();
        // The whole list of messages is compared, so a "Ficha Guardada" next to the warning would
        // fail the test too.
        EXPECT_EQ(TextosMostrados(), QStringList{TextoCambioAjeno()});
        // The typed "Mia" is given up in the window as well: the box shows the stored note again,
        // and the next edit starts from it.
        EXPECT_EQ(ventana.txtDPers(13)->text(), QStringLiteral("Nota del otro"));
        ventana.mnuSalir()->trigger();
    });
    ventana.Mostrar(QStringLiteral("Luis Mora Gil"), 3, false, QString());
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO13 FROM D_AGENDA2 WHERE DATOCLAVE = '11111111H'")),
              QStringList{QStringLiteral("Nota del otro")});
}

TEST_F(FrmAgenda, EliminarConLaClaveDeLaBase)
{
    ConClaveBD();
    AlAbrir([&](QDialog *) {
        // Refused password: nothing asked further, nothing deleted.
        darClave(false);
        // No name was passed to Mostrar, so the first entity of the list, Ana, is the one
        // selected, as the question further down confirms.
        Boton("Del")->trigger();
        EXPECT_EQ(Lista().size(), 2);
        darClave(true);
        Mensajes::LimpiaGuion();
        // Answers the confirmation in advance. It comes after the password, which is why the
        // refused attempt above needed no answer.
        Mensajes::Responde(Mensajes::vbYes);
        Boton("Del")->trigger();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("¿Eliminar TITULAR: Ana Ruiz Paz?")});
        EXPECT_EQ(Lista(), QStringList{QStringLiteral("03X11111111H|Luis Mora Gil")});
        // Nothing is selected in place of the deleted entity, so the next delete needs the row to
        // be chosen first.
        EXPECT_EQ(ventana.lblNombre()->text(), QString());
        // A refused delete keeps the entity and says why.
        ventana.lvwLista()->setCurrentItem(ventana.lvwLista()->topLevelItem(0));
        emit ventana.lvwLista()->itemClicked(ventana.lvwLista()->topLevelItem(0), 0);
        // Dropping the table makes the delete fail in the database after the user has confirmed
        // it.
        bd.EliminaTabla(QStringLiteral("D_AGENDA2"));
        Mensajes::LimpiaGuion();
        Mensajes::Responde(Mensajes::vbYes);
        ventana.mnuDelFicha()->trigger();
        EXPECT_EQ(Lista(), QStringList{QStringLiteral("03X11111111H|Luis Mora Gil")});
        EXPECT_EQ(ventana.lblNombre()->text(), QStringLiteral("Luis Mora Gil"));
        // The first message is the confirmation, the second the reason for the failure.
        ASSERT_EQ(Mensajes::Mostrados().size(), 2);
        EXPECT_TRUE(Mensajes::Mostrados()[1].texto.startsWith(QStringLiteral("No se ha podido eliminar la ficha")));
        ventana.mnuSalir()->trigger();
    });
    // Deleting does not count for the result: it stays 0 although Ana's row is gone.
    EXPECT_EQ(ventana.Mostrar(QString(), 3, false, QString()), 0);
    // Three deletes but two requests. The first was refused and the second granted, and once
    // granted the password is not asked for again in the third.
    EXPECT_EQ(pedidas, (QStringList{QStringLiteral("ClaveBD"), QStringLiteral("ClaveBD")}));
}

TEST_F(FrmAgenda, LogotipoDeLaEntidadDeCertificacion)
{
    const QString logo = Ruta(QStringLiteral("logo.bmp"));
    // Twice as wide as high, which gives the ratio of 2.0 expected below; the tolerance of 0.1
    // leaves room for rounding to whole pixels.
    QImage imagen(80, 40, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    ASSERT_TRUE(imagen.save(logo));
    // The scripted file dialog and its answer have to be ready before the click on the logo frame,
    // which would otherwise open a real dialog and wait for a user.
    DialogoArchivo::InstalaGuion();
    DialogoArchivo::RespondeRuta(logo);
    AlAbrir([&](QDialog *) {
        // This click is the whole edit: the test never uses mnuEditar, yet the path reaches box
        // 15, is stored in DATO15 and makes the result 1.
        QTest::mouseClick(ventana.lblFondo(), Qt::LeftButton);
        EXPECT_EQ(ventana.txtDPers(15)->text(), logo);
        EXPECT_FALSE(ventana.imgLogoECI()->pixmap().isNull());
        // The logo fills the frame's width and keeps its proportions.
        EXPECT_NEAR(double(ventana.imgLogoECI()->width()) / ventana.imgLogoECI()->height(), 2.0, 0.1);
        GuardaCaptura(ventana, QStringLiteral("frmagenda_logotipo.png"));
        ventana.mnuSalir()->trigger();
    });
    EXPECT_EQ(ventana.Mostrar(QStringLiteral("Certifica SL"), 6, false, QString()), 1);
    // The script is shared by the whole program, so it is removed once the window has closed.
    DialogoArchivo::QuitaGuion();
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO15 FROM D_AGENDA2 WHERE TIPODATO = 6")), QStringList{logo});
}

TEST_F(FrmAgenda, AbiertaPorElRegistroDelPrograma)
{
    // Fills the program's table of windows with the real ones. The window checked here is the one
    // that the Agenda entry opens, not the fixture's own, so the callback takes it from its
    // argument.
    InstalaVentanas();
    ASSERT_FALSE(Ventanas().Agenda.Vacia());
    bool abierta = false;
    AlAbrir([&](QDialog *d) {
        auto *a = qobject_cast<frmAgenda *>(d);
        ASSERT_NE(a, nullptr);
        abierta = true;
        EXPECT_EQ(a->lblNombre()->text(), QStringLiteral("Ana Ruiz Paz"));
        a->mnuSalir()->trigger();
    });
    EXPECT_EQ(Ventanas().Agenda(bd, QStringLiteral("Ana Ruiz Paz"), 3, false, QString()), 0);
    // Without this the test would pass even if the entry returned 0 without opening a window.
    EXPECT_TRUE(abierta);
}

// Operators are made in the new-operator dialog; the new one is then found
// by its code and shown. A cancelled dialog changes nothing.
TEST_F(FrmAgenda, NuevoOperadorPorSuDialogo)
{
    RegistroGuardado registro;
    InstalaVentanas();
    AlAbrirVentana<frmAgenda>([&](frmAgenda *a) {
        EXPECT_TRUE(a->cmdNuevoEnte()->isEnabled());
        EXPECT_TRUE(a->mnuNuevo()->isEnabled());
        // Kept to compare the table before and after the cancelled dialog.
        const QStringList antes = Filas(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 ORDER BY CODIGO"));
        // First the cancelled case, through the button; the accepted one below goes through the
        // menu, so both ways into the dialog are covered.
        AlAbrirVentana<frmNewOPI>([](frmNewOPI *f) {
            EXPECT_TRUE(f->txtNombre()->text().isEmpty());
            EXPECT_TRUE(f->txtCod(2)->text().isEmpty());
            f->cmdCancelar()->click();
        });
        a->cmdNuevoEnte()->click();
        // The fixture holds no entity of type 22, so the list is still empty, and the single row
        // counted later must be the new operator.
        EXPECT_EQ(a->lvwLista()->topLevelItemCount(), 0);
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 ORDER BY CODIGO")), antes);
        AlAbrirVentana<frmNewOPI>([](frmNewOPI *f) {
            // The second kind of person is chosen before the number is typed. The letter is typed
            // as "b" and stored as "B", which with the digits makes the key "B23000001".
            f->optPersona(2)->click();
            QTest::keyClicks(f->txtLetra(), QStringLiteral("b"));
            QTest::keyClicks(f->txtCIFNIF(), QStringLiteral("23000001"));
            f->txtNombre()->setText(QStringLiteral("Aceites del Sur"));
            f->cmbProvincias()->setCurrentIndex(f->cmbProvincias()->findText(QStringLiteral("Jaén")));
            f->txtCod(2)->setText(QStringLiteral("00012"));
            f->cmdAceptar()->click();
        });
        a->mnuNuevo()->trigger();
        EXPECT_EQ(a->lblNombre()->text(), QStringLiteral("Aceites del Sur"));
        ASSERT_EQ(a->lvwLista()->topLevelItemCount(), 1);
        EXPECT_TRUE(a->lvwLista()->topLevelItem(0)->isSelected());
        // The new row is found again by type and key: 22, "X" and "B23000001".
        EXPECT_EQ(a->lvwLista()->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("22XB23000001"));
        a->mnuSalir()->trigger();
    });
    // Making an operator leaves the result as it was.
    EXPECT_EQ(Ventanas().Agenda(bd, QString(), 22, false, QString()), 0);
    // DATO16 is put together by the dialog: "00012" is what was typed, and the part before it
    // comes from the rest of the form, where "Jaén" was chosen.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATOCLAVE, DATO16 FROM D_AGENDA2 WHERE TIPODATO = 22")),
              QStringList{QStringLiteral("B23000001|01/23-00012")});
}

// Pictures of the window and the dialog, to be looked at (PARVEL_CAPTURAS
// names the folder; without it nothing is written).
TEST_F(FrmAgenda, Capturas)
{
    AlAbrir([&](QDialog *) {
        // Registered before the click on the name, which opens the edit dialog and waits for it.
        // The dialog is captured while open and then cancelled, so the window is captured after it
        // has gone.
        AlAbrir([&](QDialog *d) {
            RevisaCaptura(d, QStringLiteral("frmintropersfj.png"));
            qobject_cast<frmIntroPersFJ *>(d)->cmdCancelar()->click();
        });
        QTest::mouseClick(ventana.lblNombre(), Qt::LeftButton);
        RevisaCaptura(&ventana, QStringLiteral("frmagenda.png"));
        ventana.mnuSalir()->trigger();
    });
    ventana.Mostrar(QStringLiteral("Ana Ruiz Paz"), 3, false, QString());
}
