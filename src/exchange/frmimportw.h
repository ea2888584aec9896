#pragma once

#include "exchange/importacion.h"
#include "exchange/origenimportacion.h"

#include <QDialog>
#include <QList>

class BDatos;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// The import window: chooses another parcel database of the crop, lists its
// parcel-campaigns for marking and imports the marked ones, and the ticked
// tables, into the open database.
class frmImportW : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportW(QWidget *parent = nullptr);
    ~frmImportW() override;

    // The open parcel database, the target; set before Mostrar.
    BDatos *BD = nullptr;

    // Shows the window modally; 1 when the last source chosen was accepted
    // and listed (whether or not it was imported), else 0.
    short Mostrar();

    QLabel *lblFichero() const { return m_lblFichero; }
    QToolButton *cmdFichero() const { return m_cmdFichero; }
    QListWidget *lstParcelas() const { return m_lstParcelas; }
    QPushButton *cmdSelParc(int i) const { return m_cmdSelParc[i]; }
    QPushButton *cmdSelParcCiclo(int i) const { return m_cmdSelParcCiclo[i - 1]; }
    QGroupBox *fraCiclos() const { return m_fraCiclos; }
    QRadioButton *optMachaca(int i) const { return m_optMachaca[i - 1]; }
    QLabel *lblInfoMI() const { return m_lblInfoMI; }
    QCheckBox *chkAgendayExpl() const { return m_chkAgendayExpl; }
    QCheckBox *chkCE() const { return m_chkCE; }
    QCheckBox *chkListasyMA() const { return m_chkListasyMA; }
    QCheckBox *chkClima() const { return m_chkClima; }
    QPushButton *cmdTerminar() const { return m_cmdTerminar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }
    QPushButton *cmdAyuda() const { return m_cmdAyuda; }

protected:
    void done(int r) override;

private:
    void construye();
    void opcion(int k);
    void eligeFichero();
    bool aceptaOrigen(const QString &ruta);
    void llenaLista();
    void marcaTodas(bool marca);
    void marcaCiclo(int ciclo);
    void importa();

    short m_resultado = 0;
    int m_opcion = 2;
    OrigenImportacion m_origen;
    QList<ParcelaImportable> m_parcelas;

    QLabel *m_lblFichero = nullptr;
    QToolButton *m_cmdFichero = nullptr;
    QListWidget *m_lstParcelas = nullptr;
    QPushButton *m_cmdSelParc[2] = {};
    QGroupBox *m_fraParcelas = nullptr;
    QGroupBox *m_fraCiclos = nullptr;
    QPushButton *m_cmdSelParcCiclo[3] = {};
    QRadioButton *m_optMachaca[2] = {};
    QLabel *m_lblInfoMI = nullptr;
    QCheckBox *m_chkAgendayExpl = nullptr, *m_chkCE = nullptr, *m_chkListasyMA = nullptr, *m_chkClima = nullptr;
    QPushButton *m_cmdTerminar = nullptr, *m_cmdCancelar = nullptr, *m_cmdAyuda = nullptr, *m_cmdDummy = nullptr;
};
