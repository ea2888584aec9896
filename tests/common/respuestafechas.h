#pragma once

// The program's date dialogs, installed as InstalaVentanas() installs them,
// answered by the test as a user would while the object lives; the two
// slots are back at the end as they were when it was made. Header only: it
// needs the windows and the app library the window tests link.

#include "registroguardado.h"
#include "ventanamodal.h"

#include "dialogs/frmintrofecha.h"
#include "dialogs/frmnuevafecha.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

// Each date dialog shown ("Selección Fecha" and "Nueva Fecha Para …") gets
// the date last given to Responde (dd/mm/yyyy) and, in the new-record
// dialog, the record type of the code given chosen in its list; then
// Aceptar. An empty date cancels. Before the first Responde the dialogs
// are left alone. mostrados keeps what each
// dialog showed: "proposed date|caption" for the date dialog,
// "title|heading|caption|proposed date" for the new-record dialog.
class RespuestaFechas : public RespuestaAlMostrar
{
public:
    RespuestaFechas()
        : RespuestaAlMostrar({&frmIntroFecha::staticMetaObject, &frmNuevaFecha::staticMetaObject}),
          m_intro(Ventanas().IntroFecha), m_nueva(Ventanas().NuevaFecha)
    {
    }
    ~RespuestaFechas() override
    {
        Ventanas().IntroFecha = m_intro;
        Ventanas().NuevaFecha = m_nueva;
    }
    RespuestaFechas(const RespuestaFechas &) = delete;
    RespuestaFechas &operator=(const RespuestaFechas &) = delete;

    // The answer from now on: the date, and the record type for the
    // new-record dialog ("" leaves the type it proposes). Installs the two
    // dialogs (again, after a test emptied the registry).
    void Responde(const QString &fecha, const QString &tipo = QString())
    {
        InstalaVentana(&RegistroVentanas::IntroFecha);
        InstalaVentana(&RegistroVentanas::NuevaFecha);
        m_fecha = fecha;
        m_tipo = tipo;
        m_responde = true;
    }

    QStringList mostrados;

protected:
    void Atiende(QDialog *d) override
    {
        // Before the first Responde, or when the test answered it itself.
        if (!m_responde || !d->isVisible())
            return;
        const QDate fecha = QDate::fromString(m_fecha, QStringLiteral("dd/MM/yyyy"));
        if (auto *f = qobject_cast<frmIntroFecha *>(d)) {
            mostrados << Texto(f->DTP1()) + QLatin1Char('|') + f->Label1()->text();
            if (fecha.isValid()) {
                f->DTP1()->setDate(fecha);
                f->cmdAceptar()->click();
            }
        } else if (auto *n = qobject_cast<frmNuevaFecha *>(d)) {
            mostrados << QStringList{n->windowTitle(), n->Label1B()->text(), n->Label2()->text(), Texto(n->DTP1())}
                             .join(QLatin1Char('|'));
            if (fecha.isValid() && EligeTipo(*n)) {
                n->DTP1()->setDate(fecha);
                n->cmdAceptar()->click();
            }
        }
        // Cancelled, or a date the dialog refused.
        if (d->isVisible())
            d->reject();
    }

private:
    static QString Texto(const QDateEdit *e) { return e->date().toString(QStringLiteral("dd/MM/yyyy")); }
    bool EligeTipo(frmNuevaFecha &n) const
    {
        QComboBox *lista = n.cmbOpc();
        for (int i = 0; !m_tipo.isEmpty() && n.Tipo() != m_tipo && i < lista->count(); ++i) {
            lista->setCurrentIndex(i);
            emit lista->activated(i);
        }
        if (m_tipo.isEmpty() || n.Tipo() == m_tipo)
            return true;
        ADD_FAILURE() << "sin el tipo " << m_tipo.toStdString() << " en " << n.windowTitle().toStdString();
        return false;
    }

    decltype(RegistroVentanas::IntroFecha) m_intro;
    decltype(RegistroVentanas::NuevaFecha) m_nueva;
    QString m_fecha;
    QString m_tipo;
    bool m_responde = false;
};
