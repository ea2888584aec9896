#pragma once

#include "platform/bdatos.h"

#include <QString>

// The machine of a treatment, as its header datum 6 names it ("brand and
// model ¦ identifier"), for the amount per tank.

// The three parts of a machine key ("K" + type + " ¦ " + brand and model +
// " ¦ " + identifier), trimmed; false (and nothing set) for an empty key or
// another number of parts.
bool PartesClaveMaquina(const QString &Clave, QString &Tipo, QString &MarcaModelo, QString &Identificador);

// The official identifier of datum 6 (its part after "¦", trimmed); "" when
// the datum does not split into brand-model and identifier.
QString IdentificadorMaquinaTratamiento(const QString &DatoMaquina);

// The tank volume in litres (EXPLOTACION) of the last D_MAQUINAS row of BD
// whose IDMAQUINA is that identifier; -1 when there is none, the volume is
// not a number or on any error. Shows nothing.
float VolumenCubaTratamiento(BDatos &BD, const QString &DatoMaquina);
