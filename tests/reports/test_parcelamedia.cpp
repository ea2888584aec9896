#include "entornoprueba.h"

#include "reports/parcelamedia.h"


namespace {

TEST(ParcelaMedia, RedondeoDeLasMedias)
{
    const struct {
        double media;
        float valor;
    } casos[] = {
        {12.345, 12.35f}, {0.004, 0.0f}, {999.996, 1000.0f}, {1000, 1000.0f}, {1004.9, 1000.0f},
        {1009.99, 1010.0f}, {1234.9, 1230.0f}, {1235, 1240.0f}, {99999, 100000.0f}, {100000, 100000.0f},
        {149950, 150000.0f}, {149949, 149900.0f},
    };
    for (const auto &c : casos)
        EXPECT_FLOAT_EQ(RedondeaMedia(c.media), c.valor) << c.media;
}

TEST(ParcelaMedia, LaPrimeraVentanaTieneElDiaUno)
{
    // 1 January 2023 is a Sunday, 2024 a Monday.
    const struct {
        short anio, patron;
        int primerDia;
    } casos[] = {
        {2023, 0, 1}, {2023, 1, -5}, {2024, 0, 0}, {2024, 1, 1}, {2024, 6, -1}, {1111, 0, 1}, {1111, 6, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(PrimerDiaVentanas(c.anio, c.patron), c.primerDia) << c.anio << " " << c.patron;
}

} // namespace
