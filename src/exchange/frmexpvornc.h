#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The station code of a parcel in the phytosanitary alert network: "0" to
// register the parcel as a new station, or the province code, the network's
// crop code and four typed digits.
class frmExpVORNc : public QDialog
{
    Q_OBJECT
public:
    explicit frmExpVORNc(QWidget *parent = nullptr);

    // The code chosen; "" when cancelled, or when the crop needs a species
    // and Especie is blank, or the network has no code for the crop (both
    // told, without showing the dialog).
    QString Mostrar(const QString &CdProvincia, const QString &CodVORNprev, const QString &Especie);

    QRadioButton *optModo(int i) const { return m_optModo[i]; }
    QLabel *lblCod1() const { return m_lblCod1; }
    QLabel *lblCodActual() const { return m_lblCodActual; }
    QLineEdit *txtCod2() const { return m_txtCod2; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void modo(int i);
    void acepta();

    QString m_codCultivo, m_cdProvincia, m_resultado;
    QRadioButton *m_optModo[2] = {};
    QLabel *m_lblCod1 = nullptr, *m_lblCodActual = nullptr;
    QLineEdit *m_txtCod2 = nullptr;
    QPushButton *m_cmdAceptar = nullptr, *m_cmdCancelar = nullptr;
};
