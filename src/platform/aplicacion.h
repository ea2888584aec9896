#pragma once

#include <QApplication>

// The program's application object. An exception that escapes an event
// handler (a database error, a failed write) is caught where the event is
// delivered: its text is shown through the message service, in Spanish, and
// the window that raised it stays open and usable.
class Aplicacion : public QApplication
{
public:
    Aplicacion(int &argc, char **argv);

    bool notify(QObject *receptor, QEvent *evento) override;

    // The text shown for an escaped exception (the engine's number and
    // description for a database error).
    static QString TextoError(const std::exception *e);
};
