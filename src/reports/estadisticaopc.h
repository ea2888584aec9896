#pragma once

#include "criteriosinforme.h"

#include <QList>
#include <QString>

class BDatos;

// One group of the operation statistics: the values of datum 1 and 2, its
// operations (distinct data, parcel and day) and the mean DIAJUT.
struct GrupoOpc {
    QString Dato1, Dato2;
    qint64 Cuenta = 0;
    double FechaMedia = 0;
};

// Rebuilds the connection's work table TEMP (CreaTablaTrabajo) with one row per operation of type Tipo in
// the period on the parcels of the criteria: DATOa (and DATOb when b > 0)
// and FechaMedia. Valor, when not empty, keeps only that value of datum a.
// A failure to make it raises (the report must not read an old TEMP).
void CreaTablaOpc(BDatos &BD, const CriteriosInforme &c, const QString &Tipo, int a, int b, const QString &Valor);
// The groups of TEMP, which then goes.
QList<GrupoOpc> GruposOpc(BDatos &BD, int a, int b);

// One row of the operations list and of its chart.
struct FilaEstadisticaOpc {
    QString Clave;        // "k" + row number
    QString Dato1, Dato2; // Dato1 "~Resto" for the pooled row
    QString Cuenta, Porcentaje, PorParcela, FechaMedia;
    QString Etiqueta;     // chart label
    double Valor = 0;     // chart percentage
};

// The rows of the groups in their order: groups of Umbral operations or
// fewer (when Umbral > 0) pooled into a last "~Resto" row; NumParcelas the
// parcels of the selection; ConDato2 whether a second datum is shown.
QList<FilaEstadisticaOpc> ListaEstadisticaOpc(const QList<GrupoOpc> &Grupos, int Umbral, qint64 NumParcelas,
                                              bool ConDato2);

// "2009/Mes: 05 - Dia: 12" of a DIAJUT (rounded to the even day).
QString TextoFechaMedia(double DiaJut);
