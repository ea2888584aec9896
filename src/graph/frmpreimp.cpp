/*
 * Lets the user fit a chart on the printer's page and hands the chosen measures back in twips. The
 * layout lives in m_med, in millimetres; the boxes, sliders and preview are views of it, and the
 * boxes' textChanged handlers write edits back into it. Presenta loads the settings, sets the
 * printer's orientation and runs the dialog. A change of page goes through actualiza, which
 * measures the printer, brings the measures inside the page and then centres, in that order.
 * Closing the window by either way out passes through done, which stores the layout.
 */
#include "graph/frmpreimp.h"

#include "core/archivos.h"
#include "core/clavesajustes.h"
#include "core/constantes.h"
#include "core/estadoventana.h"
#include "core/lienzo.h"
#include "core/listados_ventanas.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Preview pixels per millimetre: a 297 mm sheet is 6826 twips high at 15
// twips a pixel.
constexpr double PxPorMm = 6825.0 / 296.92762 / 15.0;
// Shadow offset in pixels; the preview widget is made larger than the sheet by the same amount so
// that the shadow fits.
constexpr int Sombra = 6;
// Slider thickness in pixels; it also sets how far the sheet stands below the frame's top.
constexpr int AltoSlider = 21;
const QString FiltroCIM = QStringLiteral("Config. Impresión Parvel (*.CIM)|*.CIM");

// Rounds down to whole pixels: 297 mm gives 455 and 210 mm gives 321.
int px(double mm)
{
    return int(std::floor(PxPorMm * mm));
}

// Accepts a decimal comma, so "12,5" reads as 12.5. Text that is not a finite number, "nan"
// included, gives the default. The range is not checked here: dibujaHoja does that once the page
// is known.
float leeMedida(const Ajuste<QString> &clave, float porDefecto)
{
    QString t = clave.Lee(QString::number(double(porDefecto)));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const float v = t.toFloat(&ok);
    return ok && std::isfinite(v) ? v : porDefecto;
}

// Six significant digits and a decimal point, so the float 12.1 is written "12.1" without the
// noise of its conversion to double.
QString textoMedida(float v)
{
    return QString::number(double(v));
}

// Limits before converting, because a double outside the range of short has no defined conversion.
// At about 56.69 twips a millimetre, 20 mm gives 1133 and 600 mm stops at 32767.
short saturaCorto(double v)
{
    return short(std::clamp(std::floor(v), -32768.0, 32767.0));
}

} // namespace

// The sheet, its printable area and the chart on it, with the sheet's
// shadow.
class HojaPrevia : public QWidget
{
public:
    explicit HojaPrevia(QWidget *parent) : QWidget(parent) {}
    // Sizes and rectangle are in preview pixels and count from the widget's top left corner, where
    // the sheet and its printable area both start.
    QSize Hoja;
    QSize Imprimible;
    QRect Grafica;
    QImage Imagen;
    // False draws a plain outline in place of the picture.
    bool ConImagen = true;

protected:
    // Paints from back to front: the shadow, the hatched sheet, then the printable area over the
    // hatching, which so remains only on the strips at the right and bottom that cannot be
    // printed. With ConImagen set and a null picture no chart is drawn.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(QPoint(Sombra, Sombra), Hoja), palette().color(QPalette::Dark));
        const QRect hoja(QPoint(0, 0), Hoja);
        p.fillRect(hoja, palette().color(QPalette::Window));
        p.fillRect(hoja, QBrush(Qt::black, Qt::BDiagPattern));
        p.fillRect(QRect(QPoint(0, 0), Imprimible), palette().color(QPalette::Window));
        p.setPen(Qt::black);
        // A one-pixel pen covers one pixel more than the rectangle's size; without the adjustment
        // the right and bottom edges would fall on the shadow.
        p.drawRect(hoja.adjusted(0, 0, -1, -1));
        // Cuts the chart at the printable area, as its margin plus its size may reach beyond it.
        p.setClipRect(QRect(QPoint(0, 0), Imprimible));
        if (ConImagen && !Imagen.isNull()) {
            p.drawImage(Grafica, Imagen);
        } else if (!ConImagen) {
            p.setPen(QPen(Qt::black, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(Grafica);
        }
    }
};

frmPreImp::frmPreImp(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Presentación preliminar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    construye();
}

frmPreImp::~frmPreImp() = default;

// Asks for the device at each call and keeps no pointer. Null when the system printer's device is
// not a QPrinter, so callers test the result.
QPrinter *frmPreImp::impresora() const
{
    return dynamic_cast<QPrinter *>(Lienzo::ImpresoraSistema().Dispositivo());
}

void frmPreImp::construye()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 6);
    auto *barraMenu = new QMenuBar(this);
    raiz->setMenuBar(barraMenu);
    auto *tlbOpc = new QToolBar(this);
    tlbOpc->setObjectName(QStringLiteral("tlbOpc"));
    raiz->addWidget(tlbOpc);

    // The object name is set on each entry so that it can be found by name; the action belongs to
    // its menu.
    auto nueva = [this](QMenu *menu, const QString &nombre, const QString &texto, auto orden) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(nombre);
        connect(a, &QAction::triggered, this, orden);
        return a;
    };
    QMenu *archivo = barraMenu->addMenu(QStringLiteral("&Archivo"));
    nueva(archivo, QStringLiteral("mnuAbrir"), QStringLiteral("Abrir configuración..."), [this] { abrir(); });
    archivo->addAction(QStringLiteral("Guardar configuración"))->setEnabled(false);
    nueva(archivo, QStringLiteral("mnuGuardar"), QStringLiteral("Guardar configuración como..."), [this] { guardar(); });
    archivo->addSeparator();
    nueva(archivo, QStringLiteral("mnuImprimir"), QStringLiteral("Imprimir"), [this] { imprimir(); });
    nueva(archivo, QStringLiteral("mnuImpresora"), QStringLiteral("Configurar impresora..."),
          [this] { configuraImpresora(); });
    archivo->addSeparator();
    nueva(archivo, QStringLiteral("mnuSalir"), QStringLiteral("Salir"), [this] { reject(); });
    QMenu *orient = barraMenu->addMenu(QStringLiteral("Orientación"));
    nueva(orient, QStringLiteral("mnuVertical"), QStringLiteral("Vertical"), [this] { orientacion(1); });
    nueva(orient, QStringLiteral("mnuHorizontal"), QStringLiteral("Horizontal"), [this] { orientacion(2); });
    QMenu *posicion = barraMenu->addMenu(QStringLiteral("Posición"));
    const char *centrados[] = {"Centrado Horizontal", "Centrado Vertical", "Centrado en Página"};
    // Centring modes count from 1 (1 horizontal, 2 vertical, 3 both) while the arrays count from
    // 0.
    for (int m = 0; m < 3; ++m) {
        m_mnuCent[m] = nueva(posicion, QStringLiteral("mnuCent%1").arg(m + 1), QString::fromUtf8(centrados[m]),
                             [this, m] { cambiaCentrado(short(m + 1)); });
        m_mnuCent[m]->setCheckable(true);
    }
    QMenu *calidadMenu = barraMenu->addMenu(QStringLiteral("Calidad"));
    const char *calidades[] = {"Borrador", "baja", "Media", "Alta"};
    for (int n = 0; n < 4; ++n)
        nueva(calidadMenu, QStringLiteral("mnuCalidImp%1").arg(n + 1), QString::fromUtf8(calidades[n]),
              [this, n] { calidad(n + 1); });
    QAction *ayuda = barraMenu->addAction(QStringLiteral("Ay&uda"));
    connect(ayuda, &QAction::triggered, this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 6610); });

    struct Boton {
        const char *clave, *texto, *consejo;
        std::function<void()> orden;
    };
    const Boton botones[] = {
        {"Load", "Abrir", "Cargar Fichero Configuracion", [this] { abrir(); }},
        {"Save", "Guardar", "Guarda Fichero Configuracion", [this] { guardar(); }},
        {"Imprimir", "Imprimir", "Imprimir", [this] { imprimir(); }},
        {"PrinterSetup", "Impresora", "Configuracion Impresion", [this] { configuraImpresora(); }},
        {"PapelV", "Vertical", "Papel Vertical", [this] { orientacion(1); }},
        {"PapelH", "Horizontal", "Papel Horizontal", [this] { orientacion(2); }},
        {"CentX", "Centrar X", "Centrado Horizontal", [this] { cambiaCentrado(1); }},
        {"CentY", "Centrar Y", "Centrado Vertical", [this] { cambiaCentrado(2); }},
        {"CentXY", "Centrar", "Centrar en Pagina", [this] { cambiaCentrado(3); }},
        {"Salir", "Salir", "Salir", [this] { reject(); }},
    };
    // connect copies the order, so the local table may go when this method ends.
    for (const Boton &b : botones) {
        QAction *a = tlbOpc->addAction(QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromUtf8(b.clave));
        a->setToolTip(QString::fromUtf8(b.consejo));
        connect(a, &QAction::triggered, this, b.orden);
    }
    // The toolbar is the parent of its actions, which lets findChild reach them by the keys of the
    // table above. A key changed there must be changed here too, or the pointer is null when used
    // below.
    m_papelV = tlbOpc->findChild<QAction *>(QStringLiteral("PapelV"));
    m_papelH = tlbOpc->findChild<QAction *>(QStringLiteral("PapelH"));
    m_btnCent = {tlbOpc->findChild<QAction *>(QStringLiteral("CentX")),
                 tlbOpc->findChild<QAction *>(QStringLiteral("CentY")),
                 tlbOpc->findChild<QAction *>(QStringLiteral("CentXY"))};
    // Qt toggles a checkable action before it sends triggered, so the handlers set the checked
    // state again themselves.
    for (QAction *a : {m_papelV, m_papelH, m_btnCent[0], m_btnCent[1], m_btnCent[2]})
        a->setCheckable(true);

    auto *cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(8, 4, 8, 0);
    raiz->addLayout(cuerpo, 1);
    auto *izquierda = new QVBoxLayout;
    cuerpo->addLayout(izquierda);
    // Filters what is typed, up to three digits. setText is not held back by it, so a stored 12.5
    // can still be shown.
    auto *validador = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    auto grupo = [&](const QString &titulo, const char *a, const char *b, std::array<QLineEdit *, 2> &cajas,
                     const QString &nombre) {
        auto *g = new QGroupBox(titulo, this);
        auto *rej = new QGridLayout(g);
        const char *etiquetas[] = {a, b};
        for (int i = 0; i < 2; ++i) {
            rej->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), g), i, 0);
            cajas[i] = new QLineEdit(g);
            cajas[i]->setObjectName(nombre + QString::number(i + 1));
            cajas[i]->setValidator(validador);
            cajas[i]->setFixedWidth(48);
            cajas[i]->setAlignment(Qt::AlignRight);
            rej->addWidget(cajas[i], i, 1);
            rej->addWidget(new QLabel(QStringLiteral("mm"), g), i, 2);
        }
        izquierda->addWidget(g);
    };
    grupo(QStringLiteral("Márgenes"), "Izquierdo", "Superior", m_txtMrg, QStringLiteral("txtMrg"));
    grupo(QStringLiteral("Dimensiones gráfica"), "Ancho", "Alto", m_txtXYGraf, QStringLiteral("txtXYGraf"));
    izquierda->addStretch(1);
    // In the box and slider arrays 0 is the horizontal measure and 1 the vertical one; the
    // handlers rely on that.
    for (int i = 0; i < 2; ++i) {
        connect(m_txtMrg[i], &QLineEdit::textChanged, this, [this, i] { margenCambiado(i); });
        connect(m_txtXYGraf[i], &QLineEdit::textChanged, this, [this, i] { tamanoCambiado(i); });
    }

    auto *marco = new QWidget(this);
    marco->setObjectName(QStringLiteral("fraHoja"));
    // Square, so that an A4 sheet fits standing or lying. It is 495 pixels high: 29 above the
    // sheet, 455 of sheet and 6 of shadow come to 490.
    marco->setFixedSize(px(297) + 2 * 40, px(297) + 40);
    cuerpo->addWidget(marco, 1);
    m_hoja = new HojaPrevia(marco);
    m_hoja->setObjectName(QStringLiteral("pctHoja"));
    for (int i = 0; i < 2; ++i) {
        m_sldMrg[i] = new QSlider(i == 0 ? Qt::Horizontal : Qt::Vertical, marco);
        m_sldMrg[i]->setObjectName(QStringLiteral("sldMrg%1").arg(i + 1));
        m_sldMrg[i]->setMinimum(0);
        // The vertical slider counts down from the top of the sheet.
        m_sldMrg[i]->setInvertedAppearance(i == 1);
        // The guard stops the echo when code moves the slider: a margin of 12.5 puts the slider at
        // 12, which would otherwise write "12" back into the box.
        connect(m_sldMrg[i], &QSlider::valueChanged, this, [this, i](int v) {
            if (!m_rellenando)
                m_txtMrg[i]->setText(QString::number(v));
        });
        // While the thumb is held the chart is shown as an outline; releasing it brings the
        // picture back.
        connect(m_sldMrg[i], &QSlider::sliderPressed, this, [this] {
            m_muestraImagen = false;
            situaGrafica();
        });
        connect(m_sldMrg[i], &QSlider::sliderReleased, this, [this] {
            m_muestraImagen = true;
            situaGrafica();
        });
    }
    setFixedSize(sizeHint().expandedTo(QSize(760, 0)));
}

// Reads the page from the printer as it is set now, so an orientation must reach the printer
// before this runs. On false the earlier measures stay as they were.
bool frmPreImp::midePagina()
{
    QPrinter *p = impresora();
    if (!p)
        return false;
    const QPageLayout pagina = p->pageLayout();
    const QRectF imprimible = pagina.paintRect(QPageLayout::Millimeter);
    const QRectF papel = pagina.fullRect(QPageLayout::Millimeter);
    // Both sizes are divisors below.
    if (imprimible.width() <= 0 || imprimible.height() <= 0)
        return false;
    m_imprimibleMm = imprimible.size();
    m_papelMm = papel.size();
    // Whole twips, as the printer reports its scale.
    const double twipsX = std::round(imprimible.width() * 1440.0 / 25.4);
    const double twipsY = std::round(imprimible.height() * 1440.0 / 25.4);
    // Twips per millimetre from the rounded total: 190 mm is 10771.65 twips, rounded to 10772,
    // which gives 56.6947.
    m_twipsMmX = twipsX / imprimible.width();
    m_twipsMmY = twipsY / imprimible.height();
    m_orientacion = pagina.orientation() == QPageLayout::Landscape ? 2 : 1;
    return true;
}

// The measures are converted after the window closes, from m_med and the twips factors of the last
// page measured. Note that the height comes before the width in the arguments.
short frmPreImp::Presenta(const QString &Origen, const QImage &Imagen, short &MargenX, short &MargenY, short &AltoG,
                          short &AnchoG, float AltoCab)
{
    Q_UNUSED(AltoCab);
    m_carpeta = AjustesParvel::TrabajoDI.Lee(CarpetaPrograma::Ruta());
    // Other origins get a null picture, so their sheet is shown without a chart until a slider is
    // dragged.
    m_imagen = (Origen == QLatin1String("GP") || Origen == QLatin1String("G2")) ? Imagen : QImage();
    m_hoja->Imagen = m_imagen;
    m_muestraImagen = true;
    m_med.MargenX = leeMedida(AjustesParvel::MrgXIMP, 20);
    m_med.MargenY = leeMedida(AjustesParvel::MrgYIMP, 20);
    m_med.Ancho = leeMedida(AjustesParvel::AnchoImp, 170);
    m_med.Alto = leeMedida(AjustesParvel::AltoImp, 90);
    // Centring is not among the settings, so the window starts without it.
    m_med.Centrado = 0;
    const int o = AjustesParvel::Orientacion.Lee();
    // Has to come before actualiza, which takes the paper's shape from the printer.
    if (QPrinter *p = impresora())
        p->setPageOrientation(o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    actualiza();
    if (exec() != QDialog::Accepted)
        return 0;
    MargenX = saturaCorto(m_twipsMmX * m_med.MargenX);
    MargenY = saturaCorto(m_twipsMmY * m_med.MargenY);
    AnchoG = saturaCorto(m_twipsMmX * m_med.Ancho);
    AltoG = saturaCorto(m_twipsMmY * m_med.Alto);
    QCoreApplication::processEvents();
    return 1;
}

// The common path after a change of page: measure, limit, centre. If the page cannot be measured,
// the sheet drawn before stays and neither later step runs.
void frmPreImp::actualiza()
{
    if (!midePagina()) {
        AjustesParvel::MrgXIMP.Guarda(QStringLiteral("20"));
        AjustesParvel::MrgYIMP.Guarda(QStringLiteral("20"));
        AjustesParvel::AnchoImp.Guarda(QStringLiteral("170"));
        AjustesParvel::AltoImp.Guarda(QStringLiteral("90"));
        AjustesParvel::Orientacion.Guarda(1);
        Mensajes::MsgBox(QStringLiteral("No se ha podido medir la página de la impresora: la presentación no se ha "
                                        "actualizado y se recuerdan las medidas por defecto."),
                         Mensajes::vbExclamation);
        return;
    }
    dibujaHoja();
    // Last, because the margins depend on the chart size that dibujaHoja may just have reduced.
    aplicaCentrado();
}

void frmPreImp::dibujaHoja()
{
    m_papelV->setChecked(m_orientacion == 1);
    m_papelH->setChecked(m_orientacion != 1);
    const QSize imprimible(px(m_imprimibleMm.width()), px(m_imprimibleMm.height()));
    const QSize hoja(px(m_papelMm.width()), px(m_papelMm.height()));
    QWidget *marco = m_hoja->parentWidget();
    const int izq = (marco->width() - hoja.width()) / 2;
    const int arriba = AltoSlider + 8;
    m_hoja->Hoja = hoja;
    m_hoja->Imprimible = imprimible;
    m_hoja->setGeometry(izq, arriba, hoja.width() + Sombra, hoja.height() + Sombra);

    // Whole millimetres, rounded down: a printable width of 190.3 mm gives a slider from 0 to 190,
    // and a stored width of 250 is then cut to 190.
    const int maxX = int(std::floor(m_imprimibleMm.width()));
    const int maxY = int(std::floor(m_imprimibleMm.height()));
    // Lowering a maximum below the slider's value makes it emit valueChanged, which must not reach
    // the boxes here.
    m_rellenando = true;
    m_sldMrg[0]->setMaximum(maxX);
    m_sldMrg[0]->setGeometry(izq - 8, arriba - AltoSlider, px(maxX) + AltoSlider, AltoSlider);
    m_sldMrg[1]->setMaximum(maxY);
    m_sldMrg[1]->setGeometry(izq - AltoSlider, arriba - 9, AltoSlider, px(maxY) + AltoSlider);
    m_rellenando = false;
    // Measures from the settings or a file that the page cannot hold are
    // brought inside it.
    m_med.MargenX = std::clamp(m_med.MargenX, 0.0f, float(maxX));
    m_med.MargenY = std::clamp(m_med.MargenY, 0.0f, float(maxY));
    m_med.Ancho = std::clamp(m_med.Ancho, 0.0f, float(maxX));
    m_med.Alto = std::clamp(m_med.Alto, 0.0f, float(maxY));
    // Needs the new slider maxima: the texts set here are checked against them, and a smaller old
    // maximum would raise the message box.
    muestraMedidas();
}

// Works from a copy, because each setText can fire a handler that writes m_med, and the size
// handlers recompute the margins while centring is on. Writing the copy back afterwards also keeps
// digits that the text rounds off.
void frmPreImp::muestraMedidas()
{
    const FicheroImpresion m = m_med;
    m_txtMrg[0]->setText(textoMedida(m.MargenX));
    m_txtMrg[1]->setText(textoMedida(m.MargenY));
    m_txtXYGraf[0]->setText(textoMedida(m.Ancho));
    m_txtXYGraf[1]->setText(textoMedida(m.Alto));
    m_med.MargenX = m.MargenX;
    m_med.MargenY = m.MargenY;
    m_med.Ancho = m.Ancho;
    m_med.Alto = m.Alto;
    situaGrafica();
}

// Passes m_med to the preview and asks for a repaint; the painting itself comes later, from the
// event loop.
void frmPreImp::situaGrafica()
{
    m_hoja->Grafica = QRect(px(m_med.MargenX), px(m_med.MargenY), px(m_med.Ancho), px(m_med.Alto));
    m_hoja->ConImagen = m_muestraImagen;
    m_hoja->update();
}

// The value of a measure box against the maximum of its slider: false
// (message, old text back) when it is above it.
static bool valorAdmitido(QLineEdit *caja, int maximo, float actual, float &valor)
{
    const QString t = caja->text();
    bool ok = false;
    valor = t.toFloat(&ok);
    if (!ok)
        valor = 0;
    // Compares the whole part: with a maximum of 190, 190.7 is accepted and 191 is refused.
    if (int(valor) > maximo) {
        Mensajes::MsgBox(QStringLiteral("Debe ser un valor comprendido entre 1 -") + QString::number(maximo),
                         Mensajes::vbInformation);
        // This raises textChanged again, so the calling handler runs nested with the old value
        // before false is returned; the outer run must then store nothing.
        caja->setText(textoMedida(actual));
        return false;
    }
    return true;
}

// An emptied box is taken as an edit in progress and the last margin is kept; imprimir refuses to
// accept the window in that state.
void frmPreImp::margenCambiado(int i)
{
    if (m_txtMrg[i]->text().isEmpty())
        return;
    float &margen = i == 0 ? m_med.MargenX : m_med.MargenY;
    float v = 0;
    if (!valorAdmitido(m_txtMrg[i], m_sldMrg[i]->maximum(), margen, v))
        return;
    // The slider takes the whole millimetres while m_med keeps the fraction, hence the guard
    // around the move.
    m_rellenando = true;
    m_sldMrg[i]->setValue(int(v));
    m_rellenando = false;
    margen = v;
    situaGrafica();
}

// The limit is the maximum of the margin slider on the same axis, since that holds the printable
// size. aplicaCentrado then recentres, or just redraws when centring is off.
void frmPreImp::tamanoCambiado(int i)
{
    if (m_txtXYGraf[i]->text().isEmpty())
        return;
    float &tam = i == 0 ? m_med.Ancho : m_med.Alto;
    float v = 0;
    if (!valorAdmitido(m_txtXYGraf[i], m_sldMrg[i]->maximum(), tam, v))
        return;
    tam = v;
    aplicaCentrado();
}

// Choosing the active mode again turns centring off and leaves the margins where they are. The old
// mode is unmarked before the new one is marked: going from 1 to 3 in the other order would enable
// the horizontal controls again.
void frmPreImp::cambiaCentrado(short modo)
{
    if (m_med.Centrado != 0)
        marcaCentrado(m_med.Centrado, false);
    if (modo == m_med.Centrado) {
        m_med.Centrado = 0;
        return;
    }
    m_med.Centrado = modo;
    marcaCentrado(modo, true);
    aplicaCentrado();
}

// Keeps the menu entry and the button in step and locks the margin controls of the centred axes.
// Mode 0 falls outside the range and does nothing, so callers may pass it.
void frmPreImp::marcaCentrado(short modo, bool activo)
{
    if (modo < 1 || modo > 3)
        return;
    m_mnuCent[modo - 1]->setChecked(activo);
    m_btnCent[modo - 1]->setChecked(activo);
    // Mode 1 matches index 0, mode 2 index 1, and mode 3 both.
    for (int i = 0; i < 2; ++i)
        if (modo == 3 || modo == i + 1) {
            m_sldMrg[i]->setEnabled(!activo);
            m_txtMrg[i]->setEnabled(!activo);
        }
}

void frmPreImp::aplicaCentrado()
{
    // Centred on the printable area, where the margins count from.
    const short m = m_med.Centrado;
    if (m == 1 || m == 3) {
        // On 190 mm, a chart 170 wide gets a margin of 10, and one 165 wide gets 12.5 rounded down
        // to 12. Setting the text then moves the slider through margenCambiado.
        m_med.MargenX = std::max(0.0f, std::floor(float(m_imprimibleMm.width() - m_med.Ancho) / 2));
        m_txtMrg[0]->setText(textoMedida(m_med.MargenX));
    }
    if (m == 2 || m == 3) {
        m_med.MargenY = std::max(0.0f, std::floor(float(m_imprimibleMm.height() - m_med.Alto) / 2));
        m_txtMrg[1]->setText(textoMedida(m_med.MargenY));
    }
    situaGrafica();
}

void frmPreImp::orientacion(short o)
{
    QAction *boton = o == 1 ? m_papelV : m_papelH;
    // Clicking the active orientation has already unchecked its button, so it is checked again;
    // the page needs no new measuring.
    if (m_orientacion == o) {
        boton->setChecked(true);
        return;
    }
    if (QPrinter *p = impresora())
        p->setPageOrientation(o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    actualiza();
}

void frmPreImp::configuraImpresora()
{
    QPrinter *p = impresora();
    if (!p)
        return;
    if (!AceptaDialogoImpresora(this, p))
        return;
    // The printer dialog may have changed paper or orientation, so the page is measured again.
    actualiza();
}

// Qualities 1 to 4 select 150 to 1200 dots per inch, and other numbers take the nearest end. The
// preview works in millimetres and needs no redraw.
void frmPreImp::calidad(int n)
{
    static constexpr int Ppp[] = {150, 300, 600, 1200};
    if (QPrinter *p = impresora())
        p->setResolution(Ppp[std::clamp(n, 1, 4) - 1]);
}

// Looks at the texts and not at m_med, which still holds the last value of an emptied box.
void frmPreImp::imprimir()
{
    for (QLineEdit *c : {m_txtMrg[0], m_txtMrg[1], m_txtXYGraf[0], m_txtXYGraf[1]})
        if (c->text().isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Debe rellenar los márgenes, anchura y altura de la gráfica"),
                             Mensajes::vbExclamation);
            return;
        }
    accept();
}

// accept and reject both end here. Quality and centring are not stored.
void frmPreImp::done(int r)
{
    // The layout shown becomes the new default, accepted or not.
    AjustesParvel::MrgXIMP.Guarda(textoMedida(m_med.MargenX));
    AjustesParvel::MrgYIMP.Guarda(textoMedida(m_med.MargenY));
    AjustesParvel::AnchoImp.Guarda(textoMedida(m_med.Ancho));
    AjustesParvel::AltoImp.Guarda(textoMedida(m_med.Alto));
    AjustesParvel::Orientacion.Guarda(m_orientacion);
    QDialog::done(r);
}

// Called once a file has been read or written, so a cancelled dialog does not change the
// remembered folder.
void frmPreImp::guardaCarpeta(const QString &ruta)
{
    m_ultimoFichero = ruta;
    const QFileInfo fi(ruta);
    m_carpeta = fi.absolutePath();
    AjustesParvel::TrabajoDI.Guarda(m_carpeta);
}

void frmPreImp::guardar()
{
    // The live orientation is in m_orientacion, not in m_med, so it is put into a copy for the
    // file.
    FicheroImpresion f = m_med;
    f.Orientacion = m_orientacion;
    QString ruta;
    if (GuardaFicheroElegido(this, QStringLiteral("Guardar Fichero Configuración"), m_carpeta, FiltroCIM, QString(),
                             EscribeFicheroImpresion(f), ruta))
        guardaCarpeta(ruta);
}

void frmPreImp::abrir()
{
    // Read into a local first: a cancelled dialog or a file that fails to load leaves the current
    // layout untouched.
    FicheroImpresion f;
    QString ruta;
    if (!AbreFicheroElegido(this, QStringLiteral("Abrir Fichero Configuración"), m_carpeta, FiltroCIM,
                            [&f](const QByteArray &d, QString &e) { return LeeFicheroImpresion(d, f, e); }, ruta))
        return;
    m_med.MargenX = f.MargenX;
    m_med.MargenY = f.MargenY;
    m_med.Ancho = f.Ancho;
    m_med.Alto = f.Alto;
    // Set before actualiza, so that the file's measures are limited against the page in the file's
    // orientation.
    if (QPrinter *p = impresora())
        p->setPageOrientation(f.Orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_muestraImagen = false;
    // The old mode has to be unmarked while m_med still holds it; after the assignment its locked
    // controls could not be told.
    marcaCentrado(m_med.Centrado, false);
    m_med.Centrado = f.Centrado;
    marcaCentrado(m_med.Centrado, true);
    actualiza();
    m_muestraImagen = true;
    situaGrafica();
    guardaCarpeta(ruta);
}
