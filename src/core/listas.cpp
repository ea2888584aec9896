#include "core/listas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <stdexcept>

namespace {

bool coincide(bool exacto, const QString &entrada, const QString &texto)
{
    return exacto ? entrada.compare(texto, Qt::CaseInsensitive) == 0
                  : entrada.contains(texto, Qt::CaseInsensitive);
}

// First row (0-based) of the view's top level whose first column matches;
// -1 when none.
int buscaFila(bool exacto, QAbstractItemView *vista, const QString &texto)
{
    const QAbstractItemModel *modelo = vista->model();
    const int cuenta = modelo->rowCount(vista->rootIndex());
    for (int i = 0; i < cuenta; ++i) {
        if (coincide(exacto, modelo->index(i, 0, vista->rootIndex()).data().toString(), texto))
            return i;
    }
    return -1;
}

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
    const QSignalBlocker bloqueoSeleccion(deElementos ? nullptr : seleccion);
    const QModelIndex indice = vista->model()->index(fila, 0, vista->rootIndex());
    const auto filas = QItemSelectionModel::Rows;
    const auto modo = vista->selectionMode();
    if (modo == QAbstractItemView::SingleSelection || modo == QAbstractItemView::NoSelection) {
        seleccion->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | filas);
    } else {
        seleccion->select(indice, QItemSelectionModel::Select | filas);
        seleccion->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
    }
    if (!deElementos)
        vista->viewport()->update();
}

void muestraActual(QAbstractItemView *vista)
{
    const QItemSelectionModel *seleccion = vista->selectionModel();
    const QModelIndex actual = seleccion ? seleccion->currentIndex() : QModelIndex();
    if (actual.isValid() && seleccion->isSelected(actual))
        vista->scrollTo(actual);
}

// The walk of a combo box or list box over positions from 0.
short seleccionaPosicion(bool exacto, int cuenta, const std::function<QString(int)> &textoEn,
                         const QString &texto, short indiceDefecto,
                         const std::function<void(int)> &fija)
{
    if (cuenta == 0)
        return -1;
    for (int i = 0; i < cuenta; ++i) {
        if (coincide(exacto, textoEn(i), texto)) {
            fija(i);
            return 1;
        }
    }
    if (indiceDefecto != -1) {
        if (indiceDefecto < 0 || indiceDefecto >= cuenta)
            throw std::out_of_range("posición fuera de la lista");
        fija(indiceDefecto);
    }
    return 0;
}

} // namespace

short SeleccionaEnLista(bool exacto, QComboBox *lista, const QString &texto, short indiceDefecto)
{
    return seleccionaPosicion(
        exacto, lista->count(), [lista](int i) { return lista->itemText(i); }, texto, indiceDefecto,
        [lista](int i) {
            const QSignalBlocker bloqueo(lista);
            lista->setCurrentIndex(i);
        });
}

short SeleccionaEnLista(bool exacto, QListWidget *lista, const QString &texto, short indiceDefecto)
{
    return seleccionaPosicion(
        exacto, lista->count(), [lista](int i) { return lista->item(i)->text(); }, texto,
        indiceDefecto, [lista](int i) {
            fijaFila(lista, i);
            muestraActual(lista);
        });
}

short SeleccionaEnListView(bool exacto, QAbstractItemView *lista, const QString &texto,
                           short indiceDefecto)
{
    const QAbstractItemModel *modelo = lista->model();
    const int cuenta = modelo ? modelo->rowCount(lista->rootIndex()) : 0;
    if (cuenta == 0)
        return -1;
    int fila = buscaFila(exacto, lista, texto);
    const short resultado = fila >= 0 ? 1 : 0;
    if (fila < 0 && indiceDefecto != -1) {
        if (indiceDefecto < 1 || indiceDefecto > cuenta)
            throw std::out_of_range("posición fuera de la lista");
        fila = indiceDefecto - 1;
    }
    if (fila >= 0)
        fijaFila(lista, fila);
    muestraActual(lista);
    return resultado;
}
