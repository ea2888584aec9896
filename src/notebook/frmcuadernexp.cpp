/*
 * Runs the modal window of farm notebooks: a campaign combo and a notebook list on the left, and
 * the data, print options or preview in a stack on the right. Abre builds the window and Mostrar
 * loads it through carga before exec. Choosing a campaign refills the list, and choosing a
 * notebook loads its data, parcels and enclosures. The text of m_lblNombre is the record of which
 * notebook is shown, m_cargando holds back the list handlers during loading, and m_editando marks
 * an edit that has to end before the window closes or a notebook is created or deleted.
 */
#include "frmcuadernexp.h"

#include "noaplicace.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/clavesajustes.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "core/versionbd.h"
#include "farms/cuadernos.h"
#include "model/llenavalores.h"
#include "model/llenavalores_ventanas.h"
#include "platform/aplicacion.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"
#include "treatments/ordentratamiento.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Globales;

namespace {

const QString kDecretoGI = QStringLiteral("Real Decreto 1311/2012, de 14 de septiembre");
const QString kDecretoOperador = QStringLiteral("(Decreto 245/2003 de 2 de septiembre)");

// Integrated management is the mode without an agreement type. Much of carga and the rules for
// deletion depend on it.
bool gestionIntegrada()
{
    return TipoConvenio.isEmpty();
}

} // namespace

// BD is assigned by Abre only after this returns, so nothing that construye runs may use the
// database.
frmCuadernExp::frmCuadernExp(QWidget *parent) : QDialog(parent)
{
    construye();
}

// Opens the window and waits for it. The result is the code of a notebook created meanwhile,
// "NewOPI" when the creation dialog asked for that, or empty. Mostrar copies Provincia, AnioC and
// Modo and leaves the caller's variables as they were.
QString frmCuadernExp::Abre(BDatos &BD, const QString &Origen, const QString &CuadernoSel, QString &Provincia,
                            short &AnioC, int &Modo, short Ciclo)
{
    frmCuadernExp ventana(VentanaActual());
    ventana.BD = &BD;
    return ventana.Mostrar(Origen, CuadernoSel, Provincia, AnioC, Modo, Ciclo);
}

QIcon frmCuadernExp::Icono(const QString &Recurso)
{
    // A ring-bound notebook: ruled cream pages, or a green cover marked "GI".
    const bool gi = Recurso == QLatin1String("CEGI");
    QPixmap px(32, 32);
    // A new pixmap has undefined contents, so it is cleared before anything is painted on it.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The cover starts at x = 8, leaving room at its left for the rings, which run from 4 to 11
    // and so cross its edge.
    const QRectF tapa(8, 2.5, 21, 27);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(gi ? QColor(0, 128, 0) : QColor(250, 240, 200));
    p.drawRoundedRect(tapa, 2, 2);
    if (gi) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(tapa, Qt::AlignCenter, QStringLiteral("GI"));
    } else {
        p.setPen(QPen(QColor(60, 90, 160), 1.5));
        // Four ruled lines, at y = 9, 14, 19 and 24.
        for (int y = 9; y <= 24; y += 5)
            p.drawLine(QPointF(12, y), QPointF(25, y));
    }
    p.setPen(QPen(QColor(40, 40, 40), 2));
    for (int y = 6; y <= 26; y += 5)
        p.drawLine(QPointF(4, y), QPointF(11, y));
    // The painter has to let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(px);
}

QString frmCuadernExp::CuadernoMostrado() const
{
    return m_lblNombre->text();
}

// Null when the key is unknown and also when its action is only in a menu, as the toolbar then has
// no widget for it.
QToolButton *frmCuadernExp::Boton(const QString &Clave) const
{
    QAction *a = Accion(Clave);
    return a ? qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a)) : nullptr;
}

// Menu and toolbar actions share one list; the menu keys start with "mnu", which keeps "mnuNuevo"
// apart from "Nuevo". construyeMenus and carga use the result without a test, so a key renamed
// where it is registered must be renamed there too.
QAction *frmCuadernExp::Accion(const QString &Clave) const
{
    for (const auto &[clave, accion] : m_acciones)
        if (clave == Clave)
            return accion;
    return nullptr;
}

void frmCuadernExp::construye()
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 0, 4, 4);
    construyeMenus(capa);

    auto *cuerpo = new QHBoxLayout;
    capa->addLayout(cuerpo, 1);
    m_colLista = new QWidget(this);
    auto *col = new QVBoxLayout(m_colLista);
    col->setContentsMargins(0, 0, 0, 0);
    m_label1 = new QLabel(QStringLiteral("Campaña de cultivo:"), m_colLista);
    m_cmbAnios = new QComboBox(m_colLista);
    m_lvwLista = new QTreeWidget(m_colLista);
    m_lvwLista->setHeaderLabels({QStringLiteral("Cuaderno"), QStringLiteral("Explotación")});
    m_lvwLista->setRootIsDecorated(false);
    m_lvwLista->setAllColumnsShowFocus(true);
    m_lvwLista->setColumnWidth(0, 170);
    AnchoSegunContenido(m_lvwLista);
    m_lvwLista->header()->setSectionsClickable(true);
    m_colLista->setFixedWidth(330);
    col->addWidget(m_label1);
    col->addWidget(m_cmbAnios);
    col->addWidget(m_lvwLista, 1);
    cuerpo->addWidget(m_colLista);

    m_derecha = new QStackedWidget(this);
    cuerpo->addWidget(m_derecha, 1);
    construyeFicha();
    construyeOpciones();
    // The first page added is the one the stack shows at the start, so the notebook's data must go
    // in before the print options and the preview.
    m_derecha->addWidget(m_fraFicha);
    m_derecha->addWidget(m_fraOpImp);
    m_derecha->addWidget(m_fraPrevia);

    // This signal comes only from the user's choice. Code that changes the combo must call
    // campaniaElegida itself, as carga, nuevoCuaderno and eliminaCuaderno do.
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { campaniaElegida(); });
    connect(m_lvwLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { seleccionaCuaderno(it); });
    // Follows the keyboard, which gives no click. A mouse click may arrive through both signals;
    // the second is harmless because seleccionaCuaderno ignores the notebook already shown.
    // Clearing the list gives a null item, hence the test.
    connect(m_lvwLista, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *it) {
        if (!m_cargando && it && it->isSelected())
            seleccionaCuaderno(it);
    });
    connect(m_lvwLista->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordenaLista(c); });
    resize(1240, 760);
}

void frmCuadernExp::construyeMenus(QVBoxLayout *capa)
{
    m_menus = new QMenuBar(this);
    capa->setMenuBar(m_menus);
    m_mnuArchivo = m_menus->addMenu(QStringLiteral("&Archivo"));
    // Adds a menu entry, connects it and registers it under its key. The last argument may be a
    // method of the window or a lambda, for entries that need an argument.
    auto accion = [this](QMenu *menu, const QString &clave, const QString &texto, auto metodo) {
        QAction *a = menu->addAction(texto);
        connect(a, &QAction::triggered, this, metodo);
        m_acciones.append({clave, a});
        return a;
    };
    accion(m_mnuArchivo, QStringLiteral("mnuNuevo"), QStringLiteral("&Nuevo cuaderno explotación"),
           &frmCuadernExp::nuevoCuaderno);
    accion(m_mnuArchivo, QStringLiteral("mnuAdParcelas"), QStringLiteral("Agregar Parcelas al Cuaderno seleccionado"),
           &frmCuadernExp::anadeParcelas);
    accion(m_mnuArchivo, QStringLiteral("mnuDelCuaderno"), QStringLiteral("&Eliminar cuaderno seleccionado"),
           &frmCuadernExp::eliminaCuaderno);
    m_mnuArchivo->addSeparator();
    accion(m_mnuArchivo, QStringLiteral("mnuImpPortada0"), QStringLiteral("Vista previa portada cuaderno"),
           &frmCuadernExp::previaPortada);
    accion(m_mnuArchivo, QStringLiteral("mnuImpPortada1"), QStringLiteral("&Imprimir portada cuaderno"),
           &frmCuadernExp::imprimePortada);
    accion(m_mnuArchivo, QStringLiteral("mnuVistaPrevC"), QStringLiteral("Vista previa fichas cuaderno"),
           &frmCuadernExp::vistaPrevia);
    accion(m_mnuArchivo, QStringLiteral("mnuImpFichas"), QStringLiteral("Opciones de impresión fichas cuaderno"),
           &frmCuadernExp::opcionesImpresion);
    m_mnuArchivo->addSeparator();
    accion(m_mnuArchivo, QStringLiteral("mnuSalir"), QStringLiteral("&Salir"), &frmCuadernExp::salir);
    m_mnuEdit = m_menus->addMenu(QStringLiteral("&Edición"));
    QAction *editar = accion(m_mnuEdit, QStringLiteral("mnuEditar"), QStringLiteral("&Editar cuaderno"),
                             &frmCuadernExp::editar);
    editar->setCheckable(true);
    m_mnuPrefs = m_menus->addMenu(QStringLiteral("&Preferencias"));
    accion(m_mnuPrefs, QStringLiteral("mnuDefLogoPI"),
           QStringLiteral("Logotipo P. Integrada ") + AjustesParvel::RegionLogoPI.Lee(),
           [this] { eligeLogo(QStringLiteral("-")); });
    accion(m_mnuPrefs, QStringLiteral("mnuSelecLogoPI"), QStringLiteral("Selección de Logotipo"),
           &frmCuadernExp::eligeFicheroLogo);
    accion(m_mnuPrefs, QStringLiteral("mnuSinLogo"), QStringLiteral("Sin Logotipo"),
           [this] { eligeLogo(QStringLiteral("X")); });

    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    capa->addWidget(m_toolbar);
    // One toolbar button. The text and the tip hold accented letters and are read as UTF-8; the
    // key is plain ASCII.
    struct Boton {
        const char *clave, *texto, *ayuda;
        void (frmCuadernExp::*metodo)();
    };
    const Boton botones[] = {
        {"Nuevo", "Nuevo", "Nuevo cuaderno", &frmCuadernExp::nuevoCuaderno},
        {"Eliminar", "Eliminar", "Eliminar cuaderno", &frmCuadernExp::eliminaCuaderno},
        {"AdParc", "Añadir parcelas", "Añadir Parcelas a Cuaderno", &frmCuadernExp::anadeParcelas},
        {"Imprimir", "Imprimir", "Imprimir cuaderno", &frmCuadernExp::opcionesImpresion},
        {"PrevPort", "Portada", "Vista previa portada", &frmCuadernExp::previaPortada},
        {"ImpPrev", "Vista previa", "Vista previa cuaderno", &frmCuadernExp::vistaPrevia},
        {"Editar", "Editar", "Editar-modificar ficha", &frmCuadernExp::editar},
        {"Help", "Ayuda", "Ayuda", nullptr},
        {"Salir", "Salir", "Salir", &frmCuadernExp::salir},
    };
    for (const Boton &b : botones) {
        QAction *a = m_toolbar->addAction(QString::fromUtf8(b.texto));
        a->setToolTip(QString::fromUtf8(b.ayuda));
        // Help has no method, since its call needs arguments; it is connected after the loop.
        if (b.metodo)
            connect(a, &QAction::triggered, this, b.metodo);
        m_acciones.append({QString::fromLatin1(b.clave), a});
    }
    // Found through the registered list, so this has to come after the loop that fills it.
    Accion(QStringLiteral("Editar"))->setCheckable(true);
    connect(Accion(QStringLiteral("Help")), &QAction::triggered, this,
            [this] { MuestraAyuda(this, QStringLiteral("ParvelN.chm"), AyudaContexto, 70); });
    m_toolbar->addSeparator();
    auto *fraOrden = new QWidget(m_toolbar);
    auto *capaOrden = new QHBoxLayout(fraOrden);
    capaOrden->setContentsMargins(8, 0, 0, 0);
    capaOrden->addWidget(new QLabel(QStringLiteral("Decreto / Orden:"), fraOrden));
    m_txtOrden = new QLineEdit(fraOrden);
    m_txtOrden->setMinimumWidth(340);
    capaOrden->addWidget(m_txtOrden, 1);
    m_toolbar->addWidget(fraOrden);
}

// Stores the arguments, loads the window and shows it only if the data panel could be laid out.
QString frmCuadernExp::Mostrar(const QString &Origen, const QString &CuadernoSel, QString &Provincia, short &AnioC,
                               int &Modo, short Ciclo)
{
    m_origen = Origen;
    m_cuadernoIni = CuadernoSel;
    m_provincia = Provincia;
    // m_anio follows the campaign shown, while m_anioNuevo is the year offered for a new notebook;
    // they start equal and may part later.
    m_anio = m_anioNuevo = AnioC;
    m_modo = Modo;
    // A cycle outside 1 to 3 becomes 1, so that the combo index taken from it in carga, m_ciclo -
    // 1, stays within 0 to 2.
    m_ciclo = Ciclo >= 1 && Ciclo <= 3 ? Ciclo : 1;
    m_resultado.clear();
    m_nuevoAlInicio = Modo == 1;
    carga();
    // The window was never shown, so closeEvent will not run; the clean-up that cierre does on a
    // normal close is done here instead.
    if (m_diseno != 1) {
        BorraRegistrosNoAplica(*BD);
        return QString();
    }
    exec();
    return m_resultado;
}

// Prepares the window in a fixed order: texts and permissions of the mode, the data panel, then
// campaigns, notebook and print list. It stops after the panel if that fails, and Mostrar reads
// m_diseno to know it.
void frmCuadernExp::carga()
{
    m_lblNombre->clear();
    m_campoCuaderno = ColumnaCuaderno();
    m_tabs->setCurrentIndex(0);

    // Irrigation unit.
    if (AjustesParvel::SeccionPosicion() == QLatin1String("Multicultivo")) {
        // The index of the option is also the value stored: 1 or 2. Here the unit is fixed, so the
        // choice is hidden.
        m_optRiego[2]->setChecked(true);
        m_fraRiego->hide();
    } else if (NoCultivoActual == 3 || NoCultivoActual == 9 || NoCultivoActual == 10) {
        m_optRiego[1]->setChecked(true);
        m_fraRiego->hide();
    } else {
        // A stored "1" selects option 1; any other value, an absent one included, selects option
        // 2.
        m_optRiego[AjustesParvel::RiegoLm2.Lee() == QLatin1String("1") ? 1 : 2]->setChecked(true);
    }
    ColocaEnPantallaAncha(this);
    m_lblCampAzucar->setVisible(CultivoBD == QLatin1String("Remolacha"));
    if (CultivoAct == QLatin1String("Horticolas")) {
        m_cmbCiclo->setCurrentIndex(m_ciclo - 1);
        m_cmbCiclo->show();
    }

    // This choice has two branches only, so integrated management passes through the second one
    // first and then has its title and caption replaced further down.
    if (TipoConvenio == QLatin1String("Operador")) {
        m_tituloCuaderno = QStringLiteral("Cuaderno Explotación PRODUCCIÓN INTEGRADA");
        m_lblCEGI->setStyleSheet(QStringLiteral("color: red;"));
        m_lblCEGI->setText(QStringLiteral("CUADERNO DE EXPLOTACIÓN DE PRODUCCIÓN INTEGRADA"));
        // The logo setting is "-" for the built-in picture, "X" for none, or else the path of a
        // file. Without a stored value this mode shows the built-in one and the others show none.
        m_logo = AjustesParvel::LogoPI.Lee(QStringLiteral("-"));
    } else {
        m_tituloCuaderno = QStringLiteral("Cuaderno Explotación ") + TipoConvenio;
        m_lblImgLogo->hide();
        m_lblFondo->hide();
        Accion(QStringLiteral("mnuDefLogoPI"))->setVisible(false);
        m_lblAnioGI->setText(QStringLiteral("GESTIÓN INTEGRADA AÑO ") + QString::number(m_anio));
        m_logo = AjustesParvel::LogoPI.Lee(QStringLiteral("X"));
    }
    cargaLogoPI();
    setWindowIcon(Icono(gestionIntegrada() ? QStringLiteral("CEGI") : QStringLiteral("CUADERNO")));
    if (gestionIntegrada()) {
        m_tituloCuaderno = QStringLiteral("Cuaderno Explotación  GESTIÓN INTEGRADA");
        m_lblCEGI->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
        m_lblCEGI->setText(QStringLiteral("CUADERNO DE EXPLOTACIÓN DE GESTIÓN INTEGRADA"));
        for (QLabel *l : {m_lblNombre, m_lblExplotacion, m_lblCIFNIF, m_lblSuperficies})
            l->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
        m_txtOrden->setText(kDecretoGI);
        // Notebooks cannot be created or given parcels by hand in this mode. Deletion is taken
        // away as well and given back below when ModoInicio is 0, so the order of the two steps
        // matters.
        for (const char *c : {"mnuNuevo", "mnuAdParcelas", "mnuDelCuaderno"})
            Accion(QLatin1String(c))->setVisible(false);
        for (const char *c : {"Nuevo", "Eliminar", "AdParc"})
            Accion(QLatin1String(c))->setEnabled(false);
        m_label1->setText(EtiqCampania);
        // The notebook's year in place of the print dates.
        m_fraFechas->hide();
        m_fraAnioGI->show();
        if (ModoInicio == 0) {
            Accion(QStringLiteral("mnuDelCuaderno"))->setVisible(true);
            Accion(QStringLiteral("Eliminar"))->setEnabled(true);
        }
    }
    // What opens another window is there only when that window is.
    const bool conNuevo = !Ventanas().NuevoCuaderno.Vacia() && !gestionIntegrada();
    Accion(QStringLiteral("mnuNuevo"))->setEnabled(conNuevo);
    Accion(QStringLiteral("Nuevo"))->setEnabled(conNuevo);
    const bool conParcelas = !Ventanas().MultiParcelas.Vacia() && !gestionIntegrada();
    Accion(QStringLiteral("mnuAdParcelas"))->setEnabled(conParcelas);
    Accion(QStringLiteral("AdParc"))->setEnabled(conParcelas);
    // The title is taken from the caption, so it must be set after the mode has chosen that text.
    setWindowTitle(QStringLiteral("  ") + m_lblCEGI->text());

    m_diseno = configuraDatos() ? 1 : 0;
    if (m_diseno != 1)
        return;
    if (TipoConvenio == QLatin1String("Operador")) {
        QString orden = LeeCampoVersion(*BD, QStringLiteral("ORDEN"));
        // A "-1" counts as no stored text and leads to the default decree, as an empty one does.
        if (orden == QLatin1String("-1"))
            orden.clear();
        m_txtOrden->setText(orden.isEmpty() ? kDecretoOperador : orden);
        // Keeps the text as loaded, so that cierre can see whether it was changed.
        m_ordenCargada = m_txtOrden->text();
    }
    llenaAnios();
    // While this is set, campaniaElegida fills the list but does not pick a notebook; the one the
    // caller asked for is picked below instead of being loaded after another.
    m_cargando = true;
    // Without a year from the caller the first campaign of the combo is taken.
    if (m_anio < 1) {
        if (m_cmbAnios->count() > 0)
            m_cmbAnios->setCurrentIndex(0);
    } else {
        SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(m_anio)), 0);
    }
    campaniaElegida();
    m_cargando = false;
    if (m_lvwLista->topLevelItemCount() > 0) {
        // A code ending in "----" names no notebook to look for; it also makes nuevoCuaderno close
        // the window when the creation is cancelled.
        if (!m_cuadernoIni.isEmpty() && !m_cuadernoIni.endsWith(QLatin1String("----")))
            SeleccionaEnListView(true, m_lvwLista, m_cuadernoIni, 1);
        else
            SeleccionaEnListView(true, m_lvwLista, QString(), 1);
        seleccionaCuaderno(m_lvwLista->currentItem());
    }
    llenaListaFichas();
    seleccionFichas(CultivoBD == QLatin1String("Arroz") ? 1 : 0);
    periodoPorDefecto();
}

void frmCuadernExp::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once, for instance after being minimised; what follows
    // belongs to the first time only.
    if (m_activado)
        return;
    m_activado = true;
    // Queued so that the window is on the screen before the creation dialog opens over it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_nuevoAlInicio) {
                m_nuevoAlInicio = false;
                nuevoCuaderno();
            }
            // nuevoCuaderno may have closed the window, which then must not take the focus.
            if (isVisible())
                m_lvwLista->setFocus();
        },
        Qt::QueuedConnection);
}

void frmCuadernExp::reject()
{
    // Escape closes the print options first; the close box closes the
    // window with them.
    if (m_fraOpImp->isVisible() && !m_fraPrevia->isVisible()) {
        cierraOpciones();
        return;
    }
    // Goes through closeEvent, so that Escape saves and cleans up as the close box does; the base
    // class's reject would skip that.
    close();
}

// With the preview open, closing only leaves the preview. Otherwise the print options are closed
// too, and the window stays if cierre refuses.
void frmCuadernExp::closeEvent(QCloseEvent *e)
{
    if (m_fraPrevia->isVisible()) {
        cierraPrevia();
        e->ignore();
        return;
    }
    if (m_fraOpImp->isVisible())
        cierraOpciones();
    if (!cierre()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
    // The base handler calls reject, which here only asks to close again; done is what hides the
    // window and ends exec.
    done(QDialog::Rejected);
}

// Everything to be saved before closing. False when an edit could not be ended: the window must
// then stay, with the clean-up not yet done.
bool frmCuadernExp::cierre()
{
    if (m_diseno == 1) {
        if (m_txtOrden->text() != m_ordenCargada)
            GuardaCampoVersion(*BD, QStringLiteral("ORDEN"), m_txtOrden->text());
        if (!terminaEdicion())
            return false;
        // In "Multicultivo" carga forces the unit, so storing it would replace the user's own
        // choice.
        if (AjustesParvel::SeccionPosicion() != QLatin1String("Multicultivo"))
            AjustesParvel::RiegoLm2.Guarda(m_optRiego[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    }
    BorraRegistrosNoAplica(*BD);
    return true;
}

// ---- Notebook list

void frmCuadernExp::llenaAnios()
{
    m_cmbAnios->clear();
    try {
        LlenaComboAniosCuadernos(*BD, ListaDe(m_cmbAnios), CampDesplazada, QStringLiteral("/"));
    } catch (const std::exception &) {
        // A failed read is noted and the window goes on with the campaigns it got, perhaps none;
        // campaniaElegida copes with an empty combo.
        AnotaFallo();
    }
}

// Refills the list for the campaign in the combo and, except while loading, shows a notebook of
// it. Without a campaign or without notebooks, the data and both lists are emptied so that nothing
// of the previous one stays on view.
void frmCuadernExp::campaniaElegida()
{
    m_lvwLista->clear();
    if (m_cmbAnios->currentIndex() < 0) {
        limpiaDatos();
        m_imgLogoECI->hide();
        m_lvwParcelas->clear();
        m_lvwRecintos->clear();
        return;
    }
    // The year is taken from the first four characters of the label, so labels must begin with it.
    m_anio = short(m_cmbAnios->currentText().left(4).toInt());
    // The sugar campaign bears the label of the following year: for m_anio 2020 it is that of
    // 2021.
    m_lblCampAzucar->setText(QStringLiteral("Campaña azucarera: ") + EtiquetaCampania(QString::number(m_anio + 1)));
    LlenaListaCuadernos(*BD, m_lvwLista, m_anio, QStringLiteral("/"), QStringLiteral("ADEXPLOT"));
    // carga does the selection itself and sets the default period afterwards.
    if (m_cargando)
        return;
    if (m_lvwLista->topLevelItemCount() > 0) {
        SeleccionaEnListView(true, m_lvwLista, QString(), 1);
        seleccionaCuaderno(m_lvwLista->currentItem());
    } else {
        limpiaDatos();
        m_lvwParcelas->clear();
        m_lvwRecintos->clear();
    }
    periodoPorDefecto();
}

void frmCuadernExp::seleccionaCuaderno(QTreeWidgetItem *fila)
{
    if (!fila)
        return;
    const QString codigo = fila->text(0);
    // The notebook shown is not read again. A caller that needs a fresh read of the same one must
    // clear m_lblNombre first, as anadeParcelas does.
    if (codigo == m_lblNombre->text())
        return;
    m_lvwLista->scrollToItem(fila);
    leeDatos(codigo);
    m_lblNombre->setText(codigo);
    m_lblExplotacion->setText(fila->text(1));
    muestraParcelas();
    muestraRecintos();
}

void frmCuadernExp::ordenaLista(int columna)
{
    if (m_lvwLista->topLevelItemCount() == 0)
        return;
    // One direction serves both columns, so a click on either header reverses it, even when the
    // column changes.
    m_ordenAscendente = !m_ordenAscendente;
    m_lvwLista->sortItems(columna, m_ordenAscendente ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (m_lvwLista->currentItem())
        m_lvwLista->scrollToItem(m_lvwLista->currentItem());
}

// Asks for the database password before notebooks are created, deleted, edited or given parcels;
// on false the action must stop.
bool frmCuadernExp::pideClave()
{
    return CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada);
}

void frmCuadernExp::nuevoCuaderno()
{
    // Tested in this order so that no password is asked when the dialog does not exist, and an
    // edit is ended only once the password was accepted.
    if (Ventanas().NuevoCuaderno.Vacia() || !pideClave() || !terminaEdicion())
        return;
    QString codigo = m_cuadernoIni;
    // In this mode the year offered is that of the campaign on view and not the one left from
    // before.
    if (m_modo == 2)
        m_anioNuevo = m_anio;
    // codigo goes in as the opening code and is taken afterwards as that of the new notebook.
    // Below 1 nothing was created: 0 also closes a window opened with a "----" code, and -99
    // closes it with "NewOPI" as the result.
    const short r = Ventanas().NuevoCuaderno(*BD, m_anioNuevo, codigo);
    if (r == 0 && m_cuadernoIni.endsWith(QLatin1String("----"))) {
        close();
        return;
    }
    if (r == -99) {
        m_resultado = QStringLiteral("NewOPI");
        close();
        return;
    }
    if (r < 1)
        return;
    // The dialog may have moved to another campaign: the new notebook's own.
    Tolera([&] {
        Recordset rs = BD->AbreStatic(QStringLiteral("SELECT ANIO FROM D_CUADERNOS WHERE CODIGO = ?"), {codigo});
        if (!rs.Eof() && !rs.Field(QStringLiteral("ANIO")).isNull())
            m_anioNuevo = short(rs.Field(QStringLiteral("ANIO")).toInt());
    });
    // The campaigns are read again because the new notebook may be the first of its year.
    llenaAnios();
    SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(m_anioNuevo)), 0);
    campaniaElegida();
    SeleccionaEnListView(true, m_lvwLista, codigo, 1);
    seleccionaCuaderno(m_lvwLista->currentItem());
    // Set before the parcels are offered, so the caller gets the code even if that step is
    // cancelled.
    m_resultado = codigo;
    // The parcels go to the new notebook, never to another one shown.
    if (m_lblNombre->text() != codigo)
        return;
    anadeParcelas();
}

// Opens the parcel dialog for the notebook shown. Also called by nuevoCuaderno, which first checks
// that the new one is the one on view.
void frmCuadernExp::anadeParcelas()
{
    if (Ventanas().MultiParcelas.Vacia())
        return;
    if (m_lblNombre->text().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay cuaderno seleccionado"), Mensajes::vbExclamation);
        return;
    }
    // It writes the notebook's code into many parcels.
    if (!pideClave())
        return;
    short modo = 2;
    if (Ventanas().MultiParcelas(*BD, modo, QString(), QString(), m_lblNombre->text(), m_txtDato[3]->text(), QString(),
                                 QString())
        > 0) {
        // The same notebook has to be read again to show its new parcels; with the label left as
        // it was, seleccionaCuaderno would return at once.
        m_lblNombre->clear();
        seleccionaCuaderno(m_lvwLista->currentItem());
    }
}

void frmCuadernExp::eliminaCuaderno()
{
    if (!pideClave())
        return;
    const QString codigo = m_lblNombre->text();
    if (codigo.isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("No hay seleccionada ninguna explotación"), Mensajes::vbInformation);
        return;
    }
    // Here the parcels on view decide: a notebook that still has any is not deleted.
    if (gestionIntegrada() && ModoInicio == 0 && m_lvwParcelas->topLevelItemCount() > 0) {
        Mensajes::MsgBox(QStringLiteral("No se puede eliminar el cuaderno mientras tenga parcelas asociadas"),
                         Mensajes::vbInformation);
        return;
    }
    if (Mensajes::MsgBox(QStringLiteral("Eliminar cuaderno: ") + codigo, Mensajes::vbYesNo) != Mensajes::vbYes)
        return;
    // Kept now because llenaAnios empties the combo before the campaign can be chosen again.
    const QString campania = m_cmbAnios->currentText();
    // The notebook goes only after its edit is saved: a failed save keeps it
    // and the edit with what was typed.
    if (m_editando) {
        // The text passed opens the message of a failed save, so the user learns that the deletion
        // did not take place.
        if (!guardaDatos(QStringLiteral("No se ha eliminado el cuaderno ") + codigo + QStringLiteral(". ")))
            return;
        modoEdicion(false);
    }
    try {
        EliminaCuadernoCE(*BD, codigo);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(QStringLiteral("No se ha podido eliminar el cuaderno ") + codigo + QStringLiteral(": ")
                             + e.Description(),
                         Mensajes::vbExclamation);
        // Nothing on the screen has changed yet, so the notebook simply stays selected.
        return;
    }
    // With no code on record, the next selection is read whatever its code.
    m_lblNombre->clear();
    llenaAnios();
    // Returns to the same campaign, which may have left the combo if this was its last notebook.
    if (m_cmbAnios->count() > 0)
        SeleccionaEnLista(true, m_cmbAnios, campania, 0);
    campaniaElegida();
    // A notebook selected by campaniaElegida has already put its own holding here; only an empty
    // list would leave the deleted one's name.
    if (m_lvwLista->topLevelItemCount() == 0)
        m_lblExplotacion->clear();
}

// Switches between viewing and editing. Leaving the edit saves first, and a failed save stays in
// it; with no notebook shown there is nothing to save.
void frmCuadernExp::editar()
{
    if (!pideClave())
        return;
    if (m_editando) {
        if (!m_lblNombre->text().isEmpty() && !guardaDatos())
            return;
        modoEdicion(false);
    } else {
        modoEdicion(true);
    }
}

bool frmCuadernExp::terminaEdicion()
{
    // A save that failed (and said why) keeps the edit with what was typed.
    if (m_editando)
        editar();
    // Still editing means that the save failed or the password was refused, and the caller must
    // give up what it was about to do.
    return !m_editando;
}

void frmCuadernExp::salir()
{
    close();
}

void frmCuadernExp::eligeLogo(const QString &valor)
{
    m_logo = valor;
    // Stored at once and not on closing, so the choice holds even if the window cannot close
    // later.
    AjustesParvel::LogoPI.Guarda(valor);
    cargaLogoPI();
}

void frmCuadernExp::eligeFicheroLogo()
{
    const QString ruta = EligeFicheroLogo(this, QStringLiteral("Producción Integrada"));
    // An empty path means that no file was chosen; the current logo stays.
    if (ruta.isEmpty())
        return;
    eligeLogo(ruta);
}

void frmCuadernExp::cargaLogoPI()
{
    // Cleared first because "X" loads nothing below: the empty label is what shows that there is
    // no logo.
    m_imgLogoPI->clear();
    if (m_logo == QLatin1String("-")) {
        // The built-in logo has no file, so it is put into m_imgControl before the call, which
        // then gets an empty path.
        m_imgControl->setPixmap(QPixmap::fromImage(LogoProduccionIntegrada()));
        CargaImagenAjustada(QString(), m_imgLogoPI, m_imgControl, m_marcoPI, short(m_lblFondoPI->width()),
                            short(m_lblFondoPI->height()));
    } else if (m_logo != QLatin1String("X")) {
        CargaImagenAjustada(m_logo, m_imgLogoPI, m_imgControl, m_marcoPI, short(m_lblFondoPI->width()),
                            short(m_lblFondoPI->height()));
    }
    m_imgLogoPI->show();
    m_imgLogoPI->raise();
}
