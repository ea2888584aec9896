/*
 * Runs statements and queries in Jet's SQL through BDatos and compares the outcome, flattened to
 * one text, with the rows or error number expected. The fixture gives each test a new database
 * with the tables T and U. Comprueba empties both tables, runs a case's statements and hands its
 * query to Resultado, which walks the Recordset and formats each field with texto, or turns an
 * ErrorBD into its number. Tests that edit records drive a Recordset themselves and read the table
 * back through Resultado.
 */
#include "entornoprueba.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <QDate>
#include <QDateTime>

#include <initializer_list>

// Cases of Jet's behaviour run through the database wrapper: rows set up with
// Jet statements, a query, and the rows Jet gives ("a|b;c|d", Null as
// "Null") or the error number Jet raises ("ERROR 3464").

namespace {

// One row of a Comprueba list, filled by position. The list and the texts are only referred to,
// not owned, so a Caso is good only during the call it is written in.
struct Caso {
    std::initializer_list<const char *> preparacion;
    const char *consulta;
    const char *esperado;
};

class ComportamientoJet : public EntornoPrueba
{
protected:
    // The ASSERTs matter here: a fatal failure in SetUp makes GoogleTest skip the test's body, so
    // no query runs on a database that did not open.
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        const QString ruta = Ruta(QStringLiteral("jet.mdb"));
        ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        // T has a column for each kind of value tested: N and X for numbers, F for dates, S for
        // yes/no, and DATO for numbers kept as text. U serves as the other side of joins and of
        // INSERT ... SELECT.
        bd.Ejecutar(QStringLiteral("CREATE TABLE T (ID COUNTER, NOMBRE TEXT(50), N LONG, X DOUBLE, F DATETIME, "
                                   "S YESNO, DATO TEXT(50))"));
        bd.Ejecutar(QStringLiteral("CREATE TABLE U (ID LONG, GRUPO TEXT(20))"));
    }

    static QString texto(const QVariant &v)
    {
        // Null has to be looked at before the type: a null QVariant that still carries a type
        // would convert to 0 or to an empty text, and a lost Null would go unseen.
        if (v.isNull())
            return QStringLiteral("Null");
        switch (v.typeId()) {
        case QMetaType::Double:
            // Fifteen significant digits hide the last binary digits of a double: 121.75 / 3 gives
            // 40.5833333333333, and a whole 8.0 gives plain 8.
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime: {
            const QDateTime f = v.toDateTime();
            // A date-time at midnight is written as the day alone, as a QDate is, so the expected
            // text is the same whichever of the two types the wrapper returns: 2020-02-13 at noon
            // keeps its time, 2020-02-02 at 00:00 does not.
            return f.time() == QTime(0, 0) ? f.date().toString(Qt::ISODate)
                                           : f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        default:
            return v.toString();
        }
    }

    // The rows of a select, or the error it raises.
    QString Resultado(const QString &sql)
    {
        // Opening and reading are both inside the try, so an error raised while moving through the
        // rows also counts; the rows gathered until then are dropped. No rows give an empty text.
        try {
            Recordset rs = bd.AbreStatic(sql);
            QStringList filas;
            // Rows are joined in the order they arrive and not sorted, which is what lets the
            // tests check ordering.
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList campos;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    campos << texto(rs.Field(i));
                filas << campos.join(QLatin1Char('|'));
            }
            return filas.join(QLatin1Char(';'));
        } catch (const ErrorBD &e) {
            return QStringLiteral("ERROR %1").arg(e.Number());
        }
    }

    void Comprueba(std::initializer_list<Caso> casos)
    {
        for (const Caso &c : casos) {
            // The tables are emptied before each case and not after it, so the last case's rows
            // are still there when Comprueba returns. An error in these two statements is outside
            // the try and fails the whole test.
            bd.Ejecutar(QStringLiteral("DELETE FROM T"));
            bd.Ejecutar(QStringLiteral("DELETE FROM U"));
            QString resultado;
            // This catch is for the preparation, since Resultado handles the errors of the query.
            // The first statement that fails skips the rest and the query, and its number becomes
            // the case's result.
            try {
                for (const char *s : c.preparacion)
                    bd.Ejecutar(QString::fromUtf8(s));
                resultado = Resultado(QString::fromUtf8(c.consulta));
            } catch (const ErrorBD &e) {
                resultado = QStringLiteral("ERROR %1").arg(e.Number());
            }
            EXPECT_EQ(resultado, QString::fromUtf8(c.esperado)) << c.consulta;
        }
    }

    BDatos bd;
};

// Names entered out of order, with case, accents and ñ.
#define NOMBRES                                                                                              \
    "INSERT INTO T (NOMBRE, N) VALUES ('olivo', 3)", "INSERT INTO T (NOMBRE, N) VALUES ('Ñora', 1)",         \
        "INSERT INTO T (NOMBRE, N) VALUES ('almendro', 2)", "INSERT INTO T (NOMBRE, N) VALUES ('Nabo', 3)", \
        "INSERT INTO T (NOMBRE, N) VALUES ('Árbol', 1)", "INSERT INTO T (NOMBRE, N) VALUES ('olivo', 2)",   \
        "INSERT INTO T (NOMBRE, N) VALUES ('nuez', 1)"

} // namespace

// Covers the order of rows when the query asks for none: DISTINCT and GROUP BY give them sorted, a
// plain SELECT as they were entered.
TEST_F(ComportamientoJet, DistinctYGroupBySalenOrdenados)
{
    // The expected order ignores case and accents but keeps ñ as a letter after n: Árbol follows
    // almendro, and nuez comes before Ñora, which comes before olivo. The name olivo was entered
    // twice, hence its count of 2. The last case has neither DISTINCT nor GROUP BY and keeps the
    // order of entry.
    Comprueba({
        {{NOMBRES}, "SELECT DISTINCT NOMBRE FROM T", "almendro;Árbol;Nabo;nuez;Ñora;olivo"},
        {{NOMBRES}, "SELECT DISTINCT N FROM T", "1;2;3"},
        {{NOMBRES}, "SELECT DISTINCT N, NOMBRE FROM T WHERE N < 3;", "1|Árbol;1|nuez;1|Ñora;2|almendro;2|olivo"},
        {{NOMBRES}, "SELECT NOMBRE, Count(*) AS C FROM T GROUP BY NOMBRE",
         "almendro|1;Árbol|1;Nabo|1;nuez|1;Ñora|1;olivo|2"},
        {{NOMBRES}, "SELECT N, Count(*) FROM T GROUP BY N HAVING Count(*) > 1", "1|3;2|2;3|2"},
        {{NOMBRES}, "SELECT UCase(NOMBRE) FROM T WHERE N = 1 GROUP BY UCase(NOMBRE)", "ÁRBOL;NUEZ;ÑORA"},
        // An ORDER BY of the query's own holds.
        {{NOMBRES}, "SELECT DISTINCT NOMBRE FROM T ORDER BY NOMBRE DESC", "olivo;Ñora;nuez;Nabo;Árbol;almendro"},
        {{NOMBRES}, "SELECT NOMBRE FROM T WHERE N = 1", "Ñora;Árbol;nuez"},
    });
}

TEST_F(ComportamientoJet, SiNoGuardaVerdaderoComoMenosUno)
{
    // Whatever is not zero is stored as -1, by whichever statement it arrives: 7 in an INSERT, N *
    // 2 = 10 in an UPDATE, or ID = 1 from an INSERT ... SELECT. So S = True finds a row written
    // with 1.
    Comprueba({
        {{"INSERT INTO T (NOMBRE, S) VALUES ('a', 1)"}, "SELECT NOMBRE FROM T WHERE S = True", "a"},
        {{"INSERT INTO T (NOMBRE) VALUES ('a')", "UPDATE T SET S = 1"}, "SELECT S FROM T WHERE S = True", "-1"},
        {{"INSERT INTO T (NOMBRE, S) VALUES ('a', 7)", "INSERT INTO T (NOMBRE, S) VALUES ('b', 0)"},
         "SELECT NOMBRE, S FROM T", "a|-1;b|0"},
        // No Null: left out or written as Null it is False.
        {{"INSERT INTO T (NOMBRE) VALUES ('a')", "INSERT INTO T (NOMBRE, S) VALUES ('b', Null)"},
         "SELECT NOMBRE, S FROM T WHERE S = False", "a|0;b|0"},
        {{"INSERT INTO T (NOMBRE, S) VALUES ('a', True)", "INSERT INTO T (NOMBRE, S) VALUES ('b', False)",
          "UPDATE T SET S = Not S"},
         "SELECT NOMBRE, S FROM T", "a|0;b|-1"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 5)", "INSERT INTO T (NOMBRE, N) VALUES ('b', 0)",
          "UPDATE T SET T.S = N * 2"},
         "SELECT NOMBRE, S FROM T", "a|-1;b|0"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 3)", "INSERT INTO U (ID, GRUPO) VALUES (1, 'g')",
          "INSERT INTO T (NOMBRE, S) SELECT GRUPO, ID FROM U"},
         "SELECT NOMBRE, S FROM T", "a|0;g|-1"},
        // Comparisons and Not give -1 and 0.
        {{"INSERT INTO T (NOMBRE, N, S) VALUES ('a', 5, True)"},
         "SELECT N > 1, (N = 1), Not S, Not (N = 1), NOMBRE LIKE 'a*' FROM T", "-1|0|0|-1|-1"},
    });
}

TEST_F(ComportamientoJet, SiNoEnUnRegistroEditado)
{
    bd.Ejecutar(QStringLiteral("INSERT INTO T (NOMBRE, S) VALUES ('a', True)"));
    Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM T"));
    rs.Edit();
    rs.SetField(QStringLiteral("S"), QVariant());
    rs.Update();
    rs.AddNew();
    rs.SetField(QStringLiteral("NOMBRE"), QStringLiteral("b"));
    rs.SetField(QStringLiteral("S"), 2.5);
    rs.Update();
    EXPECT_EQ(Resultado(QStringLiteral("SELECT NOMBRE, S FROM T")), QStringLiteral("a|0;b|-1"));
}

TEST_F(ComportamientoJet, Aritmetica)
{
    Comprueba({
        {{}, "SELECT 7 / 2, 7 \\ 2, 2 ^ 3, 7 Mod 3", "3.5|3|8|1"},
        {{}, "SELECT 2 ^ 3 ^ 2, -2 ^ 2, 2 ^ -1, 10 / 4 * 2, 1 + 6 / 4", "64|-4|0.5|5|2.5"},
        {{}, "SELECT 7.6 \\ 2, -7 \\ 2, (1 + 2) ^ 2", "4|-3|9"},
        {{"INSERT INTO T (NOMBRE, N, DATO) VALUES ('ab', 3, '5')"}, "SELECT N / 2, N \\ 2, N ^ 2 FROM T", "1.5|1|9"},
        {{}, "SELECT 'a' & Null, Null & Null, 'a' & 1 & 'b', 'x' & 2 + 3", "a|Null|a1b|x5"},
        {{}, "SELECT 'a' + 'b', 'a' + Null, 1 + 2, '5' + 1", "ab|Null|3|6"},
        {{"INSERT INTO T (NOMBRE, N, DATO) VALUES ('ab', 3, '5')"},
         "SELECT NOMBRE + '!', NOMBRE + ' ' + NOMBRE, DATO + 1, Trim(NOMBRE) + 'c' FROM T", "ab!|ab ab|6|abc"},
        {{"INSERT INTO T (NOMBRE) VALUES ('ab')"}, "SELECT NOMBRE + N FROM T", "Null"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('ab', 1)"}, "SELECT NOMBRE + N FROM T", "ERROR 3464"},
        // A chain that starts with a text function still joins texts.
        {{"INSERT INTO T (NOMBRE, DATO) VALUES ('41001', 'cortijo ñandú')"},
         "SELECT Left(NOMBRE, 2) + '/' + DATO, Left(NOMBRE, 2) + '/' + Null, Mid(NOMBRE, 3) + Trim(DATO) FROM T",
         "41/cortijo ñandú|Null|001cortijo ñandú"},
        {{"INSERT INTO T (NOMBRE, N, X) VALUES ('a', 2, 0.5)"},
         "SELECT N + X, (N + 1) + X, Len(NOMBRE) + N, Abs(N) + 1, N + Null FROM T", "2.5|3.5|3|3|Null"},
    });
}

TEST_F(ComportamientoJet, NumerosGuardadosComoTextoConComa)
{
    // An empty text is left out of Sum and Avg but counted by Count: '12,5' and '' average 12.5,
    // not 6.25, with a count of 2. The last case adds 9223372036854775807, the largest 64-bit
    // integer, to two more values, so the sum must go past that range without an overflow error.
    Comprueba({
        {{"INSERT INTO T (DATO) VALUES ('12,5')", "INSERT INTO T (DATO) VALUES ('7,5')",
          "INSERT INTO T (DATO) VALUES ('')", "INSERT INTO T (DATO) VALUES (Null)"},
         "SELECT Sum(DATO), Avg(DATO), Max(Val(DATO)), Min(CDbl(Nz(DATO, '0,25'))), Count(DATO) FROM T "
         "WHERE DATO IS NULL OR DATO <> ''",
         "20|10|12.5|0.25|2"},
        {{"INSERT INTO T (DATO) VALUES ('12,5')", "INSERT INTO T (DATO) VALUES ('')"},
         "SELECT Sum(DATO), Avg(DATO), Count(DATO) FROM T", "12.5|12.5|2"},
        {{}, "SELECT Val('12,5'), Val('3,5 kg'), Val('1.5'), Val(',5'), CDbl('12,5'), CSng('0,5')",
         "12.5|3.5|1.5|0|12.5|0.5"},
        {{"INSERT INTO T (N, X) VALUES (1, 0.5)", "INSERT INTO T (N, X) VALUES (2, Null)"},
         "SELECT Sum(N), Avg(N), Sum(X), Avg(X) FROM T", "3|1.5|0.5|0.5"},
        {{}, "SELECT Sum(N), Avg(N) FROM T", "Null|Null"},
        {{"INSERT INTO T (N) VALUES (9007199254740992)", "INSERT INTO T (N) VALUES (9007199254740992)",
          "INSERT INTO T (N) VALUES (9223372036854775807)"},
         "SELECT Sum(N) > 9.2E+18, Sum(N) < 9.3E+18 FROM T", "-1|-1"},
    });
    // Typed into a number field of a record, the text is stored as the number.
    bd.Ejecutar(QStringLiteral("DELETE FROM T"));
    // The same text goes to both number fields: X keeps the decimals, while the LONG column N gets
    // 12, 9 and 100, which add up to 121.
    Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT * FROM T"));
    for (const char *x : {"12,5", "9", "100,25"}) {
        rs.AddNew();
        rs.SetField(QStringLiteral("X"), QString::fromUtf8(x));
        rs.SetField(QStringLiteral("N"), QString::fromUtf8(x));
        rs.Update();
    }
    EXPECT_EQ(Resultado(QStringLiteral("SELECT Max(X), Min(X), Avg(X), Sum(N) FROM T WHERE X >= 0")),
              QStringLiteral("100.25|9|40.5833333333333|121"));
}

TEST_F(ComportamientoJet, TiposTopDistinctRowYTablasQueNoEstan)
{
    // In the TOP cases, the second row by N has N = 1 and a third row ties with it, so TOP 2 gives
    // three; without ORDER BY there are no ties and TOP 2 gives two. In the DISTINCTROW join each
    // of the two equal rows of T meets two rows of U: four joined rows come down to two, not to
    // one, because rows are told apart and not values.
    Comprueba({
        // A number column compared with a text is a type mismatch.
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)"}, "SELECT NOMBRE FROM T WHERE N = '1'", "ERROR 3464"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)"}, "SELECT NOMBRE FROM T WHERE '1' < T.N", "ERROR 3464"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)"}, "SELECT NOMBRE FROM T WHERE N IN ('1', '2')", "ERROR 3464"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)"}, "SELECT NOMBRE FROM T WHERE S = 'x'", "ERROR 3464"},
        // So is a text column compared with a number.
        {{"INSERT INTO T (NOMBRE, N) VALUES ('41', 1)"}, "SELECT N FROM T WHERE NOMBRE = 41", "ERROR 3464"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('41', 1)"}, "SELECT N FROM T WHERE 41 <> T.NOMBRE", "ERROR 3464"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('41', 1)"}, "SELECT N FROM T WHERE NOMBRE IN (41, 42)", "ERROR 3464"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('41', 1)"}, "SELECT N FROM T WHERE Val(NOMBRE) = 41", "1"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('41', 1)"}, "SELECT N FROM T WHERE NOMBRE = '41' AND N = 1", "1"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)"}, "SELECT NOMBRE FROM T WHERE N = 1 AND NOMBRE = 'a'", "a"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)"}, "SELECT NOMBRE FROM T WHERE N & '' = '1'", "a"},
        // TOP n takes the rows tied with the n-th.
        {{NOMBRES}, "SELECT TOP 2 NOMBRE, N FROM T ORDER BY N", "Ñora|1;Árbol|1;nuez|1"},
        {{NOMBRES}, "SELECT TOP 4 N AS Cuantos FROM T ORDER BY Cuantos DESC", "3;3;2;2"},
        {{NOMBRES}, "SELECT TOP 1 NOMBRE FROM T ORDER BY 1", "almendro"},
        {{NOMBRES}, "SELECT TOP 2 NOMBRE FROM T", "olivo;Ñora"},
        // DISTINCTROW: whole rows of the table selected, once each.
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)", "INSERT INTO T (NOMBRE, N) VALUES ('a', 1)",
          "INSERT INTO U (ID, GRUPO) VALUES (1, 'g')", "INSERT INTO U (ID, GRUPO) VALUES (1, 'h')"},
         "SELECT DISTINCTROW T.NOMBRE FROM T INNER JOIN U ON T.N = U.ID WHERE U.GRUPO <> 'x'", "a;a"},
        {{"INSERT INTO T (NOMBRE, N) VALUES ('a', 1)", "INSERT INTO T (NOMBRE, N) VALUES ('a', 1)"},
         "SELECT DISTINCTROW NOMBRE FROM T", "a;a"},
        {{}, "SELECT DISTINCTROW T.NOMBRE, U.GRUPO FROM T INNER JOIN U ON T.ID = U.ID", "ERROR 3075"},
    });
    EXPECT_EQ(Resultado(QStringLiteral("SELECT 1")), QStringLiteral("1"));
    // Without ADD_FAILURE a DROP that raised nothing would pass unnoticed, as the number is only
    // checked in the catch.
    try {
        bd.Ejecutar(QStringLiteral("DROP TABLE NoEsta"));
        ADD_FAILURE() << "DROP TABLE of a missing table";
    } catch (const ErrorBD &e) {
        EXPECT_EQ(e.Number(), 3376);
    }
}

TEST_F(ComportamientoJet, AritmeticaDeFechas)
{
    // Literals are month first. The second date is at noon so that differences show a fraction:
    // from 1 January to 10 February at 12:00 there are 40.5 days.
    const char *fechas[] = {"INSERT INTO T (NOMBRE, F) VALUES ('a', #01/30/2020#)",
                            "INSERT INTO T (NOMBRE, F) VALUES ('b', #2/10/2020 12:00#)"};
    // 2020 is a leap year, so the day before 1 March is 29 February, and 30 January, day 30 of
    // 366, is 336 days from 31 December.
    Comprueba({
        {{fechas[0], fechas[1]}, "SELECT F + 3, F - 1, 2 + F FROM T",
         "2020-02-02|2020-01-29|2020-02-01;2020-02-13 12:00:00|2020-02-09 12:00:00|2020-02-12 12:00:00"},
        {{fechas[0], fechas[1]}, "SELECT F - #01/01/2020#, #12/31/2020# - F FROM T", "29|336;40.5|324.5"},
        {{fechas[0], fechas[1]}, "SELECT NOMBRE FROM T WHERE F > #01/30/2020#", "b"},
        {{fechas[0], fechas[1]}, "SELECT NOMBRE FROM T WHERE F >= #1/30/2020# AND F < #2/10/2020#", "a"},
        {{fechas[0], fechas[1]}, "SELECT NOMBRE FROM T WHERE F + 15 > #02/20/2020#", "b"},
        {{fechas[0], fechas[1]}, "SELECT NOMBRE FROM T WHERE F BETWEEN #01/01/2020# AND #01/31/2020#", "a"},
        {{fechas[0], "UPDATE T SET F = F + 2"}, "SELECT F FROM T", "2020-02-01"},
        {{}, "SELECT #03/01/2020# - 1, #03/01/2020# - #02/01/2020#", "2020-02-29|29"},
    });
}
