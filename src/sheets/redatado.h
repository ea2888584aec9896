#pragma once

#include "platform/bdatos.h"

#include <QString>

class HojaRegistros;
class VentanaHojas;

// Re-dating a dated record, and finding a record again in a sheet's record
// set by its own key after the sheet was reloaded.

// The key of a dated record: its parcel, type and DIAJES, and for an
// operation (D_OPC) also its DATOCLAVE.
struct ClaveRegistro {
    QString CodigoPT;
    QString Tipo;
    int DiaJes = 0;
    bool ConDatoClave = false;
    QString DatoClave;

    bool Vacia() const { return Tipo.isEmpty(); }
};

// The key of the current row of rs (DATOCLAVE when the set has it).
ClaveRegistro ClaveDeRegistro(const Recordset &rs);

// The position (from 0) of the first row of rs with that key (the last with
// Ultima), -1 when none; rs keeps its position.
int PosicionRegistro(Recordset &rs, const ClaveRegistro &Clave, bool Ultima = false);

// Writes into the row being edited the day codes of day Dia of year Anio in
// campaign Campania: DIAJUL, ANIO, DIAJES, DIAORD, DIAOR2, DIAJUT,
// CAMPAÑA, and on sheet 2, for a type without key datum, DATOCLAVE = the
// day. Errors (a type not in CatalogoOPC) reach the caller.
void EscribeDiasRegistro(Recordset &rs, short Hoja, short Dia, short Anio, short Campania);

// Whether another record of the sheet's table has the key the current row of
// rs would have on day Dia of year Anio: same parcel and type on that DIAJES
// and, for an operation, the same DATOCLAVE (the day for a type without key
// datum). Errors reach the caller.
bool ExisteRegistroEnFecha(BDatos &BD, const Recordset &rs, short Hoja, short Dia, short Anio);

// Change of date (cmdEditFecha Click). Passes the database password gate.
// Sheets 2 to 4: asks the new date in the date dialog, rewrites every day
// code of the open record ("Ficha repetida para esa fecha" when the sheet
// already has that record on the new date, nothing changed), reloads the
// parcel, opens the re-dated record found by its key and leaves the
// database unlocked. Sheet 5: opens the application card on the open
// application and shows what it saved.
void CambiaFechaRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja);
