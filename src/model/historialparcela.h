#pragma once

#include "platform/bdatos.h"

#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;

// The history list of a parcel-campaign: one line per crop operation in
// date order, with the columns "Fecha", "NoDia", "Operación", "Detalles"
// and "Otros detalles" (the window lays them out).
//
// Each item's key (column 0, Qt::UserRole) reads: "k", the sheet-tab digit
// ("3" treatments, "6" sales, purchases and incidences, "4" the other crop
// operations), the type code padded with blanks to 7 characters, DIAJES
// (7 digits) and DATOCLAVE.

// An item of the history list. The list sorts its texts as a person reads
// them, numbers by their value ("2021045-2" before "2021045-10"), and the
// date column by the day it stands for.
class ItemHistorial : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &otro) const override;
};

// The key of a history line.
QString ClaveHistorial(const QString &TipoMuestreo, int DiaJes, const QString &DatoClave);

// Rebuilds the list from the D_OPC rows of the parcel-campaign (DIAJUT,
// TIPOMUESTREO order); sorting is switched off while it fills and on again
// at the end, so the list then follows its current sort column and order.
// A failure to open the rows reaches the caller with the list cleared. A
// later failure (a type missing from CatalogoOPC, a repeated key) ends the
// filling there, leaves sorting off and shows the error's description,
// except in crop 18.
void LlenaHistorialParcela(BDatos &BD, QTreeWidget *Lista, const QString &CodigoPT, short Campania);
