/*
 * Runs one SELECT that joins parcels to their treatment header rows and turns each row found into
 * an OrdenEncontrada. The statement grows in a fixed order: campaign and period first, then the
 * parcel filter of the mode, then the cycle filter, and the ORDER BY last. Criteria enter the text
 * through NumeroSQL and TextoSQL, and column names through NombreSQL.
 */
#include "buscaordenes.h"

#include "core/calendario.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/datosparcela.h"
#include "model/sqlmodelo.h"

using namespace Globales;

namespace {

// A parcel column named by the field dictionary, as a select item; Null
// when the crop has none or the table lacks it.
QString ColumnaAgenda(BDatos &BD, const QString &columna, const char *alias)
{
    const QString a = QStringLiteral(" AS ") + QString::fromLatin1(alias);
    // The Null item still carries its alias, so the reading loop can ask for EXPLOTACION and
    // TECNICO whatever the crop.
    if (columna.isEmpty() || !BD.ExisteColumna(QStringLiteral("D_PARCELAS"), columna))
        return QStringLiteral("Null") + a;
    return QStringLiteral("D_PARCELAS.") + NombreSQL(columna) + a;
}

} // namespace

std::vector<OrdenEncontrada> BuscaOrdenes(BDatos &BD, const CriteriosOrdenes &Criterios)
{
    std::vector<OrdenEncontrada> r;
    if (Criterios.Ciclo == 0)
        return r;
    // Both tables have DATO1 and ANIO. The order's DATO1 is renamed NORDEN to keep it apart from
    // the parcel's, and the join pairs the parcel's ANIO with CAMPAÑA because D_OPC.ANIO is the
    // calendar year of the treatment.
    QString sql = QStringLiteral("SELECT D_PARCELAS.CODIGOPT, D_PARCELAS.DATO1, ")
                  + ColumnaAgenda(BD, CamposAgenda[3][1], "EXPLOTACION") + QStringLiteral(", ")
                  + ColumnaAgenda(BD, CamposAgenda[2][1], "TECNICO")
                  + QStringLiteral(", D_OPC.ANIO, D_OPC.DIAJUL, D_OPC.DATO1 AS NORDEN, D_OPC.DATO2 AS FORDEN "
                                   "FROM D_PARCELAS INNER JOIN D_OPC ON (D_PARCELAS.CODIGOPT = D_OPC.CODIGOPT) AND "
                                   "(D_PARCELAS.ANIO = D_OPC.CAMPAÑA) WHERE D_OPC.TIPOMUESTREO = 'TRATFA0' AND "
                                   "D_PARCELAS.ANIO = ")
                  + NumeroSQL(int(Criterios.Anio)) + QStringLiteral(" AND D_OPC.DIAJES >= ")
                  + NumeroSQL(Criterios.DiaJesIni) + QStringLiteral(" AND D_OPC.DIAJES <= ")
                  + NumeroSQL(Criterios.DiaJesFin);
    if (Criterios.Modo == 1) {
        sql += QStringLiteral(" AND D_PARCELAS.CODPROVINCIA = ") + TextoSQL(Criterios.CodProvincia);
        if (!Criterios.CodTermino.isEmpty())
            sql += QStringLiteral(" AND D_PARCELAS.CODTERMINO = ") + TextoSQL(Criterios.CodTermino);
    } else if (Criterios.Modo == 2) {
        // The column becomes part of the statement as a name, not as a quoted value, so it is
        // checked before it is appended.
        CompruebaColumna(BD, QStringLiteral("D_PARCELAS"), Criterios.Columna);
        sql += QStringLiteral(" AND D_PARCELAS.") + NombreSQL(Criterios.Columna) + QStringLiteral(" = ")
               + TextoSQL(Criterios.Valor);
    }
    // Cycle -1 adds no filter; 1 to 3 keep the parcel keys that end in that digit after the
    // cadastral pattern.
    if (Criterios.Ciclo > 0)
        sql += QStringLiteral(" AND D_PARCELAS.CODIGOPT LIKE ")
               + TextoSQL(PatronCatastral() + QString::number(Criterios.Ciclo));
    sql += QStringLiteral(" ORDER BY D_PARCELAS.DATO1, D_PARCELAS.CODIGOPT, D_OPC.ANIO, D_OPC.DIAJUL");

    Recordset rs = BD.AbreStatic(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        OrdenEncontrada o;
        o.CodigoPT = rs.Text(QStringLiteral("CODIGOPT"));
        // The key starts with province, hyphen and municipality: "28-079-…" gives "28" here and
        // "079" from mid(3, 3).
        const QString prov = o.CodigoPT.left(2);
        o.ProvTerm = NombreProvincia(prov) + QStringLiteral(" - ") + NombreTermino(prov, o.CodigoPT.mid(3, 3));
        o.Nombre = rs.Text(QStringLiteral("DATO1"));
        o.FechaOrden = rs.Text(QStringLiteral("FORDEN"));
        o.NoOrden = rs.Text(QStringLiteral("NORDEN"));
        o.Explotacion = rs.Text(QStringLiteral("EXPLOTACION"));
        o.Tecnico = rs.Text(QStringLiteral("TECNICO"));
        o.Anio = short(rs.Field(QStringLiteral("ANIO")).toInt());
        o.DiaJul = short(rs.Field(QStringLiteral("DIAJUL")).toInt());
        // The day and month come from the day of the year, which needs the year for leap days;
        // 2024 adds "/24".
        o.FechaAplic = DiaJulAFecha(o.DiaJul, o.Anio) + QLatin1Char('/') + QString::number(o.Anio).right(2);
        r.push_back(o);
    }
    return r;
}
