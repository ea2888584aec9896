/*
 * Checks the rounding, number text and key filter functions with tables of cases, so that a new
 * case is usually one more row. Two rounding rules run side by side: Redondea, which works on
 * floats and rounds downward when no decimals are asked, and RedondeaPar with EnteroPar, which
 * send halves to the even neighbour. The text functions take the decimal separator as an argument,
 * so those tests pass a comma or a point and need no system setting. One key filter test does
 * depend on Globales::SepDecimal and puts the old value back when it ends.
 */
#include "core/constantes.h"
#include "core/filtrosteclas.h"
#include "core/numeros.h"

#include "casosteclas.h"
#include "entornoprueba.h"


#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kComa = QStringLiteral(",");
const QString kPunto = QStringLiteral(".");

TEST(Numeros, RedondeaSubeLasMitadesYCortaSinDecimales)
{
    // With no decimals the result is the floor, so -2.3 gives -3. With decimals a half goes up:
    // 0.125 gives 0.13 and -0.125 gives -0.12. A divisor scales the value first and back
    // afterwards: 1237.4 / 10 = 123.74, which to one decimal is 123.7, and times 10 is 1237. A
    // negative count of decimals leaves 7 as it is.
    const struct { float valor; short decimales; int divisor; float esperado; } casos[] = {
        {2.5f, 0, 0, 2.0f},        {2.7f, 0, 0, 2.0f},       {-2.3f, 0, 0, -3.0f},
        {2.5f, 1, 0, 2.5f},        {0.125f, 2, 0, 0.13f},    {-0.125f, 2, 0, -0.12f},
        {1237.0f, 0, 10, 1230.0f}, {1237.4f, 1, 10, 1237.0f}, {123456.0f, 0, 100, 123400.0f},
        {2.345f, 2, 0, 2.35f},     {1.0049f, 3, 0, 1.005f},  {7.0f, -1, 0, 7.0f},
    };
    for (const auto &c : casos)
        EXPECT_FLOAT_EQ(Redondea(c.valor, c.decimales, c.divisor), c.esperado)
            << c.valor << " " << c.decimales << " " << c.divisor;
    // Eight decimals is the most that 1.0 accepts; the ninth throws instead of returning a wrong
    // number.
    EXPECT_THROW(Redondea(1.0f, 9, 0), std::overflow_error);
    EXPECT_NO_THROW(Redondea(1.0f, 8, 0));
}

TEST(Numeros, MitadAlParFrenteARedondea)
{
    // The same value goes through both rules. 2.675 is stored slightly below its decimal text, yet
    // RedondeaPar takes it as an exact half and goes to the even 2.68, while Redondea gets the
    // float and gives 2.67. 3.5 without decimals shows the other difference: 4 to the even side, 3
    // by cutting downward.
    const struct { double valor; short decimales; double par; float arriba; } casos[] = {
        {2.5, 0, 2, 2},        {3.5, 0, 4, 3},       {-2.5, 0, -2, -3},   {0.125, 2, 0.12, 0.13f},
        {0.375, 2, 0.38, 0.38f}, {2.675, 2, 2.68, 2.67f}, {1.25, 1, 1.2, 1.3f}, {1.35, 1, 1.4, 1.4f},
        {0.05, 1, 0.0, 0.1f},  {0.051, 1, 0.1, 0.1f}, {1234.5, 0, 1234, 1234}, {0.0004, 3, 0.0, 0.0f},
    };
    for (const auto &c : casos) {
        EXPECT_DOUBLE_EQ(RedondeaPar(c.valor, c.decimales), c.par) << c.valor << " " << c.decimales;
        EXPECT_FLOAT_EQ(Redondea(float(c.valor), c.decimales, 0), c.arriba) << c.valor << " " << c.decimales;
    }
    // A float is judged as it reads: 0.35f is stored just below 0.35.
    EXPECT_FLOAT_EQ(RedondeaPar(0.35f, 1), 0.4f);
    EXPECT_FLOAT_EQ(RedondeaPar(0.45f, 1), 0.4f);
    EXPECT_FLOAT_EQ(RedondeaPar(2.5f, 0), 2.0f);

    // Only an exact half looks for the even neighbour; 2.4999 and 2.5001 go to the nearest
    // integer.
    const struct { double valor; long long entero; } enteros[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {0.5, 0}, {1.5, 2},
    };
    for (const auto &c : enteros)
        EXPECT_EQ(EnteroPar(c.valor), c.entero) << c.valor;
}

TEST(Numeros, TextosDeNumerosConElSeparadorDelSistema)
{
    // FormatoNumero writes a fixed count of decimals using the half to even rule, so 2.5 gives 2
    // and 3.5 gives 4. A result of zero loses its minus sign, and thousands are not grouped.
    EXPECT_EQ(FormatoNumero(2.5, 0, kComa), QStringLiteral("2"));
    EXPECT_EQ(FormatoNumero(3.5, 0, kComa), QStringLiteral("4"));
    EXPECT_EQ(FormatoNumero(0.125, 2, kComa), QStringLiteral("0,12"));
    EXPECT_EQ(FormatoNumero(2.0, 3, kComa), QStringLiteral("2,000"));
    EXPECT_EQ(FormatoNumero(-0.04, 1, kComa), QStringLiteral("0,0"));
    EXPECT_EQ(FormatoNumero(1234567.891, 2, kPunto), QStringLiteral("1234567.89"));
    EXPECT_EQ(FormatoNumero(0.35f, 1, kComa), QStringLiteral("0,4"));
    // TextoNumero writes just the digits the value needs: no trailing zeros, no exponent for 1e7,
    // no sign on a negative zero, and 0.1f as 0,1 without the float's stored tail.
    EXPECT_EQ(TextoNumero(2.5, kComa), QStringLiteral("2,5"));
    EXPECT_EQ(TextoNumero(3.0, kComa), QStringLiteral("3"));
    EXPECT_EQ(TextoNumero(-0.125, kComa), QStringLiteral("-0,125"));
    EXPECT_EQ(TextoNumero(0.1f, kComa), QStringLiteral("0,1"));
    EXPECT_EQ(TextoNumero(1e7, kComa), QStringLiteral("10000000"));
    EXPECT_EQ(TextoNumero(-0.0, kComa), QStringLiteral("0"));

    // Only the given separator counts, at most once and next to at least one digit. The other one
    // is not taken for a thousands mark, so 1.000 with a comma as separator is no number. Outer
    // spaces and a leading sign are accepted.
    const struct { const char *texto; const char *sep; bool numero; double valor; } casos[] = {
        {"2,5", ",", true, 2.5}, {"2.5", ",", false, 0},  {"2.5", ".", true, 2.5}, {" -3 ", ",", true, -3},
        {"+4", ",", true, 4},    {",5", ",", true, 0.5},  {"5,", ",", true, 5},    {",", ",", false, 0},
        {"", ",", false, 0},     {"1.000", ",", false, 0}, {"1,2,3", ",", false, 0}, {"12a", ",", false, 0},
    };
    for (const auto &c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        const QString sep = QString::fromLatin1(c.sep);
        // Starts as the opposite of the expected answer, so a call that never writes ok fails the
        // check.
        bool ok = !c.numero;
        EXPECT_EQ(EsNumerico(t, sep), c.numero) << c.texto;
        EXPECT_DOUBLE_EQ(NumeroDeTexto(t, sep, &ok), c.valor) << c.texto;
        EXPECT_EQ(ok, c.numero) << c.texto;
    }
    // What TextoNumero writes reads back.
    for (double v : {0.1, 2.5, -1234.0625, 1e-5, 123456789.125}) {
        bool ok = false;
        EXPECT_DOUBLE_EQ(NumeroDeTexto(TextoNumero(v, kComa), kComa, &ok), v);
        EXPECT_TRUE(ok);
    }
}

TEST(Numeros, ValorNumericoLeeComaOPunto)
{
    // Unlike NumeroDeTexto, this reads a number from the start of the text and ignores what
    // follows, with either separator. After any outer spaces the first character must be a digit:
    // a sign or a bare point gives the default, here 7.
    const struct { const char *texto; float esperado; } casos[] = {
        {"", 7},        {"   ", 7},   {"abc", 7},    {".5", 7},      {"-5", 7},
        {"12abc", 12},  {"12,5 kg", 12.5f}, {"3,", 3}, {"0,75", 0.75f}, {"0.75", 0.75f},
        {"1.000.5", 1}, {" 8 ", 8},   {"12 34", 12}, {"+3", 7},
    };
    for (const auto &c : casos)
        EXPECT_FLOAT_EQ(ValorNumerico(QString::fromUtf8(c.texto), 7), c.esperado) << c.texto;
}

TEST(Numeros, TextosCortos)
{
    // The zeros go in front of the whole text, sign included, so -5 in width 3 is 0-5. A width
    // that is too small cuts nothing.
    const struct { short valor, ancho; const char *texto; } ceros[] = {
        {7, 3, "007"}, {7, 0, "7"}, {123, 2, "123"}, {-5, 3, "0-5"}, {0, 2, "00"}, {12, 2, "12"},
    };
    for (const auto &c : ceros)
        EXPECT_EQ(RellenaCeros(c.valor, c.ancho), QString::fromLatin1(c.texto)) << c.valor << " " << c.ancho;

    // Hours do not wrap at a day: 1500 minutes are 25:00. Negative minutes count as zero, and
    // format 3 gives an empty text.
    const struct { int minutos, formato; const char *texto; } horas[] = {
        {125, 1, "02:05"}, {1500, 1, "25:00"}, {125, 2, "02 h; 05 min"}, {59, 1, "00:59"},
        {60, 2, "01 h; 00 min"}, {-3, 1, "00:00"}, {0, 2, "00 h; 00 min"}, {90, 3, ""},
    };
    for (const auto &c : horas)
        EXPECT_EQ(MinutosAHoras(c.minutos, c.formato), QString::fromLatin1(c.texto)) << c.minutos;
    // The hours must fit in a 16-bit short: 32767 hours and 59 minutes is the last value accepted,
    // and one minute more throws.
    EXPECT_EQ(MinutosAHoras(32767 * 60 + 59, 1), QStringLiteral("32767:59"));
    EXPECT_THROW(MinutosAHoras(32768 * 60, 1), std::overflow_error);

    EXPECT_EQ(PrimerNoDigito(QStringLiteral("2,5")), QStringLiteral(","));
    EXPECT_EQ(PrimerNoDigito(QStringLiteral("3.3")), QStringLiteral("."));
    EXPECT_EQ(PrimerNoDigito(QStringLiteral("123")), QString());
    EXPECT_EQ(PrimerNoDigito(QString()), QString());
    // An Arabic-Indic three counts as a non-digit, although Unicode classes it as a decimal digit.
    EXPECT_EQ(PrimerNoDigito(QStringLiteral("12٣")), QStringLiteral("٣"));

    QString t = QStringLiteral("1,2,3;4");
    ReemplazaCaracter(t, QStringLiteral(","), QStringLiteral("."));
    EXPECT_EQ(t, QStringLiteral("1.2.3;4"));
    ReemplazaCaracter(t, QStringLiteral("."), QStringLiteral("."));
    EXPECT_EQ(t, QStringLiteral("1.2.3;4"));
    ReemplazaCaracter(t, QStringLiteral("/"), QStringLiteral("-"));
    EXPECT_EQ(t, QStringLiteral("1.2.3;4"));
}

TEST(FiltrosTeclas, FuncionesSobreUnaTecla)
{
    for (const CasoTecla &c : kTeclas) {
        const QString texto = QString::fromUtf8(c.texto);
        // Entero and Decimal change this key in place through a reference, while Mayus returns the
        // new one. A null key afterwards means the filter refused it.
        QChar tecla = QString::fromUtf8(c.tecla).at(0);
        switch (c.tipo) {
        case ReglaTeclas::Entero:
            FiltraTeclaEntero(texto, tecla, c.negativo);
            break;
        case ReglaTeclas::Decimal:
            FiltraTeclaDecimal(texto, tecla, c.negativo, QString::fromLatin1(c.sep));
            break;
        case ReglaTeclas::Mayus:
            tecla = FiltraTeclaMayus(tecla);
            break;
        }
        // A QString made from a null QChar still has one character and would not equal the empty
        // text of a refused key.
        const QString recibe = tecla.isNull() ? QString() : QString(tecla);
        EXPECT_EQ(recibe, QString::fromUtf8(c.recibe))
            << int(c.tipo) << " [" << c.texto << "] + [" << c.tecla << "]";
    }
}

TEST(FiltrosTeclas, ElDecimalSinSeparadorUsaElDelSistema)
{
    const QString antes = Globales::SepDecimal;
    // With no separator argument the filter takes this global. It is set to a point so that the
    // typed comma has to change.
    Globales::SepDecimal = kPunto;
    QChar tecla = QLatin1Char(',');
    FiltraTeclaDecimal(QStringLiteral("3"), tecla, false);
    EXPECT_EQ(tecla, QLatin1Char('.'));
    Globales::SepDecimal = antes;
}

} // namespace

TEST(Numeros, ComaDecimalEnLosNumerosDeUnTexto)
{
    // A point becomes a comma only where the number stands apart from what precedes it. Slashes
    // with spaces around them allow the change, as in 60.5 / 0 / 12.25, but the one touching 3.5
    // in 12/3.5 prevents it. Letters right behind the number do not matter.
    const std::pair<const char *, const char *> casos[] = {
        {"3.7900", "3,7900"},
        {"0.25 Kg-l/Ha", "0,25 Kg-l/Ha"},
        {"60.5 / 0 / 12.25", "60,5 / 0 / 12,25"},
        {"-1.5", "-1,5"},
        {"Deltametrina 2.5 EC", "Deltametrina 2,5 EC"},
        {"3.5kg", "3,5kg"},
        {"2,5", "2,5"},
        // Not numbers with a decimal point: versions, dates, codes.
        {"1.2.3", "1.2.3"},
        {"10.04.23", "10.04.23"},
        {"ROMA-EJ-000123", "ROMA-EJ-000123"},
        {"ES.123", "ES.123"},
        {"12/3.5", "12/3.5"},
        {"", ""},
    };
    for (const auto &[entrada, salida] : casos)
        EXPECT_EQ(ComaDecimal(QString::fromUtf8(entrada)), QString::fromUtf8(salida)) << entrada;
}
