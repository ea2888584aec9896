/*
 * Drives the working window through its own controls and checks that the selection lists, the
 * parcel tree, the history list, the sheet tabs and the farm panel stay in step with one selected
 * parcel and campaign. A test first alters the example database if it needs to, then opens the
 * window, makes choices with the fixture's helpers and reads the result back from the widgets, the
 * selection, the messages shown or the tables. Rows prepared with EnBD before the window opens are
 * there for its first load, while a later change has to be noticed by the window itself. Parcel
 * keys join the codes with dashes; CodigoActual adds a bar and the campaign, and tree nodes put a
 * k before the key.
 */
#include "pruebaventana.h"
#include "ventanamodal.h"

#include "bdprueba_comun.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "platform/ajustes.h"
#include "farms/frmprexplmaquinas.h"
#include "farms/frmprexplpozos.h"
#include "farms/frmprexplusuarprof.h"
#include "workwindow/frmpanelexplotacion.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "sheets/frmhojasregistro.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>

#include <vector>

using namespace Globales;

namespace {

// Returns the entries in list order, so one comparison checks the content, the count and the order
// of a combo.
QStringList textos(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

} // namespace

// A choice in one list must fill the lists after it and load a parcel without further clicks. The
// button is then used twice, because it swaps between the last two parcels instead of walking
// further back.
TEST_F(PruebaVentana, LaCadenaDeListasCargaLaParcelaYRecuerdaLaAnterior)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbTerminos()->currentText(), QStringLiteral("Baeza"));
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-009-003-00089-01-00|2023"));
    // Only the opening parcel has been loaded, so there is no earlier one to return to.
    EXPECT_FALSE(w->cmdHistParc()->isEnabled());

    Elige(w->cmbTerminos(), QStringLiteral("Jaén"));
    EXPECT_EQ(w->cmbAnios()->currentText(), QStringLiteral("2023"));
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-050-003-00047-01-00|2023"));
    EXPECT_EQ(w->Seleccion().CodTermino, QStringLiteral("050"));
    EXPECT_EQ(w->Seleccion().NombreParcela, QStringLiteral("Parcela Jaén 1"));
    // A land-register parcel is identified by its whole key.
    EXPECT_EQ(w->lblIdentificacion()->text(), QStringLiteral("23-050-003-00047-01-00"));
    EXPECT_TRUE(w->cmdHistParc()->isEnabled());

    // Index 2 is the third parcel of Jaén. The tree has to follow a choice made in the lists, and
    // its key carries no campaign.
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(2));
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-050-003-00061-01-00|2023"));
    EXPECT_EQ(w->trvParcelas()->currentItem()->data(0, Qt::UserRole).toString(),
              QStringLiteral("k23-050-003-00061-01-00"));

    // Back twice: to the previous one, then to the one after it.
    w->cmdHistParc()->click();
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-050-003-00047-01-00|2023"));
    w->cmdHistParc()->click();
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-050-003-00061-01-00|2023"));
}

TEST_F(PruebaVentana, OtraCampaniaMantieneLaParcelaSiExisteEnElla)
{
    // The parcel is removed from 2024 alone, so it remains a valid choice in 2023 and has no
    // counterpart in the other campaign.
    EnBD(bdUsuario, {QStringLiteral("DELETE FROM D_PARCELAS WHERE ANIO = 2024 AND DATO1 = 'Parcela Baeza 3'")});
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    // Index 1 is parcel 00096, present in both campaigns, so the change of year must keep it and
    // move only the campaign.
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(1));
    Elige(w->cmbAnios(), QStringLiteral("2024"));
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-009-003-00096-01-00|2024"));
    EXPECT_EQ(w->cmbCampania()->currentText(), QStringLiteral("2024"));

    Elige(w->cmbAnios(), QStringLiteral("2023"));
    // Index 2 is parcel 00103, the one deleted from 2024, so the same change of year has to fall
    // back to another parcel.
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(2));
    ASSERT_EQ(CodigoActual(w), QStringLiteral("23-009-003-00103-01-00|2023"));
    Elige(w->cmbAnios(), QStringLiteral("2024"));
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-009-003-00089-01-00|2024"));  // the first of 2024
}

// The button toggles the order between 1 and -1. Both switches must keep the current parcel and
// campaign, and the second must restore the layout of the first.
TEST_F(PruebaVentana, ElOrdenParcelaPrimeroConservaLaParcelaYMueveLasListas)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(3));
    const QString antes = CodigoActual(w);
    // Taken before the first switch, to compare with the position after the second.
    const int izquierdaAnios = w->Disposicion().cmbAnios.left();
    w->ButtonClick(QStringLiteral("BuscaPorParc"));
    EXPECT_EQ(w->OrdenListado(), -1);
    EXPECT_EQ(CodigoActual(w), antes);
    EXPECT_GT(w->Disposicion().cmbAnios.left(), w->Disposicion().FraParcAgr.left());
    // Parcel first: the campaign list holds the parcel's campaigns.
    EXPECT_EQ(textos(w->cmbAnios()), (QStringList{QStringLiteral("2023"), QStringLiteral("2024")}));
    // The choices are now made in the new order: 2024 is set first, and going to the parcel at
    // index 0 must keep that campaign, giving 00089 in 2024.
    Elige(w->cmbAnios(), QStringLiteral("2024"));
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(0));
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-009-003-00089-01-00|2024"));

    w->ButtonClick(QStringLiteral("BuscaPorParc"));
    EXPECT_EQ(w->OrdenListado(), 1);
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-009-003-00089-01-00|2024"));
    EXPECT_EQ(w->Disposicion().cmbAnios.left(), izquierdaAnios);
}

// Groups are filled on demand by two routes, the arrow and a click on the row. Only the click
// shows the group's panel, and choosing a parcel hides it again.
TEST_F(PruebaVentana, ElArbolAbreGruposYEligeParcelas)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem *jaen = Nodo(w, QStringLiteral("M23-050"));
    ASSERT_NE(jaen, nullptr);
    EXPECT_EQ(jaen->childCount(), 0);  // its parcels come when it is opened
    // Still it shows that it can be opened; its arrow alone fills it, without the panel.
    EXPECT_EQ(jaen->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    jaen->setExpanded(true);
    EXPECT_EQ(jaen->childCount(), 6);
    EXPECT_FALSE(w->fraNodo()->isVisible());
    // Closed again so that the click meets a group already filled; the count must stay at 6, not
    // grow to 12.
    jaen->setExpanded(false);
    Pulsa(w->trvParcelas(), jaen);
    EXPECT_TRUE(w->fraNodo()->isVisible());
    EXPECT_EQ(jaen->childCount(), 6);
    QTreeWidgetItem *p = Nodo(w, QStringLiteral("k23-050-004-00075-01-00"));
    ASSERT_NE(p, nullptr);
    // A choice in the tree also moves the lists: the municipality goes from Baeza, chosen on
    // opening, to Jaén.
    Pulsa(w->trvParcelas(), p);
    EXPECT_FALSE(w->fraNodo()->isVisible());
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-050-004-00075-01-00|2023"));
    EXPECT_EQ(w->cmbTerminos()->currentText(), QStringLiteral("Jaén"));
}

TEST_F(PruebaVentana, ElArbolEnCadaModoDeAgrupacion)
{
    // Clearing this field on one parcel gives the group without data a known member when the tree
    // is grouped by farms, checked at the end.
    EnBD(bdUsuario, {QStringLiteral("UPDATE D_PARCELAS SET DATO2 = Null WHERE DATO1 = 'Parcela Baeza 6'")});
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    // sinDato tells whether the grouping is expected to have a group for parcels without the
    // value; the one by provinces is not.
    struct Caso {
        QString modo, raiz;
        bool sinDato;
    };
    for (const Caso &c : {Caso{QStringLiteral("Explotaciones"), QStringLiteral("Explotaciones"), true},
                          Caso{QStringLiteral("Asesores"), QStringLiteral("Asesores"), true},
                          Caso{QStringLiteral("Provincias"), QStringLiteral("Provincias"), false}}) {
        SCOPED_TRACE(qPrintable(c.modo));
        Elige(w->icmbModoArbol(), c.modo);
        QTreeWidget *t = w->trvParcelas();
        ASSERT_EQ(t->topLevelItemCount(), 1);
        EXPECT_EQ(t->topLevelItem(0)->text(0), c.raiz);
        // Comparing the two booleans checks that the group is present in the first two modes and
        // absent in the third.
        EXPECT_EQ(Nodo(w, QStringLiteral("SSindato")) != nullptr, c.sinDato);
        // The current parcel is shown in its group.
        ASSERT_NE(t->currentItem(), nullptr);
        EXPECT_EQ(t->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("k") + w->Seleccion().CodigoPT);
    }
    // The loop ends in the grouping by provinces, which lacks this group, so the mode must change
    // back before the node is looked up.
    Elige(w->icmbModoArbol(), QStringLiteral("Explotaciones"));
    QTreeWidgetItem *sin = Nodo(w, QStringLiteral("SSindato"));
    Pulsa(w->trvParcelas(), sin);
    ASSERT_EQ(sin->childCount(), 1);
    EXPECT_EQ(sin->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("k23-009-004-00124-01-00"));
}

// The campaign combo of the tree differs from the year list: it does not try to keep the parcel,
// but goes to the first one of the chosen year.
TEST_F(PruebaVentana, LaCampaniaDelArbolVaALaPrimeraParcelaDelAnio)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    // Starting from a Jaén parcel makes the jump visible, since the first parcel of 2024 is in
    // Baeza.
    Elige(w->cmbTerminos(), QStringLiteral("Jaén"));
    Elige(w->cmbCampania(), QStringLiteral("2024"));
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("Cambio de campaña ")));
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-009-003-00089-01-00|2024"));
    EXPECT_EQ(w->cmbAnios()->currentText(), QStringLiteral("2024"));
    // The campaign already current does nothing.
    Mensajes::LimpiaGuion();
    Elige(w->cmbCampania(), QStringLiteral("2024"));
    EXPECT_TRUE(TextosMostrados().isEmpty());
}

TEST_F(PruebaVentana, ElFiltroDeMarcadasReduceListasYArbol)
{
    // The mark is set by key without a year, so it covers the parcel in whatever campaigns it has.
    EnBD(bdUsuario, {QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE CODIGOPT = '23-050-004-00082-01-00'")});
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QAction *marcadas = w->Boton(QStringLiteral("SoloMarcadas"));
    // The same button key applies and removes the filter, so the checked state is set before each
    // call to ButtonClick.
    marcadas->setChecked(true);
    w->ButtonClick(QStringLiteral("SoloMarcadas"));
    EXPECT_EQ(textos(w->cmbTerminos()), QStringList{QStringLiteral("Jaén")});
    EXPECT_EQ(w->cmbParcelas()->count(), 1);
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-050-004-00082-01-00|2023"));
    EXPECT_EQ(Nodo(w, QStringLiteral("M23-009")), nullptr);
    marcadas->setChecked(false);
    w->ButtonClick(QStringLiteral("SoloMarcadas"));
    EXPECT_EQ(textos(w->cmbTerminos()), (QStringList{QStringLiteral("Baeza"), QStringLiteral("Jaén")}));
    // Removing the filter widens the lists but leaves the parcel chosen under it, instead of going
    // back to the first of Baeza.
    EXPECT_EQ(CodigoActual(w), QStringLiteral("23-050-004-00082-01-00|2023"));
}

// Every row of the history opens its record on its sheet, the real one:
// the record of that date, not the sheet's latest.
TEST_F(PruebaVentana, LaListaHistorialAbreLaFichaDeCadaRegistro)
{
    InstalaHojasRegistro();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QTreeWidget *h = w->lvwHistParc();
    ASSERT_EQ(h->topLevelItemCount(), 9);
    QStringList dias;
    for (int i = 0; i < h->topLevelItemCount(); ++i)
        dias << h->topLevelItem(i)->text(1);
    QStringList ordenados = dias;
    // The day column is compared as text, so its text has to sort in the same order as the days.
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(dias, ordenados);
    // Treatments on tab 3 (sheet 5), every other operation on tab 4 (sheet 2).
    QSet<int> hojas;
    for (int i = 0; i < h->topLevelItemCount(); ++i) {
        QTreeWidgetItem *fila = h->topLevelItem(i);
        // The four characters after the first two of the row's key name the kind of operation;
        // TRAT there means a treatment.
        const bool tratamiento = fila->data(0, Qt::UserRole).toString().mid(2, 4) == QLatin1String("TRAT");
        // The signal is emitted directly, which runs the window's handler without needing a mouse
        // position on the row.
        emit h->itemClicked(fila, 0);
        EXPECT_EQ(w->PestanaActual(), tratamiento ? 3 : 4) << i;
        EXPECT_EQ(w->HojaActual(), tratamiento ? 5 : 2) << i;
        // Tabs are numbered from 1 and the tab bar from 0, so tab 3 is index 2.
        EXPECT_EQ(w->tbsDatos()->currentIndex(), w->PestanaActual() - 1);
        hojas << w->HojaActual();
        const QString registro = w->Hoja(w->HojaActual())->TextoRegistro();
        // The date in the row's first column must appear in the record the sheet shows; opening
        // the right sheet at another record would fail here.
        EXPECT_TRUE(registro.contains(QStringLiteral(" Fecha ") + fila->text(0)))
            << i << ' ' << qPrintable(fila->text(0)) << ": " << qPrintable(registro);
    }
    // Proves that the loop met both kinds of row; with only one kind, half of the expectations
    // above would never have been tried.
    EXPECT_EQ(hojas, (QSet<int>{2, 5}));
}

// Whatever column the user last sorted the history by, loading a parcel
// lists it by day again.
TEST_F(PruebaVentana, LaListaHistorialVuelveAlOrdenPorDiaAlCargarLaParcela)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    QTreeWidget *h = w->lvwHistParc();
    // Reads the keys in the order displayed, so two calls can be compared to detect any
    // reordering.
    const auto claves = [h] {
        QStringList r;
        for (int i = 0; i < h->topLevelItemCount(); ++i)
            r << h->topLevelItem(i)->data(0, Qt::UserRole).toString();
        return r;
    };
    const QStringList porDia = claves();
    ASSERT_EQ(porDia.size(), 9);
    // Equal values are accepted, because several operations may fall on the same day.
    for (int i = 1; i < h->topLevelItemCount(); ++i)
        EXPECT_LE(h->topLevelItem(i - 1)->data(0, Qt::UserRole + 1).toInt(),
                  h->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt());
    // Each inner list is a series of header clicks made before one reload: column 2, column 3,
    // column 1 twice, and none at all.
    const std::vector<int> clics[] = {{2}, {3}, {1, 1}, {}};
    for (const std::vector<int> &columnas : clics) {
        for (int c : columnas)
            emit h->header()->sectionClicked(c);
        // Shows that a header click really reorders the rows; otherwise the check after the reload
        // would pass even if nothing had been sorted.
        if (columnas == std::vector<int>{2}) {
            EXPECT_NE(claves(), porDia);
        }
        w->RecargaParcela();
        EXPECT_EQ(claves(), porDia) << columnas.size();
        // The header's arrow must agree with the rows: column 1, ascending, whatever the clicks
        // left.
        EXPECT_EQ(h->header()->sortIndicatorSection(), 1);
        EXPECT_EQ(h->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    }
}

TEST_F(PruebaVentana, LasPestaniasCarganSuFichaYConservanElDesbloqueo)
{
    UsaHojasFalsas();
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    w->Desbloquea();
    ASSERT_EQ(w->EstadoBloqueo(), 1);
    // Opening the window may already have loaded this sheet, so the test counts from here and
    // expects exactly one more load.
    const int cargas = Falsa(3)->cargas;
    w->tbsDatos()->setCurrentIndex(1);  // "Datos Muestreos"
    EXPECT_EQ(w->HojaActual(), 3);
    EXPECT_EQ(Falsa(3)->cargas, cargas + 1);
    EXPECT_EQ(Falsa(1)->guardados, 1);  // the sheet left was saved
    // The unlocked state belongs to the window and not to one sheet: it survives the change of
    // tab, and the sheet entered must come up enabled.
    EXPECT_EQ(w->EstadoBloqueo(), 1);
    EXPECT_TRUE(Falsa(3)->habilitada);
    // "Operaciones" and "Otras" are both sheet 2, each a switch of its own.
    w->tbsDatos()->setCurrentIndex(3);
    EXPECT_EQ(w->HojaActual(), 2);
    w->tbsDatos()->setCurrentIndex(5);
    EXPECT_EQ(w->HojaActual(), 2);
    // The sheet number is the same for both tabs, so the fake sheet's last tab is what tells them
    // apart: index 5 is tab 6.
    EXPECT_EQ(Falsa(2)->ultimaPestana, 6);
}

// With no parcel to show, a change of tab is undone and unlocking is refused with a message,
// leaving the state at -1.
TEST_F(PruebaVentana, SinParcelasLasPestaniasNoCambian)
{
    EnBD(bdUsuario, {QStringLiteral("DELETE FROM D_PARCELAS")});
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbParcelas()->count(), 0);
    w->tbsDatos()->setCurrentIndex(2);
    EXPECT_EQ(w->HojaActual(), 1);
    // The bar has to return to the first tab too, or it would point at a sheet other than the one
    // shown.
    EXPECT_EQ(w->tbsDatos()->currentIndex(), 0);
    w->Desbloquea();
    EXPECT_EQ(w->EstadoBloqueo(), -1);
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("No hay parcela seleccionada")));
}

TEST_F(PruebaVentana, ElCicloHorticolaFiltraYAvisaDeCiclosVacios)
{
    // The window is closed first because this test opens it on another crop, through Mostrar
    // instead of the fixture's Abre.
    Cierra();
    const QString bd = RecuerdaEjemplo(QStringLiteral("Horticolas"));
    // The example's vegetable parcels carry cycle 1 as the last digit of the
    // key and their land-register municipality, so the cycle shows beside
    // the species.
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE TERMCATAS Is Null")),
              QStringList{QStringLiteral("0")});
    const QString app = QStringLiteral("Parvel");
    frmMain::Mostrar(QStringLiteral("Horticolas"));
    QApplication::processEvents();
    frmMain *w = frmMain::Instancia();
    ASSERT_NE(w, nullptr) << qPrintable(TextosMostrados().join(QStringLiteral(" / ")));
    EXPECT_TRUE(w->cmbCiclo()->isVisibleTo(w));
    EXPECT_EQ(w->cmbCiclo()->currentIndex(), 1);
    // The cycle filter is kept in the table: the three parcels of cycle 1 carry a 1 in MARCA2.
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE MARCA2 = 1")),
              QStringList{QStringLiteral("3")});
    const QString antes = CodigoActual(w);
    EXPECT_EQ(antes, QStringLiteral("04-013-003-00047-01-001|2024"));
    EXPECT_EQ(w->lblSpp()->text().left(4), QStringLiteral(" C1 "));
    // A cycle without parcels is rejected as a whole: the message appears, the combo goes back to
    // cycle 1 and the parcel stays.
    Elige(w->cmbCiclo(), QStringLiteral("Ciclo 2"));
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("No hay parcelas del ciclo 2")));
    EXPECT_EQ(w->cmbCiclo()->currentIndex(), 1);
    EXPECT_EQ(CodigoActual(w), antes);
    Elige(w->cmbCiclo(), QStringLiteral(" Todos"));
    EXPECT_EQ(w->Seleccion().Ciclo, 0);
    // With every cycle chosen the filter column is emptied to Null, not set to 0.
    EXPECT_EQ(Filas(bd, QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE MARCA2 Is Null")),
              QStringList{QStringLiteral("3")});
    EXPECT_EQ(CodigoActual(w), antes);  // the first parcel: no key ends in 0
    Cierra();
    EXPECT_EQ(Ajustes::GetSetting(app, QStringLiteral("Horticolas"), QStringLiteral("CicloHortic")), QStringLiteral("0"));
}

TEST_F(PruebaVentana, LaListaHistorialSeAmpliaYSeRecoge)
{
    // Leaves the history without rows, which the export at the end depends on.
    EnBD(bdUsuario, {QStringLiteral("DELETE FROM D_OPC")});
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    // A fixed size, with its events processed, settles the layout before the list's position is
    // noted.
    w->resize(1280, 800);
    QApplication::processEvents();
    const int arriba = w->lvwHistParc()->y();
    w->UpDwnClick(1);
    // Over the sheets, below the parcel band.
    EXPECT_LT(w->lvwHistParc()->y(), w->findChild<QWidget *>(QStringLiteral("pilaHojas"))->y());
    EXPECT_GE(w->lvwHistParc()->y(), w->findChild<QWidget *>(QStringLiteral("fraParcela"))->geometry().bottom());
    EXPECT_TRUE(w->findChild<QWidget *>(QStringLiteral("lblHlpHistorial"))->isVisibleTo(w));
    w->RecogeHistorial();
    EXPECT_EQ(w->lvwHistParc()->y(), arriba);
    EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("lblHlpHistorial"))->isVisibleTo(w));
    // An empty list has nothing to export.
    w->Lista2ExcelClick();
    EXPECT_TRUE(TextosMostrados().contains(QStringLiteral("No hay resultados que exportar")));
}

TEST_F(PruebaVentana, OtroModoDeEtiquetaRenombraLaListaDeParcelas)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    // The second parcel is chosen so that keeping it cannot be confused with falling back to the
    // first.
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(1));
    const QString antes = CodigoActual(w);
    // Changing the global alone does not relabel the list; the call that follows does.
    ModoListadoParcelas = 4;  // the code alone
    w->CambiaEtiquetasParcelas();
    // The label drops the province and municipality: 23-009-003-00089-01-00 becomes
    // 003-00089-01-00.
    EXPECT_EQ(w->cmbParcelas()->itemText(0), QStringLiteral("003-00089-01-00"));
    EXPECT_EQ(w->cmbParcelas()->currentText(), QStringLiteral("003-00096-01-00"));
    EXPECT_EQ(CodigoActual(w), antes);
    EXPECT_EQ(w->ClaveNodoSeleccionado(), QStringLiteral("k") + w->Seleccion().CodigoPT);
    w->FijaModoArbol(2);
    EXPECT_EQ(w->ModoArbol(), 2);
    EXPECT_EQ(w->trvParcelas()->topLevelItem(0)->text(0), QStringLiteral("Explotaciones"));
}

// The farm and adviser groups of the tree and the campaigns come in the order
// Jet gives a DISTINCT list: sorted, text in Spanish order, not as entered.
TEST_F(PruebaVentana, ArbolYCampaniasEnElOrdenDeJet)
{
    const QStringList filas = Filas(bdUsuario, QStringLiteral("SELECT rowid FROM D_PARCELAS"));
    // The five names are dealt out in turn, so with fewer than five rows some would never reach
    // the table.
    ASSERT_GE(filas.size(), 5);
    // The example's farm and adviser columns, as the working window reads them.
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    // The column names are copied while the window is open, as the statements that use them are
    // built after it closes.
    const QString explotacion = CamposAgenda[3][1];
    const QString asesor = CamposAgenda[2][1];
    ASSERT_FALSE(explotacion.isEmpty());
    ASSERT_FALSE(asesor.isEmpty());
    Cierra();
    // Upper and lower case, accents and Ñ are mixed on purpose: by character code the order would
    // be Zarzal, alberca, nogal, Álamo, Ñoño.
    const QStringList entrados{QStringLiteral("Zarzal"), QStringLiteral("nogal"), QStringLiteral("Ñoño"),
                               QStringLiteral("alberca"), QStringLiteral("Álamo")};
    QStringList cambios;
    // The adviser is taken two places further on than the farm, so the first row gets Zarzal and
    // Ñoño, and a tree that mixed up the two columns would show other parcels in its groups.
    for (int i = 0; i < filas.size(); ++i) {
        cambios << QStringLiteral("UPDATE D_PARCELAS SET %1 = '%2', %3 = '%4' WHERE rowid = %5")
                       .arg(explotacion, entrados[i % 5], asesor, entrados[(i + 2) % 5], filas[i]);
    }
    // A campaign entered after the others, earlier than all of them.
    cambios << QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) "
                              "SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, 2001, DATO1 FROM D_PARCELAS "
                              "WHERE rowid = %1").arg(filas.front());
    EnBD(bdUsuario, cambios);
    w = Abre();
    ASSERT_NE(w, nullptr);
    // Accents and case do not count, so Álamo precedes alberca by its third letter, and Ñ follows
    // the whole of N. The group without data goes last, although its leading space would sort it
    // first.
    const QStringList esperados{QStringLiteral("Álamo"), QStringLiteral("alberca"), QStringLiteral("nogal"),
                                QStringLiteral("Ñoño"), QStringLiteral("Zarzal"), QStringLiteral(" Sin Dato")};
    for (const QString &modo : {QStringLiteral("Explotaciones"), QStringLiteral("Asesores")}) {
        SCOPED_TRACE(qPrintable(modo));
        Elige(w->icmbModoArbol(), modo);
        QTreeWidget *t = w->trvParcelas();
        ASSERT_EQ(t->topLevelItemCount(), 1);
        QStringList grupos;
        for (int i = 0; i < t->topLevelItem(0)->childCount(); ++i)
            grupos << t->topLevelItem(0)->child(i)->text(0);
        EXPECT_EQ(grupos, esperados);
    }
    EXPECT_EQ(textos(w->cmbCampania()),
              (QStringList{QStringLiteral("2001"), QStringLiteral("2023"), QStringLiteral("2024")}));
}

// With the farm's parcel list shown, the Excel button exports that list,
// not the history below it.
TEST_F(PruebaVentana, ExcelExportaLaListaDeLaExplotacionCuandoSeVe)
{
    // With no history rows, an export that took the wrong list would show the message about having
    // no results instead of opening a document.
    EnBD(bdUsuario, {QStringLiteral("DELETE FROM D_OPC")});
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    auto *panel = dynamic_cast<frmPanelExplotacion *>(w->fraNodo());
    ASSERT_NE(panel, nullptr);
    // Takes the first holder with a value in the current campaign. An empty result gives an empty
    // string, which the assertion below catches.
    const QString titular =
        FilasTexto(w->Bd(), QStringLiteral("SELECT DATO%1 FROM D_PARCELAS WHERE DATO%1 <> '' AND ANIO = %2")
                                .arg(NoDatoTitular)
                                .arg(w->Seleccion().Anio))
            .value(0);
    ASSERT_FALSE(titular.isEmpty());
    panel->MuestraPanelExplotacion(titular);
    panel->show();
    auto *lista = w->findChild<QTreeWidget *>(QStringLiteral("lvwExplot"));
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->isVisibleTo(w));
    ASSERT_GT(lista->topLevelItemCount(), 0);
    ASSERT_EQ(w->lvwHistParc()->topLevelItemCount(), 0);
    // Both records are emptied so that what is read afterwards comes from the export alone.
    LimpiaMensajes();
    Escritorio::LimpiaAbiertos();
    w->Lista2ExcelClick();
    EXPECT_EQ(TextosMostrados(), QStringList());
    EXPECT_EQ(Escritorio::Abiertos().size(), 1);
}

// The campaign list of the tree is kept between parcel choices, and read
// again once the database has changed, here by another connection.
TEST_F(PruebaVentana, LaListaDeCampaniasSeReleeCuandoCambiaLaBase)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(textos(w->cmbCampania()).contains(QStringLiteral("2030")));
    // Several parcel choices go by with the database unchanged, and leave an earlier parcel for
    // the button to return to.
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(1));
    Elige(w->cmbParcelas(), w->cmbParcelas()->itemText(2));
    w->cmdHistParc()->click();
    EXPECT_FALSE(textos(w->cmbCampania()).contains(QStringLiteral("2030")));
    EnBD(bdUsuario, {QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) "
                                    "SELECT CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, 2030, DATO1 FROM D_PARCELAS "
                                    "WHERE ANIO = 2023 AND DATO1 = 'Parcela Baeza 3'")});
    // The insertion does not refresh the window by itself; the next parcel choice is what leads it
    // to read the campaigns again.
    w->cmdHistParc()->click();
    EXPECT_TRUE(textos(w->cmbCampania()).contains(QStringLiteral("2030")));
}

// The farm panel's staff, machine and water-point commands open their
// dialogs on the farm shown.
TEST_F(PruebaVentana, LasOrdenesDeLaExplotacionAbrenSusFichas)
{
    frmMain *w = Abre();
    ASSERT_NE(w, nullptr);
    auto *panel = dynamic_cast<frmPanelExplotacion *>(w->fraNodo());
    ASSERT_NE(panel, nullptr);
    const ParcelaSeleccionada sel = w->Seleccion();
    // Key and campaign together pick the row of the current parcel, so the panel is opened on that
    // parcel's own farm.
    const QString titular = FilasTexto(w->Bd(), QStringLiteral("SELECT DATO%1 FROM D_PARCELAS WHERE CODIGOPT = '%2' "
                                                               "AND ANIO = %3")
                                                    .arg(NoDatoTitular)
                                                    .arg(sel.CodigoPT)
                                                    .arg(sel.Anio))
                                .value(0);
    ASSERT_FALSE(titular.isEmpty());
    panel->MuestraPanelExplotacion(titular);
    panel->show();
    ASSERT_FALSE(panel->CifNif().isEmpty());
    struct Caso {
        const char *orden;
        QPushButton *boton;
        const char *clase;
    } casos[] = {
        {"staff", panel->cmdGesExpApl(1), "frmPrExplUsuarProf"},
        {"machines", panel->cmdGesExpMaq(1), "frmPrExplMaquinas"},
        {"new water point", panel->cmdGesExpPtos(1), "frmPrExplPozos"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.orden);
        EXPECT_TRUE(c.boton->isEnabled());
        QString abierta;
        // The handler is set before the click because a modal dialog holds click() until it
        // closes; it notes the class and rejects the dialog so that the loop can go on.
        AlAbrir([&abierta](QDialog *d) {
            abierta = QString::fromLatin1(d->metaObject()->className());
            d->reject();
        });
        c.boton->click();
        // If no dialog opened, the name is still empty and the comparison fails for that command.
        EXPECT_EQ(abierta, QLatin1String(c.clase));
    }
}
