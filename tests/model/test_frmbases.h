#pragma once

// Driving a modal window from a test: the steps run once the window's
// event loop has started; a watchdog closes a window the steps left open,
// so a failing test never hangs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

// Runs pasos on the modal window shown next (the one exec() opens).
inline void AlAbrir(std::function<void(QDialog *)> pasos)
{
    QTimer::singleShot(0, [pasos] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        QPointer<QDialog> vigilado(d);
        QTimer::singleShot(5000, [vigilado] {
            if (vigilado && vigilado->isVisible()) {
                ADD_FAILURE() << "the window was left open";
                vigilado->reject();
            }
        });
        pasos(d);
    });
}
