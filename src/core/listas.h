#pragma once

#include <QString>

class QAbstractItemView;
class QComboBox;
class QListWidget;

// Selecting an entry of a list control by its text.
//
// An entry matches when exacto is true and its text equals texto, or when
// exacto is false and its text contains texto anywhere; both ignore letter
// case. The first match from the top wins.
//
// Results: 1 an entry matched and is now selected; 0 none matched; -1 the
// control has no entries (nothing is changed).
//
// The control's signals are blocked while it is set, so no handler connected
// to it runs: windows connect their handlers to the signals of the widget
// (QComboBox, QListWidget, QTreeWidget); on a plain view over a model, to
// those of its selection model, which are blocked too. A caller whose window
// reacts to the choice (the click of the combo or list) calls its own handler
// after the call, once.

// Combo box or list box; positions from 0. Without a match and with
// indiceDefecto not -1, that position is set (the result is still 0); with
// -1 the current choice stays. A default outside the entries raises
// std::out_of_range.
short SeleccionaEnLista(bool exacto, QComboBox *lista, const QString &texto, short indiceDefecto);
short SeleccionaEnLista(bool exacto, QListWidget *lista, const QString &texto, short indiceDefecto);

// List view (a QTreeWidget with columns, or any item view): the rows at the
// top level of its model, matched on their first column; positions from 1.
// The matched row (or the default row) is selected and made current (in a
// view that selects many rows it is added to the selection), and the current
// row is scrolled into view. A default outside the rows raises
// std::out_of_range.
short SeleccionaEnListView(bool exacto, QAbstractItemView *lista, const QString &texto,
                           short indiceDefecto);
