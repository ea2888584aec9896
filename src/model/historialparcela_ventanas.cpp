#include "historialparcela_ventanas.h"

#include <QTreeWidget>

namespace {

// The day code behind the date column, for sorting.
constexpr int rolDia = Qt::UserRole + 1;

} // namespace

bool ItemHistorial::operator<(const QTreeWidgetItem &otro) const
{
    const int columna = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (columna == 0) {
        const QVariant a = data(0, rolDia);
        const QVariant b = otro.data(0, rolDia);
        if (a.isValid() && b.isValid() && a.toInt() != b.toInt())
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
    for (const LineaHistorial &l : lineas) {
        auto *item = new ItemHistorial(Lista);
        item->setData(0, Qt::UserRole, l.clave);
        item->setData(0, rolDia, l.dia);
        for (int c = 0; c < l.textos.size(); ++c)
            item->setText(c, l.textos[c]);
    }
    if (completa)
        Lista->setSortingEnabled(true);
}
