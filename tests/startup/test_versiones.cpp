/*
 * Checks the two gates that decide whether a parcel database can be used: the one at start-up and
 * the one for a database brought in from outside. The start-up gate takes its versions from
 * globals, while the external one is tested through the LASTACT stored in the database itself.
 * Tables of cases feed both, and each case compares the returned code, the first message box and
 * whether update steps ran, which RegistroPasos observes through a hook. The remaining tests cover
 * the upkeep done at every start and the text ordering of versions behind the verdicts. Each test
 * prepares crop and database first, then the version values, then calls the gate.
 */
#include "bdprueba.h"

#include "startup/actualizaestructura.h"
#include "startup/compruebaversion.h"
#include "startup/gestionbdext.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/versionbd.h"

#include "platform/mensajes.h"

using namespace Globales;

#include <ostream>

namespace {

// Names of the steps recorded by one run.
struct RegistroPasos {
    // Only calls whose count is -1 are noted; other counts for a step are ignored. The hook keeps
    // a pointer to this object, so the object must stay where it was built while the hook is
    // installed.
    RegistroPasos()
    {
        FijaControlActualizacion([this](const QString &p, int c) {
            if (c == -1)
                pasos << p;
        });
    }
    // Takes the hook away with the object; a later update would otherwise write to a destroyed
    // list.
    ~RegistroPasos() { FijaControlActualizacion({}); }
    QStringList pasos;
};

// Gives empty text when no box was shown, so callers need no check of their own.
QString primerMensaje()
{
    return Mensajes::Mostrados().isEmpty() ? QString() : Mensajes::Mostrados().first().texto;
}

// The first box shown begins with inicio; with "" no box was shown.
::testing::AssertionResult MensajeEmpieza(const char *inicio)
{
    // An empty expectation passes only when no box at all appeared; otherwise the unexpected text
    // goes into the failure report.
    if (!*inicio)
        return Mensajes::Mostrados().isEmpty() ? ::testing::AssertionSuccess()
                                               : ::testing::AssertionFailure() << primerMensaje().toStdString();
    // When no box was shown the text is empty and begins with no expected prefix, so a missing
    // message fails here and is reported as ''.
    if (primerMensaje().startsWith(QString::fromUtf8(inicio)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << primerMensaje().toStdString() << "'";
}

// Uses -1 for "no box" because a plain box already has a style of its own, vbOKOnly.
int primerEstilo()
{
    return Mensajes::Mostrados().isEmpty() ? -1 : Mensajes::Mostrados().first().estilo;
}

// One row of the start-up table. lastAct supplies both the text and the number the gate looks at,
// and icono is compared only when a message is expected.
struct CasoPuerta {
    const char *versionAux;
    const char *lastAct;
    short resultado;
    const char *mensaje;  // beginning of the message shown; "" none
    int icono;
    bool actualiza;
};

// The case as the test name shows it.
void PrintTo(const CasoPuerta &c, std::ostream *os)
{
    *os << c.versionAux << " / " << (c.lastAct ? c.lastAct : "Null");
}


} // namespace

// Joins the database fixture with the table of cases; it adds nothing else.
class PuertaVersion : public BDPrueba, public ::testing::WithParamInterface<CasoPuerta>
{
};

// The start-up gate: auxiliary version, LASTACT as text and as number.
TEST_P(PuertaVersion, Veredicto)
{
    const CasoPuerta c = GetParam();
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70050"));
    // Set after the database is prepared, so that these values are the ones the gate sees.
    VersionBDAux = QString::fromLatin1(c.versionAux);
    UltActBD = QString::fromLatin1(c.lastAct);
    // toFloat gives 0 for text that is no number, so the row with an empty LASTACT reaches the
    // gate as 0.
    NumUltActBD = UltActBD.toFloat();
    // Created after the preparation, so only steps run by the gate itself can be recorded.
    RegistroPasos r;
    EXPECT_EQ(CompruebaVersionBD(m_bd), c.resultado);
    EXPECT_TRUE(MensajeEmpieza(c.mensaje));
    if (*c.mensaje) {
        EXPECT_EQ(primerEstilo(), c.icono);
    }
    EXPECT_EQ(!r.pasos.isEmpty(), c.actualiza);
}

// An update runs from "0.60" to "0.99", both included. "0.995" is accepted without one, because as
// text it sorts after "0.99". "0.599" falls short of 0.60 and is refused, as are "1" and "1.0",
// while "1.5" gets the milder notice about an old version. The first two rows fail earlier, on the
// auxiliary version, although their LASTACT is good.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PuertaVersion,
    ::testing::Values(
        CasoPuerta{"5.9", "0.60", -1, "La versión del fichero PVOlivo.MDB no corresponde", Mensajes::vbCritical, false},
        CasoPuerta{"", "0.60", -1, "La versión del fichero PVOlivo.MDB", Mensajes::vbCritical, false},
        CasoPuerta{"7.0", "1", -1, "Versión no válida", Mensajes::vbExclamation, false},
        CasoPuerta{"7.0", "1.0", -1, "Versión no válida", Mensajes::vbExclamation, false},
        CasoPuerta{"7.0", "", -1, "Versión no válida", Mensajes::vbExclamation, false},
        CasoPuerta{"7.0", "0.599", -1, "Versión no válida", Mensajes::vbExclamation, false},
        CasoPuerta{"7.0", "1.5", -1, "La Base de datos es de una versión antigua del programa\rpara actualizarla",
                   Mensajes::vbInformation, false},
        CasoPuerta{"7.0", "0.995", 0, "", 0, false},
        CasoPuerta{"7.0", "0.60", 0, "", 0, true},
        CasoPuerta{"6", "0.99", 0, "", 0, true}));

// The same database values give a different verdict by crop: crop 2 gets the ripeness warning and
// crop 5 the one for news. The version values are not set again for the second crop.
TEST_F(BDPrueba, PuertaOlivoConAvisoDeMadurez)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siI"), QString());
    VersionBDAux = QStringLiteral("7.0");
    UltActBD = QStringLiteral("0.60");
    NumUltActBD = 0.6f;
    EXPECT_EQ(CompruebaVersionBD(m_bd), VersionAvisoMadurez);
    PreparaCultivo(5);
    PreparaBD(QStringLiteral("siI"), QString());
    EXPECT_EQ(CompruebaVersionBD(m_bd), VersionNovedades);
}

// Sampling choice upkeep and the clean-up of every start.
TEST_F(BDPrueba, MantenimientoDeCadaInicio)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    const QStringList elaborados = Filas(BDAux, QStringLiteral("SELECT CODDATO FROM X_ELABORADOS ORDER BY CODDATO"));
    // Index 1 is read next, so fewer than two rows must stop the test here.
    ASSERT_GE(elaborados.size(), 2);
    const QString elegido = elaborados.at(1);
    // Each row tests one rule. The chosen code has a wrong order key to be rebuilt, and ZZ9 is
    // described nowhere. The codes '-' and '' must go and '23-0001' must stay. Of the treatments,
    // those lacking DATO1 or DATOCLAVE are incomplete and must go, the full one stays, and RIEGO
    // stays despite its nulls because it is no treatment.
    Ejecuta({QStringLiteral("DELETE FROM X_MUESTREOS"),
             QStringLiteral("INSERT INTO X_MUESTREOS (CODDATO, SELECC, NoRDEN) VALUES ('%1', 1, 'x')").arg(elegido),
             QStringLiteral("INSERT INTO X_MUESTREOS (CODDATO, SELECC) VALUES ('ZZ9', 1)"),
             QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO) VALUES ('-')"),
             QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO) VALUES ('')"),
             QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO) VALUES ('23-0001')"),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATOCLAVE, DATO1) VALUES ('a', 'TRATFA0', '1', Null)"),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATOCLAVE, DATO1) VALUES ('a', 'TRATFP1', Null, 'x')"),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATOCLAVE, DATO1) VALUES ('a', 'TRATFA0', '2', 'x')"),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATOCLAVE, DATO1) VALUES ('a', 'RIEGO', Null, Null)")});
    VersionBDAux = QStringLiteral("7.0");
    UltActBD = QStringLiteral("0.60");
    NumUltActBD = 0.6f;
    EXPECT_EQ(CompruebaVersionBD(m_bd), VersionSeguir);

    // Every described code once; the chosen one keeps its choice; the order
    // key is the type's order and the datum's order in two digits.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM X_MUESTREOS")), QString::number(elaborados.size()));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM X_MUESTREOS WHERE CODDATO = 'ZZ9'")), QStringLiteral("0"));
    // Both inserted rows were marked as chosen; a sum of 1 shows that ZZ9 left and that the codes
    // added are not marked.
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(SELECC) FROM X_MUESTREOS")), QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SELECC FROM X_MUESTREOS WHERE CODDATO = '%1'").arg(elegido)),
              QStringLiteral("1"));
    const QString ordenTipo = Filas(BDAux, QStringLiteral("SELECT B.NORDEN, X.NORDEN FROM B_MUESTREOS AS B, "
                                                           "X_ELABORADOS AS X WHERE X.CODDATO = '%1' AND "
                                                           "B.TIPOMUESTREO = Left(X.CODDATO, 1)")
                                                .arg(elegido))
                                  .value(0);
    // Filas joins the columns of a row with a bar, so "3|7" splits into two parts and gives the
    // key "0307".
    const QStringList partes = ordenTipo.split(QLatin1Char('|'));
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NoRDEN FROM X_MUESTREOS WHERE CODDATO = '%1'").arg(elegido)),
              partes[0].rightJustified(2, QLatin1Char('0')) + partes[1].rightJustified(2, QLatin1Char('0')));

    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM D_CUADERNOS")), QStringList{QStringLiteral("23-0001")});
    // Nulls are spelled "<Null>" by Filas, which keeps them apart from empty text.
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, DATOCLAVE FROM D_OPC ORDER BY TIPOMUESTREO")),
              (QStringList{QStringLiteral("RIEGO|<Null>"), QStringLiteral("TRATFA0|2")}));
    // The index of the incomplete treatments is made once; that of the
    // records by type alone is not made.
    const QString indices = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'D_OPC' "
                                           "AND name IN ('D_OPC_TipoMuestreo', 'D_OPC_TratamientosIncompletos') ORDER BY name");
    EXPECT_EQ(Filas(indices), QStringList{QStringLiteral("D_OPC_TratamientosIncompletos")});
    // A second start on the same database must succeed as well and find the index already there
    // instead of failing to create it again.
    EXPECT_EQ(CompruebaVersionBD(m_bd), VersionSeguir);
    EXPECT_EQ(Filas(indices).size(), 1);
    // The sampling-type counts of the auxiliary database.
    EXPECT_EQ(Filas(BDAux, QStringLiteral("SELECT COUNT(*) FROM B_MUESTREOS AS B WHERE NUMDATOS <> (SELECT COUNT(*) "
                                          "FROM X_ELABORADOS AS X WHERE X.TIPOMUESTREO = B.TIPOMUESTREO) AND "
                                          "B.TIPOMUESTREO IN (SELECT TIPOMUESTREO FROM X_ELABORADOS)")),
              QStringList{QStringLiteral("0")});
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// An empty X_ELABORADOS makes the upkeep impossible, but it does not block the start: one plain
// warning appears and the gate still lets the program go on.
TEST_F(BDPrueba, SinDatosElaboradosAvisaUnaVez)
{
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70062"));
    BDAux.Ejecutar(QStringLiteral("DELETE FROM X_ELABORADOS"));
    VersionBDAux = QStringLiteral("7.0");
    UltActBD = QStringLiteral("0.60");
    NumUltActBD = 0.6f;
    EXPECT_EQ(CompruebaVersionBD(m_bd), VersionSeguir);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(primerMensaje(), QStringLiteral("Error ANDM al actualizar Base datos"));
    EXPECT_EQ(primerEstilo(), Mensajes::vbOKOnly);
}

namespace {

// One row of the external table. Unlike at start-up, lastAct may be a null pointer, which is
// written to the database as Null and is a different case from empty text.
struct CasoExterna {
    const char *lastAct;  // nullptr: Null
    short resultado;
    bool actualiza;
    const char *mensaje;
};

// The case as the test name shows it.
void PrintTo(const CasoExterna &c, std::ostream *os)
{
    *os << (c.lastAct ? c.lastAct : "Null");
}


} // namespace

class VersionExterna : public BDPrueba, public ::testing::WithParamInterface<CasoExterna>
{
};

// A database brought in from outside: LASTACT compared as text only.
TEST_P(VersionExterna, Veredicto)
{
    const CasoExterna c = GetParam();
    PreparaCultivo(2);
    PreparaBD(QStringLiteral("siN"), QStringLiteral("70050"));
    // The value goes in quotes or as a bare Null. The two records added are an incomplete
    // treatment, due for removal, and an irrigation record without DIAJUT and DIAORD, due for
    // repair.
    Ejecuta({QStringLiteral("UPDATE 0VERSION SET LASTACT = %1")
                 .arg(c.lastAct ? QLatin1Char('\'') + QString::fromLatin1(c.lastAct) + QLatin1Char('\'')
                                : QStringLiteral("Null")),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, TIPOMUESTREO, DATOCLAVE, DATO1) VALUES ('a', 'TRATFP2', '1', Null)"),
             QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CAMPAÑA, ANIO, DIAJUL, DIAJES, TIPOMUESTREO, DATOCLAVE, DATO1) "
                            "VALUES ('a', 2020, 2020, 32, 2020032, 'RIEGO', '1', 'x')")});
    RegistroPasos r;
    EXPECT_EQ(CompruebaVersionBDext(m_bd, 2), c.resultado);
    EXPECT_EQ(!r.pasos.isEmpty(), c.actualiza);
    EXPECT_TRUE(MensajeEmpieza(c.mensaje));
    // The clean-up depends on acceptance, not on the update: "0.6" runs no step, yet its treatment
    // must be gone and its day codes filled in. The single row read below is the irrigation
    // record, and its DIAORD of 32 matches the DIAJUL inserted.
    if (c.resultado == 1) {
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM D_OPC WHERE TIPOMUESTREO LIKE 'TRATF*'")), QStringLiteral("0"));
        // Day codes repaired.
        EXPECT_EQ(Valor(QStringLiteral("SELECT DIAJUT, DIAORD FROM D_OPC")), QStringLiteral("43861|32"));
    } else {
        // A refused database is left as it was, with both records in place.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM D_OPC")), QStringLiteral("2"));
    }
}

// Refusals fit a text range from "1.0" to "5.3", both included. "10.1" lies inside it because '1'
// sorts before '5', while "5.30" is longer than "5.3" and so lies just outside. "0.6" sorts before
// "0.60", so it is accepted without an update. Null is refused with an error message of its own.
INSTANTIATE_TEST_SUITE_P(Tabla, VersionExterna,
                         ::testing::Values(CasoExterna{"0.60", 1, true, ""}, CasoExterna{"0.99", 1, true, ""},
                                           CasoExterna{"0.6", 1, false, ""}, CasoExterna{"0.599", 1, false, ""},
                                           CasoExterna{"", 1, false, ""}, CasoExterna{"5.30", 1, false, ""},
                                           CasoExterna{"6.0", 1, false, ""},
                                           CasoExterna{"1.0", 0, false, "La Base de datos es de una versión antigua"},
                                           CasoExterna{"1.00", 0, false, "La Base de datos es de una versión antigua"},
                                           CasoExterna{"5.3", 0, false, "La Base de datos es de una versión antigua"},
                                           CasoExterna{"10.1", 0, false, "La Base de datos es de una versión antigua"},
                                           CasoExterna{nullptr, 0, false, "Uso no válido de Null"}));

// Pins down the ordering that both tables rely on: characters are compared from the left, and a
// text that is the beginning of another comes first.
TEST(OrdenVersiones, ComoTexto)
{
    EXPECT_LT(ComparaVersion(QStringLiteral("0.99"), QStringLiteral("0.995")), 0);
    EXPECT_LT(ComparaVersion(QString(), QStringLiteral("0")), 0);
    EXPECT_GT(ComparaVersion(QStringLiteral("10.1"), QStringLiteral("1.0")), 0);
    // Numerically the other way round: the first characters, '1' and '5', decide.
    EXPECT_LT(ComparaVersion(QStringLiteral("10.1"), QStringLiteral("5.3")), 0);
    EXPECT_LT(ComparaVersion(QStringLiteral("-1"), QStringLiteral("70001")), 0);
    // Both ends belong to the range; "0.6" misses the lower one only because it is shorter than
    // "0.60".
    EXPECT_TRUE(VersionEntre(QStringLiteral("0.60"), QStringLiteral("0.60"), QStringLiteral("0.99")));
    EXPECT_FALSE(VersionEntre(QStringLiteral("0.6"), QStringLiteral("0.60"), QStringLiteral("0.99")));
}
