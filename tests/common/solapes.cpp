/*
 * Checks a window's layout in two layers: Solapes compares the visible children of one parent pair
 * by pair, and RevisaCaptura runs it over the window and each shown control in it. RevisaCaptura
 * settles pending events, grabs the window and reports through gtest, so it belongs inside a
 * running test with a QApplication. Overlaps and cut cells don't stop it; each adds its own
 * failure.
 */
#include "solapes.h"

#include "capturas.h"
#include "revisionventana.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>

#include <QWidget>

#include <gtest/gtest.h>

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
            // Containment either way, equal boxes included, is not an overlap. Each box also loses
            // a pixel per side: spans 0..9 and 8..17 shrink to 1..8 and 9..16 and pass, while
            // 7..16 shrinks to 8..15 and meets the first at 8.
            if (!a.contains(b) && !b.contains(a) && a.adjusted(1, 1, -1, -1).intersects(b.adjusted(1, 1, -1, -1)))
                solapes.append(std::pair(hijos[i], hijos[j]));
        }
    return solapes;
}

void RevisaCaptura(QWidget *ventana, const QString &nombre)
{
    const std::string donde = nombre.toStdString();
    ASSERT_NE(ventana, nullptr) << donde;
    // The window as the display shows it, once what it posted to itself is done.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ventana->isVisible()) << donde;
    const QImage foto = ventana->grab().toImage();
    ASSERT_FALSE(foto.isNull()) << donde;
    bool variada = false;
    for (int y = 0; y < foto.height() && !variada; y += 2)
        for (int x = 0; x < foto.width() && !variada; x += 2)
            variada = foto.pixel(x, y) != foto.pixel(0, 0);
    EXPECT_TRUE(variada) << donde << ": imagen de un solo color";

    QList<const QWidget *> padres{ventana};
    for (QWidget *w : ventana->findChildren<QWidget *>())
        if (!w->isWindow() && w->window() == ventana && w->isVisibleTo(ventana) && !w->size().isEmpty())
            padres << w;
    // padres starts with the window itself, so a count of one means no shown control.
    EXPECT_GT(padres.size(), 1) << donde << ": ventana sin controles";
    const auto describe = [ventana](const QWidget *w) {
        const QRect g(w->mapTo(ventana, QPoint(0, 0)), w->size());
        return QStringLiteral("%1 %2 (%3,%4 %5x%6)")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height())
            .toStdString();
    };
    for (const QWidget *padre : padres)
        for (const auto &[a, b] : Solapes(padre, ventana))
            ADD_FAILURE() << donde << ": " << describe(a) << " / " << describe(b);
    // Each list's cells show their texts whole.
    for (const QWidget *w : padres)
        if (const auto *v = qobject_cast<const QAbstractItemView *>(w); v && !qobject_cast<const QComboBox *>(v->parentWidget()))
            for (const QString &c : CeldasCortadas(v))
                ADD_FAILURE() << donde << ": celda cortada " << c.toStdString();
    // Reached after EXPECT failures too, so a faulty window still leaves its picture; a failed
    // ASSERT returns before this.
    GuardaCaptura(foto, nombre);
}
