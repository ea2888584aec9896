#pragma once

#include "errorbd.h"

// Runs Anade, the insert of one row: true when the row went in, false when
// it was refused for a key that is there already (nothing changed). Any
// other refusal raises, so that the caller stops and says why.
template <class Alta>
bool AnadeSalvoExistente(Alta &&Anade)
{
    try {
        Anade();
        return true;
    } catch (const ErrorBD &e) {
        if (e.Number() != ErrorBD::ClaveDuplicada)
            throw;
        return false;
    }
}
