/*
 * Builds the main window's menus, toolbar, parcel tree, selector band, sheets and history list,
 * and lays them out. Menus and toolbar come from two constant tables, whose names become the keys
 * by which Menu and Boton find the actions; aplicaCambios uses those keys to show, hide or relabel
 * them. On a resize, resizeEvent has m_disp compute the places in twips and aplicaDisposicion
 * turns them into pixels, so the widgets must be built by then. Mouse events of the watched
 * widgets pass through eventFilter, which can toggle the database lock or follow a link.
 */
#include "frmmain.h"

#include "frmpanelexplotacion.h"
#include "historialventana.h"

#include "core/apariencia_ventanas.h"
#include "core/cultivoactual.h"
#include "model/arbolparcelas_ventanas.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Globales;

namespace {

// The kind decides what construyeBarra makes of a row: DosEstados gives a checkable action,
// Desplegable adds a menu beside the button, and Hueco holds the cmdGI push button instead of an
// action with a picture.
enum TipoBoton { Normal, Desplegable, DosEstados, Separador, Hueco };

// One toolbar row. The texts are UTF-8 and must be read with fromUtf8, since some keys hold an ñ.
struct BotonBarra {
    // Key in m_botones and argument of ButtonClick; with "tlb" in front it is the action's object
    // name and the name a CambioMenu uses.
    const char *clave;
    TipoBoton tipo;
    // Picture number for dibujaImagen; 0 in the rows that show none.
    int imagen;
    const char *tip;
};

// The toolbar in button order.
const BotonBarra kBotones[] = {
    {"NuevaParcAño", Desplegable, 1, "Nueva Parcela-Año"},
    {"SIGPAC", Normal, 2, "Relación de parcelas y recintos"},
    {"DuplicaParc", Normal, 3, "Duplicar Parcela-Año"},
    {"FindParc", Normal, 4, "Buscar parcela"},
    {"DelParcela", Normal, 5, "Eliminar Parcela-Año"},
    {"", Separador, 0, ""},
    {"Imprimir", Normal, 6, "Imprimir"},
    {"", Separador, 0, ""},
    {"AbrirBD", Normal, 8, "Abrir base datos"},
    {"", Separador, 0, ""},
    {"Graficas", Normal, 9, "Gestión gráfica"},
    {"", Separador, 0, ""},
    {"Resumenes", Normal, 10, "Informes"},
    {"", Separador, 0, ""},
    {"Clima", Normal, 11, "Datos clima"},
    {"", Separador, 0, ""},
    {"OPI", Normal, 12, ""},
    {"EXPLOT", DosEstados, 14, "Explotación"},
    {"Cuadernos", Normal, 15, "Cuadernos Explotación"},
    {"Planos", Normal, 17, "Planos"},
    {"Agenda", Normal, 18, "Agenda"},
    {"Maquinaria", Normal, 19, "Fichas Maquinaria"},
    {"", Separador, 0, ""},
    {"InfoBD", Normal, 20, "Información Base Datos"},
    {"Herramientas", Normal, 21, "Herramientas"},
    {"BuscaPorParc", Normal, 22, "Intercambio parcelas-años"},
    {"SoloMarcadas", DosEstados, 23, "Filtrar parcelas marcadas"},
    {"", Separador, 0, ""},
    {"VORN", Normal, 24, "Página web de la VORN"},
    {"HLPcult", Normal, 25, "Ayuda Plagas y Enfermedades"},
    {"REGLHLP", Normal, 26, "Página Reglamentos Prod. Integrada"},
    {"NOVEDADESHLP", Normal, 27, "Novedades últimas versiones"},
    {"PagParvel", Normal, 28, "Página descarga actualizaciones Parvel"},
    {"", Separador, 0, ""},
    {"Salir", Normal, 29, "Salir"},
    {"", Hueco, 0, ""},
};

// The toolbar buttons this window runs itself; the others wait for the
// windows of their commands.
const QStringList kBotonesActivos = {QStringLiteral("AbrirBD"), QStringLiteral("Herramientas"),
                                     QStringLiteral("BuscaPorParc"), QStringLiteral("SoloMarcadas"),
                                     QStringLiteral("Salir")};

// One menu row. Rows belong to the same menu when their captions are equal, ampersand included, so
// a caption spelled differently in one row would open a second menu.
struct ElementoMenu {
    const char *menu;     // caption of the menu; "" a top-level item
    const char *nombre;   // "" a separator (its name when it has one)
    const char *texto;
    const char *atajo;
};

// Items appear in the order of these rows, and a menu takes its place in the bar at its first row.
// A separator gets a name when it has to be found later, as an unnamed one is not kept in m_menus.
const ElementoMenu kMenus[] = {
    {"&Archivo", "mnuNuevaParcAño", "&Nueva Parcela-Campaña...", "Ctrl+N"},
    {"&Archivo", "mnuDuplica", "&Duplicar Parcela-Campaña", ""},
    {"&Archivo", "mnuDelParcela", "&Eliminar Parcela-Campaña", ""},
    {"&Archivo", "mnuDelParcelasmarcadas", "Eliminar parcelas marcadas", ""},
    {"&Archivo", "", "", ""},
    {"&Archivo", "mnuRelParcSIG", "Relación de recintos SIGPAC", ""},
    {"&Archivo", "mnusepI1", "", ""},
    {"&Archivo", "mnuImpZELT", "Importar datos ZELT-Móvil", ""},
    {"&Archivo", "mnuImpZELTw", "Importar datos ZELT-Web", ""},
    {"&Archivo", "mnuImpExcel", "Importar plantilla Excel", ""},
    {"&Archivo", "mnuNewPlantillaExcel", "Nueva plantilla Excel", ""},
    {"&Archivo", "mnuImportar", "I&mportar datos Parvel", "Ctrl+M"},
    {"&Archivo", "", "", ""},
    {"&Archivo", "mnuExportar1", "E&xportar datos Parvel", "Ctrl+P"},
    {"&Archivo", "mnuExportar2", "Exportar datos Especial VORN", ""},
    {"&Archivo", "mnuExportar3", "Exportar datos Quenaro", ""},
    {"&Archivo", "", "", ""},
    {"&Archivo", "mnuImpDatos", "&Imprimir ficha...", "Ctrl+I"},
    {"&Archivo", "", "", ""},
    {"&Archivo", "mnuSalir", "&Salir", "Ctrl+E"},
    {"&Edición", "mnuAbrirBD", "&Desbloquear base datos", ""},
    {"&Edición", "mnuCerrarBD", "&Bloquear base datos", ""},
    {"&Edición", "", "", ""},
    {"&Edición", "mnuFParcCP0", "&Copiar ficha Datos Parcela", ""},
    {"&Edición", "mnuFParcCP1", "&Pegar ficha Datos Parcela", ""},
    {"&Edición", "", "", ""},
    {"&Edición", "mnuReCodifica", "&Modificar código-término parcela", ""},
    {"", "mnuBuscaParc", "&Buscar parcela", ""},
    {"", "mnuGraficas", "&Gráficas", ""},
    {"", "mnuMaquinaria", "Maquinaria", ""},
    {"", "mnuEditClima", "Datos &clima", ""},
    {"&Informes", "mnuImprimir1", "Generar &fichas muestreos", ""},
    {"&Informes", "mnuImprimir2", "Ficha resumen muestreos", ""},
    {"&Informes", "", "", ""},
    {"&Informes", "mnuParcMedia", "Generar parcela  &media", ""},
    {"&Informes", "mnusepI2", "", ""},
    {"&Informes", "mnuBajaLuchaBio", "Baja lucha biológica", ""},
    {"&Informes", "", "", ""},
    {"&Informes", "mnuResumenes", "Informes &periódicos", ""},
    {"&Informes", "mnuAcumuladoOpc", "&Totales por operaciones", ""},
    {"&Herramientas", "mnuInfoBD", "&Información base datos", ""},
    {"&Herramientas", "mnuDescBD", "Establecer &descripción de la B. datos", ""},
    {"&Herramientas", "mnuClave", "a", ""},
    {"&Herramientas", "mnuClave2", "b", ""},
    {"&Herramientas", "", "", ""},
    {"&Herramientas", "mnuNewProd", "Nuevo producto fitosanitario", ""},
    {"&Herramientas", "mnuEditListas", "&Modificar listas de datos", ""},
    {"&Herramientas", "mnuReponeListas", "Reponer listas de datos", ""},
    {"&Herramientas", "mnuReponeFichaRes", "Reponer Ficha resumen original", ""},
    {"&Herramientas", "mnuInverSelecc", "Invertir selección de parcelas", ""},
    {"&Herramientas", "mnuAsigUsoRecint", "Asignar Uso recintos", ""},
    {"&Herramientas", "", "", ""},
    {"&Herramientas", "mnuCuaderno", "C&uadernos de explotación", ""},
    {"&Herramientas", "mnuAgenda", "A&genda", ""},
    {"&Herramientas", "mnuPlanos", "&Planos", ""},
    {"&Herramientas", "mnuTermoH", "Análisis Termohidrógrafos", ""},
    {"&Herramientas", "", "", ""},
    {"&Herramientas", "mnuCalculadora", "&Calculadora", "F8"},
    {"&Herramientas", "mnuConvUI", "Conversión unidades análisis", ""},
    {"&Herramientas", "mnuTools", "Opcio&nes...", ""},
    {"", "mnuMailme", "Incidencias/Consultas", ""},
    {"Ay&uda", "mnuHelpNew", "Novedades de esta versión", ""},
    {"Ay&uda", "mnuNewCampañaVADAD", "Cómo abrir nueva campaña VADAD", ""},
    {"Ay&uda", "mnuHelp", "Contenidos", "F1"},
    {"Ay&uda", "", "", ""},
    {"Ay&uda", "mnuVORN", "Página VORN", ""},
    {"Ay&uda", "mnuPlaEnf", "Plagas y enfermedades", "F2"},
    {"Ay&uda", "mnuPgParvel", "Página descarga actualizaciones Parvel", ""},
    {"Ay&uda", "mnuReglamentoPI", "Reglamento Producción Integrada", "F3"},
    {"Ay&uda", "mnuMAPA", "Registro de productos Fitosanitarios (MAPA)", ""},
    {"Ay&uda", "mnuOCB", "Organismos de control biológico", ""},
    {"Ay&uda", "", "", ""},
    {"Ay&uda", "mnuPortada", "Portada", ""},
    {"Ay&uda", "mnuAbout1", "Sobre los autores...", ""},
    {"Ay&uda", "mnuAbout2", "Colaboración en Ayuda del Cultivo...", ""},
    {"Ay&uda", "mnuAbout3", "Agradecimientos...", ""},
};

// The items this window runs itself.
const QStringList kMenusActivos = {QStringLiteral("mnuAbrirBD"), QStringLiteral("mnuCerrarBD"),
                                   QStringLiteral("mnuDescBD"),  QStringLiteral("mnuClave"),
                                   QStringLiteral("mnuClave2"),  QStringLiteral("mnuSalir")};

// A placeholder toolbar picture: a padlock for the lock button, a standard
// icon where one fits, else a badge with the picture's letters.
QIcon dibujaImagen(QStyle *estilo, int n)
{
    // The tables also hold numbers that no row of kBotones starts with, such as 7, 13 and 16,
    // because aplicaCambios can give a button another picture through CambioMenu's Imagen.
    static const QHash<int, QStyle::StandardPixmap> estandar = {
        {1, QStyle::SP_FileIcon},          {2, QStyle::SP_FileDialogDetailedView},
        {3, QStyle::SP_FileLinkIcon},      {4, QStyle::SP_FileDialogContentsView},
        {5, QStyle::SP_TrashIcon},         {6, QStyle::SP_DriveFDIcon},
        {9, QStyle::SP_MediaVolume},       {11, QStyle::SP_DriveNetIcon},
        {14, QStyle::SP_DirHomeIcon},      {15, QStyle::SP_DirIcon},
        {16, QStyle::SP_DirOpenIcon},      {17, QStyle::SP_DesktopIcon},
        {18, QStyle::SP_FileDialogInfoView}, {20, QStyle::SP_MessageBoxInformation},
        {21, QStyle::SP_ComputerIcon},     {22, QStyle::SP_BrowserReload},
        {23, QStyle::SP_DialogApplyButton}, {25, QStyle::SP_MessageBoxQuestion},
        {27, QStyle::SP_FileDialogStart},  {28, QStyle::SP_ArrowDown},
        {29, QStyle::SP_DialogCloseButton},
    };
    // The standard icons are tried first, so a number added to this table hides any drawing below
    // for the same number.
    if (estandar.contains(n))
        return IconoEstandar(estilo, estandar.value(n));
    static const QHash<int, QString> letras = {{10, QStringLiteral("Inf")}, {12, QStringLiteral("OPI")},
                                               {13, QStringLiteral("VAD")}, {19, QStringLiteral("Maq")},
                                               {24, QStringLiteral("VO")},  {26, QStringLiteral("PI")}};
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (n == 7 || n == 8) {
        // 8 locked, 7 unlocked (the shackle lifted).
        g.setPen(QPen(QColor(90, 90, 90), 2.5));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0
        // to 180 * 16 draws the upper half of the ellipse. The open shackle sits 3 pixels higher.
        g.drawArc(QRectF(7, n == 8 ? 3 : 0, 10, 12), 0, 180 * 16);
        g.drawLine(QPointF(7, n == 8 ? 9 : 6), QPointF(7, n == 8 ? 12 : 8));
        // The right leg is drawn for the closed lock alone; without it the shackle of picture 7
        // hangs open on that side.
        if (n == 8)
            g.drawLine(QPointF(17, 9), QPointF(17, 12));
        g.setPen(Qt::NoPen);
        g.setBrush(n == 8 ? QColor(200, 150, 30) : QColor(80, 170, 80));
        // The body is painted last, over the lower ends of the shackle's legs.
        g.drawRoundedRect(QRectF(4, 11, 16, 11), 2, 2);
    } else {
        g.setPen(QColor(40, 70, 120));
        g.setBrush(QColor(225, 235, 250));
        g.drawRoundedRect(QRectF(1, 3, 22, 18), 3, 3);
        QFont f = g.font();
        f.setPixelSize(9);
        f.setBold(true);
        g.setFont(f);
        // A number without letters shows itself, so a picture missing from both tables can still
        // be recognised on the button.
        g.drawText(QRectF(1, 3, 22, 18), Qt::AlignCenter, letras.value(n, QString::number(n)));
    }
    return QIcon(p);
}

QLabel *etiqueta(const QString &texto, QWidget *padre, const QString &nombre)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

QComboBox *combo(QWidget *padre, const QString &nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setMaxVisibleItems(20);
    return c;
}

void coloca(QWidget *w, const QRect &twips)
{
    // A null widget is skipped. The rect is relative to the widget's parent, not to the window.
    if (w)
        w->setGeometry(PixelesDeTwips(twips));
}

} // namespace

QIcon frmMain::imagenBarra(int n) const
{
    return dibujaImagen(style(), n);
}

void frmMain::construyeMenus()
{
    // Menus already made, by caption.
    QHash<QString, QMenu *> menus;
    for (const ElementoMenu &e : kMenus) {
        const QString menu = QString::fromUtf8(e.menu);
        const QString nombre = QString::fromUtf8(e.nombre);
        const QString texto = QString::fromUtf8(e.texto);
        QAction *a = nullptr;
        // An empty caption puts the item straight on the menu bar, where it runs as a command
        // instead of opening a menu.
        if (menu.isEmpty()) {
            a = menuBar()->addAction(texto);
        } else {
            // The reference points into the hash, so storing the new menu through it also
            // registers it for the rows that follow.
            QMenu *&m = menus[menu];
            if (!m) {
                m = menuBar()->addMenu(menu);
                if (menu == QLatin1String("&Herramientas")) {
                    m->setObjectName(QStringLiteral("mnuHerr"));
                    m_mnuHerr = m;
                }
            }
            // A row without text is a separator even when it has a name, as mnusepI1 has.
            a = texto.isEmpty() ? m->addSeparator() : m->addAction(texto);
        }
        if (!nombre.isEmpty()) {
            a->setObjectName(nombre);
            m_menus.insert(nombre, a);
        }
        // Tests the first character, so an empty shortcut leaves the action without one.
        if (*e.atajo)
            a->setShortcut(QKeySequence(QString::fromUtf8(e.atajo)));
        // Items outside kMenusActivos start greyed out. Separators are left alone, since they have
        // no text. An item that gets a handler here must also be added to that list, or it cannot
        // be clicked.
        if (!texto.isEmpty() && !kMenusActivos.contains(nombre))
            a->setEnabled(false);
    }
    // Runs after the loop because it looks the names up in m_menus. A name that is not there is
    // passed over.
    for (const QString &oculto : ElementosOcultosDiseno())
        if (QAction *a = m_menus.value(oculto))
            a->setVisible(false);
    // These names must exist in kMenus, because Menu returns null for an unknown one and the
    // connection would then not be made.
    connect(Menu(QStringLiteral("mnuAbrirBD")), &QAction::triggered, this, [this] { Desbloquea(); });
    connect(Menu(QStringLiteral("mnuCerrarBD")), &QAction::triggered, this, [this] { Bloquea(); });
    connect(Menu(QStringLiteral("mnuDescBD")), &QAction::triggered, this, [this] { DescripcionClick(); });
    connect(Menu(QStringLiteral("mnuClave")), &QAction::triggered, this, [this] { ClaveClick(1); });
    connect(Menu(QStringLiteral("mnuClave2")), &QAction::triggered, this, [this] { ClaveClick(2); });
    // Leaving through close sends the window a close event, the same path as its title bar button.
    connect(Menu(QStringLiteral("mnuSalir")), &QAction::triggered, this, &QWidget::close);
}

void frmMain::construyeBarra()
{
    m_tlbOpciones = addToolBar(QStringLiteral("tlbOpciones"));
    m_tlbOpciones->setObjectName(QStringLiteral("tlbOpciones"));
    m_tlbOpciones->setMovable(false);
    m_tlbOpciones->setIconSize(QSize(24, 24));
    // The filter and the mouse tracking go together: without tracking, Qt reports moves only while
    // a button is held, and eventFilter would not see the pointer pass over the bar.
    m_tlbOpciones->installEventFilter(this);
    m_tlbOpciones->setMouseTracking(true);
    for (const BotonBarra &b : kBotones) {
        const QString clave = QString::fromUtf8(b.clave);
        // Toolbar separators are not entered in m_botones, so they cannot be changed by name.
        if (b.tipo == Separador) {
            m_tlbOpciones->addSeparator();
            continue;
        }
        if (b.tipo == Hueco) {
            m_cmdGI = new QPushButton(QStringLiteral("Configurar G.I."), m_tlbOpciones);
            m_cmdGI->setObjectName(QStringLiteral("cmdGI"));
            m_cmdGI->setToolTip(QStringLiteral("Seleccionar los cultivos para las fichas de Gestión Integrada"));
            m_cmdGI->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
            // 1410 by 435 twips are 94 by 29 pixels; less 3 in height, the button is 94 by 26.
            m_cmdGI->setFixedSize(PixelesDeTwips(1410), PixelesDeTwips(435) - 3);
            // The toolbar controls an embedded widget through the action addWidget returns.
            // Showing or hiding the button has to go through that action, which is why the action
            // and not the button is stored, under "~cmdGI".
            QAction *hueco = m_tlbOpciones->addWidget(m_cmdGI);
            hueco->setVisible(false);
            m_botones.insert(QStringLiteral("~cmdGI"), hueco);
            connect(m_cmdGI, &QPushButton::clicked, this, &frmMain::GIClick);
            continue;
        }
        QAction *a = m_tlbOpciones->addAction(imagenBarra(b.imagen), QString::fromUtf8(b.tip));
        a->setObjectName(QStringLiteral("tlb") + clave);
        a->setToolTip(QString::fromUtf8(b.tip));
        // For a checkable action Qt flips the state before it emits triggered, so ButtonClick
        // already finds the new state.
        a->setCheckable(b.tipo == DosEstados);
        a->setEnabled(kBotonesActivos.contains(clave));
        m_botones.insert(clave, a);
        if (b.tipo == Desplegable) {
            auto *m = new QMenu(this);
            // The two menu entries are told apart by the key handed to ButtonMenuClick. The lambda
            // copies the key, because the list the loop runs over is gone after it.
            for (const auto &[texto, item] :
                 {std::pair{QStringLiteral("Nueva campaña para esta parcela"), QStringLiteral("NewAñoC")},
                  std::pair{QStringLiteral("Nueva campaña grupo parcelas"), QStringLiteral("NewAñoCgrup")}}) {
                QAction *i = m->addAction(texto);
                i->setObjectName(item);
                connect(i, &QAction::triggered, this, [this, item] { ButtonMenuClick(item); });
            }
            a->setMenu(m);
            // With MenuButtonPopup the face of the button still runs ButtonClick and just the
            // arrow opens the menu. The tool button exists once the action is on the bar, so it is
            // asked for after addAction.
            if (auto *boton = qobject_cast<QToolButton *>(m_tlbOpciones->widgetForAction(a)))
                boton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        // Qt emits triggered for a user's click and not for setChecked, so code can set a
        // two-state button without running its command.
        connect(a, &QAction::triggered, this, [this, clave] { ButtonClick(clave); });
    }
}

void frmMain::construyeArbol()
{
    m_fraTree = new QFrame(m_central);
    m_fraTree->setObjectName(QStringLiteral("fraTree"));
    m_fraTree->setFrameShape(QFrame::StyledPanel);
    // Lets eventFilter see a Ctrl+click on the bare frame, which reveals the menu item for
    // deleting the marked parcels.
    m_fraTree->installEventFilter(this);
    m_lblModoArbol = etiqueta(QStringLiteral("Ver árbol parcelas por: "), m_fraTree, QStringLiteral("lblModoArbol"));
    m_icmbModoArbol = combo(m_fraTree, QStringLiteral("icmbModoArbol"));
    m_lblCampania = etiqueta(QStringLiteral("Campaña: "), m_fraTree, QStringLiteral("lblCampaña"));
    m_cmbCampania = combo(m_fraTree, QStringLiteral("cmbCampaña"));
    m_trvParcelas = new QTreeWidget(m_fraTree);
    m_trvParcelas->setObjectName(QStringLiteral("trvParcelas"));
    m_trvParcelas->setHeaderHidden(true);
    m_trvParcelas->setColumnCount(1);

    const ImagenesArbol imagenes = ImagenesArbolParcelas(style());
    // The tree gets its pictures before it has any nodes, and the same set is kept in
    // m_imagenesArbol for later use. The places of the frame's children are not set here;
    // aplicaDisposicion computes them from the font and the frame's width.
    FijaImagenesArbol(m_trvParcelas, imagenes);
    m_imagenesArbol = imagenes;
}

void frmMain::construyeBanda()
{
    m_fraParcela = new QFrame(m_central);
    m_fraParcela->setObjectName(QStringLiteral("fraParcela"));
    m_fraParcela->setFrameShape(QFrame::StyledPanel);
    // Needed for the same reason as on the toolbar: moves over the band must reach eventFilter
    // with no button held.
    m_fraParcela->setMouseTracking(true);
    m_fraParcela->installEventFilter(this);
    m_lblProvincia = etiqueta(QStringLiteral("Provincia:"), m_fraParcela, QStringLiteral("lblProvincia"));
    m_cmbProvincias = combo(m_fraParcela, QStringLiteral("cmbProvincias"));
    m_lblTerminos = etiqueta(QStringLiteral("Término municipal:"), m_fraParcela, QStringLiteral("lblTerminos"));
    m_cmbTerminos = combo(m_fraParcela, QStringLiteral("cmbTerminos"));
    m_lblAnios = etiqueta(QString(), m_fraParcela, QStringLiteral("lblAños"));
    m_cmbAnios = combo(m_fraParcela, QStringLiteral("cmbAños"));
    m_fraParcAgr = new QFrame(m_fraParcela);
    m_fraParcAgr->setObjectName(QStringLiteral("FraParcAgr"));
    m_lblParcelas = etiqueta(QStringLiteral("Parcela:"), m_fraParcAgr, QStringLiteral("lblParcelas"));
    m_lblLinkPasoc = etiqueta(QStringLiteral("Parc. asociada:"), m_fraParcAgr, QStringLiteral("lblLinkPasoc"));
    // Hidden explicitly, so it stays out of sight when the window is shown and its parent with it.
    m_lblLinkPasoc->hide();
    m_lblParcelaAso = etiqueta(QString(), m_fraParcAgr, QStringLiteral("lblParcelaAso"));
    m_lblParcelaAso->hide();
    m_lblIdentificacion = etiqueta(QString(), m_fraParcAgr, QStringLiteral("lblIdentificacion"));
    m_cmbParcelas = combo(m_fraParcAgr, QStringLiteral("cmbParcelas"));
    m_cmbCiclo = combo(m_fraParcAgr, QStringLiteral("cmbCiclo"));
    m_cmbCiclo->setToolTip(QStringLiteral("Seleccionar ciclo"));
    const QStringList ciclos = {QStringLiteral(" Todos"), QStringLiteral("Ciclo 1"), QStringLiteral("Ciclo 2"),
                                QStringLiteral("Ciclo 3")};
    // Each entry carries its cycle number as data, equal to its index: 0 for all cycles, then 1 to
    // 3.
    for (int i = 0; i < ciclos.size(); ++i)
        m_cmbCiclo->addItem(ciclos.at(i), i);
    // Adding the first entry to an empty combo selects it, so the selection is cleared again to
    // start with no cycle chosen.
    m_cmbCiclo->setCurrentIndex(-1);
    m_cmbCiclo->hide();
    m_lblSpp = etiqueta(QString(), m_fraParcAgr, QStringLiteral("lblSpp"));
    m_lblZV = etiqueta(QString(), m_fraParcela, QStringLiteral("lblZV"));
    m_lblZV->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    m_cmdHistParc = new QPushButton(QStringLiteral("<"), m_fraParcela);
    m_cmdHistParc->setObjectName(QStringLiteral("cmdHistParc"));
    m_cmdHistParc->setToolTip(QStringLiteral("volver a la parcela anterior"));
    m_cmdHistParc->setEnabled(false);
    // A child of the central widget and not of the band, since aplicaDisposicion places it on the
    // row of the tabs.
    m_txtCampAzucar = new QLineEdit(m_central);
    m_txtCampAzucar->setObjectName(QStringLiteral("txtCampAzucar"));
    m_txtCampAzucar->setReadOnly(true);
    m_txtCampAzucar->setFrame(false);
    m_txtCampAzucar->hide();

    // Places inside the band, in twips; the year and parcel slots move with
    // the listing order.
    coloca(m_lblProvincia, QRect(120, 180, 1800, 225));
    coloca(m_cmbProvincias, QRect(120, 420, 1800, 330));
    coloca(m_lblTerminos, QRect(2040, 180, 2250, 225));
    coloca(m_cmbTerminos, QRect(2040, 420, 2250, 330));
    coloca(m_lblZV, QRect(120, 765, 4200, 165));
    // This label and lblLinkPasoc start at the same point, as do lblParcelaAso and
    // lblIdentificacion below. Only one of each pair should be visible at a time, or their texts
    // overlap.
    coloca(m_lblParcelas, QRect(0, 0, 900, 225));
    coloca(m_lblLinkPasoc, QRect(0, 0, 1350, 225));
    coloca(m_cmbParcelas, QRect(0, 240, 4560, 330));
    coloca(m_cmbCiclo, QRect(4620, 0, 1320, 330));
    coloca(m_lblSpp, QRect(4620, 345, 1350, 225));
    // The width is 3585 twips, so the text ends 15 twips before the right edge of cmbParcelas at
    // 4560.
    coloca(m_lblParcelaAso, QRect(960, 0, 4560 - 960 - 15, 225));
    coloca(m_lblIdentificacion, QRect(960, 0, 4560 - 960 - 15, 225));
    QFont pequena = m_lblZV->font();
    // The smaller letter is for labels in low or narrow places; the row of lblZV is just 165
    // twips, 11 pixels, high.
    pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
    m_lblZV->setFont(pequena);
    m_lblIdentificacion->setFont(pequena);
    m_lblParcelaAso->setFont(pequena);
}

void frmMain::construyeHojas()
{
    // Created before the tab bar and the pages because Qt stacks later siblings on top: the frame
    // has to lie beneath them.
    m_marcoHojas = new QFrame(m_central);
    m_marcoHojas->setObjectName(QStringLiteral("marcoHojas"));
    m_marcoHojas->setFrameShape(QFrame::StyledPanel);
    m_tbsDatos = new QTabBar(m_central);
    m_tbsDatos->setObjectName(QStringLiteral("tbsDatos"));
    m_tbsDatos->setMouseTracking(true);
    m_tbsDatos->installEventFilter(this);
    m_tbsDatos->setExpanding(false);
    m_tbsDatos->setDrawBase(false);
    for (const QString &t : {QStringLiteral("Datos Parcela"), QStringLiteral("Datos Muestreos"),
                             QStringLiteral("Aplicaciones"), QStringLiteral("Operaciones"),
                             QStringLiteral("Análisis"), QStringLiteral("Otras")})
        m_tbsDatos->addTab(t);
    // The digit of a k key is the class of the page and not the position of the tab: the second
    // tab, Datos Muestreos, has k3 and belongs to class 3. "P2" marks the tab Otras, which has no
    // page of its own among the five built below.
    const QStringList claves = {QStringLiteral("k1"), QStringLiteral("k3"), QStringLiteral("k5"),
                                QStringLiteral("k2"), QStringLiteral("k4"), QStringLiteral("P2")};
    for (int i = 0; i < claves.size(); ++i)
        m_tbsDatos->setTabData(i, claves.at(i));
    // Connected after the tabs are added, because adding the first tab already makes it current
    // and would call TabClick before the pages exist. The index is -1 when no tab is current;
    // TabClick counts positions from 1.
    connect(m_tbsDatos, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0)
            TabClick(i + 1);
    });

    m_pilaHojas = new QStackedWidget(m_central);
    m_pilaHojas->setObjectName(QStringLiteral("pilaHojas"));
    // The factory is a callable that may be empty; then the five pages show placeholder titles.
    const FabricaHojas &fabrica = FabricaHojasActual();
    // The arrays are indexed by class, 1 to 5, so element 0 is not filled here. Pages join
    // m_pilaHojas in the same order, which puts class n at index n - 1 of the pile.
    for (int clase = 1; clase <= 5; ++clase) {
        auto *pagina = new QFrame(m_pilaHojas);
        pagina->setObjectName(QStringLiteral("FraDatos%1").arg(clase));
        auto *contenido = new QStackedWidget(pagina);  // holds the sheet, filling the page
        contenido->setObjectName(QStringLiteral("contenidoFraDatos%1").arg(clase));
        m_contenidos[size_t(clase)] = contenido;
        // The sheet is made with the page as its parent. Its widget moves into the inner stack
        // when it is added there.
        if (fabrica)
            m_hojas[size_t(clase)] = fabrica(clase, *this, pagina);
        QWidget *cuerpo = nullptr;
        if (HojaDatos *h = m_hojas[size_t(clase)].get())
            cuerpo = h->Widget();
        // Reached when there is no factory, when it returned no sheet, or when the sheet has no
        // widget. The page then gets a greyed title, so every class has a body.
        if (!cuerpo) {
            // Listed by class, not by tab order; element 0 is a filler.
            static const char *const titulos[] = {"", "Datos Parcela", "Operaciones", "Datos Muestreos",
                                                  "Análisis", "Aplicaciones"};
            auto *titulo = new QLabel(QString::fromUtf8(titulos[clase]), contenido);
            titulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            titulo->setMargin(8);
            titulo->setEnabled(false);
            cuerpo = titulo;
        }
        contenido->addWidget(cuerpo);
        // The body is watched so that a click on its empty background can toggle the database
        // lock.
        cuerpo->installEventFilter(this);
        m_cuerpos[size_t(clase)] = cuerpo;
        m_paginas[size_t(clase)] = pagina;
        m_pilaHojas->addWidget(pagina);
    }
    m_lblAviso = etiqueta(QString(), m_central, QStringLiteral("lblAviso"));
    m_lblAviso->installEventFilter(this);
    // In place of the sampling sheet of a crop that keeps no samplings.
    m_lblSinMuestreos = etiqueta(QStringLiteral("En Otros cultivos no se registran muestreos: se anotan en la base "
                                                "de datos de cada cultivo."),
                                 m_central, QStringLiteral("lblSinMuestreos"));
    // Made after m_pilaHojas and later given the same geometry, so it covers the pages whenever it
    // is shown.
    m_lblSinMuestreos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblSinMuestreos->setWordWrap(true);
    m_lblSinMuestreos->setMargin(8);
    m_lblSinMuestreos->hide();
}

void frmMain::construyeHistorial()
{
    m_lvwHistParc = new QTreeWidget(m_central);
    m_lvwHistParc->setObjectName(QStringLiteral("lvwHistParc"));
    // Works on the same tree widget the window owns; the columns are prepared before any rows are
    // loaded.
    m_historial = std::make_unique<HistorialVentana>(m_bd, m_lvwHistParc);
    m_historial->PreparaColumnas();
    connect(m_lvwHistParc, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *f) { HistorialItemClick(f); });
    // While the enlarge button is hidden, a double click acts like a click on the reduce button.
    // isHidden looks at the button's own state, which stays meaningful while its parent is not
    // visible.
    connect(m_lvwHistParc, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_cmdUpDwn[1]->isHidden())
            UpDwnClick(2);
    });
    connect(m_lvwHistParc->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { m_historial->ColumnClick(c); });
    m_fraDwn = new QFrame(m_central);
    m_fraDwn->setObjectName(QStringLiteral("fraDwn"));
    const std::array<std::pair<QStyle::StandardPixmap, QString>, 4> botones = {
        std::pair{QStyle::SP_ArrowUp, QStringLiteral("Ampliar la lista")},
        std::pair{QStyle::SP_ArrowDown, QStringLiteral("Reducir la lista")},
        std::pair{QStyle::SP_BrowserReload, QStringLiteral("Actualizar la lista")},
        std::pair{QStyle::SP_DialogSaveButton, QStringLiteral("Excel")}};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(m_fraDwn);
        b->setIcon(IconoEstandar(style(), botones[size_t(i)].first));
        b->setToolTip(botones[size_t(i)].second);
        // The heights are 0, 0, 19 and 38: the enlarge and reduce buttons share the top place and
        // take turns there, with refresh and Excel beneath.
        b->setGeometry(0, std::max(0, i - 1) * 19, 19, 19);
        b->setAutoRaise(true);
        if (i < 2) {
            b->setObjectName(QStringLiteral("cmdUpDwn%1").arg(i + 1));
            // The arrow buttons are stored from 1, to match the number UpDwnClick receives.
            m_cmdUpDwn[size_t(i + 1)] = b;
            connect(b, &QToolButton::clicked, this, [this, i] { UpDwnClick(i + 1); });
        } else if (i == 2) {
            b->setObjectName(QStringLiteral("cmdActHistorial"));
            m_cmdActHistorial = b;
            connect(b, &QToolButton::clicked, this, &frmMain::ActHistorialClick);
        } else {
            b->setObjectName(QStringLiteral("cmdLista2Excel"));
            m_cmdLista2Excel = b;
            connect(b, &QToolButton::clicked, this, &frmMain::Lista2ExcelClick);
        }
    }
    // The list starts at its normal size, so just the enlarge button shows.
    m_cmdUpDwn[2]->hide();
    m_lblHlpHistorial =
        etiqueta(QStringLiteral(" doble clic sobre una operación para acceder a su ficha"), m_central,
                 QStringLiteral("lblHlpHistorial"));
    m_lblHlpHistorial->hide();
}

// Moves the widgets to the places the layout computed.
void frmMain::aplicaDisposicion()
{
    // The rects in m_disp are of two sorts. Those measured from the window's inner area go through
    // Central, which takes off the toolbar; those inside another frame are converted as they are.
    const DisposicionVentana &d = m_disp;
    m_fraTree->setGeometry(DisposicionVentana::Central(d.fraTree));
    // The mode label and its combo share a row when both fit, else the
    // combo goes below the label.
    const int ancho = m_fraTree->width();
    // One row height, that of the mode combo, serves the labels and both combos.
    const int alto = m_icmbModoArbol->sizeHint().height();
    const int anchoEtiqueta = m_lblModoArbol->fontMetrics().horizontalAdvance(m_lblModoArbol->text()) + 4;
    int y = 6;
    // Example with a label 134 pixels wide: a frame of 232 leaves 84, too little for a combo whose
    // minimum is 60 since 100 are needed, so it drops to the next row; a frame of 400 leaves 252
    // and they share one.
    if (ancho - anchoEtiqueta - 14 >= m_icmbModoArbol->minimumSizeHint().width() + 40) {
        m_lblModoArbol->setGeometry(6, y, anchoEtiqueta, alto);
        m_icmbModoArbol->setGeometry(8 + anchoEtiqueta, y, ancho - anchoEtiqueta - 14, alto);
    } else {
        m_lblModoArbol->setGeometry(6, y, ancho - 12, alto - 4);
        // The label's own row is 4 pixels lower than a combo's, so the combo follows closely
        // beneath it.
        y += alto - 4;
        m_icmbModoArbol->setGeometry(6, y, ancho - 12, alto);
    }
    y += alto + 4;
    const int anchoCampania = m_lblCampania->fontMetrics().horizontalAdvance(m_lblCampania->text()) + 4;
    m_lblCampania->setGeometry(6, y, anchoCampania, alto);
    // At least 40 pixels wide, so a long caption in a narrow frame does not squeeze the combo to
    // nothing.
    m_cmbCampania->setGeometry(8 + anchoCampania, y, std::max(40, ancho - anchoCampania - 14), alto);
    y += alto + 4;
    const QRect arbol = PixelesDeTwips(d.trvParcelas);
    // The tree keeps its design top of 930 twips, 62 pixels, unless the rows above need more. With
    // rows of 24 pixels, y ends at 6 + 28 + 28 = 62 on one row and at 82 when the mode combo went
    // below its label, so the tree then starts at 82.
    const int arriba = std::max(y, arbol.y());
    // The height comes from the real frame and not from the layout's rect, because the top may
    // have moved; 4 pixels stay free at the bottom.
    m_trvParcelas->setGeometry(6, arriba, ancho - 12, std::max(0, m_fraTree->height() - arriba - 4));

    m_fraParcela->setGeometry(DisposicionVentana::Central(d.fraParcela));
    // The label may run over the gap before the next slot.
    m_lblAnios->setGeometry(PixelesDeTwips(d.lblAnios.adjusted(0, 0, 270, 0)));
    AjustaLetra(m_lblAnios, m_fraParcela->font());
    // The height is 330 instead of the layout's 315, which matches the other combos of the band.
    coloca(m_cmbAnios, QRect(d.cmbAnios.x(), d.cmbAnios.y(), d.cmbAnios.width(), 330));
    coloca(m_fraParcAgr, d.FraParcAgr);
    // Aligned with the combos at 420 and as high as they are. The layout leaves 60 twips to the
    // band's right edge, and the added width uses 30 of them.
    coloca(m_cmdHistParc, QRect(d.cmdHistParc.x(), 420, d.cmdHistParc.width() + 30, 330));
    // Prepara widens this frame to 6600 on screens over 15000 twips. The label then runs to 2
    // pixels before the frame's edge: 440 - 308 - 2 = 130 pixels instead of 90.
    if (d.FraParcAgr.width() > 6000)
        m_lblSpp->resize(std::max(0, m_fraParcAgr->width() - m_lblSpp->x() - 2), m_lblSpp->height());

    const QRect tabs = DisposicionVentana::Central(d.tbsDatos);
    // The layout's rect covers tabs and sheets together, so the bar takes just the height it asks
    // for and the frame gets the rest.
    const int altoTabs = m_tbsDatos->sizeHint().height();
    m_tbsDatos->setGeometry(tabs.x(), tabs.y(), tabs.width(), altoTabs);
    // The frame starts one pixel up, under the last row of the tabs, and the height is one more to
    // make up for it, so the lower edge stays at the strip's.
    m_marcoHojas->setGeometry(tabs.x(), tabs.y() + altoTabs - 1, tabs.width(), tabs.height() - altoTabs + 1);
    const QRect hojas = DisposicionVentana::Central(d.FraDatos);
    // A tall tab bar, as with a large font, pushes the pages down instead of covering them. With
    // the strip at 61 and tabs 26 high, the pages start at 89 rather than at the layout's 83.
    const int arribaHojas = std::max(hojas.y(), tabs.y() + altoTabs + 2);
    // The 20 pixels taken off at the bottom leave room for m_lblAviso, which starts at the strip's
    // bottom less 19. For a strip 467 high from 61 and pages from 89, the height is 527 - 89 - 20
    // = 418, and the pages end just above the notice.
    m_pilaHojas->setGeometry(hojas.x(), arribaHojas, std::max(hojas.width(), tabs.width() - 4),
                             tabs.bottom() - arribaHojas - 20);
    // The inner stacks have no layout to size them. The size is read from the pile and not from
    // each page, because a stacked widget resizes its current page and the others may still have
    // an old size.
    for (QStackedWidget *contenido : m_contenidos)
        if (contenido)
            contenido->setGeometry(0, 0, m_pilaHojas->width(), m_pilaHojas->height());
    m_lblAviso->setGeometry(tabs.x() + 6, tabs.bottom() - 19, tabs.width() - 12, 18);
    m_lblSinMuestreos->setGeometry(m_pilaHojas->geometry());
    coloca(m_txtCampAzucar, d.txtCampAzucar.translated(0, -DisposicionVentana::AltoBarra));
    // Just the vertical place changes: the field keeps the left and size from the layout but sits
    // 3 pixels below the top of the tabs.
    m_txtCampAzucar->move(m_txtCampAzucar->x(), tabs.y() + 3);

    m_lvwHistParc->setGeometry(DisposicionVentana::Central(d.lvwHistParc));
    m_fraDwn->setGeometry(DisposicionVentana::Central(d.fraDwn));
    m_lblHlpHistorial->setGeometry(DisposicionVentana::Central(d.lblHlpHistorial));
    // The hint takes the width of the list above it and a fixed height of 16 pixels, in place of
    // the layout's 4500 by 210 twips.
    m_lblHlpHistorial->resize(m_lvwHistParc->width(), 16);

    m_panel->setGeometry(DisposicionVentana::Central(d.fraNodo));
    // The panel's parcel list is placed apart from the panel, over the history list, whose width
    // and height the layout gives it.
    m_panel->fraListaParcExpl()->setGeometry(DisposicionVentana::Central(d.fraListaParcExpl));
}

void frmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // A resize can arrive while the window is still being built, when there is nothing to lay out
    // yet.
    if (!m_central)
        return;
    // Each pass reads the lefts the pass before it moved: the first one of
    // a window still takes the design's left of the tab strip into its
    // width, which would run the sheets and the farm panel past the window.
    for (int pasada = 0; pasada < 2; ++pasada)
        m_disp.Redimensiona(TwipsDePixeles(m_central->width()),
                            TwipsDePixeles(m_central->height()) + DisposicionVentana::AltoBarra);
    // The passes received the central widget's height plus the toolbar's 420 twips, since the
    // layout measures from above the toolbar. Central takes the same 420 off the tops, so the
    // lower edges agree with the widget again.
    aplicaDisposicion();
}

// Applies a list of changes in order, so a later change to the same control wins. Each field has a
// value that means leave as it is: a negative Visible, an empty Texto or Tip, an Imagen of 0 or
// less.
void frmMain::aplicaCambios(const QList<CambioMenu> &cambios)
{
    for (const CambioMenu &c : cambios) {
        // Names with the prefix "tlb" are toolbar keys: "tlbAbrirBD" looks up "AbrirBD". A name
        // found in neither map goes on to the controls below.
        QAction *a = c.Nombre.startsWith(QLatin1String("tlb")) ? Boton(c.Nombre.mid(3)) : Menu(c.Nombre);
        if (a) {
            // Exactly 1 shows the item; 0 hides it.
            if (c.Visible >= 0)
                a->setVisible(c.Visible == 1);
            if (!c.Texto.isEmpty())
                a->setText(c.Texto);
            if (!c.Tip.isEmpty())
                a->setToolTip(c.Tip);
            if (c.Imagen > 0)
                a->setIcon(imagenBarra(c.Imagen));
            continue;
        }
        // The window's own controls the changes name, then the sheets'.
        QWidget *propio = c.Nombre == QLatin1String("cmbCiclo")        ? static_cast<QWidget *>(m_cmbCiclo)
                          : c.Nombre == QLatin1String("txtCampAzucar") ? static_cast<QWidget *>(m_txtCampAzucar)
                                                                       : nullptr;
        // For these two controls just the visibility is applied; a text in the change has no
        // effect on them.
        if (propio) {
            if (c.Visible >= 0)
                propio->setVisible(c.Visible == 1);
            continue;
        }
        // The sheets are asked by class until one returns true from AjustaControl, so a name used
        // in two sheets changes the first that accepts it. Classes without a sheet are skipped,
        // and a name nobody knows is ignored.
        for (int clase = 1; clase <= 5; ++clase)
            if (HojaDatos *h = Hoja(clase); h && h->AjustaControl(c.Nombre, c.Visible, c.Texto))
                break;
    }
}

QAction *frmMain::Menu(const QString &nombre) const
{
    // Gives null for an unknown name, so callers must test the result unless the name is a row of
    // kMenus.
    return m_menus.value(nombre);
}

QAction *frmMain::Boton(const QString &clave) const
{
    // Gives null for an unknown key. The key carries no "tlb" prefix.
    return m_botones.value(clave);
}

bool frmMain::eventFilter(QObject *objeto, QEvent *e)
{
    // Moving over the tabs, the band or the toolbar is taken as leaving any open list.
    if (e->type() == QEvent::MouseMove && (objeto == m_tbsDatos || objeto == m_fraParcela || objeto == m_tlbOpciones)) {
        CierraListas();
    } else if (e->type() == QEvent::MouseButtonPress) {
        // The event type was tested just before, which makes the cast valid.
        auto *raton = static_cast<QMouseEvent *>(e);
        // The modifiers must equal Ctrl alone, so Ctrl+Shift does not count.
        if (objeto == m_fraTree && raton->button() == Qt::LeftButton
            && raton->modifiers() == Qt::ControlModifier) {
            // Makes the item visible for the rest of the session unless a later change hides it;
            // the message tells the user where to find it.
            Menu(QStringLiteral("mnuDelParcelasmarcadas"))->setVisible(true);
            Mensajes::MsgBox(QStringLiteral("Se añade la opción de mnú: Archivo / Eliminar parcelas marcadas"));
        } else if (objeto == m_lblLinkPasoc && raton->button() == Qt::LeftButton) {
            // The window's own label is compared by pointer before the test by object name,
            // because a sheet's link has the same name and has to read its own caption.
            veParcelaAsociada(m_lblParcelaAso->text());
        } else if (objeto->objectName() == QLatin1String("lblLinkPasoc") && raton->button() == Qt::LeftButton) {
            // The samplings sheet's own link, with its caption beside it.
            const auto *titulo = objeto->parent()->findChild<QLabel *>(QStringLiteral("lblParcelaAso"));
            // The caption is searched from the link's parent, so it is the one in the same sheet.
            // Without it an empty text is passed on.
            veParcelaAsociada(titulo ? titulo->text() : QString());
        } else if (objeto == m_lblZV) {
            m_comandos.Aviso().AvisoZonaVulnerable(m_lblZV->text(), m_lblZV->toolTip());
        } else if (objeto == m_lblAviso) {
            // The notice line toggles the lock only while m_hoja is 2; on the other sheets a click
            // there does nothing here.
            if (m_hoja == 2) {
                CierraListas();
                // The current state picks the action, so repeated clicks alternate between locking
                // and unlocking.
                if (m_bloqueo.Desbloqueada())
                    Bloquea();
                else
                    Desbloquea();
            }
        } else {
            // A press counts when it lands on the sheet's background. childAt finds a control
            // under the pointer even when that control is disabled and Qt passed the press on to
            // the sheet, so clicking a greyed field does not toggle the lock.
            for (int clase = 1; clase <= 5; ++clase)
                if (objeto == m_cuerpos[size_t(clase)] && raton->button() == Qt::LeftButton
                    && !m_cuerpos[size_t(clase)]->childAt(raton->position().toPoint())) {
                    CierraListas();
                    if (m_bloqueo.Desbloqueada())
                        Bloquea();
                    else
                        Desbloquea();
                }
        }
    }
    // Nothing handled above is swallowed: the event goes on to the base class and, unless that
    // stops it, to the widget itself.
    return QMainWindow::eventFilter(objeto, e);
}
