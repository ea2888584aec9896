// Entry, start-up, first activation and shutdown of the working window.

#include "frmmain.h"

#include "core/disponibilidad_ventanas.h"

#include "ajustesventana.h"
#include "frmpanelexplotacion.h"
#include "historialventana.h"
#include "menuscultivo.h"
#include "ubicacionbd.h"

#include "core/listas_ventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/clavesajustes.h"
#include "core/clima.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoinicio.h"
#include "core/estadoventana.h"
#include "core/registroventanas.h"
#include "core/terminaprograma.h"
#include "core/versionbd.h"
#include "model/arbolparcelas_ventanas.h"
#include "model/camposcultivo.h"
#include "model/catalogos.h"
#include "model/clopcscultivo.h"
#include "model/llenalugares.h"
#include "model/parcelaactual.h"
#include "platform/aplicacion.h"
#include "platform/carpetaprograma.h"
#include "platform/comprobacionaparte.h"
#include "platform/dialogoarchivo.h"
#include "platform/enusootroequipo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"
#include "platform/iconoprograma.h"
#include "startup/actclima.h"
#include "startup/compruebaversion.h"
#include "startup/frmindicesbd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

using namespace Globales;

namespace {

// The one live window. The constructor sets it before start-up runs and the destructor clears it
// only if it still points to the window being destroyed, so a replaced window that dies late
// cannot wipe out its successor.
frmMain *g_instancia = nullptr;

// The five globals get the same key, and they are set before the window is built because the
// constructor already runs Carga, which reads them: with "Horticolas", for example, Carga takes
// the branch that sets cycle 1.
void fijaCultivo(const QString &clave)
{
    CultivoRecursos = clave;
    NomCultivo = clave;
    CultivoAct = clave;
    CultivoBD = clave;
    SeccionPosicion = clave;
}

} // namespace

// Runs the start-up of a new window and shows it; a start-up that ended the
// program leaves no window.
void frmMain::abre(short modoArbol)
{
    // A constructor cannot return failure, so Carga's result is left in the "iniciada" property
    // and read here. On success the local pointer is simply dropped: the window deletes itself on
    // closing.
    auto *w = new frmMain(modoArbol);
    if (!w->property("iniciada").toBool()) {
        delete w;
        return;
    }
    w->show();
    // Without a window manager nothing else gives it the keyboard.
    w->raise();
    w->activateWindow();
}

QString frmMain::Mostrar(const QString &NombreCultivo)
{
    fijaCultivo(NombreCultivo);
    // With the path emptied and mode 0, abreBDParcelas goes through LocalizaBDParcelas instead of
    // the integrated management route. Both values must be in place before abre, which does the
    // whole start-up inside the constructor.
    RutaBDParcelas.clear();
    ModoInicio = 0;
    abre(1);
    return QString();
}

QString frmMain::Mostrar2(const QString &NombreCultivo, short piModoMArbol)
{
    fijaCultivo(NombreCultivo);
    ModoInicio = 2;
    RutaBDParcelas = AjustesParvel::BDPathMultiC.Lee();
    // Without a path no new window is built, so a working window already open stays as it is.
    if (RutaBDParcelas.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay indicada base de datos para el cultivo"), Mensajes::vbExclamation);
        return QString();
    }
    abre(piModoMArbol);
    return QString();
}

frmMain *frmMain::Instancia()
{
    return g_instancia;
}


frmMain::frmMain(short modoArbol) : m_modoArbolInicial(modoArbol)
{
    // close() runs the old window's closing steps at once, so when the close is accepted its
    // database is shut and its lock released before this window opens its own. The deletion itself
    // waits for the event loop.
    if (g_instancia)
        g_instancia->close();
    g_instancia = this;
    setAttribute(Qt::WA_DeleteOnClose);
    TerminaAlCerrarUltima(this);
    setObjectName(QStringLiteral("frmMain"));

    m_central = new QWidget(this);
    setCentralWidget(m_central);
    construyeMenus();
    construyeBarra();
    construyeArbol();
    construyeBanda();
    construyeHojas();
    construyeHistorial();
    construyePanelNodo();
    m_cmdDummy = new QPushButton(m_central);
    m_cmdDummy->setObjectName(QStringLiteral("cmdDummy"));
    // A button of zero size, there only to receive the keyboard focus after cmdHistParc is
    // clicked.
    m_cmdDummy->setGeometry(0, 0, 0, 0);
    conectaComandos();
    habilitaComandos();
    FijaBotonAbrirBD(m_bloqueo.Desbloqueada());

    SelectorParcela::Combos combos{m_cmbProvincias, m_cmbTerminos, m_cmbAnios, m_cmbParcelas,
                                   m_cmbCampania,   m_cmdHistParc, m_txtCampAzucar};
    // The selector and the tree work on controls made by the construye... calls above, so they
    // cannot be created earlier. Carga, at the end of the constructor, uses both from its first
    // steps.
    m_selector = std::make_unique<SelectorParcela>(m_bd, combos, *this);
    m_arbol = std::make_unique<ArbolVentana>(m_bd, m_trvParcelas, m_icmbModoArbol, *this);
    // QComboBox emits activated only for a choice made by the user. When start-up code changes an
    // index the handlers below do not run, so that code has to call them itself, as Carga does
    // with ModoArbolClick and CicloClick.
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { m_selector->ProvinciaClick(); });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { m_selector->TerminoClick(); });
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { m_selector->SeleccionaAnio(); });
    connect(m_cmbParcelas, &QComboBox::activated, this, [this] { m_selector->ParcelaClick(); });
    connect(m_cmbCampania, &QComboBox::activated, this, [this] { m_selector->CampaniaArbolClick(); });
    connect(m_cmdHistParc, &QPushButton::clicked, this, [this] {
        m_selector->HistParcClick();
        m_cmdDummy->setFocus();
    });
    connect(m_cmbCiclo, &QComboBox::activated, this, &frmMain::CicloClick);
    connect(m_icmbModoArbol, &QComboBox::activated, this, [this] { m_arbol->ModoArbolClick(); });
    connect(m_trvParcelas, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { m_arbol->NodeClick(n); });

    // Must stay last: Carga needs the controls, the selector, the tree and the connections in
    // place.
    setProperty("iniciada", Carga());
}

frmMain::~frmMain()
{
    // The panel unregisters itself from the commands, which go first.
    delete m_panel;
    // Released in the body, while the database, the lock state and the commands are all still
    // alive.
    for (auto &h : m_hojas)
        h.reset();
    // The global points into this object and would dangle. An ordinary close has already cleared
    // it in cierra, but a window whose start-up failed is deleted directly and never passes
    // through there.
    if (Globales::RecDParc == &m_recDParc)
        Globales::RecDParc = nullptr;
    if (g_instancia == this)
        g_instancia = nullptr;
}

// The start-up; false when a step ended the program.
bool frmMain::Carga()
{
    m_activada = false;
    m_traspasoGI = false;
    m_guardaCiclo = true;
    const auto termina = [] {
        TerminaPrograma(1);
        return false;
    };
    if (CargaEstadoInicio() == 0)
        return false;
    try {
        LeeParamCamposxCultivo(NoCultivoActual);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbCritical);
        return termina();
    }
    leeAjustesVentana();
    preparaVentana();
    if (abreBDParcelas() == 0)
        return termina();
    if (m_bd.SoloLectura() && !AvisadoAlAbrir(m_bd))
        avisaSoloLectura();
    // Taken after the opening, not before, because Mostrar leaves RutaBDParcelas empty. cierra
    // undoes it in reverse: first the database is closed, then this is released.
    m_ldb.Adquiere(RutaBDParcelas);

    const MenusCultivo menus = AjustaMenusCultivo();
    aplicaCambios(menus.Cambios);
    if (menus.SubeLeyendaFenol)
        if (HojaDatos *h = Hoja(3))
            h->SubeLeyenda();

    LeeVersionBD(m_bd);
    if (UltVersBD.isEmpty())
        return termina();
    if (UltVersBD == QLatin1String("000"))
        GuardaCampoVersion(m_bd, QStringLiteral("LASTVERS"), QStringLiteral("AGR"));
    if (CompruebaVersionAux() == 0)
        return termina();
    // Remembered before the upkeep so that the notice further down is given only for damage met
    // during it. If the file was already damaged here, the second notice is skipped.
    const bool danada = m_bd.Danada();
    {
        // The inner block destroys the index window as soon as the version check returns, before a
        // damage notice can appear. Indexes that can wait are collected in m_indicesDespues and
        // made in primeraActivacion.
        frmIndicesBD indices;
        m_indicesDespues.clear();
        m_resultadoActualizacion = CompruebaVersionBD(m_bd, 0, indices, &m_indicesDespues);
    }
    // A damaged page met by the upkeep (an index built, its statistics) is
    // told as one found at the open: the check left for later does not run.
    if (!danada && m_bd.Danada())
        avisaSoloLectura();
    if (m_resultadoActualizacion == VersionNoUsable)
        return termina();
    if (ModoBDClima == QLatin1String("Ext"))
        AbreBDClima(QString(), false);
    // Only kept for now: the question it may lead to is asked in primeraActivacion, once the
    // window is up.
    m_resultadoClima = CompruebaVersionClima(m_bd);
    ponMenuClave(1, ClaveBDAct);
    ponMenuClave(2, ClaveListasAct);
    construyeFichas();
    // The sheets are built: the window is made wide enough for them and
    // its tab strip tall enough.
    m_disp.FijaAltoHojas(TwipsDePixeles(altoNecesario()));
    if (const QScreen *pantalla = screen())
        ColocaEnPantalla(pantalla->availableGeometry());
    ponTituloVentana();

    // A reference, not a copy: the campaign, year and cycle written below go straight into the
    // selector's own selection, which the tree and IrAParcela then work from.
    ParcelaSeleccionada &sel = m_selector->Seleccion();
    QString campania;
    // A dash stands for no starting campaign. In that case campania stays empty, the selection's
    // year is left alone and IrAParcela gets the empty text.
    if (AnioIni != QLatin1String("-")) {
        campania = EtiquetaCampania(AnioIni);
        sel.Campania = campania;
        sel.Anio = SelectorParcela::AnioDeCampania(campania);
    }
    const bool horticolas = CultivoAct == QLatin1String("Horticolas");
    if (horticolas)
        sel.Ciclo = 1;
    m_arbol->FijaModo(m_modoArbolInicial);
    m_arbol->ModoArbolClick();
    if (horticolas) {
        {
            // The cycle number doubles as the index in the combo, so cycle 1 is the entry at index
            // 1. Signals are held back while it is set, and CicloClick is then called once by
            // hand.
            const QSignalBlocker b(m_cmbCiclo);
            m_cmbCiclo->setCurrentIndex(sel.Ciclo);
        }
        CicloClick();
    }
    m_selector->IrAParcela(true, ProvinciaIni, TerminoIni, campania, CodParcelaIni, NomParcelaIni, QString());
    // Comes after IrAParcela because it marks in the tree the code the selector holds once the
    // move is done; leeAjustesVentana had emptied that code.
    m_arbol->SeleccionaParcela(m_selector->Seleccion().CodigoPT);
    EstadoBDActualizada = LeeBDActualizada();
    // An order of -1 is not just kept as found: it is put to 1 and then passed through
    // CambiaOrdenBusqueda, the same command the window offers.
    if (m_selector->Orden() == -1) {
        m_selector->FijaOrden(1);
        CambiaOrdenBusqueda();
    }
    return true;
}

void frmMain::leeAjustesVentana()
{
    // The window's state goes back to its starting values before the stored settings are read, so
    // that those settings have the last word.
    ArchivoAyuda = CarpetaPrograma::Ruta() + QStringLiteral("/PARVEL.CHM");
    m_arbol->OlvidaGrupo();
    m_resultadoActualizacion = 0;
    m_selector->FijaSoloMarcadas(false);
    m_hoja = 1;
    m_pestana = 0;
    m_selector->Seleccion().CodigoPT.clear();
    m_selector->FijaOrden(1);
    m_lblSpp->clear();
    // The grouping columns come from the field dictionary just read.
    LlenaComboAgrupacion(m_icmbModoArbol, m_imagenesArbol);
    LeeAjustesInicio();
    // The mode given to the constructor goes in and the mode to use comes out; Carga applies it
    // later with FijaModo. The default date and the two small-chart values are held so that cierra
    // can write them back.
    const AjustesVentana a = LeeAjustesVentana(m_modoArbolInicial);
    m_fechaDef = a.FechaDef;
    m_miniGrafico1 = a.MiniGrafico1;
    m_miniGrafico2 = a.MiniGrafico2;
    m_modoArbolInicial = a.ModoArbol;
}

void frmMain::preparaVentana()
{
    m_lblIdentificacion->clear();
    // The button sits in the toolbar through this action, so it is shown by way of the action and
    // not on the button itself.
    QAction *hueco = Boton(QStringLiteral("~cmdGI"));
    // This test comes first: with PasoGestionIntegrada at 0 the button leads to the configuration
    // even in mode 2, and "Salir" stays visible. Only the other branch turns it into the way back
    // and hides "Salir".
    if (PasoGestionIntegrada == 0) {
        hueco->setVisible(true);
        AtaAVentana(m_cmdGI, HayVentana(Ventanas().ConfiguraGestionIntegrada));
    } else if (ModoInicio == 2) {
        AtaAVentana(m_cmdGI, HayVentana(Ventanas().GestionIntegrada));
        m_cmdGI->setStyleSheet(QStringLiteral("background-color: rgb(255, 192, 255);"));
        m_cmdGI->setText(QStringLiteral("Volver a G.I."));
        m_cmdGI->setToolTip(QStringLiteral("Volver a G.I."));
        Boton(QStringLiteral("Salir"))->setVisible(false);
        hueco->setVisible(true);
    }
    m_lblAnios->setText(EtiqCampaniaCorta);

    const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect geo = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1280, 800);
    // m_disp has to be prepared before ColocaEnPantalla, which measures with a layout of its own
    // but ends by applying m_disp. With no screen known, 1280 x 800 pixels is assumed.
    m_disp.Prepara(TwipsDePixeles(geo.width()), TwipsDePixeles(geo.height()));
    ColocaEnPantalla(geo);
    MuestraAviso(QStringLiteral("DEF"));
    ponTituloVentana();
    // The program icon "0ICPARVEL".
    setWindowIcon(IconoPrograma());
    if (CampoParcAsocMuestreo.isEmpty())
        if (HojaDatos *h = Hoja(3))
            h->OcultaParcelaAsociada();
}

short frmMain::abreBDParcelas()
{
    UbicacionBD ubicacion(m_bd, this);
    // A result of 0 makes Carga end the program. Mode 2 relies on the path that Mostrar2 has
    // already put in RutaBDParcelas.
    return ModoInicio == 2 ? ubicacion.AbreBDParcelasMulti() : ubicacion.LocalizaBDParcelas();
}

void frmMain::construyeFichas()
{
    LlenaComboAniosMedias(m_bd, ListaDe(m_cmbCampania), QString(), QString(), QString(), true, false, true, 0);
    // The catalogue and the record type counts, indexed by sheet number, are filled before any
    // sheet is built. They need the databases, so this method runs after the opening and the
    // version checks.
    CatalogoOPC = std::make_shared<clOPCsCultivo>();
    NumTiposRegistro[2] = CatalogoOPC->LeeParamOPCsxCultivo(NoCultivoActual);
    NumTiposRegistro[3] = LeeTiposMuestreos(BDAux);
    NumTiposRegistro[4] = LeeTiposAnalisis(BDAux);
    // Gives Bloquea a fixed state to start from, whatever the earlier steps left.
    m_bloqueo.FijaEstado(-1);
    Bloquea();
    m_hoja = 1;
    if (HojaDatos *h = Hoja(1))
        m_camposHoja1 = h->Construye();
    m_pilaHojas->setCurrentWidget(m_paginas[1]);
    for (int clase : {2, 5, 3, 4})
        if (HojaDatos *h = Hoja(clase))
            h->Construye();
    // The sheets were built after Bloquea ran, so each is closed to editing here.
    for (int clase = 1; clase <= 5; ++clase)
        if (HojaDatos *h = Hoja(clase))
            h->HabilitaEdicion(false);
    ReleeDisponibles(this);
}

bool frmMain::event(QEvent *e)
{
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        primeraActivacion();
    else if (e->type() == QEvent::Show && !m_activada)
        QTimer::singleShot(0, this, [this] {
            if (!m_activada && isVisible())
                primeraActivacion();
        });
    return r;
}

void frmMain::ColocaEnPantalla(const QRect &area)
{
    // A separate layout, used only to ask what size suits the area. m_disp is not prepared again,
    // so the sheet height Carga gave it survives. An empty rectangle is the answer for a maximised
    // window.
    DisposicionVentana d;
    const QRect pedido = d.Prepara(TwipsDePixeles(area.width()), TwipsDePixeles(area.height()));
    if (pedido.isEmpty()) {
        // A resize after the state would take the maximised state back.
        resize(area.size());
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // Until the window manager has framed the window its frame is not
        // known: room for a title bar is kept.
        const bool enmarcada = isVisible() && frameGeometry() != geometry();
        // The margins are the distances from client area to frame: a client area at (108, 132) in
        // a frame at (104, 100) gives 4 on the left and 32 on top.
        const QMargins marco = enmarcada ? QMargins(geometry().left() - frameGeometry().left(),
                                                    geometry().top() - frameGeometry().top(),
                                                    frameGeometry().right() - geometry().right(),
                                                    frameGeometry().bottom() - geometry().bottom())
                                         : QMargins(4, 32, 4, 4);
        const QRect r = ColocaVentana(area, PixelesDeTwips(pedido).size(), anchoNecesario(), marco);
        if (isVisible() && !enmarcada) {
            // Shown but not framed yet, a move would place the client area:
            // the client area goes below the room kept.
            setGeometry(r);
        } else {
            resize(r.size());
            // move places the frame's corner while r is the client area, so the margins are taken
            // off: r at (4, 32) moves the window to (0, 0).
            move(r.topLeft() - QPoint(marco.left(), marco.top()));
        }
    }
    aplicaDisposicion();
}

// The inner width that shows the whole of every sheet and of the parcel bar.
int frmMain::anchoNecesario()
{
    int hojas = 0;
    for (int clase = 1; clase <= 5; ++clase)
        if (HojaDatos *h = Hoja(clase); h && h->Widget())
            hojas = std::max(hojas, h->Widget()->childrenRect().right() + 1);
    const int barra = std::max(m_fraParcAgr->geometry().right(), m_cmbAnios->geometry().right()) + 1
                      + PixelesDeTwips(m_disp.cmdHistParc.width() + 150);
    const int izquierda = PixelesDeTwips(m_disp.fraTree.right() + 1 + 30 + 30);
    // The wider of the two rules: sheets of 700 and a bar of 650 give 708, to which the tree's
    // side and the right margin are added.
    return izquierda + std::max(hojas + 8, barra) + PixelesDeTwips(345);
}

// The tab strip's height that shows the whole of every sheet above the hint
// line.
int frmMain::altoNecesario()
{
    int hojas = 0;
    for (int clase = 1; clase <= 5; ++clase)
        if (HojaDatos *h = Hoja(clase); h && h->Widget())
            hojas = std::max({hojas, h->Widget()->height(), h->Widget()->childrenRect().bottom() + 1});
    const int arriba = std::max(PixelesDeTwips(330), m_tbsDatos->sizeHint().height() + 2);
    // For example, 28 pixels of tabs and a tallest sheet of 500 give 28 + 500 + 21 = 549.
    return arriba + hojas + 21;
}

// The window's activation; what it tells is told once.
void frmMain::primeraActivacion()
{
    if (ModoInicio == 0) {
        Ventanas().CierraPortada();
        // The result is copied and zeroed before anything is shown: closing a message box
        // activates the window again and brings control back here, and the news would be repeated.
        // m_resultadoClima is cleared ahead of its question for the same reason.
        const short resultado = m_resultadoActualizacion;
        m_resultadoActualizacion = 0;
        if (resultado == VersionNovedades) {
            MuestraAyuda(this, CarpetaPrograma::Ruta() + QStringLiteral("/ParvelN.chm"), 0, 0);
        } else if (resultado == VersionAvisoMadurez) {
            Mensajes::MsgBox(QStringLiteral("Para el seguimiento del 'Índice de madurez', se añade el dato en el "
                                            "muestreo de Estima de producción"),
                             Mensajes::vbInformation);
        }
        if (m_resultadoClima == ClimaLocalizar && RutaBDClima.isEmpty()) {
            m_resultadoClima = 0;
            pideBDClima();
        }
        m_resultadoClima = 0;
    } else if (ModoInicio == 2 && !m_activada) {
        Ventanas().CierraGestionIntegrada();
    }
    // Shown, the whole-file check the open left out runs apart; a damaged
    // file is reported as at the open.
    if (!m_activada) {
        ComprobarDespues(m_bd, this, [this] { avisaSoloLectura(); });
        // The indexes left out at the start are made behind the window,
        // once the file is found whole.
        if (!m_indicesDespues.empty())
            IndexaAparte(m_bd, std::exchange(m_indicesDespues, {}));
    }
    // Shown, the frame is known: the window is placed inside the screen.
    if (!m_activada)
        if (const QScreen *pantalla = screen(); pantalla && !isMaximized())
            ColocaEnPantalla(pantalla->availableGeometry());
    m_activada = true;
}

void frmMain::pideBDClima()
{
    const int r = Mensajes::MsgBox(
        QStringLiteral("No se ha encontrado una Base de datos climáticos predeterminada") + QStringLiteral("\r\n")
            + QStringLiteral("Si tiene una base de datos climáticos, haga clic en 'Si' para localizarla")
            + QStringLiteral("\r\n") + QStringLiteral("o haga clic en 'No' para crear una nueva"),
        Mensajes::vbYesNoCancel | Mensajes::vbQuestion);
    if (r == Mensajes::vbCancel)
        return;
    const QString filtro = QStringLiteral("Base Datos (*.MDB)|*.MDB");
    // Yes looks for an existing file and No names a new one, yet both paths go on to CreaBDClima;
    // its result, not the button, decides the message. Cancelling either dialog leaves everything
    // unchanged.
    const QString ruta = r == Mensajes::vbYes
                             ? DialogoArchivo::Abrir(this, QStringLiteral("Seleccionar la Base de Datos climáticos"),
                                                     CarpetaBD, filtro)
                             : DialogoArchivo::Guardar(this, QStringLiteral("Crear nueva Base de Datos climáticos"),
                                                       CarpetaBD, filtro, QStringLiteral("ParvelClima.mdb"));
    if (ruta.isEmpty())
        return;
    short resultado = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        resultado = CreaBDClima(ruta);
    } catch (const std::exception &) {
        // Override cursors are stacked, so the one pushed above must be popped on this path too,
        // or the wait cursor would stay on.
        QApplication::restoreOverrideCursor();
        return;
    }
    QApplication::restoreOverrideCursor();
    if (resultado == 1) {
        if (ActualizaBDClima(m_bd))
            Mensajes::MsgBox(QStringLiteral("Se ha creado/actualizado la Base de Datos climáticos:")
                                 + QStringLiteral("\r\n\r\n") + ruta,
                             Mensajes::vbInformation);
        else
            Mensajes::MsgBox(QStringLiteral("No se han podido copiar los datos climáticos a la Base de Datos "
                                            "climáticos:")
                                 + QStringLiteral("\r\n\r\n") + ruta,
                             Mensajes::vbExclamation);
    } else if (resultado == -1) {
        Mensajes::MsgBox(QStringLiteral("Ya existe una Base de datos climáticos con ese nombre y está en uso."),
                         Mensajes::vbInformation);
    } else if (resultado == 0) {
        Mensajes::MsgBox(QStringLiteral("Error al crear Base de datos climáticos"), Mensajes::vbExclamation);
    }
}

void frmMain::GIClick()
{
    // Tells cierra that this close is a handover. closeEvent takes the mark back if the user
    // decides to stay, so that a later ordinary close is not mistaken for one.
    m_traspasoGI = true;
    close();
}

void frmMain::closeEvent(QCloseEvent *e)
{
    // Once the closing steps have started, a further close event is accepted without running them
    // again. The flag is lowered only when the user keeps the window open.
    if (!m_cerrando) {
        m_cerrando = true;
        if (!cierra()) {
            m_cerrando = false;
            m_traspasoGI = false;
            e->ignore();
            return;
        }
    }
    e->accept();
}

bool frmMain::cierra()
{
    const ParcelaSeleccionada &sel = m_selector->Seleccion();
    // A window that never got as far as its first activation, or has no province chosen, does not
    // overwrite the stored settings.
    if (!sel.Provincia.isEmpty() && m_activada) {
        AjustesCierre a;
        a.Provincia = sel.Provincia;
        a.Termino = sel.Termino;
        a.Anio = sel.Anio;
        a.CodParcela = sel.CodParcela;
        // The name in the sheet's box is preferred; the selection's name serves when the sheet has
        // no such box.
        if (!datoParcela(1, a.NomParcela))
            a.NomParcela = sel.NombreParcela;
        a.ModoArbol = m_arbol->Modo();
        a.OrdenListado = m_selector->Orden();
        a.FechaDef = m_fechaDef;
        a.MiniGrafico1 = m_miniGrafico1;
        a.MiniGrafico2 = m_miniGrafico2;
        a.Ciclo = sel.Ciclo;
        GuardaAjustesCierre(a);
    }
    try {
        // The record typed on the sheet is only given up when the user says
        // so; at the session's end nobody can, and the close goes on.
        if (m_bloqueo.Desbloqueada() && !Bloquea() && !TerminandoLaSesion()
            && Mensajes::MsgBox(QStringLiteral("Los datos de la ficha no se han guardado.") + QStringLiteral("\r\n")
                                    + QStringLiteral("¿Cerrar sin guardarlos?"),
                                Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2)
                   != Mensajes::vbYes)
            return false;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    try {
        // The user's own marks go back into the file.
        if (m_bd.EstaAbierta())
            m_comandos.Mantenimiento().Muestreadas().Desactiva(m_bd);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    try {
        if (!NomCultivo.isEmpty()) {
            // The global pointer goes first, then the recordset, then the database it was reading
            // from.
            if (Globales::RecDParc == &m_recDParc)
                Globales::RecDParc = nullptr;
            m_recDParc = Recordset();
            m_bd.Cerrar();
            m_ldb.Libera();
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    GuardaBDActualizada(EstadoBDActualizada);
    const bool aConfiguracionGI = PasoGestionIntegrada == 0 && m_traspasoGI;
    // Does not look at m_traspasoGI: a window opened from integrated management returns there
    // however it is closed, while the configuration opens only after GIClick.
    const bool aVentanaGI = PasoGestionIntegrada == 1 && ModoInicio > 0;
    // At the session's end no window is handed over to.
    if (aConfiguracionGI) {
        if (!TerminandoLaSesion())
            Ventanas().ConfiguraGestionIntegrada();
    } else if (aVentanaGI) {
        if (!TerminandoLaSesion())
            Ventanas().GestionIntegrada(0, 0, QString());
    } else if (ModoInicio == 0 && InicioNormal == 1) {
        AjustesParvel::NoCultivo.Guarda(NoCultivoActual);
    }
    return true;
}

void frmMain::ponTituloVentana()
{
    // Built twice at start-up: once before the database is open and again from Carga, when its
    // description, if there is one, can be added.
    QString titulo = QStringLiteral(" Parvel vers. ") + VersionPrograma + QLatin1Char(' ') + TituloCultivoN(NoCultivoActual);
    if (!DescripcionBD.isEmpty())
        titulo += QStringLiteral("  Base Datos: ") + DescripcionBD;
    setWindowTitle(titulo);
}

void frmMain::ponMenuClave(short menu, const QString &clave)
{
    // 1 stands for the first key item and any other number for the second; if the menu has no such
    // item, nothing is done.
    if (QAction *a = Menu(menu == 1 ? QStringLiteral("mnuClave") : QStringLiteral("mnuClave2")))
        a->setText(TextoMenuClave(menu, clave));
}
