#include "archivoentero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The mode a new file gets: that of the file it replaces, else the usual
// one under the process's mask.
mode_t modoNuevo(const QByteArray &destino)
{
    struct stat st {};
    if (::stat(destino.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// A hidden file beside the target, open for writing; -1 with errno set.
int creaProvisional(const QString &Ruta, QByteArray &Nombre)
{
    const QFileInfo fi(Ruta);
    Nombre = QFile::encodeName(QDir(fi.absolutePath()).filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".XXXXXX")));
    const int fd = ::mkstemp(Nombre.data());
    if (fd >= 0)
        ::fchmod(fd, modoNuevo(QFile::encodeName(fi.absoluteFilePath())));
    return fd;
}

// Flushes fd to the disk and closes it; the errno of the first failure, or 0.
int cierra(int fd, int e)
{
    if (e == 0 && ::fsync(fd) != 0)
        e = errno;
    if (::close(fd) != 0 && e == 0)
        e = errno;
    return e;
}

// Readers that keep a parsed copy of a file (the settings store does) read
// it again only when its size or time of change differ: a new file of the
// same size is given a time later than the one it replaces.
void posteriorAlAnterior(int fd, const QByteArray &destino)
{
    struct stat viejo {}, nuevo {};
    if (::stat(destino.constData(), &viejo) != 0 || ::fstat(fd, &nuevo) != 0 || viejo.st_size != nuevo.st_size)
        return;
    const auto ms = [](const struct timespec &t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    if (ms(nuevo.st_mtim) > ms(viejo.st_mtim))
        return;
    const qint64 t = ms(viejo.st_mtim) + 1;
    const struct timespec tiempos[2] = {{0, UTIME_OMIT}, {time_t(t / 1000), long(t % 1000) * 1000000}};
    ::futimens(fd, tiempos);
}

// Whether the file ends as a whole file of its kind does: a zip (without a
// comment) with the 22-byte end of its central directory, a PDF with its
// end mark (a line end may follow).
bool entero(const QByteArray &nombre, ArchivoProvisional::Formato Tipo)
{
    QFile f(QFile::decodeName(nombre));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 cola = std::min<qint64>(f.size(), 22);
    f.seek(f.size() - cola);
    const QByteArray fin = f.read(cola);
    switch (Tipo) {
    case ArchivoProvisional::Formato::Zip:
        return fin.size() == 22 && fin.startsWith("PK\x05\x06") && fin.endsWith(QByteArray(2, '\0'));
    case ArchivoProvisional::Formato::Pdf: {
        const QByteArray t = fin.trimmed();
        return t.endsWith("%%EOF");
    }
    case ArchivoProvisional::Formato::Cualquiera:
        break;
    }
    return true;
}

// Why a writer that reported no cause left no whole file: a file size limit
// of the process (its work files count too), or a disk without room; 0
// when neither.
int motivoCorto(const QByteArray &nombre)
{
    struct rlimit lim {};
    if (::getrlimit(RLIMIT_FSIZE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        return EFBIG;
    struct statvfs vfs {};
    const QByteArray carpeta = QFile::encodeName(QFileInfo(QFile::decodeName(nombre)).absolutePath());
    if (::statvfs(carpeta.constData(), &vfs) == 0 && qulonglong(vfs.f_bavail) * vfs.f_frsize < 1024 * 1024)
        return ENOSPC;
    return 0;
}

} // namespace

int SustituyeArchivo(const QString &Hecho, const QString &Ruta, bool *Movido)
{
    const QFileInfo fi(Ruta);
    if (Movido)
        *Movido = false;
    if (::rename(QFile::encodeName(Hecho).constData(), QFile::encodeName(fi.absoluteFilePath()).constData()) != 0)
        return errno;
    if (Movido)
        *Movido = true;
    const int dir = ::open(QFile::encodeName(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    int e = ::fsync(dir) == 0 ? 0 : errno;
    if (e == EINVAL || e == EBADF || e == ENOTSUP || e == EOPNOTSUPP || e == EACCES)
        e = 0;
    ::close(dir);
    return e;
}

QString TextoFalloEscritura(const QString &Ruta, int Errno)
{
    const QString base = QStringLiteral("No se ha podido guardar el archivo ") + QDir::toNativeSeparators(Ruta)
                         + QStringLiteral(": ");
    switch (Errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return base + QStringLiteral("el disco está lleno. Se conserva el archivo anterior, si lo había.");
    case EACCES:
    case EPERM:
    case EROFS:
        return base + QStringLiteral("no se puede escribir en la carpeta ")
               + QDir::toNativeSeparators(QFileInfo(Ruta).absolutePath()) + QLatin1Char('.');
    case ENOENT:
    case ENOTDIR:
        return base + QStringLiteral("no existe la carpeta ")
               + QDir::toNativeSeparators(QFileInfo(Ruta).absolutePath()) + QLatin1Char('.');
    case 0:
        return base + QStringLiteral("la escritura no ha terminado.");
    default:
        return base + QString::fromLocal8Bit(std::strerror(Errno)) + QLatin1Char('.');
    }
}

int EscribeArchivoEntero(const QString &Ruta, const QByteArray &Datos)
{
    QByteArray nombre;
    const int fd = creaProvisional(Ruta, nombre);
    if (fd < 0)
        return errno ? errno : EIO;
    int e = 0;
    const char *p = Datos.constData();
    qint64 resta = Datos.size();
    while (resta > 0) {
        const ssize_t n = ::write(fd, p, size_t(resta));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            e = errno;
            break;
        }
        if (n == 0) {
            e = EIO;
            break;
        }
        p += n;
        resta -= n;
    }
    if (e == 0)
        posteriorAlAnterior(fd, QFile::encodeName(QFileInfo(Ruta).absoluteFilePath()));
    e = cierra(fd, e);
    if (e == 0)
        e = SustituyeArchivo(QFile::decodeName(nombre), Ruta);
    if (e != 0)
        ::unlink(nombre.constData());
    return e;
}

bool GuardaArchivoEntero(const QString &Ruta, const QByteArray &Datos, QString &Error)
{
    const int e = EscribeArchivoEntero(Ruta, Datos);
    if (e != 0)
        Error = TextoFalloEscritura(Ruta, e);
    return e == 0;
}

ArchivoProvisional::ArchivoProvisional(const QString &Ruta) : m_ruta(Ruta)
{
    QByteArray nombre;
    const int fd = creaProvisional(Ruta, nombre);
    if (fd < 0) {
        m_error = TextoFalloEscritura(Ruta, errno);
        return;
    }
    ::close(fd);
    m_provisional = QFile::decodeName(nombre);
}

ArchivoProvisional::~ArchivoProvisional()
{
    if (!m_provisional.isEmpty())
        ::unlink(QFile::encodeName(m_provisional).constData());
}

bool ArchivoProvisional::Confirma(Formato Tipo)
{
    if (m_provisional.isEmpty())
        return false;
    const QByteArray nombre = QFile::encodeName(m_provisional);
    if (!entero(nombre, Tipo)) {
        Descarta();
        return false;
    }
    int e = 0;
    const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        e = errno ? errno : ENOENT;
    else
        e = cierra(fd, 0);
    if (e == 0)
        e = SustituyeArchivo(QFile::decodeName(nombre), m_ruta);
    if (e != 0) {
        Descarta(e);
        return false;
    }
    m_provisional.clear();
    return true;
}

void ArchivoProvisional::Descarta(int Motivo)
{
    const QByteArray nombre = QFile::encodeName(m_provisional);
    if (Motivo < 0)
        Motivo = m_provisional.isEmpty() ? 0 : motivoCorto(nombre);
    if (!m_provisional.isEmpty())
        ::unlink(nombre.constData());
    m_provisional.clear();
    m_error = TextoFalloEscritura(m_ruta, Motivo);
}
