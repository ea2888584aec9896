/*
 * Keeps a hidden frame in a window and shows it while the database is corrected, in one blocking
 * call that ends by setting a global flag.
 */
#include "avisobd.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "startup/compruebaversion.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

// The window owns the frame as its child, so Prepara must not run once the window is gone.
AvisoPreparaBD::AvisoPreparaBD(QWidget *ventana) : m_ventana(ventana), m_fraAviso(new QFrame(ventana))
{
    m_fraAviso->setObjectName(QStringLiteral("fraAviso"));
    m_fraAviso->setFrameShape(QFrame::Box);
    m_fraAviso->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(m_fraAviso);
    l->setContentsMargins(24, 16, 24, 16);
    auto *texto = new QLabel(QStringLiteral("Preparando  Base de datos. Un momento por favor..."), m_fraAviso);
    texto->setObjectName(QStringLiteral("lblAviso1"));
    l->addWidget(texto);
    m_fraAviso->hide();
}

void AvisoPreparaBD::Prepara(BDatos &BD)
{
    // Sized first, as centring uses the width: 300 in a window of 800 gives x = 250.
    m_fraAviso->adjustSize();
    m_fraAviso->move((m_ventana->width() - m_fraAviso->width()) / 2,
                     (m_ventana->height() - m_fraAviso->height()) / 2);
    m_fraAviso->raise();
    m_fraAviso->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Paints at once; a queued paint would wait until the correction had ended.
    m_fraAviso->repaint();
    if (Globales::NoCultivoActual == 0)
        CorrigeMuestreosAlgodon(BD, 0);
    m_fraAviso->hide();
    Globales::EstadoBDActualizada = true;
    QApplication::restoreOverrideCursor();
}
