/*
 * Builds a parcel's list label from its code and name, reading the global label mode afresh on
 * each call.
 */
#include "etiquetaparcela.h"

#include "core/estadoventana.h"

QString EtiquetaParcela(const QString &Codigo, const QString &Identificacion)
{
    switch (Globales::ModoListadoParcelas) {
    case 1: return Codigo + QLatin1Char(' ') + Identificacion;
    case 2: return Identificacion + QLatin1Char(' ') + Codigo;
    case 3: return Identificacion;
    case 4: return Codigo;
    default: return QString();
    }
}
