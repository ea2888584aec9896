#pragma once

#include <QString>

class Recordset;

namespace Globales {

// The D_PARCELAS row of the working window's current parcel-campaign: the
// window points this at its record set (frmMain.RecDParc) and keeps it
// positioned; nullptr while no parcel is shown. New operations take their
// pre-filled parcel values from it.
inline Recordset *RecDParc = nullptr;

} // namespace Globales

// The text of a column of the current parcel row; "" while no parcel is shown
// or when the column cannot be read.
QString TextoParcelaActual(const QString &Columna);
