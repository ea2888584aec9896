/*
 * Finds out why a folder cannot take a file by writing a trial one there, stopping at the first
 * error and turning its number into Spanish words for the user.
 */
#include "motivoescritura.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

QString MotivoError(int error, const QString &carpeta)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("el disco está lleno");
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso para escribir en la carpeta '%1'").arg(QDir::toNativeSeparators(carpeta));
    case EROFS:
        return QStringLiteral("la carpeta '%1' es de solo lectura").arg(QDir::toNativeSeparators(carpeta));
    case EIO:
        return QStringLiteral("error de disco o de red");
    default:
        return QStringLiteral("no se puede escribir en la carpeta '%1' (%2)")
            .arg(QDir::toNativeSeparators(carpeta), QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString MotivoSinEscribir(const QString &carpeta, qint64 bytes)
{
    // mkostemp replaces the XXXXXX in this same buffer, so it must be writable, and unlink later
    // finds the real name in it.
    QByteArray nombre = QFile::encodeName(QDir(carpeta).filePath(QStringLiteral(".parvel-prueba-XXXXXX")));
    const int fd = ::mkostemp(nombre.data(), O_CLOEXEC);
    if (fd < 0)
        return MotivoError(errno, carpeta);
    int error = 0;
    const QByteArray trozo(64 * 1024, '\0');
    for (qint64 hecho = 0; hecho < bytes && error == 0;) {
        // The last piece is cut to what remains: 100000 bytes go as 65536 and then 34464.
        const ssize_t n = ::write(fd, trozo.constData(), size_t(std::min<qint64>(trozo.size(), bytes - hecho)));
        // An interrupted write counts as no progress and is tried again.
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            hecho += n;
    }
    ::close(fd);
    ::unlink(nombre.constData());
    return error == 0 ? QString() : MotivoError(error, carpeta);
}
