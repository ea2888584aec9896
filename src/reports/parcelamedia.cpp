/*
 * Builds an average parcel from the samplings of the marked real parcels, and keeps the
 * configurations that define such averages. CalculaParcelaMedia replaces the stored average parcel
 * and then goes through the sampling types: SQL groups each type's samplings into seven-day
 * windows, and a window with a result becomes one day record. The values travel through the global
 * ValoresMuestreo, filled for one window just before CreaRegistroDia is called, so that order must
 * hold. The remaining functions read, save and delete configurations in B_MEDIAS2 and X_MEDIAS2,
 * and list or delete the parcels that can enter an average.
 */
#include "parcelamedia.h"

#include "core/bdparcelas.h"
#include "core/calendario.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/estadoventana.h"
#include "core/numeros.h"
#include "core/progreso.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/catalogos.h"
#include "model/parcelacampania.h"
#include "model/parcelas.h"
#include "model/registrosdia.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/transaccion.h"

#include <algorithm>
#include <cmath>

using namespace Globales;

namespace {

// The leading minus keeps averages apart from real parcels: the queries here leave out terms like
// '-*', so an average does not feed another one.
const QString TerminoMedia = QStringLiteral("-11");

// The sampling rows a run reads: of the marked real parcel-campaigns, of the
// type, within the configuration's campaign and province when it has them.
QString DesdeMuestreos(const ParametrosMedia &p, const QString &tipo)
{
    // The text ends inside its WHERE clause, so callers can add further conditions with AND.
    // Parcels are joined by campaign too, so a mark counts only for its own year.
    QString s = QStringLiteral(" FROM D_MUESTREOS INNER JOIN D_PARCELAS ON "
                               "(D_MUESTREOS.CODPROVINCIA = D_PARCELAS.CODPROVINCIA) AND (D_MUESTREOS.CODTERMINO = "
                               "D_PARCELAS.CODTERMINO) AND (D_MUESTREOS.CODPARCELA = D_PARCELAS.CODPARCELA) AND "
                               "(D_MUESTREOS.CAMPAÑA = D_PARCELAS.ANIO) WHERE D_PARCELAS.MARCA = True AND "
                               "D_MUESTREOS.TIPOMUESTREO = ")
        + TextoSQL(tipo) + QStringLiteral(" AND D_MUESTREOS.CODTERMINO NOT LIKE '-*' ");
    if (p.UnaCampania)
        s += QStringLiteral(" AND D_MUESTREOS.CAMPAÑA = ") + NumeroSQL(int(p.Config.Anio));
    if (p.UnaProvincia)
        s += QStringLiteral(" AND D_MUESTREOS.CODPROVINCIA = ") + TextoSQL(p.Config.CodProvincia);
    return s;
}

// Data are numbered from 1: 3 gives D_MUESTREOS.DATO3.
QString Dato(int k)
{
    return QStringLiteral("D_MUESTREOS.DATO") + QString::number(k);
}

// The week windows of the type that hold samplings, in order, by their
// first day (Inicio), each with what its record needs: the averages and
// counts of the data not below 0 (a value below 0 is no observation) or,
// for phenology, the samplings (N) and each stage's sum, a value above 1
// counted as 1. Days before the campaign's year (DIAOR2 0) are in no window.
Recordset VentanasConMuestreos(BDatos &BD, const ParametrosMedia &p, int primerDia, const QString &tipo,
                               int numDatos, bool fenologia)
{
    // primerDia is at most 1, so no day read lies before it.
    QString columnas = QStringLiteral("D_MUESTREOS.DIAOR2 - ((D_MUESTREOS.DIAOR2 - ") + NumeroSQL(primerDia)
        + QStringLiteral(") Mod 7) AS Inicio");
    if (fenologia)
        columnas += QStringLiteral(", Count(*) AS N");
    for (int k = 1; k <= numDatos; ++k) {
        const QString d = Dato(k), n = QString::number(k);
        if (fenologia) {
            // The clamp makes each sampling add 0 or 1: values -1, 0, 1 and 3 add 0, 0, 1 and 1,
            // so the sum is the number of samplings that show the stage.
            columnas += QStringLiteral(", Sum(Min(Max(") + d + QStringLiteral(", 0), 1)) AS SumaDATO") + n;
        } else {
            // The filter applies to average and count alike. A window with only negative values
            // gets a null average and a count of 0, which MediasIntervalo passes over.
            const QString observado = QStringLiteral(") FILTER (WHERE ") + d + QStringLiteral(" >= 0)");
            columnas += QStringLiteral(", Avg(") + d + observado + QStringLiteral(" AS MediaDATO") + n
                + QStringLiteral(", Count(") + d + observado + QStringLiteral(" AS NUMPARCD") + n;
        }
    }
    // Grouping by the first column gathers the days of a window. With primerDia -2, day 10 is 12
    // days on, 12 Mod 7 is 5, and 10 - 5 gives Inicio 5, the window of days 5 to 11.
    return BD.AbreStatic(QStringLiteral("SELECT ") + columnas + DesdeMuestreos(p, tipo)
                         + QStringLiteral(" AND D_MUESTREOS.DIAOR2 >= 1 GROUP BY 1"));
}

// Whether the type has a sampling before the campaign's year (DIAOR2 0), so
// that its windows start from the first.
bool HayAntesDeLaCampania(BDatos &BD, const ParametrosMedia &p, const QString &tipo)
{
    return !BD.AbreStatic(QStringLiteral("SELECT TOP 1 D_MUESTREOS.DIAOR2") + DesdeMuestreos(p, tipo)
                          + QStringLiteral(" AND D_MUESTREOS.DIAOR2 < 1"))
                .Eof();
}

// The window's averages into ValoresMuestreo; true when a datum got one.
bool MediasIntervalo(const Recordset &rs, int numDatos, int minimo)
{
    bool hay = false;
    for (int k = 1; k <= numDatos; ++k) {
        const qint64 n = rs.Field(QStringLiteral("NUMPARCD") + QString::number(k)).toLongLong();
        const QVariant media = rs.Field(QStringLiteral("MediaDATO") + QString::number(k));
        // n > 0 still matters when the minimum is 0. With a minimum of 3 and counts of 5 and 2,
        // the first datum gets its average and the second keeps the -1 set by the caller.
        if (n > 0 && n >= minimo && !media.isNull()) {
            ValoresMuestreo.at(size_t(k)) = RedondeaMedia(media.toDouble());
            hay = true;
        }
    }
    return hay;
}

// Phenology: a stage is present (1) in the window when more than half of
// its samplings show it. Every window read holds samplings.
bool EstadosFenologicos(const Recordset &rs, int numDatos)
{
    const double n = rs.Field(QStringLiteral("N")).toDouble();
    for (int g = 1; g <= numDatos; ++g) {
        const double suma = rs.Field(QStringLiteral("SumaDATO") + QString::number(g)).toDouble();
        // Exactly half is not enough: 2 of 4 samplings give -1, 3 of 4 give 1. N counts all the
        // window's samplings, those with a negative value included.
        ValoresMuestreo.at(size_t(g)) = suma / n > 0.5 ? 1.0f : -1.0f;
    }
    return true;
}

// Handles one sampling type, writing at most one record per window. primerDia must come from
// PrimerDiaVentanas so that all types share the same windows.
void MediasTipoMuestreo(BDatos &BD, const ParametrosMedia &p, int primerDia, const QString &tipo, int numDatos,
                        Progreso &avance)
{
    const short anio = p.Config.Anio;
    const int inicioCamp = FechaADiaJul(FechaIniCamp, anio, QString());
    // With crop 0, type "F" is averaged like the other types.
    const bool fenologia = tipo == QLatin1String("F") && NoCultivoActual != 0;
    // Data use positions 1 to numDatos, hence one element more. The vector only grows, as other
    // types may need more places.
    if (ValoresMuestreo.size() <= size_t(numDatos))
        ValoresMuestreo.resize(size_t(numDatos) + 1, 0.0f);
    Recordset rs = VentanasConMuestreos(BD, p, primerDia, tipo, numDatos, fenologia);
    // A type whose samplings all lie in windows past day 723 gets no record;
    // one with a day before the campaign's year has its windows run on.
    if (!rs.Eof() && rs.Field(QStringLiteral("Inicio")).toInt() > 723 && !HayAntesDeLaCampania(BD, p, tipo))
        return;
    for (; !rs.Eof(); rs.MoveNext()) {
        const int e = rs.Field(QStringLiteral("Inicio")).toInt();
        // Without this reset, a datum with too few observations would keep the average of the
        // window before.
        for (int k = 1; k <= numDatos; ++k)
            ValoresMuestreo.at(size_t(k)) = -1.0f;
        const bool hay = fenologia ? EstadosFenologicos(rs, numDatos) : MediasIntervalo(rs, numDatos, p.Minimo);
        if (hay) {
            short anioDia = anio;
            // The record goes on the window's fourth day, as an order counted from 1 at the
            // campaign's start. If that start is day 30, window 61 gives day 64 and order 35;
            // window 5 gives day 8, which lies before the start and is raised to order 1.
            const short orden = short(std::max(1, std::max(e + 3, 1) - inicioCamp + 1));
            const short dia = DiaDeOrden(orden, anio, anioDia);
            CreaRegistroDia(BD, 3, p.Config.CodProvincia, TerminoMedia, anioDia, anio, p.Config.Codigo, tipo, dia, true,
                            QString(), QString());
        }
        avance.Avanza();
    }
}

} // namespace

// An unknown code raises ErrorBD 3021 instead of giving an empty configuration;
// ExisteConfiguracionMedia can be asked first.
ConfiguracionMedia LeeConfiguracionMedia(BDatos &BD, const QString &Codigo)
{
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo});
    if (rs.Eof())
        throw ErrorBD(3021, QStringLiteral("No hay ningún registro activo."));
    rs.MoveLast();
    ConfiguracionMedia c;
    c.Codigo = rs.Text(QStringLiteral("CODMEDIA"));
    c.Descripcion = rs.Text(QStringLiteral("DESCMEDIA"));
    c.CodProvincia = rs.Text(QStringLiteral("CODPROVINCIA"));
    // Other spellings of the same number, such as "-01", are brought to the one text "-1".
    if (c.CodProvincia.toInt() == -1)
        c.CodProvincia = QStringLiteral("-1");
    c.Anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
    c.MinParcelas = rs.Field(QStringLiteral("MINPARCELAS"));
    return c;
}

// Deleting and inserting replaces a configuration with the same code. The parcels saved with it
// are those marked in D_PARCELAS at this moment, so the marks must be in place before the call.
// One transaction keeps the two tables in step.
void GuardaConfiguracionMedia(BDatos &BD, const ConfiguracionMedia &c)
{
    EnTransaccion(BD, [&] {
        BD.Ejecutar(QStringLiteral("DELETE * FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {c.Codigo});
        BD.Ejecutar(QStringLiteral("INSERT INTO B_MEDIAS2 (CODMEDIA, DESCMEDIA, CODPROVINCIA, ANIO, MINPARCELAS) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {c.Codigo, c.Descripcion, c.CodProvincia, int(c.Anio), c.MinParcelas});
        BD.Ejecutar(QStringLiteral("DELETE * FROM X_MEDIAS2 WHERE CODMEDIA = ?"), {c.Codigo});
        BD.Ejecutar(QStringLiteral("INSERT INTO X_MEDIAS2 (CODMEDIA, CODIGOPT, ANIO) SELECT DISTINCT ?, CODIGOPT, ANIO "
                                   "FROM D_PARCELAS WHERE MARCA = True"),
                    {c.Codigo});
    });
}

bool ExisteConfiguracionMedia(BDatos &BD, const QString &Codigo)
{
    return !BD.AbreStatic(QStringLiteral("SELECT CODMEDIA FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo}).Eof();
}

void EliminaConfiguracionMedia(BDatos &BD, const QString &Codigo)
{
    EnTransaccion(BD, [&] {
        BD.Ejecutar(QStringLiteral("DELETE * FROM B_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo});
        BD.Ejecutar(QStringLiteral("DELETE * FROM X_MEDIAS2 WHERE CODMEDIA = ?"), {Codigo});
    });
}

// Anio 0 means all campaigns and an empty CodProvincia all provinces. Average parcels and rows
// with an empty term are left out.
QList<ParcelaDeMedia> ParcelasDeMedia(BDatos &BD, short Anio, const QString &CodProvincia)
{
    QString sql = QStringLiteral("SELECT ANIO, CODPROVINCIA, CODTERMINO, CODPARCELA, DATO1, MARCA FROM D_PARCELAS "
                                 "WHERE CODTERMINO NOT LIKE '-*' AND CODTERMINO <> '' ");
    // Values are added together with their conditions, because the question marks are filled by
    // position.
    QVariantList v;
    if (Anio != 0) {
        sql += QStringLiteral(" AND ANIO = ? ");
        v << int(Anio);
    }
    if (!CodProvincia.isEmpty()) {
        sql += QStringLiteral(" AND CODPROVINCIA = ? ");
        v << CodProvincia;
    }
    Recordset rs = BD.AbreStatic(sql + QStringLiteral(" ORDER BY ANIO, CODPROVINCIA, CODTERMINO"), v);
    QList<ParcelaDeMedia> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        ParcelaDeMedia p;
        p.Anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
        p.CodProvincia = rs.Text(QStringLiteral("CODPROVINCIA"));
        p.CodTermino = rs.Text(QStringLiteral("CODTERMINO"));
        p.CodParcela = rs.Text(QStringLiteral("CODPARCELA"));
        // Any value other than 0 counts as marked, so a true stored as -1 or as 1 reads the same.
        p.Marcada = rs.Field(QStringLiteral("MARCA")).toInt() != 0;
        const QString termino = NombreTermino(p.CodProvincia, p.CodTermino);
        p.Texto = QString::number(p.Anio) + QLatin1Char(' ') + termino + QLatin1Char(' ') + p.CodParcela
            + QLatin1Char(' ') + rs.Text(QStringLiteral("DATO1"));
        r << p;
    }
    return r;
}

// One transaction covers the whole list, so the parcels are deleted together or not at all.
void EliminaParcelasDeMedia(BDatos &BD, const QList<ParcelaDeMedia> &Parcelas)
{
    EnTransaccion(BD, [&] {
        for (const ParcelaDeMedia &p : Parcelas)
            EliminaParcela(BD, p.CodProvincia, p.CodTermino, p.Anio, p.CodParcela);
    });
}

float RedondeaMedia(double Media)
{
    // The samplings are single-precision: so is their average.
    const double v = float(Media);
    if (v < 1000)
        return Redondea(float(v), 2, 0);
    // Whole tens, or hundreds from 100000: the digits below are cut off.
    const double paso = v < 100000 ? 10.0 : 100.0;
    // Cut, not rounded: 12349 becomes 12340 and 123456 becomes 123400.
    return float(std::floor(v / paso) * paso);
}

// Gives the first day of the window grid, counted from 1 January as day 1. Steps of 7 keep the
// weekday: a base of 4 with Patron 2 makes 6, which becomes -1. The result must not exceed 1, or
// the Mod in VentanasConMuestreos would meet days before the grid and give negative remainders.
int PrimerDiaVentanas(short Anio, short Patron)
{
    // Campaign 1111 has no weekdays of its own, so its grid starts from day 1 before the pattern
    // is added.
    const int base = Anio == 1111 ? 1 : 8 - DiaSemana(QString(), QStringLiteral("01/01"), Anio);
    int s = base + Patron;
    while (s > 1)
        s -= 7;
    return s;
}

// Returns 1 when the average parcel was built and 0 when it could not be created. The
// configuration's code serves as the parcel code.
short CalculaParcelaMedia(BDatos &BD, const ParametrosMedia &p, const std::function<void(const QString &)> &Etiqueta,
                          Progreso &Avance)
{
    const ConfiguracionMedia &c = p.Config;
    const int primerDia = PrimerDiaVentanas(c.Anio, p.Patron);
    return EnTransaccion(BD, [&]() -> bool {
        // The earlier average is removed first, so a repeated run replaces it. The new parcel is
        // created before its day records are written, and a result other than 1 stops the run
        // there.
        EliminaParcela(BD, c.CodProvincia, TerminoMedia, c.Anio, c.Codigo);
        if (CreaParcelaCampania(BD, c.CodProvincia, TerminoMedia, c.Anio, c.Codigo, c.Descripcion,
                                QStringLiteral("-"), QStringLiteral("MED"), 0, QVariant(), QVariant(), QString(),
                                QString())
            != 1)
            return false;
        // Position 0 of the catalogue is skipped, and the second test stops the loop if the
        // catalogue is shorter than the count. From each entry come the type's code, the text for
        // the label and the number of data.
        for (int i = 1; i <= NumTiposRegistro[3] && size_t(i) < CatalogoMuestreos.size(); ++i) {
            const auto &tipo = CatalogoMuestreos[size_t(i)];
            // The callback is optional; an empty one just shows no label.
            if (Etiqueta)
                Etiqueta(tipo[1]);
            MediasTipoMuestreo(BD, p, primerDia, tipo[0], tipo[2].toInt(), Avance);
        }
        return true;
    }) ? 1 : 0;
}
