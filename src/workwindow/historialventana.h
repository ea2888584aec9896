#pragma once

#include <QString>

class BDatos;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The history list of the current parcel-campaign under the sheets: its
// columns, its refresh keeping the selected row, its sort, and what a row
// tells the window (the tab that shows the record and its type).
class HistorialVentana
{
public:
    HistorialVentana(BDatos &bd, QTreeWidget *lista);

    // Sets the five columns ("Fecha", "NoDia" hidden, "Operación",
    // "Detalles", "Otros detalles").
    void PreparaColumnas();

    // Refills for the parcel key and campaign year, reselecting the row
    // that was selected (or the first row when none was). A failure to read
    // the rows is shown (except in crop 18) and leaves the list empty.
    void Refresca(const QString &codigoPT, short anio);
    // The key of the selected row; "" when none.
    QString ClaveSeleccionada() const;
    // After a load: ascending by the hidden "NoDia" column.
    void OrdenaPorDia();
    // A click on a column header (0-based); "Fecha" sorts by "NoDia".
    void ColumnClick(int columna);

    // The tab index (1 to 6) and the type code a row's key names.
    static int TabDeClave(const QString &clave);
    static QString TipoDeClave(const QString &clave);

private:
    BDatos &m_bd;
    QTreeWidget *m_lista;
    short m_columnaOrden = -1;
};

// cmdLista2Excel: the farm's parcel list when it is shown and has rows, else
// the history, to a new workbook; "No hay resultados que exportar" when both
// are empty.
void ExportaListaExplotacionOHistorial(QWidget *ventana, QTreeWidget *explot, QTreeWidget *historial);
