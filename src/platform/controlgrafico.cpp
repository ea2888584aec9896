/*
 * Draws a chart from a set of properties that callers edit freely, and turns mouse events on its
 * parts into selection, drags and signals. Refresh rebuilds the series and then places the parts;
 * until it runs, an edit to the data does not reach the Qt Charts series. The child widgets hold
 * references to the control's properties and selection instead of copies. Their mouse events pass
 * through eventFilter, which hands them to a handler for the boxes or for the plot. User moves and
 * sizes are kept apart from the computed layout and applied over it whenever colocaPartes runs.
 */
#include "controlgrafico.h"

#include "barras3d.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QLegend>
#include <QLocale>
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
    // The palette repeats after ten: place 10, the eleventh series, gets the colour of place 0
    // again. i must not be negative.
    return colores[i % int(std::size(colores))];
}

QFont fuenteQt(const FuenteGrafico &f)
{
    // Two font names are replaced by Liberation Sans; any other name goes to Qt as it is.
    QFont q(f.Name == QLatin1String("Arial") || f.Name == QLatin1String("MS Sans Serif")
                ? QStringLiteral("Liberation Sans")
                : f.Name);
    // A point size must be positive, so zero or less becomes 8.
    q.setPointSizeF(f.Size > 0 ? f.Size : 8);
    // Style is a set of bits: 1 is bold and 2 italic, so 3 gives both.
    q.setBold(f.Style & 1);
    q.setItalic(f.Style & 2);
    return q;
}

// The shadow, the fill and the frame of a backdrop over r (the shadow falls
// outside r, to the lower right).
void pintaFondo(QPainter &p, const QRect &r, const FondoGrafico &f)
{
    // The shadow is a whole rectangle moved by Sombra, so it goes first and an opaque fill then
    // covers all but its right and bottom edges. Callers pass r already shortened by Sombra, or
    // the shadow would fall outside the widget.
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
        // A one-pixel pen draws the right and bottom lines just past the rectangle's size, hence
        // the -1 that keeps them inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The inner line runs two pixels inside the outer one on every side, which leaves one
        // blank pixel between them.
        p.drawRect(r.adjusted(2, 2, -3, -3));
        break;
    case 3:
        p.setPen(QPen(f.Frame.FrameColor.Qt(), 3));
        // The three-pixel pen is centred on its line, so the rectangle is drawn one pixel in and
        // the stroke still ends at the edge of r.
        p.drawRect(r.adjusted(1, 1, -2, -2));
        break;
    case 4:
        p.setPen(QPen(f.Frame.FrameColor.Qt(), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(r.adjusted(1, 1, -2, -2));
        // The darker line goes over the outermost pixel of the wide band, so it has to be drawn
        // after it.
        p.setPen(QPen(f.Frame.FrameColor.Qt().darker(150), 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    default:
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// A box of the chart: the title, the footnote or the legend, painted on
// its backdrop and outlined while selected.
class Caja : public QWidget
{
public:
    // The element and the selection are kept by reference: a repaint shows their present values
    // with no call to the box, and both must stay at the same address while the box lives.
    Caja(const ElementoGrafico &e, const ControlGrafico::Elemento &seleccion, ControlGrafico::Elemento propia,
         QWidget *padre)
        : QWidget(padre), m_e(e), m_seleccion(seleccion), m_propia(propia)
    {
        setMouseTracking(true);
    }

protected:
    // The room inside the frame.
    QRect interior() const { return rect().adjusted(Borde + 4, Borde, -(Borde + 4 + Sombra), -(Borde + Sombra)); }
    // Called with the element's font and colour already set on the painter, after the backdrop and
    // before the selection outline.
    virtual void contenido(QPainter &p) = 0;

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        pintaFondo(p, rect().adjusted(0, 0, -Sombra, -Sombra), m_e.Backdrop);
        p.setFont(fuenteQt(m_e.VtFont));
        p.setPen(m_e.VtFont.VtColor.Qt());
        contenido(p);
        if (m_seleccion == m_propia) {
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            // Marks the corner that resizes the box; ratonEnCaja accepts a press up to 8 pixels
            // from it.
            p.fillRect(QRect(width() - 6, height() - 6, 6, 6), Qt::black);
        }
    }

    const ElementoGrafico &m_e;

private:
    const ControlGrafico::Elemento &m_seleccion;
    ControlGrafico::Elemento m_propia;
};

class CajaTexto : public Caja
{
public:
    using Caja::Caja;

    QSize sizeHint() const override
    {
        const QFontMetrics fm(fuenteQt(m_e.VtFont));
        // With no flags the measure honours line breaks, so a title of several lines gets its full
        // height.
        const QSize t = fm.size(0, m_e.Text);
        // The added width is what interior() takes away: 7 on the left and 11 on the right, 18 in
        // all. The height adds 14 where interior() takes 10, which leaves the text 4 pixels to
        // spare.
        return t + QSize(2 * Borde + 8 + Sombra, 2 * Borde + 4 + Sombra);
    }

protected:
    void contenido(QPainter &p) override { p.drawText(interior(), Qt::AlignCenter, m_e.Text); }
};

// The legend: a key in the series' colour and its label, one series a line.
class CuadroLeyenda : public Caja
{
public:
    CuadroLeyenda(const ControlGrafico &control, const ControlGrafico::Elemento &seleccion, QWidget *padre)
        : Caja(control.Propiedades().Legend, seleccion, ControlGrafico::Leyenda, padre), m_control(control)
    {
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(fuenteQt(m_e.VtFont));
        int ancho = 0;
        for (const SerieGrafico &s : m_control.Propiedades().Columnas)
            ancho = std::max(ancho, fm.horizontalAdvance(s.ColumnLabel));
        const int n = m_control.Propiedades().ColumnCount();
        // lado(fm) + 6 is the key and the gap before the label, as contenido draws them; the two
        // must change together or labels are cut.
        return QSize(ancho + lado(fm) + 6 + 2 * Borde + 8 + Sombra + 2, n * linea(fm) + 2 * Borde + 4 + Sombra);
    }

    // The line of entry i (0-based).
    QRect Entrada(int i) const
    {
        const QFontMetrics fm(fuenteQt(m_e.VtFont));
        const QRect r = interior();
        if (i < 0 || i >= m_control.Propiedades().ColumnCount())
            return QRect();
        return QRect(r.left(), r.top() + 2 + i * linea(fm), r.width(), linea(fm));
    }
    // The entry (0-based) at punto; -1 for none.
    int EntradaEn(const QPoint &punto) const
    {
        for (int i = 0; i < m_control.Propiedades().ColumnCount(); ++i)
            if (Entrada(i).contains(punto))
                return i;
        return -1;
    }

protected:
    void contenido(QPainter &p) override
    {
        const QFontMetrics fm(p.font());
        const int l = lado(fm);
        // A box smaller than its entries cuts them at the frame instead of painting over it.
        p.setClipRect(interior());
        for (int i = 0; i < m_control.Propiedades().ColumnCount(); ++i) {
            const QRect e = Entrada(i);
            const QRect clave(e.left(), e.center().y() - l / 2, l, l);
            p.fillRect(clave, m_control.ColorSerie(i + 1));
            // The black pen is for the outline of the key alone; restoring the painter brings back
            // the font colour for the label.
            p.save();
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(clave.adjusted(0, 0, -1, -1));
            p.restore();
            p.drawText(e.adjusted(l + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       m_control.Propiedades().Columnas.at(i).ColumnLabel);
        }
        // Caja::paintEvent still has to draw the selection outline at the very edge, outside the
        // clip.
        p.setClipping(false);
    }

private:
    static int linea(const QFontMetrics &fm) { return fm.height() + 2; }
    // The key follows the height of the capitals, with 6 pixels as the least: an ascent of 12
    // gives 9.
    static int lado(const QFontMetrics &fm) { return std::max(6, fm.ascent() * 4 / 5); }

    const ControlGrafico &m_control;
};

// Built anew for each use from the present properties. Painting, ZonaSerie3D and the mouse all
// pass the plot's own rectangle, and that keeps the bar found under the mouse the same as the bar
// drawn there. The result refers to the control through the colour function, so it must not
// outlive it.
Barras3D barrasDe(const ControlGrafico &c, const QRectF &area)
{
    return Barras3D(c.Propiedades(), area, fuenteQt(c.Propiedades().ValueScale.Fuente),
                    [&c](int serie) { return c.ColorSerie(serie); });
}

// The plot of the three-dimensional bars.
class PlanoBarras3D : public QWidget
{
public:
    PlanoBarras3D(const ControlGrafico &control, QWidget *padre) : QWidget(padre), m_control(control)
    {
        // Without tracking, no move arrives while the buttons are up, and ratonEn3D could not show
        // the open hand when Control is held.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        barrasDe(m_control, rect()).Dibuja(p);
    }

private:
    const ControlGrafico &m_control;
};

} // namespace

void NumerosEnEspanol(QChart *Grafico, QValueAxis *Eje)
{
    // QLocale() is the application's default locale, so the separator follows QLocale::setDefault
    // if the program has called it.
    Grafico->setLocale(QLocale());
    Grafico->setLocalizeNumbers(true);
    // Localized, a format without a precision leaves every label empty.
    if (Eje)
        Eje->setLabelFormat(QStringLiteral("%.6g"));
}

ControlGrafico::ControlGrafico(QWidget *padre) : QWidget(padre)
{
    m_chart = new QChart;
    m_chart->setBackgroundVisible(false);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    // The legend is a box of the control's own, so that it can be moved.
    m_chart->legend()->setVisible(false);
    // The view takes ownership of the chart.
    m_vista = new QChartView(m_chart, this);
    m_vista->setRenderHint(QPainter::Antialiasing);
    m_vista->setBackgroundBrush(Qt::NoBrush);
    m_vista->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Mouse events of a graphics view arrive at its viewport, so the filter goes there and not on
    // the view.
    m_vista->viewport()->installEventFilter(this);
    m_vista3d = new PlanoBarras3D(*this, this);
    m_vista3d->installEventFilter(this);
    // The order of the boxes is fixed: colocaPartes, ratonEnCaja and the header's accessors rely
    // on 0 being the title, 1 the footnote and 2 the legend.
    m_cajas[0] = new CajaTexto(m_g.Title, m_seleccion, Titulo, this);
    m_cajas[1] = new CajaTexto(m_g.Footnote, m_seleccion, Pie, this);
    m_cajas[2] = new CuadroLeyenda(*this, m_seleccion, this);
    for (QWidget *c : m_cajas)
        c->installEventFilter(this);
    // Comes last because it uses both plots and the three boxes.
    Refresh();
}

ControlGrafico::~ControlGrafico() = default;

QColor ControlGrafico::ColorSerie(int serie) const
{
    if (serie < 1 || serie > m_g.ColumnCount())
        return QColor();
    const QColor c = m_g.Columnas.at(serie - 1).Color;
    // A series without a colour of its own takes the palette's by its place: series 3 gets place
    // 2, QColor(246, 166, 37).
    return c.isValid() ? c : colorPorDefecto(serie - 1);
}

QStringList ControlGrafico::TextosLeyenda() const
{
    QStringList r;
    for (const SerieGrafico &s : m_g.Columnas)
        r << s.ColumnLabel;
    return r;
}

QRect ControlGrafico::EntradaLeyenda(int serie) const
{
    // The rectangle is in the coordinates of the legend box, not of the control.
    return static_cast<const CuadroLeyenda *>(m_cajas[2])->Entrada(serie - 1);
}

QRect ControlGrafico::ZonaSerie3D(int serie) const
{
    return barrasDe(*this, m_vista3d->rect()).Zona(serie).toAlignedRect();
}

void ControlGrafico::Refresh()
{
    dibujaSeries();
    colocaPartes();
    // The repaints are asked for explicitly because a new text or colour may leave the geometry as
    // it was, and then placing the parts would repaint nothing.
    for (QWidget *c : m_cajas)
        c->update();
    m_vista3d->update();
    update();
}

void ControlGrafico::dibujaSeries()
{
    // The chart deletes the series it removes, but removeAxis hands the axis back to the caller,
    // hence the delete in the loop.
    m_chart->removeAllSeries();
    for (QAbstractAxis *e : m_chart->axes()) {
        m_chart->removeAxis(e);
        delete e;
    }
    const int n = m_g.ColumnCount();
    // Type 0 is drawn by PlanoBarras3D and 14 as a pie; any other value gives flat bars.
    const bool en3D = m_g.chartType == 0;
    m_vista->setVisible(!en3D);
    m_vista3d->setVisible(en3D);
    // The Qt chart stays empty here, since the other plot reads the properties itself when it
    // paints.
    if (en3D)
        return;
    if (m_g.chartType == 14) {
        auto *tarta = new QPieSeries;
        for (int i = 0; i < n; ++i) {
            const SerieGrafico &s = m_g.Columnas.at(i);
            // A negative value becomes an empty slice instead of being left out, so slices and
            // columns keep the same index and the series numbers in the signals stay right.
            tarta->append(s.ColumnLabel, std::max(0.0, s.Data));
        }
        // The second slice has index 1 and is announced as series 2.
        connect(tarta, &QPieSeries::clicked, this,
                [this, tarta](QPieSlice *t) { emit serieSeleccionada(int(tarta->slices().indexOf(t)) + 1); });
        // A press on a slice is no press on the free plot.
        connect(tarta, &QPieSeries::pressed, this, [this] { m_clicEnSerie = true; });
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
            // Each column is a bar set of its own with a single value, which gives it its own
            // colour and makes its place among the sets its series number.
            auto *b = new QBarSet(s.ColumnLabel);
            *b << s.Data;
            barras->append(b);
        }
        m_chart->addSeries(barras);
        const auto conjuntos = barras->barSets();
        for (int i = 0; i < conjuntos.size(); ++i) {
            QBarSet *b = conjuntos.at(i);
            b->setBrush(ColorSerie(i + 1));
            b->setPen(QPen(Qt::black, 1));
        }
        connect(barras, &QAbstractBarSeries::clicked, this,
                [this, barras](int, QBarSet *b) { emit serieSeleccionada(int(barras->barSets().indexOf(b)) + 1); });
        connect(barras, &QAbstractBarSeries::pressed, this, [this] { m_clicEnSerie = true; });
        connect(barras, &QAbstractBarSeries::doubleClicked, this, [this, barras](int, QBarSet *b) {
            m_dobleEnSerie = true;
            emit serieActivada(int(barras->barSets().indexOf(b)) + 1);
        });
        auto *categorias = new QBarCategoryAxis;
        // One category is enough for sets of one value; the blank leaves the group without a
        // visible name.
        categorias->append(QStringLiteral(" "));
        categorias->setGridLineVisible(false);
        m_chart->addAxis(categorias, Qt::AlignBottom);
        barras->attachAxis(categorias);
        auto *valores = new QValueAxis;
        const EscalaGrafico &e = m_g.ValueScale;
        // The range of the axis is 0 to 1 unless RangoValores changes it.
        double minimo = 0, maximo = 1;
        m_g.RangoValores(minimo, maximo);
        valores->setRange(minimo, maximo);
        // Ticks count both ends, so 5 divisions need 6 ticks. With no divisions just the two ends
        // remain, and the grid lines go too.
        valores->setTickCount(e.MajorDivision > 0 ? e.MajorDivision + 1 : 2);
        valores->setGridLineVisible(e.MajorDivision > 0);
        // Here the ends do not count: 2 minor divisions need a single tick between two major ones.
        valores->setMinorTickCount(e.MinorDivision > 1 ? e.MinorDivision - 1 : 0);
        NumerosEnEspanol(m_chart, valores);
        valores->setLabelsFont(fuenteQt(e.Fuente));
        valores->setLabelsColor(e.Fuente.VtColor.Qt());
        // The axis has to belong to the chart before the series can be attached to it.
        m_chart->addAxis(valores, Qt::AlignLeft);
        barras->attachAxis(valores);
    }
    m_chart->legend()->setVisible(false);
}

void ControlGrafico::colocaPartes()
{
    const QRect interior = rect().adjusted(Borde + 2, Borde + 2, -(Borde + 2 + Sombra), -(Borde + 2 + Sombra));
    int arriba = interior.top();
    int abajo = interior.bottom();
    for (int i = 0; i < 2; ++i) {
        const ElementoGrafico &e = i == 0 ? m_g.Title : m_g.Footnote;
        QWidget *c = m_cajas[i];
        // A text of blanks alone counts as none: the box hides and the plot gets its room.
        const bool ver = !e.Text.trimmed().isEmpty();
        c->setVisible(ver);
        if (!ver)
            continue;
        // An invalid size means that the user has not resized the box, so it follows its text.
        QSize t = m_tamano[i].isValid() ? m_tamano[i] : c->sizeHint();
        // The limit applies to this placing alone; the stored size is kept and returns when the
        // control grows.
        t = t.boundedTo(interior.size());
        // The title is centred at the top, the footnote sits at the bottom left. bottom() is the
        // last row inside, hence the + 1.
        QPoint p = i == 0 ? QPoint(interior.center().x() - t.width() / 2, interior.top())
                          : QPoint(interior.left(), interior.bottom() - t.height() + 1);
        // The plot gives way to the height of the box at its computed place, not to where the user
        // dragged it: a title 20 high moves the top from 5 to 27.
        if (i == 0)
            arriba += t.height() + 2;
        else
            abajo -= t.height() + 2;
        // The user's move is an offset from the computed place, so a moved box still follows the
        // control when it is resized.
        c->setGeometry(QRect(p + m_desplazamiento[i], t));
        c->raise();
    }
    // The legend at the right, halfway down between the title and the
    // footnote; the plot keeps the room left of that place wherever the
    // user moves the legend.
    int derecha = interior.right();
    QWidget *leyenda = m_cajas[2];
    const bool conLeyenda = m_g.ShowLegend && m_g.ColumnCount() > 0;
    leyenda->setVisible(conLeyenda);
    if (conLeyenda) {
        const QSize limite(interior.width() / 2, std::max(12, abajo - arriba));
        // The legend's own size, not the one the user gave it, sets its place and the room taken
        // from the plot. With the interior ending at 395 and a legend 100 wide, it starts at 296
        // and the plot ends at 292.
        const QSize propio = leyenda->sizeHint().boundedTo(limite);
        const QPoint p(interior.right() - propio.width() + 1, (arriba + abajo - propio.height()) / 2);
        derecha = p.x() - 4;
        const QSize t = m_tamano[2].isValid() ? m_tamano[2].boundedTo(limite) : propio;
        leyenda->setGeometry(QRect(p + m_desplazamiento[2], t));
        leyenda->raise();
    }
    // The lower limits keep the rectangle at least one pixel wide and high when the boxes use up
    // the control.
    QRect plano(QPoint(interior.left(), arriba), QPoint(std::max(interior.left(), derecha), std::max(arriba, abajo)));
    if (m_tamanoPlano.isValid())
        plano.setSize(m_tamanoPlano);
    plano.translate(m_desplazamientoPlano);
    // Both plots get the same place, so a change of chart type keeps the user's move and size.
    m_vista->setGeometry(plano);
    m_vista3d->setGeometry(plano);
}

void ControlGrafico::Select(Elemento e)
{
    // Emits nothing. The boxes see the new value through their reference, but the old and the new
    // one must both repaint to lose or gain the outline.
    m_seleccion = e;
    for (QWidget *c : m_cajas)
        c->update();
    update();
}

void ControlGrafico::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    pintaFondo(p, rect().adjusted(0, 0, -Sombra, -Sombra), m_g.Backdrop);
    // The geometry of m_vista also serves for the three-dimensional plot, as colocaPartes gives
    // both the same one.
    if (m_seleccion == Grafica) {
        // Around the plot, which covers what lies inside.
        const QRect r = m_vista->geometry().adjusted(-2, -2, 1, 1);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.fillRect(QRect(r.right() - 3, r.bottom() - 3, 6, 6), Qt::black);
    }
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
    const Elemento propio = i == 0 ? Titulo : i == 1 ? Pie : Leyenda;
    // A key of the legend stands for its series.
    const int entrada = i == 2 && m ? static_cast<CuadroLeyenda *>(c)->EntradaEn(m->position().toPoint()) + 1 : 0;
    switch (evento->type()) {
    // Qt sends an ordinary press before the double-click, so the element is already selected, and
    // serieSeleccionada already emitted for a key, when the activation arrives.
    case QEvent::MouseButtonDblClick:
        if (i == 0)
            emit tituloActivado();
        else if (i == 1)
            emit pieActivado();
        else if (entrada > 0)
            emit serieActivada(entrada);
        else
            emit leyendaActivada();
        return true;
    case QEvent::MouseButtonPress:
        if (m->button() != Qt::LeftButton)
            return false;
        Select(propio);
        if (entrada > 0)
            emit serieSeleccionada(entrada);
        // Screen coordinates, because the box moves under the mouse during the drag and a position
        // inside it would shift along.
        m_origenArrastre = m->globalPosition().toPoint();
        // In a box of 100 by 30, a press at (95, 25) is 5 pixels from both edges and resizes; one
        // at (95, 10) is 20 from the bottom and moves.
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

bool ControlGrafico::ratonEnPlano(QWidget *plano, QMouseEvent *m)
{
    switch (m->type()) {
    case QEvent::MouseButtonPress:
        // Control is left out because with it the drag turns the three-dimensional bars.
        if (m->button() != Qt::LeftButton || (m->modifiers() & Qt::ControlModifier))
            return false;
        // The drag is noted before it is known whether a series takes the press; m_clicEnSerie
        // settles that by the time a move or the release arrives.
        m_origenArrastre = m->globalPosition().toPoint();
        m_arrastrePlano = (plano->width() - m->position().x() <= 8 && plano->height() - m->position().y() <= 8) ? 2 : 1;
        // The press goes on to the series under it.
        return false;
    case QEvent::MouseMove: {
        if (m_arrastrePlano == 0 || m_clicEnSerie || !(m->buttons() & Qt::LeftButton))
            return false;
        if (m_seleccion != Grafica)
            Select(Grafica);
        const QPoint d = m->globalPosition().toPoint() - m_origenArrastre;
        m_origenArrastre = m->globalPosition().toPoint();
        if (m_arrastrePlano == 1)
            m_desplazamientoPlano += d;
        else
            m_tamanoPlano = (plano->size() + QSize(d.x(), d.y())).expandedTo(QSize(40, 30));
        colocaPartes();
        update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Read before the state is cleared. A plain click on a free place thus selects the plot at
        // the release, while a click on a series or with Control does not.
        const bool propio = m_arrastrePlano != 0 && !m_clicEnSerie;
        m_arrastrePlano = 0;
        if (propio && m_seleccion != Grafica)
            Select(Grafica);
        // The release must reach the chart too, or the series could not report the click.
        return false;
    }
    default:
        return false;
    }
}

bool ControlGrafico::ratonEn3D(QEvent *evento)
{
    auto *m = dynamic_cast<QMouseEvent *>(evento);
    if (!m)
        return false;
    const QPoint punto = m->position().toPoint();
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        if (m->button() != Qt::LeftButton)
            return false;
        // Returns before the selection is touched, so turning the bars leaves the selected element
        // as it was.
        if (m->modifiers() & Qt::ControlModifier) {
            m_girando = true;
            m_origenGiro = m->globalPosition().toPoint();
            m_vista3d->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (m_seleccion != Ninguno)
            Select(Ninguno);
        m_clicEnSerie = false;
        // SerieEn gives 0 where there is no bar. The flag has to be right before the moves that
        // follow, since ratonEnPlano drags the plot only while it is false.
        if (const int serie = barrasDe(*this, m_vista3d->rect()).SerieEn(punto)) {
            m_clicEnSerie = true;
            emit serieSeleccionada(serie);
        }
        // Called to note the start of a possible drag; its result does not matter, as this plot
        // has no series objects to pass the press to.
        ratonEnPlano(m_vista3d, m);
        return true;
    case QEvent::MouseMove:
        // A drag of the plot goes first. It does not get in the way of turning, because a press
        // with Control leaves m_arrastrePlano at 0.
        if (ratonEnPlano(m_vista3d, m))
            return true;
        if (m_girando && (m->buttons() & Qt::LeftButton)) {
            const QPoint d = m->globalPosition().toPoint() - m_origenGiro;
            m_origenGiro = m->globalPosition().toPoint();
            // Half a degree a pixel: across turns, down looks from higher.
            m_g.View3D.Rotation = Barras3D::RotacionValida(m_g.View3D.Rotation + d.x() / 2.0);
            m_g.View3D.Elevation = Barras3D::ElevacionValida(m_g.View3D.Elevation + d.y() / 2.0);
            m_vista3d->update();
        } else if (m->modifiers() & Qt::ControlModifier) {
            m_vista3d->setCursor(Qt::OpenHandCursor);
        } else {
            m_vista3d->unsetCursor();
        }
        return true;
    case QEvent::MouseButtonRelease:
        ratonEnPlano(m_vista3d, m);
        if (m_girando) {
            m_girando = false;
            m_vista3d->unsetCursor();
        }
        return true;
    case QEvent::MouseButtonDblClick:
        if (const int serie = barrasDe(*this, m_vista3d->rect()).SerieEn(punto))
            emit serieActivada(serie);
        else
            emit graficoActivado();
        return true;
    default:
        return false;
    }
}

bool ControlGrafico::eventFilter(QObject *objeto, QEvent *evento)
{
    for (int i = 0; i < 3; ++i)
        if (objeto == m_cajas[i])
            return ratonEnCaja(i, evento);
    if (objeto == m_vista3d)
        return ratonEn3D(evento);
    if (objeto == m_vista->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) {
            // Any press on the plot first drops the selection; a click or drag on a free place
            // then selects the plot through ratonEnPlano.
            if (m_seleccion != Ninguno)
                Select(Ninguno);
            // A series tells it took the press after this filter.
            m_clicEnSerie = false;
        }
        if (auto *m = dynamic_cast<QMouseEvent *>(evento); m && evento->type() != QEvent::MouseButtonDblClick
                                                             && ratonEnPlano(m_vista, m))
            return true;
        if (evento->type() == QEvent::MouseButtonDblClick) {
            // A series takes the double-click after this filter; the plot's
            // notification waits to see whether one did.
            m_dobleEnSerie = false;
            // A zero timer fires once control is back in the event loop, after the series has had
            // the double-click. Having this as its context cancels it if the control is destroyed
            // first.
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
    // The picture comes from a second control, so this one keeps its size and layout. The
    // selection is not copied, and the picture therefore has no outline.
    ControlGrafico copia;
    copia.setAttribute(Qt::WA_DontShowOnScreen);
    // Assigned into the existing object, so the references held by the copy's boxes still point to
    // its elements.
    copia.m_g = m_g;
    // The offsets and sizes are pixels and are not scaled to tamano: at another size a moved box
    // keeps the same distance from its computed place.
    for (int i = 0; i < 3; ++i)
        copia.m_desplazamiento[i] = m_desplazamiento[i], copia.m_tamano[i] = m_tamano[i];
    copia.m_desplazamientoPlano = m_desplazamientoPlano;
    copia.m_tamanoPlano = m_tamanoPlano;
    copia.resize(tamano);
    // The attribute set above keeps the window off the screen, while show still gives its children
    // their layout.
    copia.show();
    // The constructor drew the initial properties; the copied ones need this call to reach the
    // series.
    copia.Refresh();
    return copia.grab().toImage();
}

void ControlGrafico::EditCopy() const
{
    auto *datos = new QMimeData;
    datos->setImageData(Imagen(size()));
    QString texto;
    // One row of labels and one of values, with a tab after every entry, the last included: A and
    // B with 1 and 2.5 give "A\tB\t\n1\t2.5\t".
    for (const SerieGrafico &s : m_g.Columnas)
        texto += s.ColumnLabel + QLatin1Char('\t');
    texto += QLatin1Char('\n');
    for (const SerieGrafico &s : m_g.Columnas)
        texto += QString::number(s.Data) + QLatin1Char('\t');
    datos->setText(texto);
    // The clipboard takes ownership of datos, so it is not deleted here.
    QApplication::clipboard()->setMimeData(datos);
}
