/*
 * Exercises the climate data through its life: cleaning it inside the parcel database, creating or
 * opening a separate climate file, and copying the rows there. The functions under test take their
 * state from shared globals (ActClima, ModoBDClima, RutaBDClima, BDClima), so each test sets the
 * ones it depends on before calling. The level exists twice, in ActClima and in the ACTCLIMA field
 * of 0VERSION, and the tests check that both move together, or that neither does when a step
 * fails. CreaBDClima has to succeed before ActualizaBDClima, which writes into the BDClima it
 * opened.
 */
#include "bdprueba.h"

#include "startup/actclima.h"
#include "platform/bloqueobd.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/versionbd.h"

#include "platform/carpetaprograma.h"
#include "platform/mensajes.h"

#include <QDir>

#include <sqlite3.h>
#include <QFile>

using namespace Globales;

#include <ostream>

namespace {

// One row of the table below: the level mark, mode and path state before CompruebaVersionClima,
// then its return value, whether the rows get cleaned and the mark left afterwards.
struct CasoClima {
    const char *actClima;
    const char *modo;
    // Only decides whether RutaBDClima holds a path; the test never opens BDClima, so the result
    // follows from the path alone.
    bool climaAbierta;
    short resultado;
    bool depura;
    const char *actClimaFinal;
};

// The case as the test name shows it.
void PrintTo(const CasoClima &c, std::ostream *os)
{
    *os << (c.actClima ? c.actClima : "Null") << " " << c.modo << (c.climaAbierta ? " abierta" : "");
}


} // namespace

class NivelClima : public BDPrueba, public ::testing::WithParamInterface<CasoClima>
{
};

// The return value and the cleaning are independent: 2.7 returns 3 without touching the rows,
// while 2 in mode Ext cleans them and returns 2.
TEST_P(NivelClima, ResultadoYLimpieza)
{
    const CasoClima c = GetParam();
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    // The three rows are one for each effect. Cleaning deletes the row with day 0 and turns the
    // -99 of day 5 into Null, leaving "5|<Null>"; without cleaning both stay. The row of year 1111
    // shows the day code, which mode Int sets to 45 even when nothing is cleaned.
    Ejecuta({QStringLiteral("UPDATE 0VERSION SET ACTCLIMA = '%1'").arg(QString::fromLatin1(c.actClima)),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('E1', 2019, 0, 20)"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax, TempMin) VALUES ('E1', 2019, 5, -99, 3)"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, DiaJut) VALUES ('E1', 1111, 45, 0)")});
    ActClima = QString::fromLatin1(c.actClima);
    ModoBDClima = QString::fromLatin1(c.modo);
    RutaBDClima = c.climaAbierta ? QStringLiteral("/tmp/clima.mdb") : QString();
    EXPECT_EQ(CompruebaVersionClima(m_bd), c.resultado);
    EXPECT_EQ(ActClima, QString::fromLatin1(c.actClimaFinal));
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ACTCLIMA")), QString::fromLatin1(c.actClimaFinal));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL, TempMax FROM DATOS WHERE ANIO = 2019 ORDER BY DIAJUL")),
              c.depura ? QStringList{QStringLiteral("5|<Null>")}
                       : (QStringList{QStringLiteral("0|20"), QStringLiteral("5|-99")}));
    // Average-year day codes in mode "Int" (campaign from 01/01).
    EXPECT_EQ(Valor(QStringLiteral("SELECT DiaJut FROM DATOS WHERE ANIO = 1111")),
              ModoBDClima == QLatin1String("Int") ? QStringLiteral("45") : QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Tabla, NivelClima,
                         ::testing::Values(CasoClima{"", "Int", false, 3, true, "2.5"},
                                           CasoClima{"2", "Ext", false, 2, true, "2.5"},
                                           CasoClima{"abc", "Int", false, 3, true, "2.5"},
                                           CasoClima{"2.7", "Int", false, 3, false, "2.7"},
                                           CasoClima{"2.7", "Ext", false, 3, false, "2.7"},
                                           CasoClima{"2.5", "Ext", true, 2, false, "2.5"},
                                           CasoClima{"3.0", "Ext", false, 2, false, "3.0"},
                                           CasoClima{"3.0", "Ext", true, 3, false, "3.0"},
                                           CasoClima{"3.0", "Int", false, 3, false, "3.0"}));

// A clean-up that fails leaves the level mark as it was: the next opening
// cleans again.
TEST_F(BDPrueba, LimpiezaFallidaNoMarcaElNivel)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    Ejecuta({QStringLiteral("UPDATE 0VERSION SET ACTCLIMA = '2'"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('E1', 2019, 0, 20)")});
    // The trigger aborts every DELETE on DATOS, so removing the day 0 row fails. If the mark rose
    // to 2.5 anyway, the next call would skip the cleaning and the row would stay for good.
    ASSERT_EQ(sqlite3_exec(m_bd.Handle(),
                           "CREATE TRIGGER rechaza BEFORE DELETE ON DATOS BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ActClima = QStringLiteral("2");
    ModoBDClima = QStringLiteral("Int");
    CompruebaVersionClima(m_bd);
    EXPECT_EQ(ActClima, QStringLiteral("2"));
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ACTCLIMA")), QStringLiteral("2"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL FROM DATOS WHERE ANIO = 2019")), QStringList{QStringLiteral("0")});
    ASSERT_EQ(sqlite3_exec(m_bd.Handle(), "DROP TRIGGER rechaza", nullptr, nullptr, nullptr), SQLITE_OK);
    CompruebaVersionClima(m_bd);
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ACTCLIMA")), QStringLiteral("2.5"));
    EXPECT_TRUE(Filas(QStringLiteral("SELECT DIAJUL FROM DATOS WHERE ANIO = 2019")).isEmpty());
}

TEST_F(BDPrueba, DiaJutYFechaDeLosDiasClimaticos)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    Ejecuta({QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL) VALUES ('E1', 2019, 32)"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, DiaJut) VALUES ('E1', 1111, 60, 0)"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, DiaJut) VALUES ('E1', 2019, 33, 7)")});
    // A mode other than those in use leaves the day code Null, so the later values come from the
    // second call.
    ModoBDClima = QStringLiteral("Otro");
    CalculaDiaJutClima(m_bd);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DiaJut FROM DATOS WHERE DIAJUL = 32")), QStringLiteral("<Null>"));
    ModoBDClima = QStringLiteral("Int");
    CalculaDiaJutClima(m_bd);
    // Year 1111 takes its day number as the code, 60, replacing the 0, and gets no date; a Null
    // date shows as "--" because & joins Null as empty text. Day 32 of 2019 is 1 February, and its
    // code 43496 counts days with 1 January 1900 as 1. Day 33 already had code 7, so neither its
    // code nor its date is filled in.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ANIO, DIAJUL, DiaJut, Year(Fecha) & '-' & Month(Fecha) & '-' & Day(Fecha) "
                                   "FROM DATOS ORDER BY ANIO, DIAJUL")),
              (QStringList{QStringLiteral("1111|60|60|--"), QStringLiteral("2019|32|43496|2019-2-1"),
                           QStringLiteral("2019|33|7|--")}));
}

TEST_F(BDPrueba, BaseClimaticaDesdeLaPlantilla)
{
    PreparaCultivo(2);
    const QString ruta = Ruta(QStringLiteral("ParvelClima.mdb"));
    // A new file comes from the template and is opened.
    EXPECT_EQ(CreaBDClima(ruta), 1);
    EXPECT_TRUE(BDClima.EstaAbierta());
    EXPECT_EQ(RutaBDClima, ruta);
    EXPECT_TRUE(BDClima.ExisteTabla(QStringLiteral("ESTACIONES")));
    // This row is not in the template, so finding it after reopening proves that the existing file
    // was not copied over.
    BDClima.Ejecutar(QStringLiteral("INSERT INTO ESTACIONES (CodEstac, DesEstac) VALUES ('E9', 'Propia')"));
    BDClima.Cerrar();

    // An existing file is opened as it is, also past a stale lock file.
    QFile ldb(Ruta(QStringLiteral("ParvelClima.ldb")));
    ASSERT_TRUE(ldb.open(QIODevice::WriteOnly));
    ldb.close();
    EXPECT_EQ(CreaBDClima(ruta), 1);
    EXPECT_EQ(Filas(BDClima, QStringLiteral("SELECT CodEstac FROM ESTACIONES")), QStringList{QStringLiteral("E9")});
    BDClima.Cerrar();

    // A file whose lock another holder keeps is in use.
    BloqueoBD otro;
    ASSERT_TRUE(otro.Adquiere(ruta));
    EXPECT_EQ(CreaBDClima(ruta), -1);
    EXPECT_FALSE(BDClima.EstaAbierta());
    otro.Libera();
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("ParvelClima.ldb"))));

    // No template: the message and 0.
    QFile::remove(CarpetaPrograma::Archivo(QStringLiteral("PvlClima.ejp")));
    EXPECT_EQ(CreaBDClima(Ruta(QStringLiteral("Otra.mdb"))), 0);
    // One message in total also means that the -1 for the file in use came back without showing
    // any.
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_TRUE(Mensajes::Mostrados().first().texto.startsWith(QStringLiteral("Falta fichero: \r")));
    EXPECT_EQ(Mensajes::Mostrados().first().estilo, Mensajes::vbCritical);
}

// A file the user points to that is no climate database is refused before
// anything is opened or remembered: a parcel database (which holds climate
// tables too, and would receive the rows) or a file without them.
TEST_F(BDPrueba, UnArchivoQueNoEsClimaticoSeRechaza)
{
    PreparaCultivo(2);
    const QString parcelas = PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    m_bd.Cerrar();
    const QString otra = Ruta(QStringLiteral("otra.mdb"));
    // ESTACIONES alone is not enough for a file to pass as a climate database.
    ASSERT_TRUE(CreaBD(otra, {QStringLiteral("CREATE TABLE ESTACIONES (CodEstac TEXT(10))")}));
    // Emptied first, so that finding it empty after each refusal shows that CreaBDClima did not
    // store the path.
    AjustesParvel::BDClimaLocate.Guarda(QString());
    for (const QString &ruta : {parcelas, otra}) {
        Mensajes::LimpiaGuion();
        EXPECT_EQ(CreaBDClima(ruta), -2) << ruta.toStdString();
        ASSERT_EQ(Mensajes::Mostrados().size(), 1);
        EXPECT_EQ(Mensajes::Mostrados().first().texto,
                  QStringLiteral("El archivo no es una Base de datos climáticos:\r\n\r\n") + QDir::toNativeSeparators(ruta));
        EXPECT_FALSE(BDClima.EstaAbierta());
        EXPECT_TRUE(RutaBDClima.isEmpty());
        EXPECT_TRUE(AjustesParvel::BDClimaLocate.Lee().isEmpty());
    }
}

// A copy whose rows do not arrive records nothing and forgets the climate
// database, so the next start asks again.
TEST_F(BDPrueba, SiLasFilasClimaticasNoLleganNoSeRegistraNada)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    Ejecuta({QStringLiteral("INSERT INTO ESTACIONES (CodEstac, DesEstac) VALUES ('E1', 'Uno')"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('E1', 2019, 32, 12.5)")});
    GuardaCampoVersion(m_bd, QStringLiteral("ACTCLIMA"), QStringLiteral("2.5"));
    ActClima = QStringLiteral("2.5");
    ModoBDClima = QStringLiteral("Ext");
    ASSERT_EQ(CreaBDClima(Ruta(QStringLiteral("clima.mdb"))), 1);
    // A table that refuses every row of the parcel database.
    BDClima.Ejecutar(QStringLiteral("DROP TABLE DATOS"));
    // OBLIGADO has no counterpart in the parcel database and allows no Null, so each insert into
    // DATOS fails although the table exists and its other columns match.
    BDClima.Ejecutar(QStringLiteral("CREATE TABLE DATOS (CODESTAC TEXT(10), ANIO SHORT, DIAJUL SHORT, "
                                    "OBLIGADO TEXT(5) NOT NULL)"));
    EXPECT_FALSE(ActualizaBDClima(m_bd));
    EXPECT_EQ(ActClima, QStringLiteral("2.5"));
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ACTCLIMA")), QStringLiteral("2.5"));
    EXPECT_FALSE(BDClima.EstaAbierta());
    EXPECT_TRUE(RutaBDClima.isEmpty());
    EXPECT_TRUE(AjustesParvel::BDClimaLocate.Lee().isEmpty());
}

TEST_F(BDPrueba, TablasClimaticasALaBaseSeparada)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    Ejecuta({QStringLiteral("INSERT INTO ESTACIONES (CodEstac, DesEstac) VALUES ('E1', 'Uno')"),
             QStringLiteral("INSERT INTO ESTACIONANIO (CodEstac, Anio) VALUES ('E1', 2019)"),
             QStringLiteral("INSERT INTO ESTACIONANIO (CodEstac, Anio) VALUES ('E1', 2020)"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('E1', 2019, 32, 12.5)"),
             QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('E1', 2020, 1, 8)")});
    ModoBDClima = QStringLiteral("Ext");
    ASSERT_EQ(CreaBDClima(Ruta(QStringLiteral("clima.mdb"))), 1);
    // Same station, year and day as a parcel row, but with 99 instead of 8, to tell which of the
    // two survives.
    BDClima.Ejecutar(QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax) VALUES ('E1', 2020, 1, 99)"));
    EXPECT_TRUE(ActualizaBDClima(m_bd));
    EXPECT_EQ(ActClima, QStringLiteral("3.0"));
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ACTCLIMA")), QStringLiteral("3.0"));
    // Rows already there are kept; the others arrive with their day codes.
    EXPECT_EQ(Filas(BDClima, QStringLiteral("SELECT ANIO, DIAJUL, TempMax, DiaJut FROM DATOS ORDER BY ANIO")),
              (QStringList{QStringLiteral("2019|32|12.5|43496"), QStringLiteral("2020|1|99|43830")}));
    // The rows are copied, not moved: the parcel database keeps both.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DATOS")), QStringLiteral("2"));

    // The year copy for exports.
    const QString destino = Ruta(QStringLiteral("export.mdb"));
    ASSERT_TRUE(QFile::copy(CarpetaPrograma::Archivo(QStringLiteral("PvlClima.ejp")), destino));
    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(destino, false), 1);
    // The year filters ESTACIONANIO and DATOS, which lose their 2019 rows; the station itself is
    // copied.
    CopiaTablasClima(m_bd, otra, 2020);
    EXPECT_EQ(Filas(otra, QStringLiteral("SELECT COUNT(*) FROM ESTACIONES")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Filas(otra, QStringLiteral("SELECT Anio FROM ESTACIONANIO")), QStringList{QStringLiteral("2020")});
    EXPECT_EQ(Filas(otra, QStringLiteral("SELECT ANIO FROM DATOS")), QStringList{QStringLiteral("2020")});
    // Only DATOS is emptied, so the count below comes from the second copy alone. No source row
    // has year 1111, yet both arrive: 1111 stands for all years here.
    otra.Ejecutar(QStringLiteral("DELETE FROM DATOS"));
    CopiaTablasClima(m_bd, otra, 1111);
    EXPECT_EQ(Filas(otra, QStringLiteral("SELECT COUNT(*) FROM DATOS")), QStringList{QStringLiteral("2")});
    otra.Cerrar();
}

TEST_F(BDPrueba, ListaDeColumnasClimaticas)
{
    const QString cmn = Ruta(QStringLiteral("cmn.mdb"));
    ASSERT_TRUE(CreaBD(cmn, {QStringLiteral("CREATE TABLE X_CLIMA (CODDATO TEXT(20), Norden SHORT)"),
                             QStringLiteral("INSERT INTO X_CLIMA VALUES ('Pluviom', 3)"),
                             QStringLiteral("INSERT INTO X_CLIMA VALUES ('TempMax', 1)"),
                             QStringLiteral("INSERT INTO X_CLIMA VALUES ('TempMin', 2)")}));
    // With BDCmn not yet opened the list is empty rather than an error.
    EXPECT_EQ(ListaCamposClima(), QString());
    ASSERT_EQ(BDCmn.AbrirGrupo(cmn, false), 1);
    // The rows went in as 3, 1, 2, so this order can only come from Norden.
    EXPECT_EQ(ListaCamposClima(), QStringLiteral("TempMax, TempMin, Pluviom"));
}
