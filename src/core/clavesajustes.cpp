#include "clavesajustes.h"

#include "estado.h"

QString AjustesParvel::SeccionCultivo()
{
    return Globales::NomCultivo;
}

QString AjustesParvel::SeccionPosicion()
{
    return Globales::SeccionPosicion;
}
