// What the entry dialogs compute, without their windows: the dehesa
// percentage texts, the maturity index, the harvest totals and the crop
// search pattern.

#include "entornoprueba.h"

#include "core/constantes.h"
#include "dialogs/cultivosotros.h"
#include "dialogs/indicemadurez.h"
#include "dialogs/porcentajes.h"
#include "dialogs/resumenrecolec.h"

#include <gtest/gtest.h>

using namespace Globales;

namespace {

// Fixes the decimal comma that the expected texts carry, such as "2,5" and "5,00", and that the
// surfaces and harvest data given as input use. It is set after the base set-up, so that nothing
// done there can replace it.
class CalculosDialogos : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        SepDecimal = QStringLiteral(",");
    }
};

} // namespace

// Writes percentages to text and reads the same numbers back. A number below 10 is padded with a
// space to two places, so 5 gives " 5%", while 100 takes three.
TEST_F(CalculosDialogos, TextoDePorcentajesIdaYVuelta)
{
    // valor2 is the second half of the text, filled only for RegenDehesa: its first two classes go
    // to the first text and the other three to the second.
    struct Caso {
        const char *modo;
        QList<int> valores;
        const char *valor;
        const char *valor2;
    };
    const QList<Caso> casos{
        {"EdadDehesa", {0, 0, 0, 0}, " 0% Menores;  0% Jóvenes;  0% Maduros;  0% Viejos", ""},
        {"EdadDehesa", {5, 20, 30, 45}, " 5% Menores; 20% Jóvenes; 30% Maduros; 45% Viejos", ""},
        {"GraminLegum", {60, 40}, "60% Gramineas; 40% Leguminosas", ""},
        {"RegenDehesa", {10, 20, 30, 25, 15}, "10% Mata baja; 20% Mata alta",
         "30% Arbustedo; 25% Vardascal bajo; 15% Vard. alto"},
        // A class may hold the whole: three digits are stored and read back.
        {"GraminLegum", {100, 0}, "100% Gramineas;  0% Leguminosas", ""},
        {"RegenDehesa", {0, 0, 100, 0, 0}, " 0% Mata baja;  0% Mata alta",
         "100% Arbustedo;  0% Vardascal bajo;  0% Vard. alto"},
    };
    for (const Caso &c : casos) {
        const ModoPorcentajes m = ModoDePorcentajes(QString::fromLatin1(c.modo));
        QString v1, v2;
        CadenaPorcentajes(m, c.valores, v1, v2);
        EXPECT_EQ(v1, QString::fromUtf8(c.valor)) << c.modo;
        EXPECT_EQ(v2, QString::fromUtf8(c.valor2)) << c.modo;
        EXPECT_EQ(LeePorcentajes(m, v1, v2), c.valores) << c.modo;
        // The sheet stores the texts trimmed: they read the same.
        EXPECT_EQ(LeePorcentajes(m, v1.trimmed(), v2.trimmed()), c.valores) << c.modo;
    }
    // The fixed lengths of two-digit texts.
    QString v1, v2;
    // Each number takes two places, so the length does not depend on the values as long as none
    // reaches 100; a 100 makes its text one character longer.
    CadenaPorcentajes(ModoDePorcentajes(QStringLiteral("EdadDehesa")), {5, 20, 30, 45}, v1, v2);
    EXPECT_EQ(v1.size(), 49);
    CadenaPorcentajes(ModoDePorcentajes(QStringLiteral("RegenDehesa")), {10, 20, 30, 25, 15}, v1, v2);
    EXPECT_EQ(v1.size(), 28);
    EXPECT_EQ(v2.size(), 49);
}

// Reads texts that are short, damaged or empty. The list always has as many entries as the mode
// has rows, and a class that is missing or unreadable gives 0 without shifting the ones after it:
// "xx" in the second place gives 10, 0, 30, 40.
TEST_F(CalculosDialogos, LecturaDePorcentajesGuardados)
{
    struct Caso {
        const char *modo;
        const char *valor;
        const char *valor2;
        QList<int> valores;
    };
    const QList<Caso> casos{
        {"EdadDehesa", "", "", {0, 0, 0, 0}},
        {"EdadDehesa", "5% Menores; 20% Jóvenes; 30% Maduros; 45% Viejos", "", {5, 20, 30, 45}},
        {"EdadDehesa", "10% Menores; 20% Jóvenes", "", {10, 20, 0, 0}},
        {"EdadDehesa", "10% Menores; xx% Jóvenes; 30% Maduros; 40% Viejos", "", {10, 0, 30, 40}},
        // Without the first half nothing is read.
        {"RegenDehesa", "", "30% Arbustedo", {0, 0, 0, 0, 0}},
        {"RegenDehesa", " 5% Mata baja;  5% Mata alta", "", {5, 5, 0, 0, 0}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LeePorcentajes(ModoDePorcentajes(QString::fromLatin1(c.modo)), QString::fromUtf8(c.valor),
                                 QString::fromUtf8(c.valor2)),
                  c.valores)
            << c.modo << " " << c.valor;
    // An unknown mode is not an error: it comes back with no rows and no title.
    const ModoPorcentajes otro = ModoDePorcentajes(QStringLiteral("Otro"));
    EXPECT_EQ(otro.Filas(), 0);
    EXPECT_TRUE(otro.Titulo.isEmpty());
    // The sum is not capped at 100, so a caller can tell an excess: 40 + 30 + 20 + 11 gives 101.
    EXPECT_EQ(SumaPorcentajes({40, 30, 20, 10}), 100);
    EXPECT_EQ(SumaPorcentajes({40, 30, 20, 11}), 101);
}

// The index is the mean class: each count is multiplied by its class number, 0 to 7, and the sum
// divided by the total. Ten fruits in class 2 and ten in class 3 give 20 + 30 = 50, and 50 / 20 =
// 2,5. Empty boxes count as 0, and with no fruits the text is empty instead of a division by zero.
TEST_F(CalculosDialogos, IndiceDeMadurez)
{
    struct Caso {
        std::array<QString, 8> cuentas;
        int total, suma;
        const char *texto;
    };
    const QList<Caso> casos{
        {{"0", "0", "0", "0", "0", "0", "0", "0"}, 0, 0, ""},
        {{"", "", "", "", "", "", "", ""}, 0, 0, ""},
        {{"7", "1", "0", "0", "0", "0", "0", "0"}, 8, 1, "0,12"},  // 0.125, the half to the even digit
        {{"0", "0", "10", "10", "0", "0", "0", "0"}, 20, 50, "2,5"},
        {{"0", "0", "0", "0", "3", "0", "0", "0"}, 3, 12, "4"},
        // Not 100 fruits: still the mean class.
        {{"10", "0", "0", "0", "0", "0", "0", "10"}, 20, 70, "3,5"},
        {{"99", "99", "99", "99", "99", "99", "99", "99"}, 792, 2772, "3,5"},
    };
    for (const Caso &c : casos) {
        const IndiceMadurez im = CalculaIndiceMadurez(c.cuentas);
        EXPECT_EQ(im.Total, c.total);
        EXPECT_EQ(im.Suma, c.suma);
        EXPECT_EQ(im.Texto, QString::fromLatin1(c.texto));
    }
    // The position in this list is the weight of the class in the sum, so its order matters; the
    // spaces around the caption are part of it.
    EXPECT_EQ(ClasesIndiceMadurez().at(0), QStringLiteral(" 0 - Verde intenso "));
    EXPECT_EQ(ClasesIndiceMadurez().size(), 8);
}

namespace {

// Builds a harvest from pairs of datum name and text. A nullptr value stores a null QVariant,
// which differs from leaving the datum out, so both kinds of blank can be given. Day 1 becomes
// 45001, shown as 17/03/23 in the lines.
FilaRecolec Fila(int dia, std::initializer_list<std::pair<const char *, const char *>> datos)
{
    FilaRecolec f;
    f.DiaJut = 45000 + dia;
    for (const auto &[c, v] : datos)
        f.Datos[QString::fromLatin1(c)] = v ? QVariant(QString::fromLatin1(v)) : QVariant();
    return f;
}

} // namespace

// Totals are worked out from the summed columns, not from the percentages or yields stored in each
// harvest. A figure whose divisor or source is missing stays blank, never 0.
TEST_F(CalculosDialogos, TotalesDeRecoleccion)
{
    struct Caso {
        const char *que;
        short cultivo;
        std::vector<FilaRecolec> filas;
        const char *superficie;  // the parcel's, crop 10
        QStringList total;
    };
    // In the first beet case the index is (2 × 10000 + 3 × 12000) / 5 = 11200, the discount
    // (250000 - 225000) / 250000 = 10 % and the yield 225000 / 5 = 45000. The seventh value agrees
    // with 3 + 13 × 11200 / 45000 = 6,236. In the second case the harvest without surface still
    // adds its kilos, so the yield is 135000 / 2 = 67500. For crop 10 the surface is the parcel's,
    // not the 500 + 700 of the harvests: 9000 / 1500 = 6,00.
    const QList<Caso> casos{
        {"remolacha con índice ponderado por superficie", 8,
         {Fila(1, {{"DATO2", "2"}, {"DATO3", "100000"}, {"DATO7", "10"}, {"DATO19", "90000"}, {"DATO8", "10000"}}),
          Fila(2, {{"DATO2", "3"}, {"DATO3", "150000"}, {"DATO19", "135000"}, {"DATO8", "12000"}})},
         "",
         {"TOTAL", "5,00", "250000,00", "10,000", "225000,00", "45000,00", "6,236", "11200,00"}},
        // A harvest without surface takes no part in the weighted mean.
        {"remolacha, una recolección sin superficie", 8,
         {Fila(1, {{"DATO2", "2"}, {"DATO3", "100000"}, {"DATO19", "90000"}, {"DATO8", "10000"}}),
          Fila(2, {{"DATO3", "50000"}, {"DATO19", "45000"}, {"DATO8", "99999"}})},
         "",
         {"TOTAL", "2,00", "150000,00", "10,000", "135000,00", "67500,00", "4,926", "10000,00"}},
        {"remolacha sin superficie", 8,
         {Fila(1, {{"DATO3", "100000"}, {"DATO19", "90000"}, {"DATO8", "10000"}})},
         "",
         {"TOTAL", "", "100000,00", "10,000", "90000,00", "", "", ""}},
        {"remolacha sin kilos netos", 8,
         {Fila(1, {{"DATO2", "2"}, {"DATO3", "100000"}, {"DATO8", "10000"}})},
         "",
         {"TOTAL", "2,00", "100000,00", "", "", "", "", "10000,00"}},
        {"hortícolas sobre la superficie de la parcela", 10,
         {Fila(1, {{"DATO17", "500"}, {"DATO18", "4000"}, {"DATO19", "400"}, {"DATO20", "3600"}, {"DATO2", "7,2"}}),
          Fila(2, {{"DATO17", "700"}, {"DATO18", "6000"}, {"DATO19", "600"}, {"DATO20", "5400"}})},
         "1500",
         {"TOTAL", "1500", "10000,00", "1000,00", "9000,00", "6,00"}},
        // A surface that is not a number leaves the yield blank, not the rest.
        {"hortícolas con superficie ilegible", 10,
         {Fila(1, {{"DATO17", "500"}, {"DATO18", "4000"}, {"DATO19", "400"}, {"DATO20", "3600"}})},
         "mucha",
         {"TOTAL", "", "4000,00", "400,00", "3600,00", ""}},
        {"otros cultivos", 18,
         {Fila(1, {{"DATO3", "2,5"}, {"DATO4", "6500"}, {"DATO6", "2"}, {"DATO7", "6370"}, {"DATO8", "2548"}}),
          Fila(2, {{"DATO3", "1,5"}, {"DATO4", "3500"}, {"DATO7", "3130"}, {"DATO8", "x"}})},
         "",
         {"TOTAL", "4,00", "10000,00", "5,000", "9500,00", "2375,00"}},
        {"un cultivo sin columnas", 5, {Fila(1, {{"DATO2", "3"}})}, "", {"TOTAL", "", "", "", "", ""}},
        {"sin recolecciones", 18, {}, "", {"TOTAL", "", "", "", "", ""}},
    };
    for (const Caso &c : casos) {
        // One line is expected for each harvest, even for a crop without columns, whose totals are
        // all blank.
        const ResumenRecolec r = CalculaRecolec(c.cultivo, c.filas, QString::fromLatin1(c.superficie));
        EXPECT_EQ(r.Total, c.total) << c.que;
        EXPECT_EQ(r.Lineas.size(), c.filas.size()) << c.que;
    }
    // The lines: number and date, each value with two decimals, blanks kept.
    const ResumenRecolec r = CalculaRecolec(
        18, {Fila(1, {{"DATO3", "1,5"}, {"DATO4", "3500"}, {"DATO7", nullptr}, {"DATO8", "x"}})}, QString());
    // The null DATO7 and the unreadable "x" of DATO8 both end as blank cells, and so does the
    // discount, which has no datum here.
    EXPECT_EQ(r.Lineas.at(0), QStringList({QStringLiteral("01 / 17/03/23"), QStringLiteral("1,50"),
                                           QStringLiteral("3500,00"), QString(), QString(), QString()}));
    // The order number is padded to two digits but not cut to them: the hundredth harvest shows
    // "100", not "00".
    std::vector<FilaRecolec> cien(100, Fila(1, {}));
    const ResumenRecolec muchas = CalculaRecolec(18, cien, QString());
    EXPECT_TRUE(muchas.Lineas.at(98).at(0).startsWith(QLatin1String("99 / ")));
    EXPECT_TRUE(muchas.Lineas.at(99).at(0).startsWith(QLatin1String("100 / ")));
}

// The headings depend on the crop and carry the surface unit given. Crop 8 has eight columns and
// crop 10 six, the same counts as their totals above, so headings and totals have to change
// together.
TEST_F(CalculosDialogos, TitulosDeRecoleccion)
{
    EXPECT_EQ(TitulosRecolec(8, QStringLiteral("Ha")),
              QStringList({"Nº Orden / fecha", "Superf. recogida Ha", "kg brutos entregados", "% Descuento",
                           "kg netos recogidos", "Rendim. neto kg/Ha", "% Polarización", "I.E.A. neto (kg/ha 16º)"}));
    EXPECT_EQ(TitulosRecolec(10, QStringLiteral("m²")),
              QStringList({"Nº Orden / fecha", "Superf. recogida m²", "kg brutos recogidos", "Kg Destrio",
                           "kg netos recogidos", "Rendim. neto kg/m²"}));
    // The totals have headings of their own: the surface column says "total" where the harvest
    // lines say "recogida".
    EXPECT_EQ(TitulosTotalRecolec(10, QStringLiteral("m²")).at(1), QStringLiteral("Superf. total m²"));
    EXPECT_EQ(TitulosRecolec(18, QStringLiteral("Ha")).at(2), QStringLiteral("kg brutos"));
    EXPECT_EQ(TitulosRecolec(11, QStringLiteral("Ha")).at(2), QStringLiteral("kg brutos entregados"));
}

// A "*" is always added at the end, and one in front when the text may stand anywhere. "#" and "["
// are wrapped in brackets to lose their special meaning, while "?" and "*" pass through, so "c?b*"
// ends in two asterisks. Only the opening bracket needs wrapping: "[a-z]" becomes "[[]a-z]*".
TEST_F(CalculosDialogos, PatronDeBusquedaDeCultivos)
{
    struct Caso {
        const char *texto;
        bool contiene;
        const char *patron;
    };
    const QList<Caso> casos{
        {"to", false, "to*"},
        {"to", true, "*to*"},
        {"c?b*", false, "c?b**"},       // the engine's wildcards stay
        {"#1", true, "*[#]1*"},         // a digit wildcard matches itself
        {"[a-z]", false, "[[]a-z]*"},   // a character class matches itself
        {"o'", false, "o'*"},           // the quote is doubled when quoted
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PatronBusquedaCultivo(QString::fromLatin1(c.texto), c.contiene), QString::fromLatin1(c.patron))
            << c.texto;
}
