#pragma once

#include "model/clparametros.h"

#include <QList>

class BDatos;
class QWidget;

// The export to the outside farm-management system's two text files, from
// the export window: the code-translation database "PQuenaro.mdb" of the
// program folder, the save dialog, both files and the closing message.
// Nothing is written when the dialog is cancelled, the selection is empty
// or the run fails.
void ExportaQuenaro(QWidget *Ventana, BDatos &BDie, short Anio, const QList<clParametros> &Seleccion);
