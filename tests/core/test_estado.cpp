/*
 * Checks the start-up state kept in Globales: the crop tables, the labels that depend on crop and
 * mode, the saved settings, and the opening of the auxiliary databases. The two plain groups set
 * the globals by hand and call one routine. The fixture's tests use a program folder of their own
 * and record requests to end the program instead of obeying them. Since the globals outlive a
 * test, values are set before the routine that reads them, and the mode and databases are reset
 * afterwards.
 */
#include "test_estado_bases.h"

#include "core/basesdatos.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/terminaprograma.h"

#include "entornoprueba.h"

#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/mensajes.h"

#include <QLocale>

namespace {

TEST(TablaCultivos, ClavesTitulosYValores)
{
    LlenaTablasCultivo();
    EXPECT_EQ(Globales::ClavesCultivo[0], "Algodon");
    EXPECT_EQ(Globales::TitulosCultivo[1], "Fr. Hueso");
    EXPECT_EQ(Globales::TitulosCultivo[10], "Hortícolas");
    EXPECT_EQ(Globales::ClavesCultivo[18], "Otros");
    EXPECT_EQ(Globales::ClavesCultivo[22], "Caqui");
    // Index 22 is the last crop, so 23 gives an empty key instead of reading past the table.
    EXPECT_EQ(ClaveCultivoN(23), "");
    // The lower-case, unaccented text finds 10 although the title there is "Hortícolas". An
    // unknown name gives -1, which must not be used as an index.
    EXPECT_EQ(NumeroCultivo("horticolas"), 10);
    EXPECT_EQ(NumeroCultivo("Nada"), -1);

    struct Caso {
        short n;
        const char *convenio, *unidad;
    } casos[] = {{14, "VADAD", "Ha"}, {18, "", "Ha"}, {0, "Operador", "Ha"}, {9, "Operador", "m²"},
                 {10, "Operador", "m²"}};
    for (const Caso &c : casos) {
        // Sets agreement type and surface unit together from the crop number: 9 and 10 are
        // measured in m², the other crops tried here in Ha, and 18 has an empty agreement.
        FijaValoresCultivo(c.n);
        EXPECT_EQ(Globales::TipoConvenio, c.convenio) << c.n;
        EXPECT_EQ(Globales::UnidadSuperficie, QString::fromUtf8(c.unidad)) << c.n;
    }
}

TEST(Constantes, EtiquetaDeCampania)
{
    struct Caso {
        short cultivo, modo;
        const char *etiqueta, *corta;
    } casos[] = {{5, 0, "Campaña de cultivo:", "Camp. cultivo:"},
                 {18, 0, "Año de Gestión Integrada:", "Año G.Integrada:"},
                 {5, 1, "Año de Gestión Integrada:", "Año G.Integrada:"},
                 {5, 2, "Campaña de cultivo:", "Camp. cultivo:"}};
    for (const Caso &c : casos) {
        Globales::NoCultivoActual = c.cultivo;
        Globales::ModoInicio = c.modo;
        // Reads the crop and the mode, so both must be set first. Crop 5 shows the integrated
        // management label just in mode 1, while crop 18 shows it in mode 0 too.
        IniciaConstantes();
        EXPECT_EQ(Globales::EtiqCampania, QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(Globales::EtiqCampaniaCorta, QString::fromUtf8(c.corta));
    }
    EXPECT_EQ(Globales::TablasHoja[2], "D_OPC");
    EXPECT_EQ(Globales::TitulosHoja[4], "ANALISIS");
    Globales::ModoInicio = 0;
}

// The comma whatever the desktop's number format.
TEST(Constantes, SeparadorDecimalComaSiempre)
{
    // A QLocale built without arguments copies the current default, which is put back at the end.
    const QLocale antes;
    for (const QLocale &l : {QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale::c()}) {
        QLocale::setDefault(l);
        // A wrong starting value, so that a call that left the separator alone would be noticed.
        Globales::SepDecimal = QStringLiteral("x");
        LeeSeparadorDecimal();
        EXPECT_EQ(Globales::SepDecimal, ",");
    }
    EXPECT_EQ(Globales::ColorFondoGraf, 7);
    QLocale::setDefault(antes);
    Globales::SepDecimal = QStringLiteral(",");
}

// Gives each test a program folder without databases and "Melocoton" as the crop. A test that
// needs an auxiliary database creates it itself, so a missing file is the starting case.
class PruebaEstadoInicio : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_programa = Ruta("programa");
        QDir().mkpath(m_programa);
        CarpetaPrograma::Fija(m_programa);
        // The handler notes the exit code and returns, so the routine under test runs on to its
        // own return value. It captures the fixture, which is why TearDown removes it.
        FijaTerminaPrograma([this](int codigo) { m_salidas << codigo; });
        Globales::ModoInicio = 0;
        Globales::NomCultivo = Globales::CultivoBD = Globales::SeccionPosicion = QStringLiteral("Melocoton");
    }
    void TearDown() override
    {
        FijaTerminaPrograma({});
        // The databases are global objects: one left open would still be open when the next test
        // starts.
        CierraSiAbierta(Globales::BDAux);
        CierraSiAbierta(Globales::BDCmn);
        Globales::ModoInicio = 0;
        EntornoPrueba::TearDown();
    }

    QString m_programa;
    // Exit codes in the order received; an empty list means the program was not asked to end.
    QList<int> m_salidas;
};

// File names take at most the first five letters of the crop: "Melocoton" gives "Meloc", while
// "Ajo" stays whole. The common database has the same name for any crop.
TEST_F(PruebaEstadoInicio, NombresDeArchivos)
{
    struct Caso {
        const char *cultivo, *aux, *raiz;
    } casos[] = {{"Melocoton", "/PVMeloc.MDB", "PVLMeloc"}, {"Ajo", "/PVAjo.MDB", "PVLAjo"},
                 {"Otros", "/PVOtros.MDB", "PVLOtros"}};
    for (const Caso &c : casos) {
        Globales::NomCultivo = Globales::CultivoBD = Globales::SeccionPosicion = c.cultivo;
        LeeAjustesInicio();
        EXPECT_EQ(RutaBDAuxCultivo(), m_programa + c.aux);
        EXPECT_EQ(Globales::RaizBDSistema, c.raiz);
    }
    EXPECT_EQ(RutaBDAuxComun(), m_programa + "/PVCmn.MDB");
}

TEST_F(PruebaEstadoInicio, AjustesDeInicio)
{
    // Nothing has been saved yet, so these are the defaults; the province has its own, "-~-",
    // unlike the other four.
    LeeAjustesInicio();
    EXPECT_EQ(Globales::ProvinciaIni, "-~-");
    for (const QString &v : {Globales::TerminoIni, Globales::AnioIni, Globales::CodParcelaIni, Globales::NomParcelaIni})
        EXPECT_EQ(v, "-");
    EXPECT_FALSE(Globales::AbrirBDRecordada);
    EXPECT_EQ(Globales::CarpetaBD, m_programa + "/BaseDatos/");

    Ajustes::SaveSetting("Parvel", "Melocoton", "ProvIni", "41");
    Ajustes::SaveSetting("Parvel", "Melocoton", "AñoIni", "2010");
    Ajustes::SaveSetting("Parvel", "Melocoton", "BDRemind", "True");
    LeeAjustesInicio();
    EXPECT_EQ(Globales::ProvinciaIni, "41");
    EXPECT_EQ(Globales::AnioIni, "2010");
    EXPECT_TRUE(Globales::AbrirBDRecordada);

    // Opened from integrated management: the position is not read.
    Globales::ModoInicio = 2;
    // Both values differ from the saved ones ("41" and "True"), so reading the settings in this
    // mode would change them and show up below.
    Globales::ProvinciaIni = QStringLiteral("14");
    Globales::AbrirBDRecordada = false;
    LeeAjustesInicio();
    EXPECT_EQ(Globales::ProvinciaIni, "14");
    EXPECT_FALSE(Globales::AbrirBDRecordada);
}

TEST_F(PruebaEstadoInicio, EstadoDeActualizacion)
{
    EXPECT_FALSE(LeeBDActualizada());
    GuardaBDActualizada(true);
    EXPECT_TRUE(LeeBDActualizada());
    GuardaBDActualizada(false);
    EXPECT_FALSE(LeeBDActualizada());
    // The flag is stored as text, and a text that is no truth value counts as not updated.
    Ajustes::SaveSetting("Parvel", "Melocoton", "BDActualizada", "basura");
    EXPECT_FALSE(LeeBDActualizada());
}

TEST_F(PruebaEstadoInicio, SinBaseAuxiliarTerminaElPrograma)
{
    // No database exists in the folder, so the crop's file fails to open: result 0, one request to
    // end and two messages.
    EXPECT_EQ(CargaEstadoInicio(), 0);
    EXPECT_EQ(m_salidas.size(), 1);
    const auto &m = Mensajes::Mostrados();
    ASSERT_EQ(m.size(), 2);  // the engine's description, then the routine's
    EXPECT_EQ(m[1].texto, "No se ha podido abrir la Base de Datos auxiliar.Puede que necesite copiar o reemplazar el "
                          "archivo:\r"
                              + m_programa + "/PVMeloc.MDB\rcon el suministrado en la última versión o actualización");
    EXPECT_EQ(m[1].estilo, Mensajes::vbExclamation);
    EXPECT_FALSE(Globales::BDAux.EstaAbierta());
}

// With the crop's database present and the common one missing, modes 0 and 1 end the program,
// while mode 2 carries on and returns 1. Once the common file exists, mode 0 succeeds too.
TEST_F(PruebaEstadoInicio, BaseComunSegunModo)
{
    ASSERT_TRUE(CreaBD(m_programa + "/PVMeloc.MDB", {"CREATE TABLE 0_VERSIONES (CODIGO TEXT(20), VALOR TEXT(20))"}));
    struct Caso {
        short modo;
        short resultado;
    } casos[] = {{0, 0}, {1, 0}, {2, 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modo);
        Globales::ModoInicio = c.modo;
        m_salidas.clear();
        // Clears the messages of the previous case, so that the last one read below belongs to
        // this call.
        Mensajes::LimpiaGuion();
        EXPECT_EQ(CargaEstadoInicio(), c.resultado);
        EXPECT_EQ(m_salidas.size(), c.resultado == 0 ? 1 : 0);
        if (c.resultado == 0) {
            EXPECT_TRUE(Mensajes::Mostrados().last().texto.startsWith(
                "No se ha podido abrir la Base de Datos auxiliar común.Puede que"));
        }
    }
    ASSERT_TRUE(CreaBD(m_programa + "/PVCmn.MDB", {"CREATE TABLE LITERALES (CODLIT TEXT(20), DESCLIT TEXT(255))"}));
    Globales::ModoInicio = 0;
    m_salidas.clear();
    EXPECT_EQ(CargaEstadoInicio(), 1);
    EXPECT_TRUE(m_salidas.isEmpty());
    EXPECT_TRUE(Globales::BDCmn.EstaAbierta());
}

TEST_F(PruebaEstadoInicio, ClaveDeLasBasesAuxiliares)
{
    EXPECT_EQ(ClaveBDAuxiliar(), "Pv5Aux08");
    const QString ruta = m_programa + "/PVMeloc.MDB";
    ASSERT_TRUE(CreaBD(ruta, {"CREATE TABLE 0_VERSIONES (CODIGO TEXT(20), VALOR TEXT(20))"}));
    ASSERT_TRUE(BDatos::FijaClave(ruta, "Pv5Aux08"));
    EXPECT_EQ(AbreBDAuxCultivo(), 1);
    // Closed so that the last call has to open the file again, now with the other key.
    Globales::BDAux.Cerrar();
    // A saved key replaces the built-in one. The file is still locked with the first, so opening
    // it gives 0.
    Ajustes::SaveSetting("Parvel", "Configuracion", "ClaveBDAux", "Otra1234");
    EXPECT_EQ(ClaveBDAuxiliar(), "Otra1234");
    EXPECT_EQ(AbreBDAuxCultivo(), 0);
}

// An empty value, a Null, a missing row and a missing table end alike: result 0, empty version and
// one message with the file's path. The good case runs first, so the next one also shows that the
// old "7.0.62" is cleared.
TEST_F(PruebaEstadoInicio, VersionDeLaBaseAuxiliar)
{
    const QString ruta = m_programa + "/PVMeloc.MDB";
    struct Caso {
        const char *nombre;
        QStringList sentencias;
        short resultado;
        const char *version;
    } casos[] = {
        {"presente", {"CREATE TABLE 0_VERSIONES (CODIGO TEXT(20), VALOR TEXT(20))",
                      "INSERT INTO 0_VERSIONES VALUES ('LASTVERSBD', '7.0.62')"}, 1, "7.0.62"},
        {"vacía", {"CREATE TABLE 0_VERSIONES (CODIGO TEXT(20), VALOR TEXT(20))",
                   "INSERT INTO 0_VERSIONES VALUES ('LASTVERSBD', '')"}, 0, ""},
        {"Null", {"CREATE TABLE 0_VERSIONES (CODIGO TEXT(20), VALOR TEXT(20))",
                  "INSERT INTO 0_VERSIONES VALUES ('LASTVERSBD', NULL)"}, 0, ""},
        {"sin código", {"CREATE TABLE 0_VERSIONES (CODIGO TEXT(20), VALOR TEXT(20))"}, 0, ""},
        {"sin tabla", {"CREATE TABLE X (A LONG)"}, 0, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case rewrites the same file, which must not be open from the case before.
        CierraSiAbierta(Globales::BDAux);
        ASSERT_TRUE(CreaBD(ruta, c.sentencias));
        // Opening succeeds even without the versions table; the version is checked in a separate
        // step.
        ASSERT_EQ(AbreBDAuxCultivo(), 1);
        Mensajes::LimpiaGuion();
        EXPECT_EQ(CompruebaVersionAux(), c.resultado);
        EXPECT_EQ(Globales::VersionBDAux, c.version);
        if (c.resultado == 0) {
            ASSERT_EQ(Mensajes::Mostrados().size(), 1);
            EXPECT_EQ(Mensajes::Mostrados()[0].texto,
                      "Error al leer versiones en base datos auxiliar: " + ruta
                          + "\rPuede que esta base de datos esté dañada. Debe volver a realizar la última "
                            "actualización");
        }
    }
}

} // namespace
