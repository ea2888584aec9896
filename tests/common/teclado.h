#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Key presses on a widget, as the platform delivers a user's typing.
inline void Tecla(QWidget *w, int tecla, const QString &texto = QString())
{
    QKeyEvent baja(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &baja);
    QKeyEvent sube(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &sube);
}

inline void Teclea(QWidget *w, const QString &texto)
{
    for (const QChar c : texto)
        Tecla(w, c.toUpper().unicode(), QString(c));
}
