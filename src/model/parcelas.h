#pragma once

#include "platform/bdatos.h"

#include <QString>

// Parcel-campaigns as wholes: new code or municipality, copy under a new
// code, deletion, copy of the enclosures to another campaign, and the
// selection marks MARCA and MARCA2 of D_PARCELAS.
//
// The record tables are D_PARCELAS (by ANIO) and D_OPC, D_MUESTREOS,
// D_ANALISIS (by CAMPAÑA), walked in that order; a parcel's rows are those
// of its CODPROVINCIA, CODTERMINO and CODPARCELA.

// Gives the parcel the code NuevoCodParc (and the municipality NuevoCodTerm
// when that is not blank) in the four record tables, for campaign Anio or,
// with 0, every campaign; D_PARCELAS also gets NuevoTermCatas; the parcel's
// enclosure rows get the new key. All statements go in one transaction:
// returns 1 when all ran; on a failure shows "Error cambiando código: " and
// the engine's description, changes nothing and returns 0.
short RecodificaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                        const QString &CodParc, const QString &NuevoTermCatas, const QString &NuevoCodParc,
                        const QString &NuevoCodTerm);

// Copies the parcel-campaign's rows of the four record tables under the
// code NuevoCodParc (same province and municipality; D_PARCELAS also gets
// NuevoTermCatas); marks, crop number and day columns are copied as they
// are; enclosures are not copied. All or nothing: a failure raises ErrorBD
// and leaves every table as it was.
void DuplicaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc, const QString &NuevoCodParc, const QString &NuevoTermCatas);

// -1 when D_PARCELAS has a row of the parcel (in Anio, or any year with 0),
// 0 otherwise and on any error.
short ExisteParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc);

// Deletes the parcel-campaign of year Anio from the four record tables and
// its enclosure rows. All or nothing: a failure raises ErrorBD and leaves
// every table as it was. A year without rows changes nothing.
void EliminaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                    const QString &CodParc);

// Replaces the enclosures of campaign AnioDestino of the parcel with copies
// of those of AnioOrigen (clRecintos::GuardaRecintos; errors reach the
// caller, nothing changed).
void CopiaRecintosParcela(BDatos &BD, const QString &CodigoPT, short AnioOrigen, short AnioDestino);

// Sets (Marca not 0) or clears MARCA of the parcel's rows (of Anio, every
// year with 0). Errors reach the caller.
void MarcaParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                  const QString &CodParc, qint8 Marca);

// Sets or clears MARCA of the rows that meet a criterion: municipality code
// not empty; the province (unless "-1" or empty), municipality, year (unless
// 0) and parcel code (unless empty); and, when Valor is neither "-11" nor
// empty, Columna equal to Valor ("Igual", "YIgual") or, with "NOIgual",
// different from it, Null or empty. Columna must be a D_PARCELAS column
// (else ErrorBD 3265). Errors reach the caller.
void MarcaParcelasCriterio(BDatos &BD, const QString &Criterio, const QString &CodProv, const QString &CodTerm,
                           short Anio, const QString &Columna, const QString &Valor, const QString &CodParc,
                           qint8 Marca);

// Clears MARCA2 everywhere, then with Ciclo above 0 sets it to the cycle on
// the rows whose full land-register key ends in that digit.
void MarcaCicloHorticola(BDatos &BD, short Ciclo);

// 1 when some parcel key carries the cycle, 0 otherwise and on any error.
short ExisteCicloHorticola(BDatos &BD, short Ciclo);

// Clears every parcel-campaign's mark (a Null one becomes False), writing
// only the rows whose mark changes.
void DesmarcaParcelas(BDatos &BD);

// Marks exactly the parcel-campaigns with a sampling of their own campaign
// (of the cycle, when Ciclo is above 0).
void MarcaParcelasConMuestreos(BDatos &BD, short Ciclo);
