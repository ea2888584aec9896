#pragma once

#include "grafico.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

class QChart;
class QChartView;
class QGraphicsRectItem;
class QLegend;

// The chart control: draws a Grafico with Qt Charts (the pie or the bars of
// its data grid, the legend, the value axis) and paints the backdrop of the
// whole chart and the boxes of the title and the footnote itself. The
// properties change freely; Refresh draws them.
//
// Notifications: a click on a series or on its key in the legend selects it
// (serieSeleccionada, series numbered from 1); a double-click on the title,
// the footnote, the plot, a series or the legend activates it. A click on
// the title or the footnote selects it (Select does the same): a selected
// box is outlined, and the mouse moves it, or resizes it from its
// bottom-right corner. Three-dimensional bars are drawn as shaded bars;
// the chart does not turn.
class ControlGrafico : public QWidget
{
    Q_OBJECT
public:
    enum Elemento { Ninguno, Titulo, Pie };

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
    void estiloLeyenda(QLegend *leyenda);
    bool ratonEnCaja(int i, QEvent *evento);

    Grafico m_g;
    QChart *m_chart = nullptr;
    QChartView *m_vista = nullptr;
    QGraphicsRectItem *m_sombraLeyenda = nullptr;
    QWidget *m_cajas[2] = {nullptr, nullptr};
    // Moves and sizes the user gave the title and the footnote.
    QPoint m_desplazamiento[2];
    QSize m_tamano[2];
    Elemento m_seleccion = Ninguno;
    // Mouse drag on a box: 0 none, 1 moving, 2 resizing.
    int m_arrastre = 0;
    QPoint m_origenArrastre;
    bool m_dobleEnSerie = false;
};
