#pragma once

#include "platform/bdatos.h"

#include <QString>

// Sums of sampling data over a campaign and the day of the last treatment
// against a pest.

// Sum of datum NoDato over the parcel-campaign's samplings of the type with
// DIAJES strictly between the bounds (a bound of 0 or less is not applied);
// 0 when there is none, all are Null, or on any error.
float SumaDatoMuestreos(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo, short NoDato,
                        int DiaJesHasta, int DiaJesDesde);

// Writes into datum DatoDestino of every row of rs, in its order, the running
// sum of datum DatoOrigen (a Null adds nothing) and returns the running sum
// at the row of day DiaJes (the last such row), -1 when no row has that day.
// The record set goes back to the row it was on. On a database error shows
// its description and returns what it had reached; the rows rewritten stay.
float AcumulaDatoMuestreos(Recordset &rs, short DatoOrigen, short DatoDestino, int DiaJes);

// DIAJES of the latest D_OPC row of the parcel-campaign of the type whose
// DATO9 or DATO10 is Texto; 0 when none or on any error.
int LeeDiaTratamProducto(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo,
                         const QString &Texto);
