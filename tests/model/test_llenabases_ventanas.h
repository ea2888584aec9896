#pragma once

// The list fixture's readers of widgets, for the tests of windows and of the
// tree and history lists.

#include "test_llenabases.h"

#include "core/listas_ventanas.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

// The entries of a control as "text" or, with datos, "text=datum".
inline QStringList Entradas(QComboBox *c, bool datos = false)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << (datos ? c->itemText(i) + QLatin1Char('=') + c->itemData(i).toString() : c->itemText(i));
    return r;
}

inline QStringList Entradas(QListWidget *l, bool datos = false)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << (datos ? l->item(i)->text() + QLatin1Char('=') + l->item(i)->data(Qt::UserRole).toString()
                    : l->item(i)->text());
    return r;
}

// The rows of a list view widget as "key|text|col1|…" (columns up to ncol).
inline QStringList FilasVista(QTreeWidget *t, int ncol)
{
    QStringList r;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = t->topLevelItem(i);
        QStringList c{it->data(0, Qt::UserRole).toString()};
        for (int k = 0; k < ncol; ++k)
            c << it->text(k);
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

