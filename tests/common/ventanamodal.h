#pragma once

// Driving a modal window from a test: the steps run once the window's event
// loop has started; a watchdog closes a window the steps left open, so a
// failing test never hangs.

#include <gtest/gtest.h>

#include <QDialog>

#include <functional>

// Runs pasos on the modal window shown next (the one exec() opens).
void AlAbrir(std::function<void(QDialog *)> pasos);

// The same on a window of class V; another window is a test failure and is
// closed.
template<typename V>
void AlAbrirVentana(std::function<void(V *)> pasos)
{
    AlAbrir([pasos](QDialog *d) {
        auto *v = qobject_cast<V *>(d);
        if (!v) {
            ADD_FAILURE() << "otra ventana: " << d->metaObject()->className();
            d->reject();
            return;
        }
        pasos(v);
    });
}
