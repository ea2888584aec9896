/*
 * Shows the plans (pictures with a caption) of one farm notebook as a grid of thumbnails, and lets
 * the user add, edit, delete and view them. Choosing a campaign fills the notebook list, choosing
 * a notebook reads its plans from the database into the grid cells, and the commands then act on
 * the selected cell. Plans, cells and the selection are numbered from 1, with 0 meaning no
 * selection. The entry panel takes the place of the list and the viewer takes the place of the
 * whole page, so each blocks the steps that would change the plans under it.
 */
#include "frmplanos.h"

#include "planosce.h"

#include "core/apariencia.h"
#include "core/apariencia_ventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/literales.h"
#include "core/listas_ventanas.h"
#include "model/llenavalores.h"
#include "model/llenavalores_ventanas.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/dialogoarchivo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "workwindow/cursorespera.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

// The grid in pixels (15 twips each): cells of 2230 twips, thumbnails fitted
// into 2170, columns 30 apart and rows 300 apart for the caption.
constexpr int kCelda = 149;
constexpr int kMiniatura = 145;
// The margin on both sides plus the thumbnail fills a cell exactly: 2 + 145 + 2 = 149. Change the
// three values together.
constexpr int kMargen = 2;
constexpr int kHuecoColumnas = 2;
constexpr int kPie = 20;
const QString kCE = QStringLiteral("Cuaderno de Explotación");
const QString kFiltro = QStringLiteral("Imágenes (*.bmp;*.dib;*.jpg;*.gif)|*.bmp;*.dib;*.jpg;*.gif");

// The pointer over the selected plan's picture: a magnifying glass.
QCursor cursorLupa()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 3));
    g.drawLine(QPointF(19, 19), QPointF(29, 29));
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(QColor(255, 255, 255, 200));
    g.drawEllipse(QPointF(12, 12), 9, 9);
    g.end();
    // The hot spot is the centre of the lens drawn above, so a click lands on what the lens
    // covers.
    return QCursor(p, 12, 12);
}

} // namespace

frmPlanos::frmPlanos(QWidget *parent) : QDialog(parent)
{
    construye();
}

void frmPlanos::Abre(BDatos &BD, const QString &FincaSel, short Anio)
{
    // Read before the new window is built, so it is the window that was current at the call.
    QWidget *llamante = VentanaActual();
    // Not a child of the window it hides.
    frmPlanos ventana(nullptr);
    ventana.m_llamante = llamante;
    // Only a pointer is kept. That is enough because Mostrar blocks in exec() and the window dies
    // at the end of this function, before the caller's BD can go.
    ventana.BD = &BD;
    ventana.Mostrar(FincaSel, Anio);
}

QAction *frmPlanos::Accion(const QString &Clave) const
{
    // Menu and toolbar actions share this list, told apart by key: "mnuNuevo" is the menu entry,
    // "Nuevo" the button. An unknown key gives nullptr, which abrePanel and cierraPanel do not
    // test for, so their keys must match those registered in construye.
    for (const auto &[clave, accion] : m_acciones)
        if (clave == Clave)
            return accion;
    return nullptr;
}

QToolButton *frmPlanos::Boton(const QString &Clave) const
{
    // A menu key finds an action but still gives nullptr, since the toolbar holds no widget for
    // it.
    QAction *a = Accion(Clave);
    return a ? qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a)) : nullptr;
}

// k counts from 1, and a k outside the cells created so far gives nullptr. The next three
// accessors keep the same rule, RutaPlano with an empty string. A cell can exist without holding a
// plan.
QLabel *frmPlanos::lblFondo(int k) const
{
    return k >= 1 && k <= m_celdas.size() ? m_celdas.at(k - 1).fondo : nullptr;
}

QLabel *frmPlanos::imgPlano(int k) const
{
    return k >= 1 && k <= m_celdas.size() ? m_celdas.at(k - 1).imagen : nullptr;
}

QLabel *frmPlanos::lblPiePlano(int k) const
{
    return k >= 1 && k <= m_celdas.size() ? m_celdas.at(k - 1).pie : nullptr;
}

QString frmPlanos::RutaPlano(int k) const
{
    return k >= 1 && k <= m_celdas.size() ? m_celdas.at(k - 1).ruta : QString();
}

void frmPlanos::construye()
{
    setModal(true);
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Parvel: Gestión de planos por Cuaderno de Explotación"));
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 0, 4, 4);

    m_menus = new QMenuBar(this);
    capa->setMenuBar(m_menus);
    // The handler type is left open because mnuSalir passes a lambda and the others pass member
    // functions.
    auto accion = [this](QMenu *menu, const QString &clave, const QString &texto, auto metodo) {
        QAction *a = menu->addAction(texto);
        connect(a, &QAction::triggered, this, metodo);
        m_acciones.append({clave, a});
    };
    m_mnuArchivo = m_menus->addMenu(QStringLiteral("&Archivo"));
    accion(m_mnuArchivo, QStringLiteral("mnuNuevo"), QStringLiteral("&Nuevo plano"), &frmPlanos::nuevoPlano);
    accion(m_mnuArchivo, QStringLiteral("mnuDelPlano"), QStringLiteral("&Eliminar plano"), &frmPlanos::eliminaPlano);
    m_mnuArchivo->addSeparator();
    accion(m_mnuArchivo, QStringLiteral("mnuSalir"), QStringLiteral("&Salir"), [this] { close(); });
    m_mnuEdicion = m_menus->addMenu(QStringLiteral("&Edición"));
    accion(m_mnuEdicion, QStringLiteral("mnuEditar"), QStringLiteral("Editar &plano"), &frmPlanos::editarPlano);

    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    capa->addWidget(m_toolbar);
    const std::pair<const char *, const char *> botones[] = {
        {"Nuevo", "Nuevo plano para finca"},
        {"Eliminar", "Eliminar plano seleccionado"},
        {"Editar", "Editar plano"},
        {"Salir", "Salir"},
    };
    // Runs parallel to botones: entry i is the menu action that button i sets off, so both arrays
    // must keep the same order. The menus have to be built first, or Accion would find nothing to
    // connect to.
    const char *menus[] = {"mnuNuevo", "mnuDelPlano", "mnuEditar", "mnuSalir"};
    for (int i = 0; i < 4; ++i) {
        QAction *a = m_toolbar->addAction(QString::fromLatin1(botones[i].first));
        a->setToolTip(QString::fromUtf8(botones[i].second));
        QAction *menu = Accion(QLatin1String(menus[i]));
        // A button only forwards to its menu action, and triggering a disabled action does
        // nothing. The code behind each command is therefore connected in one place.
        connect(a, &QAction::triggered, menu, &QAction::trigger);
        m_acciones.append({QString::fromLatin1(botones[i].first), a});
    }

    m_pila = new QStackedWidget(this);
    capa->addWidget(m_pila, 1);
    m_principal = new QWidget(m_pila);
    auto *cuerpo = new QHBoxLayout(m_principal);
    cuerpo->setContentsMargins(4, 4, 4, 4);
    cuerpo->setSpacing(12);

    // Left: the campaign and the notebooks, or the entry panel in their place.
    m_izquierda = new QStackedWidget(m_principal);
    m_izquierda->setMinimumWidth(260);
    m_izquierda->setMaximumWidth(386);
    m_colLista = new QWidget(m_izquierda);
    auto *col = new QVBoxLayout(m_colLista);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(new QLabel(QStringLiteral("Explotaciones año:"), m_colLista));
    m_cmbAnios = new QComboBox(m_colLista);
    col->addWidget(m_cmbAnios);
    m_lvwLista = new QTreeWidget(m_colLista);
    m_lvwLista->setHeaderLabels({QStringLiteral("Cuaderno Explotación"), QStringLiteral("Explotación")});
    m_lvwLista->setRootIsDecorated(false);
    m_lvwLista->setAllColumnsShowFocus(true);
    m_lvwLista->setColumnWidth(0, 386 / 3 + 40);
    m_lvwLista->header()->setSectionsClickable(true);
    col->addWidget(m_lvwLista, 1);
    m_izquierda->addWidget(m_colLista);
    // Creates m_fraNueva with m_izquierda as its parent, so it must run after the stack exists and
    // before the panel is added to it.
    construyeNueva();
    m_izquierda->addWidget(m_fraNueva);
    cuerpo->addWidget(m_izquierda, 100);

    // Right: the notebook shown and its plans.
    auto *derecha = new QVBoxLayout;
    m_lblCuaderno = new QLabel(m_principal);
    QFont f = m_lblCuaderno->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_lblCuaderno->setFont(f);
    m_lblNExplot = new QLabel(m_principal);
    m_lblNExplot->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    derecha->addWidget(m_lblCuaderno);
    derecha->addWidget(m_lblNExplot);
    m_scrRejilla = new QScrollArea(m_principal);
    m_scrRejilla->setFrameShape(QFrame::NoFrame);
    m_scrRejilla->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrRejilla->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rejilla = new QWidget(m_scrRejilla);
    m_scrRejilla->setWidget(m_rejilla);
    derecha->addWidget(m_scrRejilla, 1);
    cuerpo->addLayout(derecha, 0);
    // A wide window leaves its room on the right.
    cuerpo->addStretch(1);
    m_pila->addWidget(m_principal);

    construyeVisor();
    m_pila->addWidget(m_visor);

    // The activated signal comes from the user's choice and not from changes made in code, so
    // filling the combo in carga does not load anything; carga calls campaniaElegida itself.
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { campaniaElegida(); });
    connect(m_lvwLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { cuadernoElegido(it); });
    connect(m_lvwLista->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { OrdenaListView(m_lvwLista, c + 1, m_columnaOrden); });
    // Comes last because it needs the grid widget and its scroll area, and it creates the first
    // cells.
    disponeRejilla();
}

void frmPlanos::construyeNueva()
{
    m_fraNueva = new QFrame(m_izquierda);
    m_fraNueva->setFrameShape(QFrame::StyledPanel);
    auto *c = new QVBoxLayout(m_fraNueva);
    auto *cabeza = new QHBoxLayout;
    m_lblModoNueva = new QLabel(m_fraNueva);
    QFont f = m_lblModoNueva->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_lblModoNueva->setFont(f);
    m_cmdCerrarNew = BotonComando(m_fraNueva, QStringLiteral("X"));
    m_cmdCerrarNew->setFixedWidth(28);
    m_cmdCerrarNew->setToolTip(QStringLiteral("Cerrar"));
    cabeza->addWidget(m_lblModoNueva, 1);
    cabeza->addWidget(m_cmdCerrarNew);
    c->addLayout(cabeza);
    auto *numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("Plano Nº:"), m_fraNueva));
    m_lblNoPlano = new QLabel(m_fraNueva);
    m_lblNoPlano->setFrameShape(QFrame::Panel);
    m_lblNoPlano->setFrameShadow(QFrame::Sunken);
    m_lblNoPlano->setMinimumWidth(40);
    numero->addWidget(m_lblNoPlano);
    numero->addStretch(1);
    c->addLayout(numero);
    c->addWidget(new QLabel(QStringLiteral("Descripción del plano:"), m_fraNueva));
    m_txtDescPlano = new QLineEdit(m_fraNueva);
    m_txtDescPlano->setMaxLength(50);
    c->addWidget(m_txtDescPlano);
    auto *rotulo = new QLabel(QStringLiteral("Localización fichero de imagen para el plano:"), m_fraNueva);
    rotulo->setWordWrap(true);
    c->addWidget(rotulo);
    auto *fichero = new QHBoxLayout;
    m_lblPlanoPath = new QLabel(m_fraNueva);
    m_lblPlanoPath->setFrameShape(QFrame::Panel);
    m_lblPlanoPath->setFrameShadow(QFrame::Sunken);
    m_lblPlanoPath->setWordWrap(true);
    m_lblPlanoPath->setMinimumHeight(48);
    m_lblPlanoPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a path with characters such as < or & from being read as markup.
    m_lblPlanoPath->setTextFormat(Qt::PlainText);
    m_cmdFichero = BotonComando(m_fraNueva, QStringLiteral("..."));
    m_cmdFichero->setFixedWidth(32);
    fichero->addWidget(m_lblPlanoPath, 1);
    fichero->addWidget(m_cmdFichero, 0, Qt::AlignTop);
    c->addLayout(fichero);
    auto *botones = new QHBoxLayout;
    m_cmdAceptarNew = BotonComando(m_fraNueva, QStringLiteral("Aceptar"));
    m_cmdCancelarNew = BotonComando(m_fraNueva, QStringLiteral("Cancelar"));
    botones->addStretch(1);
    botones->addWidget(m_cmdAceptarNew);
    botones->addWidget(m_cmdCancelarNew);
    c->addLayout(botones);
    c->addStretch(1);

    connect(m_cmdFichero, &QPushButton::clicked, this, &frmPlanos::eligeFichero);
    connect(m_cmdAceptarNew, &QPushButton::clicked, this, &frmPlanos::aceptaPlano);
    for (QPushButton *b : {m_cmdCancelarNew, m_cmdCerrarNew})
        connect(b, &QPushButton::clicked, this, &frmPlanos::cierraPanel);
}

void frmPlanos::construyeVisor()
{
    m_visor = new QWidget(m_pila);
    auto *c = new QVBoxLayout(m_visor);
    c->setContentsMargins(0, 0, 0, 0);
    auto *cabeza = new QHBoxLayout;
    cabeza->addStretch(1);
    m_cmdCerrarVista = BotonComando(m_visor, QStringLiteral("Cerrar"));
    cabeza->addWidget(m_cmdCerrarVista);
    c->addLayout(cabeza);
    m_scrVisor = new QScrollArea(m_visor);
    m_scrVisor->setFrameShape(QFrame::Box);
    m_scrVisor->setBackgroundRole(QPalette::Dark);
    m_scrVisor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrVisor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pctFoto = new QLabel(m_scrVisor);
    // The label has no double-click signal, so eventFilter watches it to close the viewer.
    m_pctFoto->installEventFilter(this);
    m_scrVisor->setWidget(m_pctFoto);
    c->addWidget(m_scrVisor, 1);
    connect(m_cmdCerrarVista, &QPushButton::clicked, this, &frmPlanos::cierraVisor);
}

// The size is set before the data is loaded because it decides how many columns the grid has. When
// carga finds no campaign the window is never shown, so the caller was never hidden and needs no
// restoring.
void frmPlanos::Mostrar(const QString &FincaSel, short Anio)
{
    m_fincaSel = FincaSel;
    m_anio = Anio;
    tamanoInicial();
    if (!carga())
        return;
    exec();
    if (m_llamante)
        m_llamante->setVisible(true);
}

void frmPlanos::tamanoInicial()
{
    // A wide screen gets a window at its top-left corner; a smaller one a
    // maximised window.
    const QScreen *pantalla = screen();
    const QRect zona = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 800, 600);
    if (const QRect ancha = ColocacionPantallaAncha(zona); !ancha.isEmpty()) {
        ColocaMarco(this, ancha);
        setWindowState(Qt::WindowNoState);
    } else {
        // The size is given as well as the maximised state, because width() is read below while
        // the window is not yet on screen.
        resize(zona.size());
        setWindowState(Qt::WindowMaximized);
    }
    // The limit is 13000 / 15 = 866 pixels in whole numbers: a width of 867 gives 16 cells in 4
    // columns, 866 gives 9 cells in 3. The cell count is also the highest number of plans
    // nuevoPlano will go up to.
    m_celdasVisibles = width() > 13000 / 15 ? 16 : 9;
    m_columnas = m_celdasVisibles == 16 ? 4 : 3;
    disponeRejilla();
}

void frmPlanos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once, for example after being minimised, but the caller is
    // hidden on the first showing alone. Hiding it here and not earlier means there is no moment
    // without a window.
    if (m_activado)
        return;
    m_activado = true;
    if (m_llamante && m_llamante != this)
        m_llamante->hide();
}

// Sends the Escape key through closeEvent, so that it too closes an open viewer before it closes
// the window.
void frmPlanos::reject()
{
    close();
}

void frmPlanos::closeEvent(QCloseEvent *e)
{
    // The close box closes the viewer first.
    if (m_pila->currentWidget() == m_visor) {
        cierraVisor();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
    // QDialog::closeEvent calls reject(), which here just calls close() again while the window is
    // already closing. Without this done() nothing would end exec() and Mostrar would not return.
    done(QDialog::Rejected);
}

// ---- The grid

frmPlanos::Celda &frmPlanos::celda(int k)
{
    // Cells are created on demand up to number k, and are kept and reused for later notebooks. k
    // must be at least 1. The reference returned points into the list, so a later call that adds
    // cells can make it stale.
    while (m_celdas.size() < k) {
        Celda c;
        const int n = int(m_celdas.size()) + 1;
        c.fondo = new QLabel(m_rejilla);
        c.fondo->setFrameShape(QFrame::Box);
        c.fondo->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; }"));
        c.imagen = new QLabel(m_rejilla);
        c.imagen->setScaledContents(true);
        c.imagen->setCursor(Qt::PointingHandCursor);
        c.pie = new QLabel(m_rejilla);
        c.pie->setAlignment(Qt::AlignCenter);
        c.pie->setAutoFillBackground(true);
        c.pie->setTextFormat(Qt::PlainText);
        for (QLabel *l : {c.fondo, c.imagen, c.pie}) {
            // The number stored here is how eventFilter knows which cell a label belongs to. It is
            // set before the filter is installed, so a filtered event finds it.
            l->setProperty("celda", n);
            l->installEventFilter(this);
        }
        m_celdas.append(c);
    }
    return m_celdas[k - 1];
}

// Places and shows the cells for the current m_numPlanos, which must be set first. With 9 visible
// cells, 3 columns and 11 plans, n is 11 and filas is (11 + 2) / 3 = 4; cell 11 goes to x = 1 *
// 151 = 151 and y = 3 * 169 = 507.
void frmPlanos::disponeRejilla()
{
    // Every cell of the visible grid, and one for each plan beyond it.
    const int n = std::max(m_celdasVisibles, m_numPlanos);
    celda(n);
    const int filas = (n + m_columnas - 1) / m_columnas;
    for (int k = 1; k <= int(m_celdas.size()); ++k) {
        Celda &c = m_celdas[k - 1];
        const bool usada = k <= n;
        const int x = ((k - 1) % m_columnas) * (kCelda + kHuecoColumnas);
        const int y = ((k - 1) / m_columnas) * (kCelda + kPie);
        c.fondo->setGeometry(x, y, kCelda, kCelda);
        // The caption is 2 pixels shorter than its strip, which leaves a gap above the next row.
        c.pie->setGeometry(x, y + kCelda, kCelda, kPie - 2);
        c.fondo->setVisible(usada);
        c.pie->setVisible(usada && k <= m_numPlanos);
        // Whether a cell shows a picture depends on its pixmap, so limpiaCeldas has to clear old
        // pixmaps before the grid is laid out for another notebook.
        c.imagen->setVisible(usada && !c.imagen->pixmap().isNull());
        c.imagen->raise();
    }
    const int ancho = m_columnas * (kCelda + kHuecoColumnas);
    m_rejilla->resize(ancho, filas * (kCelda + kPie));
    // The visible grid fits; more rows scroll.
    const int filasVisibles = (m_celdasVisibles + m_columnas - 1) / m_columnas;
    const int barra = m_scrRejilla->verticalScrollBar()->sizeHint().width();
    // Room for the vertical bar is kept even when it is not shown; otherwise its appearance would
    // narrow the view and bring up a horizontal bar as well.
    m_scrRejilla->setFixedWidth(ancho + barra + 2);
    m_scrRejilla->setMinimumHeight(std::min(filasVisibles, 2) * (kCelda + kPie));
}

void frmPlanos::limpiaCeldas()
{
    for (Celda &c : m_celdas) {
        c.imagen->clear();
        c.imagen->hide();
        c.imagen->setCursor(Qt::PointingHandCursor);
        c.pie->clear();
        // Takes the highlight off here because muestraPlanosCuaderno sets m_seleccionado to 0
        // directly, after which seleccionaPlano no longer knows which caption to restore.
        c.pie->setPalette(QPalette());
        c.pie->hide();
        c.fondo->setToolTip(QString());
        c.ruta.clear();
    }
}

// Fills cell k with the picture, or with a substitute image when the file cannot be read, so a
// lost file still leaves a plan that can be selected. disponeRejilla must have placed the cell
// already, because the picture's position is worked out from the background label's.
void frmPlanos::cargaMiniatura(int k, const QString &descripcion, const QString &ruta)
{
    Celda &c = celda(k);
    QImage imagen;
    QString error;
    QPixmap foto = LeeImagenPlano(ruta, imagen, error, nullptr, QSize(kMiniatura, kMiniatura))
        ? QPixmap::fromImage(imagen)
        : ImagenNoDisponible();
    const QRect area = RectanguloAjustado(foto.size(), c.fondo->pos() + QPoint(kMargen, kMargen), kMiniatura,
                                          kMiniatura);
    // The rectangle already fixes the final size, so the picture is stretched to it exactly.
    if (!foto.isNull())
        foto = foto.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    c.imagen->setGeometry(area);
    c.imagen->setPixmap(foto);
    c.imagen->setVisible(!foto.isNull());
    c.imagen->raise();
    c.pie->setText(descripcion);
    c.pie->setToolTip(descripcion);
    c.pie->show();
    // The cell keeps the path, not the full picture: abreVisor reads the file again from it, and
    // editarPlano takes its starting values from this path and the caption text.
    c.ruta = ruta;
    c.fondo->setToolTip(ruta);
}

// Restores the look of the old selection before marking the new one, so choosing the same plan
// again leaves it marked. The caption colours show because celda turned on its background fill.
void frmPlanos::seleccionaPlano(int k)
{
    if (m_seleccionado >= 1 && m_seleccionado <= m_celdas.size()) {
        Celda &antes = m_celdas[m_seleccionado - 1];
        antes.pie->setPalette(QPalette());
        antes.imagen->setCursor(Qt::PointingHandCursor);
    }
    if (k > 0 && k <= m_celdas.size()) {
        Celda &c = m_celdas[k - 1];
        QPalette p = c.pie->palette();
        p.setColor(QPalette::Window, QColor(0, 128, 0));
        p.setColor(QPalette::WindowText, QColor(255, 255, 0));
        c.pie->setPalette(p);
        c.imagen->setCursor(cursorLupa());
        m_scrRejilla->ensureWidgetVisible(c.fondo, 0, 0);
    }
    m_seleccionado = k;
}

// The first click on a picture selects it and a later one opens the viewer. Clicks on the
// background or caption only select, and cells without a plan are ignored.
void frmPlanos::pulsaCelda(int k, bool enImagen)
{
    if (k < 1 || k > m_numPlanos)
        return;
    if (enImagen && k == m_seleccionado)
        abreVisor(k);
    else
        seleccionaPlano(k);
}

bool frmPlanos::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type t = evento->type();
    if (objeto == m_pctFoto) {
        // The second half of the double click that opened the viewer does not close it.
        if (t == QEvent::MouseButtonDblClick
            && (!m_visorAbierto.isValid() || m_visorAbierto.elapsed() > QApplication::doubleClickInterval()))
            cierraVisor();
        return false;
    }
    const QVariant celdaV = objeto->property("celda");
    if (!celdaV.isValid())
        return QDialog::eventFilter(objeto, evento);
    const int k = celdaV.toInt();
    // The bound is tested before at() because a cell still being built in celda has its number but
    // is not in the list yet.
    const bool enImagen = k <= m_celdas.size() && objeto == m_celdas.at(k - 1).imagen;
    const bool enPie = k <= m_celdas.size() && objeto == m_celdas.at(k - 1).pie;
    if (t == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        pulsaCelda(k, enImagen);
        return true;
    }
    // A double click on the caption is left to the default handling; on the picture or background
    // it opens the viewer, even if the plan was not selected before.
    if (t == QEvent::MouseButtonDblClick && !enPie) {
        if (k <= m_numPlanos && m_pila->currentWidget() != m_visor)
            abreVisor(k);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- Notebooks

bool frmPlanos::carga()
{
    m_cmbAnios->clear();
    try {
        LlenaComboAniosCuadernos(*BD, ListaDe(m_cmbAnios), CampDesplazada, QStringLiteral("/"));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    if (m_cmbAnios->count() == 0) {
        Mensajes::MsgBox(LeeLiteral(QStringLiteral("NOCUADERNO2")), Mensajes::vbInformation);
        return false;
    }
    if (m_anio < 1)
        m_cmbAnios->setCurrentIndex(0);
    else
        SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(m_anio)), 0);
    campaniaElegida();
    try {
        if (m_lvwLista->topLevelItemCount() > 0) {
            // Moves from the row campaniaElegida selected to the notebook asked for. If both are
            // the same, cuadernoElegido sees an unchanged code and does not read the plans twice.
            SeleccionaEnListView(true, m_lvwLista, m_fincaSel, 1);
            cuadernoElegido(m_lvwLista->currentItem());
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return true;
}

void frmPlanos::campaniaElegida()
{
    m_lvwLista->clear();
    if (m_cmbAnios->currentIndex() < 0)
        return;
    // The year is the first four characters of the label, so a text beginning with 2023 gives
    // 2023. A label that does not begin with four digits would give 0.
    const short anio = short(m_cmbAnios->currentText().left(4).toInt());
    try {
        LlenaListaCuadernos(*BD, m_lvwLista, anio, QStringLiteral("/"), QStringLiteral("ADEXPLOT"));
    } catch (const std::exception &) {
        AnotaFallo();
    }
    if (m_lvwLista->topLevelItemCount() > 0) {
        SeleccionaEnListView(true, m_lvwLista, QString(), 1);
        cuadernoElegido(m_lvwLista->currentItem());
    }
}

void frmPlanos::cuadernoElegido(QTreeWidgetItem *fila)
{
    // Plans are read by notebook code alone, so a code that is already showing is not loaded
    // again, even when it was reached from another campaign.
    if (!fila || fila->text(0) == m_cuaderno)
        return;
    m_lvwLista->setEnabled(false);
    muestraPlanosCuaderno(fila->text(0), fila->text(1));
    m_lvwLista->setEnabled(true);
    // Disabling the list took the keyboard focus away from it, so it is given back.
    m_lvwLista->setFocus();
}

// The old state is cleared before the read, so a database error leaves an empty grid under the new
// notebook's name and not the previous plans. After that the order matters: count, layout, then
// thumbnails, which need placed cells.
void frmPlanos::muestraPlanosCuaderno(const QString &codigo, const QString &explotacion)
{
    limpiaCeldas();
    m_seleccionado = 0;
    m_numPlanos = 0;
    m_cuaderno = codigo;
    m_lblCuaderno->setText(codigo);
    m_lblNExplot->setText(codigo + QStringLiteral(" - ") + explotacion);
    QList<PlanoCE> planos;
    try {
        planos = LeePlanos(*BD, codigo);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    m_numPlanos = int(planos.size());
    disponeRejilla();
    for (int k = 1; k <= m_numPlanos; ++k) {
        const PlanoCE &p = planos.at(k - 1);
        cargaMiniatura(k, p.DESCPLANO, p.PLANOPATH);
    }
    m_scrRejilla->verticalScrollBar()->setValue(0);
    if (m_numPlanos > 0)
        seleccionaPlano(1);
}

// Reloads the current notebook directly, since cuadernoElegido would stop at the unchanged code.
// The holding's name is cut back out of the label: with code "AB1" and label "AB1 - Norte", mid(3
// + 3) gives "Norte". The separator in muestraPlanosCuaderno must stay three characters long.
void frmPlanos::muestraDeNuevo()
{
    const QString codigo = m_cuaderno;
    muestraPlanosCuaderno(codigo, m_lblNExplot->text().mid(codigo.size() + 3));
}

// ---- New, edit and delete

bool frmPlanos::pideClave()
{
    return CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada);
}

void frmPlanos::nuevoPlano()
{
    // The key is checked last, so it is not asked about when no plan could be added anyway. A
    // notebook that already fills the visible grid takes no more plans.
    if (m_cuaderno.isEmpty() || m_numPlanos >= m_celdasVisibles || !pideClave())
        return;
    abrePanel(QStringLiteral("Nuevo plano"), m_numPlanos + 1, QStringLiteral("Sin nombre"), QString());
}

void frmPlanos::editarPlano()
{
    if (m_seleccionado < 1) {
        Mensajes::MsgBox(QStringLiteral("No hay ningún plano para este ") + kCE);
        return;
    }
    if (!pideClave())
        return;
    const Celda &c = m_celdas.at(m_seleccionado - 1);
    abrePanel(QStringLiteral("Editar plano"), m_seleccionado, c.pie->text(), c.ruta);
}

void frmPlanos::abrePanel(const QString &modo, int numero, const QString &descripcion, const QString &ruta)
{
    // A copy of the plan as it was on opening, which aceptaPlano compares with the database before
    // it overwrites anything. The grid can still be clicked meanwhile, so the number comes from
    // the panel and not from m_seleccionado.
    m_planoAbierto = {short(numero), descripcion, ruta};
    // The plan numbers stay as they are while the panel is open.
    for (const char *clave : {"mnuNuevo", "mnuDelPlano", "mnuEditar", "Nuevo", "Eliminar", "Editar"})
        Accion(QLatin1String(clave))->setEnabled(false);
    // This caption is more than display: aceptaPlano tells a new plan from an edited one by its
    // first five letters.
    m_lblModoNueva->setText(modo);
    m_lblNoPlano->setText(QString::number(numero));
    m_txtDescPlano->setText(descripcion);
    m_lblPlanoPath->setText(ruta);
    m_izquierda->setCurrentWidget(m_fraNueva);
    m_txtDescPlano->setFocus();
    m_txtDescPlano->selectAll();
}

void frmPlanos::cierraPanel()
{
    m_izquierda->setCurrentWidget(m_colLista);
    for (const char *clave : {"mnuNuevo", "mnuDelPlano", "mnuEditar", "Nuevo", "Eliminar", "Editar"})
        Accion(QLatin1String(clave))->setEnabled(true);
}

void frmPlanos::eligeFichero()
{
    const QString ruta = DialogoArchivo::Abrir(this, QStringLiteral("Abrir Imagen de Plano "), QString(), kFiltro);
    // An empty path leaves the one already in the panel as it was.
    if (ruta.isEmpty())
        return;
    QImage imagen;
    QString error;
    // Only a picture the program can read is taken.
    if (!LeeImagenPlano(ruta, imagen, error)) {
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
        return;
    }
    m_lblPlanoPath->setText(ruta);
}

void frmPlanos::aceptaPlano()
{
    const QString ruta = m_lblPlanoPath->text();
    if (ruta.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay seleccionada una imagen para el plano"), Mensajes::vbInformation);
        return;
    }
    CursorEspera espera;
    QString descripcion = m_txtDescPlano->text();
    // A plan is not stored with an empty description; a dash takes its place.
    if (descripcion.isEmpty())
        descripcion = QStringLiteral("-");
    const int propuesto = m_lblNoPlano->text().toInt();
    int numero = propuesto;
    const bool nuevo = m_lblModoNueva->text().left(5) == QLatin1String("Nuevo");
    try {
        // What is stored now decides: a new plan takes the next number, an
        // edited one must still be the plan the panel was opened on.
        const QList<PlanoCE> guardados = LeePlanos(*BD, m_cuaderno);
        if (nuevo) {
            // Stored plans are taken as numbered 1 to n without gaps, so plan number i is entry i
            // - 1. If the panel proposed 4 and the database now holds 4 plans, the new one becomes
            // 5 and differs from propuesto.
            numero = int(guardados.size()) + 1;
        } else if (numero < 1 || numero > guardados.size()
                   || guardados.at(numero - 1).DESCPLANO != m_planoAbierto.DESCPLANO
                   || guardados.at(numero - 1).PLANOPATH != m_planoAbierto.PLANOPATH) {
            espera.Quita();
            Mensajes::MsgBox(QStringLiteral("El plano que se estaba editando ya no está en el cuaderno: no se ha guardado"),
                             Mensajes::vbExclamation);
            cierraPanel();
            muestraDeNuevo();
            return;
        }
        // The mode passed on is "Nuevo" or "Edita", the first five letters of the panel's caption,
        // so rewording that caption changes what is sent here.
        GuardaPlano(*BD, m_lblModoNueva->text().left(5), m_cuaderno, short(numero), descripcion, ruta);
    } catch (const ErrorBD &e) {
        // The panel stays open on what was entered; the grid shows what is stored.
        espera.Quita();
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return;
    }
    if (numero != propuesto) {
        // The grid was behind what is stored.
        muestraDeNuevo();
    } else if (nuevo) {
        m_numPlanos = std::max(m_numPlanos, numero);
        disponeRejilla();
    }
    cargaMiniatura(numero, descripcion, ruta);
    seleccionaPlano(numero);
    espera.Quita();
    cierraPanel();
}

void frmPlanos::eliminaPlano()
{
    if (m_seleccionado < 1 || !pideClave())
        return;
    if (Mensajes::MsgBox(QStringLiteral("¿Quitar el plano seleccionado para este ") + kCE + QStringLiteral("?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        != Mensajes::vbYes)
        return;
    const int s = m_seleccionado;
    try {
        EliminaPlano(*BD, m_cuaderno, short(s));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido quitar el plano: ") + e.Description(),
                         Mensajes::vbExclamation);
    }
    // Done after a failure too, so the grid matches what is stored.
    muestraDeNuevo();
    if (m_numPlanos > 0)
        seleccionaPlano(s > 2 ? std::min(s - 1, m_numPlanos) : 1);
}

// ---- Viewer

void frmPlanos::abreVisor(int k)
{
    if (k < 1 || k > m_numPlanos)
        return;
    QImage imagen;
    QString error;
    const QPixmap foto = LeeImagenPlano(m_celdas.at(k - 1).ruta, imagen, error) ? QPixmap::fromImage(imagen)
                                                                               : ImagenNoDisponible();
    m_pctFoto->setPixmap(foto);
    // The scroll area does not resize its widget, so the label must be given the picture's size
    // for the bars to cover it.
    m_pctFoto->resize(foto.size());
    m_toolbar->hide();
    m_mnuArchivo->setEnabled(false);
    m_mnuEdicion->setEnabled(false);
    for (QMenu *m : {m_mnuArchivo, m_mnuEdicion})
        m->menuAction()->setEnabled(false);
    m_pila->setCurrentWidget(m_visor);
    m_scrVisor->horizontalScrollBar()->setValue(0);
    m_scrVisor->verticalScrollBar()->setValue(0);
    // Started last, so time spent reading a large picture does not use up the interval that
    // eventFilter waits for.
    m_visorAbierto.start();
}

// Undoes what abreVisor did to the window. It is called from the button, a double click and
// closeEvent, and does nothing if the viewer is not showing.
void frmPlanos::cierraVisor()
{
    if (m_pila->currentWidget() != m_visor)
        return;
    m_pila->setCurrentWidget(m_principal);
    m_toolbar->show();
    for (QMenu *m : {m_mnuArchivo, m_mnuEdicion}) {
        m->setEnabled(true);
        m->menuAction()->setEnabled(true);
    }
    m_visorAbierto.invalidate();
}
