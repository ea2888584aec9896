#pragma once

// The olive crop open from the built program folder, with the tests' own
// app crop codes and certification body in its common database, and the
// reading context of the crop given.

#include "cultivoprueba.h"
#include "ficherozelt.h"

#include "core/cultivoactual.h"
#include "mobileimport/lectorzelt.h"

class PruebaZELT : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        EnComun(ReferenciasPrueba());
    }

    // "ZELT" for the crop, "VADAD" for crop 14, with the agreement's words.
    static ContextoZELT Contexto(short cultivo)
    {
        ContextoZELT c;
        c.Cultivo = cultivo;
        c.Modo = cultivo == 14 ? QStringLiteral("VADAD") : QStringLiteral("ZELT");
        c.Convenio = cultivo == 14 ? QStringLiteral("VADAD") : QStringLiteral("Operador");
        if (cultivo == 14)
            c.TiposAsesor = {QString(), QString(), QStringLiteral("SERVICIO TÉCNICO EXTERNO"),
                             QStringLiteral("SERVICIO TÉCNICO PROPIO")};
        else
            c.TiposAsesor = {QString(), QStringLiteral("Propio Operador cualificado"),
                             QStringLiteral("Consultoría o Empresa Externa"), QStringLiteral("Personal Contratado")};
        return c;
    }
};
