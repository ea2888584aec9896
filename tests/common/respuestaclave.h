#pragma once

// Answers the program's password dialog (frmClave) each time it opens, as a
// user would: types the next answer (in both boxes when it asks twice) and
// accepts, or cancels when the answer is empty; when none is left it gives
// porDefecto ("" cancels). A password the dialog refuses is given up
// (cancelled). Records the mode of each request ("ESTABLECER", "SOLICITAR",
// "ELIMINAR") and its password ("ClaveBD", "Clave2"). Header only: for the programs that link the
// windows (and app) library.

#include "core/frmclave.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class RespuestaClave : public QObject
{
public:
    RespuestaClave() { qApp->installEventFilter(this); }
    ~RespuestaClave() override { qApp->removeEventFilter(this); }

    QStringList respuestas;
    QString porDefecto;
    QStringList modos;
    QStringList tipos;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *dialogo = evento->type() == QEvent::Show ? qobject_cast<frmClave *>(objeto) : nullptr;
        if (!dialogo)
            return false;
        const QString titulo = dialogo->windowTitle();
        modos << (titulo.contains(QLatin1String("Establecer"))  ? QStringLiteral("ESTABLECER")
                  : titulo.contains(QLatin1String("Eliminar")) ? QStringLiteral("ELIMINAR")
                                                                : QStringLiteral("SOLICITAR"));
        tipos << (titulo.contains(QLatin1String("listas")) ? QStringLiteral("Clave2") : QStringLiteral("ClaveBD"));
        const QString respuesta = respuestas.isEmpty() ? porDefecto : respuestas.takeFirst();
        // Once the dialog's own event loop runs.
        QTimer::singleShot(0, dialogo, [d = QPointer<frmClave>(dialogo), respuesta] {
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
            if (d && d->isVisible())
                d->cmdCancelar()->click();
        });
        return false;
    }
};
