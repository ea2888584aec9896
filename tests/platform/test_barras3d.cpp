#include "platform/barras3d.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor Colores[] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200)};

QColor colorDe(int serie)
{
    return Colores[(serie - 1) % 3];
}

// Three bars of 50, 30 and 20 on a scale of 0 to 100 in 10 divisions.
Grafico grafico(bool apilado, double rotacion, double elevacion)
{
    Grafico g;
    g.chartType = 0;
    g.Stacking = apilado;
    g.ValueScale.Auto = false;
    g.ValueScale.Minimum = 0;
    g.ValueScale.Maximum = 100;
    g.ValueScale.MajorDivision = 10;
    for (double v : {50.0, 30.0, 20.0})
        g.Columnas.append(SerieGrafico{v, QString(), QColor()});
    g.View3D.Rotation = rotacion;
    g.View3D.Elevation = elevacion;
    return g;
}

Barras3D barras(const Grafico &g)
{
    return Barras3D(g, QRectF(0, 0, 400, 300), QFont(QStringLiteral("Liberation Sans"), 8), colorDe);
}

// The series whose fill, in any of its shades, a drawn pixel has; 0 for
// none (walls, edges, background).
int serieDelPixel(const QImage &imagen, QPointF punto)
{
    const QColor c(imagen.pixel(punto.toPoint()));
    for (int s = 1; s <= 3; ++s) {
        const QColor b = colorDe(s);
        for (const QColor &tono : {b, b.darker(135), b.darker(160), b.lighter(125)})
            if (c.rgb() == tono.rgb())
                return s;
    }
    return 0;
}

QImage dibujo(const Barras3D &b)
{
    QImage imagen(400, 300, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    b.Dibuja(p);
    return imagen;
}

} // namespace

TEST(Barras3D, DeFrenteLasAlturasSonLosValoresSobreLaEscala)
{
    // Seen straight from the front only the front faces show: side by side
    // each bar is as high as its value; stacked the segments follow each
    // other up to the sum, 100, the top of the scale.
    for (bool apilado : {false, true}) {
        SCOPED_TRACE(apilado);
        const Barras3D b = barras(grafico(apilado, 0, 0));
        const double cero = b.Punto(0, 0, 0).y();
        const double cien = b.Punto(0, 100, 0).y();
        ASSERT_GT(cero - cien, 100);
        const double porPunto = (cero - cien) / 100;
        const QRectF a = b.Zona(1), m = b.Zona(2), c = b.Zona(3);
        EXPECT_NEAR(a.height(), 50 * porPunto, 0.01);
        EXPECT_NEAR(m.height(), 30 * porPunto, 0.01);
        EXPECT_NEAR(c.height(), 20 * porPunto, 0.01);
        EXPECT_NEAR(a.bottom(), cero, 0.01);
        if (apilado) {
            EXPECT_NEAR(m.bottom(), a.top(), 0.01);
            EXPECT_NEAR(c.bottom(), m.top(), 0.01);
            EXPECT_NEAR(c.top(), cien, 0.01);
            EXPECT_NEAR(a.center().x(), c.center().x(), 0.01);
        } else {
            EXPECT_NEAR(m.bottom(), cero, 0.01);
            EXPECT_NEAR(c.bottom(), cero, 0.01);
            EXPECT_LT(a.right(), m.left());
            EXPECT_LT(m.right(), c.left());
            EXPECT_NEAR(a.width(), c.width(), 0.01);
        }
        // The chart stays inside its area.
        EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(a.united(c)));
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(b.SerieEn(b.Zona(s).center()), s) << s;
        EXPECT_EQ(b.SerieEn(QPointF(1, 1)), 0);
    }
}

TEST(Barras3D, DesdeArribaSoloSeVenLosTechos)
{
    // From straight above every bar shows its top only: the same size
    // whatever its value.
    const Barras3D b = barras(grafico(false, 0, 90));
    EXPECT_NEAR(b.Zona(1).height(), b.Zona(3).height(), 0.01);
    EXPECT_NEAR(b.Zona(1).width(), b.Zona(3).width(), 0.01);
    // Any turn below that shows the sides too: the tall bar looks taller.
    const Barras3D girada = barras(grafico(false, 30, 20));
    EXPECT_GT(girada.Zona(1).height(), girada.Zona(3).height() + 10);
}

TEST(Barras3D, MediaVueltaInvierteElOrdenYLaMasCercanaTapaALasDemas)
{
    const Barras3D frente = barras(grafico(false, 20, 20));
    const Barras3D detras = barras(grafico(false, 200, 20));
    EXPECT_LT(frente.Zona(1).center().x(), frente.Zona(3).center().x());
    EXPECT_GT(detras.Zona(1).center().x(), detras.Zona(3).center().x());

    // Seen along the row from a little above, the bars stand behind each
    // other and the nearer stands lower on the screen: from either end the
    // nearest covers those behind it.
    for (double rotacion : {90.0, 270.0}) {
        const Barras3D b = barras(grafico(false, rotacion, 10));
        int cercana = 1;
        for (int s = 2; s <= 3; ++s)
            if (b.Zona(s).bottom() > b.Zona(cercana).bottom())
                cercana = s;
        const QPointF centro = b.Zona(cercana).center();
        EXPECT_EQ(serieDelPixel(dibujo(b), centro), cercana) << rotacion;
        EXPECT_EQ(b.SerieEn(centro), cercana) << rotacion;
    }
    // A stack seen from above: each segment's front stands over the top of
    // the one below it.
    const Barras3D pila = barras(grafico(true, 0, 30));
    const QImage imagen = dibujo(pila);
    for (int s = 2; s <= 3; ++s) {
        const double base = s == 2 ? 50 : 80;
        const QPointF frente = pila.Punto(1, base + 3, 0.2);
        EXPECT_EQ(serieDelPixel(imagen, frente), s);
        EXPECT_EQ(pila.SerieEn(frente), s);
    }
}

TEST(Barras3D, LoDibujadoEsLoQueElRatonElige)
{
    // Turned so that the bars hide parts of each other, in both modes.
    for (bool apilado : {false, true})
        for (double rotacion : {60.0, 240.0}) {
            const Barras3D b = barras(grafico(apilado, rotacion, 25));
            const QImage imagen = dibujo(b);
            int vistos = 0;
            for (int y = 2; y < 300; y += 7)
                for (int x = 2; x < 400; x += 7) {
                    const int s = serieDelPixel(imagen, QPointF(x, y));
                    if (s == 0)
                        continue;
                    ++vistos;
                    EXPECT_EQ(b.SerieEn(QPointF(x + 0.5, y + 0.5)), s) << apilado << " " << rotacion << " " << x
                                                                       << "," << y;
                }
            EXPECT_GT(vistos, 100);
        }
}

TEST(Barras3D, EtiquetasDeLaEscalaConComaYAngulosEnSuRango)
{
    Grafico g = grafico(false, 30, 20);
    g.ValueScale.Maximum = 37.5;
    g.ValueScale.MajorDivision = 4;
    EXPECT_EQ(barras(g).Etiquetas(), (QStringList{QStringLiteral("0"), QStringLiteral("9,375"),
                                                  QStringLiteral("18,75"), QStringLiteral("28,125"),
                                                  QStringLiteral("37,5")}));
    // Without divisions: the ends of the scale only.
    g.ValueScale.MajorDivision = 0;
    EXPECT_EQ(barras(g).Etiquetas(), (QStringList{QStringLiteral("0"), QStringLiteral("37,5")}));
    // A value past the top stops at the top.
    g.Columnas[0].Data = 80;
    g.View3D = {0, 0};
    EXPECT_NEAR(barras(g).Zona(1).top(), barras(g).Punto(0, 37.5, 0).y(), 0.01);

    struct Caso {
        double entra, rotacion, elevacion;
    };
    for (const Caso &c : {Caso{-30, 330, 0}, Caso{360, 0, 90}, Caso{725, 5, 90}, Caso{45, 45, 45}}) {
        EXPECT_DOUBLE_EQ(Barras3D::RotacionValida(c.entra), c.rotacion) << c.entra;
        EXPECT_DOUBLE_EQ(Barras3D::ElevacionValida(c.entra), c.elevacion) << c.entra;
    }
}
