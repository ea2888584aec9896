#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The target of a list filler: the entries of a combo box or a list box, or
// rows kept in memory (ListaMemoria), seen the same way. Entries are appended
// at the end, each with a text and an optional item datum (a number).
// Windows hand their controls over through ListaDe (controllista_ventanas.h).
//
// No call raises the control's signals, and adding leaves the choice as it
// was (an empty combo stays without a chosen entry): what a filler adds or
// selects is never taken for a choice of the user. A window that reacts to
// the choice a filler made calls its own handler afterwards.
class ControlLista
{
public:
    virtual ~ControlLista() = default;

    virtual void Clear() = 0;
    // Appends an entry and returns its index (-1 when nothing was added).
    virtual int AddItem(const QString &texto) = 0;
    virtual int ListCount() const = 0;
    // The text of an entry; "" outside the entries.
    virtual QString List(int indice) const = 0;
    virtual void SetItemData(int indice, int dato) = 0;
    // The item datum of an entry; 0 when it has none.
    virtual int ItemData(int indice) const = 0;
    // The selected state of an entry of a list box; a combo box selects the
    // entry when seleccionado is true and ignores false.
    virtual void SetSelected(int indice, bool seleccionado) = 0;
    virtual bool Selected(int indice) const = 0;
    // The current entry (-1 none).
    virtual void SetListIndex(int indice) = 0;
    virtual int ListIndex() const = 0;
    // Makes the entry the one chosen, as a choice by its text does: the
    // current entry of a combo; in a list box the current and selected entry
    // (added to the selection where many can be selected), shown in view.
    virtual void Elige(int indice) { SetListIndex(indice); }
};

// One entry of a combo box as a filler gives it: its text and its datum.
struct EntradaLista {
    QString texto;
    QVariant dato;
};

// One row of a list view as a filler gives it: its key, its texts by
// column (0 the item's own text, then the sub-items) and the key of its
// picture ("" none).
struct FilaVista {
    QString clave;
    QStringList textos;
    QString imagen;
};
