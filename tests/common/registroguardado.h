#pragma once

#include "app/instalaventanas.h"
#include "core/registroventanas.h"

// Keeps the window registry of the test program as it was: a test may
// install windows or scripts in it while the guard lives.
class RegistroGuardado
{
public:
    RegistroGuardado() : m_anterior(Ventanas()) {}
    ~RegistroGuardado() { Ventanas() = m_anterior; }
    RegistroGuardado(const RegistroGuardado &) = delete;
    RegistroGuardado &operator=(const RegistroGuardado &) = delete;

private:
    RegistroVentanas m_anterior;
};

// Fills one slot of the registry as InstalaVentanas() fills it and leaves
// the others as they are; for the programs that link the app library.
template<typename Ranura>
void InstalaVentana(Ranura RegistroVentanas::*ranura)
{
    Ranura real;
    {
        const RegistroGuardado registro;
        InstalaVentanas();
        real = Ventanas().*ranura;
    }
    Ventanas().*ranura = real;
}
