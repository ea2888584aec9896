/*
 * Ends the process through a replaceable hook or, with none installed, closes the three shared
 * databases and exits.
 */
#include "terminaprograma.h"

#include "basesdatos.h"

#include "platform/fallos.h"

#include <cstdlib>

using namespace Globales;

namespace {

std::function<void(int)> &hookTermina()
{
    static std::function<void(int)> h;
    return h;
}

} // namespace

void TerminaPrograma(int codigo)
{
    if (hookTermina()) {
        hookTermina()(codigo);
        // After a hook returns, the databases stay open and the caller goes on running.
        return;
    }
    for (BDatos *bd : {&BDAux, &BDCmn, &BDClima}) {
        // One try per database: a failed close is noted and the others still get theirs.
        try {
            if (bd->EstaAbierta())
                bd->Cerrar();
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    std::exit(codigo);
}

void FijaTerminaPrograma(std::function<void(int)> hook)
{
    hookTermina() = std::move(hook);
}
