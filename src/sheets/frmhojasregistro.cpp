#include "frmhojasregistro.h"

#include "frmhojaanalisis.h"
#include "frmhojaaplicaciones.h"
#include "frmhojamuestreos.h"
#include "frmhojaoperaciones.h"
#include "frmhojaparcela.h"

void InstalaHojasRegistro()
{
    FijaFabricaHojas([](int clase, VentanaHojas &ventana, QWidget *padre) -> std::unique_ptr<HojaDatos> {
        switch (clase) {
        case 1:
            return std::make_unique<frmHojaParcela>(ventana, padre);
        case 2:
            return std::make_unique<frmHojaOperaciones>(ventana, padre);
        case 3:
            return std::make_unique<frmHojaMuestreos>(ventana, padre);
        case 4:
            return std::make_unique<frmHojaAnalisis>(ventana, padre);
        case 5:
            return std::make_unique<frmHojaAplicaciones>(ventana, padre);
        default:
            return nullptr;
        }
    });
}
