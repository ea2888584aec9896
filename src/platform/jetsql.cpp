/*
 * Turns one Jet SQL statement into the SQL text SQLite runs, or into an action with its table,
 * column and definition. The statement is cut into tokens once; the passes never touch the source
 * text but record new output on single tokens, and the result is those outputs joined in order.
 * Traduce runs the passes: SELECT options, type checks against the schema, operators, yes/no
 * values, and last the builder for the kind of statement. Positions stay valid throughout, because
 * a deleted token keeps its place. Tests on words read the source and text building reads the
 * edited output, so a later pass sees both. ConRowid uses the same tokens on text already in
 * SQLite's form.
 */
#include "jetsql.h"

#include "errorbd.h"

#include <QDate>
#include <QStringList>

#include <cstring>
#include <vector>

namespace {

// Espacio and Comentario are kept as tokens so that the output repeats them, but the positions the
// passes work with leave them out. Cadena covers texts and dates alike; the first source character
// (quote or #) tells them apart.
enum class Tipo : unsigned char {
    Espacio,
    Comentario,
    Palabra,   // a bare word: keyword, name or function
    Nombre,    // a quoted name: [..] in Jet, "..." or [..] in SQLite
    Cadena,    // a text literal (dates become text literals too)
    Numero,
    Simbolo
};

// A slice [ini, ini + len) of the source plus the text that may stand in for it. In "a (b) c" both
// parentheses have prof 0 and b has prof 1, so a token and the clause words around it can be
// matched by equal depth.
struct Token {
    Tipo tipo = Tipo::Simbolo;
    bool cambiado = false; // salida replaces the source text
    bool borrado = false;  // removed from the statement
    int prof = 0;          // parenthesis depth; a pair of parentheses shares the depth outside it
    qsizetype ini = 0;
    qsizetype len = 0;
    QString salida;
};

// ASCII digits only: leeEntero subtracts '0' from the character, which would give nonsense for the
// digits of other scripts that QChar::isDigit accepts.
bool esDigito(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Every character from 0x80 up counts as a letter, so "ñ", accented letters and surrogate halves
// stay within one name. The no-break space 0xA0 is the exception, since esEspacio treats it as a
// blank.
bool esInicioNombre(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || (u >= 0x80 && u != 0xA0);
}

bool esLetraNombre(QChar c)
{
    return esInicioNombre(c) || esDigito(c);
}

bool esEspacio(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v' || u == 0xA0;
}

// Compares with ASCII case ignored; b must hold n characters. Letters beyond ASCII are compared as
// they are, which is enough for keywords.
bool igual(QStringView a, const char *b, qsizetype n)
{
    if (a.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = a[i].unicode();
        if (c >= 'a' && c <= 'z')
            c -= 32;
        char16_t k = static_cast<unsigned char>(b[i]);
        if (k >= 'a' && k <= 'z')
            k -= 32;
        if (c != k)
            return false;
    }
    return true;
}

// Keywords are literals, so their lengths are known and most words fail on it.
template <std::size_t N>
bool igual(QStringView a, const char (&b)[N])
{
    // N counts the closing zero of the literal: for "SELECT" it is 7 and the length passed is 6.
    return igual(a, b, qsizetype(N - 1));
}

// The fold over || stops at the first word that matches. The keywords must be string literals, as
// their lengths come from the array types.
template <std::size_t... N>
bool enLista(QStringView v, const char (&...claves)[N])
{
    return (igual(v, claves) || ...);
}

// Words SQLite reserves that Jet lets a name use bare.
bool reservadaSQLite(QStringView v)
{
    return enLista(v, "CASE", "CAST", "COMMIT", "DEFERRABLE", "ELSE", "ESCAPE", "EXCEPT", "INTERSECT",
                       "ISNULL", "LIMIT", "NOTHING", "NOTNULL", "RAISE", "RETURNING", "THEN",
                       "TRANSACTION", "USING", "WHEN");
}

// Whether a bare word has to be written as a quoted identifier: one that begins with a digit
// (0VERSION), holds a character beyond ASCII (AÑO) or is reserved by SQLite but not by Jet
// (LIMIT). Other words go out as they were typed.
bool necesitaComillas(QStringView v)
{
    if (v.isEmpty())
        return false;
    if (esDigito(v[0]))
        return true;
    for (QChar c : v) {
        if (c.unicode() >= 0x80)
            return true;
    }
    return reservadaSQLite(v);
}

// Words that end a table reference (so they are never an alias).
bool claveDesde(QStringView v)
{
    return enLista(v, "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "JOIN", "ON",
                       "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "SET", "IN", "INTO", "SELECT",
                       "FROM", "AS", "LIMIT", "VALUES", "AND", "OR", "USING", "WITH", "EXCEPT",
                       "INTERSECT", "WINDOW");
}

// Words an operand of & cannot hold: operators of lower precedence and clause keywords.
bool claveOperando(QStringView v)
{
    return enLista(v, "SELECT", "DISTINCT", "DISTINCTROW", "ALL", "TOP", "FROM", "WHERE", "AND", "OR",
                       "NOT", "XOR", "EQV", "IMP", "LIKE", "ALIKE", "IS", "IN", "BETWEEN", "AS", "ON",
                       "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "GROUP", "ORDER", "BY", "HAVING",
                       "SET", "VALUES", "INTO", "UNION", "CASE", "WHEN", "THEN", "ELSE", "END",
                       "LIMIT", "ASC", "DESC", "ESCAPE");
}

// Functions that fold many rows into one value. ConRowid refuses a select list that calls one,
// because its result row stands for no single rowid.
bool agregado(QStringView v)
{
    return enLista(v, "COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST", "STDEV", "STDEVP", "VAR",
                       "VARP", "TOTAL", "GROUP_CONCAT");
}

// Marked noreturn because callers go straight on with the position they failed to find; finCita
// would loop on a negative index if this came back.
[[noreturn]] void errorCadena(const QString &sql)
{
    throw ErrorBD(ErrorBD::ErrorSintaxis,
                  QStringLiteral("Error de sintaxis en la cadena en la expresión de consulta '%1'.").arg(sql));
}

[[noreturn]] void errorSintaxis(const QString &sql)
{
    throw ErrorBD(ErrorBD::ErrorSintaxis,
                  QStringLiteral("Error de sintaxis (falta operador) en la expresión de consulta '%1'.").arg(sql));
}

// For statements that Jet accepts but that have no translation here: they stop with an error
// instead of running with another meaning. Both texts go in with a single arg call, so a "%1"
// within the SQL is not taken for a place to fill.
[[noreturn]] void noAdmitida(const QString &que, const QString &sql)
{
    throw ErrorBD(ErrorBD::ErrorSintaxis,
                  QStringLiteral("Instrucción SQL no admitida (%1): '%2'.").arg(que, sql));
}

// Reads an unsigned number; returns the digits read.
int leeEntero(QStringView v, qsizetype &i, int &valor)
{
    // Stops after nine digits, so valor cannot overflow an int (999999999 fits). A tenth digit is
    // left unread at i, where a caller that expects a separator then rejects the text. With no
    // digit at all it returns 0 and valor is 0.
    int n = 0;
    valor = 0;
    while (i < v.size() && esDigito(v[i]) && n < 9) {
        valor = valor * 10 + (v[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n;
}

void saltaEspacios(QStringView v, qsizetype &i)
{
    while (i < v.size() && esEspacio(v[i]))
        ++i;
}

// A Jet date literal (the text between the #) as an SQLite text literal, or
// an empty text when it is not a date. Jet reads m/d/y unless the first
// number cannot be a month; a four-digit first number means y-m-d.
QString fechaJet(QStringView v)
{
    qsizetype i = 0;
    saltaEspacios(v, i);
    // The starting date is 1899-12-30, Jet's day zero, which a time alone keeps: #10:30# gives
    // '1899-12-30 10:30:00'.
    int y = 1899, m = 12, d = 30;
    int h = 0, mi = 0, s = 0;
    bool conHora = false;

    int n1 = 0;
    const qsizetype ini = i;
    const int dig1 = leeEntero(v, i, n1);
    if (dig1 == 0)
        return {};
    if (i < v.size() && v[i] == QLatin1Char(':')) {
        // Back to the first digit, so that the time part below reads the number again as the hour.
        i = ini; // a time alone
    } else {
        if (i >= v.size() || (v[i] != QLatin1Char('/') && v[i] != QLatin1Char('-') && v[i] != QLatin1Char('.')))
            return {};
        const QChar sep = v[i++];
        int n2 = 0, n3 = 0;
        // The second separator must be the same as the first: 1/2/2020 is read and 1/2-2020 is not
        // a date.
        if (leeEntero(v, i, n2) == 0 || i >= v.size() || v[i] != sep)
            return {};
        ++i;
        const int dig3 = leeEntero(v, i, n3);
        if (dig3 == 0)
            return {};
        // The count of digits decides, not the value: 2020-05-01 has four digits first and is read
        // as year, month, day.
        if (dig1 == 4) {
            y = n1;
            m = n2;
            d = n3;
        } else {
            // #25/12/2020# has 25 first, which is no month, and gives 2020-12-25. #5/4/2020# fits
            // month first and gives 2020-05-04, the fourth of May.
            if (n1 > 12) {
                d = n1;
                m = n2;
            } else {
                m = n1;
                d = n2;
            }
            y = n3;
            // Years of one or two digits fall between 1930 and 2029: 29 becomes 2029 and 30
            // becomes 1930.
            if (dig3 <= 2)
                y += y < 30 ? 2000 : 1900;
        }
        saltaEspacios(v, i);
    }
    // Whatever follows the date has to be a time with at least hours and minutes; any other text
    // makes the whole literal invalid.
    if (i < v.size()) {
        if (leeEntero(v, i, h) == 0 || i >= v.size() || v[i] != QLatin1Char(':'))
            return {};
        ++i;
        if (leeEntero(v, i, mi) == 0)
            return {};
        if (i < v.size() && v[i] == QLatin1Char(':')) {
            ++i;
            if (leeEntero(v, i, s) == 0)
                return {};
        }
        saltaEspacios(v, i);
        if (i < v.size()) {
            const QStringView resto = v.mid(i).trimmed();
            const bool pm = igual(resto, "PM") || igual(resto, "P");
            const bool am = igual(resto, "AM") || igual(resto, "A");
            // With AM or PM the hour must be one of a twelve-hour clock, so "13:00 PM" and "0:30
            // AM" are rejected.
            if ((!pm && !am) || h < 1 || h > 12)
                return {};
            // 12 AM is hour 0 and 12 PM stays 12; 1 PM becomes 13.
            if (am && h == 12)
                h = 0;
            if (pm && h < 12)
                h += 12;
            i = v.size();
        }
        if (h > 23 || mi > 59 || s > 59)
            return {};
        // A time of midnight is left out of the result: #1/2/2020 0:00# and #1/2/2020# both give
        // '2020-01-02'. Dates are compared as text, so one moment needs one spelling.
        conHora = h != 0 || mi != 0 || s != 0;
    }
    // The numbers have only been read so far; QDate is what rejects a month 13 or a 31 April.
    const QDate fecha(y, m, d);
    if (!fecha.isValid())
        return {};
    QString r = QLatin1Char('\'') + fecha.toString(QStringLiteral("yyyy-MM-dd"));
    if (conHora)
        r += QStringLiteral(" %1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    r += QLatin1Char('\'');
    return r;
}

// One table of a FROM clause. The token range repeats it as written, alias included; tabla and
// alias hold the names without quotes.
struct Ref {
    int sIni = 0; // significant tokens [sIni, sFin) hold the table and its alias
    int sFin = 0;
    QString tabla; // empty for a subquery
    QString alias;
    // The name the rest of the statement must use: in SQL an alias hides the table's own name.
    QString referencia() const { return alias.isEmpty() ? tabla : alias; }
};

// What analizaDesde found in a FROM clause or in the tables of an UPDATE. A lone table gives one
// ref with union_ false; the condition ranges are half-open and leave out the word ON.
struct Desde {
    std::vector<Ref> refs;
    std::vector<std::pair<int, int>> condiciones; // ON conditions, significant ranges
    bool union_ = false;  // more than one table
    bool externo = false; // LEFT, RIGHT or FULL join
    bool subconsulta = false;
};

// One statement cut into tokens. `s` lists the significant tokens (no spaces
// or comments); the routines below take positions in `s`.
class Sentencia
{
public:
    // Keeps a reference to texto and a view over it, so the caller's string must outlive this
    // object and stay unchanged. With jet false the text is taken as SQLite's: it is cut and
    // paired, but no literal, name or word is converted.
    Sentencia(const QString &texto, bool jet) : m_texto(texto), m_src(texto), m_jet(jet)
    {
        tokeniza();
        m_s.reserve(m_t.size());
        for (int i = 0; i < int(m_t.size()); ++i) {
            if (m_t[i].tipo != Tipo::Espacio && m_t[i].tipo != Tipo::Comentario)
                m_s.push_back(i);
        }
        m_ns = int(m_s.size());
        m_par.assign(m_ns, -1);
        // Pairs the parentheses in both directions with a stack, so the innermost open one is
        // closed first. One without a partner keeps -1, which callers have to test before they
        // jump.
        std::vector<int> pila;
        for (int k = 0; k < m_ns; ++k) {
            if (esSim(k, '(')) {
                pila.push_back(k);
            } else if (esSim(k, ')') && !pila.empty()) {
                m_par[k] = pila.back();
                m_par[pila.back()] = k;
                pila.pop_back();
            }
        }
        // Words are converted only now, when every token exists and the parentheses are paired:
        // conviertePalabra looks at the neighbours on both sides of a word.
        if (m_jet) {
            for (int k = 0; k < m_ns; ++k) {
                if (tok(k).tipo == Tipo::Palabra)
                    conviertePalabra(k);
            }
        }
    }

    int ns() const { return m_ns; }
    // No range check here: k must lie within [0, ns()).
    const Token &tok(int k) const { return m_t[m_s[k]]; }
    Token &tok(int k) { return m_t[m_s[k]]; }
    // The source text of the token, even after it was changed or deleted. That is how a later pass
    // still recognises a word or an operator that an earlier one rewrote.
    QStringView vista(int k) const { return m_src.mid(tok(k).ini, tok(k).len); }
    int prof(int k) const { return tok(k).prof; }
    int par(int k) const { return m_par[k]; }

    template <std::size_t N>
    bool es(int k, const char (&clave)[N]) const
    {
        // A position outside the statement gives false, so callers may ask about k - 1 or k + 2
        // without a check. Only bare words match: a column written [Order] is not the keyword.
        return k >= 0 && k < m_ns && tok(k).tipo == Tipo::Palabra && igual(vista(k), clave);
    }
    bool esSim(int k, char c) const
    {
        // Matches symbols of one character only, so '<' does not match the "<=" that tokeniza
        // keeps as one token. Positions outside the statement give false here too.
        if (k < 0 || k >= m_ns || tok(k).tipo != Tipo::Simbolo || tok(k).len != 1)
            return false;
        return m_src[tok(k).ini] == QLatin1Char(c);
    }
    bool esNombre(int k) const
    {
        if (k < 0 || k >= m_ns)
            return false;
        // A wide test: any bare word that cannot end a table reference passes, function names and
        // TRUE included. esNombreColumna is the stricter one for expressions.
        const Tipo t = tok(k).tipo;
        return t == Tipo::Nombre || (t == Tipo::Palabra && !claveDesde(vista(k)));
    }

    // The name a token stands for, without quotes.
    QString nombre(int k) const
    {
        QStringView v = vista(k);
        if (tok(k).tipo == Tipo::Nombre && v.size() >= 2) {
            const QChar q = v[0];
            QString r = v.mid(1, v.size() - 2).toString();
            if (q == QLatin1Char('"'))
                r.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            return r;
        }
        // A bare word may carry a closing $, as in Left$. It is no part of the name, and
        // conviertePalabra drops it from the output as well.
        if (v.endsWith(QLatin1Char('$')))
            v.chop(1);
        return v.toString();
    }

    // The token stays in the lists with an empty output, so positions already taken remain right.
    // borrado also makes it a limit for the operands of &, and lets the select-list code step over
    // it.
    void borra(int k)
    {
        Token &t = tok(k);
        t.borrado = true;
        t.cambiado = true;
        t.salida.clear();
    }
    // Sets the whole output of the token, so anything antepone or pospone added before is lost.
    // Wrappers therefore have to come after replacements.
    void cambia(int k, const QString &texto)
    {
        Token &t = tok(k);
        t.cambiado = true;
        t.salida = texto;
    }
    // Adds to the current output, not to the source, so calls nest: the text put in last stands
    // outermost. On a deleted token only the added text comes out.
    void antepone(int k, const QString &texto)
    {
        Token &t = tok(k);
        t.salida = texto + salidaDe(t);
        t.cambiado = true;
    }
    void pospone(int k, const QString &texto)
    {
        Token &t = tok(k);
        t.salida = salidaDe(t) + texto;
        t.cambiado = true;
    }

    // Output of the raw tokens [desde, hasta).
    QString textoCrudo(int desde, int hasta) const
    {
        // Joins outputs from first to last, blanks and comments included. Without edits the result
        // is the source itself, since the tokens cover it without gaps.
        QString r;
        r.reserve(m_src.size() + 32);
        for (int i = desde; i < hasta; ++i) {
            const Token &t = m_t[i];
            if (t.cambiado)
                r += t.salida;
            else
                r += m_src.mid(t.ini, t.len);
        }
        return r;
    }
    // Output of the significant tokens [a, b) with what lies between them.
    QString texto(int a, int b) const
    {
        if (a >= b)
            return {};
        // Goes from the first token's raw index to just past the last one's, so edits made so far
        // are in the text. The trim removes blanks left at the ends by deleted tokens.
        return textoCrudo(m_s[a], m_s[b - 1] + 1).trimmed();
    }
    QString todo() const { return textoCrudo(0, int(m_t.size())); }
    int crudo(int k) const { return m_s[k]; }
    int numCrudos() const { return int(m_t.size()); }

    // The first significant token from `desde` at depth 0 that is one of the words.
    int busca(int desde, std::initializer_list<const char *> claves, int hasta = -1) const
    {
        if (hasta < 0)
            hasta = m_ns;
        for (int k = desde; k < hasta; ++k) {
            // Words in a subquery have a depth of 1 or more, so the FROM in "WHERE x IN (SELECT …
            // FROM …)" is not mistaken for the statement's own.
            if (prof(k) != 0 || tok(k).tipo != Tipo::Palabra)
                continue;
            for (const char *c : claves) {
                if (igual(vista(k), c, qsizetype(std::strlen(c))))
                    return k;
            }
        }
        return -1;
    }
    // End of the statement: a closing ";" is left out.
    int fin() const { return (m_ns > 0 && esSim(m_ns - 1, ';')) ? m_ns - 1 : m_ns; }

    void procesaSelects();
    void procesaConcatenacion();
    Desde analizaDesde(int a, int b) const;
    bool fronteraOperando(int k) const;
    // Whether the word at k is a keyword an operand cannot hold (Left( and
    // Right( are the functions).
    bool esClaveOperando(int k) const;

    // The statement's own SELECT: its TOP n (-1 when none; the limit is
    // added with its order) and whether it said DISTINCTROW.
    int topSuperior() const { return m_topSuperior; }
    bool distinctRowSuperior() const { return m_distinctRowSuperior; }
    // SELECTs inside the statement that said DISTINCTROW.
    const std::vector<int> &distinctRowInteriores() const { return m_distinctRowInteriores; }

    const QString &original() const { return m_texto; }

private:
    static QStringView salidaFuente(const Token &t, QStringView src) { return src.mid(t.ini, t.len); }
    QString salidaDe(const Token &t) const
    {
        return t.cambiado ? t.salida : salidaFuente(t, m_src).toString();
    }

    void tokeniza();
    qsizetype finCita(qsizetype i, QChar q) const;
    void conviertePalabra(int k);

    // Not owned; the error messages quote it whole.
    const QString &m_texto;
    QStringView m_src;
    bool m_jet;
    // Every token in source order, blanks and comments too, with no gap between one and the next.
    std::vector<Token> m_t;
    // Indices into m_t of the tokens that matter. The positions k used throughout are indices into
    // this list.
    std::vector<int> m_s;
    // For each position of a parenthesis the position of its partner, and -1 for everything else.
    std::vector<int> m_par;
    int m_ns = 0;
    int m_topSuperior = -1;
    bool m_distinctRowSuperior = false;
    std::vector<int> m_distinctRowInteriores;
};

// Returns the position just past the closing quote of the text that opens at i. A doubled quote
// belongs to the text: in 'a''b' the quote at 2 is followed by another, the search goes on from 4,
// finds the one at 5 and returns 6. A text that is never closed throws.
qsizetype Sentencia::finCita(qsizetype i, QChar q) const
{
    qsizetype j = i + 1;
    for (;;) {
        const qsizetype f = m_src.indexOf(q, j);
        if (f < 0)
            errorCadena(m_texto);
        if (f + 1 < m_src.size() && m_src[f + 1] == q) {
            j = f + 2;
            continue;
        }
        return f + 1;
    }
}

// Cuts the source from left to right, and the order of the tests matters: comments come before
// symbols, or "--" would be two minus signs, and numbers before names, since a name may begin with
// digits. Each turn takes at least one character, so the loop ends.
void Sentencia::tokeniza()
{
    const qsizetype n = m_src.size();
    m_t.reserve(n / 3 + 4);
    int prof = 0;
    bool previoOperando = false; // last significant token can be followed by ".name"
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_src[i];
        const char16_t u = c.unicode();
        Token t;
        t.ini = i;
        qsizetype j = i + 1;
        if (esEspacio(c)) {
            while (j < n && esEspacio(m_src[j]))
                ++j;
            t.tipo = Tipo::Espacio;
        } else if (u == '-' && j < n && m_src[j] == QLatin1Char('-')) {
            // The line break is not part of the comment and becomes a blank token of its own, so
            // text after it stays outside the comment in the output.
            while (j < n && m_src[j] != QLatin1Char('\n'))
                ++j;
            t.tipo = Tipo::Comentario;
        } else if (u == '/' && j < n && m_src[j] == QLatin1Char('*')) {
            const qsizetype f = m_src.indexOf(QLatin1String("*/"), j + 1);
            j = f < 0 ? n : f + 2;
            t.tipo = Tipo::Comentario;
        } else if (u == '\'') {
            // Jet and SQLite both write a quote inside such a text as two, so it goes out as it
            // came in.
            j = finCita(i, c);
            t.tipo = Tipo::Cadena;
        } else if (u == '"') {
            j = finCita(i, c);
            if (m_jet) {
                // In Jet a double-quoted text is a text literal.
                t.tipo = Tipo::Cadena;
                // Undoes the doubled double quotes, then doubles the single ones for the new
                // delimiters: "a""b'c" becomes 'a"b''c'.
                QString interior = m_src.mid(i + 1, j - i - 2).toString();
                interior.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                interior.replace(QLatin1Char('\''), QStringLiteral("''"));
                t.salida = QLatin1Char('\'') + interior + QLatin1Char('\'');
                t.cambiado = true;
            } else {
                t.tipo = Tipo::Nombre;
            }
        } else if (u == '[') {
            // A "]" of the name itself is written twice.
            qsizetype f = m_src.indexOf(QLatin1Char(']'), j);
            // Steps over doubled brackets: in [a]]b] the pair at 2 and 3 is passed and the bracket
            // at 5 closes, which gives the name a]b.
            while (f >= 0 && f + 1 < n && m_src[f + 1] == QLatin1Char(']'))
                f = m_src.indexOf(QLatin1Char(']'), f + 2);
            if (f < 0)
                errorCadena(m_texto);
            j = f + 1;
            t.tipo = Tipo::Nombre;
            if (m_jet) {
                t.salida = JetSql::Identificador(
                    m_src.mid(i + 1, f - i - 1).toString().replace(QStringLiteral("]]"), QStringLiteral("]")));
                t.cambiado = true;
            }
        } else if (u == '#' && m_jet) {
            const qsizetype f = m_src.indexOf(QLatin1Char('#'), j);
            if (f < 0)
                errorCadena(m_texto);
            j = f + 1;
            t.tipo = Tipo::Cadena;
            // fechaJet gives an empty text for what is not a date; a valid literal has at least
            // its quotes, so empty can only mean an error.
            t.salida = fechaJet(m_src.mid(i + 1, f - i - 1));
            if (t.salida.isEmpty())
                throw ErrorBD(ErrorBD::ErrorSintaxis,
                              QStringLiteral("Error de sintaxis en la fecha en la expresión de consulta '%1'.").arg(m_texto));
            t.cambiado = true;
        } else if (esDigito(c) || (u == '.' && j < n && esDigito(m_src[j]) && !previoOperando)) {
            // Starts again at the first character, because the number may begin with its point
            // (.5). After a name or a closing parenthesis the point is a separator instead: in
            // t.0VERSION it does not reach this branch and stays a symbol.
            j = i;
            while (j < n && esDigito(m_src[j]))
                ++j;
            bool punto = false;
            if (j < n && m_src[j] == QLatin1Char('.')) {
                punto = true;
                ++j;
                while (j < n && esDigito(m_src[j]))
                    ++j;
            }
            if (j < n && (m_src[j] == QLatin1Char('e') || m_src[j] == QLatin1Char('E'))) {
                // An exponent counts only when a digit follows it. 1e5 and 1.5E-3 are numbers; in
                // 2em nothing after the e is a digit, so j stays before it and the test below
                // takes the whole word as a name.
                qsizetype e = j + 1;
                if (e < n && (m_src[e] == QLatin1Char('+') || m_src[e] == QLatin1Char('-')))
                    ++e;
                if (e < n && esDigito(m_src[e])) {
                    j = e;
                    while (j < n && esDigito(m_src[j]))
                        ++j;
                }
            }
            t.tipo = Tipo::Numero;
            if (!punto && j < n && esLetraNombre(m_src[j])) {
                // A name that begins with digits (0VERSION, 0_CULTIVO).
                j = i;
                while (j < n && esLetraNombre(m_src[j]))
                    ++j;
                t.tipo = Tipo::Palabra;
            }
        } else if (esInicioNombre(c)) {
            while (j < n && esLetraNombre(m_src[j]))
                ++j;
            if (j < n && m_src[j] == QLatin1Char('$'))
                ++j;
            t.tipo = Tipo::Palabra;
        } else {
            t.tipo = Tipo::Simbolo;
            if (j < n) {
                const char16_t v = m_src[j].unicode();
                // Operators of two characters become one symbol, so esSim(k, '=') is not true for
                // half of "<=", and "||" is one unit.
                if ((u == '<' && (v == '>' || v == '=')) || (u == '>' && v == '=') || (u == '!' && v == '=')
                    || (u == '=' && v == '=') || (u == '|' && v == '|'))
                    ++j;
            }
        }
        t.len = j - i;
        if (t.tipo == Tipo::Simbolo && t.len == 1 && u == '(') {
            t.prof = prof++;
        } else if (t.tipo == Tipo::Simbolo && t.len == 1 && u == ')') {
            // A closing parenthesis too many leaves the depth at 0 instead of taking it below,
            // where comparisons with depth 0 would fail for the rest of the statement.
            if (prof > 0)
                --prof;
            t.prof = prof;
        } else {
            t.prof = prof;
        }
        if (t.tipo != Tipo::Espacio && t.tipo != Tipo::Comentario)
            previoOperando = t.tipo == Tipo::Palabra || t.tipo == Tipo::Nombre || (t.tipo == Tipo::Simbolo && u == ')');
        m_t.push_back(std::move(t));
        i = j;
    }
}

// Called once for each bare word by the constructor. Beside a dot the word is a table or a column,
// as in t.Left, so only quoting applies; otherwise it may be a function or a constant with another
// spelling in SQLite.
void Sentencia::conviertePalabra(int k)
{
    QStringView v = vista(k);
    const bool dolar = v.endsWith(QLatin1Char('$'));
    if (dolar)
        v.chop(1);
    const bool parteDeNombre = esSim(k - 1, '.') || esSim(k + 1, '.');
    if (!parteDeNombre) {
        // The parenthesis tells the functions from the keywords: Left(x, 2) becomes JetLeft(x, 2),
        // while the LEFT of LEFT JOIN has none after it and stays.
        if (esSim(k + 1, '(')) {
            // SQLite reads these three as keywords, not as function names.
            if (igual(v, "LEFT")) {
                cambia(k, QStringLiteral("JetLeft"));
                return;
            }
            if (igual(v, "RIGHT")) {
                cambia(k, QStringLiteral("JetRight"));
                return;
            }
            if (igual(v, "ISNULL")) {
                cambia(k, QStringLiteral("JetIsNull"));
                return;
            }
        } else if (igual(v, "TRUE")) {
            // Jet holds True as -1, so a condition like "activo = True" matches the -1 stored in a
            // yes/no column.
            cambia(k, QStringLiteral("-1"));
            return;
        } else if (igual(v, "FALSE")) {
            cambia(k, QStringLiteral("0"));
            return;
        } else if (igual(v, "MOD")) {
            cambia(k, QStringLiteral("%"));
            return;
        }
    }
    // Reached by parts of a qualified name as well: t.0VERSION comes out as t."0VERSION". Quoting
    // works on v, which has already lost its $.
    if (necesitaComillas(v))
        cambia(k, JetSql::Identificador(v.toString()));
    else if (dolar)
        cambia(k, v.toString());
}

// Removes DISTINCTROW and TOP, which SQLite lacks, from every SELECT of the statement. For the
// SELECT that opens the statement it only records them, and seleccionComoJet applies them later;
// the TOP of any other SELECT becomes a LIMIT here.
void Sentencia::procesaSelects()
{
    for (int k = 0; k < m_ns; ++k) {
        if (!es(k, "SELECT"))
            continue;
        int m = k + 1;
        if (es(m, "DISTINCTROW")) {
            // Position 0 means the statement itself is a SELECT. The one in INSERT INTO … SELECT
            // counts as an inner one.
            if (k == 0)
                m_distinctRowSuperior = true;
            else
                m_distinctRowInteriores.push_back(k);
            borra(m);
            ++m;
        } else if (es(m, "DISTINCT") || es(m, "ALL")) {
            ++m;
        }
        if (!es(m, "TOP"))
            continue;
        // Only a literal number is accepted after TOP.
        if (m + 1 >= m_ns || tok(m + 1).tipo != Tipo::Numero)
            errorSintaxis(m_texto);
        if (es(m + 2, "PERCENT"))
            noAdmitida(QStringLiteral("TOP … PERCENT"), m_texto);
        if (k == 0) {
            m_topSuperior = vista(m + 1).toInt();
            borra(m);
            borra(m + 1);
            continue;
        }
        const QString limite = QStringLiteral(" LIMIT ") + vista(m + 1).toString();
        borra(m);
        borra(m + 1);
        // The end of this SELECT is the first shallower token, which is its closing parenthesis,
        // or a ";" at its own depth. In "x IN (SELECT TOP 5 a FROM t)" the SELECT has depth 1 and
        // the ")" depth 0, so LIMIT 5 goes in before that ")".
        const int p = prof(k);
        int e = m + 2;
        while (e < m_ns && prof(e) >= p && !(esSim(e, ';') && prof(e) == p))
            ++e;
        // When the SELECT runs to the end, as in INSERT INTO u SELECT TOP 5 …, there is no such
        // token and the limit goes after the last one.
        if (e < m_ns)
            antepone(e, limite + QLatin1Char(' '));
        else
            pospone(m_ns - 1, limite);
    }
}

bool Sentencia::esClaveOperando(int k) const
{
    if (k < 0 || k >= m_ns || tok(k).tipo != Tipo::Palabra)
        return false;
    if ((es(k, "LEFT") || es(k, "RIGHT")) && esSim(k + 1, '('))
        return false; // the functions, not the joins
    return claveOperando(vista(k));
}

// Whether token k limits an operand of &; k must be a valid position. Arithmetic signs are no
// limit, as & binds looser: in a + b & c the left part is a + b. Comparisons, commas, parentheses
// and clause keywords are.
bool Sentencia::fronteraOperando(int k) const
{
    const Token &t = tok(k);
    // A deleted token is a limit too, or the first operand in "SELECT TOP 5 a & b" would reach
    // back over the removed TOP 5.
    if (t.borrado)
        return true;
    if (t.tipo == Tipo::Palabra)
        return esClaveOperando(k);
    if (t.tipo != Tipo::Simbolo)
        return false;
    const QStringView v = vista(k);
    if (v.size() == 2)
        return v != QLatin1String("||");
    const char16_t u = v[0].unicode();
    return u == ',' || u == '(' || u == ')' || u == '=' || u == '<' || u == '>' || u == '&' || u == ';';
}

// a & b & c becomes JETCONCAT(a, b, c): Jet's & reads Null as "" and gives
// Null only when every part is Null, and it binds looser than arithmetic.
void Sentencia::procesaConcatenacion()
{
    std::vector<int> cadena;
    for (int k = 0; k < m_ns; ++k) {
        // The signs of a chain already rewritten still read & in the source; their changed output
        // tells that they are done.
        if (!esSim(k, '&') || tok(k).cambiado)
            continue;
        // Walks left to the limit of the first operand. A closed parenthesis is jumped as a whole,
        // so the commas of a call do not stop the walk, and the function name before it is then
        // taken in.
        int j = k - 1;
        while (j >= 0) {
            if (esSim(j, ')') && m_par[j] >= 0 && !tok(j).borrado) {
                j = m_par[j] - 1;
                continue;
            }
            if (fronteraOperando(j))
                break;
            --j;
        }
        const int izquierda = j + 1;
        if (izquierda >= k)
            errorSintaxis(m_texto);
        cadena.clear();
        int amp = k;
        int derecha = k;
        // Takes the right operands one after another while the next limit is again an &. In
        // "SELECT a & b + 1 & c FROM t" one pass gathers both signs and gives JETCONCAT(a , b + 1
        // , c). An & within a jumped parenthesis is a chain of its own, handled when the outer
        // loop gets to it.
        for (;;) {
            cadena.push_back(amp);
            j = amp + 1;
            while (j < m_ns) {
                if (esSim(j, '(') && m_par[j] >= 0 && !tok(j).borrado) {
                    j = m_par[j] + 1;
                    continue;
                }
                if (fronteraOperando(j))
                    break;
                ++j;
            }
            derecha = j - 1;
            // Two signs in a row, or one with nothing after it, leave the operand empty.
            if (derecha <= amp)
                errorSintaxis(m_texto);
            if (esSim(j, '&')) {
                amp = j;
                continue;
            }
            break;
        }
        antepone(izquierda, QStringLiteral("JETCONCAT("));
        for (int a : cadena)
            cambia(a, QStringLiteral(","));
        pospone(derecha, QStringLiteral(")"));
    }
}

// Reads table references in [a, b) with three states: waiting for a table, after a table, inside
// an ON condition. It stops at the first token that does not fit, so b may lie far past the
// clause. "a AS x INNER JOIN b ON x.i = b.i" gives the refs a (alias x) and b, one condition, and
// union_ true.
Desde Sentencia::analizaDesde(int a, int b) const
{
    Desde d;
    enum { EsperaRef, TrasRef, EnCondicion } estado = EsperaRef;
    int condIni = 0;
    int condProf = 0;
    int k = a;
    while (k < b) {
        if (estado == EsperaRef) {
            Ref r;
            r.sIni = k;
            if (esSim(k, '(')) {
                // A parenthesis that only groups joins, as Jet writes them for three tables or
                // more, is stepped into. One that holds a SELECT is jumped whole and leaves tabla
                // empty.
                if (!es(k + 1, "SELECT")) {
                    ++k;
                    continue;
                }
                d.subconsulta = true;
                k = m_par[k] < 0 ? b : m_par[k] + 1;
            } else if (esNombre(k)) {
                r.tabla = nombre(k);
                ++k;
                // Of a name in two parts, database and table, the table is kept.
                if (k + 1 < b && esSim(k, '.') && esNombre(k + 1)) {
                    r.tabla = nombre(k + 1);
                    k += 2;
                }
            } else {
                break;
            }
            if (k + 1 < b && es(k, "AS") && esNombre(k + 1)) {
                r.alias = nombre(k + 1);
                k += 2;
            } else if (k < b && esNombre(k)) {
                r.alias = nombre(k);
                ++k;
            }
            r.sFin = k;
            d.refs.push_back(r);
            estado = TrasRef;
        } else if (estado == TrasRef) {
            // Closes a grouping parenthesis or passes a word of the join; the state stays until
            // JOIN or a comma announces the next table.
            if (esSim(k, ')') || es(k, "INNER") || es(k, "CROSS") || es(k, "OUTER") || es(k, "NATURAL")) {
                ++k;
            } else if (es(k, "LEFT") || es(k, "RIGHT") || es(k, "FULL")) {
                d.externo = true;
                ++k;
            } else if (es(k, "JOIN") || esSim(k, ',')) {
                d.union_ = true;
                estado = EsperaRef;
                ++k;
            } else if (es(k, "ON")) {
                ++k;
                condIni = k;
                // The depth where the condition begins decides where it ends: at a shallower
                // token, which closes the group around the join, or at a join word of the same
                // depth. An AND or a nested parenthesis is simply passed.
                condProf = k < b ? prof(k) : 0;
                estado = EnCondicion;
            } else {
                break;
            }
        } else {
            if (prof(k) < condProf
                || (prof(k) == condProf
                    && (es(k, "INNER") || es(k, "LEFT") || es(k, "RIGHT") || es(k, "FULL") || es(k, "JOIN")
                        || es(k, "CROSS") || es(k, "NATURAL")))) {
                d.condiciones.emplace_back(condIni, k);
                estado = TrasRef;
            } else {
                ++k;
            }
        }
    }
    // A condition that runs up to b meets no token that ends it, so it is stored here.
    if (estado == EnCondicion)
        d.condiciones.emplace_back(condIni, k);
    return d;
}

// Two passes, so that an alias wins over another table whose own name is the same. The pointer
// leads into d.refs and is good only while d lives unchanged; nullptr means that no table has that
// name.
const Ref *buscaRef(const Desde &d, const QString &nombre)
{
    for (const Ref &r : d.refs) {
        if (r.referencia().compare(nombre, Qt::CaseInsensitive) == 0)
            return &r;
    }
    for (const Ref &r : d.refs) {
        if (r.tabla.compare(nombre, Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

// DELETE [DISTINCTROW] [* | t.*] FROM … [WHERE …]
QString traduceDelete(Sentencia &st)
{
    int k = 1;
    if (st.es(k, "DISTINCTROW"))
        ++k;
    const int desde = st.busca(k, {"FROM"});
    if (desde < 0)
        errorSintaxis(st.original());
    const int fin = st.fin();
    int donde = st.busca(desde + 1, {"WHERE"}, fin);
    if (donde < 0)
        donde = fin;
    // The tables lie between FROM and WHERE; without a WHERE they reach to the end, where a
    // closing ";" is already left out.
    const Desde d = st.analizaDesde(desde + 1, donde);
    if (d.refs.empty() || d.subconsulta)
        errorSintaxis(st.original());
    // With one table the words between DELETE and FROM say nothing more, so they are dropped:
    // DELETE t.* FROM t becomes DELETE FROM t.
    if (!d.union_ && d.refs.size() == 1)
        return QStringLiteral("DELETE FROM ") + st.texto(desde + 1, fin);

    const Ref *destino = nullptr;
    // Exactly three tokens, "t . *", name the table to delete from. With any other form the first
    // table of the join is the target.
    if (desde - k == 3 && st.esNombre(k) && st.esSim(k + 1, '.') && st.esSim(k + 2, '*'))
        destino = buscaRef(d, st.nombre(k));
    if (!destino)
        destino = &d.refs.front();
    // SQLite deletes from one table without joins, so the join picks the rowids: DELETE t.* FROM t
    // INNER JOIN u ON t.i = u.i becomes DELETE FROM "t" WHERE rowid IN (SELECT "t".rowid FROM t
    // INNER JOIN u ON t.i = u.i). Outside stands the table's name, inside its alias if it has one.
    // A row matched several times is still one rowid.
    return QStringLiteral("DELETE FROM ") + JetSql::Identificador(destino->tabla)
           + QStringLiteral(" WHERE rowid IN (SELECT ") + JetSql::Identificador(destino->referencia())
           + QStringLiteral(".rowid FROM ") + st.texto(desde + 1, fin) + QLatin1Char(')');
}

QString updateConExists(const Sentencia &st, const Desde &d, const Ref &destino, int set, int donde, int fin);

// UPDATE t [INNER JOIN u ON c …] SET [t.]col = e, … [WHERE w]
QString traduceUpdate(Sentencia &st)
{
    const int fin = st.fin();
    const int set = st.busca(1, {"SET"}, fin);
    if (set < 0)
        errorSintaxis(st.original());
    int donde = st.busca(set + 1, {"WHERE"}, fin);
    if (donde < 0)
        donde = fin;
    // For an UPDATE the tables stand between the first word and SET, joins included.
    const Desde d = st.analizaDesde(1, set);
    if (d.refs.empty() || d.subconsulta)
        errorSintaxis(st.original());

    // SQLite names the assigned columns bare.
    QString calificador;
    bool variasTablas = false;
    int a = set + 1;
    while (a < donde) {
        // Looks at the start of each assignment only, so qualifiers in the expressions stay. The
        // first one found names the target table; a different one later means that several tables
        // are written.
        if (st.esNombre(a) && st.esSim(a + 1, '.') && st.esNombre(a + 2) && st.esSim(a + 3, '=')) {
            const QString q = st.nombre(a);
            if (calificador.isEmpty())
                calificador = q;
            else if (calificador.compare(q, Qt::CaseInsensitive) != 0)
                variasTablas = true;
            st.borra(a);
            st.borra(a + 1);
        }
        // On to the next comma outside parentheses; commas within a call belong to the expression.
        while (a < donde && !(st.esSim(a, ',') && st.prof(a) == 0))
            ++a;
        ++a;
    }
    if (!d.union_ && d.refs.size() == 1)
        return st.todo();

    // Both forms below put the ON conditions in a WHERE, which keeps matched rows only; the
    // unmatched rows of an outer join would be lost.
    if (d.externo)
        noAdmitida(QStringLiteral("UPDATE con LEFT/RIGHT JOIN"), st.original());
    if (variasTablas)
        noAdmitida(QStringLiteral("UPDATE de columnas de varias tablas"), st.original());
    // Without a qualifier on the assigned columns the first table is the target.
    const Ref *destino = calificador.isEmpty() ? nullptr : buscaRef(d, calificador);
    if (!destino)
        destino = &d.refs.front();
    // The faster form is tried first; an empty text says that it does not apply and the general
    // one follows.
    const QString conExists = updateConExists(st, d, *destino, set, donde, fin);
    if (!conExists.isEmpty())
        return conExists;

    // The target leaves the join and the other tables go to FROM: UPDATE t INNER JOIN u ON t.i =
    // u.i SET t.x = u.y WHERE u.z = 1 becomes UPDATE t SET x = u.y FROM u WHERE (t.i = u.i) AND
    // (u.z = 1).
    QString r = QStringLiteral("UPDATE ") + st.texto(destino->sIni, destino->sFin) + QStringLiteral(" SET ")
                + st.texto(set + 1, donde);
    QString otras;
    for (const Ref &ref : d.refs) {
        if (&ref == destino)
            continue;
        if (!otras.isEmpty())
            otras += QStringLiteral(", ");
        otras += st.texto(ref.sIni, ref.sFin);
    }
    r += QStringLiteral(" FROM ") + otras;
    // Each condition gets its own parentheses, or an OR inside one would mix with the AND that
    // joins them.
    QStringList condiciones;
    for (const auto &c : d.condiciones)
        condiciones << QLatin1Char('(') + st.texto(c.first, c.second) + QLatin1Char(')');
    if (donde < fin)
        condiciones << QLatin1Char('(') + st.texto(donde + 1, fin) + QLatin1Char(')');
    if (!condiciones.isEmpty())
        r += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return r;
}

bool esContador(QStringView tipo)
{
    // The arguments are cut off first, so COUNTER(1,1) counts as a counter too.
    const qsizetype p = tipo.indexOf(QLatin1Char('('));
    if (p >= 0)
        tipo = tipo.left(p);
    return igual(tipo, "COUNTER") || igual(tipo, "AUTOINCREMENT") || igual(tipo, "IDENTITY");
}

// A column type at significant position k: its Jet text ("TEXT(50)") and the
// position after it.
QString leeTipo(const Sentencia &st, int k, int &tras)
{
    tras = k;
    if (k >= st.ns() || st.tok(k).tipo != Tipo::Palabra)
        errorSintaxis(st.original());
    QString tipo = st.vista(k).toString().toUpper();
    tras = k + 1;
    // The length is joined without blanks: "DECIMAL (10, 2)" is returned as "DECIMAL(10,2)". tras
    // moves past the closing parenthesis.
    if (st.esSim(tras, '(') && st.par(tras) > tras) {
        QString dentro;
        for (int j = tras + 1; j < st.par(tras); ++j)
            dentro += st.vista(j);
        tipo += QLatin1Char('(') + dentro + QLatin1Char(')');
        tras = st.par(tras) + 1;
    }
    // Two-word types.
    if (tipo == QLatin1String("LONG") && st.es(tras, "BINARY")) {
        // Joined into one word, because LONG alone is a whole number and this is binary data. For
        // DOUBLE PRECISION the second word is only stepped over.
        tipo = QStringLiteral("LONGBINARY");
        ++tras;
    } else if (tipo == QLatin1String("DOUBLE") && st.es(tras, "PRECISION")) {
        ++tras;
    }
    return tipo;
}

// A yes/no column has no Null in Jet: without a default of its own it
// starts False.
QString defectoSiNo(const QString &tipo, const QString &resto)
{
    // Expects the SQLite type, where every yes/no kind is called YESNO. Testing the beginning
    // allows further text after it, as traduceAlter passes.
    if (!tipo.startsWith(QLatin1String("YESNO")) || resto.contains(QLatin1String("DEFAULT"), Qt::CaseInsensitive))
        return {};
    return QStringLiteral(" DEFAULT 0");
}

// One element of the list in CREATE TABLE, a column or a table constraint, at the significant
// positions [a, b). traduceCreateTable fills them all before it writes any, because a counter in
// one element changes what the others must say.
struct ElementoTabla {
    int a = 0;
    int b = 0;
    bool restriccion = false;
    bool clave = false; // PRIMARY KEY
    // The columns in PRIMARY KEY (…) of a table constraint; for a key written on a column the list
    // stays empty and nombre is used.
    QStringList columnasClave;
    int posPrimary = -1; // position of PRIMARY
    // column
    QString nombre;
    QString tipo;
    // First position after the type, where NOT NULL, DEFAULT and the like begin.
    int restoIni = 0;
    bool contador = false;
    // True when the column said NOT NULL or has to get it; anadeNoNulo marks the second case, in
    // which the words must be added to the output.
    bool noNulo = false;
    bool anadeNoNulo = false;
};

// A temporary table of the connection ("CREATE TEMP TABLE") has its name one
// token further.
QString traduceCreateTable(Sentencia &st, bool temporal = false)
{
    // In "CREATE TABLE t (" the name is at position 2 and the parenthesis at 3; TEMP moves both by
    // one.
    const int nombreTabla = temporal ? 3 : 2;
    const int abre = nombreTabla + 1;
    if (!st.esNombre(nombreTabla) || !st.esSim(abre, '(') || st.par(abre) < 0)
        errorSintaxis(st.original());
    const int cierra = st.par(abre);
    // The depth of the commas between elements. The comma in DECIMAL(10,2) lies one deeper and
    // does not split the column.
    const int dentro = st.prof(abre) + 1;

    std::vector<ElementoTabla> elementos;
    int a = abre + 1;
    for (int j = abre + 1; j <= cierra; ++j) {
        // The closing parenthesis ends the last element just as a comma ends the others; an empty
        // element is passed over.
        if (j == cierra || (st.esSim(j, ',') && st.prof(j) == dentro)) {
            if (j > a) {
                ElementoTabla e;
                e.a = a;
                e.b = j;
                elementos.push_back(e);
            }
            a = j + 1;
        }
    }

    int contador = -1;
    for (int i = 0; i < int(elementos.size()); ++i) {
        ElementoTabla &e = elementos[i];
        e.restriccion = st.es(e.a, "CONSTRAINT") || st.es(e.a, "PRIMARY") || st.es(e.a, "UNIQUE")
                        || st.es(e.a, "FOREIGN") || st.es(e.a, "CHECK");
        int resto = e.a;
        if (!e.restriccion) {
            e.nombre = st.nombre(e.a);
            e.tipo = leeTipo(st, e.a + 1, resto);
            e.restoIni = resto;
            if (esContador(e.tipo) && contador < 0) {
                e.contador = true;
                contador = i;
            }
        }
        for (int j = resto; j < e.b; ++j) {
            if (st.es(j, "PRIMARY") && st.es(j + 1, "KEY")) {
                e.clave = true;
                e.posPrimary = j;
                // A table constraint lists its key columns in the parenthesis after KEY; esNombre
                // lets the names through and leaves the commas out.
                if (e.restriccion && st.esSim(j + 2, '(') && st.par(j + 2) > 0) {
                    for (int c = j + 3; c < st.par(j + 2); ++c) {
                        if (st.esNombre(c))
                            e.columnasClave << st.nombre(c);
                    }
                }
            } else if (st.es(j, "NOT") && st.es(j + 1, "NULL")) {
                e.noNulo = true;
            } else if (st.es(j, "WITH") && (st.es(j + 1, "COMPRESSION") || st.es(j + 1, "COMP"))) {
                // A storage option of Jet with no meaning in SQLite. As deleted tokens, the two
                // words vanish from the rest of the column's text.
                st.borra(j);
                st.borra(j + 1);
            }
        }
    }

    // A COUNTER becomes SQLite's INTEGER PRIMARY KEY AUTOINCREMENT so that it
    // numbers itself; a primary key on other columns then becomes a unique
    // key on NOT NULL columns, which keeps its meaning.
    std::vector<bool> quitar(elementos.size(), false);
    if (contador >= 0) {
        const QString &colContador = elementos[contador].nombre;
        for (int i = 0; i < int(elementos.size()); ++i) {
            ElementoTabla &e = elementos[i];
            if (!e.clave)
                continue;
            if (i == contador) {
                // The counter's own PRIMARY KEY (and its CONSTRAINT name) is already in its type.
                int p = e.posPrimary;
                // A column may say "CONSTRAINT name PRIMARY KEY". The test against restoIni keeps
                // the look back within this column's own clauses.
                if (p - 2 >= e.restoIni && st.es(p - 2, "CONSTRAINT")) {
                    st.borra(p - 2);
                    st.borra(p - 1);
                }
                st.borra(p);
                st.borra(p + 1);
                continue;
            }
            if (e.restriccion && e.columnasClave.size() == 1
                && e.columnasClave.front().compare(colContador, Qt::CaseInsensitive) == 0) {
                // PRIMARY KEY (id) on the counter alone repeats what the column's type already
                // says, and SQLite refuses a table with two primary keys.
                quitar[i] = true;
                continue;
            }
            // (id COUNTER, c TEXT(5), PRIMARY KEY (c)) becomes "id INTEGER PRIMARY KEY
            // AUTOINCREMENT, c TEXT(5) COLLATE JET NOT NULL, UNIQUE (c)". The NOT NULL is needed
            // because a UNIQUE key in SQLite lets several Nulls in.
            st.cambia(e.posPrimary, QStringLiteral("UNIQUE"));
            st.borra(e.posPrimary + 1);
            QStringList columnas = e.restriccion ? e.columnasClave : QStringList{e.nombre};
            for (ElementoTabla &c : elementos) {
                if (!c.restriccion && columnas.contains(c.nombre, Qt::CaseInsensitive) && !c.noNulo) {
                    c.noNulo = true;
                    c.anadeNoNulo = true;
                }
            }
        }
    }

    QStringList partes;
    for (int i = 0; i < int(elementos.size()); ++i) {
        const ElementoTabla &e = elementos[i];
        if (quitar[i])
            continue;
        // Constraints go out as they stand after the edits above.
        if (e.restriccion) {
            partes << st.texto(e.a, e.b);
            continue;
        }
        // A column is put together again from its name, the SQLite type and the rest of its text,
        // which already lacks the deleted words.
        QString def = st.texto(e.a, e.a + 1) + QLatin1Char(' ')
                      + (e.contador ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : JetSql::TipoSQLite(e.tipo));
        const QString resto = st.texto(e.restoIni, e.b);
        if (!resto.isEmpty())
            def += QLatin1Char(' ') + resto;
        // Takes the type without the rest; whether a default was given is looked for in resto.
        if (!e.contador)
            def += defectoSiNo(JetSql::TipoSQLite(e.tipo), resto);
        if (e.anadeNoNulo)
            def += QStringLiteral(" NOT NULL");
        partes << def;
    }
    return (temporal ? QStringLiteral("CREATE TEMP TABLE ") : QStringLiteral("CREATE TABLE "))
           + st.texto(nombreTabla, nombreTabla + 1) + QStringLiteral(" (") + partes.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

// Jet names its indexes within each table, while SQLite has one set of names for the whole
// database. The table name goes in front, so index i of table t is "t_i". CREATE INDEX and DROP
// INDEX both have to go through here to agree.
QString nombreIndice(const Sentencia &st, int tabla, int indice)
{
    return JetSql::Identificador(st.nombre(tabla) + QLatin1Char('_') + st.nombre(indice));
}

// CREATE [UNIQUE] INDEX i ON t (c [ASC|DESC], …) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
QString traduceCreateIndex(Sentencia &st)
{
    int k = 1;
    bool unico = false;
    if (st.es(k, "UNIQUE")) {
        unico = true;
        ++k;
    }
    // The positions after INDEX are fixed: name, ON, table and the opening parenthesis. k is 1, or
    // 2 after UNIQUE.
    const int indice = k + 1;
    const int tabla = k + 3;
    const int abre = k + 4;
    if (!st.es(k, "INDEX") || !st.esNombre(indice) || !st.es(k + 2, "ON") || !st.esNombre(tabla)
        || !st.esSim(abre, '(') || st.par(abre) < 0)
        errorSintaxis(st.original());
    const int cierra = st.par(abre);
    // Of Jet's options PRIMARY makes the index unique. The WITH clause itself is not copied.
    if (st.es(cierra + 1, "WITH")) {
        for (int j = cierra + 2; j < st.fin(); ++j) {
            if (st.es(j, "PRIMARY"))
                unico = true;
        }
    }
    QString r = QStringLiteral("CREATE ") + (unico ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
                + nombreIndice(st, tabla, indice) + QStringLiteral(" ON ") + st.texto(tabla, tabla + 1) + QLatin1Char(' ')
                + st.texto(abre, cierra + 1);
    if (st.es(cierra + 1, "WHERE"))  // an index of the rows that meet a condition
        r += QLatin1Char(' ') + st.texto(cierra + 1, st.fin());
    return r;
}

// Adding or dropping a column gives SQL text. Changing a column's type has no statement in SQLite,
// so that case returns an action with the table, the column and the new definition for the caller
// to carry out.
JetSql::Resultado traduceAlter(Sentencia &st)
{
    JetSql::Resultado r;
    const int tabla = 2;
    const int fin = st.fin();
    if (!st.es(1, "TABLE") || !st.esNombre(tabla))
        errorSintaxis(st.original());
    // Position 4 follows "ALTER TABLE t ADD". The word COLUMN is optional and only moves it by
    // one.
    int k = 4;
    const bool add = st.es(3, "ADD");
    const bool alter = st.es(3, "ALTER");
    const bool drop = st.es(3, "DROP");
    if (!add && !alter && !drop)
        errorSintaxis(st.original());
    if (st.es(k, "CONSTRAINT") || st.es(k, "PRIMARY") || st.es(k, "UNIQUE") || st.es(k, "FOREIGN"))
        noAdmitida(QStringLiteral("ALTER TABLE … CONSTRAINT"), st.original());
    if (st.es(k, "COLUMN"))
        ++k;
    const int columna = k;
    // Wider than esNombre: here any bare word may be the column's name, even one that would end a
    // table reference.
    if (!st.esNombre(columna) && !(columna < st.ns() && st.tok(columna).tipo == Tipo::Palabra))
        errorSintaxis(st.original());
    if (drop) {
        r.sql = QStringLiteral("ALTER TABLE ") + st.texto(tabla, tabla + 1) + QStringLiteral(" DROP COLUMN ")
                + st.texto(columna, columna + 1);
        return r;
    }
    int tras = 0;
    const QString tipo = leeTipo(st, columna + 1, tras);
    QString def = JetSql::TipoSQLite(tipo);
    if (esContador(tipo))
        def = QStringLiteral("INTEGER"); // SQLite cannot add a key column
    const QString resto = st.texto(tras, fin);
    if (!resto.isEmpty())
        def += QLatin1Char(' ') + resto;
    // def begins with the type even when the rest was added, so the test for YESNO still holds.
    def += defectoSiNo(def, resto);
    if (alter) {
        r.accion = JetSql::Resultado::AlterarColumna;
        r.tabla = st.nombre(tabla);
        r.columna = st.nombre(columna);
        r.definicion = def;
        return r;
    }
    r.sql = QStringLiteral("ALTER TABLE ") + st.texto(tabla, tabla + 1) + QStringLiteral(" ADD COLUMN ")
            + st.texto(columna, columna + 1) + QLatin1Char(' ') + def;
    return r;
}

// ---------------------------------------------------------------------------
// Jet behaviours that need more than the text of a token: the types of the
// columns (from the database's schema), the operands of an operator, the
// statement's own order and TOP.

using Clase = JetSql::Esquema::Clase;
// Stands beside the Clase values in an int, for a name that is no known column.
constexpr int kSinColumna = -1;

// The tables a statement names (FROM and JOIN anywhere, the target of an
// UPDATE or INSERT), for finding the column behind a name.
std::vector<Ref> tablasDe(const Sentencia &st)
{
    // A flat list without scopes: tables of subqueries stand next to those of the outer query, in
    // the order in which they appear.
    std::vector<Ref> r;
    auto anade = [&](const Desde &d) {
        for (const Ref &x : d.refs) {
            // A subquery in FROM has no table name and is left out; its own tables come in through
            // its own FROM.
            if (!x.tabla.isEmpty())
                r.push_back(x);
        }
    };
    if (st.es(0, "UPDATE")) {
        const int set = st.busca(1, {"SET"});
        anade(st.analizaDesde(1, set < 0 ? st.ns() : set));
    } else if (st.es(0, "INSERT") && st.es(1, "INTO") && st.esNombre(2)) {
        Ref x;
        x.tabla = st.nombre(2);
        r.push_back(x);
    }
    // Takes every FROM at any depth. The end of the clause need not be known, as analizaDesde
    // stops by itself.
    for (int k = 0; k < st.ns(); ++k) {
        if (st.es(k, "FROM"))
            anade(st.analizaDesde(k + 1, st.ns()));
    }
    return r;
}

// Tells which kind of column a name in the statement stands for. Without a schema every question
// gives kSinColumna or a null pointer, and the passes that depend on column kinds do nothing. It
// holds a pointer and a reference, so the schema and the statement must outlive it.
class Tipos
{
public:
    Tipos(const Sentencia &st, const JetSql::Esquema *esquema) : m_st(st), m_esquema(esquema)
    {
        if (esquema)
            m_refs = tablasDe(st);
    }

    bool activo() const { return m_esquema != nullptr; }
    const JetSql::Esquema::Columnas *columnas(const QString &tabla) const
    {
        return m_esquema ? m_esquema->DeTabla(tabla) : nullptr;
    }

    // The kind of column `columna` of table `tabla`; kSinColumna when none.
    int deTabla(const QString &tabla, const QString &columna) const
    {
        const JetSql::Esquema::Columnas *cols = m_esquema ? m_esquema->DeTabla(tabla) : nullptr;
        if (!cols)
            return kSinColumna;
        for (const auto &c : *cols) {
            if (c.first.compare(columna, Qt::CaseInsensitive) == 0)
                return c.second;
        }
        return kSinColumna;
    }

    // The kind of the column a (possibly qualified) name stands for.
    int columna(const QString &calificador, const QString &nombre) const
    {
        if (!m_esquema)
            return kSinColumna;
        // A qualifier is looked up among the aliases and tables of the statement, and failing that
        // taken as the name of a table in the schema.
        if (!calificador.isEmpty()) {
            for (const Ref &r : m_refs) {
                if (r.referencia().compare(calificador, Qt::CaseInsensitive) == 0)
                    return deTabla(r.tabla, nombre);
            }
            return deTabla(calificador, nombre);
        }
        // A bare name goes to the first table of the statement that has such a column.
        for (const Ref &r : m_refs) {
            const int c = deTabla(r.tabla, nombre);
            if (c != kSinColumna)
                return c;
        }
        return kSinColumna;
    }

private:
    const Sentencia &m_st;
    const JetSql::Esquema *m_esquema;
    std::vector<Ref> m_refs;
};

bool esComparacion(const Sentencia &st, int k)
{
    if (k < 0 || k >= st.ns() || st.tok(k).tipo != Tipo::Simbolo)
        return false;
    const QStringView v = st.vista(k);
    return v == QLatin1String("=") || v == QLatin1String("<>") || v == QLatin1String("<") || v == QLatin1String(">")
           || v == QLatin1String("<=") || v == QLatin1String(">=") || v == QLatin1String("!=")
           || v == QLatin1String("==");
}

// A literal or name next to one of these is part of a larger expression, whose kind its own kind
// does not tell. The type check uses this to leave such operands alone; the dot is included
// because it continues a name.
bool esAritmetico(const Sentencia &st, int k)
{
    return st.esSim(k, '+') || st.esSim(k, '-') || st.esSim(k, '*') || st.esSim(k, '/') || st.esSim(k, '\\')
           || st.esSim(k, '^') || st.esSim(k, '&') || st.esSim(k, '%') || st.esSim(k, '.') || st.es(k, "MOD");
}

bool esCadenaTexto(const Sentencia &st, int k)
{
    if (k < 0 || k >= st.ns() || st.tok(k).tipo != Tipo::Cadena)
        return false;
    // Date literals are Cadena as well, so the first source character decides. It reads the source
    // because a double-quoted text has single quotes in its output.
    const QChar c = st.vista(k).front();
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

bool esCadenaFecha(const Sentencia &st, int k)
{
    return k >= 0 && k < st.ns() && st.tok(k).tipo == Tipo::Cadena && st.vista(k).front() == QLatin1Char('#');
}

// A bare word or bracketed name that can be a column (not a keyword, a
// function or a truth value).
bool esNombreColumna(const Sentencia &st, int k)
{
    if (k < 0 || k >= st.ns())
        return false;
    const Token &t = st.tok(k);
    if (t.tipo == Tipo::Nombre)
        return true;
    // A word before a parenthesis is a function, and it is not a column even when a column has the
    // same name.
    if (t.tipo != Tipo::Palabra || st.esSim(k + 1, '('))
        return false;
    const QStringView v = st.vista(k);
    return !claveOperando(v) && !claveDesde(v) && !enLista(v, "TRUE", "FALSE", "NULL", "MOD", "XOR", "EQV", "IMP");
}

// The first token of the (possibly qualified) name that ends at k.
int inicioNombre(const Sentencia &st, int k, QString &calificador)
{
    calificador.clear();
    // For t.c with k on c it returns the position of t and puts "t" in calificador; a bare name
    // begins and ends at k.
    if (st.esSim(k - 1, '.') && st.esNombre(k - 2)) {
        calificador = st.nombre(k - 2);
        return k - 2;
    }
    return k;
}

// The last token of the (possibly qualified) name that starts at k.
int finNombre(const Sentencia &st, int k, QString &calificador, QString &nombre)
{
    calificador.clear();
    if (st.esSim(k + 1, '.') && esNombreColumna(st, k + 2)) {
        calificador = st.nombre(k);
        nombre = st.nombre(k + 2);
        return k + 2;
    }
    nombre = st.nombre(k);
    return k;
}

[[noreturn]] void errorTipos(const QString &sql)
{
    throw ErrorBD(3464, QStringLiteral("Tipos de datos no coinciden en la expresión de criterios. (%1)").arg(sql));
}

bool esNumeroLiteral(const Sentencia &st, int k)
{
    return k >= 0 && k < st.ns() && st.tok(k).tipo == Tipo::Numero;
}

// A number or yes/no column compared with a quoted text, or a text column
// compared with a number, is Jet's type mismatch; SQLite would compare them
// silently.
void compruebaComparaciones(const Sentencia &st, const Tipos &tipos)
{
    if (!tipos.activo())
        return;
    // Whether a column of kind c cannot be compared with the literal at k.
    auto choca = [&st](int c, int k) {
        // Refuses n = '5' for a number column and c = 5 for a text column. Date columns and names
        // that the schema does not know pass.
        if (esCadenaTexto(st, k))
            return c == Clase::Numero || c == Clase::SiNo;
        return esNumeroLiteral(st, k) && c == Clase::Texto;
    };
    auto literal = [&st](int k) { return esCadenaTexto(st, k) || esNumeroLiteral(st, k); };
    // These bounds keep k - 1 and k + 1 inside the statement for the look at both sides.
    for (int k = 1; k + 1 < st.ns(); ++k) {
        if (!esComparacion(st, k))
            continue;
        QString calificador, nombre;
        // name op literal
        if (literal(k + 1) && !esAritmetico(st, k + 2) && esNombreColumna(st, k - 1)) {
            const int ini = inicioNombre(st, k - 1, calificador);
            // The name too must be a whole operand: in a + n = '5' the sum is compared, not n, so
            // nothing is checked.
            if (!esAritmetico(st, ini - 1) && choca(tipos.columna(calificador, st.nombre(k - 1)), k + 1))
                errorTipos(st.original());
        }
        // literal op name
        if (literal(k - 1) && !esAritmetico(st, k - 2) && esNombreColumna(st, k + 1)) {
            const int fin = finNombre(st, k + 1, calificador, nombre);
            if (!esAritmetico(st, fin + 1) && !st.esSim(fin + 1, '(') && choca(tipos.columna(calificador, nombre), k - 1))
                errorTipos(st.original());
        }
    }
    // name IN (literal, …)
    for (int k = 1; k + 2 < st.ns(); ++k) {
        if (!st.es(k, "IN") || !st.esSim(k + 1, '(') || !literal(k + 2) || esAritmetico(st, k + 3))
            continue;
        int j = k - 1;
        // In "n NOT IN (…)" the name stands one token further back.
        if (st.es(j, "NOT"))
            --j;
        QString calificador;
        if (esNombreColumna(st, j)) {
            const int ini = inicioNombre(st, j, calificador);
            if (!esAritmetico(st, ini - 1) && choca(tipos.columna(calificador, st.nombre(j)), k + 2))
                errorTipos(st.original());
        }
    }
}

bool funcionDeTexto(QStringView v)
{
    return enLista(v, "JetLeft", "JetRight", "LEFT", "RIGHT", "Mid", "Trim", "LTrim", "RTrim", "UCase", "LCase",
                   "Format", "CStr", "Str", "Chr", "Space", "String", "Replace", "JETCONCAT");
}

bool funcionDeFecha(QStringView v)
{
    return enLista(v, "Date", "Now", "DateValue", "CDate", "DateSerial", "DateAdd");
}

// The first token of the operand that ends at k (a literal, a name, a
// function call or a parenthesis); -1 when there is none.
int inicioOperando(const Sentencia &st, int k)
{
    // A token with an empty output was deleted or taken into an earlier rewrite, so no operand can
    // be read from it.
    if (k < 0 || k >= st.ns() || (st.tok(k).cambiado && st.tok(k).salida.isEmpty()))
        return -1;
    if (st.esSim(k, ')')) {
        int a = st.par(k);
        if (a < 0)
            return -1;
        // The word before the parenthesis belongs to the operand when it is a function: Len(x)
        // starts at Len. After a keyword, as in AND (x), the operand is the parenthesis alone.
        if (a > 0 && st.tok(a - 1).tipo == Tipo::Palabra && !st.esClaveOperando(a - 1))
            --a;
        return a;
    }
    const Tipo t = st.tok(k).tipo;
    if (t == Tipo::Numero || t == Tipo::Cadena)
        return k;
    if (t == Tipo::Nombre || t == Tipo::Palabra) {
        if (t == Tipo::Palabra && claveOperando(st.vista(k)))
            return -1;
        QString calificador;
        return inicioNombre(st, k, calificador);
    }
    return -1;
}

// The last token of the operand that starts at k; -1 when there is none.
int finOperando(const Sentencia &st, int k)
{
    if (k < 0 || k >= st.ns() || (st.tok(k).cambiado && st.tok(k).salida.isEmpty()))
        return -1;
    // An opening parenthesis without partner has -1 as its pair, which is also this function's
    // answer for "no operand".
    if (st.esSim(k, '('))
        return st.par(k);
    const Tipo t = st.tok(k).tipo;
    if (t == Tipo::Palabra && st.esSim(k + 1, '('))
        return st.esClaveOperando(k) ? -1 : st.par(k + 1);
    if (t == Tipo::Numero || t == Tipo::Cadena)
        return k;
    if (t == Tipo::Nombre || (t == Tipo::Palabra && !claveOperando(st.vista(k)))) {
        if (st.esSim(k + 1, '.') && (st.tok(k + 2).tipo == Tipo::Nombre || st.tok(k + 2).tipo == Tipo::Palabra))
            return k + 2;
        return k;
    }
    return -1;
}

// The kind of value of the operand [a, b].
int claseOperando(const Sentencia &st, const Tipos &tipos, int a, int b)
{
    // Otra is the answer whenever the kind is not plain from a literal, a known function or a
    // column. A chain of + and - made only of such operands and numbers keeps SQLite's operators.
    if (a == b) {
        if (esCadenaFecha(st, a))
            return Clase::Fecha;
        if (esCadenaTexto(st, a))
            return Clase::Texto;
        if (st.tok(a).tipo == Tipo::Numero)
            return Clase::Numero;
    }
    // A call is judged by its source name, so Left counts as a text function although its output
    // already reads JetLeft.
    if (st.tok(a).tipo == Tipo::Palabra && st.esSim(a + 1, '(')) {
        if (funcionDeTexto(st.vista(a)))
            return Clase::Texto;
        if (funcionDeFecha(st.vista(a)))
            return Clase::Fecha;
        return Clase::Otra;
    }
    if (esNombreColumna(st, b) && (a == b || (a == b - 2 && st.esSim(b - 1, '.')))) {
        const int c = tipos.columna(a == b ? QString() : st.nombre(a), st.nombre(b));
        return c == kSinColumna ? int(Clase::Otra) : c;
    }
    return Clase::Otra;
}

// Replaces the tokens [a, b] by one text.
void reemplaza(Sentencia &st, int a, int b, const QString &texto)
{
    // The first token carries the whole text and the others go empty, so positions remain valid.
    // The new text has to be built beforehand, as the outputs it is made of are overwritten here.
    st.cambia(a, texto);
    for (int k = a + 1; k <= b; ++k)
        st.cambia(k, QString());
}

// x ^ y and x \ y, which SQLite lacks, become JetPotencia(x, y) and
// JetDivEntera(x, y); a chain a ^ b ^ c nests from the left, as in Jet.
void procesaPotencias(Sentencia &st, char op, const QString &funcion)
{
    for (int k = 1; k < st.ns(); ++k) {
        if (!st.esSim(k, op) || st.tok(k).cambiado)
            continue;
        const int a = inicioOperando(st, k - 1);
        if (a < 0)
            errorSintaxis(st.original());
        QString texto = st.texto(a, k);
        int j = k;
        int fin = k;
        while (st.esSim(j, op)) {
            int ini = j + 1;
            // A sign may stand before the right operand: 2 ^ -1 gives JetPotencia(2, -1). It is
            // not part of what finOperando reads, so it is stepped over for the search and kept in
            // the text.
            if (st.esSim(ini, '-') || st.esSim(ini, '+'))
                ++ini;
            const int b = finOperando(st, ini);
            if (b < 0)
                errorSintaxis(st.original());
            // The text so far becomes the first argument: 2 ^ 3 ^ 2 gives JetPotencia(2, 3) and
            // then JetPotencia(JetPotencia(2, 3), 2), which is 64.
            texto = funcion + QLatin1Char('(') + texto + QStringLiteral(", ") + st.texto(j + 1, b + 1) + QLatin1Char(')');
            fin = b;
            j = b + 1;
        }
        reemplaza(st, a, fin, texto);
        // Goes on after the rewritten range, whose operators are already in the new text.
        k = fin;
    }
}

// Jet's + joins two texts (Null when either is Null) and adds a number of
// days to a date; - of two dates gives the days between them; / divides
// as a floating division always. A chain of + and - whose operands are plain
// (literals, names, calls) is rewritten when one of them is a text or a date;
// numbers keep SQLite's own operators.
void procesaSumas(Sentencia &st, const Tipos &tipos)
{
    for (int k = 1; k < st.ns(); ++k) {
        // 7 / 2 becomes 7 * 1.0 / 2, which is 3.5; SQLite divides two whole numbers without
        // decimals and would give 3.
        if (st.esSim(k, '/') && !st.tok(k).cambiado)
            st.antepone(k, QStringLiteral("* 1.0 "));
    }
    // Marks the signs of every chain looked at, also of those left alone, so that a chain is
    // judged from its first operand and not started again halfway.
    std::vector<bool> visto(size_t(st.ns()), false);
    for (int k = 1; k < st.ns(); ++k) {
        if (visto[size_t(k)] || st.tok(k).cambiado || (!st.esSim(k, '+') && !st.esSim(k, '-')))
            continue;
        const int a = inicioOperando(st, k - 1);
        // The chain must be a whole expression. In 2 * a + b the token before a is no limit, so
        // the chain is left to SQLite.
        if (a < 0 || (a > 0 && !st.fronteraOperando(a - 1)))
            continue;
        std::vector<std::pair<int, int>> operandos{{a, k - 1}};
        std::vector<int> signos;
        int j = k;
        bool simple = true;
        while (st.esSim(j, '+') || st.esSim(j, '-')) {
            visto[size_t(j)] = true;
            const int b = finOperando(st, j + 1);
            // Something that is no plain operand, such as a second sign in a + -b, ends the
            // attempt and the text stays as it was.
            if (b < 0) {
                simple = false;
                break;
            }
            signos.push_back(j);
            operandos.emplace_back(j + 1, b);
            j = b + 1;
        }
        if (!simple || (j < st.ns() && !st.fronteraOperando(j)))
            continue;
        std::vector<int> clases;
        bool reescribe = false;
        for (const auto &o : operandos) {
            clases.push_back(claseOperando(st, tipos, o.first, o.second));
            reescribe = reescribe || clases.back() == Clase::Texto || clases.back() == Clase::Fecha;
        }
        if (!reescribe)
            continue;
        QString texto = st.texto(operandos[0].first, operandos[0].second + 1);
        // clase is the kind of the result so far, worked out from the left. With dates f and g, f
        // + 1 - g first gives JetFechaMas(f, 1), still a date, and then
        // JetDiasEntre(JetFechaMas(f, 1), g), a number.
        int clase = clases[0];
        for (size_t i = 0; i < signos.size(); ++i) {
            const QString otro = st.texto(operandos[i + 1].first, operandos[i + 1].second + 1);
            const int c = clases[i + 1];
            const bool mas = st.esSim(signos[i], '+');
            if (mas && clase == Clase::Fecha && c != Clase::Fecha && c != Clase::Texto) {
                texto = QStringLiteral("JetFechaMas(%1, %2)").arg(texto, otro);
            } else if (mas && c == Clase::Fecha && clase != Clase::Fecha && clase != Clase::Texto) {
                // The operands change places, because the date goes first in JetFechaMas whichever
                // side it was written on.
                texto = QStringLiteral("JetFechaMas(%1, %2)").arg(otro, texto);
                clase = Clase::Fecha;
            } else if (mas && (clase == Clase::Texto || c == Clase::Texto)) {
                texto = QStringLiteral("JetMas(%1, %2)").arg(texto, otro);
                // The result counts as text only when both sides surely are; with one side unknown
                // the next step must not rely on it.
                clase = (clase == Clase::Texto && c == Clase::Texto) ? Clase::Texto : Clase::Otra;
            } else if (!mas && clase == Clase::Fecha && c == Clase::Fecha) {
                texto = QStringLiteral("JetDiasEntre(%1, %2)").arg(texto, otro);
                clase = Clase::Numero;
            } else if (!mas && clase == Clase::Fecha) {
                // Days are taken off by adding their negative; the parentheses keep the minus
                // applied to the whole operand.
                texto = QStringLiteral("JetFechaMas(%1, -(%2))").arg(texto, otro);
            } else {
                texto += (mas ? QStringLiteral(" + ") : QStringLiteral(" - ")) + otro;
                clase = Clase::Otra;
            }
        }
        reemplaza(st, operandos.front().first, operandos.back().second, texto);
        k = operandos.back().second;
    }
}

// The items of a select list: significant ranges [first, second), without
// their "AS alias".
struct Item {
    // The expression is [a, b) and the item with its alias [a, fin); without an alias b and fin
    // are equal.
    int a = 0;
    int b = 0;      // end of the expression
    int fin = 0;    // end of the item (after its alias)
    QString alias;
};

std::vector<Item> itemsDe(const Sentencia &st, int desde, int hasta)
{
    std::vector<Item> r;
    if (desde >= hasta)
        return r;
    // The depth of the first token is the depth of the list, as a parenthesis counts with what is
    // outside it. Commas at greater depth belong to calls. GROUP BY, ORDER BY and VALUES lists are
    // cut with this as well.
    const int p = st.prof(desde);
    int a = desde;
    for (int k = desde; k <= hasta; ++k) {
        if (k == hasta || (st.esSim(k, ',') && st.prof(k) == p)) {
            if (k > a) {
                Item it;
                it.a = a;
                it.b = k;
                it.fin = k;
                // Takes at least three tokens, such as "a AS b", for the word before the last to
                // be an alias mark.
                if (k - a >= 3 && st.es(k - 2, "AS")) {
                    it.b = k - 2;
                    it.alias = st.nombre(k - 1);
                }
                r.push_back(it);
            }
            a = k + 1;
        }
    }
    return r;
}

// Where the select list of the SELECT at k ends (FROM, INTO or the end of
// its parenthesis).
int finItems(const Sentencia &st, int k)
{
    // The FROM of a subquery in the list lies deeper and is passed over. When none of the words
    // comes, a shallower token or the end of the statement ends the list.
    const int p = st.prof(k);
    int j = k + 1;
    while (j < st.ns()
           && !(st.prof(j) == p
                && (st.es(j, "FROM") || st.es(j, "INTO") || (st.esSim(j, ')') && st.par(j) < k) || st.esSim(j, ';')))
           && st.prof(j) >= p)
        ++j;
    return j;
}

// Yes/no columns hold -1 and 0 only: what an UPDATE or INSERT writes into
// one passes through JetSiNo (any non-zero value is True).
void escrituraSiNo(Sentencia &st, const Tipos &tipos)
{
    if (!tipos.activo())
        return;
    // Wraps [a, b) as it stands after earlier edits: SET activo = 5 becomes SET activo =
    // JetSiNo(5). An empty range is left alone.
    auto envuelve = [&](int a, int b) {
        if (a >= b)
            return;
        st.antepone(a, QStringLiteral("JetSiNo("));
        st.pospone(b - 1, QStringLiteral(")"));
    };
    if (st.es(0, "UPDATE")) {
        const int fin = st.fin();
        const int set = st.busca(1, {"SET"}, fin);
        if (set < 0)
            return;
        int donde = st.busca(set + 1, {"WHERE"}, fin);
        if (donde < 0)
            donde = fin;
        const Desde d = st.analizaDesde(1, set);
        int a = set + 1;
        while (a < donde) {
            int e = a;
            while (e < donde && !(st.esSim(e, ',') && st.prof(e) == 0))
                ++e;
            QString calificador, nombre;
            const int n = finNombre(st, a, calificador, nombre);
            if (st.esSim(n + 1, '=')) {
                int clase = kSinColumna;
                // A bare column is looked for in the joined tables in their order, and the first
                // that has it decides.
                if (calificador.isEmpty() && !d.refs.empty()) {
                    for (const Ref &r : d.refs) {
                        clase = tipos.deTabla(r.tabla, nombre);
                        if (clase != kSinColumna)
                            break;
                    }
                } else {
                    clase = tipos.columna(calificador, nombre);
                }
                if (clase == Clase::SiNo)
                    envuelve(n + 2, e);
            }
            a = e + 1;
        }
        return;
    }
    if (!st.es(0, "INSERT") || !st.es(1, "INTO") || !st.esNombre(2))
        return;
    const QString tabla = st.nombre(2);
    QStringList columnas;
    int k = 3;
    if (st.esSim(k, '(') && st.par(k) > k) {
        for (int j = k + 1; j < st.par(k); ++j) {
            if (st.esNombre(j))
                columnas << st.nombre(j);
        }
        // k now points at what follows the column list, VALUES or SELECT; without a list it is
        // still 3, just after the table.
        k = st.par(k) + 1;
    } else if (const JetSql::Esquema::Columnas *cols = tipos.columnas(tabla)) {
        // No column list: the table's columns in their order.
        for (const auto &c : *cols)
            columnas << c.first;
    }
    std::vector<bool> siNo;
    bool alguna = false;
    for (const QString &c : std::as_const(columnas)) {
        // One entry per target column, in the order of the values to be matched with them below.
        siNo.push_back(tipos.deTabla(tabla, c) == Clase::SiNo);
        alguna = alguna || siNo.back();
    }
    if (!alguna)
        return;
    std::vector<Item> valores;
    if (st.es(k, "VALUES") && st.esSim(k + 1, '(') && st.par(k + 1) > k + 1) {
        valores = itemsDe(st, k + 2, st.par(k + 1));
        for (Item &v : valores)
            v.b = v.fin; // a VALUES list has no aliases
    } else if (st.es(k, "SELECT")) {
        // Steps over DISTINCT and over the deleted TOP and DISTINCTROW tokens, so that the first
        // item begins at its own first token.
        int i = k + 1;
        if (st.es(i, "DISTINCT") || st.es(i, "ALL") || st.tok(i).borrado)
            ++i;
        while (i < st.ns() && st.tok(i).borrado)
            ++i;
        valores = itemsDe(st, i, finItems(st, k));
    }
    // When the counts differ, as they may with SELECT *, values and columns cannot be paired and
    // nothing is wrapped.
    if (valores.size() != siNo.size())
        return;
    for (size_t i = 0; i < valores.size(); ++i) {
        if (siNo[i])
            envuelve(valores[i].a, valores[i].b);
    }
}

// A comparison or a logical expression selected as a value gives Jet's
// truth values, -1 and 0, where SQLite gives 1 and 0.
void verdadEnSeleccion(Sentencia &st)
{
    // Covers only the select list of a statement that is itself a SELECT; a comparison in WHERE
    // needs no change, since only its truth matters there.
    if (!st.es(0, "SELECT"))
        return;
    int i = 1;
    while (i < st.ns() && (st.tok(i).borrado || st.es(i, "DISTINCT") || st.es(i, "ALL")))
        ++i;
    for (const Item &it : itemsDe(st, i, finItems(st, 0))) {
        bool logico = false;
        // An item in one pair of parentheses is read inside them.
        const int nivel = st.prof(it.a) + ((st.esSim(it.a, '(') && st.par(it.a) == it.b - 1) ? 1 : 0);
        for (int k = it.a; k < it.b && !logico; ++k) {
            // Only operators at the item's own depth make it a truth value: in IIf(a = 1, 2, 3)
            // the comparison is an argument and the item is left alone. "a > 1 AS m" becomes
            // JetVerdad(a > 1) AS m.
            if (st.prof(k) != nivel)
                continue;
            logico = esComparacion(st, k) || st.es(k, "NOT") || st.es(k, "AND") || st.es(k, "OR")
                     || st.es(k, "LIKE") || st.es(k, "IS") || st.es(k, "BETWEEN") || st.es(k, "IN");
        }
        if (logico) {
            st.antepone(it.a, QStringLiteral("JetVerdad("));
            st.pospone(it.b - 1, QStringLiteral(")"));
        }
    }
}

// DISTINCTROW over one table changes nothing. Over a join it keeps each row
// of the table whose fields are selected once; a join that selects fields of
// several tables is refused.
struct FilasDistintas {
    // False when the word can simply be dropped: no FROM, or a single table. Then the other fields
    // mean nothing.
    bool reescribe = false;
    Ref tabla;
    int desde = 0;    // FROM
    int finDesde = 0; // WHERE, GROUP, HAVING, ORDER or the end
    int donde = -1;   // WHERE
    int finDonde = 0;
};

FilasDistintas analizaDistinctRow(const Sentencia &st, int select)
{
    FilasDistintas r;
    const int p = st.prof(select);
    // Finds the end of this SELECT, as the caller may pass one inside a larger statement.
    int fin = select + 1;
    while (fin < st.ns() && st.prof(fin) >= p
           && !(st.prof(fin) == p && ((st.esSim(fin, ')') && st.par(fin) < select) || st.esSim(fin, ';'))))
        ++fin;
    int desde = -1;
    for (int k = select + 1; k < fin; ++k) {
        if (st.prof(k) == p && st.es(k, "FROM")) {
            desde = k;
            break;
        }
    }
    if (desde < 0)
        return r;
    auto clave = [&](int k) {
        return st.prof(k) == p && (st.es(k, "WHERE") || st.es(k, "GROUP") || st.es(k, "HAVING") || st.es(k, "ORDER")
                                   || st.es(k, "UNION"));
    };
    // The clauses are looked for at this SELECT's depth, so those of a subquery in a join do not
    // cut the FROM short.
    int finDesde = desde + 1;
    while (finDesde < fin && !clave(finDesde))
        ++finDesde;
    const Desde d = st.analizaDesde(desde + 1, finDesde);
    if (!d.union_ || d.refs.size() < 2)
        return r;
    int primero = select + 1;
    while (primero < desde && st.tok(primero).borrado)
        ++primero;
    QString calificador;
    for (const Item &it : itemsDe(st, primero, desde)) {
        // Every item must be "t.c" or "t.*", exactly three tokens, all with the same qualifier. An
        // alias does not count, since Item leaves it out of b.
        if (it.b - it.a != 3 || !st.esNombre(it.a) || !st.esSim(it.a + 1, '.'))
            noAdmitida(QStringLiteral("DISTINCTROW con campos de varias tablas"), st.original());
        const QString q = st.nombre(it.a);
        if (calificador.isEmpty())
            calificador = q;
        else if (calificador.compare(q, Qt::CaseInsensitive) != 0)
            noAdmitida(QStringLiteral("DISTINCTROW con campos de varias tablas"), st.original());
    }
    const Ref *t = calificador.isEmpty() ? nullptr : buscaRef(d, calificador);
    if (!t || t->tabla.isEmpty() || d.subconsulta)
        noAdmitida(QStringLiteral("DISTINCTROW con campos de varias tablas"), st.original());
    for (int k = finDesde; k < fin; ++k) {
        if (st.prof(k) == p && (st.es(k, "GROUP") || st.es(k, "UNION")))
            noAdmitida(QStringLiteral("DISTINCTROW con GROUP BY"), st.original());
    }
    r.reescribe = true;
    // A copy, because t points into d, which ends with this function.
    r.tabla = *t;
    r.desde = desde;
    r.finDesde = finDesde;
    if (finDesde < fin && st.es(finDesde, "WHERE")) {
        r.donde = finDesde;
        r.finDonde = finDesde + 1;
        while (r.finDonde < fin && !clave(r.finDonde))
            ++r.finDonde;
    }
    return r;
}

// The statement's own SELECT with Jet's order and TOP: DISTINCT and GROUP BY
// without ORDER BY come sorted by their columns (text in Spanish order), and
// TOP n takes the rows tied with the n-th as well.
QString seleccionComoJet(Sentencia &st)
{
    // The closing ";" goes first: ORDER BY and LIMIT are added after the last token and must not
    // land behind it.
    const int fin = st.fin();
    if (fin < st.ns())
        st.borra(fin);
    // A compound SELECT gets no order added, and its TOP becomes a LIMIT after the last part.
    int union_ = st.busca(1, {"UNION", "EXCEPT", "INTERSECT"}, fin);
    if (union_ >= 0) {
        if (st.distinctRowSuperior())
            noAdmitida(QStringLiteral("DISTINCTROW con UNION"), st.original());
        QString r = st.todo();
        if (st.topSuperior() >= 0)
            r += QStringLiteral(" LIMIT %1").arg(st.topSuperior());
        return r;
    }
    const int items = finItems(st, 0);
    int desde = st.busca(items, {"FROM"}, fin);
    const int grupo = st.busca(1, {"GROUP"}, fin);
    const int orden = st.busca(1, {"ORDER"}, fin);
    int i = 1;
    // Deleted TOP or DISTINCTROW tokens may lie before or after DISTINCT, so they are skipped on
    // both sides; i ends on the first item of the list.
    while (i < items && st.tok(i).borrado)
        ++i;
    const bool distinct = st.es(i, "DISTINCT");
    if (distinct)
        ++i;
    while (i < items && st.tok(i).borrado)
        ++i;

    QString r;
    if (st.distinctRowSuperior()) {
        const FilasDistintas f = analizaDistinctRow(st, 0);
        if (f.reescribe) {
            // SELECT DISTINCTROW t.* FROM t INNER JOIN u ON t.i = u.i becomes SELECT t.* FROM t
            // WHERE "t".rowid IN (SELECT "t".rowid FROM t INNER JOIN u ON t.i = u.i): the join
            // only picks rows, so none of t comes twice.
            const QString ref = JetSql::Identificador(f.tabla.referencia());
            r = st.texto(0, f.desde) + QStringLiteral(" FROM ") + st.texto(f.tabla.sIni, f.tabla.sFin)
                + QStringLiteral(" WHERE ") + ref + QStringLiteral(".rowid IN (SELECT ") + ref
                + QStringLiteral(".rowid FROM ") + st.texto(f.desde + 1, f.finDesde);
            // The original WHERE goes inside, where all the joined tables can be named; what
            // follows it, such as ORDER BY, stays outside.
            if (f.donde >= 0)
                r += QStringLiteral(" WHERE ") + st.texto(f.donde + 1, f.finDonde);
            r += QLatin1Char(')');
            const int resto = f.donde >= 0 ? f.finDonde : f.finDesde;
            if (resto < fin)
                r += QLatin1Char(' ') + st.texto(resto, fin);
            // The FROM no longer stands in r as it was written, so the ranking below must not be
            // built from it; -1 leads to a plain LIMIT.
            desde = -1;
        }
    }
    if (r.isEmpty())
        r = st.todo().trimmed();

    if (orden < 0 && grupo >= 0 && st.es(grupo + 1, "BY")) {
        int finGrupo = st.busca(grupo + 2, {"HAVING", "LIMIT"}, fin);
        if (finGrupo < 0)
            finGrupo = fin;
        QStringList terminos;
        // GROUP BY c without an order gets ORDER BY c COLLATE JET. It is added at the end of the
        // text, so it comes after a HAVING.
        for (const Item &t : itemsDe(st, grupo + 2, finGrupo))
            terminos << st.texto(t.a, t.fin) + QStringLiteral(" COLLATE JET");
        if (!terminos.isEmpty())
            r += QStringLiteral(" ORDER BY ") + terminos.join(QStringLiteral(", "));
    } else if (orden < 0 && distinct) {
        const std::vector<Item> lista = itemsDe(st, i, items);
        bool todas = false;
        // With * or t.* the number of columns does not show in the text, so positions cannot be
        // listed and no order is added.
        for (const Item &t : lista)
            todas = todas || st.esSim(t.b - 1, '*');
        if (!todas && !lista.empty()) {
            QStringList terminos;
            // Sorts by position, which also serves for expressions: SELECT DISTINCT a, b gets
            // ORDER BY 1 COLLATE JET, 2 COLLATE JET.
            for (size_t n = 1; n <= lista.size(); ++n)
                terminos << QStringLiteral("%1 COLLATE JET").arg(n);
            r += QStringLiteral(" ORDER BY ") + terminos.join(QStringLiteral(", "));
        }
    }

    const int top = st.topSuperior();
    if (top < 0)
        return r;
    // Without an order there are no ties to look for, and the ranking query would count rows
    // before DISTINCT has removed the repeated ones; both cases take exactly n rows.
    if (orden < 0 || distinct || desde < 0 || !st.es(orden + 1, "BY")) {
        r += QStringLiteral(" LIMIT %1").arg(top);
        return r;
    }
    // The rows ranked at most n: the first n and those tied with the n-th.
    // ORDER BY terms that name a select alias or a position take its
    // expression, as the ranking query has no select list of its own.
    const std::vector<Item> lista = itemsDe(st, i, items);
    QStringList terminos;
    for (const Item &t : itemsDe(st, orden + 2, fin)) {
        int e = t.fin;
        QString sentido;
        // The direction is cut off so that a lone number or alias can be recognised, and put back
        // at the end.
        if (st.es(e - 1, "ASC") || st.es(e - 1, "DESC")) {
            sentido = QLatin1Char(' ') + st.vista(e - 1).toString();
            --e;
        }
        QString termino = st.texto(t.a, e);
        if (e == t.a + 1 && st.tok(t.a).tipo == Tipo::Numero) {
            // ORDER BY 2 takes the text of the second item. In the window's ORDER BY a number
            // would be a constant, the same for every row.
            const int n = st.vista(t.a).toInt();
            if (n >= 1 && n <= int(lista.size()))
                termino = st.texto(lista[size_t(n - 1)].a, lista[size_t(n - 1)].b);
        } else if (e == t.a + 1 && st.esNombre(t.a)) {
            for (const Item &s : lista) {
                if (!s.alias.isEmpty() && s.alias.compare(st.nombre(t.a), Qt::CaseInsensitive) == 0)
                    termino = st.texto(s.a, s.b);
            }
        }
        terminos << termino + sentido;
    }
    // For values 10, 20, 20, 30 and TOP 2 the ranks are 1, 2, 2, 4; three rows rank at most 2, so
    // the limit is 3 and both 20s come.
    r += QStringLiteral(" LIMIT (SELECT count(*) FROM (SELECT rank() OVER (ORDER BY %1) AS \"__rango__\" %2) "
                        "WHERE \"__rango__\" <= %3)")
             .arg(terminos.join(QStringLiteral(", ")), st.texto(desde, orden))
             .arg(top);
    return r;
}

void compruebaDistinctRowInteriores(const Sentencia &st)
{
    // An inner SELECT may lose its DISTINCTROW only where that changes nothing; the rewrite over a
    // join exists for the statement's own SELECT alone.
    for (int k : st.distinctRowInteriores()) {
        if (analizaDistinctRow(st, k).reescribe)
            noAdmitida(QStringLiteral("DISTINCTROW con varias tablas en una subconsulta"), st.original());
    }
}

// ---------------------------------------------------------------------------
// Rewrites for speed; each gives the same rows as the plain translation.

// The text of a Jet text literal; false for other literals (dates).
bool textoLiteral(const Sentencia &st, int k, QString &texto)
{
    if (k < 0 || k >= st.ns() || st.tok(k).tipo != Tipo::Cadena)
        return false;
    const QStringView fuente = st.vista(k);
    if (fuente.isEmpty() || (fuente[0] != QLatin1Char('\'') && fuente[0] != QLatin1Char('"')))
        return false;
    const QChar q = fuente[0];
    texto = fuente.mid(1, fuente.size() - 2).toString();
    // Undoes the doubling of whichever quote encloses the text: 'a''b' gives a'b.
    texto.replace(QString(2, q), QString(q));
    return true;
}

QString literal(QString texto)
{
    // The reverse of textoLiteral for single quotes; the text is passed by value, so the change
    // does not reach the caller.
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The fixed beginning of a Jet pattern, up to its first wildcard or class.
// Empty when there is none or when it holds other than printable ASCII, for
// which the bounds below are not proven.
QString prefijoFijo(const QString &patron)
{
    // "ab*c" gives "ab" and "*c" gives nothing, in which case the caller leaves the LIKE alone.
    QString p;
    for (const QChar c : patron) {
        const char16_t u = c.unicode();
        if (u == '*' || u == '?' || u == '#' || u == '[')
            break;
        if (u < 0x20 || u > 0x7E)
            return {};
        p += c;
    }
    return p;
}

// A text past every text that begins with p under the JET collation (case
// folded, then the weight of each letter): p with its last character, case
// folded, moved one code point up. Every character Jet's LIKE takes as that
// last one folds to it, so it weighs less.
QString cotaSuperior(const QString &p)
{
    // p must not be empty. Its characters come from prefijoFijo and go no higher than 0x7E, so
    // adding one cannot overflow: "ab" gives "ac", and "aZ" is folded to z and gives "a{".
    char16_t u = p.back().unicode();
    if (u >= 'A' && u <= 'Z')
        u += 32;
    return p.left(p.size() - 1) + QChar(char16_t(u + 1));
}

bool fronteraAntes(const Sentencia &st, int k)
{
    // What may stand before a condition, so that the name on the left of LIKE is its whole left
    // side. In x + c LIKE … the token before c is a sign, and the rewrite would split the sum.
    return k < 0 || st.esSim(k, '(') || st.es(k, "WHERE") || st.es(k, "AND") || st.es(k, "OR") || st.es(k, "NOT")
           || st.es(k, "ON") || st.es(k, "HAVING") || st.es(k, "WHEN") || st.es(k, "THEN") || st.es(k, "ELSE");
}

bool fronteraDespues(const Sentencia &st, int k)
{
    // What may follow the pattern. With an & or an ESCAPE after it, the literal is not the whole
    // pattern and its prefix proves nothing.
    return k >= st.ns() || st.esSim(k, ')') || st.esSim(k, ';') || st.esSim(k, ',') || st.es(k, "AND")
           || st.es(k, "OR") || st.es(k, "ORDER") || st.es(k, "GROUP") || st.es(k, "HAVING") || st.es(k, "UNION")
           || st.es(k, "THEN") || st.es(k, "WHEN") || st.es(k, "ELSE") || st.es(k, "END") || st.es(k, "LIMIT");
}

// col LIKE 'p…' on a text column becomes (col >= 'p' AND col < 'q' AND col LIKE 'p…'):
// the range is implied by the LIKE, so the rows are the same, and an index
// on the column serves it (SQLite leaves a LIKE of its own function to a scan).
void reescribeLikePrefijo(Sentencia &st, const Tipos &tipos)
{
    // A name may stand for a column of a subquery in FROM, whose kind is not known here.
    for (int k = 0; k + 1 < st.ns(); ++k)
        if (st.es(k, "FROM") && st.esSim(k + 1, '('))
            return;
    for (int k = 1; k + 1 < st.ns(); ++k) {
        if (!st.es(k, "LIKE"))
            continue;
        QString patron;
        if (!textoLiteral(st, k + 1, patron) || !fronteraDespues(st, k + 2))
            continue;
        const QString p = prefijoFijo(patron);
        if (p.isEmpty())
            continue;
        int ini = k - 1;
        QString calificador;
        // In "c NOT LIKE" the word before LIKE is NOT and the one before that is the column, which
        // opens no condition, so the test below passes it over.
        if (!st.esNombre(ini))
            continue;
        if (st.esSim(ini - 1, '.')) {
            if (!st.esNombre(ini - 2))
                continue;
            ini -= 2;
            calificador = st.nombre(ini);
        }
        // The bounds hold for the JET collation of text columns; for another kind, or a name not
        // in the schema, the range could drop rows.
        if (!fronteraAntes(st, ini - 1) || tipos.columna(calificador, st.nombre(k - 1)) != Clase::Texto)
            continue;
        // Read before antepone changes the first token, or the new text would contain itself.
        const QString operando = st.texto(ini, k);
        // c LIKE 'ab*' becomes (c >= 'ab' AND c < 'ac' AND c LIKE 'ab*'). The parentheses keep it
        // one condition after a NOT or beside an OR.
        st.antepone(ini, QLatin1Char('(') + operando + QStringLiteral(" >= ") + literal(p) + QStringLiteral(" AND ")
                              + operando + QStringLiteral(" < ") + literal(cotaSuperior(p)) + QStringLiteral(" AND "));
        st.pospone(k + 1, QStringLiteral(")"));
    }
}

// Whether an expression of a SET reads only constants and the target's columns.
bool soloDelDestino(const Sentencia &st, int a, int b, const Ref &destino)
{
    // Answers false for whatever it does not know. A bare name counts as unknown, since it could
    // be a column of another table.
    for (int k = a; k < b; ++k) {
        const Tipo t = st.tok(k).tipo;
        if (t == Tipo::Numero || t == Tipo::Cadena)
            continue;
        if (t == Tipo::Simbolo) {
            if (st.esSim(k, '.'))
                return false;
            continue;
        }
        // The name of the function is passed, but its arguments are read by the following turns
        // like everything else.
        if (t == Tipo::Palabra && st.esSim(k + 1, '('))
            continue;  // a function
        if (t == Tipo::Palabra
            && (st.es(k, "TRUE") || st.es(k, "FALSE") || st.es(k, "NULL") || st.es(k, "NOT") || st.es(k, "AND")
                || st.es(k, "OR") || st.es(k, "IS")))
            continue;
        if (st.esNombre(k) && st.esSim(k + 1, '.') && st.esNombre(k + 2)
            && st.nombre(k).compare(destino.referencia(), Qt::CaseInsensitive) == 0) {
            // Steps to the column; the loop's own increment then moves past it.
            k += 2;
            continue;
        }
        return false;
    }
    return true;
}

// UPDATE t INNER JOIN u ON c SET t.x = e WHERE w, with e reading nothing of
// u, as UPDATE t SET x = e WHERE EXISTS (SELECT 1 FROM u WHERE c AND w): the
// same rows change to the same values, and SQLite runs it far faster than
// UPDATE … FROM. "" when the form does not apply.
QString updateConExists(const Sentencia &st, const Desde &d, const Ref &destino, int set, int donde, int fin)
{
    // destino must be an element of d.refs, as the loop over the other tables compares addresses.
    if (d.externo || destino.tabla.isEmpty())
        return {};
    int a = set + 1;
    while (a < donde) {
        int b = a;
        while (b < donde && !(st.esSim(b, ',') && st.prof(b) == st.prof(set)))
            ++b;
        int igual = a;
        while (igual < b && !st.esSim(igual, '='))
            ++igual;
        // Every assignment must pass: if a single value reads another table, the EXISTS form
        // cannot supply it.
        if (igual >= b || !soloDelDestino(st, igual + 1, b, destino))
            return {};
        a = b + 1;
    }
    QString otras;
    for (const Ref &ref : d.refs) {
        if (&ref == &destino)
            continue;
        if (!otras.isEmpty())
            otras += QStringLiteral(", ");
        otras += st.texto(ref.sIni, ref.sFin);
    }
    QStringList condiciones;
    for (const auto &c : d.condiciones)
        condiciones << QLatin1Char('(') + st.texto(c.first, c.second) + QLatin1Char(')');
    if (donde < fin)
        condiciones << QLatin1Char('(') + st.texto(donde + 1, fin) + QLatin1Char(')');
    // UPDATE t INNER JOIN u ON t.i = u.i SET t.x = 1 becomes UPDATE t SET x = 1 WHERE EXISTS
    // (SELECT 1 FROM u WHERE (t.i = u.i)). The conditions can still name t from inside the
    // subquery, and traduceUpdate has already deleted the qualifiers of the assigned columns.
    QString r = QStringLiteral("UPDATE ") + st.texto(destino.sIni, destino.sFin) + QStringLiteral(" SET ")
                + st.texto(set + 1, donde) + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM ") + otras;
    if (!condiciones.isEmpty())
        r += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return r + QLatin1Char(')');
}

} // namespace

JetSql::Resultado JetSql::Traduce(const QString &jet, const Esquema *esquema)
{
    Resultado r;
    Sentencia st(jet, true);
    // Nothing but blanks or comments: the text is returned as it came.
    if (st.ns() == 0) {
        r.sql = jet;
        return r;
    }
    st.procesaSelects();
    compruebaDistinctRowInteriores(st);
    const Tipos tipos(st, esquema);
    compruebaComparaciones(st, tipos);
    procesaPotencias(st, '^', QStringLiteral("JetPotencia"));
    procesaPotencias(st, '\\', QStringLiteral("JetDivEntera"));
    procesaSumas(st, tipos);

    if (st.es(0, "SELECT")) {
        for (int k = 1; k < st.ns(); ++k) {
            // Only the statement's own INTO counts, and it stands before FROM, so the search can
            // end there.
            if (st.prof(k) != 0)
                continue;
            if (st.es(k, "FROM"))
                break;
            if (st.es(k, "INTO")) {
                if (!st.esNombre(k + 1))
                    errorSintaxis(jet);
                if (st.es(k + 2, "IN"))
                    noAdmitida(QStringLiteral("SELECT … INTO … IN"), jet);
                // The two words leave the text, which becomes a plain SELECT; the target table
                // goes to the caller in tabla, along with the action.
                r.accion = Resultado::SelectInto;
                r.tabla = st.nombre(k + 1);
                st.borra(k);
                st.borra(k + 1);
                break;
            }
        }
    } else if (st.es(0, "TRANSFORM")) {
        noAdmitida(QStringLiteral("TRANSFORM"), jet);
    }

    st.procesaConcatenacion();
    escrituraSiNo(st, tipos);
    verdadEnSeleccion(st);
    if (tipos.activo())
        reescribeLikePrefijo(st, tipos);

    if (st.es(0, "UPDATE")) {
        r.sql = traduceUpdate(st);
    } else if (st.es(0, "DELETE")) {
        r.sql = traduceDelete(st);
    } else if (st.es(0, "CREATE") && st.es(1, "TABLE")) {
        r.sql = traduceCreateTable(st);
    } else if (st.es(0, "CREATE") && (st.es(1, "TEMP") || st.es(1, "TEMPORARY")) && st.es(2, "TABLE")
               && st.esSim(4, '(')) {
        // Only the form with a column list is rebuilt, as the test for "(" after the name shows.
        // CREATE TEMP TABLE t AS SELECT … goes to the last branch and keeps its own words.
        r.sql = traduceCreateTable(st, true);
    } else if (st.es(0, "CREATE") && (st.es(1, "INDEX") || st.es(1, "UNIQUE"))) {
        r.sql = traduceCreateIndex(st);
    } else if (st.es(0, "ALTER")) {
        return traduceAlter(st);
    } else if (st.es(0, "DROP") && st.es(1, "INDEX")) {
        if (!st.esNombre(2) || !st.es(3, "ON") || !st.esNombre(4))
            errorSintaxis(jet);
        // Jet's "DROP INDEX i ON t" has the index at position 2 and the table at 4; together they
        // give the name that CREATE INDEX made.
        r.sql = QStringLiteral("DROP INDEX IF EXISTS ") + nombreIndice(st, 4, 2);
    } else if (st.es(0, "DROP") && st.es(1, "TABLE") && !st.es(2, "IF") && st.esNombre(2) && esquema
               && !esquema->DeTabla(st.nombre(2))) {
        throw ErrorBD(3376, QStringLiteral("La tabla '%1' no existe.").arg(st.nombre(2)));
    } else if (st.es(0, "SELECT")) {
        r.sql = seleccionComoJet(st);
    } else {
        // INSERT and all other statements need no builder: their text with the edits of the passes
        // is the result.
        r.sql = st.todo();
    }
    return r;
}

// Adds the rowid of one base table as first column of a SELECT, so that a result row can be traced
// to its table row. It returns false where a result row stands for no single row, and it writes
// conRowid and tablaBase only when it returns true.
bool JetSql::ConRowid(const QString &sqliteSelect, QString &conRowid, QString &tablaBase)
{
    // The text is already SQLite's, so words and literals must not be converted a second time.
    Sentencia st(sqliteSelect, false);
    if (!st.es(0, "SELECT"))
        return false;
    int k = 1;
    if (st.es(k, "DISTINCT"))
        return false;
    if (st.es(k, "ALL"))
        ++k;
    // The last token before the select list, SELECT or ALL; the new column goes in right after it.
    const int tras = k - 1;

    int desde = -1;
    for (int j = k; j < st.ns(); ++j) {
        if (st.prof(j) == 0) {
            if (desde < 0 && st.es(j, "FROM")) {
                desde = j;
                continue;
            }
            if (st.es(j, "GROUP") || st.es(j, "HAVING") || st.es(j, "UNION") || st.es(j, "EXCEPT")
                || st.es(j, "INTERSECT") || st.es(j, "DISTINCT"))
                return false;
        }
        if (desde < 0) {
            // A subquery in the select list is jumped: an aggregate inside it gives one value for
            // each row and does no harm here.
            if (st.esSim(j, '(') && st.es(j + 1, "SELECT") && st.par(j) > j) {
                j = st.par(j);
                continue;
            }
            // Tested at every depth, so that round(sum(x)) is found as well.
            if (st.tok(j).tipo == Tipo::Palabra && st.esSim(j + 1, '(') && agregado(st.vista(j)))
                return false;
        }
    }
    if (desde < 0)
        return false;
    int finDesde = desde + 1;
    while (finDesde < st.ns()
           && !(st.prof(finDesde) == 0
                && (st.es(finDesde, "WHERE") || st.es(finDesde, "ORDER") || st.es(finDesde, "LIMIT")
                    || st.es(finDesde, "WINDOW") || st.esSim(finDesde, ';'))))
        ++finDesde;
    const Desde d = st.analizaDesde(desde + 1, finDesde);
    // A subquery as first source has no table name, and so no table whose rowid could be taken.
    if (d.refs.empty() || d.refs.front().tabla.isEmpty())
        return false;

    // The table whose columns the select lists, when it names only one.
    const Ref *base = &d.refs.front();
    QString calificador;
    bool unico = true;
    int item = k;
    // Looks at how each item begins. An item that does not start with "t.", or a second qualifier,
    // ends the search, and the first table stays as the base.
    while (item < desde && unico) {
        if (st.esNombre(item) && st.esSim(item + 1, '.')) {
            const QString q = st.nombre(item);
            if (calificador.isEmpty())
                calificador = q;
            else if (calificador.compare(q, Qt::CaseInsensitive) != 0)
                unico = false;
        } else {
            unico = false;
        }
        while (item < desde && !(st.esSim(item, ',') && st.prof(item) == 0))
            ++item;
        ++item;
    }
    if (unico && !calificador.isEmpty()) {
        const Ref *r = buscaRef(d, calificador);
        if (r && !r->tabla.isEmpty())
            base = r;
    }

    // Cut by raw index, so blanks and comments after it remain: SELECT a FROM t becomes SELECT
    // "t".rowid AS "__rowid__", a FROM t.
    const int corte = st.crudo(tras) + 1;
    conRowid = st.textoCrudo(0, corte) + QLatin1Char(' ') + Identificador(base->referencia())
               + QStringLiteral(".rowid AS \"__rowid__\",") + st.textoCrudo(corte, st.numCrudos());
    tablaBase = base->tabla;
    return true;
}

// Splits the text into the type word, the length in parentheses and the rest, and gives the rest
// back after the new type. A length is used for text types only: DECIMAL(10,2) becomes DOUBLE.
QString JetSql::TipoSQLite(const QString &tipoJet)
{
    QStringView v = QStringView(tipoJet).trimmed();
    qsizetype i = 0;
    while (i < v.size() && (v[i].isLetterOrNumber() || v[i] == QLatin1Char('_')))
        ++i;
    const QStringView palabra = v.left(i);
    QStringView resto = v.mid(i).trimmed();
    QStringView longitud;
    if (resto.startsWith(QLatin1Char('('))) {
        const qsizetype cierra = resto.indexOf(QLatin1Char(')'));
        if (cierra > 0) {
            longitud = resto.mid(1, cierra - 1).trimmed();
            resto = resto.mid(cierra + 1).trimmed();
        }
    }
    bool dosPalabras = false;
    if (igual(palabra, "LONG") && resto.startsWith(QLatin1String("BINARY"), Qt::CaseInsensitive))
        dosPalabras = true;
    // Drops the nine letters of PRECISION, which would otherwise be copied as part of the rest.
    if (igual(palabra, "DOUBLE") && resto.startsWith(QLatin1String("PRECISION"), Qt::CaseInsensitive))
        resto = resto.mid(9).trimmed();
    if (dosPalabras)
        resto = resto.mid(6).trimmed();

    QString r;
    // The two-word case has to come first, since its first word LONG is also in the list of whole
    // numbers below.
    if (dosPalabras || enLista(palabra, "BINARY", "VARBINARY", "LONGBINARY", "OLEOBJECT", "GENERAL", "IMAGE")) {
        r = QStringLiteral("BLOB");
    } else if (enLista(palabra, "TEXT", "CHAR", "VARCHAR", "CHARACTER", "STRING", "ALPHANUMERIC", "NCHAR", "NVARCHAR")) {
        // No length, or one that is not a number, gives 255: TEXT becomes TEXT(255) COLLATE JET
        // and CHAR(10) becomes TEXT(10) COLLATE JET. The collation makes the column compare and
        // sort as in Jet.
        int n = longitud.toInt();
        if (n <= 0)
            n = 255;
        r = QStringLiteral("TEXT(%1) COLLATE JET").arg(n);
    } else if (enLista(palabra, "MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT", "HYPERLINK")) {
        r = QStringLiteral("LONGTEXT COLLATE JET");
    } else if (enLista(palabra, "BYTE", "INTEGER1", "TINYINT", "SHORT", "SMALLINT", "INTEGER2", "INTEGER", "INT",
                                 "LONG", "INTEGER4")) {
        r = QStringLiteral("INTEGER");
    } else if (enLista(palabra, "SINGLE", "REAL", "FLOAT4", "IEEESINGLE")) {
        r = QStringLiteral("FLOAT");
    } else if (enLista(palabra, "DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC", "DECIMAL", "DEC",
                                 "CURRENCY", "MONEY")) {
        r = QStringLiteral("DOUBLE");
    } else if (enLista(palabra, "DATETIME", "DATE", "TIME", "TIMESTAMP")) {
        r = QStringLiteral("DATETIME");
    } else if (enLista(palabra, "YESNO", "BIT", "LOGICAL", "LOGICAL1", "BOOLEAN")) {
        r = QStringLiteral("YESNO");
    } else if (esContador(palabra)) {
        r = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    } else if (enLista(palabra, "GUID", "UNIQUEIDENTIFIER")) {
        r = QStringLiteral("TEXT(38) COLLATE JET");
    } else {
        // An unknown type goes back as it was, only trimmed, with its length and the rest.
        return v.toString();
    }
    if (!resto.isEmpty())
        r += QLatin1Char(' ') + resto.toString();
    return r;
}

// Encloses the name in double quotes and doubles those inside it: a"b becomes "a""b". Any name can
// go through here, reserved words and names with blanks included, but one that is already quoted
// would be quoted again.
QString JetSql::Identificador(const QString &nombre)
{
    QString r;
    r.reserve(nombre.size() + 2);
    r += QLatin1Char('"');
    for (QChar c : nombre) {
        if (c == QLatin1Char('"'))
            r += QLatin1Char('"');
        r += c;
    }
    r += QLatin1Char('"');
    return r;
}
