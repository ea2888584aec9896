/*
 * Checks how the typed fields of an enclosure become a stored record. TomaRecinto either fills a
 * clRecinto with padded codes and areas and returns an empty text, or returns a message and the
 * field at fault. RecintoRepetido then looks for the same codes in a set of records. The tests
 * cover accepted entries, refused ones and repeats, and need neither a window nor a database.
 */
#include "enclosures/entradarecinto.h"
#include "model/clrecinto.h"
#include "model/clrecintos.h"

#include <gtest/gtest.h>

namespace {

// Province and municipality are fixed, as the cases vary the rest. An omitted area or
// sub-enclosure is an empty text, the same as a box left blank.
EntradaRecinto entrada(const char *pol, const char *par, const char *rec, const char *total = "",
                       const char *cultivada = "", const char *sub = "")
{
    EntradaRecinto e;
    e.CodProvincia = QStringLiteral("23");
    e.CodTermino = QStringLiteral("050");
    e.Poligono = QString::fromUtf8(pol);
    e.Parcela = QString::fromUtf8(par);
    e.Recinto = QString::fromUtf8(rec);
    e.Subrecinto = QString::fromUtf8(sub);
    e.SupTotal = QString::fromUtf8(total);
    e.SupCultivada = QString::fromUtf8(cultivada);
    return e;
}

// Empty data keep their place between the bars, so a value stored in the wrong position shows up
// in the comparison.
QString codigos(const clRecinto &r)
{
    QStringList t;
    for (int d = 1; d <= 7; ++d)
        t << r.DatoRecinto(d);
    return t.join(QLatin1Char('|'));
}

} // namespace

TEST(EntradaRecinto, CodigosRellenadosComoSeTeclearon)
{
    struct Caso {
        EntradaRecinto e;
        const char *datos;  // data 1 to 7
        float total, cultivada;
    };
    // The use is typed as code and name; the code before the space, OV, is what gets stored.
    EntradaRecinto conUso = entrada("7", "34", "5", "", "", "a");
    conUso.Uso = QStringLiteral("OV Olivar");
    // Polygon, parcel and enclosure are padded to 3, 5 and 2 digits: 7, 34 and 5 give 007, 00034
    // and 05. Extra zeros go too, as 0001 becomes 01, while 999 is kept whole. A cultivated area
    // of 3 with a blank total is accepted, since there is nothing to compare it with.
    const Caso casos[] = {
        {entrada("7", "34", "5"), "23|050|007|00034|05||", 0, 0},
        {entrada("12", "00034", "05", "2", "2", "01"), "23|050|012|00034|05|01|", 2, 2},
        {entrada("1", "12345", "999", "", "3"), "23|050|001|12345|999||", 0, 3},
        {entrada("1", "1", "0001", "2,5", "1.25"), "23|050|001|00001|01||", 2.5f, 1.25f},
        {conUso, "23|050|007|00034|05|a|OV", 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.datos);
        clRecinto r;
        // Starts at a field other than the expected one, so the check fails if TomaRecinto leaves
        // it untouched.
        CampoRecinto campo = CampoRecinto::Poligono;
        bool info = true;
        EXPECT_EQ(TomaRecinto(c.e, r, campo, info), QString());
        EXPECT_EQ(campo, CampoRecinto::Ninguno);
        EXPECT_EQ(codigos(r), QString::fromUtf8(c.datos));
        // Compared exactly because 2, 3, 2.5 and 1.25 have no rounding in a float.
        EXPECT_EQ(r.SuperfT, c.total);
        EXPECT_EQ(r.SuperfPI, c.cultivada);
    }
}

TEST(EntradaRecinto, EntradasRechazadasSinTocarElRecinto)
{
    struct Caso {
        EntradaRecinto e;
        const char *mensaje;
        CampoRecinto campo;
        bool info;
    };
    // A sign, a letter or too many digits are refused, as are a lone comma, two commas or a
    // negative area. Cultivating 2 out of 1.5 is the one case that sets info.
    const Caso casos[] = {
        {entrada("", "", ""), "Es necesario rellenar el Polígono: ", CampoRecinto::Poligono, false},
        {entrada("3", "", "1"), "Es necesario rellenar el Parcela: ", CampoRecinto::Parcela, false},
        {entrada("3", "4", ""), "Es necesario rellenar el Recinto: ", CampoRecinto::Recinto, false},
        {entrada("3", "4", "1234"), "El Recinto debe ser un número entero de 3 cifras como mucho", CampoRecinto::Recinto, false},
        {entrada("3", "4", "40000"), "El Recinto debe ser un número entero de 3 cifras como mucho", CampoRecinto::Recinto, false},
        {entrada("1x", "4", "1"), "El Polígono debe ser un número entero de 3 cifras como mucho", CampoRecinto::Poligono, false},
        {entrada("3", "-4", "1"), "La Parcela debe ser un número entero de 5 cifras como mucho", CampoRecinto::Parcela, false},
        {entrada("3", "4", "1", "1.5", "2"), "La superficie cultivada no puede ser mayor que la total", CampoRecinto::SupCultivada, true},
        {entrada("3", "4", "1", ",", "2"), "La superficie total del recinto no es un número válido", CampoRecinto::SupTotal, false},
        {entrada("3", "4", "1", "2", "1,2,3"), "La superficie cultivada en el recinto no es un número válido", CampoRecinto::SupCultivada, false},
        {entrada("3", "4", "1", "-2", ""), "La superficie total del recinto no es un número válido", CampoRecinto::SupTotal, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje);
        clRecinto r;
        // Marks the record beforehand: 999 and 9 must survive, which shows that a refused entry
        // writes nothing, not even the fields that were valid.
        r.SetDatoRecinto(3, QStringLiteral("999"));
        r.SuperfT = 9;
        CampoRecinto campo = CampoRecinto::Ninguno;
        // Begins as the opposite of the expected value, so it has to be set in each case.
        bool info = !c.info;
        EXPECT_EQ(TomaRecinto(c.e, r, campo, info), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(campo, c.campo);
        EXPECT_EQ(info, c.info);
        EXPECT_EQ(r.DatoRecinto(3), QStringLiteral("999"));
        EXPECT_EQ(r.SuperfT, 9.0f);
    }
}

TEST(EntradaRecinto, RecintoRepetidoEnElConjunto)
{
    clRecintos conjunto;
    clRecinto a;
    CampoRecinto campo;
    bool info;
    ASSERT_EQ(TomaRecinto(entrada("3", "47", "1"), a, campo, info), QString());
    conjunto.oRecintos.Add(a, QStringLiteral("k1"));
    clRecinto b;
    ASSERT_EQ(TomaRecinto(entrada("3", "47", "1", "", "", "b"), b, campo, info), QString());
    conjunto.oRecintos.Add(b, QStringLiteral("k2"));

    // Typed with its zeros, it gives the same codes as the 3, 47, 1 stored under k1. The repeat is
    // found on the padded codes, not on what was typed.
    clRecinto igual;
    ASSERT_EQ(TomaRecinto(entrada("003", "00047", "01"), igual, campo, info), QString());
    EXPECT_TRUE(RecintoRepetido(conjunto, igual, QStringLiteral("k3")));
    // The enclosure being changed is not a repeat of itself.
    EXPECT_FALSE(RecintoRepetido(conjunto, igual, QStringLiteral("k1")));
    // An empty sub-enclosure is stored as "-".
    igual.SetDatoRecinto(6, QStringLiteral("-"));
    // The dash counts as no sub-enclosure, so it still matches k1, which was stored with an empty
    // one.
    EXPECT_TRUE(RecintoRepetido(conjunto, igual, QStringLiteral("k3")));
    clRecinto otro;
    ASSERT_EQ(TomaRecinto(entrada("3", "47", "2"), otro, campo, info), QString());
    EXPECT_FALSE(RecintoRepetido(conjunto, otro, QString()));
    // With an empty key no record is left out of the search, so b is found as a repeat of itself
    // under k2.
    EXPECT_TRUE(RecintoRepetido(conjunto, b, QString()));
}
