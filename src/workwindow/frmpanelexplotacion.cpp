/*
 * Shows what a tree node stands for: a heading with a count for groups, and for a farm three tabs
 * of lists plus a band with its parcels. MuestraPanelNodo chooses the heading by the node's letter
 * and passes letter E on to MuestraPanelExplotacion, which settles the holder's tax number in
 * m_cifNif before it fills the lists that depend on it. The button handlers work on the stored
 * m_titular and m_cifNif, open a registered dialog or delete a link, and then refill their own
 * list. The constructor builds the widgets before it registers the panel with the commands.
 */
#include "frmpanelexplotacion.h"

#include "core/disponibilidad_ventanas.h"
#include "core/registroventanas.h"
#include "comandostrabajo.h"
#include "datosexplotacion_ventanas.h"
#include "ventanatrabajo.h"

#include "core/apariencia_ventanas.h"
#include "core/bdparcelas.h"
#include "core/claves.h"
#include "core/consultas.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/listas_ventanas.h"
#include "core/literales.h"
#include "core/textosql.h"
#include "model/camposcultivo.h"
#include "model/datosparcela.h"
#include "model/llenavalores_ventanas.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Globales;

namespace {

// A list tall enough for its header and three rows.
QTreeWidget *NuevaLista(QWidget *padre, const QStringList &columnas, const QList<int> &anchosTwips)
{
    // Callers give one width fewer than there are columns, so the last column gets no width of its
    // own.
    QList<int> anchos;
    for (int t : anchosTwips)
        anchos << PixelesDeTwips(t);
    QTreeWidget *lista = CreaListaVista(padre, columnas, anchos);
    // Each row is reckoned as the font height plus 4 pixels. With a header of 24, a font of 16 and
    // a frame of 1, the minimum is 24 + 3 * 20 + 2 = 86.
    lista->setMinimumHeight(lista->header()->sizeHint().height() + 3 * (lista->fontMetrics().height() + 4)
                            + 2 * lista->frameWidth());
    return lista;
}

QLabel *Nota(const QString &texto, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setWordWrap(true);
    return l;
}

// The three buttons "Añadir", "Modificar", "Eliminar" in a row.
QHBoxLayout *Botones(std::array<QPushButton *, 4> &botones, const QString &nombre, QWidget *padre)
{
    // The row has no parent yet; the caller's addLayout takes ownership of it.
    auto *fila = new QHBoxLayout;
    const QStringList textos{QStringLiteral("Añadir"), QStringLiteral("Modificar"), QStringLiteral("Eliminar")};
    // Slot 0 stays unused so that the index is the button's number: 1 adds, 2 modifies, 3 removes.
    // The same number reaches the Gestiona methods and ends the object name, as in cmdGesExpApl_3.
    for (int i = 1; i <= 3; ++i) {
        botones[size_t(i)] = new QPushButton(textos.at(i - 1), padre);
        botones[size_t(i)]->setObjectName(nombre + QStringLiteral("_%1").arg(i));
        botones[size_t(i)]->setMinimumWidth(PixelesDeTwips(1500));
        fila->addWidget(botones[size_t(i)]);
    }
    fila->addStretch();
    return fila;
}

// A row can be current without being selected, so both are asked for. Callers take an empty text
// to mean that nothing is selected.
QString SeleccionTexto(const QTreeWidget *lista, int columna)
{
    const QTreeWidgetItem *fila = lista->currentItem();
    if (!fila || !fila->isSelected())
        return QString();
    return fila->text(columna);
}

} // namespace

frmPanelExplotacion::frmPanelExplotacion(VentanaTrabajo &ventana, ComandosTrabajo &comandos, QWidget *padre)
    : QFrame(padre), m_v(ventana), m_comandos(comandos)
{
    setObjectName(QStringLiteral("fraNodo"));
    construye();
    // Registered last, when the widgets that the commands may reach through the panel exist.
    m_comandos.FijaPanel(this);
}

frmPanelExplotacion::~frmPanelExplotacion()
{
    // Another panel may have been registered since; only this one's own registration is withdrawn.
    if (m_comandos.Panel() == this)
        m_comandos.FijaPanel(nullptr);
    // The band normally hangs from the panel's parent, so Qt would not delete it along with the
    // panel. When it is the panel's own child, the QObject destructor takes care of it.
    if (m_fraListaParcExpl && m_fraListaParcExpl->parent() != this)
        delete m_fraListaParcExpl;
}

// The band is usually a sibling, not a child, so it does not follow the panel's visibility by
// itself. It appears only while the panel shows a farm, and is raised above the widgets that share
// its place.
void frmPanelExplotacion::setVisible(bool visible)
{
    QFrame::setVisible(visible);
    if (m_fraListaParcExpl) {
        m_fraListaParcExpl->setVisible(visible && m_esExplotacion);
        m_fraListaParcExpl->raise();
    }
}

// Creates the widgets first and connects them at the end, then leaves the panel in its state
// without a farm. The texts that come from the database are left empty here.
void frmPanelExplotacion::construye()
{
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);

    auto *nodo = new QFrame(this);
    nodo->setFrameShape(QFrame::StyledPanel);
    auto *vNodo = new QVBoxLayout(nodo);
    auto *cabecera = new QHBoxLayout;
    m_lblTituloNodo = new QLabel(nodo);
    QFont grande = m_lblTituloNodo->font();
    grande.setBold(true);
    // Scaled from the label's own font: 10 points become 13.
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    m_lblTituloNodo->setFont(grande);
    m_lblNomNodo = new QLabel(nodo);
    QFont negrita = m_lblNomNodo->font();
    negrita.setBold(true);
    m_lblNomNodo->setFont(negrita);
    m_lblNoParcelas = new QLabel(nodo);
    cabecera->addWidget(m_lblTituloNodo);
    cabecera->addSpacing(12);
    // The stretch gives the name the spare width and pushes the count to the right edge.
    cabecera->addWidget(m_lblNomNodo, 1);
    cabecera->addWidget(m_lblNoParcelas);
    vNodo->addLayout(cabecera);

    auto *ordenes = new QHBoxLayout;
    m_cmdAgenda = new QPushButton(QStringLiteral("Agenda"), nodo);
    m_cmdAgenda->setToolTip(QStringLiteral("Ficha de agenda del titular de la explotación"));
    m_cmdNewCamp = new QPushButton(QStringLiteral("Nueva campaña explotaciones"), nodo);
    m_cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), nodo);
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrarNodoExpl"));
    ordenes->addWidget(m_cmdAgenda);
    ordenes->addWidget(m_cmdNewCamp);
    ordenes->addStretch();
    ordenes->addWidget(m_cmdCerrar);
    vNodo->addLayout(ordenes);

    // The tabs must keep the order of the pages added to m_paginas, because CambiaPestana uses one
    // index for both.
    m_tabExplot = new QTabBar(nodo);
    m_tabExplot->setObjectName(QStringLiteral("tabExplot"));
    m_tabExplot->addTab(QStringLiteral("Asesores"));
    m_tabExplot->addTab(QStringLiteral("Usuarios profesionales y Maquinaria"));
    m_tabExplot->addTab(QStringLiteral("Puntos de agua y zonas específicas"));
    m_tabExplot->setExpanding(false);
    vNodo->addWidget(m_tabExplot);
    m_paginas = new QStackedWidget(nodo);
    vNodo->addWidget(m_paginas, 1);

    // 1: advisers.
    m_fraExplot[1] = new QWidget(m_paginas);
    {
        auto *v = new QVBoxLayout(m_fraExplot[1]);
        v->setContentsMargins(0, 4, 0, 0);
        auto *grupo = new QGroupBox(QStringLiteral(" Asesores"), m_fraExplot[1]);
        auto *g = new QVBoxLayout(grupo);
        // Asesores reads columns 0 and 2 back and the double click reads column 0, so a change in
        // the column order must be carried there.
        m_lvwAsesores = NuevaLista(grupo,
                                   {QStringLiteral("Asesor"), QStringLiteral("NIF"), QStringLiteral("Nº reg. en el ROPO"),
                                    QStringLiteral("Tipo"), QStringLiteral("Entidad a la que pertenece (en su caso)")},
                                   {3000, 1400, 1900, 1500});
        m_lvwAsesores->setObjectName(QStringLiteral("lvwAsesores"));
        g->addWidget(m_lvwAsesores, 1);
        g->addWidget(Nota(QStringLiteral("Se muestran los distintos asesores asignados a las parcelas de la "
                                         "explotación para esta campaña (ver por parcelas abajo). Dobleclic en un "
                                         "asesor para ir a su ficha de agenda"),
                          grupo));
        v->addWidget(grupo);
    }
    // 2: staff and machines.
    m_fraExplot[2] = new QWidget(m_paginas);
    {
        auto *v = new QVBoxLayout(m_fraExplot[2]);
        v->setContentsMargins(0, 4, 0, 0);
        auto *personal = new QGroupBox(QStringLiteral(" Personal propio con carné de usuario profesional"), m_fraExplot[2]);
        auto *p = new QVBoxLayout(personal);
        // GestionaUsuarios takes the name from column 0 and the NIF from column 1; the NIF goes
        // into its DELETE.
        m_lvwAplicadores = NuevaLista(personal,
                                      {QStringLiteral("Usuario profesional (Aplicador)"), QStringLiteral("NIF"),
                                       QStringLiteral("Nº registro"), QStringLiteral("Nivel de capacitación"),
                                       QStringLiteral("Fecha expedición"), QStringLiteral("Fecha validez")},
                                      {3000, 1400, 1800, 1900, 1500});
        m_lvwAplicadores->setObjectName(QStringLiteral("lvwAplicadores"));
        p->addWidget(m_lvwAplicadores, 1);
        p->addLayout(Botones(m_cmdApl, QStringLiteral("cmdGesExpApl"), personal));
        v->addWidget(personal);
        auto *maquinas = new QGroupBox(QStringLiteral(" Maquinaria de aplicación propia"), m_fraExplot[2]);
        auto *m = new QVBoxLayout(maquinas);
        // Column 0 identifies the machine when it is unlinked, and abreMaquina builds its key from
        // columns 1, 2 and 0.
        m_lvwMaquinas = NuevaLista(maquinas,
                                   {QStringLiteral("Id: Nº de ROMA"), QStringLiteral("Tipo de máquina"),
                                    QStringLiteral("Marca/modelo"), QStringLiteral("Fecha adquisición nueva"),
                                    QStringLiteral("Última revisión"), QStringLiteral("Fecha alta en la explotación"),
                                    QStringLiteral("Fecha baja o venta"), QStringLiteral("Observaciones")},
                                   {1600, 1800, 1800, 1700, 1400, 1900, 1600});
        m_lvwMaquinas->setObjectName(QStringLiteral("lvwMaquinas"));
        m->addWidget(m_lvwMaquinas, 1);
        m->addLayout(Botones(m_cmdMaq, QStringLiteral("cmdGesExpMaq"), maquinas));
        v->addWidget(maquinas);
        v->addWidget(Nota(QStringLiteral("hacer 'doble clic' sobre un usuario profesional (aplicador) o máquina para "
                                         "ir a su ficha."),
                          m_fraExplot[2]));
    }
    // 3: water points and zones.
    m_fraExplot[3] = new QWidget(m_paginas);
    {
        auto *h = new QHBoxLayout(m_fraExplot[3]);
        h->setContentsMargins(0, 4, 0, 0);
        auto *agua = new QGroupBox(QStringLiteral(" Protección del agua potable"), m_fraExplot[3]);
        auto *a = new QVBoxLayout(agua);
        // The empty notes of this page get their text from leeTextosZonas, which hides those that
        // remain empty.
        m_lblAguaCabecera = Nota(QString(), agua);
        m_lblAguaCabecera->setObjectName(QStringLiteral("lblAguaCabecera"));
        // Column 0 is the key of a point: it is compared with DESCPUNTO when deleting and passed
        // to the dialog when modifying.
        m_lvwPozos = NuevaLista(agua,
                                {QStringLiteral("Id. del punto de extracción de agua"),
                                 QStringLiteral("Parcela: Prov-Munic-Pol-Parc-Recin-SubRecinto"),
                                 QStringLiteral("Dist. al pto. de extracción (m)"), QStringLiteral("Observaciones")},
                                {2700, 3400, 2400});
        m_lblAguaPie = Nota(QString(), agua);
        m_lblAguaPie->setObjectName(QStringLiteral("lblAguaPie"));
        a->addWidget(m_lblAguaCabecera);
        m_lvwPozos->setObjectName(QStringLiteral("lvwPozos"));
        a->addWidget(m_lvwPozos, 1);
        a->addWidget(m_lblAguaPie);
        a->addLayout(Botones(m_cmdPtos, QStringLiteral("cmdGesExpPtos"), agua));
        // Stretch 3 here against 2 for the zones: water points get about three fifths of the
        // width.
        h->addWidget(agua, 3);
        auto *zonas = new QGroupBox(QStringLiteral(" Reducción del riesgo en zonas específicas"), m_fraExplot[3]);
        auto *z = new QVBoxLayout(zonas);
        m_lblZonasCab = Nota(QString(), zonas);
        m_lblZonasCab->setObjectName(QStringLiteral("lblZonasCab"));
        z->addWidget(m_lblZonasCab);
        for (int i = 1; i <= 5; ++i) {
            m_chkZona[size_t(i)] = new QCheckBox(zonas);
            m_chkZona[size_t(i)]->setObjectName(QStringLiteral("chkZona_%1").arg(i));
            z->addWidget(m_chkZona[size_t(i)]);
            // A user's click; a value set from the database does not count.
            connect(m_chkZona[size_t(i)], &QCheckBox::clicked, this, [this] { pintaGuardar(false); });
        }
        m_lblZonaPie = Nota(QString(), zonas);
        m_lblZonaPie->setObjectName(QStringLiteral("lblZonaPie"));
        z->addWidget(m_lblZonaPie);
        z->addStretch();
        auto *fila = new QHBoxLayout;
        m_cmdZonas = new QPushButton(QStringLiteral("Guardar"), zonas);
        m_cmdZonas->setObjectName(QStringLiteral("cmdGesExpZonas"));
        m_cmdZonas->setMinimumWidth(PixelesDeTwips(1500));
        fila->addStretch();
        fila->addWidget(m_cmdZonas);
        z->addLayout(fila);
        h->addWidget(zonas, 2);
    }
    // Added in the order 1 to 3, so a page's place in the stack is its number less one.
    for (int i = 1; i <= 3; ++i)
        m_paginas->addWidget(m_fraExplot[size_t(i)]);
    principal->addWidget(nodo, 1);

    // The farm's parcels, in the window's bottom band in place of the
    // history list: a child of the panel's parent, placed by the window.
    m_fraListaParcExpl = new QFrame(parentWidget() ? parentWidget() : this);
    m_fraListaParcExpl->setObjectName(QStringLiteral("fraListaParcExpl"));
    m_fraListaParcExpl->setFrameShape(QFrame::StyledPanel);
    // A plain child widget does not fill its background; without this, whatever the band is raised
    // above would show through.
    m_fraListaParcExpl->setAutoFillBackground(true);
    m_fraListaParcExpl->hide();
    {
        // The title and the button share the first row: the band is low.
        auto *v = new QGridLayout(m_fraListaParcExpl);
        v->setContentsMargins(4, 2, 4, 2);
        v->setSpacing(2);
        m_lblTitListaExplot = new QLabel(m_fraListaParcExpl);
        // The same bold font as the node's name, taken from the copy made for the heading.
        m_lblTitListaExplot->setFont(negrita);
        v->addWidget(m_lblTitListaExplot, 0, 0);
        m_cmdMuestraParc = new QPushButton(QStringLiteral("Mostrar parcea seleccionada"), m_fraListaParcExpl);
        m_cmdMuestraParc->setObjectName(QStringLiteral("cmdMuestraParcDExplot"));
        v->addWidget(m_cmdMuestraParc, 0, 1);
        // RellenaParcelas hides column 8, the commercial adviser, by its position, so new columns
        // must not be put before it without changing that index.
        m_lvwExplot = NuevaLista(m_fraListaParcExpl,
                                 {QStringLiteral("Id. Parcela agrícola"), QStringLiteral("Cultivo - Variedad"),
                                  QStringLiteral("Superf."), QStringLiteral("Provincia"), QStringLiteral("Municipio"),
                                  QStringLiteral("Secano / Regadío"), QStringLiteral("Sis. Gest. Integrada"),
                                  QStringLiteral("Técnico / Asesor"),
                                  QStringLiteral("Asesor Casa comercial Ins. auxiliares"), QStringLiteral("Sist. protección")},
                                 {3900, 2200, 900, 1700, 2200, 1900, 1900, 2600, 6000});
        m_lvwExplot->setObjectName(QStringLiteral("lvwExplot"));
        m_lvwExplot->header()->setStretchLastSection(false);
        m_lvwExplot->setSortingEnabled(false);
        // Must come after setSortingEnabled(false), which also makes the header unclickable. The
        // clicks are needed because sorting is done by OrdenaListView.
        m_lvwExplot->header()->setSectionsClickable(true);
        v->addWidget(m_lvwExplot, 1, 0, 1, 2);
        v->setRowStretch(1, 1);
        v->setColumnStretch(0, 1);
    }

    for (int i = 1; i <= 3; ++i) {
        // The number is captured by value, so each button keeps its own after the loop ends.
        connect(m_cmdApl[size_t(i)], &QPushButton::clicked, this, [this, i] { GestionaUsuarios(i); });
        connect(m_cmdMaq[size_t(i)], &QPushButton::clicked, this, [this, i] { GestionaMaquinas(i); });
        connect(m_cmdPtos[size_t(i)], &QPushButton::clicked, this, [this, i] { GestionaPuntosAgua(i); });
    }
    connect(m_cmdZonas, &QPushButton::clicked, this, &frmPanelExplotacion::GuardaZonas);
    // tabBarClicked reports user clicks only, and gives -1 for a click beside the tabs. That
    // becomes 0, which CambiaPestana ignores.
    connect(m_tabExplot, &QTabBar::tabBarClicked, this, [this](int i) { CambiaPestana(i + 1); });
    connect(m_cmdNewCamp, &QPushButton::clicked, this, &frmPanelExplotacion::NuevaCampaniaExplotaciones);
    connect(m_cmdAgenda, &QPushButton::clicked, this, &frmPanelExplotacion::AgendaTitular);
    connect(m_cmdMuestraParc, &QPushButton::clicked, this, &frmPanelExplotacion::MuestraParcelaSeleccionada);
    // Closing does the same as showing the parcel: the panel is left by selecting a node in the
    // tree.
    connect(m_cmdCerrar, &QPushButton::clicked, this, &frmPanelExplotacion::MuestraParcelaSeleccionada);
    connect(m_lvwAsesores, &QTreeWidget::itemDoubleClicked, this, [this] { abreAgendaDeLista(m_lvwAsesores, 2); });
    connect(m_lvwAplicadores, &QTreeWidget::itemDoubleClicked, this,
            [this] { abreAgendaDeLista(m_lvwAplicadores, 9); });
    connect(m_lvwMaquinas, &QTreeWidget::itemDoubleClicked, this, &frmPanelExplotacion::abreMaquina);
    // The header counts columns from 0 and OrdenaListView from 1. m_ordenExplot is the member
    // handed over on each click as the sort state.
    connect(m_lvwExplot->header(), &QHeaderView::sectionClicked, this,
            [this](int columna) { OrdenaListView(m_lvwExplot, columna + 1, m_ordenExplot); });

    {
        const QSignalBlocker bloqueo(m_tabExplot);
        m_tabExplot->setCurrentIndex(0);
    }
    m_paginas->setCurrentIndex(0);
    pintaGuardar(true);
    // Hides the tabs, the farm buttons and the band until a farm node arrives.
    muestraPartesExplotacion(false);
}

void frmPanelExplotacion::leeTextosZonas()
{
    // The box number is also the number of its literal.
    for (int i = 1; i <= 5; ++i)
        m_chkZona[size_t(i)]->setText(LeeLiteral2(QStringLiteral("ZONAdesc"), short(i)));
    m_lblAguaCabecera->setText(LeeLiteral2(QStringLiteral("AGUAcabecera"), 1));
    m_lblAguaPie->setText(LeeLiteral2(QStringLiteral("AGUApie"), 1));
    m_lblZonasCab->setText(LeeLiteral2(QStringLiteral("ZONAcabecera"), 1));
    m_lblZonaPie->setText(LeeLiteral2(QStringLiteral("ZONApie"), 1));
    // An empty note would still take up room in the layout, so it is hidden; it comes back if a
    // later read finds text.
    for (QLabel *l : {m_lblAguaCabecera, m_lblAguaPie, m_lblZonasCab, m_lblZonaPie})
        l->setVisible(!l->text().isEmpty());
}

// Keeps the flag and the button's colour together: pale green when the boxes match what is stored,
// red after a click not yet saved. Loading a farm and a successful save set it to true.
void frmPanelExplotacion::pintaGuardar(bool guardadas)
{
    m_zonasGuardadas = guardadas;
    m_cmdZonas->setStyleSheet(guardadas ? QStringLiteral("background-color: #C0FFC0;")
                                        : QStringLiteral("background-color: #FF0000;"));
}

// Only buttons 1 and 2 are tied to a dialog. Button 3 deletes from this class without opening one,
// so it does not depend on what is registered.
void frmPanelExplotacion::habilitaComandos()
{
    AtaAVentana(m_cmdAgenda, HayVentana(Ventanas().Agenda));
    AtaAVentana(m_cmdNewCamp, HayVentana(Ventanas().NuevaCampaniaExplotaciones));
    for (int i = 1; i <= 2; ++i) {
        AtaAVentana(m_cmdApl[size_t(i)], HayVentana(Ventanas().UsuariosExplotacion));
        AtaAVentana(m_cmdMaq[size_t(i)], HayVentana(Ventanas().MaquinasExplotacion));
        AtaAVentana(m_cmdPtos[size_t(i)], HayVentana(Ventanas().PuntoAgua));
    }
}

void frmPanelExplotacion::muestraPartesExplotacion(bool visibles)
{
    // Set before the band is touched and kept for setVisible, which must know later whether the
    // band belongs on screen.
    m_esExplotacion = visibles;
    for (QWidget *w : std::initializer_list<QWidget *>{m_tabExplot, m_paginas, m_cmdNewCamp, m_cmdAgenda})
        w->setVisible(visibles);
    // isHidden and not isVisible: a panel whose window is not on screen yet is not visible, though
    // nobody has hidden it, and its band must still be marked to show.
    m_fraListaParcExpl->setVisible(visibles && !isHidden());
    m_fraListaParcExpl->raise();
}

// Writes heading, name and count for the node; a null node leaves the panel as it is. Letter E
// gets its heading from MuestraPanelExplotacion at the end.
void frmPanelExplotacion::MuestraPanelNodo(QTreeWidgetItem *nodo, const QString &letra)
{
    if (!nodo)
        return;
    const QString texto = nodo->text(0);
    const QString clave = ClaveNodo(nodo);
    int cuenta = nodo->childCount();
    // In tree modes 2 and 3, outside integrated management, one child of such a node is left out
    // of the count: 5 children are shown as 4.
    if (letra == QLatin1String("O") && !m_gestionIntegrada && (m_v.ModoArbol() == 2 || m_v.ModoArbol() == 3))
        cuenta -= 1;
    QString singular = QStringLiteral("parcela");
    QString plural = QStringLiteral("parcelas");
    // Clears away the parts of a farm shown before; only the branch for E brings them back.
    muestraPartesExplotacion(false);
    if (letra == QLatin1String("O")) {
        m_lblTituloNodo->setText(texto);
        m_lblNomNodo->clear();
        // The node's label role holds the singular, and its visible text serves as the plural.
        singular = nodo->data(0, RolEtiqueta).toString();
        plural = texto;
    } else if (letra == QLatin1String("P")) {
        m_lblTituloNodo->setText(QStringLiteral("Provincia"));
        m_lblNomNodo->setText(texto);
        singular = QStringLiteral("Municipio con parcelas");
        plural = QStringLiteral("Municipios con parcelas");
    } else if (letra == QLatin1String("M")) {
        // The code in brackets is the last three characters of the node's key: a key ending in 045
        // gives "Municipio (045)".
        m_lblTituloNodo->setText(m_gestionIntegrada ? QStringLiteral("Municipio")
                                                    : QStringLiteral("Municipio (") + clave.right(3) + QStringLiteral(")"));
        m_lblNomNodo->setText(texto);
    } else if (letra == QLatin1String("A")) {
        m_lblTituloNodo->setText(QStringLiteral("Técnico / Asesor"));
        QString nif;
        // The Nif is read from the selected parcel's data, not from the node, so it depends on the
        // window's current selection.
        const ParcelaSeleccionada sel = m_v.Seleccion();
        try {
            if (NoDatoNifTecnico > 0 && !sel.Vacia())
                nif = LeeDatoParcelaCodPT(m_v.Bd(), sel.CodigoPT, sel.Anio,
                                          QStringLiteral("DATO") + QString::number(NoDatoNifTecnico));
        } catch (const std::exception &) {
            // A failed read is noted and the panel goes on with an empty Nif.
            AnotaFallo();
        }
        m_lblNomNodo->setText(texto + QStringLiteral("     Nif: ") + nif);
    } else if (letra == QLatin1String("S")) {
        m_lblTituloNodo->setText(QStringLiteral("PARCELAS SIN EL DATO ")
                                 + (nodo->parent() ? nodo->parent()->text(0) : QString()));
        m_lblNomNodo->clear();
    }
    // Only 1 takes the singular: "1 parcela", but "0 parcelas".
    m_lblNoParcelas->setText(QString::number(cuenta) + QLatin1Char(' ') + (cuenta == 1 ? singular : plural));
    // Comes last because the farm view clears the count just written.
    if (letra == QLatin1String("E"))
        MuestraPanelExplotacion(texto);
}

// Reloads the whole farm view for a holder, in the year and cycle of the current selection. The
// tax number comes first, since machines, water points, users and zones are all looked up by it;
// the parcels go by the holder's name.
void frmPanelExplotacion::MuestraPanelExplotacion(const QString &titular)
{
    BDatos &bd = m_v.Bd();
    const ParcelaSeleccionada sel = m_v.Seleccion();
    muestraPartesExplotacion(true);
    habilitaComandos();
    // The common database opens after the panel is built: its texts are
    // read when a farm is shown.
    leeTextosZonas();
    pintaGuardar(true);
    m_lblTituloNodo->setText(QStringLiteral("Explotación"));
    m_titular = titular;
    // Emptied before the search, so that a failure cannot leave the previous farm's number in use
    // by the buttons.
    m_cifNif.clear();

    // The farm's tax number: the current parcel's holder datum, or found
    // from the agenda or the notebook and then written into the holder's
    // parcel rows of the campaign.
    try {
        if (NoDatoCifNifTitular > 0 && !sel.Vacia()) {
            // The column name is built from the datum number: 12 gives DATO12.
            const QString columna = QStringLiteral("DATO") + QString::number(NoDatoCifNifTitular);
            const QString dato = LeeDatoParcelaCodPT(bd, sel.CodigoPT, sel.Anio, columna);
            if (dato.trimmed().isEmpty()) {
                const QString cif = CifNifTitularParcela(bd, sel.CodigoPT, sel.Anio);
                if (!cif.trimmed().isEmpty()) {
                    // Kept before the UPDATE: if the write fails, the number found still serves
                    // the lists below.
                    m_cifNif = cif.trimmed();
                    // The holder's column name goes into the WHERE as it is. When it is empty the
                    // UPDATE is left out and the number is used without being stored.
                    if (!CamposAgenda[3][1].isEmpty())
                        bd.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET ") + columna + QStringLiteral(" = ")
                                    + TextoSQL(m_cifNif) + QStringLiteral(" WHERE ") + CamposAgenda[3][1]
                                    + QStringLiteral(" = ") + TextoSQL(titular) + QStringLiteral(" AND ANIO = ")
                                    + NumeroSQL(int(sel.Anio)));
                }
            } else {
                m_cifNif = dato.trimmed();
            }
        }
    } catch (const std::exception &) {
        // When no number could be read, m_cifNif stays empty and CompruebaCifTitular stops the
        // editing buttons.
        AnotaFallo();
    }

    m_lblNomNodo->setText(QStringLiteral("Titular: ") + titular + QStringLiteral("     Campaña: ") + sel.Campania);
    // Reuses the name label's text, so it must follow the line that sets it.
    m_lblTitListaExplot->setText(QStringLiteral("Parcelas agrícolas de la explotación: ") + m_lblNomNodo->text());
    m_lblNoParcelas->clear();

    LlenaListaMaquinasExpl(bd, m_lvwMaquinas, m_cifNif, sel.Anio);
    LlenaListaPtosAgua(bd, m_lvwPozos, m_cifNif, sel.Anio);
    seleccionaPrimera(m_lvwPozos);
    try {
        LlenaListaUsuarProf(bd, m_lvwAplicadores, m_cifNif, sel.Anio);
    } catch (const std::exception &) {
        // A list that cannot be filled is shown empty, not half filled or with another farm's
        // users.
        m_lvwAplicadores->clear();
    }

    // One character for each box, in order: "01001" checks boxes 2 and 5. A shorter text leaves
    // the remaining boxes unchecked, because an empty piece converts to 0.
    const QString zonas = LeeZonasProt(bd, m_cifNif, sel.Anio);
    for (int i = 1; i <= 5; ++i)
        m_chkZona[size_t(i)]->setChecked(zonas.mid(i - 1, 1).toInt() != 0);

    RellenaParcelas(titular);
    // The rows are looked up by "k" followed by the parcel's code. A parcel that is not in the
    // list leaves the selection as the fill left it.
    const int fila = FilaDeClave(m_lvwExplot, QStringLiteral("k") + sel.CodigoPT);
    if (fila >= 0) {
        m_lvwExplot->setCurrentItem(m_lvwExplot->topLevelItem(fila));
        m_lvwExplot->topLevelItem(fila)->setSelected(true);
    }
    // Returns to the tab used last, so moving from farm to farm does not jump back to the first.
    CambiaPestana(m_pestana);
}

// One call fills two lists, the band's parcels and the advisers of the first tab, so both belong
// to the same holder, year and cycle.
void frmPanelExplotacion::RellenaParcelas(const QString &titular)
{
    const ParcelaSeleccionada sel = m_v.Seleccion();
    const bool horticolas = CultivoAct == QLatin1String("Horticolas");
    // The commercial adviser's column is shown for the crop Horticolas only.
    m_lvwExplot->setColumnHidden(8, !horticolas);
    LlenaListaParcelasExpl(m_v.Bd(), m_lvwExplot, m_lvwAsesores, titular, sel.Anio, sel.Ciclo, &m_imagenes);
}

// Pairs each adviser's name with the ROPO number as they stand in the list, without asking the
// database. The result is as current as the last RellenaParcelas.
QList<QPair<QString, QString>> frmPanelExplotacion::Asesores() const
{
    QList<QPair<QString, QString>> r;
    for (int i = 0; i < m_lvwAsesores->topLevelItemCount(); ++i)
        r << qMakePair(m_lvwAsesores->topLevelItem(i)->text(0), m_lvwAsesores->topLevelItem(i)->text(2));
    return r;
}

// Refills the machines only while their tab is the one in view and has rows. An empty list is left
// alone, and other tabs are not refreshed.
void frmPanelExplotacion::RefrescaMaquinas()
{
    if (!isVisible() || !m_esExplotacion || m_pestana != 2 || m_lvwMaquinas->topLevelItemCount() == 0)
        return;
    LlenaListaMaquinasExpl(m_v.Bd(), m_lvwMaquinas, m_cifNif, m_v.Seleccion().Anio);
}

// The row carries its tree key in the user role. Without a selected row an empty key is passed to
// the window.
void frmPanelExplotacion::MuestraParcelaSeleccionada()
{
    const QTreeWidgetItem *fila = m_lvwExplot->currentItem();
    m_v.SeleccionaNodo(fila && fila->isSelected() ? fila->data(0, Qt::UserRole).toString() : QString());
}

// The editing handlers start here, because the rows they write are keyed by the tax number. It
// returns false even after the agenda was opened: m_cifNif is read again only when the farm is
// shown anew.
bool frmPanelExplotacion::CompruebaCifTitular()
{
    if (!m_cifNif.trimmed().isEmpty())
        return true;
    if (Mensajes::MsgBox(QStringLiteral("Debe rellenar antes en la agenda el Cif/Nif del Titular de la explotación: ")
                             + m_titular + QStringLiteral(" ¿Ir a agenda ahora?"),
                         Mensajes::vbYesNo | Mensajes::vbQuestion)
        == Mensajes::vbYes)
        AgendaTitular();
    return false;
}

// Tells the caller nothing about the outcome: a refused password or a database error ends here.
// Callers refill their list afterwards, so it shows the rows that really remain.
void frmPanelExplotacion::borra(const QString &sql)
{
    // The farm dialogs ask the database password before they change the
    // farm's rows: so does a deletion.
    if (!CompruebaClaveUsuario(ClaveBDAct, QStringLiteral("ClaveBD"), ClaveBDDada))
        return;
    try {
        m_v.Bd().Ejecutar(sql);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
}

// Buttons 1 and 2 open the same dialog, and a result above 0 means the list must be read again.
// Button 3 unlinks the selected user from this farm.
void frmPanelExplotacion::GestionaUsuarios(int indice)
{
    if (!CompruebaCifTitular())
        return;
    avisoTemporal(QStringLiteral(""));
    BDatos &bd = m_v.Bd();
    // Read once, so the dialog or deletion and the refill that follows use the same year.
    const short anio = m_v.Seleccion().Anio;
    bool refresca = false;
    if (indice == 1 || indice == 2) {
        if (Ventanas().UsuariosExplotacion.Vacia())
            return;
        refresca = Ventanas().UsuariosExplotacion(bd, m_titular, m_cifNif, anio) > 0;
    } else {
        const QString nombre = SeleccionTexto(m_lvwAplicadores, 0);
        const QString nif = SeleccionTexto(m_lvwAplicadores, 1);
        if (nombre.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("No hay usuario profesional seleccionado"));
            return;
        }
        // The DELETE names farm, user and year: the same person's links in other campaigns stay.
        if (Mensajes::MsgBox(QStringLiteral("¿Desvincular el usuario profesional '") + nombre
                                 + QStringLiteral("' de esta explotación para la campaña seleccionada?"),
                             Mensajes::vbYesNo | Mensajes::vbQuestion)
            == Mensajes::vbYes)
            borra(QStringLiteral("DELETE * FROM ExplUSUARPROF WHERE CifNifEXPL = ") + TextoSQL(m_cifNif)
                  + QStringLiteral(" AND NifUsuarProf = ") + TextoSQL(nif) + QStringLiteral(" AND AÑOC = ")
                  + NumeroSQL(int(anio)));
        // Set after a refusal too; the refill then simply reads the same rows again.
        refresca = true;
    }
    if (refresca) {
        try {
            LlenaListaUsuarProf(bd, m_lvwAplicadores, m_cifNif, anio);
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
}

// Adding or modifying needs machines in the database first. Unlike the users' dialog, this one
// gets no year, and only a result of 1 leads to a refill.
void frmPanelExplotacion::GestionaMaquinas(int indice)
{
    if (!CompruebaCifTitular())
        return;
    avisoTemporal(QStringLiteral(" maquinaria "));
    BDatos &bd = m_v.Bd();
    short r = 0;
    if (indice == 1 || indice == 2) {
        // With no machine to link, the user is offered the machinery sheets. The method ends
        // whatever the answer, so the button must be pressed again afterwards.
        if (CompruebaMaquinas(bd) <= 0) {
            if (Mensajes::MsgBox(QStringLiteral("¿Ir a fichas de maquinaria?"), Mensajes::vbYesNo | Mensajes::vbQuestion)
                == Mensajes::vbYes)
                m_comandos.Datos().Ejecuta(MenusDatos::Maquinaria);
            return;
        }
        if (Ventanas().MaquinasExplotacion.Vacia())
            return;
        r = Ventanas().MaquinasExplotacion(bd, m_titular, m_cifNif);
    } else {
        const QString id = SeleccionTexto(m_lvwMaquinas, 0);
        if (id.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("No hay MÁQUINA seleccionadA"));
            return;
        }
        if (Mensajes::MsgBox(QStringLiteral("¿Desvincular la máquina '") + id + QStringLiteral("' de esta explotación?"),
                             Mensajes::vbYesNo | Mensajes::vbQuestion)
            != Mensajes::vbYes)
            return;
        // Unlike those for users and water points, this WHERE has no year: the link is removed
        // regardless of the campaign selected.
        borra(QStringLiteral("DELETE * FROM ExplMAQUINAS WHERE CifNifEXPL = ") + TextoSQL(m_cifNif)
              + QStringLiteral(" AND IDMAQUINA = ") + TextoSQL(id));
        // Stands for a dialog accepted, so that the common refill below runs.
        r = 1;
    }
    if (r == 1) {
        LlenaListaMaquinasExpl(bd, m_lvwMaquinas, m_cifNif, m_v.Seleccion().Anio);
        // The refill drops the old selection; choosing the first row leaves the modify and remove
        // buttons something to work on.
        seleccionaPrimera(m_lvwMaquinas);
    }
}

// Only adding works without a selected point. The dialog's last argument tells the cases apart: 1
// with an empty name for a new point, 2 with the name of the one to modify.
void frmPanelExplotacion::GestionaPuntosAgua(int indice)
{
    if (!CompruebaCifTitular())
        return;
    avisoTemporal(QStringLiteral(" Protecc. agua potable "));
    BDatos &bd = m_v.Bd();
    const short anio = m_v.Seleccion().Anio;
    short r = 0;
    if (indice == 1) {
        if (Ventanas().PuntoAgua.Vacia())
            return;
        r = Ventanas().PuntoAgua(bd, m_titular, m_cifNif, anio, QString(), 1);
    } else {
        // The name is taken before the dialog opens or the list is refilled, since it identifies
        // the point in either branch.
        const QString punto = SeleccionTexto(m_lvwPozos, 0);
        if (punto.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("No hay punto de agua seleccionado"));
            return;
        }
        if (indice == 2) {
            if (Ventanas().PuntoAgua.Vacia())
                return;
            r = Ventanas().PuntoAgua(bd, m_titular, m_cifNif, anio, punto, 2);
        } else {
            if (Mensajes::MsgBox(QStringLiteral("Eliminar el punto de agua '") + punto
                                     + QStringLiteral("' de esta explotación?"),
                                 Mensajes::vbYesNo | Mensajes::vbQuestion)
                != Mensajes::vbYes)
                return;
            // The point is removed for the selected year only.
            borra(QStringLiteral("DELETE * FROM ExplPtoAGUA WHERE CifNifEXPL = ") + TextoSQL(m_cifNif)
                  + QStringLiteral(" AND DESCPUNTO = ") + TextoSQL(punto) + QStringLiteral(" AND AÑOC = ")
                  + NumeroSQL(int(anio)));
            r = 1;
        }
    }
    if (r == 1) {
        LlenaListaPtosAgua(bd, m_lvwPozos, m_cifNif, anio);
        seleccionaPrimera(m_lvwPozos);
    }
}

// Writes the five boxes as one text in the layout that MuestraPanelExplotacion reads: boxes 1 and
// 4 checked give "10010".
void frmPanelExplotacion::GuardaZonas()
{
    if (!CompruebaCifTitular())
        return;
    avisoTemporal(QStringLiteral(" zonas específicas "));
    QString zonas = QStringLiteral("00000");
    for (int i = 1; i <= 5; ++i)
        zonas[i - 1] = m_chkZona[size_t(i)]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    // On a result other than 1 the method leaves before pintaGuardar, so the button's colour and
    // the pending flag do not change.
    if (GuardaZonasProt(m_v.Bd(), m_cifNif, m_v.Seleccion().Anio, zonas) != 1) {
        Mensajes::MsgBox(QStringLiteral("No se han podido guardar las zonas específicas de la explotación"));
        return;
    }
    pintaGuardar(true);
}

// Takes 1 to 3 and ignores the rest. Tab, page and m_pestana change together here, and
// RefrescaMaquinas relies on m_pestana to know the page in view.
void frmPanelExplotacion::CambiaPestana(int indice)
{
    if (indice < 1 || indice > 3)
        return;
    {
        // The bar's own signals are held back while it is moved from code.
        const QSignalBlocker bloqueo(m_tabExplot);
        m_tabExplot->setCurrentIndex(indice - 1);
    }
    m_pestana = indice;
    m_paginas->setCurrentIndex(indice - 1);
}

// A result of 1 means that the dialog changed something the panel shows, so the farm is loaded
// again for the same holder.
void frmPanelExplotacion::NuevaCampaniaExplotaciones()
{
    if (Ventanas().NuevaCampaniaExplotaciones.Vacia())
        return;
    if (Ventanas().NuevaCampaniaExplotaciones(m_v.Bd(), m_v.Seleccion().Anio) == 1)
        MuestraPanelExplotacion(m_titular);
}

// The holder comes from the parcel sheet's field, not from m_titular. A datum number of 0 counts
// as an empty field and gives the same message.
void frmPanelExplotacion::AgendaTitular()
{
    const QString titular = NoDatoTitular > 0 ? m_v.TextoCampoParcela(NoDatoTitular) : QString();
    if (titular.trimmed().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe rellenar el dato antes"), Mensajes::vbInformation);
        return;
    }
    m_comandos.Utiles().AbreAgenda(titular, 3, false);
}

// Speaks only in integrated management, and does not stop the action: callers go on once the
// message is closed.
void frmPanelExplotacion::avisoTemporal(const QString &nombre)
{
    if (!m_gestionIntegrada)
        return;
    Mensajes::MsgBox(QStringLiteral("Los cambios realizados aqui en ") + nombre
                         + QStringLiteral(" son de caracter temporal") + QStringLiteral("\r")
                         + QStringLiteral("Haga los cambios en la base de datos del cultivo correspondinte y vuelva "
                                          "aquí para actualizar"),
                     Mensajes::vbInformation);
}

// Shared by the advisers and the users; tipo is passed on unchanged to AbreAgenda. Column 0 must
// hold the name in both lists.
void frmPanelExplotacion::abreAgendaDeLista(QTreeWidget *lista, short tipo)
{
    avisoTemporal(QStringLiteral("Agenda"));
    const QString ente = SeleccionTexto(lista, 0);
    if (!ente.isEmpty())
        m_comandos.Utiles().AbreAgenda(ente, tipo, false);
}

// A double click makes its row current, so the current row is the one to open. The key takes type,
// make and model, and then the identifier, which is not the order of the columns.
void frmPanelExplotacion::abreMaquina()
{
    const QTreeWidgetItem *fila = m_lvwMaquinas->currentItem();
    if (!fila || Ventanas().Maquinaria.Vacia())
        return;
    Ventanas().Maquinaria(m_v.Bd(), ClaveMaquina(fila->text(1), fila->text(2), fila->text(0)), m_v.Seleccion().Anio);
}

// Makes the first row both current and selected, since SeleccionTexto asks for both. On an empty
// list topLevelItem gives null and nothing happens.
void frmPanelExplotacion::seleccionaPrimera(QTreeWidget *lista)
{
    if (QTreeWidgetItem *primera = lista->topLevelItem(0)) {
        lista->setCurrentItem(primera);
        primera->setSelected(true);
    }
}
