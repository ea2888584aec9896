#pragma once

#include <QString>

// The one quoting routine for values put into SQL text.

// A text as an SQL literal: in single quotes, each quote inside doubled.
QString TextoSQL(const QString &texto);
// A number as plain decimal text with "." (no thousands separator).
QString NumeroSQL(int numero);
QString NumeroSQL(qint64 numero);
QString NumeroSQL(double numero);
// A text as a Jet LIKE pattern that matches it literally: each wildcard
// (*, ?, #) and each opening bracket goes into brackets.
QString SinComodines(const QString &texto);
// A table or column name in brackets, for names already checked against
// the real tables and columns (BDatos::Tablas, BDatos::Columnas).
QString NombreSQL(const QString &nombre);
