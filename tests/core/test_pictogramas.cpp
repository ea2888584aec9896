#include "core/pictogramas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>

namespace {

// How many pixels of the picture are painted (not transparent).
int Pintados(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

} // namespace

// The operation types of the shipped catalogues use the icon numbers 1 to
// 15: each has a picture of its own, none is the disc of an unknown number,
// and each is drawn at the size asked.
TEST(Pictogramas, CadaNumeroDeIconoDeOperacionTieneSuDibujo)
{
    const QImage disco = ImagenIconoOperacion(0);
    EXPECT_EQ(disco, ImagenIconoOperacion(99));
    QList<QImage> vistos;
    for (short n = 1; n <= 15; ++n) {
        const QImage img = ImagenIconoOperacion(n);
        ASSERT_EQ(img.size(), QSize(16, 16)) << n;
        EXPECT_GT(Pintados(img), 16 * 16 / 8) << n;
        EXPECT_LT(Pintados(img), 16 * 16) << n;
        EXPECT_NE(img, disco) << n;
        for (const QImage &otro : vistos)
            EXPECT_NE(img, otro) << n;
        vistos << img;
        EXPECT_EQ(ImagenIconoOperacion(n, 32).size(), QSize(32, 32)) << n;
    }
}

TEST(Pictogramas, CadaOrdenDeLaBarraTieneSuDibujo)
{
    QList<QImage> vistos;
    for (BotonBarra b : {BotonBarra::Imprimir, BotonBarra::Calcular, BotonBarra::Excel, BotonBarra::Salir,
                         BotonBarra::ExportarTexto, BotonBarra::Abrir, BotonBarra::Guardar, BotonBarra::Representar,
                         BotonBarra::VistaPrevia, BotonBarra::Leyenda, BotonBarra::Cabecera, BotonBarra::Meses,
                         BotonBarra::Borrar, BotonBarra::Opciones, BotonBarra::Marcadas}) {
        const QImage img = ImagenBotonBarra(b);
        ASSERT_EQ(img.size(), QSize(24, 24));
        EXPECT_GT(Pintados(img), 24 * 24 / 6);
        for (const QImage &otro : vistos)
            EXPECT_NE(img, otro);
        vistos << img;
    }
}
