/*
 * Pending events run before the flag is read, so a stop click handled there counts at once.
 */
#include "progreso_ventanas.h"

#include <QCoreApplication>

bool ProgresoVentana::Avanza(qint64, qint64)
{
    QCoreApplication::processEvents();
    return !m_detenido;
}
