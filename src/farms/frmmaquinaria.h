#pragma once

#include "model/clmaquina.h"

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

// " Fichas de Maquinaria": the machinery register of the parcel database.
// Lists the machines of the group and, for the selected one, its revisions
// and the treatments of a campaign that used it; adds, modifies and deletes
// machines and revisions through the machine card (frmMaquinariaNew) and
// exports each list.
class frmMaquinaria : public QDialog
{
    Q_OBJECT
public:
    explicit frmMaquinaria(QWidget *parent = nullptr);

    // The parcel database shown; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Shows the register on the machine of key MaquinaK ("" the first) with
    // the uses of campaign AnioC. 500 once "Modificar Máquina" was
    // accepted, else 0.
    short Mostrar(const QString &MaquinaK, short AnioC);

    // Opens the register on BD over the active window.
    static short Abre(BDatos &BD, const QString &MaquinaK, short AnioC);

    // Controls, for the program's tests.
    QTreeWidget *lvwMaquinas() const { return m_lvwMaquinas; }
    QTreeWidget *lvwRevision() const { return m_lvwRevision; }
    QTreeWidget *lvwUsos() const { return m_lvwUsos; }
    QComboBox *cmbAnios() const { return m_cmbAnios; }
    QComboBox *icmbGrupoMaq() const { return m_icmbGrupoMaq; }
    QTabBar *tbs1() const { return m_tbs1; }
    QFrame *fraMaquina(int i) const { return m_fraMaquina[size_t(i)]; }
    QPushButton *cmdNewMaquina() const { return m_cmdNewMaquina; }
    QPushButton *cmdEditMaquina() const { return m_cmdEditMaquina; }
    QPushButton *cmdDelMaquina() const { return m_cmdDelMaquina; }
    QPushButton *cmdRevision(int i) const { return m_cmdRevision[size_t(i)]; }
    QPushButton *cmdExpExc(int i) const { return m_cmdExpExc[size_t(i)]; }
    QPushButton *cmdCerrar() const { return m_cmdCerrar; }
    // The machine shown.
    const clMaquina &MaquinaActual() const { return m_maquina; }

private:
    void construye();
    void llenaMaquinas();
    void seleccionaMaquina(const QString &clave);
    void muestraMaquina();
    void llenaRevisiones();
    void cambiaCampania();
    void llenaUsos();
    void cambiaPestana(int indice);
    void nuevaMaquina();
    void modificaMaquina();
    void eliminaMaquina();
    void revision(int indice);
    void exporta(int indice);
    bool pideClave();
    void foco();

    QComboBox *m_icmbGrupoMaq = nullptr;
    QPushButton *m_cmdNewMaquina = nullptr;
    QPushButton *m_cmdEditMaquina = nullptr;
    QPushButton *m_cmdDelMaquina = nullptr;
    std::array<QPushButton *, 3> m_cmdExpExc{};
    std::array<QPushButton *, 4> m_cmdRevision{};
    QTreeWidget *m_lvwMaquinas = nullptr;
    QTabBar *m_tbs1 = nullptr;
    QStackedWidget *m_paginas = nullptr;
    std::array<QFrame *, 3> m_fraMaquina{};
    QTreeWidget *m_lvwRevision = nullptr;
    QTreeWidget *m_lvwUsos = nullptr;
    QLabel *m_lblAnios = nullptr;
    QComboBox *m_cmbAnios = nullptr;
    QPushButton *m_cmdDummy = nullptr;
    QPushButton *m_cmdCerrar = nullptr;

    short m_resultado = 0;
    clMaquina m_maquina;
    int m_pestana = 1;
    short m_campania = 0;
    bool m_cargando = false;
};
