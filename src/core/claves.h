#pragma once

#include <QString>

#include <functional>

class BDatos;

// The users' password gate. The database password is kind "ClaveBD", the
// list-editing password kind "Clave2". Stored passwords (CLAVE, CLAVE2 of
// 0VERSION) are salted PBKDF2-SHA256 hashes ("pbkdf2$…"); a file that still
// holds a plain password opens with it, and its first correct entry stores
// the hash in its place (in the file LeeVersionBD read, RutaClaves).

// True when the command may go on: no stored password, the flag already set,
// or the password entered in the dialog (mode "SOLICITAR"). Sets ClaveDada on
// success. Without an installed dialog it refuses (false).
bool CompruebaClaveUsuario(const QString &ClaveAlmacenada, const QString &TipoClave, bool &ClaveDada);

// The stored form of a new password: a salted hash; "" stays "".
QString CifraClave(const QString &Clave);
// True when Entrada is the password stored as Almacenada (a hash, or a
// plain legacy text compared exactly). An empty Almacenada matches nothing.
bool ClaveCoincide(const QString &Entrada, const QString &Almacenada);
// True when the text is a stored hash.
bool EsClaveCifrada(const QString &Almacenada);

// Stores a new password of a kind in the version record (hashed; "" removes
// it, storing Null) and in ClaveBDAct or ClaveListasAct. Returns false when
// the record could not be written (the process-wide value is then unchanged).
bool GuardaClaveUsuario(BDatos &BD, const QString &TipoClave, const QString &ClaveNueva);
