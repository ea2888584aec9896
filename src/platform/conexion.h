#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection, shared by a BDatos and the record sets it opened, so
// a record set outlives a close without dangling.
struct Conexion {
    sqlite3 *db = nullptr;
    QString ruta;
    int nivelTrans = 0;
    QHash<QString, sqlite3_stmt *> cache;

    ~Conexion();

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
    void cierra();

    // The ErrorBD for SQLite's last error on this connection.
    [[noreturn]] void lanza(int rc) const;
};

// Kinds of value a column gives, from its declared type.
enum class TipoColumna : uint8_t { Otro, Texto, Entero, Real, Fecha, SiNo };

TipoColumna tipoDeclarado(const char *decltype_);

// Binds a QVariant as the value of a column of the given kind. Dates go in as
// ISO text, truth values as -1/0.
void enlazaValor(sqlite3_stmt *st, int indice, const QVariant &valor, TipoColumna tipo);

// A value stored in a record set.
struct Celda {
    enum Clase : uint8_t { Nulo, Entero, Real, Texto };
    Clase clase = Nulo;
    union {
        int64_t i;
        double d;
        struct {
            uint32_t off;
            uint32_t len;
        } s;
    };
    Celda() : i(0) {}
};

struct RecordsetDatos {
    std::shared_ptr<Conexion> con;
    bool actualizable = false;
    QString tabla;  // base table of a dynaset

    int ncols = 0;
    QStringList nombres;
    std::vector<TipoColumna> tipos;
    std::vector<QString> origen;   // column of the base table behind each field, or empty
    QHash<QString, int> indice;    // upper-case name -> field

    std::vector<Celda> celdas;     // rows × ncols
    std::vector<char> texto;       // text of the cells
    std::vector<int64_t> rowids;   // dynaset only
    std::vector<uint8_t> borrada;  // dynaset only
    std::vector<uint8_t> pendiente; // dynaset: row added, values still to be read
    int filas = 0;
    int vivas = 0;
    int pos = 0;                   // -1 BOF, filas EOF

    int modo = 0;                  // Recordset::ModoEdicion
    std::vector<QVariant> buffer;
    std::vector<uint8_t> cambiado;
    int ultimaModificada = -1;

    QString sqlAlta;               // last insert statement
    std::vector<uint8_t> mascaraAlta;

    void leeFilas(sqlite3_stmt *st, int primera);
    Celda leeCelda(sqlite3_stmt *st, int col);
    QVariant valor(int fila, int col) const;
    void releeFila(int fila);
};
