#pragma once

#include "catalogos.h"

class QComboBox;
class QListWidget;

// Clears the control and fills it with EntradasMuestreos, the datum in
// Qt::UserRole. The control's signals are not blocked.
void LlenaComboMuestreos(QComboBox *Lista);
void LlenaComboMuestreos(QListWidget *Lista);
