/*
 * Checks the arithmetic that turns calendar dates into days of a farming campaign and back, along
 * with the integer day codes, month limits, labels and SQL conditions built around them. Many
 * functions come in two forms: one receives the campaign's start as an argument, the other reads
 * it from Globales. The first is tested directly with tables of worked values, the second through
 * a fixture that sets and restores the global start. The SQL texts are compared literally and then
 * run against a real database.
 */
#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/diascampania.h"

#include "entornoprueba.h"
#include "platform/bdatos.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The two starts used throughout, as "dd/mm". With October a campaign spans two calendar years;
// with January it equals the calendar year.
const QString kOctubre = QStringLiteral("01/10");
const QString kEnero = QStringLiteral("01/01");

// Day of the year and year of a "dd/mm/yyyy" text.
void separa(const QString &fecha, short &dia, short &anio)
{
    anio = short(fecha.mid(6, 4).toInt());
    dia = FechaADiaJul(fecha.left(5), anio, QString(), QStringLiteral(","));
}

// Sets the process-wide campaign start for one test and puts it back.
class CampaniaGlobal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fecha = Globales::FechaIniCamp;
        m_desplazada = Globales::CampDesplazada;
    }
    void TearDown() override
    {
        Globales::FechaIniCamp = m_fecha;
        Globales::CampDesplazada = m_desplazada;
    }
    // Sets both globals together, since they must agree: the campaign counts as shifted for any
    // start other than 01/01.
    static void fija(const QString &fecha)
    {
        Globales::FechaIniCamp = fecha;
        Globales::CampDesplazada = fecha != QStringLiteral("01/01");
    }

private:
    QString m_fecha;
    bool m_desplazada = false;
};

// The campaign day adds the 92 days from October to December to the day of the following year, so
// 15/03/2021 is 92 + 74 = 166. On 30/09/2020 the result is 92 + 274 = 366, in campaign 2019,
// because that campaign contains 29 February 2020.
TEST(DiasCampania, CodigosDeUnaCampaniaPartida)
{
    // Campaign 2020 from 01/10/2020 to 30/09/2021; 2020 is a leap year.
    const struct { const char *fecha; short diaJul, anioCamp, diaOrd, diaOr2; } casos[] = {
        {"01/10/2020", 275, 2020, 1, 275},   {"31/12/2020", 366, 2020, 92, 366},
        {"01/01/2021", 1, 2020, 93, 367},    {"15/03/2021", 74, 2020, 166, 440},
        {"30/09/2021", 273, 2020, 365, 639}, {"30/09/2020", 274, 2019, 366, 274},
    };
    for (const auto &c : casos) {
        short dia, anio;
        separa(QString::fromLatin1(c.fecha), dia, anio);
        EXPECT_EQ(dia, c.diaJul) << c.fecha;
        EXPECT_EQ(AnioCampania(dia, anio, kOctubre), c.anioCamp) << c.fecha;
        EXPECT_EQ(DiaOrden(dia, anio, kOctubre, true), c.diaOrd) << c.fecha;
        // DiaOrden2 counts from 1 January of the given year and takes no campaign start:
        // 15/03/2021 seen from 2020 is 366 + 74 = 440.
        EXPECT_EQ(DiaOrden2(dia, anio, 2020), c.diaOr2) << c.fecha;
    }
}

TEST(DiasCampania, FechasDeDiasDeCampania)
{
    // The third argument chooses the year's form: 0 leaves it out, 1 writes two digits, 2 writes
    // four. Another value, such as the 3 below, gives an empty text.
    EXPECT_EQ(FechaDeOrden(166, 2020, 2, kOctubre), QStringLiteral("15/03/2021"));
    EXPECT_EQ(FechaDeOrden(92, 2020, 0, kOctubre), QStringLiteral("31/12"));
    EXPECT_EQ(FechaDeOrden(93, 2020, 2, kOctubre), QStringLiteral("01/01/2021"));
    EXPECT_EQ(FechaDeOrden(93, 2020, 1, kOctubre), QStringLiteral("01/01/21"));
    EXPECT_EQ(FechaDeOrden(1, 2020, 2, kOctubre), QStringLiteral("01/10/2020"));
    EXPECT_EQ(FechaDeOrden(1, 2020, 3, kOctubre), QString());
    EXPECT_EQ(FechaDeOrden(75, 2020, 2, kEnero), QStringLiteral("15/03/2020"));
    EXPECT_EQ(FinCampania(2020, kOctubre, true), QStringLiteral("30/09/2021"));
    EXPECT_EQ(FinCampania(2019, kOctubre, true), QStringLiteral("30/09/2020"));
    // The end is the day before the start, one year later. A start on 1 March makes that the last
    // day of February, so the leap year decides between 28 and 29.
    EXPECT_EQ(FinCampania(2020, QStringLiteral("01/03"), true), QStringLiteral("28/02/2021"));
    EXPECT_EQ(FinCampania(2019, QStringLiteral("01/03"), true), QStringLiteral("29/02/2020"));
    EXPECT_EQ(FinCampania(2020, kEnero, false), QStringLiteral("31/12/2020"));

    short anio = 0;
    // The inverse of DiaOrden needs two results: the day is returned and the calendar year goes
    // into the reference. Day 166 lies past the 92 days of 2020, hence 166 - 92 = 74 in 2021,
    // while day 92 is still 31 December 2020.
    EXPECT_EQ(DiaDeOrden(166, 2020, anio, kOctubre, true), 74);
    EXPECT_EQ(anio, 2021);
    EXPECT_EQ(DiaDeOrden(92, 2020, anio, kOctubre, true), 366);
    EXPECT_EQ(anio, 2020);
    EXPECT_EQ(DiaDeOrden(166, 2020, anio, kEnero, false), 166);
    EXPECT_EQ(anio, 2020);
}

TEST(DiasCampania, IdaYVueltaDeCadaDiaDeCampania)
{
    // Starts on the first of a month: every campaign day maps back to itself.
    for (const char *inicio : {"01/01", "01/03", "01/10", "01/12"}) {
        const QString fi = QString::fromLatin1(inicio);
        const bool desplazada = fi != kEnero;
        // The years are chosen so that campaigns with and without a 29 February are covered. 1111
        // is among them because the day codes accept 29/02/1111.
        for (short c : {short(1111), short(2019), short(2020), short(2099)}) {
            const QString fin = FinCampania(c, fi, desplazada);
            // Has no limit of its own: it ends when the date equals the campaign's last day, so
            // FinCampania is checked against the other functions too.
            for (short n = 1;; ++n) {
                const QString fecha = FechaDeOrden(n, c, 2, fi);
                ASSERT_FALSE(fecha.isEmpty()) << inicio << " " << c << " " << n;
                short dia, anio;
                separa(fecha, dia, anio);
                ASSERT_EQ(DiaOrden(dia, anio, fi, desplazada), n) << fecha.toStdString();
                ASSERT_EQ(AnioCampania(dia, anio, fi), c) << fecha.toStdString();
                short anioVuelta = 0;
                ASSERT_EQ(DiaDeOrden(n, c, anioVuelta, fi, desplazada), dia);
                ASSERT_EQ(anioVuelta, anio);
                if (fecha == fin)
                    break;
                // A campaign has at most 366 days. Day 367 without having met the end means that
                // the functions disagree, and this stops a loop that would otherwise run on.
                ASSERT_LT(n, 367) << inicio << " " << c;
            }
        }
    }
}

TEST(DiasCampania, InicioAMitadDeMes)
{
    // Only months are compared: October days before the 15th stay in the
    // campaign of their own year, with day numbers of 0 or below.
    const QString fi = QStringLiteral("15/10");
    short dia, anio;
    separa(QStringLiteral("10/10/2020"), dia, anio);
    // The 15th is day 1 and the 14th day 0, so the 10th, five days before the start, is -4.
    EXPECT_EQ(DiaOrden(dia, anio, fi, true), -4);
    separa(QStringLiteral("15/10/2020"), dia, anio);
    EXPECT_EQ(DiaOrden(dia, anio, fi, true), 1);
    separa(QStringLiteral("14/10/2021"), dia, anio);
    EXPECT_EQ(AnioCampania(dia, anio, fi), 2021);
    EXPECT_EQ(DiaOrden(dia, anio, fi, true), 0);
    // The end is reckoned with the day, unlike AnioCampania. So 14/10/2021 closes campaign 2020
    // here and yet is day 0 of campaign 2021 above; for starts on the first of a month the two
    // agree.
    EXPECT_EQ(FinCampania(2020, fi, true), QStringLiteral("14/10/2021"));
}

// Counts continuously over the given year and the next one, and is held at both ends. Dates before
// the year give 0 and dates after the second year give its last day plus one: for 2020 that is 366
// + 365 + 1 = 732, whether the date is in 2022 or 2030.
TEST(DiasCampania, DiaOrden2AlrededorDelFinDeAnio)
{
    const struct { const char *fecha; short campania, esperado; } casos[] = {
        {"31/12/2019", 2020, 0},   {"01/01/2020", 2020, 1},   {"31/12/2020", 2020, 366},
        {"01/01/2021", 2020, 367}, {"31/12/2021", 2020, 731}, {"01/01/2022", 2020, 732},
        {"15/06/2030", 2020, 732}, {"31/12/2021", 2021, 365}, {"31/12/2022", 2021, 730},
    };
    for (const auto &c : casos) {
        short dia, anio;
        separa(QString::fromLatin1(c.fecha), dia, anio);
        EXPECT_EQ(DiaOrden2(dia, anio, c.campania), c.esperado) << c.fecha << " C " << c.campania;
    }
}

TEST(DiasCampania, CampaniaNatural)
{
    for (short d : {short(1), short(60), short(366)})
        EXPECT_EQ(DiaOrden(d, 2020, kEnero, false), d);
    EXPECT_EQ(AnioCampania(1, 2020, kEnero), 2020);
    EXPECT_EQ(EtiquetaCampania(QStringLiteral("2020"), false), QStringLiteral("2020"));
    // With the flag off the start day is not looked at.
    EXPECT_EQ(DiaOrden(1, 2021, kOctubre, false), 1);
}

// The second half of a label is the next year's last two digits, so 1999 yields "1999-00".
// MesCampania goes from the position in the campaign to the calendar month: from October, the 4th
// month is January.
TEST(DiasCampania, EtiquetasYMeses)
{
    EXPECT_EQ(EtiquetaCampania(QStringLiteral("2020"), true), QStringLiteral("2020-21"));
    EXPECT_EQ(EtiquetaCampania(QStringLiteral("2019"), true), QStringLiteral("2019-20"));
    EXPECT_EQ(EtiquetaCampania(QStringLiteral("1999"), true), QStringLiteral("1999-00"));
    EXPECT_EQ(MesCampania(1, kOctubre), 10);
    EXPECT_EQ(MesCampania(3, kOctubre), 12);
    EXPECT_EQ(MesCampania(4, kOctubre), 1);
    EXPECT_EQ(MesCampania(12, kOctubre), 9);
    EXPECT_EQ(MesCampania(5, kEnero), 5);

    // The crop decides the kind of label. For the same year, crops 1, 7 and 21 are labelled from
    // the year before, crops 2 and 17 run into the next, and 0, 18 and 22 show a single year. The
    // unknown crop 23 gives an empty text.
    const struct { short cultivo, anio; const char *etiqueta; } casos[] = {
        {7, 2020, "2019-20"}, {2, 2020, "2020-21"}, {0, 2020, "2020"},  {18, 2020, "2020"},
        {22, 1999, "1999"},   {2, 1999, "1999-00"}, {1, 2000, "1999-00"}, {21, 2021, "2020-21"},
        {17, 2021, "2021-22"}, {23, 2020, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EtiquetaCampaniaCultivo(c.cultivo, c.anio), QString::fromLatin1(c.etiqueta)) << c.cultivo;
}

TEST(DiasCampania, CampaniaDeHoy)
{
    EXPECT_EQ(CampaniaActual(QDate(2021, 3, 15), kOctubre, true), 2020);
    EXPECT_EQ(CampaniaActual(QDate(2021, 10, 1), kOctubre, true), 2021);
    // 1 October already belongs to 2021 although the start is the 15th, because months alone are
    // compared.
    EXPECT_EQ(CampaniaActual(QDate(2021, 10, 1), QStringLiteral("15/10"), true), 2021);
    EXPECT_EQ(CampaniaActual(QDate(2021, 3, 15), kOctubre, false), 2021);
    EXPECT_EQ(CampaniaActual(QDate(2021, 3, 15), kEnero, false), 2021);
}

TEST(DiasCampania, DiaJesYMeses)
{
    // The code is the year times 1000 plus the day of the year: 2020 * 1000 + 75. An empty text
    // counts as day 0 and an unreadable one as day -1, which drops below the year's range to
    // 2019999.
    EXPECT_EQ(DiaJes(QStringLiteral("15/03"), 2020), 2020075);
    EXPECT_EQ(DiaJes(QString(), 2020), 2020000);
    EXPECT_EQ(DiaJes(QStringLiteral("xx"), 2020), 2019999);
    EXPECT_EQ(DiaJes(QStringLiteral("29/02"), 1111), 1111060);

    // Months 13 to 24 mean the following year, so month 14 of 2020 is February 2021, days 32 to
    // 59. February 1900 ends on day 60 because this day numbering treats 1900 as a leap year.
    // Month 25 is out of range and throws.
    const struct { short mes, anio; int desde, hasta; } casos[] = {
        {14, 2020, 2021032, 2021059}, {2, 2020, 2020032, 2020060}, {12, 2020, 2020336, 2020366},
        {1, 2019, 2019001, 2019031},  {24, 2019, 2020336, 2020366}, {2, 1900, 1900032, 1900060},
    };
    for (const auto &c : casos) {
        int desde = 0, hasta = 0;
        LimitesMes(c.mes, c.anio, desde, hasta);
        EXPECT_EQ(desde, c.desde) << c.mes << "/" << c.anio;
        EXPECT_EQ(hasta, c.hasta) << c.mes << "/" << c.anio;
    }
    int d, h;
    EXPECT_THROW(LimitesMes(25, 2020, d, h), std::out_of_range);
}

// Unlike the year-and-day codes, this is a running count in the real calendar, with 01/01/1900 as
// 1. That is why 1 March 1900 is 60 and 29/02/1900 gives 0, the answer for texts that are no real
// date. A time after the date is ignored.
TEST(DiasCampania, DiaJutEnElCalendarioReal)
{
    const struct { const char *fecha; int esperado; } casos[] = {
        {"15/03/2020", 43904}, {"31/12/2020", 44195}, {"01/01/2021", 44196},
        {"01/01/1900", 1},     {"28/02/1900", 59},    {"01/03/1900", 60},
        {"31/12/1900", 365},   {"01/01/1901", 366},   {"29/02/1900", 0},
        {"29/02/2100", 0},     {"29/02/1111", 0},     {"no", 0},
        {"", 0},               {"15/03/2020 08:00:00", 43904},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DiaJut(QString::fromLatin1(c.fecha)), c.esperado) << c.fecha;
}

TEST(DiasCampania, TextosDeCodigos)
{
    // The modes are those of FechaDeOrden. Codes that name no day give an empty text: day 0, day
    // 367, day 366 of the common year 2019, or a code without a four-digit year.
    const struct { int codigo; short modo; const char *texto; } jes[] = {
        {2020075, 1, "15/03/20"}, {2020075, 0, "15/03"},     {2020075, 2, "15/03/2020"},
        {2020075, 3, ""},         {202075, 0, ""},           {2020367, 0, ""},
        {2019366, 0, ""},         {2020366, 2, "31/12/2020"}, {1111060, 2, "29/02/1111"},
        {2020000, 0, ""},         {999001, 0, ""},
    };
    for (const auto &c : jes)
        EXPECT_EQ(FechaDeDiaJes(c.codigo, c.modo), QString::fromLatin1(c.texto)) << c.codigo << " " << c.modo;

    const struct { int codigo; short modo; const char *texto; } jut[] = {
        {43904, 2, "15/03/2020"}, {43904, 0, "15/03"}, {43904, 1, "15/03/20"}, {43904, 5, ""},
        {1, 2, "01/01/1900"},     {60, 2, "01/03/1900"}, {44196, 2, "01/01/2021"},
    };
    for (const auto &c : jut)
        EXPECT_EQ(FechaDeDiaJut(c.codigo, c.modo), QString::fromLatin1(c.texto)) << c.codigo << " " << c.modo;

    // 29 February of a year that is leap only under the system's rule.
    EXPECT_EQ(DiaJutDeDiaJes(1900060), 0);
    EXPECT_EQ(DiaJutDeDiaJes(2020075), 43904);
    EXPECT_EQ(DiaJutDeDiaJes(2020367), 0);
}

// Compares each day with QDate. The range leaves out 1900 because there the day codes have a 29
// February that the real calendar lacks.
TEST(DiasCampania, DiaJutCoincideConElCalendarioRealDe1901A2099)
{
    const QDate origen(1900, 1, 1);
    for (QDate d(1901, 1, 1); d.year() <= 2099; d = d.addDays(1)) {
        // One is added because the origin itself is day 1, not day 0.
        const int jut = int(origen.daysTo(d)) + 1;
        const int jes = DiaJes(FormatoDiaMes(short(d.day()), short(d.month())), short(d.year()));
        ASSERT_EQ(jes, d.year() * 1000 + d.dayOfYear()) << d.toString().toStdString();
        ASSERT_EQ(DiaJutDeDiaJes(jes), jut) << d.toString().toStdString();
        ASSERT_EQ(FechaDeDiaJut(jut, 2), FechaDeDiaJes(jes, 2)) << d.toString().toStdString();
    }
}

// "50" is the last text read as 20xx and "51" the first read as 19xx. Single digits follow text
// order, not value: "5" sorts before "50" and gives 2005, while "6" sorts after it and gives 1906.
// Texts that are no number give 0.
TEST(DiasCampania, AniosDeDosCifras)
{
    const struct { const char *texto; short anio; } casos[] = {
        {"07", 2007}, {"51", 1951}, {"5", 2005}, {"6", 1906}, {"00", 2000},
        {"50", 2050}, {"99", 1999}, {"ab", 0},   {"", 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Anio4(QString::fromLatin1(c.texto)), c.anio) << c.texto;
}

// Repeats values already verified with explicit arguments, so a difference here points to how the
// globals are read and not to the arithmetic.
TEST_F(CampaniaGlobal, LasVariantesSinArgumentosLeenElEstado)
{
    fija(kOctubre);
    EXPECT_EQ(DiaOrden(74, 2021), 166);
    EXPECT_EQ(AnioCampania(74, 2021), 2020);
    EXPECT_EQ(FechaDeOrden(166, 2020, 2), QStringLiteral("15/03/2021"));
    EXPECT_EQ(FinCampania(2020), QStringLiteral("30/09/2021"));
    EXPECT_EQ(EtiquetaCampania(QStringLiteral("2020")), QStringLiteral("2020-21"));
    EXPECT_EQ(MesCampania(4), 1);
    short anio = 0;
    EXPECT_EQ(DiaDeOrden(166, 2020, anio), 74);
    EXPECT_EQ(anio, 2021);

    // Changing the start within the test shows that the globals are read at each call: day 74 is
    // now simply day 74.
    fija(kEnero);
    EXPECT_EQ(DiaOrden(74, 2021), 74);
    EXPECT_EQ(FinCampania(2020), QStringLiteral("31/12/2020"));
    EXPECT_EQ(EtiquetaCampania(QStringLiteral("2020")), QStringLiteral("2020"));
}

TEST(DiasCampania, TextosDeCondicionesSql)
{
    // The texts begin and end with a space so that they can be joined directly to a SELECT before
    // them and an ORDER BY after them.
    EXPECT_EQ(WhereParcela(QStringLiteral("41"), QStringLiteral("091"), 2020, QStringLiteral("001")),
              QStringLiteral(" WHERE CODPROVINCIA = '41' AND CODTERMINO = '091' AND ANIO = 2020 "
                             "AND CODPARCELA = '001' "));
    // Year 0 means any year, so the condition on ANIO disappears. WhereParcelaCampania makes no
    // such exception and really looks for CAMPAÑA = 0. The quote in O'1 is doubled, as SQL
    // requires inside a literal.
    EXPECT_FALSE(WhereParcela(QStringLiteral("41"), QStringLiteral("091"), 0, QStringLiteral("001"))
                     .contains(QStringLiteral("ANIO")));
    EXPECT_EQ(WhereParcelaCampania(QStringLiteral("41"), QStringLiteral("091"), 0, QStringLiteral("O'1")),
              QStringLiteral(" WHERE CODPROVINCIA = '41' AND CODTERMINO = '091' AND CODPARCELA = 'O''1' "
                             "AND CAMPAÑA = 0 "));
    EXPECT_EQ(SqlParcelaCampo(QStringLiteral("D_OPC"), QStringLiteral("41-091-001"),
                              QStringLiteral("DIAJES"), 2020075),
              QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = '41-091-001' AND DIAJES = 2020075 "));
}

class CondicionesSqlEnBase : public EntornoPrueba
{
protected:
    // Counts by walking through the rows, so the query is really executed and read to its end.
    static int filas(BDatos &bd, const QString &sql)
    {
        Recordset rs = bd.AbreStatic(sql);
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext())
            ++n;
        return n;
    }
};

TEST_F(CondicionesSqlEnBase, UnaComillaEnElCodigoSoloSeleccionaEseCodigo)
{
    const QString ruta = Ruta(QStringLiteral("p.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    bd.Ejecutar(QStringLiteral("CREATE TABLE D_PARCELAS (CODIGOPT TEXT(30), CODPROVINCIA TEXT(2), "
                               "CODTERMINO TEXT(3), CODPARCELA TEXT(20), ANIO INTEGER)"));
    bd.Ejecutar(QStringLiteral("CREATE TABLE D_OPC (CODIGOPT TEXT(30), CODPROVINCIA TEXT(2), "
                               "CODTERMINO TEXT(3), CODPARCELA TEXT(20), CAMPAÑA INTEGER, DIAJES LONG)"));
    for (const char *parcela : {"A'1", "A", "B"}) {
        for (int anio : {2020, 2021}) {
            // The quote is doubled by hand because this text goes straight into the INSERT; the
            // stored code is A'1 with a single quote.
            const QString p = QString::fromLatin1(parcela).replace(QLatin1Char('\''), QStringLiteral("''"));
            bd.Ejecutar(QStringLiteral("INSERT INTO D_PARCELAS VALUES ('41-091-%1', '41', '091', '%1', %2)")
                            .arg(p).arg(anio));
            bd.Ejecutar(QStringLiteral("INSERT INTO D_OPC VALUES ('41-091-%1', '41', '091', '%1', %2, %3)")
                            .arg(p).arg(anio).arg(anio * 1000 + 75));
        }
    }
    // Each table now holds six rows: three parcels in two years. A'1 therefore matches one row
    // when the year is given and two with year 0, and the neighbouring parcel A must never be
    // counted.
    const QString q = QStringLiteral("A'1");
    EXPECT_EQ(filas(bd, QStringLiteral("SELECT * FROM D_PARCELAS")
                            + WhereParcela(QStringLiteral("41"), QStringLiteral("091"), 2020, q)), 1);
    EXPECT_EQ(filas(bd, QStringLiteral("SELECT * FROM D_PARCELAS")
                            + WhereParcela(QStringLiteral("41"), QStringLiteral("091"), 0, q)), 2);
    EXPECT_EQ(filas(bd, QStringLiteral("SELECT * FROM D_OPC")
                            + WhereParcelaCampania(QStringLiteral("41"), QStringLiteral("091"), 2021, q)
                            + QStringLiteral("ORDER BY DIAJES")), 1);
    EXPECT_EQ(filas(bd, SqlParcelaCampo(QStringLiteral("D_OPC"), QStringLiteral("41-091-A'1"),
                                        QStringLiteral("DIAJES"), 2021075)), 1);
    // A code that itself contains SQL is still just a code. With its quotes doubled it remains one
    // literal that no row equals, hence 0; undoubled, it would end the literal early and change
    // the condition.
    EXPECT_EQ(filas(bd, SqlParcelaCampo(QStringLiteral("D_OPC"), QStringLiteral("' OR ''='"),
                                        QStringLiteral("DIAJES"), 2021075)), 0);
    bd.Cerrar();
}

} // namespace
