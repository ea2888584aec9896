#pragma once

#include <QDate>
#include <QString>

// Day codes of dated records and the campaign calendar.
//
// The codes of a date of calendar year Y in campaign C:
//   DIAJUL  day of the year, 1 to 366
//   DIAJES  Y * 1000 + DIAJUL
//   DIAJUT  days since 01/01/1900 in the real (Gregorian) calendar, plus 1
//   DIAORD  day number inside the campaign the date falls in (1 = first day)
//   DIAOR2  0 before C, DIAJUL in C, DIAJUL + 365 + EsBisiesto(C) in C + 1,
//           732 later
// Every code but DIAJUT uses the system's leap-year rule (calendario.h); the
// two calendars agree for 1901 to 2099.
//
// A campaign is named by the year it starts in and starts on the day
// fechaIniCamp ("dd/mm"); campDesplazada is true when that is not "01/01",
// and the campaign then ends the day before in the next year. Routines that
// depend on them take them as arguments; the overloads without read
// Globales::FechaIniCamp and Globales::CampDesplazada. An empty or malformed
// start text counts as "01/01".

// Y * 1000 + FechaADiaJul(diaMes, Y) without messages: an empty text gives
// Y * 1000, a text that is not valid Y * 1000 - 1. A month of 14 or more
// raises std::out_of_range as in FechaADiaJul.
int DiaJes(const QString &diaMes, short anio);

// DIAJUT of a date text in day-month-year order; 0 when it is no date.
int DiaJut(const QString &fecha);
// DIAJUT of a date.
int DiaJut(const QDate &fecha);

// DIAJUT of a DIAJES code; 0 for an invalid code or a day that does not
// exist in the real calendar (29/02/1900).
int DiaJutDeDiaJes(int diaJes);

// "dd/mm" (modo 0), "dd/mm/yy" (1) or "dd/mm/yyyy" (2) of a DIAJES code;
// "" for a code that is not 7 digits with a day from 1 to 366, a day beyond
// its year, or another mode.
QString FechaDeDiaJes(int diaJes, short modo);

// The same three forms of a DIAJUT code, in the real calendar; "" for
// another mode.
QString FechaDeDiaJut(int diaJut, short modo);

// DIAORD of day diaJul of year anio.
short DiaOrden(short diaJul, short anio, const QString &fechaIniCamp, bool campDesplazada);
short DiaOrden(short diaJul, short anio);

// DIAOR2 of day diaJul of year anio for the record's campaign.
short DiaOrden2(short diaJul, short anio, short campania);

// Day of the year of the campaign day orden; its calendar year is given back.
short DiaDeOrden(short orden, short campania, short &anio, const QString &fechaIniCamp,
                 bool campDesplazada);
short DiaDeOrden(short orden, short campania, short &anio);

// Date text of the campaign day orden in the forms of FechaDeDiaJes; "" for
// another mode or a day beyond the campaign's second year.
QString FechaDeOrden(short orden, short campania, short modo, const QString &fechaIniCamp);
QString FechaDeOrden(short orden, short campania, short modo);

// Campaign year of a day: the year before when the day's month is before the
// start month (only months are compared).
short AnioCampania(short diaJul, short anio, const QString &fechaIniCamp);
short AnioCampania(short diaJul, short anio);

// Campaign year of the day hoy; of today without it.
short CampaniaActual(const QDate &hoy, const QString &fechaIniCamp, bool campDesplazada);
short CampaniaActual();

// "dd/mm/yyyy" of the campaign's last day.
QString FinCampania(short campania, const QString &fechaIniCamp, bool campDesplazada);
QString FinCampania(short campania);

// Calendar month of the i-th month (1 to 12) of the campaign.
short MesCampania(short i, const QString &fechaIniCamp);
short MesCampania(short i);

// DIAJES of the first and the last day of a month; months 13 to 24 are the
// months of the next year. Raises std::out_of_range for other months.
void LimitesMes(short mes, short anio, int &desde, int &hasta);

// Campaign label of a year text: the text itself, or with a split campaign
// the text, "-" and the last two digits of the next year ("2019-20").
QString EtiquetaCampania(const QString &anio, bool campDesplazada);
QString EtiquetaCampania(const QString &anio);

// Farm-notebook campaign label of year anio for a crop (0 to 22); "" for
// another crop number. Does not look at the campaign start.
QString EtiquetaCampaniaCultivo(short cultivo, short anio);

// Four-digit year of a two-digit text: "00" to "50" give 2000 to 2050, "51"
// to "99" 1951 to 1999 (texts compare as texts: "5" gives 2005, "6" 1906);
// 0 when the text is no number.
short Anio4(const QString &anio2);

// SQL condition " WHERE … " of the D_PARCELAS rows of a parcel in a year
// (every year when anio is 0 or less).
QString WhereParcela(const QString &provincia, const QString &termino, short anio,
                     const QString &parcela);
// SQL condition " WHERE … " of the dated rows of a parcel in a campaign.
QString WhereParcelaCampania(const QString &provincia, const QString &termino, short campania,
                             const QString &parcela);
// "SELECT * FROM <tabla> WHERE CODIGOPT = '<codigoPt>' AND <columna> = <numero> ".
// tabla and columna are names fixed by the caller's code, not data.
QString SqlParcelaCampo(const QString &tabla, const QString &codigoPt, const QString &columna,
                        int numero);
