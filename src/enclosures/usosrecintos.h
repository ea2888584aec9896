#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>
#include <QStringList>

class BDatos;

// The bulk land-use assignment: the stored enclosures of every campaign,
// listed once per land-register enclosure (province, municipality, polygon,
// parcel and enclosure), and the new use written into all their rows.

// The D_PARCELAS column of the farm holder (CamposAgenda 3); "" when the
// crop has none or the table lacks it.
QString ColumnaTitularUsos(BDatos &BD);

// The distinct holders of the parcels, in order; none without a holder
// column. Errors end the list with the entries so far.
QStringList TitularesUsos(BDatos &BD);

// The enclosures found: Modo 1 those of the province and municipality, 2 of
// the parcels whose holder is Titular, any other all of them. One row per
// enclosure (key "k" + the five codes): holder, parcel label, province,
// municipality, polygon, parcel, enclosure, use (those of the last stored
// row read). Rows with a Null code are left out. Raises ErrorBD when the
// query fails.
QList<FilaVista> FilasRecintosUso(BDatos &BD, short Modo, const QString &CodProvincia, const QString &CodTermino,
                                  const QString &Titular);

// Sets USO to Uso in every zRELPARCELAS_SIG3 row of each enclosure given by
// its five codes (province, municipality, polygon, parcel, enclosure), all
// in one transaction: on a failure nothing changes and the ErrorBD reaches
// the caller. Returns the number of rows changed.
int AsignaUsoRecintos(BDatos &BD, const QList<QStringList> &Codigos, const QString &Uso);
