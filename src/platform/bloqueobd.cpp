#include "bloqueobd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Titular = BloqueoBD::Titular;
using Estado = BloqueoBD::Titular::Estado;

const char kMarca[] = "Parvel: base de datos en uso\n";

QByteArray leeTodo(const char *ruta, qint64 maximo)
{
    QFile f(QString::fromLocal8Bit(ruta));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(maximo);
}

QByteArray arranque()
{
    static const QByteArray a = leeTodo("/proc/sys/kernel/random/boot_id", 100).trimmed();
    return a;
}

// When a process started, in clock ticks since the boot: with the boot, it
// tells a process from a later one that took its number. "fin" for one that
// has ended, "" for none.
QByteArray inicioDe(qint64 pid)
{
    const QByteArray stat = leeTodo(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData(), 4096);
    const int fin = stat.lastIndexOf(')');
    if (fin < 0)
        return QByteArray();
    // Fields after the name: state is the 3rd field, the start time the 22nd.
    const QList<QByteArray> campos = stat.mid(fin + 2).split(' ');
    if (campos.size() <= 19)
        return QByteArray();
    // A process that has ended but is not yet reaped holds nothing.
    if (campos.at(0) == "Z" || campos.at(0) == "X")
        return QByteArrayLiteral("fin");
    return campos.at(19);
}

QByteArray usuario()
{
    const struct passwd *pw = ::getpwuid(::geteuid());
    return pw && pw->pw_name ? QByteArray(pw->pw_name) : QByteArray::number(::geteuid());
}

// The mount the file is reached through: two processes of one computer see
// each other's file locks on the same mount.
QByteArray dispositivo(const QString &ldb)
{
    struct stat st;
    if (::stat(QFile::encodeName(QFileInfo(ldb).absolutePath()).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(quint64(st.st_dev));
}

QByteArray sinSaltos(QByteArray v)
{
    v.replace('\n', ' ').replace('\r', ' ');
    return v;
}

QString rutaTestigo(const QByteArray &testigo)
{
    return QStringLiteral("/tmp/.parvel-ldb-") + QString::fromLatin1(testigo);
}

// The lock file's fields; false when it is not one the program wrote with
// them.
bool campos(const QByteArray &contenido, QHash<QByteArray, QByteArray> &c)
{
    const QByteArray marca(kMarca);
    if (!contenido.startsWith(marca) || !contenido.endsWith('\n') || contenido.size() == marca.size())
        return false;
    for (const QByteArray &linea : contenido.mid(marca.size()).split('\n')) {
        const int igual = linea.indexOf('=');
        if (igual > 0)
            c.insert(linea.left(igual), linea.mid(igual + 1));
    }
    // The witness' name comes from a file other computers write: hex digits only.
    const QByteArray testigo = c.value("testigo");
    const bool hex = !testigo.isEmpty() && testigo.size() <= 64
        && std::all_of(testigo.begin(), testigo.end(), [](char ch) { return std::isxdigit(uchar(ch)); });
    return hex && c.contains("arranque") && c.contains("dispositivo");
}

// Opens for reading a regular file that anyone who may write in its folder
// could have put there; -1 with errno (EINVAL for anything but a regular
// file). A FIFO or a device is not opened: the open would wait for a writer,
// on a network folder in the server, where a non-blocking open does not
// reach. Nor is a link followed.
int abreAjeno(const QByteArray &ruta)
{
    struct stat antes {}, abierto {};
    if (::lstat(ruta.constData(), &antes) != 0)
        return -1;
    if (!S_ISREG(antes.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &abierto) != 0 || !S_ISREG(abierto.st_mode) || abierto.st_ino != antes.st_ino
        || abierto.st_dev != antes.st_dev) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Deletes a witness in /tmp that nobody holds: only one of this user's,
// a regular file still at its name, locked while it goes so that nobody
// joins it meanwhile. A file of another user or of another kind stays.
void quitaTestigoSuelto(const QString &ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = abreAjeno(nombre);
    if (fd < 0)
        return;
    struct stat abierto {}, enRuta {};
    if (::fstat(fd, &abierto) == 0 && abierto.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat(nombre.constData(), &enRuta) == 0 && enRuta.st_dev == abierto.st_dev
        && enRuta.st_ino == abierto.st_ino)
        ::unlink(nombre.constData());
    ::close(fd);
}

enum class Clase { Ninguno, Vacio, Marca, Reclamo, Otro };

// What lies at the lock file's name. One that another computer is just
// making may still be empty: it is read again for a moment.
Clase lee(const QString &ldb, QByteArray &contenido)
{
    for (int intento = 0;; ++intento) {
        const int fd = abreAjeno(QFile::encodeName(ldb));
        if (fd < 0)
            return errno == ENOENT ? Clase::Ninguno : Clase::Otro;
        struct stat st;
        contenido.clear();
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 4096) {
            contenido.resize(qsizetype(st.st_size));
            const ssize_t n = st.st_size > 0 ? ::pread(fd, contenido.data(), size_t(st.st_size), 0) : 0;
            contenido.resize(n < 0 ? 0 : qsizetype(n));
        } else {
            ::close(fd);
            return Clase::Otro;
        }
        ::close(fd);
        QHash<QByteArray, QByteArray> c;
        if (campos(contenido, c))
            return Clase::Reclamo;
        const QByteArray marca(kMarca);
        const bool aMedias = contenido.isEmpty() || (marca.startsWith(contenido) && contenido != marca)
            || (contenido.startsWith(marca) && contenido != marca);
        // Only a file made a moment ago can still be in the making.
        const qint64 edad = qint64(::time(nullptr)) - qint64(st.st_mtime);
        if (aMedias && intento < 20 && edad > -10 && edad < 10) {
            QThread::msleep(50);
            continue;
        }
        if (contenido.isEmpty())
            return Clase::Vacio;
        if (contenido.startsWith(marca))
            return Clase::Marca;
        return Clase::Otro;
    }
}

// A flock some process holds on the file.
bool cerrojoTomado(const QString &ruta)
{
    const int fd = abreAjeno(QFile::encodeName(ruta));
    if (fd < 0)
        return false;
    const bool tomado = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return tomado;
}

bool procesoVivo(const QByteArray &pid, const QByteArray &inicio)
{
    bool ok = false;
    const qint64 n = pid.toLongLong(&ok);
    if (!ok || n <= 0)
        return false;
    const QByteArray ahora = inicioDe(n);
    if (!ahora.isEmpty())
        return ahora == inicio;
    return ::kill(pid_t(n), 0) == 0 || errno == EPERM;
}

Titular titularDe(const QString &ldb, Clase clase, const QByteArray &contenido)
{
    Titular t;
    t.contenido = contenido;
    switch (clase) {
    case Clase::Ninguno:
        return t;
    case Clase::Vacio:
    case Clase::Marca:
    case Clase::Otro:
        // Held through a flock of the file, as before the lock file named
        // its holder.
        if (cerrojoTomado(ldb))
            t.estado = Estado::EsteEquipo;
        return t;
    case Clase::Reclamo:
        break;
    }
    QHash<QByteArray, QByteArray> c;
    campos(contenido, c);
    t.equipo = QString::fromUtf8(c.value("equipo")).left(64);
    t.usuario = QString::fromUtf8(c.value("usuario")).left(64);
    t.desde = QDateTime::fromString(QString::fromLatin1(c.value("desde")), Qt::ISODate);
    if (arranque().isEmpty() || c.value("arranque") != arranque()) {
        t.estado = Estado::Desconocido;
        return t;
    }
    const bool vivo = cerrojoTomado(rutaTestigo(c.value("testigo"))) || procesoVivo(c.value("proceso"), c.value("inicio"));
    if (!vivo)
        return t;
    t.estado = c.value("dispositivo") == dispositivo(ldb) ? Estado::EsteEquipo : Estado::OtroEquipo;
    return t;
}

// Deletes the lock file while it still holds what was read.
void quitaSiIgual(const QString &ldb, const QByteArray &contenido)
{
    QByteArray ahora;
    const Clase clase = lee(ldb, ahora);
    if (clase != Clase::Ninguno && clase != Clase::Otro && ahora == contenido)
        ::unlink(QFile::encodeName(ldb).constData());
}

// The process' holds, by lock file.
struct Reclamo {
    int usos = 0;       // holds of the database layer and of BloqueoBD objects
    int bloqueos = 0;   // of these, BloqueoBD objects
    int testigo = -1;   // descriptor of the witness, with its shared lock
    QString rutaTestigo;
    QByteArray contenido;
};

std::mutex &mutexReclamos()
{
    static std::mutex m;
    return m;
}

QHash<QString, Reclamo> &reclamos()
{
    static QHash<QString, Reclamo> r;
    return r;
}

QString clave(const QString &ldb)
{
    const QFileInfo fi(ldb);
    const QString carpeta = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (carpeta.isEmpty() ? fi.absolutePath() : carpeta) + QLatin1Char('/') + fi.fileName();
}

// The witness of a lock file made or joined: its shared lock tells the
// processes of this computer that a holder is alive.
int tomaTestigo(const QString &ruta, bool nuevo)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = nuevo ? ::open(nombre.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644)
                         : abreAjeno(nombre);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return -1;
    }
    // Joined: the witness must still be the one at the name (its last
    // holder deletes it before letting it go).
    struct stat enRuta, abierto;
    if (!nuevo && (::lstat(nombre.constData(), &enRuta) != 0 || ::fstat(fd, &abierto) != 0
                   || enRuta.st_dev != abierto.st_dev || enRuta.st_ino != abierto.st_ino)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A witness is made an instant before its lock is taken: one younger than
// this may be in the making.
constexpr qint64 kEdadTestigoNuevo = 10;

// The witnesses of this user's runs that were killed stay in /tmp: each one
// nobody holds goes when a lock file is taken.
void quitaTestigosSueltos()
{
    const QString prefijo = QFileInfo(rutaTestigo(QByteArray())).fileName();
    const QStringList nombres
        = QDir(QStringLiteral("/tmp")).entryList({prefijo + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    const qint64 ahora = qint64(::time(nullptr));
    for (const QString &n : nombres) {
        const QString testigo = n.mid(prefijo.size());
        const bool hex = !testigo.isEmpty() && testigo.size() <= 64
            && std::all_of(testigo.begin(), testigo.end(), [](QChar ch) { return ch.unicode() < 0x80 && std::isxdigit(ch.unicode()); });
        struct stat st {};
        const QByteArray ruta = QFile::encodeName(rutaTestigo(testigo.toLatin1()));
        if (hex && ::lstat(ruta.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ahora - qint64(st.st_mtime) > kEdadTestigoNuevo)
            quitaTestigoSuelto(QFile::decodeName(ruta));
    }
}

enum class Paso { Hecha, EnUso, NoReclamo, Error };

// Makes the lock file; false with errno when it could not.
bool crea(const QString &ldb, Reclamo &r)
{
    const QByteArray testigo = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const QByteArray nombre = QFile::encodeName(ldb);
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    r.rutaTestigo = rutaTestigo(testigo);
    const qint64 pid = ::getpid();
    r.contenido = QByteArray(kMarca) + "equipo=" + sinSaltos(QSysInfo::machineHostName().toUtf8()) + "\nusuario="
        + sinSaltos(usuario()) + "\ndesde="
        + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1()
        + "\nproceso=" + QByteArray::number(pid) + "\ninicio=" + inicioDe(pid) + "\narranque=" + arranque()
        + "\ndispositivo=" + dispositivo(ldb) + "\ntestigo=" + testigo + "\n";
    const bool escrito = ::write(fd, r.contenido.constData(), size_t(r.contenido.size())) == ssize_t(r.contenido.size());
    const int errorEscritura = errno;
    const bool cerrado = ::close(fd) == 0;
    if (!escrito || !cerrado) {
        ::unlink(nombre.constData());
        errno = escrito ? EIO : errorEscritura;
        return false;
    }
    // The witness comes after the lock file that names it: a program killed
    // in between leaves nothing in /tmp, and until it is there the process
    // itself tells that the holder is alive.
    r.testigo = tomaTestigo(r.rutaTestigo, true);
    return true;
}

// Takes the lock file for this process: makes it, or joins this process'
// hold, or (unirse) the hold of another process of this computer and mount,
// or replaces a stale one (or the one the user let go). The caller holds
// the mutex.
Paso toma(const QString &ldb, bool unirse, Titular &titular, const QByteArray &dejado = QByteArray())
{
    const QString k = clave(ldb);
    auto it = reclamos().find(k);
    if (it != reclamos().end()) {
        ++it->usos;
        return Paso::Hecha;
    }
    quitaTestigosSueltos();
    for (int intento = 0; intento < 10; ++intento) {
        Reclamo r;
        if (crea(ldb, r)) {
            r.usos = 1;
            reclamos().insert(k, r);
            return Paso::Hecha;
        }
        // A network folder may answer a create that lost the race to another
        // computer with an error other than "exists".
        if (errno != EEXIST && !QFileInfo::exists(ldb))
            return Paso::Error;
        QByteArray contenido;
        const Clase clase = lee(ldb, contenido);
        if (clase == Clase::Ninguno)
            continue;
        if (clase == Clase::Otro)
            return Paso::NoReclamo;
        titular = titularDe(ldb, clase, contenido);
        if (!dejado.isEmpty() && contenido == dejado && titular.estado == Estado::Desconocido) {
            quitaSiIgual(ldb, contenido);
            continue;
        }
        switch (titular.estado) {
        case Estado::Libre:
            quitaSiIgual(ldb, contenido);
            // The witness a holder that ended left in /tmp goes too.
            if (clase == Clase::Reclamo) {
                QHash<QByteArray, QByteArray> c;
                campos(contenido, c);
                quitaTestigoSuelto(rutaTestigo(c.value("testigo")));
            }
            continue;
        case Estado::EsteEquipo:
            if (unirse && clase == Clase::Reclamo) {
                QHash<QByteArray, QByteArray> c;
                campos(contenido, c);
                r.rutaTestigo = rutaTestigo(c.value("testigo"));
                r.testigo = tomaTestigo(r.rutaTestigo, false);
                QByteArray ahora;
                if (r.testigo >= 0 && lee(ldb, ahora) == Clase::Reclamo && ahora == contenido) {
                    r.contenido = contenido;
                    r.usos = 1;
                    reclamos().insert(k, r);
                    return Paso::Hecha;
                }
                if (r.testigo >= 0)
                    ::close(r.testigo);
                continue;
            }
            return Paso::EnUso;
        case Estado::OtroEquipo:
        case Estado::Desconocido:
            return Paso::EnUso;
        }
    }
    return Paso::EnUso;
}

// One hold less; the last one of the process deletes the lock file when no
// other process of this computer holds it too.
void suelta(const QString &ldb, bool bloqueo)
{
    const QString k = clave(ldb);
    auto it = reclamos().find(k);
    if (it == reclamos().end())
        return;
    if (bloqueo)
        --it->bloqueos;
    if (--it->usos > 0)
        return;
    const Reclamo r = *it;
    reclamos().erase(it);
    if (r.testigo < 0 || ::flock(r.testigo, LOCK_EX | LOCK_NB) == 0) {
        quitaSiIgual(ldb, r.contenido);
        if (r.testigo >= 0) {
            struct stat enRuta, abierto;
            const QByteArray nombre = QFile::encodeName(r.rutaTestigo);
            if (::lstat(nombre.constData(), &enRuta) == 0 && ::fstat(r.testigo, &abierto) == 0
                && enRuta.st_dev == abierto.st_dev && enRuta.st_ino == abierto.st_ino && abierto.st_uid == ::geteuid())
                ::unlink(nombre.constData());
        }
    }
    if (r.testigo >= 0)
        ::close(r.testigo);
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
    {
        const std::lock_guard cerrojo(mutexReclamos());
        auto it = reclamos().find(clave(ldb));
        if (it != reclamos().end() && it->bloqueos > 0)
            return false;
        Titular t;
        switch (toma(ldb, false, t)) {
        case Paso::Hecha:
            ++reclamos()[clave(ldb)].bloqueos;
            m_ruta = ldb;
            return true;
        case Paso::EnUso:
        case Paso::Error:
            return false;
        case Paso::NoReclamo:
            break;
        }
    }
    // Somebody's file of that name: its lock stands for the database's,
    // and the file is only read.
    const int fd = abreAjeno(QFile::encodeName(ldb));
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void BloqueoBD::Libera()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_ruta.isEmpty()) {
        const std::lock_guard cerrojo(mutexReclamos());
        suelta(m_ruta, true);
        m_ruta.clear();
    }
}

bool BloqueoBD::EnUso(const QString &RutaBD)
{
    const QString ldb = RutaLdb(RutaBD);
    if (ldb.isEmpty())
        return false;
    {
        const std::lock_guard cerrojo(mutexReclamos());
        if (reclamos().contains(clave(ldb)))
            return true;
    }
    return DeQuien(RutaBD).estado != Titular::Estado::Libre;
}

bool BloqueoBD::EsBloqueoPropio(const QString &Ruta)
{
    QByteArray contenido;
    const Clase clase = lee(Ruta, contenido);
    return clase == Clase::Vacio || clase == Clase::Marca || clase == Clase::Reclamo;
}

BloqueoBD::Titular BloqueoBD::DeQuien(const QString &RutaBD)
{
    const QString ldb = RutaLdb(RutaBD);
    if (ldb.isEmpty())
        return Titular();
    QByteArray contenido;
    const Clase clase = lee(ldb, contenido);
    {
        const std::lock_guard cerrojo(mutexReclamos());
        auto it = reclamos().constFind(clave(ldb));
        if (it != reclamos().constEnd() && it->contenido == contenido)
            return Titular();
    }
    return titularDe(ldb, clase, contenido);
}

ReclamoBD::~ReclamoBD()
{
    Suelta();
}

ReclamoBD::Resultado ReclamoBD::Toma(const QString &RutaBD, BloqueoBD::Titular &titular)
{
    return TomaEnLugarDe(RutaBD, BloqueoBD::Titular(), titular);
}

ReclamoBD::Resultado ReclamoBD::TomaEnLugarDe(const QString &RutaBD, const BloqueoBD::Titular &dejado,
                                              BloqueoBD::Titular &titular)
{
    Suelta();
    titular = BloqueoBD::Titular();
    const QString ldb = BloqueoBD::RutaLdb(RutaBD);
    if (ldb.isEmpty())
        return Resultado::SinReclamo;
    const std::lock_guard cerrojo(mutexReclamos());
    switch (toma(ldb, true, titular, dejado.contenido)) {
    case Paso::Hecha:
        m_ruta = ldb;
        return Resultado::Tomado;
    case Paso::EnUso:
        return Resultado::EnUso;
    case Paso::NoReclamo:
    case Paso::Error:
        break;
    }
    return Resultado::SinReclamo;
}

void ReclamoBD::Suelta()
{
    if (m_ruta.isEmpty())
        return;
    const std::lock_guard cerrojo(mutexReclamos());
    suelta(m_ruta, false);
    m_ruta.clear();
}
