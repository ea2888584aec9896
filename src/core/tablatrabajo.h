#pragma once

#include "platform/bdatos.h"

#include <QString>

// Work tables of reports and builds: temporary tables of the connection, so
// that another user's report on the same file never sees or changes them.
// They hide a table of the file with the same name while they exist, and go
// when they are dropped or the database is closed.

// Makes the connection's work table Nombre with the columns given in the Jet
// dialect ("A TEXT(2), B LONG"), dropping its former one first. Raises ErrorBD.
void CreaTablaTrabajo(BDatos &BD, const QString &Nombre, const QString &Columnas);
// Drops the connection's work table Nombre, when there is one. Never raises.
void BorraTablaTrabajo(BDatos &BD, const QString &Nombre);
