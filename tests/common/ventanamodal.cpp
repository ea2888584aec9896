#include "ventanamodal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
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

RespuestaAlMostrar::RespuestaAlMostrar(const QMetaObject &clase) : m_clase(clase)
{
    qApp->installEventFilter(this);
}

RespuestaAlMostrar::~RespuestaAlMostrar()
{
    qApp->removeEventFilter(this);
}

bool RespuestaAlMostrar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::Show || !objeto->isWidgetType() || !objeto->metaObject()->inherits(&m_clase))
        return false;
    auto *d = qobject_cast<QDialog *>(objeto);
    if (!d)
        return false;
    ++mostrados;
    QTimer::singleShot(0, this, [this, d = QPointer<QDialog>(d)] {
        if (d)
            Responde(d);
    });
    return false;
}
