/*
 * Puts a test on the first D_PARCELAS row, sharing its recordset through RecDParc until teardown.
 */
#include "prueba_cultivo.h"

#include "model/parcelaactual.h"

using namespace Globales;

void PruebaCultivo::Abre(short n, const QString &clave)
{
    AbreCultivo(n, clave);
    // A fatal assertion leaves only its own function, so the caller must check.
    if (HasFatalFailure())
        return;
    parcela = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS ORDER BY CODIGOPT, ANIO"));
    ASSERT_FALSE(parcela.Eof());
    prov = parcela.Text(QStringLiteral("CODPROVINCIA"));
    term = parcela.Text(QStringLiteral("CODTERMINO"));
    parc = parcela.Text(QStringLiteral("CODPARCELA"));
    anio = short(parcela.Field(QStringLiteral("ANIO")).toInt());
    RecDParc = &parcela;
}

void PruebaCultivo::TearDown()
{
    // RecDParc points into this fixture, so it is cleared before the recordset closes.
    RecDParc = nullptr;
    if (parcela.IsOpen())
        parcela.Close();
    EntornoCultivo::TearDown();
}
