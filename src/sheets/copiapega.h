#pragma once

#include "redatado.h"

#include "platform/bdatos.h"

#include <QString>

class HojaRegistros;
class VentanaHojas;
struct EstadoBarra;
struct ParcelaSeleccionada;

// Copy and paste of records through the work table D_BTemp, a temporary
// table of the connection to the parcel database: another user's copy is
// never pasted, and the copy goes with the connection.

// Puts into D_BTemp the operation on the current row of Registro (a D_OPC
// row): that record alone. 1 copied; 0 after the engine's description.
short CopiaOperacion(BDatos &BD, const Recordset &Registro);

// Puts into D_BTemp the application whose rows Aplicacion holds (its first
// row a row of the treatment): the treatment's header and product lines
// with no order number, and its fertilisers. 1 copied; 0 after the engine's
// description.
short CopiaAplicacion(BDatos &BD, const QString &CodProv, const QString &CodTerm, const QString &CodParc,
                      Recordset &Aplicacion);

// Number of rows the work table holds; 0 when this connection has none.
int FilasCopiadas(BDatos &BD);

// The outcome of pasting an operation.
enum class ResultadoPegado {
    Pegado,      // the record was added
    Repetido,    // an equal operation is on that day: "Operación repetida para esa fecha"
    Error,       // the engine refused the record (message shown)
    SinCopia,    // the work table is missing or empty
};

// Pastes the copied operation into the parcel on day Dia of year Anio:
// rewrites the work table for the parcel, campaign and date with all its day
// codes, tests for an equal operation (same type and key on that day) and
// adds the record. Everything in one transaction: a refused or failed paste
// changes nothing, the work table and the parcel data included. Clave gets
// the key of the record added. Rows keeps the rewritten work table
// (RecPegaOPC). The messages are the caller's, except the engine's.
ResultadoPegado PegaOperacion(BDatos &BD, const ParcelaSeleccionada &Parcela, short Dia, short Anio,
                              Recordset &Filas, ClaveRegistro &Clave);

// Copy (cmdOpcCopia Click) on sheet 2 or 5: passes the database password
// gate; "No hay ninguna ficha para copiar" with an empty list; on success
// records the kind of copy in Estado.DiaJutCopiado and says "Ficha copiada.
// Ahora puede pegarla sobre esta u otra parcela," / "modificando los datos
// necesarios...".
void CopiaRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado);

// Paste (cmdOpcPega Click). Sheet 2: needs an operation copied in this
// window ("Copiar primero una Operación"), asks the date, pastes it into the
// current parcel, reloads the sheet (the whole parcel after a sowing, whose
// variety went into the parcel data) and opens the pasted record (the lock
// as it was). Sheet 5: needs an application copied ("Copiar primero una
// Aplicación") and opens the application card on the copied rows, keyed to
// the current parcel.
void PegaRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado);

// The copy of the open record to many parcels (cmdMultOpc on sheet 2,
// cmdMultAplic on sheet 5): passes the database password gate, needs a
// record chosen ("No hay ninguna Operación seleccionada", "No hay ninguna
// Aplicación seleccionada") and opens the copy window on it. Sheet 2 saves
// and locks an unlocked sheet first and unlocks it again afterwards.
void CopiaAParcelas(VentanaHojas &Ventana, HojaRegistros &Hoja);
