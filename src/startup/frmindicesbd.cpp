/*
 * A progress dialog that builds its label and bar up front and shows itself on the first call to
 * report a positive total.
 */
#include "frmindicesbd.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmIndicesBD::frmIndicesBD(QWidget *padre) : QDialog(padre)
{
    setWindowTitle(QStringLiteral(" Preparación de la base de datos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(420);
    auto *v = new QVBoxLayout(this);
    m_texto = new QLabel(QStringLiteral("Creando los índices de la base de datos. Sólo se hace una vez..."), this);
    m_texto->setWordWrap(true);
    v->addWidget(m_texto);
    m_barra = new QProgressBar(this);
    m_barra->setFormat(QStringLiteral("%v de %m índices"));
    v->addWidget(m_barra);
}

bool frmIndicesBD::Avanza(qint64 hecho, qint64 total)
{
    // A total of zero or less gives the bar no range: only m_avance handles the call, and a hidden
    // window stays hidden.
    if (total <= 0)
        return m_avance.Avanza(hecho, total);
    m_barra->setRange(0, int(total));
    // A count past the total is held at the total.
    m_barra->setValue(int(qMin(hecho, total)));
    if (!isVisible()) {
        adjustSize();
        show();
    }
    // Each index takes a while: the window is painted before it starts.
    repaint();
    return m_avance.Avanza(hecho, total);
}
