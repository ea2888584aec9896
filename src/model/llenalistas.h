#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>

// Fillers of the operation-type, incidence, analysis-type, decision and
// data-field lists, of the values a datum already holds, and of the
// treatments of a day. Conventions as in llenalugares.h.

// "(Sin dato - Borrar dato)", then the treatments recorded on a day of the
// parcel: product lines (CodLista 410, DATO1 + " - " + DATO4) or headers
// (411, DATO1), each cut to 50 characters; an empty text is skipped.
// 1 filled; 0 when none or on error (the entries added so far stay).
short LlenaListaTratamDia(BDatos &BD, ControlLista &Lista, short CodLista, const QString &CodProvincia,
                          const QString &CodTermino, short Anio, const QString &CodParcela, short Dia);

// The operation types of CatalogoOPC (Desc1DNrd, item datum the position),
// leaving out the treatments ("TRAT…"), the "X" types and "INCID01" unless
// asked. Selects the first entry. Raises when no catalogue is loaded.
void LlenaComboTiposOPC(ControlLista &Lista, bool ConTratamientos, bool ConTiposX, bool ConIncidencias);

// Only the "X" types and "INCID01", as LlenaComboTiposOPC.
void LlenaComboIncidencias(ControlLista &Lista);

// The descriptions of the analysis types of CatalogoAnalisis, without item
// data. Selects the first entry.
void LlenaComboTiposAnalisis(ControlLista &Lista);

// The decisions of B_DECISIONES of BD in order. The number of decisions; 0
// after "Error al leer Tabla Decisiones" (warning) when reading fails. An
// error opening the table reaches the caller.
short LlenaComboDecisiones(BDatos &BD, ControlLista &Lista);

// The data of a description table marked by the flag column: "X_PARCELAS"
// (the crop's parcel data, item datum the datum number), "X_APLIC_LA" or
// "X_OPCcmn" (the data of operation type TipoOPC, item datum CODDATO), or a
// table of BDAux. Captions holding "PLAGA" read "PLAGAS" and those holding
// "APLICACIÓN 1" read "OBJETO APLICACIÓN". 1 filled; 0 when no datum
// qualifies. Errors reach the caller.
short LlenaComboCamposDatos(ControlLista &Lista, bool SeleccionaPrimero, const QString &Tabla,
                            const QString &CampoMarca, const QString &TipoOPC);

// The distinct values a D_PARCELAS column holds (not empty, not Null), for
// the province (unless empty or "-1"), municipality and year (above 0)
// given. Errors end the filling quietly.
void LlenaComboValoresDatoParc(BDatos &BD, ControlLista &Lista, const QString &Columna,
                               const QString &CodProvincia, const QString &CodTermino, short Anio);

// The distinct values a D_OPC column holds in the operations of a type.
// Modo "Marcadas" and "ResOPC" put "TODO" first; "Marcadas" and "Marcadas2"
// take the marked parcels, any other mode the province and then the
// municipality (ModoTermino 1) or a parcel column's value (ModoTermino 2).
// DiaIni above 0 keeps DIAJES from DiaIni to DiaFin. Errors reach the
// caller.
void LlenaComboValoresDatoOPC(BDatos &BD, const QString &Modo, ControlLista &Lista, const QString &TipoOPC,
                              const QString &Columna, const QString &CodProvincia, const QString &CodTermino,
                              short Anio, short ModoTermino, const QString &ColumnaParcela,
                              const QString &ValorParcela, int DiaIni, int DiaFin);

// One column of the X_OPCcmn row of an operation datum (CampoClave equal to
// ValorClave); "" when none, Null or on any error.
QString LeeCampoXOPC(const QString &TipoOPC, const QString &CampoClave, short ValorClave,
                     const QString &CampoResultado);
