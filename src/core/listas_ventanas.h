#pragma once

#include "core/listas.h"

#include <QList>
#include <QString>
#include <QStringList>

class ControlLista;
class QAbstractItemView;
class QComboBox;
class QListWidget;
class QTreeWidget;
class QWidget;
struct EntradaLista;
struct FilaVista;

// List targets and choices by text on widgets.

// The list target of a combo box or a list box (see controllista.h), for
// handing the control to a filler: LlenaComboProvincias(BD, ListaDe(cbo), …).
// The target is a child of the control, made on first use, and goes with it;
// a null control gives a target on which every call does nothing. Item data
// are kept in Qt::UserRole.
ControlLista &ListaDe(QComboBox *combo);
ControlLista &ListaDe(QListWidget *lista);

// SeleccionaEnLista (listas.h) on a combo box or a list box. The control's
// signals are blocked while it is set.
short SeleccionaEnLista(bool exacto, QComboBox *lista, const QString &texto, short indiceDefecto);
short SeleccionaEnLista(bool exacto, QListWidget *lista, const QString &texto, short indiceDefecto);

// List view (a QTreeWidget with columns, or any item view): the rows at the
// top level of its model, matched on their first column as SeleccionaEnLista
// matches; positions from 1. The matched row (or the default row) is
// selected and made current (in a view that selects many rows it is added to
// the selection), and the current row is scrolled into view. A default
// outside the rows raises std::out_of_range. The widget's signals are
// blocked (on a plain view over a model, those of its selection model too),
// so no handler connected to it runs.
short SeleccionaEnListView(bool exacto, QAbstractItemView *lista, const QString &texto,
                           short indiceDefecto);

// Appends the entries to the combo (the datum in Qt::UserRole), as the
// combo's own addItem does: its signals are not blocked.
void AnadeEntradas(QComboBox *combo, const QList<EntradaLista> &entradas);

// Appends the rows to the list view as top-level items: the key in column
// 0, Qt::UserRole, the picture key (when there is one) in Qt::UserRole + 1,
// and each text in its column.
void AnadeFilas(QTreeWidget *lista, const QList<FilaVista> &filas);

// A list view in report mode of the columns, one row selected at a time,
// the last column stretched. Column i is anchos[i] pixels wide, or as wide
// as its title when that is wider (the first column with extraPrimera more,
// room for a check box); it widens to its rows (AnchoSegunContenido).
QTreeWidget *CreaListaVista(QWidget *padre, const QStringList &columnas, const QList<int> &anchos,
                            int extraPrimera = 0);

// From now on the shown columns of the list view widen to their widest
// text (or their title) once the event loop runs after its rows change, so
// that its rows read whole; no column is made narrower, and a column of no
// width stays hidden.
void AnchoSegunContenido(QTreeWidget *lista);

// The width a list box alto pixels high needs to show each entry whole:
// the widest entry, the frame and, when the entries pass that height, the
// vertical scroll bar.
int AnchoDeEntradas(QListWidget *lista, int alto);
