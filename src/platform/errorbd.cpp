#include "errorbd.h"

ErrorBD::ErrorBD(int numero, const QString &descripcion, const QString &detalle)
    : std::runtime_error(descripcion.toStdString()), m_numero(numero), m_descripcion(descripcion), m_detalle(detalle)
{
}
