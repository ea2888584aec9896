#include "duenolog.h"

#include "ajustes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QList>
#include <QMap>
#include <QtEndian>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DuenoLog {

namespace {

const QString kCarpetaNotas = QStringLiteral("ArchivosEscritos");
const QByteArray kEscribiendo = QByteArrayLiteral("escribiendo");
constexpr int kPaginasCheckpoint = 1000;
// A note is written whole in one write of this size, so that a run ended
// at any moment leaves the last note or the one before.
constexpr int kTamNota = 160;

quint32 be32(const QByteArray &b, qsizetype i)
{
    return quint32(quint8(b.at(i))) << 24 | quint32(quint8(b.at(i + 1))) << 16 | quint32(quint8(b.at(i + 2))) << 8
        | quint32(quint8(b.at(i + 3)));
}

// The size and time of change of a file as stat gives them.
QByteArray identidad(const struct stat &f)
{
    char b[64];
    char *p = std::to_chars(b, b + 20, qlonglong(f.st_size)).ptr;
    *p++ = ':';
    p = std::to_chars(p, p + 20, qlonglong(f.st_mtim.tv_sec)).ptr;
    *p++ = '.';
    p = std::to_chars(p, p + 20, qlonglong(f.st_mtim.tv_nsec)).ptr;
    return QByteArray(b, p - b);
}

QString clave(const QString &ruta)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFileInfo(ruta).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex());
}

// What the shared-memory index of the log says of the checkpoints: the
// log's salts, which change each time it starts again, and how far a
// checkpoint wrote the log into the file and was asked to. While it stays
// the same, nothing wrote into the file.
struct MarcaIndice {
    unsigned char sal[8] = {};
    quint32 escrito = 0, intentado = 0;
    bool operator==(const MarcaIndice &o) const
    {
        return std::memcmp(sal, o.sal, sizeof sal) == 0 && escrito == o.escrito && intentado == o.intentado;
    }
};

// What the notes of one database need, kept for the saves that follow (a
// note follows every save): the paths, and the note and the log held open.
// The notes live in the settings folder, a file per database, so that a
// note costs one write.
struct Notas {
    QByteArray bd, wal, nota;
    int fdNota = -1;
    int fdWal = -1;
    dev_t dispositivoWal = 0;
    ino_t nodoWal = 0;
    // The file as the last note after a save found it, under that mark of
    // the index.
    QByteArray bdNotada;
    MarcaIndice marca;
    bool conMarca = false;
};

std::mutex g_mutexNotas;

// Those of ruta under the settings folder of now; g_mutexNotas held. They
// stay where they are for the life of the process.
Notas &notas(const QString &ruta)
{
    static std::unordered_map<std::string, Notas> todas;
    const QString carpeta = Ajustes::Carpeta();
    const std::string k = (carpeta + QChar(0) + ruta).toStdString();
    auto i = todas.find(k);
    if (i == todas.end()) {
        Notas n;
        n.bd = QFile::encodeName(ruta);
        n.wal = QFile::encodeName(ruta + QStringLiteral("-wal"));
        n.nota = QFile::encodeName(QDir(carpeta).filePath(kCarpetaNotas + QLatin1Char('/') + clave(ruta)));
        i = todas.emplace(k, std::move(n)).first;
    }
    return i->second;
}

// The file's size and time of change, "-" when there is none: a copy that
// keeps the time (cp -p) keeps the content too.
QByteArray identidad(const QByteArray &ruta)
{
    struct stat f {};
    return ::stat(ruta.constData(), &f) == 0 ? identidad(f) : QByteArrayLiteral("-");
}

// The note's text of the log: its identity and the salts of its header.
QByteArray textoLog(const struct stat &w, const char *sal)
{
    return identidad(w) + ':' + QByteArray(sal, 8).toHex();
}

// The log as it is now: its size, time of change and the salts of its
// header, which change each time the log starts again. Another run that
// writes into the log after this one changes it. The log is read through
// the descriptor kept while it is the same file.
QByteArray estadoLog(Notas &n)
{
    struct stat w {};
    if (::stat(n.wal.constData(), &w) != 0)
        return QByteArrayLiteral("-");
    if (n.fdWal >= 0 && (w.st_dev != n.dispositivoWal || w.st_ino != n.nodoWal)) {
        ::close(n.fdWal);
        n.fdWal = -1;
    }
    if (n.fdWal < 0) {
        n.fdWal = ::open(n.wal.constData(), O_RDONLY | O_CLOEXEC);
        struct stat abierto {};
        if (n.fdWal >= 0 && ::fstat(n.fdWal, &abierto) == 0) {
            n.dispositivoWal = abierto.st_dev;
            n.nodoWal = abierto.st_ino;
        }
    }
    char h[8];
    if (n.fdWal >= 0 && ::pread(n.fdWal, h, sizeof h, 16) == qsizetype(sizeof h))
        return textoLog(w, h);
    return identidad(w);
}

// Writes the note v; g_mutexNotas held.
void escribeNota(Notas &n, const QByteArray &v)
{
    if (n.fdNota < 0) {
        n.fdNota = ::open(n.nota.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (n.fdNota < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(QFile::decodeName(n.nota)).absolutePath()))
            n.fdNota = ::open(n.nota.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (n.fdNota < 0)
            return;
    }
    const QByteArray b = v.leftJustified(kTamNota - 1, ' ', true) + '\n';
    // A note that may be torn says nothing.
    if (::pwrite(n.fdNota, b.constData(), size_t(b.size()), 0) != b.size()) {
        ::close(n.fdNota);
        n.fdNota = -1;
        ::unlink(n.nota.constData());
    }
}

// The note of the file and its log as they are now, or that a checkpoint
// is writing into the file.
void anotaEn(Notas &n, bool escribiendo)
{
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    escribeNota(n, escribiendo ? kEscribiendo : identidad(n.bd) + '|' + estadoLog(n));
}

// The mark of the index of the log the connection writes, read from the
// index as the engine maps it (no call into the system); false when the
// engine keeps none or its two copies of the header differ (being written).
bool marcaIndice(sqlite3 *db, const char *base, MarcaIndice &m)
{
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(db, base, SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods
        || f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
        return false;
    // The first region of the index: its header twice, then the
    // checkpoint's state.
    constexpr int kRegion = 32768, kCabecera = 48, kLeidos = 136;
    volatile void *p = nullptr;
    if (f->pMethods->xShmMap(f, 0, kRegion, 0, &p) != SQLITE_OK || !p)
        return false;
    unsigned char h[kLeidos];
    const volatile unsigned char *b = static_cast<const volatile unsigned char *>(p);
    for (int i = 0; i < kLeidos; ++i)
        h[i] = b[i];
    quint32 version = 0;
    std::memcpy(&version, h, 4);
    if (version != 3007000 || h[12] == 0 || std::memcmp(h, h + kCabecera, kCabecera) != 0)
        return false;
    std::memcpy(m.sal, h + 32, 8);
    std::memcpy(&m.escrito, h + 96, 4);
    std::memcpy(&m.intentado, h + 128, 4);
    return true;
}

// The note after a save of the connection. In the log's mode the file
// changes only by a checkpoint, which moves the index's mark: while the
// mark is the one of the last such note, the file is as that note found
// it, and the log's salts are the index's (the log's header holds them as
// the index does).
void anotaGuardado(Notas &n, sqlite3 *db, const char *base)
{
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    MarcaIndice m;
    const bool conMarca = marcaIndice(db, base, m);
    struct stat w {};
    if (conMarca && n.conMarca && m == n.marca && ::stat(n.wal.constData(), &w) == 0) {
        escribeNota(n, n.bdNotada + '|' + textoLog(w, reinterpret_cast<const char *>(m.sal)));
        return;
    }
    // The mark is read before the file: a checkpoint that starts in
    // between moves it again.
    n.bdNotada = identidad(n.bd);
    n.marca = m;
    n.conMarca = conMarca;
    escribeNota(n, n.bdNotada + '|' + estadoLog(n));
}

// The notes of ruta; null without the application, when the settings
// folder is unknown.
Notas *notasDe(const QString &ruta)
{
    if (!QCoreApplication::instance())
        return nullptr;
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    return &notas(ruta);
}

void anota(const QString &ruta, bool escribiendo)
{
    if (Notas *n = notasDe(ruta))
        anotaEn(*n, escribiendo);
}

QByteArray leeNota(const QString &ruta)
{
    QByteArray nombre;
    {
        const std::lock_guard<std::mutex> l(g_mutexNotas);
        nombre = notas(ruta).nota;
    }
    QFile f(QFile::decodeName(nombre));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray b = f.read(kTamNota + 1);
    return b.size() == kTamNota && b.endsWith('\n') ? b.trimmed() : QByteArray();
}

// The file and its log as they are now, as a note writes them.
QByteArray estadoAhora(const QString &ruta, QByteArray *archivo)
{
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    Notas &n = notas(ruta);
    *archivo = identidad(n.bd);
    return estadoLog(n);
}

// Reads from the file through the engine's own file, so that no descriptor
// of it closed here drops the locks the engine holds in this process: for
// each (offset, size) the bytes there, shorter past the end of the file.
// False when the file cannot be read so.
bool leeArchivo(const QString &ruta, QList<QPair<qint64, QByteArray *>> trozos)
{
    sqlite3 *db = nullptr;
    sqlite3_file *f = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods;
    for (auto &[desde, b] : trozos) {
        if (!ok)
            break;
        const int rc = f->pMethods->xRead(f, b->data(), int(b->size()), desde);
        if (rc == SQLITE_IOERR_SHORT_READ)
            b->clear();
        else
            ok = rc == SQLITE_OK;
    }
    sqlite3_close_v2(db);
    return ok;
}

// The first 100 bytes of the file.
QByteArray cabecera(const QString &ruta)
{
    QByteArray b(100, '\0');
    const bool ok = leeArchivo(ruta, {{0, &b}});
    return ok && b.startsWith(QByteArray("SQLite format 3", 16)) ? b : QByteArray();
}

// The log's checksum over b, going on from s (the log's byte order).
void sumaLog(const QByteArray &b, bool grande, quint32 s[2])
{
    for (qsizetype i = 0; i + 8 <= b.size(); i += 8) {
        quint32 x0, x1;
        if (grande) {
            x0 = be32(b, i);
            x1 = be32(b, i + 4);
        } else {
            x0 = qFromLittleEndian<quint32>(b.constData() + i);
            x1 = qFromLittleEndian<quint32>(b.constData() + i + 4);
        }
        s[0] += x0 + s[1];
        s[1] += x1 + s[0];
    }
}

// Whether the file holds what a checkpoint of the log beside it writes: the
// checkpoint copies each page of the log's saves, in the order of the
// pages, so a file a checkpoint started on holds the first of them as the
// log has it. A copy put over the file holds that page as it was before.
bool escritoDesdeElLog(const QString &ruta)
{
    QFile w(ruta + QStringLiteral("-wal"));
    if (!w.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = w.read(32);
    if (h.size() < 32)
        return false;
    const bool grande = (be32(h, 0) & 1u) != 0;
    const qint64 pagina = be32(h, 8);
    if (pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)) != 0)
        return false;
    quint32 suma[2] = {0, 0};
    sumaLog(h.left(24), grande, suma);
    if (suma[0] != be32(h, 24) || suma[1] != be32(h, 28))
        return false;
    // The pages of the saves the log holds whole, each at its last frame.
    QMap<quint32, qint64> ultimas, pendientes;
    for (qint64 desde = 32;; desde += 24 + pagina) {
        const QByteArray marco = w.read(24 + pagina);
        if (marco.size() < 24 + pagina || marco.mid(8, 8) != h.mid(16, 8))
            break;
        sumaLog(marco.left(8), grande, suma);
        sumaLog(marco.mid(24), grande, suma);
        if (suma[0] != be32(marco, 16) || suma[1] != be32(marco, 20))
            break;
        pendientes.insert(be32(marco, 0), desde + 24);
        if (be32(marco, 4) != 0) {
            for (auto it = pendientes.cbegin(); it != pendientes.cend(); ++it)
                ultimas.insert(it.key(), it.value());
            pendientes.clear();
        }
    }
    if (ultimas.isEmpty() || ultimas.firstKey() == 0)
        return false;
    const quint32 primera = ultimas.firstKey();
    if (!w.seek(ultimas.first()))
        return false;
    const QByteArray enLog = w.read(pagina);
    QByteArray enArchivo(pagina, '\0');
    return enLog.size() == pagina && leeArchivo(ruta, {{qint64(primera - 1) * pagina, &enArchivo}})
        && enArchivo == enLog;
}

// After each save: a checkpoint every 1000 pages, and the note.
int gancho(void *dato, sqlite3 *db, const char *base, int paginas)
{
    Notas &n = *static_cast<Notas *>(dato);
    if (paginas >= kPaginasCheckpoint) {
        anotaEn(n, true);
        sqlite3_wal_checkpoint_v2(db, base, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    anotaGuardado(n, db, base);
    return SQLITE_OK;
}

// After each save while the file's check is pending: the note alone (the
// log stays whole until the file is found whole).
int ganchoSoloNota(void *dato, sqlite3 *db, const char *base, int)
{
    anotaGuardado(*static_cast<Notas *>(dato), db, base);
    return SQLITE_OK;
}

} // namespace

QString NoArchivoJunto(const QString &ruta)
{
    for (const char *cola : {"-journal", "-wal", "-shm"}) {
        const QString junto = ruta + QLatin1String(cola);
        struct stat st {};
        if (::lstat(QFile::encodeName(junto).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return junto;
    }
    return QString();
}

QString TextoNoArchivoJunto(const QString &ruta, const QString &junto)
{
    return QStringLiteral("No se abre la base de datos '%1': junto a ella hay '%2', que no es un archivo (lo ha "
                          "dejado otro programa o usuario). Quítelo de la carpeta para poder abrirla.")
        .arg(QDir::toNativeSeparators(ruta), QDir::toNativeSeparators(junto));
}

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
    w.close();
    if (h.size() < 4 || (be32(h, 0) & ~1u) != 0x377f0682u)
        return Dueno::Desconocido;
    const QByteArray nota = leeNota(ruta);
    if (nota.isEmpty())
        return Dueno::Desconocido;
    if (nota == kEscribiendo)
        return Dueno::Suyo;
    // The note speaks only for the log as this program left it: a log that
    // another run wrote into since (another user's, whose notes are not
    // here) may have been written into the file too.
    const qsizetype barra = nota.indexOf('|');
    QByteArray archivo;
    if (barra < 0 || nota.mid(barra + 1) != estadoAhora(ruta, &archivo))
        return Dueno::Desconocido;
    if (nota.left(barra) == archivo)
        return Dueno::Suyo;
    // The file changed under the log as noted: replaced by a copy, or
    // written from the log by another user's checkpoint (one that died
    // before it could start the log again).
    if (escritoDesdeElLog(ruta))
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
    anota(ruta, false);
}

void AnotaEscribiendo(const QString &ruta)
{
    anota(ruta, true);
}

void CheckpointsAnotados(sqlite3 *db, const QString *ruta)
{
    if (Notas *n = notasDe(*ruta))
        sqlite3_wal_hook(db, gancho, n);
}

void GuardadosAnotados(sqlite3 *db, const QString *ruta)
{
    if (Notas *n = notasDe(*ruta))
        sqlite3_wal_hook(db, ganchoSoloNota, n);
}

} // namespace DuenoLog
