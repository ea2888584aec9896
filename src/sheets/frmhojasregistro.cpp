#include "frmhojasregistro.h"

#include "frmhojaaplicaciones.h"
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
        case 5:
            return std::make_unique<frmHojaAplicaciones>(ventana, padre);
        default:
            return nullptr;
        }
    });
}
