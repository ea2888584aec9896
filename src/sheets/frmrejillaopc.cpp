/*
 * Shows the operation records of one type in a read-only table and reports a double click with the
 * record's key. Llena reads them into m_panel and copies them to the table in the same order, so a
 * table row number is also an index into m_panel.Filas. Sorting the table would break that link.
 */
#include "frmrejillaopc.h"

#include "core/apariencia_ventanas.h"
#include "platform/twips.h"
#include "workwindow/hojadatos.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTableWidget>

namespace {

constexpr int AltoPanel = 6345;
constexpr int LadoBoton = 315;


} // namespace

frmRejillaOPC::frmRejillaOPC(QWidget *parent)
    : QWidget(parent)
{
    // As a child of the grid the button would be clipped to its rectangle; that happens only when
    // there is no parent.
    m_cmdPanel = new QPushButton(parent ? parent : this);
    m_cmdPanel->setToolTip(QStringLiteral("Mostrar-Ocultar Lista"));
    m_cmdPanel->setIcon(IconoEstandar(style(), QStyle::SP_ArrowRight));
    m_cmdPanel->resize(PixelesDeTwips(LadoBoton), PixelesDeTwips(LadoBoton));

    m_tabla = new QTableWidget(this);
    m_tabla->setToolTip(QStringLiteral("Doble clic para acceder a la ficha"));
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->verticalHeader()->hide();
    m_tabla->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tabla->verticalHeader()->setDefaultSectionSize(PixelesDeTwips(270));

    connect(m_cmdPanel, &QPushButton::clicked, this, &frmRejillaOPC::CambiaAncho);
    connect(m_tabla, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { dobleClic(fila); });
    resize(PixelesDeTwips(m_anchoTwips), PixelesDeTwips(AltoPanel));
    // The resize event of a hidden widget waits until it is shown, so the table is sized here
    // directly.
    m_tabla->setGeometry(rect());
}

void frmRejillaOPC::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    m_tabla->setGeometry(rect());
}

void frmRejillaOPC::Llena(BDatos &BD, const ParcelaSeleccionada &Parcela, const QString &Tipo)
{
    try {
        m_panel = LeePanelOPC(BD, Parcela, Tipo);
    } catch (const std::exception &) {
        // A failed reading leaves m_panel unassigned, and its former rows would pass for records
        // of Tipo.
        m_panel.Filas.clear();
    }
    m_tabla->clear();
    m_tabla->setColumnCount(m_panel.Columnas());
    m_tabla->setRowCount(int(m_panel.Filas.size()));
    m_tabla->setHorizontalHeaderLabels(m_panel.Titulos);
    for (int r = 0; r < int(m_panel.Filas.size()); ++r) {
        const QStringList &celdas = m_panel.Filas[size_t(r)].Celdas;
        for (int c = 0; c < celdas.size(); ++c)
            m_tabla->setItem(r, c, new QTableWidgetItem(celdas[c]));
    }
    // With fewer than two columns there is no column 1 to hide.
    if (m_panel.Columnas() > 1) {
        m_tabla->setColumnWidth(0, PixelesDeTwips(AnchoColumnaFecha));
        m_tabla->setColumnHidden(1, true);
        for (int c = 2; c < m_panel.Columnas(); ++c) {
            m_tabla->resizeColumnToContents(c);
            // Keeps the width between 900 and 3000 twips: contents needing 400 get 900, and those
            // needing 5000 get 3000.
            m_tabla->setColumnWidth(c, qBound(PixelesDeTwips(900), m_tabla->columnWidth(c), PixelesDeTwips(3000)));
        }
    }
}

void frmRejillaOPC::CambiaAncho()
{
    m_anchoTwips = AnchoPanelTrasClick(m_anchoTwips);
    resize(PixelesDeTwips(m_anchoTwips), height());
    m_tabla->setGeometry(rect());
}

void frmRejillaOPC::dobleClic(int fila)
{
    // Guards the index into m_panel.Filas.
    if (fila < 0 || fila >= int(m_panel.Filas.size()))
        return;
    emit AbreRegistro(m_panel.Filas[size_t(fila)].Clave, fila);
}
