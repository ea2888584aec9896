#pragma once

#include "criteriosinforme.h"

#include <QList>
#include <QString>
#include <QStringList>

class BDatos;

// What CuentaMuestreos counts: sampling rows or distinct parcels, and the
// values that count (any, 0 or more, exactly 0, above 0).
enum class FilasMuestreo { Observaciones, Parcelas };
enum class ValoresMuestreo { Todos, Observados, Ausencia, Presencia };

// Rows of D_MUESTREOS of type Tipo in the period joined to the parcels of
// the criteria, counted as asked on the column DATO + n.
qint64 CuentaMuestreos(BDatos &BD, const CriteriosInforme &c, FilasMuestreo Filas, ValoresMuestreo Valores,
                       const QString &Tipo, int n);

// One row of the sampling statistics: key "k" + n, the caption and the
// seven column texts ("Máximo" … "% Parcelas con presencia").
struct FilaEstadisticaMuestreo {
    QString Clave;
    QString Dato;
    QStringList Columnas;
};

// The statistics of every datum X_ELABORADOS (of Aux) defines for the
// sampling type, in NORDEN order. With a crop other than 0 the phenology
// stages (type "F", datum up to NumEstadosFenol) show only the parcel
// columns. Errors reach the caller.
QList<FilaEstadisticaMuestreo> CalculaMuestreos(BDatos &BD, BDatos &Aux, const CriteriosInforme &c,
                                                const QString &Tipo, short Cultivo, short NumEstadosFenol);
