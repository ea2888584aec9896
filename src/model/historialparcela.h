#pragma once

#include "platform/bdatos.h"

#include <QList>
#include <QString>
#include <QStringList>

// The history list of a parcel-campaign: one line per crop operation in
// date order, with the columns "Fecha", "NoDia", "Operación", "Detalles"
// and "Otros detalles" (the window lays them out; historialparcela_ventanas.h
// fills it).
//
// Each line's key reads: "k", the sheet-tab digit
// ("3" treatments, "6" sales, purchases and incidences, "4" the other crop
// operations), the type code padded with blanks to 7 characters, DIAJES
// (7 digits) and DATOCLAVE.

// A line of the history: its key, its day code (DIAJES) and the texts of
// its five columns.
struct LineaHistorial {
    QString clave;
    int dia = 0;
    int secuencia = 1;  // its place among the lines of its day, from 1
    QStringList textos;
};

// The order of two texts of a history column as a person reads them:
// numbers by their value ("2021045-2" before "2021045-10"), letter case
// ignored. Below 0, 0 or above 0 as a is before, with or after b.
int ComparaTextosHistorial(const QString &a, const QString &b);

// The key of a history line.
QString ClaveHistorial(const QString &TipoMuestreo, int DiaJes, const QString &DatoClave);

// The lines of the D_OPC rows of the parcel-campaign (DIAJUT, TIPOMUESTREO
// order), Lineas emptied first. True when every row was read. A failure to
// open the rows reaches the caller. A later failure (a type missing from
// CatalogoOPC, a repeated key) ends the reading there with the lines so far,
// shows the error's description, except in crop 18, and gives false.
bool LineasHistorialParcela(BDatos &BD, QList<LineaHistorial> &Lineas, const QString &CodigoPT, short Campania);
