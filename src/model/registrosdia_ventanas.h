#pragma once

#include "registrosdia.h"

class QLabel;

// Shows TextoIncidencias in the label: on light grey (224, 224, 224) when
// there are incidences, empty on the button-face colour otherwise.
void MuestraIncidencias(BDatos &BD, QLabel *Etiqueta, const QString &CodProv, const QString &CodTerm,
                        short Campania, const QString &CodParc, int DiaJes);
