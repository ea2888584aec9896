#pragma once

#include "vistasopc.h"

#include <QMetaType>
#include <QWidget>

class BDatos;
class QPushButton;
class QTableWidget;
struct ParcelaSeleccionada;

// The grid panel of the operations sheet (MSFOpc): every record of one
// operation type of the parcel-campaign, one row per record under the
// headings of its data. A double click on a row asks the sheet to open that
// record. Its "Mostrar-Ocultar Lista" button (cmdPanelOpc) is a child of the
// same parent, placed by the sheet.
class frmRejillaOPC : public QWidget
{
    Q_OBJECT
public:
    explicit frmRejillaOPC(QWidget *parent = nullptr);

    // Fills the grid with the records of type Tipo (LlenaPanelOPC and the
    // headings); an error leaves it empty under the headings read.
    void Llena(BDatos &BD, const ParcelaSeleccionada &Parcela, const QString &Tipo);
    // The grid as shown, for the print command: headings, then rows of
    // column 0 (date) to the last.
    const PanelOPC &Panel() const { return m_panel; }

    // cmdPanelOpc: widens the grid over the type options or narrows it;
    // the widget's height stays.
    void CambiaAncho();
    int AnchoTwips() const { return m_anchoTwips; }

    QTableWidget *MSFOpc() const { return m_tabla; }
    QPushButton *cmdPanelOpc() const { return m_cmdPanel; }

protected:
    void resizeEvent(QResizeEvent *evento) override;

signals:
    // A record row was double-clicked (its index in Panel().Filas).
    void AbreRegistro(const ClaveRegistro &clave, int fila);

private:
    void dobleClic(int fila);

    QTableWidget *m_tabla = nullptr;
    QPushButton *m_cmdPanel = nullptr;
    PanelOPC m_panel;
    int m_anchoTwips = AnchoPanelEstrecho;
};

Q_DECLARE_METATYPE(ClaveRegistro)
