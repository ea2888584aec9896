/*
 * Turns a report's choice of parcels into the SQL condition shared by the counts here and the
 * statistics queries, and handles the parcel marks. CondicionCriterios appends its values in the
 * order of its markers, so a caller that adds markers must place their values to match.
 * MarcasUsuario carries the user's marks across the life of a window: Guarda before they change,
 * AnotaPropias after, Restaura at the end.
 */
#include "criteriosinforme.h"

#include "core/bdparcelas.h"
#include "core/consultas.h"
#include "core/diascampania.h"
#include "model/sqlmodelo.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"
#include "workwindow/filtromuestreadas.h"

#include <exception>

namespace {

// The column of mode 2, checked against the table's real columns.
QString ColumnaCriterio(BDatos &BD, const QString &Campo)
{
    // A column name cannot be bound to a "?", so it goes into the SQL text, in the table's own
    // spelling rather than the caller's.
    for (const QString &c : BD.Columnas(QStringLiteral("D_PARCELAS")))
        if (c.compare(Campo, Qt::CaseInsensitive) == 0)
            return c;
    throw ErrorBD(3265, QStringLiteral("Elemento no encontrado en esta colección: ") + Campo);
}

} // namespace

QString CondicionCriterios(BDatos &BD, const CriteriosInforme &c, bool Unida, QVariantList &Valores)
{
    const QString p = Unida ? QStringLiteral("D_PARCELAS.") : QString();
    QString s = QStringLiteral(" WHERE ") + p + QStringLiteral("ANIO = ? ");
    Valores << int(c.Anio);
    // Mode 3 goes by the mark within the year and ignores the province and municipality.
    if (c.Modo == 3) {
        s += QStringLiteral(" AND ") + p + QStringLiteral("MARCA = True ");
    } else {
        if (c.CodProv != QStringLiteral("-1")) {
            s += QStringLiteral(" AND ") + p + QStringLiteral("CODPROVINCIA = ? ");
            Valores << c.CodProv;
        }
        if (c.Modo == 1 && !c.CodTerm.startsWith(QLatin1Char('-'))) {
            s += QStringLiteral(" AND ") + p + QStringLiteral("CODTERMINO = ? ");
            Valores << c.CodTerm;
        } else if (c.Modo == 2) {
            s += QStringLiteral(" AND ") + p + ColumnaCriterio(BD, c.Campo) + QStringLiteral(" = ? ");
            Valores << c.Valor;
        }
    }
    return s + QStringLiteral(" AND ") + p + QStringLiteral("CODTERMINO NOT LIKE '-*' ");
}

qint64 CuentaParcelasCriterio(BDatos &BD, const CriteriosInforme &c)
{
    QVariantList v;
    const QString w = CondicionCriterios(BD, c, false, v);
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS N FROM D_PARCELAS ") + w, v);
    return rs.Eof() ? 0 : rs.Field(QStringLiteral("N")).toLongLong();
}

qint64 CuentaParcelasOpc(BDatos &BD, const CriteriosInforme &c, const QString &Tipo)
{
    QVariantList v;
    const QString w = CondicionCriterios(BD, c, true, v);
    QString sql;
    // The number of parcels and the mode choose among three queries that each give one row per
    // parcel. Up to kParcelasUnaAUna parcels, any mode takes the EXISTS form; above it, the whole
    // region reads D_OPC first, a province keeps EXISTS, and marked parcels use the join.
    const bool pocas = CuentaParcelasCriterio(BD, c) <= kParcelasUnaAUna;
    if (!pocas && c.Modo != 3 && c.CodProv == QStringLiteral("-1")) {
        // Many parcels of the region: the campaign's lines of the type, in
        // the file's order, the parcels read once.
        sql = QStringLiteral("SELECT DISTINCT D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA FROM ")
            + OpcPorTipo(BD)
            + QStringLiteral(" WHERE D_OPC.TIPOMUESTREO = ? AND D_OPC.CAMPAÑA = ? AND (D_OPC.CODPROVINCIA, "
                             "D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.CAMPAÑA) IN (SELECT D_PARCELAS.CODPROVINCIA, "
                             "D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA, D_PARCELAS.ANIO FROM D_PARCELAS ")
            + w + QStringLiteral(")");
        // These two markers stand before the subquery that holds the criteria, so their values go
        // in front; the other forms have the type last and append it.
        v = QVariantList{Tipo, int(c.Anio)} + v;
    } else if (pocas || c.Modo != 3) {
        // A few parcels, or those of a province: each looks for a line of
        // the type among its lines of the campaign, through the index by
        // parcel.
        sql = QStringLiteral("SELECT D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA FROM D_PARCELAS ")
            + w + QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + OpcPorParcela(BD) + QStringLiteral(" WHERE ")
            + JoinParcelasOPC()
            + QStringLiteral(" AND D_OPC.TIPOMUESTREO = ?) GROUP BY D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, "
                             "D_PARCELAS.CODPARCELA");
        v << Tipo;
    } else {
        sql = QStringLiteral("SELECT D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA FROM D_PARCELAS INNER JOIN "
                             "D_OPC ON ")
            + JoinParcelasOPC() + w
            + QStringLiteral(" AND D_OPC.TIPOMUESTREO = ? GROUP BY D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA");
        v << Tipo;
    }
    Recordset rs = BD.AbreStatic(sql, v);
    if (rs.Eof())
        return 0;
    // The rows are counted from the end of the set; the return above keeps MoveLast away from an
    // empty one.
    rs.MoveLast();
    return rs.RecordCount();
}

qint64 CuentaParcelasMarcadas(BDatos &BD)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS N FROM D_PARCELAS WHERE MARCA = True"));
        return rs.Eof() ? 0 : rs.Field(QStringLiteral("N")).toLongLong();
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

void PeriodoCampania(short Anio, QDate &Ini, QDate &Fin)
{
    // FechaIniCamp must hold day and month for this to parse: "01/09" with 2009 gives 1 September
    // 2009. A date that does not parse leaves the caller's value as it was.
    const QDate i = QDate::fromString(Globales::FechaIniCamp + QLatin1Char('/') + QString::number(Anio),
                                      QStringLiteral("dd/MM/yyyy"));
    const QDate f = QDate::fromString(FinCampania(Anio), QStringLiteral("dd/MM/yyyy"));
    if (i.isValid())
        Ini = i;
    if (f.isValid())
        Fin = f;
}

int DiaJesDe(const QDate &Fecha)
{
    // 12 May 2009 gives 2009132. The numbers sort like the dates, but their difference is not a
    // count of days across a year end: 2009365 is followed by 2010001.
    return Fecha.year() * 1000 + Fecha.dayOfYear();
}

QString MarcaGrupoParcelas(BDatos &BD, const QString &CodMedia)
{
    return EnTransaccion(BD, [&] {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODPROVINCIA FROM B_MEDIAS2 WHERE CODMEDIA = ?"),
                                     {CodMedia});
        if (rs.Eof())
            throw ErrorBD(3021, QStringLiteral("No hay ningún registro activo."));
        rs.MoveLast();
        const QString prov = rs.Text(QStringLiteral("CODPROVINCIA"));
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = 0 WHERE CODTERMINO <> ''"));
        // The clearing above must come first, or parcels of an earlier group would stay marked.
        // Year and CODIGOPT must both match a row of the group.
        BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = True WHERE EXISTS (SELECT * FROM X_MEDIAS2 "
                                   "WHERE X_MEDIAS2.ANIO = D_PARCELAS.ANIO AND X_MEDIAS2.CODIGOPT = "
                                   "D_PARCELAS.CODIGOPT AND X_MEDIAS2.CODMEDIA = ?)"),
                    {CodMedia});
        return prov;
    }, [](const QString &) { return true; });
}

void MarcasUsuario::Guarda(BDatos &BD)
{
    m_usuario = FiltroMuestreadas::LeeMarcas(BD);
    m_guardadas = true;
    // Until AnotaPropias runs after this save, Restaura writes nothing.
    m_propias = false;
}

void MarcasUsuario::AnotaPropias(BDatos &BD)
{
    m_ventana = FiltroMuestreadas::LeeMarcas(BD);
    m_propias = true;
}

void MarcasUsuario::Restaura(BDatos &BD)
{
    if (!m_guardadas)
        return;
    // Cleared before the attempt, so a second call does nothing even when this one fails.
    m_guardadas = false;
    try {
        // Whole sets are compared: if the window left {A, B} and the file now holds {A, C}, the
        // newer marks stay.
        if (m_propias && FiltroMuestreadas::LeeMarcas(BD) == m_ventana)
            FiltroMuestreadas::PonMarcas(BD, m_usuario);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}
