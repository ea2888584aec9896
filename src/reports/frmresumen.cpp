/*
 * Runs a modal dialog that calculates statistics on samples, field operations and plant health
 * treatments for a chosen set of parcels and a period. Resumenes stores the starting place and
 * campaign, carga fills the lists, and exec hands control to the user. Combo handlers cascade from
 * province to municipality, parcel datum or group and normally end in aplicaCriterios, which
 * empties the results, recounts parcels and refills the dependent lists. calcular then picks the
 * calculation by tab. The handlers share the criteria in m_c, while m_cargando and
 * m_listasAplazadas hold back work during loading. BDr must be set before Resumenes, since loading
 * saves the user's parcel marks through it and done restores them.
 */
#include "frmresumen.h"

#include "core/archivos.h"
#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/calculadora.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/listados.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/pictogramas.h"
#include "core/registroventanas.h"
#include "core/valortabla.h"
#include "model/arbolparcelas.h"
#include "model/catalogos_ventanas.h"
#include "model/clopcscultivo.h"
#include "model/llenalistas.h"
#include "model/llenalugares.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "reports/avisobd.h"
#include "reports/estadisticamuestreos.h"
#include "reports/estadisticaopc.h"
#include "core/filtrosteclas_ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

// Sets up a list's headers from a table of titles, widths and alignments. The stated width is
// divided by 15 to get pixels, so 4304 gives 286, and is raised where needed to the title's own
// width plus 20. A width of 0 skips that minimum and marks the column as hidden.
void frmResumen::Columnas(QTreeWidget *l, std::initializer_list<ColumnaLista> cols)
{
    QStringList t;
    for (const auto &c : cols)
        t << QString::fromUtf8(c.titulo);
    l->setColumnCount(int(t.size()));
    l->setHeaderLabels(t);
    int i = 0;
    for (const auto &c : cols) {
        const int titulo = c.ancho > 0 ? l->fontMetrics().horizontalAdvance(QString::fromUtf8(c.titulo)) + 20 : 0;
        l->setColumnWidth(i, std::max(c.ancho / 15, titulo));
        // A column of no width stays out of sight, not at the header's
        // least width with its title cut.
        l->setColumnHidden(i, c.ancho == 0);
        // This aligns the header alone; the code that adds the rows must align their cells to
        // match.
        if (c.derecha)
            l->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        ++i;
    }
}

namespace {

QString TextoFecha(const QDateEdit *d)
{
    return d->date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The icon number of an operation type; 0 when the catalogue lacks it.
short IconoTipoOpc(const QString &tipo)
{
    // Both ways of failing give the same 0: a catalogue that is not loaded is caught here, and a
    // code it does not know arrives below as std::out_of_range.
    if (!Globales::CatalogoOPC)
        return 0;
    try {
        return Globales::CatalogoOPC->NoIcoDNrd(Globales::CatalogoOPC->NordDCod(tipo));
    } catch (const std::out_of_range &) {
        return 0;
    }
}

} // namespace

// In the user's own program folder: a fixed name in the shared temporary
// folder could be taken or read by another user of the computer.
QString frmResumen::RutaCsv()
{
    return CarpetaPrograma::Archivo(QStringLiteral("Informe_tmp.csv"));
}

frmResumen::frmResumen(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Parvel: Informes periódicos"));
    construye();
    m_aviso = std::make_unique<AvisoPreparaBD>(this);
}

// Defaulted in this file because the object handed to m_aviso must be a complete type when it is
// deleted.
frmResumen::~frmResumen() = default;

// Builds the widgets first and connects most signals at the end, so adding tabs and setting ranges
// does not run handlers that expect a finished window. No data is read here; the lists are filled
// by carga.
void frmResumen::construye()
{
    auto *raiz = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    raiz->setMenuBar(menu);
    QMenu *archivo = menu->addMenu(QStringLiteral("&Archivo"));
    archivo->addAction(QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+I")), this, [this] { imprimir(); });
    archivo->addSeparator();
    // Leaving goes through reject, which reaches done, and there the user's marks are put back.
    archivo->addAction(QStringLiteral("&Salir"), QKeySequence(QStringLiteral("Ctrl+E")), this, [this] { reject(); });
    menu->addMenu(QStringLiteral("&Periodo"))
        ->addAction(QStringLiteral("C&ampaña completa"), this, [this] { campaniaCompleta(); });
    menu->addAction(QStringLiteral("&Calcular"), this, [this] { calcular(); });
    QMenu *herramientas = menu->addMenu(QStringLiteral("&Herramientas"));
    herramientas->addAction(QStringLiteral("Calculadora"), QKeySequence(Qt::Key_F8), this, [] { AbreCalculadora(); })
        ->setObjectName(QStringLiteral("mnuCalculadora"));
    m_accExportarIF = herramientas->addAction(QStringLiteral("Exportar IF"), this, [this] { exportaIF(); });
    m_accExportarIF->setObjectName(QStringLiteral("mnuExportarIF"));
    // Stays hidden until a double click on an options box, handled in eventFilter, reveals it
    // together with the CSV button and m_cmdIF2.
    m_accExportarIF->setVisible(false);
    menu->addAction(QStringLiteral("Ay&uda"), this, [this] { MuestraAyuda(this, Globales::ArchivoAyuda, 15, 1420); });

    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barra->setIconSize(QSize(24, 24));
    // The key serves as the action's text and as its object name, while the bar shows the icon
    // alone. The action is returned so that the caller can keep it, as the CSV button does in
    // order to be hidden.
    auto boton = [this, barra](const char *clave, const char *consejo, BotonBarra dibujo,
                               const std::function<void()> &orden) {
        QAction *a = barra->addAction(QIcon(QPixmap::fromImage(ImagenBotonBarra(dibujo))), QString::fromUtf8(clave),
                                      this, orden);
        a->setToolTip(QString::fromUtf8(consejo));
        a->setObjectName(QString::fromUtf8(clave));
        return a;
    };
    boton("Imprimir", "Imprimir Informe", BotonBarra::Imprimir, [this] { imprimir(); });
    boton("Calcular", "Calcular", BotonBarra::Calcular, [this] { calcular(); });
    boton("Excel", "Exportar a Excel", BotonBarra::Excel, [this] { exportaExcel(); });
    boton("Salir", "Salir", BotonBarra::Salir, [this] { reject(); });
    m_accCsv = boton("ExpCSV", "Exportar a Libre Ofice", BotonBarra::ExportarTexto, [this] { exportaCsv(); });
    m_accCsv->setVisible(false);
    raiz->addWidget(barra);

    // Criteria
    auto *frame1 = new QGroupBox(this);
    auto *f1 = new QGridLayout(frame1);
    const char *modos[] = {"por Municipios", "por otros criterios", "preseleccionadas"};
    auto *opciones = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_optCriterio[i] = new QRadioButton(QString::fromUtf8(modos[i]), frame1);
        opciones->addWidget(m_optCriterio[i]);
        // toggled fires for the button that goes off as well as for the one that goes on, so the
        // test keeps a change of mode from running twice. Modes count from 1, the buttons from 0.
        connect(m_optCriterio[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                cambiaModo(i + 1);
        });
    }
    f1->addLayout(opciones, 0, 0);
    for (int i = 0; i < 3; ++i) {
        m_fraCriterio[i] = new QGroupBox(frame1);
        // The three boxes occupy the same grid cell; cambiaModo makes one of them visible at a
        // time.
        f1->addWidget(m_fraCriterio[i], 0, 1);
    }
    {
        // The layouts are created on their group boxes, so widgets made without a parent are
        // adopted by the right box when they are added.
        auto *g = new QGridLayout(m_fraCriterio[0]);
        g->addWidget(new QLabel(QStringLiteral("Provincia: ")), 0, 0);
        g->addWidget(m_cmbProvincias = new QComboBox, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Municipio:")), 1, 0);
        g->addWidget(m_cmbTerminos = new QComboBox, 1, 1);
        auto *h = new QGridLayout(m_fraCriterio[1]);
        h->addWidget(new QLabel(QStringLiteral("Dato parcela:")), 0, 0);
        h->addWidget(m_cmbDatParc = new QComboBox, 0, 1);
        h->addWidget(new QLabel(QStringLiteral("Valor Dato:")), 1, 0);
        h->addWidget(m_cmbCriterio = new QComboBox, 1, 1);
        auto *k = new QVBoxLayout(m_fraCriterio[2]);
        k->addWidget(new QLabel(QStringLiteral("Grupo de Parcelas preseleccionado:")));
        k->addWidget(m_cmbPM = new QComboBox);
        for (QComboBox *c : {m_cmbProvincias, m_cmbTerminos, m_cmbDatParc, m_cmbCriterio, m_cmbPM})
            c->setMinimumWidth(220);
    }
    // Period
    auto *periodo = new QGroupBox(frame1);
    auto *p = new QGridLayout(periodo);
    p->addWidget(m_lblAnios = new QLabel, 0, 0);
    p->addWidget(m_cmbAnios = new QComboBox, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("Fecha inicio:")), 1, 0);
    p->addWidget(m_dtp[0] = new QDateEdit, 1, 1);
    p->addWidget(m_chkd7 = new QCheckBox(QStringLiteral("Fecha fin = Fecha ini + 7 dias =>")), 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Fecha final: (ambas fechas inclusive)")), 2, 0);
    p->addWidget(m_dtp[1] = new QDateEdit, 2, 1);
    p->addWidget(m_lblTotDias = new QLabel, 2, 2);
    for (QDateEdit *d : m_dtp) {
        // The upper limit matters to cambiaPeriodo, which trims a computed end date to
        // maximumDate.
        d->setDateRange(QDate(1601, 1, 1), QDate(3000, 12, 31));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        TecleoFecha::Instala(d);
        d->setCalendarPopup(true);
    }
    f1->addWidget(periodo, 0, 2);
    f1->setColumnStretch(3, 1);
    raiz->addWidget(frame1);

    m_tabs = new QTabBar(this);
    m_tabs->addTab(QStringLiteral("Datos Muestreos"));
    m_tabs->addTab(QStringLiteral("Operaciones"));
    m_tabs->addTab(QStringLiteral("Inf. Fitosanitario"));
    raiz->addWidget(m_tabs);

    m_fraOpciones[0] = new QGroupBox(this);
    {
        auto *h = new QHBoxLayout(m_fraOpciones[0]);
        h->addWidget(new QLabel(QStringLiteral("Muestreo:")));
        h->addWidget(m_cmbMuestreos = new QComboBox);
        m_cmbMuestreos->setMinimumWidth(260);
        h->addStretch();
    }
    m_fraOpciones[1] = new QGroupBox(this);
    {
        auto *g = new QGridLayout(m_fraOpciones[1]);
        g->addWidget(new QLabel(QStringLiteral("Operación:")), 0, 0);
        g->addWidget(m_cmbOpc = new QComboBox, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Dato 1:")), 0, 2);
        g->addWidget(m_cmbDatOpc[0] = new QComboBox, 0, 3);
        g->addWidget(m_cmbValor = new QComboBox, 0, 4);
        g->addWidget(new QLabel(QStringLiteral("Dato 2:")), 1, 2);
        g->addWidget(m_cmbDatOpc[1] = new QComboBox, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Agrupar Nº operaciones menor ó =")), 1, 0);
        g->addWidget(m_upd1 = new QSpinBox, 1, 1);
        m_upd1->setRange(0, 25);
        g->addWidget(new QLabel(QStringLiteral("Gráfica (*)")), 0, 5);
        auto *graf = new QPushButton(QStringLiteral("Gráfica"));
        graf->setObjectName(QStringLiteral("cmdGraf"));
        // The pie chart is reached through a window hook; with the hook empty the button stays
        // disabled, so grafica can call it without checking again.
        graf->setEnabled(!Ventanas().GraficoTarta.Vacia());
        connect(graf, &QPushButton::clicked, this, [this] { grafica(); });
        g->addWidget(graf, 1, 5);
        g->addWidget(m_lblNoParcOpc = new QLabel, 1, 4);
        for (QComboBox *c : {m_cmbOpc, m_cmbDatOpc[0], m_cmbDatOpc[1], m_cmbValor})
            c->setMinimumWidth(180);
        g->setColumnStretch(6, 1);
    }
    m_tabs->setObjectName(QStringLiteral("tbs1"));
    m_cmbOpc->setObjectName(QStringLiteral("cmbOpc"));
    m_cmbPM->setObjectName(QStringLiteral("cmbPM"));
    m_cmbAnios->setObjectName(QStringLiteral("cmbAños"));
    m_cmbProvincias->setObjectName(QStringLiteral("cmbProvincias"));
    m_cmbTerminos->setObjectName(QStringLiteral("cmbTerminos"));
    m_cmbMuestreos->setObjectName(QStringLiteral("cmbMuestreos"));
    m_lblTotDias->setObjectName(QStringLiteral("lblTotDias"));
    m_dtp[0]->setObjectName(QStringLiteral("DTP1"));
    m_dtp[1]->setObjectName(QStringLiteral("DTP2"));
    m_chkd7->setObjectName(QStringLiteral("chkd7"));
    // Must run before the loops below, which use the third options box; only the first two have
    // been created in this routine.
    construyeFito();
    for (int i = 0; i < 3; ++i)
        m_fraOpciones[i]->setObjectName(QStringLiteral("fraOpciones%1").arg(i + 1));
    for (QGroupBox *f : m_fraOpciones) {
        raiz->addWidget(f);
        f->installEventFilter(this);
    }
    raiz->addWidget(m_txtNoParc = new QLabel(this));
    m_txtNoParc->setObjectName(QStringLiteral("txtNoParc"));
    // Six lists are created in a row: the first four go to m_lvw and the last two to m_lvwMAplaga.
    // For i = 4 the name is lvwMAplaga1 and the slot is 0. Those on view share the free height
    // equally, as they have the same stretch.
    for (int i = 0; i < 6; ++i) {
        auto *l = new QTreeWidget(this);
        l->setObjectName(i < 4 ? QStringLiteral("lvwDatos%1").arg(i + 1) : QStringLiteral("lvwMAplaga%1").arg(i - 3));
        l->setRootIsDecorated(false);
        l->setAlternatingRowColors(true);
        raiz->addWidget(l, 1);
        (i < 4 ? m_lvw[i] : m_lvwMAplaga[i - 4]) = l;
    }
    Columnas(m_lvw[0], {{"Dato", 4304, false}, {"Máximo", 1411, true}, {"Media", 1411, true},
                        {"Mínimo", 1411, true}, {"nº Observaciones", 1587, true},
                        {"% Observ. con presencia", 3528, true}, {"Parcelas", 1411, true},
                        {"% Parcelas con presencia", 3528, false}});
    // The sample rows keep the order in which the calculation returns them, so this header takes
    // no clicks.
    m_lvw[0]->header()->setSectionsClickable(false);
    Columnas(m_lvw[1], {{"Dato1", 2440, false}, {"Dato2", 0, false}, {"Nº Operaciones Tipo", 1800, true},
                        {"% del total", 1400, true}, {"Operaciones/Parcela", 1800, true}, {"Fecha Media", 3000, false}});
    Columnas(m_lvw[2], {{"PLaga, enfermedad...", 2600, false}, {"Incid.: % parc.", 1300, true},
                        {"Tratam./Parcela", 1300, true}, {"% Parc. 1 trat.", 1300, true}, {"% con 2 trat.", 1200, true},
                        {"% con 3 trat.", 1200, true}, {"% con 4 trat.", 1200, true}, {"% > 4 trat.", 1200, true},
                        {"Plaga", 2000, false}, {"% 1 MA/aplic", 1200, true}, {"% 2 MA/aplic", 1200, true},
                        {"% 3 MA/aplic", 1200, true}, {"% >3 MA/aplic", 1200, true}});
    Columnas(m_lvwMAplaga[0], {{"Plaga/Enfermedad", 3000, false}, {"M. Activa", 4000, false}, {"%", 1200, true}});
    Columnas(m_lvwMAplaga[1],
             {{"Plaga/Enfermedad", 3000, false}, {"M. Activa o Mezcla", 6000, false}, {"%", 1200, true}});
    // Starts at 1 to leave out the sample list, which is why the remembered column is stored at k
    // - 1.
    for (int k = 1; k < 4; ++k) {
        QTreeWidget *l = m_lvw[k];
        connect(l->header(), &QHeaderView::sectionClicked, this, [this, l, k](int col) {
            if (l->topLevelItemCount() == 0)
                return;
            int &ultima = m_ultimaColumna[k - 1];
            // The direction is worked out before sorting because it depends on the indicator left
            // by the previous click. Clicking column 2 sorts it ascending, a second click
            // descending and a third ascending again; moving to another column starts ascending.
            const bool inversa = col == ultima && l->header()->sortIndicatorOrder() == Qt::AscendingOrder;
            l->sortItems(col, inversa ? Qt::DescendingOrder : Qt::AscendingOrder);
            l->header()->setSortIndicator(col, inversa ? Qt::DescendingOrder : Qt::AscendingOrder);
            ultima = col;
        });
        l->header()->setSectionsClickable(true);
    }
    raiz->addWidget(m_txtHlpGraf = new QLabel(
                        QStringLiteral("(*) La gráfica presentará los elementos en el orden mostrado arriba. Para ordenar "
                                       "por una columna, 'clic' en la cabecera de esa columna."),
                        this));
    m_txtHlpGraf->setWordWrap(true);

    // The bar counts tabs from 0 and cambiaTab from 1, which leaves 0 free to mean that no tab is
    // set yet. This signal also fires when code changes the tab, unlike activated below.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { cambiaTab(i + 1); });
    // activated fires on the user's choice and not on setCurrentIndex, so code that selects an
    // entry must call the matching handler itself, as carga and provincia do.
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] { provincia(); });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { termino(); });
    connect(m_cmbDatParc, &QComboBox::activated, this, [this] { datoParcela(); });
    connect(m_cmbCriterio, &QComboBox::activated, this, [this] { valorCriterio(); });
    connect(m_cmbPM, &QComboBox::activated, this, [this] { grupo(); });
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { campania(); });
    // setDate does not emit editingFinished, so cambiaPeriodo can move the end date without
    // calling itself again.
    connect(m_dtp[0], &QDateEdit::editingFinished, this, [this] { cambiaPeriodo(1); });
    connect(m_dtp[1], &QDateEdit::editingFinished, this, [this] { cambiaPeriodo(2); });
    // Passes 1, as if the start date had changed, so that ticking the box recomputes the end date
    // at once.
    connect(m_chkd7, &QCheckBox::clicked, this, [this] { cambiaPeriodo(1); });
    // The rows belong to the earlier sample type, so they go before the count for the new one is
    // shown.
    connect(m_cmbMuestreos, &QComboBox::activated, this, [this] {
        m_lvw[0]->clear();
        muestraNumParcelas();
    });
    connect(m_cmbOpc, &QComboBox::activated, this, [this] { tipoOpc(); });
    connect(m_cmbDatOpc[0], &QComboBox::activated, this, [this] { datoOpc1(); });
    resize(1100, 720);
}

// Watches the options boxes for mouse events. A double click reveals the extra export commands,
// and nothing in this file hides them again while the dialog object lives. A single press closes
// the fourth list when it is on view. Events are passed on to the base class afterwards, so the
// boxes still react normally.
bool frmResumen::eventFilter(QObject *o, QEvent *e)
{
    if (std::find(std::begin(m_fraOpciones), std::end(m_fraOpciones), o) != std::end(m_fraOpciones)) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            m_accCsv->setVisible(true);
            m_cmdIF2->setVisible(true);
            m_accExportarIF->setVisible(true);
        } else if (e->type() == QEvent::MouseButtonPress && m_lvw[3]->isVisible()) {
            m_lvw[3]->setVisible(false);
            verUsos(-1);
        }
    }
    return QDialog::eventFilter(o, e);
}

// The place names are matched against the combo texts and the year becomes the campaign. Loading
// is complete before exec, so showEvent finds lists and counts already in place.
void frmResumen::Resumenes(const QString &Provin, const QString &Termin, short AnioC)
{
    m_provin = Provin;
    m_termin = Termin;
    m_c.Anio = AnioC;
    carga();
    exec();
}

// Loads in two phases. While m_cargando is true the combos are filled and the handlers return
// early; then it is cleared and provincia, termino, grupo and tipoOpc are called by hand in order
// of dependency. The operations tab is the one left open.
void frmResumen::carga()
{
    m_cargando = true;
    m_objetosDe.clear();
    // Must come before grupo runs below, since marking a group changes the marks that done has to
    // restore.
    m_marcas.Guarda(*BDr);
    // Set directly because on a second opening the first radio button may already be checked, and
    // then setChecked emits nothing and cambiaModo does not run.
    m_c.Modo = 1;
    m_lblAnios->setText(Globales::EtiqCampaniaCorta);
    m_cmbMuestreos->setVisible(Globales::NoCultivoActual != Globales::CultivoMulticultivo);
    LlenaComboMuestreos(m_cmbMuestreos);
    if (m_cmbMuestreos->count() > 0)
        m_cmbMuestreos->setCurrentIndex(0);
    Tolera([&] { LlenaComboTiposOPC(ListaDe(m_cmbOpc), true, false, true); });
    Tolera([&] { LlenaComboCamposDatos(ListaDe(m_cmbDatParc), true, QStringLiteral("X_PARCELAS"),
                                       QStringLiteral("CAMPOBUSCA"), QString()); });
    Tolera([&] {
        LlenaComboAnios(*BDr, ListaDe(m_cmbAnios), QString(), QString(), QString(), Globales::CampDesplazada, false, -1);
    });
    SeleccionaEnLista(true, m_cmbAnios, EtiquetaCampania(QString::number(m_c.Anio)), 0);
    Tolera([&] { LlenaComboProvinciasParc(*BDr, ListaDe(m_cmbProvincias), 0, true, false, 0); });
    // The data value -1 is what provincia recognises as the whole region; real provinces carry a
    // code of 0 or more.
    m_cmbProvincias->addItem(QStringLiteral(" ~ REGIONAL"), -1);
    SeleccionaEnLista(true, m_cmbProvincias, m_provin, 0);
    // setChecked does not emit clicked, so the seven day rule is not applied here and
    // campaniaCompleta below sets the whole campaign as the period.
    m_chkd7->setChecked(true);
    m_optCriterio[0]->setChecked(true);
    campaniaCompleta();
    // With 0 as the tab, muestraNumParcelas returns at once during the calls below, and the later
    // cambiaTab(2) cannot mistake its tab for the current one.
    m_tab = 0;
    m_cargando = false;
    // The value lists of the operations and treatments tabs are filled once,
    // for the criteria the load ends with.
    m_listasAplazadas = true;
    m_listasPendientes = false;
    // In mode 1 this already ends in termino for the first municipality; the requested one is
    // selected afterwards and applied by a second call. That repetition is why the value lists are
    // deferred.
    provincia();
    SeleccionaEnLista(true, m_cmbTerminos, m_termin, 0);
    termino();
    m_cmbPM->clear();
    Tolera([&] { LlenaComboMedias(*BDr, ListaDe(m_cmbPM), m_c.Anio); });
    // The campaign's first group is chosen and marked, though mode 1 stays.
    if (m_cmbPM->count() > 0) {
        m_cmbPM->setCurrentIndex(0);
        grupo();
    } else {
        m_cmbPM->setCurrentIndex(-1);
    }
    // grupo has just locked this combo for the group's province, but the dialog opens in mode 1,
    // where the user chooses the province.
    m_cmbProvincias->setEnabled(true);
    {
        // The signal is blocked and cambiaTab called by hand, so the switch runs once whether or
        // not the bar was already on this tab.
        const QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(1);
    }
    m_tab = 0;
    cambiaTab(2);
    if (m_cmbOpc->count() > 0)
        tipoOpc();
    // Deferral ends before the flush. m_listasPendientes is set if aplicaCriterios ran meanwhile,
    // so the lists are filled for the final criteria and not for each step on the way.
    m_listasAplazadas = false;
    if (m_listasPendientes)
        llenaListasCriterio();
}

void frmResumen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Hides the window that opened the dialog, provided it is another window and is on view.
    if (QWidget *w = parentWidget(); w && w->window() != this && w->window()->isVisible())
        w->window()->hide();
    if (BDr && Globales::NoCultivoActual == 0 && !Globales::EstadoBDActualizada)
        m_aviso->Prepara(*BDr);
    // Repeated here because the preparation above may have changed the data behind the count.
    muestraNumParcelas();
}

// Accepting, rejecting and closing a QDialog lead here, so one override covers those ways out. The
// marks are restored before the base class ends the modal loop, and the caller gets them back as
// they were.
void frmResumen::done(int r)
{
    if (BDr)
        m_marcas.Restaura(*BDr);
    QDialog::done(r);
}

// Switches to a tab numbered from 1. Changing tab also resets the period to the whole campaign and
// empties the results, so dates the user typed do not carry over. Calling it with the current tab
// does nothing.
void frmResumen::cambiaTab(int indice)
{
    if (indice == m_tab)
        return;
    campaniaCompleta();
    for (int i = 0; i < 3; ++i) {
        m_fraOpciones[i]->setVisible(i + 1 == indice);
        m_lvw[i]->setVisible(i + 1 == indice);
    }
    m_lvw[3]->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        // Without the blocker, clearing the box would run whatever is connected to it in the
        // middle of the switch.
        const QSignalBlocker b(m_chkVerIFMA[i]);
        m_chkVerIFMA[i]->setChecked(false);
        m_lvwMAplaga[i]->setVisible(false);
    }
    m_txtNoParc->clear();
    // Must be set before the radio buttons change below: they run cambiaModo at once, and the
    // handlers it calls read m_tab to decide what to count and show.
    m_tab = short(indice);
    // Arriving at the samples tab from a preselected group goes back to mode 1. The treatments tab
    // works on the marked group, so it forces mode 3 and the other two buttons are disabled there.
    // The operations tab keeps the mode it finds.
    if (indice == 1 && m_c.Modo == 3)
        m_optCriterio[0]->setChecked(true);
    else if (indice == 3 && m_c.Modo != 3)
        m_optCriterio[2]->setChecked(true);
    m_txtHlpGraf->setVisible(indice == 2);
    m_optCriterio[0]->setEnabled(indice != 3);
    m_optCriterio[1]->setEnabled(indice != 3);
    m_optCriterio[2]->setEnabled(true);
    // The label was cleared above, and when the mode has not changed no handler has written it
    // again.
    muestraNumParcelas();
    layout()->activate();
}

// Stores the mode, shows its criteria box and reapplies that mode's selection. During loading it
// stops after the box, because the combos behind the handlers may still be empty.
void frmResumen::cambiaModo(int modo)
{
    m_c.Modo = short(modo);
    for (int i = 0; i < 3; ++i)
        m_fraCriterio[i]->setVisible(i + 1 == modo);
    if (m_cargando)
        return;
    // A group holds its province (the group routine locks the combo).
    if (modo != 3)
        m_cmbProvincias->setEnabled(true);
    if (modo == 1)
        termino();
    else if (modo == 2)
        datoParcela();
    else
        grupo();
}

// Turns the chosen province into its code and refills the municipalities that depend on it. Codes
// get two digits, so 4 becomes "04", and a negative value becomes "-1" for the whole region.
void frmResumen::provincia()
{
    const int i = m_cmbProvincias->currentIndex();
    if (i < 0 || m_cargando)
        return;
    const int n = ListaDe(m_cmbProvincias).ItemData(i);
    m_c.CodProv = n < 0 ? QStringLiteral("-1") : QString::number(n).rightJustified(2, QLatin1Char('0'));
    m_cmbTerminos->clear();
    // The region has no municipalities to list, so a single entry stands in; its -11 reaches the
    // criteria as "-11" through termino.
    if (n < 0)
        m_cmbTerminos->addItem(QStringLiteral(" ~ PROVINCIAL"), -11);
    else
        Tolera([&] {
            LlenaComboTerminosParc(*BDr, ListaDe(m_cmbTerminos), m_c.CodProv, m_c.Anio, QStringLiteral("SIEMPRE"),
                                   false, 0);
        });
    m_cmbTerminos->setCurrentIndex(0);
    // Selecting index 0 does not emit activated, so the chain continues by hand. Mode 3 stops here
    // because grupo, which calls this routine, applies the criteria itself.
    if (m_c.Modo == 1)
        termino();
    else if (m_c.Modo == 2)
        datoParcela();
}

void frmResumen::termino()
{
    const int i = m_cmbTerminos->currentIndex();
    if (i < 0 || m_cargando)
        return;
    const int n = ListaDe(m_cmbTerminos).ItemData(i);
    // Positive codes are padded to three digits, so 45 gives "045". Zero and negative values keep
    // a minus sign and at most their last two digits, so -11 gives "-11" and 0 gives "-0".
    m_c.CodTerm = n <= 0 ? QStringLiteral("-") + QString::number(-n).right(2)
                         : QString::number(n).rightJustified(3, QLatin1Char('0'));
    aplicaCriterios();
}

// Refills the values of the chosen parcel datum for the current province and campaign, then
// applies one of them. It does nothing while no tab is set.
void frmResumen::datoParcela()
{
    const int i = m_cmbDatParc->currentIndex();
    if (i < 0 || m_tab == 0 || m_cargando)
        return;
    // Remembered before the list is cleared, so that the same value can be selected again if the
    // new list still has it.
    const QString antes = m_cmbCriterio->currentText();
    // The item's number completes the column name: 3 gives DATO3.
    m_c.Campo = QStringLiteral("DATO") + QString::number(ListaDe(m_cmbDatParc).ItemData(i));
    m_cmbCriterio->clear();
    LlenaComboValoresDatoParc(*BDr, ListaDe(m_cmbCriterio), m_c.Campo, m_c.CodProv, QString(), m_c.Anio);
    // With no values there is nothing to filter by, so the results are emptied, the labels show
    // zero and aplicaCriterios is not run.
    if (m_cmbCriterio->count() == 0) {
        vaciaListas();
        for (QLabel *l : {m_lblNoParcOpc, m_lblNoParcIncFit})
            l->setText(QStringLiteral("Parcelas encontradas: 0"));
        return;
    }
    SeleccionaEnLista(true, m_cmbCriterio, antes, 0);
    valorCriterio();
}

void frmResumen::valorCriterio()
{
    if (m_cmbCriterio->count() == 0)
        return;
    m_c.Valor = m_cmbCriterio->currentText();
    aplicaCriterios();
}

// Marks the parcels of the selected group in the database, moves the province combo to the group's
// province and locks it. If marking fails the user is told and the province and the counts stay as
// they were.
void frmResumen::grupo()
{
    if (m_cmbPM->currentIndex() < 0) {
        for (QLabel *l : {m_lblNoParcOpc, m_lblNoParcIncFit})
            l->setText(QStringLiteral("Parcelas encontradas: 0"));
        return;
    }
    // The combo text carries the group's code from character 23 on, counting from 0, so this
    // depends on the layout that LlenaComboMedias gives its entries.
    const QString codigo = m_cmbPM->currentText().mid(23).trimmed();
    QString prov;
    // Raised before the attempt, so a failed marking counts too.
    ++m_marcado;
    try {
        prov = MarcaGrupoParcelas(*BDr, codigo);
        m_marcas.AnotaPropias(*BDr);
    } catch (const std::exception &) {
        AnotaFallo();
        Mensajes::MsgBox(QStringLiteral("No se ha podido abrir el grupo de parcelas seleccionado"),
                         Mensajes::vbExclamation);
        return;
    }
    // The group's own province, or the whole region for a regional group.
    const int antes = m_cmbProvincias->currentIndex();
    if (prov.toInt() == -1)
        SeleccionaEnLista(true, m_cmbProvincias, QStringLiteral(" ~ REGIONAL"), 0);
    else {
        // The code is padded to two digits for the lookup. If the name cannot be obtained it stays
        // empty, and the selection below is tried with that.
        QString nombre;
        Tolera([&] { nombre = NombreProvincia(prov.rightJustified(2, QLatin1Char('0'))); });
        SeleccionaEnLista(true, m_cmbProvincias, nombre, 0);
    }
    // provincia rebuilds the municipality list from the database, so it is called just when the
    // province has really changed.
    if (m_cmbProvincias->currentIndex() != antes)
        provincia();
    m_cmbProvincias->setEnabled(false);
    aplicaCriterios();
}

void frmResumen::campania()
{
    if (m_cmbAnios->currentIndex() < 0)
        return;
    // The year is the first four characters of the campaign label, so a label beginning with 2024
    // gives 2024 whatever follows.
    const short y = short(m_cmbAnios->currentText().left(4).toInt());
    if (y == m_c.Anio)
        return;
    m_c.Anio = y;
    // The municipalities, the groups and the period stay until the user
    // asks for the whole campaign or changes tab.
    datoParcela();
}

void frmResumen::campaniaCompleta()
{
    ponCampaniaCompleta();
    vaciaListas();
}

// The current dates go in and PeriodoCampania replaces them with the campaign's limits. The
// results are left alone here; campaniaCompleta is the variant that empties them too.
void frmResumen::ponCampaniaCompleta()
{
    QDate ini = m_dtp[0]->date(), fin = m_dtp[1]->date();
    PeriodoCampania(m_c.Anio, ini, fin);
    m_dtp[0]->setDate(ini);
    m_dtp[1]->setDate(fin);
    muestraTotalDias();
}

// Reacts to a new start date (1) or end date (2). The results are emptied first, as they belong to
// the previous period, and the count is refreshed last, when both dates are final.
void frmResumen::cambiaPeriodo(int indice)
{
    vaciaListas();
    if (indice == 1 && m_chkd7->isChecked()) {
        // Six days are added because both ends count: a start on 1 March gives an end on 7 March,
        // seven days in all.
        const QDate f = m_dtp[0]->date().addDays(6);
        m_dtp[1]->setDate(f > m_dtp[1]->maximumDate() ? m_dtp[1]->maximumDate() : f);
    }
    muestraTotalDias();
    muestraNumParcelas();
}

// Checks the period and copies it into the criteria as day numbers. Equal dates are accepted as a
// period of one day. On false the user has already been told, so callers simply stop.
bool frmResumen::leePeriodo()
{
    if (m_dtp[1]->date() < m_dtp[0]->date()) {
        Mensajes::MsgBox(QStringLiteral("La fecha final de periodo debe ser mayor o igual a la fecha inicial"),
                         Mensajes::vbInformation);
        return false;
    }
    m_c.DiaIni = DiaJesDe(m_dtp[0]->date());
    m_c.DiaFin = DiaJesDe(m_dtp[1]->date());
    return true;
}

void frmResumen::muestraTotalDias()
{
    // One is added because both dates are included: 1 to 7 March is a difference of 6 and a total
    // of 7.
    m_lblTotDias->setText(QStringLiteral("Total: ") + QString::number(m_dtp[0]->date().daysTo(m_dtp[1]->date()) + 1)
                          + QStringLiteral(" dias"));
}

void frmResumen::vaciaListas()
{
    for (QTreeWidget *l : m_lvw)
        l->clear();
    for (QTreeWidget *l : m_lvwMAplaga)
        l->clear();
    // These are looked up by the keys of the operation rows, so they are emptied together with the
    // rows to keep the chart from using old figures.
    m_etiquetas.clear();
    m_valores.clear();
}

// Common end of the criteria handlers: drops the old results, recounts the parcels and refreshes
// the labels and dependent lists. A failed count is logged and treated as zero parcels, which
// makes calcular refuse the operations report.
void frmResumen::aplicaCriterios()
{
    if (m_cargando)
        return;
    vaciaListas();
    try {
        m_numParcCriterio = CuentaParcelasCriterio(*BDr, m_c);
        // Without an operation type there is nothing to count, which happens during loading until
        // tipoOpc has run.
        m_numParcConOpc = m_tipoOpc.isEmpty() ? 0 : CuentaParcelasOpc(*BDr, m_c, m_tipoOpc);
    } catch (const std::exception &) {
        AnotaFallo();
        m_numParcCriterio = m_numParcConOpc = 0;
    }
    m_numParcMarcadas = m_cmbPM->currentIndex() < 0 ? 0 : CuentaParcelasMarcadas(*BDr);
    // Must precede the refill below, because it also copies the period into the criteria and
    // datoOpc1 reads those days.
    muestraNumParcelas();
    const QString calculos = QStringLiteral("Cálculos sobre ") + QString::number(m_numParcCriterio)
        + QStringLiteral(" parcelas");
    m_lblNoParcOpc->setText(calculos);
    m_lblNoParcIncFit->setText(calculos);
    // While loading, the request is just noted; carga fills the lists once at the end.
    if (m_listasAplazadas)
        m_listasPendientes = true;
    else
        llenaListasCriterio();
}

// The flag is cleared first, so a request noted by an earlier call is not served twice.
void frmResumen::llenaListasCriterio()
{
    m_listasPendientes = false;
    datoOpc1();
    tipoProd();
}

void frmResumen::muestraNumParcelas()
{
    if (m_tab == 0 || (!isVisible() && m_cargando))
        return;
    // An end date before the start leaves the last valid period in the criteria, without a
    // message; leePeriodo is the one that tells the user when calculating.
    if (m_dtp[1]->date() >= m_dtp[0]->date()) {
        m_c.DiaIni = DiaJesDe(m_dtp[0]->date());
        m_c.DiaFin = DiaJesDe(m_dtp[1]->date());
    }
    if (m_tab == 1) {
        // The combo stores the sample type as a character code, turned here into a text of one
        // letter: 65 would give "A".
        const QString tipo = QString(QChar(m_cmbMuestreos->currentData().toInt()));
        // Starts at zero so that the label still has a number to show if the query gives none.
        qint64 n = 0;
        Tolera([&] { n = CuentaMuestreos(*BDr, m_c, FilasMuestreo::Parcelas, ValoresMuestreo::Todos, tipo, 1); });
        m_txtNoParc->setText(QString::number(n) + QStringLiteral(" parcelas muestreadas para ")
                             + m_cmbMuestreos->currentText());
    } else if (m_tab == 2) {
        m_txtNoParc->setText(QString::number(m_numParcConOpc) + QStringLiteral(" parcelas con ")
                             + m_cmbOpc->currentText());
    } else {
        // Modes count from 1 and the buttons from 0, so mode 3 takes the text of the third button
        // and gives, for 12 marked parcels, "12 Parcelas preseleccionadas".
        const QString t = QString::number(m_numParcMarcadas) + QStringLiteral(" Parcelas ")
            + m_optCriterio[m_c.Modo - 1]->text() + QLatin1Char(' ');
        m_txtNoParc->setText(t);
        m_lblNoParcOpc->setText(t);
    }
}

// Takes the code of the chosen operation type and fills both data combos with the fields the
// catalogue defines for it. The first starts on its first field, the second with nothing selected,
// and the criteria are then applied because the count depends on the type.
void frmResumen::tipoOpc()
{
    const int i = m_cmbOpc->currentIndex();
    if (i < 0 || !Globales::CatalogoOPC)
        return;
    m_tipoOpc = Globales::CatalogoOPC->CodDNrd(short(ListaDe(m_cmbOpc).ItemData(i)));
    for (QComboBox *c : m_cmbDatOpc)
        c->clear();
    Tolera([&] {
        // The crop comes from the operation type itself and not from the crop in use. NORDEN fixes
        // the order in which the fields are offered.
        Recordset rs = Globales::BDCmn.AbreStatic(QStringLiteral("SELECT CODDATO, DESCDATO FROM X_OPCcmn WHERE NoCULTIVO = ? "
                                                       "AND TIPOMUESTREO = ? ORDER BY NORDEN"),
                                        {int(Globales::CatalogoOPC->NoCdCultDCod(m_tipoOpc)), m_tipoOpc});
        for (; !rs.Eof(); rs.MoveNext())
            for (QComboBox *c : m_cmbDatOpc)
                c->addItem(rs.Text(QStringLiteral("DESCDATO")), rs.Field(QStringLiteral("CODDATO")).toInt());
    });
    m_cmbDatOpc[0]->setCurrentIndex(m_cmbDatOpc[0]->count() > 0 ? 0 : -1);
    m_cmbDatOpc[1]->setCurrentIndex(-1);
    aplicaCriterios();
}

// Refills the values of the first datum for the current criteria. It runs on each change of
// criteria as well, which is why the second datum and the chosen value are reset then.
void frmResumen::datoOpc1()
{
    const int i = m_cmbDatOpc[0]->currentIndex();
    if (i < 0 || m_tipoOpc.isEmpty())
        return;
    m_cmbDatOpc[1]->setCurrentIndex(-1);
    m_cmbValor->clear();
    Tolera([&] {
        // In mode 3 the values come from the marked parcels; otherwise they come from the parcels
        // that meet the place or datum criteria.
        const bool marcadas = m_c.Modo == 3;
        LlenaComboValoresDatoOPC(*BDr, marcadas ? QStringLiteral("Marcadas") : QStringLiteral("ResOPC"),
                                 ListaDe(m_cmbValor), m_tipoOpc,
                                 QStringLiteral("DATO") + QString::number(m_cmbDatOpc[0]->currentData().toInt()),
                                 m_c.CodProv, m_c.CodTerm, m_c.Anio, m_c.Modo, m_c.Campo, m_c.Valor, m_c.DiaIni,
                                 m_c.DiaFin);
    });
    if (m_cmbValor->count() > 0)
        m_cmbValor->setCurrentIndex(0);
}

// Chooses the calculation by tab under a wait cursor. Qt stacks override cursors, so each way out
// has to take off the one set here.
void frmResumen::calcular()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_tab == 1) {
        calculaMuestreos();
    } else if (m_tab == 2) {
        // The count from the last aplicaCriterios decides whether to go on, and the same number is
        // passed on to the operation statistics.
        if (m_numParcCriterio != 0) {
            calculaOpc();
        } else {
            QApplication::restoreOverrideCursor();
            Mensajes::MsgBox(QStringLiteral("No hay ninguna parcela para los criterios seleccionados"),
                             Mensajes::vbInformation);
            return;
        }
    } else if (m_tab == 3) {
        // Removed before the checks because they may open message boxes, which should not appear
        // under a wait cursor.
        QApplication::restoreOverrideCursor();
        // This tab works on marked parcels, so the marked count is tested and not the one for the
        // criteria. The period is checked last, once there is something to calculate.
        if (m_numParcMarcadas == 0) {
            Mensajes::MsgBox(QStringLiteral("No hay ninguna parcela para los criterios seleccionados"),
                             Mensajes::vbInformation);
        } else if (m_cmbObjeto->currentIndex() < 0 || m_cmbTipoProd->currentIndex() < 0) {
            Mensajes::MsgBox(QStringLiteral("Seleccionar Grupo y Objeto"), Mensajes::vbExclamation);
        } else if (leePeriodo()) {
            calculaFito();
        }
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmResumen::calculaMuestreos()
{
    if (!leePeriodo())
        return;
    // Emptied after the period check, so a wrong date leaves the earlier results on view.
    m_lvw[0]->clear();
    const QString tipo = QString(QChar(m_cmbMuestreos->currentData().toInt()));
    try {
        for (const FilaEstadisticaMuestreo &f :
             CalculaMuestreos(*BDr, Globales::BDAux, m_c, tipo, Globales::NoCultivoActual, Globales::NumEstadosFenol)) {
            auto *it = new QTreeWidgetItem(m_lvw[0], QStringList{f.Dato} + f.Columnas);
            it->setData(0, Qt::UserRole, f.Clave);
            // Columns 1 to 6 are aligned right to match their headers; the last column keeps the
            // left alignment given in construye.
            for (int c = 1; c < 7; ++c)
                it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    } catch (const std::exception &e) {
        AnotaFallo();
        // Removes rows added before the failure, so a partial table is not taken for a complete
        // result.
        m_lvw[0]->clear();
        QApplication::restoreOverrideCursor();
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbExclamation);
    }
}

// Builds the operation statistics: a work table is created, grouped by one or two data fields and
// turned into rows. Errors and empty results end with a message and an empty list, as the earlier
// rows are removed once the period is valid.
void frmResumen::calculaOpc()
{
    if (!leePeriodo())
        return;
    vaciaListas();
    const int a = m_cmbDatOpc[0]->currentData().toInt();
    int b = m_cmbDatOpc[1]->currentIndex() > 0 ? m_cmbDatOpc[1]->currentData().toInt() : 0;
    // Grouping twice by the same field would add nothing, so a repeated choice counts as having no
    // second datum.
    if (b == a)
        b = 0;
    // The first entry, like no selection, leaves the text empty and passes no particular value.
    const QString valor = m_cmbValor->currentIndex() > 0 ? m_cmbValor->currentText() : QString();
    QList<FilaEstadisticaOpc> filas;
    try {
        // Has to come first: GruposOpc on the next line reads what this call prepares, and it must
        // be given the same two fields.
        CreaTablaOpc(*BDr, m_c, m_tipoOpc, a, b, valor);
        filas = ListaEstadisticaOpc(GruposOpc(*BDr, a, b), m_upd1->value(), m_numParcCriterio, b > 0);
    } catch (const std::exception &e) {
        AnotaFallo();
        QApplication::restoreOverrideCursor();
        Mensajes::MsgBox(QStringLiteral("No se ha podido preparar la tabla de trabajo del informe: ")
                             + QString::fromUtf8(e.what()),
                         Mensajes::vbExclamation);
        return;
    }
    if (filas.isEmpty()) {
        QApplication::restoreOverrideCursor();
        Mensajes::MsgBox(QStringLiteral("No se encuentra ninguna operación (con datos) de las características "
                                        "especificadas en el entorno de Parcelas seleccionado, para el periodo del ")
                             + TextoFecha(m_dtp[0]) + QStringLiteral(" al ") + TextoFecha(m_dtp[1]),
                         Mensajes::vbInformation);
        return;
    }
    QTreeWidget *l = m_lvw[1];
    l->headerItem()->setText(0, m_cmbDatOpc[0]->currentText());
    l->headerItem()->setText(1, b > 0 ? m_cmbDatOpc[1]->currentText() : QStringLiteral(" "));
    // The column was created hidden with no width, so it needs one when a second datum is used:
    // 2440 / 15 gives 162 pixels.
    l->setColumnWidth(1, b > 0 ? 2440 / 15 : 0);
    l->setColumnHidden(1, b == 0);
    // Every row shows the icon of the operation type.
    const QIcon icono(QPixmap::fromImage(ImagenIconoOperacion(IconoTipoOpc(m_tipoOpc))));
    for (const FilaEstadisticaOpc &f : filas) {
        auto *it = new QTreeWidgetItem(l, {f.Dato1, f.Dato2, f.Cuenta, f.Porcentaje, f.PorParcela, f.FechaMedia});
        it->setIcon(0, icono);
        // The row keeps its key so that its label and value can be found again after the user has
        // sorted the list.
        it->setData(0, Qt::UserRole, f.Clave);
        for (int c = 2; c < 5; ++c)
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        m_etiquetas.insert(f.Clave, f.Etiqueta);
        m_valores.insert(f.Clave, f.Valor);
    }
}

// Gives the main list of the current tab, tab 1 being list 0, or null before a tab is set; callers
// must test for that.
QTreeWidget *frmResumen::listaActual() const
{
    return m_tab >= 1 && m_tab <= 3 ? m_lvw[m_tab - 1] : nullptr;
}

// On the treatments tab a ticked box means its list of uses has taken the place of the main one;
// the first ticked box wins. Elsewhere it is the same as listaActual.
QTreeWidget *frmResumen::listaMostrada() const
{
    if (m_tab == 3)
        for (int i = 0; i < 2; ++i)
            if (m_chkVerIFMA[i]->isChecked())
                return m_lvwMAplaga[i];
    return listaActual();
}

// Describes the selection from the texts on screen, so the heading uses the same names the user
// sees. Mode 1 names the province and municipality, mode 2 the province with the datum and its
// value, mode 3 the group; campaign and dates follow.
QString frmResumen::tituloInforme() const
{
    QString t;
    if (m_c.Modo == 1)
        t = m_cmbProvincias->currentText() + QStringLiteral("  -  ") + m_cmbTerminos->currentText();
    else if (m_c.Modo == 2)
        t = m_cmbProvincias->currentText() + QStringLiteral("  -  ") + m_cmbDatParc->currentText()
            + QStringLiteral(":  ") + m_cmbCriterio->currentText();
    else
        t = QStringLiteral("Grupo de parcelas preseleccionadas: ") + m_cmbPM->currentText();
    return t + QStringLiteral("  Campaña: ") + m_cmbAnios->currentText() + QStringLiteral("  de ")
        + TextoFecha(m_dtp[0]) + QStringLiteral("  a  ") + TextoFecha(m_dtp[1]);
}

void frmResumen::imprimir()
{
    QTreeWidget *l = listaMostrada();
    // True when a list of uses is on view. That list is printed even without rows and with a
    // shorter title; the main lists need at least one row.
    const bool usos = l && l != listaActual();
    if (!l || (!usos && l->topLevelItemCount() == 0))
        return;
    if (usos) {
        ImprimeListViewConDialogo(
            this, l,
            {.Titulo = m_cmbTipoProd->currentText() + QStringLiteral(" - ") + m_cmbObjeto->currentText(), .Aviso = false});
        return;
    }
    const QString subtitulo = m_tab == 1 ? m_cmbMuestreos->currentText() : m_tab == 2 ? m_cmbOpc->currentText() : QString();
    ImprimeListViewConDialogo(this, l, {.Titulo = tituloInforme(), .Subtitulo = subtitulo});
}

void frmResumen::exportaExcel()
{
    QTreeWidget *l = listaActual();
    if (!l || l->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay resultados que exportar"), Mensajes::vbExclamation);
        return;
    }
    ListViewAExcel(l);
}

void frmResumen::exportaCsv()
{
    QTreeWidget *l = listaActual();
    if (!l || l->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay resultados que exportar"), Mensajes::vbExclamation);
        return;
    }
    // The file name is fixed, so a new export goes to the same path as the one before.
    const QString ruta = ListadoACsvEn(ListadoDe(listaMostrada()), RutaCsv());
    // An empty path means there is no file to open.
    if (!ruta.isEmpty())
        AbreDocumento(ruta);
}

void frmResumen::grafica()
{
    QTreeWidget *l = m_lvw[1];
    if (l->topLevelItemCount() == 0) {
        // Saves the user a step: with no rows yet the calculation is run first. The button sits in
        // the operations box, so calcular takes the operations branch, and the rows are tested
        // again because it may end with none.
        calcular();
        if (l->topLevelItemCount() == 0) {
            Mensajes::MsgBox(QStringLiteral("No hay resultados que representar"), Mensajes::vbInformation);
            return;
        }
    }
    QStringList nombres;
    QList<double> valores;
    // Follows the rows in their present order, so the chart respects the column the user sorted
    // by. Labels and figures come from the maps by key and not from the cell texts.
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QString k = l->topLevelItem(i)->data(0, Qt::UserRole).toString();
        nombres << m_etiquetas.value(k);
        valores << m_valores.value(k);
    }
    QString titulo = m_cmbOpc->currentText() + QStringLiteral(": ") + m_cmbDatOpc[0]->currentText();
    // The second datum joins the title when its combo shows a text; with nothing selected the text
    // is empty.
    if (!m_cmbDatOpc[1]->currentText().isEmpty())
        titulo += QStringLiteral(" y ") + m_cmbDatOpc[1]->currentText();
    titulo += QStringLiteral(". (") + TextoFecha(m_dtp[0]) + QStringLiteral(" a ") + TextoFecha(m_dtp[1])
        + QStringLiteral(")");
    Ventanas().GraficoTarta(*BDr, QStringLiteral("Gráfica Operaciones"), titulo, nombres, valores, -1);
}
