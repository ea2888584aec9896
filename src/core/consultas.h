#pragma once

#include "platform/bdatos.h"

#include <QString>
#include <QVariant>

// Read-only lookups on a parcel database, each answering one question that
// several windows ask. None writes, none keeps a record set open. Values come
// back as the system shows them (numbers with SepDecimal, dates dd/mm/yyyy).
// The version record's single values are read with LeeCampoVersion
// (versionbd.h).

// Date "dd/mm/yyyy" of the parcel's latest "LABORE2" operation over every
// campaign (latest year, then latest day), or "Sin dato". Database errors
// reach the caller.
QString FechaUltimaLabor(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                         const QString &CodParcela);

// Column Campo of the D_PARCELAS row of a parcel key and year (the last one
// when several); "" when none, Null, no such column or on any error.
QString LeeCampoParcelaAnio(BDatos &BD, const QString &CodigoPT, short Anio, const QString &Campo);

// Column Campo of an operation of type Tipo of a parcel-campaign, by DIAJES:
// Posicion 1 the latest, any other the earliest. "" when none, Null or on
// any error.
QString LeeDatoOPC(BDatos &BD, const QString &CodProvincia, const QString &CodTermino,
                   const QString &CodParcela, short Campania, const QString &Tipo, const QString &Campo,
                   int Posicion);
QString LeeDatoOPCPorCodigoPT(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo,
                              const QString &Campo, int Posicion);
// The same from the last row as the engine delivers them (no ordering).
QString LeeDatoOPCCampania(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo,
                           const QString &Campo);

// Sum of a numeric operation datum (read with either decimal mark) of the
// parcel's operations of type Tipo: of one campaign (Campania 1 or more) or,
// with Campania below 1, of the days DiaIni to DiaFin (DIAJES, both
// included). Null and 0 values do not count; Cuenta gets how many did.
// Never raises (a failing row is skipped).
float SumaDatoOPC(BDatos &BD, const QString &Tipo, const QString &Campo, const QString &CodigoPT,
                  short Campania, int DiaIni, int DiaFin, short &Cuenta);

// Campaign of the parcel's latest analysis of type Tipo (by DIAJES); 0 when
// none or on any error.
short UltimaCampaniaAnalisis(BDatos &BD, const QString &Tipo, const QString &CodProvincia,
                             const QString &CodTermino, const QString &CodParcela);

// Data of a farm notebook (D_CUADERNOS, last row of the code): Dato3 and
// Dato7 always; with "/" as the code's third character also Dato4, Dato5,
// Dato6 and Dato9; with "-" Dato4 from DATO5. The five texts are emptied
// first; Dato9 keeps its value unless read. Null values are not written.
// 1 read; 0 on any error (no row included), with the outputs as far as read.
short LeeCuaderno(BDatos &BD, const QString &Codigo, QString &Dato3, QString &Dato4, QString &Dato5,
                  QString &Dato6, QString &Dato7, QVariant &Dato9);

// True when the notebook exists; false when not or on error.
bool ExisteCuaderno(BDatos &BD, const QString &Codigo);
// True when the agenda entity of that type and code exists; false when not
// or on error.
bool ExisteEnteAgenda(BDatos &BD, short TipoEnte, const QString &Codigo);
// Operators of a campaign year (D_OPIs); 0 when none or on error.
short NumeroOPIs(BDatos &BD, short Anio);
// 1 when the parcel-campaign has a treatment order (TRATFA0) of that number;
// 0 when not or on error.
short ExisteNumOrdenTrat(BDatos &BD, const QString &CodigoPT, short Campania, const QString &NumOrden);

// Whether machines can be assigned: 1 usable; -1 a register number
// (IDMAQUINA, letter case ignored) is repeated, after the message naming
// it; 0 no machine, or an error, after its message. Plain message boxes.
short CompruebaMaquinas(BDatos &BD);

// The join condition of a parcel-campaign row with its operations.
QString JoinParcelasOPC();

// The condition that an operation row belongs to a marked real parcel-campaign
// (of campaign Anio, when not 0), as a lookup in the set of those parcels read
// once, for queries that fetch the operation rows in the file's order.
QString OpcDeParcelasMarcadas(short Anio = 0);
