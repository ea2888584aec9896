#pragma once

#include "platform/bdatos.h"

#include <QString>

// Work on a parcel database besides the working window's own: its lock
// file, its crop and version, and whole-table copies.

// 0 when no lock file is left beside the database (none, or a stale one
// that was deleted); 1 when another program holds it (the file is in use)
// or it cannot be deleted, or the path is shorter than four characters.
short BorraFicheroLdb(const QString &RutaBD);

// 1 when sCULTIVO of the last 0VERSION row equals NoCultivo; 0 for another
// crop (after "La Base de Datos seleccionada pertenece a otro cultivo o está
// dañada") or an unreadable record (silently).
short CompruebaCultivoBD(BDatos &BD, short NoCultivo);

// 1 accepted (upgraded when LASTACT lies from "0.60" to "0.99", day codes
// repaired, incomplete treatment rows removed); 0 refused (an old version
// from "1.0" to "5.3": the old-version message, nothing changed) or failed
// (the error's description shown). Never raises.
short CompruebaVersionBDext(BDatos &BD, short NoCultivo);

// Repairs DIAJUT, DIAOR2 and DIAORD of the dated rows (D_MUESTREOS, D_OPC,
// D_ANALISIS) where any of them is 0 or Null. Shows nothing, never raises.
void RepararFechasBDext(BDatos &BD);
