#pragma once

#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;

// The target of a list filler: a combo box or a list box, seen the same way.
// Entries are appended at the end, each with a text and an optional item
// datum (a number, kept in Qt::UserRole). Built implicitly from either
// control, so a filler taking a ControlLista accepts both. It does not own
// the control; a null control makes every call do nothing.
//
// No call raises the control's signals, and adding leaves the choice as it
// was (an empty combo stays without a chosen entry): what a filler adds or
// selects is never taken for a choice of the user. A window that reacts to
// the choice a filler made calls its own handler afterwards.
class ControlLista
{
public:
    ControlLista(QComboBox *combo);
    ControlLista(QListWidget *lista);

    void Clear();
    // Appends an entry and returns its index.
    int AddItem(const QString &texto);
    int ListCount() const;
    QString List(int indice) const;
    void SetItemData(int indice, int dato);
    // The item datum of an entry; 0 when it has none.
    int ItemData(int indice) const;
    // The selected state of an entry of a list box; a combo box selects the
    // entry when seleccionado is true and ignores false.
    void SetSelected(int indice, bool seleccionado);
    // The current entry (-1 none).
    void SetListIndex(int indice);
    int ListIndex() const;

    QComboBox *Combo() const { return m_combo; }
    QListWidget *Lista() const { return m_lista; }

private:
    QComboBox *m_combo = nullptr;
    QListWidget *m_lista = nullptr;
};
