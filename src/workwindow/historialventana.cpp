/*
 * Fills, sorts and reads the history list of a parcel and campaign, in a tree widget the window
 * supplies. The row key stored under Qt::UserRole in column 0 ties the parts together: Refresca
 * finds the selected row again by it, and TabDeClave and TipoDeClave cut the tab and record type
 * out of it. OrdenaPorDia and ColumnClick share the sort state in m_columnaOrden.
 */
#include "historialventana.h"

#include "core/apariencia_ventanas.h"
#include "core/cultivoactual.h"
#include "core/listados_ventanas.h"
#include "model/historialparcela_ventanas.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

HistorialVentana::HistorialVentana(BDatos &bd, QTreeWidget *lista) : m_bd(bd), m_lista(lista) {}

void HistorialVentana::PreparaColumnas()
{
    m_lista->setColumnCount(5);
    m_lista->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("NoDia"), QStringLiteral("Operación"),
                              QStringLiteral("Detalles"), QStringLiteral("Otros detalles")});
    m_lista->setRootIsDecorated(false);
    m_lista->setUniformRowHeights(true);
    m_lista->setAllColumnsShowFocus(true);
    m_lista->setColumnWidth(0, 70);
    m_lista->setColumnHidden(1, true);
    m_lista->setColumnWidth(2, 260);
    m_lista->setColumnWidth(3, 420);
    m_lista->header()->setSectionsClickable(true);
    m_lista->header()->setSortIndicatorShown(true);
}

void HistorialVentana::Refresca(const QString &codigoPT, short anio)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read before the refill, which replaces the rows and the selection with them.
    const QString clave = ClaveSeleccionada();
    try {
        LlenaHistorialParcela(m_bd, m_lista, codigoPT, anio);
    } catch (const ErrorBD &e) {
        if (Globales::NoCultivoActual != Globales::CultivoMulticultivo)
            Mensajes::MsgBox(e.Description());
    }
    if (m_lista->topLevelItemCount() > 0) {
        // Signals stay blocked so that restoring the selection does not pass for a user's choice.
        // A remembered key that is gone leaves nothing selected.
        const QSignalBlocker b(m_lista);
        QTreeWidgetItem *elegido = nullptr;
        if (!clave.isEmpty()) {
            for (int i = 0; i < m_lista->topLevelItemCount() && !elegido; ++i)
                if (m_lista->topLevelItem(i)->data(0, Qt::UserRole).toString() == clave)
                    elegido = m_lista->topLevelItem(i);
        } else {
            elegido = m_lista->topLevelItem(0);
        }
        m_lista->clearSelection();
        if (elegido) {
            m_lista->setCurrentItem(elegido);
            elegido->setSelected(true);
        }
    }
    QApplication::restoreOverrideCursor();
}

QString HistorialVentana::ClaveSeleccionada() const
{
    const QList<QTreeWidgetItem *> sel = m_lista->selectedItems();
    if (sel.isEmpty())
        return QString();
    return sel.first()->data(0, Qt::UserRole).toString();
}

void HistorialVentana::OrdenaPorDia()
{
    // A list filled with sorting on stands in its indicator's order: when
    // that is the day column ascending, sorting again changes nothing.
    const QHeaderView *cabecera = m_lista->header();
    if (m_lista->isSortingEnabled() && cabecera->isSortIndicatorShown() && cabecera->sortIndicatorSection() == 1
        && cabecera->sortIndicatorOrder() == Qt::AscendingOrder) {
        // The sort call is skipped here, so its state is set by hand for the next header click.
        m_columnaOrden = 1;
        if (QTreeWidgetItem *actual = m_lista->currentItem())
            m_lista->scrollToItem(actual);
        return;
    }
    // Set descending first, the column-click sort then turns it ascending.
    m_columnaOrden = -1;
    OrdenaListView(m_lista, 2, m_columnaOrden);
}

void HistorialVentana::ColumnClick(int columna)
{
    // Dates shown as dd/mm/yy would sort as text, 02/01/24 before 15/12/23. OrdenaListView counts
    // columns from 1, so a click on column 0 becomes 1 and is passed as 2.
    if (columna == 0)
        columna = 1;
    OrdenaListView(m_lista, columna + 1, m_columnaOrden);
}

int HistorialVentana::TabDeClave(const QString &clave)
{
    // A key starting "X4" gives 4; a short key or a non-digit gives 0.
    return clave.mid(1, 1).toInt();
}

QString HistorialVentana::TipoDeClave(const QString &clave)
{
    return clave.mid(2, 7).remove(u' ');
}

void ExportaListaExplotacionOHistorial(QWidget *ventana, QTreeWidget *explot, QTreeWidget *historial)
{
    // The farm list may be null; the history list must exist.
    if (explot && explot->isVisibleTo(ventana) && explot->topLevelItemCount() > 0) {
        ListViewAExcel(explot);
        return;
    }
    if (historial->topLevelItemCount() == 0) {
        Mensajes::MsgBox(QStringLiteral("No hay resultados que exportar"), Mensajes::vbExclamation);
        return;
    }
    ListViewAExcel(historial);
}
