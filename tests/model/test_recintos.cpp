/*
 * Checks how enclosure and parcel codes are built and taken apart, and how clRecintos reads
 * enclosures, lists them, totals them and saves them back. A set can be read by parcel, crop unit,
 * field notebook or holder; saving replaces the rows of one parcel and campaign. The save first
 * compares the stored rows with the fingerprint kept from the read, so a read has to come before
 * it on the same object. Later tests change the rows from a second connection, or make the disk
 * fail, between those two steps.
 */
#include "bdmodelo.h"
#include "bdprueba_comun.h"
#include "matanza.h"
#include "vfsfallos.h"

#include "model/camposcultivo.h"
#include "model/clparametros.h"
#include "model/clrecintos.h"

#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "platform/errorbd.h"


using namespace Globales;

namespace {

TEST(Recinto, DatosYCodigos)
{
    clRecinto r;
    const char *datos[] = {"41", "087", "001", "00012", "0012", "", "TA"};
    // Data are numbered from 1 to 7, the array from 0. In order they are province, municipality,
    // polygon, parcel, enclosure, subenclosure and use.
    for (int d = 1; d <= 7; ++d)
        r.SetDatoRecinto(d, datos[d - 1]);
    EXPECT_EQ(r.DatoRecinto(5), "012");  // longer than 3: its last 3
    // Datum 6 is empty, so the code ends at the enclosure with no trailing hyphen.
    EXPECT_EQ(r.CodigoRecinto(), "41-087-001-00012-012");
    EXPECT_EQ(r.CodParaParcT(), "41-087-001-00012-01");
    EXPECT_EQ(r.PolParcRecinto(), "001-00012-012");
    r.SetDatoRecinto(5, "12");
    r.SetDatoRecinto(6, "-");
    // A "-" as subenclosure is not empty: it is added after its separator, which gives the two
    // hyphens at the end.
    EXPECT_EQ(r.CodigoRecinto(), "41-087-001-00012-12--");
    // Numbers outside 1 to 7 throw, in reading and in writing alike.
    EXPECT_THROW(r.DatoRecinto(0), std::out_of_range);
    EXPECT_THROW(r.SetDatoRecinto(8, "x"), std::out_of_range);
}

TEST(Parametros, ReferenciaCatastralDesdeUnaClave)
{
    clParametros p;
    p.NomParc = "Olivar";
    // The key is cut after the province and the municipality, and the rest, hyphens included, is
    // CodParc. The municipality goes to both CodTerm and CodTCat. The name is not in the key and
    // keeps its value.
    p.LeeParamParcDeCodPT("41-087-001-00012-01-01");
    EXPECT_EQ(p.CodProv, "41");
    EXPECT_EQ(p.CodTerm, "087");
    EXPECT_EQ(p.CodTCat, "087");
    EXPECT_EQ(p.CodParc, "001-00012-01-01");
    EXPECT_EQ(p.NomParc, "Olivar");
    EXPECT_EQ(p.CodigoParcT(), "41-087-001-00012-01-01");
    // The key is put together with CodTCat, not CodTerm: changing the first alone moves the parcel
    // to 090.
    p.CodTCat = "090";
    EXPECT_EQ(p.CodigoParcT(), "41-090-001-00012-01-01");
    // A key that stops at the municipality empties CodParc, so nothing of the previous parcel is
    // left behind.
    p.LeeParamParcDeCodPT("41-087");
    EXPECT_EQ(p.CodParc, "");
}

class Recintos : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        EnComun({"CREATE TABLE B_PROVINCIAS (CODPROVINCIA TEXT(2), DESCPROVINCIA TEXT(50))",
                 "CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), DESCTERMINO TEXT(80))",
                 "CREATE TABLE PZV (PreCodT TEXT(20), Zona SHORT)",
                 "CREATE TABLE ZV (Z SHORT, DZ TEXT(120))",
                 "INSERT INTO B_PROVINCIAS VALUES ('41', 'Sevilla')",
                 "INSERT INTO B_TERMINOS VALUES ('41', '087', 'Carmona')",
                 "INSERT INTO PZV VALUES ('41-087-001', 3)", "INSERT INTO ZV VALUES (3, 'Vega')"});
        // Adds one enclosure row. The two surfaces go into the SQL without quotes, so "Null" is
        // stored as a real Null and not as text.
        auto r = [this](const char *clave, short anio, const char *pol, const char *rec, const char *sub,
                        const char *total, const char *pi) {
            EnParcelas({QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 VALUES ('%1', %2, '41', '087', '%3', "
                                       "'00012', '%4', '%5', %6, %7, 'TA', 0)")
                            .arg(clave)
                            .arg(anio)
                            .arg(pol, rec, sub, total, pi)});
        };
        // Polygon 002 goes in before 001, so a read in polygon order cannot come from the order of
        // insertion. The 2023 row belongs to the same parcel and must stay out of every 2024 read.
        r("41-087-001-00012-01-011", 2024, "002", "01", "-", "1.25", "1");
        r("41-087-001-00012-01-011", 2024, "001", "0012", "01", "Null", "0.333333");
        r("41-087-001-00012-01-011", 2023, "001", "01", "-", "9", "9");
        r("41-087-001-00012-02-011", 2024, "001", "02", "-", "2", "2");
        r("41-087-001-00012-03-012", 2024, "001", "03", "-", "4", "4");
        // All three parcels are in crop unit UHC1, the first two in notebook CE1, and only the
        // third has the holder Ana. The last digit of the keys differs too: 1, 1 and 2.
        AltaParcela("41", "087", "001-00012-01-011", 2024, "Uno", "DATO20='UHC1'|DATO9='CE1'|DATO10='7'|DATO6='3'");
        AltaParcela("41", "087", "001-00012-02-011", 2024, "Dos", "DATO20='UHC1'|DATO9='CE1'|DATO6='4'");
        AltaParcela("41", "087", "001-00012-03-012", 2024, "Tres", "DATO20='UHC1'|DATO11='Ana'");
        // These globals tell the reads which DATO column of D_PARCELAS holds each thing: 20 means
        // DATO20, the crop unit.
        NoDatoUHC = 20;
        NoDatoCuaderno = 9;
        NoDatoTitular = 11;
        CampoCodParcCE = "DATO10";
        NoDatoSuperficie = 6;
        ModoListadoParcelas = 1;
    }
};

TEST_F(Recintos, RecintosDeUnaParcelaCampaniaListados)
{
    clRecintos s;
    s.LeeRecintos(bd, "41-087-001-00012-01-011", "Uno", 2024);
    ASSERT_EQ(s.oRecintos.Count(), 2);
    EXPECT_EQ(s.CodParcT, "41-087-001-00012-01-011");
    EXPECT_EQ(s.AñoC, 2024);
    // The Null surface of polygon 001 adds nothing, so the total is the 1.25 of polygon 002.
    EXPECT_EQ(s.SupTotalP, 1.25);
    EXPECT_EQ(s.SupCultP, 1.33333);  // rounded to 5 decimals
    const clRecinto &r1 = s.oRecintos.Item("k1");
    EXPECT_EQ(r1.CodigoRecinto(), "41-087-001-00012-012-01");  // ordered by polygon
    // A Null surface is read as 0.
    EXPECT_FLOAT_EQ(r1.SuperfT, 0);
    EXPECT_EQ(r1.NombParc, "Uno");
    EXPECT_EQ(r1.ParcelaT, "41-087-001-00012-01-011");

    const auto filas = s.FilasLista("SIGPAC");
    ASSERT_EQ(filas.size(), 2u);
    // The row key is "k" with the position in four digits, then "~", the campaign and the parcel
    // key with nothing between them.
    EXPECT_EQ(filas[0].clave, "k0001~202441-087-001-00012-01-011");
    EXPECT_EQ(filas[0].texto, "001-00012-01-011 Uno");
    // A total surface of 0 is shown as "-", and a cultivated one with five decimals. The zone is
    // found through PZV by province, municipality and polygon: '41-087-001' gives 3, named in ZV.
    EXPECT_EQ(filas[0].columnas, (QStringList{"", "Sevilla  (41)", "Carmona  (087)", "001", "00012", "012", "01",
                                             "-", "0,33333", "3: Vega", "TA"}));
    // The total is written without padding, 1,25. PZV has no entry for polygon 002, so the zone is
    // empty.
    EXPECT_EQ(filas[1].columnas.mid(7, 3), (QStringList{"1,25", "1,00000", ""}));
    EXPECT_EQ(s.TextoTotales("en parcela"),
              "  Sup. Total en parcela (Ha): 1,25   /   Superficie cultivada en parcela (Ha): 1,33333");

    EXPECT_EQ(filas[1].clave, "k0002~202441-087-001-00012-01-011");
    EXPECT_EQ(filas[1].columnas.value(3), "002");

    // Gaps in the keys cannot be listed.
    s.EliminaRecinto("k1");
    // With k1 gone only k2 remains, and the set does not number itself again. Removing the same
    // key twice throws as well.
    EXPECT_THROW(s.FilasLista("SIGPAC"), std::out_of_range);
    EXPECT_THROW(s.EliminaRecinto("k1"), std::out_of_range);
}

// Surfaces are summed as they were typed: 1234,5678 stays 1234,5678, not the
// 1234,5677 of a single-precision sum.
TEST_F(Recintos, LasSumasGuardanLasCifrasTecleadas)
{
    // Near 1234 a single-precision number moves in steps of about 0.00012, too coarse to add
    // 0.0001 exactly. The sum must equal 1234.5679 when compared as a double.
    EnParcelas({"INSERT INTO zRELPARCELAS_SIG3 VALUES ('41-087-001-00012-03-012', 2025, '41', '087', '001', '00012', "
                "'04', '-', 1234.5678, 1234.5678, 'TA', 0)",
                "INSERT INTO zRELPARCELAS_SIG3 VALUES ('41-087-001-00012-03-012', 2025, '41', '087', '001', '00012', "
                "'05', '-', 0.0001, 0.0001, 'TA', 0)"});
    clRecintos s;
    s.LeeRecintos(bd, "41-087-001-00012-03-012", "Tres", 2025);
    EXPECT_EQ(s.SupTotalP, 1234.5679);
    EXPECT_EQ(s.TextoTotales("en parcela"),
              "  Sup. Total en parcela (Ha): 1234,5679   /   Superficie cultivada en parcela (Ha): 1234,56790");
}

TEST_F(Recintos, SinRecintos)
{
    clRecintos s;
    s.LeeRecintos(bd, "41-087-P9", "", 2024);
    EXPECT_EQ(s.oRecintos.Count(), 0);
    EXPECT_TRUE(s.FilasLista("SIGPAC").empty());
    // Without enclosures the text has no total part and no figure after the colon.
    EXPECT_EQ(s.TextoTotales("en parcela"), " Superficie cultivada en parcela (Ha): ");
}

TEST_F(Recintos, LosRecintosGuardadosReemplazanLasFilasDeLaCampania)
{
    clRecintos s;
    s.LeeRecintos(bd, "41-087-001-00012-01-011", "Uno", 2024);
    clRecinto nuevo;
    // The new enclosure shares polygon and parcel with the first one and differs in datum 5.
    // Subenclosure, use and surfaces are left unset to see what the save makes of them.
    for (int d = 1; d <= 4; ++d)
        nuevo.SetDatoRecinto(d, s.oRecintos.Item(1).DatoRecinto(d));
    nuevo.SetDatoRecinto(5, "07");
    s.oRecintos.Add(nuevo, "k3");
    // The save writes the current crop number to GRUPOCT in every row, also in those read with 0.
    NoCultivoActual = 2;
    s.GuardaRecintos(bd);
    // Unset subenclosure and use are stored as "-", and unset surfaces as Null, shown as "~". The
    // stored enclosure is now 012, the cut form of 0012. The comparison with 0.3333 gives -1 when
    // true, which spares the test the exact decimals.
    EXPECT_EQ(Filas(bd, "SELECT POLIGONO, RECINTO, SUBRECINTO, SUPERFTotal, SUPERFPI > 0.3333, USO, GRUPOCT FROM "
                        "zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-087-001-00012-01-011' AND AÑOC = 2024 "
                        "ORDER BY POLIGONO, RECINTO"),
              (QStringList{"001|012|01|~|-1|TA|2", "001|07|-|~|~|-|2", "002|01|-|1.25|-1|TA|2"}));
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE AÑOC = 2023"), QStringList{"1"});

    // Two enclosures with the same key columns: refused, nothing changes.
    const auto antes = Instantanea(bd, {"zRELPARCELAS_SIG3"});
    // The set accepts it because k4 is a new key there; the clash appears only when the rows reach
    // the table.
    s.oRecintos.Add(nuevo, "k4");
    EXPECT_THROW(s.GuardaRecintos(bd), ErrorBD);
    EXPECT_EQ(Instantanea(bd, {"zRELPARCELAS_SIG3"}), antes);

    // An empty set deletes the campaign's enclosures.
    clRecintos vacio;
    vacio.LeeRecintos(bd, "41-087-P9", "", 2024);
    // Pointed at a parcel that does have rows. The campaign is still the 2024 of the read, so the
    // 2023 row survives and the count below is 1.
    vacio.CodParcT = "41-087-001-00012-01-011";
    // The fingerprint of P9, which had no rows, would not match the rows stored for this parcel,
    // and the save would be refused.
    vacio.HuellaLeida.clear();  // another parcel's rows were read
    vacio.GuardaRecintos(bd);
    EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-087-001-00012-01-011'"),
              QStringList{"1"});
}

// Another user changes the enclosures of the same parcel-campaign through
// a second connection between the read and the save: the save writes
// nothing and says so; the other user's rows stay.
TEST_F(Recintos, UnaSobreFilasQueOtroUsuarioCambioNoEscribeNada)
{
    const QString fila = QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 VALUES ('41-087-001-00012-01-011', 2024, '41', "
                                        "'087', '009', '00012', '09', '-', 3, 3, 'TA', 0)");
    const QString cambiaUso = QStringLiteral("UPDATE zRELPARCELAS_SIG3 SET USO = 'OV' WHERE POLIGONO = '002'");
    // The rounds share one database, so their order counts. The first adds a row to two and, with
    // k1 removed, ends with polygons 002 and 009. The second reads those two, changes the use of
    // 002 and ends with one. That change leaves the number of rows as it was, so a check by count
    // would miss it.
    for (const QString &ajeno : {fila, cambiaUso}) {
        SCOPED_TRACE(ajeno.toStdString());
        clRecintos s;
        s.LeeRecintos(bd, "41-087-001-00012-01-011", "Uno", 2024);
        ASSERT_EQ(s.oRecintos.Count(), 2);
        {
            // Opened and closed within the block, so the second connection is gone before the save
            // is tried.
            BDatos otra;
            ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
            otra.Ejecutar(ajeno);
            otra.Cerrar();
        }
        // Taken after the other user's change: equality later proves that this change is kept too,
        // not just that our save wrote nothing.
        const auto tras = Instantanea(bd, {"zRELPARCELAS_SIG3"});
        s.EliminaRecinto("k1");
        EXPECT_THROW(s.GuardaRecintos(bd), CambioAjeno);
        EXPECT_EQ(Instantanea(bd, {"zRELPARCELAS_SIG3"}), tras);
        // Read again, the same save goes through.
        s.LeeRecintos(bd, "41-087-001-00012-01-011", "Uno", 2024);
        s.EliminaRecinto("k1");
        EXPECT_NO_THROW(s.GuardaRecintos(bd));
        EXPECT_EQ(Filas(bd, "SELECT COUNT(*) FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-087-001-00012-01-011' "
                            "AND AÑOC = 2024"),
                  QStringList{ajeno == fila ? "2" : "1"});
    }
}

// A disk fault at each call of the save of a parcel-campaign's enclosures:
// the new set is stored, or the old one stays and the error gives the disk's
// reason; then the same save goes through, not taken for another user's
// change (the rows' fingerprint is kept only once the save is committed).
TEST_F(Recintos, UnFalloDeDiscoDejaLosRecintosAnterioresYSePuedeRepetir)
{
    const QString ruta = bd.Ruta();
    const QString guardada = ruta + QStringLiteral(".antes");
    const char *propias = "SELECT POLIGONO, RECINTO FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = '41-087-001-00012-01-011' "
                          "AND AÑOC = 2024 ORDER BY POLIGONO";
    const char *otras = "SELECT CODIGOPT, AÑOC, POLIGONO, RECINTO FROM zRELPARCELAS_SIG3 WHERE NOT (CODIGOPT = "
                        "'41-087-001-00012-01-011' AND AÑOC = 2024) ORDER BY 1, 2, 3";
    const QStringList antes = Filas(bd, propias), deOtras = Filas(bd, otras);
    ASSERT_EQ(antes.size(), 2);
    // The database is closed before its file is copied, so the copy holds all that was written.
    CierraSiAbierta(bd);
    ASSERT_TRUE(QFile::copy(ruta, guardada));
    clRecintos s;
    QString error;
    bool hecho = false;
    int fallidos = 0;
    // Takes three steps for each round: prepare, run the save under the fault, and check the
    // outcome for call n.
    const int llamadas = VfsFallos::RecorreFallos(
        [&] {
            // The file is restored every time; otherwise a save that succeeded in one round would
            // leave the next with a single enclosure.
            ASSERT_TRUE(ReabreCopia(bd, guardada, ruta));
            s = clRecintos();
            s.LeeRecintos(bd, "41-087-001-00012-01-011", "Uno", 2024);
            ASSERT_EQ(s.oRecintos.Count(), 2);
            s.EliminaRecinto("k1");
            error.clear();
            hecho = false;
        },
        [&] {
            // The error is kept rather than let out, because both outcomes are valid here and the
            // check that follows has to know which one it is judging.
            try {
                s.GuardaRecintos(bd);
                hecho = true;
            } catch (const ErrorBD &e) {
                error = e.Description();
            }
        },
        [&](int n) {
            SCOPED_TRACE(n);
            // These two hold whether the save succeeded or failed: the file is sound and the rows
            // of other parcels and campaigns are as before.
            EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
            EXPECT_EQ(Filas(bd, otras), deOtras);
            if (hecho) {
                // Two enclosures were read and k1 was removed, so a finished save leaves one.
                EXPECT_EQ(Filas(bd, propias).size(), 1);
                return;
            }
            ++fallidos;
            EXPECT_EQ(Filas(bd, propias), antes);
            EXPECT_TRUE(error.contains(QStringLiteral("disco"))) << qPrintable(error);
            // Repeated on the same object without reading again: a fingerprint changed by the
            // failed save would make this one throw CambioAjeno.
            EXPECT_NO_THROW(s.GuardaRecintos(bd));
            EXPECT_EQ(Filas(bd, propias).size(), 1);
        });
    // Without these two the test would pass even if no fault had reached the save.
    EXPECT_GT(llamadas, 1);
    EXPECT_GT(fallidos, 0);
}

TEST_F(Recintos, RecintosDeUnaUnidadDeCultivo)
{
    clRecintos s;
    s.LeeRecintosUHC(bd, "UHC1", 2024, "", 0);
    // Two enclosures of the first parcel and one of each of the others, from three parcels. Their
    // totals are 1.25, Null, 2 and 4, which add up to 7.25.
    EXPECT_EQ(s.oRecintos.Count(), 4);
    EXPECT_EQ(s.NoParcUHC, 3);
    EXPECT_EQ(s.CodParcT, "UHC1");
    EXPECT_FLOAT_EQ(s.SupTotalP, 7.25f);
    EXPECT_EQ(s.oRecintos.Item(4).NombParc, "Tres");

    // In this crop the cycle selects parcels by the last digit of their key: cycle 2 leaves only
    // the one ending in 012. A cycle of 5 is taken as 1 and finds the two ending in 011.
    CultivoAct = "Horticolas";
    s.LeeRecintosUHC(bd, "UHC1", 2024, "", 2);
    EXPECT_EQ(s.oRecintos.Count(), 1);
    s.LeeRecintosUHC(bd, "UHC1", 2024, "", 5);  // above 3: cycle 1
    EXPECT_EQ(s.NoParcUHC, 2);

    // With no column assigned to the crop unit nothing can be looked up, and the set is emptied
    // rather than left with the previous read.
    NoDatoUHC = 0;
    s.LeeRecintosUHC(bd, "UHC1", 2024, "", 0);
    EXPECT_EQ(s.oRecintos.Count(), 0);
    EXPECT_FLOAT_EQ(s.SupTotalP, 0);
}

TEST_F(Recintos, RecintosDeUnCuadernoOTitular)
{
    clRecintos s;
    // A read by notebook or holder covers several parcels, so it leaves the parcel key alone; this
    // value lets the test see that.
    s.CodParcT = "antes";
    s.LeeRecintosCE(bd, "CE1", "", 2024, 0);
    ASSERT_EQ(s.oRecintos.Count(), 3);
    EXPECT_EQ(s.CodParcT, "antes");
    // Order number and surface come from the parcel's DATO10 and DATO6 and are kept as text, the
    // same for each of its enclosures.
    EXPECT_EQ(s.oRecintos.Item(1).NoOrdPar, "7");
    EXPECT_EQ(s.oRecintos.Item(1).SupToPar, "3");
    EXPECT_EQ(s.oRecintos.Item(3).ParcelaT, "41-087-001-00012-02-011");
    const auto filas = s.FilasLista("CE");
    // The "CE" list puts the order number first, right-aligned to six places, and adds a twelfth
    // column with the parcel alone.
    EXPECT_EQ(filas[0].texto, "     7  /  001-00012-01-011 Uno");
    EXPECT_EQ(filas[0].columnas.size(), 12);
    EXPECT_EQ(filas[0].columnas.last(), "001-00012-01-011 Uno");

    s.LeeRecintosCE(bd, "", "Ana", 2024, 0);
    EXPECT_EQ(s.oRecintos.Count(), 1);
    // By holder in "Horticolas" the cycle always counts, 0 included.
    CultivoAct = "Horticolas";
    s.LeeRecintosCE(bd, "", "Ana", 2024, 0);
    EXPECT_EQ(s.oRecintos.Count(), 0);
    // By notebook a cycle of 0 does not filter, even in this crop, so all three enclosures return.
    s.LeeRecintosCE(bd, "CE1", "", 2024, 0);
    EXPECT_EQ(s.oRecintos.Count(), 3);
}

} // namespace
