#pragma once

#include <QString>

// What the intro window and the start-up of a window read, and the routine
// that loads the shared values of a window.
// Texts start empty, numbers at 0 and truth values false.
namespace Globales {

// ---- Set by the intro window
inline short PasoGestionIntegrada = 0; // setting "PasoAct7": integrated management configured
inline QString NivelEstructuraBD;      // structure letter expected of a combined database
inline short InicioNormal = 0;         // 1 once the intro window loaded at start
inline QString VersionPrograma;        // program version shown to the user

// ---- LeeAjustesInicio
inline QString RaizBDSistema;          // "PVL" + first five letters of NomCultivo
inline bool AbrirBDRecordada = false;  // setting BDRemind
inline QString CarpetaBD;              // setting BDLocate
inline QString ProvinciaIni, TerminoIni, AnioIni, CodParcelaIni, NomParcelaIni;

} // namespace Globales

void LeeAjustesInicio();

// The start-up of the shared values of a window: IniciaConstantes,
// LeeSeparadorDecimal, AbreBDAuxCultivo and, in launch modes 0 and 1,
// AbreBDAuxComun. When a database cannot be opened it ends the program
// (TerminaPrograma) and returns 0; 1 otherwise.
short CargaEstadoInicio();
