#pragma once

#include "platform/bdatos.h"

#include <QString>
#include <QVariant>

// Single-value lookup: the value of CampoResultado in the last row of Tabla
// whose CampoClave1 equals ValorClave1 (as text) and, when CampoClave2 is not
// empty, whose CampoClave2 equals ValorClave2Texto (as text) or, when that
// text is empty, ValorClave2Num (as a number).
// Gives "" when the value is Null, when no row matches and on any error
// (missing table or column, refused query). Never shows a message.
// Numbers come in the system's format (SepDecimal), dates as dd/mm/yyyy.
QString LeeValorTabla(BDatos &BD, const QString &Tabla, const QString &CampoClave1,
                      const QString &ValorClave1, const QString &CampoClave2,
                      const QString &ValorClave2Texto, short ValorClave2Num,
                      const QString &CampoResultado);

// The names of a province and of a municipality in B_PROVINCIAS and
// B_TERMINOS of BDCmn; "" when not found.
QString NombreProvincia(const QString &CodProvincia);
QString NombreTermino(const QString &CodProvincia, const QString &CodTermino);
// The name in B_COMARCAS of the district that B_TERMINOS gives the
// municipality (CODCOMARCAPAC); "" when either is not found.
QString NombreComarca(const QString &CodProvincia, const QString &CodTermino);

// DESCTIPO of X_AGENDAcmn (BDCmn) with that NORDEN; "" on any error.
QString NombreTipoAgenda(short Orden);

// The number text of the data sheets and cards: two decimals at most
// (cut, not rounded), after Ancho - 2 × the integer digits blanks, so that
// numbers line up on the right.
// "" and "-1" give "". Raises std::invalid_argument when Ancho is below
// twice the number of characters before the separator.
QString FormateaNumeroAlineado(const QString &Numero, short Ancho);

// A field value as text the way the system shows it: Null "", numbers with
// SepDecimal, dates dd/mm/yyyy (with the time when it is not midnight).
QString TextoValor(const QVariant &valor);
