/*
 * Keeps the one process-wide sheet factory and turns the exceptions of a save into a reason text.
 */
#include "hojadatos.h"

#include "platform/errorbd.h"

#include <exception>

namespace {
FabricaHojas &Fabrica()
{
    // Built on first use, so a factory can be installed even during static initialisation.
    static FabricaHojas fabrica;
    return fabrica;
}
} // namespace

void FijaFabricaHojas(FabricaHojas fabrica) { Fabrica() = std::move(fabrica); }

const FabricaHojas &FabricaHojasActual() { return Fabrica(); }

bool GuardaConMotivo(const std::function<void()> &guarda, QString *error)
{
    try {
        guarda();
        return true;
    } catch (const ErrorBD &e) {
        if (error)
            *error = e.Description();
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return false;
}
