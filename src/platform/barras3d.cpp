/*
 * Lays out and paints a bar chart as boxes in parallel projection. The constructor does all the
 * geometry in a fixed order: angles, plot size, fit to the area, walls, labels, then boxes sorted
 * from far to near. Values become heights through alturaDe, and plot coordinates become screen
 * points through proyecta, whose scale and centre are set midway through the constructor. Painting
 * and hit testing only read the stored polygons, so a changed chart, area or font needs a new
 * object.
 */
#include "barras3d.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Margen = 8;
// The share of a bar's place that the bar fills, along and across.
constexpr double Lleno = 0.6;

double radianes(double grados)
{
    return grados * std::numbers::pi / 180.0;
}

// Rounding noise around zero is printed as plain 0 rather than as a tiny exponent. Six significant
// digits and no grouping: 1234.5 gives "1234,5".
QString textoValor(double v)
{
    QLocale l(QLocale::Spanish, QLocale::Spain);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(std::abs(v) < 1e-12 ? 0.0 : v, 'g', 6);
}

} // namespace

// fmod keeps the sign, so -30 becomes 330. A tiny negative angle plus 360 can round to exactly
// 360, which the last line turns into 0 to keep the result below 360.
double Barras3D::RotacionValida(double grados)
{
    double r = std::fmod(grados, 360.0);
    if (r < 0)
        r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

double Barras3D::ElevacionValida(double grados)
{
    return std::clamp(grados, 0.0, 90.0);
}

Barras3D::Barras3D(const Grafico &g, const QRectF &area, const QFont &fuenteEscala,
                   const std::function<QColor(int)> &colorSerie)
    : m_fuente(fuenteEscala)
{
    g.RangoValores(m_minimo, m_maximo);
    const double rot = radianes(RotacionValida(g.View3D.Rotation));
    const double ele = radianes(ElevacionValida(g.View3D.Elevation));
    m_cosR = std::cos(rot), m_senR = std::sin(rot);
    m_cosE = std::cos(ele), m_senE = std::sin(ele);

    const int n = g.ColumnCount();
    // A stack gets a fixed width of 2 with its single bar in the middle; side by side, each series
    // takes one unit.
    m_ancho = g.Stacking ? 2.0 : std::max(1, n);
    m_fondo = 1;
    // The height the plot is built with, from the area's shape seen at the
    // first angles, so that turning the chart does not stretch the bars.
    {
        const double c30 = std::cos(radianes(30)), s30 = std::sin(radianes(30));
        const double c20 = std::cos(radianes(20)), s20 = std::sin(radianes(20));
        const double forma = area.width() > 0 ? area.height() / area.width() : 1;
        // Solves for the height that gives the projected plot the area's proportions at rotation
        // 30 and elevation 20. For a stack (2 wide, 1 deep) in a square area: (2.232 - 1.866 *
        // 0.342) / 0.940, about 1.70.
        const double alto = (forma * (m_ancho * c30 + m_fondo * s30) - (m_ancho * s30 + m_fondo * c30) * s20) / c20;
        m_alto = std::max({alto, 0.5 * m_ancho, 1.0});
    }

    // Fit: the corners of the plot into the area less the labels' room.
    const int divisiones = std::max<int>(0, g.ValueScale.MajorDivision);
    QList<double> marcas;
    // Both ends of the scale are marked: 0 to 100 in 5 divisions gives six marks, 0, 20 and so on
    // to 100.
    if (divisiones > 0)
        for (int k = 0; k <= divisiones; ++k)
            marcas << m_minimo + (m_maximo - m_minimo) * k / divisiones;
    else
        marcas << m_minimo << m_maximo;
    const QFontMetricsF fm(m_fuente);
    double anchoEtiquetas = 0;
    for (double v : marcas)
        anchoEtiquetas = std::max(anchoEtiquetas, fm.horizontalAdvance(textoValor(v)));
    // Labels are centred on their marks, so the top and bottom ones stick out by half a text line;
    // the left side leaves room for the widest label and its gap of 4.
    const QRectF libre = area.adjusted(Margen + anchoEtiquetas + 4, Margen + fm.height() / 2, -Margen,
                                       -(Margen + fm.height() / 2));
    QRectF caja;
    for (double x : {0.0, m_ancho})
        for (double y : {0.0, m_alto})
            for (double z : {0.0, m_fondo}) {
                const QPointF q = proyecta(x, y, z);
                // The tiny size matters: united() ignores a null rectangle, so corners added as
                // bare points would not widen the box.
                caja = caja.isNull() ? QRectF(q, QSizeF(1e-9, 1e-9)) : caja.united(QRectF(q, QSizeF(1e-9, 1e-9)));
            }
    // The tighter direction decides, so proportions hold. The lower bound keeps the scale positive
    // when the labels use up the whole area.
    m_escala = std::max(1e-6, std::min(libre.width() / caja.width(), libre.height() / caja.height()));
    // proyecta() with m_escala 1 and m_centro null gives the unit plane;
    // from here on it gives the screen.
    m_centro = libre.center() - caja.center() * m_escala;

    // The walls: the floor and the two upright sides seen from inside.
    auto lejana = [this](double nx, double ny, double nz) {
        // The depth formula of profundidad applied to an outward normal: above 0 the side faces
        // away from the eye, so its inside is seen. Opposite sides have opposite signs, so no more
        // than one of each pair is kept, and sides seen edge-on are dropped, such as the floor at
        // elevation 0.
        return (-nx * m_senR + nz * m_cosR) * m_cosE - ny * m_senE > 1e-9;
    };
    if (lejana(0, -1, 0))
        m_paredes << Pared{QPolygonF{Punto(0, m_minimo, 0), Punto(m_ancho, m_minimo, 0), Punto(m_ancho, m_minimo, 1),
                                     Punto(0, m_minimo, 1)},
                           {}};
    for (double xw : {0.0, m_ancho}) {
        if (!lejana(xw == 0 ? -1 : 1, 0, 0))
            continue;
        Pared p{QPolygonF{Punto(xw, m_minimo, 0), Punto(xw, m_minimo, 1), Punto(xw, m_maximo, 1),
                          Punto(xw, m_maximo, 0)},
                {}};
        if (divisiones > 0)
            for (double v : marcas)
                p.rejilla << QLineF(Punto(xw, v, 0), Punto(xw, v, 1));
        m_paredes << p;
    }
    for (double zw : {0.0, 1.0}) {
        if (!lejana(0, 0, zw == 0 ? -1 : 1))
            continue;
        Pared p{QPolygonF{Punto(0, m_minimo, zw), Punto(m_ancho, m_minimo, zw), Punto(m_ancho, m_maximo, zw),
                          Punto(0, m_maximo, zw)},
                {}};
        if (divisiones > 0)
            for (double v : marcas)
                p.rejilla << QLineF(Punto(0, v, zw), Punto(m_ancho, v, zw));
        m_paredes << p;
    }

    // The value labels at the upright edge farthest to the left.
    QPointF borde(0, 0);
    // Needs the final scale and centre, as it compares screen positions. On a tie within 1e-9 the
    // first edge tried stays.
    double izquierda = 0;
    bool primero = true;
    for (double x : {0.0, m_ancho})
        for (double z : {0.0, 1.0}) {
            const double px = Punto(x, m_minimo, z).x();
            if (primero || px < izquierda - 1e-9)
                izquierda = px, borde = QPointF(x, z), primero = false;
        }
    for (double v : marcas)
        m_etiquetas << Etiqueta{Punto(borde.x(), v, borde.y()), textoValor(v)};

    // The boxes, from the base of the scale (0 when it lies in the range).
    const double base = std::clamp(0.0, m_minimo, m_maximo);
    // The running ends of a stack, positive values growing up and negative ones down. From base 0,
    // the values 3, -2, 4 give boxes 0 to 3, -2 to 0 and 3 to 7.
    double arriba = base, abajo = base;
    const double margenFila = (1 - Lleno) / 2;
    for (int i = 0; i < n; ++i) {
        const double v = g.Columnas.at(i).Data;
        Caja c;
        c.serie = i + 1;
        c.z0 = margenFila;
        c.z1 = 1 - margenFila;
        double desde = base, hasta = v;
        if (g.Stacking) {
            c.x0 = 1 - Lleno / 2, c.x1 = 1 + Lleno / 2;
            if (v >= 0)
                desde = arriba, hasta = arriba + v, arriba = hasta;
            else
                desde = abajo + v, hasta = abajo, abajo = desde;
        } else {
            c.x0 = i + margenFila, c.x1 = i + 1 - margenFila;
        }
        c.y0 = alturaDe(std::min(desde, hasta));
        c.y1 = alturaDe(std::max(desde, hasta));
        // No box for a series without height, which includes one lying wholly outside the scale,
        // since alturaDe clamps both its ends to the same edge. Later series keep their own
        // numbers.
        if (c.y1 - c.y0 < 1e-9)
            continue;
        c.caras = caras(c, colorSerie(i + 1));
        m_cajas << c;
    }
    // Painter's order. Side by side the boxes are parted by upright planes,
    // in a stack by level ones: the middles compared without their height,
    // or with it, put the nearer box last.
    const bool apilado = g.Stacking;
    // Descending depth puts the farthest first. Side by side, height must stay out of it: seen
    // from above, a tall box's higher middle would count as nearer than it stands.
    std::stable_sort(m_cajas.begin(), m_cajas.end(), [this, apilado](const Caja &a, const Caja &b) {
        const double ya = apilado ? (a.y0 + a.y1) / 2 : 0;
        const double yb = apilado ? (b.y0 + b.y1) / 2 : 0;
        return profundidad((a.x0 + a.x1) / 2, ya, (a.z0 + a.z1) / 2) > profundidad((b.x0 + b.x1) / 2, yb,
                                                                                     (b.z0 + b.z1) / 2);
    });
}

// Turns the point around the vertical axis through the middle of the floor, then tilts it by the
// elevation. The height is negated because screen y grows downwards.
QPointF Barras3D::proyecta(double x, double y, double z) const
{
    const double cx = x - m_ancho / 2, cz = z - m_fondo / 2;
    const double xr = cx * m_cosR + cz * m_senR;
    const double zr = -cx * m_senR + cz * m_cosR;
    const double arriba = y * m_cosE + zr * m_senE;
    return m_centro + QPointF(xr * m_escala, -arriba * m_escala);
}

// Distance along the line of sight from the middle of the floor; smaller is nearer. Seen from
// above, a higher point is nearer.
double Barras3D::profundidad(double x, double y, double z) const
{
    const double zr = -(x - m_ancho / 2) * m_senR + (z - m_fondo / 2) * m_cosR;
    return zr * m_cosE - y * m_senE;
}

// Values beyond the scale are cut at the floor or the top. On a scale of 0 to 200, the value 50
// gives a quarter of m_alto. The scale's ends must differ.
double Barras3D::alturaDe(double valor) const
{
    return std::clamp((valor - m_minimo) / (m_maximo - m_minimo), 0.0, 1.0) * m_alto;
}

QPointF Barras3D::Punto(double x, double valor, double z) const
{
    return proyecta(x, alturaDe(valor), z * m_fondo);
}

QList<Barras3D::Cara> Barras3D::caras(const Caja &c, const QColor &color) const
{
    struct Lado {
        double nx, ny, nz;
        double p[4][3];
        QColor color;
    };
    // Each side lists its outward normal and its corners in order around the edge, as the polygon
    // needs. At rotation 30 and elevation 20 the front, the x1 side and the top pass the test
    // below.
    const Lado lados[] = {
        {0, 0, -1, {{c.x0, c.y0, c.z0}, {c.x1, c.y0, c.z0}, {c.x1, c.y1, c.z0}, {c.x0, c.y1, c.z0}}, color},
        {0, 0, 1, {{c.x0, c.y0, c.z1}, {c.x1, c.y0, c.z1}, {c.x1, c.y1, c.z1}, {c.x0, c.y1, c.z1}}, color},
        {-1, 0, 0, {{c.x0, c.y0, c.z0}, {c.x0, c.y0, c.z1}, {c.x0, c.y1, c.z1}, {c.x0, c.y1, c.z0}}, color.darker(135)},
        {1, 0, 0, {{c.x1, c.y0, c.z0}, {c.x1, c.y0, c.z1}, {c.x1, c.y1, c.z1}, {c.x1, c.y1, c.z0}}, color.darker(135)},
        {0, -1, 0, {{c.x0, c.y0, c.z0}, {c.x1, c.y0, c.z0}, {c.x1, c.y0, c.z1}, {c.x0, c.y0, c.z1}}, color.darker(160)},
        {0, 1, 0, {{c.x0, c.y1, c.z0}, {c.x1, c.y1, c.z0}, {c.x1, c.y1, c.z1}, {c.x0, c.y1, c.z1}}, color.lighter(125)},
    };
    QList<Cara> r;
    for (const Lado &l : lados) {
        // A face turned towards the eye: its outward side has a depth below 0.
        if ((-l.nx * m_senR + l.nz * m_cosR) * m_cosE - l.ny * m_senE >= -1e-9)
            continue;
        QPolygonF poligono;
        for (const auto &q : l.p)
            poligono << proyecta(q[0], q[1], q[2]);
        r << Cara{poligono, l.color};
    }
    return r;
}

void Barras3D::Dibuja(QPainter &p) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.setBrush(QColor(236, 236, 236));
    // All walls are filled before any grid line is drawn, so no fill covers a neighbour's lines;
    // the boxes come last, over walls and labels.
    for (const Pared &w : m_paredes)
        p.drawPolygon(w.contorno);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    for (const Pared &w : m_paredes)
        p.drawLines(w.rejilla);
    p.setFont(m_fuente);
    p.setPen(Qt::black);
    const QFontMetricsF fm(m_fuente);
    for (const Etiqueta &e : m_etiquetas) {
        const double ancho = fm.horizontalAdvance(e.texto);
        p.drawText(QRectF(e.punto.x() - 4 - ancho - 2, e.punto.y() - fm.height() / 2, ancho + 2, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, e.texto);
    }
    p.setPen(QPen(Qt::black, 1));
    for (const Caja &c : m_cajas)
        for (const Cara &f : c.caras) {
            p.setBrush(f.color);
            p.drawPolygon(f.contorno);
        }
    p.restore();
}

int Barras3D::SerieEn(const QPointF &punto) const
{
    // Runs against the painting order, so the first hit is the box painted on top.
    for (auto c = m_cajas.crbegin(); c != m_cajas.crend(); ++c)
        for (const Cara &f : c->caras)
            if (f.contorno.containsPoint(punto, Qt::OddEvenFill))
                return c->serie;
    return 0;
}

QRectF Barras3D::Zona(int serie) const
{
    QRectF r;
    // Works from whole faces, so parts hidden behind other boxes count too.
    for (const Caja &c : m_cajas)
        if (c.serie == serie)
            for (const Cara &f : c.caras)
                r = r.isNull() ? f.contorno.boundingRect() : r.united(f.contorno.boundingRect());
    return r;
}

// Without major divisions these are just the two ends of the scale.
QStringList Barras3D::Etiquetas() const
{
    QStringList r;
    for (const Etiqueta &e : m_etiquetas)
        r << e.texto;
    return r;
}
