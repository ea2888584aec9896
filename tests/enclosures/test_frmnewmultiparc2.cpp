/*
 * Drives the multi-parcel window in its three modes (1 opens a new campaign, 2 adds parcels to a
 * booklet, 3 writes one value into a data column) and then checks the database rows left behind. A
 * test prepares data and globals and calls Abre, whose steps run while the window is open; the
 * short it returns is the window's result. Clicks within one test build on each other: ticks stay
 * between them and the shown messages are read by position, so adding or moving a step shifts the
 * later checks. Answers and dialog handlers are set before the click that needs them.
 */
#include "ventanasrecintos.h"

#include "core/claves.h"
#include "core/registroventanas.h"
#include "enclosures/frmnewmultiparc2.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

const QString J1 = QStringLiteral("23-050-003-00047-01-00");
const QString J2 = QStringLiteral("23-050-003-00054-01-00");

// Reads the rows from top to bottom as they stand, so the result shows the current sort order.
QStringList columna(const QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

// Adds a tick without clearing earlier ones, so successive calls build up a selection. A code that
// is not in the list ticks nothing and raises no error.
void marca(QTreeWidget *l, const QString &codigo)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        if (l->topLevelItem(i)->text(0) == codigo)
            l->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
}

class FrmNewMultiParc2 : public PruebaVentanasRecintos
{
protected:
    void SetUp() override
    {
        PruebaVentanasRecintos::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the check is needed
        // before touching the database.
        if (HasFatalFailure())
            return;
        // The one operator added here belongs to 2025. The tests rely on that: 2025 offers an
        // operator, while the later years they step to raise the question about a missing one.
        EnParcelas({QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC, EMPRCERT, CODAPI) VALUES "
                                   "('01/23-00033', 2025, 'Certificadora de Ejemplo S.L.', 'No')")});
    }
    // What aux and aux2 mean depends on modo: nothing in mode 1, booklet number and holder in mode
    // 2, heading and value in mode 3. Only mode 3 passes dato, the column to write.
    short Abre(short modo, const QString &aux, const QString &aux2, const QString &campania, const QString &dato,
               std::function<void(frmNewMultiParc2 *)> pasos)
    {
        return EnVentana<frmNewMultiParc2>(
            [&] {
                return Ventanas().MultiParcelas(bd, modo, QStringLiteral("Jaén"), QStringLiteral("Jaén"), aux, aux2,
                                                campania, dato);
            },
            [pasos](frmNewMultiParc2 &v) { pasos(&v); }, &frmNewMultiParc2::cmdSalir);
    }
};

} // namespace

TEST_F(FrmNewMultiParc2, NuevaCampaniaDeLasParcelasMarcadas)
{
    ASSERT_FALSE(Ventanas().MultiParcelas.Vacia());
    const short r = Abre(1, QString(), QString(), QStringLiteral("2023"), QString(), [this](frmNewMultiParc2 *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral(" Nueva campaña para un grupo de parcelas..."));
        EXPECT_TRUE(v->optModoBusca(3)->isChecked());
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2023"));
        EXPECT_EQ(v->lvwParcelas()->topLevelItemCount(), 12);
        EXPECT_EQ(v->lblEncontradas()->text(), QStringLiteral(" Parcelas encontradas 12"));
        EXPECT_TRUE(v->fraNewCamp()->isVisible());
        EXPECT_FALSE(v->fraMultiDato()->isVisible());

        // The new campaign steps; the operators follow it.
        while (v->txtAnio()->text().toInt() > 2025)
            v->cmdAtras()->click();
        // The loop above only steps down, so it relies on the window starting at 2025 or later; an
        // earlier start would fail here.
        EXPECT_EQ(v->txtAnio()->text(), QStringLiteral("2025"));
        EXPECT_EQ(v->cmdAbrir()->text(), QStringLiteral("Abrir campaña 2025 para las parcelas seleccionadas"));
        // Asserted rather than expected because the next line reads item 0. Inside the lambda it
        // leaves only the steps, and Abre still returns.
        ASSERT_EQ(v->cmbOPI()->count(), 1);
        EXPECT_TRUE(v->cmbOPI()->itemText(0).startsWith(QStringLiteral("01/23-00033 - ")));

        v->cmdAbrir()->click();
        // The list of messages grows through the whole test, hence the rising positions 0 to 3.
        // With value() a message that was not shown reads as an empty string and fails the
        // comparison instead of going out of range.
        EXPECT_EQ(TextosMostrados().value(0), QStringLiteral("No hay parcelas marcadas"));

        // The option with no operator chosen: the guard, nothing written.
        v->chkActCE()->click();
        EXPECT_TRUE(v->cmbOPI()->isEnabled());
        // This tick survives the refused attempt. Adding J2 later makes the two parcels of "2 de
        // 2".
        marca(v->lvwParcelas(), J1);
        v->cmdAbrir()->click();
        EXPECT_TRUE(TextosMostrados().value(1).startsWith(QStringLiteral("Para Actualizar Cuadernos Explotación al Operador P.I.debe "
                                                                "seleccionarlo en la lista")));
        EXPECT_TRUE(Filas(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE ANIO = 2025")).isEmpty());

        v->cmbOPI()->setCurrentIndex(0);
        marca(v->lvwParcelas(), J2);
        GuardaCaptura(v, QStringLiteral("frmnewmultiparc2_campania"));
        v->cmdAbrir()->click();
        EXPECT_TRUE(TextosMostrados().value(2).startsWith(QStringLiteral("Terminado\r\rParcelas procesadas: 2 de 2.")));
        // Filas joins the columns of a row with a bar. Both parcels carry the same number ending
        // in 25-0001, so one run puts its whole group in one booklet and does not number each
        // parcel.
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO5 FROM D_PARCELAS WHERE ANIO = 2025 ORDER BY CODIGOPT")),
                  (QStringList{J1 + QStringLiteral("|01/23-00033-25-0001"), J2 + QStringLiteral("|01/23-00033-25-0001")}));
        // The enclosures go along with the parcels into the new campaign, giving 2 rows for 2025.
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2025")), QStringList{QStringLiteral("2")});

        // A year without operators: the question, No unticks.
        v->chkActCE()->click();
        v->cmdAvance()->click();
        v->cmdAvance()->click();
        // Queued before the click, because the question is raised and answered inside it. The
        // click just before stepping the year matters too: the question belongs to ticking the
        // box, so the box must be clear by then.
        Mensajes::Responde(Mensajes::vbNo);
        v->chkActCE()->click();
        EXPECT_FALSE(v->chkActCE()->isChecked());
        EXPECT_TRUE(TextosMostrados().value(3).startsWith(QStringLiteral("Para esta opción, es necesario actualizar un Operador")));
    });
    EXPECT_EQ(r, 0);
}

TEST_F(FrmNewMultiParc2, OperadorPendienteDevuelve99)
{
    const short r = Abre(1, QString(), QString(), QStringLiteral("2024"), QString(), [](frmNewMultiParc2 *v) {
        v->cmdAvance()->click();
        Mensajes::Responde(Mensajes::vbYes);
        v->chkActCE()->click();
        // Yes closes the window during the click, before the steps end, and 99 tells the caller
        // that an operator has to be dealt with first.
        EXPECT_FALSE(v->isVisible());
    });
    EXPECT_EQ(r, 99);
}

TEST_F(FrmNewMultiParc2, AnadirAlCuadernoDelTitular)
{
    // Empties the booklet number in the 2024 rows, so the 5 counted at the end can only come from
    // this run.
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO5 = Null WHERE ANIO = 2024")});
    const short r = Abre(2, QStringLiteral("01/23-00033-24-0002"), QStringLiteral("María Jiménez Ortega"), QString(),
                         QString(), [this](frmNewMultiParc2 *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral(" Añadir Parcelas al Cuaderno Explotación: 01/23-00033-24-0002"));
        EXPECT_TRUE(v->optModoBusca(2)->isChecked());
        EXPECT_FALSE(v->cmbAnios()->isEnabled());
        // No campaign was passed, yet the list is fixed at 2024, the same year as the 24 in
        // booklet 01/23-00033-24-0002.
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2024"));
        EXPECT_EQ(v->cmbDatParc()->currentText(), QStringLiteral("Titular explotación"));
        EXPECT_EQ(v->cmbValorDParc()->currentText(), QStringLiteral("María Jiménez Ortega"));
        EXPECT_EQ(v->lvwParcelas()->topLevelItemCount(), 5);
        EXPECT_TRUE(v->lblHlpAd2CE()->isVisible());
        EXPECT_EQ(v->cmdAbrir()->text(), QStringLiteral("Añadir Parcelas al Cuaderno Explotación"));
        // Index 1 ticks the full list, index 0 unticks it.
        v->cmdSelParc(1)->click();
        GuardaCaptura(v, QStringLiteral("frmnewmultiparc2_cuaderno"));
        v->cmdAbrir()->click();
        EXPECT_TRUE(TextosMostrados().value(0).startsWith(QStringLiteral("Terminado\r\rParcelas procesadas: 5 de 5.")));
        // A refill clears the ticks.
        v->cmbValorDParc()->setCurrentIndex(0);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand to trigger the refill.
        v->cmbValorDParc()->activated(0);
        EXPECT_EQ(v->lvwParcelas()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE ANIO = 2024 AND DATO5 = '01/23-00033-24-0002'")),
              QStringList{QStringLiteral("5")});
}

TEST_F(FrmNewMultiParc2, IntroducirDatoPideLaClaveYMuestraElValor)
{
    // With a database password set, applying the value asks for it first. It has to be in place
    // before the window is used.
    ClaveBDAct = CifraClave(QStringLiteral("secreta"));
    const short r = Abre(3, QStringLiteral("Paraje"), QStringLiteral("Los Olivos"), QStringLiteral("2024"),
                         QStringLiteral("DATO11"), [this](frmNewMultiParc2 *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral(" Introducir dato en un grupo de parcelas..."));
        EXPECT_FALSE(v->cmdAyuda()->isVisible());
        EXPECT_TRUE(v->fraMultiDato()->isVisible());
        EXPECT_EQ(v->lblDescDato()->text(), QStringLiteral(" DATO: Paraje"));
        EXPECT_EQ(v->lblValorDato()->text(), QStringLiteral(" VALOR: Los Olivos"));
        EXPECT_EQ(v->lvwParcelas()->headerItem()->text(7), QStringLiteral("Paraje"));
        // The default municipality, then the whole province.
        v->optModoBusca(1)->click();
        EXPECT_EQ(v->cmbTerminos()->currentText(), QStringLiteral("Jaén"));
        EXPECT_EQ(v->lvwParcelas()->topLevelItemCount(), 6);
        EXPECT_EQ(v->cmbTerminos()->itemText(0), QStringLiteral(" ~ PROVINCIAL"));
        v->cmbTerminos()->setCurrentIndex(0);
        v->cmbTerminos()->activated(0);
        EXPECT_EQ(v->lvwParcelas()->topLevelItemCount(), 12);
        // The position is looked up by name because the provincial entry sits at the top of the
        // list.
        const int jaen = v->cmbTerminos()->findText(QStringLiteral("Jaén"));
        v->cmbTerminos()->setCurrentIndex(jaen);
        v->cmbTerminos()->activated(jaen);

        // A cancelled password writes nothing.
        marca(v->lvwParcelas(), J1);
        // Installed before the click, since the password dialog opens and closes within it.
        AlAbrir([](QDialog *d) { d->reject(); });
        v->cmdAbrir()->click();
        EXPECT_TRUE(Filas(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE DATO11 = 'Los Olivos'")).isEmpty());

        // Marks the password as already given, so this click goes straight to writing. J1 is still
        // ticked from the cancelled attempt.
        ClaveBDDada = true;
        v->cmdAbrir()->click();
        EXPECT_EQ(v->lvwParcelas()->topLevelItem(0)->text(7), QStringLiteral("Los Olivos"));
        // The unticked neighbour stays blank: the value reaches the ticked row only.
        EXPECT_EQ(v->lvwParcelas()->topLevelItem(1)->text(7), QString());
        GuardaCaptura(v, QStringLiteral("frmnewmultiparc2_dato"));
    });
    EXPECT_EQ(r, 1);
    // The query has no year filter on purpose: a single row with 2024 shows that the parcel's
    // other campaigns were left alone.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE DATO11 = 'Los Olivos'")),
              QStringList{J1 + QStringLiteral("|2024")});
}

TEST_F(FrmNewMultiParc2, OrdenYMarcasDeLaLista)
{
    Abre(1, QString(), QString(), QStringLiteral("2024"), QString(), [](frmNewMultiParc2 *v) {
        QTreeWidget *l = v->lvwParcelas();
        const QString primero = l->topLevelItem(0)->text(0);
        // The first column counts as the sort column: a click reverses it.
        v->OrdenaColumna(1);
        EXPECT_NE(l->topLevelItem(0)->text(0), primero);
        // OrdenaColumna counts from 1 while the tree counts from 0, so 2 sorts the texts read as
        // column 1.
        v->OrdenaColumna(2);
        const QStringList nombres = columna(l, 1);
        QStringList ordenados = nombres;
        std::sort(ordenados.begin(), ordenados.end());
        EXPECT_EQ(nombres, ordenados);

        // Nothing has been selected by the test yet, so this call must add no ticks; if it did,
        // the total below would exceed 2.
        v->MarcaSeleccionadas(true);
        l->topLevelItem(2)->setSelected(true);
        l->topLevelItem(3)->setSelected(true);
        v->MarcaSeleccionadas(true);
        int marcadas = 0;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            marcadas += l->topLevelItem(i)->checkState(0) == Qt::Checked;
        EXPECT_EQ(marcadas, 2);
        // Row 5 was not among the selected rows 2 and 3, so it gets its tick from the first button
        // and loses it with the second.
        v->cmdSelParc(1)->click();
        v->cmdSelParc(0)->click();
        EXPECT_EQ(l->topLevelItem(5)->checkState(0), Qt::Unchecked);

        v->optExplot(2)->click();
        // The choice swaps two columns: 4 is hidden and 5 takes its place.
        EXPECT_TRUE(l->isColumnHidden(4));
        EXPECT_FALSE(l->isColumnHidden(5));
    });
}
