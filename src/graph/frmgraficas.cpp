/*
 * Shows the seasonal graph of a parcel and lets the user choose what to plot on it: samplings,
 * operations, climate or decision sets. The lists at the top form a chain (province, municipality,
 * campaign, parcel, sampling, datum) whose handlers write the choice into m_sel, and representar
 * turns that choice into curves or series kept in m_g. Drawing goes to m_imagen, which shows on
 * screen only once it is handed to the panel with FijaImagen. User commands run inside comando,
 * which turns exceptions into message boxes. Mostrar loads the lists, runs the window modally and
 * hands the final selection back to the caller.
 */
#include "frmgraficas.h"

#include "core/apariencia.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/clima.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/impresion.h"
#include "core/lienzo.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/pictogramas.h"
#include "core/valortabla.h"
#include "graph/captura.h"
#include "graph/dibujacurva.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/datosparcela.h"
#include "model/llenalistas.h"
#include "model/llenalugares.h"
#include "model/llenaparcelas.h"
#include "model/parcelas.h"
#include "model/registrosdia.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Rows of the month names and the footer below the plot.
constexpr int kBandaMeses = 40;
// Height of one entry of the curve legend panel (three in view).
constexpr int kAltoEntrada = 14;
// Private format for dragging the legend box, so that drags of other kinds are not accepted. The
// data is the grab point inside the box as text, for example "12,5".
const char *const kMimeLeyenda = "application/x-parvel-leyenda";

// Tells whether typed letters belong to an editor. With no focus widget the pointer is null, the
// casts give null and the answer is false.
bool EsCajaDeTexto(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
           || qobject_cast<QPlainTextEdit *>(w);
}

} // namespace

// The graph area: shows the drawn graph, toggles the view mode on a click,
// names the operation icons in tooltips and takes the legend box dropped on
// it.
class PanelGrafica : public QWidget
{
public:
    explicit PanelGrafica(QWidget *padre) : QWidget(padre)
    {
        // Without this Qt delivers no drag events to the widget and the legend box could not be
        // dropped.
        setAcceptDrops(true);
        setObjectName(QStringLiteral("pctGraf"));
        setMinimumSize(200, 120);
    }
    // Qt images are copied on write, so later painting on the form's own image does not reach this
    // copy. After each drawing the form has to call this again for the result to be seen.
    void FijaImagen(const QImage &imagen)
    {
        m_imagen = imagen;
        update();
    }
    const QImage &Imagen() const { return m_imagen; }

    // The form fills these hooks after creating the panel, which knows nothing of the form. Points
    // are in panel coordinates; AlSoltar receives the drop point and then the grab point inside
    // the legend box.
    std::function<void(const QPoint &)> AlPulsar;
    std::function<void()> AlRedimensionar;
    std::function<QString(const QPoint &)> TextoEn;
    std::function<void(const QPoint &, const QPoint &)> AlSoltar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The image is painted unscaled from the corner, so a panel larger than its image shows
        // the window colour in the rest. A null image leaves just this background.
        p.fillRect(rect(), palette().window());
        p.drawImage(0, 0, m_imagen);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // The hook may still be empty when a resize arrives, and calling an empty std::function
        // throws.
        if (AlRedimensionar)
            AlRedimensionar();
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && AlPulsar)
            AlPulsar(e->position().toPoint());
    }
    // Qt reports the second of two quick clicks as a double click instead of a press. Passing it
    // on makes both count, so the view mode switches twice.
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }
    bool event(QEvent *e) override
    {
        // Tooltips are asked for by position because the icons are part of the picture, not
        // widgets. An empty text hides a tip still showing from an earlier icon.
        if (e->type() == QEvent::ToolTip && TextoEn) {
            auto *h = static_cast<QHelpEvent *>(e);
            const QString texto = TextoEn(h->pos());
            if (texto.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(h->globalPos(), texto, this);
            return true;
        }
        return QWidget::event(e);
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        // A drag not accepted here brings no further move or drop events.
        if (e->mimeData()->hasFormat(QString::fromLatin1(kMimeLeyenda)))
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (e->mimeData()->hasFormat(QString::fromLatin1(kMimeLeyenda)))
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent *e) override
    {
        const QByteArray datos = e->mimeData()->data(QString::fromLatin1(kMimeLeyenda));
        const QList<QByteArray> partes = datos.split(',');
        // Anything but two comma-separated parts is ignored and the drop stays unaccepted. With
        // "12,5" the hook gets the grab point (12, 5).
        if (partes.size() != 2 || !AlSoltar)
            return;
        AlSoltar(e->position().toPoint(), QPoint(partes[0].toInt(), partes[1].toInt()));
        e->acceptProposedAction();
    }

private:
    QImage m_imagen;
};

frmGraficas::frmGraficas(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGraficas"));
    setWindowTitle(QStringLiteral(" Parvel: Gestion Gráfica"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The widgets come before the application filter because eventFilter compares the objects it
    // receives with them.
    construye();
    // Installed on the application, not on the dialog, so that keys are seen whichever child
    // control has the focus.
    qApp->installEventFilter(this);
}

frmGraficas::~frmGraficas()
{
    // Removed while the object is still whole, so events raised as the children are destroyed do
    // not enter eventFilter.
    qApp->removeEventFilter(this);
}

const QImage &frmGraficas::ImagenGrafica() const
{
    // The reference is to the panel's own image, so it follows later drawings and is valid only as
    // long as the panel exists.
    return m_pctGraf->Imagen();
}

QWidget *frmGraficas::areaGrafica() const
{
    return m_pctGraf;
}

QAction *frmGraficas::accion(const QString &nombre) const
{
    // Searches all descendants, so it finds menu and toolbar actions alike by object name, and
    // gives null for an unknown name. Callers use the result directly: a name changed in
    // construyeMenus has to be changed in them too.
    return findChild<QAction *>(nombre);
}

// ---- Construction

void frmGraficas::construye()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(3, 0, 3, 3);
    raiz->setSpacing(3);
    // The menus come first because this call also creates the toolbar placed two lines below, and
    // findChild needs the menu bar to exist.
    construyeMenus();
    raiz->setMenuBar(findChild<QMenuBar *>());
    raiz->addWidget(m_tlbOpc);
    construyePanel();
    raiz->addWidget(m_fraParcela);

    m_pctTitulo = new QLabel(this);
    m_pctTitulo->setObjectName(QStringLiteral("pctTitulo"));
    m_pctTitulo->setFixedHeight(62);
    m_pctTitulo->setMinimumWidth(200);
    raiz->addWidget(m_pctTitulo);

    m_pctGraf = new PanelGrafica(this);
    m_pctGraf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The stretch gives the graph the height left over by the other rows, so hiding the selectors
    // or the legend panel enlarges it and triggers a redraw.
    raiz->addWidget(m_pctGraf, 1);
    m_pctGraf->AlPulsar = [this](const QPoint &p) {
        comando([this, p] {
            // Icons are numbered from 1. A click on one opens its editor if that window is
            // available; otherwise the click falls through and switches the view mode like one on
            // the bare graph.
            for (int i = 1; i <= m_g.NumIconos; ++i)
                if (m_g.Iconos[size_t(i)].Rect.contains(p) && !Ventanas().IconoOperacion.Vacia())
                    return editaIcono(i);
            cambiaModoPantalla(!m_fraParcela->isVisible(), false);
        });
    };
    // Wrapped in comando because the redraw reads the database and may throw inside a Qt event
    // handler.
    m_pctGraf->AlRedimensionar = [this] { comando([this] { alRedimensionar(); }); };
    m_pctGraf->TextoEn = [this](const QPoint &p) {
        for (int i = 1; i <= m_g.NumIconos; ++i)
            if (m_g.Iconos[size_t(i)].Rect.contains(p))
                return m_g.Iconos[size_t(i)].TextoIcono;
        return QString();
    };
    m_pctGraf->AlSoltar = [this](const QPoint &p, const QPoint &agarre) { sueltaLeyenda(p, agarre); };

    // A child of the graph panel, so its position is in the same coordinates as the drop point and
    // the icon rectangles.
    m_pctLeyenda2 = new QLabel(m_pctGraf);
    m_pctLeyenda2->setObjectName(QStringLiteral("pctLeyenda2"));
    m_pctLeyenda2->setToolTip(QStringLiteral("Hacer clic y arrastrar para desplazar leyenda"));
    m_pctLeyenda2->setCursor(Qt::OpenHandCursor);
    m_pctLeyenda2->move(40, 10);
    m_pctLeyenda2->hide();
    m_pctLeyenda2->installEventFilter(this);

    construyeLeyenda();
    raiz->addWidget(m_pctLeyenda);
    construyePaneles();
    resize(1024, 720);
}

void frmGraficas::construyeMenus()
{
    auto *barra = new QMenuBar(this);
    // One row per menu entry. A null name stands for a separator, and a row with no handler gives
    // a disabled entry.
    struct Entrada {
        const char *nombre, *texto, *atajo;
        bool activa;
        void (frmGraficas::*orden)();
    };
    auto llena = [this](QMenu *m, std::initializer_list<Entrada> entradas) {
        for (const Entrada &e : entradas) {
            if (!e.nombre) {
                m->addSeparator();
                continue;
            }
            QAction *a = m->addAction(QString::fromUtf8(e.texto));
            a->setObjectName(QString::fromUtf8(e.nombre));
            if (e.atajo)
                a->setShortcut(QKeySequence(QString::fromUtf8(e.atajo)));
            // Availability of the external windows is evaluated as the tables are built, so those
            // windows have to be registered before this form is constructed.
            a->setEnabled(e.activa && e.orden);
            if (e.orden) {
                // The member pointer is copied because the entry belongs to a temporary list that
                // is gone by the time the action fires.
                auto orden = e.orden;
                connect(a, &QAction::triggered, this, [this, orden] { comando([this, orden] { (this->*orden)(); }); });
            }
        }
    };
    auto *archivo = barra->addMenu(QStringLiteral("&Archivo"));
    archivo->setObjectName(QStringLiteral("mnuArchivo"));
    llena(archivo, {{"mnuLoad", "&Abrir gráfica", "Ctrl+A", true, &frmGraficas::abrirGrafica},
                    {"mnuSave", "&Guardar gráfica", "Ctrl+G", true, &frmGraficas::guardarGrafica},
                    {nullptr, nullptr, nullptr, false, nullptr},
                    {"mnuBMP", "Guardar como &BMP", "Ctrl+S", true, &frmGraficas::guardaImagen},
                    {"mnuGrafCopy", "&Copiar en portapapeles", nullptr, true, &frmGraficas::copiaImagen},
                    {nullptr, nullptr, nullptr, false, nullptr},
                    {"mnuImprimir", "&Imprimir gráfica", "Ctrl+I", !Ventanas().PresentacionImpresion.Vacia(),
                     &frmGraficas::imprimir},
                    {nullptr, nullptr, nullptr, false, nullptr}});
    QAction *salir = archivo->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("mnuSalir"));
    // Leaves through reject, which ends in done, where the parcel and the folder are saved.
    connect(salir, &QAction::triggered, this, [this] { reject(); });

    auto *ver = barra->addMenu(QStringLiteral("&Ver"));
    ver->setObjectName(QStringLiteral("mnuVer"));
    llena(ver, {{"mnuToolbar", "Barra &Herramientas", nullptr, true, &frmGraficas::toolbar},
                {"mnuLeyenda", "&Leyenda curvas", nullptr, true, &frmGraficas::leyendaCurvas}});
    accion(QStringLiteral("mnuToolbar"))->setCheckable(true);
    accion(QStringLiteral("mnuToolbar"))->setChecked(true);
    // Left unticked to match the legend panel, which construyeLeyenda hides.
    accion(QStringLiteral("mnuLeyenda"))->setCheckable(true);

    auto *pantalla = barra->addMenu(QStringLiteral("&Pantalla"));
    pantalla->setObjectName(QStringLiteral("mnuPantalla"));
    QAction *repr = pantalla->addAction(QStringLiteral("Modo &representar"));
    repr->setObjectName(QStringLiteral("mnuModoTrabaja"));
    repr->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    repr->setCheckable(true);
    repr->setChecked(true);
    // A checkable action flips its own tick before this runs. cambiaModoPantalla then sets the
    // ticks of both modes, so choosing the mode already in force leaves it ticked.
    connect(repr, &QAction::triggered, this, [this] { comando([this] { cambiaModoPantalla(true, false); }); });
    QAction *prev = pantalla->addAction(QStringLiteral("Modo &vista previa"));
    prev->setObjectName(QStringLiteral("mnuModoPrev"));
    prev->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    prev->setCheckable(true);
    connect(prev, &QAction::triggered, this, [this] { comando([this] { cambiaModoPantalla(false, false); }); });
    pantalla->addSeparator();
    llena(pantalla, {{"mnuMeses", "Selección &meses", "Ctrl+M", !Ventanas().Meses.Vacia(), &frmGraficas::meses},
                     {nullptr, nullptr, nullptr, false, nullptr},
                     {"mnuBorrar", "&Borrar gráficas", "Ctrl+B", true, &frmGraficas::preguntaBorrar},
                     {"mnuLeyOpc", "Borrar &operaciones", "Ctrl+O", true, &frmGraficas::borraOperaciones}});

    auto *herr = barra->addMenu(QStringLiteral("&Herramientas"));
    herr->setObjectName(QStringLiteral("mnuHerramientas"));
    llena(herr, {{"mnuCabecera", "Diseño &Cabecera", "Ctrl+C", !Ventanas().EdicionCabecera.Vacia(),
                  &frmGraficas::disenoCabecera},
                 {"mnuRotulaEsc", "Rotulado &Escalas", "Ctrl+E", true, &frmGraficas::rotulaEscalas},
                 {nullptr, nullptr, nullptr, false, nullptr},
                 {"mnuCambioEscGrupo", "Cambiar escala de grupo", nullptr, true, &frmGraficas::cambioEscalaGrupo},
                 {nullptr, nullptr, nullptr, false, nullptr},
                 {"mnuPrefs", "Opcio&nes", nullptr, !Ventanas().PreferenciasGrafica.Vacia(), &frmGraficas::opciones}});
    QAction *ayuda = barra->addAction(QStringLiteral("Ay&uda"));
    ayuda->setObjectName(QStringLiteral("mnuAyuda"));
    connect(ayuda, &QAction::triggered, this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 6100); });

    m_tlbOpc = new QToolBar(this);
    m_tlbOpc->setObjectName(QStringLiteral("tlbOpc"));
    m_tlbOpc->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_tlbOpc->setIconSize(QSize(24, 24));
    // The menu field names the menu action that the button fires, so both share one handler. Null
    // means the button is connected by hand further down.
    struct Boton {
        const char *clave, *texto, *consejo, *menu;
        BotonBarra dibujo;
    };
    const Boton botones[] = {
        {"LoadG", "Abrir", "Abrir Gráfica", "mnuLoad", BotonBarra::Abrir},
        {"SaveG", "Guardar", "Guardar Gráfica", "mnuSave", BotonBarra::Guardar},
        {"Imprimir", "Imprimir", "Imprimir Gráfica", "mnuImprimir", BotonBarra::Imprimir},
        {"ModoRepr", "Representar", "Modo Representación", "mnuModoTrabaja", BotonBarra::Representar},
        {"ModoPrev", "Vista previa", "Modo Vista Previa", "mnuModoPrev", BotonBarra::VistaPrevia},
        {"Leyenda", "Leyenda", "Ver / Ocultar Leyenda", "mnuLeyenda", BotonBarra::Leyenda},
        {"Cabecera", "Cabecera", "Diseño Cabecera", "mnuCabecera", BotonBarra::Cabecera},
        {"Meses", "Meses", "Selección Meses", "mnuMeses", BotonBarra::Meses},
        {"Borrar", "Borrar", "Borrar Gráficas", "mnuBorrar", BotonBarra::Borrar},
        {"Prefs", "Opciones", "Opciones para Gráficas", "mnuPrefs", BotonBarra::Opciones},
        {"SoloMarcadas", "Marcadas",
         "Mostrar sólo parcelas seleccionadas en 'Buscar Parcela' o 'Parcela Media'", nullptr, BotonBarra::Marcadas},
        {"Salir", "Salir", "Salir de Gráficas", "mnuSalir", BotonBarra::Salir},
    };
    for (const Boton &b : botones) {
        QAction *a = m_tlbOpc->addAction(QIcon(QPixmap::fromImage(ImagenBotonBarra(b.dibujo))),
                                         QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromUtf8(b.clave));
        a->setToolTip(QString::fromUtf8(b.consejo));
        if (b.menu) {
            QAction *m = accion(QString::fromUtf8(b.menu));
            // The enabled state is copied once, as the button is built; enabling the menu entry
            // later does not change the button.
            a->setEnabled(m->isEnabled());
            connect(a, &QAction::triggered, m, &QAction::trigger);
        }
    }
    for (const char *c : {"ModoRepr", "ModoPrev", "Leyenda", "SoloMarcadas"})
        accion(QString::fromUtf8(c))->setCheckable(true);
    // A pressed mode button stays pressed: only its mode's command raises it.
    for (const char *c : {"ModoRepr", "ModoPrev", "Leyenda"}) {
        QAction *a = accion(QString::fromUtf8(c));
        // Removes the direct connection made in the loop above; otherwise one press would run the
        // command twice.
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        const QString menu = QString::fromUtf8(c == QByteArray("ModoRepr")   ? "mnuModoTrabaja"
                                               : c == QByteArray("ModoPrev") ? "mnuModoPrev"
                                                                             : "mnuLeyenda");
        connect(a, &QAction::triggered, this, [this, menu] { accion(menu)->trigger(); });
    }
    accion(QStringLiteral("ModoRepr"))->setChecked(true);
    // This button has no menu entry, so it needs its own connection. Its tick has already changed
    // when soloMarcadas reads it.
    connect(accion(QStringLiteral("SoloMarcadas")), &QAction::triggered, this,
            [this] { comando([this] { soloMarcadas(); }); });
}

void frmGraficas::construyePanel()
{
    m_fraParcela = new QFrame(this);
    m_fraParcela->setObjectName(QStringLiteral("fraParcela"));
    m_fraParcela->setFrameShape(QFrame::StyledPanel);
    auto *rejilla = new QGridLayout(m_fraParcela);
    rejilla->setContentsMargins(6, 4, 6, 4);
    auto combo = [this](const char *nombre, int letras) {
        auto *c = new QComboBox(m_fraParcela);
        c->setObjectName(QString::fromUtf8(nombre));
        // The width depends on the number of letters given and not on the items, so filling a list
        // with long names does not widen the panel.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(letras);
        c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return c;
    };
    m_cmbProvincias = combo("cmbProvincias", 10);
    m_cmbTerminos = combo("cmbTerminos", 12);
    m_cmbAnios = combo("cmbAños", 7);
    m_cmbParcelas = combo("cmbParcelas", 24);
    m_cmbCiclo = combo("cmbCiclo", 7);
    m_cmbCiclo->setToolTip(QStringLiteral("Seleccionar ciclo"));
    // The position in the list is also the cycle number, with 0 for all of them; ciclo and carga
    // rely on that equality.
    for (int i = 0; i <= 3; ++i)
        m_cmbCiclo->addItem(i == 0 ? QStringLiteral(" Todos") : QStringLiteral("Ciclo %1").arg(i), i);
    m_lblAnios = new QLabel(Globales::EtiqCampaniaCorta, m_fraParcela);
    m_lblAnios->setObjectName(QStringLiteral("lblAños"));
    auto etiqueta = [this](const QString &t) { return new QLabel(t, m_fraParcela); };
    rejilla->addWidget(etiqueta(QStringLiteral("Provincia: ")), 0, 0);
    rejilla->addWidget(m_cmbProvincias, 0, 1);
    rejilla->addWidget(etiqueta(QStringLiteral("Municipio: ")), 0, 2);
    rejilla->addWidget(m_cmbTerminos, 0, 3);
    rejilla->addWidget(m_lblAnios, 0, 4);
    rejilla->addWidget(m_cmbAnios, 0, 5);
    rejilla->addWidget(etiqueta(QStringLiteral("Parcela Agrícola: ")), 1, 0);
    rejilla->addWidget(m_cmbParcelas, 1, 1, 1, 3);
    m_chkMarcaParcela = new QCheckBox(QStringLiteral("Marca Parcela"), m_fraParcela);
    m_chkMarcaParcela->setObjectName(QStringLiteral("chkMarcaParcela"));
    m_chkMarcaParcela->setEnabled(false);
    auto *marcaCiclo = new QHBoxLayout;
    marcaCiclo->addWidget(m_chkMarcaParcela);
    marcaCiclo->addWidget(m_cmbCiclo, 1);
    rejilla->addLayout(marcaCiclo, 1, 4, 1, 2);
    // Cycles apply only to this crop; for others the list stays hidden.
    m_cmbCiclo->setVisible(Globales::CultivoAct == QLatin1String("Horticolas"));
    rejilla->setColumnStretch(1, 2);
    rejilla->setColumnStretch(3, 3);
    rejilla->setColumnStretch(5, 1);
    const int col = 6;

    auto *fila = new QHBoxLayout;
    m_cmbTipoDatos = combo("cmbTipoDatos", 12);
    m_cmbTipoDatos->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The number stored with each entry goes to TipoDatos. It names the frame in m_fraSelTipo and
    // picks the branch in representar, and it differs from the position: the second entry, at
    // index 1, carries 5.
    const std::pair<const char *, int> tipos[] = {
        {"MUESTREOS", 3}, {"TOMA DECISIONES", 5}, {"OPERACIONES", 2}, {"CLIMÁTICOS", 4}};
    for (const auto &[t, n] : tipos)
        m_cmbTipoDatos->addItem(QString::fromUtf8(t), n);
    // Decision sets are offered once the crop's are read (carga).
    if (auto *modelo = qobject_cast<QStandardItemModel *>(m_cmbTipoDatos->model()))
        modelo->item(1)->setEnabled(false);
    fila->addWidget(m_cmbTipoDatos);
    const std::pair<const char *, const char *> opciones[] = {
        {"M", "Datos muestreos"}, {"D", "Toma de decisiones"}, {"O", "Operaciones"}, {"C", "Datos clima"}};
    // The radio buttons follow the order of the list, shifted by one: button i stands for entry i
    // - 1.
    for (int i = 1; i <= 4; ++i) {
        auto *o = new QRadioButton(QString::fromUtf8(opciones[i - 1].first), m_fraParcela);
        o->setObjectName(QStringLiteral("optTipo%1").arg(i));
        o->setToolTip(QString::fromUtf8(opciones[i - 1].second));
        m_optTipo[size_t(i)] = o;
        fila->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { comando([this, i] { optTipo(i); }); });
    }
    // Button 2 matches the disabled decisions entry at index 1, and carga enables the two
    // together.
    m_optTipo[2]->setEnabled(false);
    fila->addStretch(1);

    auto *marcos = new QHBoxLayout;
    auto marco = [this, marcos](int n, const char *titulo) {
        auto *g = new QGroupBox(QString::fromUtf8(titulo), m_fraParcela);
        g->setObjectName(QStringLiteral("fraSelTipo%1").arg(n));
        auto *l = new QHBoxLayout(g);
        l->setContentsMargins(6, 2, 6, 2);
        // Filed under its type number so that tipoDatos can swap frames by index. All four start
        // hidden and only the current one is shown.
        m_fraSelTipo[size_t(n)] = g;
        g->hide();
        marcos->addWidget(g, 1);
        return l;
    };
    auto *opc = marco(2, "Operaciones de Cultivo:");
    m_cmbOpc = combo("cmbOpc", 24);
    opc->addWidget(m_cmbOpc);
    auto *mue = marco(3, "");
    m_cmbMuestreos = combo("cmbMuestreos", 12);
    m_cmbDatos = combo("cmbDatos", 24);
    mue->addWidget(new QLabel(QStringLiteral("Muestreos:")));
    mue->addWidget(m_cmbMuestreos, 1);
    mue->addWidget(new QLabel(QStringLiteral("Datos:")));
    mue->addWidget(m_cmbDatos, 3);
    auto *cli = marco(4, "");
    m_lblEstac = new QLabel(QStringLiteral("Estaciones:"));
    m_lblEstac->setObjectName(QStringLiteral("lblEstac"));
    m_cmbEstac = combo("cmbEstac", 12);
    m_cmbAnioEstac = combo("cmbAñoEstac", 7);
    m_cmbDClima = combo("cmbDClima", 16);
    cli->addWidget(m_lblEstac);
    cli->addWidget(m_cmbEstac, 2);
    cli->addWidget(new QLabel(QStringLiteral("Campaña:")));
    cli->addWidget(m_cmbAnioEstac, 1);
    cli->addWidget(new QLabel(QStringLiteral("Datos Clima:")));
    cli->addWidget(m_cmbDClima, 3);
    auto *dec = marco(5, "Toma de decisiones:");
    m_cmbDecisiones = combo("cmbDecisiones", 24);
    dec->addWidget(m_cmbDecisiones);

    m_cmdRepresentar = new QPushButton(QStringLiteral("&Representar"), m_fraParcela);
    m_cmdRepresentar->setObjectName(QStringLiteral("cmdRepresentar"));
    // Push buttons in a QDialog are auto-default, so without this Enter in another control could
    // press it.
    m_cmdRepresentar->setAutoDefault(false);
    fila->addWidget(m_cmdRepresentar);
    rejilla->addLayout(fila, 2, 0, 1, col);
    rejilla->addLayout(marcos, 3, 0, 1, col);
    auto *pista = new QLabel(QStringLiteral("clic sobre la gráfica para ocultar/mostrar esta pestaña"), m_fraParcela);
    pista->setStyleSheet(QStringLiteral("color: #555555"));
    rejilla->addWidget(pista, 4, 0, 1, col);

    auto conecta = [this](QComboBox *c, void (frmGraficas::*m)()) {
        // The activated signal comes only from the user's own choice, not from setCurrentIndex.
        // Code that selects an entry therefore has to call the handler itself, as eligeEnLista
        // does.
        connect(c, &QComboBox::activated, this, [this, m] { comando([this, m] { (this->*m)(); }); });
    };
    conecta(m_cmbTipoDatos, &frmGraficas::tipoDatos);
    conecta(m_cmbProvincias, &frmGraficas::provincia);
    conecta(m_cmbTerminos, &frmGraficas::termino);
    conecta(m_cmbAnios, &frmGraficas::campania);
    conecta(m_cmbParcelas, &frmGraficas::parcela);
    conecta(m_cmbMuestreos, &frmGraficas::muestreo);
    conecta(m_cmbDatos, &frmGraficas::dato);
    conecta(m_cmbEstac, &frmGraficas::estacion);
    conecta(m_cmbAnioEstac, &frmGraficas::anioEstacion);
    conecta(m_cmbCiclo, &frmGraficas::ciclo);
    connect(m_cmdRepresentar, &QPushButton::clicked, this, [this] { comando([this] { representar(); }); });
    connect(m_chkMarcaParcela, &QCheckBox::clicked, this, [this] { comando([this] { marcaParcela(); }); });
}

void frmGraficas::construyeLeyenda()
{
    m_pctLeyenda = new QFrame(this);
    m_pctLeyenda->setObjectName(QStringLiteral("pctLeyenda"));
    m_pctLeyenda->setFrameShape(QFrame::StyledPanel);
    auto *fila = new QHBoxLayout(m_pctLeyenda);
    fila->setContentsMargins(2, 2, 2, 2);
    // A window three entries high (3 x 14 = 42 pixels) onto the taller strip m_pct1. It has no
    // layout, because desplazaLeyenda moves the strip by hand.
    auto *visor = new QWidget(m_pctLeyenda);
    visor->setFixedHeight(3 * kAltoEntrada);
    visor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pct1 = new QWidget(visor);
    m_pct1->setObjectName(QStringLiteral("pct1"));
    fila->addWidget(visor, 1);
    m_vsc1 = new QScrollBar(Qt::Vertical, m_pctLeyenda);
    m_vsc1->setObjectName(QStringLiteral("vsc1"));
    m_vsc1->setRange(0, 0);
    m_vsc1->setFixedHeight(3 * kAltoEntrada);
    fila->addWidget(m_vsc1);
    connect(m_vsc1, &QScrollBar::valueChanged, this, &frmGraficas::desplazaLeyenda);
    auto boton = [this, fila](const char *nombre, const char *texto, const char *consejo) {
        auto *b = new QPushButton(QString::fromUtf8(texto), m_pctLeyenda);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setToolTip(QString::fromUtf8(consejo));
        b->setAutoDefault(false);
        b->setFixedWidth(44);
        fila->addWidget(b);
        return b;
    };
    connect(boton("cmdFinCurvas", "últi", "Ir a final curvas"), &QPushButton::clicked, this, [this] {
        // Up to three curves are fully in view, so there is nothing to scroll to.
        if (m_g.Curvas.size() > 3)
            m_vsc1->setValue(m_vsc1->maximum());
    });
    connect(boton("cmdMaxLeyenda", "▣", "Ver / Ocultar la leyenda sobre la gráfica"), &QPushButton::clicked, this,
            [this] { comando([this] { muestraLeyenda(); }); });
    connect(boton("cmdOLeyenda", "X", "Ocultar leyenda curvas"), &QPushButton::clicked, this,
            [this] { comando([this] { leyendaCurvas(); }); });
    m_pctLeyenda->hide();
}

// ---- Life cycle

void frmGraficas::Mostrar(DatosGrafica &Datos)
{
    // Datos works both ways: it seeds the selection here and takes back the final one after exec,
    // however the window was closed. The station is read but not returned.
    m_datos = Datos;
    // 3 is the type of the first entry in the data list, the one carga selects at the end.
    m_sel.TipoDatos = 3;
    m_sel.NomProvinciaSel = Datos.Provincia;
    m_sel.NomTerminoSel = Datos.Termino;
    m_sel.CampaniaSel = Datos.Campania;
    m_sel.TextoParcelaSel = Datos.Parcela;
    m_sel.EstacionParcela = Datos.Estacion;
    m_sel.CicloHortSel = Datos.Ciclo;
    m_sel.SoloMarcadasSel = Datos.SoloMarcadas;
    // A failure while loading is reported and the window still opens.
    comando([this] { carga(); });
    setWindowState(windowState() | Qt::WindowMaximized);
    // Blocks until the window closes; the lines below depend on done having stored the parcel text
    // in m_sel.
    exec();
    Datos.Provincia = m_sel.NomProvinciaSel;
    Datos.Termino = m_sel.NomTerminoSel;
    Datos.Campania = m_sel.CampaniaSel;
    Datos.Parcela = m_sel.TextoParcelaSel;
    Datos.Ciclo = m_sel.CicloHortSel;
    Datos.SoloMarcadas = m_sel.SoloMarcadasSel;
}

void frmGraficas::carga()
{
    if (!BDg)
        return;
    // Holds back the drawing in alRedimensionar and in eventFilter while the options, m_g and the
    // lists are still being filled.
    m_cargando = true;
    // The options are read before anything is drawn, since the frame, header and legend take their
    // look from them.
    LeePrefsGraficas(Globales::OpcionesGraf);
    m_carpetaGraficas = AjustesParvel::TrabajoDG.Lee(CarpetaPrograma::Ruta());
    m_g.Inicia();
    m_g.Dibujo.ColorVentana = m_fraParcela->palette().color(QPalette::Window);
    // The print margins and plot size are worked out only if there is a printer; imprimir later
    // passes them to the page layout.
    if (HayImpresora(false))
        CalculaMedidasImpresion(m_g.MargenXImp, m_g.MargenYImp, m_g.AltoGImp, m_g.AnchoGImp);
    if (Globales::CultivoAct == QLatin1String("Horticolas")) {
        QSignalBlocker b(m_cmbCiclo);
        // The clamp keeps the index on the four entries: 7 becomes 3 and -2 becomes 0.
        m_cmbCiclo->setCurrentIndex(std::clamp<int>(m_sel.CicloHortSel, 0, 3));
        MarcaCicloHorticola(*BDg, m_sel.CicloHortSel);
    }
    if (Globales::CatalogoOPC)
        LlenaComboTiposOPC(ListaDe(m_cmbOpc), true, false, true);
    // Only when the crop has decision sets do the list entry and the radio button disabled by
    // construyePanel become available.
    if (LlenaComboDecisiones(Globales::BDAux, ListaDe(m_cmbDecisiones)) > 0) {
        m_cmbDecisiones->setCurrentIndex(0);
        if (auto *modelo = qobject_cast<QStandardItemModel *>(m_cmbTipoDatos->model()))
            modelo->item(1)->setEnabled(true);
        m_optTipo[2]->setEnabled(true);
    }
    if (m_sel.SoloMarcadasSel) {
        // Setting the tick in code does not fire triggered, so soloMarcadas is called by hand.
        // Both branches end in restauraSeleccion, with or without the filter.
        accion(QStringLiteral("SoloMarcadas"))->setChecked(true);
        soloMarcadas();
    } else {
        restauraSeleccion(m_sel.NomProvinciaSel, m_sel.NomTerminoSel, m_sel.CampaniaSel, m_sel.TextoParcelaSel);
    }
    // The climate year starts out as the parcel's. It has to be set before estacion, which may
    // replace it with the station's campaign.
    m_sel.AnioClimaSel = m_sel.AnioSel;
    if (LlenaEstaciones(*BDg, ListaDe(m_cmbEstac), m_sel.CodProvinciaSel) > 0) {
        m_cmbEstac->setCurrentIndex(0);
        estacion();
    }
    if (LeeDefDatosClima(Globales::BDCmn, ListaDe(m_cmbDClima), m_defClima) > 0)
        m_cmbDClima->setCurrentIndex(0);
    m_cmbTipoDatos->setCurrentIndex(0);
    // Changing the index raises no activated signal, so the frame of the first type would stay
    // hidden without this call.
    tipoDatos();
    if (!m_sel.EstacionParcela.isEmpty()) {
        QString codProvincia;
        if (Globales::ModoBDClima == QLatin1String("Int") || Globales::ModoBDClima == QLatin1String("Ext"))
            codProvincia = LeeValorTabla(BDTablasClima(*BDg), QStringLiteral("ESTACIONES"), QStringLiteral("DesEstac"),
                                         m_sel.EstacionParcela, QString(), QString(), 0, QStringLiteral("CodProvincia"));
        // Two steps: the station's province code comes from the climate tables, in the Int and Ext
        // modes only, and the name comes from B_PROVINCIAS.
        m_provinciaEstacion = LeeValorTabla(Globales::BDCmn, QStringLiteral("B_PROVINCIAS"),
                                            QStringLiteral("CODPROVINCIA"), codProvincia, QString(), QString(), 0,
                                            QStringLiteral("DESCPROVINCIA"));
    }
    m_cargando = false;
}

void frmGraficas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The first showing draws the empty frame even when no resize follows.
    if (m_imagen.isNull())
        comando([this] { alRedimensionar(); });
}

void frmGraficas::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // The working window that opened the graph stays out of sight while the
    // graph is in use; it shows itself again when the graph closes.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && parentWidget()
        && parentWidget()->window()->isVisible())
        parentWidget()->window()->hide();
}

void frmGraficas::done(int r)
{
    // Stored before QDialog::done ends exec, so that Mostrar returns the parcel on view at
    // closing.
    m_sel.TextoParcelaSel = m_cmbParcelas->currentText();
    AjustesParvel::TrabajoDG.Guarda(m_carpetaGraficas);
    QDialog::done(r);
}

void frmGraficas::comando(const std::function<void()> &orden)
{
    // Exceptions must not pass through Qt's event loop, so the handlers run in here. An order that
    // throws stops where it was, and what it had already changed stays changed.
    try {
        orden();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
}

bool frmGraficas::eventFilter(QObject *o, QEvent *e)
{
    // The layout may size the graph area before the header box: the header
    // is drawn again at the box's own width.
    if (o == m_pctTitulo && e->type() == QEvent::Resize && !m_cargando && !m_imagen.isNull()) {
        // Returning false afterwards lets the label handle its own resize as well.
        comando([this] { dibujaCabecera(); });
        return false;
    }
    if (o == m_pctLeyenda2 && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint agarre = m->position().toPoint();
        // Hidden during the drag, as the box travels as the drag picture. sueltaLeyenda shows it
        // again when it lands on the graph.
        m_pctLeyenda2->hide();
        auto *datos = new QMimeData;
        datos->setData(QString::fromLatin1(kMimeLeyenda), QByteArray::number(agarre.x()) + ','
                                                               + QByteArray::number(agarre.y()));
        auto *arrastre = new QDrag(m_pctLeyenda2);
        arrastre->setMimeData(datos);
        arrastre->setPixmap(m_pctLeyenda2->pixmap());
        // Puts the cursor on the spot of the picture where the box was grabbed, the same point
        // that is later subtracted on dropping.
        arrastre->setHotSpot(agarre);
        // Runs until the button is released; the drag owns the data and Qt deletes the drag object
        // afterwards.
        arrastre->exec(Qt::MoveAction);
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        const auto entrada = std::find(m_pctLeyCurv.begin(), m_pctLeyCurv.end(), o);
        if (entrada != m_pctLeyCurv.end()) {
            // Curves are numbered from 1 for the editor, so the third label gives 3.
            const int indice = int(entrada - m_pctLeyCurv.begin()) + 1;
            comando([this, indice] { editaCurva(indice); });
            return true;
        }
    }
    // The letter V empties the graph after the menu's question, unless it is
    // typed into a box.
    if (e->type() == QEvent::KeyPress && isActiveWindow()) {
        // Qt offers a key first to the window object, which is not a QWidget; the cast gives null
        // there and the key is treated only once it reaches the widget.
        auto *w = qobject_cast<QWidget *>(o);
        auto *k = static_cast<QKeyEvent *>(e);
        // Shift is allowed, so both v and V work, while Ctrl+V is left to the preview mode's
        // shortcut. isAncestorOf holds only within the same window, so keys in other dialogs pass
        // through.
        if (w && (w == this || isAncestorOf(w)) && k->key() == Qt::Key_V
            && (k->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && !EsCajaDeTexto(QApplication::focusWidget())) {
            comando([this] { preguntaBorrar(); });
            return true;
        }
        // Typed letters reach the control in capitals, except while the
        // scale titles are being written.
        const QString capitales = k->text().toUpper();
        // Keys without text, such as the arrows, equal their capitals and pass untouched, as do
        // Ctrl, Alt and Meta combinations.
        if (w && (w == this || isAncestorOf(w)) && capitales != k->text() && !m_fraRotulos->isVisible()
            && (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::NoModifier) {
            // The copy keeps the key, modifiers and native codes and changes only the text.
            // Sending it passes through this filter again, but its text is already in capitals, so
            // it goes on to the control and does not loop.
            QKeyEvent capital(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                              k->nativeModifiers(), capitales, k->isAutoRepeat(), quint16(k->count()));
            QCoreApplication::sendEvent(w, &capital);
            // The original key is dropped; otherwise the letter would be typed twice.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- Selectors

void frmGraficas::eligeEnLista(QComboBox *lista, const QString &texto, void (frmGraficas::*manejador)())
{
    SeleccionaEnLista(true, lista, texto, 0);
    // With nothing selected the handler is skipped and m_sel keeps its earlier value for that
    // level.
    if (lista->currentIndex() >= 0)
        (this->*manejador)();
}

void frmGraficas::restauraSeleccion(const QString &Provincia, const QString &Termino, const QString &Campania,
                                    const QString &Parcela)
{
    // With 0 the handlers fill the next list but choose nothing in it, leaving the choice to the
    // calls below. It also protects the arguments, which may be references to fields of m_sel:
    // each handler then rewrites only its own level, after its text has been used.
    m_sel.AutoSeleccion = 0;
    if (m_sel.TipoDatos == 4)
        LlenaProvinciasClima(*BDg, ListaDe(m_cmbProvincias), true);
    else
        LlenaComboProvinciasParc(*BDg, ListaDe(m_cmbProvincias), 0, true, m_sel.SoloMarcadasSel, m_sel.CicloHortSel);
    if (m_cmbProvincias->count() > 0) {
        eligeEnLista(m_cmbProvincias, Provincia, &frmGraficas::provincia);
        eligeEnLista(m_cmbTerminos, Termino, &frmGraficas::termino);
        eligeEnLista(m_cmbAnios, Campania, &frmGraficas::campania);
        // Set back before the parcel is chosen, since actualizaSelParcela does nothing while it is
        // 0 and the samplings would not be loaded.
        m_sel.AutoSeleccion = 1;
        eligeEnLista(m_cmbParcelas, Parcela, &frmGraficas::parcela);
    } else {
        // With no provinces the lower lists are emptied so that they show no parcels from the
        // earlier filter. The codes in m_sel are left as they were.
        m_cmbTerminos->clear();
        m_cmbAnios->clear();
        m_cmbParcelas->clear();
        m_sel.AutoSeleccion = 1;
    }
}

void frmGraficas::llenaSelectoresParcela()
{
    restauraSeleccion(m_sel.NomProvinciaSel, m_sel.NomTerminoSel, m_sel.CampaniaSel, m_sel.TextoParcelaSel);
}

void frmGraficas::optTipo(int i)
{
    m_cmbTipoDatos->setCurrentIndex(i - 1);
    tipoDatos();
}

void frmGraficas::tipoDatos()
{
    const int i = m_cmbTipoDatos->currentIndex();
    if (i < 0)
        return;
    {
        QSignalBlocker b(m_optTipo[size_t(i + 1)]);
        // Keeps the radio buttons in step with the list when the change came from there: entry 1
        // ticks button 2.
        m_optTipo[size_t(i + 1)]->setChecked(true);
    }
    const short previo = m_sel.TipoDatos;
    // The previous type is used as an index, so a value outside the four frames is skipped.
    if (previo >= 2 && previo <= 5)
        m_fraSelTipo[size_t(previo)]->hide();
    m_sel.TipoDatos = short(m_cmbTipoDatos->itemData(i).toInt());
    m_fraSelTipo[size_t(m_sel.TipoDatos)]->show();
    if (m_sel.TipoDatos == 4 && m_tipoPrevio != 4) {
        // Climate has its own list of provinces, and choosing in it overwrites the parcel
        // selection. The copy lets the user return to the same parcel on leaving climate.
        m_selGuardada = m_sel;
        LlenaProvinciasClima(*BDg, ListaDe(m_cmbProvincias), true);
        eligeEnLista(m_cmbProvincias, m_selGuardada.NomProvinciaSel, &frmGraficas::provincia);
        eligeEnLista(m_cmbAnioEstac, m_sel.CampaniaSel, &frmGraficas::anioEstacion);
    } else if (m_sel.TipoDatos != 4 && m_tipoPrevio == 4) {
        restauraSeleccion(m_selGuardada.NomProvinciaSel, m_selGuardada.NomTerminoSel, m_selGuardada.CampaniaSel,
                          m_selGuardada.TextoParcelaSel);
    }
    // Updated last, because the comparisons above need the type in force before this call.
    m_tipoPrevio = m_sel.TipoDatos;
    m_cmbTipoDatos->setFocus();
}

void frmGraficas::provincia()
{
    const int i = m_cmbProvincias->currentIndex();
    m_sel.CodProvinciaSel = RellenaCeros(short(m_cmbProvincias->itemData(i).toInt()), 2);
    m_sel.NomProvinciaSel = m_cmbProvincias->itemText(i);
    m_sel.AbrevProvinciaSel = m_sel.NomProvinciaSel.left(3);
    m_lblEstac->setText(QStringLiteral("Estaciones en ") + m_sel.NomProvinciaSel + QLatin1Char(':'));
    // Stations depend on the province too, so they are refilled whatever the data type, ready for
    // when climate is chosen.
    if (LlenaEstaciones(*BDg, ListaDe(m_cmbEstac), m_sel.CodProvinciaSel) > 0) {
        m_cmbEstac->setCurrentIndex(0);
        estacion();
    }
    LlenaComboTerminosParc(*BDg, ListaDe(m_cmbTerminos), m_sel.CodProvinciaSel, 0, QStringLiteral("SICONDATOS"),
                           m_sel.SoloMarcadasSel, m_sel.CicloHortSel);
    // When the user picks a province the first municipality is taken, and its handler carries on
    // down the chain. During a restore this is off and the saved one is chosen instead.
    if (m_sel.AutoSeleccion == 1 && m_cmbTerminos->count() > 0) {
        m_cmbTerminos->setCurrentIndex(0);
        termino();
    }
}

void frmGraficas::termino()
{
    const int i = m_cmbTerminos->currentIndex();
    const int n = m_cmbTerminos->itemData(i).toInt();
    // The code is always text of at least three characters: 7 gives 1007 and so "007". Below 1 it
    // takes a minus sign and two digits: -5 gives -1005 and so "-05".
    m_sel.CodTerminoSel = n >= 1 ? QString::number(n + 1000).right(3)
                                 : QStringLiteral("-") + QString::number(n - 1000).right(2);
    m_sel.NomTerminoSel = m_cmbTerminos->itemText(i);
    // Read before the list is refilled, so that the same campaign can be chosen again if the new
    // municipality has it.
    const QString previo = m_cmbAnios->currentText();
    LlenaComboAnios(*BDg, ListaDe(m_cmbAnios), m_sel.CodProvinciaSel, m_sel.CodTerminoSel, QString(),
                    Globales::CampDesplazada, m_sel.SoloMarcadasSel, m_sel.CicloHortSel);
    if (m_sel.AutoSeleccion == 1)
        eligeEnLista(m_cmbAnios, previo, &frmGraficas::campania);
}

void frmGraficas::campania()
{
    m_sel.CampaniaSel = m_cmbAnios->currentText();
    // The year is the first four characters of the text. Text that is not a number gives 0, for
    // which preparaImagen uses its default year.
    m_sel.AnioSel = short(m_sel.CampaniaSel.left(4).toInt());
    // As with the campaign in termino, remembered so that changing year stays on the same parcel
    // when it is listed.
    const QString previo = m_cmbParcelas->currentText();
    LlenaListaParcelas(*BDg, ListaDe(m_cmbParcelas), m_sel.CodProvinciaSel, m_sel.CodTerminoSel, m_sel.AnioSel, 0,
                       m_sel.SoloMarcadasSel, m_sel.CicloHortSel);
    if (m_sel.AutoSeleccion == 1)
        eligeEnLista(m_cmbParcelas, previo, &frmGraficas::parcela);
    muestraMarcaParcela();
}

void frmGraficas::parcela()
{
    const int i = m_cmbParcelas->currentIndex();
    const int r = m_cmbParcelas->itemData(i).toInt();
    // The item data is a row of this global table, so the list and the table must come from the
    // same filling. A row outside it gives an empty code, which disables the mark box.
    const auto &tabla = Globales::TablaParcelasLista.A;
    m_sel.CodParcelaSel = r >= 0 && r < tabla.CodParcela.size() ? tabla.CodParcela.at(r) : QString();
    m_sel.NomParcelaSel = r >= 0 && r < tabla.Identificacion.size() ? tabla.Identificacion.at(r) : QString();
    m_sel.TextoParcelaSel = m_cmbParcelas->itemText(i);
    muestraMarcaParcela();
    // Last, because it reads the parcel's data with the codes just stored.
    actualizaSelParcela();
}

void frmGraficas::muestraMarcaParcela()
{
    // Only for the parcel the selector shows, once it has been chosen.
    const bool hay = BDg && !m_sel.CodParcelaSel.isEmpty() && m_cmbParcelas->currentIndex() >= 0
                     && m_cmbParcelas->currentText() == m_sel.TextoParcelaSel;
    // Setting the box in code must not look like the user marking a parcel.
    QSignalBlocker b(m_chkMarcaParcela);
    m_chkMarcaParcela->setEnabled(hay);
    // Any stored value other than 0 counts as marked; marcaParcela writes -1. With no valid parcel
    // the database is not read.
    m_chkMarcaParcela->setChecked(hay
                                  && LeeDatoParcela(*BDg, m_sel.CodProvinciaSel, m_sel.CodTerminoSel, m_sel.AnioSel,
                                                    m_sel.CodParcelaSel, QStringLiteral("MARCA"))
                                             .toInt()
                                         != 0);
}

void frmGraficas::marcaParcela()
{
    if (!m_chkMarcaParcela->isEnabled())
        return;
    MarcaParcela(*BDg, m_sel.CodProvinciaSel, m_sel.CodTerminoSel, m_sel.AnioSel, m_sel.CodParcelaSel,
                 qint8(m_chkMarcaParcela->isChecked() ? -1 : 0));
    // Read back from the database, so the box shows what was stored and not merely what was
    // clicked.
    muestraMarcaParcela();
}

void frmGraficas::actualizaSelParcela()
{
    if (m_sel.AutoSeleccion == 0)
        return;
    // Only a named field other than DATO0 links the parcel to a station; otherwise the station
    // received in Mostrar stays.
    const QString campo = Globales::CampoEstacionClima;
    if (!campo.isEmpty() && campo != QLatin1String("DATO0"))
        m_sel.EstacionParcela = LeeDatoParcela(*BDg, m_sel.CodProvinciaSel, m_sel.CodTerminoSel, m_sel.AnioSel,
                                               m_sel.CodParcelaSel, campo);
    llenaMuestreosParcela();
    // Tries to keep the last sampling across parcels, so the same datum can be plotted for several
    // in a row.
    eligeEnLista(m_cmbMuestreos, m_sel.TextoMuestreoSel, &frmGraficas::muestreo);
    // Without samplings the data list would still offer those of the previous parcel.
    if (m_cmbMuestreos->currentIndex() < 0)
        m_cmbDatos->clear();
}

void frmGraficas::llenaMuestreosParcela()
{
    m_cmbMuestreos->clear();
    const auto &catalogo = Globales::CatalogoMuestreos;
    // Position 0 of the catalogue is not offered, so the last valid index is its size minus one.
    // With 8 types configured and a catalogue of size 6, n is 5; an empty catalogue gives -1 and
    // the loop does not run.
    const int n = std::min<int>(Globales::NumTiposRegistro[3], int(catalogo.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (CuentaMuestreosDia(*BDg, m_sel.CodProvinciaSel, m_sel.CodTerminoSel, m_sel.AnioSel, m_sel.CodParcelaSel,
                               catalogo[size_t(i)][0], 0)
            > 0)
            m_cmbMuestreos->addItem(catalogo[size_t(i)][1], i);
}

void frmGraficas::muestreo()
{
    const int i = m_cmbMuestreos->currentIndex();
    m_sel.TextoMuestreoSel = m_cmbMuestreos->itemText(i);
    const int n = m_cmbMuestreos->itemData(i).toInt();
    const auto &catalogo = Globales::CatalogoMuestreos;
    if (n < 1 || n >= int(catalogo.size()))
        return;
    // Fills the list and m_defMuestreo together; representar later uses the item data as an index
    // into those definitions.
    LeeDefDatosMuestreo(Globales::BDAux, catalogo[size_t(n)][0], ListaDe(m_cmbDatos), m_defMuestreo);
    if (m_cmbDatos->count() > 0)
        eligeEnLista(m_cmbDatos, m_sel.TextoDatoSel, &frmGraficas::dato);
}

void frmGraficas::dato()
{
    m_sel.TextoDatoSel = m_cmbDatos->currentText();
}

void frmGraficas::estacion()
{
    const int i = m_cmbEstac->currentIndex();
    m_sel.NomEstacionSel = m_cmbEstac->itemText(i);
    // Codes are matched to stations by position, so the list and CodigosEstacion have to come from
    // the same filling.
    m_sel.CodEstacionSel = i >= 0 && i < Globales::CodigosEstacion.size() ? Globales::CodigosEstacion.at(i) : QString();
    LlenaAniosEstacion(*BDg, ListaDe(m_cmbAnioEstac), m_sel.CodEstacionSel, true);
    eligeEnLista(m_cmbAnioEstac, m_sel.CampaniaClimaSel, &frmGraficas::anioEstacion);
}

void frmGraficas::anioEstacion()
{
    m_sel.CampaniaClimaSel = m_cmbAnioEstac->currentText();
    bool ok = false;
    const int anio = m_sel.CampaniaClimaSel.left(4).toInt(&ok);
    // Text starting with four digits sets the year and MEDIA sets 1111. Any other text leaves the
    // earlier year in place.
    if (ok)
        m_sel.AnioClimaSel = short(anio);
    else if (m_sel.CampaniaClimaSel == QLatin1String("MEDIA"))
        m_sel.AnioClimaSel = 1111;
}

void frmGraficas::ciclo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A local object restores the cursor on leaving, also when the database throws and comando
    // shows the message.
    struct Quita {
        ~Quita() { QApplication::restoreOverrideCursor(); }
    } quita;
    // No selection, -1, counts as 0. The value is stored before the refill because the lists are
    // filtered by it.
    m_sel.CicloHortSel = short(std::max(0, m_cmbCiclo->currentIndex()));
    MarcaCicloHorticola(*BDg, m_sel.CicloHortSel);
    llenaSelectoresParcela();
}

// ---- Drawing

void frmGraficas::preparaImagen()
{
    const QSize tam = m_pctGraf->size();
    // At least 1 x 1, since an image of zero size is null and cannot be painted on. The pixels of
    // a new image are undefined until the fill below.
    m_imagen = QImage(tam.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_imagen.fill(m_g.Dibujo.ColorVentana);
    // Until a campaign is chosen the year is 0 or less, and 2000 stands in so that the graph has a
    // year to work with.
    m_g.Dibujo.AnioCampania = m_sel.AnioSel > 0 ? m_sel.AnioSel : short(2000);
}

void frmGraficas::alRedimensionar()
{
    if (m_cargando)
        return;
    // The plot size has to be updated first, because both branches draw with it.
    fijaDestinoPantalla();
    if (!m_g.Curvas.empty() || m_g.NumIconos > 0 || !m_g.SeriesOpc.empty()) {
        redibujaGrafica();
        dibujaCabecera();
    } else {
        borraGraficas();
        dibujaCabecera();
    }
}

void frmGraficas::fijaDestinoPantalla()
{
    // The month band is taken off the height: 600 pixels leave 560 for the plot, and a panel of 40
    // or less leaves 1 instead of zero or a negative height.
    m_g.FijaDestinoGrafica(Pantalla, m_pctGraf->width(), std::max(1, m_pctGraf->height() - kBandaMeses));
}

void frmGraficas::redibujaGrafica()
{
    preparaImagen();
    {
        // The block ends the canvas before the image is handed over, so the painting is finished
        // by then.
        Lienzo l(&m_imagen, Lienzo::Pixeles);
        try {
            m_g.Redibuja(*BDg, l, Globales::OpcionesGraf);
        } catch (...) {
            // On failure the canvas is closed by hand, what was drawn so far is shown, and the
            // error goes on to comando. The legend and scale titles are not refreshed in that
            // case.
            l.FinDocumento();
            m_pctGraf->FijaImagen(m_imagen);
            throw;
        }
    }
    m_pctGraf->FijaImagen(m_imagen);
    creaEntradasLeyenda();
    refrescaLeyenda();
    if (m_g.Curvas.size() <= 3)
        m_vsc1->setValue(0);
    // Called directly because the scroll bar signals only when its value changes, and the strip
    // may need moving even if it did not.
    desplazaLeyenda(m_vsc1->value());
    colocaRotulosEscala();
}

void frmGraficas::borraGraficas()
{
    preparaImagen();
    {
        Lienzo l(&m_imagen, Lienzo::Pixeles);
        // The empty frame is drawn with the current options; the curves, icons and series are
        // dropped just after.
        m_g.PreparaGrafica(l, Globales::OpcionesGraf);
    }
    m_pctGraf->FijaImagen(m_imagen);
    m_g.Borra();
    creaEntradasLeyenda();
    m_vsc1->setRange(0, 0);
    m_vsc1->setValue(0);
    // leyendaCurvas flips the panel, so it is called only while the panel is on.
    if (accion(QStringLiteral("mnuLeyenda"))->isChecked())
        leyendaCurvas();
    m_pctLeyenda2->hide();
    colocaRotulosEscala();
}

void frmGraficas::dibujaCabecera()
{
    QImage img(m_pctTitulo->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(m_g.Dibujo.ColorVentana);
    {
        Lienzo l(&img, Lienzo::Pixeles);
        // Works on a copy: the header starts at the corner of its own box and takes the box's
        // width, while the plot's geometry in m_g must stay as it is.
        EstadoDibujo e = m_g.Dibujo;
        e.IzqGraf = 0;
        e.ArribaGraf = 0;
        e.AnchoGraf = short(img.width());
        const auto &c = m_g.Cabeceras;
        DibujaCabecera(l, Pantalla, c[0], c[1], c[2], e, Globales::OpcionesGraf);
    }
    m_pctTitulo->setPixmap(QPixmap::fromImage(img));
}

void frmGraficas::creaEntradasLeyenda()
{
    const size_t n = m_g.Curvas.size();
    // Labels are matched to curves by position: extra ones go, missing ones are added and all are
    // repainted, so the same call serves for adding and removing.
    while (m_pctLeyCurv.size() > n) {
        // The entry may be the one whose click removed its curve.
        QLabel *e = m_pctLeyCurv.back();
        e->hide();
        e->setObjectName(QString());
        e->removeEventFilter(this);
        // Deletion waits until control returns to the event loop, because this may run inside that
        // label's own click. The name is cleared so that a search by name does not find the
        // outgoing label.
        e->deleteLater();
        m_pctLeyCurv.pop_back();
    }
    const int ancho = std::max(200, m_pct1->parentWidget()->width());
    // Never shorter than the three visible rows: two curves still give 42 pixels, and five give
    // 70.
    m_pct1->resize(ancho, int(std::max<size_t>(n, 3)) * kAltoEntrada);
    for (size_t i = 0; i < n; ++i) {
        if (i >= m_pctLeyCurv.size()) {
            auto *e = new QLabel(m_pct1);
            e->setObjectName(QStringLiteral("pctLeyCurv%1").arg(i + 1));
            e->setCursor(Qt::PointingHandCursor);
            e->setToolTip(QStringLiteral("Clic aquí para editar curvas"));
            e->installEventFilter(this);
            m_pctLeyCurv.push_back(e);
        }
        QLabel *e = m_pctLeyCurv[i];
        e->setGeometry(0, int(i) * kAltoEntrada, ancho, kAltoEntrada);
        QImage img(ancho, kAltoEntrada, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        {
            Lienzo l(&img, Lienzo::Pixeles);
            Fuente f;
            FuentePorDefecto(f);
            AplicaFuente(l, f);
            DibujaEntradaLeyenda(l, m_g.Curvas[i], Globales::OpcionesGraf);
        }
        e->setPixmap(QPixmap::fromImage(img));
        e->show();
    }
}

void frmGraficas::dibujaLeyenda()
{
    // The box takes the size of the picture but keeps its position, so it stays where the user
    // dropped it.
    const QImage img = m_g.LeyendaPantalla(Globales::OpcionesGraf);
    m_pctLeyenda2->setPixmap(QPixmap::fromImage(img));
    m_pctLeyenda2->resize(img.size());
    m_pctLeyenda2->show();
    m_pctLeyenda2->raise();
}

void frmGraficas::refrescaLeyenda()
{
    if (m_g.Curvas.empty())
        m_pctLeyenda2->hide();
    else if (m_pctLeyenda2->isVisible())
        dibujaLeyenda();
}

void frmGraficas::muestraLeyenda()
{
    if (m_g.Curvas.empty())
        return;
    if (m_pctLeyenda2->isVisible())
        m_pctLeyenda2->hide();
    else
        dibujaLeyenda();
}

void frmGraficas::sueltaLeyenda(const QPoint &punto, const QPoint &agarre)
{
    // The grab point is subtracted so that the box lands as it was held: dropped at (200, 120) and
    // grabbed at (12, 5), its corner goes to (188, 115).
    m_pctLeyenda2->move(punto - agarre);
    m_pctLeyenda2->show();
}

void frmGraficas::desplazaLeyenda(int valor)
{
    if (m_g.Curvas.size() < 4) {
        m_pct1->move(0, 0);
        return;
    }
    // The value counts entries, not pixels: 2 moves the strip up 28 pixels, which with five curves
    // shows the third to the fifth.
    m_pct1->move(0, -valor * kAltoEntrada);
}

void frmGraficas::cambiaModoPantalla(bool Representar, bool OcultaBarra)
{
    // True gives the working layout, with selectors and the legend panel; false gives the preview,
    // where the legend lies over the graph if there are curves.
    m_fraParcela->setVisible(Representar);
    // leyendaCurvas flips the panel, so it is called only when the panel is not yet as the mode
    // needs it.
    if (m_pctLeyenda->isVisible() != Representar)
        leyendaCurvas();
    if (Representar || m_g.Curvas.empty())
        m_pctLeyenda2->hide();
    else
        dibujaLeyenda();
    if (m_tlbOpc->isVisible() && OcultaBarra)
        toolbar();
    // setChecked does not fire triggered, so keeping the menu and the buttons in step does not
    // start the command again.
    accion(QStringLiteral("mnuModoTrabaja"))->setChecked(Representar);
    accion(QStringLiteral("mnuModoPrev"))->setChecked(!Representar);
    accion(QStringLiteral("ModoRepr"))->setChecked(Representar);
    accion(QStringLiteral("ModoPrev"))->setChecked(!Representar);
}

void frmGraficas::representar()
{
    m_pctGraf->setFocus();
    // Tested before the type is looked at, so at the limit operations and decision sets are
    // refused too.
    if (int(m_g.Curvas.size()) >= Grafica::MaxCurvas) {
        Mensajes::MsgBox(QStringLiteral("El máximo de curvas representadas está limitado a 125"),
                         Mensajes::vbInformation);
        return;
    }
    // The functions below paint on the existing image, so there has to be one with its frame
    // drawn.
    if (m_imagen.isNull())
        alRedimensionar();
    const QString sinDefinicion = QStringLiteral("El dato elegido no tiene definición para representarlo");
    OpcionesGrafica &o = Globales::OpcionesGraf;
    switch (m_sel.TipoDatos) {
    case 2:
        anadeSerieOperaciones();
        break;
    case 3: {
        if (m_cmbMuestreos->currentIndex() < 0) {
            Mensajes::MsgBox(QStringLiteral("No hay muestreos para esta parcela"), Mensajes::vbExclamation);
            return;
        }
        const int tipo = m_cmbMuestreos->currentData().toInt();
        const int n = m_cmbDatos->currentIndex() >= 0 ? m_cmbDatos->currentData().toInt() : 0;
        // The definitions are used by the number stored with the datum, from 1. These tests guard
        // the indexing in anadeCurvaMuestreo, which makes none of its own.
        if (n < 1 || n >= int(m_defMuestreo.size()) || !m_defMuestreo[size_t(n)].Definido || tipo < 1
            || tipo >= int(Globales::CatalogoMuestreos.size())) {
            Mensajes::MsgBox(sinDefinicion, Mensajes::vbInformation);
            return;
        }
        anadeCurvaMuestreo(tipo, short(n), true, 0);
        break;
    }
    case 4: {
        // Climate definitions are numbered from 1 and follow the list order. With nothing chosen,
        // -1 + 1 gives 0, which the test rejects.
        const int i = m_cmbDClima->currentIndex() + 1;
        if (i < 1 || i >= int(m_defClima.size())) {
            Mensajes::MsgBox(sinDefinicion, Mensajes::vbInformation);
            return;
        }
        anadeCurvaClima(short(i), true);
        break;
    }
    case 5: {
        if (m_cmbDecisiones->currentIndex() < 0)
            return;
        // The set's sampling legends carry the datum name alone; the flags
        // come back whatever happens.
        struct Repone {
            // References to the live graph and flags, plus a copy of the flags taken before they
            // are cleared. The destructor also runs if a curve throws.
            Grafica &g;
            std::array<bool, 5> &flags;
            std::array<bool, 5> guardados;
            ~Repone()
            {
                flags = guardados;
                g.ModoDecision = false;
            }
        } repone{m_g, o.OpcLeyendaGraf, o.OpcLeyendaGraf};
        m_g.OpcSinDatos.clear();
        m_g.ModoDecision = true;
        o.OpcLeyendaGraf.fill(false);
        curvasDecision(m_cmbDecisiones->currentText());
        cambiaModoPantalla(false, false);
        // Leaves the selectors on the decisions entry, index 1, and runs its handler because
        // setting the index does not.
        m_cmbTipoDatos->setCurrentIndex(1);
        tipoDatos();
        if (!m_g.OpcSinDatos.isEmpty())
            Mensajes::MsgBox(QStringLiteral("No hay opreaciones de ") + m_g.OpcSinDatos, Mensajes::vbInformation);
        break;
    }
    default:
        return;
    }
    refrescaLeyenda();
    if (!m_pctLeyenda->isVisible() && !m_g.Curvas.empty())
        leyendaCurvas();
    if (m_g.Curvas.size() >= 4)
        m_vsc1->setMaximum(int(m_g.Curvas.size()) - 3);
}

void frmGraficas::anadeCurvaMuestreo(int Tipo, short NoDato, bool OmitirVacia, short Desplazamiento)
{
    const auto &catalogo = Globales::CatalogoMuestreos;
    OpcionesGrafica &o = Globales::OpcionesGraf;
    const Curva c = CurvaMuestreo(m_sel, catalogo[size_t(Tipo)][0], catalogo[size_t(Tipo)][1], NoDato,
                                  m_cmbDatos->currentText(), m_defMuestreo[size_t(NoDato)], o.OpcLeyendaGraf,
                                  Desplazamiento);
    {
        Lienzo l(&m_imagen, Lienzo::Pixeles);
        // Painted over what is already there, without redrawing the earlier curves. If it throws,
        // the curve is not added to m_g.
        DibujaCurva(*BDg, c, l, Pantalla, OmitirVacia, m_g.Dibujo, o);
    }
    m_pctGraf->FijaImagen(m_imagen);
    // Kept so that redibujaGrafica can draw it again at another size. It is added whatever the
    // drawing returned, unlike a climate curve.
    m_g.Curvas.push_back(c);
    creaEntradasLeyenda();
}

void frmGraficas::anadeCurvaClima(short Indice, bool OmitirVacia)
{
    // The index starts at 1 in the definitions and at 0 in the list, hence the subtraction.
    const Curva c = CurvaClima(m_sel, Indice, m_cmbDClima->itemText(Indice - 1), m_defClima[size_t(Indice)]);
    short leidos = 0;
    {
        Lienzo l(&m_imagen, Lienzo::Pixeles);
        leidos = DibujaCurva(*BDg, c, l, Pantalla, OmitirVacia, m_g.Dibujo, Globales::OpcionesGraf);
    }
    m_pctGraf->FijaImagen(m_imagen);
    // A climate curve with no readings is not kept, so it gets neither a legend entry nor a place
    // towards the maximum.
    if (leidos > 0) {
        m_g.Curvas.push_back(c);
        creaEntradasLeyenda();
    }
}

short frmGraficas::anadeSerieOperaciones()
{
    if (m_cmbOpc->currentIndex() < 0)
        return 0;
    short r = 0;
    {
        Lienzo l(&m_imagen, Lienzo::Pixeles);
        // The series is handled inside m_g, which draws it here; no curve is added, so the curve
        // legend does not change.
        r = m_g.AnadeSerieOperaciones(*BDg, l, m_sel, short(m_cmbOpc->currentData().toInt()));
    }
    m_pctGraf->FijaImagen(m_imagen);
    return r;
}

QImage frmGraficas::capturaGrafica()
{
    // The header, the graph and the month band, cut from the whole window.
    const QImage ventana = CapturaFormulario(this);
    const int arriba = m_pctTitulo->y();
    const int abajo = m_pctGraf->geometry().bottom();
    // bottom() is the last row inside the graph, so 1 is added to include it: from 150 to 699
    // makes 550 rows.
    return ventana.copy(QRect(0, arriba, width(), abajo - arriba + 1));
}

// ---- Commands

void frmGraficas::toolbar()
{
    QAction *m = accion(QStringLiteral("mnuToolbar"));
    // Goes by the bar itself and not by the tick, which the menu has already flipped before this
    // runs and which is unchanged when imprimir calls it.
    const bool ver = !m_tlbOpc->isVisible();
    m_tlbOpc->setVisible(ver);
    m->setChecked(ver);
}

void frmGraficas::leyendaCurvas()
{
    QAction *m = accion(QStringLiteral("mnuLeyenda"));
    const bool ver = !m->isChecked();
    m_pctLeyenda->setVisible(ver);
    m->setChecked(ver);
    accion(QStringLiteral("Leyenda"))->setChecked(ver);
    // The entries take their width from the panel, so they are painted again as it is shown.
    if (ver)
        creaEntradasLeyenda();
}

void frmGraficas::preguntaBorrar()
{
    // Shared by the menu and the V key; anything but OK leaves the graph untouched.
    if (Mensajes::MsgBox(QStringLiteral("¿Borrar Gráfica?"), Mensajes::vbQuestion | Mensajes::vbOKCancel)
        != Mensajes::vbOK)
        return;
    borraGraficas();
    cambiaModoPantalla(true, false);
}

void frmGraficas::opciones()
{
    // Only 1 means that the options were accepted; otherwise nothing needs redrawing.
    if (Ventanas().PreferenciasGrafica() != 1)
        return;
    // The scale titles take the scales font as the graph redraws.
    redibujaGrafica();
    dibujaCabecera();
}

void frmGraficas::soloMarcadas()
{
    m_sel.SoloMarcadasSel = accion(QStringLiteral("SoloMarcadas"))->isChecked();
    // The province list itself depends on the filter, so the whole chain is filled again while
    // trying to keep the current selection.
    restauraSeleccion(m_sel.NomProvinciaSel, m_sel.NomTerminoSel, m_sel.CampaniaSel, m_sel.TextoParcelaSel);
}

void frmGraficas::imprimir()
{
    if (!HayImpresora(true))
        return;
    // Switches to preview and hides the toolbar before the capture, so that the picture passed to
    // the page layout is taken in that state.
    cambiaModoPantalla(false, true);
    if (Mensajes::MsgBox(LeeLiteral(QStringLiteral("GRAFMSG01")), Mensajes::vbQuestion | Mensajes::vbYesNo)
        == Mensajes::vbYes) {
        const QImage foto = capturaGrafica();
        // The header is drawn 62 pixels high on screen and 15 mm on paper, so its fixed height of
        // 62 gives 15.
        const float altoCabecera = float(m_pctTitulo->height()) * 15.0f / 62.0f;
        // The layout leaves its orientation and the printer chosen there set
        // on the program's printer.
        if (Ventanas().PresentacionImpresion(QStringLiteral("GP"), foto, m_g.MargenXImp, m_g.MargenYImp, m_g.AltoGImp,
                                             m_g.AnchoGImp, altoCabecera)
            == 1) {
            // From millimetres to twips, 1440 to the inch of 25.4 mm: 15 mm gives 850.
            m_g.Dibujo.AltoCabeceraGraf = short(altoCabecera * 1440.0 / 25.4);
            const QSizeF pantalla(m_g.Dibujo.AnchoGraf, m_g.Dibujo.AltoGraf);
            try {
                m_g.Imprime(*BDg, Lienzo::ImpresoraSistema(), Globales::OpcionesGraf, pantalla,
                            QPointF(m_pctLeyenda2->pos()));
            } catch (const ErrorBD &) {
                // Database errors go on to comando, which shows their own description; other
                // failures get the printing message below.
                throw;
            } catch (const std::exception &) {
                Mensajes::MsgBox(QStringLiteral("No se ha podido imprimir la gráfica"), Mensajes::vbExclamation);
            }
        }
    }
    // The bar is hidden by now, so this flip shows it, whether or not the user went on to print.
    toolbar();
}
