/*
 * Hooks test code into dialogs whose exec() blocks the caller, through zero timers that fire once
 * an event loop runs. AlAbrir serves one modal window and must be called before it opens;
 * RespuestaAlMostrar filters the whole application's events and hands each matching dialog to
 * Atiende.
 */
#include "ventanamodal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

void AlAbrir(std::function<void(QDialog *)> pasos)
{
    QTimer::singleShot(0, [pasos] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        QPointer<QDialog> vigilado(d);
        // Armed before pasos runs, since pasos may itself block in a nested loop.
        QTimer::singleShot(30000, [vigilado] {
            if (vigilado && vigilado->isVisible()) {
                ADD_FAILURE() << "the window was left open";
                vigilado->reject();
            }
        });
        pasos(d);
    });
}

RespuestaAlMostrar::RespuestaAlMostrar(QList<const QMetaObject *> clases) : m_clases(std::move(clases))
{
    qApp->installEventFilter(this);
}

RespuestaAlMostrar::~RespuestaAlMostrar()
{
    qApp->removeEventFilter(this);
}

bool RespuestaAlMostrar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::Show || !objeto->isWidgetType())
        return false;
    const QMetaObject *clase = objeto->metaObject();
    if (std::none_of(m_clases.begin(), m_clases.end(), [clase](const QMetaObject *c) { return clase->inherits(c); }))
        return false;
    auto *d = qobject_cast<QDialog *>(objeto);
    if (!d)
        return false;
    ++mostrados;
    // Show arrives before the dialog's own loop runs, so the answer waits a turn; with this as
    // context it is dropped if the filter dies first.
    QTimer::singleShot(0, this, [this, d = QPointer<QDialog>(d)] {
        if (d)
            Atiende(d);
    });
    return false;
}
