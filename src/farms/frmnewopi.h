#pragma once

#include "model/clenteagenda.h"

#include <QDialog>
#include <QString>

#include <array>

class BDatos;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "Nuevo Operador de Producción Integrada": creates an operator of
// integrated production (a grower group in the dehesa crop) or edits its
// main data and code. A changed code reaches its campaigns, notebooks and
// parcels in the same save.
class frmNewOPI : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewOPI(QWidget *parent = nullptr);

    // The parcel database written; the caller's, never closed here.
    BDatos *BD = nullptr;

    // Modo 1 new, 2 edit the operator of code OldCodOPI and name NomOPI.
    // The operator code saved; "" when nothing was saved.
    QString Mostrar(int Modo, const QString &OldCodOPI, const QString &NomOPI);

    // Controls, for the program's tests (index 1 or 2).
    QRadioButton *optPersona(int i) const { return m_optPersona[size_t(i)]; }
    QLineEdit *txtCIFNIF() const { return m_txtCIFNIF; }
    QLineEdit *txtLetra() const { return m_txtLetra; }
    QLineEdit *txtNombre() const { return m_txtNombre; }
    QLineEdit *txtApell(int i) const { return m_txtApell[size_t(i)]; }
    QComboBox *cmbProvincias() const { return m_cmbProvincias; }
    QLabel *lblCA() const { return m_lblCA; }
    QLineEdit *txtCod(int i) const { return m_txtCod[size_t(i)]; }
    QWidget *fraApell() const { return m_fraApell; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void reject() override;

private:
    void construye();
    void eligeProvincia();
    void eligePersona(int i);
    bool personaElegida() const;
    void aceptar();
    bool fisica() const;

    QGroupBox *m_fraCodigo = nullptr;
    std::array<QRadioButton *, 3> m_optPersona{};
    QHBoxLayout *m_filaCif = nullptr;
    QLabel *m_label7 = nullptr, *m_label11 = nullptr, *m_label1 = nullptr, *m_label3 = nullptr, *m_label4 = nullptr;
    QLineEdit *m_txtCIFNIF = nullptr;
    QLineEdit *m_txtLetra = nullptr;
    QLineEdit *m_txtNombre = nullptr;
    QWidget *m_fraApell = nullptr;
    std::array<QLineEdit *, 3> m_txtApell{};
    QComboBox *m_cmbProvincias = nullptr;
    QLabel *m_lblCA = nullptr;
    std::array<QLineEdit *, 3> m_txtCod{};
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QPushButton *m_cmdAyuda = nullptr;

    int m_modo = 1;
    QString m_oldCod;
    QString m_resultado;
    QString m_clave;
    clEnteAgenda m_ente;
};
