/*
 * Converts between days of the year, "dd/mm" texts and weekdays. The day numbers rest on two
 * tables of a 365-day year, to which EsBisiesto adds a day from February on. Typed texts pass
 * through SeparaDiaMes, which only splits and rounds, and FechaADiaJul then adds the day to
 * DiasAcumMes of the month before. LeeFechaDMA and DiaSemana go through QDate instead, so
 * 29/02/1900 has a day number here but no weekday.
 */
#include "core/calendario.h"

#include "core/diascampania.h"
#include "constantes.h"
#include "core/numeros.h"
#include "platform/mensajes.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

constexpr short kDiasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Indexed by whole months gone by, so entry 0 serves January: 1 March is kAcumMes[2] + 1 = 60 in a
// common year.
constexpr short kAcumMes[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// A month of -11 to 24 brought into 1 to 12 (the year is not touched).
short mesEnAnio(short mes)
{
    if (mes < 1)
        mes = short(mes + 12);
    else if (mes > 12)
        mes = short(mes - 12);
    // One shift may not be enough: 25 becomes 13 and -12 becomes 0, both outside kDiasMes.
    if (mes < 1 || mes > 12)
        throw std::out_of_range("mes fuera de la tabla");
    return mes;
}

QString dosDigitos(short n)
{
    return RellenaCeros(n, 2);
}

} // namespace

short EsBisiesto(short anio)
{
    // 1111 leaves 3 when divided by 4, so it needs its own test.
    return (anio % 4 == 0 || anio == 1111) ? 1 : 0;
}

short DiasMes(short mes, short anio)
{
    const short m = mesEnAnio(mes);
    // The shifted month is tested, so month 14 is a February too, with the leap day of anio and
    // not of the next year.
    return short(kDiasMes[m - 1] + (m == 2 ? EsBisiesto(anio) : 0));
}

short DiasAcumMes(short mes, short anio)
{
    if (mes < 0 || mes > 12)
        throw std::out_of_range("mes fuera de la tabla");
    return short(kAcumMes[mes] + (mes >= 2 ? EsBisiesto(anio) : 0));
}

QString NombreMes(short mes, short letras)
{
    static const char *const nombres[12] = {"Enero", "Febrero", "Marzo", "Abril",
                                            "Mayo", "Junio", "Julio", "Agosto",
                                            "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    const QString nombre = QString::fromLatin1(nombres[mesEnAnio(mes) - 1]);
    return letras > 0 ? nombre.left(letras) : nombre;
}

QString FormatoDiaMes(short dia, short mes)
{
    return dosDigitos(dia) + QLatin1Char('/') + dosDigitos(mes);
}

QString DiaJulAFecha(short diaJul, short anio)
{
    for (short m = 1; m <= 12; ++m) {
        // The first month whose end reaches the day holds it. Day 60 of 2024 stops at February and
        // gives 60 - 31 = 29; in 2023 February ends at 59, so March gives day 1.
        if (DiasAcumMes(m, anio) >= diaJul)
            return FormatoDiaMes(short(diaJul - DiasAcumMes(short(m - 1), anio)), m);
    }
    return QString();
}

QString DiaJulAFechaAnio(short diaJul, short anio)
{
    // Tested first because DiaJulAFecha would return an empty text and leave only "/" and the
    // year.
    if (diaJul > DiasAcumMes(12, anio))
        throw std::out_of_range("día fuera del año");
    return DiaJulAFecha(diaJul, anio) + QLatin1Char('/') + QString::number(anio);
}

short SeparaDiaMes(const QString &texto, short &dia, short &mes, const QString &sepDecimal)
{
    if (texto.isEmpty())
        return 0;
    qsizetype p = 0;
    while (p < texto.size() && texto.at(p) >= QLatin1Char('0') && texto.at(p) <= QLatin1Char('9'))
        ++p;
    if (p == texto.size() || texto.size() < 3)
        return -1;
    const QString parteDia = texto.left(p);
    // The character at p is dropped whatever it is, so "5/3" and "5-3" read alike; a second
    // separator stays in the month part.
    const QString parteMes = texto.mid(p + 1);
    if (!EsNumerico(parteDia, sepDecimal) || !EsNumerico(parteMes, sepDecimal))
        return -1;
    const long long d = EnteroPar(NumeroDeTexto(parteDia, sepDecimal));
    const long long m = EnteroPar(NumeroDeTexto(parteMes, sepDecimal));
    // Values beyond 16 bits are no day or month of any table.
    if (d > 32767 || m > 32767 || m < -32768)
        return -1;
    dia = short(d);
    mes = short(m);
    return (dia != 0 && mes != 0) ? 1 : -1;
}

short SeparaDiaMes(const QString &texto, short &dia, short &mes)
{
    return SeparaDiaMes(texto, dia, mes, Globales::SepDecimal);
}

short FechaADiaJul(const QString &texto, short anio, const QString &campo,
                   const QString &sepDecimal)
{
    short dia = 0;
    short mes = 0;
    switch (SeparaDiaMes(texto, dia, mes, sepDecimal)) {
    case 1:
        if (mes > 13 || mes < 1)
            throw std::out_of_range("mes fuera de la tabla");
        // The day is not held to its month: 31/02 of 2023 gives 31 + 31 = 62, the same as 03/03.
        // Month 13 starts from 365 or 366.
        return short(DiasAcumMes(short(mes - 1), anio) + dia);
    case 0:
        if (!campo.isEmpty())
            Mensajes::MsgBox(QStringLiteral("INTRODUCIR FECHA ") + campo);
        return 0;
    default:
        if (!campo.isEmpty())
            Mensajes::MsgBox(QStringLiteral("FECHA ") + campo + QStringLiteral(" NO VALIDA"));
        return -1;
    }
}

short FechaADiaJul(const QString &texto, short anio, const QString &campo)
{
    return FechaADiaJul(texto, anio, campo, Globales::SepDecimal);
}

short DiaSemana(const QString &fecha, const QString &diaMes, short anio)
{
    const QString texto = fecha.isEmpty()
                              ? diaMes + QLatin1Char('/') + QString::number(anio)
                              : fecha;
    const QDate d = LeeFechaDMA(texto);
    return d.isValid() ? short(d.dayOfWeek()) : short(0);
}

QDate LeeFechaDMA(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})[/\\-. ](\\d{1,2})[/\\-. ](\\d{1,4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return QDate();
    const QString textoAnio = m.captured(3);
    int anio = textoAnio.toInt();
    if (textoAnio.size() <= 2)
        anio = Anio4(textoAnio.size() == 1 ? QLatin1Char('0') + textoAnio : textoAnio);
    else if (textoAnio.size() == 3)
        return QDate();
    // QDate itself turns 31/02 or month 13 into an invalid date, so the pattern above checks only
    // the form.
    return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}
