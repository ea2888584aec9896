#pragma once

// The olive crop with a copy of its example parcel database, whose
// X_CONFCHART starts empty, and a chart style whose every property differs
// from the defaults. Header only: the plain and the window test programs
// both use it.

#include "cultivoprueba.h"

#include "platform/grafico.h"

class PruebaChart : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        EnParcelas({QStringLiteral("DELETE FROM X_CONFCHART")});
    }
};

// Every style property set apart from the defaults and from each other.
inline Grafico EstiloDistinto()
{
    Grafico g;
    g.Backdrop.Frame.Style = 2;
    g.Backdrop.Frame.FrameColor.Set(1, 2, 3);
    g.Backdrop.Fill.Style = 1;
    g.Backdrop.Fill.Brush.Style = 1;
    g.Backdrop.Fill.Brush.FillColor.Set(250, 240, 230);
    g.Backdrop.Shadow.Style = 1;
    g.Backdrop.Shadow.Brush.FillColor.Set(10, 20, 30);
    int n = 0;
    for (ElementoGrafico *e : {&g.Title, &g.Legend, &g.Footnote}) {
        ++n;
        e->VtFont.Name = QStringLiteral("Fuente %1").arg(n);
        e->VtFont.Size = 9.5f + n;
        e->VtFont.Style = short(n);
        e->VtFont.VtColor.Set(255, 128, 0 + n);
        e->Backdrop.Frame.Style = n + 1;
        e->Backdrop.Frame.FrameColor.Set(n, 100, 200);
        e->Backdrop.Fill.Style = n % 2;
        e->Backdrop.Fill.Brush.Style = 1 - n % 2;
        e->Backdrop.Fill.Brush.FillColor.Set(40 + n, 50, 60);
        e->Backdrop.Shadow.Style = 1;
        e->Backdrop.Shadow.Brush.FillColor.Set(70, 80 + n, 90);
    }
    g.ValueScale.Maximum = 75.5;
    g.ValueScale.MajorDivision = 5;
    return g;
}
