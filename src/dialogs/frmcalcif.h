#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// "Cálculo del Índice de madurez (I.M.)": the olives of a sample counted by
// colour class give the maturity index.
class frmCalcIF : public QDialog
{
    Q_OBJECT
public:
    explicit frmCalcIF(QWidget *parent = nullptr);

    // The index as shown when the user saved it; "" otherwise.
    QString Mostrar();

    QList<QLabel *> lblDescDato() const { return m_lblDescDato; }
    QList<QLineEdit *> txtValor() const { return m_txtValor; }
    QLabel *lblVNoAceit() const { return m_lblVNoAceit; }
    QLabel *lblVIM() const { return m_lblVIM; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void recalcula();
    void guardar();

    QList<QLabel *> m_lblDescDato;
    QList<QLineEdit *> m_txtValor;
    QLabel *m_lblVNoAceit = nullptr;
    QLabel *m_lblVIM = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdDummy = nullptr;
    bool m_aceptado = false;
    QString m_resultado;
};
