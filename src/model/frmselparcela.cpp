/*
 * Modal dialog that searches for parcels by parcel datum, by operation datum or by province, and
 * hands the chosen parcel or the whole listed group back to its caller. Mostrar drives each
 * showing: it sets up the shared engine m_motor, calls carga to reset state and activa to fill the
 * combos, then blocks in exec. Combo handlers run as a cascade, campaign or tab first, then datum,
 * then value, each preparing the engine's Anio, Campo or TipoOPC before busca fills the list.
 * Nothing is searched until m_motor.Listo is true, and the exit handlers leave the outcome in
 * m_resultado for Mostrar to read.
 */
#include "frmselparcela.h"

#include "clopcscultivo.h"
#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/estadoventana.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "llenalistas.h"
#include "llenalugares.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// The resources of a static library are registered by hand, outside any
// namespace.
static void iniciaRecursosCultivos()
{
    // Runs once per process, however many dialogs are opened. It has to come before carga builds
    // its icons, since paths starting with ":/" resolve only against registered resources.
    static bool hecho = false;
    if (!hecho) {
        Q_INIT_RESOURCE(cultivos);
        hecho = true;
    }
}

namespace {

// The criterion last used, kept from one showing to the next.
short g_tipoBusca = 1;
// A position in a combo, not a code, and which combo depends on g_tipoBusca: m_cmbDatParc for 1,
// m_cmbOpc for 2. Reordering either list changes what a saved position selects.
short g_critBusca = 1;
// Position in m_cmbDatOpc, used only when the operation tab is the saved one.
short g_critBusca2 = 0;

// Sets a combo's entry from code without raising its signals; false when
// the position is not in the list.
bool ponIndice(QComboBox *c, int indice)
{
    // With three entries, 0 to 2 are accepted, while 3 or -1 leave the present selection
    // untouched.
    if (indice < 0 || indice >= c->count())
        return false;
    // As no signal goes out, a caller that wants a new search must call the matching elige
    // function itself.
    const QSignalBlocker b(c);
    c->setCurrentIndex(indice);
    return true;
}

// Reacts to a double click on the result list, on a row or not.
class FiltroDobleClic : public QObject
{
public:
    // The filter is a child of the list, so Qt deletes it together with the list and the creator
    // need not keep the pointer.
    FiltroDobleClic(QTreeWidget *lista, std::function<void(bool)> accion)
        : QObject(lista), m_lista(lista), m_accion(std::move(accion))
    {
        // An item view receives its mouse events on the viewport, not on the view itself; a filter
        // on the list would miss them.
        lista->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            const auto *m = static_cast<QMouseEvent *>(e);
            // The event position is in viewport coordinates, which is what itemAt expects. A null
            // item means the click fell outside the rows.
            m_accion(m_lista->itemAt(m->position().toPoint()) != nullptr);
            // Consuming the event keeps the view's own double click handling from running as well.
            return true;
        }
        return false;
    }

private:
    QTreeWidget *m_lista;
    std::function<void(bool)> m_accion;
};


} // namespace

frmSelParcela::frmSelParcela(QWidget *parent) : QDialog(parent)
{
    // The widgets are built once here; whatever changes between showings belongs in carga or
    // activa.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    construye();
}

void frmSelParcela::construye()
{
    setFixedSize(PixelesDeTwips(14910), PixelesDeTwips(9615));
    auto *principal = new QVBoxLayout(this);

    auto *arriba = new QHBoxLayout;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->setFixedHeight(PixelesDeTwips(2700));
    const QStringList pestanas{QStringLiteral("Por Dato Parcela"), QStringLiteral("Por Dato Operación"),
                               QStringLiteral("Por Provincia-Campaña")};
    // Tabs are numbered from 1 here and in m_motor.Pestana, while QTabWidget counts from 0. Hence
    // pestanas[i - 1] here, i + 1 in the currentChanged connection and g_tipoBusca - 1 in activa.
    for (int i = 1; i <= 3; ++i) {
        m_fraCriterio[i] = new QGroupBox(m_tabs);
        m_tabs->addTab(m_fraCriterio[i], pestanas[i - 1]);
    }
    auto combo = [this](QWidget *padre) {
        auto *c = new QComboBox(padre);
        c->setMinimumWidth(PixelesDeTwips(5400));
        c->setMaxVisibleItems(20);
        return c;
    };
    {
        auto *g = new QGridLayout(m_fraCriterio[1]);
        m_cmbDatParc = combo(m_fraCriterio[1]);
        m_cmbDatParc->setObjectName(QStringLiteral("cmbDatParc"));
        m_cmbValorDParc = combo(m_fraCriterio[1]);
        m_cmbValorDParc->setObjectName(QStringLiteral("cmbValorDParc"));
        m_cmdSinDato = new QPushButton(QStringLiteral("Mostrar parcelas sin este dato relleno"), m_fraCriterio[1]);
        g->addWidget(new QLabel(QStringLiteral("Dato Parcela:"), m_fraCriterio[1]), 0, 0);
        g->addWidget(m_cmbDatParc, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Valor Dato:"), m_fraCriterio[1]), 1, 0);
        g->addWidget(m_cmbValorDParc, 1, 1);
        g->addWidget(m_cmdSinDato, 1, 2);
        g->setColumnStretch(1, 1);
        g->setRowStretch(2, 1);
    }
    {
        auto *g = new QGridLayout(m_fraCriterio[2]);
        m_cmbOpc = combo(m_fraCriterio[2]);
        m_cmbDatOpc = combo(m_fraCriterio[2]);
        m_cmbValorDOpc = combo(m_fraCriterio[2]);
        m_cmdSinOPC = new QPushButton(QStringLiteral("Mostrar parcelas sin esta operación"), m_fraCriterio[2]);
        m_cmdSinDatoOPC = new QPushButton(QStringLiteral("Mostrar parcelas sin este dato relleno"), m_fraCriterio[2]);
        g->addWidget(new QLabel(QStringLiteral("Operación:"), m_fraCriterio[2]), 0, 0);
        g->addWidget(m_cmbOpc, 0, 1);
        g->addWidget(m_cmdSinOPC, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Dato:"), m_fraCriterio[2]), 1, 0);
        g->addWidget(m_cmbDatOpc, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Valor Dato:"), m_fraCriterio[2]), 2, 0);
        g->addWidget(m_cmbValorDOpc, 2, 1);
        g->addWidget(m_cmdSinDatoOPC, 2, 2);
        g->setColumnStretch(1, 1);
        g->setRowStretch(3, 1);
    }
    {
        auto *g = new QGridLayout(m_fraCriterio[3]);
        m_cmbProvincias = combo(m_fraCriterio[3]);
        g->addWidget(new QLabel(QStringLiteral("Provincia:"), m_fraCriterio[3]), 0, 0);
        g->addWidget(m_cmbProvincias, 0, 1);
        g->setColumnStretch(2, 1);
        g->setRowStretch(1, 1);
    }
    arriba->addWidget(m_tabs, 1);

    auto *campania = new QVBoxLayout;
    campania->addSpacing(PixelesDeTwips(300));
    campania->addWidget(new QLabel(QStringLiteral("Buscar en campaña:"), this));
    m_cmbAñoC = new QComboBox(this);
    m_cmbAñoC->setObjectName(QStringLiteral("cmbAñoC"));
    m_cmbAñoC->setMinimumWidth(PixelesDeTwips(2000));
    campania->addWidget(m_cmbAñoC);
    m_lblCiclo = new QLabel(QStringLiteral("Ciclo:"), this);
    m_cmbCiclo = new QComboBox(this);
    m_cmbCiclo->setObjectName(QStringLiteral("cmbCiclo"));
    m_cmbCiclo->setToolTip(QStringLiteral("Seleccionar ciclo"));
    const QStringList ciclos{QStringLiteral(" Todos"), QStringLiteral("Ciclo 1"), QStringLiteral("Ciclo 2"),
                             QStringLiteral("Ciclo 3")};
    for (int i = 0; i < ciclos.size(); ++i)
        m_cmbCiclo->addItem(ciclos[i], i);
    // Hidden by default; activa shows both only for the vegetable crop.
    m_lblCiclo->setVisible(false);
    m_cmbCiclo->setVisible(false);
    campania->addWidget(m_lblCiclo);
    campania->addWidget(m_cmbCiclo);
    campania->addStretch();
    arriba->addLayout(campania);
    principal->addLayout(arriba);

    auto *cuenta = new QHBoxLayout;
    m_lblTotal = new QLabel(this);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont negrita = m_lblTotal->font();
    negrita.setBold(true);
    m_lblTotal->setFont(negrita);
    m_lblTotal->setMinimumWidth(PixelesDeTwips(3600));
    m_lblDescSeleccion = new QLabel(this);
    m_lblDescSeleccion->setObjectName(QStringLiteral("lblDescSeleccion"));
    m_lblDescSeleccion->setWordWrap(true);
    cuenta->addWidget(m_lblTotal);
    cuenta->addWidget(m_lblDescSeleccion, 1);
    principal->addLayout(cuenta);
    principal->addWidget(
        new QLabel(QStringLiteral("Puede hacer clic sobre cualquier cabecera de columna para ordenar por ese criterio"), this));

    m_lvwParcelas = new QTreeWidget(this);
    m_lvwParcelas->setObjectName(QStringLiteral("lvwParcelas"));
    m_lvwParcelas->setRootIsDecorated(false);
    m_lvwParcelas->setAllColumnsShowFocus(true);
    m_lvwParcelas->setUniformRowHeights(true);
    // aceptar reads the columns by position (0 parcel, 1 province, 2 municipality, 3 campaign), so
    // moving one here means changing it there too.
    m_lvwParcelas->setHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Provincia"), QStringLiteral("Municipio"),
                                    QStringLiteral("Campaña"), QStringLiteral("Titular explotación"),
                                    QStringLiteral("Técnico")});
    const int anchos[] = {3300, 2000, 2400, 1100, 2700, 2200};
    for (int i = 0; i < 6; ++i)
        m_lvwParcelas->setColumnWidth(i, PixelesDeTwips(anchos[i]));
    AnchoSegunContenido(m_lvwParcelas);
    // Sorted by OrdenaListView on a click: a view's own sorting, switched
    // off, would make its headers unclickable.
    m_lvwParcelas->header()->setSectionsClickable(true);
    principal->addWidget(m_lvwParcelas, 1);

    auto *abajo = new QHBoxLayout;
    m_chkMarcar = new QCheckBox(QStringLiteral("Seleccionar este grupo de parcelas"), this);
    m_lblHlpImp = new QLabel(QStringLiteral("Seleccione el grupo de parcelas y luego haga 'clic' en el botón Imprimir"), this);
    m_lblHlpImp->setVisible(false);
    m_cmdDummy = new QPushButton(this);
    m_cmdDummy->setFixedSize(1, 1);
    m_cmdDummy->setFlat(true);
    m_cmdDummy->setAutoDefault(false);
    m_cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdAyuda = new QPushButton(QStringLiteral("Ayuda"), this);
    m_cmdAceptar->setDefault(true);
    // Buttons inside a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key away from the default button.
    for (QPushButton *b : {m_cmdImprimir, m_cmdCancelar, m_cmdAyuda, m_cmdSinDato, m_cmdSinOPC, m_cmdSinDatoOPC})
        b->setAutoDefault(false);
    abajo->addWidget(m_chkMarcar);
    abajo->addWidget(m_lblHlpImp);
    abajo->addStretch();
    abajo->addWidget(m_cmdDummy);
    abajo->addWidget(m_cmdImprimir);
    abajo->addWidget(m_cmdAceptar);
    abajo->addWidget(m_cmdCancelar);
    abajo->addWidget(m_cmdAyuda);
    principal->addLayout(abajo);

    // The combos use activated, which Qt emits only for a user's choice, even when the same entry
    // is picked again. Filling or positioning a combo from code therefore starts no search.
    connect(m_cmbAñoC, &QComboBox::activated, this, [this] { eligeCampania(); });
    // Unlike activated, currentChanged also fires when the tab is changed from code, which is why
    // activa blocks it while restoring the tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { cambiaPestana(i + 1); });
    connect(m_cmbDatParc, &QComboBox::activated, this, [this] { eligeDatoParcela(); });
    connect(m_cmbValorDParc, &QComboBox::activated, this, [this] { eligeValorParcela(); });
    connect(m_cmdSinDato, &QPushButton::clicked, this, [this] { sinDato(m_cmbValorDParc); });
    connect(m_cmbOpc, &QComboBox::activated, this, [this] { eligeOperacion(); });
    connect(m_cmbDatOpc, &QComboBox::activated, this, [this] { eligeDatoOperacion(); });
    connect(m_cmbValorDOpc, &QComboBox::activated, this, [this] { eligeValorOperacion(); });
    connect(m_cmdSinDatoOPC, &QPushButton::clicked, this, [this] { sinDato(m_cmbValorDOpc); });
    connect(m_cmdSinOPC, &QPushButton::clicked, this, [this] { sinOperacion(); });
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { buscaProvincia(); });
    connect(m_cmbCiclo, &QComboBox::activated, this, [this] { eligeCiclo(); });
    connect(m_lvwParcelas->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena(c); });
    new FiltroDobleClic(m_lvwParcelas, [this](bool fila) { dobleClic(fila); });
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(m_cmdImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(m_cmdAyuda, &QPushButton::clicked, this,
            [this] { MuestraAyuda(this, Globales::ArchivoAyuda, AyudaContexto, 1310); });
}

bool frmSelParcela::horticolas()
{
    return Globales::CultivoAct == QLatin1String("Horticolas");
}

// Returns 0 when cancelled or closed, 1 for a single parcel, 2 for a marked group and 99 for the
// printing exit of full mode. The reference arguments are left alone on 0. On 99, Prov and Term
// carry the criterion's description and the total text, while Campaña and NomParc stay as they
// were given.
short frmSelParcela::Mostrar(const QString &valor, QString &Campaña, QString &Prov, QString &Term, QString &NomParc,
                             const QString &Modo, short &Ciclo)
{
    m_valor = valor;
    m_campania = Campaña;
    m_modo = Modo;
    m_ciclo = Ciclo;
    // Outside the vegetable crop the cycle plays no part and goes back as given.
    m_motor.Ciclo = horticolas() ? short(0) : Ciclo;
    // BDs must already point to a database: activa and the search handlers dereference it without
    // testing it.
    m_motor.BD = BDs;
    // The order matters: carga puts Pestana back to 1 and the result to 0, then activa restores
    // the saved tab and may run the first search.
    carga();
    activa();
    exec();
    if (m_resultado > 0) {
        if (m_resultado != 99) {
            Campaña = m_campania;
            NomParc = m_nomParc;
        }
        Prov = m_prov;
        Term = m_term;
        Ciclo = m_motor.Ciclo;
    }
    return m_resultado;
}

void frmSelParcela::carga()
{
    m_lblDescSeleccion->clear();
    const bool completo = m_modo == QLatin1String("COMPLETO");
    // In full mode "Imprimir" stands where "Aceptar" was: last but two.
    m_chkMarcar->setVisible(!completo && m_modo != QLatin1String("NORMAL2"));
    m_cmdAceptar->setVisible(!completo);
    m_lblHlpImp->setVisible(completo);
    if (completo)
        m_cmdImprimir->setDefault(true);
    m_motor.Pestana = 1;
    m_columnaOrden = 0;
    // Starting from 0 makes closing the window by its frame or with Escape count as a cancel,
    // although cancelar does not run then.
    m_resultado = 0;
    iniciaRecursosCultivos();
    m_imagenes.clear();
    // Keys run "c0", "c1" and so on, and busca looks up the image name carried by each row among
    // them.
    for (int n = 0; n < Globales::NumCultivos; ++n)
        m_imagenes.insert(QStringLiteral("c") + QString::number(n),
                          QIcon(QStringLiteral(":/ICOP") + RellenaCeros(short(n), 2)));
}

void frmSelParcela::activa()
{
    // Closes the gate in busca while the lists fill, so the calls below can reuse the ordinary
    // handlers without querying for half-set criteria.
    m_motor.Listo = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    LlenaComboAniosMedias(*BDs, ListaDe(m_cmbAñoC), QString(), QString(), QString(), Globales::CampDesplazada, false, false, -1);
    m_cmbAñoC->addItem(QStringLiteral("TODAS"));
    SeleccionaEnLista(true, m_cmbAñoC, m_campania, 0);
    // With Listo still false this only sets m_motor.Anio, which the value lists loaded further
    // down need.
    eligeCampania();

    // Each list has its own try block, so one that fails to load leaves the others usable.
    try {
        LlenaComboCamposDatos(ListaDe(m_cmbDatParc), true, QStringLiteral("X_PARCELAS"), QStringLiteral("CAMPOBUSCA"), QString());
    } catch (const std::exception &) {
        AnotaFallo();
    }
    try {
        LlenaComboTiposOPC(ListaDe(m_cmbOpc), true, true, true);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    try {
        LlenaComboProvinciasParc(*BDs, ListaDe(m_cmbProvincias), -1, true, false, -1);
        if (m_cmbProvincias->count() > 0)
            SeleccionaEnLista(true, m_cmbProvincias, m_valor, 0);
    } catch (const std::exception &) {
        AnotaFallo();
    }

    g_tipoBusca = short(AjustesParvel::TipoBusca.Lee());
    // A stored tab outside 1 to 3 falls back to the first one, which also keeps the index given to
    // m_tabs valid.
    if (g_tipoBusca < 1 || g_tipoBusca > 3)
        g_tipoBusca = 1;
    {
        // With the signal blocked cambiaPestana does not run, so m_motor.Pestana has to be set by
        // hand just below.
        const QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(g_tipoBusca - 1);
    }
    m_motor.Pestana = g_tipoBusca;
    g_critBusca = short(AjustesParvel::CritBusca.Lee());

    switch (g_tipoBusca) {
    case 1:
        m_motor.Listo = true;
        // Position 0 goes ahead without ponIndice because eligeDatoParcela picks the first entry
        // itself when none is selected. A saved -1 fails both tests and opens the dialog without a
        // search.
        if (g_critBusca == 0 || ponIndice(m_cmbDatParc, g_critBusca))
            eligeDatoParcela();
        break;
    case 2:
        ponIndice(m_cmbOpc, g_critBusca);
        // Called before Listo is set on purpose: it fills the datum and value lists, but the
        // search at the end of the cascade is held back. Otherwise the first datum would be
        // searched and then at once the saved one.
        eligeOperacion();
        m_motor.Listo = true;
        g_critBusca2 = short(AjustesParvel::CritBusca2.Lee());
        // For 0 there is nothing to move, since LlenaDatosOperacion has already selected the first
        // datum. For 2, say, the third entry is selected and its values are loaded.
        if (g_critBusca2 == 0 || ponIndice(m_cmbDatOpc, g_critBusca2))
            eligeDatoOperacion();
        break;
    default:
        m_motor.Listo = true;
        eligeCampania();
        break;
    }
    setWindowTitle(QStringLiteral("Selección de parcelas"));
    if (horticolas()) {
        m_lblCiclo->setVisible(true);
        m_cmbCiclo->setVisible(true);
        if (ponIndice(m_cmbCiclo, m_ciclo))
            eligeCiclo();
        else
            ponIndice(m_cmbCiclo, 0);
    }
    QGuiApplication::restoreOverrideCursor();
}

// Single point through which all the searches pass. Callers set m_motor.Campo, TipoOPC and Anio as
// needed and write the description label first; valor is either a real value or one of the
// BuscadorParcelas markers.
void frmSelParcela::busca(const QString &campo, const QString &valor)
{
    if (!m_motor.Listo) {
        // Marks made for an earlier criterion no longer count, so a later aceptar or imprimir will
        // mark the group afresh.
        m_motor.MarcasHechas = false;
        return;
    }
    m_lvwParcelas->clear();
    m_lblTotal->clear();
    QList<FilaVista> filas;
    bool completa = true;
    try {
        m_motor.BuscaParcelas(*BDs, filas, campo, valor, m_motor.Anio);
    } catch (const std::exception &e) {
        // The engine's error is told; the rows listed so far stay.
        completa = false;
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
    // Placed after the catch so that rows collected before an error are shown too.
    AnadeFilas(m_lvwParcelas, filas);
    for (int i = 0; i < m_lvwParcelas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_lvwParcelas->topLevelItem(i);
        // The image name travels in the role after Qt::UserRole of column 0; a name absent from
        // m_imagenes just leaves the row without an icon.
        const QString imagen = item->data(0, Qt::UserRole + 1).toString();
        if (m_imagenes.contains(imagen))
            item->setIcon(0, m_imagenes.value(imagen));
    }
    // The first row becomes current only after a complete search, so Enter can accept it straight
    // away; after an error no row is preselected here.
    if (QTreeWidgetItem *primero = m_lvwParcelas->topLevelItem(0); primero && completa) {
        m_lvwParcelas->setCurrentItem(primero);
        primero->setSelected(true);
    }
    m_lblTotal->setText(m_motor.TextoTotal());
}

QString frmSelParcela::finCiclo() const
{
    // For cycle 2 this gives "  /  CICLO 2"; for other crops it is empty, so callers can append it
    // without a test.
    return horticolas() ? QStringLiteral("  /  CICLO ") + QString::number(m_motor.Ciclo) : QString();
}

void frmSelParcela::eligeCampania()
{
    const QString texto = m_cmbAñoC->currentText();
    // Only the first four characters count: an entry beginning with 2023 gives 2023. "TODAS" or an
    // empty list gives 0, and so does text that is not a number.
    m_motor.Anio = (m_cmbAñoC->count() == 0 || texto == QLatin1String("TODAS")) ? short(0) : short(texto.left(4).toInt());
    if (!m_motor.Listo)
        return;
    // The lists of values depend on the year, so the first two tabs restart their cascade instead
    // of merely repeating the search. On the operation tab this also returns the datum to the
    // first entry.
    switch (m_motor.Pestana) {
    case 1: eligeDatoParcela(); break;
    case 2: eligeOperacion(); break;
    default: buscaProvincia(); break;
    }
}

void frmSelParcela::cambiaPestana(int indice)
{
    // Choosing the tab already held by the engine does nothing, which avoids a repeated search.
    if (indice == m_motor.Pestana)
        return;
    m_motor.Pestana = short(indice);
    if (m_motor.Listo) {
        if (indice == 1) {
            // No selected value means the list was never filled, came out empty or was cleared by
            // sinDato, so it is loaded again. Otherwise the user's earlier choice is kept.
            if (m_cmbValorDParc->currentIndex() < 0) {
                eligeDatoParcela();
            } else {
                // Campo is shared by all the tabs, so it must be rebuilt before searching: after a
                // province search it would still be tied to another tab's criterion. A datum with
                // code 7 gives "DATO7".
                m_motor.Campo = QStringLiteral("DATO") + QString::number(m_cmbDatParc->currentData().toInt());
                eligeValorParcela();
            }
        } else if (indice == 2) {
            if (m_cmbValorDOpc->currentIndex() < 0) {
                eligeOperacion();
            } else {
                m_motor.Campo = QStringLiteral("DATO") + QString::number(m_cmbDatOpc->currentData().toInt());
                eligeValorOperacion();
            }
        } else {
            buscaProvincia();
        }
    }
    // Full mode hides "Aceptar", so the focus is moved only when the button can be seen.
    if (m_cmdAceptar->isVisible())
        m_cmdAceptar->setFocus();
}

void frmSelParcela::eligeDatoParcela()
{
    if (m_motor.Pestana != 1 || m_cmbDatParc->count() == 0)
        return;
    if (m_cmbDatParc->currentIndex() < 0)
        ponIndice(m_cmbDatParc, 0);
    m_motor.Campo = QStringLiteral("DATO") + QString::number(m_cmbDatParc->currentData().toInt());
    LlenaComboValoresDatoParc(*BDs, ListaDe(m_cmbValorDParc), m_motor.Campo, QString(), QString(), m_motor.Anio);
    // With no values to choose from, the previous results are cleared and the zero total is
    // written here, because busca is not reached.
    if (m_cmbValorDParc->count() == 0) {
        m_lvwParcelas->clear();
        m_lblTotal->setText(QStringLiteral("Parcelas encontradas = 0"));
        return;
    }
    ponIndice(m_cmbValorDParc, 0);
    eligeValorParcela();
}

void frmSelParcela::eligeValorParcela()
{
    const bool elegido = m_cmbValorDParc->currentIndex() >= 0;
    // No selected value is the state sinDato leaves behind; it becomes the SinDato marker for the
    // engine and "Sin rellenar" for the user.
    const QString valor = elegido ? m_cmbValorDParc->currentText() : BuscadorParcelas::SinDato;
    const QString mostrado = elegido ? valor : QStringLiteral("Sin rellenar");
    m_lblDescSeleccion->setText(QStringLiteral("Parcelas con ") + m_cmbDatParc->currentText().toUpper() + QStringLiteral(" = ")
                                + mostrado.toUpper() + QStringLiteral("  /  de la campaña: ") + m_cmbAñoC->currentText()
                                + finCiclo());
    busca(m_motor.Campo, valor);
}

// Serves both "sin este dato" buttons: the combo passed in tells which tab asked. It removes the
// selection and lets the value handler read that as a search for parcels lacking the datum.
void frmSelParcela::sinDato(QComboBox *valores)
{
    m_cmdDummy->setFocus();
    // An empty selection means that search is already in place or there are no values, so nothing
    // is repeated.
    if (valores->currentIndex() < 0)
        return;
    {
        const QSignalBlocker b(valores);
        valores->setCurrentIndex(-1);
    }
    if (valores == m_cmbValorDParc)
        eligeValorParcela();
    else
        eligeValorOperacion();
}

void frmSelParcela::eligeOperacion()
{
    if (m_cmbOpc->currentIndex() < 0)
        return;
    try {
        // TipoOPC must be set before the datum list is filled, because that call can run on
        // through eligeDatoOperacion, which uses it.
        m_motor.TipoOPC = Catalogo().CodDNrd(short(m_cmbOpc->currentData().toInt()));
        LlenaDatosOperacion(m_motor.TipoOPC);
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
}

// Refills the datum combo for one operation type, ordered by NORDEN, and continues the cascade
// with the first datum. An operation without rows stops here and starts no search.
void frmSelParcela::LlenaDatosOperacion(const QString &tipo)
{
    m_cmbDatOpc->clear();
    Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT * FROM X_OPCcmn WHERE NoCULTIVO = ")
                                              + NumeroSQL(int(Catalogo().NoCdCultDCod(tipo)))
                                              + QStringLiteral("  AND TIPOMUESTREO = ") + TextoSQL(tipo)
                                              + QStringLiteral("  ORDER BY NORDEN ASC"));
    {
        // Adding the first item to an empty combo selects it and emits a change; blocking the
        // signals and going back to -1 leaves the selection to ponIndice.
        const QSignalBlocker b(m_cmbDatOpc);
        // CODDATO is kept as the item's data because it, not the description, forms the engine's
        // field name: code 4 gives "DATO4".
        for (; !rs.Eof(); rs.MoveNext())
            m_cmbDatOpc->addItem(rs.Text(QStringLiteral("DESCDATO")), rs.Field(QStringLiteral("CODDATO")).toInt());
        m_cmbDatOpc->setCurrentIndex(-1);
    }
    if (ponIndice(m_cmbDatOpc, 0))
        eligeDatoOperacion();
}

void frmSelParcela::eligeDatoOperacion()
{
    if (m_cmbDatOpc->currentIndex() < 0)
        return;
    m_motor.Campo = QStringLiteral("DATO") + QString::number(m_cmbDatOpc->currentData().toInt());
    try {
        LlenaComboValoresDatoOPC(*BDs, QStringLiteral("Busca"), ListaDe(m_cmbValorDOpc), m_motor.TipoOPC, m_motor.Campo, QString(),
                                 QString(), m_motor.Anio, 3, QString(), QString(), 0, 0);
    } catch (const std::exception &) {
        // A failed load is treated as an empty list of values, so the results of the previous
        // datum do not stay on screen.
        m_cmbValorDOpc->clear();
    }
    if (m_cmbValorDOpc->count() == 0) {
        m_lvwParcelas->clear();
        m_lblTotal->clear();
        return;
    }
    ponIndice(m_cmbValorDOpc, 0);
    eligeValorOperacion();
}

void frmSelParcela::eligeValorOperacion()
{
    const bool elegido = m_cmbValorDOpc->currentIndex() >= 0;
    const QString valor = elegido ? m_cmbValorDOpc->currentText() : BuscadorParcelas::SinDato;
    const QString mostrado = elegido ? valor : QStringLiteral("Sin rellenar");
    m_lblDescSeleccion->setText(QStringLiteral("Parcelas con:  ") + m_cmbOpc->currentText().toUpper()
                                + QStringLiteral("  /  dato: ") + m_cmbDatOpc->currentText().toUpper() + QStringLiteral(" = ")
                                + mostrado.toUpper() + QStringLiteral("  /  de la campaña: ") + m_cmbAñoC->currentText()
                                + finCiclo());
    busca(m_motor.Campo, valor);
}

void frmSelParcela::sinOperacion()
{
    m_cmdDummy->setFocus();
    m_lblDescSeleccion->setText(QStringLiteral("Parcelas SIN fichas de operación ") + m_cmbOpc->currentText()
                                + QStringLiteral("  /  de la campaña: ") + m_cmbAñoC->currentText() + finCiclo());
    // The SinOPC marker asks for parcels without the operation in TipoOPC, so the value combo
    // plays no part in this search.
    busca(m_motor.Campo, BuscadorParcelas::SinOPC);
}

void frmSelParcela::buscaProvincia()
{
    // activa and eligeCampania may call this by way of the current tab, so it checks that the
    // province tab is active and that both lists have entries.
    if (m_motor.Pestana != 3 || m_cmbAñoC->count() == 0 || m_cmbProvincias->count() == 0)
        return;
    if (m_cmbProvincias->currentIndex() < 0)
        ponIndice(m_cmbProvincias, 0);
    m_valor = m_cmbProvincias->currentText();
    // The search value comes from the province code stored as item data, while the visible name
    // only feeds the label and m_valor.
    const QString codigo = RellenaCeros(short(m_cmbProvincias->currentData().toInt()), 2);
    m_lblDescSeleccion->setText(QStringLiteral("Parcelas en la provincia: ") + m_valor.toUpper()
                                + QStringLiteral("  /  de la campaña: ") + m_cmbAñoC->currentText() + finCiclo());
    busca(QStringLiteral("CODPROVINCIA"), codigo);
}

void frmSelParcela::eligeCiclo()
{
    m_motor.Ciclo = short(std::max(0, m_cmbCiclo->currentIndex()));
    // The value lists are loaded by year and not by cycle, so they remain valid and only the last
    // step of the cascade is repeated.
    switch (m_motor.Pestana) {
    case 1: eligeValorParcela(); break;
    case 2: eligeValorOperacion(); break;
    default: buscaProvincia(); break;
    }
}

void frmSelParcela::ordena(int columna)
{
    // Header sections count from 0 and OrdenaListView is given them from 1: a click on
    // "Municipio", section 2, is passed as 3. That leaves the 0 set in carga to mean that no
    // column has been sorted yet.
    OrdenaListView(m_lvwParcelas, columna + 1, m_columnaOrden);
}

void frmSelParcela::dobleClic(bool sobreFila)
{
    // A double click on empty space skips this message but still goes on to aceptar, which takes
    // the current row or warns if there is none.
    if (sobreFila && m_lvwParcelas->currentItem())
        Mensajes::MsgBox(QStringLiteral("Seleccionada parcela ") + m_lvwParcelas->currentItem()->text(0));
    aceptar();
}

void frmSelParcela::aceptar()
{
    QTreeWidgetItem *fila = m_lvwParcelas->currentItem();
    if (m_lvwParcelas->topLevelItemCount() == 0 || !fila) {
        Mensajes::MsgBox(QStringLiteral("No hay Parcela seleccionada"), Mensajes::vbExclamation);
        return;
    }
    m_nomParc = fila->text(0);
    m_prov = fila->text(1);
    m_term = fila->text(2);
    m_campania = fila->text(3);
    m_resultado = 1;
    if (m_chkMarcar->isChecked()) {
        // The marks are made only if the engine does not already hold them for the present search.
        if (!m_motor.MarcasHechas)
            m_motor.MarcaGrupo();
        m_resultado = 2;
    }
    accept();
}

void frmSelParcela::cancelar()
{
    m_resultado = 0;
    // The list is emptied before closing; Mostrar copies nothing back because the result is 0.
    m_lvwParcelas->clear();
    reject();
}

void frmSelParcela::imprimir()
{
    if (m_lvwParcelas->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay parcelas seleccionadas"));
        return;
    }
    try {
        if (m_modo == QLatin1String("COMPLETO")) {
            // In full mode nothing is printed here: the description and total are lent to m_prov
            // and m_term, the group is marked and 99 tells the caller what it has received.
            m_prov = DescripcionCriterio(m_motor.Pestana);
            m_term = m_lblTotal->text();
            m_chkMarcar->setChecked(true);
            if (!m_motor.MarcasHechas)
                m_motor.MarcaGrupo();
            m_resultado = 99;
            accept();
            return;
        }
        // In the other modes the list is printed directly and the dialog stays open.
        ImprimeListViewConDialogo(this, m_lvwParcelas, {.Titulo = DescripcionCriterio(m_motor.Pestana)});
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

// Builds the heading from the combos as they stand, for example province, " - " and campaign on
// tab 3. An unknown tab gives an empty string, without the cycle text.
QString frmSelParcela::DescripcionCriterio(int pestana) const
{
    QString d;
    switch (pestana) {
    case 1:
        d = m_cmbDatParc->currentText() + QStringLiteral(".  ") + m_cmbValorDParc->currentText()
            + QStringLiteral("  CAMPAÑA: ") + m_cmbAñoC->currentText();
        break;
    case 2:
        d = m_cmbOpc->currentText() + QStringLiteral(".  ") + m_cmbDatOpc->currentText() + QStringLiteral(":  ")
            + m_cmbValorDOpc->currentText();
        break;
    case 3: d = m_cmbProvincias->currentText() + QStringLiteral(" - ") + m_cmbAñoC->currentText(); break;
    default: return QString();
    }
    if (horticolas())
        d += QStringLiteral("    ") + m_cmbCiclo->currentText();
    return d;
}

void frmSelParcela::guardaCriterios()
{
    // The province tab saves no position of its own, so g_critBusca and g_critBusca2 are written
    // back with the values they already had.
    g_tipoBusca = m_motor.Pestana;
    if (m_motor.Pestana == 1) {
        g_critBusca = short(m_cmbDatParc->currentIndex());
    } else if (m_motor.Pestana == 2) {
        g_critBusca = short(m_cmbOpc->currentIndex());
        g_critBusca2 = short(m_cmbDatOpc->currentIndex());
    }
    AjustesParvel::TipoBusca.Guarda(g_tipoBusca);
    AjustesParvel::CritBusca.Guarda(g_critBusca);
    AjustesParvel::CritBusca2.Guarda(g_critBusca2);
}

// accept, reject and closing the window all end in done, so the criterion is saved on every way
// out, a cancel included.
void frmSelParcela::done(int r)
{
    guardaCriterios();
    QDialog::done(r);
}
