#pragma once

#include "grafico.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QChart;
class QChartView;
class QValueAxis;

// A chart writes its numbers with the decimal comma whatever the desktop's
// locale; a value axis given to it labels its marks as "%g" would, with the
// comma ("0,5", "2", "12,75").
void NumerosEnEspanol(QChart *Grafico, QValueAxis *Eje = nullptr);

// The chart control: draws a Grafico, the pie and the two-dimensional bars
// of its data grid with Qt Charts, the three-dimensional bars with
// Barras3D, and paints the backdrop of the whole chart and the boxes of the
// title, the legend and the footnote itself. The properties change freely;
// Refresh draws them.
//
// Notifications: a click on a series or on its key in the legend selects it
// (serieSeleccionada, series numbered from 1); a double-click on the title,
// the footnote, the plot, a series or the legend activates it. A click on
// the title, the legend, the footnote or a free place of the plot selects
// that element (Select does the same): a selected element is outlined, and
// the mouse moves it, or resizes it from its bottom-right corner. Three-dimensional bars turn while the Control
// key and the left button are held and the mouse moves: across turns them
// around the upright axis, up and down changes the elevation.
class ControlGrafico : public QWidget
{
    Q_OBJECT
public:
    enum Elemento { Ninguno, Titulo, Pie, Leyenda, Grafica };

    explicit ControlGrafico(QWidget *padre = nullptr);
    ~ControlGrafico() override;

    Grafico &Propiedades() { return m_g; }
    const Grafico &Propiedades() const { return m_g; }
    // Draws the properties as they are now.
    void Refresh();

    void Select(Elemento e);
    Elemento Seleccionado() const { return m_seleccion; }

    // The chart drawn at tamano (pixels), as on the screen.
    QImage Imagen(const QSize &tamano) const;
    // Puts the chart on the clipboard as a picture and as data (the column
    // labels and values, tab-separated).
    void EditCopy() const;

    // Parts, for the program's tests.
    QChart *Chart() const { return m_chart; }
    QChartView *Vista() const { return m_vista; }
    QWidget *CajaTitulo() const { return m_cajas[0]; }
    QWidget *CajaPie() const { return m_cajas[1]; }
    QWidget *CajaLeyenda() const { return m_cajas[2]; }
    // The three-dimensional plot; hidden for the other chart types.
    QWidget *Vista3D() const { return m_vista3d; }
    // Where series n is drawn in Vista3D; empty when not drawn.
    QRect ZonaSerie3D(int serie) const;
    // The labels the legend shows, and the place of entry n (1-based) in
    // the legend box; an empty rectangle when out of range.
    QStringList TextosLeyenda() const;
    QRect EntradaLeyenda(int serie) const;
    // The colour a series is drawn in (1-based); invalid when out of range.
    QColor ColorSerie(int serie) const;

signals:
    void serieSeleccionada(int serie);
    void serieActivada(int serie);
    void tituloActivado();
    void pieActivado();
    void graficoActivado();
    void leyendaActivada();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void colocaPartes();
    void dibujaSeries();
    bool ratonEnCaja(int i, QEvent *evento);
    bool ratonEn3D(QEvent *evento);
    // Moving and resizing the plot from a press on a free place of it;
    // true when the event was taken.
    bool ratonEnPlano(QWidget *plano, QMouseEvent *m);

    Grafico m_g;
    QChart *m_chart = nullptr;
    QChartView *m_vista = nullptr;
    QWidget *m_vista3d = nullptr;
    // The title, the footnote and the legend.
    QWidget *m_cajas[3] = {nullptr, nullptr, nullptr};
    // Moves and sizes the user gave the boxes.
    QPoint m_desplazamiento[3];
    QSize m_tamano[3];
    QPoint m_desplazamientoPlano;
    QSize m_tamanoPlano;
    // A press on the plot that no series took: 0 none, 1 moving, 2 resizing.
    int m_arrastrePlano = 0;
    bool m_clicEnSerie = false;
    Elemento m_seleccion = Ninguno;
    // Mouse drag on a box: 0 none, 1 moving, 2 resizing.
    int m_arrastre = 0;
    QPoint m_origenArrastre;
    bool m_dobleEnSerie = false;
    // Turning the three-dimensional bars with the mouse.
    bool m_girando = false;
    QPoint m_origenGiro;
};
