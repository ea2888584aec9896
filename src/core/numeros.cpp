/*
 * Rounds numbers, writes them as text and reads them back, with the decimal separator passed in or
 * taken from Globales::SepDecimal. FormatoNumero first rounds on the shortest decimal text of the
 * value and then prints, so the result follows the digits a person would read and not the binary
 * remainder. Of the readers, ValorNumerico takes the leading digits of a text or falls back on a
 * default, while NumeroDeTexto accepts only a text that is a number as a whole. Float and double
 * have separate overloads because their shortest texts differ.
 */
#include "core/numeros.h"

#include "constantes.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// Rounds the shortest decimal text of valor (float or double) to decimales
// decimals, an exact half to the even neighbour.
template<typename T>
T redondeaParDecimal(T valor, short decimales)
{
    if (!std::isfinite(valor) || valor == 0)
        return valor;
    if (decimales < 0)
        decimales = 0;
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same value, so
    // 2.675 is handled as 2675 although its binary value lies slightly below.
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific);
    if (r.ec != std::errc())
        return valor;
    const std::string texto(buf, r.ptr);
    // "-d.ddde±xx": sign, digits, exponent of the first digit.
    const bool negativo = texto.front() == '-';
    const std::size_t e = texto.find('e');
    std::string digitos;
    for (std::size_t i = negativo ? 1 : 0; i < e; ++i) {
        if (texto[i] != '.')
            digitos += texto[i];
    }
    const int exponente = std::atoi(texto.c_str() + e + 1);
    // Digits kept: those at the place of 10^-decimales or above.
    const long long conservados = static_cast<long long>(exponente) + decimales + 1;
    // There is no digit beyond the last place to round: 2.5 to 2 decimals would keep 3 digits and
    // has only 2.
    if (conservados >= static_cast<long long>(digitos.size()))
        return valor;
    unsigned long long entero = 0;
    bool sube = false;
    // For 2.675 to 2 decimals, 3 digits are kept: entero is 267, the next digit is an exact half
    // and 267 is odd, so it rises to 268; 2.665 stays at 266. With 0 digits kept, 0.006 rises to
    // 0.01 and 0.005 falls to 0. Below 0 the value is under a tenth of the last place and becomes
    // 0. The shortest text has at most 17 digits, so entero cannot overflow.
    if (conservados >= 0) {
        for (long long i = 0; i < conservados; ++i)
            entero = entero * 10 + static_cast<unsigned>(digitos[i] - '0');
        const char siguiente = digitos[conservados];
        const bool restoNoCero =
            digitos.find_first_not_of('0', static_cast<std::size_t>(conservados) + 1) != std::string::npos;
        sube = siguiente > '5' || (siguiente == '5' && (restoNoCero || (entero % 2) == 1));
    }
    if (sube)
        ++entero;
    // Returned without the sign, so a small negative value does not become -0.
    if (entero == 0)
        return T(0);
    // Reading 268e-2 back gives the T nearest to 2.68; dividing by a power of ten could add an
    // error of its own.
    const std::string resultado = std::string(negativo ? "-" : "") + std::to_string(entero) + "e-"
                                  + std::to_string(decimales);
    T valorRedondeado{};
    std::from_chars(resultado.data(), resultado.data() + resultado.size(), valorRedondeado);
    return valorRedondeado;
}

template<typename T>
QString textoCorto(T valor, const QString &sepDecimal)
{
    if (valor == 0)
        valor = 0; // no "-0"
    // Fixed notation writes large and tiny values out in full, a few hundred characters for a
    // double, hence the size.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString();
    QString texto = QString::fromLatin1(buf, r.ptr - buf);
    texto.replace(QLatin1Char('.'), sepDecimal);
    return texto;
}

QString conSeparador(QString texto, const QString &sepDecimal)
{
    texto.replace(QLatin1Char('.'), sepDecimal);
    return texto;
}

} // namespace

float Redondea(float valor, short decimales, int divisor)
{
    // A positive divisor makes the rounding work in units of it: 10 with divisor 4 and no decimals
    // is 2.5, which floors to 2 and returns 8. Without decimals the value goes down and not to the
    // nearest, so 2.9 gives 2 and -2.1 gives -3.
    double v = valor;
    if (divisor > 0)
        v /= divisor;
    if (decimales <= 0) {
        v = std::floor(v);
    } else {
        // p * 10 must stay a 32-bit integer.
        if (decimales >= 9)
            throw std::overflow_error("Redondea: desbordamiento");
        const double p = std::pow(10.0, decimales);
        // Adds half of the last place and floors: 1.236 to 2 decimals becomes 1.241, then 124
        // hundredths, 1.24.
        v = std::floor((v + 5.0 / (p * 10.0)) * p) / p;
    }
    if (divisor > 0)
        v *= divisor;
    return float(v);
}

float ValorNumerico(const QString &texto, float porDefecto)
{
    return float(ValorNumericoDoble(texto, porDefecto));
}

double ValorNumericoDoble(const QString &texto, double porDefecto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return porDefecto;
    ReemplazaCaracter(t, QStringLiteral(","), QStringLiteral("."));
    // A sign or a leading separator is not accepted, so -5 and ,5 give the default, while 12,5 kg
    // reads as 12.5.
    if (t.at(0) < QLatin1Char('0') || t.at(0) > QLatin1Char('9'))
        return porDefecto;
    // The value of the leading digits and the first point, as a plain reader
    // of numbers would take it ("1.000.5" reads as 1).
    qsizetype fin = 0;
    bool punto = false;
    while (fin < t.size()) {
        const QChar c = t.at(fin);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++fin;
        } else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            ++fin;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = t.left(fin).toDouble(&ok);
    if (!ok)
        return porDefecto;
    return v;
}

QString RellenaCeros(short valor, short ancho)
{
    QString texto = QString::number(valor);
    // A text already wider is left whole: with ancho 2, 7 gives 07 and 123 stays 123.
    if (texto.size() < ancho)
        texto.prepend(QString(ancho - texto.size(), QLatin1Char('0')));
    return texto;
}

QString MinutosAHoras(int minutos, int formato)
{
    short horas = 0;
    short resto = 0;
    // Zero and negative minutes count as 0 hours and 0 minutes. 125 gives 2 and 5, shown as 02:05
    // in format 1. The hours must fit a short, and the check comes before the narrowing.
    if (minutos > 0) {
        if (minutos / 60 > std::numeric_limits<short>::max())
            throw std::overflow_error("MinutosAHoras: desbordamiento");
        horas = short(minutos / 60);
        resto = short(minutos % 60);
    }
    switch (formato) {
    case 1:
        return RellenaCeros(horas, 2) + QLatin1Char(':') + RellenaCeros(resto, 2);
    case 2:
        return RellenaCeros(horas, 2) + QStringLiteral(" h; ") + RellenaCeros(resto, 2)
               + QStringLiteral(" min");
    default:
        return QString();
    }
}

QString PrimerNoDigito(const QString &texto)
{
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString(c);
    }
    // Empty when the text holds only digits, and also when it is empty itself.
    return QString();
}

void ReemplazaCaracter(QString &texto, const QString &buscar, const QString &poner)
{
    // Only the first characters of buscar and poner count. An empty poner changes nothing; it does
    // not delete.
    if (buscar.isEmpty() || poner.isEmpty() || buscar == poner)
        return;
    const QChar de = buscar.at(0);
    const QChar a = poner.at(0);
    for (QChar &c : texto) {
        if (c == de)
            c = a;
    }
}

long long EnteroPar(double valor)
{
    // nearbyint follows the current rounding mode, by default a half to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(valor));
}

double RedondeaPar(double valor, short decimales)
{
    return redondeaParDecimal(valor, decimales);
}

float RedondeaPar(float valor, short decimales)
{
    // Must stay in float: 2.675f has the shortest text 2.675 and gives 2.68, but widened to double
    // it reads 2.67499995… and would give 2.67.
    return redondeaParDecimal(valor, decimales);
}

QString FormatoNumero(double valor, short decimales, const QString &sepDecimal)
{
    // Rounded before printing, because QString::number works on the binary value and would show
    // 2.675 as 2.67.
    double r = RedondeaPar(valor, decimales);
    // Turns -0 into 0, so no minus sign is printed before zeros.
    if (r == 0)
        r = 0;
    return conSeparador(QString::number(r, 'f', qMax<short>(decimales, 0)), sepDecimal);
}

QString FormatoNumero(double valor, short decimales)
{
    return FormatoNumero(valor, decimales, Globales::SepDecimal);
}

QString FormatoNumero(float valor, short decimales, const QString &sepDecimal)
{
    double r = RedondeaPar(valor, decimales);
    if (r == 0)
        r = 0;
    return conSeparador(QString::number(r, 'f', qMax<short>(decimales, 0)), sepDecimal);
}

QString FormatoNumero(float valor, short decimales)
{
    return FormatoNumero(valor, decimales, Globales::SepDecimal);
}

QString TextoNumero(double valor, const QString &sepDecimal)
{
    return textoCorto(valor, sepDecimal);
}

QString TextoNumero(double valor)
{
    return textoCorto(valor, Globales::SepDecimal);
}

QString TextoNumero(float valor, const QString &sepDecimal)
{
    return textoCorto(valor, sepDecimal);
}

QString TextoNumero(float valor)
{
    return textoCorto(valor, Globales::SepDecimal);
}

bool EsNumerico(const QString &texto, const QString &sepDecimal)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-'))
        ++i;
    qsizetype digitos = 0;
    bool separador = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // At least one digit is required, but it may stand on either side of the separator: 5,
            // and ,5 pass with a comma as separator, and a lone comma does not. Exponents and
            // grouping marks are refused.
            ++digitos;
        } else if (!separador && !sepDecimal.isEmpty() && c == sepDecimal.at(0)) {
            separador = true;
        } else {
            return false;
        }
    }
    return digitos > 0;
}

bool EsNumerico(const QString &texto)
{
    return EsNumerico(texto, Globales::SepDecimal);
}

double NumeroDeTexto(const QString &texto, const QString &sepDecimal, bool *ok)
{
    // Set to false first, so each early return below reports failure along with its 0.
    if (ok)
        *ok = false;
    if (!EsNumerico(texto, sepDecimal))
        return 0;
    QString t = texto.trimmed();
    if (!sepDecimal.isEmpty())
        t.replace(sepDecimal.at(0), QLatin1Char('.'));
    std::string s = t.toStdString();
    // from_chars takes a minus sign but no plus sign, which EsNumerico lets through.
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // A value out of the range of double ends here, as does a text not read to its end.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return 0;
    if (ok)
        *ok = true;
    return v;
}

double NumeroDeTexto(const QString &texto, bool *ok)
{
    return NumeroDeTexto(texto, Globales::SepDecimal, ok);
}

QString ComaDecimal(const QString &texto)
{
    if (!texto.contains(QLatin1Char('.')))
        return texto;
    // The characters around the number keep dates, versions and codes as they are: 12.5 kg becomes
    // 12,5 kg, while 1.2.3, 01.02.2020 and v1.5 do not change.
    static const QRegularExpression numero(QStringLiteral("(?<![\\w.,/])(\\d+)\\.(\\d+)(?![\\d.,/])"));
    QString r = texto;
    r.replace(numero, QStringLiteral("\\1,\\2"));
    return r;
}
