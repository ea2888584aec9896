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
// key) in that rule's order: each such index (a partial one holds the
// rows that meet its condition) is read through once, in its own order,
// from the pages the connection reads, the file's and those the log holds
// for its snapshot (a few indexes at once), or through the engine where
// the pages cannot tell. The connection must not be in a transaction with
// changes.
bool IndicesEnOrden(sqlite3 *db);
// Rebuilds the indexes under the program's rules; false when the engine
// refused.
bool RehaceIndices(sqlite3 *db);

} // namespace ColacionEsquema
