#pragma once

#include "platform/bdatos.h"

#include <QString>

// Rewrites, in every campaign, the parcel data that point to a recoded
// parcel: each reference column of the open crop (X_PARCELAS rows with
// TIPOENTRADA 14 or 15) holding exactly the old reference text gets the new
// one. A reference text is the name padded with blanks to 21 characters
// (a longer name stays whole) followed by province-municipality-parcel code.
// An update that fails ends the rewrite silently (the columns done stay).
void RecodificaReferencias(BDatos &BD, const QString &NomParcela, const QString &CodProv,
                           const QString &CodTermAntes, const QString &CodTermDespues,
                           const QString &CodParcAntes, const QString &CodParcDespues);
