/*
 * An application-wide event filter catches the password dialog's Show event, notes from its title
 * what was asked, and pairs it with the next queued answer. A zero timer then types that answer
 * and presses a button.
 */
#include "respuestaclave.h"

#include "core/frmclave.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

RespuestaClave::RespuestaClave()
{
    qApp->installEventFilter(this);
}

RespuestaClave::~RespuestaClave()
{
    qApp->removeEventFilter(this);
}

bool RespuestaClave::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *dialogo = evento->type() == QEvent::Show ? qobject_cast<frmClave *>(objeto) : nullptr;
    if (!dialogo)
        return false;
    const QString titulo = dialogo->windowTitle();
    modos << (titulo.contains(QLatin1String("Establecer"))  ? QStringLiteral("ESTABLECER")
              : titulo.contains(QLatin1String("Eliminar")) ? QStringLiteral("ELIMINAR")
                                                            : QStringLiteral("SOLICITAR"));
    // Taken here and not inside the timer, so that answers are used in the order the dialogs show.
    const QString respuesta = respuestas.isEmpty() ? porDefecto : respuestas.takeFirst();
    // Once the dialog's own event loop runs.
    QTimer::singleShot(0, dialogo, [d = QPointer<frmClave>(dialogo), respuesta] {
        // The dialog may be gone before the timer fires.
        if (!d)
            return;
        if (respuesta.isEmpty()) {
            d->cmdCancelar()->click();
            return;
        }
        d->txtClave()->setText(respuesta);
        if (d->txtConfirma()->isVisible())
            d->txtConfirma()->setText(respuesta);
        d->cmdAceptar()->click();
    });
    // False lets the dialog still receive its Show event.
    return false;
}
