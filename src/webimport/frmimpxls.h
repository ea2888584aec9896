#pragma once

#include "plantillaotros.h"

#include <QDialog>
#include <QList>

class BDatos;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The import of the other-crops Excel template: a new empty template to
// fill in, the choice of a filled one, its three lists (agenda rows,
// enclosure rows, agricultural parcels) with their incidences, and the
// import for a year into this database or a new one.
class frmImpXLS : public QDialog
{
    Q_OBJECT
public:
    explicit frmImpXLS(QWidget *parent = nullptr);

    // The working window's parcel database, set before Mostrar; never
    // opened or closed here.
    BDatos *BD = nullptr;

    // Shows the window modally; returns when it has closed.
    void Mostrar();
    // A window on BD, as the registry opens it.
    static void Abre(BDatos &BD);

    const ModeloPlantillaOtros &Modelo() const { return m_modelo; }

    // Controls, for the program's tests. A list row holds its key in
    // Qt::UserRole and its mark ("", "k2", "k3") in Qt::UserRole + 1.
    QLineEdit *txtFichero() const { return m_txtFichero; }
    QToolButton *cmdAbreFichero() const { return m_cmdAbreFichero; }
    QToolButton *cmdNewExcel() const { return m_cmdNewExcel; }
    QToolButton *cmdAyuda2() const { return m_cmdAyuda2; }
    QTabWidget *tbsModos() const { return m_tabs; }
    QTreeWidget *lvwLista(int i) const { return m_listas.value(i - 1); }
    QLabel *lblIncidencia(int i) const { return m_incidencias.value(i - 1); }
    QTreeWidget *lvwRdP() const { return m_lvwRdP; }
    QLineEdit *txtCampania() const { return m_txtCampania; }
    QToolButton *cmdAnio(int i) const { return i == 0 ? m_cmdAnioMenos : m_cmdAnioMas; }
    QPushButton *cmdImportar() const { return m_cmdImportar; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QLabel *lblObserv() const { return m_lblObserv; }
    QMenu *mnuOptImportar() const { return m_mnuOptImportar; }
    int PaginaActual() const { return m_pagina; }

    // A click on a row of list i.
    void FilaElegida(int i, QTreeWidgetItem *fila);
    // mnuImportar(Index): 0 into BD, 1 into a new database.
    void Importa(int Index);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construye();
    void eligeFichero();
    void nuevaPlantilla();
    void cambiaPagina(int i);
    void pulsaAnio();
    void pasaAnio(int Index);
    void importar();
    void muestraListas();
    bool anioValido(short &anio) const;
    void importaEnEsta(short anio);
    void importaEnNueva(short anio);

    ModeloPlantillaOtros m_modelo;
    int m_pagina = 1;

    QLineEdit *m_txtFichero = nullptr;
    QToolButton *m_cmdAbreFichero = nullptr;
    QToolButton *m_cmdNewExcel = nullptr;
    QToolButton *m_cmdAyuda2 = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<QTreeWidget *> m_listas;
    QList<QLabel *> m_incidencias;
    QTreeWidget *m_lvwRdP = nullptr;
    QLineEdit *m_txtCampania = nullptr;
    QToolButton *m_cmdAnioMenos = nullptr;
    QToolButton *m_cmdAnioMas = nullptr;
    QPushButton *m_cmdImportar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdDummy = nullptr;
    QLabel *m_lblObserv = nullptr;
    QMenu *m_mnuOptImportar = nullptr;
};
