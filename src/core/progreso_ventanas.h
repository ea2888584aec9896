#pragma once

#include "progreso.h"

// The progress of a window: each report lets the pending events run (paints,
// the pointer, a click on a stop button). After Detiene every report answers
// false until Reanuda.
class ProgresoVentana : public Progreso
{
public:
    bool Avanza(qint64 hecho = 0, qint64 total = 0) override;

    void Detiene() { m_detenido = true; }
    void Reanuda() { m_detenido = false; }

private:
    bool m_detenido = false;
};
