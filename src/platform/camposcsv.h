#pragma once

#include <QChar>
#include <QList>
#include <QStringList>
#include <QStringView>

// The fields of one record of a delimited text as spreadsheets save it: a
// field that begins with a double quote runs to its closing quote, a doubled
// quote inside it stands for one quote, and the separator inside it is text.
// Characters after the closing quote and before the next separator are kept.
// cerrado (when given) is false when a quoted field runs to the end of the
// record without its closing quote; the field then holds the rest.
QStringList CamposCsv(QStringView registro, QChar separador, bool *cerrado = nullptr);

// The records of a delimited text: each ends at a line end (CR LF, LF or
// CR) outside double quotes. A field that begins with a double quote (at
// the start of a record or after one of ",", ";" and tab) holds its line
// breaks, as a spreadsheet saves a cell of several lines; each break is kept
// as LF. A quote that is never closed holds none: its record ends at its
// own line end, as if it were not there. A last line end adds no record.
// Lineas, when given, gets the line (from 1) where each record begins.
QStringList RegistrosCsv(QStringView texto, QList<int> *Lineas = nullptr);
