#pragma once

#include <QString>

class QWidget;

// The choice of a new operator database for the imports: the notice Aviso
// (LITERALES "ImpZELT01") with the style EstiloAviso, the save dialog in
// CarpetaBD proposing Nombre, the empty crop database of the program folder
// into Plantilla (its absence shown), and for an existing file the lock
// ("ImpZELT02") and the replace question. The path chosen; "" when the
// command is to stop (after its message, or a cancelled dialog).
QString EligeDestinoBDOperador(QWidget *Padre, const QString &Nombre, int EstiloAviso, QString &Plantilla);
