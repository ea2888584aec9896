#pragma once

#include "core/cultivoactual.h"

#include <QString>

#include <array>

// The per-crop field dictionary: which D_PARCELAS column holds each datum
// the rest of the system looks for, and the fixed per-crop columns of new
// sowing, tillage and fertiliser records.
//
// The values core holds (NoDatoCuaderno, CampoSistemaGI, CamposAgenda, …)
// are filled here too; these are the remaining ones. A datum number 0 or an
// empty column name means the crop has no such datum.
namespace Globales {

inline short NumDatosParcela = 0;        // rows of the crop in X_PARCELAS
inline QString CampoCodParcCE = QStringLiteral("DATO0");  // code within the farm notebook
inline QString CampoCodVORN;             // alert-network code
inline QString CampoSecReg;              // dry or irrigated
inline short NoDatoVariedad = 0;         // main variety (CampoVariedad is its column)
inline QString CampoAireLibreProt;       // open-air or protected cultivation
inline QString CampoCodOPI;              // integrated-production operator
inline QString CampoEstacionClima;       // climate station
inline QString CampoParcAsocMuestreo;    // associated parcel for samplings
inline std::array<short, 4> NoDatosParcAsociadas{};  // [1..3]: water, soil, leaf analyses
inline std::array<short, NumCultivos> GruposCultivo{};  // product group of each crop

} // namespace Globales

// Loads the dictionary of crop NoCultivo from X_PARCELAS of BDCmn, from
// scratch. Every value first goes back to its "none" (NoDatoCuaderno 18 for
// crop 18). An IDDATO code it does not know (outside 450 to 500) shows
// "Código ID no contemplado" and the load goes on. Always returns 0; an
// unreadable table raises ErrorBD to the caller.
short LeeParamCamposxCultivo(short NoCultivo);

// Sets CampoSuperficieSiembra, CampoSuperficieLaboreo, CampoSuperficieFertili,
// CampoVariedadSiembra and TipoCultivoParcela for the crop.
void FijaCamposOPCxCultivo(short NoCultivo);

// "ANUAL", "PANUAL", or "" for crop 18 and any number outside 0 to 22.
QString TipoCultivoAnual(short NoCultivo);

// Fills GruposCultivo: 1 for crops 1 and 4, 2 for 10, 12, 19, 20 and 21,
// 0 for the others.
void IniciaGruposCultivo();
