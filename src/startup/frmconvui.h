/*
 * Declares the unit conversion window: the chosen conversion is kept in m_conversion, which ties
 * the list, the input checks and the calculation together.
 */
#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// " Conversión de unidades": one analysis value between units.
class frmConvUI : public QDialog
{
    Q_OBJECT
public:
    explicit frmConvUI(QWidget *padre = nullptr);

    // Shows the window modally.
    void Mostrar();

    // Controls, for tests: txtReq(1) valence, txtReq(2) molecular weight,
    // txtValor(1) value, txtValor(2) result.
    QComboBox *Conversiones() const { return cmbConvers; }
    QLineEdit *Requerido(int i) const { return txtReq[size_t(i)]; }
    QLineEdit *Valor(int i) const { return txtValor[size_t(i)]; }
    QPushButton *BotonConvertir() const { return cmdConv; }
    QPushButton *BotonCerrar() const { return cmdSalir; }
    QGroupBox *MarcoRequeridos() const { return fraReq; }
    QLabel *Formula() const { return lblFormula; }

private:
    // Must run before convierte can be used with another conversion, since it sets both
    // m_conversion and the visibility of fraReq.
    void muestraConversion(int n);
    bool validaDatos();
    void convierte();

    // Number of the conversion shown, 1 to 4: list position + 1.
    int m_conversion = 1;
    QComboBox *cmbConvers = nullptr;
    QGroupBox *fraConv = nullptr;
    QGroupBox *fraReq = nullptr;
    // Used from 1 to 2 here and in txtValor; element 0 stays null in both, so Requerido(0) and
    // Valor(0) return null.
    std::array<QLineEdit *, 3> txtReq{};
    std::array<QLineEdit *, 3> txtValor{};
    std::array<QLabel *, 3> lblReq{};
    QLabel *lblUI1 = nullptr;
    QLabel *lblUI2 = nullptr;
    QLabel *lblFormula = nullptr;
    QPushButton *cmdConv = nullptr;
    QPushButton *cmdSalir = nullptr;
};
