/*
 * Paints a window whose colours are known pixel by pixel and compares the images returned by
 * CapturaFormulario and CapturaVentana against it. The first test cuts areas inside, across and
 * beyond the client area; the second asks for the window with its frame and finds the client area
 * in it by offset. Each test builds its own window, so they share no state.
 */
#include "graph/captura.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window of 200 x 100 pixels: red left half, blue right half, a green
// square of 20 pixels at (90, 40).
class Ventana : public QWidget
{
public:
    Ventana()
    {
        // Lets show() lay the window out and count it as visible without it appearing on the
        // desktop.
        setAttribute(Qt::WA_DontShowOnScreen);
        resize(200, 100);
        setAutoFillBackground(true);
        auto zona = [this](const QRect &r, Qt::GlobalColor c) {
            // The window is the parent, so it deletes these children.
            auto *w = new QWidget(this);
            w->setGeometry(r);
            w->setAutoFillBackground(true);
            QPalette p = w->palette();
            p.setColor(QPalette::Window, c);
            w->setPalette(p);
        };
        zona(QRect(0, 0, 100, 100), Qt::red);
        zona(QRect(100, 0, 100, 100), Qt::blue);
        // Created last, so it is stacked above both halves; earlier, they would cover it.
        zona(QRect(90, 40, 20, 20), Qt::green);
        show();
    }
};

QRgb Color(Qt::GlobalColor c) { return QColor(c).rgb(); }

} // namespace

TEST(Captura, ElAreaClientePedidaConSuTamanoYLoQueQuedaFueraEnBlanco)
{
    Ventana v;
    const QImage todo = CapturaFormulario(&v);
    ASSERT_EQ(todo.size(), QSize(200, 100));
    EXPECT_EQ(todo.pixel(5, 5), Color(Qt::red));
    EXPECT_EQ(todo.pixel(195, 95), Color(Qt::blue));
    EXPECT_EQ(todo.pixel(100, 50), Color(Qt::green));

    struct Caso {
        QRect area;
        QPoint punto;
        Qt::GlobalColor color;
    };
    // Points are relative to the area. One starting at x = 150 puts its column 60 at 210, past the
    // last column 199, so white; with origin -10, point 5 is at -5, outside, and point 15 at 5, in
    // the red half.
    const Caso casos[] = {
        {{90, 40, 20, 20}, {0, 0}, Qt::green},
        {{90, 40, 20, 20}, {19, 19}, Qt::green},
        {{150, 0, 100, 50}, {10, 10}, Qt::blue},
        {{150, 0, 100, 50}, {60, 10}, Qt::white},
        {{-10, -10, 30, 30}, {5, 5}, Qt::white},
        {{-10, -10, 30, 30}, {15, 15}, Qt::red},
    };
    for (const Caso &c : casos) {
        const QImage f = CapturaVentana(&v, true, c.area.x(), c.area.y(), c.area.width(), c.area.height());
        ASSERT_EQ(f.size(), c.area.size());
        EXPECT_EQ(f.pixel(c.punto), Color(c.color)) << c.area.x() << "," << c.area.y() << " " << c.punto.x();
    }
    EXPECT_TRUE(CapturaVentana(&v, true, 0, 0, 0, 10).isNull());
    EXPECT_TRUE(CapturaVentana(nullptr, true, 0, 0, 10, 10).isNull());
    EXPECT_TRUE(CapturaFormulario(nullptr).isNull());
}

TEST(Captura, LaVentanaEnteraTieneElTamanoPedidoYMuestraElAreaCliente)
{
    Ventana v;
    const QRect marco = v.frameGeometry();
    const QImage f = CapturaVentana(&v, false, 0, 0, marco.width(), marco.height());
    ASSERT_EQ(f.size(), marco.size());
    // Where the client area starts inside the frame; it is (0, 0) when the platform adds no frame.
    const QPoint cliente = v.geometry().topLeft() - marco.topLeft();
    EXPECT_EQ(f.pixel(cliente + QPoint(100, 50)), Color(Qt::green));
}
