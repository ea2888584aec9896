#pragma once

#include <QString>

#include <array>

// The crop the process works on, set by the entry of a window (intro,
// working window, integrated management), and the table of crops.
// Texts start empty, numbers at 0.
namespace Globales {

// Number of crops; crop numbers run 0 to NumCultivos - 1.
inline constexpr int NumCultivos = 23;
// Crop number of integrated management ("Otros").
inline constexpr short CultivoMulticultivo = 18;

inline short NoCultivoActual = 0;      // current crop, 0 to 22
inline QString NomCultivo;             // crop key; section of the per-crop settings
inline QString CultivoBD;              // crop key naming the auxiliary crop database
inline QString SeccionPosicion;        // settings section of the remembered position
inline short ModoInicio = 0;           // 0 crop from the intro, 1 integrated window, 2 opened from it
inline QString CultivoAct;             // crop key driving crop-specific behaviour
inline QString CultivoRecursos;        // crop key naming pictures and formulation column
inline QString TituloCultivo;          // display title of the chosen crop (intro window)

// ---- Crop tables (filled by LlenaTablasCultivo)
inline std::array<QString, NumCultivos> ClavesCultivo;   // "Algodon" … "Caqui"
inline std::array<QString, NumCultivos> TitulosCultivo;  // "Algodón" … "Caqui"

// ---- Per-crop values (FijaValoresCultivo)
inline QString TipoConvenio;           // "VADAD" crop 14, "" crop 18, "Operador" otherwise
inline QString UnidadSuperficie;       // "Ha", or "m²" for crops 9 and 10

} // namespace Globales

// Crop key (settings section, file stem) and display title of crop n;
// "" outside 0 to 22.
QString ClaveCultivoN(int n);
QString TituloCultivoN(int n);
// Number of the crop with that key (ignoring case), -1 when none.
short NumeroCultivo(const QString &clave);
// Fills ClavesCultivo and TitulosCultivo.
void LlenaTablasCultivo();
// Sets TipoConvenio and UnidadSuperficie for crop n.
void FijaValoresCultivo(short n);
