/*
 * Drives the operators window, the dialogs opened from it and others opened directly through the
 * window registry, on a test database. Abre opens the main window and runs a test's steps on it;
 * steps for a dialog are handed to AlAbrirVentana before the click or call that opens it, since
 * that returns only after the dialog has closed. Texts and enabled commands are checked while a
 * window is up, then the messages in order, the returned value and the stored rows. Some tests
 * also set global column settings that the dialogs read, and these must be in place before
 * opening.
 */
#include "capturas.h"
#include "solapes.h"
#include "impresoraguionada.h"
#include "mensajesmostrados.h"
#include "pruebaoperadores.h"
#include "registroguardado.h"
#include "teclado.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "farms/frmnewcampexpl.h"
#include "farms/frmnewce.h"
#include "farms/frmnewopi.h"
#include "farms/frmnewopianio.h"
#include "farms/frmnewopianio2.h"
#include "farms/frmresdecaim.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// One column is enough where the test cares about which rows are listed and in what order; a
// difference then prints short codes and not whole rows.
QStringList columna(const QTreeWidget *l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}


// Adds the installed windows to the operators' test data, and a scripted printer so that print
// commands can run unattended.
class FrmOperadores : public PruebaOperadores
{
protected:
    void SetUp() override
    {
        PruebaOperadores::SetUp();
        InstalaVentanas();
    }
    QString Abre(const QString &cuaderno, short anio, std::function<void(frmNewOPIanio *)> pasos)
    {
        return EnVentana<frmNewOPIanio>(
            [&] {
                // Opens on a fixed parcel: "~", the four-digit year, then the parcel code.
                // "~202323-050-000-00002-00-00" is therefore parcel 23-050-000-00002-00-00 in
                // 2023. The returned text uses the same form.
                return Ventanas().OperadoresPI(bd, cuaderno, QStringLiteral("~202323-050-000-00002-00-00"), anio, 1);
            },
            [pasos](frmNewOPIanio &v) { pasos(&v); }, &frmNewOPIanio::cmdSalir);
    }

    RegistroGuardado registro;
    // Counts the print dialogs asked for.
    ImpresoraGuionada impresora;
};

} // namespace

TEST_F(FrmOperadores, MuestraOperadorCampaniaCuadernosYParcelas)
{
    ASSERT_FALSE(Ventanas().OperadoresPI.Vacia());
    // The notebook code carries its own parts: operator AN/23-00012, campaign 23 and the holder's
    // number 12345678Z. The window must place its operator, campaign and notebook from it.
    const QString r = Abre(QStringLiteral("AN/23-00012-23-12345678Z"), 2023, [this](frmNewOPIanio *v) {
        EXPECT_EQ(v->cmbOPI()->currentText(), QStringLiteral("AN/23-00012 - Aceites del Sur"));
        // Campaigns run from newest to oldest, so index 0 is 2024 and index 1 is 2023; the index
        // changes below rely on this.
        EXPECT_EQ(v->cmbAnios()->itemText(0), QStringLiteral("2024"));
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2023"));
        EXPECT_EQ(v->txtEcc()->text() + v->txtCodAPI()->text(), QStringLiteral("Certifica SLSi"));
        EXPECT_EQ(v->lblOPICampania()->text(), QStringLiteral("2 Cuadernos Explotación de: AN/23-00012-23"));
        EXPECT_EQ(v->fraCE()->title(), QStringLiteral("C. Explotación: AN/23-00012-23-12345678Z"));
        EXPECT_EQ(v->txtDCE(4)->text(), QStringLiteral("Luis Ruiz"));
        EXPECT_EQ(columna(v->lvwParcelas(), 3),
                  (QStringList{QStringLiteral("23-050-000-00001-00-00"), QStringLiteral("23-050-000-00002-00-00")}));
        // Both parcels of the notebook are listed, and the one passed on opening is the current
        // row.
        EXPECT_EQ(v->lvwParcelas()->currentItem()->text(3), QStringLiteral("23-050-000-00002-00-00"));
        // An operator that has campaigns cannot be deleted, nor a campaign that has notebooks.
        EXPECT_FALSE(v->cmdDelOPI()->isEnabled());
        EXPECT_FALSE(v->cmdDelCampaniaOPI()->isEnabled());
        // The other campaign lists only the notebooks of this operator.
        v->cmbAnios()->setCurrentIndex(0);
        // Qt emits activated only when the user chooses an entry, not when code sets the index, so
        // the test emits it to make the window reload.
        v->cmbAnios()->activated(0);
        EXPECT_EQ(columna(v->lvwCExplot(), 0), QStringList{QStringLiteral("AN/23-00012-24-12345678Z")});
        // A cancelled print dialog prints nothing.
        v->cmdImprCE()->click();
        EXPECT_EQ(impresora.dialogos, 1);
        // A double click on a parcel hands it to the working window.
        v->cmbAnios()->setCurrentIndex(1);
        v->cmbAnios()->activated(1);
        QTreeWidgetItem *ce = v->lvwCExplot()->topLevelItem(1);
        v->lvwCExplot()->setCurrentItem(ce);
        // Selecting the row does not send a click, so the signal is emitted by hand, as is the
        // double click below.
        v->lvwCExplot()->itemClicked(ce, 0);
        QTreeWidgetItem *p = v->lvwParcelas()->topLevelItem(1);
        v->lvwParcelas()->setCurrentItem(p);
        v->lvwParcelas()->itemDoubleClicked(p, 0);
    });
    // Parcel row 1 is 23-050-000-00002-00-00. Only the end of the text is compared, so whatever
    // precedes the parcel is left open.
    EXPECT_TRUE(r.endsWith(QStringLiteral("~202323-050-000-00002-00-00"))) << r.toStdString();
    EXPECT_EQ(impresora.dialogos, 1);
    EXPECT_EQ(TextosMostrados(), QStringList{});
}

TEST_F(FrmOperadores, BorrarOperadorSinCampaniasDejaSuTitular)
{
    // Without campaigns or notebooks the operator may be deleted, and the campaign box and its
    // label are empty.
    EnParcelas({QStringLiteral("DELETE FROM D_OPIs"), QStringLiteral("DELETE FROM D_CUADERNOS")});
    Abre(QString(), 2023, [](frmNewOPIanio *v) {
        EXPECT_EQ(v->cmbAnios()->count(), 0);
        EXPECT_TRUE(v->cmdDelOPI()->isEnabled());
        EXPECT_TRUE(v->lblOPICampania()->text().isEmpty());
        Mensajes::Responde(Mensajes::vbYes);
        v->cmdDelOPI()->click();
        EXPECT_EQ(v->cmbOPI()->count(), 0);
        // The notebook window is installed: its command is offered.
        EXPECT_TRUE(v->cmdNewCuaderno()->isEnabled());
        // With the operator box empty, this command can only answer with a message.
        v->cmdAgendaOPI()->click();
    });
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("Borrar el Operador seleccionado"),
                                     QStringLiteral("No hay operador seleccinado")}));
    // Deleting the operator does not remove the name from the agenda: it is still there with
    // TIPODATO 3, and the certifier with 6.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, TIPODATO FROM D_AGENDA2 ORDER BY TIPODATO")),
              (QStringList{QStringLiteral("Aceites del Sur|3"), QStringLiteral("Certifica SL|6")}));
}

TEST_F(FrmOperadores, TraspasoDeCuadernosDiceLoQueOmite)
{
    Abre(QString(), 2024, [](frmNewOPIanio *v) {
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2024"));
        // Opens the transfer panel, which offers the notebooks of the campaign before the one
        // shown: 2023 for 2024. The header is locked meanwhile, so operator and campaign cannot
        // change under the panel.
        v->cmdNewMultiCE()->click();
        EXPECT_FALSE(v->fraCabecera()->isEnabled());
        EXPECT_EQ(v->lblActCE()->text(), QStringLiteral("Cuadernos Campaña: 2023"));
        EXPECT_EQ(v->lvwAdCE()->topLevelItemCount(), 2);
        // Nothing is marked yet, so this only gives a message. After marking the rows, the second
        // press does the transfer.
        v->cmdActualizaCE()->click();
        v->cmdSelParc(1)->click();
        v->cmdActualizaCE()->click();
        v->cmdCancelActCE()->click();
        EXPECT_TRUE(v->fraCabecera()->isEnabled());
        // Two notebooks were offered, but one already has its 2024 code, so it is skipped and
        // named in the message: one present plus one added makes two.
        EXPECT_EQ(v->lvwCExplot()->topLevelItemCount(), 2);
    });
    // An ASSERT because the lines below index both messages.
    ASSERT_EQ(TextosMostrados().size(), 2);
    EXPECT_EQ(TextosMostrados()[0], QStringLiteral("No hay Cuadernos marcados"));
    EXPECT_TRUE(TextosMostrados()[1].contains(QStringLiteral("AN/23-00012-24-12345678Z"))) << TextosMostrados()[1].toStdString();
    // Only the parcel of the transferred notebook receives a code, with 24 as its campaign part;
    // the other keeps "~".
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO5 FROM D_PARCELAS WHERE ANIO = 2024 ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("~"), QStringLiteral("AN/23-00012-24-0002")}));
}

TEST_F(FrmOperadores, CambioDeProvinciaDelOperadorLoRecodifica)
{
    Abre(QString(), 2023, [](frmNewOPIanio *v) {
        // Prepared before the click on cmdNewOPI(2), which opens the card on the current operator.
        AlAbrirVentana<frmNewOPI>([](frmNewOPI *f) {
            EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Aceites del Sur"));
            EXPECT_TRUE(f->optPersona(2)->isChecked());
            // Surnames are hidden for this kind of person. isVisibleTo asks whether the frame
            // would show when the dialog does, so the answer does not depend on the dialog being
            // on screen.
            EXPECT_FALSE(f->fraApell()->isVisibleTo(f));
            EXPECT_EQ(f->txtLetra()->text() + f->txtCIFNIF()->text(), QStringLiteral("B23000001"));
            EXPECT_EQ(f->txtCod(1)->text(), QStringLiteral("23"));
            EXPECT_EQ(f->txtCod(2)->text(), QStringLiteral("00012"));
            // Choosing the province rewrites the code parts at once: 23 becomes 14 and the label
            // gives 01. With the number 00012 unchanged, the operator becomes 01/14-00012.
            f->cmbProvincias()->setCurrentIndex(f->cmbProvincias()->findText(QStringLiteral("Córdoba")));
            EXPECT_EQ(f->txtCod(1)->text(), QStringLiteral("14"));
            EXPECT_EQ(f->lblCA()->text(), QStringLiteral("01"));
            f->cmdAceptar()->click();
        });
        v->cmdNewOPI(2)->click();
        EXPECT_EQ(v->cmbOPI()->currentText(), QStringLiteral("01/14-00012 - Aceites del Sur"));
        // After the recoding the window lists the 2024 notebook, although it was opened on 2023.
        EXPECT_EQ(columna(v->lvwCExplot(), 0), QStringList{QStringLiteral("01/14-00012-24-12345678Z")});
    });
    // One distinct code means that no campaign row was left with the old one.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT CODOPI FROM D_OPIs")), QStringList{QStringLiteral("01/14-00012")});
    // The notebook code held by each parcel changes only in its operator part; campaign 23 and the
    // holder's number stay.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO5 FROM D_PARCELAS WHERE ANIO = 2023")),
              (QStringList{QStringLiteral("01/14-00012-23-12345678Z"), QStringLiteral("01/14-00012-23-12345678Z")}));
}

TEST_F(FrmOperadores, NuevoOperadorYSuCampania)
{
    Abre(QString(), 2023, [](frmNewOPIanio *v) {
        AlAbrirVentana<frmNewOPI>([](frmNewOPI *f) {
            // Refused with a message because the kind of person is not chosen yet; the "1" does
            // not stay in the field, as the number typed below shows.
            Teclea(f->txtCIFNIF(), QStringLiteral("1"));
            f->optPersona(1)->click();
            EXPECT_TRUE(f->fraApell()->isVisibleTo(f));
            // The letter is dropped and the eight digits remain.
            Teclea(f->txtCIFNIF(), QStringLiteral("2222a2222"));
            EXPECT_EQ(f->txtCIFNIF()->text(), QStringLiteral("22222222"));
            Teclea(f->txtLetra(), QStringLiteral("j"));
            EXPECT_EQ(f->txtLetra()->text(), QStringLiteral("J"));
            f->txtNombre()->setText(QStringLiteral("Eva"));
            // Each Aceptar is stopped by one missing item, which the next lines supply: surnames,
            // then province, then the five-digit number. The fourth press saves, so the message
            // order is also the order of the checks.
            f->cmdAceptar()->click();
            f->txtApell(1)->setText(QStringLiteral("Sol"));
            f->txtApell(2)->setText(QStringLiteral("Luna"));
            f->cmdAceptar()->click();
            f->cmbProvincias()->setCurrentIndex(f->cmbProvincias()->findText(QStringLiteral("Jaén")));
            f->cmdAceptar()->click();
            f->txtCod(2)->setText(QStringLiteral("00077"));
            f->cmdAceptar()->click();
        });
        v->cmdNewOPI(1)->click();
        EXPECT_EQ(v->cmbOPI()->currentText(), QStringLiteral("01/23-00077 - Eva Sol Luna"));
        // Still without campaigns, so the operator can be deleted. Once 2024 is added this turns
        // round: the operator is locked and the campaign, which has no notebooks, may be deleted.
        EXPECT_TRUE(v->cmdDelOPI()->isEnabled());
        AlAbrirVentana<frmNewOPIanio2>([](frmNewOPIanio2 *c) {
            EXPECT_EQ(c->windowTitle(), QStringLiteral(" Nueva campaña Operador"));
            c->txtCampania()->setText(QStringLiteral("2024"));
            c->cmbEcc()->setCurrentIndex(c->cmbEcc()->findText(QStringLiteral("Certifica SL")));
            c->chkEsAPI()->setChecked(true);
            c->cmdAceptar()->click();
        });
        v->cmdNewCampaniaOPI()->click();
        EXPECT_EQ(v->cmbAnios()->currentText(), QStringLiteral("2024"));
        EXPECT_FALSE(v->cmdDelOPI()->isEnabled());
        EXPECT_TRUE(v->cmdDelCampaniaOPI()->isEnabled());
    });
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("Indicar antes el tipo de persona: Física o Jurídica"),
                                     QStringLiteral("Debe introducir los Apellidos"),
                                     QStringLiteral("Debe seleccionar la provincia"),
                                     QStringLiteral("Debe introducir el código de Operador (5 dígitos)")}));
    // Name and surnames are joined into the agenda key, and the number and its letter are stored
    // together: 22222222 and J give 22222222J.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, TIPOPERSONA, DATO4 FROM D_AGENDA2 WHERE DATO16 = '01/23-00077'")),
              QStringList{QStringLiteral("Eva Sol Luna|F|22222222J")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT AÑOC, EMPRCERT, CODAPI FROM D_OPIs WHERE CODOPI = '01/23-00077'")),
              QStringList{QStringLiteral("2024|Certifica SL|Si")});
}

TEST_F(FrmOperadores, NuevoCuadernoConElCifDelTitular)
{
    AlAbrirVentana<frmNewCE>([](frmNewCE *f) {
        EXPECT_EQ(f->txtCampania()->text(), QStringLiteral("2023"));
        EXPECT_EQ(f->txtCod(0)->text(), QStringLiteral("AN/23-00012"));
        EXPECT_TRUE(f->chkModoCE()->isChecked());
        // Refused because no holder has been chosen.
        f->cmdAceptar()->click();
        QTest::mouseClick(f->txtTitular(), Qt::LeftButton);
        ASSERT_TRUE(f->lvwListaDPAg()->isVisible());
        const auto filas = f->lvwListaDPAg()->findItems(QStringLiteral("Aceites del Sur"), Qt::MatchExactly);
        ASSERT_EQ(filas.size(), 1);
        f->lvwListaDPAg()->setCurrentItem(filas.first());
        // With the list open, this press takes the chosen holder and puts its number in the last
        // part of the code; the dialog stays up and the next press saves.
        f->cmdAceptar()->click();
        EXPECT_EQ(f->txtCod(2)->text(), QStringLiteral("B23000001"));
        f->cmdAceptar()->click();
    });
    // The code goes in with only the operator filled and comes back complete through the same
    // variable, while the result 1 reports that a notebook was created.
    QString codigo = QStringLiteral("AN/23-00012-----");
    EXPECT_EQ(Ventanas().NuevoCuaderno(bd, 2023, codigo), 1);
    EXPECT_EQ(codigo, QStringLiteral("AN/23-00012-23-B23000001"));
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Debe rellenar todos los datos")});
    // The certifier is typed nowhere in this test; the dialog stores it by itself.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO3, DATO8, DATO9 FROM D_CUADERNOS WHERE CODIGO = 'AN/23-00012-23-B23000001'")),
              QStringList{QStringLiteral("Aceites del Sur|Certifica SL|B23000001")});
}

TEST_F(FrmOperadores, ResumenDeDecaimientoEscapeNoEligeParcela)
{
    // Points this agenda entry at column DATO11, which the next line fills in the parcels. Both
    // must be done before opening, as the dialog shows that name.
    CamposAgenda[5] = {QString(), QStringLiteral("DATO11"), QString()};
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO11 = 'Aceites del Sur'")});
    AlAbrirVentana<frmResDecaim>([](frmResDecaim *d) {
        EXPECT_EQ(d->txtVADAD()->text(), QStringLiteral("Aceites del Sur"));
        EXPECT_EQ(d->cmbExplotacion()->count(), 3);
        EXPECT_EQ(d->lvwParcelas()->topLevelItemCount(), 2);
        // Leaving with Escape returns an empty text although the list had parcels to choose.
        Tecla(d, Qt::Key_Escape);
    });
    EXPECT_EQ(Ventanas().Decaimiento(bd, QStringLiteral("AN/23-00012"), 2023), QString());
    AlAbrirVentana<frmResDecaim>([](frmResDecaim *d) {
        // With a row chosen, the command returns the parcel with its year, in the same "~2023"
        // form used to open the main window.
        d->lvwParcelas()->setCurrentItem(d->lvwParcelas()->topLevelItem(0));
        d->cmdSelParcela()->click();
    });
    EXPECT_TRUE(Ventanas().Decaimiento(bd, QStringLiteral("AN/23-00012"), 2023).contains(QStringLiteral("~2023")));
}

// Pictures of the windows, to be looked at (PARVEL_CAPTURAS names the
// folder; without it nothing is written).
TEST_F(FrmOperadores, Capturas)
{
    // Each dialog is cancelled once its picture is taken, so nothing is saved and the command that
    // opened it can return.
    Abre(QStringLiteral("AN/23-00012-23-12345678Z"), 2023, [&](frmNewOPIanio *v) {
        v->resize(1200, 700);
        RevisaCaptura(v, QStringLiteral("frmnewopianio.png"));
        v->cmdNewMultiCE()->click();
        RevisaCaptura(v, QStringLiteral("frmnewopianio_panel.png"));
        v->cmdCancelActCE()->click();
        AlAbrirVentana<frmNewOPI>([&](frmNewOPI *f) {
            RevisaCaptura(f, QStringLiteral("frmnewopi.png"));
            f->cmdCancelar()->click();
        });
        v->cmdNewOPI(2)->click();
        AlAbrirVentana<frmNewOPIanio2>([&](frmNewOPIanio2 *c) {
            RevisaCaptura(c, QStringLiteral("frmnewopianio2.png"));
            c->cmdCancelar()->click();
        });
        v->cmdEditCampania()->click();
    });
    AlAbrirVentana<frmNewCE>([&](frmNewCE *f) {
        RevisaCaptura(f, QStringLiteral("frmnewce.png"));
        // The code's mode ticked and unticked: the dialog keeps its size,
        // and "Aceptar" its place under the mouse.
        QApplication::processEvents();
        // Measured only after pending events have run, so that the layout has settled. Two clicks
        // cover both states of the box and leave it as it was.
        const QSize tam = f->size();
        const QRect aceptar = f->cmdAceptar()->geometry();
        for (int i = 0; i < 2; ++i) {
            f->chkModoCE()->click();
            QApplication::processEvents();
            EXPECT_EQ(f->size(), tam) << i;
            EXPECT_EQ(f->cmdAceptar()->geometry(), aceptar) << i;
        }
        f->cmdCancelar()->click();
    });
    QString codigo;
    Ventanas().NuevoCuaderno(bd, 2023, codigo);
    // Same preparation as in the decay summary test, so that the picture shows the name filled in.
    CamposAgenda[5] = {QString(), QStringLiteral("DATO11"), QString()};
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO11 = 'Aceites del Sur'")});
    AlAbrirVentana<frmResDecaim>([&](frmResDecaim *d) {
        RevisaCaptura(d, QStringLiteral("frmresdecaim.png"));
        d->cmdSalir()->click();
    });
    Ventanas().Decaimiento(bd, QStringLiteral("AN/23-00012"), 2023);
}

TEST_F(FrmOperadores, NuevaCampaniaDeLasExplotacionesMarcadas)
{
    // Tells the dialog that the holder's number is in DATO9, the column filled just below; the
    // farm is then listed under 12345678Z.
    NoDatoCifNifTitular = 9;
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO9 = '12345678Z' WHERE DATO2 = 'Ana Ruiz Paz'"),
                QStringLiteral("DELETE FROM ExplUSUARPROF"),
                QStringLiteral("INSERT INTO ExplUSUARPROF VALUES ('12345678Z', 2023, '22222222J')")});
    // The second round finds the new campaign already written. It must finish in the same way and
    // add nothing, which the single row expected at the end confirms.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        AlAbrirVentana<frmNewCampExpl>([](frmNewCampExpl *d) {
            EXPECT_EQ(d->cmbAnios()->currentText(), QStringLiteral("2023"));
            ASSERT_EQ(d->lvwExplotaciones()->topLevelItemCount(), 1);
            EXPECT_EQ(d->lvwExplotaciones()->topLevelItem(0)->text(1), QStringLiteral("12345678Z"));
            d->txtAnio()->setText(QStringLiteral("2025"));
            // Steps the typed year back from 2025 to 2024, the campaign that the final query looks
            // for.
            d->cmdAtras()->click();
            d->cmdSelExplot(1)->click();
            GuardaCaptura(d, QStringLiteral("frmnewcampexpl.png"));
            d->cmdAceptar()->click();
        });
        EXPECT_EQ(Ventanas().NuevaCampaniaExplotaciones(bd, 2023), 1);
    }
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("Actualización terminada"), QStringLiteral("Actualización terminada")}));
    // The 2023 row was the only one left in the table, so this 2024 row can only be its copy made
    // for the new campaign.
    EXPECT_EQ(Filas(QStringLiteral("SELECT NifUsuarProf FROM ExplUSUARPROF WHERE AÑOC = 2024")),
              QStringList{QStringLiteral("22222222J")});
}
