#pragma once

struct EstadoBarra;
class frmBarraRegistros;
class HojaRegistros;
class QObject;
class frmHojaAnalisis;
class frmHojaAplicaciones;
class frmHojaMuestreos;
class frmHojaOperaciones;
class frmHojaParcela;
class VentanaHojas;

// Connect a sheet's value fields, pick lists, link buttons and record bar
// to the entry routines (entradadatos_*.h), the key-datum rule and the
// record-bar commands (new, re-date, delete, copy, paste). The operations
// sheet also gets its two views ("Por Fechas", "Por Operacion") with the
// grid panel. Each connection is a child of the sheet and lives as long as
// it; call once, right after the sheet is made. The operations sheet reaches
// the parcel sheet (for the variety mix and the parcel data an operation
// writes) when one is given.
void ConectaHojaParcela(frmHojaParcela &Hoja, VentanaHojas &Ventana);
void ConectaHojaOperaciones(frmHojaOperaciones &Hoja, VentanaHojas &Ventana, frmHojaParcela *Parcela);
void ConectaHojaAplicaciones(frmHojaAplicaciones &Hoja, VentanaHojas &Ventana);
// A sheet's record bar runs new, re-date and delete on the sheet's records
// and, with CopiaPega, copy and paste; the connections live as long as
// Enlace.
void ConectaBarraRegistros(frmBarraRegistros &Barra, QObject *Enlace, HojaRegistros &Hoja, VentanaHojas &Ventana,
                           bool CopiaPega);
// The samplings and analyses sheets: their record bar's new, re-date and
// delete (the sheets connect their own fields).
void ConectaHojaMuestreos(frmHojaMuestreos &Hoja, VentanaHojas &Ventana);
void ConectaHojaAnalisis(frmHojaAnalisis &Hoja, VentanaHojas &Ventana);

// The record bar's state of the working window (start date of the next new
// record, kind of the last copy), shared by the sheets' record bars.
EstadoBarra &EstadoBarraVentana();
