/*
 * Gathers the parcels of a grower group or of one farm, with their total surface and a text of
 * their positive pathogen analyses. ParcelasDecaimiento reads all the rows in one query, then
 * calls TextoPositivos for each, which queries D_ANALISIS once per pathogen. The farm, group and
 * surface columns come from global field settings, not from fixed names. Database errors are
 * passed to AnotaFallo and not to the caller, who gets a shorter or empty result.
 */
#include "decaimiento.h"

#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/constantes.h"
#include "core/numeros.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"

using namespace Globales;

namespace {

// SELECT * brings whatever columns D_PARCELAS has, so a column that is unset or absent reads as an
// empty text instead of stopping the list.
QString texto(const Recordset &rs, const QString &columna)
{
    return !columna.isEmpty() && rs.HasField(columna) ? rs.Text(columna) : QString();
}

} // namespace

QString NombreGrupo(BDatos &BD, const QString &CodVADAD)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGO FROM D_AGENDA2 WHERE TIPODATO = 22 AND DATO16 = ?"),
                                     {CodVADAD});
        if (rs.Eof())
            return QString();
        // When several entities carry the same code, the last one read gives the name.
        rs.MoveLast();
        return rs.Text(QStringLiteral("CODIGO"));
    } catch (const std::exception &) {
        AnotaFallo();
        return QString();
    }
}

QStringList ExplotacionesGrupo(BDatos &BD, const QString &CodVADAD, short AnioC)
{
    QStringList r;
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DATO3 FROM D_CUADERNOS WHERE DATO1 = ? AND ANIO = ?"),
                                     {CodVADAD, int(AnioC)});
        for (; !rs.Eof(); rs.MoveNext())
            if (!rs.Field(0).isNull())
                r << rs.Field(0).toString();
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return r;
}

QList<FilaVista> ParcelasDecaimiento(BDatos &BD, short AnioC, const QString &Grupo, const QString &Explotacion,
                                     float &Superficie)
{
    QList<FilaVista> filas;
    Superficie = 0;
    const QString colExpl = CamposAgenda[3][1];
    const QString colGrupo = CamposAgenda[5][1];
    const QString filtro = Explotacion.isEmpty() ? colGrupo : colExpl;
    // The farm column is needed even when filtering by group, because the ORDER BY uses it. Column
    // names are spliced into the SQL since a bound parameter can only stand for a value.
    if (colExpl.isEmpty() || filtro.isEmpty())
        return filas;
    const QString colSuperficie = NoDatoSuperficie > 0 ? QStringLiteral("DATO%1").arg(NoDatoSuperficie) : QString();
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_PARCELAS WHERE ANIO = ? AND [%1] = ? "
                                                    "ORDER BY [%2], CODIGOPT")
                                         .arg(filtro, colExpl),
                                     {int(AnioC), Explotacion.isEmpty() ? Grupo : Explotacion});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString clave = rs.Text(QStringLiteral("CODIGOPT"));
            const QString superficie = texto(rs, colSuperficie);
            // A surface that is not a number is still shown in its row but adds nothing: "2", "x"
            // and "3" total 5.
            if (EsNumerico(superficie, SepDecimal))
                Superficie += ValorNumerico(superficie, 0);
            filas.append({QStringLiteral("K") + clave,
                          {clave, rs.Text(QStringLiteral("DATO1")), texto(rs, colExpl), superficie,
                           texto(rs, QStringLiteral("DATO29")), texto(rs, QStringLiteral("DATO57")), QString()},
                          QString()});
        }
    } catch (const std::exception &) {
        AnotaFallo();
    }
    // Slot 6 was left empty above and is filled once the parcel recordset is closed; slot 0 holds
    // the CODIGOPT. Rows read before an error get their text too.
    for (FilaVista &f : filas)
        f.textos[6] = TextoPositivos(BD, f.textos[0]);
    return filas;
}

QString TextoPositivos(BDatos &BD, const QString &CodigoPT)
{
    static const std::pair<const char *, const char *> patogenos[] = {
        {"DATOT1", "P. cinnamomi: "}, {"DATOT2", "Botryosphaeria spp.: "}, {"DATOT3", "B. corticola: "},
        {"DATOT4", "B. dothidea: "},  {"DATOT5", "B. iberica: "}};
    QString r;
    for (const auto &[columna, etiqueta] : patogenos) {
        // The try sits inside the loop so that a failed query loses one pathogen and the others
        // are still looked up.
        try {
            Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DIAJES FROM D_ANALISIS WHERE CODIGOPT = ? AND "
                                                        "TIPOMUESTREO = 'NEMATOD' AND %1 = 'Positivo' ORDER BY DIAJUT")
                                             .arg(QLatin1String(columna)),
                                         {CodigoPT});
            if (rs.Eof())
                continue;
            // Rows come in ascending DIAJUT, so the last one is the latest positive.
            rs.MoveLast();
            r += QString::fromUtf8(etiqueta) + FechaDeDiaJes(rs.Field(0).toInt(), 1);
            if (QLatin1String(columna) != QLatin1String("DATOT5"))
                r += QStringLiteral(" / ");
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }
    return r;
}
