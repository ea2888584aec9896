#pragma once

// The Olivo example as the sheets see it: the auxiliary crop database, the
// common auxiliary database and a copy of the example parcel database, with
// the process-wide values of the olive crop and its catalogues loaded.

#include "entornoprueba.h"

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

class PruebaOlivo : public EntornoPrueba
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs statements on the parcel database, BDAux or BDCmn.
    void EnParcelas(const QStringList &sentencias);
    void EnAuxiliar(const QStringList &sentencias);
    void EnComun(const QStringList &sentencias);

    // The rows of a query on the parcel database as "a|b|c"; Null as "~".
    QStringList Filas(const QString &sql);

    // A sampling of the parcel-campaign "41-087-P1" of 2024 (calendar
    // campaign unless the test changed it) on a day of a year, with extra
    // column values "DATO1=2|DATO2=Null".
    void AltaMuestreo(short anio, short dia, const QString &tipo, const QString &datos = QString(),
                      short campania = 2024);

    BDatos bd;
    QString rutaParcelas;
};
