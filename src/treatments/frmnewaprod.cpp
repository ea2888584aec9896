/*
 * Edits one line of a treatment in a modal window, either a product or a foliar fertiliser,
 * working on a private copy of the caller's line. Mostrar copies the line into m_linea, shapes the
 * window for its type and runs it; the caller's object is overwritten only after guarda has set
 * m_estado to 1. A press on a box reaches pulsaProducto or pulsaFertilizante through eventFilter;
 * they look up the box's type number in m_diseno and fill the one shared pick list. eligeEnLista
 * then writes the choice into the box remembered in m_caja. For the register list, the panel
 * loaded for the current row also supplies m_registro, from which several boxes are filled at
 * once.
 */
#include "frmnewaprod.h"

#include "model/catalogoproductos.h"
#include "listaproductos_ventanas.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listamemoria.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/registroventanas.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/llenalistas.h"
#include "model/llenavalores.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "sheets/frmhojacampos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

using namespace Globales;

namespace {

// Places in twips.
constexpr int AnchoVentana = 19080, AltoVentana = 11280;
constexpr int IzqMarco = 240, ArribaMarco = 3060, AnchoMarco = 18600, AltoMarco = 5700;
constexpr int IzqCaja = 3000, AnchoCaja = 8100, AltoCaja = 300;
constexpr int AltoLista = 3600;
// The register list starts this much above its box, unlike the other lists, which start level with
// theirs.
constexpr int SubeListaRegistro = 225;
constexpr int AltoFilaFert = 270;

// Both markers are exactly eight characters long because eligeEnLista compares them with the first
// eight characters of the chosen entry. A marker of another length would not match.
const QString EntradaBorrarDato = QStringLiteral("(Sin dat");
const QString EntradaAnadirDato = QStringLiteral("(Añadir ");

// Takes its place in twips, relative to the parent. A label that has to be found again later needs
// a name, since EtiquetaPanel looks labels up by it.
QLabel *Etiqueta(QWidget *padre, const QString &texto, const QRect &twips, const QString &nombre = QString())
{
    auto *l = new QLabel(texto, padre);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    l->setGeometry(PixelesDeTwips(twips));
    return l;
}

// Gives a label the look of a link and nothing more. QLabel has no click signal, so the caller
// must also install the event filter and eventFilter must recognise the label.
QLabel *Enlace(QWidget *padre, const QString &texto, const QRect &twips, const QString &nombre)
{
    QLabel *l = Etiqueta(padre, texto, twips, nombre);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 192));
    l->setPalette(p);
    l->setCursor(frmHojaCampos::CursorDe(CursorCampo::Pulsar));
    return l;
}

// A child widget does not paint its own background unless autofill is on, so the palette colour
// alone would have no effect.
void Colorea(QWidget *w, const QColor &color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

// Any type other than the four products, the fertiliser included, gets the last colour.
QColor ColorLinea(const QString &tipo)
{
    if (tipo == QLatin1String("TRATFP1"))
        return QColor(248, 245, 245);
    if (tipo == QLatin1String("TRATFP2"))
        return QColor(245, 242, 249);
    if (tipo == QLatin1String("TRATFP3"))
        return QColor(249, 243, 248);
    if (tipo == QLatin1String("TRATFP4"))
        return QColor(244, 252, 244);
    return QColor(252, 252, 240);
}

// The four signs of the register panel.
QPixmap Signo(int n)
{
    // Both arrays are indexed by the sign number, 0 to 3, in the same order as m_signo and the
    // Signos flags of the panel.
    static const QColor colores[] = {QColor(200, 30, 30), QColor(30, 90, 200), QColor(230, 130, 0), QColor(210, 170, 0)};
    static const char *letras[] = {"X", "i", "!", "R"};
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(colores[n]);
    g.setPen(colores[n].darker(140));
    // The half pixel inset keeps the one pixel outline inside the 18 by 18 pixmap: the line runs
    // from 0.5 to 17.5 and covers 0 to 18.
    g.drawEllipse(QRectF(0.5, 0.5, 17, 17));
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(11);
    g.setFont(f);
    g.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QLatin1String(letras[n]));
    return p;
}

// Product boxes: caption, its top and the box's left and width.
struct CajaProducto {
    int n;
    // Null when the box shares the row of a captioned one, as 7 and 8 do with 3.
    const char *titulo;
    int arriba, izq, ancho;
};
// Boxes 1, 2, 6 and 15 have no entry and so stay hidden. Boxes 2, 6 and 15 still hold data that
// eligeProducto or llenaCajas writes and guarda stores.
const CajaProducto CajasProducto[] = {
    {3, " Producto comercial", 420, IzqCaja, AnchoCaja},
    {7, nullptr, 420, 11400, 1200},
    {8, nullptr, 420, 12720, 1500},
    {4, " Materia activa", 1020, IzqCaja, AnchoCaja},
    {5, nullptr, 1020, 11400, 1500},
    {13, " Empresa suministradora", 1500, IzqCaja, AnchoCaja},
    {9, " Objeto 1", 2250, IzqCaja, AnchoCaja},
    {10, " Objeto 2", 3000, IzqCaja, AnchoCaja},
    {11, " Justificación", 3480, IzqCaja, AnchoCaja},
    {14, " Valoración eficacia", 3960, IzqCaja, AnchoCaja},
    {12, " Observaciones", 4440, IzqCaja, 11220},
};

} // namespace

frmNewAProd::frmNewAProd(QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmNewAProd"));
    setWindowTitle(QStringLiteral("Entrada de Productos"));
    // With CustomizeWindowHint the title bar gets just the parts named here: the title and the
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    construye();
}

// Builds the widgets of both kinds of line and leaves both data frames hidden. The kind is not
// known until Mostrar, where configura shows the right one.
void frmNewAProd::construye()
{
    AsignaFuente(this, QStringLiteral("MS Sans Serif"), 8, false, false);
    setFixedSize(PixelesDeTwips(QSize(AnchoVentana, AltoVentana)));
    // Needed by mouseMoveEvent, which must hear of movements with no button held in order to close
    // the pick list.
    setMouseTracking(true);

    m_img = Etiqueta(this, QString(), QRect(240, 180, 480, 480), QStringLiteral("imgTipo"));
    m_tipoP = Etiqueta(this, QString(), QRect(840, 270, 9000, 300), QStringLiteral("lblTipoP"));
    QFont negrita = m_tipoP->font();
    negrita.setBold(true);
    negrita.setPointSize(negrita.pointSize() + 2);
    m_tipoP->setFont(negrita);
    m_newProducto = new QPushButton(QStringLiteral("Añadir producto a la lista"), this);
    m_newProducto->setObjectName(QStringLiteral("cmdNewProducto"));
    m_newProducto->setGeometry(PixelesDeTwips(QRect(240, 810, 3000, 420)));
    m_newProducto->hide();
    m_salir[1] = new QPushButton(QStringLiteral("Guardar y salir"), this);
    m_salir[1]->setObjectName(QStringLiteral("cmdSalir_1"));
    m_salir[1]->setGeometry(PixelesDeTwips(QRect(14760, 180, 1980, 600)));
    m_salir[0] = new QPushButton(QStringLiteral("Salir sin guardar"), this);
    m_salir[0]->setObjectName(QStringLiteral("cmdSalir_0"));
    m_salir[0]->setGeometry(PixelesDeTwips(QRect(16860, 180, 1980, 600)));
    m_salir[1]->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_salir[0]->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // In a dialog, Enter presses an auto-default button. Without this, Enter in a data box could
    // save or discard the line.
    for (QPushButton *b : m_salir)
        b->setAutoDefault(false);
    m_newProducto->setAutoDefault(false);
    m_dummy = new QPushButton(this);
    m_dummy->setObjectName(QStringLiteral("cmdDummy"));
    // A button with no size that exists to take the keyboard focus away from a box, list or option
    // once an action is finished.
    m_dummy->setGeometry(0, 0, 0, 0);
    m_dummy->setAutoDefault(false);

    // Selection of products and the substance filter.
    m_fraModo = new QGroupBox(QStringLiteral("Selección de productos..."), this);
    m_fraModo->setObjectName(QStringLiteral("fraModoProd"));
    m_fraModo->setGeometry(PixelesDeTwips(QRect(240, 1380, 10800, 1320)));
    const char *opciones[] = {"Todos los productos",
                              "de formulados (*) con productos autorizados en el cultivo",
                              "de formulados (*) con productos autorizados en el cultivo y Prod. Integrada"};
    // Option 0 is placed at the bottom, below 1 and 2. The index, not the position, is the mode
    // number that modoSeleccion returns for the register queries.
    const int arribas[] = {930, 300, 615};
    for (int i = 0; i < 3; ++i) {
        m_opt[size_t(i)] = new QRadioButton(QString::fromUtf8(opciones[i]), m_fraModo);
        m_opt[size_t(i)]->setObjectName(QStringLiteral("optModoProd_%1").arg(i));
        m_opt[size_t(i)]->setGeometry(PixelesDeTwips(QRect(180, arribas[i], i == 0 ? 5400 : 10500, 285)));
        // The clicked signal comes from the user only, so the setChecked calls in modoPorDefecto
        // do not run this.
        connect(m_opt[size_t(i)], &QRadioButton::clicked, this, [this] {
            // The substances on offer depend on the selected mode, so the combo is refilled, which
            // also drops the substance chosen before.
            if (m_chkFiltra->isChecked())
                llenaMaterias();
            m_dummy->setFocus();
        });
    }
    m_label1 = Etiqueta(m_fraModo, QStringLiteral("<<< Marcar esta opción para productos introducidos por usuario"),
                        QRect(5640, 960, 5100, 240), QStringLiteral("Label1"));
    m_fraFiltro = new QFrame(this);
    m_fraFiltro->setObjectName(QStringLiteral("fraFiltroMA"));
    m_fraFiltro->setFrameShape(QFrame::StyledPanel);
    m_fraFiltro->setGeometry(PixelesDeTwips(QRect(11280, 1440, 7560, 1260)));
    m_chkFiltra = new QCheckBox(QStringLiteral("Filtrar por Materia activa:"), m_fraFiltro);
    m_chkFiltra->setObjectName(QStringLiteral("chkFiltraMA"));
    m_chkFiltra->setGeometry(PixelesDeTwips(QRect(120, 150, 3000, 285)));
    m_titCombo = Etiqueta(m_fraFiltro, QString(), QRect(3240, 180, 4200, 240), QStringLiteral("lblTitCombo"));
    m_cmbMA = new QComboBox(m_fraFiltro);
    m_cmbMA->setObjectName(QStringLiteral("cmbMA"));
    m_cmbMA->setGeometry(PixelesDeTwips(QRect(120, 480, 7300, 315)));
    Etiqueta(m_fraFiltro, QStringLiteral("(Se mostrarán abajo sólo productos de la M. activa seleccionada)"),
             QRect(120, 900, 7300, 240), QStringLiteral("Label5"));
    m_cmbMA->hide();
    m_titCombo->hide();
    connect(m_chkFiltra, &QCheckBox::clicked, this, [this] {
        if (m_chkFiltra->isChecked()) {
            llenaMaterias();
            m_cmbMA->show();
            m_titCombo->show();
        } else {
            // Clearing leaves the combo without a current entry, so a substance chosen earlier
            // does not come back when the filter is switched on again.
            m_cmbMA->clear();
            m_cmbMA->hide();
            m_titCombo->hide();
        }
        m_dummy->setFocus();
    });

    m_warning = Etiqueta(this,
                         QStringLiteral("(*) Puede que no todos los productos de un formulado estén autorizados para "
                                        "todos los cultivos indicados"),
                         QRect(240, 2760, 18600, 240), QStringLiteral("lblWarning"));

    // The product frame.
    m_fra[1] = new QFrame(this);
    m_fra[1]->setObjectName(QStringLiteral("fraProducto_1"));
    m_fra[1]->setFrameShape(QFrame::StyledPanel);
    m_fra[1]->setGeometry(PixelesDeTwips(QRect(IzqMarco, ArribaMarco, AnchoMarco, AltoMarco)));
    // A press on the bare frame has to close the open lists, and the filter sees it before the
    // frame does.
    m_fra[1]->installEventFilter(this);
    m_fra[1]->hide();
    Etiqueta(m_fra[1], QStringLiteral("Nombre"), QRect(IzqCaja, 165, 2000, 240));
    Etiqueta(m_fra[1], QStringLiteral("dosis    y    unidad:"), QRect(11400, 165, 2800, 240));
    Etiqueta(m_fra[1], QStringLiteral("% Riqueza en m.a."), QRect(11400, 765, 2800, 240));
    m_eti9 = Etiqueta(m_fra[1], QStringLiteral("Plaga, enfermedad, mala hierba u objeto... PRINCIPAL"),
                      QRect(IzqCaja, 1995, AnchoCaja, 240), QStringLiteral("lblEtiProd_9"));
    m_eti10 = Etiqueta(m_fra[1], QStringLiteral("Plaga, enfermedad, mala hierba u objeto... OTRO"),
                       QRect(IzqCaja, 2745, AnchoCaja, 240), QStringLiteral("lblEtiProd_10"));
    // Slot 0 gets no widget: product data are numbered from 1, and each box keeps the number of
    // its datum.
    for (int n = 1; n <= DatosProducto; ++n) {
        auto *e = new QLineEdit(m_fra[1]);
        e->setObjectName(QStringLiteral("txtDProd_%1").arg(n));
        // Boxes start read-only because most are filled from a list. The press still reaches
        // eventFilter, and boxes 7 and 12 are opened for typing below.
        e->setReadOnly(true);
        e->installEventFilter(this);
        e->hide();
        m_prod[size_t(n)] = e;
    }
    for (const CajaProducto &c : CajasProducto) {
        QLineEdit *e = m_prod[size_t(c.n)];
        e->setGeometry(PixelesDeTwips(QRect(c.izq, c.arriba, c.ancho, AltoCaja)));
        e->show();
        if (c.titulo)
            Etiqueta(m_fra[1], QString::fromUtf8(c.titulo), QRect(180, c.arriba + 30, IzqCaja - 240, 240));
    }
    m_prod[7]->setReadOnly(false);
    m_prod[7]->setMaxLength(6);
    m_prod[7]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_prod[12]->setReadOnly(false);
    m_prod[12]->setMaxLength(75);
    // Box 15 lies outside the frame and is never shown.
    m_prod[15]->setParent(this);
    m_prod[15]->hide();
    // Box 2 is hidden, and the heading is how its text becomes visible. Whatever writes box 2
    // thereby renews the heading, which modoPorDefecto also uses in its captions.
    connect(m_prod[2], &QLineEdit::textChanged, this, [this](const QString &t) { m_tipoP->setText(t.trimmed()); });
    m_filtrando = Etiqueta(m_fra[1], QString(), QRect(IzqCaja, 4920, 11220, 240), QStringLiteral("lblFiltrando"));
    m_filtrando->hide();

    // The fertiliser frame, laid out from the description rows.
    m_fra[2] = new QFrame(this);
    m_fra[2]->setObjectName(QStringLiteral("fraProducto_2"));
    m_fra[2]->setFrameShape(QFrame::StyledPanel);
    m_fra[2]->setGeometry(m_fra[1]->geometry());
    m_fra[2]->installEventFilter(this);
    m_fra[2]->hide();
    // Unlike the product boxes these start at 0. Box and label 0 are the pattern from which
    // disponeFertilizante places the rows.
    for (int n = 0; n <= DatosFertilizante; ++n) {
        auto *e = new QLineEdit(m_fra[2]);
        e->setObjectName(QStringLiteral("txtDFert_%1").arg(n));
        e->setMaxLength(75);
        e->setGeometry(PixelesDeTwips(QRect(4200, 150, 7500, 255)));
        e->installEventFilter(this);
        e->hide();
        m_fert[size_t(n)] = e;
        m_lblFert[size_t(n)] = Etiqueta(m_fra[2], QString(), QRect(180, 165, 3900, 240),
                                         QStringLiteral("lblDFert_%1").arg(n));
        m_lblFert[size_t(n)]->hide();
    }

    // The pick list.
    m_lstOpc = new QListWidget(this);
    m_lstOpc->setObjectName(QStringLiteral("lstOpc"));
    m_lstOpc->hide();
    m_lstOpc->installEventFilter(this);
    connect(m_lstOpc, &QListWidget::itemDoubleClicked, this, [this] { eligeEnLista(); });
    // Types from 1000 up are the register list, whose panel follows the current row. The other
    // lists share this widget and must not start a register query.
    connect(m_lstOpc, &QListWidget::currentRowChanged, this, [this] {
        if (m_tipoActual >= 1000)
            actualizaPanel();
    });

    construyePanel();

    // State 0 records a deliberate exit without saving, so Mostrar returns 0 and leaves the
    // caller's line as it was.
    connect(m_salir[0], &QPushButton::clicked, this, [this] {
        m_estado = 0;
        anotaSeleccion();
        done(0);
    });
    connect(m_salir[1], &QPushButton::clicked, this, [this] { guarda(); });
    connect(m_newProducto, &QPushButton::clicked, this, [this] {
        m_dummy->setFocus();
        Ventanas().ListasDatos(*BD, 4, m_tipoP->text().trimmed(), QString());
    });
}

// Builds the widgets that accompany the register list, and the frame of links. They are children
// of the window, not of the product frame, so that they can lie over it.
void frmNewAProd::construyePanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pctRestricc"));
    m_panel->setFrameShape(QFrame::Box);
    m_panel->resize(PixelesDeTwips(QSize(7500, AltoLista)));
    m_panel->hide();
    // One label of the panel. Those with an empty text are filled later, by configura or
    // actualizaPanel, which find them by this name.
    struct Fija {
        const char *nombre, *texto;
        QRect rect;
    };
    const Fija fijas[] = {
        {"lblTipoSustancia", "FORMULADO:", QRect(90, 90, 1260, 240)},
        {"lblFormulado", "", QRect(1380, 90, 6000, 240)},
        {"lblEtiqProd", "Producto:", QRect(90, 360, 1260, 240)},
        {"lblProducto", "", QRect(1380, 360, 6000, 240)},
        {"lblEtiqNoReg", " Nº Registro: ", QRect(90, 630, 1260, 240)},
        {"lblNoReg", "", QRect(1380, 630, 2000, 240)},
        {"lblEtiqConsulReg", "    Para ver información detallada del producto haga clic en >>", QRect(90, 900, 5400, 240)},
        {"lblTipoAutoriz", "Formulado con productos autorizados en: (*) ", QRect(90, 1200, 6900, 240)},
        {"lblNoAutorizen", "", QRect(90, 1440, 6900, 480)},
        {"lblObserv", "", QRect(90, 1935, 7300, 420)},
        {"lblTiuloMA1", "", QRect(90, 2370, 7300, 240)},
        {"lblTiuloMA2", "", QRect(90, 2595, 7300, 240)},
        {"lblMA", "", QRect(90, 2835, 7300, 240)},
        {"lblAutorizPI", "", QRect(90, 3090, 5000, 240)},
        {"lblRestricc", "", QRect(5100, 3090, 1900, 240)},
        {"lblTipoOtros", "", QRect(90, 3330, 4300, 240)},
        {"lblFuente", "    FUENTE MAPA Abril/2021", QRect(4500, 3345, 2900, 210)},
    };
    for (const Fija &f : fijas) {
        QLabel *l = Etiqueta(m_panel, QString::fromUtf8(f.texto), f.rect, QString::fromLatin1(f.nombre));
        // Only the places with room for two lines wrap, lblNoAutorizen (480 twips) and lblObserv
        // (420). The others are at most 240 high.
        if (f.rect.height() > 300)
            l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    for (const char *n : {"lblProducto", "lblNoReg", "lblMA", "lblTiuloMA1"}) {
        QLabel *l = EtiquetaPanel(QString::fromLatin1(n));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    m_linkRegistro = Enlace(m_panel, QStringLiteral("Consultar Registro"), QRect(5550, 900, 1800, 240),
                            QStringLiteral("lblLinkRegistro"));
    m_linkRegistro->installEventFilter(this);
    // Signs 0 and 1 share one place. Signs 2 and 3 share a row, where sign 3 is then moved 330
    // twips to the left, from 7050 to 6720.
    const QPoint posiciones[] = {QPoint(7050, 1200), QPoint(7050, 1200), QPoint(7050, 3060), QPoint(7050, 3060)};
    for (int i = 0; i < 4; ++i) {
        m_signo[size_t(i)] = Etiqueta(m_panel, QString(), QRect(posiciones[i], QSize(300, 300)),
                                      QStringLiteral("imgBomb_%1").arg(i));
        m_signo[size_t(i)]->setPixmap(Signo(i));
        m_signo[size_t(i)]->hide();
    }
    // Sign 3 beside sign 2 when both show.
    m_signo[3]->move(m_signo[3]->x() - PixelesDeTwips(330), m_signo[3]->y());

    m_fraUsos = new QFrame(this);
    m_fraUsos->setObjectName(QStringLiteral("fraDetallUsos"));
    m_fraUsos->resize(PixelesDeTwips(QSize(AnchoMarco, 3000)));
    // The frame is shown over other widgets of the window, which would show through without a
    // painted background.
    m_fraUsos->setAutoFillBackground(true);
    m_fraUsos->hide();
    m_lvwUsos = new QTreeWidget(m_fraUsos);
    m_lvwUsos->setObjectName(QStringLiteral("lvwMAenPI"));
    m_lvwUsos->setRootIsDecorated(false);
    m_lvwUsos->setGeometry(PixelesDeTwips(QRect(0, 0, 12000, 3000)));
    m_lvwUsos->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Agente"), QStringLiteral("Restr. Agente"),
                                QStringLiteral("Restr. MA"), QStringLiteral("AP"), QStringLiteral("Restricc.")});
    // The columns add up to 11250 twips of the 12000 the table is wide, which leaves room for a
    // scroll bar.
    const int anchosUsos[] = {450, 3300, 2700, 2700, 600, 1500};
    for (int i = 0; i < 6; ++i)
        m_lvwUsos->setColumnWidth(i, PixelesDeTwips(anchosUsos[i]));
    m_lvwRestr = new QTreeWidget(m_fraUsos);
    m_lvwRestr->setObjectName(QStringLiteral("lvwRestricc"));
    m_lvwRestr->setRootIsDecorated(false);
    m_lvwRestr->setGeometry(PixelesDeTwips(QRect(12120, 0, AnchoMarco - 12120, 3000)));
    m_lvwRestr->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Restricción")});
    m_lvwRestr->setColumnWidth(0, PixelesDeTwips(600));

    m_fraEnlaces = new QFrame(this);
    m_fraEnlaces->setObjectName(QStringLiteral("fraEnlacesMAenPI"));
    m_fraEnlaces->setFrameShape(QFrame::StyledPanel);
    m_fraEnlaces->setGeometry(PixelesDeTwips(QRect(240, 9960, AnchoMarco, 1080)));
    Etiqueta(m_fraEnlaces,
             QStringLiteral("Enlaces con información actualizada de las Materias activas autorizadas en P. Integrada "
                            "por cultivos y plagas:"),
             QRect(120, 120, 18000, 240), QStringLiteral("Label3"));
    const char *enlaces[] = {nullptr, "Insecticidas-acaricidas, fungicidas", "Herbicidas", "Autorizaciones provisionales"};
    // Links are numbered from 1, and eventFilter uses the same number to pick the page. They start
    // at 600, 5400 and 10200 twips, each 4500 wide.
    for (int i = 1; i <= 3; ++i) {
        m_linkVORN[size_t(i)] = Enlace(m_fraEnlaces, QString::fromUtf8(enlaces[i]),
                                       QRect(600 + (i - 1) * 4800, 540, 4500, 240), QStringLiteral("lblLinkVORN_%1").arg(i));
        m_linkVORN[size_t(i)]->installEventFilter(this);
    }
}

// Returns null for a name that is not in the panel, and the callers use the result directly, so
// names here and in construyePanel must agree.
QLabel *frmNewAProd::EtiquetaPanel(const QString &nombre) const
{
    return m_panel->findChild<QLabel *>(nombre);
}

// Returns 1 with Producto updated when the line was saved, or 0 with Producto untouched. m_estado
// is -1 while the question is open, 0 after leaving and 1 after saving.
short frmNewAProd::Mostrar(clProducto &Producto, int &Modo, const QString &CodPT, short AnioC)
{
    Q_UNUSED(Modo);
    m_linea = Producto;
    m_codPT = CodPT;
    m_anioC = AnioC;
    // Has to be set before configura and llenaCajas, because caja chooses between the two sets of
    // boxes by it.
    m_modo = ModoDeLinea(Producto.pTipoMuest);
    m_estado = -1;
    // Worked out at each opening, since the current crop is a global that may differ from the last
    // time. The register queries all take it.
    m_reglamento = CodigoReglamento(NoCultivoActual, CultivoRecursos);
    configura();
    // Must be known before exec, because showing the window runs modoPorDefecto, which reads it.
    m_codTipo = CodTipoProducto(m_linea.pTipoMuest);
    llenaCajas();
    exec();
    // The outcome is read from m_estado and not from the result of exec.
    if (m_estado != 1)
        return 0;
    Producto = m_linea;
    return 1;
}

// Adapts the window to the type of line, the crop and the agreement. It also loads m_diseno, whose
// type numbers later decide what a press on each box does.
void frmNewAProd::configura()
{
    EtiquetaPanel(QStringLiteral("lblObserv"))->clear();
    const QString tipo = m_linea.pTipoMuest;
    if (m_modo == ModoLinea::Producto) {
        // llenaCajas starts at 2 for products, so box 1 would otherwise keep an old text.
        for (int n : {1, 2, 6})
            m_prod[size_t(n)]->clear();
        Colorea(m_fra[1], ColorLinea(tipo));
        Colorea(m_panel, ColorLinea(tipo));
        m_diseno = LeeDisenoProducto(BDCmn, NoCultivoActual, tipo);
        for (int n = 2; n <= DatosProducto; ++n) {
            // Types 1 to 3 are typed in and get the writing cursor. The rest are chosen with a
            // click.
            const long k = m_diseno.Tipos[size_t(n)];
            m_prod[size_t(n)]->setCursor(frmHojaCampos::CursorDe(k >= 1 && k <= 3 ? CursorCampo::Escrit
                                                                                   : CursorCampo::Pulsar));
        }
        // The dose box takes decimals or whole numbers according to its description row; with
        // another type no key filter is installed.
        if (m_diseno.Tipos[7] == 3)
            FiltroTeclas::Instala(m_prod[7], FiltroTeclas::Decimal, false);
        else if (m_diseno.Tipos[7] == 2)
            FiltroTeclas::Instala(m_prod[7], FiltroTeclas::Entero, false);
        // For this type box 10 holds another kind of datum, which is why pulsaProducto does not
        // make it wait for box 9.
        if (tipo == QLatin1String("TRATFP4"))
            m_eti10->setText(QStringLiteral("Momento aplicación"));
        m_opt[1]->setAutoFillBackground(true);
        m_opt[1]->setPalette(m_opt[2]->palette());
        m_newProducto->show();
        // The button's handler calls ListasDatos without testing it, so the button must stay
        // disabled while that window is not registered.
        m_newProducto->setEnabled(!Ventanas().ListasDatos.Vacia());
        m_fra[1]->show();
    } else if (m_modo == ModoLinea::Fertilizante) {
        Colorea(m_fra[2], ColorLinea(tipo));
        // Without the selection and the links the window needs only the
        // data frame, in their place.
        m_fra[2]->move(m_fra[2]->x(), m_fraModo->y());
        // Comes after the move because the height follows from the frame's new place.
        // QRect::bottom() is the last row inside the frame, hence the 1, and 240 twips remain as a
        // margin.
        setFixedHeight(m_fra[2]->geometry().bottom() + 1 + PixelesDeTwips(240));
        disponeFertilizante();
        m_tipoP->setText(QStringLiteral("ABONO FOLIAR"));
        for (QWidget *w : std::initializer_list<QWidget *>{m_fraEnlaces, m_fraModo, m_warning, m_fraFiltro, m_newProducto})
            w->hide();
        m_fra[2]->show();
    }
    // The icon of a fertiliser is registered under a shorter key than the line type. The 16 pixel
    // icon is enlarged to 32.
    m_img->setPixmap(IconoLineaAplicacion(tipo == QLatin1String("FERTILI") ? QStringLiteral("FERTI") : tipo)
                         .pixmap(16, 16)
                         .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // An explicit hide holds when the parent is shown later, so lblRestricc stays out of sight
    // each time the panel opens.
    if (TipoConvenio == QLatin1String("VADAD") || TipoConvenio.isEmpty()) {
        EtiquetaPanel(QStringLiteral("lblRestricc"))->setVisible(false);
        m_fraEnlaces->hide();
    }
    // Crop 18 has a reduced form of the window: shorter titles here, only option 0 in
    // modoPorDefecto and no table of uses in listaRegistro.
    const bool integrada = NoCultivoActual == 18;
    EtiquetaPanel(QStringLiteral("lblTiuloMA1"))
        ->setText(integrada ? QStringLiteral("Materia activa:")
                            : QStringLiteral("Autorizaciones de la Materia activa en Producción Integrada:"));
    EtiquetaPanel(QStringLiteral("lblTiuloMA2"))
        ->setText(integrada ? QString() : QStringLiteral("(solo productos autorizados en el cultivo)"));
    // When the crop has a group number above 0, options 1 and 2 are worded for any crop of the
    // regulation instead of the single crop.
    if (GruposCultivo[size_t(NoCultivoActual)] > 0) {
        m_opt[1]->setText(QStringLiteral("de formulados (*) con productos autorizados en algún cultivo de este reglamento"));
        m_opt[2]->setText(
            QStringLiteral("de formulados (*) con productos autorizados en algún cultivo de este reglamento y P. Integrada"));
    }
}

// Places, captions and opens the fertiliser boxes as the description rows say. A box without a row
// stays hidden, but llenaCajas fills it and guarda stores it all the same.
void frmNewAProd::disponeFertilizante()
{
    // The current crop is the fallback when there is no catalogue or the lookup throws.
    short cultivo = NoCultivoActual;
    try {
        if (CatalogoOPC)
            cultivo = CatalogoOPC->NoCdCultDCod(QStringLiteral("FERTILI"));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    m_diseno = LeeDisenoFertilizante(BDCmn, cultivo);
    // Both patterns are copied before the loop, because a row for datum 0 would move the very box
    // they come from.
    const QRect patronCaja = m_fert[0]->geometry();
    const QRect patronEtiqueta = m_lblFert[0]->geometry();
    for (const DatoEntrada &d : m_diseno.Filas) {
        QLineEdit *e = m_fert[size_t(d.Dato)];
        QLabel *l = m_lblFert[size_t(d.Dato)];
        // Row 1 stays on the pattern and row 3 goes down 3 * 270 - 270 = 540 twips, 36 pixels at
        // 96 dpi. Converting the whole distance at once keeps rounding from adding up over the
        // rows.
        const int bajada = PixelesDeTwips(d.Orden * AltoFilaFert - AltoFilaFert);
        l->setGeometry(patronEtiqueta.translated(0, bajada));
        e->setGeometry(patronCaja.translated(0, bajada));
        l->setText(QLatin1Char(' ') + d.Titulo);
        // These three get a place and a caption but are not shown. Their text still goes through
        // llenaCajas and guarda.
        if (d.Dato == 12 || d.Dato == 18 || d.Dato == 19)
            continue;
        l->show();
        e->show();
        const long k = d.Tipo;
        e->setReadOnly(!(k >= 1 && k <= 3));
        // Type 0 takes no entry, 1 to 3 are typed in, and higher types open a list or another
        // window.
        e->setCursor(frmHojaCampos::CursorDe(k == 0 ? CursorCampo::SinEntrada
                                                    : (k <= 3 ? CursorCampo::Escrit : CursorCampo::Pulsar)));
        if (k == 3)
            FiltroTeclas::Instala(e, FiltroTeclas::Decimal, false);
        else if (k == 2)
            FiltroTeclas::Instala(e, FiltroTeclas::Entero, false);
    }
    // Tab order follows the rows.
    QWidget *anterior = nullptr;
    // The chain also goes through boxes that were left hidden; Qt passes over those when Tab is
    // pressed.
    for (const DatoEntrada &d : m_diseno.Filas) {
        if (anterior)
            setTabOrder(anterior, m_fert[size_t(d.Dato)]);
        anterior = m_fert[size_t(d.Dato)];
    }
    m_fert[2]->setEnabled(false);
    m_fert[2]->setText(QStringLiteral("ABONO FOLIAR"));
}

// Copies the line into the boxes. It needs m_modo and the built widgets, and the texts it writes
// are what guarda later reads back.
void frmNewAProd::llenaCajas()
{
    if (m_modo == ModoLinea::Producto) {
        // Every slot is shown, whatever the number of description rows, so
        // that saving never drops one.
        for (int n = 2; n <= DatosProducto; ++n)
            fija(n, m_linea.DatoP(n));
        // A line without a stored product type gets one here, so that the heading is not blank.
        // For TRATFP3 it comes from the active substance when there is one, as in eligeProducto;
        // otherwise from the line itself.
        if (m_linea.DatoP(2).isEmpty()) {
            const QString tipo = m_linea.pTipoMuest == QLatin1String("TRATFP3") && !m_linea.DatoP(4).isEmpty()
                                     ? DescTipoProdMA(m_linea.DatoP(4))
                                     : m_linea.DescTipoProd();
            fija(2, tipo);
        }
    } else if (m_modo == ModoLinea::Fertilizante) {
        for (int n = 1; n <= DatosFertilizante; ++n)
            fija(n, m_linea.DatoF(n));
    }
}

// The same number means different data in the two modes. Any mode other than Producto is taken as
// fertiliser.
QLineEdit *frmNewAProd::caja(int n) const
{
    return m_modo == ModoLinea::Producto ? m_prod.at(size_t(n)) : m_fert.at(size_t(n));
}

QString frmNewAProd::texto(int n) const
{
    return caja(n)->text().trimmed();
}

// The leading blank is a small margin inside the box, and texto trims it off again: "Cobre" is
// shown as " Cobre" and read back as "Cobre". Reading a box directly would bring the blank into
// the stored data.
void frmNewAProd::fija(int n, const QString &valor)
{
    caja(n)->setText(QLatin1Char(' ') + valor);
}

// Indexed by datum number, with slot 0 left empty. The 21 places require that neither kind of line
// has a datum above 20.
std::array<QString, 21> frmNewAProd::textos() const
{
    std::array<QString, 21> t;
    const int ultimo = m_modo == ModoLinea::Producto ? DatosProducto : DatosFertilizante;
    for (int n = 1; n <= ultimo; ++n)
        t[size_t(n)] = texto(n);
    return t;
}

// ---- Activation and the selection mode

void frmNewAProd::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    modoPorDefecto();
}

void frmNewAProd::changeEvent(QEvent *evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        modoPorDefecto();
}

// Runs when the window is shown and again at each activation, so coming back from another window
// sets the option anew from FiltroSoloPPI. It runs for fertilisers too: their hidden options then
// carry the stored choice, which anotaSeleccion writes back on leaving.
void frmNewAProd::modoPorDefecto()
{
    const bool otros = m_codTipo == QLatin1String("9");
    m_opt[0]->setText(otros ? QStringLiteral("Todos los productos (Otros)")
                            : QStringLiteral("Todos los productos (") + m_tipoP->text() + QLatin1Char(')'));
    m_titCombo->setText(otros ? QStringLiteral("OTROS") : m_tipoP->text());
    // With the other two options hidden, option 0 is the only one left to query with.
    if (NoCultivoActual == 18) {
        m_opt[0]->setChecked(true);
        m_opt[1]->hide();
        m_opt[2]->hide();
    } else {
        m_opt[FiltroSoloPPI ? 2 : 1]->setChecked(true);
    }
}

// Called on each way out, by the leave button, guarda and closeEvent, so the preference is kept
// even when the line is not.
void frmNewAProd::anotaSeleccion()
{
    FiltroSoloPPI = m_opt[2]->isChecked();
    AjustesParvel::SoloPPI.Guarda(FiltroSoloPPI);
}

// ---- Clicks on boxes

void frmNewAProd::pulsaProducto(int n)
{
    // Whatever list was open belongs to another box or an earlier press, so it goes before m_caja
    // and m_tipoActual change.
    ocultaListas();
    // The second objective waits for the first: a press on an empty 10 with 9 also empty opens the
    // list of 9. TRATFP4 is exempt because its box 10 is not an objective.
    if (n == 10 && m_linea.pTipoMuest != QLatin1String("TRATFP4") && texto(9).isEmpty())
        n = 9;
    m_caja = n;
    m_tipoActual = m_diseno.Tipos[size_t(n)];
    const ListaEntrada lista = ListaDeProducto(m_tipoActual, n, m_linea.pTipoMuest, m_datoLista);
    if (lista == ListaEntrada::Registro) {
        listaRegistro();
        return;
    }
    // The substance cannot be chosen by itself; eligeProducto takes it from the register together
    // with the product.
    if (lista == ListaEntrada::AvisoMateria) {
        Mensajes::MsgBox(QStringLiteral("La Materia activa se rellena al seleccionar el producto"),
                         Mensajes::vbInformation);
        return;
    }
    // A box with no list, such as the typed ones, ends here with false, and the press has no
    // further effect.
    if (llenaLista(lista, m_datoLista, m_prod[size_t(n)]))
        muestraLista(m_prod[size_t(n)], false);
}

void frmNewAProd::pulsaFertilizante(int n)
{
    ocultaListas();
    m_caja = n;
    m_tipoActual = m_diseno.Tipos[size_t(n)];
    const ListaEntrada lista = ListaDeFertilizante(m_tipoActual, n, m_datoLista);
    if (lista == ListaEntrada::Riqueza) {
        riqueza();
        return;
    }
    if (lista == ListaEntrada::Albaran) {
        // The delivery note is chosen in a window of its own, which needs both its registration
        // and the database.
        if (Ventanas().SelDatoDeOPC.Vacia() || !BD)
            return;
        // An empty answer leaves the box as it was.
        const QString albaran = Ventanas().SelDatoDeOPC(*BD, m_codPT, QString(), m_anioC, QStringLiteral("FERTILI20"));
        if (!albaran.isEmpty())
            m_fert[size_t(n)]->setText(albaran);
        return;
    }
    if (!llenaLista(lista, m_datoLista, m_fert[size_t(n)]))
        return;
    // Starts the list on the value the box already holds.
    SeleccionaEnLista(true, m_lstOpc, texto(n), 0);
    muestraLista(m_fert[size_t(n)], false);
}

// Fills the pick list from the source chosen for the box. Returns false, with m_lstOpc untouched,
// when there is no source, no database for it or no entry.
bool frmNewAProd::llenaLista(ListaEntrada lista, int dato, QLineEdit *destino)
{
    Q_UNUSED(destino);
    ListaMemoria memoria(ListaMemoria::Caja);
    short r = 0;
    switch (lista) {
    case ListaEntrada::ValoresDato:
        if (!BD)
            return false;
        // The last argument is true only if the list of this datum is open to new values and the
        // window that adds them is registered.
        r = LlenaComboValoresCampo(*BD, QStringLiteral("Z_DATOS_OPC"), memoria, QStringLiteral("DESCDATO"),
                                   QStringLiteral("TIPOOPC"), m_linea.pTipoMuest, short(dato), true,
                                   m_diseno.ListaAbierta.at(size_t(dato)) && !Ventanas().ListasDatos.Vacia());
        break;
    case ListaEntrada::Fija:
        r = LlenaListaFija(memoria, short(m_tipoActual), true);
        break;
    case ListaEntrada::Dosis:
        for (const QString &u : UnidadesDosis())
            memoria.AddItem(u);
        r = short(memoria.ListCount());
        break;
    case ListaEntrada::Agenda:
        if (!BD)
            return false;
        // Types from 701 carry the agenda kind as their distance from 700, so 703 asks for kind 3.
        // eligeEnLista does the same subtraction.
        r = LlenaComboValoresCampo(*BD, QStringLiteral("D_AGENDA2"), memoria, QStringLiteral("CODIGO"),
                                   QStringLiteral("TIPODATO"), QString(), short(m_tipoActual - 700), true,
                                   !Ventanas().Agenda.Vacia());
        break;
    default:
        return false;
    }
    if (r <= 0 || memoria.ListCount() == 0)
        return false;
    ponEntradas(memoria);
    return true;
}

void frmNewAProd::ponEntradas(const ListaMemoria &Entradas)
{
    QStringList textos;
    for (int i = 0; i < Entradas.ListCount(); ++i)
        textos << Entradas.List(i);
    // Blocked so that filling does not fire currentRowChanged, which would query the register for
    // rows nobody has chosen.
    const QSignalBlocker bloqueo(m_lstOpc);
    m_lstOpc->clear();
    m_lstOpc->addItems(OrdenaEntradas(textos));
    m_lstOpc->setCurrentRow(-1);
    m_lstOpc->clearSelection();
}

// Returns the mode number for the register queries: 1 or 2 for the restricted selections, 0 for
// all products.
int frmNewAProd::modoSeleccion() const
{
    for (int i = 1; i < 3; ++i)
        if (m_opt[size_t(i)]->isChecked())
            return i;
    return 0;
}

void frmNewAProd::muestraLista(QLineEdit *destino, bool registro)
{
    const QPoint p = destino->mapTo(this, QPoint(0, 0));
    // Product lists all take the width of box 4, since boxes such as the unit are too narrow for
    // their entries.
    int ancho = m_modo == ModoLinea::Producto ? m_prod[4]->width() : destino->width();
    const int arriba = p.y() - (registro ? PixelesDeTwips(SubeListaRegistro) : 0);
    // At most 3600 twips high, and less when the box lies low in the window, keeping 4 pixels from
    // the bottom edge.
    const int alto = std::min(PixelesDeTwips(AltoLista), height() - arriba - 4);
    // Inside the window: a list that would pass its right edge keeps to the
    // room right of its box, so that it leaves the boxes at its left (the
    // dose beside the unit) in sight, and moves left only when its entries
    // need more.
    const int sitio = width() - 4 - p.x();
    // At 96 dpi the window is 1272 pixels wide and the unit box starts at 864, which leaves 404
    // for a list of 540. It shrinks to 404; if its entries need 500 it takes 500 and starts at
    // 768.
    if (ancho > sitio)
        ancho = std::max(sitio, std::max(destino->width(), AnchoDeEntradas(m_lstOpc, alto)));
    // With at least 8 pixels kept free, the left edge computed next cannot fall below 4.
    ancho = std::min(ancho, width() - 8);
    m_lstOpc->setGeometry(std::min(p.x(), width() - 4 - ancho), arriba, ancho, alto);
    m_lstOpc->show();
    m_lstOpc->raise();
    // The focus makes the keys reach the list, where eventFilter turns them into choosing or
    // cancelling.
    m_lstOpc->setFocus();
}

// ---- The product register

void frmNewAProd::listaRegistro()
{
    m_filtrando->clear();
    const int modo = modoSeleccion();
    // Stays empty, meaning no filter, unless the box is ticked and a substance has actually been
    // chosen.
    QString filtro;
    if (m_chkFiltra->isChecked() && m_cmbMA->currentIndex() >= 0) {
        filtro = m_cmbMA->currentText();
        m_filtrando->setText(QStringLiteral("Filtrando Productos de la M. activa: ") + filtro);
    }
    ListaMemoria memoria(ListaMemoria::Caja);
    LlenaListaProductos(BDCmn, memoria, m_codTipo, QStringLiteral("NOMBRE"), m_reglamento, short(modo), filtro);
    // The selection group is coloured only while the message is open, to point at what should be
    // changed. Its palette and autofill are put back afterwards.
    if (memoria.ListCount() == 0) {
        const QPalette antes = m_fraModo->palette();
        Colorea(m_fraModo, EtiquetaPanel(QStringLiteral("lblProducto"))->palette().color(QPalette::Window));
        Mensajes::MsgBox(QStringLiteral("No hay productos con el criterio de selección actual") + QLatin1Char('\r')
                             + QStringLiteral("Si no encuentra el producto pruebe con 'Todos los productos' "),
                         Mensajes::vbInformation);
        m_fraModo->setPalette(antes);
        m_fraModo->setAutoFillBackground(false);
        return;
    }
    // The order matters: the entries can affect the list's width, and the panel and the table of
    // uses are placed from the list's final geometry.
    ponEntradas(memoria);
    muestraLista(m_prod[3], true);
    // Box 3 starts at 240 + 3000 = 3240 twips, so the list ends at 11340 and the 7500 wide panel
    // at 18840, just inside the window's 19080.
    m_panel->move(m_lstOpc->geometry().right() + 1, m_lstOpc->y());
    m_fraUsos->move(m_fra[1]->x(), m_lstOpc->geometry().bottom() + 1);
    m_panel->show();
    m_panel->raise();
    m_filtrando->show();
    m_fraUsos->setVisible(NoCultivoActual != 18);
    m_fraUsos->raise();
    SeleccionaEnLista(true, m_lstOpc, texto(3), 0);
    // Selecting raises no signal when the product is not found and the row stays as it was, so the
    // panel is refreshed explicitly.
    actualizaPanel();
}

void frmNewAProd::llenaMaterias()
{
    const int modo = modoSeleccion();
    m_cmbMA->clear();
    LlenaListaProductos(BDCmn, ListaDe(m_cmbMA), m_codTipo, QStringLiteral("MATERIA_ACTIVA"), m_reglamento,
                        short(modo), QString());
    // A combo box selects its first entry on being filled. Without this reset, listaRegistro would
    // filter by a substance the user did not choose.
    m_cmbMA->setCurrentIndex(-1);
}

// Shows the register data of the current entry. The same call loads m_registro, which
// eligeProducto copies from, so the panel and the product that gets chosen go together.
void frmNewAProd::actualizaPanel()
{
    QListWidgetItem *item = m_lstOpc->currentItem();
    // With no current entry the name passed is empty, and the panel is redrawn from whatever comes
    // back for it.
    const PanelRegistro p = LeePanelRegistro(BDCmn, item ? item->text() : QString(), m_reglamento, EspecieParcela,
                                             m_codTipo, NoCultivoActual, m_registro);
    const auto pon = [this](const char *nombre, const QString &texto) {
        EtiquetaPanel(QString::fromLatin1(nombre))->setText(texto);
    };
    pon("lblProducto", p.Producto);
    pon("lblNoReg", p.NoReg);
    pon("lblFormulado", p.Formulado);
    pon("lblTipoOtros", p.TipoOtros);
    pon("lblNoAutorizen", p.NoAutorizen);
    pon("lblObserv", p.Observ);
    pon("lblMA", p.MA);
    pon("lblAutorizPI", p.AutorizPI);
    pon("lblRestricc", p.Restricc);
    for (int i = 0; i < 4; ++i)
        m_signo[size_t(i)]->setVisible(p.Signos[size_t(i)]);
    m_lvwUsos->clear();
    m_lvwRestr->clear();
    AnadeFilas(m_lvwUsos, p.Usos);
    AnadeFilas(m_lvwRestr, p.Restricciones);
}

// Fills the boxes from the register record instead of the list text: name, substance, richness,
// holder and registration number. A failure is logged and leaves the boxes not yet reached as they
// were.
void frmNewAProd::eligeProducto()
{
    try {
        fija(3, m_registro.ProdNombre);
        fija(4, m_registro.MAParvel);
        fija(5, m_registro.RiquezaMA);
        fija(6, m_registro.pTitular);
        // Box 15 is out of sight, yet guarda stores it with the others, and so the registration
        // number travels with the line.
        m_prod[15]->setText(m_registro.NoRegProd);
        // For this type the product type depends on the substance, so box 2 and with it the
        // heading are renewed.
        if (m_linea.pTipoMuest == QLatin1String("TRATFP3"))
            fija(2, DescTipoProdMA(m_registro.MAParvel));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

// ---- Choosing from the list

void frmNewAProd::eligeEnLista()
{
    // The chosen entry has three possible meanings: blank the datum, add a new value to the list,
    // or use the text itself.
    const QList<QListWidgetItem *> elegidos = m_lstOpc->selectedItems();
    const QString valor = elegidos.isEmpty() ? QString() : elegidos.first()->text();
    const long tipo = m_tipoActual;
    const int n = m_caja;
    ocultaListas();
    if (n <= 0)
        return;
    const QString inicio = valor.left(8);
    if (inicio == EntradaBorrarDato) {
        // The blank is trimmed by texto, so the datum is stored empty.
        caja(n)->setText(QStringLiteral(" "));
    } else if (inicio == EntradaAnadirDato) {
        // The agenda types have their own window, which takes the kind as the distance from 700.
        // Other lists are extended through anadeValorLista.
        if (tipo >= 701 && tipo <= 749) {
            if (BD)
                Ventanas().Agenda(*BD, QString(), short(tipo - 700), true, QString());
        } else {
            anadeValorLista();
        }
        // Adding a value chooses nothing, so the box keeps its text.
        return;
    } else {
        fija(n, valor);
        // The type is tested as well as the box, because only a list of type 1000 or more comes
        // with a loaded m_registro.
        if (m_modo == ModoLinea::Producto && n == 3 && tipo >= 1000) {
            eligeProducto();
        } else if (m_modo == ModoLinea::Fertilizante && n == 3 && BD) {
            // Choosing a fertiliser brings along nine data of its previous use. Without a result
            // of 1 only the name changes.
            clProducto anterior;
            if (anterior.RellenaDeLastFertili(*BD, valor) == 1)
                for (int d : {4, 6, 7, 8, 9, 14, 15, 16, 17})
                    m_fert[size_t(d)]->setText(anterior.DatoF(d));
        }
    }
    m_dummy->setFocus();
}

void frmNewAProd::anadeValorLista()
{
    if (!BD || Ventanas().ListasDatos.Vacia())
        return;
    // Both keys must be accepted. The second is not asked for when the first is refused.
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada)
        || !CompruebaClaveUsuario(ClaveListasAct, QStringLiteral("Clave2"), ClaveListasDada))
        return;
    const int n = m_caja;
    Tolera([&] {
        // Without a catalogue the window opens with an empty type description.
        const QString tipo = CatalogoOPC ? CatalogoOPC->Desc1DCod(m_linea.pTipoMuest) : QString();
        Ventanas().ListasDatos(*BD, 2, tipo,
                               LeeCampoXOPC(m_linea.pTipoMuest, QStringLiteral("CODDATO"), short(n),
                                            QStringLiteral("DESCDATO")));
    });
    // Pressing the same box again reads its list anew, so a value just added is there to be
    // chosen.
    Tolera([&] {
        if (m_modo == ModoLinea::Producto)
            pulsaProducto(n);
        else
            pulsaFertilizante(n);
    });
}

void frmNewAProd::riqueza()
{
    if (Ventanas().Fertiliz.Vacia())
        return;
    // The boxes' texts without their leading blank, so that the dialog
    // recognises the unit and the numbers.
    std::array<QString, 21> datos;
    for (int n = 1; n <= DatosFertilizante; ++n)
        datos[size_t(n)] = texto(n);
    QString riego;
    // The dialog works on the copy in datos, so any result other than 1 leaves the boxes
    // unchanged.
    if (Ventanas().Fertiliz(datos, riego) != 1)
        return;
    for (int n = 1; n <= DatosFertilizante; ++n)
        fija(n, datos[size_t(n)]);
}

// The list, its panel, the filter notice and the table of uses are hidden together. Calling it
// with nothing open does no harm, and the press handlers do so each time.
void frmNewAProd::ocultaListas()
{
    Tolera([&] {
        m_lstOpc->hide();
        m_panel->hide();
        m_filtrando->hide();
        m_fraUsos->hide();
    });
}

// ---- Saving and closing

bool frmNewAProd::guarda()
{
    m_dummy->setFocus();
    // One snapshot serves both the check and the storing, so what is stored is what was checked.
    const std::array<QString, 21> t = textos();
    switch (CompruebaLinea(m_modo, t)) {
    case ComprobacionLinea::FaltaProducto:
        Mensajes::MsgBox(m_modo == ModoLinea::Producto
                             ? QStringLiteral("Es necesario indicar el Producto comercial ")
                             : QStringLiteral("Es necesario indicar el Producto comercial o Composición-Riqueza"),
                         Mensajes::vbInformation);
        return false;
    case ComprobacionLinea::PreguntaObjeto:
        // Yes goes back to the window to enter the objective; any other answer goes on and saves
        // without it.
        if (Mensajes::MsgBox(QStringLiteral("No ha indicado una ") + m_eti9->text()
                                 + QStringLiteral(". ¿desea introducir el dato ahora?"),
                             Mensajes::vbQuestion | Mensajes::vbYesNo)
            == Mensajes::vbYes)
            return false;
        break;
    case ComprobacionLinea::Aceptada:
        break;
    }
    if (m_modo == ModoLinea::Producto) {
        // Starts at 2, so datum 1 of a product keeps the value it came with. Hidden boxes are
        // stored like the visible ones.
        for (int n = 2; n <= DatosProducto; ++n)
            m_linea.SetDatoP(n, t[size_t(n)]);
    } else {
        for (int n = 1; n <= DatosFertilizante; ++n)
            m_linea.SetDatoF(n, t[size_t(n)]);
    }
    // Set before processEvents, because a close request handled there would find -1 and ask
    // whether to save.
    m_estado = 1;
    QApplication::processEvents();
    anotaSeleccion();
    done(1);
    return true;
}

// QDialog::reject would hide the window without a close event, and so without the question about
// saving.
void frmNewAProd::reject()
{
    // Esc outside the pick list leaves as the close box does.
    close();
}

// Does not call the base version: QDialog::closeEvent calls reject, which here leads back to
// close.
void frmNewAProd::closeEvent(QCloseEvent *evento)
{
    // The state goes to 0 before asking, so the question is put once. A further close leaves
    // without it, also when guarda has turned the line down.
    if (m_estado == -1) {
        m_estado = 0;
        if (Mensajes::MsgBox(QStringLiteral("¿Guardar cambios en producto?"), Mensajes::vbQuestion | Mensajes::vbYesNo)
            == Mensajes::vbYes) {
            // guarda closes the window itself through done. If it refuses for a missing product,
            // the ignored event keeps the window open.
            evento->ignore();
            guarda();
            return;
        }
    }
    anotaSeleccion();
    evento->accept();
    done(m_estado == 1 ? 1 : 0);
}

// ---- Events

void frmNewAProd::mousePressEvent(QMouseEvent *evento)
{
    ocultaListas();
    QDialog::mousePressEvent(evento);
}

// Movement over the bare window counts as having left the list. It depends on the mouse tracking
// switched on in construye.
void frmNewAProd::mouseMoveEvent(QMouseEvent *evento)
{
    if (m_lstOpc->isVisible())
        ocultaListas();
    QDialog::mouseMoveEvent(evento);
}

// Receives the events of the boxes, frames, links and list, none of which has a handler of its own
// here for presses and keys. Returning false lets the widget still process the event.
bool frmNewAProd::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (objeto == m_lstOpc && tipo == QEvent::KeyPress)
        return TeclaDeListaEleccion(evento, [this] { eligeEnLista(); }, [this] { ocultaListas(); });
    if (tipo == QEvent::MouseButtonPress) {
        if (objeto == m_fra[1] || objeto == m_fra[2]) {
            ocultaListas();
            return false;
        }
        if (objeto == m_linkRegistro) {
            // Uses the number shown in the panel, which belongs to the current entry of the list
            // and not to the product already in the boxes.
            AbreDocumentoProducto(EtiquetaPanel(QStringLiteral("lblNoReg"))->text());
            return true;
        }
        static const char *paginas[] = {nullptr, "MateriasPIFitosanitarios", "MateriasPIHerbicidas",
                                        "AutorizacionesProvisionalesPI"};
        for (int i = 1; i <= 3; ++i)
            if (objeto == m_linkVORN[size_t(i)]) {
                AbrePaginaWeb(QString::fromLatin1(paginas[i]));
                return true;
            }
        // The press also goes on to the box, so one that is typed in still gets its text cursor.
        for (int n = 1; n <= DatosProducto; ++n)
            if (objeto == m_prod[size_t(n)] && m_modo == ModoLinea::Producto) {
                pulsaProducto(n);
                return false;
            }
        for (int n = 1; n <= DatosFertilizante; ++n)
            if (objeto == m_fert[size_t(n)] && m_modo == ModoLinea::Fertilizante) {
                pulsaFertilizante(n);
                return false;
            }
    }
    if (tipo == QEvent::KeyPress && m_modo == ModoLinea::Fertilizante) {
        // Numbers take eight characters at most; Backspace always passes.
        auto *e = qobject_cast<QLineEdit *>(objeto);
        // The position in m_fert is the datum number. A box that is not there gives the array's
        // size, and an object that is not a box gives -1; both fail the range test.
        const int n = e ? int(std::find(m_fert.begin(), m_fert.end(), e) - m_fert.begin()) : -1;
        if (n >= 1 && n <= DatosFertilizante) {
            const long k = m_diseno.Tipos[size_t(n)];
            const auto *tecla = static_cast<QKeyEvent *>(evento);
            // Only printable keys are swallowed at the limit, so the arrows, Tab and Delete keep
            // working in a full box.
            if ((k == 2 || k == 3) && e->text().size() >= 8 && tecla->key() != Qt::Key_Backspace
                && !tecla->text().isEmpty() && tecla->text().at(0).isPrint())
                return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
