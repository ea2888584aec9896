/*
 * Checks how RegeneraFichaR rebuilds the table FICHA_R from the data types chosen in a parcel
 * database. The fixture creates an auxiliary database with the template FICHA, the captions and
 * some stale FICHA_R rows; each test then writes its choices with parcelas, runs the routine and
 * compares the whole table as text. The auxiliary database is opened as the global one, where the
 * routine works, while the parcel database is passed as an argument.
 */
#include "test_estado_bases.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/fichar.h"

#include "entornoprueba.h"
#include "platform/mensajes.h"

#include <array>
#include <vector>

namespace {

// FICHA and FICHA_R are created from this same list, so a row of the template fits the result
// table.
const char *const kColumnas =
    "(CODIGO TEXT(10), NUMORD SHORT, CODTABLADAT TEXT(5), DESCRIPCION TEXT(60), NUMDATO SHORT, DATOINI SHORT, "
    "DATOFIN SHORT, X0mm SINGLE, Y0mm SINGLE, X1mm SINGLE, Y1mm SINGLE, NoFilas SHORT, NoColumnas SHORT)";

// The FICHA_R rows as "CODIGO|NUMORD|CODTABLADAT|DESCRIPCION|NUMDATO|DATOINI|DATOFIN".
QStringList ficha(BDatos &bd)
{
    // The expected lists rely on this order: the row with a Null number comes first, and with
    // equal numbers DATO goes before TEMA.
    return Filas(bd, "SELECT CODIGO, NUMORD, CODTABLADAT, DESCRIPCION, NUMDATO, DATOINI, DATOFIN FROM FICHA_R "
                     "ORDER BY NUMORD, CODIGO");
}

// Holds the parcel database, the catalogue of types and the crop number to restore, since the crop
// decides which type is the fixed one.
class PruebaFichaR : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_cultivo = Globales::NoCultivoActual;
        // FICHA_R starts with two layout rows that must survive and two old ones, "VIEJA" and
        // "VIEJO", that must go. FICHA has a second DATO line, which must not be copied.
        ASSERT_TRUE(CreaBD(Ruta("aux.mdb"),
                           {QStringLiteral("CREATE TABLE FICHA ") + kColumnas, QStringLiteral("CREATE TABLE FICHA_R ") + kColumnas,
                            "CREATE TABLE X_ELABORADOS (CODDATO TEXT(5), DESCDATO TEXT(60))",
                            "INSERT INTO FICHA (CODIGO, NUMORD, CODTABLADAT, DESCRIPCION) VALUES ('DATO', 1, 'F', 'Fenología')",
                            "INSERT INTO FICHA (CODIGO, NUMORD, CODTABLADAT, DESCRIPCION) VALUES ('DATO', 2, 'G', 'Otra')",
                            "INSERT INTO FICHA (CODIGO, NUMORD, X0mm, Y0mm) VALUES ('0DATOS', 0, 10, 20)",
                            "INSERT INTO FICHA_R (CODIGO, NUMORD, X0mm, Y0mm) VALUES ('0DATOS', 0, 10, 20)",
                            "INSERT INTO FICHA_R (CODIGO, NUMORD) VALUES ('0PARC', NULL)",
                            "INSERT INTO FICHA_R (CODIGO, NUMORD, CODTABLADAT) VALUES ('DATO', 7, 'VIEJA')",
                            "INSERT INTO FICHA_R (CODIGO, NUMORD, DESCRIPCION) VALUES ('TEMA', 3, 'VIEJO')",
                            "INSERT INTO X_ELABORADOS VALUES ('G01', 'Peso')",
                            "INSERT INTO X_ELABORADOS VALUES ('G02', 'Calibre')",
                            "INSERT INTO X_ELABORADOS VALUES ('F01', 'Estado fenológico')",
                            "INSERT INTO X_ELABORADOS VALUES ('D01', 'Densidad')"}));
        ASSERT_EQ(Globales::BDAux.AbrirGrupo(Ruta("aux.mdb"), false), 1);
        // Types count from 1, so entry 0 is left empty. Each entry holds the code letter and the
        // theme's title; the other two texts stay empty.
        m_catalogo = {{}, {"F", "Fenología"}, {"G", "Frutos"}, {"H", "Hojas"}, {"D", "Daños"}};
    }
    void TearDown() override
    {
        CierraSiAbierta(m_bd);
        CierraSiAbierta(Globales::BDAux);
        Globales::NoCultivoActual = m_cultivo;
        EntornoPrueba::TearDown();
    }
    // The parcel database with the given choices "CODDATO|SELECC".
    void parcelas(const QStringList &elegidos)
    {
        QStringList s = {"CREATE TABLE X_MUESTREOS (CODDATO TEXT(5) NOT NULL, SELECC SHORT, NoRDEN TEXT(5))"};
        // "G02|1" becomes the row ('G02', 1, NULL).
        for (const QString &e : elegidos)
            s << QStringLiteral("INSERT INTO X_MUESTREOS VALUES ('%1', %2, NULL)").arg(e.section('|', 0, 0), e.section('|', 1, 1));
        // Tests call this more than once, and the file cannot be rewritten while it is open.
        CierraSiAbierta(m_bd);
        ASSERT_TRUE(CreaBD(Ruta("parcelas.mdb"), s));
        ASSERT_EQ(m_bd.AbrirGrupo(Ruta("parcelas.mdb"), false), 1);
    }

    BDatos m_bd;
    short m_cultivo = 0;
    std::vector<std::array<QString, 4>> m_catalogo;
};

// The layout rows as they must read after any run; they have no line or theme number above 0.
const QStringList kDisposicion = {"0PARC|<Null>|<Null>|<Null>|<Null>|<Null>|<Null>",
                                  "0DATOS|0|<Null>|<Null>|<Null>|<Null>|<Null>"};

TEST_F(PruebaFichaR, TemasNumeradosSinHuecos)
{
    Globales::NoCultivoActual = 1;
    parcelas({"F01|1", "G02|1", "G01|1", "G03|0", "H05|1", "D01|2"});
    EXPECT_EQ(RegeneraFichaR(m_bd, m_catalogo, 4), 1);
    EXPECT_EQ(ficha(Globales::BDAux),
              kDisposicion + QStringList({
                  "DATO|1|F|Fenología|<Null>|<Null>|<Null>",   // FICHA's line 1 for the fixed block
                  "TEMA|1|<Null>|<Null>|<Null>|1|1",
                  "DATO|2|G|<Null>|<Null>|<Null>|<Null>",      // head line of "Frutos"
                  "TEMA|2|<Null>|Frutos|<Null>|2|4",
                  "DATO|3|G|Peso|1|<Null>|<Null>",
                  "TEMA|3|<Null>|Hojas|<Null>|5|6",
                  "DATO|4|G|Calibre|2|<Null>|<Null>",
                  "DATO|5|H|<Null>|<Null>|<Null>|<Null>",
                  "DATO|6|H||5|<Null>|<Null>",                 // no description: empty caption
              }));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaFichaR, CasosDeLaEleccion)
{
    struct Caso {
        short cultivo;
        QStringList elegidos;
        QStringList esperado;  // after the layout rows
    } casos[] = {
        // Nothing chosen: only the layout rows stay.
        {1, {"G01|0"}, {}},
        // Only the fixed type (SELECC 2 counts for it): line 1 and theme 1.
        {1, {"F01|2"}, {"DATO|1|F|Fenología|<Null>|<Null>|<Null>", "TEMA|1|<Null>|<Null>|<Null>|1|1"}},
        // A type other than the fixed one with SELECC 2 gives no theme.
        {1, {"G01|2"}, {}},
        // Crop 0: "D" is the fixed type and "F" an ordinary theme.
        {0,
         {"F01|1", "D01|1"},
         {"DATO|1|F|Fenología|<Null>|<Null>|<Null>", "TEMA|1|<Null>|<Null>|<Null>|1|1",
          "DATO|2|F|<Null>|<Null>|<Null>|<Null>", "TEMA|2|<Null>|Fenología|<Null>|2|3",
          "DATO|3|F|Estado fenológico|1|<Null>|<Null>"}},
        // Crop 0 without its fixed type chosen: numbering starts at 1.
        {0,
         {"G01|1"},
         {"DATO|1|G|<Null>|<Null>|<Null>|<Null>", "TEMA|1|<Null>|Frutos|<Null>|1|2",
          "DATO|2|G|Peso|1|<Null>|<Null>"}},
    };
    int n = 0;
    for (const Caso &c : casos) {
        ++n;
        Globales::NoCultivoActual = c.cultivo;
        // Just the parcel database is renewed here. FICHA_R keeps the rows of the previous case,
        // so each run must also delete what the last one wrote.
        parcelas(c.elegidos);
        EXPECT_EQ(RegeneraFichaR(m_bd, m_catalogo, 4), 1) << n;
        EXPECT_EQ(ficha(Globales::BDAux), kDisposicion + c.esperado) << n;
    }
}

// The last argument says how many catalogue entries to use, from 1 on: 2 covers "F" and "G". With
// 40 the four real entries are used and the call still succeeds.
TEST_F(PruebaFichaR, SoloLosTiposDelCatalogo)
{
    Globales::NoCultivoActual = 1;
    parcelas({"G01|1", "H05|1"});
    // Two types counted: "H" is left out.
    EXPECT_EQ(RegeneraFichaR(m_bd, m_catalogo, 2), 1);
    EXPECT_EQ(ficha(Globales::BDAux),
              kDisposicion + QStringList({"DATO|1|G|<Null>|<Null>|<Null>|<Null>", "TEMA|1|<Null>|Frutos|<Null>|1|2",
                                          "DATO|2|G|Peso|1|<Null>|<Null>"}));
    // A count beyond the catalogue stops at its end.
    EXPECT_EQ(RegeneraFichaR(m_bd, m_catalogo, 40), 1);
}

TEST_F(PruebaFichaR, CabeceraDelTipoFijo)
{
    Globales::NoCultivoActual = 1;
    parcelas({"F01|3"});
    // Removes the numbered rows but keeps both layout rows: 0 is not above 0, and a comparison
    // with Null is not true.
    Globales::BDAux.Ejecutar(QStringLiteral("DELETE * FROM FICHA_R WHERE NUMORD > 0"));
    EXPECT_EQ(AnadeCabeceraFichaR(m_bd), 2);
    parcelas({"F01|0"});
    EXPECT_EQ(AnadeCabeceraFichaR(m_bd), 1);
    BDatos sinTabla;
    ASSERT_TRUE(CreaBD(Ruta("sin.mdb"), {"CREATE TABLE OTRA (A TEXT(2))"}));
    ASSERT_EQ(sinTabla.AbrirGrupo(Ruta("sin.mdb"), false), 1);
    // A database without the table of choices counts as one where the fixed type is not chosen.
    EXPECT_EQ(AnadeCabeceraFichaR(sinTabla), 1);
    // One block in all, from the first call; the other two added nothing.
    EXPECT_EQ(ficha(Globales::BDAux),
              kDisposicion + QStringList({"DATO|1|F|Fenología|<Null>|<Null>|<Null>", "TEMA|1|<Null>|<Null>|<Null>|1|1"}));
}

TEST_F(PruebaFichaR, UnFalloDejaLaFichaComoEstaba)
{
    Globales::NoCultivoActual = 1;
    parcelas({"F01|1", "G01|1"});
    // Includes the stale rows, so a run that deleted them before failing would not match.
    const QStringList antes = ficha(Globales::BDAux);
    // Without FICHA the fixed block cannot be written.
    Globales::BDAux.Ejecutar(QStringLiteral("DROP TABLE FICHA"));
    EXPECT_EQ(RegeneraFichaR(m_bd, m_catalogo, 4), 0);
    EXPECT_EQ(ficha(Globales::BDAux), antes);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbCritical));
}

} // namespace
