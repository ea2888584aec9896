#pragma once

// The olive crop's example parcel database with two notebooks of 2023 of one
// operator (AN/23-00012): "…-23-0001" of holder Ana Ruiz Paz with three
// parcels (Cerro "01", Llano "02", Vega without a number) and a plan, and
// "…-23-0002" of Luis Mora Gil without parcels. Cerro has one treatment and
// two fertilisations, Llano a harvest; the parcels keep the holder in DATO2,
// its tax number in DATO3, the representative in DATO4, the notebook in
// DATO5 and its number in DATO6. Header only: the plain and the window test
// programs both use it.

#include "cultivoprueba.h"
#include "mensajesmostrados.h"

#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "model/camposcultivo.h"
#include "platform/mensajes.h"

inline const QString kCuaderno1 = QStringLiteral("AN/23-00012-23-0001");
inline const QString kCuaderno2 = QStringLiteral("AN/23-00012-23-0002");
inline const QString kCerro = QStringLiteral("23-050-000-00001-00-00");
inline const QString kLlano = QStringLiteral("23-050-000-00002-00-00");
inline const QString kVega = QStringLiteral("23-050-000-00003-00-00");

class PruebaCuaderno : public EntornoCultivo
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
        ModoInicio = 0;
        CamposAgenda[1] = {QString(), QStringLiteral("DATO4"), QString()};
        CamposAgenda[3] = {QString(), QStringLiteral("DATO2"), QString()};
        NoDatoCuaderno = 5;
        NoDatoCifNifTitular = 3;
        CampoCodParcCE = QStringLiteral("DATO6");
        const QString parcela = QStringLiteral(
            "INSERT INTO D_PARCELAS (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, ANIO, DATO1, "
            "DATO2, DATO3, DATO5, DATO6) VALUES ('%1', '23', '050', '%2', 2, 2023, '%3', 'Ana Ruiz Paz', '12345678Z', "
            "'AN/23-00012-23-0001', %4)");
        const QString opc = QStringLiteral(
            "INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
            "TIPOMUESTREO, DATOCLAVE, DATO1) VALUES ('%1', '23', '050', '%2', 2023, 2023, %3, %4, '%5', %6, '%7')");
        EnParcelas({
            QStringLiteral("DELETE FROM D_AGENDA2"), QStringLiteral("DELETE FROM D_CUADERNOS"),
            QStringLiteral("DELETE FROM D_PARCELAS"), QStringLiteral("DELETE FROM D_PLANOS"),
            QStringLiteral("DELETE FROM D_OPC"),
            QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO4, DATO16, DATO17) VALUES "
                           "('Ana Ruiz Paz', 3, '12345678Z', '12345678Z', 'ES230001', 'T-77')"),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO3, DATO4, DATO9) VALUES "
                           "('AN/23-00012-23-0001', 2023, 'AN/23-00012', 'Ana Ruiz Paz', 'Luis Ruiz', '12345678Z')"),
            QStringLiteral("INSERT INTO D_CUADERNOS (CODIGO, ANIO, DATO1, DATO3, DATO9) VALUES "
                           "('AN/23-00012-23-0002', 2023, 'AN/23-00012', 'Luis Mora Gil', '11111111H')"),
            QStringLiteral("INSERT INTO D_PLANOS (CODIGO, NORDEN, DESCPLANO) VALUES ('AN/23-00012-23-0001', 1, 'Plano')"),
            parcela.arg(kCerro, QStringLiteral("000-00001-00-00"), QStringLiteral("Cerro"), QStringLiteral("'01'")),
            parcela.arg(kLlano, QStringLiteral("000-00002-00-00"), QStringLiteral("Llano"), QStringLiteral("'02'")),
            parcela.arg(kVega, QStringLiteral("000-00003-00-00"), QStringLiteral("Vega"), QStringLiteral("Null")),
            opc.arg(kCerro, QStringLiteral("000-00001-00-00"), QStringLiteral("100"), QStringLiteral("2023100"),
                    QStringLiteral("TRATFA0"), QStringLiteral("'1'"), QStringLiteral("Orden 1")),
            opc.arg(kCerro, QStringLiteral("000-00001-00-00"), QStringLiteral("60"), QStringLiteral("2023060"),
                    QStringLiteral("FERTILI"), QStringLiteral("Null"), QStringLiteral("Abono")),
            opc.arg(kCerro, QStringLiteral("000-00001-00-00"), QStringLiteral("90"), QStringLiteral("2023090"),
                    QStringLiteral("FERTILI"), QStringLiteral("'2'"), QStringLiteral("Abono")),
            opc.arg(kLlano, QStringLiteral("000-00002-00-00"), QStringLiteral("300"), QStringLiteral("2023300"),
                    QStringLiteral("RECOLEC"), QStringLiteral("'1'"), QStringLiteral("5000")),
        });
    }
};
