/*
 * Checks the calendar arithmetic through tables of inputs and expected results, plus single checks
 * for values that must be refused. Day counts follow a calendar in which divisibility by 4 is
 * enough for a leap year and 1111 is leap too, while weekdays follow the real calendar.
 * Day-of-year numbers are turned into text and back, so both directions must agree on month
 * lengths. The message test needs its fixture because it counts the notices shown.
 */
#include "core/calendario.h"

#include "entornoprueba.h"
#include "platform/mensajes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kComa = QStringLiteral(",");

TEST(Calendario, BisiestoSinReglaDeSiglosYAnioMedio)
{
    // 1900 and 2100 are leap because there is no century exception; 1111 is leap although 1111 = 4
    // × 277 + 3.
    const struct { short anio; short esperado; } casos[] = {
        {1900, 1}, {2100, 1}, {2000, 1}, {2019, 0}, {2020, 1}, {1111, 1}, {1110, 0}, {1113, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EsBisiesto(c.anio), c.esperado) << c.anio;
}

TEST(Calendario, DiasMesConMesesFueraDelAnio)
{
    // Months from -11 to 24 wrap by 12, but the leap test keeps the year passed in: 14/2019 has
    // the 28 days of February 2019, not the 29 of 2020, and -10/2020 is -10 + 12 = 2, with 29.
    const struct { short mes, anio, dias; } casos[] = {
        {2, 1900, 29}, {2, 2100, 29}, {2, 1111, 29}, {2, 2019, 28}, {0, 2020, 31},
        {13, 2020, 31}, {14, 2019, 28}, {14, 2020, 29}, {-11, 2019, 31}, {-10, 2020, 29},
        {24, 2019, 31}, {4, 2019, 30},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DiasMes(c.mes, c.anio), c.dias) << c.mes << "/" << c.anio;
    // 25 and -12 are the first months past each end of the accepted range.
    EXPECT_THROW(DiasMes(25, 2020), std::out_of_range);
    EXPECT_THROW(DiasMes(-12, 2020), std::out_of_range);
}

TEST(Calendario, DiasAcumuladosHastaFinDeMes)
{
    // The total includes the month given: 2/2020 is 31 + 29 = 60, and month 0 is 0.
    const struct { short mes, anio, dias; } casos[] = {
        {0, 2020, 0}, {1, 2020, 31}, {2, 2020, 60}, {2, 2019, 59}, {12, 2019, 365},
        {12, 2020, 366}, {12, 1900, 366}, {12, 1111, 366},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DiasAcumMes(c.mes, c.anio), c.dias) << c.mes << "/" << c.anio;
    // Unlike DiasMes there is no wrapping; only 0 to 12 are accepted.
    EXPECT_THROW(DiasAcumMes(13, 2020), std::out_of_range);
    EXPECT_THROW(DiasAcumMes(-1, 2020), std::out_of_range);
}

TEST(Calendario, NombresYFormatoDeMes)
{
    // The second argument limits the letters: 0 asks for the whole name, 3 cuts it, and 20 exceeds
    // the name and changes nothing.
    EXPECT_EQ(NombreMes(13, 0), QStringLiteral("Enero"));
    EXPECT_EQ(NombreMes(9, 3), QStringLiteral("Sep"));
    EXPECT_EQ(NombreMes(0, 0), QStringLiteral("Diciembre"));
    EXPECT_EQ(NombreMes(5, 20), QStringLiteral("Mayo"));
    EXPECT_EQ(FormatoDiaMes(5, 3), QStringLiteral("05/03"));
    EXPECT_EQ(FormatoDiaMes(31, 12), QStringLiteral("31/12"));
}

TEST(Calendario, DiaDelAnioATexto)
{
    // Day 75 is 75 - 60 = 15 March in 2020 but 75 - 59 = 16 March in 2019. Day 366 of a common
    // year gives an empty text here, while DiaJulAFechaAnio throws.
    const struct { short dia, anio; const char *texto; } casos[] = {
        {75, 2020, "15/03"}, {75, 2019, "16/03"}, {366, 2019, ""}, {366, 2020, "31/12"},
        {60, 1900, "29/02"}, {60, 2100, "29/02"}, {60, 1111, "29/02"}, {1, 2021, "01/01"},
        {365, 2019, "31/12"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DiaJulAFecha(c.dia, c.anio), QString::fromLatin1(c.texto)) << c.dia << "/" << c.anio;
    EXPECT_EQ(DiaJulAFechaAnio(60, 2021), QStringLiteral("01/03/2021"));
    EXPECT_EQ(DiaJulAFechaAnio(366, 1900), QStringLiteral("31/12/1900"));
    EXPECT_THROW(DiaJulAFechaAnio(366, 2019), std::out_of_range);
}

TEST(Calendario, TextoADiaDelAnio)
{
    // 0 means empty and -1 unreadable. The day is not checked against its month: 31/02 in 2019
    // gives 31 + 31 = 62, and 01/13 in 2020 runs on to 366 + 1 = 367.
    const struct { const char *texto; short anio; const char *sep; short esperado; } casos[] = {
        {"15/03", 2020, ",", 75},  {"1-1", 2020, ",", 1},     {"15/03/2020", 2020, ",", -1},
        {"0/3", 2020, ",", -1},    {"", 2020, ",", 0},        {"31/02", 2019, ",", 62},
        {"15.3", 2019, ",", 74},   {"15 3", 2019, ",", 74},   {"01/13", 2020, ",", 367},
        {"3/a", 2020, ",", -1},    {"/03", 2020, ",", -1},    {"1503", 2020, ",", -1},
        {"1/", 2020, ",", -1},     {"45/3", 2019, ",", 104},  {"15/3,4", 2019, ",", 74},
        {"15/3,4", 2019, ".", -1}, {"15/2,5", 2019, ",", 46}, {"29/02", 1900, ",", 60},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(FechaADiaJul(QString::fromLatin1(c.texto), c.anio, QString(),
                               QString::fromLatin1(c.sep)),
                  c.esperado)
            << c.texto << " " << c.anio << " sep " << c.sep;
    }
    EXPECT_THROW(FechaADiaJul(QStringLiteral("1/14"), 2020, QString(), kComa), std::out_of_range);
}

TEST(Calendario, IdaYVueltaDeCadaDiaDelAnio)
{
    for (short anio : {short(1111), short(1900), short(2019), short(2020), short(2100)}) {
        for (short d = 1; d <= DiasAcumMes(12, anio); ++d)
            ASSERT_EQ(FechaADiaJul(DiaJulAFecha(d, anio), anio, QString(), kComa), d) << d << "/" << anio;
    }
}

class CalendarioMensajes : public EntornoPrueba {};

TEST_F(CalendarioMensajes, AvisaSoloConNombreDeCampo)
{
    EXPECT_EQ(FechaADiaJul(QString(), 2020, QStringLiteral("SIEMBRA"), kComa), 0);
    EXPECT_EQ(FechaADiaJul(QStringLiteral("xx"), 2020, QStringLiteral("SIEMBRA"), kComa), -1);
    EXPECT_EQ(FechaADiaJul(QStringLiteral("xx"), 2020, QString(), kComa), -1);
    EXPECT_EQ(FechaADiaJul(QStringLiteral("15/03"), 2020, QStringLiteral("SIEMBRA"), kComa), 75);
    const auto &vistos = Mensajes::Mostrados();
    // Stops before the indexing below if a notice is missing; the valid date and the call without
    // a field name must add none.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].texto, QStringLiteral("INTRODUCIR FECHA SIEMBRA"));
    EXPECT_EQ(vistos[1].texto, QStringLiteral("FECHA SIEMBRA NO VALIDA"));
    for (const auto &m : vistos)
        EXPECT_EQ(m.estilo, Mensajes::vbOKOnly);
}

TEST(Calendario, DiaDeLaSemanaEnElCalendarioReal)
{
    // Monday is 1 and Sunday 7; 0 marks a date that does not exist, such as 29/02/2100, which the
    // day counts above do accept.
    const struct { const char *fecha; const char *diaMes; short anio; short esperado; } casos[] = {
        {"01/01/2024", "", 0, 1},   {"", "05/01", 2025, 7},          {"no es fecha", "", 0, 0},
        {"15/03/20", "", 0, 7},     {"01/01/2024 10:30:00", "", 0, 1}, {"1-1-2024", "", 0, 1},
        {"29/02/2100", "", 0, 0},   {"", "29/02", 2100, 0},          {"", "29/02", 2020, 6},
        {"", "", 2020, 0},          {"31/04/2020", "", 0, 0},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(DiaSemana(QString::fromLatin1(c.fecha), QString::fromLatin1(c.diaMes), c.anio),
                  c.esperado)
            << c.fecha << "|" << c.diaMes << "|" << c.anio;
    }
}

TEST(Calendario, LecturaDeFechasDiaMesAnio)
{
    EXPECT_EQ(LeeFechaDMA(QStringLiteral("15/03/2020")), QDate(2020, 3, 15));
    EXPECT_EQ(LeeFechaDMA(QStringLiteral("5.3.51")), QDate(1951, 3, 5));
    EXPECT_EQ(LeeFechaDMA(QStringLiteral("5/3/50")), QDate(2050, 3, 5));
    EXPECT_FALSE(LeeFechaDMA(QStringLiteral("15/03")).isValid());
}

} // namespace
