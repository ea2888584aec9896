#pragma once

#include <QString>
#include <QStringList>

class BDatos;

// Carrying a farm's per-campaign data (staff, water points, protected
// zones) into a new campaign.

// The tables copied, in order.
QStringList TablasCampaniaExplotacion();

// Copies into campaign AnioNuevo the farm's rows of Tabla of its most
// recent campaign before AnioNuevo; a later campaign is never copied
// backwards and a row the new campaign already has is not repeated, so a
// second run adds nothing. A row the new campaign refuses (a key it already
// holds) is left out and described in Omitidas (the row's values and the
// reason), and the other rows are still copied. The number of rows added; -1
// on failure, with the description in Error and nothing added.
int CopiaDatosExplNuevaCampania(BDatos &BD, const QString &Tabla, const QString &CifNif, short AnioNuevo,
                                QString &Error, QStringList *Omitidas = nullptr);
