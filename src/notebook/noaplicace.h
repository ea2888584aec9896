#pragma once

#include "core/controllista.h"

#include <QDate>
#include <QList>
#include <QString>

class BDatos;

// Not-applicable placeholders: for the record sheets, a parcel without
// treatments or without fertilisations still shows with "No Aplica". They
// are rows of the connection's temporary table Z_NOAPLICA (the columns of
// D_OPC), never stored records: they vanish with the connection, and each
// preparation replaces the earlier ones.

// Replaces the placeholders by one "TRATFA0" row for each parcel row whose
// treatments text (column 9) is "NO APLICA" and one "FERTILI" row for each
// whose fertilisations text (column 10) is, dated Fecha and of campaign
// Campania. The number of rows written; -1 when the table could not be
// made (nothing written).
int CreaRegistrosNoAplica(BDatos &BD, const QList<FilaVista> &Parcelas, const QDate &Fecha, short Campania);

// The source the record sheets read operations from: D_OPC together with
// the placeholders, as a FROM item named D_OPC; plain "D_OPC" when there
// are none.
QString OrigenOPCCE(BDatos &BD);

// Drops the placeholders, and removes the placeholder rows that older files
// keep in D_OPC itself (DATOCLAVE "~No Aplica"). Failures are ignored.
void BorraRegistrosNoAplica(BDatos &BD);
