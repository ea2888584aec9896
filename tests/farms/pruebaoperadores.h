#pragma once

// The olive crop's example parcel database with one operator (AN/23-00012,
// "Aceites del Sur"), its campaigns 2023 and 2024, two notebooks of 2023
// and one of 2024, and the parcels of their holders; the parcels hold the
// holder in DATO2, the adviser in DATO8, the notebook in DATO5 and its
// number in DATO6. Header only: the plain and the window test programs
// both use it.

#include "cultivoprueba.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"

class PruebaOperadores : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        using namespace Globales;
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"), false);
        if (HasFatalFailure())
            return;
        TipoConvenio = QStringLiteral("Operador");
        CamposAgenda[2] = {QString(), QStringLiteral("DATO8"), QString()};
        CamposAgenda[3] = {QString(), QStringLiteral("DATO2"), QStringLiteral("DATO11")};
        NoDatoCuaderno = 5;
        CampoCodParcCE = QStringLiteral("DATO6");
        EnParcelas({
            QStringLiteral("DELETE FROM D_AGENDA2"), QStringLiteral("DELETE FROM D_OPIs"),
            QStringLiteral("DELETE FROM D_CUADERNOS"), QStringLiteral("DELETE FROM D_PARCELAS"),
            QStringLiteral("DELETE FROM D_PLANOS"),
            QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO4, DATO16) VALUES "
                           "('Aceites del Sur', 22, 'B23000001', 'J', 'Aceites del Sur', 'B23000001', 'AN/23-00012')"),
            // A holder with the operator's name: deleting the operator leaves it.
            QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO4) VALUES "
                           "('Aceites del Sur', 3, 'B23000001', 'J', 'Aceites del Sur', 'B23000001')"),
            QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO4) VALUES "
                           "('Certifica SL', 6, 'B12345678', 'J', 'Certifica SL', 'B12345678')"),
            QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC, EMPRCERT, CODAPI) VALUES ('AN/23-00012', 2023, 'Certifica SL', 'Si')"),
            QStringLiteral("INSERT INTO D_OPIs (CODOPI, AÑOC, CODAPI) VALUES ('AN/23-00012', 2024, 'No')"),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO3, DATO4, DATO7, DATO9) VALUES "
                           "('AN/23-00012-23-12345678Z', 2023, 'AN/23-00012', 'Ana Ruiz Paz', 'Luis Ruiz', 'Pedro Gil', '12345678Z')"),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO3, DATO9) VALUES "
                           "('AN/23-00012-23-0002', 2023, 'AN/23-00012', 'Luis Mora Gil', '11111111H')"),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO3, DATO9) VALUES "
                           "('AN/23-00012-24-12345678Z', 2024, 'AN/23-00012', 'Ana Ruiz Paz', '12345678Z')"),
            // A notebook of a code that the operator's code, read as a
            // pattern, would match.
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO3) VALUES "
                           "('ANX23-00012-24-0001', 2024, 'ANX23-00012', 'Otro')"),
            QStringLiteral("INSERT INTO D_PLANOS (CODIGO, NORDEN, DESCPLANO) VALUES ('AN/23-00012-23-0002', 1, 'Plano')"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, DATO2, "
                           "DATO5, DATO6) VALUES ('23-050-000-00002-00-00', '23', '050', '000-00002-00-00', 2023, "
                           "'Cerro', 'Ana Ruiz Paz', 'AN/23-00012-23-12345678Z', '02')"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, DATO2, "
                           "DATO5) VALUES ('23-050-000-00001-00-00', '23', '050', '000-00001-00-00', 2023, 'Llano', "
                           "'Ana Ruiz Paz', 'AN/23-00012-23-12345678Z')"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, DATO2, "
                           "DATO5) VALUES ('23-050-000-00001-00-00', '23', '050', '000-00001-00-00', 2024, 'Llano', "
                           "'Ana Ruiz Paz', Null)"),
            QStringLiteral("INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO, DATO1, DATO2, "
                           "DATO5) VALUES ('23-050-000-00003-00-00', '23', '050', '000-00003-00-00', 2024, 'Vega', "
                           "'Luis Mora Gil', 'ANX23-00012-24-0001')"),
        });
    }
};
