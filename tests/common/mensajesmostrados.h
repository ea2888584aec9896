#pragma once

// The texts of the boxes the scripted message service recorded since it was
// installed or last emptied, in the order shown.

#include "platform/mensajes.h"

#include <QStringList>

// Message and input boxes.
inline QStringList TextosMostrados()
{
    QStringList r;
    for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
        r << m.texto;
    return r;
}

// The message boxes only (input boxes aside).
inline QStringList TextosMensajes()
{
    QStringList r;
    for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
        if (!m.entrada)
            r << m.texto;
    return r;
}

// The questions of the input boxes only.
inline QStringList TextosEntradas()
{
    QStringList r;
    for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
        if (m.entrada)
            r << m.texto;
    return r;
}

// TextosMostrados(), and the record emptied for the next step.
inline QStringList TomaTextosMostrados()
{
    const QStringList r = TextosMostrados();
    Mensajes::LimpiaGuion();
    return r;
}
