#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>

class BDatos;

// The parcels of one farm notebook and their records, as the notebook window
// shows and checks them.

// The placeholder word of the record sheets and its upper-case form, the
// count text of a parcel without records of a type.
inline const QString NoAplica = QStringLiteral("No Aplica");
inline const QString NoAplicaMayus = QStringLiteral("NO APLICA");

// The parcels of notebook Codigo in campaign Anio (of cycle Ciclo for the
// vegetable crop) as FilasParcelasCE gives them; with ConFaltas the record
// columns follow: treatments, fertilisations (TextoFichasCE), production
// estimate and harvested quantity ("FALTA" both when both are missing).
// Faltas gets four characters: "1" at 1 when some parcel has no
// treatment, at 2 when one has no fertilisation, at 3 and 4 when one has
// neither estimate nor harvest; "0000" when nothing is missing. 1 all
// parcels numbered; -2 some parcel without a number; 0 no parcel.
short LlenaParcelasCE(BDatos &BD, const QString &CodigoCE, short Anio, short Ciclo, bool ConFaltas,
                      QList<FilaVista> &Filas, QString &Faltas);

// "NO APLICA" when the parcel has no record of type TipoMuestreo in the
// campaign, "1 " + Etiqueta for one, "n " + Etiqueta + "es" for n; "NO
// APLICA" on failure.
QString TextoFichasCE(BDatos &BD, const QString &TipoMuestreo, const QString &Etiqueta, const QString &CodigoPT,
                      short Campania);

// Checks the parcel numbers of the notebook's parcels of the campaign (and
// cycle): each number shared by several parcels is reported with their
// names, and missing numbers once. The number of anomalies; 0 when none or
// on failure.
short CompruebaCodParcCE(BDatos &BD, const QString &CodigoCE, short Anio, short Ciclo);
