#pragma once

#include "platform/bdatos.h"

#include <QString>

// Product tables PRODUCTOS and PRODUCTOS_PI of a parcel database.

// Refreshes the product tables of Destino (a parcel database) from the
// register of Origen (the common auxiliary database) for the open crop
// (NoCultivoActual, CultivoRecursos), and hands the users' products of
// Destino back to P1PRODUCTOS. Only rows not already present are added;
// PRODUCTOS_PI is rebuilt keeping the users' substances. Each table's change
// is whole or nothing. Shows nothing. Returns 1 when it ran to its end (also
// when the crop has no authorised formulation: nothing is changed), 0 when
// a step failed (what the earlier steps wrote stays; Error, when given,
// receives the engine's description).
short ActualizaTablasProductos(BDatos &Origen, BDatos &Destino, QString *Error = nullptr);

// The P1FORMCULT column of a crop: "k" + two-digit number + first five
// characters of the key (k03Arroz).
QString ColumnaFormCultivo(short NoCultivo, const QString &ClaveCultivo);
