/*
 * Looks up texts and zones in BDCmn and BDAux, checks the shape of tax numbers and turns packed
 * codes into readable text. The queries quote their values with TextoSQL, and a failure while
 * reading becomes an empty or zero result, so a caller cannot tell an error from a missing row.
 * The two zone readers share one query builder and one row reader that leaves its outputs alone on
 * failure. Yes and no are returned as -1 and 0.
 */
#include "literales.h"

#include "basesdatos.h"
#include "estadoventana.h"
#include "numeros.h"
#include "textosql.h"
#include "valortabla.h"

#include "platform/mensajes.h"

#include <cmath>
#include <vector>

using namespace Globales;

namespace {

bool esDigito(QChar c)
{
    // Only the ASCII digits pass; QChar::isDigit would also take the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Characters desde to hasta (1-based) are all digits; false when the text is
// shorter.
bool numerico(const QString &t, int desde, int hasta)
{
    if (t.size() < hasta)
        return false;
    for (int i = desde; i <= hasta; ++i)
        if (!esDigito(t[i - 1]))
            return false;
    return true;
}

// Zone of the last row of a zone query: the number, and its description.
bool leeZona(BDatos &bd, const QString &sql, short &zona, QString &descripcion)
{
    try {
        Recordset rs = bd.AbreStatic(sql);
        rs.MoveLast();
        // Both fields are read before either output is set, so a failure on the second cannot
        // leave a new number beside an old description.
        const short z = short(rs.Field(QStringLiteral("Z")).toInt());
        const QString dz = rs.Text(QStringLiteral("DZ"));
        zona = z;
        descripcion = dz;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString consultaZona(const QString &asignacion, const QString &descripcion, const QString &codigo)
{
    // Only the table names go through arg; the code is joined on afterwards, so a percent sign in
    // it is not taken for a placeholder. The grouping folds repeated assignments of one zone into
    // a single row.
    return QStringLiteral("SELECT %2.Z, %2.DZ FROM %1 INNER JOIN %2 ON %1.Zona = %2.Z WHERE %1.PreCodT = ")
               .arg(asignacion, descripcion)
        + TextoSQL(codigo) + QStringLiteral(" GROUP BY %1.Z, %1.DZ").arg(descripcion);
}

} // namespace

QString LeeLiteral(const QString &Codigo)
{
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT DESCLIT FROM LITERALES ") + QStringLiteral("WHERE CODLIT = ")
                                        + TextoSQL(Codigo) + QLatin1Char(' '));
        if (rs.Eof())
            return QString();
        rs.MoveFirst();
        return rs.Text(QStringLiteral("DESCLIT"));
    } catch (const std::exception &) {
        return QString();
    }
}

QString LeeLiteral2(const QString &Codigo, short NoOrden)
{
    return LeeValorTabla(BDCmn, QStringLiteral("LITERALES2"), QStringLiteral("CODIGO"), Codigo,
                         QStringLiteral("NoOrden"), QString(), NoOrden, QStringLiteral("Descripcion"));
}

QStringList LeeParrafosLiteral2(const QString &Codigo)
{
    QStringList r;
    try {
        Recordset rs = BDCmn.AbreStatic(QStringLiteral("SELECT * FROM LITERALES2 WHERE CODIGO = ") + TextoSQL(Codigo)
                                        + QStringLiteral(" ORDER BY NoOrden "));
        for (; !rs.Eof(); rs.MoveNext())
            r << rs.Text(QStringLiteral("Descripcion"));
    } catch (const std::exception &) {
        // Drops the paragraphs read before the failure, so the caller gets the whole text or
        // nothing.
        r.clear();
    }
    return r;
}

QString LeeTextoLiteral2(const QString &Codigo, const QString &Separador)
{
    return LeeParrafosLiteral2(Codigo).join(Separador);
}

short LeeZonaZV(const QString &CodigoLugar, QString &Descripcion)
{
    short zona = 0;
    // The result can be ignored: after a failure zona is still 0 and Descripcion is as the caller
    // left it.
    leeZona(BDCmn, consultaZona(QStringLiteral("PZV"), QStringLiteral("ZV"), CodigoLugar), zona, Descripcion);
    return zona;
}

short LeeZonaZB(const QString &CodigoParcela, QString &Descripcion)
{
    short zona = 0;
    // The order matters, since the later query overwrites the earlier one when it succeeds: 3 from
    // PZB_Terminos and 5 from PZB give 5, while 3 and a failed read of PZB give 3.
    leeZona(BDAux, consultaZona(QStringLiteral("PZB_Terminos"), QStringLiteral("ZB"), CodigoParcela.left(6)), zona,
            Descripcion);
    leeZona(BDAux, consultaZona(QStringLiteral("PZB"), QStringLiteral("ZB"), CodigoParcela), zona, Descripcion);
    return zona;
}

short EsLetraMayuscula(const QString &Caracter)
{
    if (Caracter.isEmpty())
        return 0;
    // Only the first character counts; accented capitals and Ñ lie outside the range.
    const QChar c = Caracter[0];
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? -1 : 0;
}

short ValidaCifNif(const QString &CifNif, const QString &TipoPersona, bool Avisar)
{
    bool valido = false;
    if (CifNif.size() == 9) {
        // F asks for a digit or X, Y or Z, then seven digits and a capital letter, as in
        // X0000000A. J asks for a capital letter and seven digits, with any ninth character. An
        // empty kind asks only for the seven digits, and any other kind is not valid.
        if (TipoPersona == QLatin1String("F")) {
            const QChar c1 = CifNif[0];
            valido = numerico(CifNif, 2, 8) && EsLetraMayuscula(CifNif.mid(8, 1)) != 0
                && (esDigito(c1) || (c1 >= QLatin1Char('X') && c1 <= QLatin1Char('Z')));
        } else if (TipoPersona == QLatin1String("J")) {
            valido = EsLetraMayuscula(CifNif.left(1)) != 0 && numerico(CifNif, 2, 8);
        } else if (TipoPersona.isEmpty()) {
            valido = numerico(CifNif, 2, 8);
        }
    }
    if (Avisar && !valido)
        Mensajes::MsgBox(QStringLiteral("Cif/Nif no válido"), Mensajes::vbOKOnly);
    return valido ? -1 : 0;
}

QString TipoCifNif(const QString &CifNif)
{
    if (CifNif.size() != 9)
        return QStringLiteral("-");
    // Tested before J, so nine digits in a row, which pass both tests, give F.
    if (numerico(CifNif, 1, 8))
        return QStringLiteral("F");
    if (numerico(CifNif, 2, 9))
        return QStringLiteral("J");
    return QStringLiteral("-");
}

QString TextoFenologia(const QString &Fenologia, const QString &Orden, const QString &Separador)
{
    const int n = NumEstadosFenol;
    if (Fenologia.size() != n)
        return QString();
    // Indexed by stage number from 1; slot 0 stays unused.
    std::vector<QString> abrev(size_t(n) + 1);
    try {
        Recordset rs = BDAux.AbreStatic(
            QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = 'F' ORDER BY CODDATO "));
        int ultimo = 0;
        for (; !rs.Eof() && ultimo < n; rs.MoveNext()) {
            const QString cod = rs.Text(QStringLiteral("CODDATO"));
            bool ok = false;
            // The stage number is in the last two characters of CODDATO: a code ending in 07 fills
            // abrev[7]. A tail that is no number, or one outside 1 to n, gives up the whole text.
            const double v = cod.right(2).trimmed().toDouble(&ok);
            if (!ok)
                return QString();
            const long long num = std::llrint(v);
            if (num < 1 || num > n)
                return QString();
            abrev[size_t(num)] = rs.Text(QStringLiteral("DESCDATO")).left(2).trimmed();
            ultimo = int(num);
        }
        // ultimo is the number of the last row read and not a count of rows, so this asks that the
        // codes reach stage n.
        if (ultimo < n)
            return QString();
    } catch (const std::exception &) {
        return QString();
    }
    QString a, b, c;
    for (int i = 1; i <= n; ++i) {
        const QChar m = Fenologia[i - 1];
        // a is the first stage marked above 0, c the last such stage and b the first marked above
        // 1: the marks 01210 give stages 2, 4 and 3. An empty abbreviation leaves the place of a
        // or b open for the next stage that qualifies.
        if (m > QLatin1Char('0')) {
            if (a.isEmpty())
                a = abrev[size_t(i)];
            c = abrev[size_t(i)];
        }
        if (m > QLatin1Char('1') && b.isEmpty())
            b = abrev[size_t(i)];
    }
    // Empty parts keep their separators, so the text has three fields even when no stage is
    // marked.
    if (Orden == QLatin1String("ABC"))
        return a + Separador + b + Separador + c;
    if (Orden == QLatin1String("BAC"))
        return b + Separador + a + Separador + c;
    return QString();
}

QString TextoMeteo(const QString &Meteo)
{
    // mid counts from 0 and gives an empty text past the end, so a short value loses only its last
    // parts, each with its separator.
    const QString t = Meteo.mid(5, 5).trimmed();
    const QString v = Meteo.mid(10, 5).trimmed();
    const QString d = Meteo.mid(15, 5).trimmed();
    const QString sep = QStringLiteral("  /  ");
    QString r;
    if (!t.isEmpty())
        r += QStringLiteral("Temp. ") + t + QStringLiteral(" ºC ");
    if (!v.isEmpty()) {
        if (!r.isEmpty())
            r += sep;
        r += QStringLiteral("Vel. viento: ") + v + QStringLiteral(" km/h ");
    }
    if (!d.isEmpty()) {
        if (!r.isEmpty())
            r += sep;
        r += QStringLiteral("Direc. viento: ") + d;
    }
    return r;
}

QString FormatoPorcentaje(float Valor)
{
    // Negative values end here too; 0.02 is the first hundredth that is written with decimals.
    if (Valor <= 0.01f)
        return QStringLiteral("0");
    return FormatoNumero(Valor, 2);
}

QString DetectaSeparadorCsv(const QString &Linea)
{
    // A semicolon decides even when the line also has commas, since those may be decimal commas
    // inside the fields.
    return Linea.contains(QLatin1Char(';')) ? QStringLiteral("PUNTOCOMA") : QStringLiteral("COMA");
}
