/*
 * Turns stored setting text into an int or a bool; the result tells Ajuste::Lee whether to use it
 * or the default.
 */
#include "ajuste.h"

bool TextoAjuste<int>::Lee(const QString &texto, int &valor)
{
    bool ok = false;
    // toInt gives 0 on failure, so "12x" sets valor to 0 and returns false.
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

bool TextoAjuste<bool>::Lee(const QString &texto, bool &valor)
{
    const QString v = texto.trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1")
        || v == QLatin1String("1"))
        return valor = true, true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return valor = false, true;
    // valor stays unwritten here, so a caller may read it only after true.
    return false;
}
