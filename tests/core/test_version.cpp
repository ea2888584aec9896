/*
 * Checks how LeeVersionBD loads the 0VERSION table of a parcel database into the variables of
 * Globales, and how single fields are read and written. Each test builds a small database with the
 * columns and row it needs, opens it in m_bd, calls LeeVersionBD and then looks at the globals,
 * the messages shown and the stored settings. The globals outlive a call, so several tests first
 * give them a value that the load has to replace. The crop number and start mode must be set
 * before the load, because they decide whether the file is accepted.
 */
#include "mensajesmostrados.h"
#include "test_estado_bases.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/versionbd.h"

#include "entornoprueba.h"

#include "platform/ajustes.h"
#include "platform/mensajes.h"

namespace {

const QString kNoCorresponde = QStringLiteral("La base de datos no corresponde con el cultivo");

// Starts each test with crop 5, called Patata, in start mode 0 and with no remembered database;
// the tests change only what their case needs.
class PruebaVersionBD : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the values below are the ones that stand when the test
        // begins.
        EntornoPrueba::SetUp();
        Globales::NomCultivo = QStringLiteral("Patata");
        Globales::NoCultivoActual = 5;
        Globales::ModoInicio = 0;
        Globales::AbrirBDRecordada = false;
    }
    void TearDown() override
    {
        // Both databases are closed before the base fixture ends its environment. BDAux is a
        // global, so left open it would reach the next test.
        CierraSiAbierta(m_bd);
        CierraSiAbierta(Globales::BDAux);
        Globales::ModoInicio = 0;
        EntornoPrueba::TearDown();
    }

    // A parcel database whose 0VERSION has the given columns and one row of
    // values (no row when valores is empty).
    void CreaParcelas(const QString &columnas, const QString &valores)
    {
        QStringList s{QStringLiteral("CREATE TABLE 0VERSION (%1)").arg(columnas)};
        if (!valores.isEmpty())
            s << QStringLiteral("INSERT INTO 0VERSION VALUES (%1)").arg(valores);
        // Tests with a table of cases call this once per row on the same file name, so the
        // database of the previous row has to be closed before it is created again.
        CierraSiAbierta(m_bd);
        // A failed ASSERT here leaves only this helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(CreaBD(Ruta("parcelas.mdb"), s));
        ASSERT_EQ(m_bd.AbrirGrupo(Ruta("parcelas.mdb"), false), 1);
    }

    BDatos m_bd;
};

// The rows are inserted without a column list, so they must give ten values in this order. A new
// column here needs a new value in each row that goes with it.
const QString kColumnas = QStringLiteral(
    "sCULTIVO LONG, LASTVERS TEXT(10), LASTACT TEXT(10), DESCRIPCION TEXT(30), CLAVE TEXT(120), "
    "CLAVE2 TEXT(120), ACTCLIMA TEXT(10), BDCATASTRAL TEXT(50), FECHAINICAMP TEXT(5), ORDEN TEXT(50)");

TEST_F(PruebaVersionBD, CultivoDelArchivo)
{
    // In mode 0 the file's crop must equal the current one, and they are compared as text: '5'
    // loads but '05' does not. No row, a Null or a missing column count as another crop. In mode 1
    // the file must hold 18, so 3 is refused even when the current crop is 3, while in mode 2 that
    // same pair loads.
    struct Caso {
        const char *nombre;
        QString columnas, valores;
        short cultivo, modo;
        bool carga;
    } casos[] = {
        {"mismo cultivo", kColumnas, "5, 'AGR', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL", 5, 0, true},
        {"otro cultivo", kColumnas, "5, 'AGR', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL", 6, 0, false},
        {"tabla vacía", kColumnas, "", 5, 0, false},
        {"sCULTIVO Null", kColumnas, "NULL, 'AGR', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL", 5, 0, false},
        {"texto 05", "sCULTIVO TEXT(5), LASTVERS TEXT(10)", "'05', 'AGR'", 5, 0, false},
        {"texto 5", "sCULTIVO TEXT(5), LASTVERS TEXT(10)", "'5', 'AGR'", 5, 0, true},
        {"sin columna", "LASTVERS TEXT(10)", "'AGR'", 5, 0, false},
        {"gestión integrada 18", kColumnas, "18, 'AGR', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL", 3, 1,
         true},
        {"gestión integrada 3", kColumnas, "3, 'AGR', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL", 3, 1,
         false},
        {"abierta desde gestión", kColumnas, "3, 'AGR', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL", 3, 2,
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        CreaParcelas(c.columnas, c.valores);
        Globales::NoCultivoActual = c.cultivo;
        Globales::ModoInicio = c.modo;
        // Set on each pass to show that a load clears it whether or not the file is accepted.
        Globales::ClaveBDDada = true;
        // Without this, messages from an earlier case would be counted in this one.
        Mensajes::LimpiaGuion();
        LeeVersionBD(m_bd);
        // The first case leaves AGR here, so the empty text in the next one shows that a refused
        // file also wipes what the previous load left.
        EXPECT_EQ(Globales::UltVersBD, c.carga ? "AGR" : "");
        EXPECT_FALSE(Globales::ClaveBDDada);
        if (c.carga) {
            EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        } else {
            // Stops the test when there is no message, since the lines below index the first one.
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Mensajes::Mostrados()[0].texto, kNoCorresponde);
            EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbCritical);
            EXPECT_EQ(Globales::UltActBD, "");
        }
    }
}

TEST_F(PruebaVersionBD, OtroCultivoApagaLaBaseRecordada)
{
    CreaParcelas(kColumnas, "6, 'AGR', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL");
    Globales::AbrirBDRecordada = true;
    Ajustes::SaveSetting("Parvel", "Patata", "BDRemind", "True");
    LeeVersionBD(m_bd);
    EXPECT_EQ(Ajustes::GetSetting("Parvel", "Patata", "BDRemind"), "False");
    // Only the stored setting is switched off; the value in memory stays as it was for the running
    // program.
    EXPECT_TRUE(Globales::AbrirBDRecordada);
}

TEST_F(PruebaVersionBD, SinTablaDeVersion)
{
    CierraSiAbierta(m_bd);
    ASSERT_TRUE(CreaBD(Ruta("otra.mdb"), {"CREATE TABLE X (A LONG)"}));
    ASSERT_EQ(m_bd.AbrirGrupo(Ruta("otra.mdb"), false), 1);
    // A version left from an earlier database, which the failed read has to clear.
    Globales::UltVersBD = QStringLiteral("AGR");
    LeeVersionBD(m_bd);
    EXPECT_EQ(Globales::UltVersBD, "");
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, "No se puede leer versión de datos. Puede que no sea una base de datos "
                                              "Parvel, o que esté dañada");
    // A missing table gives an exclamation, not the critical message of a wrong crop, and it also
    // stores a BDLocate folder ending in /BaseDatos/.
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, Mensajes::vbExclamation);
    const QString carpeta = Ajustes::GetSetting("Parvel", "Patata", "BDLocate");
    EXPECT_TRUE(carpeta.endsWith("/BaseDatos/")) << carpeta.toStdString();
}

TEST_F(PruebaVersionBD, InicioDeCampania)
{
    // A start other than 01/01 marks the campaign as shifted. A Null, an empty text or a missing
    // column all fall back to 01/01, not shifted.
    struct Caso {
        const char *nombre;
        QString columnas, valores;
        const char *fecha;
        bool desplazada;
    } casos[] = {
        {"octubre", "sCULTIVO LONG, FECHAINICAMP TEXT(5)", "5, '01/10'", "01/10", true},
        {"enero", "sCULTIVO LONG, FECHAINICAMP TEXT(5)", "5, '01/01'", "01/01", false},
        {"Null", "sCULTIVO LONG, FECHAINICAMP TEXT(5)", "5, NULL", "01/01", false},
        {"vacía", "sCULTIVO LONG, FECHAINICAMP TEXT(5)", "5, ''", "01/01", false},
        {"sin columna", "sCULTIVO LONG", "5", "01/01", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        CreaParcelas(c.columnas, c.valores);
        // Set to the wrong answer first, so a load that leaves the flag alone fails.
        Globales::CampDesplazada = !c.desplazada;
        LeeVersionBD(m_bd);
        EXPECT_EQ(Globales::FechaIniCamp, c.fecha);
        EXPECT_EQ(Globales::CampDesplazada, c.desplazada);
    }
}

TEST_F(PruebaVersionBD, VersionDeEstructura)
{
    // LASTACT is text turned into a number with a point as decimal mark. The whole text must be a
    // number: '1a' gives 0, not 1, just like 'abc' and Null.
    struct Caso {
        const char *lastact;
        float valor;
    } casos[] = {{"'0.95'", 0.95f}, {"'0.60'", 0.6f}, {"'70062'", 70062.0f}, {"'abc'", 0.0f}, {"'1a'", 0.0f},
                 {"NULL", 0.0f}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lastact);
        CreaParcelas("sCULTIVO LONG, LASTACT TEXT(10)", QStringLiteral("5, %1").arg(c.lastact));
        LeeVersionBD(m_bd);
        EXPECT_FLOAT_EQ(Globales::NumUltActBD, c.valor);
    }
}

TEST_F(PruebaVersionBD, GuardaYLeeCampos)
{
    // CLAVE ends up in ClaveBDAct and CLAVE2 in ClaveListasAct; different texts would reveal a
    // swap.
    CreaParcelas(kColumnas, "5, 'AGR', '0.60', 'Mi base', 'abc', 'xyz', '3.0', NULL, NULL, NULL");
    LeeVersionBD(m_bd);
    EXPECT_EQ(Globales::DescripcionBD, "Mi base");
    EXPECT_EQ(Globales::ClaveBDAct, "abc");
    EXPECT_EQ(Globales::ClaveListasAct, "xyz");
    EXPECT_EQ(Globales::ActClima, "3.0");

    GuardaCampoVersion(m_bd, "CLAVE", "");
    GuardaCampoVersion(m_bd, "DESCRIPCION", "Otra");
    GuardaCampoVersion(m_bd, "NO_EXISTE", "x");  // silently nothing
    // An empty text is stored as Null, and LeeCampoVersion gives that back as an empty text. Its
    // -1 is kept for a field that cannot be read, such as a missing column.
    EXPECT_EQ(Filas(m_bd, "SELECT CLAVE, DESCRIPCION FROM 0VERSION"), QStringList{"<Null>|Otra"});
    EXPECT_EQ(LeeCampoVersion(m_bd, "CLAVE"), "");
    EXPECT_EQ(LeeCampoVersion(m_bd, "DESCRIPCION"), "Otra");
    EXPECT_EQ(LeeCampoVersion(m_bd, "NO_EXISTE"), "-1");
    // The saved field reaches the global only with a new load.
    LeeVersionBD(m_bd);
    EXPECT_EQ(Globales::ClaveBDAct, "");

    // A second database without list password clears the first one's.
    CreaParcelas(kColumnas, "5, 'AGR', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL");
    LeeVersionBD(m_bd);
    EXPECT_EQ(Globales::ClaveListasAct, "");
    EXPECT_EQ(Globales::DescripcionBD, "");
}

TEST_F(PruebaVersionBD, VariasFilasYTablaVacia)
{
    CreaParcelas(kColumnas, "5, 'AGR', '0.50', 'primera', NULL, NULL, NULL, NULL, NULL, NULL");
    // With several rows the last one counts, for reading and for writing: the load takes 'ultima',
    // and the save changes that row while 'primera' stays.
    m_bd.Ejecutar("INSERT INTO 0VERSION (sCULTIVO, LASTVERS, DESCRIPCION) VALUES (5, 'AGR', 'ultima')");
    LeeVersionBD(m_bd);
    EXPECT_EQ(Globales::DescripcionBD, "ultima");
    GuardaCampoVersion(m_bd, "DESCRIPCION", "nueva");
    EXPECT_EQ(Filas(m_bd, "SELECT DESCRIPCION FROM 0VERSION"), (QStringList{"primera", "nueva"}));

    CreaParcelas(kColumnas, "");
    EXPECT_EQ(LeeCampoVersion(m_bd, "LASTVERS"), "-1");
    // Saving updates an existing row and never adds one, so an empty table stays empty.
    GuardaCampoVersion(m_bd, "LASTVERS", "AGR");
    EXPECT_TRUE(Filas(m_bd, "SELECT * FROM 0VERSION").isEmpty());
}

// A file whose LASTVERS is '000' gets the rows of LMR, Z_DATOS_OPC and Z_DATOS_PAR from the
// auxiliary database.
TEST_F(PruebaVersionBD, ArchivoNuevoRecibeLasListas)
{
    ASSERT_TRUE(CreaBD(Ruta("aux.mdb"), {"CREATE TABLE LMR (MATERIA TEXT(50), LIMITE DOUBLE)",
                                         "INSERT INTO LMR VALUES ('Cobre', 20)",
                                         "CREATE TABLE Z_DATOS_OPC (CODIGO TEXT(10), VALOR TEXT(50))",
                                         "INSERT INTO Z_DATOS_OPC VALUES ('D1', 'Arado')",
                                         "CREATE TABLE Z_DATOS_PAR (CODIGO TEXT(10), VALOR TEXT(50))",
                                         "INSERT INTO Z_DATOS_PAR VALUES ('P1', 'Regadío')"}));
    // BDAux must be open before the load, as the lists are copied from it.
    ASSERT_EQ(Globales::BDAux.AbrirGrupo(Ruta("aux.mdb"), false), 1);
    CreaParcelas(kColumnas, "5, '000', '0.60', NULL, NULL, NULL, NULL, NULL, NULL, NULL");
    // The three tables are created empty in the parcel database, so the rows found later can only
    // come from the copy.
    for (const char *t : {"CREATE TABLE LMR (MATERIA TEXT(50), LIMITE DOUBLE)",
                          "CREATE TABLE Z_DATOS_OPC (CODIGO TEXT(10), VALOR TEXT(50))",
                          "CREATE TABLE Z_DATOS_PAR (CODIGO TEXT(10), VALOR TEXT(50))"})
        m_bd.Ejecutar(t);
    // The product refresh fails here (no common database): the lists still
    // arrive and the load goes on.
    LeeVersionBD(m_bd);
    EXPECT_EQ(Globales::UltVersBD, "000");
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM LMR"), QStringList{"Cobre|20"});
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM Z_DATOS_OPC"), QStringList{"D1|Arado"});
    EXPECT_EQ(Filas(m_bd, "SELECT * FROM Z_DATOS_PAR"), QStringList{"P1|Regadío"});
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

} // namespace
