#include "estadoinicio.h"

#include "ajusteslogicos.h"
#include "basesdatos.h"
#include "constantes.h"
#include "cultivoactual.h"
#include "terminaprograma.h"

#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"

using namespace Globales;

namespace {

const QString kApp = QStringLiteral("Parvel");

QString carpetaBaseDatos()
{
    return CarpetaPrograma::Ruta() + QStringLiteral("/BaseDatos/");
}

} // namespace

void LeeAjustesInicio()
{
    RaizBDSistema = QStringLiteral("PVL") + NomCultivo.left(5);
    if (ModoInicio == 0) {
        AbrirBDRecordada = LeeAjusteLogico(NomCultivo, QStringLiteral("BDRemind"), false);
        CarpetaBD = Ajustes::GetSetting(kApp, NomCultivo, QStringLiteral("BDLocate"), carpetaBaseDatos());
    }
    if (ModoInicio == 0 || ModoInicio == 1) {
        const QString guion = QStringLiteral("-");
        ProvinciaIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("ProvIni"), guion);
        TerminoIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("TermIni"), guion);
        AnioIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("AñoIni"), guion);
        CodParcelaIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("CodParcIni"), guion);
        NomParcelaIni = Ajustes::GetSetting(kApp, SeccionPosicion, QStringLiteral("NomParcIni"), guion);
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
    if ((ModoInicio == 0 || ModoInicio == 1) && AbreBDAuxComun() == 0) {
        TerminaPrograma(1);
        return 0;
    }
    return 1;
}
