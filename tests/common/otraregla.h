#pragma once

// Another SQLite tool on a database of the program: it has no JET
// collation of its own and compares texts under that name by their bytes,
// as DB Browser for SQLite compares by a rule of its own on "Proceed". The
// rows it writes sit in the indexes out of the program's order.

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

inline int ComparaPorBytes(void *, int na, const void *a, int nb, const void *b)
{
    const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
    return c ? c : na - nb;
}

// The tool's connection to ruta; null when it cannot open it.
inline sqlite3 *AbreConOtraRegla(const QString &ruta)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(ruta).constData(), &db) != SQLITE_OK
        || sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, ComparaPorBytes) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}
