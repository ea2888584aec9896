#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The properties of a chart as the chart control of the original system
// names them: kind and stacking, the backdrop of the whole chart, the title,
// legend and footnote with their fonts and boxes, the value scale and a data
// grid of one row (each column one series). A plain record: ControlGrafico
// draws it with Qt Charts on Refresh.

// A colour as red, green and blue components 0 to 255.
struct ColorGrafico {
    int Red = 0;
    int Green = 0;
    int Blue = 0;

    void Set(int r, int g, int b)
    {
        Red = r;
        Green = g;
        Blue = b;
    }
    // red + 256 × green + 65536 × blue.
    int Valor() const { return Red + 256 * Green + 65536 * Blue; }
    QColor Qt() const { return QColor(Red, Green, Blue); }
    bool operator==(const ColorGrafico &) const = default;
};

// Frame styles: 0 none, 1 single line, 2 double line, 3 thick inner, 4 thick
// outer. Fill style: 0 none, 1 brush. Brush style: 0 none, 1 solid. Shadow
// style: 0 none, 1 drop shadow.
struct PincelGrafico {
    int Style = 1;
    ColorGrafico FillColor{255, 255, 255};
    bool operator==(const PincelGrafico &) const = default;
};

struct MarcoGrafico {
    int Style = 0;
    ColorGrafico FrameColor;
    bool operator==(const MarcoGrafico &) const = default;
};

// A fill or a shadow: its style and its brush.
struct CapaGrafico {
    int Style = 0;
    PincelGrafico Brush;
    bool operator==(const CapaGrafico &) const = default;
};

struct FondoGrafico {
    MarcoGrafico Frame;
    CapaGrafico Fill;
    CapaGrafico Shadow{0, {1, {128, 128, 128}}};
    bool operator==(const FondoGrafico &) const = default;

    // True when the box is painted: a brush fill with a solid brush.
    bool Opaco() const { return Fill.Style == 1 && Fill.Brush.Style == 1; }
};

// Style bits: 1 bold, 2 italic. Size in points.
struct FuenteGrafico {
    QString Name = QStringLiteral("Arial");
    float Size = 10;
    short Style = 0;
    ColorGrafico VtColor;
    bool operator==(const FuenteGrafico &) const = default;
};

// The title, the legend and the footnote (the legend's text is not used).
struct ElementoGrafico {
    QString Text;
    FuenteGrafico VtFont;
    FondoGrafico Backdrop;
    bool operator==(const ElementoGrafico &) const = default;
};

struct EscalaGrafico {
    bool Auto = true;
    double Minimum = 0;
    double Maximum = 100;
    short MajorDivision = 10;
    short MinorDivision = 1;
    // The labels of the value axis (not part of a style).
    FuenteGrafico Fuente;
    bool operator==(const EscalaGrafico &) const = default;
};

// One column of the data grid: its value, its label (the series' legend
// text) and the fill colour of its data points (invalid: the default colour
// of its place).
struct SerieGrafico {
    double Data = 0;
    QString ColumnLabel;
    QColor Color;
    bool operator==(const SerieGrafico &) const = default;
};

// The view of a three-dimensional chart: degrees turned around the vertical
// axis (0 to 360) and degrees of the eye above the floor (0 to 90). Not part
// of a style.
struct VistaGrafico {
    double Rotation = 30;
    double Elevation = 20;
    bool operator==(const VistaGrafico &) const = default;
};

// Chart types: 0 three-dimensional bars, 1 two-dimensional bars, 14
// two-dimensional pie; any other value is drawn as two-dimensional bars.
struct Grafico {
    int chartType = 1;
    bool Stacking = false;
    bool ShowLegend = false;
    FondoGrafico Backdrop;
    ElementoGrafico Title;
    ElementoGrafico Legend;
    ElementoGrafico Footnote;
    EscalaGrafico ValueScale;
    VistaGrafico View3D;
    QList<SerieGrafico> Columnas;

    int RowCount() const { return 1; }
    int ColumnCount() const { return int(Columnas.size()); }
    // Sets the number of columns, keeping the first ones.
    void SetColumnCount(int n) { Columnas.resize(n < 0 ? 0 : n); }
    // The range the value axis shows: the scale's, or with Auto from 0 to
    // the largest value (the sum of the positive values when stacked); the
    // maximum always above the minimum.
    void RangoValores(double &minimo, double &maximo) const
    {
        minimo = ValueScale.Minimum;
        maximo = ValueScale.Maximum;
        if (ValueScale.Auto) {
            minimo = 0;
            maximo = 0;
            double suma = 0;
            for (const SerieGrafico &s : Columnas) {
                maximo = s.Data > maximo ? s.Data : maximo;
                suma += s.Data > 0 ? s.Data : 0;
            }
            if (Stacking)
                maximo = suma;
            if (maximo <= 0)
                maximo = 1;
        }
        if (maximo <= minimo)
            maximo = minimo + 1;
    }
    bool operator==(const Grafico &) const = default;
};
