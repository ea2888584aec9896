/*
 * Drives the machinery register window and the card it opens through the installed window
 * registry, on a test database. Abre opens the register and runs a test's steps inside it; a step
 * that will open the card first hands its own steps to EnFicha, because the click that opens the
 * card returns only once the card has closed. Widgets are checked while the window is up. The
 * messages shown, the number of password requests and the rows left in the tables are checked
 * after Abre returns. The password answer is fixture state that a test can switch half way.
 */
#include "capturas.h"
#include "solapes.h"
#include "mensajesmostrados.h"
#include "pruebamaquinas.h"
#include "registroguardado.h"
#include "respuestaclave.h"
#include "respuestafechas.h"
#include "teclado.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/registroventanas.h"
#include "farms/frmmaquinaria.h"
#include "farms/frmmaquinarianew.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// Flattens the rows into strings so that one comparison covers the whole list, order included.
// Empty cells survive as adjoining bars: a machine with no dates read over six columns gives
// "Espolvoreador|Ilemo 300|R-2|||".
QStringList filas(const QTreeWidget *l, int columnas)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        QStringList t;
        for (int c = 0; c < columnas; ++c)
            t << l->topLevelItem(i)->text(c);
        r << t.join(QLatin1Char('|'));
    }
    return r;
}

// Keeps the password, the window registry and the card steps ready, so that a test only has to say
// what the user does.
class FrmMaquinaria : public PruebaMaquinas
{
protected:
    void SetUp() override
    {
        PruebaMaquinas::SetUp();
        InstalaVentanas();
        // The same word that darClave types, enciphered, becomes the current password. Both
        // variables are globals, so they are set here and cleared in TearDown; otherwise one
        // test's password state would reach the next.
        ClaveBDAct = CifraClave(QStringLiteral("clave"));
        ClaveBDDada = false;
        // The installed password dialog, typed in as the user would.
        darClave(true);
    }
    void TearDown() override
    {
        ClaveBDAct.clear();
        ClaveBDDada = false;
        PruebaMaquinas::TearDown();
    }
    // Opens the register through the program's registry and runs pasos on it.
    short Abre(const QString &clave, short anio, std::function<void(frmMaquinaria *)> pasos)
    {
        // EnVentana receives the opening call, the steps and the button that closes the window.
        // The result is whatever the opening call returns, so it is known only after the window
        // has gone. That is also why capturing clave and anio by reference works: they outlive the
        // call.
        return EnVentana<frmMaquinaria>([&] { return Ventanas().Maquinaria(bd, clave, anio); },
                                        [pasos](frmMaquinaria &v) { pasos(&v); }, &frmMaquinaria::cmdCerrar);
    }
    // Runs pasos on the machine card the next command opens, once shown
    // (a new machine asks for the password first).
    void EnFicha(std::function<void(frmMaquinariaNew *)> pasos)
    {
        // Call this before the click that opens the card. The steps must end by accepting or
        // cancelling, or the click will not return.
        ficha.Luego([pasos](frmMaquinariaNew &f) { pasos(&f); });
    }
    // Picks an entry of the field's pick list, as a double click does.
    static void Elige(frmMaquinariaNew *f, int campo, const QString &entrada)
    {
        // The click fills and shows the list. The entry must match exactly and once, which also
        // keeps first() off an empty result. A failed ASSERT leaves only this helper, and the
        // calling steps go on.
        QTest::mouseClick(f->txtDMaq(campo), Qt::LeftButton);
        QListWidget *l = f->lstMaq();
        ASSERT_TRUE(l->isVisible()) << campo;
        const auto encontrados = l->findItems(entrada, Qt::MatchExactly);
        ASSERT_EQ(encontrados.size(), 1) << entrada.toStdString();
        l->setCurrentItem(encontrados.first());
        Tecla(l, Qt::Key_Return);
        EXPECT_FALSE(l->isVisible());
    }
    // Chooses a day in the date dialog that a click on the field opens.
    static void Dia(frmMaquinariaNew *f, int campo, const QDate &dia)
    {
        // The answer is queued before the click because the date dialog is open and gone by the
        // time the click returns. The count proves that the click did open one dialog. The text
        // must keep the day/month/year form that the fields show.
        RespuestaFechas fechas;
        fechas.Responde(dia.toString(QStringLiteral("dd/MM/yyyy")));
        QTest::mouseClick(f->txtDMaq(campo), Qt::LeftButton);
        EXPECT_EQ(fechas.mostrados.size(), 1);
    }

    RegistroGuardado registro;
    // Giving no password leaves a null answer, which the deletion test uses as a refusal. The
    // setting holds for later requests until it is changed.
    void darClave(bool dar) { clave.porDefecto = dar ? QStringLiteral("clave") : QString(); }
    RespuestaClave clave;
    // Belongs to the fixture, so one test can hand over steps several times, once for each card it
    // opens.
    AlMostrarse<frmMaquinariaNew> ficha;
};

} // namespace

TEST_F(FrmMaquinaria, MuestraLaMaquinaPedidaSusRevisionesYSusUsos)
{
    // Stops the test if the registry has no opener for this window, since nothing after this could
    // run.
    ASSERT_FALSE(Ventanas().Maquinaria.Vacia());
    // The key is "K" and then the first three columns joined by " ¦ ". This one names the second
    // row, R-2, so the window must open on it and not on the first.
    const short r = Abre(QStringLiteral("KEspolvoreador ¦ Ilemo 300 ¦ R-2"), 2024, [](frmMaquinaria *v) {
        EXPECT_EQ(filas(v->lvwMaquinas(), 6),
                  (QStringList{QStringLiteral("Atomizador|Fede 2000|R-1|10/02/2015|15/01/2011|2000"),
                               QStringLiteral("Espolvoreador|Ilemo 300|R-2|||")}));
        EXPECT_EQ(v->lvwMaquinas()->currentItem()->text(2), QStringLiteral("R-2"));
        EXPECT_EQ(v->lvwRevision()->topLevelItemCount(), 0);
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2024"));
        EXPECT_EQ(filas(v->lvwUsos(), 3), QStringList{QStringLiteral("Los Llanos - 23-050-00001|29/05/2024|3")});

        // Another machine: its revisions by day, its uses of the campaign.
        QTreeWidgetItem *primera = v->lvwMaquinas()->topLevelItem(0);
        // Rows are drawn on the list's viewport, so the click goes there, at the centre of the
        // row's rectangle, and the window reacts as it would to a user.
        QTest::mouseClick(v->lvwMaquinas()->viewport(), Qt::LeftButton, {},
                          v->lvwMaquinas()->visualItemRect(primera).center());
        // Sorted by day, so 2010 comes before 2011. The later day is the one that column 4 of the
        // machine list shows for R-1.
        EXPECT_EQ(filas(v->lvwRevision(), 3),
                  (QStringList{QStringLiteral("20/05/2010||"), QStringLiteral("15/01/2011|ITEAF Jaén|Favorable")}));
        // The uses are already filled while their tab is still hidden; choosing tab 1 only brings
        // the frame into view. R-1 has two uses in 2024 and one in 2023.
        EXPECT_EQ(v->lvwUsos()->topLevelItemCount(), 2);
        EXPECT_FALSE(v->fraMaquina(2)->isVisible());
        v->tbs1()->setCurrentIndex(1);
        EXPECT_TRUE(v->fraMaquina(2)->isVisible());
        // Changing the index is enough to refill the uses; no click on the box has to be imitated.
        v->cmbAnios()->setCurrentIndex(v->cmbAnios()->findText(QStringLiteral("2023")));
        EXPECT_EQ(filas(v->lvwUsos(), 3), QStringList{QStringLiteral("Los Llanos - 23-050-00001|10/04/2023|7")});
    });
    // Looking changes nothing, so the result is 0 and the password is not asked for.
    EXPECT_EQ(r, 0);
    EXPECT_EQ(clave.modos.size(), 0);
}

// A key that matches no machine leaves the list full but nothing selected, so revisions and uses
// stay empty. Campaign 2030 is not in the box, which then falls back to 2023.
TEST_F(FrmMaquinaria, MaquinaQueNoEstaYCampaniaSinParcelas)
{
    Abre(QStringLiteral("KNada ¦ Nada ¦ X"), 2030, [](frmMaquinaria *v) {
        EXPECT_EQ(v->lvwMaquinas()->topLevelItemCount(), 2);
        EXPECT_EQ(v->lvwRevision()->topLevelItemCount(), 0);
        EXPECT_EQ(v->lvwUsos()->topLevelItemCount(), 0);
        // The oldest campaign of the box.
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2023"));
        // Both commands stop at the missing selection with the same message. No card opens, so
        // none is prepared with EnFicha.
        v->cmdRevision(1)->click();
        v->cmdEditMaquina()->click();
    });
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("No hay máquina seleccionada"),
                                     QStringLiteral("No hay máquina seleccionada")}));
}

TEST_F(FrmMaquinaria, NuevaMaquinaConSuFichaYSuUltimaRevision)
{
    const short r = Abre(QString(), 2024, [this](frmMaquinaria *v) {
        // These steps run inside the cmdNewMaquina click further down. Aceptar is pressed four
        // times: three attempts are refused and leave the card open, the fourth saves and closes
        // it.
        EnFicha([](frmMaquinariaNew *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral(" Ficha de Maquinaria"));
            EXPECT_TRUE(f->lblHlp01()->isVisible());
            EXPECT_FALSE(f->lblMaquina()->isVisible());
            EXPECT_FALSE(f->txtDMaq(1)->isVisible());
            // The checks before anything is written.
            f->cmdAceptar()->click();
            Elige(f, 2, QStringLiteral("(Sin dato - Borrar dato)"));
            // The "no data" entry writes one space, not an empty text. The next Aceptar still
            // treats the type as missing, which is why the same message is expected twice.
            EXPECT_EQ(f->txtDMaq(2)->text(), QStringLiteral(" "));
            f->cmdAceptar()->click();
            Elige(f, 2, QStringLiteral("Atomizador suspendido"));
            Elige(f, 3, QStringLiteral("Hardi Master 1000"));
            // The field cuts the text at its maximum length, so 60 characters become 50.
            f->txtDMaq(4)->setText(QString(60, QLatin1Char('x')));
            EXPECT_EQ(f->txtDMaq(4)->text().size(), 50);
            // 50 + " ¦ " + 30 does not fit the stored reference.
            f->txtDMaq(3)->setText(QString(50, QLatin1Char('m')));
            // Each field is within its own limit here; the refusal comes from the joined text, 50
            // + 3 + 30 = 83 characters.
            f->txtDMaq(4)->setText(QString(30, QLatin1Char('x')));
            f->cmdAceptar()->click();
            Elige(f, 3, QStringLiteral("Hardi Master 1000"));
            f->txtDMaq(4)->setText(QStringLiteral("ROMA-77"));
            // Typed key by key so that the field's filter acts on each one: "-" and "a" are
            // dropped and 1500 remains. Setting the text directly would bypass a key filter.
            Teclea(f->txtDMaq(5), QStringLiteral("1-5a00"));
            EXPECT_EQ(f->txtDMaq(5)->text(), QStringLiteral("1500"));
            Dia(f, 6, QDate(2019, 3, 2));
            EXPECT_EQ(f->txtDMaq(6)->text(), QStringLiteral("02/03/2019"));
            // Field 0 is the day of the last revision. On a new machine it creates the first row
            // of the revision list, checked once the card has closed.
            Dia(f, 0, QDate(2024, 6, 1));
            f->cmdAceptar()->click();
        });
        v->cmdNewMaquina()->click();
        EXPECT_EQ(v->lvwMaquinas()->currentItem()->text(2), QStringLiteral("ROMA-77"));
        EXPECT_EQ(filas(v->lvwRevision(), 1), QStringList{QStringLiteral("01/06/2024")});
    });
    EXPECT_EQ(r, 0);
    // One request covers the whole card, however many times Aceptar is pressed.
    EXPECT_EQ(clave.modos.size(), 1);
    EXPECT_EQ(TextosMostrados(), (QStringList{
                            QStringLiteral("El dato  Tipo de Máquina es necesario para dar de alta a la máquina"),
                            QStringLiteral("El dato  Tipo de Máquina es necesario para dar de alta a la máquina"),
                            QStringLiteral("El dato  Id. máquina*. Nº de ROMA es demasiado largo"),
                        }));
    // No step of the test enters the group; the window stores it along with the chosen type.
    EXPECT_EQ(Filas(QStringLiteral("SELECT GRUPO, TIPO, MARCAMODELO, FECHACOMPRA, EXPLOTACION FROM D_MAQUINAS "
                                   "WHERE IDMAQUINA = 'ROMA-77'")),
              QStringList{QStringLiteral("Maquinaria de Aplicación|Atomizador suspendido|Hardi Master 1000|02/03/2019|1500")});
    // The revision is tied to its machine by make and identifier joined by " ¦ ". DIAJES is the
    // year followed by the day of the year: 1 June 2024 is 31+29+31+30+31+1 = 153, hence 2024153.
    EXPECT_EQ(Filas(QStringLiteral("SELECT FECHA, DIAJES, DATO1, DATO2 FROM D_MAQUINAREV2 WHERE MARCAMODID = "
                                   "'Hardi Master 1000 ¦ ROMA-77'")),
              QStringList{QStringLiteral("01/06/2024|2024153|~|~")});
}

TEST_F(FrmMaquinaria, ModificarRenombraYSeNiegaAUnIdentificadorAjeno)
{
    const short r = Abre(QString(), 2024, [this](frmMaquinaria *v) {
        // No key was given, so the window opens on the first machine, R-1, and the card shows its
        // data.
        EnFicha([](frmMaquinariaNew *f) {
            EXPECT_EQ(f->txtDMaq(0)->text(), QStringLiteral("15/01/2011"));
            EXPECT_EQ(f->txtDMaq(4)->text(), QStringLiteral("R-1"));
            EXPECT_EQ(f->txtDMaq(5)->text(), QStringLiteral("2000"));
            // A wrong purchase date can be emptied.
            Tecla(f->txtDMaq(6), Qt::Key_Delete);
            EXPECT_EQ(f->txtDMaq(6)->text(), QString());
            f->txtDMaq(4)->setText(QStringLiteral("R-2"));
            f->cmdAceptar()->click();
            // An identifier held by another machine is refused with the card still open, so the
            // same card can be corrected to R-10 and accepted.
            EXPECT_TRUE(f->isVisible());
            f->txtDMaq(4)->setText(QStringLiteral("R-10"));
            f->cmdAceptar()->click();
        });
        v->cmdEditMaquina()->click();
        EXPECT_EQ(v->lvwMaquinas()->currentItem()->text(2), QStringLiteral("R-10"));
        // Revisions and uses must follow the new identifier: both counts are the ones R-1 had for
        // 2024.
        EXPECT_EQ(v->lvwRevision()->topLevelItemCount(), 2);
        EXPECT_EQ(v->lvwUsos()->topLevelItemCount(), 2);
    });
    // A rename shows in the result: 500 here, against 0 after only looking or adding a machine.
    EXPECT_EQ(r, 500);
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Ya hay una máquina con el identificador R-2")});
    // The emptied date of R-10 reads back as an empty text, while the untouched one of R-2 reads
    // "~"; the two are not the same result.
    EXPECT_EQ(Filas(QStringLiteral("SELECT IDMAQUINA, FECHACOMPRA FROM D_MAQUINAS ORDER BY IDMAQUINA")),
              (QStringList{QStringLiteral("R-10|"), QStringLiteral("R-2|~")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT IDMAQUINA FROM ExplMAQUINAS ORDER BY IDMAQUINA")),
              (QStringList{QStringLiteral("R-10"), QStringLiteral("R-2")}));
    // The unchanged last-revision day added no second row.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAREV2")), QStringList{QStringLiteral("2")});
}

TEST_F(FrmMaquinaria, RevisionesDesdeSuFicha)
{
    // Added before the window opens so that the pick list of field 1 can offer it; Elige needs
    // exactly one match.
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE) VALUES ('ITEAF Sevilla', 13, 'Q4100000A')")});
    Abre(QString(), 2024, [this](frmMaquinaria *v) {
        EnFicha([](frmMaquinariaNew *f) {
            // The same card class serves revisions: another title, the machine named in a label
            // and the help label hidden.
            EXPECT_EQ(f->windowTitle(), QStringLiteral(" Fichas de Revisión Maquinaria"));
            EXPECT_EQ(f->lblMaquina()->text(), QStringLiteral("Atomizador Fede 2000 ¦ R-1"));
            EXPECT_FALSE(f->lblHlp01()->isVisible());
            // Field 1 is still empty, so the agenda command only gives a message; the Aceptar
            // after it is refused for lack of a day.
            f->cmdAgenda(1)->click();
            f->cmdAceptar()->click();
            Elige(f, 1, QStringLiteral("ITEAF Sevilla"));
            Elige(f, 2, QStringLiteral("(Sin dato - Borrar dato)"));
            f->txtDMaq(3)->setText(QStringLiteral("INF-9"));
            // R-1 already has a revision on 15/01/2011. Machine and day together must be unique,
            // so the card stays open until another day is chosen.
            Dia(f, 0, QDate(2011, 1, 15));
            f->cmdAceptar()->click();
            EXPECT_TRUE(f->isVisible());
            Dia(f, 0, QDate(2024, 2, 1));
            f->cmdAceptar()->click();
        });
        v->cmdRevision(1)->click();
        EXPECT_EQ(filas(v->lvwRevision(), 4).last(), QStringLiteral("01/02/2024|ITEAF Sevilla| |INF-9"));
        // The machine row is refreshed too: its last revision moves from 15/01/2011 to the new
        // day.
        EXPECT_EQ(v->lvwMaquinas()->currentItem()->text(4), QStringLiteral("01/02/2024"));

        // Modify the first one; then delete it.
        v->lvwRevision()->setCurrentItem(v->lvwRevision()->topLevelItem(0));
        EnFicha([](frmMaquinariaNew *f) {
            EXPECT_EQ(f->txtDMaq(0)->text(), QStringLiteral("20/05/2010"));
            // The day is left as it was. Saving brings no duplicate message, so a revision does
            // not clash with itself.
            f->txtDMaq(4)->setText(QStringLiteral("Boquillas cambiadas"));
            f->cmdAceptar()->click();
        });
        v->cmdRevision(2)->click();
        v->lvwRevision()->setCurrentItem(v->lvwRevision()->topLevelItem(0));
        // The answer is queued before the click because the question is asked and answered inside
        // it.
        Mensajes::Responde(Mensajes::vbYes);
        v->cmdRevision(3)->click();
        EXPECT_EQ(v->lvwRevision()->topLevelItemCount(), 2);
    });
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("Debe introducir el dato antes"),
                                     QStringLiteral("Debe introducir la Fecha de Revisión"),
                                     QStringLiteral("Ya hay una revisión para esa máquina y fecha"),
                                     QStringLiteral("¿Eliminar revisión del 20/05/2010?")}));
    // Ordered by DIAJES because FECHA is text with the day first: sorted as text, 01/02/2024 would
    // come before 15/01/2011.
    EXPECT_EQ(Filas(QStringLiteral("SELECT FECHA, DATO1, DATO2, DATO3, DATO4 FROM D_MAQUINAREV2 ORDER BY DIAJES")),
              (QStringList{QStringLiteral("15/01/2011|ITEAF Jaén|Favorable|~|~"),
                           QStringLiteral("01/02/2024|ITEAF Sevilla| |INF-9|~")}));
}

TEST_F(FrmMaquinaria, EliminarPideClaveYConfirmacion)
{
    Abre(QString(), 2024, [this](frmMaquinaria *v) {
        // Without the password not even the question appears. With it, answering no leaves both
        // machines. Later deletions do not ask again, so the test counts two requests: the refused
        // one and the accepted one.
        darClave(false);
        v->cmdDelMaquina()->click();
        darClave(true);
        Mensajes::Responde(Mensajes::vbNo);
        v->cmdDelMaquina()->click();
        EXPECT_EQ(v->lvwMaquinas()->topLevelItemCount(), 2);
        // The row went away behind the window: the list keeps it and says so.
        EnParcelas({QStringLiteral("DELETE FROM D_MAQUINAS WHERE IDMAQUINA = 'R-1'")});
        Mensajes::Responde(Mensajes::vbYes);
        v->cmdDelMaquina()->click();
        EXPECT_EQ(v->lvwMaquinas()->topLevelItemCount(), 2);
        v->lvwMaquinas()->setCurrentItem(v->lvwMaquinas()->topLevelItem(1));
        QTest::mouseClick(v->lvwMaquinas()->viewport(), Qt::LeftButton, {},
                          v->lvwMaquinas()->visualItemRect(v->lvwMaquinas()->topLevelItem(1)).center());
        Mensajes::Responde(Mensajes::vbYes);
        v->cmdDelMaquina()->click();
        EXPECT_EQ(filas(v->lvwMaquinas(), 3), QStringList{QStringLiteral("Atomizador|Fede 2000|R-1")});
    });
    EXPECT_EQ(clave.modos.size(), 2);
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("¿Eliminar de la lista la Máquina seleccionada?"),
                                     QStringLiteral("¿Eliminar de la lista la Máquina seleccionada?"),
                                     QStringLiteral("No se ha podido eliminar la máquina: No se encuentra la máquina "
                                                    "en el registro"),
                                     QStringLiteral("¿Eliminar de la lista la Máquina seleccionada?")}));
    // R-1 went by direct SQL and R-2 through the window, so the table is empty although the list
    // still showed R-1. Both revisions belong to R-1 and remain.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAS")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_MAQUINAREV2")), QStringList{QStringLiteral("2")});
}

// Pictures of the window and its cards, to be looked at (PARVEL_CAPTURAS
// names the folder; without it nothing is written).
TEST_F(FrmMaquinaria, Capturas)
{
    Abre(QString(), 2024, [&](frmMaquinaria *v) {
        RevisaCaptura(v, QStringLiteral("frmmaquinaria.png"));
        v->tbs1()->setCurrentIndex(1);
        RevisaCaptura(v, QStringLiteral("frmmaquinaria_usos.png"));
        EnFicha([&](frmMaquinariaNew *f) {
            // The click opens the pick list, so the picture includes it. Cancelling closes the
            // card without saving and lets the edit command return.
            QTest::mouseClick(f->txtDMaq(2), Qt::LeftButton);
            RevisaCaptura(f, QStringLiteral("frmmaquinarianew.png"));
            f->cmdCancelar()->click();
        });
        v->cmdEditMaquina()->click();
        v->lvwRevision()->setCurrentItem(v->lvwRevision()->topLevelItem(1));
        EnFicha([&](frmMaquinariaNew *f) {
            RevisaCaptura(f, QStringLiteral("frmmaquinarianew_revision.png"));
            f->cmdCancelar()->click();
        });
        v->cmdRevision(2)->click();
    });
}
