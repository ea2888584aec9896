#pragma once

#include <QString>

class BDatos;

// A database file that another computer holds through its lock file (see
// BloqueoBD): the database layer opens it read-only, from a copy of the
// file as that computer last saved it, and says so; when nobody here can
// tell whether that computer still uses it, it asks whether to take it.
// Nothing beside the file is touched then: not its journal, log or lock
// file. A file written from a network folder is held by its lock file from
// the open to the close.

// What the user is told: opened read-only (quien names the user, the
// computer and since when); the question whether to take it from a holder
// that may have ended without letting it go; the lock file that could not
// be made, without which the file opens read-only.
QString TextoBDSoloLecturaOtroEquipo(const QString &ruta, const QString &quien);
QString TextoBDTomarDeOtroEquipo(const QString &ruta, const QString &quien);
QString TextoBDSinBloqueoRed(const QString &ruta, const QString &ldb);

// Of a database open from such a copy: what it was told at the open ("" for
// any other), and whether the open said it already (false when it asked, or
// opened only to read).
QString AvisoOtroEquipo(const BDatos &bd);
bool AvisadoAlAbrir(const BDatos &bd);
