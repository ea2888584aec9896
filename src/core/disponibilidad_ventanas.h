#pragma once

#include "core/registroventanas.h"

#include <functional>

class QAction;
class QObject;
class QWidget;

// A control that opens a window (menu item, toolbar or sheet button, link)
// is tied to what it needs: while Disponible answers false the control stays
// disabled, whatever else enables it; while it answers true the control has
// the state the window's own code gave it. A window that becomes available
// (its registry slot filled at start-up, src/app/instalaventanas.cpp)
// enables every control tied to it with no change elsewhere.
using Disponible = std::function<bool()>;

// The tie lives as a child of the control and goes with it. A second call
// on the same control replaces the condition.
void AtaAVentana(QWidget *Control, Disponible Condicion);
void AtaAVentana(QAction *Control, Disponible Condicion);

// Tied to one registry slot: available while the slot is filled.
template<typename Firma>
Disponible HayVentana(const Apertura<Firma> &Hueco)
{
    return [&Hueco] { return !Hueco.Vacia(); };
}

// Reads again the condition of every control tied under Raiz (a window, a
// menu) or of Raiz itself: for conditions that change while the window is
// open (a command whose window depends on the sheet shown).
void ReleeDisponibles(QObject *Raiz);

// Whether a tied control is available now (true for a control not tied).
bool EstaDisponible(const QObject *Control);
