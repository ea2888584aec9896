/*
 * Lets the user restyle a chart on a preview with sample values and hands the style to the
 * caller's chart on acceptance. Mostrar keeps the target, copiaEntrada loads its style into the
 * preview and the controls, and exec runs the dialog. From then on the handlers write through
 * fondo and letra straight into the preview's properties, which hold the pending changes; the
 * chart type and the division count are kept beside them in m_tipoChart and m_cmbDivisiones.
 * aceptar copies the style back, while cancelling leaves the target untouched. m_resultado tells
 * the exits apart: 1 accepted, 0 cancelled, -1 closed without applying.
 */
#include "frmgraf2prop.h"

#include "estilochart.h"

#include "core/filtrosteclas_ventanas.h"
#include "platform/controlgrafico.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"
#include "sheets/graficosmuestreo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The index of the controls of element e (0 whole chart, 1 title, 2
// legend, 3 footnote).
constexpr int IndiceElemento[] = {1, 2, 3, 5};

// The position in this list is the Frame.Style value itself, 0 to 4, so the order must stay, and
// copiaEntrada's clamps must follow any change in length.
const QStringList Bordes = {QStringLiteral("Sin borde"), QStringLiteral("Borde simple"),
                            QStringLiteral("Borde doble"), QStringLiteral("Interior grueso"),
                            QStringLiteral("Exterior grueso")};

// Push buttons in a QDialog are auto-default: with the focus on one, Enter would press it. Turning
// that off leaves Enter to "Aceptar", the dialog's default button.
QPushButton *boton(const QString &texto, QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmGraf2Prop::frmGraf2Prop(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral(" Propiedades de la Gráfica"));
    // The design's twips fit the original small font: the parts are laid
    // out wider so nothing is cut at the default font.
    setFixedSize(744, 446);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    for (const char *t : {"Gráfica", "Título", "Leyenda", "Escala", "Nota de pié"})
        m_tabs->addTab(QString::fromUtf8(t));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setGeometry(8, 8, 404, 27);
    auto *pagina = new QFrame(this);
    pagina->setFrameShape(QFrame::StyledPanel);
    pagina->setGeometry(8, 34, 404, 354);

    // The five pages lie on the same spot and start hidden; cambiaFicha shows the current one.
    // Pages count from 1, so page n belongs to tab index n - 1.
    for (int n = 1; n <= 5; ++n) {
        auto *f = new QGroupBox(this);
        f->setObjectName(QStringLiteral("fraProp%1").arg(n));
        f->setFlat(true);
        f->setGeometry(14, 38, 392, 346);
        f->hide();
        m_fra[size_t(n)] = f;
    }
    // The pages can be built before m_msc1 because their handlers look the preview up when they
    // run, not when they are connected.
    construyeGrafica(m_fra[1]);
    construyeElemento(m_fra[2], 2);
    construyeElemento(m_fra[3], 3);
    construyeEscala(m_fra[4]);
    construyeElemento(m_fra[5], 5);

    m_msc1 = new ControlGrafico(this);
    m_msc1->setObjectName(QStringLiteral("msc1"));
    m_msc1->setGeometry(424, 34, 312, 206);
    {
        // Sample values of its own, never the caller's data.
        Grafico &g = m_msc1->Propiedades();
        g.SetColumnCount(4);
        for (int i = 0; i < 4; ++i) {
            // bounded(30) gives 0 to 29, so the sample values run from 10 to 39.
            g.Columnas[i].Data = 10 + QRandomGenerator::global()->bounded(30);
            g.Columnas[i].ColumnLabel = QStringLiteral("Valor %1").arg(i + 1);
        }
        g.ValueScale.Auto = false;
    }
    auto *label1 = new QLabel(QStringLiteral("Muestra: (los valores representados son aleatorios)"), this);
    label1->setGeometry(426, 10, 312, 20);
    m_lblHlp = new QLabel(this);
    m_lblHlp->setObjectName(QStringLiteral("lblHlp"));
    m_lblHlp->setGeometry(426, 248, 312, 190);
    m_lblHlp->setWordWrap(true);
    m_lblHlp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each \r becomes a \n so the label breaks its lines; the pairs leave an empty line between
    // paragraphs.
    m_lblHlp->setText(
        QStringLiteral("   El gráfico de arriba muestra los colores, fuentes y estilos seleccionados sin guardar las "
                       "proporciones de tamaño.\r\r   Mientras se muestran algunos elementos, se ocultan otros para "
                       "facilitar su visión.\r\r   Las divisiones de escala (si las hay) sólo se muestran con la "
                       "pestaña Escala.")
            .replace(QLatin1Char('\r'), QLatin1Char('\n')));

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setGeometry(70, 404, 96, 28);
    m_cmdAceptar->setDefault(true);
    m_cmdCancelar = boton(QStringLiteral("Cancelar"), this);
    m_cmdCancelar->setGeometry(176, 404, 96, 28);
    m_cmdAyuda = boton(QStringLiteral("Ayuda"), this);
    m_cmdAyuda->setGeometry(282, 404, 96, 28);
    // No help page belongs to this dialog.
    m_cmdAyuda->setEnabled(false);
    // A button without size that serves as a parking place for the focus, so none of the visible
    // controls holds it when the dialog opens or the tab changes.
    m_cmdDummy = boton(QString(), this);
    m_cmdDummy->setGeometry(0, 0, 0, 0);

    // One click can raise both signals. Whichever comes second finds m_fichaActual already set and
    // cambiaFicha returns at once. A click beside the tabs reports -1, which becomes page 0 and is
    // refused there.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int i) { cambiaFicha(i + 1); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { cambiaFicha(i + 1); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

// i is the control index (1, 2, 3 or 5), used both for the widget arrays and by fondo. The combo
// position goes into Frame.Style unchanged.
QGroupBox *frmGraf2Prop::grupoBorde(QWidget *padre, int i)
{
    auto *g = new QGroupBox(i == 1 ? QStringLiteral("Borde gráfica") : QStringLiteral("Borde"), padre);
    auto *l = new QHBoxLayout(g);
    m_cmbBorde[size_t(i)] = new QComboBox(g);
    m_cmbBorde[size_t(i)]->addItems(Bordes);
    m_cmdColorBorde[size_t(i)] = boton(QStringLiteral("Color..."), g);
    l->addWidget(m_cmbBorde[size_t(i)], 1);
    l->addWidget(m_cmdColorBorde[size_t(i)]);
    connect(m_cmbBorde[size_t(i)], &QComboBox::activated, this, [this, i](int p) {
        fondo(i).Frame.Style = p;
        m_msc1->Refresh();
    });
    // No Refresh is needed in this handler, as colorDe redraws after applying the colour.
    connect(m_cmdColorBorde[size_t(i)], &QPushButton::clicked, this,
            [this, i] { colorDe([this, i](const QColor &c) { fondo(i).Frame.FrameColor.Set(c.red(), c.green(), c.blue()); }); });
    return g;
}

// Radio buttons are numbered k = 2 * e + s, where e is the place of i in IndiceElemento and s is 0
// for off, 1 for on. The footnote, i = 5, has e = 3 and so gets 6 and 7. i must be in that table:
// otherwise e would be 4 and k would run past 7.
QGroupBox *frmGraf2Prop::grupoSombra(QWidget *padre, int i)
{
    const int e = int(std::find(std::begin(IndiceElemento), std::end(IndiceElemento), i) - std::begin(IndiceElemento));
    auto *g = new QGroupBox(QStringLiteral("Sombra"), padre);
    auto *l = new QHBoxLayout(g);
    for (int s = 0; s < 2; ++s) {
        const int k = 2 * e + s;
        auto *o = new QRadioButton(s == 0 ? QStringLiteral("Sin sombra") : QStringLiteral("Con sombra"), g);
        m_optSombra[size_t(k)] = o;
        l->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, k] { sombra(k); });
    }
    m_cmdSombraColor[size_t(i)] = boton(QStringLiteral("Color..."), g);
    l->addWidget(m_cmdSombraColor[size_t(i)]);
    connect(m_cmdSombraColor[size_t(i)], &QPushButton::clicked, this, [this, i] {
        colorDe([this, i](const QColor &c) { fondo(i).Shadow.Brush.FillColor.Set(c.red(), c.green(), c.blue()); });
    });
    return g;
}

void frmGraf2Prop::construyeGrafica(QGroupBox *f)
{
    auto *l = new QVBoxLayout(f);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo de gráfica"), f);
    auto *lt = new QHBoxLayout(tipo);
    m_cmbEstiloChart = new QComboBox(tipo);
    // The mode code travels as item data for eligeModo, while m_tipoChart is taken from the
    // position, so the order of the entries matters too.
    for (const EstiloGrafico &e : EstilosGrafico(2))
        m_cmbEstiloChart->addItem(e.texto, e.codigo);
    lt->addWidget(m_cmbEstiloChart);
    connect(m_cmbEstiloChart, &QComboBox::activated, this, [this](int p) { eligeModo(p); });

    auto *color = new QGroupBox(QStringLiteral("Color fondo"), f);
    auto *lc = new QHBoxLayout(color);
    // The background buttons share one array: 1 belongs to the whole chart, 10 and 11 are its
    // fixed colours, and construyeElemento uses 2, 3 and 5.
    m_cmdColorFondo[1] = boton(QStringLiteral("Otro..."), color);
    m_cmdColorFondo[10] = boton(QStringLiteral("Blanco"), color);
    m_cmdColorFondo[11] = boton(QStringLiteral("Gris"), color);
    for (int i : {1, 10, 11})
        lc->addWidget(m_cmdColorFondo[size_t(i)]);
    // It redraws by itself because the white and grey buttons call it directly, without passing
    // through colorDe.
    auto ponFondo = [this](int r, int g, int b) {
        m_msc1->Propiedades().Backdrop.Fill.Brush.FillColor.Set(r, g, b);
        m_msc1->Refresh();
    };
    connect(m_cmdColorFondo[1], &QPushButton::clicked, this, [this, ponFondo] {
        colorDe([ponFondo](const QColor &c) { ponFondo(c.red(), c.green(), c.blue()); });
    });
    connect(m_cmdColorFondo[10], &QPushButton::clicked, this, [ponFondo] { ponFondo(255, 255, 255); });
    connect(m_cmdColorFondo[11], &QPushButton::clicked, this, [ponFondo] { ponFondo(192, 192, 192); });

    l->addWidget(tipo);
    l->addWidget(color);
    l->addWidget(grupoBorde(f, 1));
    l->addWidget(grupoSombra(f, 1));
    l->addStretch();
}

// Serves title, legend and footnote alike; i picks the widgets in the arrays as well as the
// properties returned by fondo and letra. The interior radio buttons use the same k numbering as
// the shadow ones, decoded again in tColorInt.
void frmGraf2Prop::construyeElemento(QGroupBox *f, int i)
{
    const int e = int(std::find(std::begin(IndiceElemento), std::end(IndiceElemento), i) - std::begin(IndiceElemento));
    auto *l = new QVBoxLayout(f);
    auto *letras = new QGroupBox(QStringLiteral("Fuente"), f);
    auto *lf = new QHBoxLayout(letras);
    m_cmdTituloFont[size_t(i)] = boton(QStringLiteral("Fuente"), letras);
    m_cmdFuenteColor[size_t(i)] = boton(QStringLiteral("Color..."), letras);
    lf->addWidget(m_cmdTituloFont[size_t(i)]);
    lf->addWidget(m_cmdFuenteColor[size_t(i)]);
    connect(m_cmdTituloFont[size_t(i)], &QPushButton::clicked, this, [this, i] { fuente(i); });
    connect(m_cmdFuenteColor[size_t(i)], &QPushButton::clicked, this, [this, i] {
        colorDe([this, i](const QColor &c) { letra(i).VtColor.Set(c.red(), c.green(), c.blue()); });
    });

    auto *interior = new QGroupBox(QStringLiteral("Color interior"), f);
    auto *li = new QHBoxLayout(interior);
    for (int s = 0; s < 2; ++s) {
        const int k = 2 * e + s;
        auto *o = new QRadioButton(s == 0 ? QStringLiteral("Transparente") : QStringLiteral("Color opaco"), interior);
        m_optTColorInt[size_t(k)] = o;
        li->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, k] { tColorInt(k); });
    }
    m_cmdColorFondo[size_t(i)] = boton(QStringLiteral("Color..."), interior);
    li->addWidget(m_cmdColorFondo[size_t(i)]);
    connect(m_cmdColorFondo[size_t(i)], &QPushButton::clicked, this, [this, i] {
        colorDe([this, i](const QColor &c) { fondo(i).Fill.Brush.FillColor.Set(c.red(), c.green(), c.blue()); });
    });

    l->addWidget(letras);
    l->addWidget(interior);
    l->addWidget(grupoSombra(f, i));
    l->addWidget(grupoBorde(f, i));
    l->addStretch();
}

void frmGraf2Prop::construyeEscala(QGroupBox *f)
{
    auto *l = new QVBoxLayout(f);
    auto *letras = new QGroupBox(QStringLiteral("Fuente"), f);
    auto *lf = new QHBoxLayout(letras);
    m_cmdTituloFont[4] = boton(QStringLiteral("Fuente"), letras);
    m_cmdFuenteColor[4] = boton(QStringLiteral("Color..."), letras);
    lf->addWidget(m_cmdTituloFont[4]);
    lf->addWidget(m_cmdFuenteColor[4]);
    // The value axis labels: drawn on the preview and handed to the caller's
    // chart on "Aceptar", not kept in a style.
    connect(m_cmdTituloFont[4], &QPushButton::clicked, this, [this] { fuente(4); });
    connect(m_cmdFuenteColor[4], &QPushButton::clicked, this, [this] {
        colorDe([this](const QColor &c) { letra(4).VtColor.Set(c.red(), c.green(), c.blue()); });
    });

    auto *divisiones = new QGroupBox(QStringLiteral("Divisiones"), f);
    auto *ld = new QHBoxLayout(divisiones);
    m_cmbDivisiones = new QComboBox(divisiones);
    m_cmbDivisiones->addItem(QStringLiteral("Sin divisiones"), 0);
    for (int i = 1; i <= 10; ++i)
        m_cmbDivisiones->addItem(QString::number(i), i);
    ld->addWidget(m_cmbDivisiones);
    // Position and number of divisions are equal, since "Sin divisiones" is at 0 and 1 to 10
    // follow; the handlers rely on this and don't read the item data.
    connect(m_cmbDivisiones, &QComboBox::activated, this, [this](int p) {
        m_msc1->Propiedades().ValueScale.MajorDivision = short(p);
        m_msc1->Refresh();
    });

    auto *maximo = new QGroupBox(QStringLiteral("Valor máximo"), f);
    auto *lm = new QVBoxLayout(maximo);
    m_txtEscala = new QLineEdit(maximo);
    m_txtEscala->setObjectName(QStringLiteral("txtEscala"));
    FiltroTeclas::Instala(m_txtEscala, FiltroTeclas::Entero, false);
    auto *label2 = new QLabel(QStringLiteral("(Introducir valor entero de 0 a 100))"), maximo);
    lm->addWidget(m_txtEscala);
    lm->addWidget(label2);
    // Runs at each keystroke. Empty text fails the conversion and 0 is refused, so in both cases
    // the preview keeps its last maximum.
    connect(m_txtEscala, &QLineEdit::textChanged, this, [this](const QString &t) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok && v > 0) {
            m_msc1->Propiedades().ValueScale.Maximum = v;
            m_msc1->Refresh();
        }
    });

    l->addWidget(letras);
    l->addWidget(divisiones);
    l->addWidget(maximo);
    l->addStretch();
}

// Returns a reference into the preview's own properties, so an assignment changes the preview
// directly but shows after the next Refresh. Index 4, the scale, has no backdrop of its own here
// and would fall to the whole chart's.
FondoGrafico &frmGraf2Prop::fondo(int i)
{
    Grafico &g = m_msc1->Propiedades();
    switch (i) {
    case 2: return g.Title.Backdrop;
    case 3: return g.Legend.Backdrop;
    case 5: return g.Footnote.Backdrop;
    default: return g.Backdrop;
    }
}

// Same indices as fondo, with 4 for the value axis labels; the title, 2, is the default case.
FuenteGrafico &frmGraf2Prop::letra(int i)
{
    Grafico &g = m_msc1->Propiedades();
    switch (i) {
    case 3: return g.Legend.VtFont;
    case 4: return g.ValueScale.Fuente;
    case 5: return g.Footnote.VtFont;
    default: return g.Title.VtFont;
    }
}

// mscRes is kept by pointer while the dialog runs and must live until this returns. TipoChart is
// both input and output, but is written back after an acceptance and not otherwise.
short frmGraf2Prop::Mostrar(ControlGrafico &mscRes, short &TipoChart, short NoFichaIni)
{
    m_mscRes = &mscRes;
    // Values outside 1 to 5 fall back to 1: a TipoChart of 7 opens as type 1, and a NoFichaIni of
    // 0 opens the first tab.
    m_tipoChart = TipoChart >= 1 && TipoChart <= 5 ? TipoChart : 1;
    m_noFichaIni = NoFichaIni >= 1 && NoFichaIni <= 5 ? NoFichaIni : 1;
    m_resultado = -1;
    copiaEntrada();
    // exec blocks, so the focus change is queued and runs once the dialog's event loop has
    // started.
    QTimer::singleShot(0, m_cmdDummy, [this] { m_cmdDummy->setFocus(); });
    exec();
    if (m_resultado == 1)
        TipoChart = m_tipoChart;
    return m_resultado;
}

// setChecked doesn't emit clicked, the signal the handlers are connected to, so the matching
// handler is called by hand. That brings the preview and the enabled state of the colour button in
// line with the option.
void frmGraf2Prop::ponOpcion(QRadioButton *b, bool esTColorInt, int k)
{
    {
        const QSignalBlocker bloqueo(b);
        b->setChecked(true);
    }
    if (esTColorInt)
        tColorInt(k);
    else
        sombra(k);
}

void frmGraf2Prop::copiaEntrada()
{
    const Grafico &res = m_mscRes->Propiedades();
    Grafico &g = m_msc1->Propiedades();
    CopiaEstiloChart(g, res, TipoDeModoChart(m_tipoChart));
    // The axis font is copied apart because it isn't part of a style; aceptar does the same on the
    // way back.
    g.ValueScale.Fuente = res.ValueScale.Fuente;
    {
        const QSignalBlocker bloqueo(m_cmbEstiloChart);
        m_cmbEstiloChart->setCurrentIndex(m_tipoChart - 1);
    }
    // setCurrentIndex doesn't emit activated, so the type is applied explicitly. Type 3 is
    // position 2, and eligeModo sets m_tipoChart to 3 again.
    eligeModo(m_tipoChart - 1);

    m_cmbBorde[1]->setCurrentIndex(std::clamp(res.Backdrop.Frame.Style, 0, 4));
    // The preview takes the clamped position, so it shows the same border as the combo: a style of
    // 7 becomes 4 in both.
    fondo(1).Frame.Style = m_cmbBorde[1]->currentIndex();
    ponOpcion(m_optSombra[size_t(res.Backdrop.Shadow.Style == 1 ? 1 : 0)], false,
              res.Backdrop.Shadow.Style == 1 ? 1 : 0);
    for (int e = 1; e <= 3; ++e) {
        const int i = IndiceElemento[e];
        const FondoGrafico &f = e == 1 ? res.Title.Backdrop : e == 2 ? res.Legend.Backdrop : res.Footnote.Backdrop;
        // Any fill style other than 0 counts as opaque. For a filled legend, e = 2 gives k = 5,
        // which tColorInt turns back into index 3 and style 1.
        const int k = 2 * e + (f.Fill.Style != 0 ? 1 : 0);
        ponOpcion(m_optTColorInt[size_t(k)], true, k);
        m_cmbBorde[size_t(i)]->setCurrentIndex(std::clamp(f.Frame.Style, 0, 4));
        fondo(i).Frame.Style = m_cmbBorde[size_t(i)]->currentIndex();
        const int s = 2 * e + (f.Shadow.Style == 1 ? 1 : 0);
        ponOpcion(m_optSombra[size_t(s)], false, s);
        if (e == 2) {
            // Without the blocker, filling in the text would run the textChanged handler and write
            // the maximum into the preview.
            const QSignalBlocker bloqueo(m_txtEscala);
            m_txtEscala->setText(QString::number(res.ValueScale.Maximum));
            m_cmbDivisiones->setCurrentIndex(std::clamp(int(res.ValueScale.MajorDivision), 0, 10));
        }
    }
    // Divisions are hidden on the preview until cambiaFicha opens the scale page; the chosen
    // number waits in the combo.
    g.ValueScale.MajorDivision = 0;
    m_msc1->Refresh();
    // 0 matches no page, so the call to cambiaFicha below isn't cut short by its check for the
    // current page.
    m_fichaActual = 0;
    {
        const QSignalBlocker bloqueo(m_tabs);
        m_tabs->setCurrentIndex(m_noFichaIni - 1);
    }
    cambiaFicha(m_noFichaIni);
}

void frmGraf2Prop::cambiaFicha(int t)
{
    if (t == m_fichaActual || t < 1 || t > 5)
        return;
    m_fra[size_t(t)]->show();
    if (m_fichaActual != 0)
        m_fra[size_t(m_fichaActual)]->hide();
    m_fichaActual = short(t);
    // Brings the tab bar along when the page was changed from code or before the bar moved; the
    // blocker keeps this from calling back in here.
    if (m_tabs->currentIndex() != t - 1) {
        const QSignalBlocker bloqueo(m_tabs);
        m_tabs->setCurrentIndex(t - 1);
    }
    Grafico &g = m_msc1->Propiedades();
    // Each page starts from a bare chart, and then just the element it edits gets its sample
    // content.
    g.Title.Text.clear();
    g.Footnote.Text.clear();
    g.ShowLegend = false;
    g.ValueScale.MajorDivision = 0;
    switch (t) {
    case 2: g.Title.Text = QStringLiteral("Título de ejemplo"); break;
    case 3: g.ShowLegend = true; break;
    case 4: g.ValueScale.MajorDivision = short(m_cmbDivisiones->currentIndex()); break;
    case 5: g.Footnote.Text = QStringLiteral("Nota de pié"); break;
    default: break;
    }
    m_msc1->Refresh();
    m_cmdDummy->setFocus();
}

void frmGraf2Prop::eligeModo(int posicion)
{
    AplicaTipoChart(m_msc1->Propiedades(), short(m_cmbEstiloChart->itemData(posicion).toInt()));
    m_msc1->Refresh();
    m_tipoChart = short(posicion + 1);
}

// k must be 0 to 7: k / 2 selects the element and k % 2 the style. For example, k = 7 makes the
// footnote opaque. The colour button is enabled for an opaque interior alone.
void frmGraf2Prop::tColorInt(int k)
{
    const int i = IndiceElemento[k / 2];
    const int estilo = k % 2;
    fondo(i).Fill.Style = estilo;
    fondo(i).Fill.Brush.Style = estilo;
    m_cmdColorFondo[size_t(i)]->setEnabled(estilo == 1);
    m_msc1->Refresh();
}

void frmGraf2Prop::sombra(int k)
{
    if (k < 0 || k > 7)
        return;
    const int i = IndiceElemento[k / 2];
    fondo(i).Shadow.Style = k % 2;
    m_cmdSombraColor[size_t(i)]->setEnabled(k % 2 == 1);
    m_msc1->Refresh();
}

// pon is called after a colour has been chosen; cancelling the picker changes nothing and skips
// the redraw.
void frmGraf2Prop::colorDe(std::function<void(const QColor &)> pon)
{
    QColor c;
    if (!DialogoArchivo::Color(this, c))
        return;
    pon(c);
    m_msc1->Refresh();
}

void frmGraf2Prop::fuente(int i)
{
    FuenteGrafico &f = letra(i);
    QFont q(f.Name);
    // A size of 0 or less isn't usable for a QFont, so the picker starts at 8 points. In Style,
    // bit 1 is bold and bit 2 italic, so 3 means both.
    q.setPointSizeF(f.Size > 0 ? f.Size : 8);
    q.setBold(f.Style & 1);
    q.setItalic(f.Style & 2);
    if (!DialogoArchivo::Fuente(this, q) || q.family().isEmpty())
        return;
    f.Name = q.family();
    f.Size = float(q.pointSizeF() > 0 ? q.pointSizeF() : q.pointSize());
    // Bold and italic as chosen, so either can be taken off again.
    f.Style = short((q.bold() ? 1 : 0) | (q.italic() ? 2 : 0));
    m_msc1->Refresh();
}

void frmGraf2Prop::aceptar()
{
    Grafico &res = m_mscRes->Propiedades();
    CopiaEstiloChart(res, m_msc1->Propiedades(), TipoDeModoChart(m_tipoChart));
    // Taken from the combo, because the preview holds 0 divisions on every page but the scale's.
    // With 5 chosen and another tab open, the caller's chart still gets 5.
    res.ValueScale.MajorDivision = short(m_cmbDivisiones->currentIndex());
    res.ValueScale.Fuente = m_msc1->Propiedades().ValueScale.Fuente;
    m_mscRes->Refresh();
    m_resultado = 1;
    done(QDialog::Accepted);
}

// Reached from "Cancelar" and also from Escape, which QDialog routes here. It discards the edits
// without asking, since they live in the preview.
void frmGraf2Prop::reject()
{
    m_resultado = 0;
    done(QDialog::Rejected);
}

// Handles the window's close button. QDialog's own handler isn't called, as it would go through
// reject and set the result to 0; answering No here leaves -1, so Mostrar's caller can tell the
// two apart.
void frmGraf2Prop::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    // Once aceptar or reject has set a result, the question isn't asked.
    if (m_resultado != -1)
        return;
    if (Mensajes::MsgBox(QStringLiteral("¿Aplicar los cambios realizados?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
        == Mensajes::vbYes) {
        aceptar();
        return;
    }
    done(QDialog::Rejected);
}
