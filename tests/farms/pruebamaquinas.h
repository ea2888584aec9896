/*
 * Fills the parcel database of crop 2 with a fixed set of machinery rows for tests that derive
 * from it. SetUp opens the crop through the base fixture, empties the six tables it touches and
 * then inserts its rows, so a test starts from known contents. Revisions and treatments point at
 * their machine by a text made of model and code, not by a key, so these texts have to agree
 * across the inserts.
 */
#pragma once

// The olive crop's example parcel database with a small machinery register:
// two machines, the revisions and treatments of the first, a farm listing
// it. Header only: the plain and the window test programs both use it.

#include "cultivoprueba.h"

#include <QString>

// The rows hold uneven cases on purpose of coverage: R-2 has Null for purchase date and farm, one
// of the four treatments belongs to it, and the parcel exists in both 2023 and 2024 under one
// code.
class PruebaMaquinas : public EntornoCultivo
{
protected:
    // Runs before the body of a test; a derived fixture with its own SetUp has to call this one
    // first to find the rows in place.
    void SetUp() override
    {
        // The base fixture comes first, as the calls below use what it sets up.
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        // A fatal assertion inside a called function leaves just that function, so the failure has
        // to be looked for here; otherwise the inserts would run without an open crop.
        if (HasFatalFailure())
            return;
        // The statements run in the order written, deletes before inserts. DIAJES repeats the date
        // as year times 1000 plus day of the year: 20/05/2010 is day 31+28+31+30+20 = 140, hence
        // 2010140. Revisions and treatments go in out of date order, with 2011015 before 2010140.
        EnParcelas({
            QStringLiteral("DELETE FROM D_MAQUINAS"),
            QStringLiteral("DELETE FROM D_MAQUINAREV2"),
            QStringLiteral("DELETE FROM ExplMAQUINAS"),
            QStringLiteral("DELETE FROM D_OPC"),
            QStringLiteral("DELETE FROM D_PARCELAS"),
            QStringLiteral("DELETE FROM D_AGENDA2"),
            QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, FECHACOMPRA, EXPLOTACION) "
                           "VALUES ('R-1', 'Maquinaria de Aplicación', 'Atomizador', 'Fede 2000', '10/02/2015', '2000')"),
            QStringLiteral("INSERT INTO D_MAQUINAS (IDMAQUINA, GRUPO, TIPO, MARCAMODELO, FECHACOMPRA, EXPLOTACION) "
                           "VALUES ('R-2', 'Maquinaria de Aplicación', 'Espolvoreador', 'Ilemo 300', Null, Null)"),
            QStringLiteral("INSERT INTO D_MAQUINAREV2 (GRUPO, TIPO, MARCAMODID, FECHA, DIAJES, DATO1, DATO2) VALUES "
                           "('Maquinaria de Aplicación', 'Atomizador', 'Fede 2000 ¦ R-1', '15/01/2011', 2011015, "
                           "'ITEAF Jaén', 'Favorable')"),
            QStringLiteral("INSERT INTO D_MAQUINAREV2 (GRUPO, TIPO, MARCAMODID, FECHA, DIAJES) VALUES "
                           "('Maquinaria de Aplicación', 'Atomizador', 'Fede 2000 ¦ R-1', '20/05/2010', 2010140)"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) VALUES "
                           "('23-050-000-00001-00-00', '23', '050', '00001', 2024, 'Los Llanos')"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1) VALUES "
                           "('23-050-000-00001-00-00', '23', '050', '00001', 2023, 'Los Llanos')"),
            QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, DIAJUT, DIAJES, "
                           "TIPOMUESTREO, DATO1, DATO5, DATO6, DATO7, DATO8) VALUES ('23-050-000-00001-00-00', '23', "
                           "'050', '00001', 2024, 1, 2024130, 'TRATFA0', '2', 'Atomizador', 'Fede 2000 ¦ R-1', "
                           "'Aplica SL', 'Juan Pérez')"),
            QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, DIAJUT, DIAJES, "
                           "TIPOMUESTREO, DATO1, DATO5, DATO6) VALUES ('23-050-000-00001-00-00', '23', '050', '00001', "
                           "2024, 2, 2024100, 'TRATFA0', '1', 'Atomizador', 'Fede 2000 ¦ R-1')"),
            QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, DIAJUT, DIAJES, "
                           "TIPOMUESTREO, DATO1, DATO5, DATO6) VALUES ('23-050-000-00001-00-00', '23', '050', '00001', "
                           "2023, 3, 2023100, 'TRATFA0', '7', 'Atomizador', 'Fede 2000 ¦ R-1')"),
            QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, DIAJUT, DIAJES, "
                           "TIPOMUESTREO, DATO1, DATO5, DATO6) VALUES ('23-050-000-00001-00-00', '23', '050', '00001', "
                           "2024, 4, 2024150, 'TRATFA0', '3', 'Espolvoreador', 'Ilemo 300 ¦ R-2')"),
            QStringLiteral("INSERT INTO ExplMAQUINAS (CifNifEXPL, IDMAQUINA, FECHAALTA) VALUES ('12345678Z', 'R-1', "
                           "'01/01/2020')"),
            QStringLiteral("INSERT INTO ExplMAQUINAS (CifNifEXPL, IDMAQUINA) VALUES ('12345678Z', 'R-2')"),
        });
    }
};
