/*
 * Builds and runs the tabbed dialog for the graph's preferences. Mostrar copies
 * Globales::OpcionesGraf into m_o, the widgets write into that copy as the user works, and the
 * sample labels are redrawn from it. On acceptance aplica copies m_o back to the global options
 * and passes them to GuardaPrefsGraficas; on cancel the copy is simply not used. The choice
 * between colour and image is held apart in m_usaImagen, so switching to colour keeps the
 * picture's path until aplica drops it.
 */
#include "frmgprefs.h"

#include "core/archivos.h"
#include "core/estadoventana.h"
#include "core/lienzo.h"
#include "graph/dibujografica.h"
#include "platform/dialogoarchivo.h"
#include "platform/mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPixmap Muestra(const QColor &c)
{
    QPixmap p(14, 14);
    p.fill(c);
    return p;
}

} // namespace

frmGPrefs::frmGPrefs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGPrefs"));
    setWindowTitle(QStringLiteral("Opciones Gráficas"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *raiz = new QVBoxLayout(this);
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("TabStrip1"));
    raiz->addWidget(m_tab);

    auto pagina = [this](int n, const char *titulo) {
        auto *f = new QWidget(m_tab);
        f->setObjectName(QStringLiteral("fraPrefs%1").arg(n));
        m_tab->addTab(f, QString::fromUtf8(titulo));
        return f;
    };
    // The number i is the index in both m_chkPrefBoolG and OpcBoolGraf, so boxes on different
    // pages share one handler. clicked is used because it does not fire on setChecked, which lets
    // muestraPrefs load the boxes without running prefBool.
    auto casilla = [this](QWidget *padre, int i, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), padre);
        c->setObjectName(QStringLiteral("chkPrefBoolG%1").arg(i));
        m_chkPrefBoolG[size_t(i)] = c;
        connect(c, &QCheckBox::clicked, this, [this, i](bool m) { prefBool(i, m); });
        return c;
    };

    // Appearance: borders, background, grid.
    QWidget *apariencia = pagina(1, "Apariencia");
    auto *rej = new QGridLayout(apariencia);
    auto *bordes = new QVBoxLayout;
    bordes->addWidget(casilla(apariencia, 4, "Borde alrededor Cabecera"));
    bordes->addWidget(casilla(apariencia, 5, "Borde Cabecera 3D"));
    bordes->addWidget(casilla(apariencia, 6, "Borde alrededor Gráfica"));
    bordes->addWidget(casilla(apariencia, 7, "Borde Gráfica 3D"));
    bordes->addWidget(casilla(apariencia, 8, "Borde Leyenda 3D"));
    // muestraPrefs shows this box ticked whatever OpcBoolGraf[6] holds, and being disabled it
    // cannot change that option.
    m_chkPrefBoolG[6]->setEnabled(false);
    bordes->addSpacing(8);
    const char *fondos[] = {"Usar color de fondo", "Usar imagen de fondo"};
    for (int i = 0; i <= 1; ++i) {
        m_optFondo[size_t(i)] = new QRadioButton(QString::fromUtf8(fondos[i]), apariencia);
        m_optFondo[size_t(i)]->setObjectName(QStringLiteral("optFondo%1").arg(i));
        bordes->addWidget(m_optFondo[size_t(i)]);
    }
    connect(m_optFondo[0], &QRadioButton::clicked, this, &frmGPrefs::usaColor);
    connect(m_optFondo[1], &QRadioButton::clicked, this, &frmGPrefs::usaImagen);
    // Radio buttons exclude each other per parent, so the colours need a parent of their own; in
    // the page itself, picking a colour would release the colour-or-image choice.
    auto *fraColores = new QGroupBox(apariencia);
    fraColores->setObjectName(QStringLiteral("fraColores"));
    auto *colores = new QHBoxLayout(fraColores);
    colores->setContentsMargins(6, 4, 6, 4);
    // Each number is the colour index and also the slot in m_optColor. The slots in between stay
    // null, which is why the loops over m_optColor test for it.
    const std::pair<short, const char *> botones[] = {{7, "Gris"}, {15, "Blanco"}, {0, "Negro"}};
    for (const auto &[i, texto] : botones) {
        auto *o = new QRadioButton(QString::fromUtf8(texto), fraColores);
        o->setObjectName(QStringLiteral("optColor%1").arg(i));
        o->setIcon(Muestra(ColorGrafica(i)));
        m_optColor[size_t(i)] = o;
        colores->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { eligeColor(i); });
    }
    m_optColor[0]->hide();
    bordes->addWidget(fraColores);
    m_cmdSelImagen = new QPushButton(QStringLiteral("Seleccionar"), apariencia);
    m_cmdSelImagen->setObjectName(QStringLiteral("cmdSelImagen"));
    m_cmdSelImagen->setAutoDefault(false);
    connect(m_cmdSelImagen, &QPushButton::clicked, this, &frmGPrefs::seleccionaImagen);
    bordes->addWidget(m_cmdSelImagen, 0, Qt::AlignLeft);
    bordes->addStretch(1);
    rej->addLayout(bordes, 0, 0, 2, 1);

    m_pctFondo = new QLabel(apariencia);
    m_pctFondo->setObjectName(QStringLiteral("pctFondo"));
    m_pctFondo->setFixedSize(240, 160);
    // The labels are children of the background preview, so they lie on top of it, and each fills
    // its own background to hide what is underneath.
    auto rotulo = [this](const char *nombre, const char *texto, const QRect &g) {
        auto *l = new QLabel(QString::fromUtf8(texto), m_pctFondo);
        l->setObjectName(QString::fromUtf8(nombre));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, ColorGrafica(7));
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setGeometry(g);
        return l;
    };
    m_lblCabecera = rotulo("lblCabecera", "Cabecera", QRect(12, 10, 216, 30));
    m_lblGrafica = rotulo("lblGrafica", "Grafica", QRect(12, 50, 216, 98));
    // Created after lblGrafica so that it is stacked above it: its area, x 140 to 216 and y 62 to
    // 90, falls inside the graph's, x 12 to 228 and y 50 to 148.
    m_lblLeyenda = rotulo("lblLeyenda", "Leyenda", QRect(140, 62, 76, 28));
    rej->addWidget(m_pctFondo, 0, 1, Qt::AlignTop);
    auto *lineas = new QVBoxLayout;
    m_chkLinHori = new QCheckBox(QStringLiteral("Divisiones Horizontales (Escalas)"), apariencia);
    m_chkLinHori->setObjectName(QStringLiteral("chkLinHori"));
    m_chkLinVert = new QCheckBox(QStringLiteral("Divisiones Verticales (Meses)"), apariencia);
    m_chkLinVert->setObjectName(QStringLiteral("chkLinVert"));
    connect(m_chkLinHori, &QCheckBox::clicked, this, [this](bool m) { m_o.DivisionesHoriGraf = m; });
    connect(m_chkLinVert, &QCheckBox::clicked, this, [this](bool m) { m_o.DivisionesVertGraf = m; });
    lineas->addWidget(m_chkLinHori);
    lineas->addWidget(m_chkLinVert);
    lineas->addStretch(1);
    rej->addLayout(lineas, 1, 1);

    // Default legend of a new curve.
    QWidget *leyenda = pagina(2, "Leyenda");
    auto *ley = new QVBoxLayout(leyenda);
    auto *generacion = new QGroupBox(QStringLiteral(" Generación Leyenda por defecto "), leyenda);
    auto *gen = new QVBoxLayout(generacion);
    const char *partes[] = {"Provincia + Campaña", "Término Municipal", "Identificación Parcela", "Muestreo"};
    // The options are numbered from 1 and the texts from 0, so option 1 takes partes[0].
    for (int i = 1; i <= 4; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(partes[i - 1]), generacion);
        c->setObjectName(QStringLiteral("chkGLeyen%1").arg(i));
        m_chkGLeyen[size_t(i)] = c;
        gen->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, i](bool m) { m_o.OpcLeyendaGraf[size_t(i)] = m; });
    }
    ley->addWidget(generacion);
    ley->addWidget(casilla(leyenda, 3, "Escala"));
    ley->addStretch(1);

    // Footer.
    QWidget *pie = pagina(3, "Pie de Gráfica");
    auto *pieL = new QVBoxLayout(pie);
    pieL->addWidget(casilla(pie, 2, "Mostrar-Imprimir Pie de Gráfica"));
    m_frame3 = new QGroupBox(pie);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    auto *f3 = new QGridLayout(m_frame3);
    f3->addWidget(new QLabel(QStringLiteral("Texto Pie Gráfica"), m_frame3), 0, 0, 1, 2);
    m_txtPieGraf = new QLineEdit(m_frame3);
    m_txtPieGraf->setObjectName(QStringLiteral("txtPieGraf"));
    connect(m_txtPieGraf, &QLineEdit::textChanged, this, [this](const QString &t) { m_o.TextoPieGrafica = t; });
    f3->addWidget(m_txtPieGraf, 1, 0, 1, 2);
    auto *cmdFuentePie = new QPushButton(QStringLiteral("Fuente"), m_frame3);
    cmdFuentePie->setObjectName(QStringLiteral("cmdFuentePie"));
    auto *cmdPieColor = new QPushButton(QStringLiteral("Color"), m_frame3);
    cmdPieColor->setObjectName(QStringLiteral("cmdPieColor"));
    f3->addWidget(cmdFuentePie, 2, 0);
    f3->addWidget(cmdPieColor, 2, 1);
    auto *muestraPieG = new QGroupBox(QStringLiteral(" Muestra "), m_frame3);
    auto *mp = new QVBoxLayout(muestraPieG);
    m_lblMuestraPie = new QLabel(QStringLiteral("Texto de Ejemplo"), muestraPieG);
    m_lblMuestraPie->setObjectName(QStringLiteral("lblMuestraPie"));
    m_lblMuestraPie->setAlignment(Qt::AlignCenter);
    m_lblMuestraPie->setMinimumSize(300, 56);
    mp->addWidget(m_lblMuestraPie);
    f3->addWidget(muestraPieG, 3, 0, 1, 2);
    pieL->addWidget(m_frame3);
    pieL->addStretch(1);
    connect(cmdFuentePie, &QPushButton::clicked, this, [this] {
        if (eligeFuente(m_o.FuentesGraf[4]))
            muestraPie();
    });
    connect(cmdPieColor, &QPushButton::clicked, this, &frmGPrefs::colorPie);

    // Fonts of the legend, the scales and the crop operations.
    QWidget *fuentes = pagina(4, "Fuentes");
    auto *fuL = new QVBoxLayout(fuentes);
    auto *seleccion = new QGroupBox(QStringLiteral(" Selección Fuente "), fuentes);
    auto *sel = new QHBoxLayout(seleccion);
    m_cmbDestinoFont = new QComboBox(seleccion);
    m_cmbDestinoFont->setObjectName(QStringLiteral("cmbDestinoFont"));
    // The item data is the slot in FuentesGraf, so row 0 stands for slot 1. Slot 4, the footer's
    // font, is chosen on its own page.
    m_cmbDestinoFont->addItem(QStringLiteral("Leyenda"), 1);
    m_cmbDestinoFont->addItem(QStringLiteral("Escalas"), 2);
    m_cmbDestinoFont->addItem(QStringLiteral("Operaciones de Cultivo"), 3);
    auto *cmdSelFont = new QPushButton(QStringLiteral("Seleccionar"), seleccion);
    cmdSelFont->setObjectName(QStringLiteral("cmdSelFont"));
    sel->addWidget(m_cmbDestinoFont, 1);
    sel->addWidget(cmdSelFont);
    fuL->addWidget(seleccion);
    auto *muestraG = new QGroupBox(QStringLiteral(" Muestra "), fuentes);
    auto *mu = new QVBoxLayout(muestraG);
    m_lblMuestra = new QLabel(QStringLiteral("Texto de Ejemplo"), muestraG);
    m_lblMuestra->setObjectName(QStringLiteral("lblMuestra"));
    m_lblMuestra->setAlignment(Qt::AlignCenter);
    m_lblMuestra->setMinimumSize(300, 56);
    mu->addWidget(m_lblMuestra);
    fuL->addWidget(muestraG);
    fuL->addStretch(1);
    // Connected after the items are added, because adding the first one selects it and would
    // already run this handler.
    connect(m_cmbDestinoFont, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        m_fuenteElegida = m_cmbDestinoFont->itemData(i).toInt();
        muestraFuente();
    });
    connect(cmdSelFont, &QPushButton::clicked, this, [this] {
        if (eligeFuente(m_o.FuentesGraf[size_t(m_fuenteElegida)]))
            muestraFuente();
    });

    QWidget *otros = pagina(5, "Otros");
    auto *otL = new QVBoxLayout(otros);
    otL->addWidget(casilla(otros, 1, "Indicar Fecha sobre Barras"));
    otL->addStretch(1);

    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cmdAceptar->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto *ayuda = new QPushButton(QStringLiteral("Ayuda"), this);
    ayuda->setObjectName(QStringLiteral("cmdAyuda"));
    // Keeps Enter on Aceptar even when one of these buttons has the focus.
    for (auto *b : {cancelar, ayuda, cmdFuentePie, cmdPieColor, cmdSelFont})
        b->setAutoDefault(false);
    fila->addWidget(m_cmdAceptar);
    fila->addWidget(cancelar);
    fila->addWidget(ayuda);
    raiz->addLayout(fila);
    connect(m_cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ayuda, &QPushButton::clicked, this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 6150); });
    connect(m_tab, &QTabWidget::currentChanged, this, [this] { m_cmdAceptar->setFocus(); });
}

// Works on a copy so that cancelling leaves the global options as they were. m_o and m_usaImagen
// must be filled before muestraFuente and muestraPrefs, which read them.
short frmGPrefs::Mostrar()
{
    m_o = Globales::OpcionesGraf;
    m_usaImagen = !m_o.ImagenFondoGraf.isEmpty();
    m_cmbDestinoFont->setCurrentIndex(0);
    // Set by hand because setCurrentIndex emits nothing when row 0 is already selected.
    m_fuenteElegida = 1;
    muestraFuente();
    muestraPrefs();
    m_tab->setCurrentIndex(0);
    m_cmdAceptar->setFocus();
    if (exec() != QDialog::Accepted)
        return 0;
    aplica();
    return 1;
}

void frmGPrefs::muestraPrefs()
{
    for (int i : {1, 2, 3, 4, 5, 7, 8})
        m_chkPrefBoolG[size_t(i)]->setChecked(m_o.OpcBoolGraf[size_t(i)]);
    m_chkPrefBoolG[6]->setChecked(true);
    for (size_t i = 1; i <= 4; ++i)
        m_chkGLeyen[i]->setChecked(m_o.OpcLeyendaGraf[i]);
    m_chkLinHori->setChecked(m_o.DivisionesHoriGraf);
    m_chkLinVert->setChecked(m_o.DivisionesVertGraf);
    m_frame3->setVisible(m_o.OpcBoolGraf[2]);
    muestraBordes();
    {
        // setText emits textChanged, whose handler would write the text back into m_o while it is
        // being loaded from there.
        const QSignalBlocker b(m_txtPieGraf);
        m_txtPieGraf->setText(m_o.TextoPieGrafica);
    }
    muestraPie();
    // An index without a button shows its colour with no button pressed.
    const short c = m_o.ColorFondoGraf;
    for (QRadioButton *o : m_optColor) {
        if (!o)
            continue;
        // An auto-exclusive button that is checked refuses to be unchecked, so exclusivity is
        // lifted while the choice left from an earlier showing is cleared.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // Index 3, for example, is in range but has a null slot, so nothing is checked.
    if (c >= 0 && c <= 15 && m_optColor[size_t(c)])
        m_optColor[size_t(c)]->setChecked(true);
    m_optFondo[m_usaImagen ? 1 : 0]->setChecked(true);
    // setChecked above emits no clicked, so the matching handler is called here to enable the
    // right controls and paint the preview.
    if (m_usaImagen)
        usaImagen();
    else
        usaColor();
}

void frmGPrefs::prefBool(int i, bool marcada)
{
    m_o.OpcBoolGraf[size_t(i)] = marcada;
    if (i == 4 && !marcada) {
        // A 3D header border needs the border itself, so unticking 4 with 5 on leaves both off.
        // m_o is set by hand because setChecked does not go through prefBool.
        m_chkPrefBoolG[5]->setChecked(false);
        m_o.OpcBoolGraf[5] = false;
    }
    m_frame3->setVisible(m_chkPrefBoolG[2]->isChecked());
    muestraBordes();
}

void frmGPrefs::muestraBordes()
{
    auto borde = [](QLabel *l, bool linea, bool tresD) {
        // The missing line wins over the 3D option: with linea false there is no frame, whatever
        // tresD says.
        l->setFrameShape(!linea ? QFrame::NoFrame : tresD ? QFrame::Panel : QFrame::Box);
        l->setFrameShadow(tresD ? QFrame::Sunken : QFrame::Plain);
        l->setLineWidth(1);
    };
    borde(m_lblCabecera, m_o.OpcBoolGraf[4], m_o.OpcBoolGraf[5]);
    // The graph and the legend keep a frame in any case; their options switch it between flat and
    // sunken.
    borde(m_lblGrafica, true, m_o.OpcBoolGraf[7]);
    borde(m_lblLeyenda, true, m_o.OpcBoolGraf[8]);
}

void frmGPrefs::eligeColor(short i)
{
    m_o.ColorFondoGraf = i;
    pintaFondo();
    m_cmdAceptar->setFocus();
}

// m_usaImagen must be cleared before eligeColor, whose repaint would otherwise draw the picture
// again. The path stays in m_o, so going back to the image brings it back.
void frmGPrefs::usaColor()
{
    m_usaImagen = false;
    habilitaFondoColor(true);
    eligeColor(m_o.ColorFondoGraf);
}

// With no path chosen yet, pintaFondo shows just the colour until seleccionaImagen supplies one.
void frmGPrefs::usaImagen()
{
    m_usaImagen = true;
    habilitaFondoColor(false);
    pintaFondo();
}

void frmGPrefs::habilitaFondoColor(bool color)
{
    for (QRadioButton *o : m_optColor)
        if (o)
            o->setEnabled(color);
    m_cmdSelImagen->setEnabled(!color);
}

// Returns true when a picture was painted. Plain colour gives false too, so the result means
// failure only when a picture was expected, as in seleccionaImagen.
bool frmGPrefs::pintaFondo()
{
    QImage img(m_pctFondo->size(), QImage::Format_ARGB32_Premultiplied);
    // The colour goes down first and remains visible when there is no picture or it cannot be
    // painted.
    img.fill(ColorGrafica(m_o.ColorFondoGraf));
    bool pintada = false;
    if (m_usaImagen && !m_o.ImagenFondoGraf.isEmpty()) {
        // The canvas lives inside this block so that it is destroyed before img is turned into a
        // pixmap.
        Lienzo l(&img, Lienzo::Pixeles);
        pintada = PintaImagenFondo(l, m_o.ImagenFondoGraf) == 1;
    }
    m_pctFondo->setPixmap(QPixmap::fromImage(img));
    return pintada;
}

void frmGPrefs::seleccionaImagen()
{
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Abrir Imagen Fondo "), QString(),
                                               QStringLiteral("Imágenes (*.bmp;*.dib;*.jpg;*.gif)|*.bmp;*.dib;*.jpg;*.gif"));
    if (ruta.isEmpty())
        return;
    // Stored first because pintaFondo takes the path from m_o. It also needs m_usaImagen, which is
    // true here since the button that leads to this method is enabled in image mode only.
    m_o.ImagenFondoGraf = ruta;
    // A file that is no picture leaves no picture.
    if (!pintaFondo())
        Mensajes::MsgBox(QStringLiteral("Imagen no Valida"), Mensajes::vbExclamation);
}

void frmGPrefs::muestraFuente()
{
    m_lblMuestra->setFont(FuenteQt(m_o.FuentesGraf[size_t(m_fuenteElegida)]));
}

// Edits a slot of m_o in place. F changes only after the dialog is accepted with a named family; a
// font without one counts as cancelled.
bool frmGPrefs::eligeFuente(Fuente &F)
{
    QFont q = FuenteQt(F);
    if (!DialogoArchivo::Fuente(this, q) || q.family().isEmpty())
        return false;
    FuenteDeQt(F, q);
    return true;
}

void frmGPrefs::colorPie()
{
    // A cancelled colour dialog keeps the colour.
    QColor c = ColorDeValor(m_o.ColorPieGrafica);
    if (!DialogoArchivo::Color(this, c))
        return;
    m_o.ColorPieGrafica = ValorDeColor(c);
    muestraPie();
}

// The sample keeps its fixed words; just the font and colour follow the options, so typing in
// txtPieGraf needs no refresh.
void frmGPrefs::muestraPie()
{
    m_lblMuestraPie->setFont(FuenteQt(m_o.FuentesGraf[4]));
    QPalette p = m_lblMuestraPie->palette();
    p.setColor(QPalette::WindowText, ColorDeValor(m_o.ColorPieGrafica));
    m_lblMuestraPie->setPalette(p);
}

void frmGPrefs::aplica()
{
    OpcionesGrafica &o = Globales::OpcionesGraf;
    // An empty path is how colour mode is stored: Mostrar reads it back on the next opening.
    // Keeping the old path would reopen the dialog in image mode.
    const QString imagen = m_usaImagen ? m_o.ImagenFondoGraf : QString();
    o = m_o;
    // Must follow the full copy, which brings the path from m_o along, and precede the save, so
    // that the stored options match the chosen mode.
    o.ImagenFondoGraf = imagen;
    GuardaPrefsGraficas(o);
}
