#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QCoreApplication;

// The program's application object, a QApplication. An exception that
// escapes an event handler (a database error, a failed write) is caught
// where the event is delivered: its text is shown through the message
// service, in Spanish, and the window that raised it stays open and usable.
// Qt's own texts come in Spanish (the system's Qt translations), and
// numbers and dates in the Spanish form (FijaFormatoEspanol). The caller
// owns it; it must outlive every window.
std::unique_ptr<QCoreApplication> CreaAplicacion(int &argc, char **argv);

// Numbers, dates and day and month names in the Spanish form (decimal
// comma, "." grouping) whatever the desktop's locale.
void FijaFormatoEspanol();

// The text shown for an escaped exception (the engine's number and
// description for a database error).
QString TextoErrorAplicacion(const std::exception *e);

// The end of the session (SIGTERM, SIGHUP: the desktop logs out, the
// computer shuts down) ends the program as closing its windows does: once
// the signal comes, the boxes that are open are closed, no box is shown any
// more (each answers its default, written to the error output), and cierre
// runs once in the event loop. Call once, with the application made.
void CierraAlTerminarLaSesion(std::function<void()> cierre);
// True once the session's end has begun ending the program.
bool TerminandoLaSesion();
