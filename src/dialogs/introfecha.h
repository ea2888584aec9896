#pragma once

#include "platform/bdatos.h"

#include <QDate>
#include <QString>

// The rules behind the two date dialogs (frmIntroFecha, frmNuevaFecha):
// the date they propose, the date text and day of the year they give back,
// and the creation of the new dated record.

// Limits of the date pickers, and the date a picker keeps when it is given
// a text it cannot take.
inline QDate FechaMinimaSelector() { return QDate(1601, 1, 1); }
inline QDate FechaMaximaSelector() { return QDate(3000, 12, 31); }
inline QDate FechaInicialSelector() { return QDate(1999, 9, 9); }

// The working year of the date dialog: AnioCampania, or the year of hoy for
// 1111 (the year of average data).
short AnioTrabajoFecha(short AnioCampania, const QDate &hoy = QDate::currentDate());

// The date the date dialog proposes: FechaAnioIni, or when it is empty the
// campaign's first day (Globales::FechaIniCamp) of the working year.
QString FechaPropuesta(const QString &FechaAnioIni, short AnioTrabajo);

// The date a picker shows for a proposed text: the date it reads in
// day/month/year order when that lies within the limits, otherwise
// FechaInicialSelector(). Valida tells which.
QDate FechaSelector(const QString &Texto, bool *Valida = nullptr);

// The date text of a picked date (dd/mm/yyyy) and its day of the year in
// the system's calendar (every fourth year a leap year).
QString TextoFechaSelector(const QDate &Fecha);
short DiaFechaSelector(const QDate &Fecha);

// Whether the parcel already holds a record equal to the one the new-record
// dialog would create: an operation of the type on that day of the year with
// the same key ("---" for a type with key datum, else the day), or a
// sampling of the type on that date in the campaign. Never for an analysis:
// analyses of one type and date are told apart by their creation stamp.
// Errors reach the caller.
bool ExisteRegistroNuevo(BDatos &BD, short TipoDato, const QString &CodProv, const QString &CodTerm,
                         const QString &CodParc, short AnioCampania, short Anio, const QString &Tipo, short DiaJul);

// The acceptance of the new-record dialog for a picked date: for cotton
// (crop 0) a second "SIEMBRA" operation in the date's calendar year is
// refused with the sowing warning; an equal record on the date is refused
// with "Ya existe <sheet title> Igual con esa fecha"; otherwise the record
// is created (CreaRegistroDia). Returns the day of the year of the created
// record and sets FechaTexto to its date text; 0 after a refusal, the
// message shown and FechaTexto unchanged.
short CreaRegistroNuevaFecha(BDatos &BD, short TipoDato, const QString &CodProv, const QString &CodTerm,
                             const QString &CodParc, short AnioCampania, const QString &Tipo, const QDate &Fecha,
                             QString &FechaTexto);
