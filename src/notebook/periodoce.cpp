/*
 * Works out the dates used to print the record sheets: the default period, its middle day, its day
 * codes and the day given to placeholder records. The campaign limits come from global settings
 * through inicioCampania and FinCampania, with the calendar year as a fallback in the default
 * period. FechaNoAplicaCE cuts the period to the campaign and leaves the rest to
 * FechaMediaPeriodo.
 */
#include "periodoce.h"

#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "platform/mensajes.h"

#include <algorithm>

using namespace Globales;

namespace {

// Serial day number counted from 30/12/1899.
qint64 serie(const QDate &d)
{
    return QDate(1899, 12, 30).daysTo(d);
}

QDate inicioCampania(short Anio)
{
    // FechaIniCamp holds day and month only; the year is added here, and 1 January serves when the
    // result is no date.
    const QDate d = LeeFechaDMA(FechaIniCamp + QLatin1Char('/') + QString::number(Anio));
    return d.isValid() ? d : QDate(Anio, 1, 1);
}

} // namespace

void PeriodoPorDefecto(short Anio, QDate &Desde, QDate &Hasta)
{
    if (TipoConvenio.isEmpty()) {
        Desde = QDate(Anio - 1, 7, 1);
        Hasta = QDate(Anio + 1, 6, 30);
        return;
    }
    Desde = inicioCampania(Anio);
    Hasta = LeeFechaDMA(FinCampania(Anio));
    if (!Hasta.isValid())
        Hasta = QDate(Anio, 12, 31);
}

QDate FechaMediaPeriodo(const QDate &Desde, const QDate &Hasta)
{
    const qint64 suma = serie(Desde) + serie(Hasta);
    // The division drops the half, so an odd result is raised by one: a sum of 7 gives 3 and then
    // 4, while 9 gives 4 and stays.
    qint64 medio = suma / 2;
    // An odd sum is a half: it goes to the even day.
    if (suma % 2 != 0 && medio % 2 != 0)
        medio += 1;
    return QDate(1899, 12, 30).addDays(medio);
}

bool CompruebaPeriodo(const QDate &Desde, const QDate &Hasta, int &DiaIni, int &DiaFin)
{
    // Equal dates pass, as a period of one day.
    if (Hasta < Desde) {
        Mensajes::MsgBox(QStringLiteral("La fecha final de periodo debe ser mayor o igual a la fecha inicial"),
                         Mensajes::vbInformation);
        return false;
    }
    DiaIni = DiaJes(FormatoDiaMes(short(Desde.day()), short(Desde.month())), short(Desde.year()));
    DiaFin = DiaJes(FormatoDiaMes(short(Hasta.day()), short(Hasta.month())), short(Hasta.year()));
    return true;
}

QDate FechaNoAplicaCE(const QDate &Desde, const QDate &Hasta, short Anio)
{
    const QDate iniCamp = inicioCampania(Anio);
    const QDate finCamp = LeeFechaDMA(FinCampania(Anio));
    const QDate a = std::max(Desde, iniCamp);
    const QDate b = finCamp.isValid() ? std::min(Hasta, finCamp) : Hasta;
    // For a campaign from 01/01/2024 to 31/12/2024 and a period from 01/07/2023 to 30/06/2025, a
    // and b are the campaign's own limits and the result is 01/07/2024. When a falls after b the
    // two do not meet, and the whole period is used.
    return a <= b ? FechaMediaPeriodo(a, b) : FechaMediaPeriodo(Desde, Hasta);
}

bool FichaMarcadaPorDefecto(int Posicion, int PosicionTrata2, int PosicionTratam)
{
    // Entries count from 1, but an absent sheet's position of 0 would do no harm anyway: 0 is
    // already below 6.
    return Posicion < 6 || Posicion == PosicionTrata2 || Posicion == PosicionTratam;
}
