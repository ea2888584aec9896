#pragma once

#include "porcentajes.h"

#include <QDialog>
#include <QList>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The percentages of one dehesa datum, one row per class; the values may not
// add up to more than 100.
class frmIntroPorcent : public QDialog
{
    Q_OBJECT
public:
    explicit frmIntroPorcent(QWidget *parent = nullptr);

    // Shows the rows of Modo filled from Valor (and Valor2 for "RegenDehesa").
    // 1 accepted, with the new texts in Valor and Valor2; 0 cancelled, both
    // unchanged. An unknown mode shows no rows.
    short Mostrar(const QString &Modo, QString &Valor, QString &Valor2);

    QList<QLineEdit *> txtValor() const { return m_txtValor; }
    QList<QLabel *> lblValor() const { return m_lblValor; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void aceptar();

    ModoPorcentajes m_modo;
    QGroupBox *m_frame2 = nullptr;
    QList<QLineEdit *> m_txtValor;
    QList<QLabel *> m_lblValor;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
    QString m_valor, m_valor2;
};
