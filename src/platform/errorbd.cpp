#include "errorbd.h"

ErrorBD::ErrorBD(int numero, const QString &descripcion, const QString &detalle)
    : std::runtime_error(descripcion.toStdString()), m_numero(numero), m_descripcion(descripcion), m_detalle(detalle)
{
}

QString TextoBDDanada(const QString &ruta)
{
    return QStringLiteral("La base de datos '%1' está dañada. No se guardará nada en ella; restaure una copia "
                          "de seguridad.").arg(ruta);
}

QString TextoBDSoloLectura(const QString &ruta)
{
    return QStringLiteral("La base de datos '%1' es de solo lectura: el archivo o su carpeta no se pueden "
                          "escribir. Se abre solo para consulta.").arg(ruta);
}
