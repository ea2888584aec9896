/*
 * Checks the lookups of texts and zones by code, together with several small checks and formatters
 * for tax numbers, crop stages, weather lines, percentages and CSV separators. The database tests
 * share a fixture that builds two small databases and opens them as the program's global ones,
 * which the lookups read without being handed a database. Tests that change a global setting keep
 * the old value and put it back at the end, because other tests in the same process read it.
 */
#include "test_estado_bases.h"

#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/estadoventana.h"
#include "core/literales.h"

#include "entornoprueba.h"

#include "platform/mensajes.h"

namespace {

// The tests reach these tables only through Globales::BDCmn and Globales::BDAux, so both must be
// open before a test body runs.
class PruebaLiterales : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // The rows cover the awkward inputs: a Null description, a code with a quote in it, and
        // two paragraphs stored in reverse, NoOrden 2 before 1, so that reading them in insertion
        // order would fail.
        ASSERT_TRUE(CreaBD(Ruta("cmn.mdb"),
                           {"CREATE TABLE LITERALES (CODLIT TEXT(20), DESCLIT TEXT(255))",
                            "INSERT INTO LITERALES VALUES ('MAINMSG01', 'Texto uno')",
                            "INSERT INTO LITERALES VALUES ('MAINMSG03', NULL)",
                            "INSERT INTO LITERALES VALUES ('O''K', 'Con comilla')",
                            "CREATE TABLE LITERALES2 (CODIGO TEXT(20), NoOrden LONG, Descripcion TEXT(255))",
                            "INSERT INTO LITERALES2 VALUES ('HlpFichaAgua', 2, 'Segundo')",
                            "INSERT INTO LITERALES2 VALUES ('HlpFichaAgua', 1, 'Primero')",
                            "INSERT INTO LITERALES2 VALUES ('ZONApie', 0, 'Pie')",
                            "CREATE TABLE PZV (PreCodT TEXT(20), Zona LONG)",
                            "CREATE TABLE ZV (Z LONG, DZ TEXT(50))",
                            "INSERT INTO PZV VALUES ('41-091-001', 3)",
                            "INSERT INTO ZV VALUES (3, 'Zona vulnerable Guadalquivir')"}));
        // Zone 1 is assigned to the municipality 41-091 and zone 2 to 41-091-005 within it, so one
        // code has both. X_ELABORADOS has five rows of type F, one per crop stage, and one of type
        // X that must not be counted among them.
        ASSERT_TRUE(CreaBD(Ruta("aux.mdb"),
                           {"CREATE TABLE PZB_Terminos (PreCodT TEXT(20), Zona LONG)",
                            "CREATE TABLE PZB (PreCodT TEXT(20), Zona LONG)",
                            "CREATE TABLE ZB (Z LONG, DZ TEXT(50))",
                            "INSERT INTO ZB VALUES (1, 'Vega')", "INSERT INTO ZB VALUES (2, 'Campiña')",
                            "INSERT INTO PZB_Terminos VALUES ('41-091', 1)",
                            "INSERT INTO PZB VALUES ('41-091-005', 2)",
                            "CREATE TABLE X_ELABORADOS (TIPOMUESTREO TEXT(5), CODDATO TEXT(10), DESCDATO TEXT(50))",
                            "INSERT INTO X_ELABORADOS VALUES ('F', 'F01', 'A - Yema')",
                            "INSERT INTO X_ELABORADOS VALUES ('F', 'F02', 'B - Brote')",
                            "INSERT INTO X_ELABORADOS VALUES ('F', 'F03', 'C - Flor')",
                            "INSERT INTO X_ELABORADOS VALUES ('F', 'F04', 'D - Cuajado')",
                            "INSERT INTO X_ELABORADOS VALUES ('F', 'F05', 'E - Fruto')",
                            "INSERT INTO X_ELABORADOS VALUES ('X', 'X01', 'ZZ')"}));
        ASSERT_EQ(Globales::BDCmn.AbrirGrupo(Ruta("cmn.mdb"), false), 1);
        ASSERT_EQ(Globales::BDAux.AbrirGrupo(Ruta("aux.mdb"), false), 1);
    }
    // GoogleTest calls this even when SetUp fails halfway, and one test closes BDCmn itself, so a
    // database may already be closed here.
    void TearDown() override
    {
        CierraSiAbierta(Globales::BDCmn);
        CierraSiAbierta(Globales::BDAux);
        EntornoPrueba::TearDown();
    }
};

TEST_F(PruebaLiterales, TextosPorCodigo)
{
    // Codes match whatever their case, and a Null description and an unknown code both come back
    // as empty text, so the caller cannot tell them apart.
    EXPECT_EQ(LeeLiteral("MAINMSG01"), "Texto uno");
    EXPECT_EQ(LeeLiteral("mainmsg01"), "Texto uno");
    EXPECT_EQ(LeeLiteral("MAINMSG03"), "");
    EXPECT_EQ(LeeLiteral("NOHAY"), "");
    EXPECT_EQ(LeeLiteral("O'K"), "Con comilla");
    // Paragraphs come in NoOrden order; the joined form puts the given separator between them and
    // none after the last.
    EXPECT_EQ(LeeParrafosLiteral2("HlpFichaAgua"), (QStringList{"Primero", "Segundo"}));
    EXPECT_EQ(LeeTextoLiteral2("HlpFichaAgua", "\r"), "Primero\rSegundo");
    EXPECT_TRUE(LeeParrafosLiteral2("NOHAY").isEmpty());
    EXPECT_EQ(LeeLiteral2("HlpFichaAgua", 2), "Segundo");
    EXPECT_EQ(LeeLiteral2("ZONApie", 0), "Pie");
    EXPECT_EQ(LeeLiteral2("ZONApie", 1), "");

    // With the database closed the same lookups give empty results instead of failing.
    Globales::BDCmn.Cerrar();
    EXPECT_EQ(LeeLiteral("MAINMSG01"), "");
    EXPECT_TRUE(LeeParrafosLiteral2("HlpFichaAgua").isEmpty());
}

// The description is an output argument written only when a zone is found; with result 0 it keeps
// the caller's text. LeeZonaZB prefers the full code: 41-091-005 gives 2 although its municipality
// has 1, while 41-091-007 has no row of its own and takes 1 from 41-091.
TEST_F(PruebaLiterales, Zonas)
{
    QString d = QStringLiteral("sin cambio");
    EXPECT_EQ(LeeZonaZV("41-091-001", d), 3);
    EXPECT_EQ(d, "Zona vulnerable Guadalquivir");
    d = QStringLiteral("sin cambio");
    EXPECT_EQ(LeeZonaZV("41-091-002", d), 0);
    EXPECT_EQ(d, "sin cambio");

    struct Caso {
        const char *codigo;
        short zona;
        const char *descripcion;
    } casos[] = {
        {"41-091-005", 2, "Campiña"},    // the part of the municipality refines it
        {"41-091-007", 1, "Vega"},       // municipality-wide
        {"14-001-001", 0, "sin cambio"}, // neither
    };
    for (const Caso &c : casos) {
        d = QStringLiteral("sin cambio");
        EXPECT_EQ(LeeZonaZB(c.codigo, d), c.zona) << c.codigo;
        EXPECT_EQ(d, QString::fromUtf8(c.descripcion)) << c.codigo;
    }
}

TEST(CifNif, FormaDelNumero)
{
    // Results are -1 for valid and 0 for not. Type F takes eight digits and a capital, or X, Y or
    // Z, seven digits and a capital, so "A1234567L" fails. Type J starts with a capital, and
    // "B1234567" fails for being one character short. With an empty type the last place may be a
    // letter, even Ñ; the unknown type X is refused.
    struct Caso {
        const char *cif, *tipo;
        short valido;
    } casos[] = {
        {"12345678Z", "F", -1}, {"X1234567L", "F", -1}, {"Y1234567L", "F", -1}, {"Z1234567L", "F", -1},
        {"12345678z", "F", 0},  {"A1234567L", "F", 0},  {"1234567Z", "F", 0},   {"123456789Z", "F", 0},
        {"B12345678", "J", -1}, {"b12345678", "J", 0},  {"1B2345678", "J", 0},  {"B1234567", "J", 0},
        {"B12345678", "", -1},  {"B1234567Ñ", "", -1},  {"BX2345678", "", 0},  {"12345678Z", "X", 0},
        {"Ñ1234567L", "F", 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaCifNif(QString::fromUtf8(c.cif), c.tipo, false), c.valido) << c.cif << " " << c.tipo;

    // Sorting into a type is looser than validating: nine digits without a letter still count as
    // F. Two leading letters give "-", neither type.
    struct Tipo {
        const char *cif, *tipo;
    } tipos[] = {{"12345678Z", "F"}, {"B12345678", "J"}, {"ABC", "-"}, {"AB1234567", "-"}, {"123456789", "F"}};
    for (const Tipo &t : tipos)
        EXPECT_EQ(TipoCifNif(t.cif), t.tipo) << t.cif;

    EXPECT_EQ(EsLetraMayuscula("A"), -1);
    EXPECT_EQ(EsLetraMayuscula("a"), 0);
    EXPECT_EQ(EsLetraMayuscula("Á"), 0);
}

// The third argument asks for a message on failure. The record of messages is shared, so it is
// emptied before counting and again for whoever runs next.
TEST(CifNif, AvisoSoloSiNoEsValido)
{
    Mensajes::LimpiaGuion();
    ValidaCifNif("12345678Z", "F", true);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    ValidaCifNif("1234", "F", true);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, "Cif/Nif no válido");
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbOKOnly);
    Mensajes::LimpiaGuion();
}

TEST_F(PruebaLiterales, Fenologia)
{
    const short antes = Globales::NumEstadosFenol;
    Globales::NumEstadosFenol = 5;
    // Each digit of valor belongs to one stage, A to E. In orden, A stands for the first nonzero
    // digit, B for the 2 and C for the last nonzero digit: "01210" with "BAC" gives C, B, D, and
    // "20001" with "ABC" gives A, A, E. All zeros leave three empty parts, hence "--". A value of
    // the wrong length or the order "CBA" gives empty text.
    struct Caso {
        const char *valor, *orden, *esperado;
    } casos[] = {
        {"01210", "ABC", "B-C-D"}, {"01210", "BAC", "C-B-D"}, {"00000", "ABC", "--"},
        {"0121", "ABC", ""},       {"01210", "CBA", ""},      {"20001", "ABC", "A-A-E"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoFenologia(c.valor, c.orden, "-"), c.esperado) << c.valor << " " << c.orden;

    // Fewer stages in the table than the crop has: no summary.
    Globales::NumEstadosFenol = 6;
    // The value has six digits, matching the new count, so its length is not what empties the
    // result.
    EXPECT_EQ(TextoFenologia("012100", "ABC", "-"), "");
    Globales::NumEstadosFenol = antes;
}

TEST(TextosCortos, MeteoPorcentajeYSeparador)
{
    // Fields are five characters wide and the first is skipped: temperature at 5, wind speed at
    // 10, direction at 15. Blank fields vanish along with their divider, and a line may end early,
    // as "xxxxx 18" does.
    struct Meteo {
        QString valor;
        QString esperado;
    } meteo[] = {
        {"xxxxx  21   12   NE  ", "Temp. 21 ºC   /  Vel. viento: 12 km/h   /  Direc. viento: NE"},
        {"xxxxx" + QString(15, ' '), ""},
        {"xxxxx          SO", "Direc. viento: SO"},
        {"xxxxx 18", "Temp. 18 ºC "},
        {"", ""},
    };
    for (const Meteo &m : meteo)
        EXPECT_EQ(TextoMeteo(m.valor), m.esperado) << m.valor.toStdString();

    const QString sep = Globales::SepDecimal;
    Globales::SepDecimal = QStringLiteral(",");
    // 0.01 and negative values collapse to a bare "0"; the larger ones get two decimals with the
    // configured separator.
    EXPECT_EQ(FormatoPorcentaje(0.01f), "0");
    EXPECT_EQ(FormatoPorcentaje(-3.0f), "0");
    EXPECT_EQ(FormatoPorcentaje(12.5f), "12,50");
    EXPECT_EQ(FormatoPorcentaje(0.5f), "0,50");
    Globales::SepDecimal = sep;

    // A semicolon wins even when a comma comes first.
    EXPECT_EQ(DetectaSeparadorCsv("a,b;c"), "PUNTOCOMA");
    EXPECT_EQ(DetectaSeparadorCsv("a,b,c"), "COMA");
}

} // namespace
