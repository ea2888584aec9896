// The working window's commands beyond its shell: maintenance, new
// parcel-campaigns, notices, tools, the data and report menus and the farm
// panel, connected to the menus, the toolbar and the sheets.

#include "frmmain.h"

#include "core/disponibilidad_ventanas.h"
#include "core/registroventanas.h"
#include "frmpanelexplotacion.h"

#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "model/clopcscultivo.h"
#include "platform/mensajes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>

using namespace Globales;

namespace {

// Toolbar buttons that run a menu item's command.
const std::pair<const char *, const char *> kBotonesMenu[] = {
    {"NuevaParcAño", "mnuNuevaParcAño"}, {"SIGPAC", "mnuRelParcSIG"},   {"DuplicaParc", "mnuDuplica"},
    {"FindParc", "mnuBuscaParc"},        {"DelParcela", "mnuDelParcela"}, {"Imprimir", "mnuImpDatos"},
    {"Graficas", "mnuGraficas"},         {"Resumenes", "mnuResumenes"}, {"Clima", "mnuEditClima"},
    {"Cuadernos", "mnuCuaderno"},        {"Planos", "mnuPlanos"},       {"Agenda", "mnuAgenda"},
    {"Maquinaria", "mnuMaquinaria"},     {"InfoBD", "mnuInfoBD"},       {"VORN", "mnuVORN"},
    {"HLPcult", "mnuPlaEnf"},            {"REGLHLP", "mnuReglamentoPI"}, {"NOVEDADESHLP", "mnuHelpNew"},
    {"PagParvel", "mnuPgParvel"},
};

// "mnuAbout(1)" names the item "mnuAbout1".
QString nombreAccion(const QString &nombreMenu)
{
    // The argument is const and QString::remove edits in place, so the work is done on a copy. A
    // name without parentheses comes back unchanged.
    QString r = nombreMenu;
    return r.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

} // namespace

QFrame *frmMain::fraNodo() const
{
    return m_panel;
}

// Must run before conectaComandos, which connects to the panel's tab bar and button. The panel
// starts hidden and is later raised over its siblings by MuestraMarcoNodo, so it fills its own
// background to keep them from showing through.
void frmMain::construyePanelNodo()
{
    m_panel = new frmPanelExplotacion(*this, m_comandos, m_central);
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    m_panel->FijaImagenes(m_imagenesArbol);
    m_panel->hide();
}

// Needs the menus, the sheets, the farm panel and the labels already built, since it looks them up
// or uses them at once. Run it a single time: Qt would add a second connection for each command,
// and a click would then run it twice.
void frmMain::conectaComandos()
{
    ComandosTrabajo &c = m_comandos;
    // Each item runs its command and is enabled while the command's window
    // exists.
    const auto enlaza = [this](const QString &nombre, Disponible disponible, std::function<void()> orden) {
        // A name with no menu item is passed over, so the command lists may hold entries this
        // window's menu lacks.
        QAction *a = Menu(nombre);
        if (!a)
            return;
        a->setEnabled(true);
        AtaAVentana(a, std::move(disponible));
        // The order is copied into the slot because the parameter ends with this call. The sheets'
        // lists are closed before the command starts, and the focus leaves the menu or key only
        // when the command has returned.
        connect(a, &QAction::triggered, this, [this, orden] {
            CierraListas();
            orden();
            m_cmdDummy->setFocus();
        });
    };
    // The slots below keep references to m and c, not copies, so both objects have to live as long
    // as the window's connections.
    MantenimientoParcelas &m = c.Mantenimiento();
    const Disponible conCodigo = [] { return MantenimientoParcelas::Disponible(); };
    // A default-built condition, for commands that depend on no window.
    const Disponible siempre;
    enlaza(QStringLiteral("mnuNuevaParcAño"), [] { return NuevaParcela::Disponible(0); },
           [&c] { c.Nueva().NuevaParcelaCampania(); });
    enlaza(QStringLiteral("mnuDuplica"), conCodigo, [&m] { m.DuplicaParcelaCampania(); });
    enlaza(QStringLiteral("mnuDelParcela"), siempre, [&m] { m.EliminaParcelaCampania(); });
    enlaza(QStringLiteral("mnuDelParcelasmarcadas"), siempre, [&m] { m.EliminaParcelasMarcadas(); });
    enlaza(QStringLiteral("mnuReCodifica"), conCodigo, [&m] { m.RecodificaParcelaCampania(); });
    enlaza(QStringLiteral("mnuFParcCP0"), siempre, [&m] { m.CopiaPegaFicha(0); });
    enlaza(QStringLiteral("mnuFParcCP1"), siempre, [&m] { m.CopiaPegaFicha(1); });
    enlaza(QStringLiteral("mnuInverSelecc"), siempre, [&m] { m.InvierteSeleccion(); });
    // The loop value is captured by copy in both lambdas, because they run long after the loop has
    // ended. The menu name goes through nombreAccion, as action names carry no parentheses.
    for (Herramientas::Comando h : Herramientas::Todas())
        enlaza(nombreAccion(Herramientas::NombreMenu(h)), [h] { return Herramientas::Disponible(h); },
               [&c, h] { c.Utiles().Ejecuta(h); });
    for (MenusDatos::Comando d : MenusDatos::Todas())
        enlaza(nombreAccion(MenusDatos::NombreMenu(d)), [&c, d] { return c.Datos().Disponible(d); },
               [&c, d] { c.Datos().Ejecuta(d); });

    // "Imprime orden", popped up by the print command of the applications
    // sheet.
    m_mnuImprOrden = new QMenu(QStringLiteral("Imprime orden"), this);
    m_mnuImprOrden->setObjectName(QStringLiteral("mnuImprOrden"));
    const QStringList ordenes = {QStringLiteral("Orden de Tratamiento"), QStringLiteral("Orden en blanco"),
                                 QStringLiteral("Tratamiento realizado"), QStringLiteral("Imprimir varias ordenes")};
    // i counts from 1 because it is also the number handed to imprimeOrden and the suffix of the
    // action's name, while the list counts from 0: i = 4 takes ordenes.at(3) and becomes
    // "mnuIOrden4".
    for (int i = 1; i <= ordenes.size(); ++i) {
        QAction *a = m_mnuImprOrden->addAction(ordenes.at(i - 1));
        a->setObjectName(QStringLiteral("mnuIOrden%1").arg(i));
        // The fourth entry prints several orders through a window of its own, so it waits for that
        // window; the first three share the availability of the orders.
        if (i == 4)
            AtaAVentana(a, HayVentana(Ventanas().VariasOrdenes));
        else
            AtaAVentana(a, [] { return Avisos::OrdenesDisponible(); });
        connect(a, &QAction::triggered, this, [this, i] { imprimeOrden(i); });
    }
    // Hook run by the data commands to print the operations sheet. It does nothing without that
    // sheet or without a print window. With no catalogue loaded the operation type goes out as an
    // empty text and the print still runs.
    c.Datos().ImprimeHojaOperaciones = [this] {
        HojaDatos *operaciones = Hoja(2);
        if (!operaciones || Ventanas().ImprimeOperaciones.Vacia())
            return;
        const short opc = operaciones->OperacionAImprimir();
        const ParcelaSeleccionada &sel = Seleccion();
        const QString tipo = CatalogoOPC ? CatalogoOPC->Desc1DNrd(opc) : QString();
        Ventanas().ImprimeOperaciones(sel.CodigoPT, tipo, sel.Campania);
    };
    // exec() blocks until an entry is chosen or the menu is dismissed, so the focus is put back in
    // both cases.
    c.Datos().MenuImprimeOrden = [this] {
        m_mnuImprOrden->exec(QCursor::pos());
        m_cmdDummy->setFocus();
    };

    // The samplings sheet's card buttons: 1 own card, 2 alert-network card.
    if (HojaDatos *h = Hoja(3))
        for (int n : {1, 2})
            if (auto *b = h->Widget()->findChild<QPushButton *>(QStringLiteral("cmdFichaRes%1").arg(n)))
                connect(b, &QPushButton::clicked, this, [this, n] { fichaResumen(n); });

    // The operations sheet's "Resumen" runs the totals command.
    if (HojaDatos *h = Hoja(2))
        if (auto *b = h->Widget()->findChild<QPushButton *>(QStringLiteral("cmdTotalOpc"))) {
            // Bound to the same condition as the totals menu item, so button and item are
            // available together.
            AtaAVentana(b, [&c] { return c.Datos().Disponible(MenusDatos::TotalesOperaciones); });
            connect(b, &QPushButton::clicked, this, [this, &c] {
                CierraListas();
                c.Datos().Ejecuta(MenusDatos::TotalesOperaciones);
                m_cmdDummy->setFocus();
            });
        }

    // The "Parc. asociada:" links of the parcel band and of the samplings
    // sheet.
    m_lblLinkPasoc->installEventFilter(this);
    if (HojaDatos *h = Hoja(3))
        if (auto *l = h->Widget()->findChild<QLabel *>(QStringLiteral("lblLinkPasoc")))
            l->installEventFilter(this);

    // The panel's own commands leave the focus where the window's do.
    connect(m_panel->tabExplot(), &QTabBar::tabBarClicked, this, [this] { m_cmdDummy->setFocus(); });
    connect(m_panel->cmdNewCampExplot(), &QPushButton::clicked, this, [this] { m_cmdDummy->setFocus(); });

    // A QLabel has no clicked signal, so clicks on the zone label have to come through the
    // window's event filter.
    m_lblZV->installEventFilter(this);
    m_lblZV->setCursor(Qt::PointingHandCursor);
}

// The toolbar keys follow the menu items they run.
void frmMain::habilitaComandos()
{
    // Pairs whose key or menu item does not exist are skipped.
    for (const auto &[boton, menu] : kBotonesMenu)
        if (QAction *b = Boton(QString::fromUtf8(boton)))
            if (QAction *a = Menu(QString::fromUtf8(menu))) {
                b->setEnabled(true);
                // The key asks for the item's availability instead of repeating its condition, so
                // a change to the item's condition in conectaComandos reaches the key too.
                AtaAVentana(b, [a] { return EstaDisponible(a); });
            }
    // OPI and EXPLOT run no menu item, so they are absent from the table and enabled here. Both
    // keys must exist in the toolbar.
    Boton(QStringLiteral("OPI"))->setEnabled(true);
    AtaAVentana(Boton(QStringLiteral("OPI")), [] { return Avisos::OperadoresDisponible(); });
    Boton(QStringLiteral("EXPLOT"))->setEnabled(true);
    if (QMenu *nueva = Boton(QStringLiteral("NuevaParcAño"))->menu()) {
        // The drop-down entries stay usable when the face's command is not.
        Boton(QStringLiteral("NuevaParcAño"))->setEnabled(true);
        AtaAVentana(Boton(QStringLiteral("NuevaParcAño")), Disponible());
        for (QAction *i : nueva->actions()) {
            // The numbers are those ButtonMenuClick passes to NuevaCampania: 1 for "NewAñoC", 2
            // for the other entry.
            const int indice = i->objectName() == QStringLiteral("NewAñoC") ? 1 : 2;
            AtaAVentana(i, [indice] { return NuevaParcela::Disponible(indice); });
        }
    }
}

// A toolbar key that runs a menu item (when that item is enabled) or the
// operator window; other keys run nothing here.
void frmMain::ejecutaBotonMenu(const QString &clave)
{
    for (const auto &[boton, menu] : kBotonesMenu)
        if (clave == QString::fromUtf8(boton)) {
            // Triggering the item, not calling its command, also runs the list closing and focus
            // handling that conectaComandos wrapped around it.
            if (QAction *a = Menu(QString::fromUtf8(menu)); a && a->isEnabled())
                a->trigger();
            // A key found in the table ends the search even when its item is disabled and nothing
            // ran.
            return;
        }
    if (clave == QLatin1String("OPI"))
        m_comandos.Aviso().AbreOperadorPI();
}

// The chosen application's day packs two numbers, split by 1000: 12034 gives 12 and 34. With no
// sheet, no chosen application or a day of 0, hay is false and zeros with an empty order are
// passed, which still lets the command run.
void frmMain::imprimeOrden(int indice)
{
    int dia = 0;
    QString orden;
    const HojaDatos *hoja = Hoja(5);
    const bool hay = hoja && hoja->AplicacionElegida(dia, orden) && dia > 0;
    m_comandos.Aviso().ImprimeOrden(indice, hay, short(hay ? dia / 1000 : 0), short(hay ? dia % 1000 : 0),
                                    hay ? orden : QString());
}

void frmMain::fichaResumen(int indice)
{
    m_cmdDummy->setFocus();
    // The window is tested first, so the password check does not run when there is no card to
    // open.
    if (Ventanas().FichaResumen.Vacia() || !CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    // With the sheets unlocked, they must lock again before the card opens; a refused lock ends
    // the command here.
    if (Desbloqueada() && !Bloquea())
        return;
    HojaDatos *muestreos = Hoja(3);
    const QString fecha = muestreos ? muestreos->FechaRegistro() : QString();
    QString especie;
    // Only the alert-network card (2) of crop 10 demands a species. The own card, or another crop,
    // goes on with an empty one.
    if (indice == 2 && NoCultivoActual == 10) {
        especie = TextoCampoParcela(NoDatoEspecie).trimmed();
        if (especie.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("Es necesario indicar la especie para la parcela"), Mensajes::vbOKOnly);
            return;
        }
    }
    // This is a reference to a flag kept by the data commands, so setting it outlasts this call.
    // It is only ever raised here: without a pending change the earlier value goes to the card as
    // it stands.
    bool &rehacer = m_comandos.Datos().RehacerFichaRes();
    if (muestreos && muestreos->TomaCambioFichaResumen())
        rehacer = true;
    Ventanas().FichaResumen(m_bd, Seleccion(), fecha, rehacer, indice == 2, especie);
    RecargaParcela();
}

// The associated parcel becomes current; the samplings sheet then shows
// that parcel's own samplings.
void frmMain::veParcelaAsociada(const QString &titulo)
{
    HojaDatos *parcela = Hoja(1);
    if (!parcela || !parcela->VeParcelaAsociada(titulo))
        return;
    // click() and not setChecked(), so that the box's clicked handlers run as well. It toggles,
    // hence the check that the box is on; otherwise it would turn the associated view on.
    if (HojaDatos *muestreos = Hoja(3))
        if (auto *c = muestreos->Widget()->findChild<QCheckBox *>(QStringLiteral("chkParcAsoc")); c && c->isChecked())
            c->click();
}

void frmMain::CopiaPegaFicha(int indice)
{
    m_comandos.Mantenimiento().CopiaPegaFicha(indice);
}

void frmMain::NuevaCampaniaParcela(int indice)
{
    // Takes the route of the toolbar's drop-down: 1 ends in NuevaCampania(1), any other index in
    // NuevaCampania(2).
    ButtonMenuClick(indice == 1 ? QStringLiteral("NewAñoC") : QStringLiteral("NewAñoCgrup"));
}

void frmMain::AyudaOperacion(const QString &tipoHoja)
{
    // The zone label's text and tooltip serve as data here. TrasElegirParcela sets both, and
    // leaves them empty for a parcel outside the vulnerable zones.
    m_comandos.Utiles().EnlaceAyudaOperacion(tipoHoja, m_lblZV->text(), m_lblZV->toolTip());
}

