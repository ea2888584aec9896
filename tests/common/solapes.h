#pragma once

#include <QList>
#include <utility>

class QWidget;

// The pairs of children of padre shown in ventana that cover part of one
// another. Borders may share a pixel; a child laid wholly inside another is
// placed on it, not covering it.
QList<std::pair<QWidget *, QWidget *>> Solapes(const QWidget *padre, const QWidget *ventana);

class QString;

// The check of a window's picture, once its posted events are done: shown,
// not empty (controls in it, more than one colour), no two controls at any
// depth covering one another and each list's cells showing their texts
// whole; the picture is kept as nombre when PARVEL_CAPTURAS names a folder.
void RevisaCaptura(QWidget *ventana, const QString &nombre);
