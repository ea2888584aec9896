#pragma once

#include "sheets/graficosmuestreo.h"

#include <QChartView>

// One mini chart of the samplings sheet: the weekly series of a datum as
// lines or bars, or the potato data of the open sampling as a pie, bars or
// stacked bars. Each drawing replaces the chart the view shows.
class frmGraficoMuestreo : public QChartView
{
    Q_OBJECT
public:
    explicit frmGraficoMuestreo(QWidget *padre = nullptr);

    // The cleared chart: the rows of Serie as bars over a value axis 0 to 1.
    void Limpia(const SerieSemanal &Serie);
    // The series in the line form or else as bars, with a tool tip per
    // sampling.
    void DibujaSerie(const SerieSemanal &Serie, FormaGrafico Forma);
    // The potato data as a pie or else as (stacked) bars, with a legend.
    void DibujaTarta(const TartaPatata &Tarta, FormaGrafico Forma);

signals:
    // A point or bar of the series was clicked: its row, 1 to 53.
    void filaPulsada(int fila);
    void dobleClic();

protected:
    bool viewportEvent(QEvent *evento) override;

private:
    QChart *nuevoChart();

    SerieSemanal m_serie;  // the series drawn, for its tool tips
    bool m_limpio = false;  // the chart shows m_serie's rows cleared
};
