#include "historialparcela_ventanas.h"

#include <QTreeWidget>

namespace {

// The day code behind the date column and the line's place in its day, for
// sorting.
constexpr int rolDia = Qt::UserRole + 1;
constexpr int rolSecuencia = Qt::UserRole + 2;

} // namespace

bool ItemHistorial::operator<(const QTreeWidgetItem &otro) const
{
    const int columna = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (columna == 1) {
        // "day-place" by its two numbers, the order the collator gives the
        // texts; a day below 0, whose text starts with a dash, is left to it.
        const int a = data(0, rolDia).toInt();
        const int b = otro.data(0, rolDia).toInt();
        if (a >= 0 && b >= 0 && data(0, rolSecuencia).isValid() && otro.data(0, rolSecuencia).isValid())
            return a != b ? a < b : data(0, rolSecuencia).toInt() < otro.data(0, rolSecuencia).toInt();
    }
    if (columna == 0) {
        const QVariant a = data(0, rolDia);
        const QVariant b = otro.data(0, rolDia);
        // One day code is one date text.
        if (a.isValid() && b.isValid())
            return a.toInt() < b.toInt();
    }
    return ComparaTextosHistorial(text(columna), otro.text(columna)) < 0;
}

void LlenaHistorialParcela(BDatos &BD, QTreeWidget *Lista, const QString &CodigoPT, short Campania)
{
    Lista->setSortingEnabled(false);
    Lista->clear();
    QList<LineaHistorial> lineas;
    const bool completa = LineasHistorialParcela(BD, lineas, CodigoPT, Campania);
    // The items are made apart and added at once: the list lays itself out once.
    QList<QTreeWidgetItem *> items;
    items.reserve(lineas.size());
    for (const LineaHistorial &l : lineas) {
        auto *item = new ItemHistorial;
        item->setData(0, Qt::UserRole, l.clave);
        item->setData(0, rolDia, l.dia);
        item->setData(0, rolSecuencia, l.secuencia);
        for (int c = 0; c < l.textos.size(); ++c)
            item->setText(c, l.textos[c]);
        items.append(item);
    }
    Lista->addTopLevelItems(items);
    if (completa)
        Lista->setSortingEnabled(true);
}
