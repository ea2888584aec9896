/*
 * Exercises the fillers that load provinces, municipalities, localities and years into lists, the
 * SQL builders behind some of them, and a few helpers that work on codes. The fixture stores seven
 * parcels before each fixture test; the test then runs a filler on a ListaMemoria and compares
 * what Entradas reads back, as "name=code" when codes are asked for. Expected lists follow from
 * those parcels together with the name tables, so changing one stored row can alter several tests.
 * Globals such as CultivoAct and CampDesplazada are inputs too, and must be set before the call
 * that depends on them.
 */
#include "core/listamemoria.h"
#include "test_llenabases.h"

#include "core/bdparcelas.h"
#include "core/cultivoactual.h"
#include "model/llenalugares.h"

using namespace Globales;

namespace {

// The parcels are picked so that a filter has something to keep and something to drop: two
// ordinary years, one marked parcel, one parcel with a cycle, places without a name and negative
// codes for averages.
class LlenaLugares : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so its outcome is tested
        // here before rows go into a database that may not be ready.
        if (HasFatalFailure())
            return;
        AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("A1"), 2021, QStringLiteral("Huerta"));
        Marca(QStringLiteral("46-250-A1"), 2021);
        AltaParcela(QStringLiteral("46"), QStringLiteral("002"), QStringLiteral("A2"), 2022, QStringLiteral("Secano"));
        AltaParcela(QStringLiteral("46"), QStringLiteral("-11"), QStringLiteral("M1"), 2021, QStringLiteral("Media"));
        // The one parcel given cycle 2, so filtering by that cycle must leave province 07 alone.
        AltaParcela(QStringLiteral("07"), QStringLiteral("040"), QStringLiteral("B1"), 2021, QStringLiteral("Isla"),
                    QStringLiteral("MARCA2=2"));
        // Province 99 here and municipality 999 below have parcels but no name to show, so the
        // lists expected later leave them out.
        AltaParcela(QStringLiteral("99"), QStringLiteral("001"), QStringLiteral("Z1"), 2021, QStringLiteral("Sin nombre"));
        AltaParcela(QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("S1"), 1111, QStringLiteral("Sintética"));
        AltaParcela(QStringLiteral("46"), QStringLiteral("999"), QStringLiteral("Z2"), 2021, QStringLiteral("Sin municipio"));
    }
};

} // namespace

TEST_F(LlenaLugares, ProvinciasDeLaTablaPorNombreConSusCodigos)
{
    ListaMemoria combo;
    EXPECT_EQ(LlenaComboProvincias(bd, combo, false), 1);
    const QStringList e = Entradas(combo, true);
    EXPECT_EQ(e.size(), 52);
    // The item datum is a number: code "07" reads back as 7.
    EXPECT_TRUE(e.contains(QStringLiteral("Illes Balears=7")));
    EXPECT_FALSE(e.contains(QStringLiteral("Media provincial=-1")));
    EXPECT_EQ(combo.ListIndex(), -1) << "the filler leaves the choice to the caller";

    ListaMemoria lista(ListaMemoria::Caja);
    EXPECT_EQ(LlenaComboProvincias(bd, lista, true), 1);
    EXPECT_EQ(lista.ListCount(), 53);
    EXPECT_TRUE(Entradas(lista, true).contains(QStringLiteral("Media provincial=-1")));
    // Sorted by name.
    const QStringList nombres = Entradas(lista);
    EXPECT_LT(nombres.indexOf(QStringLiteral("Albacete")), nombres.indexOf(QStringLiteral("Valencia/València")));

    // Only codes starting with a dash survive, and the false flag excludes those. The filler then
    // returns 0 and must clear the 52 earlier entries as well as the one added by hand.
    EnComun({QStringLiteral("DELETE FROM B_PROVINCIAS WHERE CODPROVINCIA NOT LIKE '-*'")});
    combo.AddItem(QStringLiteral("antes"));
    EXPECT_EQ(LlenaComboProvincias(bd, combo, false), 0);
    EXPECT_EQ(combo.ListCount(), 0);
}

TEST_F(LlenaLugares, ProvinciasConParcelas)
{
    struct Caso {
        short anio;
        bool sinteticos, marcadas;
        QStringList esperado;
    };
    // Marked parcels of 2021 come down to A1, which leaves Valencia; in 2022 only A2 counts, also
    // in province 46. Province 99 has a 2021 parcel but is not expected, as it has no name.
    const QList<Caso> casos{
        {2021, false, false, {QStringLiteral("Illes Balears=7"), QStringLiteral("Valencia/València=46")}},
        {0, true, false,
         {QStringLiteral("Illes Balears=7"), QStringLiteral("Valencia/València=46")}},  // 1111 is above 0 but the
                                                                                         // synthetic code has a name
        {2022, false, false, {QStringLiteral("Valencia/València=46")}},
        {2021, false, true, {QStringLiteral("Valencia/València=46")}},
    };
    for (const Caso &c : casos) {
        ListaMemoria combo;
        LlenaComboProvinciasParc(bd, combo, c.anio, c.sinteticos, c.marcadas, -1);
        QStringList e = Entradas(combo, true);
        // The averages entry is taken out so that one expected list can cover the real provinces;
        // its presence is checked separately after the loop.
        e.removeAll(QStringLiteral("Media provincial=-1"));
        EXPECT_EQ(e, c.esperado) << c.anio;
    }
    ListaMemoria combo;
    LlenaComboProvinciasParc(bd, combo, 0, true, false, -1);
    EXPECT_TRUE(Entradas(combo, true).contains(QStringLiteral("Media provincial=-1")));
    // The same combo is filled again, so this also fails if the filler keeps the entry left by the
    // previous call.
    LlenaComboProvinciasParc(bd, combo, 0, false, false, -1);
    EXPECT_FALSE(Entradas(combo, true).contains(QStringLiteral("Media provincial=-1")));
}

TEST_F(LlenaLugares, ConsultasDeProvinciasYMunicipiosConParcelas)
{
    EXPECT_TRUE(SqlProvinciasParc(0, true, false, -1).contains(QStringLiteral(" WHERE ANIO > 0 ")));
    EXPECT_TRUE(SqlProvinciasParc(2021, true, false, -1).contains(QStringLiteral(" WHERE ANIO = 2021 ")));
    // Year 0 means different SQL in the two builders: provinces get "ANIO > 0", while
    // municipalities get no year condition at all.
    EXPECT_FALSE(SqlTerminosParc(QStringLiteral("46"), 0, QString(), false, -1).contains(QStringLiteral("ANIO")));
    EXPECT_TRUE(SqlTerminosParc(QStringLiteral("46"), 2021, QString(), true, -1).contains(QStringLiteral(" AND MARCA = True ")));
    // A quote in a code cannot end its literal.
    EXPECT_TRUE(SqlTerminosParc(QStringLiteral("4'6"), 0, QString(), false, -1).contains(QStringLiteral("'4''6'")));

    // The cycle applies only in the vegetable crop, and only above 0.
    EXPECT_EQ(FiltroCiclo(2), QString());
    // FiltroCiclo reads this global, so the empty result above has to be checked before the crop
    // is changed.
    CultivoAct = QStringLiteral("Horticolas");
    EXPECT_EQ(FiltroCiclo(2), QStringLiteral(" AND D_PARCELAS.MARCA2 = 2 "));
    EXPECT_EQ(FiltroCiclo(0), QString());
    ListaMemoria combo;
    LlenaComboProvinciasParc(bd, combo, 2021, false, false, 2);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("Illes Balears")});
}

TEST_F(LlenaLugares, MunicipiosConParcelasSegunElModo)
{
    struct Caso {
        QString modo;
        QStringList esperado;
    };
    // All three modes see the parcel with municipality -11. SIEMPRE gives it a general label,
    // SICONDATOS the province's own, and NUNCA drops it. When present it comes ahead of the
    // municipalities, even where its label would sort after Ador.
    const QList<Caso> casos{
        {QStringLiteral("SIEMPRE"), {QStringLiteral(" ~ PROVINCIAL=-11"), QStringLiteral("Ador=2"), QStringLiteral("Valencia=250")}},
        {QStringLiteral("SICONDATOS"),
         {QStringLiteral("Provincia de Valencia=-11"), QStringLiteral("Ador=2"), QStringLiteral("Valencia=250")}},
        {QStringLiteral("NUNCA"), {QStringLiteral("Ador=2"), QStringLiteral("Valencia=250")}},
    };
    for (const Caso &c : casos) {
        ListaMemoria lista(ListaMemoria::Caja);
        LlenaComboTerminosParc(bd, lista, QStringLiteral("46"), 0, c.modo, false, -1);
        EXPECT_EQ(Entradas(lista, true), c.esperado) << c.modo.toStdString();
    }
    ListaMemoria combo;
    LlenaComboTerminosParc(bd, combo, QStringLiteral("46"), 2022, QStringLiteral("NUNCA"), false, -1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("Ador")});
}

TEST_F(LlenaLugares, MunicipiosYLocalidadesDeLaTabla)
{
    ListaMemoria combo;
    EXPECT_EQ(LlenaComboTerminos(bd, combo, QStringLiteral("46"), false), 1);
    EXPECT_EQ(Entradas(combo, true),
              (QStringList{QStringLiteral("Ademuz=1"), QStringLiteral("Ador=2"), QStringLiteral("Valencia=250")}));
    EXPECT_EQ(LlenaComboTerminos(bd, combo, QStringLiteral("46"), true), 1);
    EXPECT_EQ(combo.ListCount(), 4);
    // The quotes stay inside the literal, so the condition matches no province instead of all of
    // them. The result is still 1 with an empty list, unlike LlenaComboProvincias, which returns 0
    // when nothing is found.
    EXPECT_EQ(LlenaComboTerminos(bd, combo, QStringLiteral("x' OR '1'='1"), true), 1);
    EXPECT_EQ(combo.ListCount(), 0);

    ListaMemoria lista(ListaMemoria::Caja);
    EXPECT_EQ(LlenaComboLocalidades(bd, lista, QStringLiteral("46"), QStringLiteral("250")), 1);
    EXPECT_EQ(Entradas(lista), (QStringList{QStringLiteral("El Palmar"), QStringLiteral("Pinedo")}));
    EnComun({QStringLiteral("DROP TABLE B_LOCALIDADES")});
    // Even a missing table gives 1 and an empty list, so a caller has to look at ListCount to know
    // whether there are localities.
    EXPECT_EQ(LlenaComboLocalidades(bd, lista, QStringLiteral("46"), QStringLiteral("250")), 1);
    EXPECT_EQ(lista.ListCount(), 0);
}

TEST_F(LlenaLugares, AniosDeLasParcelas)
{
    ListaMemoria combo;
    LlenaComboAnios(bd, combo, QString(), QString(), QString(), false, false, -1);
    QStringList e = Entradas(combo);
    // Sorted here because this check is about which years appear, not their order.
    e.sort();
    EXPECT_EQ(e, (QStringList{QStringLiteral("1111"), QStringLiteral("2021"), QStringLiteral("2022")}));

    LlenaComboAnios(bd, combo, QStringLiteral("46"), QStringLiteral("250"), QString(), false, false, -1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("2021")});
    LlenaComboAnios(bd, combo, QStringLiteral("46"), QString(), QStringLiteral("A2"), false, false, -1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("2022")});

    CampDesplazada = true;
    FechaIniCamp = QStringLiteral("01/10");
    // With both flags on only the marked parcel A1 remains, so 2022 disappears. Its year is
    // written as a season, 2021-22, because the campaign starts on 01/10 and runs into the next
    // year.
    LlenaComboAnios(bd, combo, QStringLiteral("46"), QString(), QString(), true, true, -1);
    EXPECT_EQ(Entradas(combo), QStringList{QStringLiteral("2021-22")});
}

TEST_F(LlenaLugares, AniosConLasMedias)
{
    ListaMemoria lista(ListaMemoria::Caja);
    EXPECT_EQ(LlenaComboAniosMedias(bd, lista, QString(), QString(), QString(), false, false, true, -1), 1);
    // Year 1111 is not listed as a number: MEDIAS stands at the top when averages are asked for,
    // and neither appears when they are not.
    EXPECT_EQ(Entradas(lista), (QStringList{QStringLiteral("MEDIAS"), QStringLiteral("2021"), QStringLiteral("2022")}));
    EXPECT_EQ(LlenaComboAniosMedias(bd, lista, QString(), QString(), QString(), false, false, false, -1), 1);
    EXPECT_EQ(Entradas(lista), (QStringList{QStringLiteral("2021"), QStringLiteral("2022")}));
    // The parcel of province 07 is not marked, so nothing qualifies; the list ends up empty,
    // without even the MEDIAS entry.
    EXPECT_EQ(LlenaComboAniosMedias(bd, lista, QStringLiteral("07"), QString(), QString(), false, true, true, -1), 0);
    EXPECT_EQ(lista.ListCount(), 0);
}

TEST_F(LlenaLugares, PrimerCodigoDelAnio)
{
    // B1 is stored after A1, A2 and M1, yet its code comes first in text order.
    EXPECT_EQ(LeePrimerCodigoPT(bd, 2021), QStringLiteral("07-040-B1"));
    EXPECT_EQ(LeePrimerCodigoPT(bd, 1990), QString());
}

TEST(ValorCodigo, NumeroConElQueEmpiezaElCodigo)
{
    // Reading skips leading spaces, accepts a sign and stops at the first character that is not a
    // digit, so " 12a" gives 12; text with no leading number gives 0.
    const QList<QPair<QString, int>> casos{{QStringLiteral("07"), 7},   {QStringLiteral("-11"), -11},
                                          {QStringLiteral(" 12a"), 12}, {QStringLiteral("P"), 0},
                                          {QString(), 0}};
    for (const auto &c : casos)
        EXPECT_EQ(ValorCodigo(c.first), c.second) << c.first.toStdString();
}
