/*
 * Exercises the fillers that put parcels into a list or combo and keep a parallel table of their
 * codes and names in the global TablaParcelasLista. The fixture stores five parcels of one
 * municipality over two years. Each entry's item datum is an index into set A or B of that table,
 * and the kind argument decides which set is filled. ModoListadoParcelas, another global, decides
 * the label and the order, so tests that compare labels set it before filling.
 */
#include "core/listamemoria.h"
#include "test_llenabases.h"

#include "core/estadoventana.h"
#include "model/llenaparcelas.h"

using namespace Globales;

namespace {

// Starts from an empty global table and parcels stored out of code order, so that the expected
// order has to come from the filler. Parcel 002 exists in both years but is marked only in 2022.
class LlenaParcelas : public PruebaListas
{
protected:
    void SetUp() override
    {
        PruebaListas::SetUp();
        if (HasFatalFailure())
            return;
        // The table is global and outlives a test, so leftovers would spoil the checks that a set
        // is still empty.
        TablaParcelasLista = {};
        AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("003"), 2021, QStringLiteral("Huerta"));
        AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("001"), 2021, QStringLiteral("Huerta"));
        AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("002"), 2021, QStringLiteral("Campo"));
        AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("002"), 2022, QStringLiteral("Campo"));
        AltaParcela(QStringLiteral("46"), QStringLiteral("250"), QStringLiteral("004"), 2022, QStringLiteral("Nueva"));
        Marca(QStringLiteral("46-250-002"), 2022);
    }

    // Renders a set as "code/name" lines. The loop follows the codes, and value() gives an empty
    // string if the names run short, so the two empty rows at the end show up as "/".
    QStringList Tabla(const ParcelasLista &t) const
    {
        QStringList r;
        for (int i = 0; i < t.CodParcela.size(); ++i)
            r << t.CodParcela.value(i) + QLatin1Char('/') + t.Identificacion.value(i);
        return r;
    }
};

} // namespace

TEST_F(LlenaParcelas, EtiquetasYOrdenSegunElModoDeListado)
{
    struct Caso {
        short modo;
        QStringList esperado;
    };
    // Mode 1 shows code and name, 2 name and code, 3 the name alone and 4 the code alone. Modes 2
    // and 3 put Campo first. The two parcels called Huerta stay as separate entries in mode 3,
    // where only the item datum tells them apart.
    const QList<Caso> casos{
        {1, {QStringLiteral("001 Huerta=0"), QStringLiteral("002 Campo=1"), QStringLiteral("003 Huerta=2")}},
        {2, {QStringLiteral("Campo 002=0"), QStringLiteral("Huerta 001=1"), QStringLiteral("Huerta 003=2")}},
        {3, {QStringLiteral("Campo=0"), QStringLiteral("Huerta=1"), QStringLiteral("Huerta=2")}},
        {4, {QStringLiteral("001=0"), QStringLiteral("002=1"), QStringLiteral("003=2")}},
    };
    for (const Caso &c : casos) {
        ModoListadoParcelas = c.modo;
        ListaMemoria combo;
        LlenaListaParcelas(bd, combo, QStringLiteral("46"), QStringLiteral("250"), 2021, 0, false, -1);
        EXPECT_EQ(Entradas(combo, true), c.esperado) << c.modo;
        EXPECT_EQ(combo.ListIndex(), -1);
        // The table behind the entries: entry i is the item datum i, two empty ones follow.
        QStringList tabla;
        for (int i = 0; i < combo.ListCount(); ++i) {
            const int d = combo.ItemData(i);
            tabla << TablaParcelasLista.A.CodParcela.value(d) + QLatin1Char(' ') + TablaParcelasLista.A.Identificacion.value(d);
        }
        // Three parcels of 2021 plus the two empty rows make 5.
        EXPECT_EQ(TablaParcelasLista.A.CodParcela.size(), 5);
        EXPECT_EQ(TablaParcelasLista.A.CodParcela.mid(3), (QStringList{QString(), QString()}));
        if (c.modo == 1) {
            EXPECT_EQ(tabla, (QStringList{QStringLiteral("001 Huerta"), QStringLiteral("002 Campo"), QStringLiteral("003 Huerta")}));
        }
    }
    EXPECT_TRUE(TablaParcelasLista.B.CodParcela.isEmpty()) << "kind 0 never touches set B";
}

TEST_F(LlenaParcelas, AnioMenosUnoOSinFilasDejanLosConjuntos)
{
    ListaMemoria combo;
    LlenaListaParcelas(bd, combo, QStringLiteral("46"), QStringLiteral("250"), 2021, 0, false, -1);
    // Snapshot of set A. Year -1 and a municipality without parcels both clear the combo but leave
    // this set as it was, so after such a call the table still describes the previous list.
    const QStringList antes = Tabla(TablaParcelasLista.A);
    combo.AddItem(QStringLiteral("resto"));
    LlenaListaParcelas(bd, combo, QStringLiteral("46"), QStringLiteral("250"), -1, 0, false, -1);
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(Tabla(TablaParcelasLista.A), antes);
    LlenaListaParcelas(bd, combo, QStringLiteral("46"), QStringLiteral("001"), 2021, 0, false, -1);
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(Tabla(TablaParcelasLista.A), antes);
}

TEST_F(LlenaParcelas, ListaDeExportacionSeleccionaLasMarcadas)
{
    ModoListadoParcelas = 4;
    ListaMemoria lista(ListaMemoria::Caja);
    LlenaListaParcelas(bd, lista, QStringLiteral("46"), QStringLiteral("250"), 0, 5, false, -1);
    QStringList e;
    // Selection is written as an asterisk. Parcel 002 therefore appears twice, plain for 2021 and
    // starred for 2022, which shows that the mark is matched by year as well as by code.
    for (int i = 0; i < lista.ListCount(); ++i)
        e << lista.List(i) + (lista.Selected(i) ? QStringLiteral("*") : QString());
    e.sort();
    EXPECT_EQ(e, (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("002*"), QStringLiteral("003"),
                              QStringLiteral("004")}));
    // Year 0 takes in both years: five parcels plus two empty rows.
    EXPECT_EQ(TablaParcelasLista.B.CodParcela.size(), 7);
    EXPECT_TRUE(TablaParcelasLista.A.CodParcela.isEmpty());

    // Any other kind fills set B without selecting.
    LlenaListaParcelas(bd, lista, QStringLiteral("46"), QStringLiteral("250"), 2022, 3, true, -1);
    // Here the true flag limits the list to marked parcels, so 004 is left out although it is also
    // of 2022.
    EXPECT_EQ(Entradas(lista), QStringList{QStringLiteral("002")});
    EXPECT_FALSE(lista.Selected(0));
    EXPECT_EQ(Tabla(TablaParcelasLista.B), (QStringList{QStringLiteral("002/Campo"), QStringLiteral("/"), QStringLiteral("/")}));
}

TEST_F(LlenaParcelas, ComboDeParcelasPorTipo)
{
    ModoListadoParcelas = 4;
    ListaMemoria combo;
    LlenaComboParcelas(bd, 1, combo, QStringLiteral("46"), QStringLiteral("250"), 2022, false, -1);
    EXPECT_EQ(Entradas(combo), (QStringList{QStringLiteral("002"), QStringLiteral("004")}));
    LlenaComboParcelas(bd, 2, combo, QStringLiteral("46"), QStringLiteral("250"), 2022, false, -1);
    // Five parcels are stored, but 002 is repeated in two years and is listed once, which gives 4.
    EXPECT_EQ(combo.ListCount(), 4) << "kind 2 lists every year";
}

TEST_F(LlenaParcelas, ParcelasDeReferencia)
{
    // Names of 20 and 25 characters test how the label joins name and code: the shorter gets one
    // space before the code, the longer is kept whole with the code right after it.
    const QString veinte(20, QLatin1Char('n'));
    const QString veinticinco(25, QLatin1Char('m'));
    AltaParcela(QStringLiteral("46"), QStringLiteral("001"), QStringLiteral("R1"), 2021, veinte,
                QStringLiteral("DATO12='(X - Parcela de referencia)'"));
    AltaParcela(QStringLiteral("46"), QStringLiteral("002"), QStringLiteral("R2"), 2022, veinticinco,
                QStringLiteral("DATO12='(X - Parcela de referencia)'"));
    ListaMemoria lista(ListaMemoria::Caja);
    // Year -1 lists the reference parcels of both years, whereas LlenaListaParcelas empties the
    // list for the same value.
    LlenaListaParcRef(bd, -1, lista, QStringLiteral("DATO12"), QString(), QString());
    EXPECT_EQ(Entradas(lista), (QStringList{QStringLiteral("(Sin dato - Borrar dato)"),
                                             QStringLiteral("(X - Parcela de referencia)"),
                                             veinticinco + QStringLiteral("46-002-R2"), veinte + QStringLiteral(" 46-001-R1")}));
    LlenaListaParcRef(bd, 2022, lista, QStringLiteral("DATO12"), QString(), QString());
    EXPECT_EQ(lista.ListCount(), 3);
    // Year 0 does not restrict either; the column and value pair does, leaving R1 under the two
    // opening entries.
    LlenaListaParcRef(bd, 0, lista, QStringLiteral("DATO12"), QStringLiteral("CODTERMINO"), QStringLiteral("001"));
    EXPECT_EQ(lista.ListCount(), 3);
}
