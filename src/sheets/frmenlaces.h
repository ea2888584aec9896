#pragma once

// Installs into the record sheets' window hooks (entradadatos_ventanas.h)
// the windows that exist: the date entry dialog and the new-record date
// dialog. The working window calls it once before it builds the sheets; the
// windows of other subsystems are installed by their own code as they come.
void InstalaVentanasHojas();
