/*
 * Turns a proposed text into a picker date, and a picked date into the text and day number that
 * identify a record. CreaRegistroNuevaFecha ties the steps together: it converts the date, checks
 * for an earlier sowing, asks ExisteRegistroNuevo about an equal record and only then calls
 * CreaRegistroDia. The campaign year and the calendar year of the date travel as separate
 * arguments, and the queries choose between them by record type.
 */
#include "introfecha.h"

#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/textosql.h"
#include "model/clopcscultivo.h"
#include "model/registrosdia.h"
#include "platform/mensajes.h"

using namespace Globales;

short AnioTrabajoFecha(short AnioCampania, const QDate &hoy)
{
    return AnioCampania == 1111 ? short(hoy.year()) : AnioCampania;
}

QString FechaPropuesta(const QString &FechaAnioIni, short AnioTrabajo)
{
    if (!FechaAnioIni.isEmpty())
        return FechaAnioIni;
    // FechaIniCamp provides the day and month, so only the year is added.
    return FechaIniCamp + QLatin1Char('/') + QString::number(AnioTrabajo);
}

QDate FechaSelector(const QString &Texto, bool *Valida)
{
    const QDate d = LeeFechaDMA(Texto);
    // The limits are inclusive: 1601-01-01 and 3000-12-31 are both accepted.
    const bool ok = d.isValid() && d >= FechaMinimaSelector() && d <= FechaMaximaSelector();
    if (Valida)
        *Valida = ok;
    return ok ? d : FechaInicialSelector();
}

QString TextoFechaSelector(const QDate &Fecha)
{
    return FormatoDiaMes(short(Fecha.day()), short(Fecha.month())) + QLatin1Char('/')
           + QString::number(Fecha.year());
}

short DiaFechaSelector(const QDate &Fecha)
{
    // left(5) keeps "dd/mm", which relies on the two-digit padding of the text. QDate::dayOfYear
    // would not do: from March 2100 on it is one day behind a calendar that makes every fourth
    // year a leap year.
    return FechaADiaJul(TextoFechaSelector(Fecha).left(5), short(Fecha.year()), QString());
}

bool ExisteRegistroNuevo(BDatos &BD, short TipoDato, const QString &CodProv, const QString &CodTerm,
                         const QString &CodParc, short AnioCampania, short Anio, const QString &Tipo, short DiaJul)
{
    if (TipoDato == 2) {
        const QString clave = Catalogo().NoDClaveDCod(Tipo) > 0 ? QStringLiteral("---") : QString::number(DiaJul);
        return CuentaOPCsDia(BD, CodProv, CodTerm, Anio, CodParc, Tipo, DiaJul, clave) > 0;
    }
    if (TipoDato == 4)
        return false;
    // DIAJES joins calendar year and day as year × 1000 + day: day 45 of 2023 is 2023045. The
    // campaign is filtered separately.
    const QString sql = QStringLiteral("SELECT DIAJES FROM ") + TablasHoja.at(size_t(TipoDato))
                        + WhereParcelaCampania(CodProv, CodTerm, AnioCampania, CodParc)
                        + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo)
                        + QStringLiteral(" AND DIAJES = ") + NumeroSQL(int(Anio) * 1000 + DiaJul);
    return BD.AbreStatic(sql).RecordCount() > 0;
}

namespace {

bool HaySiembraAnio(BDatos &BD, const QString &CodProv, const QString &CodTerm, const QString &CodParc, short Anio)
{
    try {
        return BD.AbreStatic(QStringLiteral("Select * from D_OPC ") + WhereParcela(CodProv, CodTerm, Anio, CodParc)
                             + QStringLiteral(" AND TIPOMUESTREO = 'SIEMBRA' "))
                   .RecordCount()
               > 0;
    } catch (const std::exception &) {
        // A failed query counts as no sowing found, so it does not raise the sowing warning.
        return false;
    }
}

} // namespace

short CreaRegistroNuevaFecha(BDatos &BD, short TipoDato, const QString &CodProv, const QString &CodTerm,
                             const QString &CodParc, short AnioCampania, const QString &Tipo, const QDate &Fecha,
                             QString &FechaTexto)
{
    const QString texto = TextoFechaSelector(Fecha);
    const short anio = short(Fecha.year());
    const short dia = DiaFechaSelector(Fecha);

    // This looks for a sowing on any day of the year, while the check further down compares the
    // exact day. It comes first so that a repeated sowing gets its own message.
    if (NoCultivoActual == 0 && TipoDato == 2 && Tipo == QLatin1String("SIEMBRA")
        && HaySiembraAnio(BD, CodProv, CodTerm, CodParc, anio)) {
        Mensajes::MsgBox(QStringLiteral("Ya hay una operación SIEMBRA registrada.\r"
                                        "Si se trata de RESIEMBRA TOTAL, elimine antes\r"
                                        "la FICHA SIEMBRA anterior y rellene la ficha de \r"
                                        "SIEMBRAS FALLIDAS"),
                         Mensajes::vbExclamation);
        return 0;
    }

    // creado stays 0 when an equal record exists and returns to 0 on an exception. Anything but 1
    // ends in the same refusal message.
    short creado = 0;
    try {
        if (!ExisteRegistroNuevo(BD, TipoDato, CodProv, CodTerm, CodParc, AnioCampania, anio, Tipo, dia))
            creado = CreaRegistroDia(BD, TipoDato, CodProv, CodTerm, anio, AnioCampania, CodParc, Tipo, dia, false,
                                     QString(), QString());
    } catch (const std::exception &) {
        creado = 0;
    }
    if (creado != 1) {
        Mensajes::MsgBox(QStringLiteral("Ya existe ") + TitulosHoja.at(size_t(TipoDato))
                             + QStringLiteral(" Igual con esa fecha"),
                         Mensajes::vbExclamation);
        return 0;
    }
    // Written only after the record exists, so a refusal leaves the caller's text as it was.
    FechaTexto = texto;
    return dia;
}
