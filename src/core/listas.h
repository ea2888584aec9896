#pragma once

#include <QString>

class ControlLista;

// Selecting an entry of a list by its text.
//
// An entry matches when exacto is true and its text equals texto, or when
// exacto is false and its text contains texto anywhere; both ignore letter
// case. The first match from the top wins.
//
// Results: 1 an entry matched and is now chosen (ControlLista::Elige); 0 none
// matched; -1 the list has no entries (nothing is changed). Positions from 0.
// Without a match and with indiceDefecto not -1, that position is chosen (the
// result is still 0); with -1 the current choice stays. A default outside
// the entries raises std::out_of_range.
//
// No handler of the window runs: a caller whose window reacts to the choice
// calls its own handler after the call, once. The same on widgets and list
// views: listas_ventanas.h.
short SeleccionaEnLista(bool exacto, ControlLista &lista, const QString &texto, short indiceDefecto);

// True when the entry's text matches texto as above.
bool CoincideEnLista(bool exacto, const QString &entrada, const QString &texto);
