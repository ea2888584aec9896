/*
 * Drives the farm dialogs as a user would and then checks the database rows they leave. Because a
 * dialog keeps control until it closes, a test first registers the steps to take when the window
 * opens, then opens it through the window registry and finally looks at the return value and the
 * tables. Messages and answers are scripted: an answer has to be set before the action that asks.
 * The password state is global and is shared by the dialogs and the fixture.
 */
#include "capturas.h"
#include "mensajesmostrados.h"
#include "pruebaexplotacion.h"
#include "registroguardado.h"
#include "respuestafechas.h"
#include "teclado.h"
#include "ventanamodal.h"

#include "agenda/frmagenda.h"
#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/frmclave.h"
#include "core/registroventanas.h"
#include "farms/frmnewcampexpl.h"
#include "farms/frmprexplmaquinas.h"
#include "farms/frmprexplpozos.h"
#include "farms/frmprexplusuarprof.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <functional>

using namespace Globales;

namespace {

const QString Titular = QStringLiteral("Ana Ruiz Paz");

// The rows of a list: mark ("x" or "-") and the texts of the columns.
QStringList Lista(const QTreeWidget *l)
{
    // A row gives text such as x|R-1|Atomizador, with the mark in front and the columns behind it.
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *f = l->topLevelItem(i);
        QStringList t{f->checkState(0) == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-")};
        for (int c = 0; c < l->columnCount(); ++c)
            t << f->text(c);
        // Empty columns at the end are dropped, so R-2 without dates or note reads
        // -|R-2|Espolvoreador|Ilemo 300. The loop ends at the latest at the mark, which is not
        // empty; a gap between filled columns stays.
        while (t.last().isEmpty())
            t.removeLast();
        r << t.join(QLatin1Char('|'));
    }
    return r;
}

// Sets or removes a row's mark as a click on its box does.
void Marca(QTreeWidget *l, int fila, bool marcada)
{
    l->topLevelItem(fila)->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
}

// Adds to the farm database the real windows and scripted messages, and clears the password that
// some tests set.
class FrmExplotacion : public PruebaExplotacion
{
protected:
    void SetUp() override
    {
        PruebaExplotacion::SetUp();
        // The tests open dialogs through the registry, whose entries have to be installed
        // beforehand.
        InstalaVentanas();
        Mensajes::InstalaGuion();
    }
    // The password and the flag that it was given are globals; left set, they would make dialogs
    // of later tests ask for it or skip asking.
    void TearDown() override
    {
        ClaveBDAct.clear();
        ClaveBDDada = false;
        PruebaExplotacion::TearDown();
    }
    // The water points of both farms and campaigns in a fixed order, with the columns that the
    // dialog can change.
    QStringList Puntos()
    {
        return Filas(QStringLiteral("SELECT AÑOC, DESCPUNTO, CODIGOPT, DISTANCIA, OBSERVACIONES FROM ExplPtoAGUA "
                                    "ORDER BY 1, 2, 3"));
    }
    // Opens the water point dialog for the example farm in 2024 and returns its result. Mode 1 is
    // used with an empty name for a new point, mode 2 with the name of an existing one.
    short Pozos(const QString &punto, int modo, std::function<void(frmPrExplPozos *)> pasos)
    {
        // Registered before the call below, which does not return until the dialog is closed;
        // pasos therefore has to close it.
        AlAbrirVentana<frmPrExplPozos>(pasos);
        return Ventanas().PuntoAgua(bd, Titular, Cif, 2024, punto, short(modo));
    }

    RegistroGuardado registro;
};

} // namespace

// Goes through the refusals of the dialog one after another in a single opening, then fills in the
// point properly and saves it.
TEST_F(FrmExplotacion, PuntoDeAguaNuevoConSusParcelasMarcadas)
{
    ASSERT_FALSE(Ventanas().PuntoAgua.Vacia());
    const QStringList antes = Puntos();
    const short r = Pozos(QString(), 1, [&](frmPrExplPozos *d) {
        EXPECT_EQ(d->lblTitular()->text(), "Titular: Ana Ruiz Paz     CifNif: 12345678Z     AÑO/CAMPAÑA: 2024");
        EXPECT_EQ(Lista(d->lvwPozos()), (QStringList{"-|Cerro|" + Cerro, "-|Llano|" + Llano}));
        EXPECT_FALSE(d->lblHlp()->text().isEmpty());
        // antes is the step done before accepting, aviso the single message expected from it.
        struct Caso {
            const char *paso;
            std::function<void()> antes;
            QString aviso;
        } casos[] = {
            {"nothing marked", [] {}, "No hay ninguna parcela marcada."},
            {"name of blanks", [&] { Marca(d->lvwPozos(), 1, true); d->txtDescPtoAgua()->setText("   "); },
             "Debe introducir un nombre o descripción para el punto de agua"},
            {"name of another point", [&] { d->txtDescPtoAgua()->setText("balsa"); },
             "No se han podido guardar los cambios; no se ha modificado nada.\rLa explotación ya tiene en esta campaña "
             "un punto de agua llamado 'balsa'. Elija otro nombre o modifique ese punto."},
        };
        // The cases build on each other: Llano, marked in the second, stays marked in the third,
        // so there the name alone is at fault.
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.paso);
            c.antes();
            LimpiaMensajes();
            d->cmdAceptar()->click();
            EXPECT_EQ(TextosMostrados(), QStringList{c.aviso});
            EXPECT_TRUE(d->isVisible());
        }
        // Marking a row shows it; its distance and note go into the row.
        EXPECT_EQ(d->lblPardela()->text(), "Llano - " + Llano);
        // The box takes digits only: of 1x2 it keeps 12, as the list shows further down.
        Teclea(d->txtDistancia(), QStringLiteral("1x2"));
        Teclea(d->txtObservaciones(), QStringLiteral("Arroyo"));
        // A parcel marked, given a distance and unmarked again is not saved.
        Marca(d->lvwPozos(), 0, true);
        EXPECT_EQ(d->lblPardela()->text(), "Cerro - " + Cerro);
        // Moving to Cerro empties the box, so the 12 typed for Llano is not carried over to the
        // other parcel.
        EXPECT_EQ(d->txtDistancia()->text(), QString());
        Teclea(d->txtDistancia(), QStringLiteral("99"));
        Marca(d->lvwPozos(), 0, false);
        // The 99 remains visible in the unmarked row; the mark, not the text, decides what is
        // saved.
        EXPECT_EQ(Lista(d->lvwPozos()), (QStringList{"-|Cerro|" + Cerro + "|99", "x|Llano|" + Llano + "|12|Arroyo"}));
        d->txtDescPtoAgua()->setText(QStringLiteral(" Charca"));
        GuardaCaptura(d, "frmprexplpozos.png");
        LimpiaMensajes();
        d->cmdAceptar()->click();
        EXPECT_EQ(TextosMostrados(), QStringList());
    });
    EXPECT_EQ(r, 1);
    QStringList despues = antes;
    // The new row comes second: after the one of 2023, and before Balsa because a blank sorts
    // ahead of letters. The blank in front of Charca is part of the stored name.
    despues.insert(1, "2024| Charca|" + Llano + "|12|Arroyo");
    EXPECT_EQ(Puntos(), despues);
}

// Opens an existing point with its parcels marked, drops one parcel and renames the point;
// afterwards it tries a farm that has nothing to choose from.
TEST_F(FrmExplotacion, ModificarUnPuntoDeAguaLoReescribeBajoSuNuevoNombre)
{
    // A parcel of the point that no longer belongs to the holder.
    EnParcelas({QStringLiteral("INSERT INTO ExplPtoAGUA VALUES ('12345678Z', 2024, 'Pozo', '23-050-000-00009-00-00', 5, Null)")});
    const short r = Pozos(QStringLiteral("Pozo"), 2, [&](frmPrExplPozos *d) {
        // The warning is already there when the steps start, so it was shown during opening.
        // Nothing has been removed yet at that time; it goes with the save.
        EXPECT_EQ(TextosMostrados(), QStringList{"Estas parcelas del punto de agua ya no son de la explotación en esta campaña y se "
                                        "quitarán del punto al aceptar:\r23-050-000-00009-00-00"});
        EXPECT_EQ(d->txtDescPtoAgua()->text(), QStringLiteral("Pozo"));
        EXPECT_EQ(Lista(d->lvwPozos()), (QStringList{"x|Cerro|" + Cerro + "|40", "x|Llano|" + Llano + "||Riego"}));
        // On opening the first row is the current one, and its distance fills the box.
        EXPECT_EQ(d->lblPardela()->text(), "Cerro - " + Cerro);
        EXPECT_EQ(d->txtDistancia()->text(), QStringLiteral("40"));
        Marca(d->lvwPozos(), 1, false);
        LimpiaMensajes();
        d->txtDescPtoAgua()->setText(QStringLiteral("Pozo Grande"));
        d->cmdAceptar()->click();
        EXPECT_EQ(TextosMostrados(), QStringList());
    });
    EXPECT_EQ(r, 1);
    // Of the point's three parcels in 2024 one row is left: Llano was unmarked and the third is no
    // longer the holder's. The Pozo of 2023 is not renamed.
    EXPECT_EQ(Puntos(), (QStringList{"2023|Pozo|" + Cerro + "|35|~", "2024|Balsa|" + Cerro + "|10|~",
                                     "2024|Pozo Grande|" + Cerro + "|40|~"}));
    // A farm without parcels in the campaign.
    AlAbrirVentana<frmPrExplPozos>([](frmPrExplPozos *d) {
        EXPECT_EQ(d->lvwPozos()->topLevelItemCount(), 0);
        // With an empty list there is no row to receive the distance, and typing must still work
        // without one.
        Teclea(d->txtDistancia(), QStringLiteral("5"));
        EXPECT_EQ(d->txtDistancia()->text(), QStringLiteral("5"));
        LimpiaMensajes();
        d->cmdAceptar()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{"No parcelas para esta explotación."});
        // The refused accept leaves the dialog open, so it has to be cancelled here; the call then
        // returns 0.
        d->cmdCancelar()->click();
    });
    EXPECT_EQ(Ventanas().PuntoAgua(bd, QStringLiteral("Luis Mora"), QStringLiteral("99999999R"), 2024, QString(), 1), 0);
}

// Covers the machine list of a farm: the boxes follow the current row, and what is entered in them
// goes back into that row's columns.
TEST_F(FrmExplotacion, MaquinasDeLaExplotacionConSusFechas)
{
    ASSERT_FALSE(Ventanas().MaquinasExplotacion.Vacia());
    AlAbrirVentana<frmPrExplMaquinas>([&](frmPrExplMaquinas *d) {
        EXPECT_EQ(d->lblTitular()->text(), QStringLiteral("Titular explotación: Ana Ruiz Paz"));
        EXPECT_EQ(Lista(d->lvwMaquinas()), (QStringList{"x|R-1|Atomizador|Fede 2000|10/02/2015|01/01/2020||Nota",
                                                        "-|R-2|Espolvoreador|Ilemo 300"}));
        EXPECT_EQ(d->lblMaquina()->text(), QStringLiteral("R-1 Atomizador Fede 2000"));
        // Box 1 holds the joining day and box 2 the leaving day, the two columns before the note.
        EXPECT_EQ(d->txtFecha(1)->text(), QStringLiteral("01/01/2020"));
        EXPECT_EQ(d->txtObservaciones()->text(), QStringLiteral("Nota"));
        // The leaving day through the date dialog; a day set is replaced,
        // never cleared by a key.
        RespuestaFechas fechas;
        // The answer has to be waiting before the click, since the date dialog is opened by it.
        fechas.Responde(QStringLiteral("05/06/2024"));
        QTest::mouseClick(d->txtFecha(2), Qt::LeftButton);
        EXPECT_EQ(fechas.mostrados.size(), 1);
        for (const int tecla : {int(Qt::Key_Delete), int(Qt::Key_Backspace)})
            Tecla(d->txtFecha(1), tecla);
        EXPECT_EQ(d->txtFecha(1)->text(), QStringLiteral("01/01/2020"));
        // Marking R-2 also makes it the current row; the note typed next therefore goes to R-2 and
        // R-1 keeps its own.
        Marca(d->lvwMaquinas(), 1, true);
        EXPECT_EQ(d->lblMaquina()->text(), QStringLiteral("R-2 Espolvoreador Ilemo 300"));
        Teclea(d->txtObservaciones(), QStringLiteral("Prestada"));
        EXPECT_EQ(Lista(d->lvwMaquinas()), (QStringList{"x|R-1|Atomizador|Fede 2000|10/02/2015|01/01/2020|05/06/2024|Nota",
                                                        "x|R-2|Espolvoreador|Ilemo 300||||Prestada"}));
        GuardaCaptura(d, "frmprexplmaquinas.png");
        // Enter anywhere accepts.
        Tecla(d->txtObservaciones(), Qt::Key_Return);
        // Accepting by the key closes the dialog, which lets the call that opened it return 1.
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(Ventanas().MaquinasExplotacion(bd, Titular, Cif), 1);
    // The machine that left the register goes; the other farm keeps its own.
    EXPECT_EQ(Filas("SELECT * FROM ExplMAQUINAS ORDER BY 1, 2"),
              (QStringList{"11111111H|R-1|~|~|~", "12345678Z|R-1|01/01/2020|05/06/2024|Nota", "12345678Z|R-2|~|~|Prestada"}));
}

// Staff are saved by tax number and campaign, so a person without a number cannot be assigned. The
// test tries one, then swaps the marked person.
TEST_F(FrmExplotacion, PersonalDeLaExplotacionEnLaCampania)
{
    ASSERT_FALSE(Ventanas().UsuariosExplotacion.Vacia());
    AlAbrirVentana<frmPrExplUsuarProf>([&](frmPrExplUsuarProf *d) {
        EXPECT_EQ(d->lblTitular()->text(), "Titular: Ana Ruiz Paz     CifNif: 12345678Z     AÑO/CAMPAÑA: 2024");
        EXPECT_EQ(Lista(d->lvwUsuarProf()),
                  (QStringList{"x|Ana Mora|22222222J|ROPO-22222222J|Cualificado|31/12/2028",
                               "-|José Sin Nif|Falta NIF|ROPO-|Cualificado|31/12/2028",
                               "-|Pedro Gil|33333333P|ROPO-33333333P|Cualificado|31/12/2028"}));
        EXPECT_EQ(d->lblHlp()->text(), QStringLiteral("Indique los usuarios profesionales de productos fitosanitarios "
                                                      "de la explotación."));
        // A person without tax number never takes the mark: No leaves the
        // list, Yes opens the agenda on the person.
        const QString pregunta = QStringLiteral("Antes de asignar este usario profesional debe introducir su nif en la "
                                                "agenda. ¿Ir a agenda ahora?");
        LimpiaMensajes();
        // Set before the mark, because the question comes up while the mark is being set.
        Mensajes::Responde(Mensajes::vbNo);
        Marca(d->lvwUsuarProf(), 1, true);
        EXPECT_EQ(TextosMostrados(), QStringList{pregunta});
        EXPECT_EQ(d->lvwUsuarProf()->topLevelItem(1)->checkState(0), Qt::Unchecked);
        Mensajes::Responde(Mensajes::vbYes);
        Marca(d->lvwUsuarProf(), 1, true);
        // Even after Yes the mark is taken back: opening the agenda does not by itself give the
        // person a number.
        EXPECT_EQ(d->lvwUsuarProf()->topLevelItem(1)->checkState(0), Qt::Unchecked);
        bool agenda = false;
        // Registered after the mark and still in time, as the agenda opens later, once the event
        // loop runs.
        AlAbrirVentana<frmAgenda>([&](frmAgenda *a) {
            agenda = true;
            EXPECT_EQ(a->lblNombre()->text(), QStringLiteral("José Sin Nif"));
            // Called through the base class, where reject is public; being virtual, it still runs
            // the agenda's own version if there is one.
            static_cast<QDialog *>(a)->reject();
        });
        // Lets events run until the agenda has been seen, for at most 30 seconds, and fails if it
        // does not come.
        EXPECT_TRUE(QTest::qWaitFor([&] { return agenda; }, 30000));
        Marca(d->lvwUsuarProf(), 0, false);
        Marca(d->lvwUsuarProf(), 2, true);
        GuardaCaptura(d, "frmprexplusuarprof.png");
        d->cmdAceptar()->click();
    });
    EXPECT_EQ(Ventanas().UsuariosExplotacion(bd, Titular, Cif, 2024), 1);
    // Pedro Gil takes Ana Mora's place in 2024; his row of 2023 was there before and is unchanged.
    EXPECT_EQ(Filas("SELECT AÑOC, NifUsuarProf FROM ExplUSUARPROF ORDER BY 1"),
              (QStringList{"2023|33333333P", "2024|33333333P"}));
}

// Each dialog that rewrites farm rows asks the database password before it
// writes; refused, it stays open and writes nothing. A save the database
// refuses is reported, the dialog stays open and the rows stay as they were.
TEST_F(FrmExplotacion, GuardarPideLaClaveYUnFalloNoCambiaNada)
{
    // abre opens one dialog and hands its accept button to the steps, so that the same checks
    // serve three window classes.
    struct Caso {
        const char *tabla;
        std::function<void(std::function<void(QPushButton *)>)> abre;
    } casos[] = {
        {"ExplPtoAGUA",
         [&](auto pasos) {
             AlAbrirVentana<frmPrExplPozos>([pasos](frmPrExplPozos *d) { pasos(d->cmdAceptar()); });
             Ventanas().PuntoAgua(bd, Titular, Cif, 2024, QStringLiteral("Pozo"), 2);
         }},
        {"ExplMAQUINAS",
         [&](auto pasos) {
             AlAbrirVentana<frmPrExplMaquinas>([pasos](frmPrExplMaquinas *d) { pasos(d->cmdAceptar()); });
             Ventanas().MaquinasExplotacion(bd, Titular, Cif);
         }},
        {"ExplUSUARPROF",
         [&](auto pasos) {
             AlAbrirVentana<frmPrExplUsuarProf>([pasos](frmPrExplUsuarProf *d) { pasos(d->cmdAceptar()); });
             Ventanas().UsuariosExplotacion(bd, Titular, Cif, 2024);
         }},
    };
    // The stored password is kept in the form CifraClave gives it, while the dialogs below are
    // answered with the plain word.
    ClaveBDAct = CifraClave(QStringLiteral("clave"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        // Once the password has been given it is not asked for again; without this reset the
        // second dialog would save without asking.
        ClaveBDDada = false;
        const QString consulta = QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(c.tabla));
        const QStringList antes = Filas(consulta);
        // With inserts refused, even the right password leads to a failed save, so one opening
        // tests both outcomes.
        RechazaAltas(QLatin1String(c.tabla));
        c.abre([&](QPushButton *aceptar) {
            int pedidas = 0;
            // The refusal has to come first, since after the right password there would be no
            // second question.
            for (const bool bien : {false, true}) {
                // Set up before the click, because the password dialog opens inside it and has to
                // be answered there.
                AlAbrir([&pedidas, bien](QDialog *d) {
                    auto *clave = qobject_cast<frmClave *>(d);
                    ASSERT_NE(clave, nullptr);
                    ++pedidas;
                    if (!bien) {
                        clave->cmdCancelar()->click();
                        return;
                    }
                    clave->txtClave()->setText(QStringLiteral("clave"));
                    clave->cmdAceptar()->click();
                });
                LimpiaMensajes();
                aceptar->click();
                EXPECT_TRUE(aceptar->window()->isVisible());
                // Cancelling the password stays silent; the failed save after the right one gives
                // one message. In both cases the dialog stays open.
                EXPECT_EQ(TextosMostrados().size(), bien ? 1 : 0);
            }
            EXPECT_EQ(pedidas, 2);
            ASSERT_EQ(TextosMostrados().size(), 1);
            EXPECT_TRUE(TextosMostrados().first().startsWith("No se han podido guardar los cambios; no se ha modificado nada."));
            // Nothing was saved, so the dialog has to be closed by hand for abre to return.
            qobject_cast<QDialog *>(aceptar->window())->reject();
        });
        EXPECT_EQ(Filas(consulta), antes);
        Sqlite(QStringLiteral("DROP TRIGGER rechaza"));
    }
}

// The campaigns to search come sorted, and a campaign that is not among them
// selects the last; the copy asks the database password first, and refused
// copies nothing and leaves the dialog open.
TEST_F(FrmExplotacion, NuevaCampaniaOrdenaLasCampaniasYPideLaClave)
{
    // The oldest campaign is inserted last, so a list in order of insertion would not pass as
    // sorted.
    EnParcelas({QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) "
                               "VALUES ('23-050-000-00005-00-00', '23', '050', '000-00005-00-00', 2021, 'Vieja')")});
    ClaveBDAct = CifraClave(QStringLiteral("clave"));
    const QString consulta = QStringLiteral("SELECT AÑOC, COUNT(*) FROM ExplPtoAGUA GROUP BY AÑOC ORDER BY 1");
    // Refusing comes first: it leaves the password not given, so the second round is asked again.
    for (const bool darClave : {false, true}) {
        SCOPED_TRACE(darClave);
        AlAbrirVentana<frmNewCampExpl>([&](frmNewCampExpl *d) {
            QStringList anios;
            for (int i = 0; i < d->cmbAnios()->count(); ++i)
                anios << d->cmbAnios()->itemText(i);
            EXPECT_EQ(anios, (QStringList{"2021", "2023", "2024"}));
            // The window is opened for 2030, which has no parcels, so the last campaign, 2024, is
            // chosen.
            EXPECT_EQ(d->cmbAnios()->currentText(), QStringLiteral("2024"));
            EXPECT_EQ(Lista(d->lvwExplotaciones()), (QStringList{"-|N11111111H|11111111H", "-|N12345678Z|12345678Z"}));
            d->cmdSelExplot(1)->click();
            d->txtAnio()->setText(QStringLiteral("2025"));
            AlAbrir([darClave](QDialog *c) {
                auto *clave = qobject_cast<frmClave *>(c);
                ASSERT_NE(clave, nullptr);
                if (darClave)
                    clave->txtClave()->setText(QStringLiteral("clave"));
                (darClave ? clave->cmdAceptar() : clave->cmdCancelar())->click();
            });
            LimpiaMensajes();
            d->cmdAceptar()->click();
            EXPECT_EQ(d->isVisible(), !darClave);
            EXPECT_EQ(TextosMostrados(), darClave ? QStringList{"Actualización terminada"} : QStringList());
            // After the refusal the dialog is still open and has to be cancelled, which makes the
            // call return 0.
            if (!darClave)
                d->cmdCancelar()->click();
        });
        EXPECT_EQ(Ventanas().NuevaCampaniaExplotaciones(bd, 2030), darClave ? 1 : 0);
        // A copy to 2025 adds as many rows as 2024 holds, three, and leaves the older campaigns as
        // they were; the refused round adds none.
        const QStringList copiadas = darClave ? QStringList{"2023|1", "2024|3", "2025|3"} : QStringList{"2023|1", "2024|3"};
        EXPECT_EQ(Filas(consulta), copiadas);
    }
}
