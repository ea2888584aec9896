#pragma once

#include "grafico.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <functional>

class QPainter;

// The three-dimensional bars of a chart: each column of the data grid a box
// standing on a floor between two walls (side by side, or one stack of
// boxes when the series are stacked), seen in parallel projection from
// View3D.Rotation degrees around the vertical axis and View3D.Elevation
// degrees above the floor. The walls carry the grid lines of the major
// divisions and the value labels stand at the leftmost upright edge. Plain
// drawing: the layout is worked out on construction for the given area and
// paints on any QPainter.
class Barras3D
{
public:
    // colorSerie gives the fill of series n (1-based).
    Barras3D(const Grafico &g, const QRectF &area, const QFont &fuenteEscala,
             const std::function<QColor(int)> &colorSerie);

    void Dibuja(QPainter &p) const;

    // The series (1-based) drawn at punto, the nearest one when boxes
    // overlap on the screen; 0 where no box is drawn.
    int SerieEn(const QPointF &punto) const;
    // The screen rectangle covered by the visible faces of series n; empty
    // for a series drawn without height or out of range.
    QRectF Zona(int serie) const;
    // The screen point of a place in the plot: x along the row of bars (0
    // to the number of bars, or 0 to 2 for a stack), valor on the value
    // scale, z across (0 front to 1 back, seen unturned).
    QPointF Punto(double x, double valor, double z) const;
    // The value labels, from the bottom of the scale up.
    QStringList Etiquetas() const;

    // The angles taken as they come into range: rotation 0 to 360 (less
    // than 360), elevation 0 to 90.
    static double RotacionValida(double grados);
    static double ElevacionValida(double grados);

private:
    struct Cara {
        QPolygonF contorno;
        QColor color;
    };
    struct Caja {
        int serie = 0;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
        QList<Cara> caras;
    };
    struct Pared {
        QPolygonF contorno;
        QList<QLineF> rejilla;
    };
    struct Etiqueta {
        QPointF punto;
        QString texto;
    };

    // The plot's coordinates: x along the row, y up (0 to m_alto), z
    // across; the origin of the projection is the middle of the floor.
    QPointF proyecta(double x, double y, double z) const;
    double profundidad(double x, double y, double z) const;
    double alturaDe(double valor) const;
    QList<Cara> caras(const Caja &c, const QColor &color) const;

    QFont m_fuente;
    double m_minimo = 0, m_maximo = 100;
    double m_ancho = 1, m_fondo = 1, m_alto = 1;
    double m_cosR = 1, m_senR = 0, m_cosE = 1, m_senE = 0;
    double m_escala = 1;
    QPointF m_centro;
    QList<Pared> m_paredes;
    QList<Caja> m_cajas;  // in painting order, the farthest first
    QList<Etiqueta> m_etiquetas;
};
