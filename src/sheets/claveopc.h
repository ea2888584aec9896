#pragma once

#include "platform/bdatos.h"

#include <QString>

// The key-datum rule of operations: the record's key (D_OPC.DATOCLAVE) is
// the text of its type's key datum, "---" when that is empty, and no other
// operation of the parcel, calendar year, type and day may have the same key.
//
// The rule runs when the key datum is accepted (Enter, leaving the field, a
// pick or the Delete key), not on every key typed: a key that only begins
// like another record's key is not refused half-way through.

enum class ResultadoClave {
    SinCambio,  // the key stays as stored (same text, nothing to do, or an error)
    Aceptada,   // the new key was written: the caller saves the record
    Rechazada,  // another record has that key: "MAINMSG06" shown, "---" written;
                // the caller empties the field (and the product data)
};

// Applies the rule to the open operation, the current row of Registro (an
// updatable set of D_OPC rows), for the key datum's text Texto (blanks
// around it do not count). Writes only DATOCLAVE. An error while it checks
// leaves the key as stored (SinCambio); a refused write of the key is
// cancelled and raises ErrorBD, so that the caller neither keeps the datum
// nor reports the record saved.
ResultadoClave AplicaClaveOPC(BDatos &BD, Recordset &Registro, const QString &Texto);
