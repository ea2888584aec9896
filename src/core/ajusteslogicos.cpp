/*
 * Keeps yes/no settings as words in the program's settings store, read in English or Spanish and
 * written in English.
 */
#include "ajusteslogicos.h"

#include "platform/ajustes.h"

namespace {

const QString kApp = QStringLiteral("Parvel");

} // namespace

bool LeeAjusteLogico(const QString &seccion, const QString &clave, bool porDefecto)
{
    const QString v = Ajustes::GetSetting(kApp, seccion, clave).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1")
        || v == QLatin1String("1"))
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return false;
    // Text that matches none of the accepted spellings, such as "2" or "yes", gives the caller's
    // default and does not count as false.
    return porDefecto;
}

void GuardaAjusteLogico(const QString &seccion, const QString &clave, bool valor)
{
    Ajustes::SaveSetting(kApp, seccion, clave, valor ? QStringLiteral("True") : QStringLiteral("False"));
}
