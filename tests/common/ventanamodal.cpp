#include "ventanamodal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

void AlAbrir(std::function<void(QDialog *)> pasos)
{
    QTimer::singleShot(0, [pasos] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        QPointer<QDialog> vigilado(d);
        QTimer::singleShot(30000, [vigilado] {
            if (vigilado && vigilado->isVisible()) {
                ADD_FAILURE() << "the window was left open";
                vigilado->reject();
            }
        });
        pasos(d);
    });
}
