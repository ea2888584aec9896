#pragma once

// Installs the record sheets in the working window's sheet factory: kind 1
// the parcel data sheet, 2 the operations sheet, 5 the applications sheet;
// the other kinds keep the window's empty frame. Call it once before the
// working window starts.
void InstalaHojasRegistro();
