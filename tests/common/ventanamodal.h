#pragma once

// Driving a modal window from a test: the steps run once the window's event
// loop has started; a watchdog closes a window the steps left open, so a
// failing test never hangs.

#include <QDialog>

#include <functional>

// Runs pasos on the modal window shown next (the one exec() opens).
void AlAbrir(std::function<void(QDialog *)> pasos);
