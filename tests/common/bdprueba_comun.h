#pragma once

// Databases of the tests: statements whose refusal fails the test, the rows
// of a query as text, and files copied writable.

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

// Runs every statement on bd; each refused one is a test failure. False when
// one was refused.
bool EjecutaSentencias(BDatos &bd, const QStringList &sentencias);

// A new empty database at ruta (replacing a file there), open in bd, with the
// statements run on it. False, with a test failure for a refused statement,
// when it cannot be made.
bool CreaBD(BDatos &bd, const QString &ruta, const QStringList &sentencias);
// The same, closed again.
bool CreaBD(const QString &ruta, const QStringList &sentencias);

// The rows of a query as texts "a|b|c" in the query's order, Null as nulo. A
// refused query is a test failure and no rows.
QStringList FilasTexto(BDatos &bd, const QString &sql, const QString &nulo = QStringLiteral("~"));

void CierraSiAbierta(BDatos &bd);

// Copies origen to destino (replacing it) and makes the copy writable; false
// when it cannot be copied.
bool CopiaEscribible(const QString &origen, const QString &destino);
// Closes bd, puts a copy of copia at ruta and opens bd on it again: the state
// before a write, afresh for each run. False when it cannot.
bool ReabreCopia(BDatos &bd, const QString &copia, const QString &ruta);
