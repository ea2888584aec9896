/*
 * Gives the working window one function that makes a record sheet by its kind number, connects it
 * to its entry routines and hands ownership to the caller.
 */
#include "frmhojasregistro.h"

#include "frmhojaanalisis.h"
#include "frmhojaaplicaciones.h"
#include "frmhojamuestreos.h"
#include "frmhojaoperaciones.h"
#include "frmhojaparcela.h"
#include "frmenlaces.h"

#include <QPointer>

void InstalaHojasRegistro()
{
    FijaFabricaHojas([](int clase, VentanaHojas &ventana, QWidget *padre) -> std::unique_ptr<HojaDatos> {
        // The operations sheet reaches the parcel sheet of its window, which is made first.
        static QPointer<frmHojaParcela> parcela;
        switch (clase) {
        case 1: {
            auto hoja = std::make_unique<frmHojaParcela>(ventana, padre);
            ConectaHojaParcela(*hoja, ventana);
            // The variable is static because each sheet is made in a separate call. QPointer turns
            // null by itself when the parcel sheet is destroyed, so kind 2 then receives null and
            // not a dangling pointer.
            parcela = hoja.get();
            return hoja;
        }
        case 2: {
            auto hoja = std::make_unique<frmHojaOperaciones>(ventana, padre);
            ConectaHojaOperaciones(*hoja, ventana, parcela.data());
            return hoja;
        }
        case 3: {
            auto hoja = std::make_unique<frmHojaMuestreos>(ventana, padre);
            ConectaHojaMuestreos(*hoja, ventana);
            return hoja;
        }
        case 4: {
            auto hoja = std::make_unique<frmHojaAnalisis>(ventana, padre);
            ConectaHojaAnalisis(*hoja, ventana);
            return hoja;
        }
        case 5: {
            auto hoja = std::make_unique<frmHojaAplicaciones>(ventana, padre);
            ConectaHojaAplicaciones(*hoja, ventana);
            return hoja;
        }
        // Any other kind gives an empty pointer, which the caller has to expect.
        default:
            return nullptr;
        }
    });
}
