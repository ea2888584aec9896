/*
 * Prepares the olive crop for the sheet tests and supplies their data. SetUp runs the base fixture
 * first and then opens crop 2, AltaMuestreo inserts extra samplings, and SeleccionOlivo makes a
 * parcel row the current one.
 */
#include "test_muestreos_entorno.h"

#include "pruebahojas.h"

#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "model/parcelaactual.h"
#include "platform/mensajes.h"

void PruebaOlivo::SetUp()
{
    EntornoPrueba::SetUp();
    // The samplings and analyses of the olive crop, without its operations.
    AbreCultivo(2, QStringLiteral("Olivo"), false);
    Globales::NumEstadosFenol = 11;
    rutaParcelas = RutaParcelas();
}

void PruebaOlivo::AltaMuestreo(short anio, short dia, const QString &tipo, const QString &datos, short campania)
{
    // Year and day joined in one sortable number: day 10 of 2024 gives 2024010.
    const int diaJes = anio * 1000 + dia;
    QString columnas = QStringLiteral("CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
                                      "DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO");
    QString valores = QStringLiteral("'41-087-P1', '41', '087', 'P1', %1, %2, %3, %4, %5, %6, %7, '%8'")
                          .arg(campania)
                          .arg(anio)
                          .arg(dia)
                          .arg(diaJes)
                          .arg(DiaJutDeDiaJes(diaJes))
                          .arg(DiaOrden(dia, anio))
                          .arg(DiaOrden2(dia, anio, campania))
                          .arg(tipo);
    // DATO1=2|DATO2=Null adds two columns and the values 2 and Null. Values go into the SQL as
    // written, so a text value must bring its own quotes.
    for (const QString &par : datos.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        columnas += QStringLiteral(", ") + par.section(QLatin1Char('='), 0, 0);
        valores += QStringLiteral(", ") + par.section(QLatin1Char('='), 1);
    }
    EnParcelas({QStringLiteral("INSERT INTO D_MUESTREOS (%1) VALUES (%2)").arg(columnas, valores)});
}

#include <QDir>
#include <QPixmap>
#include <QWidget>

ParcelaSeleccionada SeleccionOlivo(BDatos &bd, const QString &codigoPt, short anio, Recordset &fila)
{
    ParcelaSeleccionada s = SeleccionDeClave(codigoPt, anio);
    fila = bd.AbreDynamic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE CODIGOPT = '%1' AND ANIO = %2")
                              .arg(codigoPt)
                              .arg(anio));
    // Only the address is kept, so the caller's recordset must outlive every use of RecDParc.
    Globales::RecDParc = &fila;
    return s;
}
