#pragma once

#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <QString>

#include <functional>
#include <source_location>

// The stepwise structure upgrade of a parcel database.
//
// State in the version record 0VERSION: the third character of NUEVOCODIGO
// is the structure letter, ESTADO the last numbered step done. The program's
// level is letter "N" with ESTADO "70062" (NivelActualBD, EstadoActualBD),
// as in the shipped empty crop databases.
//
// Every step that runs is one transaction of the database: its changes and
// the record of the step (the letter of a letter step, the number of a
// numbered step) are written together. A run that stops (the program ends,
// the record cannot be written) leaves the step undone and unrecorded, and
// the next run resumes with that step: no step is applied twice.

inline constexpr const char *NivelActualBD = "N";
inline constexpr const char *EstadoActualBD = "70062";
inline constexpr const char *NuevoCodigoActualBD = "siN";

// Results of ActualizaEstructuraBD.
enum ResultadoActualizacion : short {
    ActualizacionDetenida = -1,      // a step failed; the user was told, the database is not to be used
    ActualizacionSinAviso = 0,
    ActualizacionNovedades = 11,     // the version-news step ran
    ActualizacionAvisoMadurez = 12   // an olive database passed step 70043
};

// Brings BD (open, writable; its crop NoCultivo) to the current structure.
// Ventana is true when the working window's start-up calls it (the intro
// window then shows "Actualizando base de datos..."). Never raises. A step
// that fails stops the run (the steps done stay recorded, so the next run
// resumes): the failure is shown and ActualizacionDetenida returned.
short ActualizaEstructuraBD(BDatos &BD, short NoCultivo, bool Ventana);

// Tells the user that the upgrade of BD stopped (Motivo: where and why) and
// that the steps done are kept for the next open.
void AvisaActualizacionDetenida(BDatos &BD, const QString &Motivo);

// Whether failure e of a write to BD stops the upgrade: a disk that is full
// or fails, or a damaged file.
bool DetieneActualizacion(BDatos &BD, const ErrorBD &e);

// Runs a statement that changes the structure of BD. A table or column that
// is already there is what it wanted, any other refusal is logged and passed
// over; a disk that fails, or a damaged file, raises ErrorBD.
void EjecutaEstructura(BDatos &BD, const QString &Sql,
                       std::source_location Donde = std::source_location::current());

// Mends the yes/no columns of every table of BD that lack the default False
// (databases made before the columns had it): Null becomes False, any other
// non-zero value True (-1), and the column gets the default. The default
// records the mend, so a mended table is not read again. Raises ErrorBD; the
// mend of all tables is one transaction.
void ReparaColumnasSiNo(BDatos &BD);

// True when zRELPARCELAS_SIG3 can be read and has a row.
bool ExisteTablaSIG3(BDatos &BD);
// Creates zRELPARCELAS_SIG3; an existing table is left alone.
void CreaTablaSIG3(BDatos &BD);
// Creates the average-parcel tables B_MEDIAS2 and X_MEDIAS2 that BD lacks.
// Raises ErrorBD; each table is made whole or not at all.
void CreaTablasMedias(BDatos &BD);
// Appends the rows of zRELPARCELAS_SIG2 (every field by position but the
// last; RECINTO cut to its last two characters) to zRELPARCELAS_SIG3.
void CopiaRecintosSIG2(BDatos &BD);
// D_PARCELAS columns DATOn TEXT(50) / D_OPC columns DATOn TEXT(75), n from
// Primera to Ultima; existing columns are left alone.
void AnadeColumnasDParcelas(BDatos &BD, short Primera, short Ultima);
void AnadeColumnasDOpc(BDatos &BD, short Primera, short Ultima);
// The two per-crop D_PARCELAS columns of crops 1, 5, 9, 13, 15 and 16.
void AnadeColumnasCultivo(BDatos &BD, short NoCultivo);
// GRUPOCT of the enclosures and CODPARCELA_old of the record tables := crop.
void MarcaCultivoTablas(BDatos &BD, short NoCultivo);
// Fecha DATETIME and DiaJut LONG of the climate table Datos.
void AnadeColumnasClima(BDatos &BD);

// Shown by the step that refreshes the climate day codes when Ventana is
// true: the intro window installs the display of its label
// "Actualizando base de datos..." and hourglass pointer. Empty: nothing.
void FijaAvisoActualizando(std::function<void()> aviso);

// Tests: called before each change of a step (Cambio from 0) and, with
// Cambio -1, before the step's record is written, with the step's name
// ("D" … "M", "70001" … "70062"). An exception it raises ends the run as an
// interruption would: the step is undone. Empty: nothing.
void FijaControlActualizacion(std::function<void(const QString &Paso, int Cambio)> control);
