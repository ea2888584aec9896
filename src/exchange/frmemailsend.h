#pragma once

#include "platform/correo.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The message window: one e-mail, with at most one attached file, composed
// here and handed to the desktop's mail program. Mode "INCID" a message to
// the program's support, any other mode an exported file.
class frmEmailSend : public QDialog
{
    Q_OBJECT
public:
    explicit frmEmailSend(QWidget *parent = nullptr);
    ~frmEmailSend() override;

    // Keeps the six values, prepares the message and shows the window
    // modally; returns when it has closed.
    void Mostrar(const QString &Modo, const QString &entidad, const QString &DireMail, const QString &FicheroNom,
                 const QString &FicheroPath, const QString &Provincia);

    QLabel *lblPara() const { return m_lblPara; }
    QLineEdit *txtAsunto() const { return m_txtAsunto; }
    QLabel *lblAdjuntar() const { return m_lblAdjuntar; }
    QLineEdit *txtAdjunto() const { return m_txtAdjunto; }
    QLabel *Label2() const { return m_label2; }
    QPlainTextEdit *txtMsg() const { return m_txtMsg; }
    QLabel *txtTf() const { return m_txtTf; }
    QPushButton *cmdAceptarMsg() const { return m_cmdAceptarMsg; }
    QPushButton *cmdCancelarMsg() const { return m_cmdCancelarMsg; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // Esc and the close box wait while the mail program takes the message.
    void reject() override;

private:
    bool modoIncidencia() const;
    void preparaMensaje();
    void eligeAdjunto();
    void envia();
    // The outcome of the hand-off, as the user is told it.
    void informa(const Correo::Resultado &r);

    bool m_enviando = false;
    QString m_modo, m_entidad, m_direMail, m_ficheroNom, m_ficheroPath, m_provincia;

    QFrame *m_fraCorreo = nullptr;
    QLabel *m_lblPara = nullptr, *m_lblAdjuntar = nullptr, *m_label2 = nullptr, *m_txtTf = nullptr;
    QLineEdit *m_txtAsunto = nullptr, *m_txtAdjunto = nullptr;
    QPlainTextEdit *m_txtMsg = nullptr;
    QPushButton *m_cmdAceptarMsg = nullptr, *m_cmdCancelarMsg = nullptr;
};
