/*
 * Checks the routines that pick a row by its text in a combo box, a list widget or an item view,
 * and the state they leave in the control. One table of searches, kCasos, runs over the same seven
 * entries in each of the three widgets, so they must agree on result and position. The remaining
 * tests cover the fallback position, empty controls, silent signals, multiple selection, scrolling
 * and a view over a plain model. Each search in the table gets freshly built controls, so no
 * selection carries over from one case to the next.
 */
#include "core/listas_ventanas.h"

#include "entornoprueba.h"

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The order matters, since kCasos names rows by position: "Algodón ecológico" stands before
// "Algodón" and "ARROZ LARGO" before "Arroz", so a partial and a whole-text search stop at
// different rows. The empty entry, at position 6, is what a whole-text search for empty text
// finds.
const QStringList kEntradas = {
    QStringLiteral("Trigo"), QStringLiteral("Algodón ecológico"), QStringLiteral("Algodón"),
    QStringLiteral("ARROZ LARGO"), QStringLiteral("Arroz"), QStringLiteral("Ñora"), QString(),
};

// A search on the entries above, from a control whose current position is
// inicial (0-based), and its outcome.
struct Caso {
    // True compares the whole entry, false looks for the text anywhere inside it. Case is ignored
    // either way, but an exact "algodon" does not match "Algodón".
    bool exacto;
    const char *texto;
    short defecto;     // as each routine takes it: 0-based for lists, 1-based for list views
    int inicial;
    // 1 when an entry matched and 0 when none did; the -1 of an empty control has its own test.
    short resultado;
    int posicion;      // 0-based position selected afterwards
};

// With -1 as the fallback a failed search leaves the position alone: "maíz" starting from 2 ends
// at 2. A partial search for empty text stops at entry 0, because empty text is contained in any
// string.
const Caso kCasos[] = {
    {false, "algod", -1, 0, 1, 1},
    {true, "algodón", -1, 0, 1, 2},
    {true, "ALGODÓN", -1, 0, 1, 2},
    {false, "arroz", -1, 0, 1, 3},
    {true, "arroz", -1, 0, 1, 4},
    {true, "ñora", -1, 0, 1, 5},
    {false, "", -1, 3, 1, 0},
    {true, "", -1, 3, 1, 6},
    {true, "algodon", -1, 3, 0, 3},
    {true, "maíz", -1, 2, 0, 2},
};

TEST(Listas, ComboYListaSeleccionanLaPrimeraCoincidencia)
{
    for (const Caso &c : kCasos) {
        const QString texto = QString::fromUtf8(c.texto);
        QComboBox combo;
        combo.addItems(kEntradas);
        combo.setCurrentIndex(c.inicial);
        EXPECT_EQ(SeleccionaEnLista(c.exacto, &combo, texto, c.defecto), c.resultado) << c.texto;
        EXPECT_EQ(combo.currentIndex(), c.posicion) << c.texto;

        QListWidget lista;
        lista.addItems(kEntradas);
        lista.setCurrentRow(c.inicial);
        EXPECT_EQ(SeleccionaEnLista(c.exacto, &lista, texto, c.defecto), c.resultado) << c.texto;
        EXPECT_EQ(lista.currentRow(), c.posicion) << c.texto;
        // A list widget keeps its current row and its selection apart, so both are checked. The
        // size is asserted first because at(0) needs an element.
        ASSERT_EQ(lista.selectedItems().size(), 1) << c.texto;
        EXPECT_EQ(lista.row(lista.selectedItems().at(0)), c.posicion) << c.texto;
        EXPECT_TRUE(lista.item(c.posicion)->isSelected()) << c.texto;
    }
}

TEST(Listas, ListViewSeleccionaLaPrimeraCoincidencia)
{
    for (const Caso &c : kCasos) {
        QTreeWidget vista;
        vista.setColumnCount(2);
        // The second column holds the entry with a "k" in front, so a whole-text search that read
        // it would miss: "kAlgodón" is not "algodón".
        for (const QString &e : kEntradas)
            new QTreeWidgetItem(&vista, {e, QStringLiteral("k") + e});
        vista.setCurrentItem(vista.topLevelItem(c.inicial));
        EXPECT_EQ(SeleccionaEnListView(c.exacto, &vista, QString::fromUtf8(c.texto), c.defecto),
                  c.resultado)
            << c.texto;
        EXPECT_EQ(vista.indexOfTopLevelItem(vista.currentItem()), c.posicion) << c.texto;
        ASSERT_EQ(vista.selectedItems().size(), 1) << c.texto;
        EXPECT_EQ(vista.selectedItems().at(0), vista.currentItem()) << c.texto;
        EXPECT_TRUE(vista.currentItem()->isSelected()) << c.texto;
        // After a match the starting row must lose its selection. When the search fails both
        // positions are the same row, so there is nothing to compare.
        if (c.inicial != c.posicion) {
            EXPECT_FALSE(vista.topLevelItem(c.inicial)->isSelected()) << c.texto;
        }
    }
}

// A failed search with a fallback still returns 0 but moves to that position. With seven entries
// the combo accepts 0 to 6, so 1 selects the second entry and 7 throws; a list view accepts 1 to
// 7, so 1 selects the first row while 0 and 8 throw.
TEST(Listas, PosicionPorDefectoDesdeCeroODesdeUno)
{
    QComboBox combo;
    combo.addItems(kEntradas);
    EXPECT_EQ(SeleccionaEnLista(true, &combo, QStringLiteral("maíz"), 1), 0);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_THROW(SeleccionaEnLista(true, &combo, QStringLiteral("maíz"), 7), std::out_of_range);

    QListWidget lista;
    lista.addItems(kEntradas);
    EXPECT_EQ(SeleccionaEnLista(true, &lista, QStringLiteral("maíz"), 0), 0);
    EXPECT_EQ(lista.currentRow(), 0);

    QTreeWidget vista;
    for (const QString &e : kEntradas)
        new QTreeWidgetItem(&vista, {e});
    EXPECT_EQ(SeleccionaEnListView(true, &vista, QStringLiteral("maíz"), 1), 0);
    EXPECT_EQ(vista.indexOfTopLevelItem(vista.currentItem()), 0);
    EXPECT_TRUE(vista.topLevelItem(0)->isSelected());
    EXPECT_THROW(SeleccionaEnListView(true, &vista, QStringLiteral("maíz"), 0), std::out_of_range);
    EXPECT_THROW(SeleccionaEnListView(true, &vista, QStringLiteral("maíz"), 8), std::out_of_range);
}

// Without rows the answer is -1, not 0, and a fallback that points at the first place raises no
// exception.
TEST(Listas, ControlesVaciosNoCambian)
{
    QComboBox combo;
    EXPECT_EQ(SeleccionaEnLista(false, &combo, QString(), 0), -1);
    EXPECT_EQ(combo.currentIndex(), -1);
    QListWidget lista;
    EXPECT_EQ(SeleccionaEnLista(false, &lista, QString(), 0), -1);
    EXPECT_EQ(lista.currentRow(), -1);
    QTreeWidget vista;
    EXPECT_EQ(SeleccionaEnListView(false, &vista, QString(), 1), -1);
    EXPECT_EQ(vista.currentItem(), nullptr);
}

TEST(Listas, LaSeleccionDesdeElCodigoNoLlamaALosManejadores)
{
    int llamadas = 0;
    const auto cuenta = [&llamadas] { ++llamadas; };

    QComboBox combo;
    combo.addItems(kEntradas);
    QObject::connect(&combo, &QComboBox::currentIndexChanged, cuenta);
    QObject::connect(&combo, &QComboBox::activated, cuenta);
    SeleccionaEnLista(false, &combo, QStringLiteral("arroz"), -1);
    // Nothing matches, so the combo moves from row 3 back to the fallback 0; this covers the
    // silent path for fallbacks too.
    SeleccionaEnLista(true, &combo, QStringLiteral("nada"), 0);
    EXPECT_EQ(combo.currentIndex(), 0);

    QListWidget lista;
    lista.addItems(kEntradas);
    QObject::connect(&lista, &QListWidget::currentRowChanged, cuenta);
    QObject::connect(&lista, &QListWidget::itemSelectionChanged, cuenta);
    SeleccionaEnLista(false, &lista, QStringLiteral("arroz"), -1);

    QTreeWidget vista;
    for (const QString &e : kEntradas)
        new QTreeWidgetItem(&vista, {e});
    QObject::connect(&vista, &QTreeWidget::itemSelectionChanged, cuenta);
    QObject::connect(&vista, &QTreeWidget::currentItemChanged, cuenta);
    SeleccionaEnListView(false, &vista, QStringLiteral("arroz"), -1);
    EXPECT_EQ(llamadas, 0);

    // The view goes on from the row chosen: the next change from elsewhere
    // reports it as the one before.
    QTreeWidgetItem *anterior = nullptr;
    // Connected only after the counter has been checked, because the next change comes from
    // outside the routine and does raise signals.
    QObject::connect(&vista, &QTreeWidget::currentItemChanged,
                     [&anterior](QTreeWidgetItem *, QTreeWidgetItem *previo) { anterior = previo; });
    vista.setCurrentItem(vista.topLevelItem(0));
    EXPECT_EQ(anterior, vista.topLevelItem(3));
    EXPECT_EQ(vista.selectedItems().size(), 1);
}

// Under extended selection the row found joins those already selected: row 0 stays, row 4 is
// added, and the current item is row 4.
TEST(Listas, VistaDeVariasFilasAniadeALaSeleccion)
{
    QTreeWidget vista;
    vista.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const QString &e : kEntradas)
        new QTreeWidgetItem(&vista, {e});
    vista.topLevelItem(0)->setSelected(true);
    EXPECT_EQ(SeleccionaEnListView(true, &vista, QStringLiteral("arroz"), -1), 1);
    EXPECT_EQ(vista.selectedItems().size(), 2);
    EXPECT_EQ(vista.currentItem(), vista.topLevelItem(4));
}

TEST(Listas, LaFilaElegidaQuedaALaVista)
{
    QTreeWidget vista;
    vista.setColumnCount(2);
    for (int i = 0; i < 300; ++i)
        new QTreeWidgetItem(&vista, {QStringLiteral("Parcela %1").arg(i, 3, 10, QLatin1Char('0'))});
    vista.resize(240, 120);
    vista.show();
    const QTreeWidgetItem *buscada = vista.topLevelItem(250);
    // Confirms that the row starts out of sight; otherwise the last check could pass without any
    // scrolling.
    EXPECT_FALSE(vista.viewport()->rect().intersects(vista.visualItemRect(buscada)));
    EXPECT_EQ(SeleccionaEnListView(true, &vista, QStringLiteral("parcela 250"), -1), 1);
    EXPECT_TRUE(vista.viewport()->rect().contains(vista.visualItemRect(buscada)));
}

TEST(Listas, CualquierVistaDeElementos)
{
    QStringListModel modelo(kEntradas);
    QListView vista;
    vista.setModel(&modelo);
    int cambios = 0;
    QObject::connect(vista.selectionModel(), &QItemSelectionModel::currentChanged,
                     [&cambios] { ++cambios; });
    // "ecol" lies in the middle of "Algodón ecológico". A QListView has no item objects, so the
    // routine must work through the model and the selection model.
    EXPECT_EQ(SeleccionaEnListView(false, &vista, QStringLiteral("ecol"), -1), 1);
    EXPECT_EQ(vista.currentIndex().row(), 1);
    EXPECT_TRUE(vista.selectionModel()->isSelected(modelo.index(1)));
    EXPECT_EQ(cambios, 0);
}

} // namespace
