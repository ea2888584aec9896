/*
 * Tests the structure upgrade of a parcel database and the indexes made beside it. A typical test
 * puts a database at an older state, adds rows that a step has to change, runs
 * ActualizaEstructuraBD or CompruebaVersionBD, and reads back the rows and the two fields of
 * 0VERSION, NUEVOCODIGO and ESTADO, that tell how far the upgrade got. Pasos listens to the steps
 * and can interrupt one, and VfsFallos makes disk calls fail, to show that a stopped run is
 * resumed. The last tests read SQLite's query plans to see which index serves a query.
 */
#include "bdprueba.h"

#include "startup/actualizaestructura.h"
#include "startup/compruebaversion.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/listamemoria.h"
#include "model/buscadorparcelas.h"
#include "model/llenalistas.h"
#include "platform/indicesaparte.h"
#include "core/progreso.h"
#include "core/versionbd.h"
#include "model/sqlmodelo.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include "matanza.h"
#include "mensajesmostrados.h"
#include "vfsfallos.h"
#include "volcadotablas.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <stdexcept>
#include <utility>

using namespace Globales;

#include <ostream>

namespace {

// The steps that reached their record in one run.
class Pasos
{
public:
    // Installs a hook that the upgrade calls with the step's name and a change number, -1 standing
    // for the step's record. The hook captures this and is set through a free function, so keep
    // one Pasos alive at a time, and keep it alive during the runs it watches.
    Pasos()
    {
        FijaControlActualizacion([this](const QString &paso, int cambio) {
            // Noted before the throw below and before the record is written, so a step that fails
            // at its record is still in the list.
            if (cambio == -1)
                m_pasos << paso;
            // Stands for a run cut short at this point. The tests call ActualizaEstructuraBD with
            // no try around it, so they count on the exception being handled in there.
            if (paso == m_falla && cambio == m_cambioFalla)
                throw std::runtime_error("interrupción de prueba");
        });
    }
    // An empty function takes the hook away; left in place, it would go on using the destroyed
    // object.
    ~Pasos() { FijaControlActualizacion({}); }
    // The run stops when step paso reaches change cambio (-1: its record).
    void FallaEn(const QString &paso, int cambio)
    {
        m_falla = paso;
        m_cambioFalla = cambio;
    }
    QString Lista() const { return m_pasos.join(QLatin1Char(' ')); }
    void Limpia() { m_pasos.clear(); }

private:
    QStringList m_pasos;
    QString m_falla;
    // Not -1, so until FallaEn is called no step is stopped at its record.
    int m_cambioFalla = -2;
};

const QString kTodosOlivo = QStringLiteral(
    "J 70002 70003 70006 70007 M 70009 70010 70011 70014 70015 70043 70060 70062");

// One start state and what the upgrade must make of it. pasos holds the expected steps in order
// with one space between them, as Lista joins them, and is empty when nothing has to run. An empty
// codigoFinal or estadoFinal also matches a Null field, as the case with two nullptr shows.
struct CasoNivel {
    short cultivo;
    const char *nuevoCodigo;  // nullptr: Null
    const char *estado;       // nullptr: Null
    const char *pasos;
    short resultado;
    const char *codigoFinal;
    const char *estadoFinal;
};

// The case as the test name shows it.
void PrintTo(const CasoNivel &c, std::ostream *os)
{
    *os << c.cultivo << " " << (c.nuevoCodigo ? c.nuevoCodigo : "Null") << " " << (c.estado ? c.estado : "Null");
}


} // namespace

// Joins the database fixture to gtest's parameter, so a row of the table below is a test of its
// own with its own SetUp and TearDown.
class NivelesActualizacion : public BDPrueba, public ::testing::WithParamInterface<CasoNivel>
{
};

// Which steps run from each structure state, the result, and the state left.
TEST_P(NivelesActualizacion, PasosYEstadoFinal)
{
    const CasoNivel c = GetParam();
    PreparaCultivo(c.cultivo);
    // nullptr becomes a null QString, which PreparaBD writes as Null; an empty text stays an empty
    // text in the field.
    PreparaBD(c.nuevoCodigo ? QString::fromLatin1(c.nuevoCodigo) : QString(),
              c.estado ? QString::fromLatin1(c.estado) : QString());
    Pasos pasos;
    EXPECT_EQ(ActualizaEstructuraBD(m_bd, c.cultivo, false), c.resultado);
    EXPECT_EQ(pasos.Lista(), QString::fromLatin1(c.pasos));
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("NUEVOCODIGO")), QString::fromLatin1(c.codigoFinal));
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ESTADO")), QString::fromLatin1(c.estadoFinal));

    // A second run finds nothing to do.
    pasos.Limpia();
    // The result is ActualizacionSinAviso even where the first run returned 11 or 12: a notice
    // belongs to the run that did the steps.
    EXPECT_EQ(ActualizaEstructuraBD(m_bd, c.cultivo, false), ActualizacionSinAviso);
    EXPECT_EQ(pasos.Lista(), QString());
}

// In pasos a letter is a step recorded in NUEVOCODIGO and a number one recorded in ESTADO. The run
// starts after the stored state: 'siJ' with 70005 begins at 70006, and 'siM' with 70007 skips M
// and begins at 70009. With an empty ESTADO the letter decides: crop 12 at 'siK' begins at 70006,
// crop 0 at 'siJ' at 70002. The steps differ by crop, as 70008 for crop 12 and 70015 for crop 2. A
// code past N, one without a letter and Null run nothing and are left as they were.
INSTANTIATE_TEST_SUITE_P(
    Tabla, NivelesActualizacion,
    ::testing::Values(
        CasoNivel{2, "siC", "", "F J 70002 70003 70006 70007 M 70009 70010 70011 70014 70015 70043 70060 70062", 12,
                  "siN", "70062"},
        // Before "J" the stored ESTADO is not read.
        CasoNivel{2, "siI", "70062", "J 70002 70003 70006 70007 M 70009 70010 70011 70014 70015 70043 70060 70062", 12,
                  "siN", "70062"},
        CasoNivel{2, "siJ", "70005", "70006 70007 M 70009 70010 70011 70014 70015 70043 70060 70062", 12, "siN",
                  "70062"},
        CasoNivel{2, "siM", "70007", "70009 70010 70011 70014 70015 70043 70060 70062", 12, "siN", "70062"},
        CasoNivel{2, "siN", "70009", "70010 70011 70014 70015 70043 70060 70062", 12, "siN", "70062"},
        CasoNivel{2, "siN", "70050", "70060 70062", 0, "siN", "70062"},
        CasoNivel{2, "siN", "70062", "", 0, "siN", "70062"},
        CasoNivel{2, "siO", "", "", 0, "siO", ""},
        CasoNivel{2, "si", "", "", 0, "si", ""},
        CasoNivel{2, nullptr, nullptr, "", 0, "", ""},
        CasoNivel{8, "siC", "", "F G J 70002 70003 70006 70007 M 70009 70011 70013 70014 70050 70060 70062", 11,
                  "siN", "70062"},
        CasoNivel{3, "siC", "", "D E F J 70002 70003 70006 70007 M 70009 70011 70012 70014 70060 70062", 11, "siN",
                  "70062"},
        CasoNivel{12, "siC", "", "F J 70001 70002 70003 70004 70006 70007 M 70008 70009 70011 70014 70060 70062", 11,
                  "siN", "70062"},
        CasoNivel{12, "siK", "", "70006 70007 M 70008 70009 70011 70014 70060 70062", 0, "siN", "70062"},
        CasoNivel{0, "siJ", "", "70002 70003 70005 70006 70007 M 70009 70011 70014 70060 70062", 0, "siN", "70062"},
        CasoNivel{11, "siJ", "70004", "70005 70006 70007 M 70009 70011 70014 70060 70062", 0, "siN", "70062"},
        CasoNivel{18, "siN", "70009", "70010 70011 70014 70060 70062", 0, "siN", "70062"}));

// An olive database of an old level, before the enclosure table and the
// climate day codes.
class ActualizacionAntigua : public BDPrueba
{
protected:
    // Builds the whole database anew, so the disk fault tests can call it before each round. The
    // DATOS row is day 32 of 2019, that is 1 February; its DiaJut must come out as 43496, the days
    // from 31/12/1899 to that date.
    void PreparaOlivoAntiguo()
    {
        PreparaCultivo(2);
        // Points to DATO5 of D_PARCELAS, where the parcel below holds '3,5'; the upgrade has to
        // copy that surface to DATO13 of the treatment.
        NoDatoSuperficie = 5;
        PreparaBD(QStringLiteral("siC"), QString(), true);
        // Rows for the data moves. The U sampling must end with DATO1 = 20, DATO12 Null and DATO16
        // = 10; moved twice it would lose the 20 from DATO1, so the step may run once. The F row
        // must stay. The fertiliser must end as 'Foliar' with DATO6 = 200, which agrees with 30 *
        // 100 / 15, the 30 of DATO7 over the 15 of '15-15-15'. The two MEDIAS2 tables are dropped
        // so that the upgrade has to create them.
        Ejecuta({QStringLiteral("UPDATE 0VERSION SET LASTACT = '0.75'"),
                 QStringLiteral("INSERT INTO zRELPARCELAS_SIG2 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, "
                                "PARCELA, RECINTO, SUBRECINTO, VIEJO) VALUES ('23-001-P1', 2019, '23', '001', '001', "
                                "'00012', '00123', '00', 'x')"),
                 QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, "
                                "DATO5) VALUES ('23-001-P1', '23', '001', 'P1', 2019, 'Los Olivos', '3,5')"),
                 QStringLiteral("INSERT INTO D_MUESTREOS (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1, DATO12) VALUES "
                                "('23-001-P1', 2019, 'U', 10, 20)"),
                 QStringLiteral("INSERT INTO D_MUESTREOS (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1, DATO12) VALUES "
                                "('23-001-P1', 2019, 'F', 10, 20)"),
                 QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO2, DATO7, DATO14) VALUES "
                                "('23-001-P1', 2019, 'FERTILI', 'FOLIAR', '30', '15-15-15')"),
                 QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATOCLAVE, DATO1, DATO14) VALUES "
                                "('23-001-P1', 2019, 'TRATFA0', '1', 'Orden 1', '100')"),
                 QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL) VALUES ('E1', 2019, 32)"),
                 QStringLiteral("DROP TABLE B_MEDIAS2"), QStringLiteral("DROP TABLE X_MEDIAS2")});
        // The columns the steps add are missing at this level.
        ASSERT_FALSE(m_bd.ExisteColumna(QStringLiteral("TEMPmezclaMA"), QStringLiteral("MA06")));
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // own checks.
        ASSERT_FALSE(m_bd.ExisteColumna(QStringLiteral("DATOS"), QStringLiteral("DiaJut")));
    }
    // The state every step leaves.
    void CompruebaOlivoActualizado()
    {
        // LASTACT started at '0.75', so the upgrade writes its own value even when that is the
        // lower one.
        EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("LASTACT")), QStringLiteral("0.60"));
        EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("NUEVOCODIGO")), QStringLiteral("siN"));
        EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ESTADO")), QStringLiteral("70062"));
        // The first element spells out std::pair, and the braces after it take their type from it.
        for (const auto &[tabla, columna] : {std::pair{"TEMPmezclaMA", "MA06"}, {"D_OPC", "DATO20"}, {"DATOS", "Fecha"},
                                             {"DATOS", "DiaJut"}, {"zRELPARCELAS_SIG3", "GRUPOCT"},
                                             {"B_MEDIAS2", "MINPARCELAS"}, {"X_MEDIAS2", "CODIGOPT"}})
            EXPECT_TRUE(m_bd.ExisteColumna(QString::fromLatin1(tabla), QString::fromLatin1(columna))) << tabla << "." << columna;

        // Enclosures: copied from the earlier table with the last two characters
        // of RECINTO, stamped with the crop.
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, POLIGONO, PARCELA, RECINTO, GRUPOCT FROM zRELPARCELAS_SIG3")),
                  QStringList{QStringLiteral("23-001-P1|001|00012|23|2")});
        // The column gets the crop number: 2 here, 12 in the cereals test.
        EXPECT_EQ(Valor(QStringLiteral("SELECT CODPARCELA_old FROM D_PARCELAS")), QStringLiteral("2"));
        // Olive samplings of type U moved once; other types untouched.
        EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, DATO1, DATO12, DATO16 FROM D_MUESTREOS ORDER BY TIPOMUESTREO")),
                  (QStringList{QStringLiteral("F|10|20|<Null>"), QStringLiteral("U|20|<Null>|10")}));
        // Fertiliser spelling and dose, treated surface.
        EXPECT_EQ(Valor(QStringLiteral("SELECT DATO2, DATO6 FROM D_OPC WHERE TIPOMUESTREO = 'FERTILI'")),
                  QStringLiteral("Foliar|200"));
        EXPECT_EQ(Valor(QStringLiteral("SELECT DATO13 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0'")), QStringLiteral("3,5"));
        // Climate day codes.
        EXPECT_EQ(Valor(QStringLiteral("SELECT DiaJut, Year(Fecha), Month(Fecha), Day(Fecha) FROM DATOS")),
                  QStringLiteral("43496|2019|2|1"));
    }
};

// The enclosure table of a database from before it, the shapes added by the
// steps and the data moved, from the oldest letter to the current level.
TEST_F(ActualizacionAntigua, ActualizacionOlivoDesdeNivelAntiguo)
{
    PreparaOlivoAntiguo();
    EXPECT_EQ(ActualizaEstructuraBD(m_bd, 2, false), ActualizacionAvisoMadurez);
    CompruebaOlivoActualizado();
}

// A disk fault at any call of the upgrade: it ends and says nothing, or it
// stops, tells the user and leaves each step done with its record, so the
// next run finishes it to the same state.
TEST_F(ActualizacionAntigua, FalloDeDiscoSeDiceYSeReanuda)
{
    short r = 0;
    int detenidas = 0;
    // RecorreFallos gets three functions: the first rebuilds the old database, the second is the
    // run that meets the fault, and the third checks the outcome for the faulted call n. The
    // result of the run passes from the second to the third through r, which both capture by
    // reference.
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            CierraSiAbierta(m_bd);
            PreparaOlivoAntiguo();
            // Drops the messages of the preparation and of the round before, so the count below
            // belongs to this run alone.
            Mensajes::LimpiaGuion();
        },
        [&] { r = ActualizaEstructuraBD(m_bd, 2, false); },
        [&](int n) {
            SCOPED_TRACE(n);
            // Takes the texts and leaves none behind, which is why the same call after the resumed
            // run can expect an empty list.
            const QStringList dichos = TomaTextosMostrados();
            if (r == ActualizacionDetenida) {
                ++detenidas;
                ASSERT_EQ(dichos.size(), 1);
                EXPECT_TRUE(dichos[0].startsWith("No se ha podido terminar la actualización de la base de datos"))
                    << qPrintable(dichos[0]);
                EXPECT_TRUE(dichos[0].contains("disco")) << qPrintable(dichos[0]);
                // The file must be sound before the next run touches it, otherwise a good final
                // state could hide damage done by the stop.
                EXPECT_EQ(Integridad(m_bd), QStringLiteral("ok"));
                // Resumes on the same database, now without a fault. The result may be any but the
                // stopped one, since the notice depends on the steps that were left.
                EXPECT_NE(ActualizaEstructuraBD(m_bd, 2, false), ActualizacionDetenida);
                EXPECT_TRUE(TomaTextosMostrados().isEmpty());
            } else {
                EXPECT_TRUE(dichos.isEmpty()) << qPrintable(dichos.join('\n'));
            }
            // Checked on both paths: a run that did not stop must have done all its work, and a
            // stopped one must reach the same state after resuming.
            CompruebaOlivoActualizado();
        });
    // Keeps the test from passing idly: there must be a good number of disk calls, and at least
    // one fault must have stopped the upgrade.
    EXPECT_GT(llamadas, 20);
    EXPECT_GT(detenidas, 0);
}

// The working window's start-up check over an older database: the upgrade,
// the indexes made on every start and the clean-up. A disk fault at any of
// their calls stops the start and is told, or the check ends as it ends
// unfaulted; a start after a stopped one leaves the database as an unfaulted
// start does.
TEST_F(ActualizacionAntigua, ArranqueConFalloDeDiscoSeDiceYSeReanuda)
{
    // Runs before the reference start and before each faulted one. The three version globals are
    // set again here as well, so that rounds begin alike whatever the check did to them.
    const auto prepara = [&] {
        CierraSiAbierta(m_bd);
        PreparaOlivoAntiguo();
        // Rows for the clean-up. The treatment with key '2' has no DATO1 and no day, and must be
        // gone after the check.
        Ejecuta({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATOCLAVE) VALUES "
                                "('23-001-P1', 2019, 'TRATFA0', '2')"),
                 QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO) VALUES ('-')")});
        VersionBDAux = QStringLiteral("7.0");
        UltActBD = QStringLiteral("0.75");
        NumUltActBD = 0.75f;
        Mensajes::LimpiaGuion();
    };
    // Contents of the tables followed by the index names, as one list, so a single comparison
    // covers data and indexes. The names are sorted because a resumed start may create the indexes
    // in another order.
    const auto estado = [&] {
        return VolcadoTablas(m_bd, m_bd.Tablas())
            + Filas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
    };
    // A start without faults gives the reference. The two checks after it, on the D_OPC_TipoDia
    // index and the removed treatment, prove that indexes and clean-up did run, so the later
    // comparisons mean something.
    prepara();
    ASSERT_EQ(CompruebaVersionBD(m_bd), VersionAvisoMadurez);
    ASSERT_TRUE(TomaTextosMostrados().isEmpty());
    const QStringList completo = estado();
    ASSERT_TRUE(completo.contains(QStringLiteral("D_OPC_TipoDia")));
    ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE DATOCLAVE = '2'")), QStringLiteral("0"));

    short r = 0;
    QSet<QString> donde;
    const int llamadas = VfsFallos::RecorreFallos(prepara, [&] { r = CompruebaVersionBD(m_bd); }, [&](int n) {
        SCOPED_TRACE(n);
        const QStringList dichos = TomaTextosMostrados();
        if (r == VersionNoUsable) {
            ASSERT_EQ(dichos.size(), 1);
            EXPECT_TRUE(dichos[0].startsWith("No se ha podido terminar la actualización de la base de datos"))
                << qPrintable(dichos[0]);
            EXPECT_TRUE(dichos[0].contains("disco")) << qPrintable(dichos[0]);
            // Cuts out of the message the first word after the bracket: '(paso 70010: ...' gives
            // 'paso'. The set collects in which parts of the start the faults landed.
            donde << dichos[0].section(QLatin1Char('('), 1).section(QLatin1Char(':'), 0, 0).section(QLatin1Char(' '), 0, 0);
            EXPECT_EQ(Integridad(m_bd), QStringLiteral("ok"));
            // The next start, on the same database and without a fault, has to finish the work and
            // say nothing.
            EXPECT_NE(CompruebaVersionBD(m_bd), VersionNoUsable);
            EXPECT_TRUE(TomaTextosMostrados().isEmpty());
        } else {
            EXPECT_EQ(r, VersionAvisoMadurez);
            EXPECT_TRUE(dichos.isEmpty()) << qPrintable(dichos.join('\n'));
        }
        // Holds for both paths, whether the start went through or was stopped and repeated.
        EXPECT_EQ(estado(), completo);
    }, 30);
    // Stopped in the steps and in the indexes.
    EXPECT_TRUE(donde.contains(QStringLiteral("paso")) && donde.contains(QStringLiteral("índices")))
        << qPrintable(QStringList(donde.begin(), donde.end()).join(' ')) << " de " << llamadas;
}

TEST_F(BDPrueba, ActualizacionCerealesSiembrasYListas)
{
    PreparaCultivo(12);
    PreparaBD(QStringLiteral("siC"), QString());
    // The first sowing has the same text in DATO4 and DATO9 apart from capitals and outer spaces,
    // and a variety in DATO11. The second has two different texts and no variety. The checks below
    // need both kinds.
    Ejecuta({QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO1) VALUES ('41-001-1', 2020, 'Cortijo')"),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                            "DIAJES, TIPOMUESTREO, DATO4, DATO9, DATO11) VALUES ('41-001-1', '41', '001', '1', 2020, "
                            "2020, 300, 2020300, 'SIEMBRA', 'Simiente R1', ' simiente r1 ', 'Amilcar')"),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, ANIO, DIAJUL, TIPOMUESTREO, DATO4, DATO9) VALUES "
                            "('41-001-1', 2020, 2020, 301, 'SIEMBRA', 'Abono', 'Semilla certificada')")});
    EXPECT_EQ(ActualizaEstructuraBD(m_bd, 12, false), ActualizacionNovedades);
    EXPECT_TRUE(m_bd.ExisteColumna(QStringLiteral("D_PARCELAS"), QStringLiteral("DATO44")));
    // PreparaBD dropped DATO44 for crop 12 at letter C, so both the column and its value 'Trigo
    // Duro' come from the upgrade.
    EXPECT_EQ(Valor(QStringLiteral("SELECT DATO44, CODPARCELA_old FROM D_PARCELAS")), QStringLiteral("Trigo Duro|12"));
    // DATO9 is folded into DATO4 and becomes Null. For day 300 the two texts count as equal and
    // 'Simiente R1' stays alone; for day 301 they differ and are joined with ' / '.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL, DATO4, DATO9 FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBRA' ORDER BY "
                                   "DIAJUL")),
              (QStringList{QStringLiteral("300|Simiente R1|<Null>"),
                           QStringLiteral("301|Abono / Semilla certificada|<Null>")}));
    // A sowing with DATO11 gets a SIEMBR2 copy that holds the variety in DATO2. Day 301 has none,
    // so one row is expected and not two.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DIAJUL, DATO2, CODPARCELA_old FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBR2'")),
              QStringList{QStringLiteral("300|Amilcar|12")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Z_DATOS_OPC WHERE TIPOOPC = 'TRATFP1' AND CODDATO = 9 AND "
                                   "DESCDATO = 'Calamobius'")),
              QStringLiteral("1"));
}

TEST_F(BDPrueba, ActualizacionRenombresDeAlgodonArrozYRemolacha)
{
    // Three crops in turn, since the steps that run depend on the crop. Both preparations are
    // repeated so that one crop's rows do not reach the next.
    PreparaCultivo(0);
    PreparaBD(QStringLiteral("siJ"), QString());
    Ejecuta({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1) VALUES ('a', 2020, 'SIEMBRA', "
                            "'VICKY')"),
             QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO21) VALUES ('a', 2020, 'AFRICA')")});
    ActualizaEstructuraBD(m_bd, 0, false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DATO1 FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBRA'")), QStringLiteral("VIKY"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT DATO21 FROM D_PARCELAS")), QStringLiteral("APHRICA"));

    PreparaCultivo(3);
    PreparaBD(QStringLiteral("siC"), QString());
    // The stored text has the right code with another ending; the step replaces the whole text.
    // The TRATFP4 options are deleted so that number 9 can come from the upgrade alone.
    Ejecuta({QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, DATO43) VALUES ('a', 2020, 'CA/AR/01 antigua')"),
             QStringLiteral("DELETE FROM Z_DATOS_OPC WHERE TIPOOPC = 'TRATFP4'")});
    ActualizaEstructuraBD(m_bd, 3, false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DATO43 FROM D_PARCELAS")), QStringLiteral("CA/AR/01 JANDA NORTE"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCDATO FROM Z_DATOS_OPC WHERE TIPOOPC = 'TRATFP4' AND CODDATO = 9")),
              QStringLiteral("Arroz salvaje"));

    PreparaCultivo(8);
    // From 70015 crop 8 has just 70050, 70060 and 70062 left, so the change from ACLAREO to
    // ACLAREP is made in one of these.
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70015"));
    Ejecuta({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO) VALUES ('a', 2020, 'ACLAREO')")});
    ActualizaEstructuraBD(m_bd, 8, false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIPOMUESTREO FROM D_OPC")), QStringLiteral("ACLAREP"));
}

// A step interrupted half-way is undone and not recorded; the next run
// resumes with it and applies every step once.
TEST_F(BDPrueba, ReanudaTrasUnPasoInterrumpido)
{
    // paso and cambio go to FallaEn. The two TrasFallo texts are the state read after the
    // interruption, which must be that of the last finished step, and pasosAlReanudar must begin
    // with the interrupted step itself.
    struct Caso {
        short cultivo;
        const char *paso;
        int cambio;
        const char *estadoTrasFallo;
        const char *codigoTrasFallo;
        const char *pasosAlReanudar;
    };
    const Caso casos[] = {
        // The olive move of the U samplings: after its change, before its record.
        {2, "70015", -1, "70014", "siN", "70015 70043 70060 70062"},
        // The sowing copies of cereals: between the changes of the next step.
        {12, "70004", 1, "70003", "siJ", "70004 70006 70007 M 70008 70009 70011 70014 70060 70062"},
        // A letter step before the version news.
        {12, "J", -1, "70062", "siF", "J 70001 70002 70003 70004 70006 70007 M 70008 70009 70011 70014 70060 70062"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.paso);
        PreparaCultivo(c.cultivo);
        // ESTADO starts at its last value and the numbered steps still run, because below J it is
        // not read. The case stopped at J therefore reads back '70062' untouched, with 'siF' from
        // the letter step before it.
        PreparaBD(QStringLiteral("siC"), QStringLiteral("70062"));
        Ejecuta({QStringLiteral("INSERT INTO D_MUESTREOS (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1, DATO12) VALUES "
                                "('p', 2019, 'U', 10, 20)"),
                 QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, ANIO, DIAJUL, TIPOMUESTREO, DATO11) VALUES "
                                "('p', 2020, 2020, 300, 'SIEMBRA', 'Amilcar')")});
        {
            // The block ends this object before the next Pasos is made. Otherwise its destructor
            // would run later and take away the hook of the second, and the resumed run would meet
            // the same interruption settings.
            Pasos pasos;
            pasos.FallaEn(QString::fromLatin1(c.paso), c.cambio);
            ActualizaEstructuraBD(m_bd, c.cultivo, false);
        }
        EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ESTADO")), QString::fromLatin1(c.estadoTrasFallo));
        EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("NUEVOCODIGO")), QString::fromLatin1(c.codigoTrasFallo));
        if (c.cultivo == 2) {  // the interrupted move left nothing behind
            EXPECT_EQ(Valor(QStringLiteral("SELECT DATO1, DATO12, DATO16 FROM D_MUESTREOS")), QStringLiteral("10|20|<Null>"));
        }

        Pasos pasos;
        ActualizaEstructuraBD(m_bd, c.cultivo, false);
        EXPECT_EQ(pasos.Lista(), QString::fromLatin1(c.pasosAlReanudar));
        EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ESTADO")), QStringLiteral("70062"));
        if (c.cultivo == 2) {
            EXPECT_EQ(Valor(QStringLiteral("SELECT DATO1, DATO12, DATO16 FROM D_MUESTREOS")), QStringLiteral("20|<Null>|10"));
        } else {
            // One copy and not two: the sowing step was interrupted or run again, yet its rows
            // were added once.
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE TIPOMUESTREO = 'SIEMBR2'")),
                      QStringLiteral("1"));
        }
    }
}

// A step whose record cannot be written is undone, and the run stops there.
TEST_F(BDPrueba, RegistroNoEscribibleDetieneLaActualizacion)
{
    PreparaCultivo(2);
    // At 70009 the next step for crop 2 is 70010, the one that has to fail below.
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70009"));
    Ejecuta({QStringLiteral("INSERT INTO D_MUESTREOS (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DATO1, DATO12) VALUES ('p', "
                            "2019, 'U', 10, 20)")});
    // Counted before the run and compared after it, to see that the stopped step leaves no option
    // behind.
    const QString cubiertas = Valor(QStringLiteral("SELECT COUNT(*) FROM Z_DATOS_OPC WHERE TIPOOPC = 'CUBIERI'"));
    // The trigger refuses updates of 0VERSION alone, so a step can do its changes and then fails
    // on its record. It is created after PreparaBD, which has to update that same table itself.
    ASSERT_EQ(sqlite3_exec(m_bd.Handle(),
                           "CREATE TRIGGER solo_lectura BEFORE UPDATE ON \"0VERSION\" BEGIN SELECT RAISE(ABORT, "
                           "'solo lectura'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Pasos pasos;
    Mensajes::LimpiaGuion();
    EXPECT_EQ(ActualizaEstructuraBD(m_bd, 2, false), ActualizacionDetenida);
    const QStringList dichos = TomaTextosMostrados();
    ASSERT_EQ(dichos.size(), 1);
    EXPECT_TRUE(dichos[0].startsWith("No se ha podido terminar la actualización de la base de datos"));
    EXPECT_TRUE(dichos[0].contains("paso 70010")) << qPrintable(dichos[0]);
    // The hook is told before the record is written, so 70010 is listed although ESTADO stays at
    // 70009. That 70011 is missing shows that the run ended there.
    EXPECT_EQ(pasos.Lista(), QStringLiteral("70010"));
    EXPECT_EQ(LeeCampoVersion(m_bd, QStringLiteral("ESTADO")), QStringLiteral("70009"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Z_DATOS_OPC WHERE TIPOOPC = 'CUBIERI'")), cubiertas);
    // The U sampling is moved in step 70015, which this run does not reach.
    EXPECT_EQ(Valor(QStringLiteral("SELECT DATO1, DATO16 FROM D_MUESTREOS")), QStringLiteral("10|<Null>"));
}

// The intro window's notice runs only from the working window's start-up.
TEST_F(BDPrueba, AvisoActualizandoSoloDesdeLaVentana)
{
    PreparaCultivo(2);
    int avisos = 0;
    // The function holds a reference to a local variable, so it has to be taken away again at the
    // end of the test.
    FijaAvisoActualizando([&] { ++avisos; });
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70050"));
    ActualizaEstructuraBD(m_bd, 2, false);
    EXPECT_EQ(avisos, 0);
    // The first run finished the upgrade, so the database is made again; without steps left to
    // run, the second call would have nothing to announce.
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70050"));
    ActualizaEstructuraBD(m_bd, 2, true);
    // Once for the run, although two steps, 70060 and 70062, were pending.
    EXPECT_EQ(avisos, 1);
    FijaAvisoActualizando({});
}

// A database made before yes/no columns had their default: the upgrade reads
// Null as False and any other non-zero value as True, and from then on a row
// added without the column holds False.
TEST_F(BDPrueba, ColumnasSiNoSinNulosTrasLaActualizacion)
{
    PreparaCultivo(2);
    // At 70062 no step is left for crop 2, so the change of the yes/no columns has to work apart
    // from the recorded steps.
    const QString ruta = PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    // With the default set to Null, rows 'a' and 'b' get no value for MARCA, as in the older
    // databases. Row 'c' has a plain False that must stay as it is.
    Ejecuta({QStringLiteral("ALTER TABLE D_PARCELAS ALTER COLUMN MARCA YESNO DEFAULT Null"),
             QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO) VALUES ('a', 2020)"),
             QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO) VALUES ('b', 2020)"),
             QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO, MARCA) VALUES ('c', 2020, False)")});
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
    // A connection opened straight through SQLite does not know the program's collation, and a
    // statement that needs it would fail, so it is registered first.
    JetFunciones::RegistraColacion(db);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE D_PARCELAS SET MARCA = 1 WHERE CODIGOPT = 'b'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Confirms the three start values, Null, 1 and 0, before the upgrade.
    ASSERT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, MARCA FROM D_PARCELAS ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("a|<Null>"), QStringLiteral("b|1"), QStringLiteral("c|0")}));

    ActualizaEstructuraBD(m_bd, 2, false);

    Ejecuta({QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, ANIO) VALUES ('d', 2020)")});
    // Null becomes 0 and 1 becomes -1, the value Jet uses for True, so the query for True below
    // finds 'b'. Row 'd', added afterwards without the column, shows the new default.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, MARCA FROM D_PARCELAS ORDER BY CODIGOPT")),
              (QStringList{QStringLiteral("a|0"), QStringLiteral("b|-1"), QStringLiteral("c|0"), QStringLiteral("d|0")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT FROM D_PARCELAS WHERE MARCA = True")), QStringList{QStringLiteral("b")});
}

TEST_F(BDPrueba, TablaDeRecintosSIG3ExisteSiTieneFilas)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    const QString fila = QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, "
                                        "PARCELA, RECINTO, SUBRECINTO) VALUES ('23-001-P1', %1, '23', '001', '001', "
                                        "'00012', '00123', '00')");
    // The test goes through three states: empty, with rows and without the table. An empty table
    // must answer false just like a missing one.
    Ejecuta({QStringLiteral("DELETE FROM zRELPARCELAS_SIG3")});
    EXPECT_FALSE(ExisteTablaSIG3(m_bd)) << "vacía";
    Ejecuta({fila.arg(2019), fila.arg(2020)});
    EXPECT_TRUE(ExisteTablaSIG3(m_bd)) << "con filas";
    Ejecuta({QStringLiteral("DROP TABLE zRELPARCELAS_SIG3")});
    EXPECT_FALSE(ExisteTablaSIG3(m_bd)) << "sin tabla";
}

// The plan SQLite picks for a query on the file, as one text.
QString Plan(BDatos &bd, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    QString r;
    // A statement that cannot be prepared gives a text with no index name in it, so the checks
    // that look for one fail.
    if (sqlite3_prepare_v2(bd.Handle(), (QByteArray("EXPLAIN QUERY PLAN ") + sql).constData(), -1, &st, nullptr) != SQLITE_OK)
        return QStringLiteral("error");
    // Column 3 of the plan's rows holds the readable detail; a join gives several rows, which are
    // joined with a semicolon.
    while (sqlite3_step(st) == SQLITE_ROW)
        r += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) + QLatin1Char(';');
    sqlite3_finalize(st);
    return r;
}

// The records of a type by day and in a campaign, the samplings of a type
// in a campaign, the notebook's parcels, a holder's and the places of a
// campaign are read through indexes made once at the start; a second start
// writes nothing.
TEST_F(BDPrueba, IndicesDeConsultaUnaVez)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    // These two globals choose the columns to index, and the numbers show up in the names
    // D_PARCELAS_Cuaderno40 and D_PARCELAS_Titular2. They must be set before IndexaTiposOperacion,
    // and are put back at the end because they outlive the test.
    NoDatoCuaderno = 40;
    CamposAgenda[3][1] = QStringLiteral("DATO2");
    IndexaTiposOperacion(m_bd);
    EXPECT_TRUE(Plan(m_bd, "SELECT DIAJES FROM D_OPC WHERE TIPOMUESTREO = 'TRATFP1' AND DIAJES >= 2024001 "
                           "AND DIAJES <= 2024007").contains("D_OPC_TipoDia"));
    EXPECT_TRUE(Plan(m_bd, "SELECT * FROM D_PARCELAS WHERE DATO40 = 'C1' AND ANIO = 2024").contains("D_PARCELAS_Cuaderno40"));
    // The campaign of a parcel join reaches the records' index.
    EXPECT_TRUE(Plan(m_bd, "SELECT DISTINCT D_OPC.DATO9 FROM D_PARCELAS INNER JOIN D_OPC ON D_PARCELAS.CODPROVINCIA = "
                           "D_OPC.CODPROVINCIA AND D_PARCELAS.CODTERMINO = D_OPC.CODTERMINO AND D_PARCELAS.CODPARCELA = "
                           "D_OPC.CODPARCELA AND D_PARCELAS.ANIO = D_OPC.\"CAMPAÑA\" WHERE D_PARCELAS.ANIO = 2024 "
                           "AND D_OPC.TIPOMUESTREO = 'TRATFP1'")
                    .contains("D_OPC_TipoCampania"));
    EXPECT_TRUE(Plan(m_bd, "SELECT DIAOR2 FROM D_MUESTREOS WHERE TIPOMUESTREO = 'P' AND \"CAMPAÑA\" = 2024")
                    .contains("D_MUESTREOS_TipoCampania"));
    // The places of a campaign and the campaigns come from the index alone.
    EXPECT_TRUE(Plan(m_bd, "SELECT DISTINCT CODPROVINCIA, CODTERMINO, CODIGOPT FROM D_PARCELAS WHERE ANIO = 2024")
                    .contains("COVERING INDEX D_PARCELAS_CampaniaLugar"));
    // COVERING in the plan means that SQLite answers from the index without reading the table, so
    // a further column in such a query would lose this.
    EXPECT_TRUE(Plan(m_bd, "SELECT DISTINCT ANIO FROM D_PARCELAS WHERE CODPROVINCIA Is Not Null ORDER BY ANIO")
                    .contains("COVERING INDEX D_PARCELAS_CampaniaLugar"));
    // The plan must use both parts of the index: equality on ANIO and then a range on CODIGOPT.
    // The range from '23-002' up to but not including '23-003' takes the codes that begin with
    // '23-002'.
    EXPECT_TRUE(Plan(m_bd, "SELECT DATO1 FROM D_PARCELAS WHERE ANIO = 2024 AND CODIGOPT >= '23-002' "
                           "AND CODIGOPT < '23-003'")
                    .contains("D_PARCELAS_CampaniaLugar (ANIO=? AND CODIGOPT>? AND CODIGOPT<?)"));
    EXPECT_TRUE(Plan(m_bd, "SELECT * FROM D_PARCELAS WHERE DATO2 = 'Ana' AND ANIO = 2024").contains("D_PARCELAS_Titular2"));
    sqlite3_stmt *st = nullptr;
    // SQLite raises schema_version with each change of the schema, so an equal number before and
    // after means that no index was created or dropped.
    auto versionEsquema = [&] {
        sqlite3_prepare_v2(m_bd.Handle(), "PRAGMA schema_version", -1, &st, nullptr);
        sqlite3_step(st);
        const int v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    const int antes = versionEsquema();
    IndexaTiposOperacion(m_bd);
    EXPECT_EQ(versionEsquema(), antes);
    NoDatoCuaderno = 0;
    CamposAgenda[3][1].clear();
}

// The indexes a start leaves for behind the window: the search of the
// parcels by an active ingredient, its list of values and the marking of the
// group find the same before and after they are made, and then read through
// the index of the ingredient.
TEST_F(BDPrueba, IndicesDeDespuesLosLeeLaBusqueda)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    // In alphabetical order, as it is compared with a sorted list further down.
    const QStringList deDespues{"D_MUESTREOS_TipoCampania", "D_OPC_TipoCampania", "D_OPC_TipoDATO4", "D_OPC_TipoDia"};
    // Dropped so that the first search runs without them, whatever the copied database brought
    // along.
    for (const QString &i : deDespues)
        sqlite3_exec(m_bd.Handle(), ("DROP INDEX IF EXISTS \"" + i + '"').toUtf8().constData(), nullptr, nullptr, nullptr);
    QStringList sql;
    for (const char *p : {"1", "2", "3"})
        sql << QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) "
                              "VALUES ('23-001-%1', '23', '001', '%1', 2024, 'P%1')")
                   .arg(QLatin1String(p));
    // Parcel 1 also exists in campaign 2023, which makes the search over all campaigns differ from
    // that of 2024.
    sql << QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) "
                          "VALUES ('23-001-1', '23', '001', '1', 2023, 'P1')");
    // Parcel 4 is not a parcel of the database: its ingredient is no value.
    const char *const registros[][3] = {{"1", "Spinosad", "2024"}, {"1", "Spinosad", "2023"}, {"2", "Cobre", "2024"},
                                        {"3", "spinosad", "2024"}, {"3", nullptr, "2024"},    {"4", "Azufre", "2024"}};
    // The days start at 101 and so have three digits, because DIAJES is made by writing year and
    // day one after the other: 2024 and 101 give 2024101.
    int dia = 100;
    for (const auto &r : registros)
        sql << QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                              "DIAJES, TIPOMUESTREO, DATO1, DATOCLAVE, DATO4) VALUES ('23-001-%1', '23', '001', '%1', %3, "
                              "%3, %4, %3%4, 'TRATFP1', 'Producto', '1', %2)")
                   .arg(QLatin1String(r[0]), r[1] ? QStringLiteral("'%1'").arg(QLatin1String(r[1])) : QStringLiteral("Null"),
                        QLatin1String(r[2]))
                   .arg(++dia);
    Ejecuta(sql);

    // One round of the three reads: the search by ingredient, the marking of what it found and the
    // list of values, first with year 0 for all campaigns and then for 2024. The ingredient is
    // given in capitals, while the records hold 'Spinosad' and 'spinosad'. The result is plain
    // text, so that rounds with and without the indexes can be compared.
    const auto busca = [&] {
        QStringList r;
        BuscadorParcelas b;
        b.Pestana = 2;
        b.TipoOPC = QStringLiteral("TRATFP1");
        b.Listo = true;
        b.BD = &m_bd;
        QList<FilaVista> filas;
        for (short anio : {short(0), short(2024)}) {
            b.BuscaParcelas(m_bd, filas, QStringLiteral("DATO4"), QStringLiteral("SPINOSAD"), anio);
            for (const FilaVista &f : filas)
                r << f.textos.value(0) + QLatin1Char('/') + f.textos.value(3);
            // The count falls from 3 to 2 in the second turn, so a new marking has to clear the
            // marks of the one before.
            b.MarcaGrupo();
            r << QStringLiteral("marcadas ")
                    + Valor(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE MARCA = True"));
            ListaMemoria valores;
            LlenaComboValoresDatoOPC(m_bd, QStringLiteral("Busca"), valores, QStringLiteral("TRATFP1"),
                                     QStringLiteral("DATO4"), QString(), QString(), anio, 3, QString(), QString(), 0, 0);
            QStringList v;
            for (int i = 0; i < valores.ListCount(); ++i)
                v << valores.List(i).toLower();
            // Lower case and sorting make the list independent of which spelling of the ingredient
            // comes first.
            v.sort();
            r << v.join(QLatin1Char(','));
        }
        return r;
    };
    // The parcels listed by their code.
    const short modo = std::exchange(ModoListadoParcelas, short(4));
    // Without a year, parcel 1 matches in 2023 and 2024 and parcel 3 in 2024, three marks in all;
    // with 2024 two are left. The values are the same both times: the Null record adds none, and
    // 'Azufre' belongs to parcel 4, which is not in D_PARCELAS.
    const QStringList esperado{"1/2023", "1/2024", "3/2024", "marcadas 3", "cobre,spinosad",
                               "1/2024", "3/2024", "marcadas 2", "cobre,spinosad"};
    EXPECT_EQ(busca(), esperado);

    // Given a list, CreaIndicesPrograma puts into it the indexes that can wait instead of making
    // them. The checks below confirm both halves: the four names are in the list and not yet in
    // the database.
    std::vector<IndiceAparte> despues;
    CreaIndicesPrograma(m_bd, SinProgreso(), &despues);
    QStringList nombres;
    for (const IndiceAparte &i : despues)
        nombres << i.nombre;
    nombres.sort();
    EXPECT_EQ(nombres, deDespues);
    for (const QString &i : deDespues)
        EXPECT_FALSE(ExisteIndice(m_bd, i)) << i.toStdString();
    ASSERT_TRUE(IndexaAparte(m_bd, despues));
    QElapsedTimer t;
    t.start();
    // Waits for the background work while handling events, for 20 seconds at most, so that work
    // that does not end fails the check below instead of blocking the test run.
    while (!IndexadoAparte(m_bd) && t.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    ASSERT_TRUE(IndexadoAparte(m_bd));
    for (const QString &i : deDespues)
        EXPECT_TRUE(ExisteIndice(m_bd, i)) << i.toStdString();

    // The statements of the search, read back as the engine ran them.
    QStringList corridas;
    // SQLite calls the function with each statement as it starts. A lambda that captures nothing
    // can serve as a C callback, so the list travels through the context pointer and is cast back
    // inside.
    sqlite3_trace_v2(
        m_bd.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *dato, void *, void *x) {
            static_cast<QStringList *>(dato)->append(QString::fromUtf8(static_cast<const char *>(x)));
            return 0;
        },
        &corridas);
    EXPECT_EQ(busca(), esperado);
    // Tracing must end before the loop below: Plan runs statements on this same connection, and
    // they would be added to corridas while it is being walked through.
    sqlite3_trace_v2(m_bd.Handle(), 0, nullptr, nullptr);
    int porIndice = 0;
    // Only the statements that name both the type and the ingredient column count. They are
    // planned again, exactly as the search wrote them, to see that they use the index.
    for (const QString &c : std::as_const(corridas))
        if (c.contains(QLatin1String("TIPOMUESTREO")) && c.contains(QLatin1String("DATO4"))
            && Plan(m_bd, c.toUtf8().constData()).contains(QLatin1String("D_OPC_TipoDATO4")))
            ++porIndice;
    // The two searches, their two markings and the two value lists.
    EXPECT_GE(porIndice, 6);
    // Puts the global listing mode back for the tests that follow.
    ModoListadoParcelas = modo;
}

// A database of an older version, with the index of the records by type
// alone and none of the others: every missing index is made with its
// progress told, the one by type alone is dropped, and the planner's
// statistics are gathered once; a second start makes nothing.
TEST_F(BDPrueba, IndicesQueFaltanConProgresoYEstadisticas)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    NoDatoCuaderno = 40;
    CamposAgenda[3][1] = QStringLiteral("DATO2");
    // In alphabetical order, to compare with the sorted result of indicesOPC. The endings 40 and 2
    // come from the two globals set above.
    const QStringList hechos{"D_ANALISIS_Registro",       "D_MUESTREOS_Registro",   "D_MUESTREOS_TipoCampania",
                             "D_OPC_TipoCampania",        "D_OPC_TipoDATO4",        "D_OPC_TipoDia",
                             "D_OPC_TratamientosIncompletos",
                             "D_PARCELAS_CampaniaLugar", "D_PARCELAS_Cuaderno40", "D_PARCELAS_Titular2"};
    // Those of the program's indexes the database holds.
    const auto indicesOPC = [&] {
        QStringList r;
        for (const QString &i : hechos + QStringList{QStringLiteral("D_OPC_TipoMuestreo")})
            if (ExisteIndice(m_bd, i))
                r << i;
        r.sort();
        return r;
    };
    for (const QString &i : hechos)
        sqlite3_exec(m_bd.Handle(), (QStringLiteral("DROP INDEX IF EXISTS \"") + i + QLatin1Char('"')).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
    // The index is created as TipoMuestreo but looked up as D_OPC_TipoMuestreo, since BDatos puts
    // the table's name in front; the check below relies on it.
    m_bd.Ejecutar(QStringLiteral("CREATE INDEX TipoMuestreo ON D_OPC (TIPOMUESTREO)"));
    ASSERT_EQ(indicesOPC(), QStringList{QStringLiteral("D_OPC_TipoMuestreo")});
    // Three records, so that D_OPC is not empty when the statistics are gathered and its indexes
    // have something to be counted.
    for (int dia = 1; dia <= 3; ++dia)
        m_bd.Ejecutar(QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, TIPOMUESTREO, DIAJES, DATO1, DATOCLAVE) "
                                     "VALUES ('23-001-1', 2024, 'RIEGO', %1, 'Goteo', '%1')")
                          .arg(2024000 + dia));

    // Keeps the pairs of done and total in the order they are told, to compare the whole sequence.
    struct Avances : Progreso {
        QList<QPair<qint64, qint64>> dichos;
        bool Avanza(qint64 hecho, qint64 total) override
        {
            dichos.append({hecho, total});
            return true;
        }
    } avance;
    // Called without a list for later, so all ten indexes are made within this call, including
    // those that the test above left waiting.
    CreaIndicesPrograma(m_bd, avance);
    EXPECT_EQ(indicesOPC(), hechos);
    // Ten indexes give eleven pairs, from (0, 10) to (10, 10): one at the start and one after each
    // index. Dropping the index by type is not counted as a step.
    QList<QPair<qint64, qint64>> esperados;
    for (qint64 n = 0; n <= hechos.size(); ++n)
        esperados.append({n, qint64(hechos.size())});
    EXPECT_EQ(avance.dichos, esperados);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")),
              QStringLiteral("1"));
    // sqlite_stat1 is the table that SQLite's ANALYZE fills; a row for this index shows that the
    // statistics were taken once the index existed.
    EXPECT_NE(Valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx = 'D_OPC_TipoCampania'")),
              QStringLiteral("0"));
    // The reads by type go through the index by type and campaign.
    EXPECT_TRUE(Plan(m_bd, "SELECT DISTINCT D_OPC.CODPARCELA FROM D_OPC INDEXED BY D_OPC_TipoCampania "
                           "WHERE D_OPC.TIPOMUESTREO = 'TRATFP1'")
                    .contains("D_OPC_TipoCampania (TIPOMUESTREO=?)"));

    // Emptied so that what is told from here on belongs to the second start alone.
    avance.dichos.clear();
    const QString version = Valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1"));
    CreaIndicesPrograma(m_bd, avance);
    EXPECT_TRUE(avance.dichos.isEmpty());
    EXPECT_EQ(indicesOPC(), hechos);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1")), version);

    // A database that has every index and the one by type alone: that one
    // is dropped, nothing is built and the statistics stay.
    m_bd.Ejecutar(QStringLiteral("CREATE INDEX TipoMuestreo ON D_OPC (TIPOMUESTREO)"));
    ASSERT_TRUE(ExisteIndice(m_bd, QStringLiteral("D_OPC_TipoMuestreo")));
    CreaIndicesPrograma(m_bd, avance);
    // Dropping an index by itself tells no progress, so the list is still empty.
    EXPECT_TRUE(avance.dichos.isEmpty());
    EXPECT_EQ(indicesOPC(), hechos);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx = 'D_OPC_TipoCampania'")),
              QStringLiteral("1"));
    // Both globals outlive the test, so they are put back for the next one.
    NoDatoCuaderno = 0;
    CamposAgenda[3][1].clear();
}
