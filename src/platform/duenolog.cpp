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
#include <cstdio>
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
// The last part of a note of a file whose indexes follow the program's rules.
const QByteArray kEnOrden = QByteArrayLiteral("orden");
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
    // The log's last save: its last frame and the log's checksum there.
    quint32 marcos = 0;
    quint32 suma[2] = {0, 0};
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
    // The file as the last note after a save found it, under that mark of
    // the index.
    QByteArray bdNotada;
    MarcaIndice marca;
    bool conMarca = false;
    // The indexes of the file the notes speak of are in the program's order.
    bool enOrden = false;
    // By connection of this process that writes the file, its count of the
    // changes other connections made when it last looked, and whether it
    // ever found one.
    struct Ajenos {
        sqlite3_int64 cuenta = -1;
        bool vistos = false;
    };
    std::unordered_map<sqlite3 *, Ajenos> ajenos;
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

// The log's header and frames as its file holds them.
class Log
{
public:
    explicit Log(const QByteArray &ruta) : m_f(QFile::decodeName(ruta))
    {
        if (!m_f.open(QIODevice::ReadOnly))
            return;
        m_h = m_f.read(32);
        if (m_h.size() < 32 || (be32(m_h, 0) & ~1u) != 0x377f0682u)
            return;
        m_grande = (be32(m_h, 0) & 1u) != 0;
        m_pagina = be32(m_h, 8);
        if (m_pagina < 512 || m_pagina > 65536 || (m_pagina & (m_pagina - 1)) != 0)
            return;
        quint32 suma[2] = {0, 0};
        sumaDe(m_h.left(24), suma);
        m_valido = suma[0] == be32(m_h, 24) && suma[1] == be32(m_h, 28);
    }

    // The header is whole: the engine reads the frames after it.
    bool valido() const { return m_valido; }
    qint64 pagina() const { return m_pagina; }
    // The salts of the header, which change each time the log starts again.
    QByteArray sal() const { return m_h.mid(16, 8); }
    // The checksum of the header, which the first frame's goes on from.
    void sumaCabecera(quint32 s[2]) const
    {
        s[0] = be32(m_h, 24);
        s[1] = be32(m_h, 28);
    }
    // Frame i (from 1), its header and page; false past the end.
    bool marco(quint32 i, QByteArray &m)
    {
        if (!m_valido || i == 0 || !m_f.seek(32 + qint64(i - 1) * (24 + m_pagina)))
            return false;
        m = m_f.read(24 + m_pagina);
        return m.size() == 24 + m_pagina;
    }
    // The frames from `desde` on while they are whole (their salts the
    // header's, their checksums going on from sumaAntes, the checksum
    // before them): f(i, frame) for each, until it returns false.
    template<typename F>
    void recorre(quint32 desde, const quint32 sumaAntes[2], F f)
    {
        quint32 suma[2] = {sumaAntes[0], sumaAntes[1]};
        QByteArray m;
        for (quint32 i = desde; marco(i, m); ++i) {
            if (m.mid(8, 8) != sal())
                return;
            sumaDe(m.left(8), suma);
            sumaDe(m.mid(24), suma);
            if (suma[0] != be32(m, 16) || suma[1] != be32(m, 20) || !f(i, m))
                return;
        }
    }
    // The last save the log holds whole: its last frame (0 for none) and
    // the checksum there.
    quint32 ultimoGuardado(quint32 suma[2])
    {
        quint32 ultimo = 0;
        sumaCabecera(suma);
        const quint32 inicio[2] = {suma[0], suma[1]};
        recorre(1, inicio, [&](quint32 i, const QByteArray &m) {
            if (be32(m, 4) != 0) {
                ultimo = i;
                suma[0] = be32(m, 16);
                suma[1] = be32(m, 20);
            }
            return true;
        });
        return ultimo;
    }

private:
    // The log's checksum over b, going on from s (the log's byte order).
    void sumaDe(const QByteArray &b, quint32 s[2]) const
    {
        for (qsizetype i = 0; i + 8 <= b.size(); i += 8) {
            quint32 x0, x1;
            if (m_grande) {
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

    QFile m_f;
    QByteArray m_h;
    bool m_grande = false, m_valido = false;
    qint64 m_pagina = 0;
};

// The note's text of a save in the log: the log's salts, the save's last
// frame and the log's checksum there. The checksum goes over every frame
// before it, so while the log holds that frame so, it holds every save up
// to it as it was noted.
QByteArray textoLog(const char *sal, quint32 marcos, const quint32 suma[2])
{
    char b[32];
    std::snprintf(b, sizeof b, ":%u:%08x%08x", unsigned(marcos), unsigned(suma[0]), unsigned(suma[1]));
    return QByteArray(sal, 8).toHex() + b;
}

// The log as it is now, by its last whole save; "-" without a log the
// engine reads.
QByteArray estadoLog(const Notas &n)
{
    Log log(n.wal);
    if (!log.valido())
        return QByteArrayLiteral("-");
    quint32 suma[2];
    const quint32 marcos = log.ultimoGuardado(suma);
    return textoLog(log.sal().constData(), marcos, suma);
}

// Syncs the folder's list of names.
void sincronizaCarpeta(const QByteArray &carpeta)
{
    const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The note's line: v with a checksum of it, so that a note torn by a power
// cut says nothing.
QByteArray lineaNota(const QByteArray &v)
{
    // FNV-1a, 64 bits.
    quint64 h = 0xcbf29ce484222325ull;
    for (const char c : v)
        h = (h ^ quint8(c)) * 0x100000001b3ull;
    char suma[24];
    std::snprintf(suma, sizeof suma, " %016llx", static_cast<unsigned long long>(h));
    return (v + suma).leftJustified(kTamNota - 1, ' ', true) + '\n';
}

// Writes the note v; g_mutexNotas held. A durable note is on the disk when
// this returns: written beside the old one, synced, put in its place and
// its folder synced. Any other is written over the old one and not
// synced: lost at a power cut, the one before it speaks.
void escribeNota(Notas &n, const QByteArray &v, bool durable)
{
    const QByteArray b = lineaNota(v);
    const QString carpeta = QFileInfo(QFile::decodeName(n.nota)).absolutePath();
    const auto abre = [&](const QByteArray &ruta, int modo) {
        int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | modo, 0600);
        if (fd < 0 && errno == ENOENT && QDir().mkpath(carpeta)) {
            sincronizaCarpeta(QFile::encodeName(QFileInfo(carpeta).absolutePath()));
            fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | modo, 0600);
        }
        return fd;
    };
    if (durable) {
        if (n.fdNota >= 0) {
            ::close(n.fdNota);
            n.fdNota = -1;
        }
        const QByteArray nueva = n.nota + ".nueva";
        const int fd = abre(nueva, O_TRUNC);
        if (fd < 0)
            return;
        const bool ok = ::write(fd, b.constData(), size_t(b.size())) == b.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok || ::rename(nueva.constData(), n.nota.constData()) != 0) {
            ::unlink(nueva.constData());
            ::unlink(n.nota.constData());
        }
        sincronizaCarpeta(QFile::encodeName(carpeta));
        return;
    }
    if (n.fdNota < 0) {
        n.fdNota = abre(n.nota, 0);
        if (n.fdNota < 0)
            return;
    }
    // A note that may be torn says nothing.
    if (::pwrite(n.fdNota, b.constData(), size_t(b.size()), 0) != b.size()) {
        ::close(n.fdNota);
        n.fdNota = -1;
        ::unlink(n.nota.constData());
    }
}

// What a note of the file adds when its indexes are in order.
QByteArray conOrden(const Notas &n)
{
    return n.enOrden ? '|' + kEnOrden : QByteArray();
}

// The engine's count of the changes other connections made to the file
// (each commit of another connection, in any process, moves it; the
// connection's own do not); -1 when it cannot be read.
sqlite3_int64 cambiosAjenos(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_int64 v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA main.data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Whether the indexes are still known in order before a note of db: not
// once another connection changed the file since db last looked (another
// program, which may have written by its own rule, or another connection
// of this one, which cannot be told apart). g_mutexNotas held.
bool miraAjenos(Notas &n, sqlite3 *db)
{
    const sqlite3_int64 v = cambiosAjenos(db);
    const auto i = n.ajenos.find(db);
    if (i == n.ajenos.end())
        return n.enOrden = false;
    i->second.vistos = i->second.vistos || v < 0 || i->second.cuenta != v;
    i->second.cuenta = v;
    if (i->second.vistos)
        n.enOrden = false;
    return i->second.vistos;
}

// The note of the file and its log as they are now, or that a checkpoint
// is writing into the file.
void anotaEn(Notas &n, bool escribiendo)
{
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    n.conMarca = false;
    escribeNota(n, escribiendo ? kEscribiendo : identidad(n.bd) + '|' + estadoLog(n) + conOrden(n), true);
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
    std::memcpy(&m.marcos, h + 16, 4);
    std::memcpy(m.suma, h + 24, 8);
    std::memcpy(m.sal, h + 32, 8);
    std::memcpy(&m.escrito, h + 96, 4);
    std::memcpy(&m.intentado, h + 128, 4);
    return true;
}

// The note after a save of the connection. In the log's mode the file
// changes only by a checkpoint, which moves the index's mark: while the
// mark is the one of the last such note, the file is as that note found
// it, and the log's last save is the index's. Such a note is not synced:
// lost at a power cut, the one before it names an earlier save of the same
// log. Once the mark moved (a checkpoint, the log started again), the note
// is synced.
void anotaGuardado(Notas &n, sqlite3 *db, const char *base)
{
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    miraAjenos(n, db);
    MarcaIndice m;
    const bool conMarca = marcaIndice(db, base, m);
    const QByteArray log = textoLog(reinterpret_cast<const char *>(m.sal), m.marcos, m.suma);
    if (conMarca && n.conMarca && m == n.marca) {
        escribeNota(n, n.bdNotada + '|' + log + conOrden(n), false);
        return;
    }
    // The mark is read before the file: a checkpoint that starts in
    // between moves it again.
    n.bdNotada = identidad(n.bd);
    n.marca = m;
    n.conMarca = conMarca;
    escribeNota(n, n.bdNotada + '|' + (conMarca ? log : estadoLog(n)) + conOrden(n), true);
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
    if (b.size() != kTamNota || !b.endsWith('\n'))
        return QByteArray();
    const QByteArray t = b.trimmed();
    const QByteArray v = t.left(t.lastIndexOf(' '));
    return lineaNota(v) == b ? v : QByteArray();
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

// Whether the file holds what a checkpoint of the log beside it writes: the
// checkpoint copies each page of the log's saves, in the order of the
// pages, so a file a checkpoint started on holds the first of them as the
// log has it. A copy put over the file holds that page as it was before.
bool escritoDesdeElLog(Log &log, const QString &ruta)
{
    // The pages of the saves the log holds whole, each at its last frame.
    QMap<quint32, quint32> ultimas, pendientes;
    quint32 suma[2];
    log.sumaCabecera(suma);
    log.recorre(1, suma, [&](quint32 i, const QByteArray &m) {
        pendientes.insert(be32(m, 0), i);
        if (be32(m, 4) != 0) {
            for (auto it = pendientes.cbegin(); it != pendientes.cend(); ++it)
                ultimas.insert(it.key(), it.value());
            pendientes.clear();
        }
        return true;
    });
    QByteArray m;
    if (ultimas.isEmpty() || ultimas.firstKey() == 0 || !log.marco(ultimas.first(), m))
        return false;
    const qint64 pagina = log.pagina();
    QByteArray enArchivo(pagina, '\0');
    return leeArchivo(ruta, {{qint64(ultimas.firstKey() - 1) * pagina, &enArchivo}}) && enArchivo == m.mid(24);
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

// DelRegistro; enOrden tells whether the file and its log are as the last
// note of a file in order left them: the file as noted, and the log without
// a whole save but those noted.
static Dueno delRegistro(const QString &ruta, bool &enOrden)
{
    QByteArray wal, bd;
    {
        const std::lock_guard<std::mutex> l(g_mutexNotas);
        const Notas &n = notas(ruta);
        wal = n.wal;
        bd = n.bd;
    }
    const QByteArray nota = leeNota(ruta);
    const QList<QByteArray> partes = nota.split('|');
    // The note of a file in order that is still as noted.
    const bool notadaEnOrden = partes.size() == 3 && partes.at(2) == kEnOrden && partes.at(0) == identidad(bd);
    if (QFileInfo(QFile::decodeName(wal)).size() == 0) {
        enOrden = notadaEnOrden;
        return Dueno::Desconocido;
    }
    Log log(wal);
    // A log the engine reads no save from changes nothing, whoever wrote it.
    quint32 suma[2];
    const auto sinGuardados = [&] { return !log.valido() || log.ultimoGuardado(suma) == 0; };
    if (nota == kEscribiendo)
        return Dueno::Suyo;
    // The note names the file and a save of the log. Frames after that save
    // that make no whole save (one cut short by a crash) are dropped by the
    // engine.
    const QList<QByteArray> guardado = partes.size() >= 2 ? partes.at(1).split(':') : QList<QByteArray>();
    bool hallado = false, despues = false;
    if (guardado.size() == 3 && guardado.at(2).size() == 16 && log.valido()
        && QByteArray::fromHex(guardado.at(0)) == log.sal()) {
        bool ok[3] = {};
        const quint32 marcos = guardado.at(1).toUInt(&ok[0]);
        const quint32 notada[2] = {guardado.at(2).left(8).toUInt(&ok[1], 16), guardado.at(2).mid(8).toUInt(&ok[2], 16)};
        QByteArray m;
        if (ok[0] && ok[1] && ok[2] && marcos == 0) {
            log.sumaCabecera(suma);
            hallado = suma[0] == notada[0] && suma[1] == notada[1];
        } else if (ok[0] && ok[1] && ok[2]) {
            hallado = log.marco(marcos, m) && be32(m, 4) != 0 && m.mid(8, 8) == log.sal() && be32(m, 16) == notada[0]
                && be32(m, 20) == notada[1];
        }
        // A whole save after the noted one was made by a run that noted it
        // elsewhere (another user's), which may have written into the file.
        if (hallado)
            log.recorre(marcos + 1, notada, [&](quint32, const QByteArray &f) {
                despues = be32(f, 4) != 0;
                return !despues;
            });
    }
    if (!hallado) {
        const bool sin = sinGuardados();
        enOrden = sin && notadaEnOrden;
        return sin ? Dueno::Suyo : Dueno::Desconocido;
    }
    enOrden = notadaEnOrden && !despues;
    if (partes.at(0) == identidad(bd))
        return Dueno::Suyo;
    if (despues)
        return Dueno::Desconocido;
    // The file changed under the log as noted: replaced by a copy, or
    // written from the log by another user's checkpoint (one that died
    // before it could start the log again).
    if (escritoDesdeElLog(log, ruta))
        return Dueno::Suyo;
    // Asked last: a descriptor of the index closed here drops the locks this
    // process holds on it.
    return OtroProcesoUsa(ruta) ? Dueno::Desconocido : Dueno::Ajeno;
}

Dueno DelRegistro(const QString &ruta, bool *enOrden)
{
    bool orden = false;
    const Dueno d = delRegistro(ruta, orden);
    if (enOrden)
        *enOrden = orden;
    return d;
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

void EnOrden(const QString &ruta, bool enOrden)
{
    if (Notas *n = notasDe(ruta)) {
        const std::lock_guard<std::mutex> l(g_mutexNotas);
        n->enOrden = enOrden;
    }
}

namespace {

// From now on the notes of db look for others' changes (from the first
// hook on, whichever it is).
void vigila(Notas &n, sqlite3 *db)
{
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    n.ajenos.emplace(db, Notas::Ajenos{cambiosAjenos(db), false});
}

} // namespace

void CheckpointsAnotados(sqlite3 *db, const QString *ruta)
{
    if (Notas *n = notasDe(*ruta)) {
        vigila(*n, db);
        sqlite3_wal_hook(db, gancho, n);
    }
}

void GuardadosAnotados(sqlite3 *db, const QString *ruta)
{
    if (Notas *n = notasDe(*ruta)) {
        vigila(*n, db);
        sqlite3_wal_hook(db, ganchoSoloNota, n);
    }
}

bool MiraAjenos(sqlite3 *db, const QString &ruta)
{
    Notas *n = notasDe(ruta);
    if (!n)
        return false;
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    return n->ajenos.count(db) && miraAjenos(*n, db);
}

bool Deja(sqlite3 *db, const QString &ruta)
{
    Notas *n = notasDe(ruta);
    if (!n)
        return false;
    const std::lock_guard<std::mutex> l(g_mutexNotas);
    const auto i = n->ajenos.find(db);
    if (i == n->ajenos.end())
        return false;
    const bool vistos = i->second.vistos;
    n->ajenos.erase(i);
    return vistos;
}

} // namespace DuenoLog
