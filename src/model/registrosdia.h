#pragma once

#include "platform/bdatos.h"

#include <QString>


// Dated records (D_OPC, D_MUESTREOS, D_ANALISIS rows of a parcel, campaign
// and day): creation, counting, opening, incidences around a day and the
// second sowing.
//
// Hoja is the record kind of TablasHoja: 2 D_OPC, 3 D_MUESTREOS,
// 4 D_ANALISIS. Anio is the calendar year of the day, DiaJul its day of the
// year, Campania the campaign (ANIO of the parcel-campaign).

// Adds a row of type Tipo for the day with every day code and the
// crop-specific starting values: for D_OPC the "NUEVA" order of a new
// "TRATFA0", DATOCLAVE ("---" for a type with key datum, else the day),
// the parcel's irrigation, surface and variety values (from RecDParc);
// for D_MUESTREOS with EscribeValores the ValoresMuestreo that are 0 or
// more; for D_ANALISIS DATOB1 = the date and time now; and the extra column
// when both it and its value are given.
// Returns 1 written, 0 when DiaJul is 0 or the write was refused. A kind
// outside 1 to 4 raises std::out_of_range; a failure while filling the row
// (a type missing from CatalogoOPC, a missing column, no RecDParc) raises
// and writes nothing.
short CreaRegistroDia(BDatos &BD, short Hoja, const QString &CodProv, const QString &CodTerm, short Anio,
                      short Campania, const QString &CodParc, const QString &Tipo, short DiaJul,
                      bool EscribeValores, const QString &CampoExtra, const QString &ValorExtra);

// Number of the parcel-campaign's samplings of the type (on the day, any day
// with 0). Errors reach the caller.
short CuentaMuestreosDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                         const QString &CodParc, const QString &Tipo, short DiaJul);

// Number of the parcel's D_OPC rows of the year (any year with 0 or less)
// of the type on the day, with that DATOCLAVE when ValorClave is not empty.
// Errors reach the caller.
short CuentaOPCsDia(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc, const QString &Tipo, short DiaJul, const QString &ValorClave);

// Opens read-only into rs the rows of one treatment: the parcel's D_OPC rows
// of the year and day whose type matches Patron (LIKE, "TRAT*") and whose
// DATO1 is Orden, ordered by TIPOMUESTREO, DATO9, DATO4, positioned on the
// last. Returns the number of rows; 0 when none or on any error (rs then
// holds the record set when it could be opened).
short AbreOPCsDia(BDatos &BD, Recordset &rs, const QString &CodProv, const QString &CodTerm, short Anio,
                  const QString &CodParc, const QString &Patron, short DiaJul, const QString &Orden);

// The incidences ("INCID01") of the parcel-campaign from three days before
// to four days after the day code DiaJes (DIAJES > DiaJes - 4 and
// <= DiaJes + 4), by day: "Incidencias: " + "dd/mm/yy: text  ¦  " for each;
// "" when there is none or on any error.
QString TextoIncidencias(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Campania,
                         const QString &CodParc, int DiaJes);
// Adds a "SIEMBR2" row on the day of the sowing the record set is on,
// copying its codes and day codes; DATO2 takes the source's column Campo
// when that is not empty. "1" written, "0" on any failure (nothing written).
QString CreaSiembra2DeOPC(BDatos &BD, const Recordset &Origen, const QString &Campo);
