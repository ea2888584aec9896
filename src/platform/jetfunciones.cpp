/*
 * Gives a SQLite connection the functions, LIKE and text order of Jet SQL, so that queries can use
 * Jet's names and rules. Registra walks the table kFunciones and binds its entries by name and
 * argument count, then adds sum, avg and the collation. The functions behind the names read their
 * arguments through shared helpers (texto, numero, momento and the arg... family), and a value
 * that cannot be read ends in an SQL error or, in some of them, in a fallback. Dates come in as
 * text or as day numbers counted from 1899-12-30 and go out as ISO text.
 */
#include "jetfunciones.h"

#include "comparacionjet.h"
#include "windows1252.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

using namespace ComparacionJet;

// ---------------------------------------------------------------------------
// LIKE, shared by SQLite (UTF-8) and C++ callers (UTF-16).

inline bool mismaLetra(char32_t a, char32_t b)
{
    // Equal characters are settled without folding; otherwise two characters match when pliega
    // gives the same for both, which is also how clase compares single members.
    return a == b || pliega(a) == pliega(b);
}

// A class [..] after its "[": 2 when empty ("[]" matches nothing), 1 when
// `c` belongs to it, 0 when not, -1 when there is no closing "]". Moves p past "]".
template <class C>
int clase(C &p, bool hayCaracter, char32_t c)
{
    // Reads on a copy, so p stays where it was when no closing "]" turns up.
    C q = p;
    bool negada = false;
    if (!q.final()) {
        // A leading "!" negates the class. The look-ahead copy is kept only when the "!" is there,
        // so in "[abc]" the "a" is read again as a member.
        C r = q;
        if (r.lee() == '!') {
            negada = true;
            q = r;
        }
    }
    bool vacia = true;
    bool dentro = false;
    // With no character left in the text the class is still read to its end, because an empty "[]"
    // or a missing "]" must be told apart from a plain failure to match.
    const char32_t cp = hayCaracter ? pliega(c) : 0;
    for (;;) {
        if (q.final())
            return -1;
        const char32_t x = q.lee();
        if (x == ']')
            break;
        vacia = false;
        // Looks ahead for a range. In "[a-z]" both ends are taken and the loop goes on after "z";
        // in "[a-]" the character after the hyphen is "]", so "a" and "-" count as two single
        // members.
        C r = q;
        if (!r.final() && r.lee() == '-' && !r.final()) {
            C s = r;
            const char32_t y = s.lee();
            if (y != ']') {
                q = s;
                if (hayCaracter) {
                    // Range ends are compared by weight, not by code point, so a range follows the
                    // sort order of ComparacionJet. A range whose first end weighs more than its
                    // second holds nothing.
                    const std::uint32_t pc = peso(cp);
                    if (peso(pliega(x)) <= pc && pc <= peso(pliega(y)))
                        dentro = true;
                }
                continue;
            }
        }
        if (hayCaracter && pliega(x) == cp)
            dentro = true;
    }
    p = q;
    if (vacia && !negada)
        return 2;
    // A class stands for one character, so at the end of the text it cannot match, negated or not.
    if (!hayCaracter)
        return 0;
    return dentro != negada ? 1 : 0;
}

// Jet LIKE: * any run, ? one character, # one digit, [a-z] [!a-z] classes.
template <class C>
bool like(C p, C t, char32_t escape)
{
    // Where to resume after the last "*": the pattern just past it and the text position it has
    // reached. A later "*" overwrites them, which is enough because the earlier ones have already
    // matched with the least text.
    C pEstrella{};
    C tEstrella{};
    bool estrella = false;
    for (;;) {
        if (!p.final()) {
            C ps = p;
            const char32_t pc = ps.lee();
            if (pc == '*' && pc != escape) {
                p = ps;
                // A "*" that ends the pattern takes the rest of the text, even if that rest is
                // empty.
                if (p.final())
                    return true;
                pEstrella = p;
                tEstrella = t;
                estrella = true;
                continue;
            }
            bool coincide = false;
            if (pc == '[' && pc != escape) {
                C ts = t;
                // The class is tried even at the end of the text, since "[]" consumes nothing:
                // "abc[]" matches "abc".
                const bool hay = !t.final();
                const char32_t tc = hay ? ts.lee() : 0;
                C pc2 = ps;
                const int r = clase(pc2, hay, tc);
                if (r == 2) {
                    p = pc2;
                    continue;
                }
                if (r == 1) {
                    p = pc2;
                    t = ts;
                    continue;
                }
                if (r < 0 && hay && tc == '[') { // an unclosed "[" stands for itself
                    p = ps;
                    t = ts;
                    continue;
                }
            } else if (!t.final()) {
                C ts = t;
                const char32_t tc = ts.lee();
                // The escape character makes the next pattern character literal: with "!" as
                // escape, "!*" matches an asterisk. Such a "!" at the very end of the pattern
                // stands for itself.
                if (escape && pc == escape && !ps.final())
                    coincide = mismaLetra(ps.lee(), tc);
                else if (pc == '?')
                    coincide = true;
                else if (pc == '#')
                    coincide = tc >= '0' && tc <= '9';
                else
                    coincide = mismaLetra(pc, tc);
                if (coincide) {
                    p = ps;
                    t = ts;
                    continue;
                }
            }
        } else if (t.final()) {
            return true;
        }
        // A mismatch goes back to the last "*" and lets it swallow one character more. Pattern
        // "a*bc" on "abxbc" first fails at "x", then retries from "x" and from the second "b",
        // where it matches. With no "*" seen, or no text left to swallow, the match fails.
        if (!estrella || tEstrella.final())
            return false;
        tEstrella.lee();
        t = tEstrella;
        p = pEstrella;
    }
}

// ---------------------------------------------------------------------------
// Values.

const char *const kTiposNoCoinciden = "Tipos de datos no coinciden en la expresión de criterios.";
const char *const kArgumentoNoValido = "Llamada a procedimiento o argumento no válido.";
const char *const kDesbordamiento = "Desbordamiento.";

bool esNulo(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// A number as Jet writes it in text: up to 15 significant digits, "." decimal.
QString textoNumero(double d)
{
    // Positive and negative zero both give "0".
    if (d == 0)
        return QStringLiteral("0");
    // Large values come out with an exponent, 1e20 as "1E+20", and 0.1 + 0.2 gives "0.3" because
    // digits beyond the fifteenth are rounded away.
    QString s = QString::number(d, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0)
        s[e] = QLatin1Char('E');
    return s;
}

// Gives the text form of a SQL value that the other functions work on. A whole REAL loses its
// decimals, 5.0 giving "5". Null gives an empty string, so callers that must tell Null from ""
// test with esNulo first.
QString texto(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return textoNumero(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

void resultaTexto(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because u is gone when this function
    // returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

bool esDigito(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Reads "&H" or "&O" followed by digits, in either letter case: "&H1F" gives 31 and "&o17" gives
// 15. At least one digit is required, hence the minimum size of 3.
bool hexadecimal(QStringView v, double &x)
{
    if (v.size() < 3 || v[0] != QLatin1Char('&'))
        return false;
    const QChar k = v[1].toUpper();
    const int base = k == QLatin1Char('H') ? 16 : (k == QLatin1Char('O') ? 8 : 0);
    if (!base)
        return false;
    bool ok = false;
    const qlonglong n = v.mid(2).toLongLong(&ok, base);
    if (!ok)
        return false;
    x = double(n);
    return true;
}

// Text read as a number: "." decimal point, or a lone "," where no "." is.
bool aNumero(QStringView v, double &x)
{
    // "12,5" has a lone comma and reads as 12.5. "1.234,5" has both signs and "1,2,3" has several
    // commas, so neither is rewritten and both are refused. Hexadecimal and octal forms are tried
    // first.
    v = v.trimmed();
    if (v.isEmpty())
        return false;
    if (hexadecimal(v, x))
        return true;
    bool ok = false;
    if (v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('.')) && v.count(QLatin1Char(',')) == 1) {
        QString t = v.toString();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        x = t.toDouble(&ok);
    } else {
        x = v.toDouble(&ok);
    }
    // Qt's parser takes "inf" and "nan" as numbers; they are turned away here so that no
    // arithmetic starts from them.
    return ok && std::isfinite(x);
}

// Numbers pass as they are and text goes through aNumero; Null and blobs give false and leave x
// untouched.
bool numero(sqlite3_value *v, double &x)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        x = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        return aNumero(texto(v), x);
    default:
        return false;
    }
}

// What does not read as a number counts as false, Null included. The text "0,0" is false and "2"
// is true.
bool verdad(sqlite3_value *v)
{
    double x = 0;
    return numero(v, x) && x != 0;
}

// VB's Val: the number at the start of the text, blanks skipped anywhere.
// A decimal comma followed by a digit reads as the decimal point, as the
// program keeps numbers as text in the user's format ("12,5").
double val(const QString &s)
{
    // Blanks are dropped before parsing, so "1 2,5 kg" becomes "12,5kg" and gives 12.5.
    QString limpio;
    limpio.reserve(s.size());
    for (QChar c : s) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            limpio += c;
    }
    double x = 0;
    if (limpio.startsWith(QLatin1Char('&'))) {
        const bool hex = limpio.size() > 1 && limpio[1].toUpper() == QLatin1Char('H');
        // Takes the digits valid for the base, stops at the first other character and lets
        // hexadecimal read that prefix: "&H1Fxyz" gives 31.
        qsizetype f = 2;
        while (f < limpio.size()) {
            const char16_t c = limpio[f].toLower().unicode();
            const bool vale = hex ? ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) : (c >= '0' && c <= '7');
            if (!vale)
                break;
            ++f;
        }
        return hexadecimal(QStringView(limpio).left(f), x) ? x : 0;
    }
    qsizetype i = 0;
    const qsizetype n = limpio.size();
    if (i < n && (limpio[i] == QLatin1Char('+') || limpio[i] == QLatin1Char('-')))
        ++i;
    // Marks the first place after the sign; the check below compares i with it to tell whether a
    // digit was read.
    const qsizetype digitos = i;
    while (i < n && esDigito(limpio[i]))
        ++i;
    // A point may start the decimals with no digit before it, but a comma needs a digit on both
    // sides: ".5" gives 0.5, while "3,x" stops at 3 and ",5" gives 0.
    if (i < n && (limpio[i] == QLatin1Char('.')
                  || (limpio[i] == QLatin1Char(',') && i > digitos && i + 1 < n && esDigito(limpio[i + 1])))) {
        limpio[i] = QLatin1Char('.');
        ++i;
        while (i < n && esDigito(limpio[i]))
            ++i;
    }
    // Nothing was read, or just a point: "abc" and "-." both give 0.
    if (i == digitos || (i == digitos + 1 && limpio[digitos] == QLatin1Char('.')))
        return 0;
    // An exponent is taken only when digits follow its letter, and "D" counts as "E": "1.5D2"
    // gives 150, while "5 euros" stops at 5.
    if (i < n && (limpio[i].toUpper() == QLatin1Char('E') || limpio[i].toUpper() == QLatin1Char('D'))) {
        qsizetype e = i + 1;
        if (e < n && (limpio[e] == QLatin1Char('+') || limpio[e] == QLatin1Char('-')))
            ++e;
        if (e < n && esDigito(limpio[e])) {
            limpio[i] = QLatin1Char('E');
            i = e;
            while (i < n && esDigito(limpio[i]))
                ++i;
        }
    }
    return QStringView(limpio).left(i).toDouble();
}

// Half to the even neighbour, with a margin for binary fractions (0.125 * 100).
double redondeoPar(double y)
{
    // 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, since floor takes -2.5 to -3, which is odd.
    // Values away from the half go to the nearest whole number.
    const double piso = std::floor(y);
    const double resto = y - piso;
    if (std::fabs(resto - 0.5) < 1e-9)
        return std::fmod(piso, 2.0) == 0 ? piso : piso + 1;
    return std::floor(y + 0.5);
}

// Half away from zero, as Format rounds.
double redondeoArriba(double y)
{
    // Works on magnitudes: formateaNumero passes the absolute value and writes the sign itself, so
    // -2.5 with the format "0" shows as -3.
    const double piso = std::floor(y);
    return (y - piso >= 0.5 - 1e-9) ? piso + 1 : piso;
}

// ---------------------------------------------------------------------------
// Dates. A moment is a day and the seconds into it.

struct Momento {
    QDate fecha;
    // Seconds since midnight, 0 to 86399 in the moments that the readers here build.
    int segundos = 0;
};

// The day whose serial number is 0. Times without a date are placed on it, and momentoDeSerie,
// serie and fDateDiff count from it.
const QDate &diaCero()
{
    static const QDate d(1899, 12, 30);
    return d;
}

// Reads up to nine digits from i, moving i past them, and returns how many it read, 0 when there
// is none. Nine digits still fit in an int, so valor cannot overflow. The count lets callers tell
// "24" from "0024".
int leeEntero(QStringView v, qsizetype &i, int &valor)
{
    int n = 0;
    valor = 0;
    while (i < v.size() && esDigito(v[i]) && n < 9) {
        valor = valor * 10 + (v[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n;
}

// The century depends on how the year was written as well as on its value: "29" gives 2029 and
// "30" gives 1930, but "0029" stays year 29.
int anioDosCifras(int y, int digitos)
{
    if (digitos <= 2)
        return y + (y < 30 ? 2000 : 1900);
    return y;
}

// "YYYY-MM-DD[ HH:MM[:SS]]", "dd/mm/yyyy[ hh:mm[:ss]]" or a time alone.
bool leeMomento(QStringView v, Momento &m)
{
    v = v.trimmed();
    qsizetype i = 0;
    int a = 0;
    const int da = leeEntero(v, i, a);
    if (da == 0)
        return false;
    // A number followed by ":" opens a time, so the scan restarts at 0 to read it as the hour, on
    // day zero. Otherwise the number opens a date.
    if (i < v.size() && v[i] == QLatin1Char(':')) {
        m.fecha = diaCero();
        i = 0;
    } else {
        if (i >= v.size())
            return false;
        // The first separator must come back between the second and third numbers: "5/3/24" is
        // read and "5/3-24" is refused.
        const QChar sep = v[i];
        if (sep != QLatin1Char('/') && sep != QLatin1Char('-') && sep != QLatin1Char('.'))
            return false;
        ++i;
        int b = 0, c = 0;
        if (leeEntero(v, i, b) == 0 || i >= v.size() || v[i] != sep)
            return false;
        ++i;
        const int dc = leeEntero(v, i, c);
        if (dc == 0)
            return false;
        // Four digits in front mean year, month, day; another length means day, month, year.
        // "2024-03-05" and "5/3/24" are the same day. QDate then refuses days such as 31 February.
        m.fecha = da == 4 ? QDate(a, b, c) : QDate(anioDosCifras(c, dc), b, a);
        if (!m.fecha.isValid())
            return false;
        if (i < v.size() && (v[i] == QLatin1Char('T') || v[i] == QLatin1Char(' ')))
            ++i;
        while (i < v.size() && v[i] == QLatin1Char(' '))
            ++i;
    }
    m.segundos = 0;
    // A date with nothing after it is midnight. What does follow must be a complete time, so
    // trailing text makes the whole value unreadable.
    if (i >= v.size())
        return true;
    int h = 0, mi = 0, s = 0;
    if (leeEntero(v, i, h) == 0 || i >= v.size() || v[i] != QLatin1Char(':'))
        return false;
    ++i;
    if (leeEntero(v, i, mi) == 0)
        return false;
    if (i < v.size() && v[i] == QLatin1Char(':')) {
        ++i;
        if (leeEntero(v, i, s) == 0)
            return false;
        // Fractions of a second are skipped, as Momento holds whole seconds.
        if (i < v.size() && v[i] == QLatin1Char('.')) {
            ++i;
            while (i < v.size() && esDigito(v[i]))
                ++i;
        }
    }
    const QStringView resto = v.mid(i).trimmed();
    if (!resto.isEmpty()) {
        const bool pm = resto.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        const bool am = resto.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
        // With AM or PM the hour must be 1 to 12. "12:05 AM" becomes 00:05, "12:05 PM" stays as it
        // is and "1:05 PM" becomes 13:05.
        if ((!pm && !am) || h < 1 || h > 12)
            return false;
        if (am && h == 12)
            h = 0;
        if (pm && h < 12)
            h += 12;
    }
    if (h > 23 || mi > 59 || s > 59)
        return false;
    m.segundos = h * 3600 + mi * 60 + s;
    return true;
}

bool momentoDeSerie(double x, Momento &m)
{
    // The limit is about 8200 years either side of day zero; larger values are refused rather than
    // turned into a date.
    if (!std::isfinite(x) || std::fabs(x) > 3e6)
        return false;
    // 45000.5 splits into day 45000, which is 2023-03-15, and 43200 seconds, which is noon. serie
    // does the reverse.
    const double dias = std::floor(x);
    long long seg = std::llround((x - dias) * 86400.0);
    qint64 d = qint64(dias);
    // Rounding to the second can fill the day: 1.999999 leaves 86399.9 seconds, which round to
    // 86400 and become midnight of day 2.
    if (seg >= 86400) {
        seg -= 86400;
        ++d;
    }
    m.fecha = diaCero().addDays(d);
    m.segundos = int(seg);
    return m.fecha.isValid();
}

// The common way in for date arguments: numbers are taken as serial days, text as a written date
// or time. False for Null and for text that leeMomento refuses.
bool momento(sqlite3_value *v, Momento &m)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return momentoDeSerie(sqlite3_value_double(v), m);
    case SQLITE_TEXT:
        return leeMomento(texto(v), m);
    default:
        return false;
    }
}

// Zero padding makes the order of the texts the order of the dates for four-digit years.
QString isoFecha(const QDate &d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// The time is left out at midnight unless siempreHora asks for it, so a plain date stays
// "2024-03-05". fNow asks for it, to give the same shape at midnight as at other hours.
QString iso(const Momento &m, bool siempreHora = false)
{
    QString r = isoFecha(m.fecha);
    if (m.segundos != 0 || siempreHora)
        r += QStringLiteral(" %1:%2:%3")
                 .arg(m.segundos / 3600, 2, 10, QLatin1Char('0'))
                 .arg(m.segundos / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(m.segundos % 60, 2, 10, QLatin1Char('0'));
    return r;
}

void suma(Momento &m, qint64 segundos)
{
    // Division cuts towards zero, so a negative remainder is brought back into the day: midnight
    // minus 3600 seconds gives 82800, which is 23:00, with one day less.
    qint64 total = qint64(m.segundos) + segundos;
    qint64 dias = total / 86400;
    total %= 86400;
    if (total < 0) {
        total += 86400;
        --dias;
    }
    m.fecha = m.fecha.addDays(dias);
    m.segundos = int(total);
}

// Weekday counted from the given first day (1 Sunday … 7 Saturday; 0 the
// system's, Monday in Spain).
int diaSemana(const QDate &d, int primero)
{
    if (primero == 0)
        primero = 2;
    // Qt numbers Monday 1 to Sunday 7, and the remainder makes Sunday 0. With Monday as first day
    // (2), a Sunday gives (0 - 1) mod 7 = 6 and so 7, the last day of the week. The added 7 keeps
    // the remainder from being negative.
    const int domingoCero = d.dayOfWeek() % 7;
    return ((domingoCero - (primero - 1)) % 7 + 7) % 7 + 1;
}

// ---------------------------------------------------------------------------
// Format.

bool esFormatoFecha(const QString &f)
{
    // One date letter outside quotes and not behind a backslash is enough: "dd/mm" is a date
    // format, while "0.00" and "0 \d" are not.
    bool comillas = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
            continue;
        }
        if (comillas)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        switch (c.toLower().unicode()) {
        case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q':
            return true;
        default:
            break;
        }
    }
    return false;
}

// The format is compared in lower case, so c must come in lower case; "DDdd" counts as four.
int repeticiones(const QString &f, qsizetype i, QChar c)
{
    int n = 0;
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

QString formateaFecha(const Momento &m, const QString &f)
{
    const QLocale loc;
    const QDate &d = m.fecha;
    const int h = m.segundos / 3600;
    const int mi = m.segundos / 60 % 60;
    const int s = m.segundos % 60;
    // 12-hour clock when the format carries an AM/PM marker.
    const bool doce = f.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                      || f.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    // Hours 0 and 12 both show as 12 on the 12-hour clock.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    auto dos = [](int x) { return QStringLiteral("%1").arg(x, 2, 10, QLatin1Char('0')); };
    QString r;
    // Set by an hour code and kept through ":" and blanks; it makes "mm" mean minutes in "hh:mm"
    // and the month in "dd/mm".
    bool trasHora = false;
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        const QChar l = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype e = f.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote runs to the end of the format.
            const qsizetype fin = e < 0 ? f.size() : e;
            r += QStringView(f).mid(i + 1, fin - i - 1);
            i = fin + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size())
                r += f[i + 1];
            i += 2;
            continue;
        }
        // The markers are matched before the single letters; otherwise the "M" of "AM/PM" would be
        // taken for a month. The case of the first letter sets the case of the output.
        if (f.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool may = c.isUpper();
            r += h < 12 ? (may ? QStringLiteral("AM") : QStringLiteral("am")) : (may ? QStringLiteral("PM") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (f.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool may = c.isUpper();
            r += h < 12 ? (may ? QStringLiteral("A") : QStringLiteral("a")) : (may ? QStringLiteral("P") : QStringLiteral("p"));
            i += 3;
            continue;
        }
        const int n = repeticiones(f, i, l);
        bool hora = false;
        switch (l.unicode()) {
        case 'd':
            // The length of the run picks the form. For 5 March 2024, "d" gives 5 and "dd" gives
            // 05, three or four letters give the day's name in the default locale, and five or
            // more give 05/03/2024.
            if (n >= 5)
                r += QStringLiteral("%1/%2/%3").arg(dos(d.day()), dos(d.month())).arg(d.year(), 4, 10, QLatin1Char('0'));
            else if (n == 4)
                r += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                r += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 2)
                r += dos(d.day());
            else
                r += QString::number(d.day());
            i += n;
            break;
        case 'm':
            // Right after an hour, one or two letters are minutes; three or more still name the
            // month.
            if (trasHora && n <= 2) {
                r += n == 2 ? dos(mi) : QString::number(mi);
            } else if (n >= 4) {
                r += loc.monthName(d.month(), QLocale::LongFormat);
            } else if (n == 3) {
                r += loc.monthName(d.month(), QLocale::ShortFormat);
            } else {
                r += n == 2 ? dos(d.month()) : QString::number(d.month());
            }
            i += n;
            break;
        case 'y':
            // Letters are taken four, two or one at a time. A single "y" is the day of the year,
            // so 1 February gives 32.
            if (n >= 4)
                r += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            else if (n >= 2)
                r += dos(d.year() % 100);
            else
                r += QString::number(d.dayOfYear());
            i += n >= 4 ? 4 : (n >= 2 ? 2 : 1);
            break;
        case 'h': {
            const int x = doce ? h12 : h;
            r += n >= 2 ? dos(x) : QString::number(x);
            i += n >= 2 ? 2 : 1;
            hora = true;
            break;
        }
        case 'n':
            r += n >= 2 ? dos(mi) : QString::number(mi);
            i += n >= 2 ? 2 : 1;
            break;
        case 's':
            r += n >= 2 ? dos(s) : QString::number(s);
            i += n >= 2 ? 2 : 1;
            break;
        case 'w':
            if (n >= 2) {
                // Week 1 holds 1 January and weeks start on Sunday. In 2024 that day is a Monday,
                // so desfase is 1: 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday the 7th gives
                // (6 + 1) / 7 + 1 = 2.
                const QDate primero(d.year(), 1, 1);
                const int desfase = diaSemana(primero, 1) - 1;
                r += QString::number((d.dayOfYear() - 1 + desfase) / 7 + 1);
                i += 2;
            } else {
                r += QString::number(diaSemana(d, 1));
                i += 1;
            }
            break;
        case 'q':
            r += QString::number((d.month() - 1) / 3 + 1);
            i += 1;
            break;
        default:
            r += c;
            i += 1;
            break;
        }
        if (hora)
            trasHora = true;
        else if (l != QLatin1Char(':') && l != QLatin1Char(' '))
            trasHora = false;
    }
    return r;
}

// Cuts a number format at the semicolons that are neither quoted nor escaped. Quotes and
// backslashes stay in the pieces because formateaNumero reads them again. At least one piece comes
// back, an empty one for an empty format.
QStringList secciones(const QString &f)
{
    QStringList r;
    QString actual;
    bool comillas = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        if (!comillas && c == QLatin1Char('\\') && i + 1 < f.size()) {
            actual += c;
            actual += f[++i];
            continue;
        }
        if (!comillas && c == QLatin1Char(';')) {
            r << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    r << actual;
    return r;
}

// Works in three passes: it chooses the section, breaks it into pieces while counting
// placeholders, then rounds the magnitude to a string of digits and lays these over the pieces.
QString formateaNumero(double x, const QString &formato)
{
    const QStringList sec = secciones(formato);
    QString f = sec.value(0);
    bool signo = x < 0;
    // The second section writes its own sign, as in "0;(0)", where -5 gives "(5)". When that
    // section is missing or empty the first one is used and a minus goes in front.
    if (x < 0 && sec.size() > 1 && !sec[1].isEmpty()) {
        f = sec[1];
        signo = false;
    } else if (x == 0 && sec.size() > 2 && !sec[2].isEmpty()) {
        f = sec[2];
    }

    enum Clase { Cero, Almohadilla, Punto, Literal };
    struct Pieza {
        Clase clase;
        QString texto;
    };
    std::vector<Pieza> piezas;
    bool agrupa = false;
    bool porcentaje = false;
    bool punto = false;
    int enteros = 0;
    int decimales = 0;
    int minEnteros = -1;  // placeholders from the first integer "0"
    int minDecimales = 0; // up to the last decimal "0"
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            const qsizetype e = f.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype fin = e < 0 ? f.size() : e;
            piezas.push_back({Literal, f.mid(i + 1, fin - i - 1)});
            i = fin;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size())
                piezas.push_back({Literal, QString(f[++i])});
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool cero = c == QLatin1Char('0');
            if (punto) {
                ++decimales;
                if (cero)
                    minDecimales = decimales;
            } else {
                // Inside the loop this holds how many placeholders stand before the first "0";
                // afterwards it becomes the least number of integer digits. "#,##0" has four
                // placeholders, three of them before the "0", so 4 - 3 = 1.
                if (cero && minEnteros < 0)
                    minEnteros = enteros;
                ++enteros;
            }
            piezas.push_back({cero ? Cero : Almohadilla, {}});
        } else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            piezas.push_back({Punto, {}});
        } else if (c == QLatin1Char(',') && !punto) {
            // A comma after an integer placeholder turns on grouping wherever it stands, and is
            // not written itself.
            agrupa = enteros > 0;
        } else {
            if (c == QLatin1Char('%'))
                porcentaje = true;
            piezas.push_back({Literal, QString(c)});
        }
    }
    minEnteros = minEnteros < 0 ? 0 : enteros - minEnteros;

    // The digits come from one whole number: 1234.5 with "#,##0.00" is scaled by 100 to 123450 and
    // cut into "1234" and "50". A percent sign multiplies by 100 first, so 0.125 with "0.00%"
    // gives "12" and "50".
    double a = std::fabs(x) * (porcentaje ? 100.0 : 1.0);
    const double escala = std::pow(10.0, decimales);
    const double redondeado = redondeoArriba(a * escala);
    QString cifras = QString::number(redondeado, 'f', 0);
    // Pads so that a digit is left before the decimals: 0.05 with two decimals gives "5", then
    // "005", cut into "0" and "05".
    while (cifras.size() <= decimales)
        cifras.prepend(QLatin1Char('0'));
    QString parteEntera = cifras.left(cifras.size() - decimales);
    QString parteDecimal = cifras.right(decimales);
    // A value that rounds to zero loses its minus: -0.001 with "0.00" shows no sign.
    if (redondeado == 0)
        signo = false;
    // Zeros in front go away and come back only as far as "0" placeholders ask: 0.5 shows nothing
    // before the point with "#.0" and a 0 with "0.0".
    while (parteEntera.startsWith(QLatin1Char('0')))
        parteEntera.remove(0, 1);
    while (parteEntera.size() < minEnteros)
        parteEntera.prepend(QLatin1Char('0'));
    // Decimals asked for with "#" disappear when they end in zeros: 2.5 with "0.0##" keeps one
    // decimal.
    while (parteDecimal.size() > minDecimales && parteDecimal.endsWith(QLatin1Char('0')))
        parteDecimal.chop(1);

    const QLocale loc;
    if (agrupa) {
        // The digits are grouped in threes from the right, with the separator of the default
        // locale: "1234567" gets one before index 1 and one before index 4.
        QString g;
        const QString sep = loc.groupSeparator();
        for (qsizetype i = 0; i < parteEntera.size(); ++i) {
            if (i > 0 && (parteEntera.size() - i) % 3 == 0)
                g += sep;
            g += parteEntera[i];
        }
        parteEntera = g;
    }

    // Integer digits fill the placeholders from the right; the leftmost takes
    // what is left over. With grouping they all go to the first placeholder.
    std::vector<QString> enPosicion(enteros);
    if (agrupa) {
        if (enteros > 0)
            enPosicion[0] = parteEntera;
    } else {
        // 123 with "00-00" was padded to "0123", and its digits go one to a placeholder, giving
        // "01-23". With 12345 the last three placeholders take 3, 4 and 5 and the first takes the
        // remaining "12", giving "123-45".
        qsizetype resto = parteEntera.size();
        for (int k = enteros - 1; k >= 0; --k) {
            if (k == 0) {
                enPosicion[k] = parteEntera.left(resto);
            } else if (resto > 0) {
                enPosicion[k] = parteEntera.mid(resto - 1, 1);
                --resto;
            }
        }
    }
    QString r;
    if (signo)
        r += QLatin1Char('-');
    int ent = 0;
    int dec = 0;
    bool tras = false;
    for (const Pieza &p : piezas) {
        switch (p.clase) {
        case Cero:
        case Almohadilla:
            if (!tras) {
                r += enPosicion[ent++];
            } else {
                // Placeholders beyond the decimals that were kept write nothing.
                if (dec < parteDecimal.size())
                    r += parteDecimal[dec];
                ++dec;
            }
            break;
        case Punto:
            tras = true;
            r += loc.decimalPoint();
            break;
        case Literal:
            r += p.texto;
            break;
        }
    }
    if (enteros == 0 && !parteEntera.isEmpty() && parteEntera != QLatin1String("0")) {
        // "#" placeholders missing before the point: the digits still show.
        const qsizetype at = r.indexOf(loc.decimalPoint());
        r.insert(at < 0 ? r.size() : at, parteEntera);
    }
    return r;
}

// Swaps a known format name, in upper or lower case, for its codes; other text passes through. It
// must run before esFormatoFecha, which would take the "n" in "Percent" for a date letter.
QString formatoConNombre(const QString &f)
{
    static const struct {
        const char *nombre;
        const char *formato;
    } nombres[] = {
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Short Date", "dd/mm/yyyy"},
        {"Long Time", "hh:nn:ss"},
        {"Short Time", "hh:nn"},
    };
    for (const auto &n : nombres) {
        if (f.compare(QLatin1String(n.nombre), Qt::CaseInsensitive) == 0)
            return QLatin1String(n.formato);
    }
    return f;
}

// ---------------------------------------------------------------------------
// SQL functions.

#define NULO_SI_NULO(i)                   \
    if (esNulo(argv[i])) {                \
        sqlite3_result_null(ctx);         \
        return;                           \
    }

// Sets the error in ctx itself, so on false the caller has just to return. argEntero and
// argMomento work the same way.
bool argNumero(sqlite3_context *ctx, sqlite3_value *v, double &x)
{
    if (!numero(v, x)) {
        sqlite3_result_error(ctx, kTiposNoCoinciden, -1);
        return false;
    }
    return true;
}

bool argEntero(sqlite3_context *ctx, sqlite3_value *v, qint64 &n)
{
    double x = 0;
    if (!argNumero(ctx, v, x))
        return false;
    // Whole-number arguments round half to even: 2.5 becomes 2 and 3.5 becomes 4. The bound of
    // 9e15 lies below 2 to the 53rd, so the double still holds the whole number exactly and the
    // cast fits.
    const double r = redondeoPar(x);
    if (std::fabs(r) > 9.0e15) {
        sqlite3_result_error(ctx, kDesbordamiento, -1);
        return false;
    }
    n = qint64(r);
    return true;
}

void fIIf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A Null or unreadable condition picks the third argument. SQLite has worked out both branches
    // before this runs, so an error in the unused one still stops the statement.
    sqlite3_result_value(ctx, verdad(argv[0]) ? argv[1] : argv[2]);
}

void fNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A Null with no second argument becomes an empty text, not 0.
    if (!esNulo(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    sqlite3_result_double(ctx, val(texto(argv[0])));
}

void fMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    qint64 inicio = 0;
    if (!argEntero(ctx, argv[1], inicio))
        return;
    if (inicio < 1) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    // -1 stands for no length given and means up to the end. A negative length passed in is an
    // error, so the two cannot be confused.
    qint64 largo = -1;
    if (argc > 2) {
        NULO_SI_NULO(2)
        if (!argEntero(ctx, argv[2], largo))
            return;
        if (largo < 0) {
            sqlite3_result_error(ctx, kArgumentoNoValido, -1);
            return;
        }
    }
    // Positions count from 1, in UTF-16 units: Mid('abcd', 2, 2) gives "bc". A start past the end
    // gives an empty text, not an error.
    const QString s = texto(argv[0]);
    resultaTexto(ctx, inicio > s.size() ? QString() : s.mid(inicio - 1, largo < 0 ? -1 : largo));
}

// Serves JetLeft and JetRight. A count larger than the text gives the whole text, 0 gives an empty
// one and a negative count is an error.
void fIzquierdaDerecha(sqlite3_context *ctx, sqlite3_value **argv, bool izquierda)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    qint64 n = 0;
    if (!argEntero(ctx, argv[1], n))
        return;
    if (n < 0) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    const QString s = texto(argv[0]);
    resultaTexto(ctx, izquierda ? s.left(n) : s.right(n));
}

void fLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    fIzquierdaDerecha(ctx, argv, true);
}

void fRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    fIzquierdaDerecha(ctx, argv, false);
}

void fLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    sqlite3_result_int64(ctx, texto(argv[0]).size());
}

void fUCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    resultaTexto(ctx, texto(argv[0]).toUpper());
}

void fLCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    resultaTexto(ctx, texto(argv[0]).toLower());
}

// Shared by the three trimming functions. Just the blank character is cut; tabs and line breaks
// stay. A text of blanks alone ends with a equal to b and gives "".
void recorta(sqlite3_context *ctx, sqlite3_value **argv, bool izquierda, bool derecha)
{
    NULO_SI_NULO(0)
    const QString s = texto(argv[0]);
    qsizetype a = 0;
    qsizetype b = s.size();
    if (izquierda)
        while (a < b && s[a] == QLatin1Char(' '))
            ++a;
    if (derecha)
        while (b > a && s[b - 1] == QLatin1Char(' '))
            --b;
    resultaTexto(ctx, s.mid(a, b - a));
}

void fTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    recorta(ctx, argv, true, true);
}

void fLTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    recorta(ctx, argv, true, false);
}

void fRTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    recorta(ctx, argv, false, true);
}

// Reads the optional comparison argument at position indice. 0 asks for a case-sensitive search; a
// missing, Null, unreadable or other value leaves case aside.
Qt::CaseSensitivity comparacion(int argc, sqlite3_value **argv, int indice)
{
    if (argc > indice && !esNulo(argv[indice])) {
        double x = 1;
        if (numero(argv[indice], x) && x == 0)
            return Qt::CaseSensitive;
    }
    return Qt::CaseInsensitive;
}

void fInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    qint64 inicio = 1;
    int i = 0;
    // With three or more arguments the first is the start, and the texts move one place on:
    // InStr(3, 'abcabc', 'b') looks from the third character and gives 5. The comparison mode is
    // therefore read only as a fourth argument.
    if (argc >= 3) {
        NULO_SI_NULO(0)
        if (!argEntero(ctx, argv[0], inicio))
            return;
        if (inicio < 1) {
            sqlite3_result_error(ctx, kArgumentoNoValido, -1);
            return;
        }
        i = 1;
    }
    NULO_SI_NULO(i)
    NULO_SI_NULO(i + 1)
    const QString s1 = texto(argv[i]);
    const QString s2 = texto(argv[i + 1]);
    if (inicio > s1.size()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // An empty search text is found at once, where the search starts. The test above comes first,
    // so inside an empty text the answer is 0.
    if (s2.isEmpty()) {
        sqlite3_result_int64(ctx, inicio);
        return;
    }
    // indexOf counts from 0 and gives -1 when nothing is found, so adding 1 yields the position or
    // 0.
    sqlite3_result_int64(ctx, s1.indexOf(s2, inicio - 1, comparacion(argc, argv, 3)) + 1);
}

void fReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    NULO_SI_NULO(2)
    qint64 inicio = 1;
    qint64 cuenta = -1;
    if (argc > 3 && !esNulo(argv[3]) && !argEntero(ctx, argv[3], inicio))
        return;
    if (argc > 4 && !esNulo(argv[4]) && !argEntero(ctx, argv[4], cuenta))
        return;
    if (inicio < 1) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    const Qt::CaseSensitivity cs = comparacion(argc, argv, 5);
    // The result begins at inicio: the text before it is dropped, not copied. Replace('abcabc',
    // 'b', 'x', 4) gives "axc".
    QString s = texto(argv[0]).mid(inicio - 1);
    const QString buscado = texto(argv[1]);
    const QString nuevo = texto(argv[2]);
    if (!buscado.isEmpty()) {
        qsizetype pos = 0;
        // cuenta counts down to 0; at its default of -1 the loop runs until no match is left.
        // Moving pos past the new text keeps that text from being searched, so replacing "a" with
        // "aa" comes to an end.
        while (cuenta != 0) {
            pos = s.indexOf(buscado, pos, cs);
            if (pos < 0)
                break;
            s.replace(pos, buscado.size(), nuevo);
            pos += nuevo.size();
            if (cuenta > 0)
                --cuenta;
        }
    }
    resultaTexto(ctx, s);
}

void fSpace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    qint64 n = 0;
    if (!argEntero(ctx, argv[0], n))
        return;
    // The ceiling of a million characters keeps one call from building a huge text; fString has
    // the same one.
    if (n < 0 || n > 1000000) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    resultaTexto(ctx, QString(n, QLatin1Char(' ')));
}

void fString(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    qint64 n = 0;
    if (!argEntero(ctx, argv[0], n))
        return;
    QString c;
    const int tipo = sqlite3_value_type(argv[1]);
    if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) {
        // A number is taken as a character code and wrapped at 256, so 321 gives "A" just as 65
        // does. A text gives its first character, and an empty one is refused below.
        c = Windows1252::Caracter(static_cast<unsigned char>(sqlite3_value_int64(argv[1]) % 256));
    } else {
        c = texto(argv[1]).left(1);
    }
    if (n < 0 || n > 1000000 || c.isEmpty()) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    resultaTexto(ctx, c.repeated(n));
}

void fChr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    qint64 n = 0;
    if (!argEntero(ctx, argv[0], n))
        return;
    if (n < 0 || n > 255) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    resultaTexto(ctx, QString(Windows1252::Caracter(static_cast<unsigned char>(n))));
}

void fAsc(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    const QString s = texto(argv[0]);
    if (s.isEmpty()) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    // Looks at the first character alone; one with no byte in Windows-1252 gives 63, the code of
    // "?".
    const int b = Windows1252::Byte(s[0]);
    sqlite3_result_int(ctx, b < 0 ? '?' : b);
}

void fStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    double x = 0;
    if (!argNumero(ctx, argv[0], x))
        return;
    // Integers are written straight from their 64 bits, since textoNumero would round those of
    // more than fifteen digits.
    const QString t = sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? QString::number(sqlite3_value_int64(argv[0]))
                                                                    : textoNumero(x);
    // A blank takes the place of the sign for zero and positive numbers: Str(5) gives " 5" and
    // Str(-5) gives "-5".
    resultaTexto(ctx, x >= 0 ? QLatin1Char(' ') + t : t);
}

void fCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    resultaTexto(ctx, texto(argv[0]));
}

// Checks the range after rounding half to even, so CInt(32767.4) gives 32767 while CInt(32767.5)
// rounds to 32768 and overflows.
void enteroAcotado(sqlite3_context *ctx, sqlite3_value **argv, qint64 minimo, qint64 maximo)
{
    NULO_SI_NULO(0)
    qint64 n = 0;
    if (!argEntero(ctx, argv[0], n))
        return;
    if (n < minimo || n > maximo) {
        sqlite3_result_error(ctx, kDesbordamiento, -1);
        return;
    }
    sqlite3_result_int64(ctx, n);
}

void fCInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    enteroAcotado(ctx, argv, -32768, 32767);
}

void fCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    enteroAcotado(ctx, argv, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

void fCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    double x = 0;
    if (argNumero(ctx, argv[0], x))
        sqlite3_result_double(ctx, x);
}

void fCSng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    double x = 0;
    // Passing through float drops the precision a Single does not have: CSng(0.1) comes back as
    // about 0.1000000015.
    if (argNumero(ctx, argv[0], x))
        sqlite3_result_double(ctx, double(float(x)));
}

// Int goes down and Fix cuts towards zero: -2.5 gives -3 and -2. Integers return untouched, which
// also spares large ones a lossy trip through double.
void entera(sqlite3_context *ctx, sqlite3_value **argv, bool piso)
{
    NULO_SI_NULO(0)
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double x = 0;
    if (argNumero(ctx, argv[0], x))
        sqlite3_result_double(ctx, piso ? std::floor(x) : std::trunc(x));
}

void fInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    entera(ctx, argv, true);
}

void fFix(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    entera(ctx, argv, false);
}

void fSgn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    double x = 0;
    if (argNumero(ctx, argv[0], x))
        sqlite3_result_int(ctx, x > 0 ? 1 : (x < 0 ? -1 : 0));
}

void fRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    qint64 n = 0;
    if (argc > 1 && !esNulo(argv[1]) && !argEntero(ctx, argv[1], n))
        return;
    // The number of places is checked before the value is looked at, so a bad count is an error
    // for an integer too.
    if (n < 0 || n > 15) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double x = 0;
    if (!argNumero(ctx, argv[0], x))
        return;
    // Round(2.345, 2) scales to about 234.5, takes the even neighbour 234 and gives 2.34.
    const double p = std::pow(10.0, double(n));
    sqlite3_result_double(ctx, redondeoPar(x * p) / p);
}

bool argMomento(sqlite3_context *ctx, sqlite3_value *v, Momento &m)
{
    if (!momento(v, m)) {
        sqlite3_result_error(ctx, kTiposNoCoinciden, -1);
        return false;
    }
    return true;
}

// One body for seven SQL functions, picked at compile time by Parte: 0 to 5 take the year, month,
// day, hour, minute and second, and 6 falls to the default case, the weekday.
template <int Parte>
void fParteFecha(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    Momento m;
    if (!argMomento(ctx, argv[0], m))
        return;
    int r = 0;
    switch (Parte) {
    case 0: r = m.fecha.year(); break;
    case 1: r = m.fecha.month(); break;
    case 2: r = m.fecha.day(); break;
    case 3: r = m.segundos / 3600; break;
    case 4: r = m.segundos / 60 % 60; break;
    case 5: r = m.segundos % 60; break;
    default: {
        // The week starts on Sunday unless the second argument says otherwise; 0 passes through to
        // diaSemana, which then takes Monday.
        qint64 primero = 1;
        if (argc > 1 && !esNulo(argv[1]) && !argEntero(ctx, argv[1], primero))
            return;
        if (primero < 0 || primero > 7) {
            sqlite3_result_error(ctx, kArgumentoNoValido, -1);
            return;
        }
        r = diaSemana(m.fecha, int(primero));
        break;
    }
    }
    sqlite3_result_int(ctx, r);
}

void fDateValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    Momento m;
    if (!argMomento(ctx, argv[0], m))
        return;
    // The time of day is dropped here, while fCDate keeps it.
    resultaTexto(ctx, isoFecha(m.fecha));
}

void fCDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    Momento m;
    if (argMomento(ctx, argv[0], m))
        resultaTexto(ctx, iso(m));
}

void fDateSerial(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    NULO_SI_NULO(2)
    qint64 y = 0, m = 0, d = 0;
    if (!argEntero(ctx, argv[0], y) || !argEntero(ctx, argv[1], m) || !argEntero(ctx, argv[2], d))
        return;
    if (y >= 0 && y < 100)
        y = anioDosCifras(int(y), 2);
    // Bounds the three parts before they are narrowed to int. Years 0 to 99 have already been
    // given a century, so what falls below 100 here is a negative year.
    if (y < 100 || y > 9999 || std::llabs(m) > 120000 || std::llabs(d) > 4000000) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    // Starts at 1 January and moves by months, then by days, so parts out of range carry over:
    // (2024, 3, 0) goes to 1 March and back one day to 29 February, and month 13 is January of the
    // next year.
    const QDate f = QDate(int(y), 1, 1).addMonths(int(m - 1)).addDays(d - 1);
    if (!f.isValid()) {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    resultaTexto(ctx, isoFecha(f));
}

QString intervalo(sqlite3_value *v)
{
    return texto(v).trimmed().toLower();
}

void fDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    NULO_SI_NULO(2)
    double x = 0;
    Momento m;
    if (!argNumero(ctx, argv[1], x) || !argMomento(ctx, argv[2], m))
        return;
    // The fraction is cut, not rounded: 1.9 adds one unit and -1.9 takes one away.
    const qint64 n = qint64(std::trunc(x));
    const QString i = intervalo(argv[0]);
    // Month steps keep the day where they can and otherwise use the last of the month: one month
    // after 31 January 2024 is 29 February. "d", "y" and "w" add plain days, "ww" adds sevens.
    if (i == QLatin1String("yyyy"))
        m.fecha = m.fecha.addMonths(int(12 * n));
    else if (i == QLatin1String("q"))
        m.fecha = m.fecha.addMonths(int(3 * n));
    else if (i == QLatin1String("m"))
        m.fecha = m.fecha.addMonths(int(n));
    else if (i == QLatin1String("d") || i == QLatin1String("y") || i == QLatin1String("w"))
        m.fecha = m.fecha.addDays(n);
    else if (i == QLatin1String("ww"))
        m.fecha = m.fecha.addDays(7 * n);
    else if (i == QLatin1String("h"))
        suma(m, 3600 * n);
    else if (i == QLatin1String("n"))
        suma(m, 60 * n);
    else if (i == QLatin1String("s"))
        suma(m, n);
    else {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    if (!m.fecha.isValid()) {
        sqlite3_result_error(ctx, kDesbordamiento, -1);
        return;
    }
    resultaTexto(ctx, iso(m));
}

void fDateDiff(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    NULO_SI_NULO(2)
    Momento a, b;
    if (!argMomento(ctx, argv[1], a) || !argMomento(ctx, argv[2], b))
        return;
    qint64 primero = 1;
    if (argc > 3 && !esNulo(argv[3]) && !argEntero(ctx, argv[3], primero))
        return;
    const QString i = intervalo(argv[0]);
    const qint64 dias = a.fecha.daysTo(b.fecha);
    const qint64 segundos = dias * 86400 + (b.segundos - a.segundos);
    auto tramos = [&](qint64 largo) {
        // Boundaries crossed: whole units counted from day zero.
        const qint64 sa = diaCero().daysTo(a.fecha) * 86400 + a.segundos;
        const qint64 sb = diaCero().daysTo(b.fecha) * 86400 + b.segundos;
        // Rounds down for negative values too, so moments before day zero are counted like later
        // ones. The difference counts marks passed, not time elapsed: 10:59 to 11:01 is 1 for "h".
        auto piso = [](qint64 v, qint64 d) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
        return piso(sb, largo) - piso(sa, largo);
    };
    qint64 r = 0;
    // Years, quarters and months count calendar changes, so 31 December to 1 January is 1 for
    // "yyyy", "q" and "m". The result is negative when the second date is the earlier one.
    if (i == QLatin1String("yyyy"))
        r = b.fecha.year() - a.fecha.year();
    else if (i == QLatin1String("q"))
        r = (b.fecha.year() * 4 + (b.fecha.month() - 1) / 3) - (a.fecha.year() * 4 + (a.fecha.month() - 1) / 3);
    else if (i == QLatin1String("m"))
        r = (b.fecha.year() * 12 + b.fecha.month()) - (a.fecha.year() * 12 + a.fecha.month());
    else if (i == QLatin1String("d") || i == QLatin1String("y"))
        r = dias;
    else if (i == QLatin1String("w"))
        r = dias / 7;
    else if (i == QLatin1String("ww")) {
        // "w" above counts whole spans of seven days; "ww" counts week starts, by moving both
        // dates back to the first day of their week. From a Saturday to the next day, with weeks
        // from Sunday, "w" gives 0 and "ww" gives 1.
        const QDate ia = a.fecha.addDays(-(diaSemana(a.fecha, int(primero)) - 1));
        const QDate ib = b.fecha.addDays(-(diaSemana(b.fecha, int(primero)) - 1));
        r = ia.daysTo(ib) / 7;
    } else if (i == QLatin1String("h"))
        r = tramos(3600);
    else if (i == QLatin1String("n"))
        r = tramos(60);
    else if (i == QLatin1String("s"))
        r = segundos;
    else {
        sqlite3_result_error(ctx, kArgumentoNoValido, -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

// Registered as not deterministic, like fNow, because the result changes with the clock and not
// with an argument.
void fDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultaTexto(ctx, isoFecha(QDate::currentDate()));
}

void fNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    Momento m;
    m.fecha = ahora.date();
    m.segundos = ahora.time().msecsSinceStartOfDay() / 1000;
    resultaTexto(ctx, iso(m, true));
}

void fIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // -1 is Jet's True; as it is not 0, SQLite takes it for true as well.
    sqlite3_result_int(ctx, esNulo(argv[0]) ? -1 : 0);
}

void fIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double x = 0;
    // Follows the reading rules of numero, so '12,5' and '&HFF' count as numbers.
    sqlite3_result_int(ctx, (!esNulo(argv[0]) && numero(argv[0], x)) ? -1 : 0);
}

void fFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    const QString f = argc > 1 && !esNulo(argv[1]) ? formatoConNombre(texto(argv[1])) : QString();
    // The two general formats are settled before the letters are looked at, because both names
    // contain an "n" and would pass for date formats.
    if (f.isEmpty() || f.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0) {
        resultaTexto(ctx, texto(argv[0]));
        return;
    }
    if (f.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0) {
        Momento m;
        if (!momento(argv[0], m))
            resultaTexto(ctx, texto(argv[0]));
        else
            resultaTexto(ctx, formateaFecha(m, m.segundos ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : QStringLiteral("dd/mm/yyyy")));
        return;
    }
    if (esFormatoFecha(f)) {
        Momento m;
        // A value that does not read as a date comes back as its text, without an error; the
        // number path below does the same.
        if (!momento(argv[0], m)) {
            resultaTexto(ctx, texto(argv[0]));
            return;
        }
        resultaTexto(ctx, formateaFecha(m, f));
        return;
    }
    double x = 0;
    if (!numero(argv[0], x)) {
        resultaTexto(ctx, texto(argv[0]));
        return;
    }
    resultaTexto(ctx, formateaNumero(x, f));
}

// a & b: Null counts as "", and the result is Null only when all parts are.
void fConcatena(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Parts are joined in the form texto gives them, so 'a' & 5.0 is "a5".
    QString r;
    bool alguno = false;
    for (int i = 0; i < argc; ++i) {
        if (esNulo(argv[i]))
            continue;
        alguno = true;
        r += texto(argv[i]);
    }
    if (alguno)
        resultaTexto(ctx, r);
    else
        sqlite3_result_null(ctx);
}

void fLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // SQLite turns "X LIKE Y" into like(Y, X), so the pattern is the first argument and the text
    // the second.
    if (esNulo(argv[0]) || esNulo(argv[1]) || (argc > 2 && esNulo(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc > 2) {
        CursorUtf8 e = cursor(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]));
        if (e.final()) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.lee();
    }
    // The length is asked for after the text, as sqlite3_value_text may convert the value and so
    // change its byte count.
    const unsigned char *p = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const unsigned char *t = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, like(cursor(p, np), cursor(t, nt), escape) ? 1 : 0);
}



// ---------------------------------------------------------------------------
// Jet operators SQLite lacks or gives otherwise, and the truth values.

double serie(const Momento &m)
{
    // Days and a fraction counted from day zero: 2023-03-15 12:00 gives 45000.5.
    return double(diaCero().daysTo(m.fecha)) + m.segundos / 86400.0;
}

// Whole results go back as integers, so 2 ^ 3 shows 8 and not 8.0. From 9e15 on they stay doubles,
// which keeps the cast within range.
void resultaNumero(sqlite3_context *ctx, double x)
{
    if (std::floor(x) == x && std::fabs(x) < 9.0e15)
        sqlite3_result_int64(ctx, qint64(x));
    else
        sqlite3_result_double(ctx, x);
}

// A value written into a yes/no column: any non-zero value is True (-1);
// Null is False, as the column has no Null.
void fSiNo(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (esNulo(argv[0])) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // The words are tried first. A text that is none of them must read as a number, so '2' is
        // True and 'abc' stops the statement with an error.
        const QString u = texto(argv[0]).trimmed().toUpper();
        if (u == QLatin1String("TRUE") || u == QLatin1String("VERDADERO") || u == QStringLiteral("SÍ")
            || u == QLatin1String("YES")) {
            sqlite3_result_int(ctx, -1);
            return;
        }
        if (u == QLatin1String("FALSE") || u == QLatin1String("FALSO") || u == QLatin1String("NO")) {
            sqlite3_result_int(ctx, 0);
            return;
        }
    }
    double x = 0;
    if (argNumero(ctx, argv[0], x))
        sqlite3_result_int(ctx, x != 0 ? -1 : 0);
}

// A truth value as Jet gives it: -1 or 0, Null kept.
void fVerdad(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Unlike in fSiNo, a text that is no number gives 0 here instead of an error, and words such
    // as 'TRUE' are not recognised.
    NULO_SI_NULO(0)
    sqlite3_result_int(ctx, verdad(argv[0]) ? -1 : 0);
}

void fPotencia(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    double a = 0, b = 0;
    if (!argNumero(ctx, argv[0], a) || !argNumero(ctx, argv[1], b))
        return;
    const double r = std::pow(a, b);
    // pow gives NaN for a negative base with a fractional exponent, reported as a bad argument,
    // and infinity for a result too large or for 0 to a negative power, reported as overflow.
    if (!std::isfinite(r)) {
        sqlite3_result_error(ctx, std::isnan(r) ? kArgumentoNoValido : kDesbordamiento, -1);
        return;
    }
    resultaNumero(ctx, r);
}

// a \ b: both rounded to whole numbers, the quotient cut towards zero.
void fDivEntera(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    qint64 a = 0, b = 0;
    if (!argEntero(ctx, argv[0], a) || !argEntero(ctx, argv[1], b))
        return;
    if (b == 0) {
        sqlite3_result_error(ctx, "División por cero.", -1);
        return;
    }
    sqlite3_result_int64(ctx, a / b);
}

// a + b where one is a text: two texts are joined; a text and a number
// add when the text reads as a number; Null gives Null.
void fMas(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        resultaTexto(ctx, texto(argv[0]) + texto(argv[1]));
        return;
    }
    // '1' + '2' was joined above as "12"; '1' + 2 comes here and gives 3, while 'a' + 2 is an
    // error.
    double a = 0, b = 0;
    if (!argNumero(ctx, argv[0], a) || !argNumero(ctx, argv[1], b))
        return;
    resultaNumero(ctx, a + b);
}

// A date plus a number of days (a fraction is part of a day).
void fFechaMas(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    Momento m;
    double dias = 0;
    if (!argMomento(ctx, argv[0], m) || !argNumero(ctx, argv[1], dias))
        return;
    // Goes through the serial number, whose seconds are rounded again on the way back, so 0.25
    // added to a plain date gives exactly 06:00:00. The sum is worked out before m is overwritten.
    if (!momentoDeSerie(serie(m) + dias, m)) {
        sqlite3_result_error(ctx, kDesbordamiento, -1);
        return;
    }
    resultaTexto(ctx, iso(m));
}

// The days from b to a (with the fraction of a day between their hours).
void fDiasEntre(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    NULO_SI_NULO(0)
    NULO_SI_NULO(1)
    Momento a, b;
    if (!argMomento(ctx, argv[0], a) || !argMomento(ctx, argv[1], b))
        return;
    // Both sides count from day zero, which cancels out: noon against midnight of the same day
    // gives 0.5, and two dates without hours give an integer.
    resultaNumero(ctx, serie(a) - serie(b));
}

// 1 when the condition holds; otherwise the statement stops with an error
// (a set statement that gives up when one row is not as it expects).
void fExige(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Null and 0 both stop the statement, as does a text with no number at its start, which SQLite
    // reads as 0.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    sqlite3_result_error(ctx, "JetExige", -1);
}

// Sum and Avg read a number kept as text in the user's format ("12,5" is
// 12.5); a text that is no number takes no part, as Null.
struct Acumulado {
    double real = 0;
    qint64 entero = 0;
    qint64 n = 0;
    bool soloEnteros = true;
};

void sumaReal(Acumulado *a, double x)
{
    if (a->soloEnteros) {
        a->soloEnteros = false;
        a->real = double(a->entero);
    }
    a->real += x;
    ++a->n;
}

void pasoSuma(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // SQLite keeps one block per group and hands back the same one at each step; null here means
    // it could not be allocated.
    auto *a = static_cast<Acumulado *>(sqlite3_aggregate_context(ctx, sizeof(Acumulado)));
    if (!a)
        return;
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const qint64 x = sqlite3_value_int64(v);
        qint64 suma = 0;
        if (a->soloEnteros && !__builtin_add_overflow(a->entero, x, &suma)) {
            a->entero = suma;
            ++a->n;
        } else {
            sumaReal(a, double(x));
        }
        return;
    }
    case SQLITE_FLOAT:
        sumaReal(a, sqlite3_value_double(v));
        return;
    // A text that is no number leaves n as it was, so Avg does not divide by it: '12,5', 'x' and
    // 7.5 give 20 / 2 = 10.
    case SQLITE_TEXT: {
        double x = 0;
        if (aNumero(texto(v), x))
            sumaReal(a, x);
        return;
    }
    default:
        return;
    }
}

double totalDe(const Acumulado *a)
{
    return a->soloEnteros ? double(a->entero) : a->real;
}

void finSuma(sqlite3_context *ctx)
{
    // Size 0 asks for the block without creating one, so a group that had no rows gives null here.
    // Like a group without usable values, it ends in Null and not in 0.
    auto *a = static_cast<Acumulado *>(sqlite3_aggregate_context(ctx, 0));
    if (!a || a->n == 0)
        sqlite3_result_null(ctx);
    else if (a->soloEnteros)
        sqlite3_result_int64(ctx, a->entero);
    else
        sqlite3_result_double(ctx, a->real);
}

void finMedia(sqlite3_context *ctx)
{
    auto *a = static_cast<Acumulado *>(sqlite3_aggregate_context(ctx, 0));
    if (!a || a->n == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, totalDe(a) / double(a->n));
}

using Funcion = void (*)(sqlite3_context *, int, sqlite3_value **);

// One SQL name with its least and greatest argument count; -1 in both tells SQLite to accept a
// varying number. determinista promises that equal arguments give equal results, which lets SQLite
// run the function fewer times and allow it in indexes.
struct Definicion {
    const char *nombre;
    int minimo;
    int maximo;
    Funcion f;
    bool determinista;
};

// SQLite matches these names without regard to case, and those it already has, such as Trim,
// Replace or Round, are replaced on this connection for the argument counts listed. Registering
// like also changes what the LIKE operator does. A function that reads the clock must carry false.
const Definicion kFunciones[] = {
    {"like", 2, 3, fLike, true},
    {"JETCONCAT", -1, -1, fConcatena, true},
    {"IIf", 3, 3, fIIf, true},
    {"Nz", 1, 2, fNz, true},
    {"Val", 1, 1, fVal, true},
    {"Mid", 2, 3, fMid, true},
    {"JetLeft", 2, 2, fLeft, true},
    {"JetRight", 2, 2, fRight, true},
    {"Len", 1, 1, fLen, true},
    {"UCase", 1, 1, fUCase, true},
    {"LCase", 1, 1, fLCase, true},
    {"Trim", 1, 1, fTrim, true},
    {"LTrim", 1, 1, fLTrim, true},
    {"RTrim", 1, 1, fRTrim, true},
    {"InStr", 2, 4, fInStr, true},
    {"Replace", 3, 6, fReplace, true},
    {"Space", 1, 1, fSpace, true},
    {"String", 2, 2, fString, true},
    {"Chr", 1, 1, fChr, true},
    {"Asc", 1, 1, fAsc, true},
    {"Str", 1, 1, fStr, true},
    {"CStr", 1, 1, fCStr, true},
    {"CInt", 1, 1, fCInt, true},
    {"CLng", 1, 1, fCLng, true},
    {"CDbl", 1, 1, fCDbl, true},
    {"CSng", 1, 1, fCSng, true},
    {"Int", 1, 1, fInt, true},
    {"Fix", 1, 1, fFix, true},
    {"Sgn", 1, 1, fSgn, true},
    {"Round", 1, 2, fRound, true},
    {"Year", 1, 1, fParteFecha<0>, true},
    {"Month", 1, 1, fParteFecha<1>, true},
    {"Day", 1, 1, fParteFecha<2>, true},
    {"Hour", 1, 1, fParteFecha<3>, true},
    {"Minute", 1, 1, fParteFecha<4>, true},
    {"Second", 1, 1, fParteFecha<5>, true},
    {"Weekday", 1, 2, fParteFecha<6>, true},
    {"DateValue", 1, 1, fDateValue, true},
    {"CDate", 1, 1, fCDate, true},
    {"DateSerial", 3, 3, fDateSerial, true},
    {"DateAdd", 3, 3, fDateAdd, true},
    {"DateDiff", 3, 4, fDateDiff, true},
    {"Date", 0, 0, fDate, false},
    {"Now", 0, 0, fNow, false},
    {"JetIsNull", 1, 1, fIsNull, true},
    {"IsNumeric", 1, 1, fIsNumeric, true},
    {"Format", 1, 2, fFormat, true},
    {"JetSiNo", 1, 1, fSiNo, true},
    {"JetVerdad", 1, 1, fVerdad, true},
    {"JetPotencia", 2, 2, fPotencia, true},
    {"JetDivEntera", 2, 2, fDivEntera, true},
    {"JetMas", 2, 2, fMas, true},
    {"JetFechaMas", 2, 2, fFechaMas, true},
    {"JetDiasEntre", 2, 2, fDiasEntre, true},
    {"JetExige", 1, 1, fExige, true},
};

} // namespace

bool JetFunciones::Registra(sqlite3 *db)
{
    if (!db)
        return false;
    tablaPesos();
    // Registers one entry for each argument count from minimo to maximo. A failure part way
    // returns false and leaves the functions registered so far in place.
    for (const Definicion &d : kFunciones) {
        const int banderas = SQLITE_UTF8 | (d.determinista ? SQLITE_DETERMINISTIC : 0);
        for (int n = d.minimo; n <= d.maximo; ++n) {
            if (sqlite3_create_function_v2(db, d.nombre, n, banderas, nullptr, d.f, nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
        }
    }
    // sum and avg share pasoSuma and differ in how they finish. As aggregates they pass a step and
    // a final function and leave the plain one null.
    const int agregados = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(db, "sum", 1, agregados, nullptr, nullptr, pasoSuma, finSuma, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(db, "avg", 1, agregados, nullptr, nullptr, pasoSuma, finMedia, nullptr) != SQLITE_OK)
        return false;
    return RegistraColacion(db);
}

// Registra ends with this call; it can also be used by itself, for a connection that needs the
// text order but not the functions.
bool JetFunciones::RegistraColacion(sqlite3 *db)
{
    tablaPesos();
    return sqlite3_create_collation_v2(db, kNombre, SQLITE_UTF8, nullptr, comparaColacion, nullptr) == SQLITE_OK;
}

// Puts the comparison of RegistraColacion behind the name NOCASE on this connection. Registra does
// not do so, and it must be asked for. An index on a NOCASE column is sorted by the comparison in
// force when it was written, so connections that write the same file must agree on it.
bool JetFunciones::RegistraNocaseComoJet(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, comparaColacion, nullptr) == SQLITE_OK;
}

int JetFunciones::ComparaTexto(const QString &a, const QString &b)
{
    return compara(cursor(a), cursor(b));
}

// The text comes first here, while the shared template takes the pattern first. Escape 0 means
// there is none, so a special character is made literal by a class, as in "[*]".
bool JetFunciones::Like(const QString &texto, const QString &patron)
{
    return like(cursor(patron), cursor(texto), 0);
}
