#pragma once

#include <QString>
#include <QStringList>

// Message texts by code, zones of places and shape checks of codes.
// None raises; failures give the empty or zero result stated.

// DESCLIT of LITERALES (BDCmn) for the code; "" when absent, Null or on error.
QString LeeLiteral(const QString &Codigo);

// Descripcion of the LITERALES2 row (BDCmn) with that CODIGO and NoOrden;
// "" when missing.
QString LeeLiteral2(const QString &Codigo, short NoOrden);
// The Descripcion texts of every LITERALES2 row with that CODIGO, in NoOrden
// order (help paragraphs); empty when none or on error.
QStringList LeeParrafosLiteral2(const QString &Codigo);
// The same joined by Separador (for example "\r").
QString LeeTextoLiteral2(const QString &Codigo, const QString &Separador);

// Vulnerable zone of a place code (PZV/ZV of BDCmn): the zone number, and
// Descripcion receives its text; 0 and Descripcion untouched when none.
short LeeZonaZV(const QString &CodigoLugar, QString &Descripcion);
// Crop zone of a parcel code (PZB_Terminos by the first six characters, then
// PZB by the whole code, both with ZB of BDAux); the second overrides.
short LeeZonaZB(const QString &CodigoParcela, QString &Descripcion);

// Shape of a Spanish tax number by person kind ("F", "J" or ""): -1 valid,
// 0 not. With Avisar a text that is not valid shows "Cif/Nif no válido".
short ValidaCifNif(const QString &CifNif, const QString &TipoPersona, bool Avisar);
// "F" (eight digits first), "J" (eight digits last) or "-".
QString TipoCifNif(const QString &CifNif);
// -1 when the character is a capital "A" to "Z", else 0.
short EsLetraMayuscula(const QString &Caracter);

// Summary of a phenology value (one mark per stage, NumEstadosFenol stages
// from X_ELABORADOS of BDAux): Orden "ABC" or "BAC"; "" when not possible.
QString TextoFenologia(const QString &Fenologia, const QString &Orden, const QString &Separador);
// Text of a packed weather value (characters 6-10, 11-15, 16-20).
QString TextoMeteo(const QString &Meteo);
// "0" at or below 0.01, else "##0.00" with SepDecimal.
QString FormatoPorcentaje(float Valor);
// "PUNTOCOMA" when the line holds ";", else "COMA".
QString DetectaSeparadorCsv(const QString &Linea);
