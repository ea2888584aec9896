/*
 * Fingerprints files by their content, so that two maps of a folder can be compared, and switches
 * the immutable flag that RestauraEscritura clears again on destruction.
 */
#include "huellas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

QString Huella(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

QMap<QString, QString> HuellasCarpeta(const QString &carpeta)
{
    QMap<QString, QString> r;
    const QDir d(carpeta);
    // Hidden files are listed too, and an unreadable one stays in the map with an empty checksum.
    for (const QString &n : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        r.insert(n, Huella(d.filePath(n)));
    return r;
}

bool FijaInmutable(const QString &ruta, bool inmutable)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Setting replaces the whole set of flags, so the current ones are read first and kept.
        flags = inmutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

RestauraEscritura::~RestauraEscritura()
{
    // The flag must go first: permissions cannot be changed while it is set.
    if (inmutable)
        FijaInmutable(ruta, false);
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
