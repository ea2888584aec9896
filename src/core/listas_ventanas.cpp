/*
 * Chooses, fills and sizes Qt lists for the windows, and keeps their handlers quiet while code
 * sets the choice. Combo boxes and list boxes are wrapped in a ControlLista adapter owned by the
 * control, on which the text search of listas.cpp runs; item views are searched through their
 * model and share only the comparison. List boxes and item views both end in fijaFila and
 * muestraActual, which select the row and scroll to it. The list view helpers append rows and
 * widen columns, and the widening waits for the event loop so that a long filling is measured
 * once.
 */
#include "core/listas_ventanas.h"

#include "core/controllista.h"
#include "core/listas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QStyle>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Makes a row current and selected without a signal to the window's
// handlers; a view that selects many rows keeps the rows it had. An item
// widget (QTreeWidget, QListWidget, QTableWidget) keeps its items in step
// through its selection model's signals and reports to the window through
// its own, so only its own are blocked; a plain view has only those of its
// selection model to report through, so they are blocked too.
void fijaFila(QAbstractItemView *vista, int fila)
{
    QItemSelectionModel *seleccion = vista->selectionModel();
    if (!seleccion)
        return;
    const bool deElementos = qobject_cast<QTreeWidget *>(vista) || qobject_cast<QListWidget *>(vista)
                             || qobject_cast<QTableWidget *>(vista);
    const QSignalBlocker bloqueoVista(vista);
    // A blocker made on a null pointer blocks nothing, so item widgets keep the selection model
    // signals they depend on.
    const QSignalBlocker bloqueoSeleccion(deElementos ? nullptr : seleccion);
    const QModelIndex indice = vista->model()->index(fila, 0, vista->rootIndex());
    const auto filas = QItemSelectionModel::Rows;
    const auto modo = vista->selectionMode();
    // Here one call replaces the selection and moves the current row. In the other modes the row
    // is added first, and NoUpdate then moves the current row alone, so rows chosen before stay
    // chosen.
    if (modo == QAbstractItemView::SingleSelection || modo == QAbstractItemView::NoSelection) {
        seleccion->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | filas);
    } else {
        seleccion->select(indice, QItemSelectionModel::Select | filas);
        seleccion->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
    }
    // With its selection model silenced, a plain view is not told that rows changed their look, so
    // it is repainted by hand.
    if (!deElementos)
        vista->viewport()->update();
}

// Scrolls only when the current row is also selected: a row can be current without being chosen,
// and the view then stays where it is.
void muestraActual(QAbstractItemView *vista)
{
    const QItemSelectionModel *seleccion = vista->selectionModel();
    const QModelIndex actual = seleccion ? seleccion->currentIndex() : QModelIndex();
    if (actual.isValid() && seleccion->isSelected(actual))
        vista->scrollTo(actual);
}

// The list target of a combo box or a list box, a child of the control.
class ListaWidget : public QObject, public ControlLista
{
public:
    static constexpr const char *kNombre = "parvelListaWidget";

    // The control is the QObject parent, so Qt deletes the adapter with it; the object name is
    // what listaDe looks for later.
    explicit ListaWidget(QComboBox *combo) : QObject(combo), m_combo(combo) { setObjectName(kNombre); }
    explicit ListaWidget(QListWidget *lista) : QObject(lista), m_lista(lista) { setObjectName(kNombre); }
    // Both pointers stay null, which the methods take as a list without entries: the count is 0,
    // positions are -1 and writes do nothing.
    ListaWidget() = default;

    void Clear() override
    {
        if (m_combo) {
            const QSignalBlocker bloqueo(m_combo);
            m_combo->clear();
        } else if (m_lista) {
            const QSignalBlocker bloqueo(m_lista);
            m_lista->clear();
        }
    }

    int AddItem(const QString &texto) override
    {
        if (m_combo) {
            // A combo selects its first entry by itself; a filler leaves the
            // choice as it was.
            const QSignalBlocker bloqueo(m_combo);
            const int antes = m_combo->currentIndex();
            m_combo->addItem(texto);
            if (antes < 0)
                m_combo->setCurrentIndex(-1);
            return m_combo->count() - 1;
        }
        if (m_lista) {
            const QSignalBlocker bloqueo(m_lista);
            m_lista->addItem(texto);
            return m_lista->count() - 1;
        }
        return -1;
    }

    int ListCount() const override
    {
        if (m_combo)
            return m_combo->count();
        if (m_lista)
            return m_lista->count();
        return 0;
    }

    // A position outside the entries gives an empty text for both controls.
    QString List(int indice) const override
    {
        if (m_combo)
            return m_combo->itemText(indice);
        if (m_lista && m_lista->item(indice))
            return m_lista->item(indice)->text();
        return QString();
    }

    void SetItemData(int indice, int dato) override
    {
        if (m_combo)
            m_combo->setItemData(indice, dato, Qt::UserRole);
        else if (m_lista && m_lista->item(indice))
            m_lista->item(indice)->setData(Qt::UserRole, dato);
    }

    int ItemData(int indice) const override
    {
        if (m_combo)
            return m_combo->itemData(indice, Qt::UserRole).toInt();
        if (m_lista && m_lista->item(indice))
            return m_lista->item(indice)->data(Qt::UserRole).toInt();
        return 0;
    }

    void SetSelected(int indice, bool seleccionado) override
    {
        if (m_combo) {
            const QSignalBlocker bloqueo(m_combo);
            // A combo box cannot deselect one entry by itself, so false is ignored;
            // SetListIndex(-1) is the way to leave it without a choice.
            if (seleccionado)
                m_combo->setCurrentIndex(indice);
        } else if (m_lista && m_lista->item(indice)) {
            const QSignalBlocker bloqueo(m_lista);
            m_lista->item(indice)->setSelected(seleccionado);
        }
    }

    bool Selected(int indice) const override
    {
        // A combo box without a choice reports -1, so without the lower bound Selected(-1) would
        // be true.
        if (m_combo)
            return indice >= 0 && m_combo->currentIndex() == indice;
        return m_lista && m_lista->item(indice) && m_lista->item(indice)->isSelected();
    }

    void SetListIndex(int indice) override
    {
        if (m_combo) {
            const QSignalBlocker bloqueo(m_combo);
            m_combo->setCurrentIndex(indice);
        } else if (m_lista) {
            const QSignalBlocker bloqueo(m_lista);
            m_lista->setCurrentRow(indice);
        }
    }

    int ListIndex() const override
    {
        if (m_combo)
            return m_combo->currentIndex();
        if (m_lista)
            return m_lista->currentRow();
        return -1;
    }

    void Elige(int indice) override
    {
        // fijaFila blocks the signals itself and, in a box of many selections, adds the row to
        // those already chosen. The other branch serves the combo box and also the null target,
        // where SetListIndex does nothing.
        if (m_lista) {
            fijaFila(m_lista, indice);
            muestraActual(m_lista);
        } else {
            SetListIndex(indice);
        }
    }

private:
    QComboBox *m_combo = nullptr;
    QListWidget *m_lista = nullptr;
};

// Gives each control one adapter: later calls find the child made by the first, so it can be asked
// for repeatedly without piling up children. The type of Control picks the matching constructor.
template <class Control>
ControlLista &listaDe(Control *control)
{
    if (!control) {
        // One target per control type serves all null controls; it holds no state, so nothing
        // passes from one caller to the next.
        static ListaWidget nula;
        return nula;
    }
    // Found by name: the class has no meta-object of its own to be found by.
    QObject *hijo = control->template findChild<QObject *>(QString::fromLatin1(ListaWidget::kNombre),
                                                          Qt::FindDirectChildrenOnly);
    // The cast gives null both when no child was found and when a child of that name is of another
    // class; either way a new adapter is made.
    if (auto *hecha = dynamic_cast<ListaWidget *>(hijo))
        return *hecha;
    return *new ListaWidget(control);
}

} // namespace

ControlLista &ListaDe(QComboBox *combo)
{
    return listaDe(combo);
}

ControlLista &ListaDe(QListWidget *lista)
{
    return listaDe(lista);
}

short SeleccionaEnLista(bool exacto, QComboBox *lista, const QString &texto, short indiceDefecto)
{
    // ListaDe returns a ControlLista, so this reaches the overload of listas.cpp and the default
    // position counts from 0, unlike in SeleccionaEnListView.
    return SeleccionaEnLista(exacto, ListaDe(lista), texto, indiceDefecto);
}

short SeleccionaEnLista(bool exacto, QListWidget *lista, const QString &texto, short indiceDefecto)
{
    return SeleccionaEnLista(exacto, ListaDe(lista), texto, indiceDefecto);
}

short SeleccionaEnListView(bool exacto, QAbstractItemView *lista, const QString &texto,
                           short indiceDefecto)
{
    const QAbstractItemModel *modelo = lista->model();
    const int cuenta = modelo ? modelo->rowCount(lista->rootIndex()) : 0;
    if (cuenta == 0)
        return -1;
    int fila = -1;
    for (int i = 0; i < cuenta && fila < 0; ++i) {
        if (CoincideEnLista(exacto, modelo->index(i, 0, lista->rootIndex()).data().toString(), texto))
            fila = i;
    }
    // Taken before the default fills fila, so that a default row still reports 0.
    const short resultado = fila >= 0 ? 1 : 0;
    if (fila < 0 && indiceDefecto != -1) {
        // Positions count from 1 here: with 3 rows, a default of 3 becomes fila 2, while 0 or 4
        // raises before the selection is touched.
        if (indiceDefecto < 1 || indiceDefecto > cuenta)
            throw std::out_of_range("posición fuera de la lista");
        fila = indiceDefecto - 1;
    }
    if (fila >= 0)
        fijaFila(lista, fila);
    // Runs also when no row was picked, which brings an earlier choice back into view.
    muestraActual(lista);
    return resultado;
}

void AnadeEntradas(QComboBox *combo, const QList<EntradaLista> &entradas)
{
    for (const EntradaLista &e : entradas)
        combo->addItem(e.texto, e.dato);
}

void AnadeFilas(QTreeWidget *lista, const QList<FilaVista> &filas)
{
    for (const FilaVista &f : filas) {
        // The item joins the list as it is built, so the model signals the insertion and then the
        // data set on it; AnchoSegunContenido folds all of these into one measure.
        auto *item = new QTreeWidgetItem(lista);
        for (int c = 0; c < f.textos.size(); ++c)
            item->setText(c, f.textos[c]);
        item->setData(0, Qt::UserRole, f.clave);
        // A row without a picture leaves the role unset, so a reader gets an invalid QVariant and
        // not an empty key.
        if (!f.imagen.isEmpty())
            item->setData(0, Qt::UserRole + 1, f.imagen);
    }
}

QTreeWidget *CreaListaVista(QWidget *padre, const QStringList &columnas, const QList<int> &anchos, int extraPrimera)
{
    auto *lista = new QTreeWidget(padre);
    lista->setColumnCount(int(columnas.size()));
    lista->setHeaderLabels(columnas);
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->header()->setStretchLastSection(true);
    const QFontMetrics medidas(lista->header()->font());
    // The extra room is added to the width of the title, not to the width asked for. With 60
    // asked, a title of 50 and extraPrimera 20, column 0 gets max(60, 50 + 16 + 20) = 86, and
    // another column with the same title gets 66. Columns past the end of anchos keep the width Qt
    // gave them.
    for (int i = 0; i < anchos.size() && i < columnas.size(); ++i)
        lista->setColumnWidth(i, std::max(anchos.at(i), medidas.horizontalAdvance(columnas.at(i)) + 16
                                                            + (i == 0 ? extraPrimera : 0)));
    AnchoSegunContenido(lista);
    return lista;
}

namespace {

void EnsanchaColumnas(QTreeWidget *lista)
{
    const QHeaderView *cabecera = lista->header();
    for (int c = 0; c < lista->columnCount(); ++c) {
        if (lista->isColumnHidden(c) || lista->columnWidth(c) == 0)
            continue;
        // The view's own measure, as it sizes a column to its contents.
        const auto *vista = static_cast<const QAbstractItemView *>(lista);
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, hence the
        // cast; being virtual, it still runs the tree's own version.
        const int pide = std::max(vista->sizeHintForColumn(c), cabecera->sectionSizeHint(c));
        if (pide > lista->columnWidth(c))
            lista->setColumnWidth(c, pide);
    }
}

} // namespace

void AnchoSegunContenido(QTreeWidget *lista)
{
    // One measure for a whole filling: a flag, and a call queued behind it.
    auto pendiente = std::make_shared<bool>(false);
    // Each connect below copies this functor, and the shared pointer lets all the copies see one
    // flag. With a plain captured bool, each signal would keep its own and queue its own measure.
    const auto avisa = [lista, pendiente] {
        if (*pendiente)
            return;
        *pendiente = true;
        // lista is the context object, so Qt drops the queued call if the list is destroyed before
        // the event loop runs.
        QMetaObject::invokeMethod(
            lista,
            [lista, pendiente] {
                *pendiente = false;
                // The flag is already down here, so a change that comes during the measure queues
                // a new one and is not lost.
                EnsanchaColumnas(lista);
            },
            Qt::QueuedConnection);
    };
    const QAbstractItemModel *m = lista->model();
    // These connections end with the list. A further call on the same list would add a second set;
    // for lists from CreaListaVista the first is already made.
    QObject::connect(m, &QAbstractItemModel::rowsInserted, lista, avisa);
    QObject::connect(m, &QAbstractItemModel::dataChanged, lista, avisa);
    QObject::connect(m, &QAbstractItemModel::modelReset, lista, avisa);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, lista, avisa);
    // Covers the titles and rows already present, which no later signal will announce.
    avisa();
}

int AnchoDeEntradas(QListWidget *lista, int alto)
{
    const int marco = 2 * lista->frameWidth();
    int ancho = marco + static_cast<const QAbstractItemView *>(lista)->sizeHintForColumn(0);
    int filas = 0;
    for (int i = 0; i < lista->count(); ++i)
        filas += lista->sizeHintForRow(i);
    // The rows are compared with the height left inside the frame: with a frame of 1 and alto 100,
    // rows adding up to 98 fit, and 99 need the width of the scroll bar too.
    if (filas > alto - marco)
        ancho += lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista);
    return ancho;
}

