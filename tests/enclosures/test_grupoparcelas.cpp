/*
 * Checks the operations that run over a group of parcels: opening a new campaign for them, adding
 * them to a notebook, writing one datum into them and searching them. Several tests share a
 * pattern: the fixture fills the example database, a trigger or a disk fault makes part of a batch
 * fail, the operation runs on bd, and SQL read back through Filas shows what each parcel kept. A
 * batch reports in a ResultadoLote, whose count of done parcels and lists of failed ones are
 * compared with the rows. Globals such as the crop number, the agreement type and CamposAgenda
 * steer the operations, so some tests set them before the call.
 */
#include "pruebarecintos.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "enclosures/grupoparcelas.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include "matanza.h"
#include "vfsfallos.h"

#include <QFile>

#include <stdexcept>

#include <sqlite3.h>

using namespace Globales;

namespace {

// The codes join province, municipality, polygon, parcel, enclosure and sub-enclosure: J1 is 23,
// 050, 003, 00047, 01 and 00. The three differ only in the parcel part, 00047, 00054 and 00061,
// which some triggers and expected rows use to tell them apart.
const QString J1 = QStringLiteral("23-050-003-00047-01-00");
const QString J2 = QStringLiteral("23-050-003-00054-01-00");
const QString J3 = QStringLiteral("23-050-003-00061-01-00");

// Adds to the example database an operator for 2025 and a known state of DATO6, and keeps the
// message script installed during the test so that the messages shown can be counted.
class GrupoParcelas : public PruebaRecintos
{
protected:
    void SetUp() override
    {
        PruebaRecintos::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so this check is what
        // stops the rest from running on a database that was not prepared.
        if (HasFatalFailure())
            return;
        Mensajes::InstalaGuion();
        // The operator row for 2025 gives a new notebook its values: EMPRCERT and CODAPI come back
        // as DATO8 and DATO2 of the notebook opened for 01/23-00099. DATO6 ends Null everywhere
        // but in J1 of 2023, so a number found in another row was put there by the operation or by
        // the test itself.
        EnParcelas({QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC, EMPRCERT, CODAPI) VALUES "
                                   "('01/23-00099', 2025, 'Otra Certificadora', 'Si')"),
                    // The cases number the parcels themselves: none starts with the example's numbers.
                    QStringLiteral("UPDATE D_PARCELAS SET DATO6 = Null"),
                    QStringLiteral("UPDATE D_PARCELAS SET DATO6 = '03' WHERE CODIGOPT = '") + J1
                        + QStringLiteral("' AND ANIO = 2023")});
    }
    // Undoes SetUp in reverse order, so the script is removed while the base fixture still stands.
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        PruebaRecintos::TearDown();
    }
    QList<ParcelaMarcada> TresDe2023() const { return {{J1, 2023}, {J2, 2023}, {J3, 2023}}; }
};

} // namespace

// Each parcel goes in its own transaction: the middle one fails in four
// ways and is left exactly as it was, table by table, while the others are
// done and the end text names the failed one.
TEST_F(GrupoParcelas, NuevaCampaniaConFalloEnMedioDejaEsaParcelaIntacta)
{
    // prepara runs after the database is rebuilt, so a case sets up just its own cause of failure.
    struct Caso {
        const char *nombre;
        std::function<void()> prepara;
    };
    // An enclosure of J2 already in 2025 without a parcel row of that year. Its parcel number
    // 00009 differs from J2's own 00054, so the checks can tell whether the failed parcel still
    // has its old enclosure or kept part of the new ones.
    const QString huerfano = QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, "
                                            "POLIGONO, PARCELA, RECINTO, SUBRECINTO, USO) VALUES ('")
                             + J2 + QStringLiteral("', 2025, '23', '050', '009', '00009', '09', '-', 'TA')");
    // The first two causes refuse a row of J2 while it is written, each in a different table; the
    // third has the row of the campaign present beforehand; the fourth gives J2 a notebook ending
    // in 0009, while J1 and J3 lead to one ending in 0001.
    const std::vector<Caso> casos{
        {"fila rechazada",
         [&] { Rechaza(QStringLiteral("t1"), QStringLiteral("INSERT"), QStringLiteral("D_PARCELAS"),
                       QStringLiteral("NEW.CODIGOPT = '") + J2 + QStringLiteral("'")); }},
        {"recintos rechazados",
         [&] { Rechaza(QStringLiteral("t2"), QStringLiteral("INSERT"), QStringLiteral("zRELPARCELAS_SIG3"),
                       QStringLiteral("NEW.CODIGOPT = '") + J2 + QStringLiteral("' AND NEW.PARCELA = '00054'")); }},
        {"campaña ya abierta",
         [&] { EnParcelas({QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, "
                                          "DATO1) VALUES ('") + J2 + QStringLiteral("', '23', '050', '003-00054-01-00', "
                                                                                     "2025, 'Ya abierta')")}); }},
        {"cuaderno imposible",
         [&] { EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO5 = '01/23-00033-23-0009' WHERE CODIGOPT = '") + J2
                           + QStringLiteral("' AND ANIO = 2023")}); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Rebuilds the fixture so that triggers and rows of the previous case do not carry over.
        // gtest has already called SetUp once and will call TearDown at the end, so this order
        // keeps the calls paired.
        TearDown();
        SetUp();
        EnParcelas({huerfano});
        caso.prepara();
        // Empty except in the already open case, where the row 'Ya abierta' must survive with its
        // text unchanged.
        const QStringList parcelasAntes = Filas(QStringLiteral("SELECT CODIGOPT, DATO1 FROM D_PARCELAS WHERE CODIGOPT = '")
                                                + J2 + QStringLiteral("' AND ANIO = 2025"));
        int avances = 0;
        const ResultadoLote r = AbreCampaniaParcelas(bd, TresDe2023(), 2025, true, QStringLiteral("01/23-00099"),
                                                     [&] { ++avances; });
        // The progress callback runs once per parcel, the failed one included: 3 calls for 2
        // parcels done.
        EXPECT_EQ(avances, 3);
        EXPECT_EQ(r.Hechas, 2);
        ASSERT_EQ(r.Fallidas.size(), 1);
        EXPECT_TRUE(r.Fallidas[0].startsWith(J2 + QStringLiteral(": "))) << r.Fallidas[0].toStdString();
        EXPECT_TRUE(r.Texto().startsWith(QStringLiteral("Terminado\r\rParcelas procesadas: 2 de 3.")));
        EXPECT_TRUE(r.Texto().contains(J2));

        // Filas joins the columns with a bar and shows Null as ~. Both parcels get the same new
        // code: operator 01/23-00099, year 25 and final number 0001. J1 carries its DATO6 of 03
        // over from 2023, and J3, which had none, stays Null.
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO1, DATO5, DATO6 FROM D_PARCELAS WHERE ANIO = 2025 AND "
                                       "CODIGOPT <> '") + J2 + QStringLiteral("' ORDER BY CODIGOPT")),
                  (QStringList{J1 + QStringLiteral("|Parcela Jaén 1|01/23-00099-25-0001|03"),
                               J3 + QStringLiteral("|Parcela Jaén 3|01/23-00099-25-0001|~")}));
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO1 FROM D_PARCELAS WHERE CODIGOPT = '") + J2
                        + QStringLiteral("' AND ANIO = 2025")),
                  parcelasAntes);
        // J1 and J3 have their enclosure copied to 2025, while J2 shows just the row inserted
        // beforehand: a 00054 here would be a half-done parcel, and a missing 00009 a deletion
        // that was not undone.
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, PARCELA, USO FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2025 "
                                       "AND CODIGOPT IN ('") + J1 + QStringLiteral("', '") + J2 + QStringLiteral("', '")
                        + J3 + QStringLiteral("') ORDER BY CODIGOPT")),
                  (QStringList{J1 + QStringLiteral("|00047|OV"), J2 + QStringLiteral("|00009|TA"),
                               J3 + QStringLiteral("|00061|OV")}));
        // One notebook row serves both parcels done, since their codes lead to the same
        // 01/23-00099-25-0001; J2 must not leave one of its own behind.
        EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, DATO1, DATO2, DATO3, DATO7, DATO8, DATO9 FROM D_CUADERNOS WHERE "
                                       "ANIO = 2025")),
                  QStringList{QStringLiteral("01/23-00099-25-0001|01/23-00099|Si|Antonio García López|"
                                             "Martínez Ruiz, Carmen|Otra Certificadora|30000202Z")});
    }
}

// Opens a campaign with the notebook option off and an empty operator. The first part compares the
// copy with its source column by column; the second repeats the call under another crop number,
// where a notebook is opened even so.
TEST_F(GrupoParcelas, NuevaCampaniaSinOpcionCopiaLaFilaSinCuaderno)
{
    const ResultadoLote r = AbreCampaniaParcelas(bd, {{J1, 2023}}, 2025, false, QString());
    EXPECT_EQ(r.Hechas, 1);
    EXPECT_TRUE(r.Fallidas.isEmpty());
    // Every column but the campaign, the notebook and its number as in the source.
    QString columnas;
    // DATO5 and DATO6 are left out of the 65 columns because they hold the notebook and its
    // number, which this copy must not carry over; they are checked apart as Null.
    for (int i = 1; i <= 65; ++i) {
        if (i != 5 && i != 6)
            columnas += QStringLiteral(", DATO%1").arg(i);
    }
    const QString sql = QStringLiteral("SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, TIPOPARC, TERMCATAS") + columnas
                        + QStringLiteral(" FROM D_PARCELAS WHERE CODIGOPT = '") + J1 + QStringLiteral("' AND ANIO = ");
    // The same query runs for both years, so the values of the example need not be written here.
    // Two empty lists would also be equal; the next check shows that the 2025 row exists.
    EXPECT_EQ(Filas(sql + QStringLiteral("2025")), Filas(sql + QStringLiteral("2023")));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO5, DATO6 FROM D_PARCELAS WHERE ANIO = 2025")), QStringList{QStringLiteral("~|~")});
    EXPECT_TRUE(Filas(QStringLiteral("SELECT CODIGO FROM D_CUADERNOS WHERE ANIO = 2025")).isEmpty());

    // The crop without agreement word keeps its own operator without the option.
    NoCultivoActual = 18;
    EXPECT_EQ(AbreCampaniaParcelas(bd, {{J2, 2023}}, 2026, false, QString()).Hechas, 1);
    // The crop number is a global that later calls in this process also read, so it goes back to 2
    // before the results are checked.
    NoCultivoActual = 2;
    // With an empty operator the notebook stays with 01/23-00033 and takes 26 as its year. Its row
    // has the holder but Null in DATO1, DATO2 and DATO8, the columns that are filled when an
    // operator is given.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO5 FROM D_PARCELAS WHERE ANIO = 2026")),
              QStringList{QStringLiteral("01/23-00033-26-0001")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, DATO1, DATO2, DATO3, DATO8 FROM D_CUADERNOS WHERE ANIO = 2026")),
              QStringList{QStringLiteral("01/23-00033-26-0001|~|~|Antonio García López|~")});
}

// The new code is the operator given, or the old code's own when that is empty, then the last two
// digits of the campaign and the old final part. CA/41-00012-19-0007 with CA/41-00099 and 2021
// gives CA/41-00099, 21 and 0007, joined by hyphens. An old code of the wrong form, or an empty
// one, gives an empty string.
TEST_F(GrupoParcelas, CodigoDelCuadernoDeLaNuevaCampania)
{
    struct Caso {
        const char *anterior, *operador;
        short anio;
        const char *esperado;
    };
    // AB-123456 is shorter than CA/41-00012, so the parts cannot be cut at one fixed position, and
    // the final part may be longer than four characters, as in 12345678Z. CAX41-00012-19-0007 has
    // the length of a good code but an X in place of the slash, and is refused.
    const Caso casos[] = {
        {"CA/41-00012-19-0007", "CA/41-00099", 2021, "CA/41-00099-21-0007"},
        {"CA/41-00012-19-0007", "", 2021, "CA/41-00012-21-0007"},
        {"AB-123456-19-0007", "CA/41-00099", 2021, "CA/41-00099-21-0007"},
        {"CA/41-00012-19-12345678Z", "CA/41-00099", 2030, "CA/41-00099-30-12345678Z"},
        {"CAX41-00012-19-0007", "CA/41-00099", 2021, ""},
        {"", "CA/41-00099", 2021, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CodigoCuadernoNuevo(QString::fromUtf8(c.anterior), QString::fromUtf8(c.operador), c.anio),
                  QString::fromUtf8(c.esperado))
            << c.anterior << " " << c.operador;
}

// Adding to a notebook writes what comes from the notebook and keeps the rest of the parcel's row.
// The parcels start 2024 without a notebook and with the same DATO4, so a value lost on the way
// shows up in the query below.
TEST_F(GrupoParcelas, AnadirAlCuadernoPorParcelaSinBorrarNadaSiFalla)
{
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO4 = 'Rep antiguo', DATO5 = Null WHERE ANIO = 2024"),
                QStringLiteral("UPDATE D_PARCELAS SET DATO6 = '07' WHERE CODIGOPT = '") + J2
                    + QStringLiteral("' AND ANIO = 2024")});
    // Set after the updates above, because the first of them also touches J3's row and would be
    // refused.
    Rechaza(QStringLiteral("t3"), QStringLiteral("UPDATE"), QStringLiteral("D_PARCELAS"),
            QStringLiteral("NEW.CODIGOPT = '") + J3 + QStringLiteral("'"));
    // leido tells whether the notebook could be read, not whether the parcels were written: it
    // ends true here although J3 fails.
    bool leido = false;
    const ResultadoLote r =
        AnadeParcelasCuaderno(bd, {J1, J2, J3}, 2024, QStringLiteral("01/23-00033-24-0002"), &leido);
    EXPECT_TRUE(leido);
    EXPECT_EQ(r.Hechas, 2);
    EXPECT_EQ(r.ClavesFallidas, QStringList{J3});
    // J1 and J2 take the notebook's holder in DATO2 and keep DATO4. J1 had no DATO6 in 2024 and
    // receives 03, the number of its 2023 row, whereas J2 keeps its own 07. J3 keeps the old
    // holder and a Null notebook, so nothing of its change remains.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO2, DATO4, DATO5, DATO6, DATO8 FROM D_PARCELAS WHERE ANIO = 2024 "
                                   "AND CODIGOPT IN ('") + J1 + QStringLiteral("', '") + J2 + QStringLiteral("', '") + J3
                    + QStringLiteral("') ORDER BY CODIGOPT")),
              (QStringList{J1 + QStringLiteral("|María Jiménez Ortega|Rep antiguo|01/23-00033-24-0002|03|Martínez Ruiz, Carmen"),
                           J2 + QStringLiteral("|María Jiménez Ortega|Rep antiguo|01/23-00033-24-0002|07|Martínez Ruiz, Carmen"),
                           J3 + QStringLiteral("|Antonio García López|Rep antiguo|~|~|Martínez Ruiz, Carmen")}));
    // Other campaigns keep their notebook.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT DATO5 FROM D_PARCELAS WHERE ANIO = 2023 AND CODIGOPT = '") + J1
                    + QStringLiteral("'")),
              QStringList{QStringLiteral("01/23-00033-23-0001")});
}

// A batch waits for the disk once however many parcels it holds: each of
// the three commits once, with a parcel refused among the others.
TEST_F(GrupoParcelas, CadaLoteConfirmaUnaVez)
{
    // The trigger fires on updates, so it refuses J2 in the notebook and datum batches and leaves
    // the new campaign, which inserts its rows, with all 3 done.
    Rechaza(QStringLiteral("t5"), QStringLiteral("UPDATE"), QStringLiteral("D_PARCELAS"),
            QStringLiteral("NEW.CODIGOPT = '") + J2 + QStringLiteral("'"));
    int confirmaciones = 0;
    // SQLite calls this hook when a transaction is about to commit. The comma expression counts
    // and then returns 0, since any other value would turn the commit into a rollback. Releasing a
    // savepoint inside an open transaction does not call it, so the undoing of one parcel can be
    // nested in the batch without raising the count.
    sqlite3_commit_hook(
        bd.Handle(), [](void *n) { return ++*static_cast<int *>(n), 0; }, &confirmaciones);
    bool leido = false;
    // The batches are stored as functions and not as results, so that each one runs inside the
    // loop, after the counter has been set to 0.
    const struct {
        const char *nombre;
        std::function<ResultadoLote()> lote;
        int hechas;
    } casos[] = {
        {"nueva campaña", [&] { return AbreCampaniaParcelas(bd, TresDe2023(), 2025, false, QString()); }, 3},
        {"al cuaderno",
         [&] { return AnadeParcelasCuaderno(bd, {J1, J2, J3}, 2024, QStringLiteral("01/23-00033-24-0002"), &leido); },
         2},
        {"un dato", [&] { return IntroduceDatoParcelas(bd, {J1, J2, J3}, 2024, QStringLiteral("DATO11"), QStringLiteral("X")); },
         2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        confirmaciones = 0;
        EXPECT_EQ(c.lote().Hechas, c.hechas);
        EXPECT_EQ(confirmaciones, 1);
    }
    // The hook holds a pointer to a local counter, so it must be removed before the function
    // returns; a later commit would write to a variable that no longer exists.
    sqlite3_commit_hook(bd.Handle(), nullptr, nullptr);
}

// Notebook 0099 cannot be read, so the batch ends with no parcel done and with the holder in DATO2
// as it was, instead of being overwritten with nothing.
TEST_F(GrupoParcelas, CuadernoIlegibleNoBorraElTitular)
{
    const QStringList antes = Filas(QStringLiteral("SELECT CODIGOPT, DATO2, DATO5 FROM D_PARCELAS ORDER BY CODIGOPT, ANIO"));
    // Starts as true so that the check below proves that the call itself set it to false.
    bool leido = true;
    const ResultadoLote r = AnadeParcelasCuaderno(bd, {J1, J2}, 2024, QStringLiteral("01/23-00033-24-0099"), &leido);
    EXPECT_FALSE(leido);
    EXPECT_EQ(r.Hechas, 0);
    // One message for the whole batch, though it holds two parcels.
    EXPECT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, DATO2, DATO5 FROM D_PARCELAS ORDER BY CODIGOPT, ANIO")), antes);
}

TEST_F(GrupoParcelas, IntroducirDatoSoloEnLaCampaniaYEnColumnasReales)
{
    Rechaza(QStringLiteral("t4"), QStringLiteral("UPDATE"), QStringLiteral("D_PARCELAS"),
            QStringLiteral("NEW.CODIGOPT = '") + J2 + QStringLiteral("'"));
    // The value has an apostrophe, which must reach the column as typed. J1 also has a row in
    // 2023, which must stay Null because the call names 2024.
    const ResultadoLote r =
        IntroduceDatoParcelas(bd, {J1, J2, J3}, 2024, QStringLiteral("DATO11"), QStringLiteral("O'Donnell"));
    EXPECT_EQ(r.Hechas, 2);
    // ClavesFallidas holds the bare codes, so a caller can match them against its own list;
    // Fallidas has the code followed by a colon and the reason.
    EXPECT_EQ(r.ClavesFallidas, QStringList{J2});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGOPT, ANIO, DATO11 FROM D_PARCELAS WHERE CODIGOPT IN ('") + J1
                    + QStringLiteral("', '") + J2 + QStringLiteral("') ORDER BY CODIGOPT, ANIO")),
              (QStringList{J1 + QStringLiteral("|2023|~"), J1 + QStringLiteral("|2024|O'Donnell"),
                           J2 + QStringLiteral("|2023|~"), J2 + QStringLiteral("|2024|~")}));
    // A parcel without a row of the campaign is reported, not counted.
    EXPECT_EQ(IntroduceDatoParcelas(bd, {J1}, 2031, QStringLiteral("DATO11"), QStringLiteral("x")).ClavesFallidas,
              QStringList{J1});

    // A column name from outside that is not a data column goes nowhere.
    const QStringList antes = Filas(QStringLiteral("SELECT * FROM D_PARCELAS ORDER BY CODIGOPT, ANIO"));
    // DATO999 has the form of a data column but does not exist, CODIGOPT exists but is the key,
    // and the third text starts with a real name, so the name has to be matched as a whole.
    for (const char *columna : {"DATO999", "CODIGOPT", "DATO1 = 'x', CODIGOPT"}) {
        SCOPED_TRACE(columna);
        try {
            IntroduceDatoParcelas(bd, {J1}, 2024, QString::fromUtf8(columna), QStringLiteral("x"));
            // Reached only when the call did not throw. An exception of another type escapes the
            // catch below and fails the test as well.
            ADD_FAILURE() << "aceptada";
        } catch (const ErrorBD &e) {
            EXPECT_EQ(e.Number(), ErrorBD::ColumnaNoEncontrada);
        }
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM D_PARCELAS ORDER BY CODIGOPT, ANIO")), antes);
}

// Searches by several criteria and expects one row per parcel, however many campaigns it has. The
// fields of the criterion are column, value, province, campaign and a further column; a campaign
// of 0 sets no year, and the first row then comes from 2024 and not from 2023.
TEST_F(GrupoParcelas, BusquedaUnaFilaPorParcela)
{
    EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET DATO2 = 'O''Brien' WHERE CODIGOPT = '") + J3
                + QStringLiteral("' AND ANIO = 2024")});
    auto codigos = [](const QList<FilaVista> &filas, int columna) {
        QStringList r;
        for (const FilaVista &f : filas)
            r << f.textos.value(columna);
        return r;
    };
    struct Caso {
        const char *nombre;
        CriterioGrupo criterio;
        int filas;
        QString primeraCampania;
    };
    // An empty municipality widens the search to the province: 23 gives the 12 parcels and 41
    // gives none, so the province still counts. O'Brien was written only in J3's row of 2024, so
    // it is found without a year and not with 2023.
    const Caso casos[] = {
        {"todas", {}, 12, QStringLiteral("2024")},
        {"campaña 2023", {QString(), QString(), QString(), 2023, QString()}, 12, QStringLiteral("2023")},
        {"municipio", {QStringLiteral("CODTERMINO"), QStringLiteral("050"), QStringLiteral("23"), 0, QString()}, 6, QStringLiteral("2024")},
        {"provincia entera", {QStringLiteral("CODTERMINO"), QString(), QStringLiteral("23"), 0, QString()}, 12, QStringLiteral("2024")},
        {"otra provincia", {QStringLiteral("CODTERMINO"), QString(), QStringLiteral("41"), 0, QString()}, 0, QString()},
        {"dato con comilla", {QStringLiteral("DATO2"), QStringLiteral("O'Brien"), QString(), 0, QString()}, 1, QStringLiteral("2024")},
        {"dato de otra campaña", {QStringLiteral("DATO2"), QStringLiteral("O'Brien"), QString(), 2023, QString()}, 0, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<FilaVista> filas = FilasGrupoParcelas(bd, c.criterio);
        ASSERT_EQ(filas.size(), c.filas);
        if (filas.isEmpty())
            continue;
        EXPECT_EQ(filas[0].textos.value(3), c.primeraCampania);
        // removeDuplicates returns how many entries it dropped, so 0 means that no code appears
        // twice.
        EXPECT_EQ(codigos(filas, 0).removeDuplicates(), 0);
        EXPECT_EQ(filas[0].clave, QStringLiteral("K") + filas[0].textos[0]);
    }
    const QList<FilaVista> jaen = FilasGrupoParcelas(bd, {QStringLiteral("CODTERMINO"), QStringLiteral("050"),
                                                          QStringLiteral("23"), 0, QStringLiteral("DATO11")});
    ASSERT_FALSE(jaen.isEmpty());
    EXPECT_EQ(jaen[0].textos.mid(0, 2), (QStringList{J1, QStringLiteral("Parcela Jaén 1")}));
    EXPECT_TRUE(jaen[0].textos[2].startsWith(QStringLiteral("JA - ")));
    // QString() equals an empty text in Qt, so this comparison does not tell a null string from an
    // empty one.
    EXPECT_EQ(jaen[0].textos.mid(4), (QStringList{QStringLiteral("Antonio García López"), QString(),
                                                  QStringLiteral("Martínez Ruiz, Carmen"), QString()}));

    // A datum the crop lacks is an empty column; a column that is not
    // there is refused.
    CamposAgenda[2][1].clear();
    EXPECT_EQ(FilasGrupoParcelas(bd, {}).size(), 12);
    EXPECT_THROW(FilasGrupoParcelas(bd, {QStringLiteral("DATO999"), QStringLiteral("x"), QString(), 0, QString()}),
                 ErrorBD);
    // The further column goes through the same check as the searched one, since both names end up
    // in the query.
    EXPECT_THROW(FilasGrupoParcelas(bd, {QString(), QString(), QString(), 0, QStringLiteral("DATO1 FROM x --")}),
                 ErrorBD);
}

// With the agreement type VADAD, the name of the group kept in D_AGENDA2 under the notebook's
// operator, 01/23-00033, goes to the column named in CamposAgenda[5][1], here DATO7, along with
// the notebook code in DATO5.
TEST_F(GrupoParcelas, AnadirAlGrupoVADADPoneElNombreDelGrupo)
{
    TipoConvenio = QStringLiteral("VADAD");
    CamposAgenda[5] = {QString(), QStringLiteral("DATO7"), QString()};
    EnParcelas({QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO1) VALUES "
                               "('01/23-00033', 22, 'G1', 'Grupo Olivo Sur')")});
    bool leido = false;
    EXPECT_EQ(AnadeParcelasCuaderno(bd, {J1}, 2024, QStringLiteral("01/23-00033-24-0002"), &leido).Hechas, 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DATO7, DATO5 FROM D_PARCELAS WHERE ANIO = 2024 AND CODIGOPT = '") + J1
                    + QStringLiteral("'")),
              QStringList{QStringLiteral("Grupo Olivo Sur|01/23-00033-24-0002")});
    // Both settings are globals outside the database, so they have to be put back by hand.
    CamposAgenda[5] = {};
    TipoConvenio = QStringLiteral("Operador");
}

namespace {

// The two notebooks of 2024 with holders of their own, tax numbers included.
class CuadernoTitular : public GrupoParcelas
{
protected:
    void SetUp() override
    {
        GrupoParcelas::SetUp();
        if (HasFatalFailure())
            return;
        // The number becomes part of a column name, DATO%1, in the last update below and in
        // Consulta, so it has to be positive before either is built.
        ASSERT_GT(NoDatoCifNifTitular, 0);
        // Each notebook gets its own pair of holder and tax number, and the parcels start with a
        // third value, Antiguo, so a mixed or untouched row can be recognised.
        EnParcelas({QStringLiteral("UPDATE D_CUADERNOS SET DATO3 = 'Titular Uno', DATO9 = '11111111H' WHERE CODIGO = "
                                   "'01/23-00033-24-0001'"),
                    QStringLiteral("UPDATE D_CUADERNOS SET DATO3 = 'Titular Dos', DATO9 = '22222222J' WHERE CODIGO = "
                                   "'01/23-00033-24-0002'"),
                    QStringLiteral("UPDATE D_PARCELAS SET DATO%1 = 'Antiguo' WHERE ANIO = 2024").arg(NoDatoCifNifTitular)});
    }
    // Static, so that lambdas without captures can call it. The first arg fills %1 with the column
    // number, and the second call fills the remaining %2 to %4 with the codes.
    static QString Consulta()
    {
        return QStringLiteral("SELECT CODIGOPT, DATO5, DATO2, DATO%1 FROM D_PARCELAS WHERE ANIO = 2024 AND CODIGOPT IN "
                              "('%2', '%3', '%4') ORDER BY CODIGOPT")
            .arg(NoDatoCifNifTitular)
            .arg(J1, J2, J3);
    }
};

} // namespace

TEST_F(CuadernoTitular, LasParcelasTomanNombreYCifDelTitular)
{
    const ResultadoLote r = AnadeParcelasCuaderno(bd, {J1, J2}, 2024, QStringLiteral("01/23-00033-24-0002"), nullptr, {});
    EXPECT_EQ(r.Hechas, 2);
    // mid(0, 2) leaves out J3, which is not in the batch.
    EXPECT_EQ(Filas(Consulta()).mid(0, 2),
              (QStringList{J1 + QStringLiteral("|01/23-00033-24-0002|Titular Dos|22222222J"),
                           J2 + QStringLiteral("|01/23-00033-24-0002|Titular Dos|22222222J")}));
}

// Killed at any moment while the parcels go from one notebook to the other,
// each parcel holds one notebook with that notebook's holder and number.
TEST_F(CuadernoTitular, MatadoEnMedioCadaParcelaQuedaEntera)
{
    // This function is the writer. The parity of the round picks the notebook, 0001 for odd and
    // 0002 for even, so consecutive rounds move the three parcels back and forth and change their
    // rows each time.
    EscribeSiEsHijo([](const QString &ruta, int vuelta) {
        // Static, so the connection opened in the first round serves the later ones.
        static BDatos b;
        if (!b.EstaAbierta() && b.AbrirGrupo(ruta, false) != 1)
            throw std::runtime_error("no se abre");
        const ResultadoLote r = AnadeParcelasCuaderno(
            b, {J1, J2, J3}, 2024, vuelta % 2 ? QStringLiteral("01/23-00033-24-0001") : QStringLiteral("01/23-00033-24-0002"),
            nullptr, {});
        if (r.Hechas != 3)
            throw std::runtime_error("no se añaden");
    });
    // Starts from a complete state: until this call the tax number column holds Antiguo, and a
    // kill before the writer's first commit would leave rows that match neither notebook.
    ASSERT_EQ(AnadeParcelasCuaderno(bd, {J1, J2, J3}, 2024, QStringLiteral("01/23-00033-24-0001"), nullptr, {}).Hechas, 3);
    CierraSiAbierta(bd);
    const int muertes = MataEnMedio(RutaParcelas(), 12, [](BDatos &b) {
        const QStringList filas = FilasTexto(b, Consulta());
        ASSERT_EQ(filas.size(), 3);
        for (const QString &f : filas) {
            // Drops the parcel code, the first field, and compares the rest as one text, so
            // Titular Uno with 22222222J would fail. Rows are judged one at a time and need not
            // agree with each other.
            const QString resto = f.section(QLatin1Char('|'), 1);
            EXPECT_TRUE(resto == QLatin1String("01/23-00033-24-0001|Titular Uno|11111111H")
                        || resto == QLatin1String("01/23-00033-24-0002|Titular Dos|22222222J"))
                << f.toStdString();
        }
    });
    // With hardly any writer cut short the checks above would prove little, so a minimum of kills
    // is required.
    EXPECT_GE(muertes, 2);
}

// A disk fault at each call of a new campaign for three parcels moved to a
// new notebook: each parcel is done whole (its row, its enclosures and the
// notebook) exactly when it is counted done, a failure is told with the
// disk's reason, and no row of the earlier campaigns moves.
TEST_F(GrupoParcelas, UnFalloDeDiscoNoDejaParcelasAMedias)
{
    // The letter in the first column tells the three tables apart, and each select has six columns
    // because UNION ALL needs equal counts.
    const QString anteriores = QStringLiteral(
        "SELECT 'P', CODIGOPT, ANIO, DATO1, DATO5, DATO6 FROM D_PARCELAS WHERE ANIO <> 2025 UNION ALL "
        "SELECT 'R', CODIGOPT, AÑOC, PARCELA, RECINTO, USO FROM zRELPARCELAS_SIG3 WHERE AÑOC <> 2025 UNION ALL "
        "SELECT 'C', CODIGO, ANIO, DATO1, DATO3, DATO9 FROM D_CUADERNOS WHERE ANIO <> 2025 ORDER BY 1, 2, 3, 4, 5");
    const QStringList antes = Filas(anteriores);
    const QString ruta = RutaParcelas();
    const QString guardada = Ruta(QStringLiteral("antes.mdb"));
    CierraSiAbierta(bd);
    // The copy is taken with the database closed, and each pass starts from it; otherwise the rows
    // written in one pass would still be there in the next.
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    ResultadoLote r;
    QString error;
    bool devuelto = false;
    int completas = 0;
    // The three functions prepare a pass, run the operation and check the outcome for call n. They
    // share r, error and devuelto by reference, so the first one resets them; a stale value would
    // be judged as the result of the new pass.
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            r = ResultadoLote();
            error.clear();
            devuelto = false;
        },
        [&] {
            // A fault can end in two ways: the batch returns with parcels in its failed list, or
            // an ErrorBD comes out of the call. devuelto records which one happened.
            try {
                r = AbreCampaniaParcelas(bd, TresDe2023(), 2025, true, QStringLiteral("01/23-00099"));
                devuelto = true;
            } catch (const ErrorBD &e) {
                error = e.Description();
            }
        },
        [&](int n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            EXPECT_EQ(Filas(anteriores), antes);
            QStringList hechas;
            for (const QString &j : {J1, J2, J3}) {
                const int filas = Filas(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE ANIO = 2025 AND CODIGOPT = '")
                                        + j + QStringLiteral("'")).first().toInt();
                const QStringList recintos = Filas(
                    QStringLiteral("SELECT PARCELA, RECINTO, USO FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '") + j
                    + QStringLiteral("' AND AÑOC = 2025"));
                // A parcel row of 2025 must come with the same enclosures as in 2023, and a
                // missing row with none at all, so the two tables have to change together.
                if (filas == 1) {
                    hechas << j;
                    EXPECT_EQ(recintos, Filas(QStringLiteral("SELECT PARCELA, RECINTO, USO FROM zRELPARCELAS_SIG3 WHERE "
                                                             "CODIGOPT = '") + j + QStringLiteral("' AND AÑOC = 2023")));
                } else {
                    EXPECT_EQ(filas, 0);
                    EXPECT_TRUE(recintos.isEmpty());
                }
            }
            // The three parcels lead to one notebook code, so there is 1 row as soon as one parcel
            // is done and 0 when none is.
            EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM D_CUADERNOS WHERE ANIO = 2025")).first(),
                      hechas.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
            // When the call threw there is no result to compare: no parcel of 2025 may remain, and
            // the exception itself must name the disk.
            if (!devuelto) {
                EXPECT_TRUE(hechas.isEmpty()) << qPrintable(hechas.join(' '));
                EXPECT_TRUE(error.contains(QStringLiteral("disco"))) << qPrintable(error);
                return;
            }
            EXPECT_EQ(r.Hechas, hechas.size()) << qPrintable(r.Texto());
            // The two booleans must differ: a parcel is either done or in the failed list, never
            // both and never neither.
            for (const QString &j : {J1, J2, J3})
                EXPECT_NE(hechas.contains(j), r.ClavesFallidas.contains(j)) << qPrintable(j);
            if (r.Fallidas.isEmpty())
                ++completas;
            else
                EXPECT_TRUE(r.Texto().contains(QStringLiteral("disco"))) << qPrintable(r.Texto());
        });
    EXPECT_GT(llamadas, 5);
    // At least one pass must have shown a failure; if all had ended complete, no fault would have
    // reached the batch.
    EXPECT_LT(completas, llamadas);
}
