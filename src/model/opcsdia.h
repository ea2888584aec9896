#pragma once

#include "platform/bdatos.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Copy, paste and delete of a day's operation or treatment through the
// work table D_BTemp, a temporary table of the connection that holds one
// copy at a time.

// Rebuilds D_BTemp (in one transaction: whole or left as it was) from the parcel's D_OPC rows of the year and day: with
// Orden empty, the rows of type Tipo; otherwise the treatment whose type
// matches Tipo (LIKE, "TRAT*") and whose DATO1 is Orden, with DATO1 cleared,
// plus its fertiliser rows (DATO12 = Orden, DATO1 kept). 1 copied; on a
// failure shows the engine's description and returns 0.
short CopiaOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                   const QString &CodParc, const QString &Tipo, short DiaJul, const QString &Orden);

// Rewrites every row of D_BTemp for the target parcel and campaign (and the
// day and year, when both are above 0), puts the target parcel's surface into
// each row's surface column and, for a copied sowing with a variety, the
// variety into the target's D_PARCELAS row; then opens D_BTemp read-only
// into rs on its first row. All in one transaction: on any error, or when
// this connection has copied nothing, nothing changes and rs is left as it
// was; nothing is reported.
void PegaOPCsDia(BDatos &BD, Recordset &rs, const QString &CodigoPT, const QString &CodProv,
                 const QString &CodTerm, const QString &CodParc, short DiaJul, short Anio, short Campania);

// Writes Valor (Null when empty) into the surface column of the operation
// type in the row being edited: CampoSuperficieSiembra for "SIEMBRA",
// CampoSuperficieLaboreo for "LABOREO", "DATO13" for "FERTILI"; other types
// get nothing. Errors reach the caller.
void AsignaDatoFijoOPC(Recordset &rs, const QString &Tipo, const QString &Valor);

// A sowing ("SIEMBRA") whose variety column (CampoVariedadSiembra) holds a
// value passes it on to the variety column of the D_PARCELAS row of
// CodigoPT and Campania, and for crop 3 its DATO2 to DATO23. Other rows
// change nothing. Errors reach the caller.
void PasaVariedadSiembra(BDatos &BD, const Recordset &Fila, const QString &CodigoPT, short Campania);

// Deletes the treatment with order number Orden of the parcel's year and day:
// its "TRAT*" rows and its fertiliser rows (DATO12 = Orden), both or
// neither. Errors reach the caller.
void BorraOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio, const QString &CodParc,
                  short DiaJul, const QString &Orden);

// A fingerprint of the rows BorraOPCsDia would delete (HuellaFilas): a save
// compares it with the one taken when the treatment was read.
QByteArray HuellaOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                         const QString &CodParc, short DiaJul, const QString &Orden);
