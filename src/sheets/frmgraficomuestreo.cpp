/*
 * Draws on the single QChart the view keeps: a weekly series as a line or bars, the potato data as
 * a pie or bars, or the cleared rows. Each drawing first passes through nuevoChart, which empties
 * the chart and lowers m_limpio; Limpia raises the mark again when it ends. The hover handlers
 * read m_serie when the mouse moves, so it has to hold the series on show. Clicks leave as row
 * numbers counted from 1.
 */
#include "frmgraficomuestreo.h"

#include "platform/controlgrafico.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

// A free function because it runs while the QChartView base is being built, before the members
// exist. The view takes ownership of the chart.
QChart *chartVacio()
{
    auto *c = new QChart;
    c->legend()->hide();
    c->setMargins(QMargins(2, 18, 2, 2));
    c->setBackgroundRoundness(0);
    NumerosEnEspanol(c);
    return c;
}

} // namespace

frmGraficoMuestreo::frmGraficoMuestreo(QWidget *padre) : QChartView(chartVacio(), padre)
{
    setRenderHint(QPainter::Antialiasing);
}

// The chart emptied of its series and axes. Building a chart afresh costs
// far more than the drawing itself (every load of the samplings sheet
// clears its chart), so the view keeps one.
QChart *frmGraficoMuestreo::nuevoChart()
{
    m_limpio = false;
    QChart *c = chart();
    c->removeAllSeries();
    // removeAllSeries deletes the series, but removeAxis hands the axis back to the caller, so
    // each one is deleted here; otherwise every redraw would leave its axes behind.
    for (QAbstractAxis *eje : c->axes()) {
        c->removeAxis(eje);
        delete eje;
    }
    c->legend()->hide();
    return c;
}

bool frmGraficoMuestreo::viewportEvent(QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonDblClick) {
        // Returning true ends the event here; the others go on to QChartView, which the click and
        // hover signals of the series depend on.
        emit dobleClic();
        return true;
    }
    return QChartView::viewportEvent(evento);
}

namespace {

// Compares labels and values as they are stored: a row without a value differs from a row with 0,
// although both are drawn at height 0.
bool mismasFilas(const SerieSemanal &a, const SerieSemanal &b)
{
    for (int i = 0; i < FilasSemana; ++i)
        if (a.filas[size_t(i)].etiqueta != b.filas[size_t(i)].etiqueta
            || a.filas[size_t(i)].valor != b.filas[size_t(i)].valor)
            return false;
    return true;
}

} // namespace

void frmGraficoMuestreo::Limpia(const SerieSemanal &Serie)
{
    // A sheet clears its chart before it draws it again (and on every
    // load): a chart cleared on the same rows stays as it is.
    if (m_limpio && mismasFilas(Serie, m_serie)) {
        m_serie = Serie;
        return;
    }
    m_serie = Serie;
    QChart *c = nuevoChart();
    auto *serie = new QBarSeries;
    auto *barras = new QBarSet(QString());
    for (int i = 0; i < FilasSemana; ++i)
        *barras << (Serie.filas[size_t(i)].valor.value_or(0));
    serie->append(barras);
    c->addSeries(serie);
    auto *x = new QBarCategoryAxis;
    x->append(EtiquetasFilas(Serie));
    auto *y = new QValueAxis;
    y->setRange(0, 1);
    // Qt attaches an axis to a series once both belong to the chart, so addSeries and addAxis come
    // before attachAxis.
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(x);
    serie->attachAxis(y);
    c->legend()->hide();
    // Set last, because nuevoChart has lowered it on the way.
    m_limpio = true;
}

void frmGraficoMuestreo::DibujaSerie(const SerieSemanal &Serie, FormaGrafico Forma)
{
    m_serie = Serie;
    QChart *c = nuevoChart();
    auto *x = new QBarCategoryAxis;
    x->append(EtiquetasFilas(Serie));
    QFont letra = x->labelsFont();
    letra.setPointSizeF(6.5);
    x->setLabelsFont(letra);
    x->setGridLineVisible(false);
    x->setLabelsVisible(false);  // 53 weeks leave no room for a label each; the points tell their sampling
    auto *y = new QValueAxis;
    y->setLabelsFont(letra);
    y->setRange(0, TopeEje(Serie));
    NumerosEnEspanol(c, y);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    QAbstractSeries *serie = nullptr;
    if (Forma == FormaGrafico::Lineas) {
        auto *l = new QLineSeries;
        l->append(PuntosSerie(Serie));
        l->setPointsVisible(true);
        // The handler takes the point's x as a row index from 0: 11.9 rounds to 12 and goes out as
        // row 13.
        connect(l, &QLineSeries::clicked, this, [this](const QPointF &p) { emit filaPulsada(qRound(p.x()) + 1); });
        connect(l, &QLineSeries::hovered, this, [this](const QPointF &p, bool dentro) {
            setToolTip(dentro ? AyudaFila(m_serie, qRound(p.x()) + 1, p.y()) : QString());
        });
        serie = l;
    } else {
        auto *b = new QBarSeries;
        auto *barras = new QBarSet(QString());
        for (int i = 0; i < FilasSemana; ++i)
            *barras << Serie.filas[size_t(i)].valor.value_or(0);
        b->append(barras);
        // QBarSet counts its bars from 0, so bar 0 is row 1.
        connect(barras, &QBarSet::clicked, this, [this](int i) { emit filaPulsada(i + 1); });
        connect(barras, &QBarSet::hovered, this, [this](bool dentro, int i) {
            setToolTip(dentro ? AyudaFila(m_serie, i + 1, m_serie.filas[size_t(i)].valor.value_or(0)) : QString());
        });
        serie = b;
    }
    c->addSeries(serie);
    serie->attachAxis(x);
    serie->attachAxis(y);
    c->legend()->hide();
}

// Leaves m_serie alone, since nothing drawn here reads it. Tarta.valores must hold a value for
// every label.
void frmGraficoMuestreo::DibujaTarta(const TartaPatata &Tarta, FormaGrafico Forma)
{
    QChart *c = nuevoChart();
    const QStringList etiquetas = Tarta.Etiquetas();
    if (Forma == FormaGrafico::Tarta) {
        auto *p = new QPieSeries;
        for (int i = 0; i < etiquetas.size(); ++i)
            p->append(etiquetas.at(i), Tarta.valores.at(i));
        c->addSeries(p);
    } else {
        QAbstractBarSeries *b = Forma == FormaGrafico::BarrasApiladas ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                                                      : new QBarSeries;
        // Each datum is a bar set of its own over one blank category, so the legend can name it
        // and give it its own colour.
        for (int i = 0; i < etiquetas.size(); ++i) {
            auto *s = new QBarSet(etiquetas.at(i));
            *s << Tarta.valores.at(i);
            b->append(s);
        }
        c->addSeries(b);
        auto *x = new QBarCategoryAxis;
        x->append(QStringLiteral(" "));
        auto *y = new QValueAxis;
        NumerosEnEspanol(c, y);
        c->addAxis(x, Qt::AlignBottom);
        c->addAxis(y, Qt::AlignLeft);
        b->attachAxis(x);
        b->attachAxis(y);
    }
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->show();
}
