#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

// Runs an action when the watched widget is pressed: labels have no click
// signal of their own. Owned by the widget it watches.
class Pulsacion : public QObject
{
public:
    Pulsacion(QObject *vigilado, std::function<void()> accion) : QObject(vigilado), m_accion(std::move(accion))
    {
        vigilado->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::MouseButtonPress)
            m_accion();
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> m_accion;
};
