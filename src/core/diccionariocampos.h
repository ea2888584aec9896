#pragma once

#include <QString>

#include <array>

// The crop field dictionary core reads: which D_PARCELAS column holds each
// datum (filled by the crop data model). A datum number 0 or an empty column
// name means the crop has no such datum.
namespace Globales {

inline std::array<std::array<QString, 3>, 26> CamposAgenda;  // [1..25][1..2]: D_PARCELAS column
inline short NoDatoCuaderno = 0;       // datum of the farm-notebook code; 0 none
inline short NoDatoComarca = 0;
inline short NoDatoNifTecnico = 0;
inline short NoDatoIdDato22 = 0;
inline short NoDatoTitular = 0;
inline short NoDatoCifNifTitular = 0;
inline short NoDatoEspecie = 0;
inline short NoDatoSuperficie = 0;
inline short NoDatoUHC = 0;
inline QString CampoSistemaGI;         // "DATOn" or ""
inline QString CampoVariedad;
inline QString CampoSistemaRiego;
inline QString CampoIdDato72;
inline QString CampoSuperficieLaboreo;
inline QString CampoSuperficieFertili;
inline QString CampoSuperficieSiembra;
inline QString CampoVariedadSiembra;
inline QString TipoCultivoParcela;     // "ANUAL", "PANUAL" or ""

} // namespace Globales
