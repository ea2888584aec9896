#include "bloqueobd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

BloqueoBD::~BloqueoBD()
{
    Libera();
}

QString BloqueoBD::RutaLdb(const QString &RutaBD)
{
    if (RutaBD.size() < 4)
        return QString();
    return RutaBD.left(RutaBD.size() - 4) + QStringLiteral(".ldb");
}

bool BloqueoBD::Adquiere(const QString &RutaBD)
{
    Libera();
    const QString ldb = RutaLdb(RutaBD);
    if (ldb.isEmpty())
        return false;
    const QByteArray nombre = QFile::encodeName(ldb);
    const int fd = ::open(nombre.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_ruta = ldb;
    return true;
}

void BloqueoBD::Libera()
{
    if (m_fd < 0)
        return;
    // Deleted while still held, so nobody takes a file that is going away.
    ::unlink(QFile::encodeName(m_ruta).constData());
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_ruta.clear();
}

bool BloqueoBD::EnUso(const QString &RutaBD)
{
    const QString ldb = RutaLdb(RutaBD);
    if (ldb.isEmpty() || !QFileInfo(ldb).isFile())
        return false;
    const int fd = ::open(QFile::encodeName(ldb).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool enUso = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return enUso;
}
