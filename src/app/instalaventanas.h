#pragma once

// Installs every window that exists in the window registry
// (core/registroventanas.h) and the record sheets in the working window's
// sheet factory. main() calls it once before the first window; tests that
// drive windows call it to run on the same wiring.
void InstalaVentanas();

// The session's end (SIGTERM, SIGHUP) closes every window, each with its
// own shutdown, and ends the program. main() calls it once.
void InstalaCierreDeSesion();
