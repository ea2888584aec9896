/*
 * Runs one SQLite connection: it prepares, caches and takes back statements, answers questions
 * about the schema from memory, turns engine errors into ErrorBD with Spanish texts, and binds Qt
 * values by the kind of their column. The schema caches are good for the version held in
 * versionEsquema, so vigilaEsquema has to run before they are relied on; the lookups do not check
 * it themselves. Engine failures go through lanza, which also remembers an error that cost the
 * open transaction. Closing frees the statements, settles a pending file check, writes the log
 * into the file and only then notes the file as whole.
 */
#include "conexion.h"

#include "colacionesquema.h"
#include "comprobacionaparte.h"
#include "esquemabd.h"

#include "errorbd.h"

#include "ajustes.h"
#include "bloqueobd.h"
#include "duenolog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include <sqlite3.h>

#include <sys/stat.h>

// Harmless after an explicit close: cierra returns at once when db is null.
Conexion::~Conexion()
{
    cierra();
}

// Two gates in one: a closed connection raises 3420, and an open one whose transaction the engine
// undid raises that error again. prepara, preparada and a new statement in tomaConsulta pass here
// before they touch db.
void Conexion::requiereAbierta() const
{
    if (!db)
        throw ErrorBD(3420, QStringLiteral("El objeto no es válido o ya no está establecido."));
    requiereTransaccion();
}

void Conexion::requiereTransaccion() const
{
    // The kept error counts only while nivelTrans is above 0. Once the level is back at 0
    // statements run again, even with perdida still set.
    if (perdida && nivelTrans > 0)
        throw ErrorBD(*perdida);
}

sqlite3_stmt *Conexion::prepara(const QString &sql)
{
    requiereAbierta();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    // The tail pointer is null, so only the first statement of the text is compiled. After a
    // failure st is null too: the finalize does nothing and the engine's message stays in place
    // for lanza to read.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        lanza(rc);
    }
    return st;
}

// The same text gives the same statement each time, so a second request resets the one a caller
// may still be stepping: finish with it before asking again. The cache has no bound and outlives
// schema changes, which suits fixed texts with markers rather than texts with values written into
// them.
sqlite3_stmt *Conexion::preparada(const QString &sql)
{
    requiereAbierta();
    auto it = cache.constFind(sql);
    if (it != cache.constEnd()) {
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        return it.value();
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long, so it does not
    // take up the small fast memory meant for short-lived ones.
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        lanza(rc);
    }
    cache.insert(sql, st);
    return st;
}

void Conexion::ejecuta(const QString &sql)
{
    sqlite3_stmt *st = prepara(sql);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The statement has to go before lanza throws, or it would leak. Finalizing after a failed
        // step sets the same error again, so the message is still there.
        sqlite3_finalize(st);
        lanza(rc);
    }
    sqlite3_finalize(st);
}

namespace {

// Bounds of the statement caches: past them a cache starts again empty.
constexpr qsizetype kMaxTraducciones = 512;
constexpr qsizetype kMaxConsultas = 128;

// The columns of an index, in its order.
QStringList columnasIndice(Conexion &con, const QString &indice)
{
    QStringList r;
    // Column 2 of index_info is the column's name. It is null for an expression, and such a part
    // is left out, so the list can be shorter than the index.
    sqlite3_stmt *st = con.prepara(QStringLiteral("PRAGMA index_info(%1)").arg(JetSql::Identificador(indice)));
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char *n = sqlite3_column_text(st, 2))
            r << QString::fromUtf8(reinterpret_cast<const char *>(n));
    sqlite3_finalize(st);
    return r;
}

} // namespace

// Only consultas owns statements, which are finalized before their entries go; the others hold
// plain data. References handed out by traduce, columnasDe, indicesDe and busqueda point into
// these tables and die here. Statements out with a caller are not touched: devuelve finalizes them
// later if the version has moved on.
void Conexion::olvidaEsquema()
{
    traducciones.clear();
    for (const ConsultaPreparada &c : std::as_const(consultas))
        sqlite3_finalize(c.st);
    consultas.clear();
    columnas.clear();
    tablas.clear();
    indices.clear();
    busquedas.clear();
}

// SQLite keeps this number in the file and raises it with each change of schema. With 7 kept and 7
// read nothing happens; with 8 read, the caches are emptied, 8 is kept and the answer is true. The
// first call finds -1 kept and so empties too. A failed read gives -1, which empties the caches on
// each call until a read succeeds.
bool Conexion::vigilaEsquema()
{
    sqlite3_stmt *st = preparada(QStringLiteral("PRAGMA schema_version"));
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    // Left unreset, the statement would keep its read open and could hold back a checkpoint.
    sqlite3_reset(st);
    if (v != versionEsquema || v < 0) {
        olvidaEsquema();
        versionEsquema = v;
        return true;
    }
    return false;
}

// The key is the exact text, so a different spacing makes another entry. The reference points into
// the hash: a later insertion or clearing may invalidate it, so take what is needed before
// translating anything else.
const JetSql::Resultado &Conexion::traduce(const QString &jet)
{
    auto it = traducciones.constFind(jet);
    if (it != traducciones.constEnd())
        return it.value();
    JetSql::Resultado r = JetSql::Traduce(jet, EsquemaBD::De(*this));
    // The clearing comes before the insertion, so the entry whose reference is returned survives
    // it.
    if (traducciones.size() >= kMaxTraducciones)
        traducciones.clear();
    return traducciones.insert(jet, std::move(r)).value();
}

// Taking the entry out of the cache means that two record sets open on the same text get a
// statement each and do not move each other's cursor. A cached entry brings its own version and
// fields; a new one gets the current version and no fields yet.
ConsultaPreparada Conexion::tomaConsulta(const QString &sql)
{
    ConsultaPreparada c;
    c.version = versionEsquema;
    auto it = consultas.find(sql);
    if (it != consultas.end()) {
        c = it.value();
        consultas.erase(it);
        return c;
    }
    requiereAbierta();
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &c.st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(c.st);
        lanza(rc);
    }
    return c;
}

void Conexion::devuelve(const QString &sql, ConsultaPreparada c)
{
    if (!c.st)
        return;
    // Three cases end the statement instead of keeping it: the connection was closed meanwhile,
    // the schema changed since it was taken, or a twin came back first. With two record sets on
    // one text, the first statement returned is kept and the second finalized.
    if (!db || c.version != versionEsquema || consultas.contains(sql)) {
        sqlite3_finalize(c.st);
        return;
    }
    // The reset ends the read the statement was holding, so that an idle one in the cache does not
    // hold back writers or a checkpoint.
    sqlite3_reset(c.st);
    sqlite3_clear_bindings(c.st);
    if (consultas.size() >= kMaxConsultas) {
        // The map holds bare pointers, so clearing it without this loop would leak the statements.
        for (const ConsultaPreparada &k : std::as_const(consultas))
            sqlite3_finalize(k.st);
        consultas.clear();
    }
    consultas.insert(sql, std::move(c));
}

// A table that is not found is kept as an empty list, so asking again costs nothing until the
// schema caches are dropped.
const QStringList &Conexion::columnasDe(const QString &tabla)
{
    const QString clave = tabla.toCaseFolded();
    auto it = columnas.constFind(clave);
    if (it != columnas.constEnd())
        return it.value();
    QStringList nombres;
    if (const JetSql::Esquema::Columnas *c = EsquemaBD::De(*this)->DeTabla(tabla))
        for (const auto &col : *c)
            nombres << col.first;
    return columnas.insert(clave, std::move(nombres)).value();
}

// Builds the select in Jet form and has traduce turn it into SQLite's. Table Clientes, key Id and
// result Nombre give SELECT [Nombre] FROM [Clientes] WHERE [Id] = ? before translation. The
// markers follow the order of claves, so values must be bound in that order.
const QString &Conexion::busqueda(const QString &tabla, const QStringList &claves, const QString &resultado)
{
    QString clave = tabla;
    // The separator keeps the parts of the key apart: without it, table "ab" with result "c" and
    // table "a" with result "bc" would share an entry.
    clave += QChar(0x1f);
    clave += resultado;
    for (const QString &c : claves) {
        clave += QChar(0x1f);
        clave += c;
    }
    auto it = busquedas.constFind(clave);
    if (it != busquedas.constEnd())
        return it.value();
    const QStringList &cols = columnasDe(tabla);
    // Finds the name whatever its case and gives the table's own spelling in brackets, or an empty
    // string for an unknown column. A "]" is removed because it would end the bracketed name
    // early.
    auto real = [&cols](const QString &nombre) {
        for (const QString &c : cols)
            if (c.compare(nombre, Qt::CaseInsensitive) == 0) {
                QString r = c;
                r.remove(QLatin1Char(']'));
                return QLatin1Char('[') + r + QLatin1Char(']');
            }
        return QString();
    };
    QString sql;
    const QString campo = real(resultado);
    QString t = tabla;
    t.remove(QLatin1Char(']'));
    if (!campo.isEmpty() && !claves.isEmpty()) {
        sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM [") + t + QStringLiteral("] WHERE ");
        // An unknown key column empties the text, and the test on sql then ends the loop;
        // otherwise the next key would be appended to an empty string and leave a broken fragment.
        for (qsizetype i = 0; i < claves.size() && !sql.isEmpty(); ++i) {
            const QString k = real(claves.at(i));
            if (k.isEmpty())
                sql.clear();
            else
                sql += (i ? QStringLiteral(" AND ") : QString()) + k + QStringLiteral(" = ?");
        }
    }
    if (!sql.isEmpty())
        sql = traduce(sql).sql;
    // The empty text of a failed lookup is kept as well, so a wrong name is worked out once per
    // schema version.
    if (busquedas.size() >= kMaxTraducciones)
        busquedas.clear();
    return busquedas.insert(clave, sql).value();
}

// Views count as tables here. Absence is remembered as well as presence, so a table created later
// is seen only after the schema caches are dropped. The comparison needs the JET collation
// registered on the connection; without it the statement does not prepare.
bool Conexion::existeTabla(const QString &tabla)
{
    const QString clave = tabla.toCaseFolded();
    auto it = tablas.constFind(clave);
    if (it != tablas.constEnd())
        return it.value();
    sqlite3_stmt *st = preparada(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE JET"));
    const QByteArray t = tabla.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    const bool existe = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    tablas.insert(clave, existe);
    return existe;
}

const IndicesTabla &Conexion::indicesDe(const QString &tabla)
{
    const QString clave = tabla.toCaseFolded();
    auto it = indices.constFind(clave);
    if (it != indices.constEnd())
        return it.value();
    IndicesTabla r;
    sqlite3_stmt *st = prepara(QStringLiteral("PRAGMA table_info(%1)").arg(JetSql::Identificador(tabla)));
    // Column 5 is the position within the primary key, 0 for columns outside it. Only its being
    // above 0 is used, so primaria follows the table's order: a key on (B, A) in a table (A, B) is
    // listed as A, B.
    while (sqlite3_step(st) == SQLITE_ROW)
        if (sqlite3_column_int(st, 5) > 0)
            r.primaria << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    QList<QPair<QString, bool>> lista;
    // Column 1 is the index's name and column 2 its unique flag. The list is read whole and its
    // statement finalized before columnasIndice prepares one for each index.
    st = prepara(QStringLiteral("PRAGMA index_list(%1)").arg(JetSql::Identificador(tabla)));
    while (sqlite3_step(st) == SQLITE_ROW)
        lista.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                      sqlite3_column_int(st, 2) != 0});
    sqlite3_finalize(st);
    for (const auto &[nombre, unico] : std::as_const(lista)) {
        const QStringList cols = columnasIndice(*this, nombre);
        if (unico)
            r.unicos.push_back(cols);
        // A column that takes part in several indexes is listed once, whatever the case of its
        // name.
        for (const QString &c : cols)
            if (!r.indexadas.contains(c, Qt::CaseInsensitive))
                r.indexadas << c;
    }
    return indices.insert(clave, std::move(r)).value();
}

void Conexion::cierra(bool enModoDiario)
{
    if (!db)
        return;
    // Statements go first because one still reading would keep the checkpoint from emptying the
    // log and the journal mode from changing.
    olvidaEsquema();
    for (sqlite3_stmt *st : std::as_const(cache))
        sqlite3_finalize(st);
    cache.clear();
    if (sinComprobar) {
        std::unique_ptr<ComprobacionAparte> c = std::move(comprobacion);
        // The result is waited for only when the log holds changes, since it decides whether they
        // may enter the file. With no check running apart, one is made now on this connection.
        // With an empty log sinComprobar stays set, and the file is closed without being noted as
        // whole.
        if (!danada && QFileInfo(ruta + QStringLiteral("-wal")).size() > 0)
            tomaComprobacion(c ? c->Espera() : ComprobacionRapida(db, false));
    }
    // A damaged or read-only file is not written, not even by the checkpoint.
    if (!soloLectura && !danada)
        vuelcaLog(enModoDiario);
    else if (danada && QFileInfo(ruta + QStringLiteral("-wal")).size() > 0)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another connection wrote while this one had the file: it is not
    // noted as closed whole, nor its indexes as in order.
    const bool ajenos = DuenoLog::Deja(db, ruta);
    // Record sets may still hold statements. close_v2 lets the connection live on until the last
    // of them is finalized, where the plain close would refuse.
    sqlite3_close_v2(db);
    db = nullptr;
    nivelTrans = 0;
    perdida.reset();
    // Done after the close, because the note records the file's size and time of change, which the
    // close itself may still alter.
    if (!soloLectura && !danada && !sinComprobar && !ajenos)
        AnotaCerradaSana(ruta);
    // Other computers may write the file once it is closed here.
    reclamo.reset();
    copia.reset();
}

void Conexion::vuelcaLog(bool enModoDiario)
{
    if (!diario)
        DuenoLog::AnotaEscribiendo(ruta);
    // TRUNCATE also cuts the log to zero bytes, and the size of the -wal file is what cierra and
    // marcaArchivo test.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (enModoDiario && !diario)
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (!diario) {
        DuenoLog::MiraAjenos(db, ruta);
        DuenoLog::AnotaEscrita(ruta);
    }
}

// A result other than the three handled here changes nothing, and the check stays pending.
// Disordered indexes count as whole only if they can be rebuilt now, which takes an open, writable
// connection outside a transaction; otherwise the file is treated as damaged.
void Conexion::tomaComprobacion(int resultado)
{
    // Indexes another tool wrote by its own rule are made again by the
    // program's before anything more is read or written through them.
    if (resultado == ComprobacionAparte::Desordenada)
        resultado = db && !soloLectura && sqlite3_get_autocommit(db) && ColacionEsquema::RehaceIndices(db)
                        ? ComprobacionAparte::Sana
                        : ComprobacionAparte::Danada;
    if (resultado == ComprobacionAparte::Sana) {
        // Cleared before the log is written, as cierra notes the file as whole only when this is
        // false.
        sinComprobar = false;
        if (db) {
            DuenoLog::CheckpointsAnotados(db, &ruta);
            // What was kept in the log meanwhile (the first start's indexes)
            // goes into the file now, leaving no large log for a start after
            // a crash to read through.
            if (!soloLectura && sqlite3_get_autocommit(db))
                vuelcaLog();
        }
    } else if (resultado == ComprobacionAparte::Danada) {
        marcaDanada();
    }
}

namespace {

const QString kSeccionSanas = QStringLiteral("ArchivosCerrados");

// Identity, size and time of change of the file; "" when it cannot be read
// or a log of changes lies beside it.
QString marcaArchivo(const QString &ruta)
{
    struct stat f {}, w {};
    if (::stat(QFile::encodeName(ruta).constData(), &f) != 0)
        return QString();
    // An empty -wal file does not count: it holds no changes.
    if (::stat(QFile::encodeName(ruta + QStringLiteral("-wal")).constData(), &w) == 0 && w.st_size > 0)
        return QString();
    // Device 2049, inode 131, 8192 bytes and a change at 900 s and 5 ns give 2049:131:8192:900.5.
    // The nanoseconds are not padded, which does no harm because marks are only compared for
    // equality.
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(qulonglong(f.st_dev))
        .arg(qulonglong(f.st_ino))
        .arg(qlonglong(f.st_size))
        .arg(qlonglong(f.st_mtim.tv_sec))
        .arg(qlonglong(f.st_mtim.tv_nsec));
}

// The hash turns a path of any length into 40 hexadecimal digits without separators, fit for a
// settings key. Relative and absolute forms of a path share one note, but links are not resolved,
// so a file reached through a link has another.
QString claveArchivo(const QString &ruta)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFileInfo(ruta).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

bool CerradaSana(const QString &ruta)
{
    // An unreadable file, or one with changes in a log beside it, gives an empty mark and is
    // refused whatever the settings hold.
    const QString marca = marcaArchivo(ruta);
    return !marca.isEmpty()
        && Ajustes::GetSetting(Ajustes::Programa(), kSeccionSanas, claveArchivo(ruta)) == marca;
}

void AnotaCerradaSana(const QString &ruta)
{
    // A database closed at the end of the process, after the application
    // went, is not noted: the settings store is gone with it.
    if (!QCoreApplication::instance())
        return;
    const QString marca = marcaArchivo(ruta);
    if (!marca.isEmpty())
        Ajustes::SaveSetting(Ajustes::Programa(), kSeccionSanas, claveArchivo(ruta), marca);
}

namespace {

// Gives the trimmed rest of the message after the prefix, or an empty string when the prefix is
// missing; it looks for no quotes. "no such table: main.Pedidos" gives "main.Pedidos".
QString entreComillas(const QString &mensaje, const QString &prefijo)
{
    const int i = mensaje.indexOf(prefijo);
    if (i < 0)
        return QString();
    return mensaje.mid(i + prefijo.size()).trimmed();
}

} // namespace

void Conexion::marcaDanada() const
{
    danada = true;
    if (db)
        sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
}

namespace {

[[noreturn]] void lanzaError(const Conexion &con, int rc, const QString &ruta, bool red, bool soloLectura);

} // namespace

void Conexion::lanza(int rc) const
{
    try {
        lanzaError(*this, rc, ruta, red, soloLectura);
    } catch (const ErrorBD &e) {
        // nivelTrans above 0 with autocommit back on means the engine rolled back by itself while
        // the program still believes its transaction open. Only the first such error is kept, as
        // it is the cause of those that follow.
        if (nivelTrans > 0 && db && sqlite3_get_autocommit(db) && !perdida)
            perdida.emplace(e);
        throw;
    }
}

namespace {

[[noreturn]] void lanzaError(const Conexion &con, int rc, const QString &ruta, bool red, bool soloLectura)
{
    sqlite3 *const db = con.db;
    const bool danada = con.danada;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    // The low byte of an extended code is its general class: 2067, a unique constraint, gives 19,
    // SQLITE_CONSTRAINT.
    const int base = ext & 0xff;

    // "Not a database" on an open connection is taken as damage. Without a connection it falls
    // through to the switch, which reports an unrecognized format.
    if (base == SQLITE_CORRUPT || (base == SQLITE_NOTADB && db)) {
        con.marcaDanada();
        throw ErrorBD(ErrorBD::BDDanada, TextoBDDanada(ruta), msg);
    }
    if (danada && base == SQLITE_READONLY)
        throw ErrorBD(ErrorBD::BDDanada, TextoBDDanada(ruta), msg);
    // The particular constraints have to be tested before the general one below, which would take
    // them all.
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw ErrorBD(ErrorBD::ClaveDuplicada,
                      QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente "
                                     "porque crearían valores duplicados en el índice, clave principal o "
                                     "relación. Cambie los datos en el campo o los campos que contienen "
                                     "datos duplicados, quite el índice o vuelva a definirlo para permitir "
                                     "entradas duplicadas e inténtelo de nuevo."),
                      msg);
    if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        // "NOT NULL constraint failed: Clientes.Nombre" leaves "Clientes.Nombre", and the last
        // part after the dot, "Nombre", goes into the text.
        QString campo = entreComillas(msg, QStringLiteral("failed:"));
        campo = campo.section(QLatin1Char('.'), -1);
        throw ErrorBD(ErrorBD::ValorNulo,
                      QStringLiteral("El campo '%1' no puede contener un valor Null porque la propiedad "
                                     "Requerido para este campo está establecida en True. Escriba un "
                                     "valor en este campo.").arg(campo),
                      msg);
    }
    if (base == SQLITE_CONSTRAINT)
        throw ErrorBD(3317, QStringLiteral("Uno o más valores no cumplen las reglas de validación de la tabla."), msg);
    // The cases from here to the switch share one plain error code and are told apart by the
    // engine's English wording. If that wording changed, they would end in the general error at
    // the bottom.
    QString nombre = entreComillas(msg, QStringLiteral("no such table:"));
    if (!nombre.isEmpty())
        throw ErrorBD(ErrorBD::TablaNoEncontrada,
                      QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'. Asegúrese de "
                                     "que existe y de que su nombre está escrito correctamente.")
                          .arg(nombre.section(QLatin1Char('.'), -1)),
                      msg);
    // Jet takes a name it does not know for a parameter without a value, hence 3061 for an unknown
    // column.
    nombre = entreComillas(msg, QStringLiteral("no such column:"));
    if (!nombre.isEmpty())
        throw ErrorBD(3061, QStringLiteral("Pocos parámetros. Se esperaba 1. (%1)").arg(nombre), msg);
    if (msg.startsWith(QLatin1String("table ")) && msg.endsWith(QLatin1String("already exists"))) {
        // 6 is the length of "table " and 15 that of " already exists". From a 32-character
        // message about "Mis datos" in quotes, 11 characters are taken from position 6, and the
        // next step drops the two quotes.
        nombre = msg.mid(6, msg.size() - 6 - 15).trimmed();
        if (nombre.startsWith(QLatin1Char('"')))
            nombre = nombre.mid(1, nombre.size() - 2);
        throw ErrorBD(ErrorBD::TablaExiste, QStringLiteral("La tabla '%1' ya existe.").arg(nombre), msg);
    }
    nombre = entreComillas(msg, QStringLiteral("duplicate column name:"));
    if (!nombre.isEmpty())
        throw ErrorBD(ErrorBD::ColumnaExiste, QStringLiteral("Ya existe un campo llamado '%1' en la tabla.").arg(nombre),
                      msg);
    // Texts the Jet functions give are Spanish already.
    if (msg.startsWith(QLatin1String("Tipos de datos no coinciden")))
        throw ErrorBD(3464, msg);
    nombre = entreComillas(msg, QStringLiteral("no such function:"));
    if (!nombre.isEmpty())
        throw ErrorBD(3085, QStringLiteral("Función '%1' no definida en la expresión.").arg(nombre), msg);
    nombre = entreComillas(msg, QStringLiteral("ambiguous column name:"));
    if (!nombre.isEmpty())
        throw ErrorBD(3079,
                      QStringLiteral("El campo especificado '%1' podría hacer referencia a más de una tabla "
                                     "de las mencionadas en la cláusula FROM de la instrucción SQL.").arg(nombre),
                      msg);
    // Works on the general class, so the many variants of a busy or disk error need no cases of
    // their own.
    switch (base) {
    case SQLITE_BUSY:
        // Still held by another user once the wait is over; in the log's
        // mode the other is on this computer, in a network folder it may be
        // on any.
        throw ErrorBD(3260, red ? QStringLiteral("No se pudo actualizar; bloqueado actualmente por otro usuario.")
                                   : QStringLiteral("No se pudo actualizar; bloqueado actualmente por otro usuario "
                                                    "en este equipo."), msg);
    case SQLITE_LOCKED:
        throw ErrorBD(3260, QStringLiteral("No se pudo actualizar; bloqueado actualmente por otra sesión "
                                           "en este equipo."), msg);
    case SQLITE_READONLY:
        if (soloLectura)
            throw ErrorBD(ErrorBD::NoActualizable,
                          QStringLiteral("No se puede actualizar. La base de datos '%1' es de solo lectura.").arg(ruta),
                          msg);
        throw ErrorBD(ErrorBD::SoloLectura, QStringLiteral("No se puede abrir el archivo para escribir en él: está en uso "
                                                           "o es de solo lectura."), msg);
    case SQLITE_NOTADB:
        throw ErrorBD(ErrorBD::NoEsBaseDatos, QStringLiteral("Formato de base de datos no reconocido '%1'.").arg(ruta), msg);
    case SQLITE_FULL:
        throw ErrorBD(ErrorBD::SinEspacio, QStringLiteral("No hay suficiente espacio en el disco."), msg);
    case SQLITE_IOERR:
        throw ErrorBD(ErrorBD::ErrorDisco, QStringLiteral("Error de disco o de red."), msg);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        throw ErrorBD(3044, QStringLiteral("No se puede abrir el archivo '%1'. Compruebe que existe y que tiene "
                                           "permiso para usarlo.").arg(ruta), msg);
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
        throw ErrorBD(3035, QStringLiteral("Se han superado los recursos del sistema."), msg);
    case SQLITE_MISMATCH:
        throw ErrorBD(3464, QStringLiteral("No coinciden los tipos de datos en la expresión de criterios."), msg);
    case SQLITE_INTERRUPT:
        throw ErrorBD(3059, QStringLiteral("Operación cancelada por el usuario."), msg);
    default:
        break;
    }
    // A disk fault in a file of the engine's own (a sort's, a statement's
    // journal) may come back under a plain error code with its words.
    if (msg.contains(QLatin1String("disk is full")))
        throw ErrorBD(ErrorBD::SinEspacio, QStringLiteral("No hay suficiente espacio en el disco."), msg);
    if (msg.contains(QLatin1String("I/O error")))
        throw ErrorBD(ErrorBD::ErrorDisco, QStringLiteral("Error de disco o de red."), msg);
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input"))
        || msg.contains(QLatin1String("unrecognized token")))
        throw ErrorBD(ErrorBD::ErrorSintaxis, QStringLiteral("Error de sintaxis en la instrucción SQL."), msg);
    throw ErrorBD(ErrorBD::ErrorGeneral,
                  QStringLiteral("Error reservado (%1); no hay ningún mensaje para este error.").arg(ext), msg);
}

} // namespace

// The order of the tests decides, as most look for a piece of the name anywhere: LONGTEXT holds
// LONG but is text because TEXT is tried first. An expression in a select has no declared type;
// SQLite gives null for it, and the result is Otro.
TipoColumna tipoDeclarado(const char *decl)
{
    if (!decl || !*decl)
        return TipoColumna::Otro;
    // Declared types are short; a case-insensitive scan is enough.
    QByteArray t(decl);
    t = t.toUpper();
    if (t.startsWith("YESNO") || t.startsWith("BIT") || t.startsWith("LOGICAL"))
        return TipoColumna::SiNo;
    if (t.contains("DATE") || t.contains("TIME"))
        return TipoColumna::Fecha;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB") || t.contains("MEMO"))
        return TipoColumna::Texto;
    if (t.contains("INT") || t.contains("LONG") || t.contains("COUNTER") || t.contains("BYTE"))
        return TipoColumna::Entero;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("SINGLE")
        || t.contains("CURRENCY") || t.contains("NUMERIC") || t.contains("DECIMAL"))
        return TipoColumna::Real;
    return TipoColumna::Otro;
}

namespace {

QByteArray textoFecha(const QDateTime &f)
{
    // Midnight is written as the date alone, so a QDateTime at 0:00 and the QDate of that day are
    // stored as the same text. Fractions of a second are dropped.
    if (f.time() == QTime(0, 0))
        return f.date().toString(Qt::ISODate).toLatin1();
    return f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}

// A date typed as text ("5/1/2020", "05/01/2020 10:30") read day first, as a
// Spanish user writes it; other texts go in unchanged.
QByteArray fechaDeTexto(const QString &s)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return s.toUtf8();
    int anio = m.captured(3).toInt();
    // Two-digit years pivot at 50: 20 is 2020, 50 is 2050 and 51 is 1951. "5/1/20" therefore
    // becomes 2020-01-05.
    if (m.captured(3).size() <= 2)
        anio += anio <= 50 ? 2000 : 1900;
    const QDate d(anio, m.captured(2).toInt(), m.captured(1).toInt());
    // A text may fit the pattern and still be no date, such as 31/2/2020; it then goes in as
    // typed.
    if (!d.isValid())
        return s.toUtf8();
    // Parts that were not typed read as 0, so a date without a time gets midnight. An impossible
    // time such as 25:10 also becomes midnight, and the date is kept.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return textoFecha(QDateTime(d, t.isValid() ? t : QTime(0, 0)));
}

// A whole text read as a number: "." decimal point, or one "," where no "."
// is. False for anything else (the text then goes in as it is).
bool numeroDeTexto(const QString &s, double &x)
{
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 40)
        return false;
    bool ok = false;
    // "12,5" gives 12.5 and "1,234" gives 1.234, as a single comma is the decimal sign. "1.234,5"
    // has both signs, does not convert, and stays a text.
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        x = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    else
        x = t.toDouble(&ok);
    // Infinities and "nan" would convert, so they are ruled out here. The limit lies below 2^53,
    // where a double still holds each whole number exactly, and it keeps llrint in enlazaValor
    // within 64 bits.
    return ok && std::isfinite(x) && std::fabs(x) < 9.0e15;
}

} // namespace

// Goes from the plainest values to the most general: null, int and double, other numbers and
// dates, then text read by the column's kind. So 5 goes into a yes/no column as -1, "12,5" into a
// real one as 12.5 and "5/1/2020" into a date one as 2020-01-05. Markers count from 1.
void enlazaValor(sqlite3_stmt *st, int i, const QVariant &v, TipoColumna tipo)
{
    if (v.isNull()) {
        // A yes/no column has no Null: it reads False.
        if (tipo == TipoColumna::SiNo)
            sqlite3_bind_int(st, i, 0);
        else
            sqlite3_bind_null(st, i);
        return;
    }
    const int tipoValor = v.typeId();
    // The common kinds read straight from the variant, with no conversion.
    if (tipo != TipoColumna::SiNo) {
        if (tipoValor == QMetaType::Int) {
            sqlite3_bind_int64(st, i, *static_cast<const int *>(v.constData()));
            return;
        }
        if (tipoValor == QMetaType::Double) {
            sqlite3_bind_double(st, i, *static_cast<const double *>(v.constData()));
            return;
        }
    }
    switch (tipoValor) {
    case QMetaType::Bool:
        // A truth value is stored as -1 or 0 whatever the column's kind.
        sqlite3_bind_int(st, i, v.toBool() ? -1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::UChar:
        if (tipo == TipoColumna::SiNo)
            sqlite3_bind_int(st, i, v.toLongLong() != 0 ? -1 : 0);
        else
            sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        if (tipo == TipoColumna::SiNo)
            sqlite3_bind_int(st, i, v.toDouble() != 0 ? -1 : 0);
        else
            sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = textoFecha(v.toDateTime());
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (tipoValor == QMetaType::QString && (tipo == TipoColumna::Real || tipo == TipoColumna::Entero)) {
        // A number typed in the user's format goes in as the number ("12,5"
        // is 12.5), as Jet converts a text written into a number field.
        double x = 0;
        // A text that is no number falls through and is bound as text, even in a numeric column.
        if (numeroDeTexto(*static_cast<const QString *>(v.constData()), x)) {
            // llrint rounds by the current mode, by default to the even neighbour at a half: "2,5"
            // goes in as 2 and "3,5" as 4.
            if (tipo == TipoColumna::Entero)
                sqlite3_bind_int64(st, i, std::llrint(x));
            else
                sqlite3_bind_double(st, i, x);
            return;
        }
    }
    if (tipoValor == QMetaType::QString && tipo != TipoColumna::Fecha && tipo != TipoColumna::SiNo) {
        // Encoded into a buffer kept between calls: no allocation per value.
        static thread_local std::vector<char> buffer;
        const QString &s = *static_cast<const QString *>(v.constData());
        // A UTF-16 unit takes at most three bytes in UTF-8. The extra byte keeps the buffer from
        // being empty for an empty text: a null pointer would make SQLite bind Null instead of "".
        buffer.resize(size_t(s.size()) * 3 + 1);
        QStringEncoder codificador(QStringEncoder::Utf8);
        char *fin = codificador.appendToBuffer(buffer.data(), s);
        // SQLite has to copy the bytes at once, because the next value bound on this thread writes
        // over the buffer.
        sqlite3_bind_text(st, i, buffer.data(), int(fin - buffer.data()), SQLITE_TRANSIENT);
        return;
    }
    const QString s = v.toString();
    if (tipo == TipoColumna::SiNo) {
        // Words are compared trimmed and in capitals, so " verdadero " gives -1. A text in neither
        // list is bound as text below.
        const QString u = s.trimmed().toUpper();
        if (u == QLatin1String("TRUE") || u == QLatin1String("VERDADERO") || u == QStringLiteral("SÍ")) {
            sqlite3_bind_int(st, i, -1);
            return;
        }
        if (u == QLatin1String("FALSE") || u == QLatin1String("FALSO") || u == QLatin1String("NO")) {
            sqlite3_bind_int(st, i, 0);
            return;
        }
    }
    const QByteArray t = tipo == TipoColumna::Fecha ? fechaDeTexto(s) : s.toUtf8();
    sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void enlazaValores(sqlite3_stmt *st, const QVariantList &valores)
{
    // Checked before the first bind, so a wrong count leaves the statement's bindings as they
    // were.
    if (valores.size() != sqlite3_bind_parameter_count(st))
        throw ErrorBD(3061, QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(sqlite3_bind_parameter_count(st)));
    // The columns behind the markers are not known here, so values go in as Otro: the text "12"
    // stays a text, and a typed date is not turned into ISO form.
    for (int i = 0; i < valores.size(); ++i)
        enlazaValor(st, i + 1, valores.at(i), TipoColumna::Otro);
}
