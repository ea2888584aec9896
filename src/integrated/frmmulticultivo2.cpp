/*
 * Runs the main window for integrated management, where parcels of several crops sit in one
 * combined database. Mostrar sets the shared globals, closes a loaded window and builds a new one,
 * whose constructor creates the controls before carga opens the database and fills the lists. The
 * year and parcel chosen live in m_selector; the tree, the history and the panels read them from
 * there, and CargaParcelaActual refreshes the record and its labels. Menu items and toolbar
 * buttons meet in ButtonClick. The window closes either back to the intro window or, with
 * m_traspaso set, by handing its parcel to a crop's working window.
 */
#include "frmmulticultivo2.h"

#include "platform/aplicacion.h"
#include "workwindow/frmpanelexplotacion.h"
#include "workwindow/cursorespera.h"
#include "workwindow/frmmain.h"
#include "workwindow/historialventana.h"
#include "workwindow/mantenimientoparcelas.h"

#include "bdcultivolectura.h"

#include "core/apariencia_ventanas.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/terminaprograma.h"
#include "core/clavesajustes.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/estadoinicio.h"
#include "core/estadoventana.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "core/versionbd.h"
#include "model/camposcultivo.h"
#include "model/clopcscultivo.h"
#include "model/clrecintos.h"
#include "model/etiquetaparcela.h"
#include "model/llenaparcelas.h"
#include "model/parcelaactual.h"
#include "startup/imagenescultivo.h"

#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "platform/iconoprograma.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace Globales;

namespace {

// Returns a reference to the pointer, so the constructor, closeEvent and the destructor can assign
// it as well as read it. It holds nullptr from the moment a window starts to close, not from its
// later deletion.
frmMultiCultivo2 *&instancia()
{
    static frmMultiCultivo2 *w = nullptr;
    return w;
}

const QString kMulticultivo = QStringLiteral("Multicultivo");

// Design sizes (twips).
constexpr int kAnchoDiseno = 15360;
constexpr int kAltoDiseno = 10800;
constexpr int kAnchoDerecha = 9300;
constexpr int kAltoParcela = 1020;
constexpr int kAltoPanel = 7005;

// The key does three jobs: it is the action's object name, its index in m_botones and the argument
// ButtonClick receives. For separator rows the picture and the tooltip are never read.
struct BotonBarra {
    const char *clave;
    QStyle::StandardPixmap imagen;
    const char *tip;
};

// Keys, pictures and tooltips of the toolbar, left to right ("" a separator).
const BotonBarra kBarra[] = {
    {"", {}, ""},
    {"SIGPAC", QStyle::SP_FileDialogListView, "Relación de parcelas y recintos"},
    {"FindParc", QStyle::SP_FileDialogContentsView, "Buscar parcela"},
    {"", {}, ""},
    {"EXPLOT", QStyle::SP_DirHomeIcon, "Explotación"},
    {"Cuadernos", QStyle::SP_FileDialogDetailedView, "Cuaderno de Explotación de Gestión Integrada"},
    {"Agenda", QStyle::SP_FileDialogInfoView, "Agenda"},
    {"Maquinaria", QStyle::SP_DriveFDIcon, "Fichas Maquinaria"},
    {"", {}, ""},
    {"InfoBD", QStyle::SP_MessageBoxInformation, "Información Base Datos"},
    {"", {}, ""},
    {"VORN", QStyle::SP_DriveNetIcon, "Página web de la VORN"},
    {"", {}, ""},
    {"NOVEDADESHLP", QStyle::SP_DialogHelpButton, "Ayuda sobre las Novedades de esta versión"},
    {"", {}, ""},
    {"PagParvel", QStyle::SP_BrowserReload, "Página descarga actualizaciones Parvel"},
    {"", {}, ""},
    {"Salir", QStyle::SP_DialogCloseButton, "Salir"},
};

// An empty menu text puts the item straight on the menu bar. The last field ties the item to its
// toolbar button: both call ButtonClick with that key, and the button copies the item's enabled
// state.
struct ElementoMenu {
    const char *menu;
    const char *nombre;
    const char *texto;
    const char *clave;  // the toolbar key of the same command
};

// Rows with the same menu text, ampersand included, share one menu, which is created at the first
// of them; the row order is therefore also the order on the menu bar. A toolbar key without a row
// here, such as EXPLOT, keeps its button enabled.
const ElementoMenu kMenus[] = {
    {"&Archivo", "mnuRelParcSIG", "Relación de recintos SIGPAC", "SIGPAC"},
    {"&Archivo", "mnuBuscaParc", "&Buscar parcela", "FindParc"},
    {"&Archivo", "mnuSalir", "&Salir", "Salir"},
    {"&Herramientas", "mnuCuaderno", "Cuaderno de Gestión Integrada", "Cuadernos"},
    {"&Herramientas", "mnuAgenda", "A&genda", "Agenda"},
    {"&Herramientas", "mnuInfoBD", "&Información base datos", "InfoBD"},
    {"", "mnuMaquinaria", "Maquinaria", "Maquinaria"},
    {"Ayuda", "mnuVORN", "Página VORN", "VORN"},
    {"Ayuda", "mnuPgParvel", "Página descarga actualizaciones Parvel", "PagParvel"},
    {"Ayuda", "mnuHelpNew", "Novedades en esta versión", "NOVEDADESHLP"},
};

// Besides creating the label it files it under its name, the only way the layout and the data code
// reach it later. Names must be unique, since a second insert under the same name replaces the
// first entry.
QLabel *etiqueta(const QString &texto, QWidget *padre, const QString &nombre, QHash<QString, QLabel *> &todas)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    todas.insert(nombre, l);
    return l;
}

QComboBox *combo(QWidget *padre, const QString &nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    return c;
}

QTreeWidget *lista(QWidget *padre, const QString &nombre, const QStringList &columnas)
{
    auto *l = new QTreeWidget(padre);
    l->setObjectName(nombre);
    l->setRootIsDecorated(false);
    l->setColumnCount(int(columnas.size()));
    l->setHeaderLabels(columnas);
    l->header()->setSectionResizeMode(QHeaderView::Interactive);
    return l;
}

// An empty column name gives an empty text without asking the recordset, so a field the crop lacks
// can be passed straight in. Null becomes an empty text too; callers that must tell null apart
// test Field themselves.
QString texto(const Recordset &rs, const QString &columna)
{
    if (columna.isEmpty())
        return QString();
    const QVariant v = rs.Field(columna);
    return v.isNull() ? QString() : v.toString();
}

// Field number 34 gives "DATO34". Zero or a negative number means there is no such field and gives
// an empty name, which texto turns into an empty value.
QString columnaDato(short noDato)
{
    return noDato > 0 ? QStringLiteral("DATO") + QString::number(noDato) : QString();
}

} // namespace

// ---- Entry, load and unload

void frmMultiCultivo2::Mostrar(short ActualizarAll, short AnioAct, const QString &Origen)
{
    // The globals change before Descarga on purpose of order: closing the old window runs
    // guardaPosicion, which then finds SeccionPosicion already set to the multi-crop section and
    // writes that one section only.
    CultivoAct = QStringLiteral("Otros");
    CultivoBD = QStringLiteral("Otros");
    SeccionPosicion = kMulticultivo;
    ModoInicio = 1;
    Descarga();
    auto *w = new frmMultiCultivo2(ActualizarAll, AnioAct, Origen);
    // The constructor has already run the load. A failed one was never shown, so delete-on-close
    // cannot dispose of it; deleteLater does, and the destructor clears the instance pointer.
    if (!w->m_cargada) {
        w->deleteLater();
        return;
    }
    w->show();
    // Shown, it counts as activated even where the system gives it no
    // focus (a window system without one).
    QTimer::singleShot(0, w, [w] {
        // The window is the timer's context object, so the call is dropped if it has been
        // destroyed meanwhile. The visibility test covers the time between closing and deletion,
        // when the object still exists.
        if (w->isVisible())
            w->activacion();
    });
}

frmMultiCultivo2 *frmMultiCultivo2::Instancia()
{
    return instancia();
}

void frmMultiCultivo2::Descarga()
{
    // close runs closeEvent at once, which clears the instance pointer and saves the position,
    // while the object itself is deleted later from the event loop. Instancia therefore returns
    // nullptr as soon as this returns.
    if (frmMultiCultivo2 *w = instancia())
        w->close();
}

frmMultiCultivo2::frmMultiCultivo2(short ActualizarAll, short AnioAct, const QString &Origen)
    : QMainWindow(nullptr), m_actualizarAll(ActualizarAll), m_anioAct(AnioAct), m_origen(Origen)
{
    // Registered before anything is built, so code called during the load can already find the
    // window through Instancia.
    instancia() = this;
    setAttribute(Qt::WA_DeleteOnClose);
    TerminaAlCerrarUltima(this);
    setObjectName(QStringLiteral("frmMultiCultivo2"));
    m_central = new QWidget(this);
    setCentralWidget(m_central);
    // The build order matters: the toolbar copies the enabled states of the menu items, and the
    // panel further down takes the pictures that construyeArbol loads into m_imagenes.
    construyeMenus();
    construyeBarra();
    construyeArbol();
    construyeSeleccion();
    construyePanelParcela();
    m_panel = new frmPanelExplotacion(*this, m_comandos, m_central);
    m_panel->setObjectName(QStringLiteral("fraNodo"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    m_panel->FijaImagenes(m_imagenes);
    m_panel->FijaGestionIntegrada(true);
    m_panel->hide();
    // A button of no size that serves as a parking place for the keyboard focus. Commands move the
    // focus here to take it off a list or a panel before they export or hide it.
    m_cmdDummy = new QPushButton(m_central);
    m_cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    m_cmdDummy->setGeometry(0, 0, 0, 0);

    // The selector works directly on these five lists, and the order must be that of the Combos
    // members. The selector, the tree and the history keep to the controls built above, so they
    // can only be created after them.
    SelectorParcela::Combos combos{m_cmbProvincias, m_cmbTerminos, m_cmbAnios, m_cmbParcelas, m_cmbCampania};
    m_selector = std::make_unique<SelectorParcela>(m_explot.BD, combos, *this);
    m_arbol = std::make_unique<ArbolVentana>(m_explot.BD, m_trvParcelas, m_icmbModoArbol, *this);
    m_historial = std::make_unique<HistorialVentana>(m_explot.BD, m_lvwHistParc);
    m_historial->PreparaColumnas();
    // QComboBox emits activated only for a choice by the user, not when code sets the index. The
    // selector and the tree can therefore fill and position these lists without setting off these
    // handlers in a loop.
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { m_selector->ProvinciaClick(); });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { m_selector->TerminoClick(); });
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { m_selector->SeleccionaAnio(); });
    connect(m_cmbParcelas, &QComboBox::activated, this, [this] { m_selector->ParcelaClick(); });
    connect(m_cmbCampania, &QComboBox::activated, this, [this] { m_selector->CampaniaArbolClick(); });
    connect(m_icmbModoArbol, &QComboBox::activated, this, [this] { m_arbol->ModoArbolClick(); });
    connect(m_trvParcelas, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { m_arbol->NodeClick(n); });
    connect(m_lvwHistParc->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { m_historial->ColumnClick(c); });
    connect(m_cmdIraParc, &QPushButton::clicked, this, &frmMultiCultivo2::IrAEstaParcela);
    connect(m_cmdActualizarAll, &QPushButton::clicked, this, &frmMultiCultivo2::ActualizarGestionIntegrada);

    // Resizing leads through resizeEvent to colocaControles, which uses nearly every control
    // without a null test, so they must exist by now.
    resize(PixelesDeTwips(kAnchoDiseno), PixelesDeTwips(kAltoDiseno));
    // The load comes last because it uses the selector, the tree and the panel. Its result decides
    // whether Mostrar shows the window and whether closeEvent has a position to save and a
    // database to close.
    m_cargada = carga();
}

frmMultiCultivo2::~frmMultiCultivo2()
{
    // The panel was given references to this window and to m_comandos. Left to Qt's parent and
    // child clean-up, it would be destroyed after the members of this class; deleting it here ends
    // it while they still exist.
    delete m_panel;
    // The global points at a member of this object and must not outlive it. The comparison leaves
    // the pointer alone when another window has set it to its own recordset.
    if (Globales::RecDParc == &m_recDParc)
        Globales::RecDParc = nullptr;
    if (instancia() == this)
        instancia() = nullptr;
}

// The load; false when a step ended the program.
bool frmMultiCultivo2::carga()
{
    CampDesplazada = false;
    m_traspaso = false;
    m_explot.Nueva = false;
    // The title is set twice in the load: here, with the database still closed, so that message
    // boxes of the next steps carry a title, and again further down once the database can be named
    // in it.
    ponTituloVentana();
    if (CargaEstadoInicio() == 0)
        return false;
    try {
        LeeParamCamposxCultivo(CultivoMulticultivo);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbCritical);
        TerminaPrograma(1);
        return false;
    }
    // IniciaEstadoGI.
    m_arbol->OlvidaGrupo();
    LlenaComboAgrupacion(m_icmbModoArbol, m_imagenes);
    LeeAjustesInicio();
    ModoListadoParcelas = 2;
    // PreparaVentanaGI.
    Etiqueta(QStringLiteral("lblAños"))->setText(EtiqCampaniaCorta);
    Etiqueta(QStringLiteral("Label12"))->setText(EtiqCampaniaCorta);
    // The program icon "0ICPARVEL".
    setWindowIcon(IconoPrograma());
    // On a wide screen it fills the height; the title bar stays on the
    // screen (the position is the frame's).
    if (const QScreen *pantalla = screen(); pantalla && TwipsDePixeles(pantalla->geometry().width()) > 19200) {
        // With 15 twips to a pixel the limit of 19200 is a screen 1280 pixels wide, which itself
        // keeps the design size. With 1040 pixels of usable height the window becomes 1000 high,
        // 40 being kept back for the frame, and 1300 wide, or as wide as the usable area if that
        // is less.
        const QRect zona = pantalla->availableGeometry();
        const int alto = zona.height() - PixelesDeTwips(600);
        resize(std::min(int(alto * 1.3), zona.width()), alto);
        move(zona.topLeft());
    }

    // The combined database, made or reused, and the year built. One that
    // cannot be used has been named with the reason: the calling window
    // stays, or the intro window opens when none is left.
    if (m_explot.Prepara(m_actualizarAll) != 1) {
        if (m_origen.isEmpty())
            Tolera([] { Ventanas().Portada(-1, QString()); });
        return false;
    }
    m_explot.LeeRutasBDCultivos();
    if (m_actualizarAll == 1) {
        // A year passed by the caller wins; otherwise the first four characters of the remembered
        // year count. A remembered "-" converts to 0, and then no year is built. Only a build that
        // returns more than 0 changes AnioIni, so that the selection below opens on the year just
        // built.
        const short anio = m_anioAct != 0 ? m_anioAct : short(AnioIni.left(4).toInt());
        // Nothing remembered and no year given: there is no year to build.
        if (anio > 0 && m_explot.ActualizaAnioGI(anio, m_avance) > 0)
            AnioIni = QString::number(anio);
    }
    // Each reading of the version in this window is followed by setting CampDesplazada to false,
    // so the shifted campaign stays off here whatever the reading leaves in it. Keep the two lines
    // together and in this order.
    LeeVersionBD(m_explot.BD);
    CampDesplazada = false;
    ponTituloVentana();

    // FijaParametrosMulticultivo and CargaCatalogoMulticultivo.
    FijaCamposOPCxCultivo(CultivoMulticultivo);
    IniciaGruposCultivo();
    TipoConvenio.clear();
    UnidadSuperficie = QStringLiteral("Ha");
    cargaCatalogo();

    // This is a reference to the selector's own record, so what is set here is already in place
    // when the lists are filled. With AnioIni at "-" the campaign and year stay as they were.
    ParcelaSeleccionada &sel = m_selector->Seleccion();
    sel.CodigoPT.clear();
    if (AnioIni != QLatin1String("-")) {
        sel.Campania = AnioIni;
        sel.Anio = SelectorParcela::AnioDeCampania(AnioIni);
    }
    // The year list and the tree are filled first, and IrAParcela comes last because it selects
    // the remembered parcel in them.
    m_selector->RellenaAnios();
    m_arbol->FijaModo(2);
    m_arbol->ModoArbolClick();
    m_selector->IrAParcela(true, ProvinciaIni, TerminoIni, sel.Campania, CodParcelaIni, NomParcelaIni, QString());
    QApplication::processEvents();
    return true;
}

// Crop 18's operation types, and those of the other crops whose records
// the combined database holds.
void frmMultiCultivo2::cargaCatalogo()
{
    // A new catalogue replaces the old one as a whole, so repeating the call after a rebuild does
    // not pile up types. Whoever still holds the previous shared pointer keeps a valid object.
    CatalogoOPC = std::make_shared<clOPCsCultivo>();
    NumTiposRegistro[2] = CatalogoOPC->LeeParamOPCsxCultivo(CultivoMulticultivo);
    // Groups the operation types by crop number, which the combined database keeps in
    // CODPARCELA_old. Rows (3, A), (3, B) and (18, C) give a single call for crop 3 with A and B;
    // 18 is left out below because its types were loaded just above.
    QMap<short, QStringList> tipos;
    try {
        Recordset rs = m_explot.BD.AbreStatic(
            QStringLiteral("SELECT DISTINCT CODPARCELA_old, TIPOMUESTREO FROM D_OPC WHERE TIPOMUESTREO Is Not Null"));
        for (; !rs.Eof(); rs.MoveNext())
            tipos[short(rs.Field(0).toInt())] << rs.Field(1).toString();
    } catch (const ErrorBD &) {
        // A failed query is only noted: crop 18's types stay loaded, and the types gathered before
        // the failure are still added.
        AnotaFallo();
    }
    for (auto t = tipos.cbegin(); t != tipos.cend(); ++t)
        if (t.key() != CultivoMulticultivo)
            CatalogoOPC->AnadeTiposDeCultivo(t.key(), t.value());
}

void frmMultiCultivo2::changeEvent(QEvent *evento)
{
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // isActiveWindow test lets only the gain through.
    QMainWindow::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        activacion();
}

// Runs on every activation and once more from the timer in Mostrar, so its steps must bear
// repeating. The window that opened this one is closed only here, after a successful load, which
// is why a failed load leaves it on screen.
void frmMultiCultivo2::activacion()
{
    // During a hand-over the application title already belongs to the working window, and this
    // window becoming active for a moment must not take it back.
    if (!m_traspaso)
        Mensajes::FijaTituloAplicacion(windowTitle().trimmed());
    Tolera([this] {
        if (m_origen == QLatin1String("afrmIntro"))
            Ventanas().CierraPortada();
        else if (m_origen == QLatin1String("frmMultiCultivo1"))
            Ventanas().CierraConfiguraGestionIntegrada();
        if (QTreeWidgetItem *n = m_trvParcelas->currentItem())
            m_trvParcelas->scrollToItem(n);
        m_cmdDummy->setFocus();
    });
}

void frmMultiCultivo2::guardaPosicion()
{
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    // Without a province no parcel was chosen; returning here keeps the position saved earlier
    // instead of overwriting it with blanks.
    if (sel.Provincia.isEmpty())
        return;
    const QList<std::pair<QString, QString>> valores = {
        {AjustesParvel::ProvIni.Clave(), sel.Provincia},
        {AjustesParvel::TermIni.Clave(), sel.Termino},
        {AjustesParvel::AñoIni.Clave(), QString::number(sel.Anio)},
        {AjustesParvel::CodParcIni.Clave(), sel.CodParcela},
        {AjustesParvel::NomParcIni.Clave(), sel.NombreParcela},
    };
    // SeccionPosicion is shared and may name a crop's section by the time the window closes. The
    // position then goes to both sections, so the multi-crop one stays up to date; when they are
    // the same it is written once.
    QStringList secciones = {SeccionPosicion};
    if (SeccionPosicion != kMulticultivo)
        secciones << kMulticultivo;
    for (const QString &s : secciones)
        for (const auto &[clave, valor] : valores)
            Ajustes::SaveSetting(Ajustes::Programa(), s, clave, valor);
}

void frmMultiCultivo2::closeEvent(QCloseEvent *evento)
{
    // Cleared first, so that code run by the rest of the close, the intro window included, no
    // longer finds this window as the loaded one.
    if (instancia() == this)
        instancia() = nullptr;
    evento->accept();
    if (!m_cargada)
        return;
    // The order below matters: the position is saved while the selection is intact, the global
    // pointer is dropped before the recordset it points to is emptied, and the recordset is
    // released before its database is closed.
    Tolera([this] { guardaPosicion(); });
    if (Globales::RecDParc == &m_recDParc)
        Globales::RecDParc = nullptr;
    m_recDParc = Recordset();
    m_explot.Cierra();
    // In a hand-over the working window takes this one's place, so neither the title is reset nor
    // the intro window opened.
    if (m_traspaso)
        return;
    Mensajes::FijaTituloAplicacion(QString());
    Tolera([] { Ventanas().Portada(-1, QString()); });
}

// ---- Hand-over

void frmMultiCultivo2::IrAEstaParcela()
{
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    if (sel.Vacia() || Ventanas().VentanaTrabajoGI.Vacia())
        return;
    // What the working window changes before it looks for the crop's
    // database, put back when it does not open.
    const short cultivoAnterior = NoCultivoActual, modoAnterior = ModoInicio;
    // The order of this list is the order in which the values are put back at the end, by
    // position. A global added here needs its own line there.
    const QStringList anteriores = {NomCultivo, CultivoRecursos, CultivoAct, CultivoBD, SeccionPosicion};
    const short c = m_cultivo;
    // Tested before a global is touched, so a refusal has nothing to undo.
    if (!BDCultivoUtilizable(c))
        return;
    NoCultivoActual = c;
    // Set before the working window is called, because that call may close this window, and both
    // closeEvent and activacion must then already know of the hand-over.
    m_traspaso = true;
    Mensajes::FijaTituloAplicacion(QStringLiteral("Parvel ") + TituloCultivoN(c));
    ProvinciaIni = sel.Provincia;
    TerminoIni = sel.Termino;
    // The combined database and the crop's own may number the campaign differently. With an offset
    // of 1, the parcel shown under 2024 is looked up as 2023 in the crop's database.
    AnioIni = QString::number(sel.Anio - BDExplot::DesfaseCampania(c));
    CodParcelaIni = sel.CodParcela;
    NomParcelaIni = sel.NombreParcela;
    Ventanas().VentanaTrabajoGI(ClaveCultivoN(c), m_arbol->Modo());
    // A loaded main window is the sign of success. Its globals must then stand, so nothing is put
    // back.
    if (frmMain::Instancia())
        return;
    // No database for the crop: this window stays on the same parcel.
    m_traspaso = false;
    Mensajes::FijaTituloAplicacion(windowTitle().trimmed());
    NoCultivoActual = cultivoAnterior;
    ModoInicio = modoAnterior;
    NomCultivo = anteriores.at(0);
    CultivoRecursos = anteriores.at(1);
    CultivoAct = anteriores.at(2);
    CultivoBD = anteriores.at(3);
    SeccionPosicion = anteriores.at(4);
    // Back to the year as this window shows it, without the crop's offset taken off above.
    AnioIni = QString::number(sel.Anio);
}

// A crop database that is missing or cannot be read is named with the
// reason before the working window would try it; the window stays. An empty
// path, or a Jet file, is the working window's to tell.
bool frmMultiCultivo2::BDCultivoUtilizable(short c)
{
    // True here means only that there is nothing to object to: a crop number outside the table has
    // no path to test.
    if (c < 0 || c >= NumCultivos)
        return true;
    const QString ruta = m_explot.RutasBDCultivo[size_t(c)];
    if (ruta.isEmpty())
        return true;
    QString motivo;
    QFile f(ruta);
    if (!f.exists()) {
        motivo = QStringLiteral("El archivo no existe.");
    } else if (!f.open(QIODevice::ReadOnly)) {
        motivo = QStringLiteral("No se puede leer el archivo.");
    } else {
        // Access files carry a 15-character signature from the fifth byte on, hence mid(4, 15).
        // Such a file is passed on without a trial opening, which is meant for the program's own
        // format.
        const QByteArray cabecera = f.read(32);
        f.close();
        if (cabecera.mid(4, 15) == "Standard Jet DB" || cabecera.mid(4, 15) == "Standard ACE DB")
            return true;
        if (cabecera.isEmpty()) {
            motivo = QStringLiteral("El archivo está vacío.");
        } else if (BaseEnUso(ruta)) {
            // Use by another program is tested before the trial opening, since a locked file might
            // also fail to open and would then be reported as damaged. The first reason found is
            // the one shown.
            motivo = QStringLiteral("El archivo está en uso por otro programa.");
        } else {
            BDatos prueba;
            if (!prueba.AbrirLectura(ruta, false))
                motivo = QStringLiteral("El archivo está dañado o no es una base de datos.");
            else if (prueba.Danada())
                motivo = QStringLiteral("El archivo está dañado.");
            else if (!prueba.ExisteTabla(QStringLiteral("D_PARCELAS")))
                motivo = QStringLiteral("El archivo no es una base de datos de parcelas.");
            // The trial connection is closed before returning, so that it does not hold the file
            // when the working window opens it.
            if (prueba.EstaAbierta())
                prueba.Cerrar();
        }
    }
    if (motivo.isEmpty())
        return true;
    Mensajes::MsgBox(QStringLiteral("No se puede abrir la base de datos de ") + TituloCultivoN(c)
                         + QStringLiteral(" para ir a esta parcela:\r") + QDir::toNativeSeparators(ruta)
                         + QStringLiteral("\r") + motivo,
                     Mensajes::vbExclamation);
    return false;
}

// ---- Layout

void frmMultiCultivo2::construyeMenus()
{
    QHash<QString, QMenu *> menus;
    for (const ElementoMenu &e : kMenus) {
        const QString menu = QString::fromUtf8(e.menu);
        QAction *a = nullptr;
        if (menu.isEmpty()) {
            a = menuBar()->addAction(QString::fromUtf8(e.texto));
        } else {
            // The menu is created when its first row comes up, and later rows find it in this
            // local table.
            if (!menus.contains(menu))
                menus.insert(menu, menuBar()->addMenu(menu));
            a = menus.value(menu)->addAction(QString::fromUtf8(e.texto));
        }
        a->setObjectName(QString::fromUtf8(e.nombre));
        m_menus.insert(a->objectName(), a);
        const QString clave = QString::fromUtf8(e.clave);
        // The key is captured by value because the lambda outlives the loop. A shortcut therefore
        // runs the same command as the toolbar button.
        connect(a, &QAction::triggered, this, [this, clave] { ButtonClick(clave); });
    }
    m_menus.value(QStringLiteral("mnuSalir"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // These commands open windows through hooks in Ventanas. A hook nobody has filled is empty,
    // and its item is disabled here; the toolbar then copies that state.
    m_menus.value(QStringLiteral("mnuCuaderno"))->setEnabled(!Ventanas().CuadernoExplotacion.Vacia());
    m_menus.value(QStringLiteral("mnuAgenda"))->setEnabled(!Ventanas().Agenda.Vacia());
    m_menus.value(QStringLiteral("mnuMaquinaria"))->setEnabled(!Ventanas().Maquinaria.Vacia());
    m_menus.value(QStringLiteral("mnuRelParcSIG"))->setEnabled(!Ventanas().RecintosParcela.Vacia());
    m_menus.value(QStringLiteral("mnuBuscaParc"))->setEnabled(!Ventanas().SeleccionParcela.Vacia());
}

void frmMultiCultivo2::construyeBarra()
{
    m_tlbOpciones = addToolBar(QStringLiteral("tlbOpciones"));
    m_tlbOpciones->setObjectName(QStringLiteral("tlbOpciones"));
    m_tlbOpciones->setMovable(false);
    for (const BotonBarra &b : kBarra) {
        const QString clave = QString::fromUtf8(b.clave);
        if (clave.isEmpty()) {
            m_tlbOpciones->addSeparator();
            continue;
        }
        QAction *a = m_tlbOpciones->addAction(style()->standardIcon(b.imagen), QString());
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.tip));
        // Only EXPLOT stays pressed. Qt toggles a checkable action before it emits triggered, so
        // ButtonClick sees the new state, and VistaExplotacion uses the same state as the record
        // of which view is on.
        a->setCheckable(clave == QLatin1String("EXPLOT"));
        m_botones.insert(clave, a);
        connect(a, &QAction::triggered, this, [this, clave] { ButtonClick(clave); });
    }
    // The commands' enabling follows their menu items.
    for (const ElementoMenu &e : kMenus)
        if (QAction *b = m_botones.value(QString::fromUtf8(e.clave)))
            b->setEnabled(m_menus.value(QString::fromUtf8(e.nombre))->isEnabled());
    auto *hueco = new QWidget(m_tlbOpciones);
    hueco->setObjectName(QStringLiteral("hueco"));
    hueco->setFixedWidth(PixelesDeTwips(900));
    m_tlbOpciones->addWidget(hueco);
    // The action returned by addWidget is kept because a widget in a toolbar has to be shown or
    // hidden through its action, which is what muestraBotonesParcela does.
    const auto boton = [this](const QString &texto, const QString &nombre, const QColor &fondo) {
        auto *b = new QPushButton(texto, m_tlbOpciones);
        b->setObjectName(nombre);
        b->setFixedSize(PixelesDeTwips(2700), PixelesDeTwips(405));
        b->setStyleSheet(QStringLiteral("background-color: %1;").arg(fondo.name()));
        m_accionesParcela << m_tlbOpciones->addWidget(b);
        return b;
    };
    m_cmdIraParc = boton(QStringLiteral("Ir a esta parcela"), QStringLiteral("cmdIraParc"), QColor(255, 255, 192));
    m_cmdIraParc->setEnabled(!Ventanas().VentanaTrabajoGI.Vacia());
    m_tlbOpciones->addSeparator();
    m_cmdActualizarAll =
        boton(QStringLiteral("Actualizar G. Integrada"), QStringLiteral("cmdActualizarAll"), QColor(255, 128, 128));
}

void frmMultiCultivo2::construyeArbol()
{
    m_fraTree = new QFrame(m_central);
    m_fraTree->setObjectName(QStringLiteral("fraTree"));
    m_fraTree->setFrameShape(QFrame::StyledPanel);
    etiqueta(QStringLiteral("Ver árbol parcelas por: "), m_fraTree, QStringLiteral("Label6"), m_etiquetas);
    m_icmbModoArbol = combo(m_fraTree, QStringLiteral("icmbModoArbol"));
    etiqueta(QString(), m_fraTree, QStringLiteral("Label12"), m_etiquetas);
    m_cmbCampania = combo(m_fraTree, QStringLiteral("cmbCampaña"));
    m_trvParcelas = new QTreeWidget(m_fraTree);
    m_trvParcelas->setObjectName(QStringLiteral("trvParcelas"));
    m_trvParcelas->setHeaderHidden(true);
    m_trvParcelas->setColumnCount(1);
    m_imagenes = ImagenesArbolParcelas(style());
    FijaImagenesArbol(m_trvParcelas, m_imagenes);
}

void frmMultiCultivo2::construyeSeleccion()
{
    m_fraParcela = new QFrame(m_central);
    m_fraParcela->setObjectName(QStringLiteral("fraParcela"));
    m_fraParcela->setFrameShape(QFrame::StyledPanel);
    etiqueta(QStringLiteral("Provincia: "), m_fraParcela, QStringLiteral("lblProvincia"), m_etiquetas);
    m_cmbProvincias = combo(m_fraParcela, QStringLiteral("cmbProvincias"));
    etiqueta(QStringLiteral("Municipio: "), m_fraParcela, QStringLiteral("lblTermino"), m_etiquetas);
    m_cmbTerminos = combo(m_fraParcela, QStringLiteral("cmbTerminos"));
    etiqueta(QString(), m_fraParcela, QStringLiteral("lblAños"), m_etiquetas);
    m_cmbAnios = combo(m_fraParcela, QStringLiteral("cmbAños"));
    etiqueta(QStringLiteral("Parc. Agrícola:"), m_fraParcela, QStringLiteral("lblParcelas"), m_etiquetas);
    m_cmbParcelas = combo(m_fraParcela, QStringLiteral("cmbParcelas"));
    etiqueta(QString(), m_fraParcela, QStringLiteral("lblIdentificacion"), m_etiquetas);
}

void frmMultiCultivo2::construyePanelParcela()
{
    m_fraDatosP = new QFrame(m_central);
    m_fraDatosP->setObjectName(QStringLiteral("fraDatosP"));
    m_fraDatosP->setFrameShape(QFrame::StyledPanel);
    QLabel *titulo = etiqueta(QStringLiteral("Parcela Agrícola"), m_fraDatosP, QStringLiteral("lblTituloParc"), m_etiquetas);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lbCodigoPT"), m_etiquetas);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lblDatosP1"), m_etiquetas)->setFont(f);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("imgCultivo"), m_etiquetas);
    etiqueta(QStringLiteral("Cultivo / variedad:"), m_fraDatosP, QStringLiteral("Label2"), m_etiquetas);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lblCultVar"), m_etiquetas);
    etiqueta(QStringLiteral("Titular:"), m_fraDatosP, QStringLiteral("Label8"), m_etiquetas);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lblTitular"), m_etiquetas);
    etiqueta(QStringLiteral("Técnico/Asesor: "), m_fraDatosP, QStringLiteral("label4"), m_etiquetas);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lblAsesor"), m_etiquetas);
    etiqueta(QStringLiteral("Sistema de riego:"), m_fraDatosP, QStringLiteral("Label3"), m_etiquetas);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lblSR"), m_etiquetas);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lblSistGI"), m_etiquetas);
    etiqueta(QStringLiteral("Relación de recintos:"), m_fraDatosP, QStringLiteral("Label1"), m_etiquetas);
    // The column order is a contract with the rows of FilasLista("MultC"): the row's text fills
    // the first column and its further values the others in turn. Moving a column here means
    // moving it there.
    m_lvwRefParcSIG = lista(m_fraDatosP, QStringLiteral("lvwRefParcSIG"),
                            {QStringLiteral("Id. Parcela agrícola"), QStringLiteral("Sup. parc. Agric"),
                             QStringLiteral("Provincia"), QStringLiteral("Municipio"), QStringLiteral("Poligono"),
                             QStringLiteral("Parcela"), QStringLiteral("Recinto"), QStringLiteral("Subrecinto"),
                             QStringLiteral("Total Recinto (Ha)"), QStringLiteral("Cultivado en Recinto (Ha)"),
                             QStringLiteral("Zona Vulnerable"), QStringLiteral("Uso SIGPAC")});
    // The parcel's own surface is read only for a notebook's enclosures: here
    // the column would stay empty.
    m_lvwRefParcSIG->setColumnHidden(1, true);
    etiqueta(QString(), m_fraDatosP, QStringLiteral("lblSuperficies"), m_etiquetas);
    // A child of the central area and not of the parcel frame, since it lies in the band below and
    // stays visible when the parcel frame is covered.
    m_lvwHistParc = new QTreeWidget(m_central);
    m_lvwHistParc->setObjectName(QStringLiteral("lvwHistParc"));
    m_lvwHistParc->setRootIsDecorated(false);
    m_cmdLista2Excel = new QPushButton(m_central);
    m_cmdLista2Excel->setObjectName(QStringLiteral("cmdLista2Excel"));
    m_cmdLista2Excel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_cmdLista2Excel->setToolTip(QStringLiteral("Exportar la lista a Excel"));
    connect(m_cmdLista2Excel, &QPushButton::clicked, this, [this] {
        m_cmdDummy->setFocus();
        // Both lists are passed because the holding's list and the history share the same place on
        // screen.
        ExportaListaExplotacionOHistorial(this, m_panel->lvwExplot(), m_lvwHistParc);
    });
}

void frmMultiCultivo2::resizeEvent(QResizeEvent *evento)
{
    QMainWindow::resizeEvent(evento);
    colocaControles();
}

// Fixed rows on the right, the tree beside them, the history across the
// bottom.
void frmMultiCultivo2::colocaControles()
{
    const int w = m_central->width();
    const int h = m_central->height();
    const int m = 4;
    const int fila = std::max(PixelesDeTwips(330), m_cmbProvincias->sizeHint().height());
    // The right side has its design width but never more than two thirds of the window. With 15
    // twips to a pixel, 9300 twips are 620 pixels; a window 900 wide gives 600 instead, so the
    // right side starts at 296 and the tree is 288 wide.
    const int anchoDer = std::min(PixelesDeTwips(kAnchoDerecha), w * 2 / 3);
    const int altoSel = std::max(PixelesDeTwips(kAltoParcela), 2 * fila + 3 * m);
    const int altoPanel = std::max(PixelesDeTwips(kAltoPanel), h / 2);
    const int izq = w - anchoDer - m;
    m_fraParcela->setGeometry(izq, m, anchoDer, altoSel);
    // Two rows: province and municipality; year and parcel.
    const int col = (anchoDer - 3 * m) / 2;
    // Places a label at its natural width and gives the list what is left of the width passed in,
    // so longer texts or larger fonts do not cut the label.
    const auto par = [&](const QString &et, QComboBox *c, int x, int y, int ancho) {
        QLabel *l = Etiqueta(et);
        const int anchoEt = l->sizeHint().width() + m;
        l->setGeometry(x, y, anchoEt, fila);
        c->setGeometry(x + anchoEt, y, ancho - anchoEt, fila);
    };
    par(QStringLiteral("lblProvincia"), m_cmbProvincias, m, m, col);
    par(QStringLiteral("lblTermino"), m_cmbTerminos, 2 * m + col, m, col);
    const int y2 = 2 * m + fila;
    const int anchoAnios = Etiqueta(QStringLiteral("lblAños"))->sizeHint().width() + PixelesDeTwips(1000);
    par(QStringLiteral("lblAños"), m_cmbAnios, m, y2, anchoAnios);
    const int xp = 2 * m + anchoAnios;
    par(QStringLiteral("lblParcelas"), m_cmbParcelas, xp, y2, anchoDer - xp - m);
    // Hidden at every layout, yet it must exist: TrasElegirParcela still writes the parcel's
    // identification into it.
    Etiqueta(QStringLiteral("lblIdentificacion"))->hide();

    const int yPanel = m + altoSel + 2;
    m_fraDatosP->setGeometry(izq, yPanel, anchoDer, altoPanel);
    // The panel takes exactly the rectangle of the parcel frame; MuestraMarcoNodo shows and raises
    // it over the frame, and hiding it uncovers the parcel again. The holding's list covers the
    // history below in the same way.
    m_panel->setGeometry(izq, yPanel, anchoDer, altoPanel);
    const int yBanda = yPanel + altoPanel + m;
    m_fraTree->setGeometry(m, m, izq - 2 * m, yBanda - 2 * m);
    const int lado = fila + 2 * m;
    // On a low window the remaining height can be nothing or negative; the maximum keeps at least
    // one row.
    m_lvwHistParc->setGeometry(m, yBanda, w - 3 * m - lado, std::max(fila, h - yBanda - m));
    m_panel->fraListaParcExpl()->setGeometry(m_lvwHistParc->geometry());
    m_cmdLista2Excel->setGeometry(w - m - lado, yBanda, lado, lado);

    // Tree column.
    const int anchoT = m_fraTree->width();
    const int etArbol = std::max(Etiqueta(QStringLiteral("Label6"))->sizeHint().width(),
                                 Etiqueta(QStringLiteral("Label12"))->sizeHint().width()) + m;
    Etiqueta(QStringLiteral("Label6"))->setGeometry(m, m, etArbol, fila);
    m_icmbModoArbol->setGeometry(m + etArbol, m, anchoT - etArbol - 2 * m, fila);
    Etiqueta(QStringLiteral("Label12"))->setGeometry(m, 2 * m + fila, etArbol, fila);
    m_cmbCampania->setGeometry(m + etArbol, 2 * m + fila, anchoT - etArbol - 2 * m, fila);
    const int yArbol = 3 * m + 2 * fila;
    m_trvParcelas->setGeometry(m, yArbol, anchoT - 2 * m, m_fraTree->height() - yArbol - m);

    // Parcel panel: label rows, then the enclosures.
    const int a = anchoDer;
    // The widest of the five captions sets a common width, so the values beside them line up.
    int et = 0;
    for (const char *n : {"Label2", "Label8", "label4", "Label3", "Label1"})
        et = std::max(et, Etiqueta(QString::fromUtf8(n))->sizeHint().width() + 2 * m);
    int y = m;
    QLabel *titulo = Etiqueta(QStringLiteral("lblTituloParc"));
    const int anchoTitulo = titulo->sizeHint().width() + 3 * m;
    titulo->setGeometry(m, y, anchoTitulo, fila);
    // Measured on a full-length sample code in the title's bold font, so the space does not change
    // with the parcel shown.
    const int anchoCodigo = titulo->fontMetrics().horizontalAdvance(QStringLiteral("00-000-000-00000-00-000")) + 3 * m;
    Etiqueta(QStringLiteral("lbCodigoPT"))->setGeometry(m + anchoTitulo, y, anchoCodigo, fila);
    const int xNombre = m + anchoTitulo + anchoCodigo;
    Etiqueta(QStringLiteral("lblDatosP1"))->setGeometry(xNombre, y, a - xNombre - m, fila);
    Etiqueta(QStringLiteral("imgCultivo"))->setGeometry(a - 44, y + fila + m, 36, 36);
    // Moves down one row before placing, so y is always the row last used. The value ends 56
    // pixels from the right edge, clear of the crop picture, which begins 44 pixels from it.
    const auto linea = [&](const QString &titulo, const QString &valor) {
        y += fila + m;
        Etiqueta(titulo)->setGeometry(m, y, et, fila);
        Etiqueta(valor)->setGeometry(m + et, y, a - et - 60, fila);
    };
    linea(QStringLiteral("Label2"), QStringLiteral("lblCultVar"));
    linea(QStringLiteral("Label8"), QStringLiteral("lblTitular"));
    linea(QStringLiteral("label4"), QStringLiteral("lblAsesor"));
    linea(QStringLiteral("Label3"), QStringLiteral("lblSR"));
    y += fila + m;
    Etiqueta(QStringLiteral("lblSistGI"))->setGeometry(m + et, y, a - et - 2 * m, fila);
    y += fila + m;
    Etiqueta(QStringLiteral("Label1"))->setGeometry(m, y, et, fila);
    y += fila;
    const int altoSup = fila;
    m_lvwRefParcSIG->setGeometry(m, y, a - 2 * m, std::max(fila, altoPanel - y - altoSup - 2 * m));
    Etiqueta(QStringLiteral("lblSuperficies"))->setGeometry(m, altoPanel - altoSup - m, a - 2 * m, altoSup);
}

// The window's title; its message boxes carry it too.
void frmMultiCultivo2::ponTituloVentana()
{
    // The database is named only while it is open and has a description. The leading blanks are
    // for the title bar; message boxes get the trimmed text.
    QString t = QStringLiteral(" Parvel vers. ") + VersionPrograma + QStringLiteral("   GESTIÓN INTEGRADA EXPLOTACIONES");
    if (m_explot.BD.EstaAbierta() && !DescripcionBD.isEmpty())
        t += QStringLiteral("  Base Datos: ") + DescripcionBD;
    setWindowTitle(t);
    Mensajes::FijaTituloAplicacion(t.trimmed());
}

QLabel *frmMultiCultivo2::Etiqueta(const QString &nombre) const
{
    // An unknown name gives nullptr, and most callers use the result directly. Names are
    // case-sensitive and not uniform: it is "label4" but "Label3".
    return m_etiquetas.value(nombre);
}

QAction *frmMultiCultivo2::Boton(const QString &clave) const
{
    return m_botones.value(clave);
}

QAction *frmMultiCultivo2::Menu(const QString &nombre) const
{
    return m_menus.value(nombre);
}

// ---- Parcel panel

void frmMultiCultivo2::CargaParcelaActual()
{
    // The record is read first because it sets the parcel's name in the selection, which
    // AnotaCarga receives next. The history then follows the code and year of the same selection.
    leeDatosParcela();
    m_selector->AnotaCarga(m_selector->Seleccion().NombreParcela);
    CursorEspera espera;
    m_historial->Refresca(m_selector->Seleccion().CodigoPT, m_selector->Seleccion().Anio);
    if (m_lvwHistParc->topLevelItemCount() > 0)
        m_historial->OrdenaPorDia();
}

void frmMultiCultivo2::leeDatosParcela()
{
    ParcelaSeleccionada &sel = m_selector->Seleccion();
    try {
        m_recDParc = m_explot.BD.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS")
                                             + WhereParcela(sel.CodProvincia, sel.CodTermino, sel.Anio, sel.CodParcela));
        // The global gets the address of the member, not a copy: other code sees each later
        // reading without being told, but the pointer holds only as long as this window, hence the
        // clearing on close.
        Globales::RecDParc = &m_recDParc;
        if (m_recDParc.Eof())
            return;
        const Recordset &rs = m_recDParc;
        // In the combined database this column holds the number of the crop the parcel came from.
        // IrAEstaParcela uses it to choose the working window.
        m_cultivo = short(rs.Field(QStringLiteral("CODPARCELA_old")).toInt());
        sel.NombreParcela = texto(rs, QStringLiteral("DATO1"));
        m_titular = texto(rs, columnaDato(NoDatoTitular));
        m_cuaderno = texto(rs, columnaDato(NoDatoCuaderno));
        TipoCultivoParcela = texto(rs, QStringLiteral("DATO34"));
        QLabel *img = Etiqueta(QStringLiteral("imgCultivo"));
        // Cleared first, because a crop number outside the table has no picture and would
        // otherwise show the previous parcel's.
        img->clear();
        if (m_cultivo >= 0 && m_cultivo < NumCultivos)
            img->setPixmap(QPixmap::fromImage(ImagenCultivo(QStringLiteral("I") + ClaveCultivoN(m_cultivo)))
                               .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        Etiqueta(QStringLiteral("lblDatosP1"))->setText(sel.NombreParcela);
        Etiqueta(QStringLiteral("lbCodigoPT"))->setText(sel.CodigoPT);
        // Species "Lechuga", variety "Romana" and a sowing value of 2023 give "Lechuga / Romana
        // Siembra: 2023". Without a species the line stays blank, even if the other two exist.
        QString cultVar;
        const QString especie = texto(rs, columnaDato(NoDatoEspecie));
        if (!rs.Field(columnaDato(NoDatoEspecie)).isNull()) {
            cultVar = especie;
            if (!CampoVariedad.isEmpty() && !rs.Field(CampoVariedad).isNull())
                cultVar += QStringLiteral(" / ") + texto(rs, CampoVariedad);
            if (!rs.Field(QStringLiteral("DATO56")).isNull())
                cultVar += QStringLiteral(" Siembra: ") + texto(rs, QStringLiteral("DATO56"));
        }
        Etiqueta(QStringLiteral("lblCultVar"))->setText(cultVar);
        clRecintos recintos;
        recintos.LeeRecintos(m_explot.BD, sel.CodigoPT, sel.NombreParcela, sel.Anio);
        m_lvwRefParcSIG->clear();
        for (const clRecintos::FilaLista &f : recintos.FilasLista(QStringLiteral("MultC"))) {
            auto *item = new QTreeWidgetItem(m_lvwRefParcSIG, QStringList{f.texto} + f.columnas);
            item->setData(0, Qt::UserRole, f.clave);
        }
        for (int c = 0; c < m_lvwRefParcSIG->columnCount(); ++c)
            m_lvwRefParcSIG->resizeColumnToContents(c);
        Etiqueta(QStringLiteral("lblSuperficies"))
            ->setText(QStringLiteral(" TOTAL") + recintos.TextoTotales(QStringLiteral("en Parcela")) + QLatin1Char(' '));
        Etiqueta(QStringLiteral("lblSistGI"))->setText(texto(rs, CampoSistemaGI));
        // The empty-name tests come before Field because the names depend on the crop's field set,
        // and a set without such a column leaves the name empty.
        QString sr;
        if (!CampoSecReg.isEmpty() && !rs.Field(CampoSecReg).isNull())
            sr = texto(rs, CampoSecReg);
        if (!CampoSistemaRiego.isEmpty() && !rs.Field(CampoSistemaRiego).isNull())
            sr += QStringLiteral(" - ") + texto(rs, CampoSistemaRiego);
        Etiqueta(QStringLiteral("lblSR"))->setText(sr);
        Etiqueta(QStringLiteral("lblTitular"))->setText(m_titular);
        Etiqueta(QStringLiteral("lblAsesor"))->setText(texto(rs, CamposAgenda[2][1]));
    } catch (const std::exception &) {
        // A missing column leaves the labels not reached as they were.
        AnotaFallo();
    }
}

void frmMultiCultivo2::TrasElegirParcela()
{
    Tolera([this] {
        const ParcelaSeleccionada &sel = m_selector->Seleccion();
        const bool conCatastro = !m_recDParc.Eof() && !texto(m_recDParc, QStringLiteral("TERMCATAS")).isEmpty();
        Etiqueta(QStringLiteral("lblIdentificacion"))
            ->setText(conCatastro ? sel.CodigoPT : sel.CodParcela + QStringLiteral("  "));
        m_cmbParcelas->setFocus();
    });
}

QString frmMultiCultivo2::TextoCampoParcela(int noDato) const
{
    // Holder and notebook come from the copies made when the parcel was read, so they remain
    // available after a rebuild has emptied the recordset. Other fields are read from the current
    // record and give an empty text without one.
    if (noDato == NoDatoTitular)
        return m_titular;
    if (noDato == NoDatoCuaderno)
        return m_cuaderno;
    try {
        if (!m_recDParc.Eof())
            return texto(m_recDParc, columnaDato(short(noDato)));
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
    return QString();
}

QString frmMultiCultivo2::TitularParcela() const
{
    return m_titular;
}

// ---- Selection and tree

void frmMultiCultivo2::IrAParcela(bool rellena, const QString &provincia, const QString &termino,
                                  const QString &campania, const QString &codParcela, const QString &nombreParcela,
                                  const QString &textoParcela)
{
    m_selector->IrAParcela(rellena, provincia, termino, campania, codParcela, nombreParcela, textoParcela);
}

void frmMultiCultivo2::LeeNombresProvTerm(bool rellena, const QString &codigoPT, short anio, const QString &etiqueta)
{
    m_selector->LeeNombresProvTerm(rellena, codigoPT, anio, etiqueta);
}

void frmMultiCultivo2::RecargaParcela()
{
    m_selector->ParcelaClick();
}

void frmMultiCultivo2::RecargaFichaParcela()
{
    // Rereads only the record and its labels. The history is left as it is, unlike in
    // CargaParcelaActual.
    leeDatosParcela();
}

void frmMultiCultivo2::RellenaAnios()
{
    m_selector->RellenaAnios();
}

void frmMultiCultivo2::ReconstruyeArbol(bool olvidaGrupo)
{
    m_arbol->ModoArbolClick();
    if (olvidaGrupo)
        m_arbol->OlvidaGrupo();
}

void frmMultiCultivo2::ReconstruyeArbol()
{
    ReconstruyeArbol(true);
}

void frmMultiCultivo2::SincronizaArbol(const QString &codigoPT)
{
    m_arbol->Sincroniza(codigoPT);
}

void frmMultiCultivo2::CampaniaArbolCambiada()
{
    // The tree's campaign affects the panel only while the holding view is on; a single parcel
    // keeps its own year.
    if (VistaExplotacion())
        MuestraExplotacionParcela();
}

void frmMultiCultivo2::FijaModoArbol(short modo)
{
    m_arbol->FijaModo(modo);
    m_arbol->ModoArbolClick();
}

void frmMultiCultivo2::SeleccionaNodo(const QString &clave)
{
    // A key that is not in the tree leaves the current node, which is then processed again.
    // NodoSeleccionado has to be called by hand, since setting the current item does not emit
    // itemClicked.
    if (QTreeWidgetItem *n = NodoArbol(m_trvParcelas, clave))
        m_trvParcelas->setCurrentItem(n);
    if (QTreeWidgetItem *n = m_trvParcelas->currentItem())
        m_arbol->NodoSeleccionado(n);
}

bool frmMultiCultivo2::VistaExplotacion() const
{
    return Boton(QStringLiteral("EXPLOT"))->isChecked();
}

void frmMultiCultivo2::EligeParcelaNodo(const QString &codigoPT, short anio, const QString &texto)
{
    m_selector->LeeNombresProvTerm(false, codigoPT, anio, texto);
    muestraBotonesParcela(true);
}

void frmMultiCultivo2::MuestraMarcoNodo(const QString &letra)
{
    // The two parcel buttons make no sense for a group node and are hidden until EligeParcelaNodo
    // brings them back. Letter "E", a holding, also presses the EXPLOT button so that it matches
    // the view.
    muestraBotonesParcela(false);
    m_panel->show();
    m_panel->raise();
    if (letra == QLatin1String("E"))
        FijaBotonExplot(true);
}

// "Ir a esta parcela" and "Actualizar G. Integrada", on the toolbar.
void frmMultiCultivo2::muestraBotonesParcela(bool visibles)
{
    for (QAction *a : std::as_const(m_accionesParcela))
        a->setVisible(visibles);
}

void frmMultiCultivo2::MuestraPanelNodo(QTreeWidgetItem *nodo, const QString &letra)
{
    m_panel->MuestraPanelNodo(nodo, letra);
}

void frmMultiCultivo2::OcultaPanelNodo()
{
    // The focus leaves the panel before it is hidden; otherwise Qt would pass it on to another
    // control of its own choice.
    m_cmdDummy->setFocus();
    m_panel->hide();
}

bool frmMultiCultivo2::PanelNodoVisible() const
{
    return m_panel->isVisible();
}

void frmMultiCultivo2::FijaBotonExplot(bool pulsado)
{
    // setChecked does not emit triggered, so the button can follow the view without running the
    // command again.
    Boton(QStringLiteral("EXPLOT"))->setChecked(pulsado);
}

void frmMultiCultivo2::MuestraExplotacionParcela()
{
    m_comandos.Aviso().MuestraExplotacionParcela();
}

// ---- Commands

void frmMultiCultivo2::ButtonClick(const QString &clave)
{
    // The bar is disabled while a command runs, so a second click cannot start another one over
    // it. It is enabled again at the end, except after "Salir", where the window is closing. An
    // unknown key does nothing.
    m_tlbOpciones->setEnabled(false);
    if (clave == QLatin1String("Salir")) {
        close();
        return;
    }
    Herramientas &h = m_comandos.Utiles();
    if (clave == QLatin1String("SIGPAC")) {
        Enclosures();
    } else if (clave == QLatin1String("FindParc")) {
        BuscaParcela();
    } else if (clave == QLatin1String("EXPLOT")) {
        QAction *explot = Boton(clave);
        // Without a parcel in the list there is no holding to show, so the button is released
        // again. Otherwise its state, already toggled by the click, chooses between the holding
        // and the parcel.
        if (m_cmbParcelas->currentIndex() < 0)
            explot->setChecked(false);
        else if (explot->isChecked())
            MuestraExplotacionParcela();
        else
            m_panel->MuestraParcelaSeleccionada();
    } else if (clave == QLatin1String("Cuadernos")) {
        AbreCuadernos();
    } else if (clave == QLatin1String("Agenda")) {
        h.AbreAgenda(QString(), 0, false);
    } else if (clave == QLatin1String("Maquinaria")) {
        {
            CursorEspera espera;
            Ventanas().Maquinaria(m_explot.BD, QString(), m_selector->Seleccion().Anio);
        }
        Tolera([this] { m_panel->RefrescaMaquinas(); });
    } else if (clave == QLatin1String("InfoBD")) {
        InformacionBD();
    } else if (clave == QLatin1String("VORN")) {
        h.Ejecuta(Herramientas::WebVORN);
    } else if (clave == QLatin1String("PagParvel")) {
        h.Ejecuta(Herramientas::WebDescarga);
    } else if (clave == QLatin1String("NOVEDADESHLP")) {
        h.Ejecuta(Herramientas::AyudaNovedades);
        Tolera([this] { m_cmdDummy->setFocus(); });
    }
    m_tlbOpciones->setEnabled(true);
}

QString frmMultiCultivo2::TextoInfoBD(const QString &version, const QString &ruta)
{
    return QStringLiteral("Base Datos vers: ") + version + QStringLiteral("\r") + QStringLiteral("Localización: ")
           + QStringLiteral("\r") + ruta;
}

void frmMultiCultivo2::InformacionBD()
{
    LeeVersionBD(m_explot.BD);
    CampDesplazada = false;
    Mensajes::MsgBox(TextoInfoBD(UltActBD, BDExplot::Ruta()), Mensajes::vbOKOnly);
}

void frmMultiCultivo2::Enclosures()
{
    const QString clave = m_arbol->UltimaClave();
    QString modo, titulo;
    // The first letter of the tree's last key tells the level, and case counts: "E" is a holding
    // and takes the holder from the panel, "k" is a parcel and takes it from the parcel's record.
    // Other nodes have no enclosure list.
    if (clave.startsWith(QLatin1Char('E'))) {
        modo = QStringLiteral("EXP");
        titulo = m_panel->Titular();
    } else if (clave.startsWith(QLatin1Char('k'))) {
        modo = QStringLiteral("PAR");
        titulo = m_titular;
    } else {
        return;
    }
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    Ventanas().RecintosParcela(m_explot.BD, titulo, TextoCampoParcela(NoDatoCifNifTitular), sel.CodigoPT, sel.Anio,
                               sel.NombreParcela, modo, sel.Ciclo);
}

void frmMultiCultivo2::BuscaParcela()
{
    ParcelaSeleccionada &sel = m_selector->Seleccion();
    // The search gets a copy of the campaign, so a cancelled one leaves the selection's year
    // alone. The cycle is different: it is stored back even when the result is 0.
    QString campania = sel.Campania, prov, term, parcela;
    short ciclo = sel.Ciclo;
    const short r = Ventanas().SeleccionParcela(m_explot.BD, m_cmbProvincias->currentText(), campania, prov, term,
                                                parcela, QStringLiteral("NORMAL2"), ciclo);
    sel.Ciclo = ciclo;
    if (r == 0)
        return;
    m_selector->IrAParcela(false, prov, term, campania, QString(), QString(), parcela);
}

short frmMultiCultivo2::CicloCuaderno(short cicloVentana, const QString &codParcela)
{
    // A cycle set in the window wins. Otherwise the last character of a 16-character parcel code
    // is the cycle: "0123456789012345" gives 5. Another length, or a last character that is not a
    // digit, gives 0.
    if (cicloVentana != 0 || codParcela.size() != 16)
        return cicloVentana;
    const QChar c = codParcela.at(15);
    return c.isDigit() ? short(c.digitValue()) : short(0);
}

void frmMultiCultivo2::AbreCuadernos()
{
    if (Ventanas().CuadernoExplotacion.Vacia())
        return;
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    // On a parcel node the panel may not hold this owner's parcels, so they are loaded before the
    // advisers are taken from it.
    if (m_arbol->UltimaClave().startsWith(QLatin1Char('k')))
        m_panel->RellenaParcelas(m_titular);
    AsesoresCuaderno = m_panel->Asesores();
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    QString provincia = sel.Provincia;
    short anio = sel.Anio;
    int modo = 2;
    const QString r = Ventanas().CuadernoExplotacion(m_explot.BD, QStringLiteral("MULTI"), m_cuaderno, provincia, anio,
                                                     modo, CicloCuaderno(sel.Ciclo, sel.CodParcela));
    if (!r.isEmpty())
        VaAParcelaCuaderno(r);
}

void frmMultiCultivo2::VaAParcelaCuaderno(const QString &resultado)
{
    // The result is the parcel's text, a "~", four digits of year and the parcel code.
    // "Norte~202330-001" is read as text "Norte", year 2023 and code "30-001". A result without
    // "~" names no parcel and is ignored.
    const qsizetype p = resultado.indexOf(QLatin1Char('~'));
    if (p < 0)
        return;
    // The holding view is left first, so that the parcel chosen next appears in its own panel.
    if (VistaExplotacion())
        m_panel->MuestraParcelaSeleccionada();
    const short anio = short(resultado.mid(p + 1, 4).toInt());
    m_selector->LeeNombresProvTerm(false, resultado.mid(p + 5), anio, resultado.left(p));
}

// "Actualizar G. Integrada": the year shown built again from the crop
// databases; it rewrites the whole year, so the database password is asked.
void frmMultiCultivo2::ActualizarGestionIntegrada()
{
    const short anio = m_selector->Seleccion().Anio;
    // The year is tested first, so the password is not asked when there is nothing to rebuild.
    if (anio <= 0 || !PuertaClaveBD())
        return;
    {
        CursorEspera espera;
        // The year is deleted and built in one transaction; a build that
        // failed or was stopped leaves it as it was.
        m_explot.ActualizaAnioGI(anio, m_avance);
        // The rebuilt year may bring operation types the catalogue lacked, so it is read again.
        // The recordset is dropped because it was opened on rows from before the build; selecting
        // the node and rebuilding the tree come after that.
        cargaCatalogo();
        m_recDParc = Recordset();
        Globales::RecDParc = nullptr;
        LeeVersionBD(m_explot.BD);
        CampDesplazada = false;
        Tolera([this] {
            if (QTreeWidgetItem *nodo = m_trvParcelas->currentItem())
                m_arbol->NodoSeleccionado(nodo);
        });
        m_arbol->ModoArbolClick();
    }
    // Lets the refreshed window paint before the message box stops the flow; the block above has
    // already ended the wait cursor.
    QApplication::processEvents();
    // A build that failed or was cancelled left the year as it was.
    if (!m_explot.Fallida())
        Mensajes::MsgBox(QStringLiteral("Actualizado Año de G.I."), Mensajes::vbInformation);
}
