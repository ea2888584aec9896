/*
 * Checks that the product list of a treatment shows, for the example data of three crops, the
 * product, its substance with the richness, and the producer. Each run opens one crop, reads the
 * 2024 treatment heads of the parcel with the lowest key and loads each head into a clAplicacion.
 * Its list is then compared with the expected pair at the same position, so the table must follow
 * the order of the dates.
 */
#include "cultivoprueba.h"

#include "core/controllista.h"
#include "treatments/claplicacion.h"

#include <gtest/gtest.h>

// The example treatments as the application card lists them: each product
// with its active substance and the richness its name gives.

namespace {

class ProductosEjemplo : public EntornoCultivo, public ::testing::WithParamInterface<int>
{
};

// One crop with its expected products, one pair for each treatment head.
struct EjemploProductosCaso {
    short cultivo;
    const char *clave;
    QList<std::pair<QString, QString>> materias;  // product, substance column
};

// The name decides the number: "2,5 EC" gives "2,5 %", and "4% + mancozeb" gives the 4 to
// Metalaxil-M.
const EjemploProductosCaso EjemploProductosCasos[] = {
    {2,
     "Olivo",
     {{"Oxicloruro de cobre 50 WP (muestra)", "Cobre (compuestos de) 50 %"},
      {"Spinosad 48 SC (muestra)", "Spinosad 48 %"},
      {"Deltametrina 2,5 EC (muestra)", "Deltametrina 2,5 %"}}},
    {5,
     "Patata",
     {{"Metalaxil-M 4% + mancozeb (muestra)", "Metalaxil-M 4 %"}, {"Acetamiprid 20 SP (muestra)", "Acetamiprid 20 %"}}},
    {11,
     "TomateI",
     {{"EJEMPLO METRIBU 70 WG", "Metribuzina 70 %"},
      {"EJEMPLO SPINO 48 SC", "Spinosad 48 %"},
      {"EJEMPLO MANCO 80 WP", "Mancozeb 80 %"},
      {"EJEMPLO ETEFON 48 SL", "Etefón 48 %"}}},
};

TEST_P(ProductosEjemplo, CadaProductoLlevaSuRiqueza)
{
    const EjemploProductosCaso &c = EjemploProductosCasos[GetParam()];
    AbreCultivo(c.cultivo, QString::fromLatin1(c.clave));
    if (HasFatalFailure())
        return;
    // The treatments of the example's first parcel, in their order.
    const QStringList cabeceras = Filas(QStringLiteral(
        "SELECT CODIGOPT, DIAJUT, DATO1 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND CODIGOPT = "
        "(SELECT MIN(CODIGOPT) FROM D_OPC) AND CAMPAÑA = 2024 ORDER BY DIAJUT"));
    // Fatal, because the loop uses the same index for both lists.
    ASSERT_EQ(cabeceras.size(), c.materias.size());
    for (int i = 0; i < cabeceras.size(); ++i) {
        const QStringList k = cabeceras[i].split(QLatin1Char('|'));
        clAplicacion a;
        ASSERT_GE(a.LeeAplicParcelaFecha(bd, k[0], k[1].toInt(), 2024, 0, k[2]), 1) << cabeceras[i].toStdString();
        QList<FilaVista> filas;
        ASSERT_EQ(a.ListaProductos(filas), 1);
        ASSERT_EQ(filas.size(), 1) << cabeceras[i].toStdString();
        EXPECT_EQ(filas[0].textos.value(0), c.materias[i].first);
        EXPECT_EQ(filas[0].textos.value(2), c.materias[i].second);
        EXPECT_EQ(filas[0].textos.value(6), "Productor de ejemplo");
    }
}

// The values are indexes into the table, so a new case needs its index here too. The key becomes
// part of the test name, where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ejemplos, ProductosEjemplo, ::testing::Values(0, 1, 2),
                         [](const auto &info) { return std::string(EjemploProductosCasos[info.param].clave); });

} // namespace
