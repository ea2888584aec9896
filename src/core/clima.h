#pragma once

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

class ControlLista;

// Climate data: the separate climate database and the station, year and
// province lists. The climate tables (ESTACIONES, ESTACIONANIO, DATOS) are,
// in climate mode "Int", those of the database the caller passes and, in
// mode "Ext", those of Globales::BDClima (Globales::ModoBDClima).
//
// Errors opening a query or running a deletion (no climate table, no climate
// database open in mode "Ext") raise ErrorBD to the caller, but for the
// cases stated below.
namespace Globales {
// Station codes of the station list last filled, from index 0.
inline QStringList CodigosEstacion;
} // namespace Globales

// The database holding the climate tables of the mode for a caller's
// parcel database.
BDatos &BDTablasClima(BDatos &BD);

// Opens the separate climate database into BDClima: Ruta, or when it is
// empty setting "BDClimaLocate" of section "Climaticos". 1 opened (RutaBDClima
// set, and a Ruta given is stored as the setting); 0 not: with no path at
// all silently, otherwise, when Avisar, after "No se ha podido abrir la Base
// de datos climáticos" (exclamation). BDClima and RutaBDClima keep what they
// held on failure. Never raises.
short AbreBDClima(const QString &Ruta, bool Avisar);

// The entry of the province lists that stands for the provinces that are not
// known (a station whose file gave none, or a code without a name): its code
// (the number 0 as item data) and its text.
extern const QString ProvinciaClimaDesconocida;
extern const QString TextoProvinciaClimaDesconocida;

// Fills the list with the station names in name order, only those of the
// province when CodProvincia is neither empty nor "SELECC" (with
// ProvinciaClimaDesconocida, those whose province has no name); with
// "SELECC" the entry "(Sin dato - Borrar dato)" comes first. CodigosEstacion gets the
// codes of the station entries in order. Returns the number of stations.
short LlenaEstaciones(BDatos &BD, ControlLista &Lista, const QString &CodProvincia);

// Fills the combo with the years of the station in order: "MEDIA" for 1111,
// otherwise the campaign label (Etiquetas) or the year; item data the year.
// Returns the number of years; an error while filling shows its description
// (exclamation) and gives 0.
short LlenaAniosEstacion(BDatos &BD, ControlLista &Lista, const QString &CodEstacion, bool Etiquetas);

// Fills the list with the names (B_PROVINCIAS of BDCmn) of the provinces that
// have stations, in code order, item data the code's number; codes without a
// name are one entry, TextoProvinciaClimaDesconocida, last.
void LlenaProvinciasClima(BDatos &BD, ControlLista &Lista, bool NoUsado = false);

// Adds a station (Tabla "ESTACIONES": code, province, name) or a station-year
// ("ESTACIONANIO": code, year). 1 added; 0 when the row is refused (a
// repeated key among the causes) or Tabla is another name. Never raises.
short AnadeEstacionOAnio(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                         const QString &CodEstacion, const QString &NomEstacion, short Anio);
// The same, raising ErrorBD when the row is refused (3022 for a repeated
// key, 3078 for another table name), so that the caller can tell why.
void EscribeEstacionOAnio(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                          const QString &CodEstacion, const QString &NomEstacion, short Anio);
// Adds the row unless one of its key is there (false then, the row as it
// was); any other refusal raises ErrorBD, so that an import stops and says why.
bool AseguraEstacionOAnio(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                          const QString &CodEstacion, const QString &NomEstacion, short Anio);

// Deletes the rows of a station and year from Tabla ("DATOS" or
// "ESTACIONANIO"), all or nothing. Another table name raises ErrorBD 3078.
void BorraDatosEstacionAnio(BDatos &BD, const QString &Tabla, const QString &CodEstacion, short Anio);
