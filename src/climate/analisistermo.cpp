/*
 * Judges a logger's readings against temperature and humidity thresholds. AnalizaLecturas walks
 * them once, in file order, turning each one's texts into an instant and two numbers. Two values
 * pass from reading to reading: the length of the current run and the instant it began. Each
 * reading gets its level and remark, and the entry of its date is updated in the same step.
 * Durations are differences from the run's start, so the readings should come in time order.
 */
#include "climate/analisistermo.h"

#include "core/numeros.h"
#include "platform/textoajeno.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kSeCumplen = QStringLiteral("se cumplen las condiciones");

// A run too long for MinutosAHoras is shown as 32767 hours 59 minutes, so the overflow does not
// break off the analysis.
QString duracion(int minutos)
{
    try {
        return MinutosAHoras(minutos, 2);
    } catch (const std::overflow_error &) {
        return MinutosAHoras(32767 * 60 + 59, 2);
    }
}

} // namespace

QString TextoCondiciones(const std::array<QString, 3> &Umbrales)
{
    return QStringLiteral("  Temp: ") + Umbrales[0] + QLatin1Char('-') + Umbrales[1]
           + QStringLiteral("ºC. Humedad > ") + Umbrales[2] + QStringLiteral(" %");
}

float NumeroLectura(const QString &Texto, bool ComaDecimal)
{
    QString t;
    for (const QChar c : Texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            t += c;
    qsizetype i = 0;
    QString numero;
    // The sign is rewritten as a plain "+" or "-", whichever minus character the text used, so
    // that toFloat accepts it.
    if (i < t.size() && (t[i] == QLatin1Char('+') || TextoAjeno::EsMenos(t[i]))) {
        numero += t[i] == QLatin1Char('+') ? QLatin1Char('+') : QLatin1Char('-');
        ++i;
    }
    bool digitos = false;
    // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        numero += t[i++];
        digitos = true;
    }
    // With ComaDecimal "12,5" gives 12.5; without it the scan stops at the comma and gives 12.
    if (i < t.size() && (t[i] == QLatin1Char('.') || (ComaDecimal && t[i] == QLatin1Char(',')))) {
        numero += QLatin1Char('.');
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            numero += t[i++];
            digitos = true;
        }
    }
    if (!digitos)
        return 0;
    if (numero.endsWith(QLatin1Char('.')))
        numero.chop(1);
    return numero.toFloat();
}

QDateTime InstanteLectura(const QString &Fecha, const QString &Hora)
{
    static const QRegularExpression dma(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    static const QRegularExpression hms(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    QDate d;
    if (const auto m = dma.match(Fecha); m.hasMatch()) {
        int anio = m.captured(3).toInt();
        // "29" becomes 2029 and "30" becomes 1930.
        if (m.captured(3).size() == 2)
            anio += anio < 30 ? 2000 : 1900;
        d = QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
    } else if (const auto m2 = iso.match(Fecha); m2.hasMatch()) {
        d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    }
    // The patterns only check the shape; a date such as 31/02/2020 is turned down here.
    if (!d.isValid())
        return QDateTime();
    QTime t(0, 0);
    if (!Hora.trimmed().isEmpty()) {
        const auto m = hms.match(Hora);
        if (!m.hasMatch())
            return QDateTime();
        t = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (!t.isValid())
            return QDateTime();
    }
    // Logger clocks keep local standard time: no daylight-saving leaps.
    return QDateTime(d, t, Qt::UTC);
}

QString TextoInstante(const QDateTime &Instante)
{
    if (Instante.time() == QTime(0, 0))
        return Instante.date().toString(QStringLiteral("dd/MM/yyyy"));
    return Instante.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

int MinutosEntre(const QDateTime &a, const QDateTime &b)
{
    const auto minuto = [](const QDateTime &x) {
        // Rounds down before 1970 too: second -1 falls in minute -1, where plain division would
        // give 0.
        const qint64 s = x.toSecsSinceEpoch();
        return s >= 0 ? s / 60 : -((-s + 59) / 60);
    };
    // Seconds are dropped from each instant before subtracting: 10:00:59 to 10:01:00 counts 1,
    // 10:00:00 to 10:00:59 counts 0.
    const qint64 m = minuto(b) - minuto(a);
    return int(std::clamp<qint64>(m, -1000000000, 1000000000));
}

bool AnalizaLecturas(const FicheroTermo &Fichero, const std::array<QString, 3> &Umbrales, AnalisisTermo &Resultado)
{
    // The thresholds are checked before Resultado is cleared, so a false return leaves the
    // caller's earlier result as it was.
    std::array<float, 3> u{};
    for (size_t k = 0; k < 3; ++k) {
        if (!EsNumerico(Umbrales[k]))
            return false;
        u[k] = float(NumeroDeTexto(Umbrales[k]));
    }
    const QString condiciones = TextoCondiciones(Umbrales);

    Resultado = AnalisisTermo();
    // Both lists get their full size here and are not resized in the loop, which keeps the
    // reference r and the pointer dia valid.
    Resultado.Lecturas.resize(Fichero.Lecturas.size());
    Resultado.Dias.resize(Fichero.Fechas.size());
    QHash<QString, qsizetype> indiceDia;
    for (qsizetype d = 0; d < Fichero.Fechas.size(); ++d)
        indiceDia.insert(Fichero.Fechas.at(d), d);
    int enRacha = 0;
    QDateTime inicio;
    for (qsizetype i = 0; i < Fichero.Lecturas.size(); ++i) {
        const LecturaTermo &l = Fichero.Lecturas.at(i);
        ResultadoLecturaTermo &r = Resultado.Lecturas[i];
        // A reading whose date is not in Fechas is still judged, but updates no date.
        const qsizetype d = indiceDia.value(l.Fecha, -1);
        ResultadoDiaTermo *dia = d >= 0 ? &Resultado.Dias[d] : nullptr;
        const QDateTime instante = InstanteLectura(l.Fecha, l.Hora);
        const float t = NumeroLectura(l.Temperatura, Fichero.ComaDecimal);
        const float h = NumeroLectura(l.Humedad, Fichero.ComaDecimal);
        const bool cumple = instante.isValid() && t > u[0] && t < u[1] && h > u[2];
        if (cumple) {
            if (enRacha == 0)
                inicio = instante;
            ++enRacha;
            // A run from 20:00 reaches 180 minutes at 23:00 and 600 at 06:00 the next day. The
            // first date keeps the best it had by its own last reading; the second gets level 3,
            // with an interval that starts the day before.
            const int minutos = MinutosEntre(inicio, instante);
            const QString texto = duracion(minutos);
            const bool larga = minutos >= kMinutosLargo;
            r.Nivel = larga ? SeCumplen10h : SeCumplen;
            r.Observaciones = enRacha == 1 ? QStringLiteral("inicio cond.: ") + kSeCumplen + condiciones
                                           : texto + QLatin1Char(' ') + kSeCumplen + condiciones;
            // A date of ten hours or more keeps what its last reading that
            // far into a run wrote; below that, its longest run.
            if (dia && (larga || dia->Nivel < SeCumplen || (dia->Nivel == SeCumplen && dia->Minutos < minutos))) {
                dia->Nivel = r.Nivel;
                dia->Minutos = minutos;
                dia->HorasMin = texto;
                dia->Intervalo = TextoInstante(inicio) + QStringLiteral(" a ") + TextoInstante(instante);
                dia->Condiciones = condiciones;
            }
        } else {
            enRacha = 0;
            r.Nivel = NoSeCumplen;
            if (!instante.isValid())
                r.Observaciones = QStringLiteral("Fecha u hora no válida");
            // Only lifts a date out of SinAnalizar; a level 2 or 3 reached earlier that day stays.
            if (dia && dia->Nivel < NoSeCumplen)
                dia->Nivel = NoSeCumplen;
        }
    }
    return true;
}
