/*
 * Keeps one process-wide set of window hooks, built on first call.
 */
#include "entradadatos_ventanas.h"

VentanasHojas &Ventanas()
{
    static VentanasHojas ventanas;
    return ventanas;
}
