#include "solapes.h"

#include <QWidget>

QList<std::pair<QWidget *, QWidget *>> Solapes(const QWidget *padre, const QWidget *ventana)
{
    QList<QWidget *> hijos;
    for (QObject *o : padre->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && w->isVisibleTo(ventana) && !w->size().isEmpty())
            hijos << w;
    QList<std::pair<QWidget *, QWidget *>> solapes;
    for (qsizetype i = 0; i < hijos.size(); ++i)
        for (qsizetype j = i + 1; j < hijos.size(); ++j) {
            const QRect a = hijos[i]->geometry(), b = hijos[j]->geometry();
            if (!a.contains(b) && !b.contains(a) && a.adjusted(1, 1, -1, -1).intersects(b.adjusted(1, 1, -1, -1)))
                solapes.append(std::pair(hijos[i], hijos[j]));
        }
    return solapes;
}
