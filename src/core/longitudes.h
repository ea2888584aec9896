#pragma once

#include "platform/bdatos.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The lengths the tables declare for their text columns ("TEXT(n)"), which
// the files' engine held on every write and the program holds where it
// writes the agenda, the machinery register and the farm tables.

// The declared length of each text column of Tabla, by column name in
// upper case; empty for a table without them or one that is not there.
QHash<QString, int> LongitudesTexto(BDatos &BD, const QString &Tabla);

// Each text of Valores (column, value) fits its column of Tabla. False, with
// Error naming the first that does not and its column's length, otherwise.
bool CabenEnColumnas(BDatos &BD, const QString &Tabla, const QList<QPair<QString, QVariant>> &Valores,
                     QString &Error);
