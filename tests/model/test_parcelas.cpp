/*
 * Exercises the operations on whole parcels: recoding, duplicating, deleting, copying enclosures
 * and marking. A parcel's data are spread over D_PARCELAS, three record tables and
 * zRELPARCELAS_SIG3, joined by key and campaign, so recoding, duplicating and deleting must change
 * all they touch or nothing. Failures reach the caller in two ways: recoding returns 0 and shows a
 * message, while duplicating and deleting throw ErrorBD. The first fixture compares rows by key,
 * the second compares the names of the marked parcels.
 */
#include "bdmodelo.h"

#include "model/parcelas.h"

#include "core/cultivoactual.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

// Parcel 41-087-P1 in campaigns 2023 and 2024, with one row in every dated
// table and one enclosure per campaign, and parcel 41-087-P2 in 2024.
class Parcelas : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        // Two campaigns with the same contents, so that an operation on one shows at once if it
        // also reaches the other.
        for (short anio : {2023, 2024}) {
            AltaParcela("41", "087", "P1", anio, "Uno", "TERMCATAS='087'");
            AltaRegistro("D_OPC", "41", "087", "P1", anio, anio, 10, "RIEGO");
            AltaRegistro("D_MUESTREOS", "41", "087", "P1", anio, anio, 11, "F");
            AltaRegistro("D_ANALISIS", "41", "087", "P1", anio, anio, 12, "SUELO");
            // The enclosure is tied to its parcel by CODIGOPT and AÑOC. Its CODTERMINO is the
            // enclosure's own municipality, which need not be the one in the key.
            EnParcelas({QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, "
                                       "POLIGONO, PARCELA, RECINTO, SUBRECINTO, USO) VALUES ('41-087-P1', %1, "
                                       "'41', '087', '001', '00012', '01', '-', 'TA')")
                            .arg(anio)});
        }
        // A bystander: no operation on P1 may change it. Its TERMCATAS is Null.
        AltaParcela("41", "087", "P2", 2024, "Dos");
        AltaRegistro("D_OPC", "41", "087", "P2", 2024, 2024, 10, "RIEGO");
    }

    // Key, codes and campaign of every row of the record tables, sorted.
    QStringList Claves()
    {
        // Each line starts with its table's name, so sorting groups the rows by table. The queries
        // have no ORDER BY, and without the sort the comparison would depend on the order of
        // reading.
        QStringList r;
        for (const char *t : {"D_OPC", "D_MUESTREOS", "D_ANALISIS"})
            r << Filas(bd, QStringLiteral("SELECT '%1', CODIGOPT, CODTERMINO, CODPARCELA, CAMPAÑA FROM %1").arg(t));
        r << Filas(bd, "SELECT 'D_PARCELAS', CODIGOPT, CODTERMINO, CODPARCELA, ANIO, TERMCATAS FROM D_PARCELAS");
        r << Filas(bd, "SELECT 'SIG', CODIGOPT, CODTERMINO, AÑOC FROM zRELPARCELAS_SIG3");
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST_F(Parcelas, RecodificarCambiaLasFilasDeLasCampaniasPedidas)
{
    // Year 0 stands for every campaign, and an empty nuevoTermino keeps the municipality. With
    // "090" the key 41-087-P1 becomes 41-090-N1.
    struct Caso {
        const char *nombre;
        short anio;
        const char *nuevoTermino;
        QStringList esperado;
    } casos[] = {
        {"every campaign", 0, "",
         {"D_ANALISIS|41-087-N1|087|N1|2023", "D_ANALISIS|41-087-N1|087|N1|2024",
          "D_MUESTREOS|41-087-N1|087|N1|2023", "D_MUESTREOS|41-087-N1|087|N1|2024", "D_OPC|41-087-N1|087|N1|2023",
          "D_OPC|41-087-N1|087|N1|2024", "D_OPC|41-087-P2|087|P2|2024", "D_PARCELAS|41-087-N1|087|N1|2023|088",
          "D_PARCELAS|41-087-N1|087|N1|2024|088", "D_PARCELAS|41-087-P2|087|P2|2024|~",
          "SIG|41-087-N1|087|2023", "SIG|41-087-N1|087|2024"}},
        {"one campaign", 2024, "",
         {"D_ANALISIS|41-087-N1|087|N1|2024", "D_ANALISIS|41-087-P1|087|P1|2023",
          "D_MUESTREOS|41-087-N1|087|N1|2024", "D_MUESTREOS|41-087-P1|087|P1|2023", "D_OPC|41-087-N1|087|N1|2024",
          "D_OPC|41-087-P1|087|P1|2023", "D_OPC|41-087-P2|087|P2|2024", "D_PARCELAS|41-087-N1|087|N1|2024|088",
          "D_PARCELAS|41-087-P1|087|P1|2023|087", "D_PARCELAS|41-087-P2|087|P2|2024|~",
          "SIG|41-087-N1|087|2024", "SIG|41-087-P1|087|2023"}},
        // Another municipality: the key and CODTERMINO change, the
        // enclosures' own municipality stays.
        {"new municipality", 2023, "090",
         {"D_ANALISIS|41-087-P1|087|P1|2024", "D_ANALISIS|41-090-N1|090|N1|2023",
          "D_MUESTREOS|41-087-P1|087|P1|2024", "D_MUESTREOS|41-090-N1|090|N1|2023", "D_OPC|41-087-P1|087|P1|2024",
          "D_OPC|41-087-P2|087|P2|2024", "D_OPC|41-090-N1|090|N1|2023", "D_PARCELAS|41-087-P1|087|P1|2024|087",
          "D_PARCELAS|41-087-P2|087|P2|2024|~", "D_PARCELAS|41-090-N1|090|N1|2023|088",
          "SIG|41-087-P1|087|2024", "SIG|41-090-N1|087|2023"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // GoogleTest sets the fixture up once per test, not per case. Each case needs the original
        // rows back, so the fixture is taken down and set up by hand; the last SetUp is matched by
        // the framework's own TearDown.
        TearDown();
        SetUp();
        // "088" is the new cadastral municipality. It is stored in TERMCATAS of the recoded rows
        // only and takes no part in the key.
        EXPECT_EQ(RecodificaParcela(bd, "41", "087", c.anio, "P1", "088", "N1", c.nuevoTermino), 1);
        EXPECT_EQ(Claves(), c.esperado);
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    }
}

TEST_F(Parcelas, UnFalloAMitadNoCambiaNada)
{
    // Each operation touches the four record tables and the enclosures; one
    // of the later tables is missing, so it fails after its first steps.
    struct Caso {
        const char *nombre;
        const char *tablaQuitada;
        std::function<void(BDatos &)> operacion;
    } casos[] = {
        {"recode", "D_ANALISIS", [](BDatos &b) {
             EXPECT_EQ(RecodificaParcela(b, "41", "087", 0, "P1", "088", "N1", ""), 0);
         }},
        {"recode enclosures", "zRELPARCELAS_SIG3", [](BDatos &b) {
             EXPECT_EQ(RecodificaParcela(b, "41", "087", 2024, "P1", "088", "N1", "090"), 0);
         }},
        {"duplicate", "D_ANALISIS", [](BDatos &b) {
             EXPECT_THROW(DuplicaParcela(b, "41", "087", 2024, "P1", "N1", "088"), ErrorBD);
         }},
        {"delete", "zRELPARCELAS_SIG3", [](BDatos &b) {
             EXPECT_THROW(EliminaParcela(b, "41", "087", 2024, "P1"), ErrorBD);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        SetUp();
        bd.EliminaTabla(c.tablaQuitada);
        // Taken after the table is removed, so that its absence is not counted as a change made by
        // the operation.
        const auto antes = Instantanea(bd, tablasRegistro);
        c.operacion(bd);
        EXPECT_EQ(Instantanea(bd, tablasRegistro), antes);
    }
}

TEST_F(Parcelas, RecodificarAvisaDeSuFallo)
{
    // A code already open in the campaign clashes with the unique key.
    EXPECT_EQ(RecodificaParcela(bd, "41", "087", 2024, "P1", "", "P2", ""), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_TRUE(Mensajes::Mostrados()[0].texto.startsWith("Error cambiando código: "));
    // Both campaigns of P1 still have their operation under the old code.
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_OPC WHERE CODPARCELA = 'P1'"), QStringList{"2"});
}

TEST_F(Parcelas, DuplicarCopiaLaCampaniaConElCodigoNuevo)
{
    // Fills columns outside the key, to show that the duplicate takes them from the original row.
    // A True reads back as -1.
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = True, DATO5 = 'x', CODPARCELA_old = 3 WHERE CODPARCELA = 'P1'"});
    DuplicaParcela(bd, "41", "087", 2024, "P1", "N1", "088");
    // Only the key, the parcel code and TERMCATAS are new; the rest comes from P1.
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, CODPARCELA, ANIO, TERMCATAS, MARCA, DATO1, DATO5, CODPARCELA_old "
                        "FROM D_PARCELAS WHERE CODPARCELA = 'N1'"),
              QStringList{"41-087-N1|N1|2024|088|-1|Uno|x|3"});
    // One row per table although P1 has two: those of 2023 are not copied.
    for (const char *t : {"D_OPC", "D_MUESTREOS", "D_ANALISIS"})
        EXPECT_EQ(Filas(bd, QStringLiteral("SELECT CODIGOPT, CAMPAÑA, DIAJES, TIPOMUESTREO FROM %1 WHERE "
                                           "CODPARCELA = 'N1'").arg(t)).size(),
                  1)
            << t;
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_OPC WHERE CODPARCELA = 'P1'"), QStringList{"2"});
    // Enclosures are not copied.
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-087-N1'"), QStringList{"0"});

    // A campaign without dated records copies only its parcel row.
    DuplicaParcela(bd, "41", "087", 2024, "P2", "N2", "");
    // P2 has an operation but neither samplings nor analyses, and that does not stop the copy.
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_OPC WHERE CODPARCELA = 'N2'"), QStringList{"1"});
    EnParcelas({"DELETE * FROM D_OPC WHERE CODPARCELA = 'P2'"});
    DuplicaParcela(bd, "41", "087", 2024, "P2", "N3", "");
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT FROM D_PARCELAS WHERE CODPARCELA = 'N3'"), QStringList{"41-087-N3"});
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_OPC WHERE CODPARCELA = 'N3'"), QStringList{"0"});
}

TEST_F(Parcelas, BorrarQuitaUnaCampaniaConSusRegistrosYRecintos)
{
    EliminaParcela(bd, "41", "087", 2024, "P1");
    EXPECT_EQ(Claves(), (QStringList{"D_ANALISIS|41-087-P1|087|P1|2023", "D_MUESTREOS|41-087-P1|087|P1|2023",
                                     "D_OPC|41-087-P1|087|P1|2023", "D_OPC|41-087-P2|087|P2|2024",
                                     "D_PARCELAS|41-087-P1|087|P1|2023|087", "D_PARCELAS|41-087-P2|087|P2|2024|~",
                                     "SIG|41-087-P1|087|2023"}));
    const auto antes = Instantanea(bd, tablasRegistro);
    // Neither a campaign that does not exist nor year 0 deletes anything. Here 0 does not mean
    // every campaign, as it does when recoding; otherwise one call would erase the parcel's whole
    // history.
    EliminaParcela(bd, "41", "087", 2030, "P1");
    EliminaParcela(bd, "41", "087", 0, "P1");
    EXPECT_EQ(Instantanea(bd, tablasRegistro), antes);
    // The answer is -1 or 0, not 1 or 0, so callers should not compare it with 1. With year 0 one
    // campaign is enough, and 2023 is still there.
    EXPECT_EQ(ExisteParcela(bd, "41", "087", 2024, "P1"), 0);
    EXPECT_EQ(ExisteParcela(bd, "41", "087", 2023, "P1"), -1);
    EXPECT_EQ(ExisteParcela(bd, "41", "087", 0, "P1"), -1);
}

TEST_F(Parcelas, LosRecintosCopiadosAOtraCampaniaReemplazanLosSuyos)
{
    // Makes 2023 differ from 2024 in use, surfaces and number of enclosures. The second enclosure
    // has neither use nor surfaces.
    EnParcelas({"UPDATE zRELPARCELAS_SIG3 SET SUPERFTotal = 1.5, SUPERFPI = 1.25, USO = 'OV' WHERE AÑOC = 2023",
                "INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, "
                "RECINTO, SUBRECINTO) VALUES ('41-087-P1', 2023, '41', '087', '001', '00013', '02', '-')"});
    // The copied enclosures take the current crop's number as GRUPOCT.
    NoCultivoActual = 2;
    CopiaRecintosParcela(bd, "41-087-P1", 2023, 2024);
    // The old 2024 enclosure with use TA is gone. In the second copy the missing use becomes "-",
    // while the missing surfaces stay Null.
    EXPECT_EQ(Filas(bd, "SELECT POLIGONO, PARCELA, RECINTO, SUBRECINTO, SUPERFTotal, SUPERFPI, USO, GRUPOCT FROM "
                        "zRELPARCELAS_SIG3 WHERE AÑOC = 2024 ORDER BY PARCELA"),
              (QStringList{"001|00012|01|-|1.5|1.25|OV|2", "001|00013|02|-|~|~|-|2"}));
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2023"), QStringList{"2"});
}

// Six parcels named A to F, so that a set of marks reads as a word. A and E have "Riego" in DATO5,
// B "Secano", C an empty text and D and F Null. D is the only one of 2023, E the only one in
// province 14, and F has no municipality.
class Marcas : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        AltaParcela("41", "087", "001-00012-01-011", 2024, "A", "DATO5='Riego'");
        AltaParcela("41", "087", "001-00012-01-012", 2024, "B", "DATO5='Secano'");
        AltaParcela("41", "090", "001-00012-01-011", 2024, "C", "DATO5=''");
        AltaParcela("41", "090", "P4", 2023, "D");
        AltaParcela("14", "021", "P5", 2024, "E", "DATO5='Riego'");
        AltaParcela("41", "", "P6", 2024, "F");
    }

    QString Marcadas()
    {
        return Filas(bd, "SELECT DATO1 FROM D_PARCELAS WHERE MARCA = True ORDER BY DATO1").join(QString());
    }
};

TEST_F(Marcas, PorCriterio)
{
    // Province "-1" or empty, value "-11" or empty and year 0 set no condition. "Igual" with
    // province 41 and "Riego" gives A alone, as E is in province 14; "NOIgual" gives B, C and D.
    // An unknown criterion such as "Otro" ignores the value and marks the whole selection. Rows
    // outside the selection keep their mark, so F stays marked when the others are cleared.
    struct Caso {
        const char *antes;  // names marked before
        const char *criterio, *prov, *term;
        short anio;
        const char *columna, *valor, *parc;
        qint8 marca;
        const char *despues;
    } casos[] = {
        {"", "Igual", "-1", "", 0, "DATO5", "-11", "", 1, "ABCDE"},  // the whole selection, never F
        {"", "Igual", "", "", 2024, "DATO5", "", "", 1, "ABCE"},
        {"", "Igual", "41", "", 0, "DATO5", "Riego", "", 1, "A"},
        {"", "YIgual", "41", "087", 0, "DATO5", "Secano", "", 1, "B"},
        {"ABCDEF", "Igual", "41", "", 2024, "DATO5", "Riego", "", 0, "BCDEF"},
        // Differs, Null or empty: those get the mark too.
        {"", "NOIgual", "41", "", 0, "DATO5", "Riego", "", 1, "BCD"},
        {"ABCDEF", "NOIgual", "-1", "", 0, "DATO5", "Riego", "", 0, "AEF"},
        {"", "NOIgual", "41", "", 0, "DATO5", "Riego", "P4", 1, "D"},
        {"", "Igual", "41", "", 0, "CODTERMINO", "090", "", 1, "CD"},
        {"", "Otro", "41", "", 0, "DATO5", "Riego", "", 1, "ABCD"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.criterio) + " " + c.valor + " -> " + c.despues);
        EnParcelas({"UPDATE D_PARCELAS SET MARCA = False"});
        // The starting marks are set with plain SQL, so the cases that clear marks do not rely on
        // the function being tested.
        for (QChar n : QString::fromLatin1(c.antes))
            EnParcelas({QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE DATO1 = '%1'").arg(n)});
        MarcaParcelasCriterio(bd, c.criterio, c.prov, c.term, c.anio, c.columna, c.valor, c.parc, c.marca);
        EXPECT_EQ(Marcadas(), QString::fromLatin1(c.despues));
    }
    // The column name becomes part of the statement. Text that is not a column name must end in
    // ErrorBD and not widen the condition.
    EXPECT_THROW(MarcaParcelasCriterio(bd, "Igual", "41", "", 0, "DATO5) OR (1=1", "x", "", 1), ErrorBD);
}

TEST_F(Marcas, UnaParcelaYSusCampanias)
{
    // Year 0 reaches P4 in whatever campaign it has, and any mark other than 0, here 5, sets
    // MARCA.
    MarcaParcela(bd, "41", "090", 0, "P4", 5);
    MarcaParcela(bd, "41", "087", 2024, "001-00012-01-011", 1);
    EXPECT_EQ(Marcadas(), "AD");
    // P4 exists only in 2023, so clearing its mark in 2024 changes nothing.
    MarcaParcela(bd, "41", "090", 2024, "P4", 0);
    EXPECT_EQ(Marcadas(), "AD");
    MarcaParcela(bd, "41", "090", 2023, "P4", 0);
    EXPECT_EQ(Marcadas(), "A");
}

TEST_F(Marcas, CiclosHorticolas)
{
    // The cycle is the last digit of the parcel code: the codes ending in 011 belong to cycle 1 (A
    // and C), the one ending in 012 to cycle 2 (B).
    MarcaCicloHorticola(bd, 1);
    EXPECT_EQ(Filas(bd, "SELECT DATO1 FROM D_PARCELAS WHERE MARCA2 = 1 ORDER BY DATO1").join(QString()), "AC");
    // Looks at the parcels' codes and not at the marks: only cycle 1 has been marked, yet cycle 2
    // is found because of B.
    EXPECT_EQ(ExisteCicloHorticola(bd, 2), 1);
    EXPECT_EQ(ExisteCicloHorticola(bd, 3), 0);
    MarcaCicloHorticola(bd, 0);
    // Cycle 0 clears the mark to Null in every row; it does not store a 0.
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM D_PARCELAS WHERE MARCA2 Is Not Null"), QStringList{"0"});
}

TEST_F(Marcas, ParcelasConMuestreosDeSuPropiaCampania)
{
    // E has no samplings. Its mark must disappear, since the call sets the marks anew and does not
    // add to them.
    EnParcelas({"UPDATE D_PARCELAS SET MARCA = True WHERE DATO1 = 'E'"});
    AltaRegistro("D_MUESTREOS", "41", "087", "001-00012-01-011", 2024, 2024, 5, "F");
    AltaRegistro("D_MUESTREOS", "41", "087", "001-00012-01-012", 2024, 2024, 5, "F");
    // Stored under another campaign: it does not count.
    AltaRegistro("D_MUESTREOS", "41", "090", "P4", 2024, 2024, 5, "F");
    MarcaParcelasConMuestreos(bd, 0);
    EXPECT_EQ(Marcadas(), "AB");
    // A cycle other than 0 narrows the result to the parcels of that cycle: A has samplings too,
    // but is of cycle 1.
    MarcaParcelasConMuestreos(bd, 2);
    EXPECT_EQ(Marcadas(), "B");
}

} // namespace
