/*
 * Converts dates to and from three day numbers: year and day of the year in one figure (DIAJES),
 * days counted from 1900 (DIAJUT), and the day within a campaign that may start in mid-year.
 * Campaign arithmetic rests on a start text "dd/mm", turned into a day of the year for the year in
 * question, as leap years move it. The overloads without a start argument take it from Globales,
 * so those values must be set before. Labels for campaigns and SQL conditions for parcels complete
 * it.
 */
#include "core/diascampania.h"

#include "core/calendario.h"
#include "bdparcelas.h"
#include "core/numeros.h"
#include "core/textosql.h"

#include <stdexcept>

namespace {

// This date is day 1, not day 0, which leaves 0 free to mean "no date".
const QDate kOrigenDiaJut(1900, 1, 1);

// Day and month of the campaign start; "01/01" when the text is not one.
void inicioCampania(const QString &fechaIniCamp, short &dia, short &mes)
{
    bool okDia = false;
    bool okMes = false;
    dia = short(fechaIniCamp.left(2).toInt(&okDia));
    mes = short(fechaIniCamp.mid(3, 2).toInt(&okMes));
    // One bad part discards both: "15/13" becomes 01/01, not 15/01.
    if (!okDia || !okMes || fechaIniCamp.size() != 5 || dia < 1 || dia > 31 || mes < 1 || mes > 12) {
        dia = 1;
        mes = 1;
    }
}

short mesInicio(const QString &fechaIniCamp)
{
    short dia, mes;
    inicioCampania(fechaIniCamp, dia, mes);
    return mes;
}

// Day of the year of the campaign start in a year.
short diaInicio(const QString &fechaIniCamp, short anio)
{
    // With a start of "01/09" this is 244 in 2023 (243 days up to August, plus 1) and 245 in 2024.
    short dia, mes;
    inicioCampania(fechaIniCamp, dia, mes);
    return short(DiasAcumMes(short(mes - 1), anio) + dia);
}

// A date text of day d of a year in the three forms; "" for another mode.
QString conAnio(const QString &diaMes, short anio, short modo)
{
    switch (modo) {
    case 0:
        return diaMes;
    case 1:
        return diaMes + QLatin1Char('/') + QString::number(anio).mid(2, 2);
    case 2:
        return diaMes + QLatin1Char('/') + QString::number(anio);
    default:
        return QString();
    }
}

// Day of the year and calendar year of campaign day orden.
void diaDeCampania(short orden, short campania, const QString &fechaIniCamp, short &dia,
                   short &anio)
{
    // r is how many campaign days fall in the first calendar year. Start "01/09", campaign 2023: s
    // = 244 and r = 0 - 244 + 366 = 122, so day 122 is day 365 of 2023 (31/12) and day 123 is day
    // 1 of 2024.
    const short s = diaInicio(fechaIniCamp, campania);
    const short r = short(EsBisiesto(campania) - s + 366);
    if (orden > r) {
        dia = short(orden - r);
        anio = short(campania + 1);
    } else {
        dia = short(orden + s - 1);
        anio = campania;
    }
}

} // namespace

int DiaJes(const QString &diaMes, short anio)
{
    // "15/03" of 2023 is day 74, so the result is 2023074.
    return anio * 1000 + FechaADiaJul(diaMes, anio, QString());
}

int DiaJut(const QDate &fecha)
{
    return fecha.isValid() ? int(kOrigenDiaJut.daysTo(fecha) + 1) : 0;
}

int DiaJut(const QString &fecha)
{
    return DiaJut(LeeFechaDMA(fecha));
}

int DiaJutDeDiaJes(int diaJes)
{
    // Goes through the text with a four-digit year (mode 2), the form LeeFechaDMA reads; a code
    // that is no date gives "" and so 0.
    const QString fecha = FechaDeDiaJes(diaJes, 2);
    return fecha.isEmpty() ? 0 : DiaJut(fecha);
}

QString FechaDeDiaJes(int diaJes, short modo)
{
    const QString codigo = QString::number(diaJes);
    if (codigo.size() != 7)
        return QString();
    const short anio = short(codigo.left(4).toInt());
    const short dia = short(codigo.mid(4, 3).toInt());
    // The year test stops negative numbers, which can also be seven characters long: -123456 would
    // read as year -123.
    if (anio < 1000 || dia < 1 || dia > 366)
        return QString();
    const QString diaMes = DiaJulAFecha(dia, anio);
    if (diaMes.isEmpty())
        return QString();
    return conAnio(diaMes, anio, modo);
}

QString FechaDeDiaJut(int diaJut, short modo)
{
    // The real calendar, so that the text reads back as the same DIAJUT.
    const QDate d = kOrigenDiaJut.addDays(qint64(diaJut) - 1);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return QString();
    return conAnio(FormatoDiaMes(short(d.day()), short(d.month())), short(d.year()), modo);
}

short AnioCampania(short diaJul, short anio, const QString &fechaIniCamp)
{
    // Only the month is compared, so the whole start month belongs to the new campaign. With a
    // start in September, day 74 of 2024 (14/03) falls in campaign 2023.
    const QString diaMes = DiaJulAFecha(diaJul, anio);
    const short mes = short(diaMes.mid(3, 2).toInt());
    return mes < mesInicio(fechaIniCamp) ? short(anio - 1) : anio;
}

short AnioCampania(short diaJul, short anio)
{
    return AnioCampania(diaJul, anio, Globales::FechaIniCamp);
}

short DiaOrden(short diaJul, short anio, const QString &fechaIniCamp, bool campDesplazada)
{
    if (!campDesplazada)
        return diaJul;
    const short y0 = AnioCampania(diaJul, anio, fechaIniCamp);
    const short s = diaInicio(fechaIniCamp, y0);
    if (anio == y0)
        return short(diaJul - s + 1);
    // The days of the first year are added before taking off the start. Start "01/09", day 1 of
    // 2024: 1 - 244 + 366 + 0 = 123, the number diaDeCampania turns back into 01/01/2024.
    return short(diaJul - s + 366 + EsBisiesto(y0));
}

short DiaOrden(short diaJul, short anio)
{
    return DiaOrden(diaJul, anio, Globales::FechaIniCamp, Globales::CampDesplazada);
}

// Counts from 1 January of the campaign year, whatever the campaign start, and runs on through the
// following year: day 1 of 2025 in campaign 2024 is 1 + 365 + 1 = 367. Two consecutive years have
// at most 731 days, so 732 sorts after all of them, as 0 sorts before.
short DiaOrden2(short diaJul, short anio, short campania)
{
    if (anio < campania)
        return 0;
    if (anio == campania)
        return diaJul;
    if (anio == campania + 1)
        return short(diaJul + 365 + EsBisiesto(campania));
    return 732;
}

short DiaDeOrden(short orden, short campania, short &anio, const QString &fechaIniCamp,
                 bool campDesplazada)
{
    // Without a shifted campaign the order is the day of the year itself and is returned
    // unchecked.
    if (!campDesplazada) {
        anio = campania;
        return orden;
    }
    short dia;
    diaDeCampania(orden, campania, fechaIniCamp, dia, anio);
    return dia;
}

short DiaDeOrden(short orden, short campania, short &anio)
{
    return DiaDeOrden(orden, campania, anio, Globales::FechaIniCamp, Globales::CampDesplazada);
}

// Takes no flag for a shifted campaign: the start date is applied whatever CampDesplazada says.
// With a start of "01/01" the order equals the day of the year.
QString FechaDeOrden(short orden, short campania, short modo, const QString &fechaIniCamp)
{
    short dia, anio;
    diaDeCampania(orden, campania, fechaIniCamp, dia, anio);
    const QString diaMes = DiaJulAFecha(dia, anio);
    if (diaMes.isEmpty())
        return QString();
    return conAnio(diaMes, anio, modo);
}

QString FechaDeOrden(short orden, short campania, short modo)
{
    return FechaDeOrden(orden, campania, modo, Globales::FechaIniCamp);
}

short CampaniaActual(const QDate &hoy, const QString &fechaIniCamp, bool campDesplazada)
{
    const short anio = short(hoy.year());
    // Compares by month alone, as AnioCampania does, so both place a date in the same campaign.
    if (campDesplazada && hoy.month() < mesInicio(fechaIniCamp))
        return short(anio - 1);
    return anio;
}

short CampaniaActual()
{
    return CampaniaActual(QDate::currentDate(), Globales::FechaIniCamp, Globales::CampDesplazada);
}

QString FinCampania(short campania, const QString &fechaIniCamp, bool campDesplazada)
{
    if (!campDesplazada)
        return QStringLiteral("31/12/") + QString::number(campania);
    const short siguiente = short(campania + 1);
    // Worked out in the following year's calendar so that its 29 February counts: with a start of
    // "01/03", campaign 2023 has s = 61 and ends on day 60 of 2024, 29/02.
    const short s = diaInicio(fechaIniCamp, siguiente);
    // A start on 01/01 with the flag set has no day before it in that year.
    if (s <= 1)
        return QStringLiteral("31/12/") + QString::number(campania);
    return DiaJulAFechaAnio(short(s - 1), siguiente);
}

QString FinCampania(short campania)
{
    return FinCampania(campania, Globales::FechaIniCamp, Globales::CampDesplazada);
}

short MesCampania(short i, const QString &fechaIniCamp)
{
    // i runs from 1, the start month, to 12. With a start in September, 1 gives 9 and 5 gives 13 -
    // 12 = 1.
    const short m = short(i + mesInicio(fechaIniCamp) - 1);
    return m <= 12 ? m : short(m - 12);
}

short MesCampania(short i)
{
    return MesCampania(i, Globales::FechaIniCamp);
}

void LimitesMes(short mes, short anio, int &desde, int &hasta)
{
    if (mes < 1 || mes > 24)
        throw std::out_of_range("mes fuera de la tabla");
    // Months 13 to 24 are those of the following year: month 14 of 2023 is February 2024, from
    // 2024032 to 2024060, both included.
    if (mes > 12) {
        mes = short(mes - 12);
        anio = short(anio + 1);
    }
    desde = anio * 1000 + 1 + DiasAcumMes(short(mes - 1), anio);
    hasta = anio * 1000 + DiasAcumMes(mes, anio);
}

QString EtiquetaCampania(const QString &anio, bool campDesplazada)
{
    if (!campDesplazada)
        return anio;
    // "2023" becomes "2023-24" and "1999" becomes "1999-00".
    const int siguiente = anio.trimmed().toInt() + 1;
    return anio + QLatin1Char('-') + QString::number(siguiente).mid(2, 2);
}

QString EtiquetaCampania(const QString &anio)
{
    return EtiquetaCampania(anio, Globales::CampDesplazada);
}

QString EtiquetaCampaniaCultivo(short cultivo, short anio)
{
    const auto dosUltimas = [](int y) { return QString::number(y).mid(2, 2); };
    // The grouping is fixed by crop and ignores the campaign start: one group shows the year
    // alone, one pairs it with the year before (crop 7, 2024: "2023-24"), one with the year after
    // (crop 2, 2024: "2024-25").
    switch (cultivo) {
    case 0: case 3: case 5: case 11: case 14: case 18: case 22:
        return QString::number(anio);
    case 1: case 6: case 7: case 8: case 12: case 13: case 15: case 16: case 19: case 20: case 21:
        return QString::number(anio - 1) + QLatin1Char('-') + dosUltimas(anio);
    case 2: case 4: case 9: case 10: case 17:
        return QString::number(anio) + QLatin1Char('-') + dosUltimas(anio + 1);
    default:
        return QString();
    }
}

short Anio4(const QString &anio2)
{
    bool ok = false;
    const int valor = anio2.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    // A text comparison, as the codes sort: "5" comes before "50", "6" after.
    return short(anio2.compare(QLatin1String("50")) <= 0 ? 2000 + valor : 1900 + valor);
}

QString WhereParcela(const QString &provincia, const QString &termino, short anio,
                     const QString &parcela)
{
    QString sql = QStringLiteral(" WHERE CODPROVINCIA = ") + TextoSQL(provincia)
                  + QStringLiteral(" AND CODTERMINO = ") + TextoSQL(termino);
    // A year of 0 or less leaves the condition out, and the rows of every year match.
    if (anio > 0)
        sql += QStringLiteral(" AND ANIO = ") + NumeroSQL(int(anio));
    sql += QStringLiteral(" AND CODPARCELA = ") + TextoSQL(parcela) + QLatin1Char(' ');
    return sql;
}

QString WhereParcelaCampania(const QString &provincia, const QString &termino, short campania,
                             const QString &parcela)
{
    // Unlike WhereParcela, the campaign is always a condition, even when it is 0. The spaces at
    // both ends let the text be joined directly to what comes before and after.
    return QStringLiteral(" WHERE CODPROVINCIA = ") + TextoSQL(provincia)
           + QStringLiteral(" AND CODTERMINO = ") + TextoSQL(termino)
           + QStringLiteral(" AND CODPARCELA = ") + TextoSQL(parcela)
           + QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(campania)) + QLatin1Char(' ');
}

QString SqlParcelaCampo(const QString &tabla, const QString &codigoPt, const QString &columna,
                        int numero)
{
    // Only the two values are turned into SQL literals; tabla and columna enter as given, so they
    // must already be written as the engine reads them.
    return QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE CODIGOPT = ")
           + TextoSQL(codigoPt) + QStringLiteral(" AND ") + columna + QStringLiteral(" = ")
           + NumeroSQL(numero) + QLatin1Char(' ');
}
