/*
 * Marks a database as in use through an flock on a neighbouring file, so the kernel drops the
 * claim when the process dies and a leftover file blocks nobody. Adquiere takes the lock first and
 * only then records descriptor, ownership and path; Libera relies on those three to decide whether
 * to delete before unlocking. EnUso and EsBloqueoPropio work from the path alone, through
 * descriptors of their own, and leave an object's state untouched.
 */
#include "bloqueobd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kMarca[] = "Parvel: base de datos en uso\n";

// Empty, or the mark and nothing else.
bool esPropio(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_size == 0)
        return true;
    // The terminating zero is not part of the mark on disk, so it is left out of the length here
    // and in Adquiere.
    const size_t n = sizeof(kMarca) - 1;
    if (st.st_size != off_t(n))
        return false;
    char buf[sizeof(kMarca)] = {};
    return ::pread(fd, buf, n, 0) == ssize_t(n) && std::memcmp(buf, kMarca, n) == 0;
}

} // namespace

BloqueoBD::~BloqueoBD()
{
    Libera();
}

QString BloqueoBD::RutaLdb(const QString &RutaBD)
{
    if (RutaBD.size() < 4)
        return QString();
    const QString nombre = QFileInfo(RutaBD).fileName();
    // "a.mdb" has five characters with the dot fourth from the end and gives "a.ldb"; "a.db" is
    // too short and gives "a.db.ldb".
    const bool conExtension = nombre.size() > 4 && nombre.at(nombre.size() - 4) == QLatin1Char('.')
        && !nombre.endsWith(QLatin1String(".ldb"), Qt::CaseInsensitive);
    if (conExtension)
        return RutaBD.left(RutaBD.size() - 4) + QStringLiteral(".ldb");
    return RutaBD + QStringLiteral(".ldb");
}

bool BloqueoBD::Adquiere(const QString &RutaBD)
{
    Libera();
    const QString ldb = RutaLdb(RutaBD);
    if (ldb.isEmpty())
        return false;
    const QByteArray nombre = QFile::encodeName(ldb);
    bool nuevo = true;
    // O_EXCL makes creation atomic: success proves that the file is new and may be given the mark.
    int fd = ::open(nombre.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Someone else's file is only read, never written.
        nuevo = false;
        fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0)
        return false;
    // LOCK_NB refuses at once instead of waiting for the other holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (nuevo && ::write(fd, kMarca, sizeof(kMarca) - 1) != ssize_t(sizeof(kMarca) - 1)) {
        ::unlink(nombre.constData());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_propio = nuevo || esPropio(fd);
    m_ruta = ldb;
    return true;
}

void BloqueoBD::Libera()
{
    if (m_fd < 0)
        return;
    // Deleted while still held, so nobody takes a file that is going away;
    // only when the name still leads to the file that was locked.
    if (m_propio) {
        const QByteArray nombre = QFile::encodeName(m_ruta);
        struct stat enRuta, bloqueado;
        // Device and inode together identify a file; lstat keeps a symbolic link from passing for
        // its target.
        if (::lstat(nombre.constData(), &enRuta) == 0 && ::fstat(m_fd, &bloqueado) == 0
            && enRuta.st_dev == bloqueado.st_dev && enRuta.st_ino == bloqueado.st_ino)
            ::unlink(nombre.constData());
    }
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    m_propio = false;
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
    // A shared request fails only against an exclusive holder, so simultaneous probes don't report
    // each other.
    const bool enUso = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return enUso;
}

bool BloqueoBD::EsBloqueoPropio(const QString &Ruta)
{
    const int fd = ::open(QFile::encodeName(Ruta).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool propio = esPropio(fd);
    ::close(fd);
    return propio;
}
