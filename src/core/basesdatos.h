#pragma once

#include "platform/bdatos.h"

#include <QString>

// The shared auxiliary and climate databases of the process and the
// routines that open and check them.
namespace Globales {

// Empty instances until opened, kept to the end of the process
inline BDatos BDAux;                   // auxiliary crop database
inline BDatos BDCmn;                   // common auxiliary database
inline BDatos BDClima;                 // separate climate database ("Ext" mode)
inline QString VersionBDAux;           // LASTVERSBD of 0_VERSIONES
inline bool EstadoBDActualizada = false;
inline QString RutaBDClima;            // path of the open climate database; "" none
inline QString ModoBDClima = QStringLiteral("Int");  // "Int" or "Ext"

// Default of the auxiliary-database password (setting "ClaveBDAux" of
// section "Configuracion"); it must equal the password of the installed files.

} // namespace Globales

// Open BDAux / BDCmn with the auxiliary-database password. 1 opened; 0 not,
// after the engine's message and the routine's own.
short AbreBDAuxCultivo();
short AbreBDAuxComun();
// Paths of the two auxiliary files in the program folder.
QString RutaBDAuxCultivo();
QString RutaBDAuxComun();
// 1 when LASTVERSBD of BDAux is readable and not empty (sets VersionBDAux);
// else shows AvisoErrorVersionAux and returns 0.
short CompruebaVersionAux();
// VALOR of a code in 0_VERSIONES of BDAux; "" on any error.
QString LeeValorVersiones(const QString &codigo);
void AvisoErrorVersionAux();
// Setting BDActualizada of the crop section; false on any error.
bool LeeBDActualizada();
void GuardaBDActualizada(bool valor);

// The auxiliary-database password: the setting "ClaveBDAux" (see clavesajustes.h).
QString ClaveBDAuxiliar();
