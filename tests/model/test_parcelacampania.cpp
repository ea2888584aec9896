/*
 * Exercises CreaParcelaCampania, which adds a parcel's row for one campaign to D_PARCELAS and,
 * when asked, its enclosure to zRELPARCELAS_SIG3. Global settings say which DATO column takes each
 * datum and which crop is current, so they must be set before the call; the crop decides on extras
 * such as the cycle mark, the zone or the farm notebook. The result is 1 for a new row and 0 when
 * that campaign already has one, while a missing table surfaces as ErrorBD.
 */
#include "bdmodelo.h"

#include "model/parcelacampania.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

using namespace Globales;

namespace {

class CreaParcela : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        // The district name takes two steps: municipality 41-087 gives district 05, and 41 with 05
        // gives "La Campiña".
        EnComun({QStringLiteral("CREATE TABLE B_TERMINOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), "
                                "DESCTERMINO TEXT(80), CODCOMARCAPAC TEXT(3))"),
                 QStringLiteral("CREATE TABLE B_COMARCAS (CODPROVINCIA TEXT(2), CODCOMARCAPAC TEXT(3), "
                                "DESCCOMARCA TEXT(80))"),
                 QStringLiteral("INSERT INTO B_TERMINOS VALUES ('41', '087', 'Carmona', '05')"),
                 QStringLiteral("INSERT INTO B_COMARCAS VALUES ('41', '05', 'La Campiña')")});
        // The settings with a number choose the column DATOn, so 5 sends the species to DATO5; the
        // others hold the column name itself.
        NoDatoEspecie = 5;
        NoDatoComarca = 6;
        CamposAgenda[3][1] = QStringLiteral("DATO7");
        NoDatoCifNifTitular = 8;
        CampoSistemaGI = QStringLiteral("DATO9");
    }

    // The columns of the new row named in columnas, joined by "|".
    QStringList Fila(const QString &columnas)
    {
        return Filas(bd, QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM D_PARCELAS"));
    }
};

TEST_F(CreaParcela, RellenaLaFilaDesdeSusCodigosYElCultivo)
{
    // The holder keeps its leading blanks, while the tax number is trimmed. The empty last
    // argument is stored as Null in DATO34.
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "001-00012-01-01", "Olivar Norte", "087", "PCC", 1,
                                  QStringLiteral("  Juan Pérez"), QStringLiteral(" B1234567 "), "Picual", ""),
              1);
    EXPECT_EQ(Fila("CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, TIPOPARC, CODPARCELA_old, VERSIONDAT, "
                   "TERMCATAS, DATO1, DATO5, DATO6, DATO7, DATO8, DATO9, MARCA2, DATO34"),
              QStringList{"41-087-001-00012-01-01|41|087|001-00012-01-01|2024|PCC|0|AGR|087|Olivar Norte|Picual|"
                          "La Campiña|  Juan Pérez|B1234567|Producción Integrada (PI)|~|~"});
    // The land-register enclosure of the code, without use or surfaces.
    EXPECT_EQ(Filas(bd, "SELECT CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, SUBRECINTO, "
                        "USO, SUPERFTotal, GRUPOCT FROM zRELPARCELAS_SIG3"),
              QStringList{"41-087-001-00012-01-01|2024|41|087|001|00012|01|01|~|~|0"});
}

TEST_F(CreaParcela, DatosSinFuncionYBusquedasSinResultado)
{
    // A number 0 or an empty name means that the datum has no column. Species, holder and system
    // are then left out, and their columns stay Null.
    NoDatoEspecie = 0;
    CamposAgenda[3][1].clear();
    CampoSistemaGI.clear();
    // A municipality with no district gives an empty text, not Null; no
    // cadastral municipality, no enclosure.
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "999", 2024, "LOTE7", "Lote", "", "PNC", 1, QVariant(), QVariant(),
                                  "Picual", ""),
              1);
    EXPECT_EQ(Fila("TIPOPARC, TERMCATAS, DATO5, DATO6, DATO7, DATO8, DATO9"), QStringList{"PNC||~||~|~|~"});
    EXPECT_TRUE(Filas(bd, "SELECT * FROM zRELPARCELAS_SIG3").isEmpty());
}

TEST_F(CreaParcela, SinRecintoCuandoNoSePide)
{
    // The 0 after the parcel type asks for no enclosure.
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "-11", 2024, "MEDIA", "Parcela media", "-", "MED", 0, QVariant(),
                                  QVariant(), "", ""),
              1);
    EXPECT_TRUE(Filas(bd, "SELECT * FROM zRELPARCELAS_SIG3").isEmpty());
}

TEST_F(CreaParcela, UnaSegundaFilaDeLaMismaCampaniaSeRechazaYNadaCambia)
{
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "P1", "Uno", "", "PNC", 1, "A", "", "", ""), 1);
    const auto antes = Instantanea(bd, tablasRegistro);
    // The repeated call has another name and type and also asks for an enclosure. None of it may
    // be written, the enclosure included.
    EXPECT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "P1", "Otro", "087", "PCC", 1, "B", "", "", ""), 0);
    EXPECT_EQ(Instantanea(bd, tablasRegistro), antes);
    // The refusal shows no message: the caller learns of it only from the 0.
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // The same parcel in another campaign is a different row, so it is accepted.
    EXPECT_EQ(CreaParcelaCampania(bd, "41", "087", 2025, "P1", "Uno", "", "PNC", 1, "A", "", "", ""), 1);
}

TEST_F(CreaParcela, MarcaDeCicloHorticola)
{
    CultivoAct = QStringLiteral("Horticolas");
    NoCultivoActual = 10;
    // The mark is the last character of the parcel code when that is a digit: "001-00012-01-013"
    // gives 3.
    struct Caso {
        const char *prov, *term, *parc, *marca2;
    } casos[] = {
        {"41", "087", "001-00012-01-013", "3"},
        {"41", "087", "HUERTA2", "2"},  // not a land-register code: still its last character
        {"41", "087", "HUERTA", "~"},   // no digit at the end: no cycle, the row is still made
        {"", "087", "001-00012-01-014", "~"},  // without province: no mark
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.parc);
        // Fila reads the whole table, so the row of the previous case has to go first.
        EnParcelas({"DELETE * FROM D_PARCELAS"});
        ASSERT_EQ(CreaParcelaCampania(bd, c.prov, c.term, 2024, c.parc, "H", "", "PNC", 0, "", "", "", ""), 1);
        EXPECT_EQ(Fila("MARCA2"), QStringList{c.marca2});
    }
}

TEST_F(CreaParcela, ZonaDeCultivoDeLaRemolacha)
{
    // With this crop the zone is stored in DATO56.
    NoCultivoActual = 8;
    // No zone tables know the polygon: an empty zone with a cadastral
    // municipality, nothing without one.
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "001-00012-01-01", "R", "087", "PCC", 0, "", "", "", ""), 1);
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "LIBRE", "R", "", "PNC", 0, "", "", "", ""), 1);
    EXPECT_EQ(Filas(bd, "SELECT CODPARCELA, DATO56 FROM D_PARCELAS ORDER BY CODPARCELA"),
              (QStringList{"001-00012-01-01|", "LIBRE|~"}));
}

TEST_F(CreaParcela, LaGestionIntegradaCreaElCuadernoDeExplotacion)
{
    NoCultivoActual = CultivoMulticultivo;
    NoDatoCuaderno = 18;
    QStringList llamadas;
    // Stands in for the creation of the notebook and notes the arguments of each call, so the test
    // can tell a call from no call.
    FijaCreaCuaderno([&](BDatos &, const QString &codigo, short anio, const QString &titular, const QString &cif,
                         short mostrar) {
        llamadas << QStringLiteral("%1|%2|%3|%4|%5").arg(codigo).arg(anio).arg(titular, cif).arg(mostrar);
        return short(1);
    });
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "P1", "Uno", "", "PNC", 1, "Ana", " B12 ", "Trigo", "Anual"),
              1);
    // The datum keeps the trimmed number; the notebook code the typed one.
    EXPECT_EQ(Fila("DATO8, DATO18, DATO34, DATO9"), QStringList{"B12|01/CU-EXPLO-24- B12 |Anual|~"});
    EXPECT_EQ(llamadas, QStringList{"01/CU-EXPLO-24- B12 |2024|Ana| B12 |0"});

    llamadas.clear();
    // A tax number of blanks counts as none: no code is stored and no notebook is requested, but
    // the parcel is still created.
    ASSERT_EQ(CreaParcelaCampania(bd, "41", "087", 2024, "P2", "Dos", "", "PNC", 1, "Ana", "  ", "", ""), 1);
    EXPECT_TRUE(llamadas.isEmpty());
    EXPECT_EQ(Filas(bd, "SELECT DATO18 FROM D_PARCELAS WHERE CODPARCELA = 'P2'"), QStringList{"~"});
}

TEST_F(CreaParcela, UnaTablaQueFaltaLlegaAlLlamador)
{
    // Only an existing row is answered with 0. A database failure must not look like one, so it is
    // thrown.
    bd.EliminaTabla("D_PARCELAS");
    EXPECT_THROW(CreaParcelaCampania(bd, "41", "087", 2024, "P1", "Uno", "", "PNC", 1, "", "", "", ""), ErrorBD);
}

} // namespace
