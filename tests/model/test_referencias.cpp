/*
 * Checks that when a parcel's code changes, the references to it stored in other parcels change
 * too. A reference is one text: the parcel's name padded with blanks to 21 characters, then its
 * key. The rows of X_PARCELAS decide, for each crop, which DATO columns of D_PARCELAS are treated
 * as references.
 */
#include "bdmodelo.h"

#include "model/referenciasparcela.h"

#include "core/cultivoactual.h"

using namespace Globales;

namespace {

class Referencias : public PruebaModelo
{
protected:
    void SetUp() override
    {
        PruebaModelo::SetUp();
        NoCultivoActual = 2;
        // With crop 2 current, kinds 14 and 15 make DATO30 and DATO31 references. DATO32 has
        // another kind and DATO33 belongs to crop 3, so both must keep the old key although it is
        // the same text.
        EnComun({"INSERT INTO X_PARCELAS VALUES (2, 'P30', Null, 14, Null)",
                 "INSERT INTO X_PARCELAS VALUES (2, 'P31', Null, 15, Null)",
                 "INSERT INTO X_PARCELAS VALUES (2, 'P32', Null, 1, Null)",
                 "INSERT INTO X_PARCELAS VALUES (3, 'P33', Null, 14, Null)"});
    }

    QStringList Columnas()
    {
        return Filas(bd, "SELECT CODPARCELA, ANIO, DATO30, DATO31, DATO32, DATO33 FROM D_PARCELAS "
                         "ORDER BY CODPARCELA, ANIO");
    }
};

TEST_F(Referencias, LasReferenciasAUnaParcelaRecodificadaSeReescriben)
{
    const QString antes = "Olivar Norte         41-087-001-00012-01-01";
    const QString despues = "Olivar Norte         41-087-001-00012-01-02";
    ASSERT_EQ(antes.indexOf("41-"), 21);
    const QString largo = "Olivar de la Loma Grande41-087-L1";  // 24 characters: no padding
    // Same key under another name: the whole text has to match, so this one stays.
    const QString otro = "Otro nombre          41-087-001-00012-01-01";
    auto alta = [&](const char *parc, short anio, const QString &d30, const QString &d31) {
        AltaParcela("41", "087", parc, anio, "x",
                    QStringLiteral("DATO30='%1'|DATO31='%2'|DATO32='%3'|DATO33='%3'").arg(d30, d31, antes));
    };
    alta("A", 2023, antes, "(X - Parcela de referencia)");
    alta("A", 2024, otro, antes);
    alta("B", 2024, largo, antes);
    // The arguments are the name, the province, the old and new municipality, and the old and new
    // parcel code. The change reaches every parcel and campaign.
    RecodificaReferencias(bd, "Olivar Norte", "41", "087", "087", "001-00012-01-01", "001-00012-01-02");
    RecodificaReferencias(bd, "Olivar de la Loma Grande", "41", "087", "090", "L1", "L2");
    EXPECT_EQ(Columnas(), (QStringList{
                              "A|2023|" + despues + "|(X - Parcela de referencia)|" + antes + "|" + antes,
                              "A|2024|" + otro + "|" + despues + "|" + antes + "|" + antes,
                              "B|2024|Olivar de la Loma Grande41-090-L2|" + despues + "|" + antes + "|" + antes,
                          }));
    // Nothing changes when neither code changes.
    const auto igual = Columnas();
    RecodificaReferencias(bd, "Olivar Norte", "41", "087", "087", "001-00012-01-02", "001-00012-01-02");
    EXPECT_EQ(Columnas(), igual);
}

} // namespace
