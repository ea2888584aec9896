#pragma once

#include "conexion.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;

// Blocks of kTamano bytes for the rows of record sets. A block given back is
// kept for the next record set (up to a bound), so that reading rows reuses
// pages already in memory: the C library hands large freed blocks back to
// the system, and faulting fresh pages in cost more than reading the rows.
namespace BloquesRecordset {
constexpr size_t kTamano = 64 * 1024;
void *Toma();
void Devuelve(void *bloque);
} // namespace BloquesRecordset

// A value stored in a record set. A text lies in the record set's text
// blocks: block `s.bloque`, from byte `s.off`, `len` bytes.
struct Celda {
    enum Clase : uint8_t { Nulo, Entero, Real, Texto };
    union {
        int64_t i;
        double d;
        struct {
            uint32_t off;
            uint32_t bloque;
        } s;
    };
    uint32_t len = 0;
    Clase clase = Nulo;
    Celda() : i(0) {}
};
static_assert(sizeof(Celda) == 16, "a cell is two words");

// The cells of a record set, rows × columns, in blocks that never move once
// full: the first grows in place up to a block's size, the rest are whole
// blocks.
class TablaCeldas
{
public:
    TablaCeldas() = default;
    TablaCeldas(const TablaCeldas &) = delete;
    TablaCeldas &operator=(const TablaCeldas &) = delete;
    ~TablaCeldas();

    // Before the first row.
    void FijaColumnas(int ncols);
    // Appends a row of Null cells and gives its cells.
    Celda *NuevaFila();
    Celda *Fila(int fila) const
    {
        if (fila != m_filaVista) {
            m_filaVista = fila;
            const uint32_t f = uint32_t(fila);
            m_vista = m_bloques[f / m_filasBloque] + size_t(f % m_filasBloque) * size_t(m_ncols);
        }
        return m_vista;
    }

private:
    std::vector<Celda *> m_bloques;
    int m_ncols = 0;
    uint32_t m_filasBloque = 1;  // rows of a full block
    uint32_t m_filas = 0;
    uint32_t m_capacidadPrimero = 0;  // rows the first block holds now
    mutable int m_filaVista = -1;  // row last asked for, and its cells
    mutable Celda *m_vista = nullptr;
};

// The text of a record set's cells.
class TextoCeldas
{
public:
    TextoCeldas() = default;
    TextoCeldas(const TextoCeldas &) = delete;
    TextoCeldas &operator=(const TextoCeldas &) = delete;
    ~TextoCeldas();

    // Copies n bytes and notes where they lie in the cell.
    void Anade(Celda &c, const char *p, size_t n);
    const char *Datos(const Celda &c) const { return m_bloques.empty() ? nullptr : m_bloques[c.s.bloque].p + c.s.off; }

private:
    struct Bloque {
        char *p;
        size_t cap;
    };
    std::vector<Bloque> m_bloques;
    size_t m_usado = 0;  // bytes used in the last block
};

struct RecordsetDatos {
    std::shared_ptr<Conexion> con;
    bool actualizable = false;
    QString tabla;  // base table of a dynaset

    int ncols = 0;
    QStringList nombres;
    std::vector<TipoColumna> tipos;
    std::vector<QString> origen;   // column of the base table behind each field, or empty
    QHash<QString, int> indice;    // upper-case name (and table.name) -> field
    int ultimoCampo = -1;          // field last found by name

    TablaCeldas celdas;
    TextoCeldas texto;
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
    sqlite3_stmt *stAlta = nullptr; // owned by the connection's cache
    std::vector<uint8_t> mascaraAlta;

    // Fields that identify a row of the base table, beside its row number:
    // its primary key or a unique index, else the indexed columns, else
    // every column read. Found at the first change, with its condition.
    std::vector<int> clave;
    bool claveBuscada = false;
    QString condicion;

    // Statements owned by the connection's cache, kept while the
    // connection is open: the read of one row, and the update of the
    // fields last changed.
    sqlite3_stmt *stRelee = nullptr;
    sqlite3_stmt *stEdicion = nullptr;
    std::vector<uint8_t> mascaraEdicion;

    // Reads the rows of a select, `rc` being what its first step gave.
    void leeFilas(sqlite3_stmt *st, int primera, int rc);
    // A row not deleted (snapshots delete none).
    bool viva(int fila) const { return borrada.empty() || !borrada[size_t(fila)]; }

    void leeCelda(Celda &c, sqlite3_stmt *st, int col);
    QVariant valor(int fila, int col) const;
    void releeFila(int fila);
    // " WHERE rowid=? AND <key> IS ? …" for the row as it was read, its
    // values bound from parameter `desde` on; the change went to another
    // row or none when it changes nothing. faltaFila raises the error for
    // that case: 3167 when the row is gone, 3197 when its number now holds
    // another row.
    QString condicionFila();
    void enlazaFila(sqlite3_stmt *st, int desde, int fila);
    [[noreturn]] void faltaFila(int fila);
};
