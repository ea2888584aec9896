/*
 * Decides, one typed character at a time, what a numeric or code box receives. FiltraTecla picks
 * the filter by rule and turns the rejected-key mark QChar(0) into an empty string; the decimal
 * filter handles separators itself and leaves the remaining keys to the integer one.
 */
#include "core/filtrosteclas.h"

#include "constantes.h"


namespace {

// Only ASCII 0 to 9; QChar::isDigit would also accept digits of other scripts.
bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool pasaSiempre(QChar c)
{
    return c.unicode() == 8 || c.unicode() == 13 || c.unicode() == 27;
}

} // namespace

void FiltraTeclaEntero(const QString &texto, QChar &tecla, bool admiteNegativo)
{
    if (esDigito(tecla) || pasaSiempre(tecla))
        return;
    if (tecla == QLatin1Char('-') && admiteNegativo && texto.isEmpty())
        return;
    tecla = QChar(0);
}

void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo,
                        const QString &sepDecimal)
{
    if (tecla == QLatin1Char(',') || tecla == QLatin1Char('.')) {
        // Both keys give the same result: with "," as separator, "." typed after "3" gives "3,",
        // and in "3,5" it is rejected. The empty check comes first because at(0) needs a
        // character.
        if (!sepDecimal.isEmpty() && !texto.contains(sepDecimal))
            tecla = sepDecimal.at(0);
        else
            tecla = QChar(0);
        return;
    }
    FiltraTeclaEntero(texto, tecla, admiteNegativo);
}

void FiltraTeclaDecimal(const QString &texto, QChar &tecla, bool admiteNegativo)
{
    FiltraTeclaDecimal(texto, tecla, admiteNegativo, Globales::SepDecimal);
}

QChar FiltraTeclaMayus(QChar tecla)
{
    if (tecla == QLatin1Char('"'))
        return QChar(0);
    if (tecla == QLatin1Char('.'))
        return QLatin1Char(',');
    return tecla.toUpper();
}

QString FiltraTecla(ReglaTeclas regla, const QString &texto, QChar tecla, bool admiteNegativo,
                    const QString &sepDecimal)
{
    switch (regla) {
    case ReglaTeclas::Entero:
        FiltraTeclaEntero(texto, tecla, admiteNegativo);
        break;
    case ReglaTeclas::Decimal:
        FiltraTeclaDecimal(texto, tecla, admiteNegativo,
                           sepDecimal.isEmpty() ? Globales::SepDecimal : sepDecimal);
        break;
    case ReglaTeclas::Mayus:
        tecla = FiltraTeclaMayus(tecla);
        break;
    }
    return tecla.isNull() ? QString() : QString(tecla);
}
