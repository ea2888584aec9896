#pragma once

#include "platform/bdatos.h"

#include <QString>

#include <array>
#include <vector>

// The rows of the sampling summary card, FICHA_R of the auxiliary crop
// database (Globales::BDAux), rebuilt from the sampling data chosen for
// display in the parcel database (X_MUESTREOS, SELECC).

// Rebuilds every FICHA_R row with NUMORD above 0: the fixed block of the
// crop's fixed sampling type ("D" for crop 0, "F" for the others) when it
// has chosen data (AnadeCabeceraFichaR), then per sampling type of the
// catalogue (rows 1 to NumTipos of CatalogoMuestreos: [0] the type code,
// [1] its description; callers pass Globales::CatalogoMuestreos and
// NumTiposRegistro[3]) with data chosen (SELECC 1): a head line, one line per
// datum captioned from X_ELABORADOS, and its theme row. Lines and themes are
// numbered 1, 2, 3 … without gaps. All or nothing: 1 rebuilt; 0 after a
// failure, whose description is shown (critical icon), with FICHA_R as it
// was.
short RegeneraFichaR(BDatos &BD, const std::vector<std::array<QString, 4>> &CatalogoMuestreos,
                     short NumTipos);

// Writes the fixed block when the crop's fixed sampling type has data chosen
// (SELECC above 0): FICHA's data line 1 and theme 1 (lines 1 to 1). Returns
// the first free line number: 2 when the block was written, 1 when there is
// nothing to write or the choices cannot be read. A failing write raises
// ErrorBD (RegeneraFichaR then undoes the rebuild).
short AnadeCabeceraFichaR(BDatos &BD);
