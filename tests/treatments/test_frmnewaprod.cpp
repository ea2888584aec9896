/*
 * Drives the product entry dialog with simulated mouse and keyboard input and checks both what it
 * shows and what it writes back to the line. Each test prepares a clProducto, hands it with a
 * lambda of steps to the fixture's Abre, and afterwards inspects the return value, the line's
 * slots and the messages raised. Plant protection lines use the P slots and txtDProd boxes,
 * fertiliser lines the F slots and txtDFert boxes. Database rows, program globals and queued
 * message answers are shared state, so they have to be in place before the dialog opens.
 */
#include "capturas.h"
#include "mensajesmostrados.h"
#include "registroprueba.h"
#include "tratamientoprueba.h"

#include "cultivoprueba.h"
#include "teclado.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/registroventanas.h"
#include "dialogs/frmfertiliz.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "treatments/frmnewaprod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Globales;

namespace {

// Fixture holding an open olive crop, the target and fertiliser lists the dialog offers, and
// helpers that act on its widgets as a user would. Return values from Abre read 1 when the line
// was saved and 0 when the dialog was left without saving.
class EntradaDeProductos : public EntornoCultivo
{
protected:
    // The base environment and the crop come first because the SQL that follows needs open
    // databases.
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        Mensajes::InstalaGuion();
        InstalaVentanas();
        EnComun(RegistroPrueba());
        // The number in each row matches the box that offers the value: 9 feeds the main target,
        // 10 the second target, and 3 the fertiliser product. The lists are emptied first so that
        // tests can compare their whole contents.
        EnParcelas({QStringLiteral("DELETE FROM D_OPC"), QStringLiteral("DELETE FROM Z_DATOS_OPC"),
                    QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('TRATFP1', 9, 'Prays oleae')"),
                    QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('TRATFP1', 9, 'Bactrocera oleae')"),
                    QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('TRATFP1', 10, 'Otra plaga')"),
                    QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('FERTILI', 3, 'FOLIAR 15')")});
        EspecieParcela = QStringLiteral("OLIVO");
        // Makes the dialog open on option 2, the integrated production mode, which several tests
        // take as their starting point.
        FiltroSoloPPI = true;
        FijaValoresCultivo(2);
    }
    // These globals and the window registry outlive the fixture object, so they are reset here to
    // keep one test from influencing the next. NoCultivoActual is not among them: a test that
    // changes it must put it back itself.
    void TearDown() override
    {
        EspecieParcela.clear();
        FiltroSoloPPI = false;
        TipoConvenio.clear();
        Ventanas() = RegistroVentanas();
        EntornoCultivo::TearDown();
    }

    // Opens the dialog through the program's registry on linea; the steps
    // end it, or "Salir sin guardar" does.
    short Abre(clProducto &linea, const std::function<void(frmNewAProd *)> &pasos, short modo = 1)
    {
        // The handler has to be registered before EntradaProducto is called, since that call opens
        // the dialog and gives its result only once the dialog has ended. The steps are captured
        // by value, so the handler owns its copy.
        AlAbrir([pasos](QDialog *d) {
            auto *f = qobject_cast<frmNewAProd *>(d);
            ASSERT_NE(f, nullptr);
            // The steps start once the window has been activated.
            QTest::qWait(5);
            pasos(f);
            // Steps that saved or closed have already hidden the dialog. The click is made only if
            // it is still open, which also ends the dialog after a refused save, with result 0.
            if (f->isVisible())
                f->cmdSalir(0)->click();
        });
        return Ventanas().EntradaProducto(bd, linea, modo, QStringLiteral("14-021-7"), 2024);
    }
    // Slot 2 carries the product type, which the dialog shows in lblTipoP and repeats in the
    // caption of option 0.
    static clProducto NuevaLinea(const QString &tipo)
    {
        clProducto p;
        p.pTipoMuest = tipo;
        p.SetDatoP(2, QStringLiteral("INSECTICIDAS-ACARICIDAS"));
        return p;
    }
    // Slots of a line joined by "|".
    static QString Ranuras(const clProducto &l, std::initializer_list<int> ranuras)
    {
        // An empty slot still contributes an empty field, so positions stay readable: a line
        // without slot 1 but with slot 3 gives "|ALFA 10 EC" for {1, 3}.
        QStringList r;
        for (int n : ranuras)
            r << l.DatoP(n);
        return r.join(QLatin1Char('|'));
    }
    // Sends a real mouse click, which also works on labels and text boxes that have no click().
    // The point is near the top left corner because the centre of a wide check box or radio button
    // may lie beyond its clickable part.
    static void Pulsa(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4)); }
    // Keeps the display order, so comparing the result checks sorting as well as contents.
    static QStringList Entradas(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    // Makes the entry current and confirms it with Return, the key that hands the choice to the
    // box. ASSERT_FALSE leaves only this helper, so the calling steps go on after a missing entry.
    static void Elige(QListWidget *l, const QString &texto)
    {
        const QList<QListWidgetItem *> items = l->findItems(texto, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << texto.toStdString();
        l->setCurrentItem(items.first());
        QTest::keyClick(l, Qt::Key_Return);
    }
};

} // namespace

// Goes from the narrowest selection mode to the widest: option 2 lists one product, option 1 two
// and option 0 four. It then fills in a complete line and saves it.
TEST_F(EntradaDeProductos, ProductoDelRegistroSegunElModoDeSeleccion)
{
    clProducto linea = NuevaLinea(QStringLiteral("TRATFP1"));
    const short r = Abre(linea, [&](frmNewAProd *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Entrada de Productos"));
        EXPECT_EQ(f->lblTipoP()->text(), QStringLiteral("INSECTICIDAS-ACARICIDAS"));
        EXPECT_TRUE(f->optModoProd(2)->isChecked());
        EXPECT_EQ(f->optModoProd(0)->text(), QStringLiteral("Todos los productos (INSECTICIDAS-ACARICIDAS)"));
        EXPECT_TRUE(f->cmdNewProducto()->isVisible());
        EXPECT_TRUE(f->fraEnlacesMAenPI()->isVisible());

        // Integrated production: the authorised product with uses only.
        Pulsa(f->txtDProd(3));
        ASSERT_TRUE(f->lstOpc()->isVisible());
        EXPECT_EQ(Entradas(f->lstOpc()), QStringList{QStringLiteral("ALFA 10 EC")});
        EXPECT_TRUE(f->pctRestricc()->isVisible());
        EXPECT_TRUE(f->fraDetallUsos()->isVisible());
        EXPECT_EQ(f->EtiquetaPanel(QStringLiteral("lblNoReg"))->text(), QStringLiteral("EJ-0101"));
        EXPECT_EQ(f->EtiquetaPanel(QStringLiteral("lblRestricc"))->text(), QStringLiteral("con Restricciones "));
        EXPECT_EQ(f->lvwMAenPI()->topLevelItemCount(), 4);
        EXPECT_EQ(f->lvwRestricc()->topLevelItemCount(), 4);
        // The visible image follows the product's status: 3 for ALFA 10 EC, which has integrated
        // production uses, and 2 further down for BETA 20 SC, which is authorised in the crop but
        // not for integrated production.
        EXPECT_TRUE(f->imgBomb(3)->isVisible());
        EXPECT_FALSE(f->imgBomb(0)->isVisible());
        EXPECT_FALSE(f->grab().isNull());
        GuardaCaptura(f, QStringLiteral("frmnewaprod_registro"));
        Pulsa(f->lblLinkRegistro());
        // Opened addresses are recorded in click order, so the document is entry 0 and the web
        // link entry 1. value() yields an empty default for a missing entry, which makes the check
        // fail instead of reading out of range.
        EXPECT_EQ(Escritorio::Abiertos().value(0), DireccionDocumentoProducto(QStringLiteral("EJ-0101")));
        Pulsa(f->lblLinkVORN(2));
        EXPECT_EQ(Escritorio::Abiertos().value(1), DireccionWeb(QStringLiteral("MateriasPIHerbicidas")));

        // Authorised in the crop, then every product of the type.
        Pulsa(f->optModoProd(1));
        Pulsa(f->txtDProd(3));
        EXPECT_EQ(Entradas(f->lstOpc()), (QStringList{QStringLiteral("ALFA 10 EC"), QStringLiteral("BETA 20 SC")}));
        // Moving to row 1, BETA 20 SC, is enough to refresh the detail panel; the choice need not
        // be confirmed.
        f->lstOpc()->setCurrentRow(1);
        EXPECT_EQ(f->EtiquetaPanel(QStringLiteral("lblAutorizPI"))->text(),
                  QStringLiteral("Materia activa NO autorizada en P.I. para OLIVO"));
        EXPECT_TRUE(f->imgBomb(2)->isVisible());
        Pulsa(f->optModoProd(0));
        Pulsa(f->txtDProd(3));
        EXPECT_EQ(Entradas(f->lstOpc()), (QStringList{QStringLiteral("ALFA 10 EC"), QStringLiteral("BETA 20 SC"),
                                                      QStringLiteral("GAMMA 5 WG"), QStringLiteral("USUARIO PROPIO")}));
        Elige(f->lstOpc(), QStringLiteral("ALFA 10 EC"));
        EXPECT_FALSE(f->lstOpc()->isVisible());
        EXPECT_FALSE(f->pctRestricc()->isVisible());
        // Choosing the product also fills boxes 4, 5 and 15. Texts in boxes 3 to 5 start with a
        // blank that is for display only: the saved slots compared at the end do not have it.
        EXPECT_EQ(f->txtDProd(3)->text(), QStringLiteral(" ALFA 10 EC"));
        EXPECT_EQ(f->txtDProd(4)->text(), QStringLiteral(" ALFAMETRINA"));
        EXPECT_EQ(f->txtDProd(5)->text(), QStringLiteral(" 10%"));
        EXPECT_EQ(f->txtDProd(15)->text(), QStringLiteral("EJ-0101"));

        // Box 4 only explains; the units are sorted; the second target waits
        // for the main one.
        Pulsa(f->txtDProd(4));
        EXPECT_FALSE(f->lstOpc()->isVisible());
        Pulsa(f->txtDProd(8));
        // The order ignores case: "cc-g/L" precedes "Kg-l/Ha", whereas a comparison by character
        // code would put the capital K first.
        EXPECT_EQ(Entradas(f->lstOpc()),
                  (QStringList{QStringLiteral("%"), QStringLiteral("cc-g/L"), QStringLiteral("Kg-l/Ha")}));
        Elige(f->lstOpc(), QStringLiteral("%"));
        f->txtDProd(7)->setFocus();
        // The dot is turned into a decimal comma and the letter is rejected, so slot 7 ends up as
        // "0,5".
        Teclea(f->txtDProd(7), QStringLiteral("0.5x"));
        Pulsa(f->txtDProd(10));
        // With box 9 still empty, a click on box 10 offers the targets of box 9, and the choice
        // lands in box 9. Only after that does box 10 show its own list, the one with "Otra
        // plaga". The two entries in brackets come ahead of the sorted data.
        EXPECT_EQ(Entradas(f->lstOpc()), (QStringList{QStringLiteral("(Añadir dato a lista)"),
                                                      QStringLiteral("(Sin dato - Borrar dato)"),
                                                      QStringLiteral("Bactrocera oleae"), QStringLiteral("Prays oleae")}));
        Elige(f->lstOpc(), QStringLiteral("Prays oleae"));
        EXPECT_EQ(f->txtDProd(9)->text(), QStringLiteral(" Prays oleae"));
        Pulsa(f->txtDProd(10));
        EXPECT_TRUE(Entradas(f->lstOpc()).contains(QStringLiteral("Otra plaga")));
        // Enter before any entry is chosen empties the box.
        QTest::keyClick(f->lstOpc(), Qt::Key_Return);
        EXPECT_EQ(f->txtDProd(10)->text(), QStringLiteral(" "));
        EXPECT_FALSE(f->grab().isNull());
        GuardaCaptura(f, QStringLiteral("frmnewaprod_producto"));
        f->cmdSalir(1)->click();
    });
    ASSERT_EQ(r, 1);
    // Slot 6 was not typed by the steps, and slot 1 stays empty because the dialog does not number
    // the line.
    EXPECT_EQ(Ranuras(linea, {1, 3, 4, 6, 7, 8, 9, 15}),
              QStringLiteral("|ALFA 10 EC|ALFAMETRINA|DATOS DE EJEMPLO|0,5|%|Prays oleae|EJ-0101"));
    // The mode left selected is remembered.
    EXPECT_FALSE(FiltroSoloPPI);
    // Option 0 was the last one clicked, so both the global that SetUp had set to true and the
    // stored setting must now be false.
    EXPECT_FALSE(AjustesParvel::SoloPPI.Lee());
    // Comparing the whole list also proves that saving raised no question, as the product and the
    // main target were both given.
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("La Materia activa se rellena al seleccionar el producto")});
}

// Covers the two ways the product list shrinks: a filter by active substance, and a selection mode
// that has no products at all.
TEST_F(EntradaDeProductos, FiltroPorMateriaActivaYListaVacia)
{
    clProducto linea = NuevaLinea(QStringLiteral("TRATFP1"));
    Abre(linea, [&](frmNewAProd *f) {
        // Ticked without a substance: no filter.
        Pulsa(f->chkFiltraMA());
        EXPECT_TRUE(f->cmbMA()->isVisible());
        // The substances on offer follow the selection mode: one entry in option 2 and two in
        // option 1, as many as the products each mode lists.
        EXPECT_EQ(f->cmbMA()->count(), 1);
        Pulsa(f->optModoProd(1));
        EXPECT_EQ(f->cmbMA()->count(), 2);
        Pulsa(f->txtDProd(3));
        EXPECT_EQ(f->lstOpc()->count(), 2);
        EXPECT_EQ(f->lblFiltrando()->text(), QString());
        f->cmbMA()->setCurrentIndex(f->cmbMA()->findText(QStringLiteral("BETACIFLUTRIN")));
        // The filter shows when the list is opened again: the two products of option 1 come down
        // to BETA 20 SC, and the label names the substance in use.
        Pulsa(f->txtDProd(3));
        EXPECT_EQ(Entradas(f->lstOpc()), QStringList{QStringLiteral("BETA 20 SC")});
        EXPECT_EQ(f->lblFiltrando()->text(), QStringLiteral("Filtrando Productos de la M. activa: BETACIFLUTRIN"));
        Pulsa(f->chkFiltraMA());
        EXPECT_FALSE(f->cmbMA()->isVisible());
    });
    // Without integrated-production uses option 2 lists nothing.
    EnComun({QStringLiteral("DELETE FROM P_PROD_PI")});
    // The first dialog ended on option 1, so the global is set again to make the second one start
    // on option 2.
    FiltroSoloPPI = true;
    // Clears the texts recorded so far, so that the comparison below sees only those of the second
    // dialog.
    Mensajes::LimpiaGuion();
    Abre(linea, [&](frmNewAProd *f) {
        Pulsa(f->txtDProd(3));
        // The message takes the place of an empty list, and the detail panel stays hidden with it.
        EXPECT_FALSE(f->lstOpc()->isVisible());
        EXPECT_FALSE(f->pctRestricc()->isVisible());
    });
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("No hay productos con el criterio de selección actual\rSi no "
                                                   "encuentra el producto pruebe con 'Todos los productos' ")});
}

// Exercises the ways out of the dialog, cmdSalir(0), cmdSalir(1) and the close box, with the
// product or the main target missing. The same line is reused, so it must come out unchanged from
// the first two dialogs.
TEST_F(EntradaDeProductos, ComprobacionesAlGuardarYAlCerrar)
{
    const QString falta = QStringLiteral("Es necesario indicar el Producto comercial ");
    const QString pregunta = QStringLiteral("No ha indicado una Plaga, enfermedad, mala hierba u objeto... PRINCIPAL. "
                                            "¿desea introducir el dato ahora?");
    clProducto linea = NuevaLinea(QStringLiteral("TRATFP1"));
    const clProducto antes = linea;
    // Leaving without saving keeps the line.
    EXPECT_EQ(Abre(linea, [](frmNewAProd *f) { f->cmdSalir(0)->click(); }), 0);
    EXPECT_EQ(linea.DatoP(2), antes.DatoP(2));

    // The close box on a line without a product: Yes shows why it stays;
    // the next close leaves without asking.
    Mensajes::Responde(Mensajes::vbYes);
    EXPECT_EQ(Abre(linea,
                   [](frmNewAProd *f) {
                       f->close();
                       EXPECT_TRUE(f->isVisible());
                       f->close();
                       EXPECT_FALSE(f->isVisible());
                   }),
              0);
    // The first close asks, the queued Yes attempts the save, and the missing product is reported.
    // Two texts in total show that the second close asked nothing.
    EXPECT_EQ(TextosMostrados(), (QStringList{QStringLiteral("¿Guardar cambios en producto?"), falta}));

    // Without the main target: Yes goes back to the line, No saves it.
    Mensajes::LimpiaGuion();
    // Answers are used up in the order they are queued. The missing product notice takes none, so
    // Yes goes to the first question about the target and No to the second.
    Mensajes::Responde(Mensajes::vbYes);
    Mensajes::Responde(Mensajes::vbNo);
    EXPECT_EQ(Abre(linea,
                   [&](frmNewAProd *f) {
                       f->cmdSalir(1)->click();
                       // GAMMA 5 WG is listed only among all products, so the mode must be changed
                       // before it can be chosen.
                       Pulsa(f->optModoProd(0));
                       Pulsa(f->txtDProd(3));
                       Elige(f->lstOpc(), QStringLiteral("GAMMA 5 WG"));
                       f->cmdSalir(1)->click();
                       EXPECT_TRUE(f->isVisible());
                       f->cmdSalir(1)->click();
                   }),
              1);
    // One text per save attempt: no product, then no target answered Yes, then no target answered
    // No, which saves with slot 9 empty.
    EXPECT_EQ(TextosMostrados(), (QStringList{falta, pregunta, pregunta}));
    EXPECT_EQ(linea.DatoP(3), QStringLiteral("GAMMA 5 WG"));
    EXPECT_EQ(linea.DatoP(9), QString());
}

// Slots whose datum has no description row are kept as they came.
TEST_F(EntradaDeProductos, FilasDeDescripcionCortasNoPierdenDatos)
{
    // Codes are compared as text, character by character, so 'P11' to 'P15' sort after 'P10' and
    // lose their rows. Slots 12 to 15 are filled below to check that they survive.
    EnComun({QStringLiteral("DELETE FROM X_APLIC WHERE CODDATO LIKE 'P*' AND CODDATO > 'P10'")});
    clProducto linea = Producto(QStringLiteral("TRATFP1"), QStringLiteral("ALFA 10 EC"), QStringLiteral("ALFAMETRINA"),
                                QStringLiteral("1"), QStringLiteral("%"));
    // A main target is needed here: without it, saving would ask a question for which no answer is
    // queued.
    linea.SetDatoP(9, QStringLiteral("Prays oleae"));
    linea.SetDatoP(12, QStringLiteral("Observación"));
    linea.SetDatoP(13, QStringLiteral("Agro S.L."));
    linea.SetDatoP(14, QStringLiteral("Buena"));
    linea.SetDatoP(15, QStringLiteral("EJ-0101"));
    linea.SetDatoP(1, QStringLiteral("7"));
    // The line is opened with modo 2 and saved untouched, so whatever is found afterwards was
    // carried through by the dialog and not typed.
    ASSERT_EQ(Abre(linea,
                   [](frmNewAProd *f) {
                       // The box stays blank although slot 1 holds 7, so saving must not copy this
                       // box back.
                       EXPECT_EQ(f->txtDProd(1)->text(), QString());
                       f->cmdSalir(1)->click();
                   },
                   2),
              1);
    // The order number is not the dialog's: the line keeps it.
    EXPECT_EQ(Ranuras(linea, {1, 12, 13, 14, 15}), QStringLiteral("7|Observación|Agro S.L.|Buena|EJ-0101"));
}

// Follows a foliar fertiliser line from an earlier application, through the dose and richness
// calculation, to the saved slots. It ends with an empty line that must be refused.
TEST_F(EntradaDeProductos, AbonoFoliarConRiquezaYUltimoAbonoIgual)
{
    // The earlier application must be stored before the dialog opens, because choosing the same
    // product name looks its data up there. Dose 4 and the unit "Kg/Ha" are recognisable values
    // that reappear in box 6 and in the richness dialog.
    clAplicacion anterior = Tratamiento(QStringLiteral("3"));
    clProducto viejo = Abono(QStringLiteral("FOLIAR 15"), QStringLiteral("NPK"));
    viejo.SetDatoF(6, QStringLiteral("4"));
    viejo.SetDatoF(17, QStringLiteral("Kg/Ha"));
    anterior.SetFertiliz(QString(), viejo);
    ASSERT_EQ(anterior.GuardaAplicacion(bd), 1);

    clProducto linea;
    linea.pTipoMuest = QStringLiteral("FERTILI");
    linea.SetDatoF(2, QStringLiteral("Foliar"));
    // Slots 12 and 13 are not edited by the steps; they are set so that the final comparison can
    // show they were preserved.
    linea.SetDatoF(12, QStringLiteral("7"));
    linea.SetDatoF(13, QStringLiteral("5"));
    const short r = Abre(linea, [&](frmNewAProd *f) {
        EXPECT_EQ(f->lblTipoP()->text(), QStringLiteral("ABONO FOLIAR"));
        EXPECT_FALSE(f->fraModoProd()->isVisible());
        EXPECT_FALSE(f->lblWarning()->isVisible());
        EXPECT_FALSE(f->cmdNewProducto()->isVisible());
        EXPECT_FALSE(f->fraEnlacesMAenPI()->isVisible());
        EXPECT_TRUE(f->fraProducto(2)->isVisible());
        EXPECT_EQ(f->lblDFert(3)->text(), QStringLiteral(" Producto fertilizante"));
        EXPECT_FALSE(f->txtDFert(2)->isEnabled());
        EXPECT_EQ(f->txtDFert(2)->text(), QStringLiteral(" Foliar"));
        EXPECT_FALSE(f->txtDFert(12)->isVisible());
        EXPECT_GT(f->txtDFert(4)->y(), f->txtDFert(3)->y());

        // A former line of the same name fills its nutrient data.
        Pulsa(f->txtDFert(3));
        ASSERT_TRUE(f->lstOpc()->isVisible());
        // The list opens on the entry for adding a value, so the wanted product has to be made
        // current before Return is pressed.
        EXPECT_EQ(f->lstOpc()->currentItem()->text(), QStringLiteral("(Añadir dato a lista)"));
        Elige(f->lstOpc(), QStringLiteral("FOLIAR 15"));
        EXPECT_EQ(f->txtDFert(4)->text(), QStringLiteral("NPK"));
        EXPECT_EQ(f->txtDFert(6)->text(), QStringLiteral("4"));
        EXPECT_EQ(f->txtDFert(14)->text(), QStringLiteral("15-15-15"));

        // The dose takes eight characters at most; Backspace still passes.
        f->txtDFert(6)->setFocus();
        f->txtDFert(6)->setText(QStringLiteral("12345678"));
        // Puts the cursor at the end with nothing selected. With a selection, the typed 9 would
        // replace text instead of exceeding the limit, and Backspace would delete more than one
        // digit.
        f->txtDFert(6)->end(false);
        Teclea(f->txtDFert(6), QStringLiteral("9"));
        EXPECT_EQ(f->txtDFert(6)->text(), QStringLiteral("12345678"));
        Tecla(f->txtDFert(6), Qt::Key_Backspace);
        EXPECT_EQ(f->txtDFert(6)->text(), QStringLiteral("1234567"));
        // Sets the dose that the nutrient amounts below are computed from; the leading blank is
        // dropped on saving.
        f->txtDFert(6)->setText(QStringLiteral(" 200"));

        // The richness dialog edits the nutrient slots.
        AlAbrir([](QDialog *d) {
            auto *riqueza = qobject_cast<frmFertiliz *>(d);
            ASSERT_NE(riqueza, nullptr);
            EXPECT_EQ(riqueza->cmbUids()->currentText(), QStringLiteral("Kg/Ha"));
            // Units of nutrient are dose times percentage: 200 x 15 / 100 = 30. Raising the first
            // percentage to 20 gives 200 x 20 / 100 = 40, the value that box 7 receives on
            // accepting.
            EXPECT_EQ(riqueza->lblNPKuf(1)->text(), QStringLiteral("30 "));
            riqueza->txtNPKoo(1)->setText(QStringLiteral("20"));
            riqueza->cmdAceptar()->click();
        });
        Pulsa(f->txtDFert(14));
        EXPECT_EQ(f->txtDFert(14)->text(), QStringLiteral(" 20-15-15"));
        EXPECT_EQ(f->txtDFert(7)->text(), QStringLiteral(" 40"));
        EXPECT_FALSE(f->grab().isNull());
        GuardaCaptura(f, QStringLiteral("frmnewaprod_abono"));
        f->cmdSalir(1)->click();
    });
    ASSERT_EQ(r, 1);
    // The hidden order number (12) keeps its value.
    EXPECT_EQ(Ranuras(linea, {2, 3, 6, 7, 8, 14, 12, 13}), QStringLiteral("Foliar|FOLIAR 15|200|40|30|20-15-15|7|5"));

    // Neither product nor richness: the line is refused.
    clProducto vacio;
    vacio.pTipoMuest = QStringLiteral("FERTILI");
    Mensajes::LimpiaGuion();
    // The refused save leaves the dialog open, so it is Abre's own exit click that ends it and
    // yields 0.
    EXPECT_EQ(Abre(vacio, [](frmNewAProd *f) { f->cmdSalir(1)->click(); }), 0);
    EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Es necesario indicar el Producto comercial o Composición-Riqueza")});
}

// The integrated-management crop lists every product and shows no
// authorisation; without an operator agreement the links stay hidden.
TEST_F(EntradaDeProductos, CultivoDeGestionIntegrada)
{
    // Both globals are saved here because they are replaced for this test only, and must be
    // replaced before the dialog is opened.
    const short cultivo = NoCultivoActual;
    const QString convenio = TipoConvenio;
    NoCultivoActual = 18;
    TipoConvenio.clear();
    clProducto linea = NuevaLinea(QStringLiteral("TRATFP1"));
    Abre(linea, [&](frmNewAProd *f) {
        // SetUp asked for integrated production only, yet option 0 is selected: this crop
        // overrides the filter and hides the other two options.
        EXPECT_TRUE(f->optModoProd(0)->isChecked());
        EXPECT_FALSE(f->optModoProd(1)->isVisible());
        EXPECT_FALSE(f->optModoProd(2)->isVisible());
        EXPECT_FALSE(f->fraEnlacesMAenPI()->isVisible());
        Pulsa(f->txtDProd(3));
        // The same four products that option 0 lists in the olive crop.
        EXPECT_EQ(f->lstOpc()->count(), 4);
        EXPECT_EQ(f->EtiquetaPanel(QStringLiteral("lblNoAutorizen"))->text(), QStringLiteral("Consultar registro"));
        EXPECT_EQ(f->EtiquetaPanel(QStringLiteral("lblTiuloMA1"))->text(), QStringLiteral("Materia activa:"));
        EXPECT_TRUE(f->imgBomb(1)->isVisible());
        EXPECT_FALSE(f->fraDetallUsos()->isVisible());
        EXPECT_FALSE(f->EtiquetaPanel(QStringLiteral("lblRestricc"))->isVisible());
    });
    // The steps use only EXPECT checks, so control reaches these lines even when one of them
    // fails.
    NoCultivoActual = cultivo;
    TipoConvenio = convenio;
    // The argument is the opposite of the expected result, so a false here cannot be just the
    // value passed in.
    EXPECT_FALSE(AjustesParvel::SoloPPI.Lee(true));
}
