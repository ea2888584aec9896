#include "entornoprueba.h"
#include "platform/jetfunciones.h"
#include "platform/jetsql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

class Conexion
{
public:
    Conexion()
    {
        EXPECT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        EXPECT_TRUE(JetFunciones::Registra(m_db));
    }
    ~Conexion() { sqlite3_close(m_db); }

    bool Ejecuta(const QString &sql)
    {
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The rows of a query as "a|b;c|d"; Null as NULL, a failure as "ERROR".
    QString Filas(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        QStringList filas;
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList columnas;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    columnas << QStringLiteral("NULL");
                else
                    columnas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            }
            filas << columnas.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return QStringLiteral("ERROR");
        return filas.join(QLatin1Char(';'));
    }

    // The value of one Jet expression.
    QString Valor(const QString &expresion)
    {
        return Filas(JetSql::Traduce(QStringLiteral("SELECT ") + expresion).sql);
    }

private:
    sqlite3 *m_db = nullptr;
};

class LocaleC : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

using PruebaJetFunciones = LocaleC;

TEST(JetFunciones, ComparaTexto)
{
    struct Caso {
        const char *a;
        const char *b;
        int signo;
    };
    const std::vector<Caso> casos = {
        {"ÑANDU", "ñandu", 0},
        {"ÁRBOL", "árbol", 0},
        {"Abeja", "aBEJA", 0},
        {"a", "á", -1},   // equal letters, accent apart: not equal, the bare one first
        {"nube", "ñame", -1},
        {"ñu", "oca", -1},
        {"abeja", "árbol", -1},
        {"árbol", "arbolito", -1},
        {"árbol", "ARBOL", 1},
        {"Zorro", "ñu", 1},
        {"abc", "ABD", -1},
        {"", "a", -1},
        {"a b", "ab", -1},
        {"ÇA", "ca", 1},
        {"über", "uber", 1},
        {"Ü", "ü", 0},
    };
    for (const Caso &c : casos) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        const int r = JetFunciones::ComparaTexto(a, b);
        EXPECT_EQ((r > 0) - (r < 0), c.signo) << c.a << " / " << c.b;
        const int inversa = JetFunciones::ComparaTexto(b, a);
        EXPECT_EQ((inversa > 0) - (inversa < 0), -c.signo) << c.b << " / " << c.a;
    }
}

TEST(JetFunciones, OrdenEspanolEnSQL)
{
    Conexion c;
    ASSERT_TRUE(c.Ejecuta(JetSql::Traduce(QStringLiteral("CREATE TABLE T (N TEXT(20))")).sql));
    const QStringList palabras = {QStringLiteral("Oca"), QStringLiteral("ñu"), QStringLiteral("nube"), QStringLiteral("Ñame"),
                                  QStringLiteral("árbol"), QStringLiteral("Zorro"), QStringLiteral("abeja"),
                                  QStringLiteral("ARBOL"), QStringLiteral("ÑU")};
    for (const QString &p : palabras)
        ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO T VALUES ('%1')").arg(p)));
    // Texts that compare equal keep their insertion order through the rowid.
    EXPECT_EQ(c.Filas(QStringLiteral("SELECT N FROM T ORDER BY N, rowid")),
              QString::fromUtf8("abeja;ARBOL;árbol;nube;Ñame;ñu;ÑU;Oca;Zorro"));
    // Equality, DISTINCT and GROUP BY ignore case for every letter, not accents.
    EXPECT_EQ(c.Filas(QString::fromUtf8("SELECT count(*) FROM T WHERE N = 'ñU'")), QStringLiteral("2"));
    EXPECT_EQ(c.Filas(QString::fromUtf8("SELECT count(*) FROM T WHERE N = 'arbol'")), QStringLiteral("1"));
    EXPECT_EQ(c.Filas(QStringLiteral("SELECT count(DISTINCT N) FROM T")), QStringLiteral("8"));
    EXPECT_EQ(c.Filas(QString::fromUtf8("SELECT count(*) FROM T WHERE N >= 'ñ' AND N < 'o' GROUP BY N ORDER BY N")),
              QStringLiteral("1;2"));
    EXPECT_EQ(c.Filas(QString::fromUtf8("SELECT 'ÑANDU' = 'ñandu' COLLATE JET, 'a' = 'á' COLLATE JET")),
              QStringLiteral("1|0"));

    // The order is a total order: sorting with it agrees with SQLite's sort.
    QStringList ordenadas = palabras;
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
              [](const QString &a, const QString &b) { return JetFunciones::ComparaTexto(a, b) < 0; });
    EXPECT_EQ(ordenadas.join(QLatin1Char(';')), c.Filas(QStringLiteral("SELECT N FROM T ORDER BY N, rowid")));
}

// "??-???-???-?????-??-??" without trigraphs.
const char kClaveCatastral[] = "?\?-?\?\?-?\?\?-?\?\?\?\?-?\?-?\?";

TEST(JetFunciones, Like)
{
    struct Caso {
        const char *texto;
        const char *patron;
        bool coincide;
    };
    const std::vector<Caso> casos = {
        {"ABC", "a*", true},
        {"abc", "A*", true},
        {"ñandú", "Ñ*", true},
        {"ÑANDÚ", "ñandú", true},
        {"árbol", "a*", false},
        {"árbol", "Á*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[a-c]", true},
        {"B", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},
        {"x", "[xyz]", true},
        {"a*c", "a[*]c", true},
        {"abc", "a[*]c", false},
        {"a?c", "a[?]c", true},
        {"a#c", "a[#]c", true},
        {"abc", "*c", true},
        {"abc", "*b", false},
        {"aXbXc", "*X*X*", true},
        {"aXb", "*X*X*", false},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"ab", "[]ab", true},
        {"41-087-001-00001-01-01", kClaveCatastral, true},
        {"41-087-001-00001-01-012", kClaveCatastral, false},
        {"41-087-002", kClaveCatastral, false},
        {"CA/AR/01 JANDA NORTE", "CA/AR/01*", true},
        {"Melocotonero", "Meloc*", true},
        {"-1", "-*", true},
        {"D12", "D*", true},
        {"F12", "D*", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"100%", "100%", true},
        {"1000", "100%", false},
        {"a_c", "a_c", true},
        {"abc", "a_c", false},
    };
    Conexion c;
    for (const Caso &k : casos) {
        const QString texto = QString::fromUtf8(k.texto);
        const QString patron = QString::fromUtf8(k.patron);
        EXPECT_EQ(JetFunciones::Like(texto, patron), k.coincide) << k.texto << " LIKE " << k.patron;
        const QString sql = QStringLiteral("SELECT '%1' LIKE '%2', '%1' NOT LIKE '%2'").arg(texto, patron);
        EXPECT_EQ(c.Valor(sql.mid(7)), k.coincide ? QStringLiteral("-1|0") : QStringLiteral("0|-1")) << k.texto << " LIKE " << k.patron;
    }
    EXPECT_EQ(c.Valor(QStringLiteral("Null LIKE 'a*', 'a' LIKE Null")), QStringLiteral("NULL|NULL"));
    EXPECT_EQ(c.Filas(QStringLiteral("SELECT 'a*b' LIKE 'a!*b' ESCAPE '!', 'axb' LIKE 'a!*b' ESCAPE '!'")), QStringLiteral("1|0"));
}

struct CasoFuncion {
    const char *expresion;
    const char *valor; // as SQLite gives it in text; NULL for Null, ERROR for an error
};

const std::vector<CasoFuncion> kFunciones = {
    {"IIf(1 = 1, 'si', 'no')", "si"},
    {"IIf(Null, 'a', 'b')", "b"},
    {"IIf('0', 'a', 'b')", "b"},
    {"IIf('2', 'a', 'b')", "a"},
    {"Nz(Null)", ""},
    {"Nz(Null, 5)", "5"},
    {"Nz('x', 5)", "x"},
    {"Val('12abc')", "12.0"},
    {"Val('1.5')", "1.5"},
    {"Val('')", "0.0"},
    {"Val(' 1 2 3')", "123.0"},
    {"Val('-3.5e2x')", "-350.0"},
    {"Val('&H1F')", "31.0"},
    {"Val('abc')", "0.0"},
    {"Val(7)", "7.0"},
    {"Val(Null)", "NULL"},
    {"Mid('abcdef', 2, 3)", "bcd"},
    {"Mid('abcdef', 4)", "def"},
    {"Mid('abc', 5)", ""},
    {"Mid('ñandú', 2, 3)", "and"},
    {"Mid(Null, 1)", "NULL"},
    {"Mid('abc', 0)", "ERROR"},
    {"Left('abcdef', 2)", "ab"},
    {"Right('abcdef', 2)", "ef"},
    {"Left$('abc', 5)", "abc"},
    {"Right(Null, 1)", "NULL"},
    {"Len('ñandú')", "5"},
    {"Len(123)", "3"},
    {"Len(Null)", "NULL"},
    {"UCase('ñandú')", "ÑANDÚ"},
    {"LCase('ÁRBOL')", "árbol"},
    {"Trim('  a b  ')", "a b"},
    {"LTrim('  a ')", "a "},
    {"RTrim('  a ')", "  a"},
    {"InStr('abcabc', 'c')", "3"},
    {"InStr(4, 'abcabc', 'c')", "6"},
    {"InStr('abc', 'z')", "0"},
    {"InStr('ÁRBOL', 'rb')", "2"},
    {"InStr('abc', '')", "1"},
    {"InStr(1, 'ABC', 'b', 0)", "0"},
    {"InStr(Null, 'a')", "NULL"},
    {"Replace('a-b-c', '-', '+')", "a+b+c"},
    {"Replace('ABCabc', 'b', 'x')", "AxCaxc"},
    {"Replace('a-b-c', '-', '', 1, 1)", "ab-c"},
    {"Space(3)", "   "},
    {"String(3, 'ab')", "aaa"},
    {"String(2, 65)", "AA"},
    {"Chr(65)", "A"},
    {"Chr(241)", "ñ"},
    {"Chr(128)", "€"},
    {"Asc('A')", "65"},
    {"Asc('ñ')", "241"},
    {"Asc('€')", "128"},
    {"Str(5)", " 5"},
    {"Str(-5)", "-5"},
    {"Str(1.5)", " 1.5"},
    {"CStr(1.5)", "1.5"},
    {"CStr(10)", "10"},
    {"CStr(1E+20)", "1E+20"},
    {"CInt(2.5)", "2"},
    {"CInt(3.5)", "4"},
    {"CInt(-2.5)", "-2"},
    {"CInt('7')", "7"},
    {"CInt(40000)", "ERROR"},
    {"CInt('abc')", "ERROR"},
    {"CLng(1234567.5)", "1234568"},
    {"CDbl('1.25')", "1.25"},
    {"CDbl('1,25')", "1.25"},
    {"CSng(0.1)", "0.100000001490116"},
    {"Int(-2.5)", "-3.0"},
    {"Fix(-2.5)", "-2.0"},
    {"Int(7)", "7"},
    {"Sgn(-3)", "-1"},
    {"Sgn(0)", "0"},
    {"Abs(-2)", "2"},
    {"Round(2.5)", "2.0"},
    {"Round(3.5)", "4.0"},
    {"Round(0.125, 2)", "0.12"},
    {"Round(2.567, 2)", "2.57"},
    {"Round(7)", "7"},
    {"Year('2024-03-05')", "2024"},
    {"Month('2024-03-05 10:20:30')", "3"},
    {"Day('05/03/2024')", "5"},
    {"Hour('2024-03-05 10:20:30')", "10"},
    {"Minute('2024-03-05 10:20:30')", "20"},
    {"Second('2024-03-05 10:20:30')", "30"},
    {"Weekday('2024-03-04')", "2"},
    {"Weekday('2024-03-04', 2)", "1"},
    {"Weekday('2024-03-10', 2)", "7"},
    {"Year(#12/25/2024#)", "2024"},
    {"Year(Null)", "NULL"},
    {"Year('abc')", "ERROR"},
    {"DateValue('05/03/2024')", "2024-03-05"},
    {"DateValue('2024-03-05 10:00:00')", "2024-03-05"},
    {"CDate('5/3/2024 10:30')", "2024-03-05 10:30:00"},
    {"CDate('2024-03-05')", "2024-03-05"},
    {"DateSerial(2024, 13, 1)", "2025-01-01"},
    {"DateSerial(2024, 3, 0)", "2024-02-29"},
    {"DateSerial(24, 1, 1)", "2024-01-01"},
    {"DateSerial(2024, 1, -1)", "2023-12-30"},
    {"DateAdd('d', 10, '2024-02-25')", "2024-03-06"},
    {"DateAdd('m', 1, '2024-01-31')", "2024-02-29"},
    {"DateAdd('yyyy', -1, '2024-02-29')", "2023-02-28"},
    {"DateAdd('ww', 2, '2024-01-01')", "2024-01-15"},
    {"DateAdd('h', 25, '2024-01-01')", "2024-01-02 01:00:00"},
    {"DateDiff('d', '2024-01-01', '2024-03-01')", "60"},
    {"DateDiff('d', '2024-03-01', '2024-01-01')", "-60"},
    {"DateDiff('m', '2024-01-31', '2024-02-01')", "1"},
    {"DateDiff('yyyy', '2023-12-31', '2024-01-01')", "1"},
    {"DateDiff('ww', '2024-01-06', '2024-01-07')", "1"},
    {"DateDiff('ww', '2024-01-07', '2024-01-13')", "0"},
    {"IsNull(Null)", "-1"},
    {"IsNull('')", "0"},
    {"IsNumeric('12.5')", "-1"},
    {"IsNumeric('abc')", "0"},
    {"IsNumeric('')", "0"},
    {"IsNumeric(Null)", "0"},
    {"Format('2024-03-05', 'dd/mm/yyyy')", "05/03/2024"},
    {"Format('2024-03-05', 'yyyy')", "2024"},
    {"Format('2024-03-05', 'mm')", "03"},
    {"Format('2024-03-05', 'dd/mm')", "05/03"},
    {"Format('2024-03-05', 'yyyymmdd')", "20240305"},
    {"Format('2024-03-05', 'd/m/yy')", "5/3/24"},
    {"Format('2024-03-05 14:07:09', 'hh:mm:ss')", "14:07:09"},
    {"Format('2024-03-05 14:07:09', 'hh:nn')", "14:07"},
    {"Format(5, '00')", "05"},
    {"Format(7, '000')", "007"},
    {"Format(1234, '00')", "1234"},
    {"Format(3.14159, '0.00')", "3.14"},
    {"Format(1234567.891, '#,##0.00')", "1,234,567.89"},
    {"Format(0.5, '##0.00')", "0.50"},
    {"Format(0.5, '##0.00000')", "0.50000"},
    {"Format(2.5, '0')", "3"},
    {"Format(-1.5, '0.0')", "-1.5"},
    {"Format(1.5, '#.##')", "1.5"},
    {"Format(0.256, '0.0%')", "25.6%"},
    {"Format('3', '00')", "03"},
    {"Format(Null, '0')", "NULL"},
    {"Format('abc', '0.00')", "abc"},
    {"Format(12)", "12"},
    {"Format(1.5, 'Fixed')", "1.50"},
};

TEST_F(PruebaJetFunciones, Funciones)
{
    Conexion c;
    for (const CasoFuncion &k : kFunciones) {
        const QString r = c.Valor(QString::fromUtf8(k.expresion));
        const QString esperado = QString::fromUtf8(k.valor);
        if (esperado == QLatin1String("ERROR"))
            EXPECT_TRUE(r.startsWith(QLatin1String("ERROR"))) << k.expresion << " gave " << r.toStdString();
        else
            EXPECT_EQ(r, esperado) << k.expresion;
    }
}

TEST_F(PruebaJetFunciones, FormatoConSeparadoresDelUsuario)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    Conexion c;
    EXPECT_EQ(c.Valor(QStringLiteral("Format(1234.5, '#,##0.00')")), QString::fromUtf8("1.234,50"));
    EXPECT_EQ(c.Valor(QStringLiteral("Format(0.5, '##0.00')")), QStringLiteral("0,50"));
}

TEST(JetFunciones, FechaDeHoy)
{
    Conexion c;
    const QString hoy = c.Valor(QStringLiteral("Date()"));
    const QString ahora = c.Valor(QStringLiteral("Now()"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$")).match(hoy).hasMatch()) << hoy.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(ahora).hasMatch());
    EXPECT_TRUE(hoy == QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) || QTime::currentTime().hour() == 0);
}

} // namespace
