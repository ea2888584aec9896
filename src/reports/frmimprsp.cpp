/*
 * Lists, for one campaign, the SUELTA records with a DATO10 on the parcels of one entity, and
 * prints them under a title that names the entity. Mostrar fills the combo with the entities of
 * the campaign, picks the requested one and loads its rows; later choices in the combo go through
 * the same eligeEntidad. m_anio and m_entidad are the query parameters, so they must be set before
 * the lists are filled, and BD before Mostrar. Database failures are logged and leave what was
 * read so far.
 */
#include "frmimprsp.h"

#include "core/apariencia_ventanas.h"
#include "core/diascampania.h"
#include "core/listados_ventanas.h"
#include "core/listas_ventanas.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/twips.h"
#include "reports/frmimpdparcelas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

frmImprSp::frmImprSp(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Informes"));
    auto *raiz = new QVBoxLayout(this);
    auto *cab = new QGridLayout;
    cab->addWidget(m_lblCriterio = new QLabel(QStringLiteral("Criterio")), 0, 1);
    cab->addWidget(m_lblTitulo = new QLabel, 1, 0);
    cab->addWidget(m_cmbCriterio = new QComboBox, 1, 1);
    m_cmbCriterio->setObjectName(QStringLiteral("cmbCrterio"));
    m_cmbCriterio->setMinimumWidth(PixelesDeTwips(4560));
    m_lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    cab->setColumnStretch(2, 1);
    raiz->addLayout(cab);
    raiz->addWidget(m_lista = frmImpDParcelas::ListaOrdenable(this, QStringLiteral("lvwParc"), m_ultimaColumna), 1);
    auto *pie = new QHBoxLayout;
    pie->addWidget(m_lblNoParcelas = new QLabel);
    m_lblNoParcelas->setObjectName(QStringLiteral("lblNoParcelas"));
    m_lblNoParcelas->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    pie->addStretch();
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("cmdImprimir"));
    auto *salir = new QPushButton(QStringLiteral("Salir"));
    pie->addWidget(imprimir);
    pie->addWidget(salir);
    raiz->addLayout(pie);
    // activated answers to the user's choice alone, so filling the combo in llenaEntidades does
    // not run the query for its entries.
    connect(m_cmbCriterio, &QComboBox::activated, this, [this] { eligeEntidad(); });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        // The title label ends in a colon and a space, so the entity's name completes it. With no
        // rows the click does nothing.
        if (m_lista->topLevelItemCount() > 0)
            ImprimeListViewConDialogo(this, m_lista, {.Titulo = m_lblTitulo->text() + m_cmbCriterio->currentText()});
    });
    connect(salir, &QPushButton::clicked, this, [this] { reject(); });
    resize(PixelesDeTwips(11880), PixelesDeTwips(8595));
}

frmImprSp::~frmImprSp() = default;

// A mode other than BajaLuchaBio gets a list of two columns with no rows, as neither the combo nor
// the query is run for it.
void frmImprSp::Mostrar(const QString &Modo, const QString &Entidad, short AnioC)
{
    m_entidad = Entidad;
    m_anio = AnioC;
    m_ultimaColumna = 0;
    m_lblTitulo->setText(QStringLiteral("  Campaña: ") + EtiquetaCampania(QString::number(AnioC))
                         + QStringLiteral("   Baja en Lucha biológica para las parcelas de la entidad: "));
    // Titles and widths (in twips) grow together, two at first and seven with the withdrawal
    // columns; the width loop relies on equal lengths.
    QStringList titulos{QStringLiteral("Código"), QStringLiteral("Identificación")};
    QList<int> anchos{2100, 2400};
    if (Modo == QLatin1String("BajaLuchaBio")) {
        titulos << QStringLiteral("Ciclo") << QStringLiteral("Municipio") << QStringLiteral("Fecha baja")
                << QStringLiteral("Baja") << QStringLiteral("Motivos baja");
        anchos << 600 << 2280 << 1500 << 3000 << 3000;
    }
    m_lista->setColumnCount(int(titulos.size()));
    m_lista->setHeaderLabels(titulos);
    for (int c = 0; c < anchos.size(); ++c)
        m_lista->setColumnWidth(c, PixelesDeTwips(anchos[c]));
    if (Modo == QLatin1String("BajaLuchaBio")) {
        llenaEntidades();
        SeleccionaEnLista(true, m_cmbCriterio, m_entidad, 0);
        // A selection made by code sends no activated signal, so the first load has to be called
        // by hand, once the combo is filled and set.
        eligeEntidad();
        m_lblCriterio->setText(QStringLiteral("Nombre Entidad"));
    }
    exec();
}

// DISTINCT gives an entity one entry however many parcels it has in the campaign.
void frmImprSp::llenaEntidades()
{
    m_cmbCriterio->clear();
    try {
        // A Null entity is no entity: it neither lists nor ends the list.
        Recordset rs = BD->AbreStatic(QStringLiteral("SELECT DISTINCT DATO11 FROM D_PARCELAS WHERE ANIO = ? AND "
                                                     "DATO11 IS NOT NULL"),
                                      {int(m_anio)});
        for (; !rs.Eof(); rs.MoveNext())
            m_cmbCriterio->addItem(rs.Text(QStringLiteral("DATO11")));
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void frmImprSp::eligeEntidad()
{
    // An empty combo has index -1; the list and the count are then left as they were.
    if (m_cmbCriterio->currentIndex() < 0)
        return;
    m_entidad = m_cmbCriterio->currentText();
    llenaBajas();
    // Reads the rows just loaded, so it must come after llenaBajas.
    m_lblNoParcelas->setText(QStringLiteral("Parcelas encontradas: ") + QString::number(m_lista->topLevelItemCount()));
}

// Joins parcel and operation on code and campaign, so an entity that had the parcel in another
// year does not match. Both tables have a DATO11: the parcel's is the entity and filters, the
// operation's is shown. The result carries just the latter, so the bare name reads the right one.
// Grouping by the five chosen columns folds exact repeats into one row.
void frmImprSp::llenaBajas()
{
    m_lista->clear();
    try {
        // The entity of the campaign's own parcel row: one row per withdrawal.
        Recordset rs = BD->AbreStatic(
            QStringLiteral("SELECT D_PARCELAS.CODIGOPT, D_PARCELAS.DATO1, D_OPC.DATO10, D_OPC.DATO11, D_OPC.DATO12 "
                           "FROM D_PARCELAS INNER JOIN D_OPC ON (D_PARCELAS.CODIGOPT = D_OPC.CODIGOPT) AND "
                           "(D_PARCELAS.ANIO = D_OPC.CAMPAÑA) WHERE D_OPC.TIPOMUESTREO = 'SUELTA' AND "
                           "D_OPC.CAMPAÑA = ? AND D_OPC.DATO10 IS NOT NULL AND D_PARCELAS.DATO11 = ? "
                           "GROUP BY D_PARCELAS.CODIGOPT, D_PARCELAS.DATO1, D_OPC.DATO10, D_OPC.DATO11, D_OPC.DATO12"),
            {int(m_anio), m_entidad});
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codigo = rs.Text(QStringLiteral("CODIGOPT"));
            // The parcel code is cut by position: characters 0 and 1 are the province, 3 to 5 the
            // municipality, and index 22 the cycle. A code starting "04x013" looks up province
            // "04" and municipality "013"; one shorter than 23 characters shows a blank cycle.
            auto *it = new QTreeWidgetItem(
                m_lista,
                {codigo, rs.Text(QStringLiteral("DATO1")), codigo.size() >= 23 ? codigo.mid(22, 1) : QString(),
                 NombreTermino(codigo.left(2), codigo.mid(3, 3)),
                 rs.Text(QStringLiteral("DATO10")), rs.Text(QStringLiteral("DATO11")),
                 rs.Text(QStringLiteral("DATO12"))});
            // A running number serves as key, since a parcel with several withdrawals repeats its
            // code.
            it->setData(0, Qt::UserRole, QStringLiteral("k") + QString::number(++n));
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
}
