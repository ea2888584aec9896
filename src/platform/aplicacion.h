#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QCoreApplication;
class QWidget;

// The program's application object, a QApplication. An exception that
// escapes an event handler (a database error, a failed write) is caught
// where the event is delivered: its text is shown through the message
// service, in Spanish, and the window that raised it stays open and usable.
// The program ends only through its own exits (TerminaAlCerrarUltima and
// TerminaPrograma), never because the last window on screen closed: a box
// closed while its window is hidden behind another ends nothing.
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

// The window a box or dialog about to open belongs to: the modal window on
// top, else the active window, else the last shown window of the program;
// null when none is shown (the active window alone is empty right after a
// dialog closed).
QWidget *VentanaActual();

// For the program's main windows (intro, working window, integrated
// management, help): ventana goes when it closes (a close it refuses keeps
// it), and once it has gone and no window of the program is shown, the
// event loop ends, and with it the program.
void TerminaAlCerrarUltima(QWidget *ventana);
