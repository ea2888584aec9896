#include "duenolog.h"

#include "ajustes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DuenoLog {

namespace {

const QString kSeccion = QStringLiteral("ArchivosEscritos");
const QString kEscribiendo = QStringLiteral("escribiendo");
constexpr int kPaginasCheckpoint = 1000;

quint32 be32(const QByteArray &b, qsizetype i)
{
    return quint32(quint8(b.at(i))) << 24 | quint32(quint8(b.at(i + 1))) << 16 | quint32(quint8(b.at(i + 2))) << 8
        | quint32(quint8(b.at(i + 3)));
}

// The file's size and time of change: a copy that keeps the time (cp -p)
// keeps the content too.
QString identidad(const QString &ruta)
{
    struct stat f {};
    if (::stat(QFile::encodeName(ruta).constData(), &f) != 0)
        return QString();
    return QStringLiteral("%1:%2.%3")
        .arg(qlonglong(f.st_size))
        .arg(qlonglong(f.st_mtim.tv_sec))
        .arg(qlonglong(f.st_mtim.tv_nsec));
}

QString clave(const QString &ruta)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFileInfo(ruta).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The last note of each file written in this process, so that a note that
// says the same is not written again.
QMutex g_mutex;
QHash<QString, QString> &notas()
{
    static QHash<QString, QString> n;
    return n;
}

void anota(const QString &ruta, const QString &valor)
{
    // Without the application the settings store is gone.
    if (!QCoreApplication::instance() || valor.isEmpty())
        return;
    const QString k = clave(ruta);
    QMutexLocker l(&g_mutex);
    if (notas().value(k) == valor)
        return;
    notas().insert(k, valor);
    Ajustes::SaveSetting(Ajustes::Programa(), kSeccion, k, valor);
}

// The first 100 bytes of the file read through the engine's own file, so
// that no descriptor of it closed here drops the locks the engine holds in
// this process.
QByteArray cabecera(const QString &ruta)
{
    sqlite3 *db = nullptr;
    QByteArray b(100, '\0');
    sqlite3_file *f = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods
        && f->pMethods->xRead(f, b.data(), int(b.size()), 0) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok && b.startsWith(QByteArray("SQLite format 3", 16)) ? b : QByteArray();
}

int gancho(void *dato, sqlite3 *db, const char *base, int paginas)
{
    if (paginas < kPaginasCheckpoint)
        return SQLITE_OK;
    const QString &ruta = *static_cast<const QString *>(dato);
    AnotaEscribiendo(ruta);
    sqlite3_wal_checkpoint_v2(db, base, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    AnotaEscrita(ruta);
    return SQLITE_OK;
}

} // namespace

bool OtroProcesoUsa(const QString &ruta)
{
    const QByteArray shm = QFile::encodeName(ruta + QStringLiteral("-shm"));
    const int fd = ::open(shm.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 128;
    l.l_len = 1;
    const bool usado = ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return usado;
}

Dueno DelDiario(const QString &ruta)
{
    QFile j(ruta + QStringLiteral("-journal"));
    if (!j.open(QIODevice::ReadOnly))
        return Dueno::Desconocido;
    // Its header: the mark, the pages it holds, a number, the file's size
    // in pages before the change, the sector and page sizes. A journal
    // without the mark is not rolled back.
    const QByteArray h = j.read(28);
    static const QByteArray marca("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    if (h.size() < 28 || !h.startsWith(marca))
        return Dueno::Desconocido;
    const QByteArray bd = cabecera(ruta);
    if (bd.isEmpty())
        return Dueno::Desconocido;
    quint32 registros = be32(h, 8);
    const quint32 paginasAntes = be32(h, 16);
    const qint64 sector = be32(h, 20);
    const qint64 pagina = be32(h, 24);
    if (sector < 32 || sector > 65536 || pagina < 512 || pagina > 65536)
        return Dueno::Desconocido;
    const qint64 tamRegistro = pagina + 8;
    if (registros == 0xffffffffu)
        registros = quint32(std::max<qint64>(0, (j.size() - sector) / tamRegistro));
    // Nothing written into the file yet: nothing to roll back.
    if (registros == 0)
        return Dueno::Desconocido;
    const quint32 contador = be32(bd, 24);
    for (quint32 i = 0; i < registros; ++i) {
        const qint64 desde = sector + qint64(i) * tamRegistro;
        if (!j.seek(desde))
            break;
        const QByteArray r = j.read(4 + 28);
        if (r.size() < 32)
            break;
        if (be32(r, 0) != 1)
            continue;
        // The first page as it was: the file is the same one when its
        // counter is that or, with the change written, the next.
        const quint32 antes = be32(r, 4 + 24);
        return contador == antes || contador == antes + 1 ? Dueno::Suyo : Dueno::Ajeno;
    }
    // The first page was not changed yet, so the file's header is still as
    // it was: its size in pages is the one the journal noted.
    return be32(bd, 28) == paginasAntes ? Dueno::Suyo : Dueno::Ajeno;
}

Dueno DelRegistro(const QString &ruta)
{
    QFile w(ruta + QStringLiteral("-wal"));
    // A log of a header alone holds no change.
    if (w.size() <= 32 || !w.open(QIODevice::ReadOnly))
        return Dueno::Desconocido;
    const QByteArray h = w.read(4);
    if (h.size() < 4 || (be32(h, 0) & ~1u) != 0x377f0682u)
        return Dueno::Desconocido;
    const QString k = clave(ruta);
    const QString ahora = identidad(ruta);
    {
        // Written by this process: its own note says it without reading the
        // settings again.
        QMutexLocker l(&g_mutex);
        const QString propia = notas().value(k);
        if (propia == kEscribiendo || (!propia.isEmpty() && propia == ahora))
            return Dueno::Suyo;
    }
    const QString nota = Ajustes::GetSetting(Ajustes::Programa(), kSeccion, k);
    if (nota.isEmpty())
        return Dueno::Desconocido;
    if (nota == kEscribiendo || nota == ahora)
        return Dueno::Suyo;
    // Asked last: a descriptor of the index closed here drops the locks this
    // process holds on it.
    return OtroProcesoUsa(ruta) ? Dueno::Desconocido : Dueno::Ajeno;
}

QString Aparta(const QString &ruta, const QString &cola)
{
    const QString log = ruta + cola;
    QString destino = log + QStringLiteral(".no-aplicado");
    for (int n = 2; QFileInfo::exists(destino); ++n)
        destino = log + QStringLiteral(".no-aplicado-%1").arg(n);
    if (!QFile::rename(log, destino))
        return QString();
    if (cola == QLatin1String("-wal"))
        QFile::remove(ruta + QStringLiteral("-shm"));
    return destino;
}

void AnotaEscrita(const QString &ruta)
{
    anota(ruta, identidad(ruta));
}

void AnotaEscribiendo(const QString &ruta)
{
    anota(ruta, kEscribiendo);
}

void CheckpointsAnotados(sqlite3 *db, const QString *ruta)
{
    sqlite3_wal_hook(db, gancho, const_cast<QString *>(ruta));
}

} // namespace DuenoLog
