#pragma once

#include <QtGlobal>

// What plain work tells the window it runs under, instead of running the
// event loop itself: that it goes on (so the window paints what a closed
// window left and shows its wait pointer) and how far it is. The window
// answers whether the user asked to stop.
class Progreso
{
public:
    virtual ~Progreso() = default;

    // hecho of total steps are done; 0 of 0 when the work starts or goes on
    // uncounted. False when the user asked to stop: the work then stops at
    // its next safe point, leaving nothing half-written.
    virtual bool Avanza(qint64 hecho = 0, qint64 total = 0) = 0;
};

// The progress of work with no window: it shows nothing and never stops.
Progreso &SinProgreso();
