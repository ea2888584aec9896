// The phytosanitary tab of the periodic reports window: the treatment
// report of the marked parcels, its use lists and charts, and the weekly
// frequency index.

#include "frmresumen.h"

#include "core/archivos.h"
#include "core/listados.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/registroventanas.h"
#include "model/llenalistas.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace {

// Figures to the right; the column izquierda (a text) stays left.
void Alinea(QTreeWidgetItem *it, int desde, int izquierda = -1)
{
    // The loop is bounded by the item's own columns, so a row built from fewer texts than the list
    // has headers is only aligned as far as its texts go.
    for (int c = desde; c < it->columnCount(); ++c)
        if (c != izquierda)
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

// Builds the options box of the tab and connects it. The slots reach m_lvw[3] and both use lists,
// so these must exist before the user can click anything here; nothing is calculated while
// building.
void frmResumen::construyeFito()
{
    auto *fra = m_fraOpciones[2] = new QGroupBox(this);
    auto *g = new QGridLayout(fra);
    g->addWidget(new QLabel(QStringLiteral("Grupo:")), 0, 0);
    g->addWidget(m_cmbTipoProd = new QComboBox, 0, 1);
    const char *grupos[] = {"Plagas", "Enfermedades", "Otros", "Herbicidas"};
    // The number stored with each group, 1 to 4, is what tipoProd appends to the treatment type,
    // so the order of the names matters: Enfermedades gives TRATFP2.
    for (int i = 0; i < 4; ++i)
        m_cmbTipoProd->addItem(QString::fromUtf8(grupos[i]), i + 1);
    m_cmbTipoProd->setCurrentIndex(0);
    g->addWidget(new QLabel(QStringLiteral("Objeto (Plaga, enfermedad...):")), 0, 2);
    g->addWidget(m_cmbObjeto = new QComboBox, 0, 3);
    m_cmbObjeto->setMinimumWidth(220);
    g->addWidget(new QLabel(QStringLiteral("Agrupar valores < ó =")), 1, 0);
    g->addWidget(m_upd2 = new QSpinBox, 1, 1);
    m_upd2->setRange(0, 25);
    auto *calc = new QPushButton(QStringLiteral("Calcular"));
    calc->setObjectName(QStringLiteral("cmdCalcIF"));
    g->addWidget(calc, 1, 3, Qt::AlignLeft);
    const char *ver[] = {"Ver usos por M. Activas", "Ver usos por M.A. y Mezclas"};
    for (int i = 0; i < 2; ++i) {
        m_chkVerIFMA[i] = new QCheckBox(QString::fromUtf8(ver[i]));
        m_chkVerIFMA[i]->setObjectName(QStringLiteral("chkVerIFMA%1").arg(i + 1));
        g->addWidget(m_chkVerIFMA[i], i, 4);
        connect(m_chkVerIFMA[i], &QCheckBox::toggled, this, [this, i] { verUsos(i); });
    }
    const char *orden[] = {"Orden afabético", "Orden por %"};
    for (int i = 0; i < 2; ++i) {
        m_optOrden[i] = new QRadioButton(QString::fromUtf8(orden[i]));
        g->addWidget(m_optOrden[i], i, 5);
        // clicked comes only from the user. With toggled, one change of order would calculate
        // twice, once for each button, and the setChecked below would calculate during
        // construction.
        connect(m_optOrden[i], &QRadioButton::clicked, this, [this] {
            m_lvw[3]->setVisible(false);
            verUsos(-1);
            calcular();
        });
    }
    m_optOrden[1]->setChecked(true);
    auto *graf = new QPushButton(QStringLiteral("Gráfica"));
    graf->setObjectName(QStringLiteral("cmdGraf2"));
    graf->setEnabled(!Ventanas().GraficoTarta.Vacia());
    g->addWidget(graf, 0, 6);
    m_cmdIF2 = new QPushButton(QStringLiteral("IF2"));
    m_cmdIF2->setObjectName(QStringLiteral("cmdIF2"));
    m_cmdIF2->setVisible(false);
    g->addWidget(m_cmdIF2, 1, 6);
    g->addWidget(m_lblNoParcIncFit = new QLabel, 2, 0, 1, 4);
    g->setColumnStretch(7, 1);
    m_cmbObjeto->setObjectName(QStringLiteral("cmbObjeto"));
    m_cmbTipoProd->setObjectName(QStringLiteral("cmbTipoProd"));

    connect(m_cmbTipoProd, &QComboBox::activated, this, [this] { tipoProd(); });
    connect(calc, &QPushButton::clicked, this, [this] {
        m_lvw[3]->setVisible(false);
        verUsos(-1);
        calcular();
    });
    connect(graf, &QPushButton::clicked, this, [this] { graficaFito(); });
    connect(m_cmdIF2, &QPushButton::clicked, this, [this] { indiceFrecuencia(); });
}

// Sets the treatment type from the chosen group and refills the object combo, from the kept list
// when it still applies and from the database otherwise.
void frmResumen::tipoProd()
{
    if (m_cmbTipoProd->currentIndex() < 0 || !BDr)
        return;
    // A reversed period is not taken over: the days already in m_c stay as they were.
    if (m_dtp[1]->date() >= m_dtp[0]->date()) {
        m_c.DiaIni = DiaJesDe(m_dtp[0]->date());
        m_c.DiaFin = DiaJesDe(m_dtp[1]->date());
    }
    m_tipoTratamiento = QStringLiteral("TRATFP") + QString::number(m_cmbTipoProd->currentData().toInt());
    m_cmbObjeto->clear();
    // The key of the kept objects, for example TRATFP2|2021|3 for group 2, campaign 2021 and the
    // third marking. Whatever changes the list has to be part of it, or an outdated list would be
    // shown.
    const QString de = m_tipoTratamiento + QLatin1Char('|') + QString::number(m_c.Anio) + QLatin1Char('|')
        + QString::number(m_marcado);
    if (de == m_objetosDe) {
        m_cmbObjeto->addItems(m_objetos);
    } else {
        // The key is emptied before the read and set only once the list is copied, so a read that
        // throws halfway leaves no match and the next call reads again.
        m_objetosDe.clear();
        Tolera([&] {
            LlenaComboValoresDatoOPC(*BDr, QStringLiteral("Marcadas"), ListaDe(m_cmbObjeto), m_tipoTratamiento,
                                     QStringLiteral("DATO9"), m_c.CodProv, m_c.CodTerm, m_c.Anio, m_c.Modo, m_c.Campo,
                                     m_c.Valor, 0, 0);
            m_objetos.clear();
            for (int i = 0; i < m_cmbObjeto->count(); ++i)
                m_objetos << m_cmbObjeto->itemText(i);
            m_objetosDe = de;
        });
    }
    if (m_cmbObjeto->count() > 0)
        m_cmbObjeto->setCurrentIndex(0);
}

// Calculates the treatment report for the days in m_c and fills the three lists: the figures of
// each object, the uses by ingredient and the uses by mixture.
void frmResumen::calculaFito()
{
    if (m_numParcCriterio == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay ninguna parcela para los criterios seleccionados"),
                         Mensajes::vbInformation);
        return;
    }
    m_lvw[2]->clear();
    for (QTreeWidget *l : m_lvwMAplaga)
        l->clear();
    ParametrosFito p;
    p.Tipo = m_tipoTratamiento;
    // Entry 0 of the combo stands for every object, so the names start at 1: with four entries and
    // the first one chosen, entries 1, 2 and 3 are calculated.
    p.TodosObjetos = m_cmbObjeto->currentIndex() <= 0;
    if (p.TodosObjetos)
        for (int i = 1; i < m_cmbObjeto->count(); ++i)
            p.Objetos << m_cmbObjeto->itemText(i);
    else
        p.Objetos << m_cmbObjeto->currentText();
    p.DiaIni = m_c.DiaIni;
    p.DiaFin = m_c.DiaFin;
    p.NumParcelas = m_numParcCriterio;
    p.OrdenPorcentaje = m_optOrden[1]->isChecked();
    // Zero turns grouping off. With 5, the uses of 5 % or less are summed in the chart's remainder
    // slice, while the use lists still show each of them.
    p.Umbral = m_upd2->value();
    m_todosObjetos = p.TodosObjetos;
    ResultadoFito r;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        r = CalculaInformeFito(*BDr, p);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        // The wait cursor is a stack, so each path out pops it once, here before the message opens
        // so that the user doesn't answer it under a wait cursor.
        QApplication::restoreOverrideCursor();
        AnotaFallo();
        Mensajes::MsgBox(QStringLiteral("No se ha podido calcular el informe fitosanitario: ") + QString::fromUtf8(e.what()),
                         Mensajes::vbExclamation);
        return;
    }
    // Column 8 repeats the object's name ahead of the figures by application: it is Columnas[7],
    // moved one place by the name in column 0.
    for (const FilaFito &f : r.Filas)
        Alinea(new QTreeWidgetItem(m_lvw[2], QStringList{f.Objeto} + f.Columnas), 1, 8);
    // The objects' names whole.
    const int ancho = m_lvw[2]->columnWidth(0);
    m_lvw[2]->resizeColumnToContents(0);
    // The column only grows; a width that was already larger than the names need is kept.
    m_lvw[2]->setColumnWidth(0, std::max(ancho, m_lvw[2]->columnWidth(0)));
    for (int k = 0; k < 2; ++k)
        for (const UsoFito &u : k == 0 ? r.UsosMA : r.UsosMezcla)
            Alinea(new QTreeWidgetItem(m_lvwMAplaga[k], {u.Objeto, u.Nombre, u.Porcentaje}), 2);
    // Series are made for a single object only. After a report of every object the earlier ones
    // stay here, and m_todosObjetos keeps graficaFito from drawing them.
    if (!p.TodosObjetos) {
        m_serieMA = r.SerieMA;
        m_serieMezcla = r.SerieMezcla;
    }
}

// Ticking one box clears the other; -1 only shows the lists that follow.
void frmResumen::verUsos(int indice)
{
    if (indice >= 0 && m_chkVerIFMA[indice]->isChecked()) {
        // Without the blocker, clearing the other box would enter verUsos again through its
        // toggled signal.
        const QSignalBlocker b(m_chkVerIFMA[1 - indice]);
        m_chkVerIFMA[1 - indice]->setChecked(false);
    }
    for (int i = 0; i < 2; ++i)
        m_lvwMAplaga[i]->setVisible(m_chkVerIFMA[i]->isChecked());
    m_lvw[2]->setVisible(m_tab == 3 && !m_lvwMAplaga[0]->isVisible() && !m_lvwMAplaga[1]->isVisible());
}

void frmResumen::graficaFito()
{
    // The ticked use list decides which series is drawn: 0 for ingredients, 1 for mixtures, -1 for
    // neither.
    const int k = m_chkVerIFMA[0]->isChecked() ? 0 : m_chkVerIFMA[1]->isChecked() ? 1 : -1;
    if (k < 0 || m_todosObjetos) {
        Mensajes::MsgBox(QStringLiteral("Seleccionar una plaga u objeto, calcular y seleccionar una de las opciones "
                                        "(por M.Activas o Mezclas)"));
        return;
    }
    calcular();
    const QString titulo = (k == 0 ? QStringLiteral("Materia Activas para: ")
                                   : QStringLiteral("Materia Activas y mezclas para: "))
        + m_cmbObjeto->currentText();
    const SerieFito &serie = k == 0 ? m_serieMA : m_serieMezcla;
    Ventanas().GraficoTarta(*BDr, titulo, titulo, serie.Nombres, serie.Valores, -1);
}

// Fills the weekly table, then narrows the period to its last week for a report of every object,
// exports the table and puts the whole campaign back. The early returns come before the period is
// touched.
void frmResumen::indiceFrecuencia()
{
    setFocus();
    if (m_numParcMarcadas == 0 || m_numParcCriterio == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay ninguna parcela para los criterios seleccionados"),
                         Mensajes::vbInformation);
        return;
    }
    if (m_dtp[1]->date() < m_dtp[0]->date()) {
        Mensajes::MsgBox(QStringLiteral("La fecha final de periodo debe ser mayor o igual a la fecha inicial"),
                         Mensajes::vbInformation);
        return;
    }
    // The entry for every object is always skipped below, so a single entry means there is nothing
    // to count.
    if (m_cmbObjeto->count() <= 1) {
        Mensajes::MsgBox(QStringLiteral("No hay objetos"), Mensajes::vbExclamation);
        return;
    }
    QTreeWidget *l = m_lvw[3];
    l->clear();
    // The days of p stay unset because the weekly index takes its period as dates. NumParcelas is
    // its divisor, and the check above has ruled out zero.
    ParametrosFito p;
    p.Tipo = m_tipoTratamiento;
    p.NumParcelas = m_numParcCriterio;
    QStringList titulos{QStringLiteral("Fecha")};
    // Two columns for each object, the week's figure and its running sum, in the order in which
    // the cells come back; three objects give 1 + 2 * 3 = 7 columns.
    for (int i = 1; i < m_cmbObjeto->count(); ++i) {
        p.Objetos << m_cmbObjeto->itemText(i);
        titulos << p.Objetos.last() << QStringLiteral("Acum.") + p.Objetos.last();
    }
    l->setColumnCount(int(titulos.size()));
    l->setHeaderLabels(titulos);
    for (int c = 1; c < titulos.size(); ++c)
        l->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    QList<SemanaFito> semanas;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // For a period from the 1st to the 20th the rows start on the 1st, 8th and 15th. With the
        // box ticked each covers seven days, the last reaching the 21st if the maximum date
        // allows; otherwise all run to the 20th.
        semanas = IndiceFrecuenciaSemanal(*BDr, p, m_dtp[0]->date(), m_dtp[1]->date(), m_chkd7->isChecked(),
                                          m_dtp[1]->maximumDate());
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        AnotaFallo();
        Mensajes::MsgBox(QStringLiteral("No se ha podido calcular el índice de frecuencia: ") + QString::fromUtf8(e.what()),
                         Mensajes::vbExclamation);
        return;
    }
    for (const SemanaFito &s : semanas)
        Alinea(new QTreeWidgetItem(l, QStringList{s.Inicio.toString(QStringLiteral("dd/MM/yyyy"))} + s.Celdas), 1);
    for (int c = 0; c < titulos.size(); ++c)
        l->resizeColumnToContents(c);
    l->setVisible(true);
    // The report of every object over the last week stays in its list.
    if (!semanas.isEmpty()) {
        m_cmbObjeto->setCurrentIndex(0);
        // A week starts no later than the period's end, so the new first date cannot pass the last
        // one.
        m_dtp[0]->setDate(semanas.last().Inicio);
        if (m_chkd7->isChecked()) {
            // The same end as the table's last row used: six days after its start, cut at the
            // maximum date.
            const QDate f = semanas.last().Inicio.addDays(6);
            m_dtp[1]->setDate(std::min(f, m_dtp[1]->maximumDate()));
        }
        // calculaFito takes its days from m_c and not from the date fields, so the period has to
        // be read in between.
        if (leePeriodo())
            calculaFito();
    }
    const QString ruta = ListadoACsvEn(ListadoDe(l), RutaCsv());
    if (!ruta.isEmpty())
        AbreDocumento(ruta);
    // Comes last because the dates were narrowed to one week above.
    ponCampaniaCompleta();
}

void frmResumen::exportaIF()
{
    if (m_lvw[3]->topLevelItemCount() > 0)
        ListViewAExcel(m_lvw[3]);
}
