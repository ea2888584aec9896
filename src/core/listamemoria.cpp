/*
 * Keeps the entries in a QList and checks every index given. Outside the list, reads return an
 * empty text, 0 or false and writes do nothing, except that SetListIndex then clears the current
 * entry.
 */
#include "listamemoria.h"

#include <QStringList>

void ListaMemoria::Clear()
{
    m_entradas.clear();
    m_actual = -1;
}

int ListaMemoria::AddItem(const QString &texto)
{
    m_entradas.append({texto, QVariant(), false});
    // Entries are only appended, so this index stays good until Clear.
    return int(m_entradas.size()) - 1;
}

QString ListaMemoria::List(int indice) const
{
    return valido(indice) ? m_entradas[indice].texto : QString();
}

void ListaMemoria::SetItemData(int indice, int dato)
{
    if (valido(indice))
        m_entradas[indice].dato = dato;
}

int ListaMemoria::ItemData(int indice) const
{
    return valido(indice) ? m_entradas[indice].dato.toInt() : 0;
}

void ListaMemoria::SetSelected(int indice, bool seleccionado)
{
    if (!valido(indice))
        return;
    if (m_tipo == Combo) {
        // Deselecting does nothing in a combo: with entry 2 current, SetSelected(2, false) leaves
        // it current, and SetListIndex(-1) is what clears it.
        if (seleccionado)
            m_actual = indice;
    } else {
        m_entradas[indice].seleccionada = seleccionado;
    }
}

bool ListaMemoria::Selected(int indice) const
{
    if (!valido(indice))
        return false;
    return m_tipo == Combo ? indice == m_actual : m_entradas[indice].seleccionada;
}

void ListaMemoria::SetListIndex(int indice)
{
    m_actual = valido(indice) ? indice : -1;
}

void ListaMemoria::Elige(int indice)
{
    SetListIndex(indice);
    // Other entries keep their flags, so choosing 0 and then 3 leaves both selected in a Caja,
    // with 3 current.
    if (m_tipo == Caja && valido(indice))
        m_entradas[indice].seleccionada = true;
}

QStringList ListaMemoria::Textos() const
{
    QStringList textos;
    for (const Entrada &e : m_entradas)
        textos << e.texto;
    return textos;
}

QStringList ListaMemoria::Seleccionados() const
{
    QStringList textos;
    for (int i = 0; i < m_entradas.size(); ++i) {
        if (Selected(i))
            textos << m_entradas[i].texto;
    }
    return textos;
}
