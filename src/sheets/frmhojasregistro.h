#pragma once

// Installs the record sheets in the working window's sheet factory: kind 1
// the parcel data sheet, 2 the operations sheet, 3 the samplings sheet, 4 the
// analyses sheet, 5 the applications sheet, each connected to its entry
// routines and record-bar commands. Call it once before the working window
// starts.
void InstalaHojasRegistro();
