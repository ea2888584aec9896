/*
 * Holds the single registry, built with empty slots on the first call.
 */
#include "registroventanas.h"

RegistroVentanas &Ventanas()
{
    static RegistroVentanas ventanas;
    return ventanas;
}
