#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>

class BDatos;

// The data of one farm in one campaign, for the farm panel: its staff with
// professional-user cards, its own machines, its water points, its parcels
// with their advisers, its five protected-zone flags, and the tax number of
// a parcel's holder. A farm is known by its holder's tax number (CifNifEXPL
// of the farm tables) and, except machines, by the campaign AÑOC.
//
// These are the shared farm routines of the farms subsystem, kept here until
// that folder exists (then they move there unchanged).
//
// The list routines give the rows of a list view (FilaVista: its key, its
// text and sub-item n as text n) after emptying the list they are given.
// They stop at the first database error or repeated key, keeping the rows
// added so far. Values reach SQL as quoted literals. The panel's widgets
// are filled by datosexplotacion_ventanas.h.

// One row per ExplUSUARPROF row of the farm and campaign: key "k" + NIF; text
// the name of the agenda entity of type 9 with that tax number (DATO4),
// sub-items 1 the NIF, 2 to 5 its data 16, 17, 19 and 18; "No en agenda"
// with the NIF only when it is not in the agenda. An error opening the
// query reaches the caller.
void LlenaFilasUsuarProf(BDatos &BD, QList<FilaVista> &Lista, const QString &CifNif, short AnioC);

// One row per ExplMAQUINAS row of the farm (every campaign): key "k" +
// IDMAQUINA, text IDMAQUINA; sub-items 1 type, 2 brand and model, 3 purchase
// date, 4 last revision (from the machinery register D_MAQUINAS), 5 to 7
// FECHAALTA, FECHABAJA, OBSERVACIONES. 1 listed, 0 an error stopped it.
short LlenaFilasMaquinasExpl(BDatos &BD, QList<FilaVista> &Lista, const QString &CifNif, short AnioC);

// ExplPtoAGUA rows of the farm and campaign by DESCPUNTO, CODIGOPT: key "k"
// + row number from 1, text DESCPUNTO, sub-items CODIGOPT, DISTANCIA,
// OBSERVACIONES. 1 / 0 as above.
short LlenaFilasPtosAgua(BDatos &BD, QList<FilaVista> &Lista, const QString &CifNif, short AnioC);

// The five zone flags of the farm's ExplZONASProt row of the campaign ("0"
// for a Null column); "" when there is no row or on any error.
QString LeeZonasProt(BDatos &BD, const QString &CifNif, short AnioC);
// Writes the five flags (character i of Zonas into ZONAi), adding the row
// when missing. 1 saved; 0 on any error (nothing written).
short GuardaZonasProt(BDatos &BD, const QString &CifNif, short AnioC, const QString &Zonas);

// The farm's parcels of the campaign (holder column = Titular; for the
// vegetable crop with Ciclo above 0 only the keys of that cycle) by
// CODIGOPT into Parcelas, and their advisers once each into Asesores (see
// the farm panel's columns). A datum the crop lacks leaves its column
// empty. Each parcel row names its picture ("I" +
// the old parcel code, with the species variant for crops 19 and 20). 1
// listed, 0 an error stopped it.
short LlenaFilasParcelasExpl(BDatos &BD, QList<FilaVista> &Parcelas, QList<FilaVista> &Asesores,
                             const QString &Titular, short AnioC, short Ciclo);

// The holder's tax number of a parcel-campaign: its holder tax-number
// datum; else DATO4 of the agenda holder (type 3) named by its holder
// datum; else DATO9 of its farm notebook of the year; "" when none.
// Database errors reach the caller.
QString CifNifTitularParcela(BDatos &BD, const QString &CodigoPT, short AnioC);

// The row of a key, ignoring case; -1 when none.
int FilaDeClave(const QList<FilaVista> &Lista, const QString &clave);
