#pragma once

#include "historialparcela.h"

#include <QTreeWidgetItem>

class QTreeWidget;

// The history list of a parcel-campaign on a QTreeWidget. Each item's key
// is in column 0, Qt::UserRole.

// An item of the history list. The list sorts its texts by
// ComparaTextosHistorial, and the date column by the day it stands for.
class ItemHistorial : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &otro) const override;
};

// Rebuilds the list from LineasHistorialParcela; sorting is switched off
// while it fills and on again at the end, so the list then follows its
// current sort column and order. A failure to open the rows reaches the
// caller with the list cleared. After a later failure the lines read are
// listed and sorting stays off.
void LlenaHistorialParcela(BDatos &BD, QTreeWidget *Lista, const QString &CodigoPT, short Campania);
