#pragma once

#include <QString>

// Truth values in the settings store ("True"/"False"; "-1"/"0" also read).
bool LeeAjusteLogico(const QString &seccion, const QString &clave, bool porDefecto);
void GuardaAjusteLogico(const QString &seccion, const QString &clave, bool valor);
