/*
 * Lets callers pre-fill values from the shown parcel without testing the pointer or catching
 * errors themselves.
 */
#include "parcelaactual.h"

#include "platform/recordset.h"

#include <exception>

QString TextoParcelaActual(const QString &Columna)
{
    if (!Globales::RecDParc)
        return QString();
    try {
        return Globales::RecDParc->Text(Columna);
    } catch (const std::exception &) {
        return QString();
    }
}
