#pragma once

#include "platform/bdatos.h"

#include <QString>

// A crop's parcel database as integrated management reads it. The crop
// databases are the user's files: the yearly build only reads them, so they
// are opened here, and only here, for reading.

// Opens Ruta in BD for reading only; on failure, when msgErr is true, shows
// "Error abriendo base de datos " and the path. 1 opened, 0 not.
short AbreBDCultivoLectura(BDatos &BD, const QString &Ruta, bool msgErr = true);

// Whether the version record allows the build to read the database: 0 for a
// database made by an old version of the program (LASTACT from "1.0" to
// "5.3", the old-version message shown) or an unreadable record (its
// description shown); else 1. Reads only.
short CompruebaVersionBDCultivo(BDatos &BD);

// True when another connection holds the file so that it cannot be read
// now (the engine stays busy).
bool BaseEnUso(const QString &Ruta);

// True when the database's structure is older than the program's: its
// structure letter (third character of NUEVOCODIGO, "0" when that text is
// not 3 characters long) or its last step (ESTADO, when a number) is lower.
bool EstructuraAnterior(BDatos &BD);
// The version and structure of the version record, as the user is told:
// "versión 0.60, estructura siK 70001".
QString TextoEstructura(BDatos &BD);
