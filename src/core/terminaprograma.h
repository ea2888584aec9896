#pragma once

#include <functional>

// Ends the program: runs the installed hook (by default it closes the shared
// databases and exits the process). A test installs a hook that records
// the call and returns; the caller then returns its failure result.
void TerminaPrograma(int codigo = 0);
// Installs the hook; an empty function restores the default.
void FijaTerminaPrograma(std::function<void(int)> hook);
