#pragma once

#include <QDate>
#include <QString>

// The system's own calendar: month lengths, day numbers of the year (1 to
// 366), "dd/mm" texts and the weekday.
//
// Leap years follow the system's rule, not the Gregorian one: every year
// divisible by 4, with no century exception, and the year 1111, under which
// average data are stored (so 1900 and 2100 are leap years here).
//
// Routines that get an argument outside their tables raise
// std::out_of_range; none reads outside its tables.

// 1 for a leap year of the system's rule, else 0.
short EsBisiesto(short anio);

// Days of the month. A month below 1 is raised by 12 once, one above 12
// lowered by 12 once (the year stays); months -11 to 24 are served, others
// raise std::out_of_range.
short DiasMes(short mes, short anio);

// Days from the start of the year to the end of the month (month 0 gives 0,
// 12 the length of the year). Raises std::out_of_range outside 0 to 12.
short DiasAcumMes(short mes, short anio);

// Spanish name of the month ("Enero" …), brought into 1 to 12 as in
// DiasMes; with letras above 0 only that many first characters.
QString NombreMes(short mes, short letras);

// "dd/mm", each part padded with "0" to two characters.
QString FormatoDiaMes(short dia, short mes);

// "dd/mm" of a day of the year; "" beyond the year's end.
QString DiaJulAFecha(short diaJul, short anio);

// "dd/mm/yyyy" of a day of the year; raises std::out_of_range beyond the
// year's end.
QString DiaJulAFechaAnio(short diaJul, short anio);

// Splits a typed day-and-month text at its first character that is not a
// digit. Returns 1 valid (dia and mes set), 0 empty text, -1 not valid. Both
// parts must be numbers (the month part may carry the decimal separator
// sepDecimal; whole values round half to even). No calendar check: 31/02 is
// valid.
short SeparaDiaMes(const QString &texto, short &dia, short &mes, const QString &sepDecimal);
// The same with the system's separator (Globales::SepDecimal).
short SeparaDiaMes(const QString &texto, short &dia, short &mes);

// Day of the year of a typed "dd/mm" text: 0 empty, -1 not valid. With a
// field name not empty it first shows "FECHA <campo> NO VALIDA" or
// "INTRODUCIR FECHA <campo>" in a plain box; pass "" to convert quietly.
// Month 13 counts on from the year's end; a month of 14 or more, or below 1,
// raises std::out_of_range (callers of typed texts catch it).
short FechaADiaJul(const QString &texto, short anio, const QString &campo,
                   const QString &sepDecimal);
short FechaADiaJul(const QString &texto, short anio, const QString &campo);

// Weekday, Monday 1 to Sunday 7, of fecha, or when it is empty of
// diaMes + "/" + anio; 0 when that is no real date. Never raises.
short DiaSemana(const QString &fecha, const QString &diaMes, short anio);

// Reads a date written in day-month-year order in the real calendar: day,
// month and year separated by "/", "-", "." or a blank, a two-digit year as
// Anio4 reads it, optionally followed by a blank and a time of day. Returns
// an invalid QDate when the text is no date.
QDate LeeFechaDMA(const QString &texto);
