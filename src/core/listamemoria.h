#pragma once

#include "controllista.h"

#include <QList>
#include <QVariant>

// A list target kept in memory: the entries a filler writes, read back by
// plain code and tests. As a combo (Tipo Combo) selecting an entry makes it
// the current one; as a list box (Caja) every entry keeps its own selected
// state besides the current one.
class ListaMemoria : public ControlLista
{
public:
    enum Tipo { Combo, Caja };

    struct Entrada {
        QString texto;
        QVariant dato;  // null until set
        bool seleccionada = false;
    };

    explicit ListaMemoria(Tipo tipo = Combo) : m_tipo(tipo) {}

    void Clear() override;
    int AddItem(const QString &texto) override;
    int ListCount() const override { return int(m_entradas.size()); }
    QString List(int indice) const override;
    void SetItemData(int indice, int dato) override;
    int ItemData(int indice) const override;
    void SetSelected(int indice, bool seleccionado) override;
    bool Selected(int indice) const override;
    void SetListIndex(int indice) override;
    int ListIndex() const override { return m_actual; }
    void Elige(int indice) override;

    const QList<Entrada> &Entradas() const { return m_entradas; }
    // The texts of the entries, in order.
    QStringList Textos() const;
    // The texts of the selected entries (of the current one in a combo).
    QStringList Seleccionados() const;

private:
    bool valido(int indice) const { return indice >= 0 && indice < m_entradas.size(); }

    Tipo m_tipo;
    QList<Entrada> m_entradas;
    int m_actual = -1;
};
