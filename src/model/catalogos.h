#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>

#include <array>
#include <vector>


// The sampling and analysis types of the open crop (B_MUESTREOS and
// B_ANALISIS of the auxiliary crop database) and the warning thresholds of
// the data of a sampling type (X_ELABORADOS).
namespace Globales {

// Rows 0 to n, row 0 empty; row i is the i-th sampling type by NORDEN:
// [0] TIPOMUESTREO, [1] DESCMUESTREO, [2] NUMDATOS as text, [3] COLORBOTON
// as text ("0" when Null).
inline std::vector<std::array<QString, 4>> CatalogoMuestreos;
// The largest NUMDATOS of the crop's sampling types.
inline short MaxDatosMuestreo = 0;
// Indexed 1 to MaxDatosMuestreo (element 0 unused): the values of a sampling
// about to be written by CreaRegistroDia; below 0 means no value.
inline std::vector<float> ValoresMuestreo;
// Rows 0 to n, row 0 empty: [0] TIPOMUESTREO, [1] DESCANALISIS.
inline std::vector<std::array<QString, 2>> CatalogoAnalisis;
// Indexed 1 to the number of X_ELABORADOS rows of the sampling type shown
// (element 0 unused): the warning threshold of each datum, 0 = none.
inline std::vector<float> UmbralesAviso;

} // namespace Globales

// Read the catalogues from BD (the auxiliary crop database). Return the
// number of types; with none (or an unreadable table) show "Error al leer
// Tipos de Muestreos " / "Error al leer Tipos Análisis " and return 0,
// leaving the earlier catalogue. LeeTiposMuestreos also sets
// MaxDatosMuestreo and resizes ValoresMuestreo (all 0).
short LeeTiposMuestreos(BDatos &BD);
short LeeTiposAnalisis(BDatos &BD);

// The descriptions of sampling types 1 to NumTiposRegistro[3]; each entry's
// datum is the character code of the first character of its type code. The
// combo and list box filler: catalogos_ventanas.h.
QList<EntradaLista> EntradasMuestreos();

// Position 1 to NumTiposRegistro[3] (or [4]) of the type whose code is
// exactly Codigo (letter case counts); 0 when none.
short IndiceMuestreo(const QString &Codigo);
short IndiceAnalisis(const QString &Codigo);

// COMENTARIO of X_ELABORADOS for the code Prefijo + the datum number as two
// digits ("G" and 3 give "G03"); "" when none, Null or on any error.
QString LeeComentarioElaborado(BDatos &BD, const QString &Prefijo, short NoDato);

// Rebuilds UmbralesAviso for a sampling type from BDAux. A type without rows
// leaves the earlier thresholds; a datum number outside 1 to the row count
// ends the reading there.
void LeeUmbralesAviso(const QString &TipoMuestreo);
