#pragma once

#include <QString>

class QWidget;

// Creating a parcel database for a crop and telling the user's databases
// from the empty crop database shipped in the program folder.

// Asks whether to create a new parcel database for the crop (0 to 22) or to
// locate one. Yes: proposes "PVL" + the first five letters of the crop key
// + ".MDB" in a save dialog and copies the crop's example database ("PVL" +
// the same five letters + ".ejp" of the program folder) to the chosen path,
// both left writable. Returns the new path; "~BUSCAR" when the user would
// rather locate one; "-1" when the chosen file exists (after a warning; the
// caller asks again); "" when nothing was created (dialog cancelled, example
// missing, which is reported, or a failed copy, which leaves no file).
QString CreaBDCultivo(QWidget *padre, short cultivo);

// False when Ruta is the empty crop database of the open crop in the program
// folder (RaizBDSistema + "4.MDB", letter case ignored), when it has no
// folder, or on any failure; true otherwise.
bool EsBDUsuario(const QString &Ruta);

// Copies a database file whole: a log the engine left beside it is first
// brought into the file, and the copy is written beside its destination and
// renamed into place, so a failure leaves no partial file. The copy is made
// writable. Returns false on failure, with the system's error number of a
// failed write in Error when given (0 when the failure was not one).
bool CopiaArchivoBD(const QString &Origen, const QString &Destino, int *Error = nullptr);
// Copies the bytes of Origen into a new file Destino (which must not exist);
// 0, or the system's error number of the open, read or write that failed
// (EIO when the system gave none). A failed copy may leave part of Destino.
int CopiaBytes(const QString &Origen, const QString &Destino);
