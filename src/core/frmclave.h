#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The modal password dialog: sets ("ESTABLECER"), asks ("SOLICITAR") or
// removes ("ELIMINAR") a password of kind "ClaveBD" or "Clave2".
class frmClave : public QDialog
{
    Q_OBJECT
public:
    explicit frmClave(QWidget *parent = nullptr);

    // Shows the dialog modally. Result: "ESTABLECER" the new password (text
    // entered) or "" when cancelled; "SOLICITAR" ContraseñaAct once it was
    // entered, "" when cancelled; "ELIMINAR" "" once the current password was
    // entered, ContraseñaAct when cancelled. ContraseñaAct is the stored form
    // (a hash or a legacy plain text).
    QString Mostrar(const QString &Modo, const QString &TipoClave, const QString &ContraseñaAct);

    QLineEdit *txtClave() const { return m_txtClave; }
    QLineEdit *txtConfirma() const { return m_txtConfirma; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

    // Cancels: the result of "Cancelar" (also for the close box and Esc).
    void reject() override;

private:
    void aceptar();
    void preparaVentana();

    QString m_modo;
    QString m_claveAct;
    QString m_finTitulo;
    QString m_resultado;
    QLabel *m_lblClave = nullptr;
    QLabel *m_lblConfirma = nullptr;
    QLineEdit *m_txtClave = nullptr;
    QLineEdit *m_txtConfirma = nullptr;
    QPushButton *m_cmdAceptar = nullptr;
    QPushButton *m_cmdCancelar = nullptr;
};
