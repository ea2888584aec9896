#pragma once

#include <QString>

struct sqlite3;

// Databases written before the program's comparison had a name of its own
// declared their texts COLLATE NOCASE, a name SQLite's own tools read by
// another rule (ASCII case only): to them the indexes looked damaged and
// their lookups and writes missed rows. Such a file is brought over once,
// when it is opened for writing: every table, index and view that names
// NOCASE is made again naming JET, with its rows and indexes, inside one
// transaction.
namespace ColacionEsquema {

enum class Resultado {
    SinCambios, // nothing in the schema names NOCASE
    Convertida,
    Fallida,    // nothing was changed; error says why
};

// The schema names NOCASE somewhere.
bool NombraNocase(sqlite3 *db);

// Brings the schema over; the connection must have the JET collation and
// be outside any transaction.
Resultado Convierte(sqlite3 *db, QString &error);

// The statement with every "COLLATE NOCASE" of it (outside quotes and
// comments) as "COLLATE JET".
QString ConJet(const QString &sql);

// Another SQLite tool that registers its own rule under the name JET (or
// NOCASE) writes its rows into the indexes in that rule's order, where the
// program's lookups do not find them. True while every index of a text
// column under the program's rule holds its entries (and each entry's row
// key) in that rule's order: each such index is read through once, in its
// own order, from its pages in the file when no log lies beside it (a few
// indexes at once), through the engine otherwise. The connection must not
// be in a transaction with changes.
bool IndicesEnOrden(sqlite3 *db);
// Rebuilds the indexes under the program's rules; false when the engine
// refused.
bool RehaceIndices(sqlite3 *db);

} // namespace ColacionEsquema
