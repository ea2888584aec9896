#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>

// The fields of one record of a delimited text as spreadsheets save it: a
// field that begins with a double quote runs to its closing quote, a doubled
// quote inside it stands for one quote, and the separator inside it is text.
// Characters after the closing quote and before the next separator are kept.
// cerrado (when given) is false when a quoted field runs to the end of the
// record without its closing quote; the field then holds the rest.
QStringList CamposCsv(QStringView registro, QChar separador, bool *cerrado = nullptr);
