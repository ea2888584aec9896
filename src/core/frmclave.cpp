/*
 * Asks for a password in a modal dialog to set, check or remove it, as m_modo says. Mostrar stores
 * the mode and the current password, prepares the window, and blocks in exec until aceptar or
 * reject closes it; both leave the answer in m_resultado, which Mostrar returns. The same instance
 * can be shown again, since the fields, title and result are reset on each call.
 */
#include "frmclave.h"

#include "claves.h"

#include "platform/mensajes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kLargoMaximo = 7;

QLineEdit *campoClave(QWidget *parent)
{
    auto *t = new QLineEdit(parent);
    t->setEchoMode(QLineEdit::Password);
    t->setMaxLength(kLargoMaximo);
    // Qt takes the mask character as a Unicode code; 42 is the asterisk.
    t->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return t;
}

} // namespace

frmClave::frmClave(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_lblClave = new QLabel(QStringLiteral("Contraseña:"), this);
    m_lblConfirma = new QLabel(QStringLiteral("Confirmar contraseña:"), this);
    m_txtClave = campoClave(this);
    m_txtConfirma = campoClave(this);
    m_lblClave->setBuddy(m_txtClave);
    m_lblConfirma->setBuddy(m_txtConfirma);

    m_cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdAceptar->setDefault(true);
    m_cmdAceptar->setAutoDefault(true);
    m_cmdCancelar->setAutoDefault(false);

    auto *campos = new QGridLayout;
    campos->addWidget(m_lblClave, 0, 0);
    campos->addWidget(m_txtClave, 0, 1);
    campos->addWidget(m_lblConfirma, 1, 0);
    campos->addWidget(m_txtConfirma, 1, 1);
    campos->setColumnMinimumWidth(1, 120);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);

    auto *todo = new QVBoxLayout(this);
    todo->addLayout(campos);
    todo->addSpacing(8);
    todo->addLayout(botones);
    // Ties the dialog to its layout's size hint, so it shrinks when the confirmation row is hidden
    // and the user cannot resize it.
    todo->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmClave::aceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmClave::reject);
}

QString frmClave::Mostrar(const QString &Modo, const QString &TipoClave, const QString &ContraseñaAct)
{
    m_modo = Modo;
    m_claveAct = ContraseñaAct;
    m_finTitulo = TipoClave == QLatin1String("Clave2") ? QStringLiteral(" contraseña para modificar listas")
                                                        : QStringLiteral(" contraseña para la base de datos");
    m_resultado.clear();
    preparaVentana();
    exec();
    return m_resultado;
}

void frmClave::preparaVentana()
{
    QString inicio;
    if (m_modo == QLatin1String("ESTABLECER"))
        inicio = QStringLiteral(" Establecer");
    else if (m_modo == QLatin1String("SOLICITAR"))
        inicio = QStringLiteral(" Solicitud de");
    else if (m_modo == QLatin1String("ELIMINAR"))
        inicio = QStringLiteral(" Eliminar");
    setWindowTitle(inicio + m_finTitulo);
    // Only a new password is typed twice; the other modes compare with m_claveAct.
    const bool confirma = m_modo == QLatin1String("ESTABLECER");
    m_lblConfirma->setVisible(confirma);
    m_txtConfirma->setVisible(confirma);
    m_txtClave->clear();
    m_txtConfirma->clear();
    m_txtClave->setFocus();
    adjustSize();
    // Comes after adjustSize because the centring uses the final size in rect().
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void frmClave::aceptar()
{
    if (m_modo == QLatin1String("ESTABLECER")) {
        // An empty password is refused with the same message as a mismatch, and the dialog stays
        // open for another try.
        if (!m_txtClave->text().isEmpty() && m_txtConfirma->text() == m_txtClave->text()) {
            m_resultado = m_txtClave->text();
            accept();
            return;
        }
        Mensajes::MsgBox(QStringLiteral("Las Contraseñas introducidas no son identicas."), Mensajes::vbInformation);
        m_txtClave->clear();
        m_txtConfirma->clear();
        m_resultado.clear();
    } else if (m_modo == QLatin1String("SOLICITAR") || m_modo == QLatin1String("ELIMINAR")) {
        const bool eliminar = m_modo == QLatin1String("ELIMINAR");
        // ClaveCoincide decides the match, so SOLICITAR returns the current password m_claveAct
        // rather than the typed text; ELIMINAR returns an empty text, meaning that none remains.
        if (ClaveCoincide(m_txtClave->text(), m_claveAct)) {
            m_resultado = eliminar ? QString() : m_claveAct;
            accept();
            return;
        }
        Mensajes::MsgBox(QStringLiteral("No es una contraseña válida"), Mensajes::vbExclamation);
        m_txtClave->clear();
        // After a failed try ELIMINAR holds the current password, so the caller does not take it
        // as removed.
        m_resultado = eliminar ? m_claveAct : QString();
    }
    m_txtClave->setFocus();
}

// Also runs on Escape and the window's close button, which QDialog routes here. A cancelled
// ELIMINAR must return the current password, because an empty result there means removed.
void frmClave::reject()
{
    m_resultado = m_modo == QLatin1String("ELIMINAR") ? m_claveAct : QString();
    QDialog::reject();
}
