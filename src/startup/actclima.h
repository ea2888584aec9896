#pragma once

#include "platform/bdatos.h"

#include <QString>

// Structure of the climate data of a parcel database (ACTCLIMA of 0VERSION:
// below 2.5 not cleaned, "2.5" cleaned, "3.0" copied into the separate
// climate database) and the separate climate database made from
// "PvlClima.ejp".

// Results of CompruebaVersionClima.
enum ResultadoClima : short {
    ClimaLocalizar = 2,   // a separate climate database has to be located or created
    ClimaCorrecto = 3     // nothing to do
};

// Cleans the climate tables of BD up to level 2.5 when needed, then
// recomputes the average-year day codes (mode "Int": BD; "Ext": BDClima).
// Never raises.
short CompruebaVersionClima(BDatos &BD);

// Opens the climate database at Ruta, copying the template "PvlClima.ejp"
// there first when no file exists. 1 open (BDClima, RutaBDClima and the
// setting "BDClimaLocate" set); 0 the template is missing ("Falta fichero: "
// shown) or the file does not open; -1 the file exists and another program
// holds its lock file; -2 the file is no climate database (no climate
// tables, or a parcel database: "El archivo no es una Base de datos
// climáticos:" and the path shown, nothing opened or recorded). A failing
// copy raises std::runtime_error.
short CreaBDClima(const QString &Ruta);

// Appends the climate tables of BD to BDClima, fills their day codes and
// writes ACTCLIMA "3.0". False when BDClima is no climate database or a
// table's rows did not all arrive: nothing recorded, BDClima closed and its
// location forgotten, so the next start asks for it again. Never raises.
bool ActualizaBDClima(BDatos &BD);

// Fills Fecha and DiaJut of the climate rows without a day code (mode
// "Int": BD; "Ext": BDClima; other modes nothing). Never raises: returns
// why the work stopped ("" when it ran through); the rows filled before a
// failure stay filled unless the failure undid them.
QString CalculaDiaJutClima(BDatos &BD);

// Fills Fecha and DiaJut of the rows without a day code of Datos in bd (the
// climate tables themselves), only those of station CodEstac and year Anio
// when CodEstac is not empty. Raises ErrorBD.
void RellenaDiasClima(BDatos &bd, const QString &CodEstac, short Anio);

// The climate data columns of X_CLIMA (BDCmn) in Norden order, joined by
// ", "; "" on any error.
QString ListaCamposClima();

// Appends Estaciones whole and, for Anio above 1111, the EstacionAnio and
// Datos rows of that year (otherwise all) of Origen to Destino. Refused rows
// are dropped; a missing target table raises ErrorBD.
void CopiaTablasClima(BDatos &Origen, BDatos &Destino, short Anio);
