/*
 * Runs the conversion of an Access database while a small window shows how far it has got. The
 * static Mostrar makes the window for a single conversion, and convierte passes the converter a
 * callback that moves the bar and returns the answer of m_avance. Cancelling only marks m_avance
 * as stopped; the converter then ends and convierte hides the window.
 */
#include "frmconversionjet.h"

#include "platform/conversionjet.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmConversionJet::frmConversionJet(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral(" Conversión de base de datos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(480);

    auto *v = new QVBoxLayout(this);
    m_texto = new QLabel(this);
    m_texto->setWordWrap(true);
    v->addWidget(m_texto);
    m_barra = new QProgressBar(this);
    // A range of 0 to 0 shows a busy bar until the first report with a total arrives.
    m_barra->setRange(0, 0);
    m_barra->setFormat(QStringLiteral("%v de %m registros"));
    v->addWidget(m_barra);
    auto *h = new QHBoxLayout;
    h->addStretch();
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    h->addWidget(m_cancelar);
    v->addLayout(h);
    connect(m_cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

void frmConversionJet::reject()
{
    // The reading stops at its next report; the window closes after it.
    m_cancelar->setEnabled(false);
    // QDialog::reject is not called, so the button, Esc and the close box all just ask for the
    // stop.
    m_avance.Detiene();
}

short frmConversionJet::convierte(const QString &rutaJet, const QString &destino)
{
    m_texto->setText(QStringLiteral("Leyendo la base de datos de Access '%1' en la base de datos nueva '%2'...")
                         .arg(QDir::toNativeSeparators(rutaJet), QDir::toNativeSeparators(destino)));
    adjustSize();
    // show, not exec: the conversion runs inside this same call.
    show();
    const auto avance = [this](qint64 hecho, qint64 total) {
        if (total > 0) {
            m_barra->setRange(0, int(qMin<qint64>(total, INT_MAX)));
            m_barra->setValue(int(qMin(hecho, total)));
        }
        // Asked on every report, even before a total is known, so that a stop is noticed then too.
        return m_avance.Avanza(hecho, total);
    };
    QString error;
    const ConversionJet::Resultado r = ConversionJet::Convierte(rutaJet, destino, avance, error);
    hide();
    // A stop by the user also returns 0, but without a message.
    if (r == ConversionJet::Resultado::Rechazada)
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
    return r == ConversionJet::Resultado::Hecha ? 1 : 0;
}

short frmConversionJet::Mostrar(const QString &RutaJet, const QString &Destino)
{
    frmConversionJet w;
    return w.convierte(RutaJet, Destino);
}
