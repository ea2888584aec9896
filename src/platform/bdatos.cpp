#include "bdatos.h"

#include "adelantaclave.h"
#include "bloqueobd.h"
#include "colacionesquema.h"
#include "comprobacionaparte.h"
#include "conexion.h"
#include "conversionjet.h"
#include "duenolog.h"
#include "enusootroequipo.h"
#include "errorbd.h"
#include "esquemabd.h"
#include "fallos.h"
#include "indicesaparte.h"
#include "jetfunciones.h"
#include "jetsql.h"
#include "mensajes.h"
#include "motivoapertura.h"
#include "recordsetdatos.h"
#include "sistemaarchivos.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

const char *const kTablaClave = "MSysClave";
constexpr int kIteraciones = 100000;

QByteArray derivaClave(const QString &clave, const QByteArray &sal, int iteraciones)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, clave.toUtf8(), sal,
                                              iteraciones, 32);
}

// Passwords already checked in this process, so reopening a file does not
// pay for the key derivation again, and those a derivation ahead of the
// open (AdelantaComprobacionClave) is working on. Never destroyed: a
// derivation ahead may still run while the process ends.
struct ClavesComprobadas {
    std::mutex mutex;
    std::condition_variable hecha;
    QSet<QByteArray> validas;
    QSet<QByteArray> enCurso;
};

ClavesComprobadas &claves()
{
    static auto *c = new ClavesComprobadas;
    return *c;
}

// What names one password against one file's salt and hash.
QByteArray marcaClave(const QByteArray &sal, const QByteArray &hash, const QString &clave)
{
    return QCryptographicHash::hash(sal + hash + clave.toUtf8(), QCryptographicHash::Sha256);
}

struct ClaveGuardada {
    QByteArray sal, hash;
    int iteraciones = 0;
};

// The password row of an open file; false when the file has no password.
bool leeClave(sqlite3 *db, ClaveGuardada &c)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("SELECT SAL, HASH, ITERACIONES FROM ") + kTablaClave;
    bool hay = false;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        c.sal = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        c.hash = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
        c.iteraciones = sqlite3_column_int(st, 2);
        hay = true;
    }
    sqlite3_finalize(st);
    return hay;
}

// Checks the password of an open file. Returns false when the file has one
// and `clave` is not it.
bool compruebaClave(sqlite3 *db, const QString &clave)
{
    ClaveGuardada c;
    if (!leeClave(db, c))
        return true;  // no password table: no password
    if (clave.isEmpty())
        return false;
    const QByteArray marca = marcaClave(c.sal, c.hash, clave);
    ClavesComprobadas &k = claves();
    {
        std::unique_lock bloqueo(k.mutex);
        k.hecha.wait(bloqueo, [&] { return !k.enCurso.contains(marca); });
        if (k.validas.contains(marca))
            return true;
    }
    const bool valida = derivaClave(clave, c.sal, c.iteraciones) == c.hash;
    if (valida) {
        const std::lock_guard bloqueo(k.mutex);
        k.validas.insert(marca);
    }
    return valida;
}

// A double-quoted name is always a name: SQLite's fallback that reads an
// unknown one as a text is turned off.
void sinTextosEntreComillasDobles(sqlite3 *db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

// The first bytes of the main file of a connection, read through the
// engine's own descriptor; "" when they cannot be read.
QByteArray cabeceraDe(sqlite3 *db, int bytes = 20)
{
    sqlite3_file *f = nullptr;
    QByteArray b(bytes, '\0');
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods
        || f->pMethods->xRead(f, b.data(), int(b.size()), 0) != SQLITE_OK)
        return QByteArray();
    return b;
}

// The same of a file, through a connection that only reads: a descriptor
// of the file opened and closed here would drop the locks the engine holds
// on it in this process (a close releases all of a process' POSIX locks on
// a file), which other computers then would not see.
QByteArray cabeceraDe(const QString &ruta, int bytes = 20)
{
    sqlite3 *db = nullptr;
    QByteArray b;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        b = cabeceraDe(db, bytes);
    sqlite3_close_v2(db);
    return b;
}

// The whole file, copied through the engine's own descriptor (for the
// reason above).
bool copiaPorElMotor(const QString &ruta, const QString &destino)
{
    sqlite3 *db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file *f = nullptr;
        sqlite3_int64 tam = 0;
        QFile salida(destino);
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods
            && f->pMethods->xFileSize(f, &tam) == SQLITE_OK && salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QByteArray b(1 << 16, '\0');
            ok = true;
            for (sqlite3_int64 pos = 0; ok && pos < tam; pos += b.size()) {
                const int n = int(std::min<sqlite3_int64>(b.size(), tam - pos));
                ok = f->pMethods->xRead(f, b.data(), n, pos) == SQLITE_OK && salida.write(b.constData(), n) == n;
            }
            ok = ok && salida.flush();
        }
    }
    sqlite3_close_v2(db);
    return ok;
}

// The file's header with its change counter, and the header of the log
// beside it: a change committed to either changes them.
QByteArray estadoArchivo(const QString &ruta)
{
    QFile wal(ruta + QStringLiteral("-wal"));
    return cabeceraDe(ruta, 100) + (wal.open(QIODevice::ReadOnly) ? wal.read(32) : QByteArray());
}

// A copy of a file that another computer writes, as it last committed it:
// the file with the journal or log beside it, copied again while the
// headers changed meanwhile. A change left unfinished is undone in the copy
// when the copy is opened; the file and what lies beside it are only read.
bool copiaEstable(const QString &ruta, const QString &copia)
{
    const QString colas[] = {QStringLiteral("-journal"), QStringLiteral("-wal")};
    for (int intento = 0; intento < 400; ++intento) {
        if (intento > 0)
            QThread::msleep(25);
        const QByteArray antes = estadoArchivo(ruta);
        for (const QString &cola : colas)
            QFile::remove(copia + cola);
        if (antes.size() < 100 || !copiaPorElMotor(ruta, copia))
            continue;
        bool ok = true;
        for (const QString &cola : colas)
            if (QFileInfo::exists(ruta + cola) && !QFile::copy(ruta + cola, copia + cola)
                && QFileInfo::exists(ruta + cola))
                ok = false;
        if (ok && estadoArchivo(ruta) == antes)
            return true;
    }
    return false;
}

QString fechaHora(const QDateTime &t)
{
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'a las' HH:mm")) : QStringLiteral("(fecha desconocida)");
}

QString quien(const BloqueoBD::Titular &t)
{
    return QStringLiteral("el usuario %1 en el equipo %2, desde el %3")
        .arg(t.usuario.isEmpty() ? QStringLiteral("(desconocido)") : t.usuario,
             t.equipo.isEmpty() ? QStringLiteral("(desconocido)") : t.equipo, fechaHora(t.desde));
}

// Asks whether to take a file whose holder, on another computer, may have
// ended without letting it go.
bool preguntaTomar(const QString &ruta, const BloqueoBD::Titular &t)
{
    return Mensajes::MsgBox(TextoBDTomarDeOtroEquipo(ruta, quien(t)),
                            Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2)
        == Mensajes::vbYes;
}

bool cabeceraSQLite(const QString &ruta)
{
    return cabeceraDe(ruta).startsWith(QByteArray("SQLite format 3", 16));
}

// The header says the file is in write-ahead-log mode.
bool esWal(const QByteArray &cabecera)
{
    return cabecera.size() > 18 && cabecera.at(18) == 2;
}

// Why the engine could not read or write the file, when the disk is the
// reason; "" otherwise.
QString motivoDisco(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("no hay suficiente espacio en el disco");
    case SQLITE_IOERR:
        return QStringLiteral("error de disco o de red");
    default:
        return QString();
    }
}

// A journal, log or its index that the engine could not make beside a file
// it opened to be written fails for the disk's reason, not the file's.
int sinPoderCrearAlLado(sqlite3 *db, int rc)
{
    if (rc != SQLITE_CANTOPEN)
        return rc;
    return sqlite3_system_errno(db) == ENOSPC ? SQLITE_FULL : SQLITE_IOERR;
}

// The text of a file that could not be opened for a reason of the disk, or
// the other one.
QString textoApertura(int rc, const QString &ruta, const QString &otro)
{
    const QString motivo = motivoDisco(rc);
    return motivo.isEmpty() ? otro : QStringLiteral("No se puede abrir el archivo '%1': %2.").arg(ruta, motivo);
}

// Sets the journal mode ("wal" or "delete"); the engine's result code,
// SQLITE_BUSY when another connection keeps the file from changing mode.
int fijaDiario(sqlite3 *db, const char *modo)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("PRAGMA journal_mode=") + modo;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        rc = qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), modo) == 0 ? SQLITE_OK : SQLITE_BUSY;
    sqlite3_finalize(st);
    return rc & 0xff;
}

// The file and its folder (where the engine keeps its log beside it) can be
// written.
bool puedeEscribir(const QString &ruta)
{
    const QByteArray archivo = QFile::encodeName(ruta);
    const QByteArray carpeta = QFile::encodeName(QFileInfo(ruta).absolutePath());
    return ::access(archivo.constData(), W_OK) == 0 && ::access(carpeta.constData(), W_OK | X_OK) == 0;
}

// A read-only open that leaves no file beside the database: immutable unless
// a log of another writer is there to be read, or, in a network folder,
// another computer may write it through its rollback journal.
QByteArray uriSoloLectura(const QString &ruta, bool red)
{
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    QByteArray uri = QByteArray("file:") + QUrl::toPercentEncoding(absoluta, "/") + "?mode=ro";
    if (!QFileInfo::exists(absoluta + QStringLiteral("-wal")) && !(red && !esWal(cabeceraDe(absoluta))))
        uri += "&immutable=1";
    return uri;
}

// What identifies the file and the log beside it as they are now.
QString marcaProceso(const QString &ruta)
{
    const QFileInfo fi(ruta);
    const QFileInfo wal(ruta + QStringLiteral("-wal"));
    return fi.absoluteFilePath() + QLatin1Char('|') + QString::number(fi.size()) + QLatin1Char('|')
        + QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
        + (wal.size() > 0 ? QString::number(wal.size()) + QLatin1Char('|') + QString::number(wal.lastModified().toMSecsSinceEpoch())
                          : QString());
}

// Files found whole in this process, by marcaProceso.
QSet<QString> &sanas()
{
    static QSet<QString> s;
    return s;
}

// The file needs no check: found whole in this process, or closed whole by
// this program and not changed since.
bool yaComprobada(const QString &ruta)
{
    const QString marca = marcaProceso(ruta);
    if (sanas().contains(marca))
        return true;
    if (!CerradaSana(ruta))
        return false;
    sanas().insert(marca);
    return true;
}

// The engine's quick check of the file, unless it needs none.
ComprobacionAparte::Resultado integra(sqlite3 *db, const QString &ruta)
{
    if (yaComprobada(ruta))
        return ComprobacionAparte::Sana;
    const ComprobacionAparte::Resultado r = ComprobacionRapida(db);
    if (r == ComprobacionAparte::Sana)
        sanas().insert(marcaProceso(ruta));
    return r;
}

// The file alone, without the log beside it, passes the engine's check: it
// is read from a copy, so that nothing beside the file changes.
bool integraSinLog(const QString &ruta)
{
    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("copia.db"));
    if (!dir.isValid() || !QFile::copy(ruta, copia))
        return false;
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(copia).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && ComprobacionRapida(db) == ComprobacionAparte::Sana;
    sqlite3_close_v2(db);
    return ok;
}

// A log beside the file that does not belong to it (the file was replaced,
// by a restored copy, after a crash left the log): the file with the log is
// damaged, the file alone is whole, and no other process is using them.
bool logAjeno(const QString &ruta)
{
    const QFileInfo wal(ruta + QStringLiteral("-wal"));
    return wal.exists() && wal.size() > 0 && !DuenoLog::OtroProcesoUsa(ruta) && integraSinLog(ruta);
}

// A damaged file's log is not written into it when the connection closes;
// an empty one goes as usual, leaving nothing beside the file.
void sinLogAlCerrar(sqlite3 *db, const QString &ruta)
{
    if (QFileInfo(ruta + QStringLiteral("-wal")).size() > 0)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Sets the log aside under a name that says so; its path, or "" when it
// could not be moved.
QString apartaLog(const QString &ruta)
{
    const QString wal = ruta + QStringLiteral("-wal");
    QString destino = ruta + QStringLiteral("-wal.no-aplicado");
    for (int n = 2; QFileInfo::exists(destino); ++n)
        destino = ruta + QStringLiteral("-wal.no-aplicado-%1").arg(n);
    if (!QFile::rename(wal, destino))
        return QString();
    QFile::remove(ruta + QStringLiteral("-shm"));
    return destino;
}

void avisaApartado(const QString &ruta, const QString &apartado)
{
    Mensajes::MsgBox(QStringLiteral("Junto a la base de datos '%1' había un registro de cambios que no es suyo "
                                    "(quedó de otra copia del archivo). No se ha aplicado: se ha apartado como "
                                    "'%2' y la base de datos se abre tal como está.")
                         .arg(QDir::toNativeSeparators(ruta), QDir::toNativeSeparators(apartado)),
                     Mensajes::vbExclamation);
}

// A journal or log beside the file that is not its own (a copy restored
// over the file after a crash) is set aside before anything reads the file
// through it; false when one could not be moved. delRegistro takes what was
// found of the log, enOrden whether the file and its log are as this
// program left them in order.
bool apartaLogsAjenos(const QString &ruta, DuenoLog::Dueno &delRegistro, bool &enOrden)
{
    const struct {
        QString cola;
        DuenoLog::Dueno dueno;
    } logs[] = {
        {QStringLiteral("-journal"), DuenoLog::DelDiario(ruta)},
        {QStringLiteral("-wal"), DuenoLog::DelRegistro(ruta, &enOrden)},
    };
    delRegistro = logs[1].dueno;
    for (const auto &l : logs) {
        if (l.dueno != DuenoLog::Dueno::Ajeno)
            continue;
        // Without the log the file must be whole: one half written from
        // its log is not left so.
        if (l.cola == QLatin1String("-wal") && !integraSinLog(ruta))
            continue;
        const QString apartado = DuenoLog::Aparta(ruta, l.cola);
        if (apartado.isEmpty())
            return false;
        avisaApartado(ruta, apartado);
    }
    return true;
}

QString sinComillas(QString nombre)
{
    if (nombre.size() >= 2 && nombre.startsWith(QLatin1Char('"')) && nombre.endsWith(QLatin1Char('"')))
        nombre = nombre.mid(1, nombre.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return nombre;
}

// The fields of a prepared select from column `primera` on; the origin of
// each is kept when it is a column of tablaBase.
std::shared_ptr<const CamposConsulta> camposDe(sqlite3_stmt *st, int primera, const QString &tablaBase)
{
    auto campos = std::make_shared<CamposConsulta>();
    campos->ncols = sqlite3_column_count(st) - primera;
    campos->tipos.resize(size_t(campos->ncols));
    campos->origen.resize(size_t(campos->ncols));
    for (int i = 0; i < campos->ncols; ++i) {
        const int k = i + primera;
        const QString nombre = QString::fromUtf8(sqlite3_column_name(st, k));
        campos->nombres << nombre;
        campos->tipos[size_t(i)] = tipoDeclarado(sqlite3_column_decltype(st, k));
        const char *tabla = sqlite3_column_table_name(st, k);
        const char *col = sqlite3_column_origin_name(st, k);
        if (!tablaBase.isEmpty() && tabla && col && tablaBase.compare(QString::fromUtf8(tabla), Qt::CaseInsensitive) == 0)
            campos->origen[size_t(i)] = QString::fromUtf8(col);
        const QString clave = nombre.toUpper();
        if (!campos->indice.contains(clave))
            campos->indice.insert(clave, i);
        // Fields of the same name from two tables are also known as table.field.
        if (tabla) {
            const QString calificado = (QString::fromUtf8(tabla) + QLatin1Char('.') + nombre).toUpper();
            if (!campos->indice.contains(calificado))
                campos->indice.insert(calificado, i);
        }
    }
    return campos;
}

// The translation of a select (from the connection's cache); raises 3065
// for an action query. The schema it was made under is checked by
// primerPaso, once the select runs.
const JetSql::Resultado &traduceConsulta(Conexion &con, const QString &sql)
{
    if (con.versionEsquema < 0)
        con.vigilaEsquema();
    const JetSql::Resultado &r = con.traduce(sql);
    if (r.accion != JetSql::Resultado::Sentencia)
        throw ErrorBD(3065, QStringLiteral("No se puede ejecutar una consulta de selección de acciones."));
    return r;
}

// Steps a select to its first row, then checks the schema inside the same
// read (a check of its own would take a read of the file of its own).
// False when the schema is no longer the one the statement was translated
// and prepared under: what was known of it is dropped, and the caller
// starts again.
bool primerPaso(Conexion &con, sqlite3_stmt *st, int &rc)
{
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return true;  // the caller raises the error
    return !con.vigilaEsquema();
}

// Times a select starts again when the schema changes under it.
constexpr int kIntentosEsquema = 3;

// Opens of this thread that leave a due check for later (SinEsperarComprobacion).
thread_local int g_sinEsperar = 0;

// The connections opened without their check, by handle, until they close.
QHash<sqlite3 *, std::weak_ptr<Conexion>> &pendientes()
{
    static QHash<sqlite3 *, std::weak_ptr<Conexion>> p;
    return p;
}

// The connection of bd when the list keeps it and it still is what the
// list is of; null otherwise (and it leaves the list).
template<typename Sigue>
std::shared_ptr<Conexion> conexionDe(QHash<sqlite3 *, std::weak_ptr<Conexion>> &lista, const BDatos &bd, Sigue sigue)
{
    sqlite3 *db = bd.Handle();
    if (!db)
        return nullptr;
    std::shared_ptr<Conexion> con = lista.value(db).lock();
    if (!con || con->db != db || !sigue(*con)) {
        lista.remove(db);
        return nullptr;
    }
    return con;
}

// The connection of bd when it was opened without its check and has not
// taken its result; null otherwise.
std::shared_ptr<Conexion> conexionSinComprobar(const BDatos &bd)
{
    return conexionDe(pendientes(), bd, [](const Conexion &c) { return c.sinComprobar; });
}

// The connections reading a copy of another computer's file, by handle,
// until they close.
QHash<sqlite3 *, std::weak_ptr<Conexion>> &copias()
{
    static QHash<sqlite3 *, std::weak_ptr<Conexion>> c;
    return c;
}

std::shared_ptr<Conexion> conexionDeCopia(const BDatos &bd)
{
    return conexionDe(copias(), bd, [](const Conexion &c) { return bool(c.copia); });
}

// Opens read-only a private copy of ruta, which another computer writes;
// null with the error when it cannot.
std::shared_ptr<Conexion> abreCopia(const QString &ruta, const QString &clave, bool conClave, QString &error,
                                    const QString &aviso, bool avisado)
{
    auto carpeta = std::make_unique<QTemporaryDir>();
    const QString copia = carpeta->filePath(QStringLiteral("copia.mdb"));
    if (!carpeta->isValid() || !copiaEstable(ruta, copia)) {
        error = TextoBDEnUsoOtroEquipo(ruta);
        return nullptr;
    }
    if (!cabeceraSQLite(copia)) {
        error = QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(ruta);
        return nullptr;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copia).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        error = QStringLiteral("No se puede abrir el archivo '%1'.").arg(ruta);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sinTextosEntreComillasDobles(db);
    // The first read undoes in the copy a change its writer had not finished.
    const int leido = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
    if (leido != SQLITE_OK) {
        error = leido == SQLITE_CORRUPT || leido == SQLITE_NOTADB
                    ? TextoBDDanada(ruta)
                    : QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(ruta);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The copy's indexes written by another tool's rule are made again.
    const ComprobacionAparte::Resultado comprobada = ComprobacionRapida(db);
    const bool danada = comprobada != ComprobacionAparte::Sana
        && !(comprobada == ComprobacionAparte::Desordenada && ColacionEsquema::RehaceIndices(db));
    sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    JetFunciones::Registra(db);
    if (!compruebaClave(db, conClave ? clave : QString())) {
        error = QStringLiteral("No es una contraseña válida.");
        sqlite3_close_v2(db);
        return nullptr;
    }
    static std::atomic<quint32> abiertas{0};
    auto con = std::make_shared<Conexion>();
    con->db = db;
    con->serie = 0x80000000u | ++abiertas;
    con->ruta = ruta;
    con->soloLectura = true;
    con->otroEquipo = true;
    con->avisoOtroEquipo = aviso;
    con->avisado = avisado;
    con->danada = danada;
    con->copia = std::move(carpeta);
    copias().insert(db, con);
    return con;
}

} // namespace

namespace {

// Why each database object's last open failed, while it did. Never
// destroyed: process-wide database objects outlive the function's statics.
QHash<const BDatos *, QString> &motivosApertura()
{
    static auto *m = new QHash<const BDatos *, QString>;
    return *m;
}

short anotaApertura(const BDatos *bd, short abierta, const QString &error)
{
    if (abierta)
        motivosApertura().remove(bd);
    else
        motivosApertura().insert(bd, error);
    return abierta;
}

} // namespace

QString MotivoApertura(const BDatos &bd)
{
    return motivosApertura().value(&bd);
}

BDatos::BDatos() = default;

BDatos::~BDatos()
{
    motivosApertura().remove(this);
}

short BDatos::abre(const QString &ruta, const QString &clave, bool conClave, QString &error, bool lectura)
{
    m_rechazoRed = false;
    const bool comprobarDespues = g_sinEsperar > 0 && !lectura;
    // A read-only file is made writable first; a hidden file is left alone,
    // as a plain listing would not find it.
    QFileInfo fi(ruta);
    if (!lectura && fi.exists() && fi.isFile() && !fi.isHidden())
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (!fi.exists() || !fi.isFile()) {
        error = QStringLiteral("No se encuentra el archivo '%1'.").arg(ruta);
        return 0;
    }
    // Before anything (the engine included) opens what lies beside the file.
    if (const QString junto = DuenoLog::NoArchivoJunto(ruta); !junto.isEmpty()) {
        error = DuenoLog::TextoNoArchivoJunto(ruta, junto);
        m_rechazoRed = true;
        return 0;
    }
    const bool red = SistemaArchivos::EsRed(ruta);
    // The lock file says who else writes the file. From a network folder
    // this open holds it while it may write. A file held by another
    // computer (or by this one through another mount, whose locks this one
    // does not see) is read from a copy, and nothing beside it is touched:
    // its journal is its writer's.
    auto reclamo = std::make_unique<ReclamoBD>();
    BloqueoBD::Titular titular;
    using Estado = BloqueoBD::Titular::Estado;
    bool ajena = false, preguntado = false, sinReclamo = false;
    const bool escribir = !lectura && puedeEscribir(ruta);
    const auto tomaSiSeDeja = [&] {
        preguntado = true;
        if (!preguntaTomar(ruta, titular))
            return ReclamoBD::Resultado::EnUso;
        const BloqueoBD::Titular dejado = titular;
        return reclamo->TomaEnLugarDe(ruta, dejado, titular);
    };
    if (escribir && red) {
        ReclamoBD::Resultado r = reclamo->Toma(ruta, titular);
        if (r == ReclamoBD::Resultado::EnUso && titular.estado == Estado::Desconocido)
            r = tomaSiSeDeja();
        sinReclamo = r == ReclamoBD::Resultado::SinReclamo;
        // Held by a process whose locks this one sees, through a lock file
        // without its holder's name: the engine's locks keep the two apart.
        ajena = r == ReclamoBD::Resultado::EnUso && titular.estado != Estado::EsteEquipo;
    } else {
        titular = BloqueoBD::DeQuien(ruta);
        ajena = titular.estado == Estado::OtroEquipo || titular.estado == Estado::Desconocido;
        if (ajena && escribir && titular.estado == Estado::Desconocido)
            ajena = tomaSiSeDeja() != ReclamoBD::Resultado::Tomado;
    }
    if (!reclamo->Tomado())
        reclamo.reset();
    if (ajena) {
        const QString texto = TextoBDSoloLecturaOtroEquipo(ruta, quien(titular));
        if (!lectura && !preguntado)
            Mensajes::MsgBox(texto, Mensajes::vbExclamation);
        std::shared_ptr<Conexion> con = abreCopia(ruta, clave, conClave, error, texto, !lectura);
        if (!con)
            return 0;
        m_con = std::move(con);
        return 1;
    }
    if (sinReclamo)
        Mensajes::MsgBox(TextoBDSinBloqueoRed(ruta, BloqueoBD::RutaLdb(ruta)), Mensajes::vbExclamation);
    DuenoLog::Dueno delRegistro = DuenoLog::Dueno::Desconocido;
    bool dejadaEnOrden = false;
    if (!apartaLogsAjenos(ruta, delRegistro, dejadaEnOrden)) {
        error = TextoBDDanada(ruta);
        return 0;
    }
    // A log this program left as it is (a crash after a save) is the file's
    // own; asked before the engine holds locks on the log's index.
    const bool sinLogAjeno = comprobarDespues
        && (QFileInfo(ruta + QStringLiteral("-wal")).size() == 0 || delRegistro == DuenoLog::Dueno::Suyo);
    // An empty or foreign file is refused before the engine could write its
    // own header into it.
    if (!cabeceraSQLite(ruta)) {
        const ConversionJet::Version jet = ConversionJet::Detecta(ruta);
        if (jet != ConversionJet::Version::Ninguna)
            error = QStringLiteral("'%1' es una base de datos de Access (%2): el programa no la abre tal cual, solo "
                                   "lee sus datos en una base de datos nueva de su propio formato.")
                        .arg(ruta, ConversionJet::Descripcion(jet));
        else
            error = QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(ruta);
        return 0;
    }
    bool soloLectura = lectura || sinReclamo || !puedeEscribir(ruta);
    bool otroEquipo = false;
    // In a network folder the file takes a rollback journal, whose file
    // locks must work there: without them it is not opened for writing.
    const auto rechazaRed = [&](const QString &texto) {
        error = texto;
        m_rechazoRed = true;
        return short(0);
    };
    if (red && !soloLectura && !SistemaArchivos::Bloquea(QFileInfo(ruta).absolutePath()))
        return rechazaRed(TextoCarpetaSinBloqueos(ruta));
    sqlite3 *db = nullptr;
    if (!soloLectura) {
        const QByteArray utf8 = QFile::encodeName(ruta);
        if (sqlite3_open_v2(utf8.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            const int rc = sqlite3_errcode(db) & 0xff;
            sqlite3_close_v2(db);
            db = nullptr;
            if (rc != SQLITE_READONLY && rc != SQLITE_CANTOPEN && rc != SQLITE_PERM) {
                error = textoApertura(rc, ruta, QStringLiteral("No se puede abrir el archivo '%1'.").arg(ruta));
                return 0;
            }
            soloLectura = true;
        }
    }
    if (soloLectura) {
        const QByteArray uri = uriSoloLectura(ruta, red);
        if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK) {
            error = QStringLiteral("No se puede abrir el archivo '%1'.").arg(ruta);
            sqlite3_close_v2(db);
            return 0;
        }
    }
    sinTextosEntreComillasDobles(db);
    sqlite3_busy_timeout(db, 2000);
    JetFunciones::Registra(db);
    const int leido = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
    const int extendido = sqlite3_extended_errcode(db);
    if (red && (extendido == SQLITE_IOERR_LOCK || extendido == SQLITE_IOERR_RDLOCK)) {
        sqlite3_close_v2(db);
        return rechazaRed(TextoCarpetaSinBloqueos(ruta));
    }
    // Without a log beside it, or with its own, a writable file's check can
    // wait: what this connection writes stays in the log until the file is
    // found whole (a rollback journal writes into the file at once).
    // A file in the journal's mode is checked first: the change to the log
    // writes its header, and nothing is written into a file not found whole.
    const bool aparte = sinLogAjeno && !soloLectura && !red && leido == SQLITE_OK && !yaComprobada(ruta)
                        && esWal(cabeceraDe(db));
    const ComprobacionAparte::Resultado comprobada =
        leido != SQLITE_OK || aparte ? ComprobacionAparte::Sana : integra(db, ruta);
    // The check left for later does not hold up reads through indexes that
    // another program may have written by another rule: unless the file
    // is as this program left it in order, its indexes of text are read
    // through now, before anything else reads them.
    const bool desordenada = comprobada == ComprobacionAparte::Desordenada
        || (aparte && !dejadaEnOrden && !ColacionEsquema::IndicesEnOrden(db));
    const bool danada = leido != SQLITE_OK || (comprobada != ComprobacionAparte::Sana && !desordenada);
    // A log beside the file that is not its own (the file alone is whole,
    // with the log it is damaged) is never applied: it is set aside as
    // "<file>-wal.no-aplicado", a message says so, and the file opens as it
    // is. Once set aside there is no log, so this happens once.
    if (danada && !soloLectura && logAjeno(ruta)) {
        // Closed without writing the log into the file.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
        const QString apartado = apartaLog(ruta);
        if (!apartado.isEmpty()) {
            avisaApartado(ruta, apartado);
            return abre(ruta, clave, conClave, error, false);
        }
        error = TextoBDDanada(ruta);
        return 0;
    }
    if (leido != SQLITE_OK) {
        // The file is one of the engine's (its header says so) but cannot be
        // read: it is damaged, not foreign.
        error = leido == SQLITE_CORRUPT || leido == SQLITE_NOTADB
                    ? TextoBDDanada(ruta)
                    : textoApertura(soloLectura ? leido : sinPoderCrearAlLado(db, leido), ruta,
                                    QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(ruta));
        sinLogAlCerrar(db, ruta);
        sqlite3_close_v2(db);
        return 0;
    }
    if (danada) {
        // Nothing is written into a damaged file, not even a log beside it.
        sinLogAlCerrar(db, ruta);
        sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    } else if (!soloLectura) {
        // A change of mode needs the file alone: a file left in the log by
        // an earlier run is switched to the journal here. While another
        // connection holds it in the other mode it is another computer's:
        // its log cannot be shared through the network, so the file is
        // refused; its journal can be read with its locks, so the file opens
        // for reading only.
        const int rc = fijaDiario(db, red ? "delete" : "wal");
        if (rc == SQLITE_BUSY && red && esWal(cabeceraDe(db))) {
            sqlite3_close_v2(db);
            return rechazaRed(TextoBDEnUsoOtroEquipo(ruta));
        }
        if (rc == SQLITE_BUSY && !red) {
            soloLectura = true;
            otroEquipo = true;
            sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
        } else if (rc != SQLITE_OK) {
            // The file opened to be written: a journal or log that cannot
            // be made beside it is the disk's fault, not the file's.
            error = textoApertura(sinPoderCrearAlLado(db, rc), ruta,
                                  QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(ruta));
            sqlite3_close_v2(db);
            return 0;
        } else if (!red) {
            // The log is synced at every commit, so that a save reported
            // done survives a power cut, also while it is not yet written
            // into the file.
            sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            if (aparte)
                sqlite3_wal_autocheckpoint(db, 0);
        }
    }
    if (!compruebaClave(db, conClave ? clave : QString())) {
        error = QStringLiteral("No es una contraseña válida.");
        sqlite3_close_v2(db);
        return 0;
    }
    static std::atomic<quint32> aperturas{0};
    auto con = std::make_shared<Conexion>();
    con->db = db;
    con->serie = ++aperturas;
    con->ruta = ruta;
    con->soloLectura = soloLectura;
    con->otroEquipo = otroEquipo;
    con->diario = red && !soloLectura && !danada;
    con->red = red;
    con->danada = danada;
    con->sinComprobar = aparte;
    con->reclamo = std::move(reclamo);
    if (aparte)
        pendientes().insert(db, con);
    // What is written into the file in the log's mode is noted, so that the
    // log can be told from another copy's.
    if (!soloLectura && !danada && !red) {
        if (!aparte)
            DuenoLog::CheckpointsAnotados(db, &con->ruta);
        else
            DuenoLog::GuardadosAnotados(db, &con->ruta);
        // The notes say whether the indexes follow the program's rules.
        DuenoLog::EnOrden(ruta, !desordenada);
        DuenoLog::AnotaEscrita(ruta);
    }
    // A file written when its texts were declared NOCASE is brought over to
    // JET; one that cannot be (opened for reading only, or refused by the
    // engine) is read under the rule it was written by.
    if (ColacionEsquema::NombraNocase(db)) {
        QString porque;
        if (soloLectura || danada || ColacionEsquema::Convierte(db, porque) != ColacionEsquema::Resultado::Convertida) {
            if (!porque.isEmpty())
                qCWarning(lcFallos).noquote() << ruta << "se lee con su regla de comparación antigua:" << porque;
            JetFunciones::RegistraNocaseComoJet(db);
        }
    }
    // Another SQLite tool wrote rows by a rule of its own for the name JET,
    // out of the program's order: the indexes are made again, or the file
    // is refused as damaged when it cannot be written.
    if (desordenada) {
        if (soloLectura || !ColacionEsquema::RehaceIndices(db)) {
            // Closed as damaged: no note of its close speaks for it.
            con->marcaDanada();
            error = TextoBDDanada(ruta);
            return 0;
        }
        DuenoLog::EnOrden(ruta, true);
        if (!aparte)
            sanas().insert(marcaProceso(ruta));
        qCWarning(lcFallos).noquote() << ruta << "tenía índices en el orden de otra regla de comparación: rehechos";
    }
    m_con = std::move(con);
    return 1;
}

short BDatos::Abrir(const QString &DBName, const QString &Clave)
{
    QString error;
    const short r = anotaApertura(this, abre(DBName, Clave, true, error), error);
    if (!r)
        Mensajes::MsgBox(error, Mensajes::vbOKOnly, QString());
    return r;
}

short BDatos::AbrirCopia(const QString &Copia, const QString &Nombre, bool Avisa)
{
    QString error;
    const short r = abre(Copia, QString(), true, error);
    error.replace(QDir::toNativeSeparators(Copia), QDir::toNativeSeparators(Nombre));
    error.replace(Copia, Nombre);
    if (!anotaApertura(this, r, error) && Avisa)
        Mensajes::MsgBox(error, Mensajes::vbOKOnly, QString());
    return r;
}

short BDatos::AbrirGrupo(const QString &DBName, bool msgErr)
{
    return abreSinClave(DBName, msgErr, false);
}

// Why a file in a network folder (or beside something that is not a file)
// cannot be used is always said: no later message of the caller would tell.
short BDatos::abreSinClave(const QString &ruta, bool msgErr, bool lectura)
{
    QString error;
    if (anotaApertura(this, abre(ruta, QString(), false, error, lectura), error))
        return 1;
    if (m_rechazoRed)
        Mensajes::MsgBox(error, Mensajes::vbExclamation);
    else if (msgErr)
        Mensajes::MsgBox(QStringLiteral("Error abriendo base de datos ") + ruta, Mensajes::vbExclamation,
                         QStringLiteral("Error - DBase"));
    return 0;
}

SinEsperarComprobacion::SinEsperarComprobacion()
{
    ++g_sinEsperar;
}

SinEsperarComprobacion::~SinEsperarComprobacion()
{
    --g_sinEsperar;
}

void ComprobarDespues(BDatos &bd, QObject *contexto, std::function<void()> siDanada)
{
    const std::shared_ptr<Conexion> con = conexionSinComprobar(bd);
    if (!con || con->comprobacion || con->danada)
        return;
    const std::weak_ptr<Conexion> debil = con;
    const QString marca = marcaProceso(con->ruta);
    con->comprobacion = std::make_unique<ComprobacionAparte>(
        con->ruta, [debil, marca, contexto = QPointer<QObject>(contexto), siDanada = std::move(siDanada)](
                       ComprobacionAparte::Resultado r) {
            std::shared_ptr<Conexion> c = debil.lock();
            if (!c || !c->db)
                return;
            c->tomaComprobacion(r);
            const bool danada = c->danada;
            // The connection is not held while the owner is told: it may close it.
            c.reset();
            if (r == ComprobacionAparte::Sana)
                sanas().insert(marca);
            else if ((r == ComprobacionAparte::Danada || (r == ComprobacionAparte::Desordenada && danada)) && contexto
                     && siDanada)
                siDanada();
        },
        false);
}

bool ComprobacionPendiente(const BDatos &bd)
{
    const std::shared_ptr<Conexion> con = conexionSinComprobar(bd);
    return con && !con->danada && con->comprobacion && !con->comprobacion->Avisada();
}

struct AccesoConexion {
    static const std::shared_ptr<Conexion> &de(const BDatos &bd) { return bd.m_con; }
};

namespace {

// The file is written by this connection alone in the log's mode, on a
// local disk, and found whole so far.
bool indexable(const Conexion &c)
{
    return c.db && !c.soloLectura && !c.danada && !c.diario && !c.red && !c.otroEquipo && !c.copia;
}

// The busy wait of a connection whose file is indexed apart: the build
// gives way at once, and the wait is the one of every connection.
int esperaCediendo(void *dato, int veces)
{
    if (IndicesAparte *i = static_cast<Conexion *>(dato)->indicesAparte.get())
        i->Cede();
    constexpr int kPausaMs = 5, kEsperaMs = 2000;
    if (veces * kPausaMs >= kEsperaMs)
        return 0;
    sqlite3_sleep(kPausaMs);
    return 1;
}

} // namespace

bool PuedeIndexarAparte(const BDatos &bd)
{
    const std::shared_ptr<Conexion> &con = AccesoConexion::de(bd);
    return con && indexable(*con);
}

bool IndexaAparte(BDatos &bd, std::vector<IndiceAparte> indices)
{
    const std::shared_ptr<Conexion> &con = AccesoConexion::de(bd);
    if (!con || !indexable(*con))
        return false;
    const std::weak_ptr<Conexion> debil = con;
    con->indicesAparte.reset();
    con->indicesAparte = std::make_unique<IndicesAparte>(con->ruta, std::move(indices), [debil] {
        const std::shared_ptr<Conexion> c = debil.lock();
        if (!c || !indexable(*c))
            return IndicesAparte::Dejar;
        // Until the file is found whole nothing goes into it from the log,
        // and a build in the log would only make it longer.
        return c->sinComprobar ? IndicesAparte::Esperar : IndicesAparte::Seguir;
    });
    sqlite3_busy_handler(con->db, esperaCediendo, con.get());
    return true;
}

bool IndexadoAparte(const BDatos &bd)
{
    const std::shared_ptr<Conexion> &con = AccesoConexion::de(bd);
    return !con || !con->indicesAparte || con->indicesAparte->Terminado();
}

short BDatos::AbrirLectura(const QString &DBName, bool msgErr)
{
    return abreSinClave(DBName, msgErr, true);
}

void BDatos::requiereAbierta() const
{
    if (!m_con || !m_con->db)
        throw ErrorBD(3420, QStringLiteral("El objeto no es válido o ya no está establecido."));
}

void BDatos::Cerrar()
{
    requiereAbierta();
    m_con->cierra();
    m_con.reset();
}

bool BDatos::CerrarParaEntregar()
{
    requiereAbierta();
    const QString ruta = m_con->ruta;
    m_con->cierra(true);
    m_con.reset();
    // Whole in one file: no log beside it, and the header's read and write
    // versions those of the rollback journal.
    if (QFileInfo::exists(ruta + QStringLiteral("-wal")) || QFileInfo::exists(ruta + QStringLiteral("-journal")))
        return false;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray cabecera = f.read(20);
    return cabecera.size() == 20 && cabecera[18] == 1 && cabecera[19] == 1;
}

bool BDatos::SoloLectura() const
{
    return m_con && m_con->db && (m_con->soloLectura || m_con->danada);
}

bool BDatos::RechazadaEnRed() const
{
    return m_rechazoRed;
}

bool BDatos::EnUsoOtroEquipo() const
{
    return m_con && m_con->db && m_con->otroEquipo;
}

QString AvisoOtroEquipo(const BDatos &bd)
{
    const std::shared_ptr<Conexion> con = conexionDeCopia(bd);
    return con ? con->avisoOtroEquipo : QString();
}

bool AvisadoAlAbrir(const BDatos &bd)
{
    const std::shared_ptr<Conexion> con = conexionDeCopia(bd);
    return con && con->avisado;
}

bool BDatos::Danada() const
{
    return m_con && m_con->db && m_con->danada;
}

bool BDatos::EstaAbierta() const
{
    return m_con && m_con->db;
}

QString BDatos::Ruta() const
{
    return EstaAbierta() ? m_con->ruta : QString();
}

sqlite3 *BDatos::Handle() const
{
    return m_con ? m_con->db : nullptr;
}

quint64 BDatos::VersionDatos() const
{
    if (!EstaAbierta())
        return 0;
    unsigned int version = 0;
    sqlite3_file_control(m_con->db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return (quint64(m_con->serie) << 32) | version;
}

int BDatos::RegistrosAfectados() const
{
    requiereAbierta();
    return sqlite3_changes(m_con->db);
}

Recordset BDatos::abre(const QString &sql, bool actualizable, const QVariantList &valores)
{
    requiereAbierta();
    Conexion &con = *m_con;
    for (int intento = 1;; ++intento) {
        const JetSql::Resultado &r = traduceConsulta(con, sql);
        auto d = std::make_unique<RecordsetDatos>();
        d->con = m_con;
        QString texto = r.sql;
        int primera = 0;
        if (actualizable) {
            QString conRowid, tabla;
            if (JetSql::ConRowid(r.sql, conRowid, tabla)) {
                texto = conRowid;
                d->tabla = sinComillas(tabla);
                d->actualizable = true;
                primera = 1;
            }
        }
        ConsultaPreparada c = con.tomaConsulta(texto);
        sqlite3_stmt *st = c.st;
        try {
            enlazaValores(st, valores);
            int rc;
            if (!primerPaso(con, st, rc)) {
                if (intento < kIntentosEsquema) {
                    con.devuelve(texto, c);
                    continue;
                }
                c.campos.reset();  // read again from the statement as it runs now
            }
            if (!c.campos)
                c.campos = camposDe(st, primera, d->actualizable ? d->tabla : QString());
            d->ncols = c.campos->ncols;
            d->nombres = c.campos->nombres;
            d->tipos = c.campos->tipos;
            d->origen = c.campos->origen;
            d->indice = c.campos->indice;
            d->leeFilas(st, primera, rc);
        } catch (...) {
            con.devuelve(texto, c);
            throw;
        }
        con.devuelve(texto, c);
        d->pos = 0;
        return Recordset(std::move(d));
    }
}

namespace {

enum class Ultimo { Hay, NoHay, OtroEsquema };

// Runs a translated select and keeps the first field of its last row.
Ultimo ultimoValorDe(Conexion &con, const QString &texto, const QVariantList &valores, QVariant &valor, bool ultimoIntento)
{
    ConsultaPreparada c = con.tomaConsulta(texto);
    bool hay = false;
    try {
        sqlite3_stmt *st = c.st;
        enlazaValores(st, valores);
        int rc;
        if (!primerPaso(con, st, rc)) {
            if (!ultimoIntento) {
                con.devuelve(texto, c);
                return Ultimo::OtroEsquema;
            }
            c.campos.reset();
        }
        if (!c.campos)
            c.campos = camposDe(st, 0, QString());
        if (c.campos->ncols < 1)
            throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            hay = true;
            valor = ValorColumna(sqlite3_column_value(st, 0), c.campos->tipos[0]);
        }
        if (rc != SQLITE_DONE)
            con.lanza(rc);
    } catch (...) {
        con.devuelve(texto, c);
        throw;
    }
    con.devuelve(texto, c);
    if (!hay)
        valor = QVariant();
    return hay ? Ultimo::Hay : Ultimo::NoHay;
}

} // namespace

bool BDatos::UltimoValor(const QString &SQLsent, const QVariantList &Valores, QVariant &Valor)
{
    requiereAbierta();
    Conexion &con = *m_con;
    for (int intento = 1;; ++intento) {
        const QString texto = traduceConsulta(con, SQLsent).sql;
        const Ultimo u = ultimoValorDe(con, texto, Valores, Valor, intento == kIntentosEsquema);
        if (u != Ultimo::OtroEsquema)
            return u == Ultimo::Hay;
    }
}

bool BDatos::ValorDeTabla(const QString &Tabla, const QStringList &Claves, const QVariantList &Valores,
                          const QString &Resultado, QVariant &Valor)
{
    requiereAbierta();
    Conexion &con = *m_con;
    for (int intento = 1;; ++intento) {
        if (con.versionEsquema < 0)
            con.vigilaEsquema();
        const QString texto = con.busqueda(Tabla, Claves, Resultado);
        if (texto.isEmpty()) {
            // No statement runs to check the schema under: it is checked apart.
            if (intento < kIntentosEsquema && con.vigilaEsquema())
                continue;
            Valor = QVariant();
            return false;
        }
        const Ultimo u = ultimoValorDe(con, texto, Valores, Valor, intento == kIntentosEsquema);
        if (u != Ultimo::OtroEsquema)
            return u == Ultimo::Hay;
    }
}

Recordset BDatos::AbreDynamic(const QString &SQLsent)
{
    return abre(SQLsent, true);
}

Recordset BDatos::AbreStatic(const QString &SQLsent)
{
    return abre(SQLsent, false);
}

Recordset BDatos::AbreDynamic(const QString &SQLsent, const QVariantList &Valores)
{
    return abre(SQLsent, true, Valores);
}

Recordset BDatos::AbreStatic(const QString &SQLsent, const QVariantList &Valores)
{
    return abre(SQLsent, false, Valores);
}

void BDatos::Ejecutar(const QString &SQLsent, const QVariantList &Valores)
{
    requiereAbierta();
    m_con->vigilaEsquema();
    const JetSql::Resultado r = m_con->traduce(SQLsent);
    if (r.accion != JetSql::Resultado::Sentencia)
        throw ErrorBD(ErrorBD::ErrorSintaxis, QStringLiteral("Esta consulta no admite valores enlazados."));
    // Prepared once per connection: a report's row-by-row inserts reuse it.
    Conexion &con = *m_con;
    ConsultaPreparada c = con.tomaConsulta(r.sql);
    try {
        for (int i = 0; i < Valores.size(); ++i)
            enlazaValor(c.st, i + 1, Valores[i], TipoColumna::Otro);
        int rc;
        while ((rc = sqlite3_step(c.st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            con.lanza(rc);
    } catch (...) {
        con.devuelve(r.sql, c);
        throw;
    }
    con.devuelve(r.sql, c);
}

namespace {

// The definition of a column of a table made by SELECT … INTO, from the
// declared type of the select's column, or from its first value.
QString definicionDe(sqlite3_stmt *st, int c, bool hayFila)
{
    const char *decl = sqlite3_column_decltype(st, c);
    if (decl && *decl) {
        switch (tipoDeclarado(decl)) {
        case TipoColumna::Texto:
            return QString::fromUtf8(decl) + QStringLiteral(" COLLATE JET");
        default:
            return QString::fromUtf8(decl);
        }
    }
    if (hayFila) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            return QStringLiteral("INTEGER");
        case SQLITE_FLOAT:
            return QStringLiteral("DOUBLE");
        default:
            break;
        }
    }
    return QStringLiteral("TEXT(255) COLLATE JET");
}

// Runs `trabajo` inside a savepoint: on any error everything it did is undone.
template<typename F>
void enPuntoSeguro(Conexion &con, F trabajo)
{
    con.ejecuta(QStringLiteral("SAVEPOINT parvel_ejecutar"));
    try {
        trabajo();
    } catch (...) {
        sqlite3_exec(con.db, "ROLLBACK TO parvel_ejecutar", nullptr, nullptr, nullptr);
        sqlite3_exec(con.db, "RELEASE parvel_ejecutar", nullptr, nullptr, nullptr);
        throw;
    }
    con.ejecuta(QStringLiteral("RELEASE parvel_ejecutar"));
}

// Makes table r.tabla (temporary: of this connection) with the columns of
// the translated select r.sql and fills it with its rows.
void seleccionaEn(Conexion &con, const JetSql::Resultado &r, bool temporal)
{
    sqlite3_stmt *st = con.prepara(r.sql);
    const int rc = sqlite3_step(st);
    const bool hayFila = rc == SQLITE_ROW;
    QStringList defs;
    QSet<QString> nombres;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        QString nombre = QString::fromUtf8(sqlite3_column_name(st, c));
        if (nombres.contains(nombre.toUpper()))
            nombre = QString::fromUtf8(sqlite3_column_table_name(st, c)) + QLatin1Char('.') + nombre;
        nombres.insert(nombre.toUpper());
        defs << JetSql::Identificador(nombre) + QLatin1Char(' ') + definicionDe(st, c, hayFila);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        con.lanza(rc);
    const QString tabla = (temporal ? QStringLiteral("temp.") : QString()) + JetSql::Identificador(r.tabla);
    con.ejecuta((temporal ? QStringLiteral("CREATE TEMP TABLE %1 (%2)") : QStringLiteral("CREATE TABLE %1 (%2)"))
                    .arg(JetSql::Identificador(r.tabla), defs.join(QLatin1Char(','))));
    con.ejecuta(QStringLiteral("INSERT INTO %1 %2").arg(tabla, r.sql));
}

} // namespace

void BDatos::Ejecutar(const QString &SQLsent)
{
    requiereAbierta();
    Conexion &con = *m_con;
    con.vigilaEsquema();
    const JetSql::Resultado r = con.traduce(SQLsent);
    switch (r.accion) {
    case JetSql::Resultado::Sentencia:
        con.ejecuta(r.sql);
        return;
    case JetSql::Resultado::SelectInto: {
        if (ExisteTabla(r.tabla))
            throw ErrorBD(ErrorBD::TablaExiste, QStringLiteral("La tabla '%1' ya existe.").arg(r.tabla));
        enPuntoSeguro(con, [&] { seleccionaEn(con, r, false); });
        return;
    }
    case JetSql::Resultado::AlterarColumna:
        enPuntoSeguro(con, [&] { alteraColumna(r.tabla, r.columna, r.definicion); });
        return;
    }
}

void BDatos::SeleccionaEnTemporal(const QString &SQLsent)
{
    requiereAbierta();
    Conexion &con = *m_con;
    con.vigilaEsquema();
    const JetSql::Resultado r = con.traduce(SQLsent);
    if (r.accion != JetSql::Resultado::SelectInto)
        throw ErrorBD(3000, QStringLiteral("Se esperaba SELECT … INTO: ") + SQLsent);
    enPuntoSeguro(con, [&] {
        con.ejecuta(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(JetSql::Identificador(r.tabla)));
        seleccionaEn(con, r, true);
    });
}

bool BDatos::ExisteTemporal(const QString &tabla) const
{
    if (!EstaAbierta())
        return false;
    sqlite3_stmt *st = m_con->prepara(
        QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE JET"));
    const QByteArray t = tabla.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    const bool hay = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return hay;
}

void BDatos::alteraColumna(const QString &tabla, const QString &columna, const QString &definicion)
{
    Conexion &con = *m_con;
    if (!ExisteTabla(tabla))
        throw ErrorBD(ErrorBD::TablaNoEncontrada,
                      QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'.").arg(tabla));
    if (!ExisteColumna(tabla, columna))
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada,
                      QStringLiteral("Elemento no encontrado en esta colección (%1).").arg(columna));

    // The table is made again with the new column definition: SQLite cannot
    // change a column in place.
    QString crea;
    QStringList indices;
    {
        sqlite3_stmt *st = con.prepara(QStringLiteral(
            "SELECT type, sql FROM sqlite_master WHERE tbl_name = ? COLLATE JET AND sql IS NOT NULL"));
        const QByteArray t = tabla.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString tipo = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            if (tipo == QLatin1String("table"))
                crea = sql;
            else if (tipo == QLatin1String("index"))
                indices << sql;
        }
        sqlite3_finalize(st);
    }
    QStringList defs;
    QStringList nombres;
    QStringList pk;
    {
        sqlite3_stmt *st = con.prepara(QStringLiteral("PRAGMA table_info(%1)").arg(JetSql::Identificador(tabla)));
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString nombre = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            const QString tipo = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            const bool noNulo = sqlite3_column_int(st, 3) != 0;
            const char *defecto = reinterpret_cast<const char *>(sqlite3_column_text(st, 4));
            const int posPk = sqlite3_column_int(st, 5);
            nombres << JetSql::Identificador(nombre);
            QString def;
            if (nombre.compare(columna, Qt::CaseInsensitive) == 0) {
                def = definicion;
            } else {
                def = tipo;
                if (tipoDeclarado(tipo.toUtf8().constData()) == TipoColumna::Texto)
                    def += QStringLiteral(" COLLATE JET");
                if (noNulo)
                    def += QStringLiteral(" NOT NULL");
                if (defecto)
                    def += QStringLiteral(" DEFAULT ") + QString::fromUtf8(defecto);
            }
            if (posPk > 0 && !def.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
                pk << JetSql::Identificador(nombre);
            defs << JetSql::Identificador(nombre) + QLatin1Char(' ') + def;
        }
        sqlite3_finalize(st);
    }
    if (pk.size() == 1 && crea.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
        for (QString &def : defs)
            if (def.startsWith(pk.first() + QLatin1Char(' ')) && !def.contains(QLatin1String("PRIMARY")))
                def = pk.first() + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        pk.clear();
    }
    if (!pk.isEmpty())
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(pk.join(QLatin1Char(',')));

    const QString nueva = QStringLiteral("parvel_nueva_") + tabla;
    con.ejecuta(QStringLiteral("CREATE TABLE %1 (%2)").arg(JetSql::Identificador(nueva), defs.join(QLatin1Char(','))));
    con.ejecuta(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                    .arg(JetSql::Identificador(nueva), nombres.join(QLatin1Char(',')), JetSql::Identificador(tabla)));
    con.ejecuta(QStringLiteral("DROP TABLE %1").arg(JetSql::Identificador(tabla)));
    con.ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(JetSql::Identificador(nueva), JetSql::Identificador(tabla)));
    for (const QString &indice : std::as_const(indices))
        con.ejecuta(indice);
}

void BDatos::EliminaTabla(const QString &Tabla)
{
    requiereAbierta();
    if (!ExisteTabla(Tabla))
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada,
                      QStringLiteral("Elemento no encontrado en esta colección (%1).").arg(Tabla));
    m_con->ejecuta(QStringLiteral("DROP TABLE %1").arg(JetSql::Identificador(Tabla)));
}

void BDatos::BeginTrans()
{
    requiereAbierta();
    // On a file that is written, the write lock is taken at the start,
    // waiting for another user's save: taken at the first write, after a
    // read, it would fail at once instead (the read may be older than that
    // save).
    if (m_con->nivelTrans == 0) {
        m_con->perdida.reset();
        m_con->ejecuta(!m_con->soloLectura && !m_con->danada ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } else {
        m_con->ejecuta(QStringLiteral("SAVEPOINT parvel_t%1").arg(m_con->nivelTrans));
    }
    ++m_con->nivelTrans;
}

void BDatos::CommitTrans()
{
    requiereAbierta();
    if (m_con->nivelTrans == 0)
        throw ErrorBD(3034, QStringLiteral("Ha intentado confirmar o deshacer una transacción sin haber "
                                           "ejecutado primero BeginTrans."));
    if (m_con->perdida) {
        // The engine undid the whole transaction after an error: nothing of
        // it can be kept.
        const ErrorBD error = *m_con->perdida;
        if (--m_con->nivelTrans == 0)
            m_con->perdida.reset();
        throw error;
    }
    --m_con->nivelTrans;
    if (m_con->nivelTrans == 0) {
        try {
            m_con->ejecuta(QStringLiteral("COMMIT"));
        } catch (...) {
            // A refused commit leaves the transaction open in SQLite: undo it,
            // so nothing of it stays and the next BeginTrans starts afresh.
            if (!sqlite3_get_autocommit(m_con->db))
                sqlite3_exec(m_con->db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } else
        m_con->ejecuta(QStringLiteral("RELEASE parvel_t%1").arg(m_con->nivelTrans));
}

void BDatos::Rollback()
{
    requiereAbierta();
    if (m_con->nivelTrans == 0)
        throw ErrorBD(3034, QStringLiteral("Ha intentado confirmar o deshacer una transacción sin haber "
                                           "ejecutado primero BeginTrans."));
    if (m_con->perdida) {
        // Undone already, by the engine.
        if (--m_con->nivelTrans == 0)
            m_con->perdida.reset();
        return;
    }
    --m_con->nivelTrans;
    if (m_con->nivelTrans == 0) {
        m_con->ejecuta(QStringLiteral("ROLLBACK"));
    } else {
        m_con->ejecuta(QStringLiteral("ROLLBACK TO parvel_t%1").arg(m_con->nivelTrans));
        m_con->ejecuta(QStringLiteral("RELEASE parvel_t%1").arg(m_con->nivelTrans));
    }
}

QStringList BDatos::Tablas() const
{
    QStringList r;
    if (!EstaAbierta())
        return r;
    sqlite3_stmt *st = m_con->prepara(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT GLOB 'sqlite_*' "
        "AND name NOT GLOB 'MSys*' ORDER BY name"));
    while (sqlite3_step(st) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return r;
}

QStringList BDatos::Columnas(const QString &tabla) const
{
    if (!EstaAbierta())
        return {};
    m_con->vigilaEsquema();
    return m_con->columnasDe(tabla);
}

bool BDatos::ExisteTabla(const QString &tabla) const
{
    if (!EstaAbierta())
        return false;
    m_con->vigilaEsquema();
    return m_con->existeTabla(tabla);
}

bool BDatos::ExisteColumna(const QString &tabla, const QString &columna) const
{
    const QStringList cols = Columnas(tabla);
    for (const QString &c : cols)
        if (c.compare(columna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool BDatos::CreaBaseDatos(const QString &ruta)
{
    if (QFileInfo::exists(ruta))
        return false;
    sqlite3 *db = nullptr;
    const QByteArray utf8 = QFile::encodeName(ruta);
    bool ok = sqlite3_open_v2(utf8.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok)
        sinTextosEntreComillasDobles(db);
    // The header is written now, so the file is one of the engine's: with
    // the log's mode on a local disk, with a table made and dropped in a
    // network folder (the journal is the engine's own mode).
    const char *const cabecera = SistemaArchivos::EsRed(QFileInfo(ruta).absolutePath())
                                     ? "CREATE TABLE MSysNueva (A INTEGER); DROP TABLE MSysNueva"
                                     : "PRAGMA journal_mode=WAL";
    ok = ok && sqlite3_exec(db, cabecera, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The log's mode is kept in the header: a header the disk refused leaves
    // the mode as it was, with no error.
    if (ok && !SistemaArchivos::EsRed(QFileInfo(ruta).absolutePath())) {
        sqlite3_stmt *st = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK
             && sqlite3_step(st) == SQLITE_ROW
             && qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "wal") == 0;
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    if (ok) {
        QFile f(ruta);
        ok = f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
    }
    // Nothing half made stays behind.
    if (!ok)
        for (const char *sufijo : {"", "-wal", "-shm", "-journal"})
            QFile::remove(ruta + QLatin1String(sufijo));
    return ok;
}

bool BDatos::FijaClave(const QString &ruta, const QString &clave)
{
    QByteArray sal(16, '\0');
    for (char &c : sal)
        c = char(QRandomGenerator::system()->bounded(256));
    return FijaClave(ruta, clave, sal);
}

bool BDatos::FijaClave(const QString &ruta, const QString &clave, const QByteArray &sal)
{
    sqlite3 *db = nullptr;
    const QByteArray utf8 = QFile::encodeName(ruta);
    if (!QFileInfo::exists(ruta)
        || sqlite3_open_v2(utf8.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sinTextosEntreComillasDobles(db);
    bool ok = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS MSysClave (SAL BLOB, HASH BLOB, ITERACIONES INTEGER)",
                           nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "DELETE FROM MSysClave", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && clave.isEmpty()) {
        ok = sqlite3_exec(db, "DROP TABLE MSysClave", nullptr, nullptr, nullptr) == SQLITE_OK;
    } else if (ok) {
        const QByteArray hash = derivaClave(clave, sal, kIteraciones);
        sqlite3_stmt *st = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO MSysClave (SAL, HASH, ITERACIONES) VALUES (?,?,?)", -1, &st,
                                nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_blob(st, 1, sal.constData(), int(sal.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(st, 2, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, kIteraciones);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return ok;
}

namespace {

// The work of AdelantaComprobacionClave, in its own thread.
void derivaDeAntemano(const QByteArray &uri, const QString &clave)
{
    sqlite3 *db = nullptr;
    ClaveGuardada c;
    const bool hay = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK
                     && leeClave(db, c);
    sqlite3_close_v2(db);
    if (!hay)
        return;
    const QByteArray marca = marcaClave(c.sal, c.hash, clave);
    ClavesComprobadas &k = claves();
    {
        const std::lock_guard bloqueo(k.mutex);
        if (k.validas.contains(marca) || k.enCurso.contains(marca))
            return;
        k.enCurso.insert(marca);
    }
    const bool valida = derivaClave(clave, c.sal, c.iteraciones) == c.hash;
    {
        const std::lock_guard bloqueo(k.mutex);
        if (valida)
            k.validas.insert(marca);
        k.enCurso.remove(marca);
    }
    k.hecha.notify_all();
}

} // namespace

void AdelantaComprobacionClave(const QString &ruta, const QString &clave)
{
    if (clave.isEmpty())
        return;
    // Without a thread, the open derives the key itself.
    try {
        std::thread(derivaDeAntemano, uriSoloLectura(ruta, SistemaArchivos::EsRed(ruta)), clave).detach();
    } catch (const std::system_error &) {
    }
}
