#include "hojadatos.h"

namespace {
FabricaHojas &Fabrica()
{
    static FabricaHojas fabrica;
    return fabrica;
}
} // namespace

void FijaFabricaHojas(FabricaHojas fabrica) { Fabrica() = std::move(fabrica); }

const FabricaHojas &FabricaHojasActual() { return Fabrica(); }
