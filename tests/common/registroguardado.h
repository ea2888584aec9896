#pragma once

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
