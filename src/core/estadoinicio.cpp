/*
 * Loads the Globales values a window needs at start: the stored settings that apply to ModoInicio,
 * then the constants and auxiliary databases. The two routines do not call each other;
 * LeeAjustesInicio reads NomCultivo, so that must be set first.
 */
#include "estadoinicio.h"

#include "basesdatos.h"
#include "clavesajustes.h"
#include "constantes.h"
#include "cultivoactual.h"
#include "terminaprograma.h"

#include "platform/carpetaprograma.h"

using namespace Globales;

namespace {

QString carpetaBaseDatos()
{
    return CarpetaPrograma::Ruta() + QStringLiteral("/BaseDatos/");
}

} // namespace

void LeeAjustesInicio()
{
    RaizBDSistema = QStringLiteral("PVL") + NomCultivo.left(5);
    if (ModoInicio == 0) {
        AbrirBDRecordada = AjustesParvel::BDRemind.Lee();
        CarpetaBD = AjustesParvel::BDLocate.Lee(carpetaBaseDatos());
    }
    if (ModoInicio == 0 || ModoInicio == 1) {
        const QString guion = QStringLiteral("-");
        ProvinciaIni = AjustesParvel::ProvIni.Lee();
        TerminoIni = AjustesParvel::TermIni.Lee();
        AnioIni = AjustesParvel::AñoIni.Lee();
        CodParcelaIni = AjustesParvel::CodParcIni.Lee();
        NomParcelaIni = AjustesParvel::NomParcIni.Lee();
        // An empty or "-" province becomes "-~-", so ProvinciaIni does not stay empty in modes 0
        // and 1.
        if (ProvinciaIni.isEmpty() || ProvinciaIni == guion)
            ProvinciaIni = QStringLiteral("-~-");
    }
}

short CargaEstadoInicio()
{
    IniciaConstantes();
    LeeSeparadorDecimal();
    if (AbreBDAuxCultivo() == 0) {
        TerminaPrograma(1);
        return 0;
    }
    // Reached only once the crop database is open; other modes skip the common one and still
    // return 1.
    if ((ModoInicio == 0 || ModoInicio == 1) && AbreBDAuxComun() == 0) {
        TerminaPrograma(1);
        return 0;
    }
    return 1;
}
