/*
 * Builds the panel that searches a campaign's treatment orders and lets the user mark them for
 * preview or printing. Carga fills the combos and starts the first search; later changes of
 * campaign, cycle, dates or criteria pass through the elige methods, which store the choice in
 * members and normally end in Busca. Busca gathers those members into a CriteriosOrdenes, keeps
 * the result in m_filas and shows it row by row. Seleccionada and Marcadas go back from rows to
 * m_filas by position, so the two must stay in step. Previewing, printing and leaving are just
 * signalled to the owner.
 */
#include "multiorden_ventanas.h"

#include "core/apariencia_ventanas.h"
#include "core/archivos.h"
#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/listas_ventanas.h"
#include "core/numeros.h"
#include "model/llenalistas.h"
#include "model/llenalugares.h"
#include "model/sqlmodelo.h"
#include "platform/carpetaprograma.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/twips.h"
#include "core/filtrosteclas_ventanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace Globales;

namespace {

const QDate PrimeraFecha(1601, 1, 1);
const QDate UltimaFecha(3000, 12, 31);

// The order must match the header labels and the texts given to the row items in Busca. The last
// two columns are hidden, and Anchos covers the eight before them.
enum Columna { ProvTerm, Codigo, Nombre, FOrden, NOrden, FAplic, Explotacion, Tecnico, DiaJul, AnioT, NumColumnas };

// Widths in twips of the visible columns.
constexpr std::array<int, 8> Anchos = {2700, 2500, 2500, 1300, 1000, 1700, 2700, 2700};

// Goes through the day-month text that DiaJes takes along with the year. Busca accepts the result
// as a period limit when it is above zero.
int DiaJesDe(const QDate &d)
{
    return DiaJes(FormatoDiaMes(short(d.day()), short(d.month())), short(d.year()));
}

QGroupBox *Marco(const QString &titulo, QWidget *padre)
{
    return new QGroupBox(titulo, padre);
}

} // namespace

MarcoMultiOrden::MarcoMultiOrden(QWidget *padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("fraMultiOrden"));
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(2, 2, 2, 2);

    // Campaign, cycle and period.
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Campaña:"), this));
    m_cmbAnios = new QComboBox(this);
    m_cmbAnios->setObjectName(QStringLiteral("cmbAños"));
    periodo->addWidget(m_cmbAnios);
    m_txtCiclo = new QLabel(QStringLiteral("Ciclo:"), this);
    m_cmbCiclo = new QComboBox(this);
    m_cmbCiclo->setToolTip(QStringLiteral("Seleccionar ciclo"));
    m_cmbCiclo->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 255, 192); }"));
    for (int c = 1; c <= 3; ++c)
        m_cmbCiclo->addItem(QStringLiteral("Ciclo %1").arg(c), c);
    m_txtCiclo->hide();
    m_cmbCiclo->hide();
    periodo->addSpacing(12);
    const QStringList titulos = {QStringLiteral("Fecha inicio:"), QStringLiteral("Fecha final: (ambas fechas inclusive)")};
    // The period's captions keep their whole text; the window widens.
    for (int i : {1, 2}) {
        auto *titulo = new QLabel(titulos[i - 1], this);
        titulo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        periodo->addWidget(titulo);
        auto *d = new QDateEdit(this);
        d->setObjectName(QStringLiteral("DTP%1").arg(i));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        TecleoFecha::Instala(d);
        d->setCalendarPopup(true);
        d->setDateRange(PrimeraFecha, UltimaFecha);
        // Connected after the range is set, so that cambiaFecha cannot run while the second date
        // edit and the total label do not exist yet. dateChanged also fires for changes made by
        // code, which is why other methods block it.
        connect(d, &QDateEdit::dateChanged, this, [this, i] { cambiaFecha(i); });
        m_dtp[size_t(i)] = d;
        periodo->addWidget(d);
        if (i == 1) {
            m_chkd7 = new QCheckBox(QStringLiteral("Fecha fin = Fecha ini + 7 dias =>"), this);
            m_chkd7->setChecked(true);
            m_chkd7->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            periodo->addWidget(m_chkd7);
        }
    }
    m_lblTotDias = new QLabel(this);
    QPalette rojo = m_lblTotDias->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    m_lblTotDias->setPalette(rojo);
    QFont negrita = m_lblTotDias->font();
    negrita.setBold(true);
    m_lblTotDias->setFont(negrita);
    periodo->addWidget(m_lblTotDias);
    periodo->addStretch();
    principal->addLayout(periodo);

    // Search mode and its criteria.
    auto *busqueda = new QHBoxLayout;
    auto *frame1 = Marco(QStringLiteral(" Modo de búsqueda:"), this);
    auto *modos = new QVBoxLayout(frame1);
    // The first entry is a filler, so that the index of a text is its mode number.
    const std::array<const char *, 4> textosModo = {"", "Por Provincias / Términos", "Por datos de Parcela",
                                                    "En todas las parcelas"};
    // The options are stacked from mode 3 down to 1. clicked is emitted for the user's clicks and
    // not for setChecked, so code that checks an option must call eligeModo itself.
    for (int i : {3, 2, 1}) {
        m_optModoBusca[size_t(i)] = new QRadioButton(QString::fromUtf8(textosModo[size_t(i)]), frame1);
        modos->addWidget(m_optModoBusca[size_t(i)]);
        connect(m_optModoBusca[size_t(i)], &QRadioButton::clicked, this, [this, i] { eligeModo(i); });
    }
    busqueda->addWidget(frame1);
    m_fraModoBusca = new QStackedWidget(this);
    // The criteria of modes 1 and 2: two combos under their captions.
    auto criterio = [this](const QString &t1, const char *n1, QComboBox *&c1, const QString &t2, const char *n2,
                           QComboBox *&c2) {
        auto *marco = Marco(QStringLiteral(" Buscar parcelas con: "), m_fraModoBusca);
        auto *rejilla = new QGridLayout(marco);
        int fila = 0;
        for (auto [titulo, nombre, combo] : {std::tuple{t1, n1, &c1}, std::tuple{t2, n2, &c2}}) {
            rejilla->addWidget(new QLabel(titulo, marco), fila, 0);
            *combo = new QComboBox(marco);
            (*combo)->setObjectName(QString::fromUtf8(nombre));
            rejilla->addWidget(*combo, fila++, 1);
        }
        rejilla->setColumnStretch(1, 1);
        return marco;
    };
    auto *porLugar = criterio(QStringLiteral("Provincia: "), "cmbProvincias", m_cmbProvincias,
                              QStringLiteral("Término:"), "cmbTerminos", m_cmbTerminos);
    auto *porDato = criterio(QStringLiteral("Dato de Parcela:"), "cmbDatParc", m_cmbDatParc,
                             QStringLiteral("Criterio búsqueda:"), "cmbValorDParc", m_cmbValorDParc);
    auto *todas = Marco(QString(), m_fraModoBusca);
    auto *todasDisp = new QVBoxLayout(todas);
    todasDisp->addWidget(new QLabel(QStringLiteral("Todas en campaña seleccionada"), todas));
    // The page order matters: eligeModo shows page modo - 1, so place is page 0, parcel datum page
    // 1 and the whole campaign page 2.
    m_fraModoBusca->addWidget(porLugar);
    m_fraModoBusca->addWidget(porDato);
    m_fraModoBusca->addWidget(todas);
    m_fraModoBusca->setMinimumWidth(PixelesDeTwips(6000));
    busqueda->addWidget(m_fraModoBusca);
    auto *marcas = new QVBoxLayout;
    // Index 1 marks and index 0 unmarks; the click handler below tells them apart by that number.
    m_cmdSelParc[1] = BotonComando(this, QStringLiteral("Marcar todas las parcelas"));
    m_cmdSelParc[0] = BotonComando(this, QStringLiteral("Desmarcar todas las parcelas"));
    marcas->addWidget(m_cmdSelParc[1]);
    marcas->addWidget(m_cmdSelParc[0]);
    // The cycle sits here: the period's row is full.
    auto *ciclo = new QHBoxLayout;
    ciclo->addWidget(m_txtCiclo);
    ciclo->addWidget(m_cmbCiclo);
    ciclo->addStretch();
    marcas->addLayout(ciclo);
    marcas->addStretch();
    m_lblNumParc = new QLabel(this);
    marcas->addWidget(m_lblNumParc);
    busqueda->addLayout(marcas);
    busqueda->addStretch();
    principal->addLayout(busqueda);

    m_lvwParcelas = new QTreeWidget(this);
    m_lvwParcelas->setObjectName(QStringLiteral("lvwParcelas"));
    m_lvwParcelas->setRootIsDecorated(false);
    m_lvwParcelas->setColumnCount(NumColumnas);
    m_lvwParcelas->setHeaderLabels({QStringLiteral("Prov.-Término"), QStringLiteral("Código"),
                                    QStringLiteral("Nombre / Identificación"), QStringLiteral("Fecha Orden"),
                                    QStringLiteral("Nº Orden"), QStringLiteral("Fecha Aplicación"),
                                    QStringLiteral("Titular Explotación"), QStringLiteral("Técnico responsable"),
                                    QStringLiteral("diajul"), QStringLiteral("añoT")});
    for (size_t c = 0; c < Anchos.size(); ++c)
        m_lvwParcelas->setColumnWidth(int(c), PixelesDeTwips(Anchos[c]));
    m_lvwParcelas->setColumnHidden(DiaJul, true);
    m_lvwParcelas->setColumnHidden(AnioT, true);
    principal->addWidget(m_lvwParcelas, 1);

    auto *botones = new QHBoxLayout;
    m_cmdVistaPrevImp = BotonComando(this, QStringLiteral("Vista previa"));
    m_cmdAceptarImp = BotonComando(this, QStringLiteral("Imprimir marcadas"));
    m_cmdCancelarImp = BotonComando(this, QStringLiteral("Salir"));
    m_cmdHlp = BotonComando(this, QStringLiteral("Ayuda"));
    botones->addStretch();
    for (QPushButton *b : {m_cmdVistaPrevImp, m_cmdAceptarImp, m_cmdCancelarImp, m_cmdHlp})
        botones->addWidget(b);
    principal->addLayout(botones);

    // activated is emitted when the user picks an entry, not when code fills a combo or sets its
    // index. Code that changes a selection must therefore call the matching elige method for the
    // change to take effect.
    connect(m_cmbAnios, &QComboBox::activated, this, [this] { eligeCampania(); });
    connect(m_cmbCiclo, &QComboBox::activated, this, [this] {
        if (!m_cargando)
            buscaModo();
    });
    // eligeProvincia refills the municipalities and selects the first without searching;
    // eligeTermino then stores its code and searches.
    connect(m_cmbProvincias, &QComboBox::activated, this, [this] {
        eligeProvincia();
        eligeTermino();
    });
    connect(m_cmbTerminos, &QComboBox::activated, this, [this] { eligeTermino(); });
    connect(m_cmbDatParc, &QComboBox::activated, this, [this] { eligeDato(); });
    connect(m_cmbValorDParc, &QComboBox::activated, this, [this] { eligeValor(); });
    for (int i : {0, 1})
        connect(m_cmdSelParc[size_t(i)], &QPushButton::clicked, this, [this, i] {
            for (int f = 0; f < m_lvwParcelas->topLevelItemCount(); ++f)
                m_lvwParcelas->topLevelItem(f)->setCheckState(0, i == 1 ? Qt::Checked : Qt::Unchecked);
        });
    connect(m_cmdVistaPrevImp, &QPushButton::clicked, this, &MarcoMultiOrden::vistaPreviaPedida);
    // A double click asks for the same preview as the button, so the owner has one signal to
    // handle.
    connect(m_lvwParcelas, &QTreeWidget::itemDoubleClicked, this, &MarcoMultiOrden::vistaPreviaPedida);
    connect(m_cmdAceptarImp, &QPushButton::clicked, this, &MarcoMultiOrden::impresionPedida);
    connect(m_cmdCancelarImp, &QPushButton::clicked, this, &MarcoMultiOrden::salidaPedida);
    connect(m_cmdHlp, &QPushButton::clicked, this, [this] {
        MuestraAyuda(window(), CarpetaPrograma::Ruta() + QStringLiteral("/ParvelN.chm"), AyudaContexto, 150);
    });
}

void MarcoMultiOrden::Carga(const QString &Campania, const QString &DefNomProv, const QString &DefNomTerm,
                            short CicloH)
{
    // While this flag is set Busca returns at once, so filling the combos does not launch a search
    // at each step. The one search comes from eligeModo(1) at the end.
    m_cargando = true;
    m_modo = 1;
    m_horticolas = CultivoAct == QLatin1String("Horticolas");
    m_txtCiclo->setVisible(m_horticolas);
    m_cmbCiclo->setVisible(m_horticolas);
    if (m_horticolas)
        m_cmbCiclo->setCurrentIndex(CicloH - 1);
    try {
        {
            const QSignalBlocker b(m_cmbAnios);
            m_cmbAnios->clear();
            LlenaComboAnios(*BD, ListaDe(m_cmbAnios), QString(), QString(), QString(), true, false, -1);
        }
        // When the campaign asked for is not in the list, the last one is taken.
        if (SeleccionaEnLista(true, m_cmbAnios, Campania, -1) != 1 && m_cmbAnios->count() > 0)
            m_cmbAnios->setCurrentIndex(m_cmbAnios->count() - 1);
        // Sets m_anio and the period from the chosen campaign; with the loading flag set it does
        // not search.
        eligeCampania();
        {
            const QSignalBlocker b(m_cmbProvincias);
            m_cmbProvincias->clear();
            LlenaComboProvinciasParc(*BD, ListaDe(m_cmbProvincias), -1, false, false, -1);
        }
        if (SeleccionaEnLista(true, m_cmbProvincias, DefNomProv, -1) != 1 && m_cmbProvincias->count() > 0)
            m_cmbProvincias->setCurrentIndex(0);
        // Has to come before the default municipality is selected, because it fills that combo
        // with the municipalities of the province.
        eligeProvincia();
        if (SeleccionaEnLista(true, m_cmbTerminos, DefNomTerm, -1) != 1 && m_cmbTerminos->count() > 0)
            m_cmbTerminos->setCurrentIndex(0);
        {
            const QSignalBlocker b(m_cmbDatParc);
            m_cmbDatParc->clear();
            LlenaComboCamposDatos(ListaDe(m_cmbDatParc), true, QStringLiteral("X_PARCELAS"),
                                  QStringLiteral("CAMPOEXPORTA"), QString());
        }
    } catch (const ErrorBD &) {
        // A database error skips the remaining fills, but the method goes on below, so the loading
        // flag is still cleared and the panel stays usable with what was loaded.
        AnotaFallo();
    }
    // Must be cleared before eligeModo, or the first search would be dropped.
    m_cargando = false;
    {
        const QSignalBlocker b(m_optModoBusca[1]);
        m_optModoBusca[1]->setChecked(true);
    }
    eligeModo(1);
}

void MarcoMultiOrden::eligeCampania()
{
    if (m_cmbAnios->currentIndex() < 0)
        return;
    // Just the first four characters count: a label such as "2019/2020" gives 2019.
    m_anio = short(m_cmbAnios->currentText().left(4).toInt());
    {
        // Both edits are silenced because cambiaFecha would otherwise treat the two setDate calls
        // as the user's, adjust the other date and search in between.
        const QSignalBlocker b1(m_dtp[1]), b2(m_dtp[2]);
        for (int i : {1, 2})
            m_dtp[size_t(i)]->setDateRange(PrimeraFecha, UltimaFecha);
        // FechaIniCamp holds day and month, to which the year is added: "01/09" with 2019 would
        // give 1 September 2019.
        m_dtp[1]->setDate(
            QDate::fromString(FechaIniCamp + QLatin1Char('/') + QString::number(m_anio), QStringLiteral("dd/MM/yyyy")));
        m_dtp[2]->setDate(QDate::fromString(FinCampania(m_anio), QStringLiteral("dd/MM/yyyy")));
    }
    muestraTotalDias();
    if (!m_cargando)
        buscaModo();
}

// Keeps the start from passing the end by moving the date the user did not touch, then searches
// again. With the box checked, a new start also sets the end: 10/03 gives 16/03, seven days
// counting both.
void MarcoMultiOrden::cambiaFecha(int i)
{
    if (m_cargando)
        return;
    {
        // Without the blockers, correcting one date would call this method again for the other.
        const QSignalBlocker b1(m_dtp[1]), b2(m_dtp[2]);
        const QDate ini = m_dtp[1]->date(), fin = m_dtp[2]->date();
        if (i == 1 && ini > fin)
            m_dtp[2]->setDate(ini);
        else if (i == 2 && fin < ini)
            m_dtp[1]->setDate(fin);
        vacia();
        // Runs after the order check, so the box has the last word on the end date. qMin keeps it
        // inside the range: from 29/12/3000 six days more would pass the limit, so 31/12/3000 is
        // used.
        if (i == 1 && m_chkd7->isChecked())
            m_dtp[2]->setDate(qMin(m_dtp[1]->date().addDays(6), m_dtp[2]->maximumDate()));
    }
    muestraTotalDias();
    Busca();
}

void MarcoMultiOrden::muestraTotalDias()
{
    // One is added because both dates belong to the period: the same day twice gives 1.
    m_lblTotDias->setText(QStringLiteral("Total: ") + QString::number(m_dtp[1]->date().daysTo(m_dtp[2]->date()) + 1)
                          + QStringLiteral(" dias"));
}

// Stores the mode, shows its criteria page and runs the search through the method that first reads
// that mode's combos again, so criteria left from an earlier choice are refreshed.
void MarcoMultiOrden::eligeModo(int modo)
{
    m_modo = short(modo);
    m_fraModoBusca->setCurrentIndex(modo - 1);
    if (modo == 1)
        eligeTermino();
    else if (modo == 2)
        eligeDato();
    else
        Busca();
}

// Stores the province code and refills the municipalities, but does not search; a caller that
// wants results must follow with eligeTermino.
void MarcoMultiOrden::eligeProvincia()
{
    if (m_cmbProvincias->currentIndex() < 0)
        return;
    // Padded to two digits: 4 becomes "04".
    m_codProvincia = RellenaCeros(short(m_cmbProvincias->currentData().toInt()), 2);
    const QSignalBlocker b(m_cmbTerminos);
    m_cmbTerminos->clear();
    try {
        LlenaComboTerminosParc(*BD, ListaDe(m_cmbTerminos), m_codProvincia, -1, QStringLiteral("SIEMPRE"), false, -1);
    } catch (const ErrorBD &) {
        AnotaFallo();
    }
    if (m_cmbTerminos->count() > 0)
        m_cmbTerminos->setCurrentIndex(0);
}

void MarcoMultiOrden::eligeTermino()
{
    if (m_cmbTerminos->count() == 0 || m_cmbTerminos->currentIndex() < 0)
        return;
    const int dato = m_cmbTerminos->currentData().toInt();
    // Adding 1000 and keeping three digits pads with zeros: 7 gives 1007 and then "007". A
    // negative datum stands for no particular code and leaves the text empty.
    m_codTermino = dato < 0 ? QString() : QString::number(dato + 1000).right(3);
    Busca();
}

void MarcoMultiOrden::eligeDato()
{
    // During loading the combo may still be incomplete, so nothing is read from it.
    if (m_cargando || m_cmbDatParc->currentIndex() < 0)
        return;
    // The combo entry carries a number, which ColumnaDato turns into the column used both for the
    // list of values and in the search.
    m_columna = ColumnaDato(m_cmbDatParc->currentData().toInt());
    {
        const QSignalBlocker b(m_cmbValorDParc);
        m_cmbValorDParc->clear();
        LlenaComboValoresDatoParc(*BD, ListaDe(m_cmbValorDParc), m_columna, QString(), QString(), -1);
    }
    // With no value to look for, the rows of the previous search are removed instead of being left
    // under the new criterion.
    if (m_cmbValorDParc->count() == 0) {
        vacia();
        return;
    }
    m_cmbValorDParc->setCurrentIndex(0);
    eligeValor();
}

void MarcoMultiOrden::eligeValor()
{
    if (m_cmbValorDParc->count() == 0) {
        vacia();
        return;
    }
    m_valor = m_cmbValorDParc->currentText();
    Busca();
}

// Repeats the search of the current mode after a change of campaign or cycle. In mode 2 this goes
// through eligeDato, which refills the values and returns to the first, so the value picked before
// is not kept.
void MarcoMultiOrden::buscaModo()
{
    if (m_modo == 1)
        eligeTermino();
    else if (m_modo == 2)
        eligeDato();
    else
        Busca();
}

// Rows and m_filas are emptied together, because a row's position is its index in the vector.
void MarcoMultiOrden::vacia()
{
    m_lvwParcelas->clear();
    m_filas.clear();
}

void MarcoMultiOrden::Busca()
{
    // Covers the calls made while Carga fills the combos and those made before the owner has set
    // BD.
    if (m_cargando || !BD)
        return;
    CriteriosOrdenes c;
    c.Anio = m_anio;
    c.DiaJesIni = DiaJesDe(m_dtp[1]->date());
    c.DiaJesFin = DiaJesDe(m_dtp[2]->date());
    // The criteria of the other modes are copied too and may hold old choices; Modo goes with them
    // to tell which search is wanted.
    c.Modo = m_modo;
    c.CodProvincia = m_codProvincia;
    c.CodTermino = m_codTermino;
    c.Columna = m_columna;
    c.Valor = m_valor;
    // -1 is sent when the crop is not "Horticolas". Otherwise it is the selected cycle, 1 to 3, or
    // 0 when none is selected, since an empty datum converts to 0.
    c.Ciclo = m_horticolas ? short(qMax(0, m_cmbCiclo->currentData().toInt())) : short(-1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Emptied before the query, so that if it fails or the dates give no valid day, the list ends
    // up empty with a count of 0 and not with the former results.
    vacia();
    if (c.DiaJesIni > 0 && c.DiaJesFin > 0) {
        try {
            m_filas = BuscaOrdenes(*BD, c);
        } catch (const ErrorBD &) {
            AnotaFallo();
        }
    }
    // ModoPagina is tested before being called, since the owner may not have set it. The
    // application date is shown in page mode 3 alone; otherwise the cell stays blank although
    // m_filas keeps the date.
    const bool realizado = ModoPagina && ModoPagina() == 3;
    for (size_t i = 0; i < m_filas.size(); ++i) {
        const OrdenEncontrada &o = m_filas[i];
        // Items are appended in the order of m_filas. Sorting the widget or inserting rows
        // elsewhere would make Seleccionada and Marcadas return the wrong orders.
        auto *item = new QTreeWidgetItem(m_lvwParcelas, {o.ProvTerm, o.CodigoPT, o.Nombre, o.FechaOrden, o.NoOrden,
                                                         realizado ? o.FechaAplic : QString(), o.Explotacion,
                                                         o.Tecnico, QString::number(o.DiaJul),
                                                         QString::number(o.Anio)});
        item->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(i + 1));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is what makes the check box appear; after a new search no earlier marks
        // remain.
        item->setCheckState(0, Qt::Unchecked);
    }
    m_lblNumParc->setText(QString::number(m_filas.size()) + QStringLiteral(" Ordenes/Aplicaciones encontradas"));
    QApplication::restoreOverrideCursor();
    m_lvwParcelas->setFocus();
}

// Copies the order of the current row, which need not be a marked one. Without a current row the
// index is -1, so the result is false and Orden is left as it was.
bool MarcoMultiOrden::Seleccionada(OrdenEncontrada &Orden) const
{
    const int i = m_lvwParcelas->indexOfTopLevelItem(m_lvwParcelas->currentItem());
    if (i < 0 || size_t(i) >= m_filas.size())
        return false;
    Orden = m_filas[size_t(i)];
    return true;
}

// Returns copies in list order, so they stay valid if a later search replaces m_filas. The vector
// is empty when nothing is marked.
std::vector<OrdenEncontrada> MarcoMultiOrden::Marcadas() const
{
    std::vector<OrdenEncontrada> r;
    for (int i = 0; i < m_lvwParcelas->topLevelItemCount() && size_t(i) < m_filas.size(); ++i)
        if (m_lvwParcelas->topLevelItem(i)->checkState(0) == Qt::Checked)
            r.push_back(m_filas[size_t(i)]);
    return r;
}
