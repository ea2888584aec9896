#pragma once

#include "platform/bdatos.h"

#include <QString>

class VentanaHojas;

// The commands of the record bar of sheets 2 to 5 that change dated records:
// new record and delete (here), change of date (redatado.h), copy and paste
// (copiapega.h). Each gets the sheet it serves through HojaRegistros and the
// working window through VentanaHojas; the date dialogs and the application
// card are reached through the window registry (core/registroventanas.h).

// What the record-bar commands need of a sheet of dated records.
class HojaRegistros
{
public:
    virtual ~HojaRegistros() = default;

    // The sheet number: 2 operations, 3 samplings, 4 analyses, 5 applications.
    virtual short Hoja() const = 0;
    // The type code of the open record (TipoHoja); for sheet 3 the sampling
    // type shown.
    virtual QString TipoHoja() const = 0;
    // Sheets 2 to 4: the record set listed in the date combo (RecFichas),
    // its current row the open record; nullptr when there is none.
    virtual Recordset *Registros() = 0;
    // The date combo (cmbFechas): entries, selected entry (-1 none), texts,
    // and the selection of an entry, which opens its record (also when it
    // was the entry selected: the record is read again).
    virtual int NumEntradas() const = 0;
    virtual int EntradaSeleccionada() const = 0;
    virtual QString TextoEntrada(int entrada) const = 0;
    virtual void SeleccionaEntrada(int entrada) = 0;
    // Saves the open record (sheet 2 GuardaOperacion, 3 GuardaMuestreo,
    // 4 GuardaAnalisis when an entry is selected); false when it failed, the
    // user told.
    virtual bool GuardaRegistro() { return true; }
    // Reloads the sheet alone for the current parcel-campaign
    // (CargaFichaActual of its number).
    virtual void Recarga() {}

    // Sheet 2: the tab shown (PestanaDatos, 4 operations, 6 others).
    virtual int Pestana() const { return 4; }
    // Sheet 3: the caption of the sampling type label (lblTipoMuestreo), and
    // the choice of the option of a sampling type, which shows its records.
    virtual QString DescripcionTipo() const { return QString(); }
    virtual void MuestraTipo(const QString & /*tipo*/) {}

    // Sheet 5: the rows of the open application (RecAplicacion), nullptr
    // none; replacing them; refilling the list (ListaFechasOPC of sheet 5);
    // selecting the entry of the application held (SeleccionaFichaAplic);
    // the order number shown (field 1, trimmed); the product line to open
    // the card on (ClaveProdAplic).
    virtual Recordset *Aplicacion() { return nullptr; }
    virtual void FijaAplicacion(Recordset && /*filas*/) {}
    virtual void ListaAplicaciones() {}
    virtual void SeleccionaFichaAplic() {}
    virtual QString OrdenAplicacion() const { return QString(); }
    virtual QString ClaveProdAplic() const { return QString(); }
};

// State the record bar keeps while the working window is open.
struct EstadoBarra {
    // Start date (dd/mm/yyyy) offered for the next new record.
    QString FechaNuevaFicha;
    // Kind of the last copy: 0 none, the DIAJUT of the copied operation, -1
    // an application.
    int DiaJutCopiado = 0;
    // The work-table rows of the last pastes.
    Recordset RecPegaOPC;
    Recordset RecPegaAplic;
};

// The start date of a new record: FechaNuevaFicha when its year is the
// campaign or the next one; with another year its day and month in the
// campaign; the campaign's first day when it holds no year.
QString FechaInicioNueva(const QString &FechaNuevaFicha, short Campania);

// The description the new-record dialog shows for an operation: "Operación"
// on tab 4, "Ficha" on tab 6, "" otherwise.
QString DescripcionNuevaOperacion(int Pestana);

// New record (cmdNuevoMuest Click). Sheets 2 to 4: saves the open record,
// asks date and type in the new-record dialog, which creates the record,
// reloads the parcel, opens the new record and unlocks for editing. Sheet 5:
// asks the date, makes a provisional "TRATFA0" header of order "NUEVA",
// hands it to the application card (and deletes it from the table) and
// shows what the card saved. Does nothing while the dialog it needs is not
// available.
void NuevoRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja, EstadoBarra &Estado);

// Delete (cmdDelMuestr Click): only while the database is unlocked; after
// "¿Eliminar ficha Seleccionada?" deletes the open record (sheets 2 to 4) or
// application (sheet 5: header, product lines and fertilisers), reloads and
// opens the record that followed it, or the new last one.
void BorraRegistro(VentanaHojas &Ventana, HojaRegistros &Hoja);

// True when the sheet's date combo lists nothing to work on: no entry, or
// only the " SIN…" placeholder of a parcel without samplings.
bool SinRegistros(const HojaRegistros &Hoja);
