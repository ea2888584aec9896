#pragma once

#include "ficheroclima.h"

#include <QDialog>
#include <QList>
#include <QString>

class BDatos;
class QComboBox;
class QPushButton;
class QTreeWidget;

// The climate text file export: the station-years that hold days, of one
// province or all, ticked and written one file each into a folder.
class frmClimaEI2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmClimaEI2(QWidget *padre = nullptr);

    // The caller's parcel database (the climate tables of the mode for it).
    BDatos *BD = nullptr;

    // Modal. The window does not open without datum types in X_CLIMA, and
    // closes when the list has no station-year.
    void Mostrar();

    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QTreeWidget *lvwEstaciones() const { return m_lista; }
    QPushButton *cmdSelEstac(int i) const { return i == 1 ? m_marcar : m_desmarcar; }
    QPushButton *cmdExportar() const { return m_exportar; }
    QPushButton *cmdSalir() const { return m_salir; }

private:
    // False when there is no station-year (the window is to close).
    bool llenaLista();
    void marca(bool marcar);
    void exporta();

    QComboBox *m_cmbProvincias = nullptr;
    QTreeWidget *m_lista = nullptr;
    QPushButton *m_marcar = nullptr;
    QPushButton *m_desmarcar = nullptr;
    QPushButton *m_exportar = nullptr;
    QPushButton *m_salir = nullptr;
    QPushButton *m_dummy = nullptr;
    QList<TipoDatoClima> m_tipos;
};
