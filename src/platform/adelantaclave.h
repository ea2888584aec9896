#pragma once

#include <QString>

// Starts, in a thread of its own, the check of clave against the password
// of the file at ruta, so that a later open of that file (or of any file
// with the same salt) with that password does not wait for the key
// derivation. An open meanwhile waits for it instead of deriving the key a
// second time. A wrong password, a file without one or one that cannot be
// read leaves nothing behind: the open checks as it always does.
void AdelantaComprobacionClave(const QString &ruta, const QString &clave);
