/*
 * Exercises the window that edits the lists of values, from its password check through the tabs
 * for parcel data, operations, active substances, products, varieties and residue limits. Each
 * test queues its steps with AlAbrir and then calls Mostrar with a tab number and up to two
 * captions to preselect; the steps must close the window, or Mostrar does not return. In the
 * checks made here, Mostrar gives 1 after a list was changed and 0 when entry was refused or
 * nothing was edited. The results are then read back with SQL, from the common database as well as
 * the parcel one, because user products are kept in both. Answers to message boxes are queued
 * before the click that raises them.
 */
#include "test_frmbases.h"
#include "test_llenabases_ventanas.h"

#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/frmclave.h"
#include "core/registroventanas.h"
#include "model/frmopenlist.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest/QTest>

using namespace Globales;

namespace {

// The focus as the user gives it to a box (the window is not active
// offscreen).
void Enfoca(QWidget *w)
{
    // sendEvent runs the widget's focus handler before it returns. It does not move the real
    // focus, so a test that needs that too calls setFocus as well.
    QFocusEvent e(QEvent::FocusIn);
    QApplication::sendEvent(w, &e);
}

// Fixture that fills both databases with a small set of lists and products shared by the tests.
// Row positions and expected query results below depend on exactly these rows, so an added row can
// shift them.
class FrmOpenList : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        if (HasFatalFailure())
            return;
        CultivoBD = QStringLiteral("Algodon");
        TipoCultivoParcela = QStringLiteral("ANUAL");
        // These globals outlive a test. With no list password stored, the window opens without
        // asking, which is what the tests other than the password one count on.
        ClaveListasAct.clear();
        ClaveListasDada = false;
        // Common database. A product type is P01 in PRODUCTOSTIPOS but plain 1 in the product
        // tables, so Herbicidas lists the products of type 1. P20 has no values at all, which
        // gives the empty list, and type 3 has a product but no substance, which the tests for a
        // new number and for an empty type need.
        EnComun({
            QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, "
                           "LISTAABIERTA) VALUES (0, 'Algod', 'P18', 1, 1, 'Sistema riego', 1, True)"),
            QStringLiteral("INSERT INTO X_PARCELAS (NoCULTIVO, CULTIVO, CODDATO, PAGINA, NORDEN, DESCDATO, TIPOENTRADA, "
                           "LISTAABIERTA) VALUES (0, 'Algod', 'P20', 1, 2, 'Suelo', 1, True)"),
            QStringLiteral("UPDATE B_OPCcmn SET LISTAABIERTA = True WHERE TIPOMUESTREO = 'RIEGO'"),
            QStringLiteral("INSERT INTO X_OPCcmn (NoCULTIVO, TIPOMUESTREO, CODDATO, NORDEN, DESCDATO, TIPOENTRADA, "
                           "LISTAABIERTA) VALUES (0, 'RIEGO', 2, 1, 'Sistema', 1, True)"),
            QStringLiteral("INSERT INTO X_OPCcmn (NoCULTIVO, TIPOMUESTREO, CODDATO, NORDEN, DESCDATO, TIPOENTRADA, "
                           "LISTAABIERTA) VALUES (0, 'RIEGO', 4, 2, 'Origen', 1, True)"),
            QStringLiteral("INSERT INTO PRODUCTOSTIPOS VALUES ('P01', 'Herbicidas', 'Herbicidas')"),
            QStringLiteral("INSERT INTO PRODUCTOSTIPOS VALUES ('P02', 'Desinfectantes de semillas', 'Desinf.')"),
            QStringLiteral("INSERT INTO PRODUCTOSTIPOS VALUES ('P03', 'Fungicidas', 'Fungicidas')"),
            QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('1', '12345', 'GLIFO 36', 'GLIFOSATO', '36', 'GLIFOSATO 36%', 'AGRO SA')"),
            QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('3', '33333', 'COBRE 50', 'COBRE', '50', 'COBRE 50%', 'QUIMICA SL')"),
            QStringLiteral("INSERT INTO P1PRODUCTOS VALUES ('1', '77777', 'MIO', 'GLIFOSATO', '10', 'GLIFOSATO 10%', 'YO')"),
            QStringLiteral("INSERT INTO [0SUST_ACTIVAS] VALUES ('GLIFOSATO', 'S123')"),
        });
        // Parcel database. Two markers decide what may be deleted: the note "Materia activa de
        // usuario" on a substance, and PUsuario in the last column of a product. GLIFOSATO and
        // GLIFO 36 lack them and so count as supplied entries.
        EnParcelas({
            QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P18', 'Pozo')"),
            QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P18', 'Canal')"),
            QStringLiteral("INSERT INTO Z_DATOS_OPC VALUES ('RIEGO', 4, 'Balsa')"),
            QStringLiteral("INSERT INTO PRODUCTOS_PI VALUES ('1', 'GLIFOSATO', Null, Null, Null, '--')"),
            QStringLiteral("INSERT INTO PRODUCTOS_PI VALUES ('1', 'MCPA + DICAMBA', 'Materia activa de usuario', Null, Null, '--')"),
            QStringLiteral("INSERT INTO PRODUCTOS VALUES ('1', 'GLIFOSATO', '36', 'GLIFO 36', 'AGRO SA', '12345', '21')"),
            QStringLiteral("INSERT INTO PRODUCTOS VALUES ('1', 'GLIFOSATO', '10', 'MIO', 'YO', '77777', 'PUsuario')"),
            QStringLiteral("INSERT INTO LMR (M_ACTIVA, LMR) VALUES ('ABAMECTINA', 0.01)"),
        });
        // The window works on the parcel database through this pointer, so it is set before
        // Mostrar is called.
        ventana.BD = &bd;
    }

    void TearDown() override
    {
        // The password entry of the shared window registry and the two globals would carry over
        // into the next test, so they are reset while the base fixture is still up.
        Ventanas().Clave.Vaciar();
        ClaveListasAct.clear();
        ClaveListasDada = false;
        PruebaListas::TearDown();
    }

    // The visible column texts of the grid, one row per entry.
    QStringList Rejilla(const QStringList &columnas) const
    {
        // Cells come from the model, not the view, so a column hidden in the grid can still be
        // read. The values of a row follow the order of the model's columns, not that of the
        // argument.
        QStringList r;
        QAbstractItemModel *m = ventana.DBGrid1()->model();
        for (int f = 0; f < m->rowCount(); ++f) {
            QStringList c;
            for (int k = 0; k < m->columnCount(); ++k)
                if (columnas.contains(m->headerData(k, Qt::Horizontal).toString()))
                    c << m->data(m->index(f, k)).toString();
            // Skips a row whose requested cells are all blank, such as the line for adding. The
            // test joins without a separator, because with "|" two blank cells would give "|" and
            // look filled.
            if (!c.join(QString()).isEmpty())
                r << c.join(QLatin1Char('|'));
        }
        return r;
    }

    void Elige(QComboBox *c, const QString &texto)
    {
        // A text that is not in the combo fails the test and leaves the selection as it was.
        // activated is emitted by hand because setCurrentIndex does not emit it, and the window
        // loads the matching list in response to the user's choice.
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

    void EligeFila(int fila)
    {
        // Makes the row current, which is what the Modify and Delete buttons act on. fila counts
        // from zero in the order the grid shows, which changes after an insert or a deletion.
        ventana.DBGrid1()->setCurrentIndex(ventana.DBGrid1()->model()->index(fila, 1));
    }

    frmOpenList ventana;
};

} // namespace

TEST_F(FrmOpenList, SoloSeAbreTrasLaClaveDeListas)
{
    // Called here alone, as no other test expects the password dialog to appear.
    InstalaVentanas();
    // The global holds the enciphered form, while the dialog further down is given the plain word.
    ClaveListasAct = CifraClave(QStringLiteral("secreta"));
    int pedidas = 0;
    AlAbrir([&](QDialog *d) {
        ++pedidas;
        // The cast proves that the first modal window is the password dialog and not the list
        // window itself.
        auto *clave = qobject_cast<frmClave *>(d);
        ASSERT_NE(clave, nullptr) << d->metaObject()->className();
        EXPECT_EQ(clave->windowTitle(), QStringLiteral(" Solicitud de contraseña para modificar listas"));
        clave->cmdCancelar()->click();
    });
    EXPECT_EQ(ventana.Mostrar(4, QString(), QString()), 0) << "a caller that did not ask is stopped by the window";
    EXPECT_EQ(pedidas, 1);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_FALSE(ClaveListasDada);

    // The right password opens the window; given once, it is not asked again.
    bool abierta = false;
    AlAbrir([&](QDialog *d) {
        ++pedidas;
        auto *clave = qobject_cast<frmClave *>(d);
        ASSERT_NE(clave, nullptr) << d->metaObject()->className();
        // The list window opens once the password dialog has closed.
        AlAbrir([&](QDialog *lista) {
            abierta = lista == &ventana;
            ventana.cmdSalir()->click();
        });
        // The dialog is accepted only after the second AlAbrir has been queued, since the list
        // window then opens in its own modal loop and needs someone to close it.
        clave->txtClave()->setText(QStringLiteral("secreta"));
        clave->cmdAceptar()->click();
    });
    EXPECT_EQ(ventana.Mostrar(1, QString(), QString()), 0);
    EXPECT_EQ(pedidas, 2);
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(ClaveListasDada);
    // No interaction is queued for this call, so it has to return by itself; the count staying at
    // 2 shows that the password was not requested again.
    EXPECT_EQ(ventana.Mostrar(9, QString(), QString()), 0);
    EXPECT_EQ(pedidas, 2);
}

TEST_F(FrmOpenList, ListaDeDatosDeParcelaNuevoRepetidoYEspacios)
{
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral(" Modificación Listas de Valores"));
        EXPECT_EQ(ventana.PestanaActual(), 1);
        EXPECT_EQ(ventana.cmbDatParcela()->currentText(), QStringLiteral("Sistema riego")) << "an unknown caption selects the first";
        // Pozo was inserted first, so this order shows that the list is sorted by text.
        EXPECT_EQ(Rejilla({QStringLiteral("DESCDATO")}), (QStringList{QStringLiteral("Canal"), QStringLiteral("Pozo")}));
        EXPECT_TRUE(ventana.DBGrid1()->isColumnHidden(0));
        ventana.cmdNuevo()->click();
        EXPECT_TRUE(ventana.fraStdEdit()->isVisible());
        // While the edit panel is open, the tabs are disabled and the record bar is hidden, so the
        // list being edited cannot be changed underneath it.
        EXPECT_FALSE(ventana.TabStrip1()->isEnabled());
        EXPECT_FALSE(ventana.Data1()->isVisible());
        EXPECT_EQ(ventana.lblDatoEntrada()->text(), QStringLiteral("Sistema riego"));
        QTest::keyClicks(ventana.txtEntrada(), QStringLiteral("   "));
        ventana.cmdAceptarValor()->click();
        EXPECT_TRUE(ventana.fraStdEdit()->isVisible()) << "blanks only do nothing";
        // The value is trimmed before it is stored: " A " is saved as A.
        ventana.txtEntrada()->setText(QStringLiteral(" A "));
        ventana.cmdAceptarValor()->click();
        EXPECT_FALSE(ventana.fraStdEdit()->isVisible());
        EXPECT_TRUE(ventana.TabStrip1()->isEnabled());
        EXPECT_TRUE(ventana.fraBotones()->isVisible());
        ventana.cmdNuevo()->click();
        // Differs from the stored Pozo only in case, and must still be refused as a duplicate.
        ventana.txtEntrada()->setText(QStringLiteral("pozo"));
        ventana.cmdAceptarValor()->click();
        // Exactly one message so far also proves that the blank entry above was ignored without a
        // warning.
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("Dato repetido"));
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
        ventana.cmdCancelarValor()->click();
        EXPECT_EQ(Rejilla({QStringLiteral("DESCDATO")}),
                  (QStringList{QStringLiteral("A"), QStringLiteral("Canal"), QStringLiteral("Pozo")}));

        // Another datum, with an empty list.
        Elige(ventana.cmbDatParcela(), QStringLiteral("Suelo"));
        // Suelo has no values, so both Modify and Delete must stop with a message and leave the
        // buttons in view.
        ventana.cmdModificar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("No hay Registros que editar"));
        EXPECT_TRUE(ventana.fraBotones()->isVisible());
        ventana.cmdEliminar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("No hay Registros que eliminar"));
        ventana.cmdSalir()->click();
    });
    EXPECT_EQ(ventana.Mostrar(1, QStringLiteral("No es un dato"), QString()), 1);
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT CODDATO, DESCDATO FROM Z_DATOS_PAR ORDER BY DESCDATO")),
              (QStringList{QStringLiteral("P18|A"), QStringLiteral("P18|Canal"), QStringLiteral("P18|Pozo")}));
}

TEST_F(FrmOpenList, ModificarYEliminarUnValorDeOperacion)
{
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.PestanaActual(), 2);
        EXPECT_EQ(ventana.cmbOpc()->itemText(0), QStringLiteral("Análisis"));
        // The two captions given to Mostrar select the operation and then its datum. Origen is
        // datum 4 of RIEGO, the only one with a stored value.
        EXPECT_EQ(ventana.cmbOpc()->currentText(), QStringLiteral("Riego"));
        EXPECT_EQ(ventana.cmbDatOpc()->currentText(), QStringLiteral("Origen"));
        EXPECT_EQ(Rejilla({QStringLiteral("DESCDATO")}), QStringList{QStringLiteral("Balsa")});
        EXPECT_TRUE(ventana.DBGrid1()->isColumnHidden(1));
        EligeFila(0);
        ventana.cmdModificar()->click();
        EXPECT_EQ(ventana.fraStdEdit()->title(), QStringLiteral("Editar"));
        EXPECT_EQ(ventana.txtEntrada()->text(), QStringLiteral("Balsa"));
        ventana.txtEntrada()->setText(QStringLiteral("Balsa grande"));
        ventana.cmdAceptarValor()->click();
        ventana.cmdNuevo()->click();
        ventana.txtEntrada()->setText(QStringLiteral("Pozo"));
        ventana.cmdAceptarValor()->click();
        // The list now holds Balsa grande and Pozo, in that order, so row 0 is the edited value
        // and Pozo is the one that must survive.
        EligeFila(0);
        // Queued before the click because the question is answered while cmdEliminar is still
        // being handled.
        Mensajes::Responde(Mensajes::vbYes);
        ventana.cmdEliminar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  QStringLiteral("Está a punto de eliminar el registro seleccionado, ¿desea continuar?"));
        ventana.cmdSalir2()->click();
    });
    EXPECT_EQ(ventana.Mostrar(2, QStringLiteral("Riego"), QStringLiteral("Origen")), 1);
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT * FROM Z_DATOS_OPC")), QStringList{QStringLiteral("RIEGO|4|Pozo")});
}

TEST_F(FrmOpenList, TiposDeProductoYMateriasDelUsuario)
{
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.PestanaActual(), 3);
        // First in alphabetical order, although it was inserted second.
        EXPECT_EQ(ventana.cmbProductos2()->currentText(), QStringLiteral("Desinfectantes de semillas"));
        EXPECT_FALSE(ventana.cmdModificar()->isVisible());
        Elige(ventana.cmbProductos2(), QStringLiteral("Herbicidas"));
        EXPECT_EQ(Rejilla({QStringLiteral("MATERIA_ACTIVA")}),
                  (QStringList{QStringLiteral("GLIFOSATO"), QStringLiteral("MCPA + DICAMBA")}));

        // The mixture's page is that of its first substance, which has no code.
        EligeFila(1);
        // The name is cut at the plus sign, so MCPA is looked up. It has no row in the substance
        // table, and the message appears in place of a page.
        QTest::mouseClick(ventana.lblInfoMA(), Qt::LeftButton);
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("No se puede acceder a la página de la Sustancia activa"));
        EligeFila(0);
        QTest::mouseClick(ventana.lblInfoMA(), Qt::LeftButton);
        // Only the GLIFOSATO click may have opened something; its code S123 ends the address.
        ASSERT_EQ(Escritorio::Abiertos().size(), 1);
        EXPECT_TRUE(Escritorio::Abiertos()[0].endsWith(QStringLiteral("S123")));

        // A shipped substance cannot be deleted.
        ventana.cmdEliminar()->click();
        // GLIFOSATO has a Null note here, so it is not taken for a user's substance and the
        // deletion is refused without a question.
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  QStringLiteral("Solo se pueden eliminar los productos introducidos por usuario"));

        ventana.cmdNuevo()->click();
        EXPECT_TRUE(ventana.fraEditMAactivaT()->isVisible());
        EXPECT_EQ(ventana.txtNoAutorizado()->text(), QStringLiteral("Materia activa de usuario"));
        ventana.cmdAceptarMA()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("El Nombre de Materia/s Activa/s no puede estar vacío"));
        // Typing turns letters into capitals and the full stop into a comma, so a.b becomes A,B.
        QTest::keyClicks(ventana.txtFormulado(), QStringLiteral("a.b"));
        EXPECT_EQ(ventana.txtFormulado()->text(), QStringLiteral("A,B"));
        ventana.cmdAceptarMA()->click();
        EXPECT_FALSE(ventana.fraEditMAactivaT()->isVisible());
        ventana.cmdNuevo()->click();
        QTest::keyClicks(ventana.txtFormulado(), QStringLiteral("sin marca"));
        // Both kinds of quote are dropped as they are typed, so only the x is added to the default
        // note.
        QTest::keyClicks(ventana.txtNoAutorizado(), QStringLiteral("x'\""));
        EXPECT_EQ(ventana.txtNoAutorizado()->text(), QStringLiteral("Materia activa de usuariox"));
        // An emptied note is stored as Null, which the final query prints as ~ in the SIN MARCA
        // row.
        ventana.txtNoAutorizado()->clear();
        ventana.cmdAceptarMA()->click();
        ventana.cmdSalir()->click();
    });
    EXPECT_EQ(ventana.Mostrar(3, QString(), QString()), 1);
    // Filas joins the columns with "|" and prints Null as ~. The two new substances are here along
    // with the two seeded ones, and the refused deletion has removed nothing.
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT * FROM PRODUCTOS_PI ORDER BY MATERIA_ACTIVA")),
              (QStringList{QStringLiteral("1|A,B|Materia activa de usuario|~|~|--"), QStringLiteral("1|GLIFOSATO|~|~|~|--"),
                           QStringLiteral("1|MCPA + DICAMBA|Materia activa de usuario|~|~|--"),
                           QStringLiteral("1|SIN MARCA|~|~|~|--")}));
}

TEST_F(FrmOpenList, BorrarUnaMateriaDelUsuarioDejaElRegistroOficial)
{
    // Marks the seeded substance as the user's own, since otherwise the window would refuse to
    // delete it.
    EnParcelas({QStringLiteral("UPDATE PRODUCTOS_PI SET NO_AUTORIZADO_EN = 'Materia activa de usuario' "
                               "WHERE MATERIA_ACTIVA = 'GLIFOSATO'")});
    AlAbrir([&](QDialog *) {
        Elige(ventana.cmbProductos2(), QStringLiteral("Herbicidas"));
        EligeFila(0);
        Mensajes::Responde(Mensajes::vbYes);
        ventana.cmdEliminar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  QStringLiteral("ATENCIÓN!!! Está a punto de eliminar el registro seleccionado, y todos los productos "
                                 "comerciales (Herbicidas) derivados. ¿desea continuar?"));
        // The style is the sum of the icon and the buttons, which confirms that this is a question
        // and that the queued Yes answers it.
        EXPECT_EQ(Mensajes::Mostrados().last().estilo, int(Mensajes::vbExclamation | Mensajes::vbYesNo));
        ventana.reject();
    });
    ventana.Mostrar(3, QString(), QString());
    // GLIFO 36 and MIO share the deleted substance, but only MIO is the user's. COBRE 50 belongs
    // to another substance and is not affected.
    EXPECT_EQ(Filas(BDCmn, QStringLiteral("SELECT Nombre FROM P1PRODUCTOS ORDER BY Nombre")),
              (QStringList{QStringLiteral("COBRE 50"), QStringLiteral("GLIFO 36")}))
        << "only the user's product of the substance leaves the register";
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT MATERIA_ACTIVA FROM PRODUCTOS_PI")), QStringList{QStringLiteral("MCPA + DICAMBA")});
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT COUNT(*) FROM PRODUCTOS")), QStringList{QStringLiteral("2")})
        << "the parcel database's products stay";
}

TEST_F(FrmOpenList, ProductosOficialesYDelUsuario)
{
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.PestanaActual(), 4);
        EXPECT_EQ(ventana.cmbProductos()->currentText(), QStringLiteral("Herbicidas"));
        EXPECT_EQ(Rejilla({QStringLiteral("NOMBRE_COMERCIAL")}), (QStringList{QStringLiteral("GLIFO 36"), QStringLiteral("MIO")}));
        EligeFila(0);
        QTest::mouseClick(ventana.lblInfoProducto(), Qt::LeftButton);
        ASSERT_EQ(Escritorio::Abiertos().size(), 1);
        // The file name is the product's registration number followed by .pdf.
        EXPECT_TRUE(Escritorio::Abiertos()[0].endsWith(QStringLiteral("12345.pdf")));
        ventana.cmdEliminar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  QStringLiteral("Solo se pueden eliminar los productos introducidos por usuario"));
        // Row 1 is MIO, which carries PUsuario and may therefore be deleted after the question.
        EligeFila(1);
        Mensajes::Responde(Mensajes::vbYes);
        ventana.cmdEliminar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  QStringLiteral("Está a punto de eliminar el producto seleccionado, ¿desea continuar?"));
        EXPECT_EQ(Rejilla({QStringLiteral("NOMBRE_COMERCIAL")}), QStringList{QStringLiteral("GLIFO 36")});
        ventana.reject();
    });
    // The beginning of the type's name is enough to select it: Herbi finds Herbicidas.
    ventana.Mostrar(4, QStringLiteral("Herbi"), QString());
    EXPECT_EQ(Filas(BDCmn, QStringLiteral("SELECT Nombre FROM P1PRODUCTOS ORDER BY Nombre")),
              (QStringList{QStringLiteral("COBRE 50"), QStringLiteral("GLIFO 36")}));
}

TEST_F(FrmOpenList, OtraDenominacionDeUnProductoRegistrado)
{
    AlAbrir([&](QDialog *) {
        ventana.cmdNuevo()->click();
        ASSERT_TRUE(ventana.fraEditProducto()->isVisible());
        // The search panel starts at its full height of 400 and shrinks to 272 once a match is
        // found, when the frame for another name is shown as well.
        EXPECT_EQ(ventana.fraBuscaNoReg()->height(), 400);
        ventana.cmdBuscar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("Introducir el Nº de Registro"));
        // The event is needed because the window reacts to a box receiving the focus, which does
        // not happen by itself while the window is inactive.
        ventana.txtNoRegNew(1)->setFocus();
        Enfoca(ventana.txtNoRegNew(1));
        QTest::keyClicks(ventana.txtNoRegNew(1), QStringLiteral("1234"));
        ventana.cmdBuscar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("Debe introducir los 5 dígitos de Nº de Registro"));
        // The fifth digit completes 12345, and Return then starts the same search as the button.
        QTest::keyClicks(ventana.txtNoRegNew(1), QStringLiteral("5"));
        QTest::keyClick(ventana.txtNoRegNew(1), Qt::Key_Return);
        EXPECT_EQ(ventana.txtNoReg()->text(), QStringLiteral("12345"));
        EXPECT_EQ(ventana.lvwNomComercial()->topLevelItemCount(), 1);
        EXPECT_EQ(ventana.lblEncontrados()->text(), QStringLiteral(" Productos encontrados con Nº registro 12345:"));
        EXPECT_EQ(ventana.lblMAEncontrada()->text(), QStringLiteral("Materia Activa: GLIFOSATO (36 %)"));
        EXPECT_EQ(ventana.fraBuscaNoReg()->height(), 272);
        EXPECT_TRUE(ventana.fraOtraDenominacion()->isVisible());
        ventana.cmdAceptarProducto()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  QStringLiteral("Es necesario rellenar Nombre Comercial y Empresa Titular del producto"));
        // COBRE 50 is a product of type 3 while the current type is 1, so the check for a repeated
        // name reaches across types.
        QTest::keyClicks(ventana.txtNomCom(), QStringLiteral("cobre 50"));
        EXPECT_EQ(ventana.txtNomCom()->text(), QStringLiteral("COBRE 50"));
        Elige(ventana.cmbTitulares(), QStringLiteral("YO"));
        EXPECT_EQ(ventana.txtTitular()->text(), QStringLiteral("YO"));
        ventana.cmdAceptarProducto()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("Ya hay un producto con ese Nombre\r\n"));
        EXPECT_TRUE(ventana.fraEditProducto()->isVisible());
        ventana.txtNomCom()->clear();
        // The apostrophe is dropped and the letters become capitals, so the name to look for is
        // GLIFO DORO.
        QTest::keyClicks(ventana.txtNomCom(), QStringLiteral("glifo d'oro"));
        ventana.cmdAceptarProducto()->click();
        EXPECT_FALSE(ventana.fraEditProducto()->isVisible());
        EXPECT_TRUE(Rejilla({QStringLiteral("NOMBRE_COMERCIAL")}).contains(QStringLiteral("GLIFO DORO")));
        ventana.reject();
    });
    EXPECT_EQ(ventana.Mostrar(4, QString(), QString()), 1);
    // The new name takes its substance, strength and number from the registered product; only the
    // name and the holder come from the panel. PUsuario marks it as deletable later.
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT * FROM PRODUCTOS WHERE NOMBRE_COMERCIAL = 'GLIFO DORO'")),
              QStringList{QStringLiteral("1|GLIFOSATO|36|GLIFO DORO|YO|12345|PUsuario")});
    // The same product in the common register, where substance and strength are also joined into
    // one text, GLIFOSATO 36%.
    EXPECT_EQ(Filas(BDCmn, QStringLiteral("SELECT * FROM P1PRODUCTOS WHERE Nombre = 'GLIFO DORO'")),
              QStringList{QStringLiteral("1|12345|GLIFO DORO|GLIFOSATO|36|GLIFOSATO 36%|YO")});
}

TEST_F(FrmOpenList, ProductoNuevoConNumeroNuevo)
{
    AlAbrir([&](QDialog *) {
        ventana.cmdNuevo()->click();
        // A number known only under another type is reported, and nothing opens.
        Enfoca(ventana.txtNoRegNew(1));
        // This number belongs to COBRE 50, of type 3, while the window is on Herbicidas.
        QTest::keyClicks(ventana.txtNoRegNew(1), QStringLiteral("33333"));
        ventana.cmdBuscar()->click();
        EXPECT_EQ(Mensajes::Mostrados().last().texto,
                  QStringLiteral("Ya existe con ese nº registro el producto COBRE 50 en Fungicidas\r\nPruebe añadir el nuevo "
                                 "producto con ese nº registro en esa categoría"));
        EXPECT_FALSE(ventana.fraNuevoNumero()->isVisible());
        // The number moves to the box that takes the focus; box 2 adds "ES-".
        Enfoca(ventana.txtNoRegNew(2));
        EXPECT_EQ(ventana.txtNoRegNew(2)->text(), QStringLiteral("33333"));
        EXPECT_EQ(ventana.txtNoRegNew(1)->text(), QString());
        // The search uses the number with its prefix. ES-12345 is not the registered 12345, so
        // nothing is found and the frame for a new number appears.
        ventana.txtNoRegNew(2)->setText(QStringLiteral("12345"));
        ventana.cmdBuscar()->click();
        EXPECT_EQ(ventana.txtNoReg()->text(), QStringLiteral("ES-12345"));
        ASSERT_TRUE(ventana.fraNuevoNumero()->isVisible());
        ventana.cmdNuevoNumero()->click();
        EXPECT_FALSE(ventana.fraBuscaNoReg()->isVisible());
        QTest::keyClicks(ventana.txtNomCom(), QStringLiteral("nuevo"));
        QTest::keyClicks(ventana.txtTitular(), QStringLiteral("yo"));
        ventana.cmdAceptarProducto()->click();
        // The checks run in order: with name and holder filled in, the missing substance is the
        // next thing reported.
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("Debe seleccionar una Materia activa para el producto"));
        Elige(ventana.cmbMAactivaT(), QStringLiteral("MCPA + DICAMBA"));
        // Boxes 1 and 3 are filled and box 2 is left blank, to provoke the question about the gap.
        ventana.txtRiqueza(1)->setText(QStringLiteral("20"));
        ventana.txtRiqueza(3)->setText(QStringLiteral("5"));
        Mensajes::Responde(Mensajes::vbNo);
        ventana.cmdAceptarProducto()->click();
        // One click raises two messages: the question, answered No, and then the warning that the
        // strength is required. The question is therefore the last but one.
        EXPECT_EQ(Mensajes::Mostrados()[Mensajes::Mostrados().size() - 2].texto,
                  QStringLiteral("Ha dejado sin rellenar el %Riqueza Nº2. ¿Continuar de todos modos?"));
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("Es necesario rellenar el % riqueza de la Materia activa"));
        // Answering Yes to the same question lets the product through with the gap written as a
        // question mark.
        Mensajes::Responde(Mensajes::vbYes);
        ventana.cmdAceptarProducto()->click();
        EXPECT_FALSE(ventana.fraEditProducto()->isVisible());
        ventana.reject();
    });
    ventana.Mostrar(4, QString(), QString());
    // The strengths 20, blank and 5 are stored as "20 + ? + 5", and the number keeps its ES-
    // prefix in both databases.
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT * FROM PRODUCTOS WHERE NOMBRE_COMERCIAL = 'NUEVO'")),
              QStringList{QStringLiteral("1|MCPA + DICAMBA|20 + ? + 5|NUEVO|YO|ES-12345|PUsuario")});
    EXPECT_EQ(Filas(BDCmn, QStringLiteral("SELECT * FROM P1PRODUCTOS WHERE Nombre = 'NUEVO'")),
              QStringList{QStringLiteral("1|ES-12345|NUEVO|MCPA + DICAMBA|20 + ? + 5|MCPA + DICAMBA 20 + ? + 5%|YO")});
}

TEST_F(FrmOpenList, TipoSinMateriasNoAbreElPanel)
{
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.cmbProductos()->currentText(), QStringLiteral("Fungicidas"));
        ventana.cmdNuevo()->click();
        // No substance of type 3 was seeded, so New must stop before it opens the panel, leaving
        // the buttons and tabs usable.
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("No hay Registrada ningúna Materia Activa en esta categoría"));
        EXPECT_FALSE(ventana.fraEditProducto()->isVisible());
        EXPECT_TRUE(ventana.fraBotones()->isVisible());
        EXPECT_TRUE(ventana.TabStrip1()->isEnabled());
        ventana.reject();
    });
    // The search for the type ignores case as well: fungi selects Fungicidas.
    ventana.Mostrar(4, QStringLiteral("fungi"), QString());
}

TEST_F(FrmOpenList, PestanaDeVariedadesSoloEnSusCultivos)
{
    AlAbrir([&](QDialog *) {
        // Mostrar counts tabs from 1 and QTabBar from 0, so tab 6 is index 5. With the fixture's
        // crop it has no caption, and the grid, the buttons and the tab's options stay hidden.
        EXPECT_EQ(ventana.TabStrip1()->tabText(5), QString());
        EXPECT_FALSE(ventana.DBGrid1()->isVisible());
        EXPECT_FALSE(ventana.fraBotones()->isVisible());
        EXPECT_FALSE(ventana.fraOpciones(6)->isVisible());
        ventana.reject();
    });
    ventana.Mostrar(6, QStringLiteral("Tomate"), QString());

    // Set before the second window is built. Datum number 5 corresponds to code P05, whose values
    // supply the species.
    NoCultivoActual = 20;
    NoDatoEspecie = 5;
    EnParcelas({QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P05', 'Garbanzos')"),
                QStringLiteral("INSERT INTO Z_DATOS_PAR VALUES ('P05', 'Habas')")});
    frmOpenList otra;
    otra.BD = &bd;
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(otra.TabStrip1()->tabText(5), QStringLiteral("Variedades"));
        // Garbanzos comes first in the alphabet, so Habas can only be selected through the caption
        // given to Mostrar.
        EXPECT_EQ(otra.cmbEspecies()->currentText(), QStringLiteral("Habas"));
        EXPECT_TRUE(otra.DBGrid1()->isVisible());
        otra.cmdNuevo()->click();
        otra.txtEntrada()->setText(QStringLiteral("Muchamiel"));
        otra.cmdAceptarValor()->click();
        otra.reject();
    });
    otra.Mostrar(6, QStringLiteral("Habas"), QString());
    // The species and the variety are each written twice, once to the general columns and once to
    // their own.
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT CODDATO, DESCDATO, ESPECIE, VARIEDAD FROM Z_VARIEDADES")),
              QStringList{QStringLiteral("Habas|Muchamiel|Habas|Muchamiel")});
}

TEST_F(FrmOpenList, EdicionDirectaDeLimites)
{
    AlAbrir([&](QDialog *) {
        EXPECT_EQ(ventana.PestanaActual(), 8);
        EXPECT_FALSE(ventana.fraBotones()->isVisible());
        QTableView *g = ventana.DBGrid1();
        QAbstractItemModel *m = g->model();
        // Returns the editor that the grid opens inside its viewport, or null if none is showing.
        // Finished editors may still exist for a while after closing, so hidden ones are skipped.
        auto editorAbierto = [g]() -> QLineEdit * {
            for (QLineEdit *e : g->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        EXPECT_FALSE(g->isColumnHidden(0));
        ASSERT_EQ(m->rowCount(), 2) << "one row and the row that adds";
        // An emptied cell keeps its value.
        const QModelIndex celda = m->index(0, 0);
        g->setCurrentIndex(celda);
        g->edit(celda);
        auto *editor = editorAbierto();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits a cell once back in its loop
        ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("El dato no puede estar vacío"));
        // The refused edit must leave the old text in the model, not a blank cell.
        EXPECT_EQ(m->data(celda).toString(), QStringLiteral("ABAMECTINA"));
        // Quotes cannot be typed; a new row is added through the last line.
        const QModelIndex nueva = m->index(1, 0);
        g->setCurrentIndex(nueva);
        g->edit(nueva);
        editor = editorAbierto();
        ASSERT_NE(editor, nullptr);
        // Both quotes are dropped while typing, so the stored text is DOC.
        QTest::keyClicks(editor, QStringLiteral("D'O\"C"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits a cell once back in its loop
        // Two records plus a fresh line for adding: the line just used has become a record.
        EXPECT_EQ(m->rowCount(), 3);
        // A repeated substance is refused with the grid's message.
        const QModelIndex otra = m->index(2, 0);
        g->setCurrentIndex(otra);
        g->edit(otra);
        editor = editorAbierto();
        ASSERT_NE(editor, nullptr);
        // Matches the stored ABAMECTINA although it is typed in lower case, so the insert must
        // fail.
        QTest::keyClicks(editor, QStringLiteral("abamectina"));
        const int antes = Mensajes::Mostrados().size();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits a cell once back in its loop
        // Exactly one message for the refused row, and the row count stays at 3, so nothing was
        // added.
        EXPECT_EQ(Mensajes::Mostrados().size(), antes + 1);
        EXPECT_EQ(m->rowCount(), 3);
        // The Delete key asks, and deletes on Yes.
        g->setCurrentIndex(m->index(0, 0));
        // Row 0 is ABAMECTINA, and its removal leaves DOC alone in the table for the last check.
        Mensajes::Responde(Mensajes::vbYes);
        QTest::keyClick(g, Qt::Key_Delete);
        ASSERT_FALSE(Mensajes::Mostrados().isEmpty());
        EXPECT_EQ(Mensajes::Mostrados().last().texto, QStringLiteral("Está a punto de eliminar este registro, ¿desea continuar?"));
        QTest::mouseClick(ventana.lblLMR(), Qt::LeftButton);
        EXPECT_EQ(Escritorio::Abiertos().size(), 1);
        ventana.reject();
    });
    ventana.Mostrar(8, QString(), QString());
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT M_ACTIVA FROM LMR")), QStringList{QStringLiteral("DOC")});
}
