#pragma once

#include "platform/bdatos.h"

#include <QString>

// Reading one column of a parcel-campaign row, and the check of a parcel
// code before a new parcel, campaign, duplicate or recode.

// The column's text in the parcel's D_PARCELAS row of year Anio (with 0 the
// latest campaign's row); "" when there is no row or the value is Null. A
// column D_PARCELAS lacks, or a database error, raises ErrorBD.
QString LeeDatoParcela(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                       const QString &CodParc, const QString &Columna);
// The same for the row of a parcel key.
QString LeeDatoParcelaCodPT(BDatos &BD, const QString &CodigoPT, short Anio, const QString &Columna);

// Looks for the land-register reference CodProv + TermCatas (when not empty)
// + CodParc among the parcels of every municipality (for check kind 2 only
// in campaign Anio) and answers, with the messages the user sees:
// 1 free, or the user chose to go on; 0 refused; -1 the parcel-campaign
// exists. Kind 1 with mode "NUEVA" refuses a used code; kind 1 with another
// mode refuses it in another municipality and asks in the same one
// (NomTermino); any other kind answers as kind 2.
short ValidaCodigoParcela(BDatos &BD, const QString &CodProv, const QString &TermCatas, short Anio,
                          const QString &CodParc, short TipoComprobacion, const QString &Modo,
                          const QString &NomTermino);
