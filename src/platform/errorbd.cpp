/*
 * Carries an engine failure as an exception with its number, user text and detail, and builds the
 * texts for databases that are damaged, read-only or held elsewhere. The text functions neither
 * throw nor look at the file; the path goes into the message as given.
 */
#include "errorbd.h"

// The base class gets the description as UTF-8, so what() has to be decoded with fromUtf8, and it
// holds neither the number nor the detail.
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

QString TextoBDEnUsoOtroEquipo(const QString &ruta)
{
    // Says that the database is not opened, so it suits only a refusal; the read-only outcome has
    // its own text.
    return QStringLiteral("La base de datos '%1' está en uso desde otro equipo, que la tiene abierta de un modo que no "
                          "se puede compartir a través de la red. No se abre; vuelva a intentarlo cuando se haya "
                          "cerrado en ese equipo.").arg(ruta);
}

// An overload with a second argument, quien, exists in enusootroequipo.h; the argument count alone
// picks the message, and this one names no holder.
QString TextoBDSoloLecturaOtroEquipo(const QString &ruta)
{
    return QStringLiteral("La base de datos '%1' está en uso desde otro equipo, que la tiene abierta de un modo que no "
                          "se puede compartir con este. Se abre solo para consulta.").arg(ruta);
}

QString TextoCarpetaSinBloqueos(const QString &ruta)
{
    return QStringLiteral("La carpeta de red no permite bloquear archivos, y sin bloqueos dos equipos que usaran a la "
                          "vez la base de datos '%1' podrían estropearla. No se abre: pida que la carpeta se comparta "
                          "con bloqueo de archivos.").arg(ruta);
}
