/*
 * Draws a solid red image on a white page through ImprimeImagenChart, then samples pixels around
 * the expected rectangle to check that twips land at the right millimetres.
 */
#include "charts/impresionchart.h"
#include "core/lienzo.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(ImpresionChart, LaImagenVaAlRectanguloEnMilimetros)
{
    // A page of 100 × 80 mm at 4 pixels per millimetre.
    QImage pagina(400, 320, QImage::Format_RGB32);
    pagina.setDotsPerMeterX(4000);
    pagina.setDotsPerMeterY(4000);
    pagina.fill(Qt::white);
    QImage foto(80, 60, QImage::Format_RGB32);
    foto.fill(Qt::red);
    {
        Lienzo lienzo(&pagina, Lienzo::Milimetros);
        // 1440 twips = 25.4 mm; 2880 × 1440 twips = 50.8 × 25.4 mm.
        ASSERT_TRUE(ImprimeImagenChart(lienzo, foto, 1440, 720, 2880, 1440));
        // The canvas was opened in millimetres, so the call is expected to leave it switched to
        // twips.
        EXPECT_EQ(lienzo.ScaleMode(), Lienzo::Twips);
    }
    auto color = [&](double xmm, double ymm) { return QColor(pagina.pixel(int(xmm * 4), int(ymm * 4))); };
    // The rectangle spans x 25.4 to 76.2 mm and y 12.7 to 38.1 mm: two points fall inside opposite
    // corners, then one beyond each side.
    EXPECT_EQ(color(26.5, 13.8), QColor(Qt::red));
    EXPECT_EQ(color(75, 37), QColor(Qt::red));
    EXPECT_EQ(color(24.5, 20), QColor(Qt::white));
    EXPECT_EQ(color(78, 20), QColor(Qt::white));
    EXPECT_EQ(color(40, 11.5), QColor(Qt::white));
    EXPECT_EQ(color(40, 40), QColor(Qt::white));
}
