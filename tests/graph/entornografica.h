#pragma once

// The seasonal graph window on the olive example: Jaén, Baeza, campaign
// 2024, with pest and phenology samplings, operations and the March climate
// of the station "Jaén (ejemplo)".

#include "capturas.h"
#include "cultivoprueba.h"
#include "ventanamodal.h"

#include "app/instalaventanas.h"
#include "core/constantes.h"
#include "core/registroventanas.h"
#include "graph/frmgraficas.h"
#include "graph/opcionesgrafica.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <functional>

class EntornoGrafica : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        if (HasFatalFailure())
            return;
        Globales::SepDecimal = QStringLiteral(",");
        Globales::OpcionesGraf = OpcionesGrafica();
        InstalaVentanas();
        datos.Provincia = QStringLiteral("Jaén");
        datos.Termino = QStringLiteral("Baeza");
        datos.Campania = QStringLiteral("2024");
    }

    // Opens the window through the registry, runs pasos on it at 1200 × 800
    // and closes it.
    void Abre(const std::function<void(frmGraficas &)> &pasos)
    {
        EnVentana<frmGraficas>([this] { Ventanas().Graficas(bd, datos); },
                               [pasos](frmGraficas &w) {
                                   w.resize(1200, 800);
                                   QCoreApplication::processEvents();
                                   pasos(w);
                               });
    }
    static void Elige(frmGraficas &w, const char *combo, const QString &texto)
    {
        auto *c = w.findChild<QComboBox *>(QString::fromUtf8(combo));
        ASSERT_NE(c, nullptr) << combo;
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << combo << " " << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static void Representa(frmGraficas &w) { w.findChild<QPushButton *>("cmdRepresentar")->click(); }

    DatosGrafica datos;
};
