#pragma once

#include <QDialog>
#include <QString>

class BDatos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The recipient dialog of an exported file: the sender entity and a
// recipient among the e-mail addresses of the agenda.
class frmeMail : public QDialog
{
    Q_OBJECT
public:
    explicit frmeMail(QWidget *parent = nullptr);
    ~frmeMail() override;

    // The agenda's database; set before Mostrar.
    BDatos *BD = nullptr;

    // Shows the dialog with the two presets; 1 when accepted, which
    // overwrites both with the chosen address and the typed entity; 0
    // leaves them.
    short Mostrar(QString &DireMail, QString &Remitente);

    QLineEdit *txtRemitente() const { return m_txtRemitente; }
    QComboBox *icmbDestinos() const { return m_icmbDestinos; }
    QPushButton *cmdAgenda() const { return m_cmdAgenda; }
    QPushButton *cmdAceptar() const { return m_cmdAceptar; }
    QPushButton *cmdCancelar() const { return m_cmdCancelar; }

private:
    void actualizaDestinos();
    short llenaComboDestinos();
    void agenda();
    void acepta();

    short m_resultado = 0;
    QString m_direMail, m_remitente;

    QLabel *m_label1 = nullptr, *m_lblCriterio = nullptr;
    QLineEdit *m_txtRemitente = nullptr;
    QComboBox *m_icmbDestinos = nullptr;
    QPushButton *m_cmdAgenda = nullptr, *m_cmdAceptar = nullptr, *m_cmdCancelar = nullptr;
};
