/*
 * Looks up each section name at call time from the current crop globals.
 */
#include "clavesajustes.h"

#include "cultivoactual.h"

QString AjustesParvel::SeccionCultivo()
{
    return Globales::NomCultivo;
}

QString AjustesParvel::SeccionPosicion()
{
    return Globales::SeccionPosicion;
}
