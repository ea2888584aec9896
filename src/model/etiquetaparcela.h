#pragma once

#include <QString>

// The label of a parcel in parcel lists, by the label mode
// ModoListadoParcelas: 1 code and name, 2 name and code (joined by a blank),
// 3 the name, 4 the code; "" for any other mode.
QString EtiquetaParcela(const QString &Codigo, const QString &Identificacion);
