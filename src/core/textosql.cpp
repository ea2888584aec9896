/*
 * Turns values and names into pieces of SQL text ready to be joined into a statement.
 */
#include "textosql.h"

QString TextoSQL(const QString &texto)
{
    QString r = texto;
    // Doubling stops an inner quote from ending the literal: L'Horta becomes 'L''Horta'.
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString SinComodines(const QString &texto)
{
    QString r;
    for (const QChar c : texto) {
        // A bracketed wildcard matches itself in a Jet LIKE pattern: 5*# becomes 5[*][#].
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

QString NumeroSQL(int numero)
{
    return QString::number(numero);
}

QString NumeroSQL(qint64 numero)
{
    return QString::number(numero);
}

QString NumeroSQL(double numero)
{
    // Fifteen significant digits drop binary rounding noise: 0.1 + 0.2 gives 0.3.
    return QString::number(numero, 'g', 15);
}

QString NombreSQL(const QString &nombre)
{
    QString r = nombre;
    // A ] would close the name early, so a]b gives [ab].
    r.remove(QLatin1Char(']'));
    return QLatin1Char('[') + r + QLatin1Char(']');
}
