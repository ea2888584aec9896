#pragma once

#include "platform/bdatos.h"

#include <QString>

// Row copy of a table between two databases, field by field by name, and
// the refresh of a parcel database's value lists.

// Adds to table Tabla of Destino the rows of the table of the same name in
// Origen: all rows (Campo ""), the farm notebooks of the marked parcels
// (Campo "CUADERNOS"), or the rows whose column Campo equals ValorTexto (as
// text) or, when it is empty, ValorNum. Empty texts are written as Null;
// fields the destination lacks or refuses keep its default; refused rows
// are dropped. Runs in one transaction of Destino. Shows nothing. An
// unreadable or empty source copies nothing; a destination table that cannot
// be opened raises ErrorBD to the caller.
void CopiaTabla(BDatos &Origen, BDatos &Destino, const QString &Tabla, const QString &Campo,
                const QString &ValorTexto, short ValorNum);

// Appends every row of TablaOrigen of Origen to TablaDestino of Destino,
// column by column by name, values unchanged. A missing table or an empty
// source copies nothing; refused rows are dropped. Runs in one transaction
// of Destino. Shows nothing, never raises (a failure is logged).
void CopiaTablaCompleta(BDatos &Origen, BDatos &Destino, const QString &TablaOrigen,
                        const QString &TablaDestino);

// Adds the missing rows of the value lists (LMR, Z_DATOS_OPC, Z_DATOS_PAR,
// and by crop Z_VARIEDADES, Z_AGENTESBIO2) from Origen and refreshes the
// product tables from BDCmn. A source row already present in the destination
// (equal in every shared column) is not added again. A list table missing in
// either database raises ErrorBD: the earlier steps stay done.
void ReponeListas(BDatos &Origen, BDatos &Destino);
