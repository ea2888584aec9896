#pragma once

// The olive crop open with the program's windows installed, for the tests
// of the treatment windows, and the capture of a window to look at.

#include "capturas.h"
#include "cultivoprueba.h"

#include "app/instalaventanas.h"
#include "core/cultivoactual.h"
#include "core/registroventanas.h"

#include <QDir>
#include <QWidget>

class VentanasOlivo : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        FijaValoresCultivo(2);
        Globales::NomCultivo = QStringLiteral("Olivo");
        Ventanas() = RegistroVentanas();
        InstalaVentanas();
    }
    void TearDown() override
    {
        Ventanas() = RegistroVentanas();
        EntornoCultivo::TearDown();
    }
};
