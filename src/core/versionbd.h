#pragma once

#include "platform/bdatos.h"

#include <QString>

// The version record 0VERSION of a parcel database (one row; with more, the
// last row is the record). Every column is read and written as text.

// Loads the record into the process-wide state (UltVersBD, UltActBD,
// NumUltActBD, DescripcionBD, ClaveBDAct, ClaveListasAct with RutaClaves,
// ActClima, FechaIniCamp, CampDesplazada) and sets ClaveBDDada and ClaveListasDada back
// to false. A record that cannot be read, or that belongs to another crop,
// shows a message, may change the settings BDLocate or BDRemind and leaves
// every value empty. A record with LASTVERS "000" gets the value lists of
// BDAux (ReponeListas) once.
void LeeVersionBD(BDatos &BD);

// Writes one column of the record; the empty text stores Null. Never raises
// and shows nothing: a failing write leaves the column unchanged.
void GuardaCampoVersion(BDatos &BD, const QString &Campo, const QString &Valor);

// The text of one column of the record: "" when Null, "-1" when the table,
// the row or the column cannot be read. Never raises.
QString LeeCampoVersion(BDatos &BD, const QString &Campo);

// As GuardaCampoVersion, telling whether the column was written.
bool EscribeCampoVersion(BDatos &BD, const QString &Campo, const QString &Valor);
// The same, raising ErrorBD with the engine's reason when it is not.
void RegistraCampoVersion(BDatos &BD, const QString &Campo, const QString &Valor);
