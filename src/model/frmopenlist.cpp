/*
 * Runs the modal editor of the value lists. Eight numbered pages hold the selectors, and one
 * shared grid and model show the rows of the list the current page points at. Mostrar passes the
 * password gate, carga fills the selectors, and cambiaPestana then shows a page and calls
 * cargaPestana, which stores the selected key in members; listaPestana turns those into the query
 * that CargaLista opens. Adding and changing go through panels laid over page and grid, with the
 * tabs locked meanwhile; only the residue-limit page is edited in the grid itself. After a write
 * the model is re-read before a row is selected again.
 */
#include "frmopenlist.h"

#include "clprodcomercial.h"
#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoventana.h"
#include "core/filtrosteclas_ventanas.h"
#include "core/listas_ventanas.h"
#include "listavalores.h"
#include "llenalistas.h"
#include "llenavalores.h"
#include "modelorecordset.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "productosusuario.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {


// The page frames' place and size, the grid's top below them.
constexpr int kPaginaX = 17;
constexpr int kPaginaY = 50;
constexpr int kPaginaAlto = 58;
// The frames end at 50 + 58 = 108 and the grid starts at 50 + 65 = 115, which leaves a gap of 7
// pixels.
constexpr int kRejillaY = kPaginaY + 65;
// Left edge of the button row, which lies over the page frames. A frame starts at x 17, so its
// selectors have 543 pixels before they run under the buttons.
constexpr int kBotonesX = 560;

// Chooses an entry without emitting signals. An index outside the list, as 0 is for an empty
// combo, leaves the choice as it was and gives false.
bool ponIndice(QComboBox *c, int indice)
{
    if (indice < 0 || indice >= c->count())
        return false;
    const QSignalBlocker b(c);
    c->setCurrentIndex(indice);
    return true;
}

// A label that looks like a link. QLabel has no clicked signal, so the dialog watches it through
// an event filter and eventFilter recognises it by its pointer. The parent must already belong to
// the dialog, because window() is resolved here, once.
QLabel *enlace(const QString &texto, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1f4fa0;"));
    l->installEventFilter(padre->window());
    return l;
}

// The cell editor of the residue-limit grid: apostrophes and double quotes
// cannot be typed, and an emptied cell keeps its previous value.
class DelegadoLMR : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The default factory may give a spin box for a numeric column, hence the cast before the
    // validator is set. The pattern has to match the whole text, so a quote at any position is
    // refused. The validator belongs to the editor and goes with it.
    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (auto *caja = qobject_cast<QLineEdit *>(w))
            caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^'\"]*")), caja));
        return w;
    }

    // An empty editor never writes. The message is left out only for a cell that was already empty
    // in the last row: with 10 rows, an empty cell in row 9 is left in silence, one in row 8
    // brings the message.
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override
    {
        auto *caja = qobject_cast<QLineEdit *>(editor);
        if (caja && caja->text().isEmpty()) {
            if (!modelo->data(indice, Qt::EditRole).toString().isEmpty() || indice.row() < modelo->rowCount() - 1)
                Mensajes::MsgBox(QStringLiteral("El dato no puede estar vacío"), Mensajes::vbInformation);
            return;
        }
        // Leaving a cell without a change must not reach the model, or it would cause a needless
        // write.
        if (caja && caja->text() == modelo->data(indice, Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setModelData(editor, modelo, indice);
    }
};

} // namespace

frmOpenList::frmOpenList(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral(" Modificación Listas de Valores"));
    // Must exist before construye, which gives it to the grid and sets its error handler.
    m_modelo = new ModeloRecordset(this);
    construye();
}

frmOpenList::~frmOpenList() = default;

// Creates every widget once, in an order that matters: pages, grid and panels first, signals last.
// Positions are not set here but in coloca.
void frmOpenList::construye()
{
    resize(1000, 680);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // The nameless tabs keep their places so that tab index + 1 is the page number: L.M.R. has
    // index 7 and is page 8. The sixth gets its text in carga when the crop has varieties.
    const QStringList pestanas{QStringLiteral("Datos Parcela"), QStringLiteral("Operaciones - Analisis"),
                               QStringLiteral("Materias Activas"), QStringLiteral("Productos Fitosanitarios"),
                               QStringLiteral("Maquinaria"), QString(), QString(), QStringLiteral("L.M.R.")};
    for (const QString &p : pestanas)
        m_tabs->addTab(p);
    m_cuerpo = new QFrame(this);
    m_cuerpo->setFrameShape(QFrame::StyledPanel);
    // Created after the tab bar, the frame would otherwise be stacked above it and cover its lower
    // edge, which it overlaps by one pixel.
    m_cuerpo->lower();

    // The array is indexed from 1, like the pages. All of them stay hidden until cambiaPestana
    // shows one.
    for (int n = 1; n <= 8; ++n) {
        m_fraOpciones[size_t(n)] = construyePagina(n);
        m_fraOpciones[size_t(n)]->hide();
    }

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_modelo);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Set once for all pages, but it only comes into play on page 8, since elsewhere the grid has
    // no edit triggers.
    m_grid->setItemDelegate(new DelegadoLMR(m_grid));
    // Lets eventFilter see the Delete key before the grid does.
    m_grid->installEventFilter(this);
    // Failed writes from grid cells end in the same handler as those from the value panel.
    m_modelo->FijaErrorEscritura([this](const ErrorBD &e) { errorRejilla(e.Number(), e.Description()); });

    m_fraBotones = new QWidget(this);
    m_fraBotones->setObjectName(QStringLiteral("fraBotones"));
    auto *botones = new QHBoxLayout(m_fraBotones);
    botones->setContentsMargins(0, 0, 0, 0);
    m_cmdNuevo = new QPushButton(QStringLiteral("Nuevo"), m_fraBotones);
    m_cmdModificar = new QPushButton(QStringLiteral("Modificar"), m_fraBotones);
    m_cmdEliminar = new QPushButton(QStringLiteral("Eliminar"), m_fraBotones);
    m_cmdSalir = new QPushButton(QStringLiteral("Salir"), m_fraBotones);
    for (QPushButton *b : {m_cmdNuevo, m_cmdModificar, m_cmdEliminar, m_cmdSalir}) {
        // Buttons in a dialog are auto-default, and Enter would press one of them; this turns that
        // off for the row.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    m_fraBotones->adjustSize();

    m_data1 = new QWidget(this);
    auto *nav = new QHBoxLayout(m_data1);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    const QStringList flechas{QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">|")};
    for (int i = 0; i < flechas.size(); ++i) {
        auto *b = new QToolButton(m_data1);
        b->setText(flechas[i]);
        nav->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            const int n = m_modelo->Filas();
            if (n == 0)
                return;
            const int actual = std::max(0, filaActual());
            // Targets of the four arrows, in button order. With 10 rows and row 9 current they are
            // 0, 8, 9 and 9, so the ends do not wrap. With no current row the count starts from 0,
            // and ">" goes to row 1.
            const int filas[] = {0, std::max(0, actual - 1), std::min(n - 1, actual + 1), n - 1};
            seleccionaFila(filas[i]);
        });
    }
    m_data1->adjustSize();

    m_cmdAyuda = new QPushButton(QStringLiteral("Ayuda"), this);
    m_cmdSalir2 = new QPushButton(QStringLiteral("Salir"), this);
    m_cmdAyuda->setAutoDefault(false);
    m_cmdSalir2->setAutoDefault(false);
    // "Salir" stands 78 pixels left of "Ayuda": both narrower than that.
    m_cmdAyuda->setFixedWidth(72);
    m_cmdSalir2->setFixedWidth(72);

    construyePanelValor();
    construyePanelMateria();
    construyePanelProducto();

    // Connected only now because QTabBar already emits currentChanged when its first tab is added,
    // at a moment when there are no pages yet.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { cambiaPestana(i + 1); });
    connect(m_cmdNuevo, &QPushButton::clicked, this, &frmOpenList::nuevo);
    connect(m_cmdModificar, &QPushButton::clicked, this, &frmOpenList::modificar);
    connect(m_cmdEliminar, &QPushButton::clicked, this, &frmOpenList::eliminar);
    connect(m_cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
    // Both exit buttons accept. The dialog's own result is not used, since Mostrar returns
    // m_resultado.
    connect(m_cmdSalir2, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdAyuda, &QPushButton::clicked, this,
            [this] { MuestraAyuda(this, Globales::ArchivoAyuda, AyudaContexto, 1510); });
    // The activated signal comes only from a choice by the user. Code that sets one of these
    // selectors has to load the list itself, as carga does.
    connect(m_cmbDatParcela, &QComboBox::activated, this, [this] { cargaPestana(); });
    connect(m_cmbOpc, &QComboBox::activated, this, [this] { eligeOperacion(); });
    connect(m_cmbDatOpc, &QComboBox::activated, this, [this] { cargaPestana(); });
    connect(m_cmbMaquinaria, &QComboBox::activated, this, [this] { cargaPestana(); });
    connect(m_cmbEspecies, &QComboBox::activated, this, [this] { cargaPestana(); });
    connect(m_cmbProductos2, &QComboBox::activated, this, [this] { cargaPestana(); });
    connect(m_cmbProductos, &QComboBox::activated, this, [this] { cargaPestana(); });
}

// Builds the frame of page n and stores its selectors in the members that the loading code reads.
// Page 7 has no case of its own and gets an empty frame.
QWidget *frmOpenList::construyePagina(int n)
{
    auto *pagina = new QFrame(this);
    auto *fila = new QHBoxLayout(pagina);
    fila->setContentsMargins(6, 4, 6, 4);
    auto etiqueta = [&](const QString &t) { fila->addWidget(new QLabel(t, pagina)); };
    auto combo = [&](int ancho, const char *nombre) {
        auto *c = new QComboBox(pagina);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMinimumWidth(ancho);
        c->setMaxVisibleItems(20);
        fila->addWidget(c);
        return c;
    };
    switch (n) {
    case 1:
        etiqueta(QStringLiteral("Dato Parcela:"));
        m_cmbDatParcela = combo(300, "cmbDatParcela");
        break;
    case 2:
        etiqueta(QStringLiteral("Operación:"));
        m_cmbOpc = combo(170, "cmbOpc");
        etiqueta(QStringLiteral("Dato:"));
        m_cmbDatOpc = combo(170, "cmbDatOpc");
        break;
    case 3:
    case 4: {
        // The link under the product type: beside it, it would reach under
        // the buttons laid over the page's right part.
        auto *col = new QVBoxLayout;
        col->setSpacing(2);
        auto *tipo = new QHBoxLayout;
        tipo->addWidget(new QLabel(QStringLiteral("Tipo Producto:"), pagina));
        // Pages 3 and 4 have the same layout; n decides which pair of members receives the combo
        // and the link, and so which click eventFilter answers.
        auto *c = new QComboBox(pagina);
        c->setMinimumWidth(220);
        c->setMaxVisibleItems(20);
        tipo->addWidget(c);
        tipo->addStretch();
        col->addLayout(tipo);
        QLabel *l = enlace(n == 3 ? QStringLiteral("Ver Información materia activa")
                                  : QStringLiteral("Ver Información producto"),
                           pagina);
        col->addWidget(l);
        fila->addLayout(col);
        (n == 3 ? m_cmbProductos2 : m_cmbProductos) = c;
        c->setObjectName(n == 3 ? QStringLiteral("cmbProductos2") : QStringLiteral("cmbProductos"));
        (n == 3 ? m_lblInfoMA : m_lblInfoProducto) = l;
        l->setObjectName(n == 3 ? QStringLiteral("lblInfoMA") : QStringLiteral("lblInfoProducto"));
        break;
    }
    case 5:
        etiqueta(QStringLiteral("Dato Parcela:"));
        m_cmbMaquinaria = combo(300, "cmbMaquinaria");
        break;
    case 6:
        etiqueta(QStringLiteral("Especie:"));
        m_cmbEspecies = combo(220, "cmbEspecies");
        etiqueta(QStringLiteral("<<< SELECCIONAR PRIMERO EL CULTIVO"));
        break;
    case 8: {
        auto *col = new QVBoxLayout;
        m_lblLMR = enlace(QStringLiteral("Haga clic aquí para consultar la página web de la UE de LMRs"), pagina);
        m_lblArmonizado = new QLabel(QStringLiteral("Para valores armonizados, usar S=Si  /  N=No"), pagina);
        col->addWidget(m_lblLMR);
        col->addWidget(m_lblArmonizado);
        fila->addLayout(col);
        break;
    }
    default: break;
    }
    fila->addStretch();
    return pagina;
}

// The one-field panel shared by pages 1, 2, 5 and 6, for new values and for changes. EditaValor
// opens it; the button or Enter leads to aceptarValor.
void frmOpenList::construyePanelValor()
{
    m_fraStdEdit = new QGroupBox(QStringLiteral("Nuevo"), this);
    m_fraStdEdit->setObjectName(QStringLiteral("fraStdEdit"));
    auto *v = new QVBoxLayout(m_fraStdEdit);
    m_lblDatoEntrada = new QLabel(m_fraStdEdit);
    m_txtEntrada = new QLineEdit(m_fraStdEdit);
    m_txtEntrada->setObjectName(QStringLiteral("txtEntrada"));
    m_txtEntrada->setMaxLength(100);
    m_cmdAceptarValor = new QPushButton(QStringLiteral("Aceptar"), m_fraStdEdit);
    m_cmdCancelarValor = new QPushButton(QStringLiteral("Cancelar"), m_fraStdEdit);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(m_cmdAceptarValor);
    b->addWidget(m_cmdCancelarValor);
    v->addWidget(m_lblDatoEntrada);
    v->addWidget(m_txtEntrada);
    v->addLayout(b);
    v->addStretch();
    // Without its own background the group box would let the page and the grid beneath show
    // through.
    m_fraStdEdit->setAutoFillBackground(true);
    m_fraStdEdit->hide();
    connect(m_cmdAceptarValor, &QPushButton::clicked, this, &frmOpenList::aceptarValor);
    connect(m_txtEntrada, &QLineEdit::returnPressed, this, &frmOpenList::aceptarValor);
    connect(m_cmdCancelarValor, &QPushButton::clicked, this, [this] { cerrarPanel(m_fraStdEdit); });
    // Esc cancels while the panel is shown.
    m_cmdCancelarValor->setShortcut(QKeySequence(Qt::Key_Escape));
}

// The panel for a new active substance on page 3, opened by EditaMateriaActiva. Enter in either
// field accepts, like the button.
void frmOpenList::construyePanelMateria()
{
    m_fraEditMA = new QGroupBox(QStringLiteral("Nuevo"), this);
    m_fraEditMA->setObjectName(QStringLiteral("fraEditMA"));
    auto *g = new QGridLayout(m_fraEditMA);
    m_txtFormulado = new QLineEdit(m_fraEditMA);
    m_txtFormulado->setObjectName(QStringLiteral("txtFormulado"));
    m_txtFormulado->setMaxLength(255);
    FiltroTeclas::Instala(m_txtFormulado, FiltroTeclas::Mayus);
    m_txtNoAutorizado = new QLineEdit(m_fraEditMA);
    m_txtNoAutorizado->setMaxLength(100);
    // Refuses both kinds of quote, as the residue-limit cells do.
    m_txtNoAutorizado->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^'\"]*")), m_txtNoAutorizado));
    m_cmdAceptarMA = new QPushButton(QStringLiteral("Aceptar"), m_fraEditMA);
    m_cmdCancelarMA = new QPushButton(QStringLiteral("Cancelar"), m_fraEditMA);
    g->addWidget(new QLabel(QStringLiteral("Materia/-s Activa/-s:"), m_fraEditMA), 0, 0);
    g->addWidget(m_txtFormulado, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("No autorizado en:"), m_fraEditMA), 1, 0);
    g->addWidget(m_txtNoAutorizado, 1, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(m_cmdAceptarMA);
    b->addWidget(m_cmdCancelarMA);
    g->addLayout(b, 2, 0, 1, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    m_fraEditMA->setAutoFillBackground(true);
    m_fraEditMA->hide();
    connect(m_cmdAceptarMA, &QPushButton::clicked, this, &frmOpenList::aceptarMateria);
    connect(m_txtFormulado, &QLineEdit::returnPressed, this, &frmOpenList::aceptarMateria);
    connect(m_txtNoAutorizado, &QLineEdit::returnPressed, this, &frmOpenList::aceptarMateria);
    connect(m_cmdCancelarMA, &QPushButton::clicked, this, [this] { cerrarPanel(m_fraEditMA); });
}

// Opens the editor on page DefLista and blocks until it is closed. Gives 0 when the page is
// outside 1 to 8, there is no database or the password is not accepted. The result becomes 1 as
// soon as Nuevo is pressed, or Modificar with rows in the list, even if the panel is then
// cancelled.
short frmOpenList::Mostrar(short DefLista, const QString &ItemDefecto, const QString &ItemDefecto2)
{
    if (DefLista < 1 || DefLista > 8 || !BD)
        return 0;
    // The lists are shared: whoever opens the editor passes the gate, also
    // when the caller did not ask for the password itself.
    if (!CompruebaClaveUsuario(Globales::ClaveListasAct, QStringLiteral("Clave2"), Globales::ClaveListasDada))
        return 0;
    // Only the default of the requested page is replaced, so the others keep what an earlier call
    // on the same object left. Page 2 needs two: the operation and its datum.
    switch (DefLista) {
    case 1: m_defDatoParcela = ItemDefecto; break;
    case 2:
        m_defOpc = ItemDefecto;
        m_defDatOpc = ItemDefecto2;
        break;
    case 4: m_defProducto = ItemDefecto; break;
    case 5: m_defMaquina = ItemDefecto; break;
    case 6: m_defEspecie = ItemDefecto; break;
    default: break;
    }
    // The window is filled before exec, so it appears with its list already loaded.
    carga(DefLista);
    exec();
    return m_resultado;
}

// Resets the state, fills the selectors of all pages and opens the requested one. Selectors come
// before the page, because the query is built from what they hold.
void frmOpenList::carga(short defLista)
{
    m_resultado = 0;
    // No page is current yet. Otherwise cambiaPestana would take a second opening on the same page
    // for no change and skip the load.
    m_pestana = 0;
    m_titularesLeidos = false;
    m_cajaNumero = 0;
    {
        const QSignalBlocker b(m_cmbMaquinaria);
        m_cmbMaquinaria->clear();
        // The item data carries the number that cargaPestana later reads as m_noDato; the text is
        // only for display.
        for (const EntradaLista &e : DatosMaquinaria())
            m_cmbMaquinaria->addItem(e.texto, e.dato);
    }
    // The resource name is the crop's name plus "I": a CultivoRecursos of "abc" gives ":/abcI".
    // With no name or no such resource the window keeps its icon.
    const QString icono = QStringLiteral(":/") + Globales::CultivoRecursos + QStringLiteral("I");
    if (!Globales::CultivoRecursos.isEmpty() && QFile::exists(icono))
        setWindowIcon(QIcon(icono));
    const bool variedades = ConVariedades(Globales::NoCultivoActual);
    m_tabs->setTabText(5, variedades ? QStringLiteral("Variedades") : QString());
    m_lblArmonizado->setVisible(Globales::CultivoAct == QLatin1String("Horticolas"));

    // An empty rectangle means that no special placement applies, and the window stays where it
    // is.
    if (QScreen *pantalla = QGuiApplication::primaryScreen())
        if (const QRect r = ColocacionPantallaAncha(pantalla->availableGeometry()); !r.isEmpty())
            ColocaMarco(this, r);

    // A failure here is noted and goes no further, so that the other pages can still be used.
    try {
        LlenaComboCamposDatos(ListaDe(m_cmbDatParcela), false, QStringLiteral("X_PARCELAS"), QStringLiteral("LISTAABIERTA"), QString());
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // With nothing to select the index is set to -1, and cargaPestana then closes the model
    // instead of querying with a stale key.
    if (SeleccionaEnLista(true, m_cmbDatParcela, m_defDatoParcela, 0) < 0)
        m_cmbDatParcela->setCurrentIndex(-1);
    llenaOperaciones();
    // Selecting from code does not emit activated, hence the direct call. It fills the datum combo
    // of page 2, so it must run before the default datum is looked up below.
    if (SeleccionaEnLista(true, m_cmbOpc, m_defOpc, 0) >= 0)
        eligeOperacion();
    if (!m_defDatOpc.isEmpty())
        SeleccionaEnLista(true, m_cmbDatOpc, m_defDatOpc, -1);
    SeleccionaEnLista(true, m_cmbMaquinaria, m_defMaquina, 0);
    {
        // Both product pages offer the same types, read once, but each keeps its own choice.
        const QSignalBlocker b1(m_cmbProductos);
        const QSignalBlocker b2(m_cmbProductos2);
        QList<EntradaLista> tipos;
        LeeTiposProd(tipos);
        for (QComboBox *combo : {m_cmbProductos, m_cmbProductos2}) {
            combo->clear();
            AnadeEntradas(combo, tipos);
            combo->setCurrentIndex(0);
        }
    }
    // Page 3 opens on the type "DESINF" and falls back to the first one if it is not in the list.
    // Page 4 does the same with the caller's default.
    if (defLista == 3 && SeleccionaEnLista(false, m_cmbProductos2, QStringLiteral("DESINF"), 0) < 0)
        ponIndice(m_cmbProductos2, 0);
    if (defLista == 4 && SeleccionaEnLista(false, m_cmbProductos, m_defProducto, 0) < 0)
        ponIndice(m_cmbProductos, 0);
    // The species are read only for a crop with varieties; without them page 6 stays blank and has
    // no use for the list.
    if (variedades) {
        LlenaComboValoresCampo(*BD, QStringLiteral("Z_DATOS_PAR"), ListaDe(m_cmbEspecies), QStringLiteral("DESCDATO"),
                               QStringLiteral("CODDATO"), ClaveDatoParcela(Globales::NoDatoEspecie), 0, false, false);
        SeleccionaEnLista(true, m_cmbEspecies, m_defEspecie, m_cmbEspecies->count() > 0 ? 0 : -1);
    }

    coloca();
    {
        // The tab is set in silence and the page opened by the call below. The signal could not do
        // it alone, as none comes when the tab is already the current one.
        const QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(defLista - 1);
    }
    cambiaPestana(defLista);
}

void frmOpenList::llenaOperaciones()
{
    const QSignalBlocker b(m_cmbOpc);
    m_cmbOpc->clear();
    for (const EntradaLista &e : OperacionesListaAbierta(Globales::NoCultivoActual))
        m_cmbOpc->addItem(e.texto, e.dato);
    // Adding the first item to an empty combo selects it; this undoes that, so carga decides which
    // operation is chosen.
    m_cmbOpc->setCurrentIndex(-1);
}

// Turns the chosen operation into its code and refills the datum combo that depends on it. During
// carga the page number is still 0, so nothing is loaded here; on page 2 the grid follows at once.
void frmOpenList::eligeOperacion()
{
    if (m_cmbOpc->currentIndex() < 0)
        return;
    const int orden = m_cmbOpc->currentData().toInt();
    try {
        m_codOpc = CodigoOperacionLista(orden);
        const QSignalBlocker b(m_cmbDatOpc);
        LlenaComboCamposDatos(ListaDe(m_cmbDatOpc), true, TablaDatosOperacion(m_codOpc), QStringLiteral("LISTAABIERTA"), m_codOpc);
    } catch (const std::exception &e) {
        // The emptied combo has index -1, so a reload on page 2 closes the grid rather than show
        // data of another operation.
        const QSignalBlocker b(m_cmbDatOpc);
        m_cmbDatOpc->clear();
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
    if (m_pestana == 2)
        cargaPestana();
}

// Swaps the page frames and loads the new list. A call for the current page only makes the grid
// visible again.
void frmOpenList::cambiaPestana(int n)
{
    // Pages without a list hide the grid, so it has to come back before any other page is used.
    m_grid->setVisible(true);
    if (n == m_pestana)
        return;
    if (m_pestana > 0)
        m_fraOpciones[size_t(m_pestana)]->hide();
    m_fraOpciones[size_t(n)]->show();
    m_fraOpciones[size_t(n)]->raise();
    m_pestana = n;
    // Shown again before the load, because cargaPestana hides Modificar for pages 3 and 4.
    m_cmdModificar->show();
    m_cmdEliminar->show();
    cargaPestana();
}

// Loads the list of the current tab's selectors.
void frmOpenList::cargaPestana()
{
    // Each case sets the divisor and the key members first, since CargaLista sizes the columns and
    // listaPestana builds the query from them. PermiteEdicionRejilla comes last, as it also brings
    // back the button row.
    switch (m_pestana) {
    case 1:
        m_divisor = 2;
        if (m_cmbDatParcela->currentIndex() >= 0) {
            m_claveDatoParcela = ClaveDatoParcela(short(m_cmbDatParcela->currentData().toInt()));
            CargaLista(listaPestana());
        } else {
            m_modelo->Cierra();
        }
        PermiteEdicionRejilla(false);
        break;
    case 2:
        m_divisor = 2;
        if (m_cmbDatOpc->currentIndex() >= 0) {
            m_noDato = m_cmbDatOpc->currentData().toInt();
            CargaLista(listaPestana());
        } else {
            m_modelo->Cierra();
        }
        PermiteEdicionRejilla(false);
        break;
    case 3:
    case 4:
        // Products and substances are only added or deleted here, so modificar never runs on these
        // two pages.
        m_cmdModificar->hide();
        cargaProductos(m_pestana);
        PermiteEdicionRejilla(false);
        break;
    case 5:
        m_divisor = 2;
        m_noDato = m_cmbMaquinaria->currentData().toInt();
        CargaLista(listaPestana());
        PermiteEdicionRejilla(false);
        break;
    case 6:
        // Without varieties page 6 is as empty as page 7: frame, buttons and grid are hidden, and
        // the return avoids focusing a hidden grid.
        if (ConVariedades(Globales::NoCultivoActual)) {
            m_divisor = 2;
            m_especie = m_cmbEspecies->currentText();
            CargaLista(listaPestana());
            PermiteEdicionRejilla(false);
            break;
        }
        [[fallthrough]];
    case 7:
        m_fraOpciones[size_t(m_pestana)]->hide();
        m_fraBotones->hide();
        m_grid->hide();
        return;
    case 8:
        m_divisor = 5;
        try {
            // This table is shown whole, without a key, so it bypasses CargaLista and has to set
            // the column widths itself.
            m_modelo->Abre(*BD, QStringLiteral("SELECT * FROM LMR"));
        } catch (const ErrorBD &e) {
            Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        }
        anchoColumnas();
        // Comes after the table is open, because it goes through the columns of the model to
        // unhide them.
        PermiteEdicionRejilla(true);
        break;
    default: return;
    }
    m_grid->setFocus();
    if (m_modelo->Filas() > 0)
        seleccionaFila(0);
}

void frmOpenList::cargaProductos(int pestana)
{
    QComboBox *tipos = pestana == 3 ? m_cmbProductos2 : m_cmbProductos;
    if (tipos->currentIndex() < 0)
        ponIndice(tipos, 0);
    // The type number as text, which becomes the key of the query; it is empty when there are no
    // types at all.
    m_tipoProducto = tipos->currentIndex() >= 0 ? QString::number(tipos->currentData().toInt()) : QString();
    m_divisor = pestana == 3 ? 5 : 6;
    CargaLista(listaPestana());
}

// The list of the current tab with the key its selectors gave.
ListaValores frmOpenList::listaPestana() const
{
    ListaValores l;
    switch (m_pestana) {
    case 1:
        l.Tabla = QStringLiteral("Z_DATOS_PAR");
        l.Clave = m_claveDatoParcela;
        break;
    case 2:
    case 5:
        // Machinery lives in the same table as the operation data, under the fixed type "MAQUINA";
        // only the type and the number tell the two pages apart.
        l.Tabla = QStringLiteral("Z_DATOS_OPC");
        l.TipoOpc = m_pestana == 5 ? QStringLiteral("MAQUINA") : m_codOpc;
        l.NoDato = m_noDato;
        break;
    case 3:
    case 4:
        l.Tabla = m_pestana == 3 ? QStringLiteral("PRODUCTOS_PI") : QStringLiteral("PRODUCTOS");
        l.Clave = m_tipoProducto;
        break;
    case 6:
        l.Tabla = QStringLiteral("Z_VARIEDADES");
        l.Clave = m_especie;
        break;
    default: break;
    }
    return l;
}

// Opens the query in the shared model and hides the columns the list does not want seen. If it
// cannot be opened, the message is shown and the column visibility stays as it was.
void frmOpenList::CargaLista(const ListaValores &lista)
{
    anchoColumnas();
    try {
        m_modelo->Abre(*BD, lista.Sql());
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return;
    }
    // Set for each column both ways, because the grid would otherwise keep the hidden columns of
    // the list before.
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        m_grid->setColumnHidden(c, lista.ColumnaOculta(c));
}

// Shares the grid's width, less 60 pixels, among m_divisor columns, with at least 40 each. In a
// window 1000 wide the grid has 945, so two columns get 442 each and six get 147. The divisor must
// not be 0, even before the first list is loaded, because coloca also comes here.
void frmOpenList::anchoColumnas()
{
    m_grid->horizontalHeader()->setDefaultSectionSize(std::max(40, (m_grid->width() - 60) / m_divisor));
}

// Switches between editing in the grid and editing through the buttons; the two are never offered
// together.
void frmOpenList::PermiteEdicionRejilla(bool si)
{
    m_modelo->PermiteEdicion(si);
    m_grid->setEditTriggers(si ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    // Columns hidden by the previous list would stay out of reach in the editable table.
    if (si) {
        for (int c = 0; c < m_modelo->columnCount(); ++c)
            m_grid->setColumnHidden(c, false);
    }
    m_fraBotones->setVisible(!si);
    // cambiaPestana has raised the page frame, which would otherwise cover the buttons.
    m_fraBotones->raise();
}

// Used while a panel is open. The page must not change then, because accepting builds its key from
// m_pestana, and without the arrows the current row stays the one being edited.
void frmOpenList::BloqueaPestanas(bool si)
{
    m_tabs->setEnabled(!si);
    m_data1->setVisible(!si);
}

void frmOpenList::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    // Needs all the widgets. The resize in construye does not arrive here too early, since Qt
    // holds back the resize event of a hidden window until it is about to be shown.
    coloca();
}

// Places everything by hand from the window's size. At 1000 by 680 the frame is 977 wide, the grid
// 945 by 505, and the lower buttons stand at y 646, "Ayuda" at x 883 and "Salir" at 805. Below 160
// by 120 the layout is left as it was.
void frmOpenList::coloca()
{
    const int ancho = width();
    const int alto = height();
    if (ancho < 160 || alto < 120)
        return;
    const int tabX = 8;
    const int tabY = 8;
    const int tabAncho = ancho - tabX - 15;
    const int tabAlto = alto - tabY - 40;
    m_tabs->setGeometry(tabX, tabY, std::min(tabAncho, m_tabs->sizeHint().width()), m_tabs->sizeHint().height());
    const int barra = m_tabs->sizeHint().height();
    // Starts one pixel inside the tab bar, so that tabs and frame join without a gap.
    m_cuerpo->setGeometry(tabX, tabY + barra - 1, tabAncho, tabAlto - barra + 1);
    const int paginaAncho = ancho - 55;
    for (int n = 1; n <= 8; ++n)
        m_fraOpciones[size_t(n)]->setGeometry(kPaginaX, kPaginaY, paginaAncho, kPaginaAlto);
    m_fraBotones->move(kBotonesX, kPaginaY + 12);
    m_grid->setGeometry(kPaginaX, kRejillaY, paginaAncho, alto - kRejillaY - 60);
    const int abajo = tabY + tabAlto + 6;
    const int salirAncho = m_cmdSalir2->width();
    const int ayudaX = tabX + tabAncho - salirAncho - 30;
    m_cmdAyuda->move(ayudaX, abajo);
    m_cmdSalir2->move(ayudaX - 78, abajo);
    m_data1->move(tabX, abajo);
    // Both calls read the grid's new size, so they must follow its setGeometry.
    anchoColumnas();
    colocaPaneles();
}

void frmOpenList::colocaPaneles()
{
    // Covers page and grid together: in a window 680 high the grid is 505 high, which gives a
    // panel of 568, from y 50 to 618.
    const QRect r(kPaginaX, kPaginaY, width() - 55 + 2, m_grid->height() + kPaginaAlto + 5);
    for (QWidget *panel : {static_cast<QWidget *>(m_fraStdEdit), static_cast<QWidget *>(m_fraEditMA),
                           static_cast<QWidget *>(m_fraEditProducto)})
        panel->setGeometry(r);
}

// Gives -1 when there is no current cell or it lies past the last record; callers use that as "no
// row".
int frmOpenList::filaActual() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() && i.row() < m_modelo->Filas() ? i.row() : -1;
}

// Makes the row current through its first visible column: with columns 0 and 1 hidden, the cell is
// in column 2. A row out of range is ignored, so callers may ask for row 0 of an empty list.
void frmOpenList::seleccionaFila(int fila)
{
    if (fila < 0 || fila >= m_modelo->Filas())
        return;
    int columna = 0;
    while (columna < m_modelo->columnCount() - 1 && m_grid->isColumnHidden(columna))
        ++columna;
    m_grid->setCurrentIndex(m_modelo->index(fila, columna));
}

// Moves the model's recordset to the current row before reading, so any earlier position is lost.
// Without a row the value is invalid, which valorFila turns into an empty text.
QVariant frmOpenList::campoFila(const QString &campo) const
{
    const int fila = filaActual();
    if (fila < 0 || !m_modelo->Posiciona(fila))
        return QVariant();
    return m_modelo->RS().Field(campo);
}

QString frmOpenList::valorFila(const QString &campo) const
{
    return campoFila(campo).toString();
}

// Selects the first exact match from the current row down, without wrapping to the top; with no
// current row it starts at 0. The search moves the recordset, and without a match the selection
// does not change.
void frmOpenList::buscaFila(const QString &campo, const QString &valor)
{
    Recordset &rs = m_modelo->RS();
    const int desde = std::max(0, filaActual());
    for (int f = desde; f < m_modelo->Filas(); ++f) {
        m_modelo->Posiciona(f);
        if (rs.Text(campo) == valor) {
            seleccionaFila(f);
            return;
        }
    }
}

// Pages 3 and 4 have panels of their own; the others share the one-field panel, whose buttons row
// is hidden here and shown again by cerrarPanel.
void frmOpenList::nuevo()
{
    m_resultado = 1;
    if (m_pestana == 3) {
        EditaMateriaActiva();
    } else if (m_pestana == 4) {
        EditaProducto();
    } else {
        m_fraBotones->hide();
        EditaValor(m_modoNuevo);
    }
}

void frmOpenList::modificar()
{
    // Hidden first, so every way out that opens no panel has to show the row again, here and in
    // EditaValor.
    m_fraBotones->hide();
    if (m_modelo->Filas() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay Registros que editar"), Mensajes::vbExclamation);
        m_fraBotones->show();
        return;
    }
    m_resultado = 1;
    EditaValor(m_modoEdicion);
}

void frmOpenList::EditaValor(const QString &modo)
{
    // The list may have rows and yet none current; then there is nothing to edit, and the buttons
    // hidden by the caller return.
    if (modo == m_modoEdicion && filaActual() < 0) {
        m_fraBotones->show();
        return;
    }
    // Remembered for aceptarValor, which decides by it between a new record and a change.
    m_modoPanel = modo;
    // The selector of the page names the datum being entered; the last branch serves the species
    // of page 6.
    QComboBox *selector = m_pestana == 1 ? m_cmbDatParcela
                        : m_pestana == 2 ? m_cmbDatOpc
                        : m_pestana == 5 ? m_cmbMaquinaria
                                         : m_cmbEspecies;
    m_lblDatoEntrada->setText(selector->currentText());
    if (modo == m_modoNuevo) {
        m_fraStdEdit->setTitle(QStringLiteral("Nuevo"));
        m_txtEntrada->clear();
    } else {
        m_fraStdEdit->setTitle(QStringLiteral("Editar"));
        m_txtEntrada->setText(valorFila(QStringLiteral("DESCDATO")));
    }
    m_fraStdEdit->show();
    m_fraStdEdit->raise();
    m_txtEntrada->setFocus();
    BloqueaPestanas(true);
}

void frmOpenList::aceptarValor()
{
    const QString valor = m_txtEntrada->text().trimmed();
    // Blanks alone count as empty: nothing is written and the panel stays open.
    if (valor.isEmpty())
        return;
    const bool nuevo = m_modoPanel == m_modoNuevo;
    try {
        // A change is written to the record the recordset stands on, so it must first be moved to
        // the current row. A new value needs no position.
        if (!nuevo && !m_modelo->Posiciona(filaActual()))
            return;
        listaPestana().GuardaValor(m_modelo->RS(), nuevo, valor);
    } catch (const ErrorBD &e) {
        errorRejilla(e.Number(), e.Description());
        return;
    }
    // The model is re-read before the search, so that the row is found where the list now has it.
    m_modelo->Refresca();
    buscaFila(QStringLiteral("DESCDATO"), valor);
    cerrarPanel(m_fraStdEdit);
}

// Shared by the value panel and the grid cells. The model is re-read in every case; outside page 8
// a duplicate key gets a plain message and the first row, while other errors show the database's
// own text.
void frmOpenList::errorRejilla(int codigo, const QString &descripcion)
{
    if (m_pestana == 8) {
        Mensajes::MsgBox(descripcion);
        m_modelo->Refresca();
        return;
    }
    m_modelo->Refresca();
    if (codigo == ErrorBD::ClaveDuplicada) {
        seleccionaFila(0);
        Mensajes::MsgBox(QStringLiteral("Dato repetido"), Mensajes::vbExclamation);
    } else {
        Mensajes::MsgBox(descripcion);
    }
}

// Undoes what opening a panel did, after a save and after a cancel alike; it writes nothing
// itself.
void frmOpenList::cerrarPanel(QWidget *panel)
{
    panel->hide();
    m_fraBotones->show();
    m_fraBotones->raise();
    BloqueaPestanas(false);
}

void frmOpenList::eliminar()
{
    if (m_modelo->Filas() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay Registros que eliminar"), Mensajes::vbExclamation);
        return;
    }
    if (m_pestana == 3)
        eliminarMateria();
    else if (m_pestana == 4)
        eliminarProducto();
    else
        eliminarValor();
}

void frmOpenList::eliminarValor()
{
    if (Mensajes::MsgBox(QStringLiteral("Está a punto de eliminar el registro seleccionado, ¿desea continuar?"),
                         Mensajes::vbQuestion | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    try {
        if (!m_modelo->Posiciona(filaActual()))
            return;
        m_modelo->RS().Delete();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    // Re-read after a failed delete too, so the grid shows what the table really holds.
    m_modelo->Refresca();
    seleccionaFila(0);
}

void frmOpenList::eliminarMateria()
{
    // Decided by the field NO_AUTORIZADO_EN, the one EditaMateriaActiva fills in beforehand with
    // DescPUsuario.
    if (!delUsuario(ProductosUsuario::EsSustanciaUsuario(campoFila(QStringLiteral("NO_AUTORIZADO_EN")))))
        return;
    if (Mensajes::MsgBox(QStringLiteral("ATENCIÓN!!! Está a punto de eliminar el registro seleccionado, ")
                             + QStringLiteral("y todos los productos comerciales (") + m_cmbProductos2->currentText()
                             + QStringLiteral(") derivados. ") + QStringLiteral("¿desea continuar?"),
                         Mensajes::vbExclamation | Mensajes::vbYesNo)
        != Mensajes::vbYes)
        return;
    // Read before the deletion, while its row is still the current one. The lambda takes it by
    // reference, which holds because borraFila runs it before returning.
    const QString materia = valorFila(QStringLiteral("MATERIA_ACTIVA"));
    borraFila(filaActual(), [&] { ProductosUsuario::BorraRegistroSustanciaUsuario(*BD, m_tipoProducto, materia); });
    seleccionaFila(0);
}

// Only the user's own substances and products may be deleted.
bool frmOpenList::delUsuario(bool esDelUsuario)
{
    if (!esDelUsuario)
        Mensajes::MsgBox(QStringLiteral("Solo se pueden eliminar los productos introducidos por usuario"),
                         Mensajes::vbInformation);
    // Hands its argument back, so the caller can report and stop in a single condition.
    return esDelUsuario;
}

// Runs the optional first step and then deletes the row. Both share one try: if the first step
// fails with a database error, the row is kept. The recordset is placed only after that step, so
// it does not matter where the step left it.
void frmOpenList::borraFila(int fila, const std::function<void()> &antes)
{
    try {
        if (antes) {
            antes();
            QApplication::processEvents();
        }
        if (m_modelo->Posiciona(fila))
            m_modelo->RS().Delete();
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
    }
    m_modelo->Refresca();
}

void frmOpenList::EditaMateriaActiva()
{
    m_fraEditMA->setTitle(QStringLiteral("Nuevo"));
    m_txtFormulado->clear();
    // Only a proposal, which the user may overwrite before accepting.
    m_txtNoAutorizado->setText(Globales::DescPUsuario);
    m_fraEditMA->show();
    m_fraEditMA->raise();
    // Gives Esc to the Cancel button; otherwise QDialog would take the key and close the whole
    // window.
    m_cmdCancelarMA->setShortcut(QKeySequence(Qt::Key_Escape));
    m_txtFormulado->setFocus();
    BloqueaPestanas(true);
}

void frmOpenList::aceptarMateria()
{
    const QString nombre = m_txtFormulado->text();
    if (nombre.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("El Nombre de Materia/s Activa/s no puede estar vacío"), Mensajes::vbExclamation);
        m_txtFormulado->setFocus();
        return;
    }
    // Closed before the write, so that the buttons and tabs are back whichever way it ends.
    cerrarPanel(m_fraEditMA);
    Recordset &rs = m_modelo->RS();
    try {
        EscribeSustanciaUsuario(rs, m_tipoProducto, nombre, m_txtNoAutorizado->text());
    } catch (const ErrorBD &e) {
        // Ends the edit begun on the shared recordset before the message appears, so that it is
        // not left half done.
        CancelaEdicion(rs);
        Mensajes::MsgBox(e.Description(), Mensajes::vbExclamation);
        return;
    }
    m_modelo->Refresca();
    buscaFila(QStringLiteral("MATERIA_ACTIVA"), nombre);
}

// Opens the web page of the current substance. Its name is first turned into a page code, and an
// empty code means there is no page to open.
void frmOpenList::infoMateria()
{
    if (filaActual() < 0)
        return;
    const QString codigo = CodigoPaginaSustancia(valorFila(QStringLiteral("MATERIA_ACTIVA")));
    if (codigo.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No se puede acceder a la página de la Sustancia activa"));
        return;
    }
    AbrePaginaWeb(QStringLiteral("MateriaActiva"), codigo);
}

// Receives the events of the link labels, the grid and the number boxes. Clicks and focus changes
// are acted on and then passed along; only the Delete key in an editable grid is kept.
bool frmOpenList::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 2; ++i)
            if (objeto == m_txtNoRegNew[size_t(i)])
                focoNumero(i);
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == m_lblInfoMA)
            infoMateria();
        else if (objeto == m_lblInfoProducto)
            infoProducto();
        else if (objeto == m_lblLMR)
            AbrePaginaWeb(QStringLiteral("LMRUE"));
        else if (objeto == m_lblOtrasDenominaciones)
            AbrePaginaWeb(QStringLiteral("OtrasDenominaciones"));
        else if (objeto == m_lblImportaciones)
            AbrePaginaWeb(QStringLiteral("ImportacionesParalelas"));
    }
    if (objeto == m_grid && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Delete works only where the grid may be edited; on the other pages records go through
        // Eliminar and its checks.
        if (tecla->key() == Qt::Key_Delete && m_modelo->EdicionPermitida()) {
            const int fila = filaActual();
            if (fila >= 0
                && Mensajes::MsgBox(QStringLiteral("Está a punto de eliminar este registro, ¿desea continuar?"),
                                    Mensajes::vbQuestion | Mensajes::vbYesNo)
                       == Mensajes::vbYes) {
                borraFila(fila, {});
                // Keeps the cursor at the same place: deleting row 3 of 10 selects the new row 3,
                // deleting row 9 selects row 8. An emptied table gives -1, which seleccionaFila
                // ignores.
                seleccionaFila(std::min(fila, m_modelo->Filas() - 1));
            }
            // The key is consumed even when the user declines, so the grid does not act on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
