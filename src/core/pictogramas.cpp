/*
 * Draws the program's icons as vector shapes, so one set of coordinates serves every pixel size.
 * Both public functions create a Lamina, which holds the image and a painter scaled to a 16-unit
 * grid, let drawing code paint on it and take the finished image with Fin. Operation icons are
 * chosen through a table of functions indexed by number, toolbar pictures through a switch. Shapes
 * are painted from back to front, so the order of the calls matters, and pen and brush stay in
 * force until the next change.
 */
#include "pictogramas.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdlib>

namespace {

// A painter on a transparent square, drawing in a 16 x 16 grid.
struct Lamina {
    // Declared before the painter so that it is destroyed after it: the painter holds a pointer to
    // this image from begin on.
    QImage imagen;
    QPainter p;
    Lamina(int lado, double rejilla) : imagen(lado, lado, QImage::Format_ARGB32)
    {
        // A new QImage has undefined pixels; without this the background would show noise instead
        // of being transparent.
        imagen.fill(Qt::transparent);
        p.begin(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        // Pen widths are scaled together with the coordinates: with lado 24 and rejilla 16 the
        // factor is 1.5, so a line of width 1 becomes 1.5 pixels wide. The division is done in
        // double because rejilla is one; a side of 20 gives 1.25.
        p.scale(lado / rejilla, lado / rejilla);
    }
    void Pluma(const QColor &c, double ancho = 1) { p.setPen(QPen(c, ancho, Qt::SolidLine, Qt::RoundCap)); }
    QImage Fin()
    {
        // The painter has to let go of the image before it is handed out; nothing can be drawn on
        // this Lamina afterwards.
        p.end();
        return imagen;
    }
};

const QColor kTierra(128, 84, 40);
const QColor kHoja(46, 139, 46);
const QColor kAgua(30, 110, 210);

// A band of soil with a seedling: the stem starts at y 11, the upper edge of the band, and the two
// leaves meet at its axis, x 8.
void Siembra(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kTierra);
    p.drawRect(QRectF(1, 11, 14, 4));
    p.setPen(QPen(kHoja, 1.4));
    p.drawLine(QPointF(8, 11), QPointF(8, 5));
    p.setBrush(kHoja);
    p.drawEllipse(QRectF(3, 3, 5, 3));
    p.drawEllipse(QRectF(8, 2, 5, 3));
}

void Laboreo(QPainter &p)
{
    p.setPen(QPen(kTierra, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Three parallel slanted strokes, 4 units apart: they start at x 2, 6 and 10 and end 3 units
    // further right.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(2 + 4 * i, 14), QPointF(5 + 4 * i, 9));
    p.setPen(QPen(Qt::darkGray, 1.4));
    p.setBrush(Qt::gray);
    p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(13, 2), QPointF(14, 5), QPointF(5, 8)}));
}

void Abonado(QPainter &p)
{
    p.setPen(QPen(QColor(110, 80, 30), 1));
    p.setBrush(QColor(225, 190, 120));
    QPainterPath saco;
    saco.moveTo(4, 3);
    saco.lineTo(12, 3);
    saco.lineTo(14, 14);
    saco.lineTo(2, 14);
    // Draws the left edge from (2, 14) back to (4, 3); a fill closes a path by itself, an outline
    // does not.
    saco.closeSubpath();
    p.drawPath(saco);
    p.setPen(Qt::NoPen);
    p.setBrush(kHoja);
    for (const QPointF &c : {QPointF(6, 8), QPointF(10, 9), QPointF(8, 11.5)})
        p.drawEllipse(c, 1.2, 1.2);
}

void Riego(QPainter &p)
{
    QPainterPath gota;
    gota.moveTo(8, 1);
    gota.cubicTo(12, 7, 13, 9, 13, 10.5);
    // The arc's rectangle is centred on (8, 10.5), so angle 0 is (13, 10.5), exactly where the
    // curve before it ended. Qt counts positive angles counter-clockwise; -180 therefore runs
    // through the bottom (8, 15) to (3, 10.5), where the next curve starts. With +180 the drop
    // would lose its round base.
    gota.arcTo(QRectF(3, 6, 10, 9), 0, -180);
    gota.cubicTo(3, 9, 4, 7, 8, 1);
    p.setPen(QPen(kAgua.darker(130), 1));
    p.setBrush(kAgua);
    p.drawPath(gota);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 10), QPointF(6, 12));
}

void Poda(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The two blades cross at (8, 8) and end at y 10, where the unfilled rings of the handles
    // begin.
    p.drawLine(QPointF(6, 10), QPointF(14, 2));
    p.drawLine(QPointF(10, 10), QPointF(2, 2));
    p.setPen(QPen(QColor(200, 30, 30), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2.5, 10, 4, 4));
    p.drawEllipse(QRectF(9.5, 10, 4, 4));
}

void Recoleccion(QPainter &p)
{
    p.setPen(QPen(QColor(140, 20, 20), 1));
    p.setBrush(QColor(215, 40, 40));
    p.drawEllipse(QRectF(2.5, 4.5, 11, 10));
    p.setPen(QPen(kTierra, 1.2));
    // The stalk starts at y 5, half a unit inside the fruit, whose top is at 4.5, so that no gap
    // shows between them.
    p.drawLine(QPointF(8, 5), QPointF(8.5, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(kHoja);
    p.drawEllipse(QRectF(9, 1.5, 4, 2.5));
}

void Suelta(QPainter &p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QRectF(2, 4, 12, 11));
    // The black brush set for the head also fills the four spots below. The head is painted after
    // the body because it covers the body's upper edge, from y 4 to 5.5.
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(5, 1.5, 6, 4));
    p.drawLine(QPointF(8, 5), QPointF(8, 15));
    for (const QPointF &c : {QPointF(5, 8), QPointF(11, 8), QPointF(5.5, 12), QPointF(10.5, 12)})
        p.drawEllipse(c, 1.1, 1.1);
}

void Incidencia(QPainter &p)
{
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(250, 205, 30));
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5)}));
    p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 6), QPointF(8, 10));
    // A point is drawn as large as the pen is wide, here 1.8 units, and the round cap makes it a
    // dot rather than a square.
    p.drawPoint(QPointF(8, 12.6));
}

void Compra(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 120), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(150, 170, 230));
    p.drawPolyline(QPolygonF({QPointF(1, 2), QPointF(3.5, 2)}));
    // The closed shape takes the light fill, while the polyline before it is only stroked; the
    // dark brush for the wheels is set after both.
    p.drawPolygon(QPolygonF({QPointF(3.5, 4), QPointF(14.5, 4), QPointF(13, 10), QPointF(5, 10)}));
    p.setBrush(QColor(40, 40, 120));
    p.drawEllipse(QPointF(6, 13), 1.3, 1.3);
    p.drawEllipse(QPointF(12, 13), 1.3, 1.3);
}

void Venta(QPainter &p)
{
    p.setPen(QPen(QColor(160, 90, 0), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 170, 50));
    p.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(7, 2), QPointF(14.5, 2), QPointF(14.5, 9.5), QPointF(8.5, 15.5)}));
    // The pale circle stands for the hole of the tag; it keeps the orange outline because the pen
    // is not changed.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11.5, 5), 1.3, 1.3);
}

void Aplicacion(QPainter &p)
{
    p.setPen(QPen(QColor(20, 80, 40), 1));
    p.setBrush(QColor(70, 170, 90));
    p.drawRoundedRect(QRectF(2, 5, 8, 10), 2, 2);
    // The neck ends at y 5, where the body begins. The nozzle then leaves the body's right edge at
    // x 10, and the drops lie beyond its tip at x 13.
    p.drawRect(QRectF(4.5, 2.5, 3, 2.5));
    p.setPen(QPen(Qt::darkGray, 1.3));
    p.drawLine(QPointF(10, 7), QPointF(13, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(kAgua);
    for (const QPointF &c : {QPointF(14.5, 5), QPointF(14.8, 7.2), QPointF(14.5, 9.4)})
        p.drawEllipse(c, 0.9, 0.9);
}

void Insecticida(QPainter &p)
{
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap));
    // Each pass draws one crossed pair of legs from y - 1.5 to y + 1.5, so the pairs cover 5 to 8,
    // 8 to 11 and 11 to 14. They go first, because the body painted next must hide the crossings
    // at x 8.
    for (double y : {6.5, 9.5, 12.5}) {
        p.drawLine(QPointF(3, y - 1.5), QPointF(13, y + 1.5));
        p.drawLine(QPointF(13, y - 1.5), QPointF(3, y + 1.5));
    }
    p.setBrush(QColor(90, 60, 30));
    p.drawEllipse(QRectF(5.5, 5, 5, 10));
    p.drawEllipse(QRectF(6, 1.5, 4, 4));
}

void Fungicida(QPainter &p)
{
    p.setPen(QPen(QColor(120, 20, 20), 1));
    p.setBrush(QColor(200, 60, 40));
    QPainterPath sombrero;
    sombrero.moveTo(1.5, 9);
    // Angle 180 of this rectangle, centred on (8, 9), is the starting point (1.5, 9). The negative
    // sweep goes clockwise over the top to (14.5, 9), and closing the path draws the flat
    // underside on which the stem is set.
    sombrero.arcTo(QRectF(1.5, 2, 13, 14), 180, -180);
    sombrero.closeSubpath();
    p.drawPath(sombrero);
    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(QColor(245, 235, 215));
    p.drawRect(QRectF(6, 9, 4, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5.5, 5.5), 1.2, 1.2);
    p.drawEllipse(QPointF(10.5, 6), 1, 1);
}

void OtrosProductos(QPainter &p)
{
    p.setPen(QPen(QColor(60, 40, 110), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(150, 110, 210));
    p.drawPolygon(QPolygonF({QPointF(6, 1.5), QPointF(10, 1.5), QPointF(10, 6), QPointF(14, 14.5),
                             QPointF(2, 14.5), QPointF(6, 6)}));
    p.setPen(QPen(Qt::white, 1));
    // The level line stays inside the flask: at y 11 the slanted sides are at about x 3.6 and
    // 12.4.
    p.drawLine(QPointF(4.5, 11), QPointF(11.5, 11));
}

void Herbicida(QPainter &p)
{
    p.setPen(QPen(kHoja, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 15), QPointF(8, 5));
    p.drawLine(QPointF(8, 11), QPointF(4, 7));
    p.drawLine(QPointF(8, 9), QPointF(12, 5));
    // The red cross comes last so that it strikes out the plant instead of lying behind it.
    p.setPen(QPen(QColor(210, 20, 20), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 2), QPointF(14, 14));
    p.drawLine(QPointF(14, 2), QPointF(2, 14));
}

void Disco(QPainter &p, short NoIco)
{
    static const QColor colores[] = {Qt::darkBlue, Qt::darkGreen, Qt::darkCyan, Qt::darkRed, Qt::darkMagenta,
                                     Qt::darkYellow, Qt::blue, Qt::red, Qt::magenta};
    p.setPen(QPen(Qt::black, 1));
    // The absolute value keeps the index from going negative, since the remainder takes the sign
    // of its left operand in C++. For example, 0 gives dark blue, 16 gives index 7, red, and -2
    // gives index 2, dark cyan.
    p.setBrush(colores[std::abs(NoIco) % 9]);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

// A sheet with its upper right corner cut off. It leaves its own pen and the brush fondo set, so
// callers choose new ones before adding details.
void Hoja(QPainter &p, const QColor &fondo)
{
    p.setPen(QPen(Qt::darkGray, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fondo);
    p.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(10.5, 1.5), QPointF(13.5, 4.5), QPointF(13.5, 14.5),
                             QPointF(3, 14.5)}));
}

// Three rows of small boxes from (x, 7.5): the keys of a calculator, the
// days of a calendar.
void Casillas(QPainter &p, const QColor &color, double x, int columnas, QSizeF tam)
{
    // Boxes are 3 units apart across and 2.3 down. The calculator's three columns from x 4 with
    // width 2 end at 12, in line with its display; the calendar's four from x 3 with width 1.8 end
    // at 13.8, inside its frame. The pen is left switched off, so whoever draws lines next must
    // set one.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < columnas; ++c)
            p.drawRect(QRectF(QPointF(x + 3 * c, 7.5 + 2.3 * f), tam));
}

} // namespace

QImage ImagenIconoOperacion(short NoIco, int Lado)
{
    Lamina l(Lado, 16);
    // The position in this table is the icon number less one: 1 is Siembra, 15 is Herbicida.
    // Inserting or reordering entries changes the picture of existing numbers, so new ones belong
    // at the end.
    void (*const dibujos[])(QPainter &) = {Siembra,    Laboreo,    Abonado,   Riego,       Poda,
                                          Recoleccion, Suelta,     Incidencia, Compra,     Venta,
                                          Aplicacion,  Insecticida, Fungicida, OtrosProductos, Herbicida};
    // The test guards the table index; 0, negative numbers and those above 15 go to the disc.
    if (NoIco >= 1 && NoIco <= short(std::size(dibujos)))
        dibujos[NoIco - 1](l.p);
    else
        Disco(l.p, NoIco);
    return l.Fin();
}

QImage ImagenBotonBarra(BotonBarra Boton, int Lado)
{
    Lamina l(Lado, 16);
    QPainter &p = l.p;
    // The picture depends on the enumerator, not on its position. A value without a case would
    // leave the square fully transparent.
    switch (Boton) {
    case BotonBarra::Imprimir:
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        // The body covers the lower edge of the sheet behind it, and the sheet painted next covers
        // the body's lower part, so paper seems to pass through.
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 10, 8, 4.5));
        p.setPen(QPen(Qt::gray, 0.8));
        p.drawLine(QPointF(5.5, 12), QPointF(10.5, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 180, 40));
        p.drawEllipse(QPointF(12.3, 8), 0.8, 0.8);
        break;
    case BotonBarra::Calcular:
        p.setPen(QPen(QColor(50, 50, 50), 1));
        p.setBrush(QColor(90, 110, 140));
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        p.setBrush(QColor(200, 230, 200));
        p.drawRect(QRectF(4, 3, 8, 3));
        Casillas(p, Qt::white, 4, 3, QSizeF(2, 1.6));
        break;
    case BotonBarra::Excel:
        Hoja(p, Qt::white);
        p.setPen(QPen(QColor(30, 120, 60), 0.8));
        for (double y : {5.5, 8.5, 11.5})
            p.drawLine(QPointF(3, y), QPointF(13.5, y));
        p.drawLine(QPointF(7, 1.5), QPointF(7, 14.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 120, 60));
        // Painted over the grid lines; the square and the white cross on it share the centre (4,
        // 10).
        p.drawRect(QRectF(0.5, 6.5, 7, 7));
        p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 8), QPointF(6, 12));
        p.drawLine(QPointF(6, 8), QPointF(2, 12));
        break;
    case BotonBarra::Salir:
        p.setPen(QPen(QColor(90, 60, 30), 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(2, 1.5, 8, 13));
        p.setBrush(QColor(90, 60, 30));
        p.drawEllipse(QPointF(8.3, 8), 0.7, 0.7);
        p.setPen(QPen(QColor(200, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 8), QPointF(15, 8));
        // Left open as a polyline so that the brush still set from the door knob does not fill the
        // arrowhead.
        p.drawPolyline(QPolygonF({QPointF(12.5, 5.5), QPointF(15, 8), QPointF(12.5, 10.5)}));
        break;
    case BotonBarra::ExportarTexto:
        Hoja(p, QColor(235, 245, 255));
        p.setPen(QPen(QColor(30, 80, 160), 1, Qt::SolidLine, Qt::RoundCap));
        for (double y : {5, 8, 11}) {
            p.drawLine(QPointF(5, y), QPointF(7, y));
            p.drawPoint(QPointF(8.5, y + 0.5));
            p.drawLine(QPointF(10, y), QPointF(12, y));
        }
        break;
    case BotonBarra::Abrir:
        p.setPen(QPen(QColor(150, 110, 20), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({QPointF(1.5, 3), QPointF(6, 3), QPointF(7.5, 4.5), QPointF(13, 4.5),
                                 QPointF(13, 13.5), QPointF(1.5, 13.5)}));
        p.setBrush(QColor(250, 225, 130));
        // The front flap is painted over the back and shares its lower edge, from x 1.5 to 13;
        // only its top leans to the right.
        p.drawPolygon(QPolygonF({QPointF(3.5, 7), QPointF(15, 7), QPointF(13, 13.5), QPointF(1.5, 13.5)}));
        break;
    case BotonBarra::Guardar:
        p.setPen(QPen(QColor(20, 40, 100), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(QColor(60, 100, 190));
        p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5),
                                 QPointF(1.5, 14.5)}));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 7, 5));
        p.setBrush(QColor(210, 210, 210));
        p.drawRect(QRectF(3.5, 9, 9, 5.5));
        break;
    case BotonBarra::Representar:
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.setPen(QPen(QColor(210, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The Borrar picture repeats these axes and points in grey under a red cross; change both
        // together to keep them alike.
        p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(6, 7), QPointF(9, 10), QPointF(14, 3)}));
        break;
    case BotonBarra::VistaPrevia:
        Hoja(p, Qt::white);
        p.setPen(QPen(QColor(40, 40, 40), 1.4));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(4, 4, 6.5, 6.5));
        // The wide round-capped stroke starts just outside the lens and closes the small gap to
        // its rim.
        p.setPen(QPen(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(13.5, 13.5));
        break;
    case BotonBarra::Leyenda:
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        for (int i = 0; i < 3; ++i) {
            // The rows lie at y 5, 8 and 11, each with a coloured key (red, blue, green) and a
            // grey line for its text.
            const double y = 5 + 3 * i;
            p.setPen(QPen(i == 0 ? QColor(210, 30, 30) : i == 1 ? QColor(30, 90, 210) : QColor(40, 150, 40), 1.6));
            p.drawLine(QPointF(3, y), QPointF(6, y));
            p.setPen(QPen(Qt::gray, 1));
            p.drawLine(QPointF(7.5, y), QPointF(13, y));
        }
        break;
    case BotonBarra::Cabecera:
        Hoja(p, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 170));
        // The block ends at x 10.5, where the sheet's cut corner starts, so it does not run over
        // the slanted edge.
        p.drawRect(QRectF(4, 3, 6.5, 3));
        p.setPen(QPen(Qt::gray, 1));
        for (double y : {9, 11, 13})
            p.drawLine(QPointF(4.5, y), QPointF(12, y));
        break;
    case BotonBarra::Meses:
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 3, 13, 11.5));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(1.5, 3, 13, 3));
        Casillas(p, Qt::gray, 3, 4, QSizeF(1.8, 1.5));
        // Needed because Casillas has switched the pen off; without it the two rings would not
        // appear.
        p.setPen(QPen(QColor(60, 60, 60), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 1.5), QPointF(5, 4));
        p.drawLine(QPointF(11, 1.5), QPointF(11, 4));
        break;
    case BotonBarra::Borrar:
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        p.setPen(QPen(QColor(120, 120, 120), 1.2));
        p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(6, 7), QPointF(9, 10), QPointF(14, 3)}));
        p.setPen(QPen(QColor(210, 20, 20), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 4), QPointF(13, 12));
        p.drawLine(QPointF(13, 4), QPointF(5, 12));
        break;
    case BotonBarra::Opciones:
        p.setPen(QPen(Qt::darkGray, 1.2, Qt::SolidLine, Qt::RoundCap));
        for (double y : {4, 8, 12})
            p.drawLine(QPointF(2, y), QPointF(14, y));
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(240, 170, 40));
        // Each knob is 3 units high and starts 1.5 above its line, which centres it on y 4, 8 or
        // 12.
        p.drawRect(QRectF(9, 2.5, 3, 3));
        p.drawRect(QRectF(4, 6.5, 3, 3));
        p.drawRect(QRectF(10, 10.5, 3, 3));
        break;
    case BotonBarra::Marcadas:
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(30, 150, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
        break;
    }
    return l.Fin();
}
