/*
 * Puts a combo box and a list box behind one set of calls: each method tests the combo pointer
 * first, then the list pointer, and with neither does nothing or returns a neutral value (-1, 0 or
 * an empty text). Calls that change the entries or the choice hold back the control's signals with
 * a QSignalBlocker for the length of their block.
 */
#include "controllista.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

ControlLista::ControlLista(QComboBox *combo) : m_combo(combo) {}

ControlLista::ControlLista(QListWidget *lista) : m_lista(lista) {}

void ControlLista::Clear()
{
    if (m_combo) {
        // Only the combo's own signals are held back; its model still reports the change to it, so
        // the display follows.
        const QSignalBlocker bloqueo(m_combo);
        m_combo->clear();
    } else if (m_lista) {
        const QSignalBlocker bloqueo(m_lista);
        m_lista->clear();
    }
}

int ControlLista::AddItem(const QString &texto)
{
    if (m_combo) {
        // A combo selects its first entry by itself; a filler leaves the
        // choice as it was.
        const QSignalBlocker bloqueo(m_combo);
        const int antes = m_combo->currentIndex();
        m_combo->addItem(texto);
        // Must test the index taken before addItem: by now an empty combo may already stand on
        // entry 0.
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

int ControlLista::ListCount() const
{
    if (m_combo)
        return m_combo->count();
    if (m_lista)
        return m_lista->count();
    return 0;
}

QString ControlLista::List(int indice) const
{
    if (m_combo)
        return m_combo->itemText(indice);
    // item() gives null for an index outside the list, so a bad index ends in the empty text.
    if (m_lista && m_lista->item(indice))
        return m_lista->item(indice)->text();
    return QString();
}

void ControlLista::SetItemData(int indice, int dato)
{
    if (m_combo)
        m_combo->setItemData(indice, dato, Qt::UserRole);
    else if (m_lista && m_lista->item(indice))
        m_lista->item(indice)->setData(Qt::UserRole, dato);
}

int ControlLista::ItemData(int indice) const
{
    // An entry without a datum, or a missing one, yields an invalid QVariant, which toInt() turns
    // into 0.
    if (m_combo)
        return m_combo->itemData(indice, Qt::UserRole).toInt();
    if (m_lista && m_lista->item(indice))
        return m_lista->item(indice)->data(Qt::UserRole).toInt();
    return 0;
}

void ControlLista::SetSelected(int indice, bool seleccionado)
{
    if (m_combo) {
        const QSignalBlocker bloqueo(m_combo);
        if (seleccionado)
            m_combo->setCurrentIndex(indice);
    } else if (m_lista && m_lista->item(indice)) {
        const QSignalBlocker bloqueo(m_lista);
        m_lista->item(indice)->setSelected(seleccionado);
    }
}

void ControlLista::SetListIndex(int indice)
{
    if (m_combo) {
        const QSignalBlocker bloqueo(m_combo);
        m_combo->setCurrentIndex(indice);
    } else if (m_lista) {
        const QSignalBlocker bloqueo(m_lista);
        m_lista->setCurrentRow(indice);
    }
}

int ControlLista::ListIndex() const
{
    if (m_combo)
        return m_combo->currentIndex();
    if (m_lista)
        return m_lista->currentRow();
    return -1;
}
