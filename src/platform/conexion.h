#pragma once

#include "errorbd.h"
#include "jetsql.h"

#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ComprobacionAparte;
class IndicesAparte;
class QTemporaryDir;
class ReclamoBD;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
class EsquemaBD;

// Kinds of value a column gives, from its declared type.
enum class TipoColumna : uint8_t { Otro, Texto, Entero, Real, Fecha, SiNo };

// The fields of a select statement as a record set names them.
struct CamposConsulta {
    int ncols = 0;
    QStringList nombres;
    std::vector<TipoColumna> tipos;
    std::vector<QString> origen;  // column of the base table behind each field, or empty
    QHash<QString, int> indice;   // upper-case name (and table.name) -> field
};

// The columns of a table's primary key, of each unique index and of all its
// indexes, by name.
struct IndicesTabla {
    QStringList primaria;
    std::vector<QStringList> unicos;
    QStringList indexadas;
};

// A select statement taken from the connection's cache (or newly prepared),
// with its fields once they are known.
struct ConsultaPreparada {
    sqlite3_stmt *st = nullptr;
    int version = -1;  // schema version it was taken under
    std::shared_ptr<const CamposConsulta> campos;
};

// One SQLite connection, shared by a BDatos and the record sets it opened, so
// a record set outlives a close without dangling.
struct Conexion {
    sqlite3 *db = nullptr;
    QString ruta;
    quint32 serie = 0;  // which opening of the process this is
    int nivelTrans = 0;
    // Opened read-only: the file or its folder cannot be written, or
    // another computer holds it (otroEquipo).
    bool soloLectura = false;
    bool otroEquipo = false;
    // The lock file held while the file is written from a network folder.
    std::unique_ptr<ReclamoBD> reclamo;
    // Read from a private copy (another computer writes the file): the
    // folder of the copy.
    std::unique_ptr<QTemporaryDir> copia;
    // Why another computer's hold keeps the file read-only, and whether the
    // open told the user so.
    QString avisoOtroEquipo;
    bool avisado = false;
    // Opened with a rollback journal (a network folder), not the log.
    bool diario = false;
    // In a network folder: other users of the file may be on other computers.
    bool red = false;
    // Found damaged (at the open or by a later error): nothing more is
    // written to it.
    mutable bool danada = false;
    // Opened without the whole-file check that was due; it runs apart in
    // `comprobacion`. Until the file is found whole, the log is not written
    // into it by itself and the file is not noted as closed whole.
    bool sinComprobar = false;
    std::unique_ptr<ComprobacionAparte> comprobacion;
    // The indexes made apart on a connection of their own (IndexaAparte);
    // stopped before the file is closed.
    std::unique_ptr<IndicesAparte> indicesAparte;
    QHash<QString, sqlite3_stmt *> cache;
    std::unique_ptr<EsquemaBD> esquema; // column kinds for the translation

    // What is known of the schema, kept while its version does not change
    // (a change by any connection counts): translated statements, select
    // statements ready to run again, the columns of tables and which tables
    // exist.
    int versionEsquema = -1;
    QHash<QString, JetSql::Resultado> traducciones;
    QHash<QString, ConsultaPreparada> consultas;
    QHash<QString, QStringList> columnas;    // key: table name case-folded
    QHash<QString, bool> tablas;             // key: table name case-folded
    QHash<QString, IndicesTabla> indices;    // key: table name case-folded
    // Single-value lookups: table, result and key columns -> the translated
    // select, empty when a name is not a column of the table.
    QHash<QString, QString> busquedas;

    ~Conexion();

    // Drops the schema caches when the schema changed since they were
    // filled, and then returns true.
    bool vigilaEsquema();
    void olvidaEsquema();
    // The translation of a Jet statement, from the cache or made now. Raises ErrorBD.
    const JetSql::Resultado &traduce(const QString &jet);
    // A select statement to run: the cached one (taken out of the cache while
    // in use) or a new one. Give it back with devuelve. Raises ErrorBD.
    ConsultaPreparada tomaConsulta(const QString &sql);
    // Resets the statement and keeps it for the next use (or finalizes it).
    void devuelve(const QString &sql, ConsultaPreparada c);
    // The column names of a table or view; empty when there is none.
    const QStringList &columnasDe(const QString &tabla);
    bool existeTabla(const QString &tabla);
    // The key and index columns of a table.
    const IndicesTabla &indicesDe(const QString &tabla);
    // The translated select of a single-value lookup (see busquedas).
    const QString &busqueda(const QString &tabla, const QStringList &claves, const QString &resultado);

    // A prepared statement kept for the life of the connection; it is reset
    // and its bindings cleared before it is handed out. Raises ErrorBD.
    sqlite3_stmt *preparada(const QString &sql);
    // A statement the caller finalizes. Raises ErrorBD.
    sqlite3_stmt *prepara(const QString &sql);
    // Runs a statement that returns no rows. Raises ErrorBD.
    void ejecuta(const QString &sql);
    // Raises ErrorBD when the connection was closed.
    void requiereAbierta() const;
    // Finalizes every statement, checkpoints the log into the file and closes.
    // Changes made before a check left out at the open found the file whole
    // wait for that check (or one run now), and stay in the log when it
    // finds the file damaged.
    // enModoDiario: the file is left in the rollback journal's mode.
    void cierra(bool enModoDiario = false);
    // Takes the result of the check left out at the open.
    void tomaComprobacion(int resultado);
    // The log written into the file and emptied, the file's note kept;
    // enModoDiario leaves the file in the rollback journal's mode, as one
    // file.
    void vuelcaLog(bool enModoDiario = false);

    // The ErrorBD for SQLite's last error on this connection, with a
    // Spanish description and the engine's message as its detail. A damaged
    // file stops taking writes from then on.
    [[noreturn]] void lanza(int rc) const;
    // The error after which the engine undid the open transaction by itself
    // (a disk error, a full disk): until the program's own transaction ends,
    // every statement raises it again, so no later step runs outside the
    // transaction it was meant for.
    mutable std::optional<ErrorBD> perdida;
    // Raises the error that undid the transaction, when there is one.
    void requiereTransaccion() const;
    // Takes no more writes on this connection.
    void marcaDanada() const;
};


TipoColumna tipoDeclarado(const char *decltype_);

// A stored value as a record set gives it, by its column's kind.
QVariant ValorColumna(sqlite3_value *v, TipoColumna tipo);

// Binds a QVariant as the value of a column of the given kind. Dates go in as
// ISO text, truth values as -1/0.
void enlazaValor(sqlite3_stmt *st, int indice, const QVariant &valor, TipoColumna tipo);
// Binds the values of a statement's markers in order; a count other than its
// markers' raises 3061.
void enlazaValores(sqlite3_stmt *st, const QVariantList &valores);

// The file as this program last closed it whole: true while its identity,
// size and time of change are the same and no log of changes lies beside
// it, so that its whole-file check can be left out.
bool CerradaSana(const QString &ruta);
// Notes the file, just closed whole by this program.
void AnotaCerradaSana(const QString &ruta);
