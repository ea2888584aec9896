/*
 * Works through the enclosure list, its entry dialog and the bulk land use window as a user would,
 * then compares the stored rows with the expected ones. The windows are opened through the
 * registry and their steps run while they are up. Nested dialogs and questions finish inside the
 * click that raises them, so their handler or answer is set beforehand. The globals ModoInicio,
 * NoDatoSuperficie, NoDatoUHC, UnidadSuperficie and RecDParc steer what the windows show and
 * write, so they are set before opening. The bulk window's fixture derives from the enclosure one
 * and shares its setup.
 */
#include "ventanasrecintos.h"
#include "bdprueba_comun.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"
#include "impresoraguionada.h"
#include "logcapturado.h"

#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"
#include "enclosures/frmrecintmultuso.h"
#include "enclosures/frmrecintos.h"
#include "enclosures/frmrefparcsig.h"
#include "model/parcelaactual.h"
#include "platform/mensajes.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Globales;

namespace {

const QString J1 = QStringLiteral("23-050-003-00047-01-00");

// The enclosure dialog's entries, then Aceptar (or Cancelar when cancela).
void Rellena(const QStringList &codigos, const QString &total, const QString &cultivada, bool cancela = false,
             std::function<void(frmRefParcSIG *)> antes = {})
{
    // Captured by value because this only registers the steps: they run when the dialog opens,
    // after Rellena has returned and its parameters are gone.
    AlAbrirVentana<frmRefParcSIG>([=](frmRefParcSIG *d) {
        // Runs before any typing, so the callback can check the values the dialog opened with.
        if (antes)
            antes(d);
        // The boxes count from 1 and the list from 0. A list shorter than four leaves the
        // remaining boxes as the dialog filled them, while both surfaces are overwritten even with
        // an empty text.
        for (int i = 0; i < codigos.size(); ++i)
            d->txtCodParc(i + 1)->setText(codigos[i]);
        d->txtSupT()->setText(total);
        d->txtSupPI()->setText(cultivada);
        (cancela ? d->cmdCancelar() : d->cmdAceptar())->click();
        // A refused Aceptar leaves the dialog open. Without this way out the click that opened it
        // would not return and the test would hang instead of failing.
        if (d->isVisible())
            d->cmdCancelar()->click();
    });
}

// Fixture for the enclosure list: it fixes the globals the window depends on and reads back the
// two things the window writes, the enclosure rows and the parcel's cultivated surface.
class FrmRecintos : public PruebaVentanasRecintos
{
protected:
    void SetUp() override
    {
        PruebaVentanasRecintos::SetUp();
        if (HasFatalFailure())
            return;
        // Mode 0 is the one that allows editing. The 13 selects DATO13 as the column holding the
        // cultivated surface, the same one Superficie reads.
        ModoInicio = 0;
        NoDatoSuperficie = 13;
    }
    void TearDown() override
    {
        // Restored here as well as in the test that changes it, so leaving that test early does
        // not carry its mode into the next one.
        ModoInicio = 0;
        PruebaVentanasRecintos::TearDown();
    }
    // Opens the list for one parcel and campaign, which is what "PAR" asks for, and returns the
    // window's result: 0 after a normal close, 99 when the user goes on to the bulk land use.
    short AbreParcela(const QString &clave, short anio, std::function<void(frmRecintos *)> pasos)
    {
        return EnVentana<frmRecintos>(
            [&] {
                return Ventanas().RecintosParcela(bd, QStringLiteral("Antonio García López"),
                                                  QStringLiteral("30000202Z"), clave, anio,
                                                  QStringLiteral("Parcela Jaén 1"), QStringLiteral("PAR"), 0);
            },
            [pasos](frmRecintos &v) { pasos(&v); }, &frmRecintos::cmdCerrar);
    }
    // One text per enclosure, such as 003|00047|01|00|1.57|1.57|OV. Rounding to 4 decimals hides
    // floating point noise, and the fixed order lets two snapshots be compared directly.
    QStringList Recintos(const QString &clave, short anio)
    {
        return Filas(QStringLiteral("SELECT POLIGONO, PARCELA, RECINTO, SUBRECINTO, ROUND(SUPERFTotal, 4), ROUND(SUPERFPI, 4), USO FROM "
                                    "zRELPARCELAS_SIG3 WHERE CODIGOPT = '") + clave + QStringLiteral("' AND AÑOC = ")
                     + QString::number(anio) + QStringLiteral(" ORDER BY POLIGONO, PARCELA, RECINTO, SUBRECINTO"));
    }
    // Surface of J1 as stored, a text with a decimal comma. A missing row gives an empty string,
    // which differs from the surfaces expected here.
    QString Superficie(short anio)
    {
        return Filas(QStringLiteral("SELECT DATO13 FROM D_PARCELAS WHERE CODIGOPT = '") + J1
                     + QStringLiteral("' AND ANIO = ") + QString::number(anio))
            .value(0);
    }
    // Stands in for the printer and counts the print dialogs that were requested.
    ImpresoraGuionada impresora;
};

} // namespace

TEST_F(FrmRecintos, AnadirModificarYRechazarRepetido)
{
    ASSERT_FALSE(Ventanas().RecintosParcela.Vacia());
    // The working window's row of the parcel-campaign.
    Recordset fila = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '") + J1
                                    + QStringLiteral("' AND ANIO = 2023"));
    // The global points to a local recordset, so it has to stay alive while the window is open and
    // be cleared before the test ends.
    RecDParc = &fila;
    const short r = AbreParcela(J1, 2023, [this](frmRecintos *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Relación de recintos de la parcela..."));
        EXPECT_EQ(v->cmdCerrar()->text(), QStringLiteral("Aceptar"));
        EXPECT_EQ(v->lblParcela()->text(), QStringLiteral("PARCELA AGRÍCOLA     Identific: Parcela Jaén 1     Código: ")
                                               + J1 + QStringLiteral("     Campaña: 2023"));
        ASSERT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 1);
        EXPECT_TRUE(v->lvwRefParcSIG()->topLevelItem(0)->data(0, Qt::UserRole).toString().startsWith(
            QStringLiteral("k0001~2023")));
        EXPECT_EQ(v->lblTotales()->text(), QStringLiteral("  Sup. Total en parcela (Ha): 1,57   /   Superficie cultivada "
                                                          "en parcela (Ha): 1,57000 "));

        // Only three codes are typed. The sub-enclosure stays empty and is stored as "-", as the
        // rows checked at the end show.
        Rellena({QStringLiteral("3"), QStringLiteral("47"), QStringLiteral("2")}, QStringLiteral("1"),
                QStringLiteral("0,5"), false, [](frmRefParcSIG *d) {
                    // A new enclosure starts with the parcel's province and municipality.
                    EXPECT_EQ(d->cmbProvincias()->currentText(), QStringLiteral("Jaén"));
                    EXPECT_EQ(d->cmbTerminos()->currentText(), QStringLiteral("Jaén"));
                    EXPECT_EQ(d->lblUnidad()->text(), QStringLiteral(" Ha"));
                    // The trailing space in the prefix makes it match the whole code TA and not a
                    // longer one beginning with those letters.
                    d->cmbUsoSIGPAC()->setCurrentIndex(d->cmbUsoSIGPAC()->findText(QStringLiteral("TA "), Qt::MatchStartsWith));
                    GuardaCaptura(d, QStringLiteral("frmrefparcsig"));
                });
        v->cmdAnadir()->click();
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 2);
        GuardaCaptura(v, QStringLiteral("frmrecintos_parcela"));

        // The same codes again: refused before the save, nothing changes.
        const QStringList antes = Recintos(J1, 2023);
        // Typed without leading zeros, these still match the stored 003, 00047 and 01, so the
        // codes are compared in their padded form. The blank surfaces do not prevent the
        // repeated-code message from coming first.
        Rellena({QStringLiteral("3"), QStringLiteral("47"), QStringLiteral("1"), QStringLiteral("00")}, QString(),
                QString());
        v->cmdAnadir()->click();
        EXPECT_TRUE(TextosMostrados().value(0).startsWith(QStringLiteral("Ya hay en la parcela un recinto con esos códigos: ")));
        EXPECT_EQ(Recintos(J1, 2023), antes);

        // Modify: the second enclosure opens with its data; the use follows its code.
        v->lvwRefParcSIG()->setCurrentItem(v->lvwRefParcSIG()->topLevelItem(1));
        // The callback sees 02, the padded form of the 2 typed earlier. The entries then change
        // the enclosure to 3 and its cultivated surface from 0,5 to 0,25.
        Rellena({QStringLiteral("3"), QStringLiteral("47"), QStringLiteral("3")}, QStringLiteral("1"),
                QStringLiteral("0,25"), false, [](frmRefParcSIG *d) {
                    EXPECT_EQ(d->txtCodParc(3)->text(), QStringLiteral("02"));
                    EXPECT_EQ(d->txtSupPI()->text(), QStringLiteral("0,5"));
                    EXPECT_TRUE(d->cmbUsoSIGPAC()->currentText().startsWith(QStringLiteral("TA ")));
                });
        v->cmdModificar()->click();
        // Cancelling writes nothing.
        const QStringList modificado = Recintos(J1, 2023);
        // With cancela set, the 9 is typed but the dialog is left through Cancelar.
        Rellena({QStringLiteral("9")}, QString(), QString(), true);
        v->cmdAnadir()->click();
        EXPECT_EQ(Recintos(J1, 2023), modificado);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Recintos(J1, 2023), (QStringList{QStringLiteral("003|00047|01|00|1.57|1.57|OV"),
                                                QStringLiteral("003|00047|03|-|1|0.25|TA")}));
    // Closing after a change of the totals writes the cultivated surface.
    EXPECT_EQ(Superficie(2023), QStringLiteral("1,82"));
    // The caller's open row must show the new surface too, not just the table.
    EXPECT_EQ(fila.Text(QStringLiteral("DATO13")), QStringLiteral("1,82"));
    // The same parcel in another campaign keeps its own surface.
    EXPECT_EQ(Superficie(2024), QStringLiteral("1,57"));
    // Cleared because the recordset it points to is destroyed when the test returns.
    RecDParc = nullptr;
}

TEST_F(FrmRecintos, EntradasDelDialogoRechazadas)
{
    AbreParcela(J1, 2023, [this](frmRecintos *v) {
        v->lvwRefParcSIG()->setCurrentItem(v->lvwRefParcSIG()->topLevelItem(0));
        AlAbrirVentana<frmRefParcSIG>([this](frmRefParcSIG *d) {
            EXPECT_EQ(d->txtCodParc(2)->text(), QStringLiteral("00047"));
            EXPECT_TRUE(d->cmbUsoSIGPAC()->currentText().startsWith(QStringLiteral("OV ")));
            // Four digits where three are the limit: the dialog stays open with a message and can
            // be corrected.
            d->txtCodParc(3)->setText(QStringLiteral("1234"));
            d->cmdAceptar()->click();
            EXPECT_TRUE(d->isVisible());
            // A valid code again, so that the next refusal can only come from the surfaces, 2
            // cultivated against a total of 1,5.
            d->txtCodParc(3)->setText(QStringLiteral("1"));
            d->txtSupT()->setText(QStringLiteral("1,5"));
            d->txtSupPI()->setText(QStringLiteral("2"));
            d->cmdAceptar()->click();
            EXPECT_TRUE(d->isVisible());
            // Comparing the full list also proves that each attempt gave exactly one message, in
            // this order.
            EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("El Recinto debe ser un número entero de 3 cifras como mucho"),
                                             QStringLiteral("La superficie cultivada no puede ser mayor que la total")}));
            // The style is a set of flags, so it is masked before the comparison.
            EXPECT_EQ(Mensajes::Mostrados().value(1).estilo & Mensajes::vbInformation, Mensajes::vbInformation);
            // The dialog is still open after the two refusals and must be closed for the click on
            // cmdModificar to return.
            d->cmdCancelar()->click();
        });
        v->cmdModificar()->click();
    });
    EXPECT_EQ(Recintos(J1, 2023), QStringList{QStringLiteral("003|00047|01|00|1.57|1.57|OV")});
    EXPECT_EQ(Superficie(2023), QStringLiteral("1,57"));
}

TEST_F(FrmRecintos, ParcelaSinRecintosYBorradoCompleto)
{
    // Only the 2024 rows go, so the list opens empty although the parcel itself exists in that
    // campaign.
    EnParcelas({QStringLiteral("DELETE FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '") + J1
                + QStringLiteral("' AND AÑOC = 2024")});
    const short r = AbreParcela(J1, 2024, [this](frmRecintos *v) {
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 0);
        // The first enclosure starts from the parcel key, in edit mode.
        AlAbrirVentana<frmRefParcSIG>([](frmRefParcSIG *d) {
            // The key 23-050-003-00047-01-00 without its first two groups gives 003, 00047, 01 and
            // 00, joined here as 003000470100.
            EXPECT_EQ(d->txtCodParc(1)->text() + d->txtCodParc(2)->text() + d->txtCodParc(3)->text()
                          + d->txtCodParc(4)->text(),
                      QStringLiteral("0030004701") + QStringLiteral("00"));
            // The proposed codes are accepted as they are; only the surfaces are typed.
            d->txtSupT()->setText(QStringLiteral("2"));
            d->txtSupPI()->setText(QStringLiteral("2"));
            d->cmdAceptar()->click();
        });
        v->cmdAnadir()->click();
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 1);
        v->lvwRefParcSIG()->setCurrentItem(v->lvwRefParcSIG()->topLevelItem(0));
        // The same button is tried with both answers: No must keep the row, Yes must remove it.
        Mensajes::Responde(Mensajes::vbNo);
        v->cmdEliminar()->click();
        EXPECT_EQ(Recintos(J1, 2024).size(), 1);
        Mensajes::Responde(Mensajes::vbYes);
        v->cmdEliminar()->click();
        EXPECT_TRUE(Recintos(J1, 2024).isEmpty());
        // To the bulk land use: the window closes with 99.
        v->cmdUsos()->click();
        EXPECT_FALSE(v->isVisible());
    });
    // 99 tells the caller to open the bulk land use next.
    EXPECT_EQ(r, 99);
    // A total of 0 keeps the parcel's surface.
    EXPECT_EQ(Superficie(2024), QStringLiteral("1,57"));
}

// A disk fault at each call of the delete of an enclosure in the window,
// each from a fresh copy: the parcel keeps all its enclosures and the message
// says they were not saved and why, or the enclosure is gone without a
// message; either way the list shows what is stored.
TEST_F(FrmRecintos, UnFalloDeDiscoAlEliminarDejaLosRecintosYLoDice)
{
    const QStringList antes = Recintos(J1, 2024);
    ASSERT_FALSE(antes.isEmpty());
    const QString ruta = bd.Ruta();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    // The database is closed before copying, so the saved file is complete and holds no pending
    // work.
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    // The -1 means the steps did not get as far as the delete. It matches no row count, so such a
    // round fails the comparison with the stored rows.
    int fallidos = 0, mostrados = -1;
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            // Each round starts from the untouched copy; otherwise an enclosure deleted in one
            // round would be missing in the next. Clearing the script drops the messages and
            // answers left over from before.
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            Mensajes::LimpiaGuion();
            mostrados = -1;
        },
        [&] {
            AbreParcela(J1, 2024, [&](frmRecintos *v) {
                QTreeWidget *l = v->lvwRefParcSIG();
                l->setCurrentItem(l->topLevelItem(0));
                Mensajes::Responde(Mensajes::vbYes);
                v->cmdEliminar()->click();
                // Read while the window is still open, to compare what the user sees with what is
                // stored.
                mostrados = l->topLevelItemCount();
            });
        },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            const QStringList ahora = Recintos(J1, 2024);
            const QStringList dichos = TextosMensajes();
            EXPECT_EQ(mostrados, ahora.size());
            // Unchanged rows mean the delete failed, and then the user must have been told both
            // that nothing was saved and that the disk was the cause.
            if (ahora == antes) {
                ++fallidos;
                const QString dicho = dichos.join(QLatin1Char('\n'));
                EXPECT_TRUE(dicho.contains(QStringLiteral("No se han guardado los cambios de los recintos: "))
                            && dicho.contains(QStringLiteral("disco")))
                    << qPrintable(dicho);
            } else {
                // In the other outcome exactly one enclosure is gone and the question is the only
                // message: an error after a successful delete would mislead.
                EXPECT_EQ(ahora.size(), antes.size() - 1);
                EXPECT_EQ(dichos, QStringList{QStringLiteral("¿Eliminar recinto seleccionado?")});
            }
        });
    // Guards against an empty pass: there must be several calls to fail, and at least one of them
    // must really have stopped the delete.
    EXPECT_GT(llamadas, 1);
    EXPECT_GT(fallidos, 0);
}

TEST_F(FrmRecintos, OtrosModosSoloMuestran)
{
    // Any editing is off in this mode, but printing and exporting still work.
    ModoInicio = 1;
    AbreParcela(J1, 2023, [this](frmRecintos *v) {
        EXPECT_FALSE(v->cmdAnadir()->isVisible());
        EXPECT_FALSE(v->cmdUsos()->isVisible());
        v->cmdImprimir()->click();
        EXPECT_EQ(impresora.dialogos, 1);
        EXPECT_TRUE(TextosMostrados().isEmpty());
    });
    EnParcelas({QStringLiteral("DELETE FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '") + J1
                + QStringLiteral("' AND AÑOC = 2024")});
    AbreParcela(J1, 2024, [this](frmRecintos *v) {
        v->cmdImprimir()->click();
        // Still 1 from the previous window: an empty list opens no print dialog, and it gives no
        // message either, since the export notice below is the only one.
        EXPECT_EQ(impresora.dialogos, 1);
        v->cmdExcel()->click();
        EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay resultados que exportar")});
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 0);
    });
    Mensajes::LimpiaGuion();
    ModoInicio = 0;

    // These windows are opened directly and not through EnVentana, so the steps have to close them
    // or the call would not return.
    AlAbrirVentana<frmRecintos>([](frmRecintos *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Relación de recintos de la explotación..."));
        EXPECT_FALSE(v->lblParcela()->isVisible());
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 7);
        EXPECT_FALSE(v->cmdAnadir()->isVisible());
        v->cmdCerrar()->click();
    });
    // The key of J1 is passed, but "EXP" widens the list to the holding: 7 enclosures instead of
    // the parcel's one.
    Ventanas().RecintosParcela(bd, QStringLiteral("Antonio García López"), QStringLiteral("30000202Z"), J1, 2023,
                               QString(), QStringLiteral("EXP"), 0);

    // Makes DATO12 the column with the UHC name, which the update below fills for the parcels of
    // one municipality. It must be set before opening, as the window searches by it.
    NoDatoUHC = 12;
    UnidadSuperficie = QStringLiteral("m²");
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO12 = 'UHC Norte' WHERE CODTERMINO = '009' AND ANIO = 2024")});
    ASSERT_FALSE(Ventanas().RecintosUHC.Vacia());
    AlAbrirVentana<frmRecintos>([](frmRecintos *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Relación de recintos de la UHC..."));
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 6);
        EXPECT_EQ(v->lblTotalRecintos()->text(), QStringLiteral("Total recintos: 6"));
        EXPECT_EQ(v->lblNota()->text(), QStringLiteral("Se muestran todas las parcelas con UHC = UHC Norte"));
        EXPECT_EQ(v->lvwRefParcSIG()->headerItem()->text(9), QStringLiteral("Cultivado en Recinto (m²)"));
        EXPECT_TRUE(v->lblTotales()->text().contains(QStringLiteral("(m²)")));
        GuardaCaptura(v, QStringLiteral("frmrecintos_uhc"));
        v->cmdCerrar()->click();
    });
    Ventanas().RecintosUHC(bd, 2024, QStringLiteral("UHC Norte"), QString(), 0);
    // The unit is a global, so it goes back to hectares before the next window.
    UnidadSuperficie = QStringLiteral("Ha");

    // A unit without enclosures shows an empty list; that is no failure.
    const LogCapturado log;
    AlAbrirVentana<frmRecintos>([](frmRecintos *v) {
        EXPECT_EQ(v->lvwRefParcSIG()->topLevelItemCount(), 0);
        EXPECT_EQ(v->lblTotalRecintos()->text(), QStringLiteral("Total recintos: 0"));
        v->cmdCerrar()->click();
    });
    Ventanas().RecintosUHC(bd, 2024, QStringLiteral("UHC Sur"), QString(), 0);
    EXPECT_FALSE(log.Todo().contains(QStringLiteral("parvel.fallos"))) << log.Todo().toStdString();
}

// ---- Bulk land use

namespace {

// Reuses the enclosure fixture's setup and queries for the window that assigns one land use to
// many enclosures.
class FrmRecintMultUSO : public FrmRecintos
{
protected:
    void Abre(std::function<void(frmRecintMultUSO *)> pasos)
    {
        EnVentana<frmRecintMultUSO>(
            [this] { Ventanas().UsosRecintos(bd, 2024, QStringLiteral("Jaén"), QStringLiteral("Jaén")); },
            [pasos](frmRecintMultUSO &v) { pasos(&v); }, &frmRecintMultUSO::cmdSalir);
    }
    // Covers every parcel and campaign, so a change outside the 2024 rows on screen would show up
    // in the comparison too.
    QStringList Usos()
    {
        return Filas(QStringLiteral("SELECT CODIGOPT, AÑOC, USO FROM zRELPARCELAS_SIG3 ORDER BY CODIGOPT, AÑOC"));
    }
    static void Marca(QTreeWidget *l, int fila) { l->topLevelItem(fila)->setCheckState(0, Qt::Checked); }
};

} // namespace

TEST_F(FrmRecintMultUSO, BuscarYAsignarTodoONada)
{
    ASSERT_FALSE(Ventanas().UsosRecintos.Vacia());
    // The window starts in the stored search mode, so it is fixed at 1, by municipality, before
    // opening.
    AjustesParvel::ModoBusqMultUso.Guarda(1);
    const QStringList antes = Usos();
    Abre([&](frmRecintMultUSO *v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Usignación Usos a los recintos SIGPAC"));
        EXPECT_TRUE(v->optModo(1)->isChecked());
        EXPECT_EQ(v->cmbTerminos()->currentText(), QStringLiteral("Jaén"));
        EXPECT_EQ(v->lvwRecintos()->topLevelItemCount(), 6);
        // Two guards in order: first without a use chosen, then with a use but no ticked
        // enclosure. Neither writes anything.
        v->cmdAsignar()->click();
        v->cmbUsos()->setCurrentIndex(v->cmbUsos()->findText(QStringLiteral("TA "), Qt::MatchStartsWith));
        v->cmdAsignar()->click();
        EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("No hay seleccionado un Uso"), QStringLiteral("No hay recintos marcados")}));

        v->optModo(2)->click();
        EXPECT_EQ(v->cmbExplotaciones()->currentText(), QStringLiteral("Antonio García López"));
        EXPECT_EQ(v->lvwRecintos()->topLevelItemCount(), 7);
        v->optModo(3)->click();
        // The three modes widen the search: 6 enclosures in the municipality, 7 in the holding, 12
        // in total.
        EXPECT_EQ(v->lvwRecintos()->topLevelItemCount(), 12);

        // A refused row undoes the whole assignment.
        Rechaza(QStringLiteral("t6"), QStringLiteral("UPDATE"), QStringLiteral("zRELPARCELAS_SIG3"),
                QStringLiteral("NEW.PARCELA = '00054'"));
        // Ticks everything, so the batch mixes rows the trigger accepts with the one it refuses.
        // Comparing Usos with the first snapshot shows that the accepted ones were rolled back as
        // well.
        v->cmdMarcar()->click();
        v->cmdAsignar()->click();
        EXPECT_TRUE(TextosMostrados().value(2).startsWith(QStringLiteral("No se ha asignado el uso a ningún recinto: ")));
        EXPECT_EQ(Usos(), antes);

        // The trigger has to go first, or a ticked row of parcel 00054 would be refused again.
        Sqlite(QStringLiteral("DROP TRIGGER t6"));
        v->cmdDesmarcar()->click();
        Marca(v->lvwRecintos(), 0);
        Marca(v->lvwRecintos(), 1);
        GuardaCaptura(v, QStringLiteral("frmrecintmultuso"));
        v->cmdAsignar()->click();
        EXPECT_EQ(TextosMostrados().value(3), QStringLiteral("Terminada asignación del uso a los recintos marcados"));
        // The list shows the new use at once, without a new search.
        EXPECT_EQ(v->lvwRecintos()->topLevelItem(0)->text(7), QStringLiteral("TA"));
    });
    // Counted over the whole table, not just the campaign shown in the window.
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE USO = 'TA'")), QStringList{QStringLiteral("4")});
    // The search mode is remembered.
    Abre([](frmRecintMultUSO *v) { EXPECT_TRUE(v->optModo(3)->isChecked()); });
}
