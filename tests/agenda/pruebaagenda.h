#pragma once

// The olive crop with its example parcel database and an empty agenda; the
// parcels name the representative in DATO4, the adviser in DATO8 (tax number
// DATO9) and the holder in DATO2 and DATO11 (tax number DATO3), the farm
// notebook in DATO5. Header only: the plain and the window test programs
// both use it.

#include "cultivoprueba.h"

#include "core/diccionariocampos.h"

class PruebaAgenda : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        using namespace Globales;
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        CamposAgenda[1] = {QString(), QStringLiteral("DATO4"), QString()};
        CamposAgenda[2] = {QString(), QStringLiteral("DATO8"), QString()};
        CamposAgenda[3] = {QString(), QStringLiteral("DATO2"), QStringLiteral("DATO11")};
        NoDatoCifNifTitular = 3;
        NoDatoNifTecnico = 9;
        NoDatoCuaderno = 5;
        EnParcelas({QStringLiteral("DELETE FROM D_AGENDA2"), QStringLiteral("DELETE FROM D_PARCELAS")});
    }
};
