#pragma once

// The example database of pruebarecintos.h with the program's windows
// installed, the message script on and no database password; the window
// test programs of this folder use it.

#include "capturas.h"
#include "mensajesmostrados.h"
#include "pruebarecintos.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/bdparcelas.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QStringList>
#include <QWidget>

#include <functional>

class PruebaVentanasRecintos : public PruebaRecintos
{
protected:
    void SetUp() override
    {
        PruebaRecintos::SetUp();
        if (HasFatalFailure())
            return;
        InstalaVentanas();
        Mensajes::InstalaGuion();
        Globales::ClaveBDAct.clear();
        Globales::ClaveBDDada = false;
    }
    void TearDown() override
    {
        Mensajes::QuitaGuion();
        Globales::ClaveBDAct.clear();
        Globales::ClaveBDDada = false;
        PruebaRecintos::TearDown();
    }
};
