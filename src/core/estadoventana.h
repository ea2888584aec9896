#pragma once

#include <QString>

#include <array>

// What the working window sets while it starts or shows a parcel, and its
// preferences of the crop section.
namespace Globales {

inline std::array<short, 5> NumTiposRegistro{};  // indexed 1 to 4 by record kind
inline short NumEstadosFenol = 0;
inline short ModoListadoParcelas = 2;  // 1 to 4
inline QString EspecieParcela;
inline QString ArchivoAyuda;           // the program's help file

inline bool FiltroSoloPPI = false;     // "SoloPPI": only integrated-production products

} // namespace Globales
