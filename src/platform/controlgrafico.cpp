#include "controlgrafico.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QLegendMarker>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QTimer>
#include <QValueAxis>

#include <cmath>

namespace {

// Room left for the frame and the shadow of a backdrop, in pixels.
constexpr int Sombra = 4;
constexpr int Borde = 3;

// The default colours of the series, by place.
QColor colorPorDefecto(int i)
{
    static const QColor colores[] = {QColor(32, 159, 223), QColor(153, 202, 83), QColor(246, 166, 37),
                                     QColor(109, 95, 213), QColor(191, 89, 62),  QColor(0, 128, 128),
                                     QColor(200, 60, 140), QColor(128, 128, 0),  QColor(90, 90, 90),
                                     QColor(0, 64, 160)};
    return colores[i % int(std::size(colores))];
}

QFont fuenteQt(const FuenteGrafico &f)
{
    QFont q(f.Name == QLatin1String("Arial") || f.Name == QLatin1String("MS Sans Serif")
                ? QStringLiteral("Liberation Sans")
                : f.Name);
    q.setPointSizeF(f.Size > 0 ? f.Size : 8);
    q.setBold(f.Style & 1);
    q.setItalic(f.Style & 2);
    return q;
}

QPen penMarco(const MarcoGrafico &m)
{
    if (m.Style <= 0)
        return Qt::NoPen;
    return QPen(m.FrameColor.Qt(), m.Style >= 3 ? 3 : 1);
}

// The shadow, the fill and the frame of a backdrop over r (the shadow falls
// outside r, to the lower right).
void pintaFondo(QPainter &p, const QRect &r, const FondoGrafico &f)
{
    if (f.Shadow.Style == 1)
        p.fillRect(r.translated(Sombra, Sombra), f.Shadow.Brush.FillColor.Qt());
    if (f.Opaco())
        p.fillRect(r, f.Fill.Brush.FillColor.Qt());
    if (f.Frame.Style <= 0)
        return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(f.Frame.FrameColor.Qt(), 1));
    switch (f.Frame.Style) {
    case 2:
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawRect(r.adjusted(2, 2, -3, -3));
        break;
    case 3:
        p.setPen(QPen(f.Frame.FrameColor.Qt(), 3));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        break;
    case 4:
        p.setPen(QPen(f.Frame.FrameColor.Qt(), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.setPen(QPen(f.Frame.FrameColor.Qt().darker(150), 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    default:
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// The box of the title or of the footnote.
class CajaTexto : public QWidget
{
public:
    CajaTexto(const ElementoGrafico &e, const ControlGrafico::Elemento &seleccion, ControlGrafico::Elemento propia,
              QWidget *padre)
        : QWidget(padre), m_e(e), m_seleccion(seleccion), m_propia(propia)
    {
        setMouseTracking(true);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(fuenteQt(m_e.VtFont));
        const QSize t = fm.size(0, m_e.Text);
        return t + QSize(2 * Borde + 8 + Sombra, 2 * Borde + 4 + Sombra);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -Sombra, -Sombra);
        pintaFondo(p, r, m_e.Backdrop);
        p.setFont(fuenteQt(m_e.VtFont));
        p.setPen(m_e.VtFont.VtColor.Qt());
        p.drawText(r.adjusted(Borde + 4, Borde, -Borde - 4, -Borde), Qt::AlignCenter, m_e.Text);
        if (m_seleccion == m_propia) {
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            p.fillRect(QRect(width() - 6, height() - 6, 6, 6), Qt::black);
        }
    }

private:
    const ElementoGrafico &m_e;
    const ControlGrafico::Elemento &m_seleccion;
    ControlGrafico::Elemento m_propia;
};

} // namespace

ControlGrafico::ControlGrafico(QWidget *padre) : QWidget(padre)
{
    m_chart = new QChart;
    m_chart->setBackgroundVisible(false);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // The legend's shadow: a box behind it, following it.
    m_sombraLeyenda = new QGraphicsRectItem(m_chart);
    m_sombraLeyenda->setPen(Qt::NoPen);
    m_sombraLeyenda->setZValue(m_chart->legend()->zValue() - 1);
    m_sombraLeyenda->hide();
    connect(m_chart->legend(), &QGraphicsWidget::geometryChanged, this, [this] {
        m_sombraLeyenda->setRect(m_chart->legend()->geometry().translated(Sombra, Sombra));
    });
    m_vista = new QChartView(m_chart, this);
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setBackgroundBrush(Qt::NoBrush);
    m_vista->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_vista->viewport()->installEventFilter(this);
    m_cajas[0] = new CajaTexto(m_g.Title, m_seleccion, Titulo, this);
    m_cajas[1] = new CajaTexto(m_g.Footnote, m_seleccion, Pie, this);
    for (QWidget *c : m_cajas)
        c->installEventFilter(this);
    Refresh();
}

ControlGrafico::~ControlGrafico() = default;

QColor ControlGrafico::ColorSerie(int serie) const
{
    if (serie < 1 || serie > m_g.ColumnCount())
        return QColor();
    const QColor c = m_g.Columnas.at(serie - 1).Color;
    return c.isValid() ? c : colorPorDefecto(serie - 1);
}

void ControlGrafico::Refresh()
{
    dibujaSeries();
    estiloLeyenda(m_chart->legend());
    colocaPartes();
    for (QWidget *c : m_cajas)
        c->update();
    update();
}

void ControlGrafico::dibujaSeries()
{
    m_chart->removeAllSeries();
    for (QAbstractAxis *e : m_chart->axes()) {
        m_chart->removeAxis(e);
        delete e;
    }
    const int n = m_g.ColumnCount();
    if (m_g.chartType == 14) {
        auto *tarta = new QPieSeries;
        for (int i = 0; i < n; ++i) {
            const SerieGrafico &s = m_g.Columnas.at(i);
            tarta->append(s.ColumnLabel, std::max(0.0, s.Data));
        }
        connect(tarta, &QPieSeries::clicked, this,
                [this, tarta](QPieSlice *t) { emit serieSeleccionada(int(tarta->slices().indexOf(t)) + 1); });
        connect(tarta, &QPieSeries::doubleClicked, this, [this, tarta](QPieSlice *t) {
            m_dobleEnSerie = true;
            emit serieActivada(int(tarta->slices().indexOf(t)) + 1);
        });
        tarta->setPieSize(0.85);
        m_chart->addSeries(tarta);
        // After the chart's theme has coloured the slices.
        const auto porciones = tarta->slices();
        for (int i = 0; i < porciones.size(); ++i) {
            porciones.at(i)->setBrush(ColorSerie(i + 1));
            porciones.at(i)->setPen(QPen(Qt::black, 1));
        }
    } else {
        QAbstractBarSeries *barras = m_g.Stacking ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                                  : static_cast<QAbstractBarSeries *>(new QBarSeries);
        for (int i = 0; i < n; ++i) {
            const SerieGrafico &s = m_g.Columnas.at(i);
            auto *b = new QBarSet(s.ColumnLabel);
            *b << s.Data;
            barras->append(b);
        }
        m_chart->addSeries(barras);
        const auto conjuntos = barras->barSets();
        for (int i = 0; i < conjuntos.size(); ++i) {
            QBarSet *b = conjuntos.at(i);
            const QColor c = ColorSerie(i + 1);
            if (m_g.chartType == 0) {
                // The three-dimensional bars: shaded across.
                QLinearGradient g(0, 0, 1, 0);
                g.setCoordinateMode(QGradient::ObjectMode);
                g.setColorAt(0, c.lighter(140));
                g.setColorAt(1, c.darker(160));
                b->setBrush(g);
            } else {
                b->setBrush(c);
            }
            b->setPen(QPen(Qt::black, 1));
        }
        connect(barras, &QAbstractBarSeries::clicked, this,
                [this, barras](int, QBarSet *b) { emit serieSeleccionada(int(barras->barSets().indexOf(b)) + 1); });
        connect(barras, &QAbstractBarSeries::doubleClicked, this, [this, barras](int, QBarSet *b) {
            m_dobleEnSerie = true;
            emit serieActivada(int(barras->barSets().indexOf(b)) + 1);
        });
        auto *categorias = new QBarCategoryAxis;
        categorias->append(QStringLiteral(" "));
        categorias->setGridLineVisible(false);
        m_chart->addAxis(categorias, Qt::AlignBottom);
        barras->attachAxis(categorias);
        auto *valores = new QValueAxis;
        const EscalaGrafico &e = m_g.ValueScale;
        double maximo = e.Maximum;
        double minimo = e.Minimum;
        if (e.Auto) {
            minimo = 0;
            maximo = 0;
            double suma = 0;
            for (const SerieGrafico &s : m_g.Columnas)
                maximo = std::max(maximo, s.Data), suma += std::max(0.0, s.Data);
            if (m_g.Stacking)
                maximo = suma;
            if (maximo <= 0)
                maximo = 1;
        }
        if (maximo <= minimo)
            maximo = minimo + 1;
        valores->setRange(minimo, maximo);
        valores->setTickCount(e.MajorDivision > 0 ? e.MajorDivision + 1 : 2);
        valores->setGridLineVisible(e.MajorDivision > 0);
        valores->setMinorTickCount(e.MinorDivision > 1 ? e.MinorDivision - 1 : 0);
        valores->setLabelFormat(QStringLiteral("%g"));
        valores->setLabelsFont(fuenteQt(e.Fuente));
        valores->setLabelsColor(e.Fuente.VtColor.Qt());
        m_chart->addAxis(valores, Qt::AlignLeft);
        barras->attachAxis(valores);
    }
    m_chart->legend()->setVisible(m_g.ShowLegend);
    const auto marcas = m_chart->legend()->markers();
    for (int i = 0; i < marcas.size(); ++i)
        connect(marcas.at(i), &QLegendMarker::clicked, this, [this, i] { emit serieSeleccionada(i + 1); });
}

void ControlGrafico::estiloLeyenda(QLegend *leyenda)
{
    const ElementoGrafico &l = m_g.Legend;
    leyenda->setFont(fuenteQt(l.VtFont));
    leyenda->setLabelColor(l.VtFont.VtColor.Qt());
    leyenda->setBackgroundVisible(l.Backdrop.Opaco() || l.Backdrop.Frame.Style > 0);
    leyenda->setBrush(l.Backdrop.Opaco() ? QBrush(l.Backdrop.Fill.Brush.FillColor.Qt()) : QBrush(Qt::NoBrush));
    leyenda->setPen(penMarco(l.Backdrop.Frame));
    m_sombraLeyenda->setBrush(l.Backdrop.Shadow.Brush.FillColor.Qt());
    m_sombraLeyenda->setVisible(l.Backdrop.Shadow.Style == 1 && leyenda->isVisible());
    m_sombraLeyenda->setRect(leyenda->geometry().translated(Sombra, Sombra));
}

void ControlGrafico::colocaPartes()
{
    const QRect interior = rect().adjusted(Borde + 2, Borde + 2, -(Borde + 2 + Sombra), -(Borde + 2 + Sombra));
    int arriba = interior.top();
    int abajo = interior.bottom();
    for (int i = 0; i < 2; ++i) {
        const ElementoGrafico &e = i == 0 ? m_g.Title : m_g.Footnote;
        QWidget *c = m_cajas[i];
        const bool ver = !e.Text.trimmed().isEmpty();
        c->setVisible(ver);
        if (!ver)
            continue;
        QSize t = m_tamano[i].isValid() ? m_tamano[i] : c->sizeHint();
        t = t.boundedTo(interior.size());
        QPoint p = i == 0 ? QPoint(interior.center().x() - t.width() / 2, interior.top())
                          : QPoint(interior.left(), interior.bottom() - t.height() + 1);
        if (i == 0)
            arriba += t.height() + 2;
        else
            abajo -= t.height() + 2;
        c->setGeometry(QRect(p + m_desplazamiento[i], t));
        c->raise();
    }
    m_vista->setGeometry(QRect(QPoint(interior.left(), arriba), QPoint(interior.right(), std::max(arriba, abajo))));
}

void ControlGrafico::Select(Elemento e)
{
    m_seleccion = e;
    for (QWidget *c : m_cajas)
        c->update();
}

void ControlGrafico::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    pintaFondo(p, rect().adjusted(0, 0, -Sombra, -Sombra), m_g.Backdrop);
}

void ControlGrafico::resizeEvent(QResizeEvent *)
{
    colocaPartes();
}

bool ControlGrafico::ratonEnCaja(int i, QEvent *evento)
{
    // Only the mouse events below are QMouseEvents.
    auto *m = dynamic_cast<QMouseEvent *>(evento);
    QWidget *c = m_cajas[i];
    const Elemento propio = i == 0 ? Titulo : Pie;
    switch (evento->type()) {
    case QEvent::MouseButtonDblClick:
        if (i == 0)
            emit tituloActivado();
        else
            emit pieActivado();
        return true;
    case QEvent::MouseButtonPress:
        if (m->button() != Qt::LeftButton)
            return false;
        Select(propio);
        m_origenArrastre = m->globalPosition().toPoint();
        m_arrastre = (c->width() - m->position().x() <= 8 && c->height() - m->position().y() <= 8) ? 2 : 1;
        return true;
    case QEvent::MouseMove:
        if (m_arrastre == 0 || m_seleccion != propio)
            return false;
        {
            const QPoint d = m->globalPosition().toPoint() - m_origenArrastre;
            m_origenArrastre = m->globalPosition().toPoint();
            if (m_arrastre == 1)
                m_desplazamiento[i] += d;
            else
                m_tamano[i] = (c->size() + QSize(d.x(), d.y())).expandedTo(QSize(20, 12));
            colocaPartes();
        }
        return true;
    case QEvent::MouseButtonRelease:
        m_arrastre = 0;
        return true;
    default:
        return false;
    }
}

bool ControlGrafico::eventFilter(QObject *objeto, QEvent *evento)
{
    for (int i = 0; i < 2; ++i)
        if (objeto == m_cajas[i])
            return ratonEnCaja(i, evento);
    if (objeto == m_vista->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress && m_seleccion != Ninguno)
            Select(Ninguno);
        if (evento->type() == QEvent::MouseButtonDblClick) {
            const QPointF escena = m_vista->mapToScene(static_cast<QMouseEvent *>(evento)->position().toPoint());
            if (m_chart->legend()->isVisible() && m_chart->legend()->sceneBoundingRect().contains(escena)) {
                emit leyendaActivada();
                return true;
            }
            // A series takes the double-click after this filter; the plot's
            // notification waits to see whether one did.
            m_dobleEnSerie = false;
            QTimer::singleShot(0, this, [this] {
                if (!m_dobleEnSerie)
                    emit graficoActivado();
                m_dobleEnSerie = false;
            });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

QImage ControlGrafico::Imagen(const QSize &tamano) const
{
    ControlGrafico copia;
    copia.setAttribute(Qt::WA_DontShowOnScreen);
    copia.m_g = m_g;
    for (int i = 0; i < 2; ++i)
        copia.m_desplazamiento[i] = m_desplazamiento[i], copia.m_tamano[i] = m_tamano[i];
    copia.resize(tamano);
    copia.show();
    copia.Refresh();
    return copia.grab().toImage();
}

void ControlGrafico::EditCopy() const
{
    auto *datos = new QMimeData;
    datos->setImageData(Imagen(size()));
    QString texto;
    for (const SerieGrafico &s : m_g.Columnas)
        texto += s.ColumnLabel + QLatin1Char('\t');
    texto += QLatin1Char('\n');
    for (const SerieGrafico &s : m_g.Columnas)
        texto += QString::number(s.Data) + QLatin1Char('\t');
    datos->setText(texto);
    QApplication::clipboard()->setMimeData(datos);
}
