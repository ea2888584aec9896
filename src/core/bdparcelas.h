#pragma once

#include <QString>

// The open parcel database: its path and its version record (LeeVersionBD).
// Texts start empty, numbers at 0 and truth values false unless noted.
namespace Globales {

inline QString RutaBDParcelas;         // full path of the open parcel database
inline QString UltVersBD;              // LASTVERS; "" when unreadable or of another crop
inline QString UltActBD;               // LASTACT
inline float NumUltActBD = 0;          // value of LASTACT, 0 when no number
inline QString DescripcionBD;
inline QString ClaveBDAct;             // stored database password ("" none); a hash or legacy text
inline QString ClaveListasAct;         // stored list-editing password ("" none)
inline QString RutaClaves;             // file the two passwords were read from ("" none)
inline bool ClaveBDDada = false;       // password given since the last load
inline bool ClaveListasDada = false;
inline QString ActClima;
inline QString FechaIniCamp = QStringLiteral("01/01");  // "dd/mm"
inline bool CampDesplazada = false;    // campaign spans two calendar years

} // namespace Globales
