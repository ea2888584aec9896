#pragma once

#include <QList>
#include <utility>

class QWidget;

// The pairs of children of padre shown in ventana that cover part of one
// another. Borders may share a pixel; a child laid wholly inside another is
// placed on it, not covering it.
QList<std::pair<QWidget *, QWidget *>> Solapes(const QWidget *padre, const QWidget *ventana);
