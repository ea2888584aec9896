/*
 * Copies rows between two SQLite databases in two ways. CopiaDirecta keeps a prepared select on
 * the origin and a prepared insert on the target: Lee starts the select, Anade carries the current
 * row across and Siguiente moves on, with d->rc telling whether a row is there. LecturaAdjunta
 * attaches the origin's file to the target's connection, so that one statement can read the first
 * and write the second. An attach that is refused leaves the object inactive without raising, so
 * callers ask Activa before Ejecuta or Valor.
 */
#include "copiadirecta.h"

#include "conexion.h"
#include "errorbd.h"
#include "jetsql.h"

#include <sqlite3.h>

#include <vector>

namespace {

// Bytes below 0x80 are complete UTF-8 characters by themselves. One higher byte sends the whole
// text through the variant path of Anade. With n at 0 the answer is true and p is not read.
bool ascii(const unsigned char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

} // namespace

// The shared pointers keep both connections alive until the destructor's body has finalised the
// statements prepared on them.
struct CopiaDirecta::Datos {
    std::shared_ptr<Conexion> origen, destino;
    sqlite3_stmt *lectura = nullptr;
    sqlite3_stmt *alta = nullptr;
    // SQLITE_ROW while lectura stands on a row; SQLITE_DONE before the first Lee, after the last
    // row and after a failed step.
    int rc = SQLITE_DONE;
    std::vector<TipoColumna> tiposLeidos;
    QStringList nombres;
    int columnas = 0;
    std::vector<TipoColumna> tiposAlta;  // the target's columns, then the fixed ones

    ~Datos()
    {
        sqlite3_finalize(lectura);
        sqlite3_finalize(alta);
    }
};

CopiaDirecta::CopiaDirecta(BDatos &Origen, const QString &Seleccion, BDatos &Destino, const QString &Tabla,
                           const QStringList &Columnas, const QStringList &Fijas)
    : d(std::make_unique<Datos>())
{
    Origen.requiereAbierta();
    Destino.requiereAbierta();
    d->origen = Origen.m_con;
    d->destino = Destino.m_con;
    Conexion &o = *d->origen;
    if (o.versionEsquema < 0)
        o.vigilaEsquema();
    const JetSql::Resultado &r = o.traduce(Seleccion);
    if (r.accion != JetSql::Resultado::Sentencia)
        throw ErrorBD(3065, QStringLiteral("No se puede ejecutar una consulta de selección de acciones."));
    d->lectura = o.prepara(r.sql);
    const int campos = sqlite3_column_count(d->lectura);
    for (int i = 0; i < campos; ++i) {
        d->tiposLeidos.push_back(tipoDeclarado(sqlite3_column_decltype(d->lectura, i)));
        d->nombres << QString::fromUtf8(sqlite3_column_name(d->lectura, i));
    }
    d->columnas = int(Columnas.size());
    // The select may give more fields than are copied; the extra ones stay readable through Campo.
    // A throw from here still finalises lectura, because d is already built and its destructor
    // runs.
    if (d->columnas > campos)
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));

    // The kinds of the target's columns, as a record set of the table reads them.
    QString lista;
    for (const QString &c : Columnas + Fijas) {
        if (!lista.isEmpty())
            lista += QLatin1Char(',');
        lista += JetSql::Identificador(c);
    }
    const QString tabla = JetSql::Identificador(Tabla);
    // Prepared but not stepped: only the declared types of its columns are wanted. It lists them
    // in the order of the insert, so tiposAlta[i] describes marker i + 1.
    sqlite3_stmt *tipos = d->destino->prepara(QStringLiteral("SELECT %1 FROM %2 WHERE 0").arg(lista, tabla));
    for (int i = 0; i < sqlite3_column_count(tipos); ++i)
        d->tiposAlta.push_back(tipoDeclarado(sqlite3_column_decltype(tipos, i)));
    sqlite3_finalize(tipos);
    QString marcas;
    // Two Columnas and one of Fijas give "?,?,?": markers 1 and 2 take the row's fields and marker
    // 3 the fixed value.
    for (size_t i = 0; i < d->tiposAlta.size(); ++i)
        marcas += i ? QStringLiteral(",?") : QStringLiteral("?");
    d->alta = d->destino->prepara(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, lista, marcas));
}

// Defined here because unique_ptr needs the complete Datos to delete it.
CopiaDirecta::~CopiaDirecta() = default;

void CopiaDirecta::Lee(const QVariantList &Valores)
{
    d->origen->requiereAbierta();
    sqlite3_stmt *st = d->lectura;
    // SQLite refuses to bind to a statement in the middle of a run, so the reset comes first.
    // Clearing the bindings keeps values of an earlier read out of this one.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Set before anything can raise, so that HayFila is false if the binding or the first step
    // fails.
    d->rc = SQLITE_DONE;
    enlazaValores(st, Valores);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_reset(st);
        d->origen->lanza(rc);
    }
    d->rc = rc;
    if (rc == SQLITE_DONE)
        sqlite3_reset(st);
}

bool CopiaDirecta::HayFila() const
{
    return d->rc == SQLITE_ROW;
}

void CopiaDirecta::Siguiente()
{
    // Past the end this does nothing, which allows the plain loop of Lee, then Anade and Siguiente
    // while HayFila holds.
    if (d->rc != SQLITE_ROW)
        return;
    d->origen->requiereAbierta();
    const int rc = sqlite3_step(d->lectura);
    // An error is stored as SQLITE_DONE before it is raised, so no row seems current afterwards.
    d->rc = rc == SQLITE_ROW ? rc : SQLITE_DONE;
    if (rc == SQLITE_ROW)
        return;
    sqlite3_reset(d->lectura);
    if (rc != SQLITE_DONE)
        d->origen->lanza(rc);
}

void CopiaDirecta::Termina()
{
    d->rc = SQLITE_DONE;
    // Ends a select left halfway, which would otherwise stay open until the next Lee or the
    // destructor.
    sqlite3_reset(d->lectura);
}

QVariant CopiaDirecta::Campo(int Indice) const
{
    if (d->rc != SQLITE_ROW)
        throw ErrorBD(ErrorBD::SinRegistroActual, QStringLiteral("No hay un registro activo."));
    if (Indice < 0 || Indice >= int(d->tiposLeidos.size()))
        throw ErrorBD(ErrorBD::ColumnaNoEncontrada, QStringLiteral("Elemento no encontrado en esta colección."));
    return ValorColumna(sqlite3_column_value(d->lectura, Indice), d->tiposLeidos[size_t(Indice)]);
}

int CopiaDirecta::IndiceCampo(const QString &Nombre) const
{
    // When two fields share a name, the first one wins.
    for (int i = 0; i < d->nombres.size(); ++i)
        if (d->nombres[i].compare(Nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool CopiaDirecta::ValorTalCual(int Indice) const
{
    const auto fuera = [](TipoColumna t) { return t == TipoColumna::Fecha || t == TipoColumna::SiNo; };
    // The bound is columnas, so an extra field of the select, which goes into no column, answers
    // false.
    return Indice >= 0 && Indice < d->columnas && !fuera(d->tiposLeidos[size_t(Indice)])
           && !fuera(d->tiposAlta[size_t(Indice)]);
}

bool CopiaDirecta::TextoCambia(int Indice) const
{
    // The index is used unchecked; the caller must pass one that lies within the target's columns.
    const TipoColumna a = d->tiposAlta[size_t(Indice)];
    return a == TipoColumna::Entero || a == TipoColumna::Real;
}

// Binds the row's fields, then the fixed values, and runs the insert. The select is not moved, so
// the same row can be added again with other fixed values.
void CopiaDirecta::Anade(const QVariantList &ValoresFijos)
{
    if (d->rc != SQLITE_ROW)
        throw ErrorBD(ErrorBD::SinRegistroActual, QStringLiteral("No hay un registro activo."));
    d->destino->requiereAbierta();
    sqlite3_stmt *st = d->alta;
    sqlite3_stmt *fila = d->lectura;
    for (int i = 0; i < d->columnas; ++i) {
        sqlite3_value *v = sqlite3_column_value(fila, i);
        const TipoColumna de = d->tiposLeidos[size_t(i)];
        const TipoColumna a = d->tiposAlta[size_t(i)];
        // What the record set's write binds, without a variant between for
        // the common kinds: numbers and Nulls as they are read, an ASCII
        // text into a text column (not read as a date) by its bytes.
        if (a != TipoColumna::SiNo) {
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL:
                sqlite3_bind_null(st, i + 1);
                continue;
            case SQLITE_INTEGER:
                // An integer found in a column declared Real is bound as a double, 3 as 3.0.
                if (de == TipoColumna::Real)
                    sqlite3_bind_double(st, i + 1, double(sqlite3_value_int64(v)));
                else
                    sqlite3_bind_int64(st, i + 1, sqlite3_value_int64(v));
                continue;
            case SQLITE_FLOAT:
                sqlite3_bind_double(st, i + 1, sqlite3_value_double(v));
                continue;
            default:
                if (de != TipoColumna::Fecha && (a == TipoColumna::Texto || a == TipoColumna::Otro)) {
                    // The text is asked for before its length, so that n counts the bytes of the
                    // UTF-8 form p points to.
                    const unsigned char *p = sqlite3_value_text(v);
                    const int n = sqlite3_value_bytes(v);
                    if (ascii(p, n)) {
                        // SQLITE_STATIC makes no copy: p belongs to the current row of lectura,
                        // which does not move before the insert below has run. An empty text gets
                        // "" because a null pointer would be bound as Null.
                        sqlite3_bind_text(st, i + 1, n ? reinterpret_cast<const char *>(p) : "", n, SQLITE_STATIC);
                        continue;
                    }
                }
                // Leaves only the switch and so reaches enlazaValor below, while each continue
                // above goes on to the next column.
                break;
            }
        }
        enlazaValor(st, i + 1, ValorColumna(v, de), a);
    }
    // With 5 entries in tiposAlta and 3 columns copied, 2 are fixed and take markers 4 and 5. A
    // list that is too short gives invalid variants for the rest, as value(i) does not fail.
    const int fijas = int(d->tiposAlta.size()) - d->columnas;
    for (int i = 0; i < fijas; ++i)
        enlazaValor(st, d->columnas + i + 1, ValoresFijos.value(i), d->tiposAlta[size_t(d->columnas + i)]);
    const int rc = sqlite3_step(st);
    // Reset before the result is tested, so the insert is ready for another row even when lanza
    // raises.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        d->destino->lanza(rc);
}

LecturaAdjunta::LecturaAdjunta(BDatos &Destino, const BDatos &Origen) : m_destino(Destino)
{
    if (!Destino.m_con || !Destino.m_con->db || !Origen.m_con || !Origen.m_con->db)
        return;
    const Conexion &d = *Destino.m_con;
    const Conexion &o = *Origen.m_con;
    // The origin's own changes under way would not be seen.
    if (d.red || d.soloLectura || o.red || o.soloLectura || o.danada || o.diario || !sqlite3_get_autocommit(d.db)
        || !sqlite3_get_autocommit(o.db))
        return;
    // The name is null or empty for a database in memory or a temporary one, which has no file to
    // attach.
    const char *archivo = sqlite3_db_filename(o.db, "main");
    if (!archivo || !*archivo)
        return;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(d.db, "ATTACH DATABASE ?1 AS origen", -1, &st, nullptr) == SQLITE_OK) {
        // Bound as a value, so a quote in the path needs no escaping.
        sqlite3_bind_text(st, 1, archivo, -1, SQLITE_TRANSIENT);
        m_activa = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
}

LecturaAdjunta::~LecturaAdjunta()
{
    // A target closed meanwhile has no connection left to detach from. The BDatos itself is held
    // by reference and must outlive this object.
    if (!m_activa || !m_destino.m_con || !m_destino.m_con->db)
        return;
    sqlite3 *db = m_destino.m_con->db;
    if (sqlite3_exec(db, "DETACH DATABASE origen", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    // Held by a transaction whose rollback failed. No statement of the
    // connection may write the other file after this: failing that, the
    // connection takes no more writes.
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The rollback went straight to the engine, so the connection's own count is brought to
        // zero by hand.
        m_destino.m_con->nivelTrans = 0;
    }
    if (sqlite3_exec(db, "DETACH DATABASE origen", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_destino.m_con->soloLectura = true;
        // Makes SQLite itself refuse writes on this connection, also from statements that do not
        // consult soloLectura.
        sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    }
}

bool LecturaAdjunta::Activa() const
{
    return m_activa;
}

namespace {

// The SQL goes to prepara without passing through traduce. The caller finalises the statement
// returned; if the binding raises, it is finalised here, as the caller never receives it.
sqlite3_stmt *preparaNativa(Conexion &con, const QString &sql, const QVariantList &valores)
{
    sqlite3_stmt *st = con.prepara(sql);
    try {
        enlazaValores(st, valores);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    return st;
}

} // namespace

int LecturaAdjunta::Ejecuta(const QString &Sql, const QVariantList &Valores)
{
    if (!m_activa)
        throw ErrorBD(3420, QStringLiteral("El objeto no es válido o ya no está establecido."));
    Conexion &con = *m_destino.m_con;
    sqlite3_stmt *st = preparaNativa(con, Sql, Valores);
    int rc;
    // Runs to the end and discards any rows, since a statement that returns rows is complete only
    // at SQLITE_DONE.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        con.lanza(rc);
    // SQLite counts the rows of the last INSERT, UPDATE or DELETE, without those changed by
    // triggers; after another kind of statement the number is still an earlier one's.
    return sqlite3_changes(con.db);
}

QVariant LecturaAdjunta::Valor(const QString &Sql, const QVariantList &Valores)
{
    if (!m_activa)
        throw ErrorBD(3420, QStringLiteral("El objeto no es válido o ya no está establecido."));
    Conexion &con = *m_destino.m_con;
    sqlite3_stmt *st = preparaNativa(con, Sql, Valores);
    const int rc = sqlite3_step(st);
    // Converted before the finalize, because the sqlite3_value belongs to the statement.
    const QVariant v = rc == SQLITE_ROW ? ValorColumna(sqlite3_column_value(st, 0), TipoColumna::Otro) : QVariant();
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        con.lanza(rc);
    return v;
}
