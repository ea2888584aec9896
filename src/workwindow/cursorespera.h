#pragma once

#include <QCursor>
#include <QGuiApplication>

// The hourglass pointer while an object of this class lives (nothing
// without a GUI application).
class CursorEspera
{
public:
    CursorEspera()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_puesto = true;
        }
    }
    ~CursorEspera() { Quita(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

    // The normal pointer again, before the end of the scope.
    void Quita()
    {
        if (m_puesto)
            QGuiApplication::restoreOverrideCursor();
        m_puesto = false;
    }

private:
    bool m_puesto = false;
};
