/*
 * Readies the agenda tests: opens crop 2, sets which parcel fields hold people and empties both
 * tables.
 */
#include "pruebaagenda.h"

#include "core/diccionariocampos.h"

using namespace Globales;

void PruebaAgenda::SetUp()
{
    EntornoCultivo::SetUp();
    AbreCultivo(2, QStringLiteral("Olivo"), false);
    // A fatal failure inside AbreCultivo ends that call alone, so it is checked here.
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
