#pragma once

#include <QDate>

// The printing period of a notebook's record sheets.

// The default period of campaign Anio: the campaign's first to last day; in
// integrated management (TipoConvenio empty) 01/07 of the year before to
// 30/06 of the year after.
void PeriodoPorDefecto(short Anio, QDate &Desde, QDate &Hasta);

// The middle day of a period: the mean of the two serial day numbers, a
// half rounded to the even day.
QDate FechaMediaPeriodo(const QDate &Desde, const QDate &Hasta);

// The DIAJES codes of a valid period (Hasta not before Desde). False, after
// "La fecha final de periodo debe ser mayor o igual a la fecha inicial",
// with the codes left as they were.
bool CompruebaPeriodo(const QDate &Desde, const QDate &Hasta, int &DiaIni, int &DiaFin);

// The day of the placeholder records: the middle day of the part of the
// period that lies inside campaign Anio, or of the whole period when the two
// do not meet.
QDate FechaNoAplicaCE(const QDate &Desde, const QDate &Hasta, short Anio);

// Whether entry i (1..n) of the print list is ticked by default in the
// chosen-sheets mode: the farm page and the two sheets after it, and the two
// treatment sheets (their positions, 0 when absent).
bool FichaMarcadaPorDefecto(int Posicion, int PosicionTrata2, int PosicionTratam);
