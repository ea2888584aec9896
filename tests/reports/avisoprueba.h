#pragma once

#include "capturas.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

// While it lives, the texts of the notice "fraAviso" of the report windows
// each time it is shown.
class AvisosMostrados : public QObject
{
public:
    AvisosMostrados() { qApp->installEventFilter(this); }
    ~AvisosMostrados() override { qApp->removeEventFilter(this); }

    QStringList textos;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("fraAviso"))
            if (auto *l = o->findChild<QLabel *>(QStringLiteral("lblAviso1"))) {
                textos << l->text();
                // A picture of the window under the notice (PARVEL_CAPTURAS).
                GuardaCaptura(l->window(),
                              QString::fromLatin1(l->window()->metaObject()->className()).toLower() + QStringLiteral("_aviso"));
            }
        return false;
    }
};
