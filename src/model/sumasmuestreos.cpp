/*
 * Sums sampling data and finds treatment days for one parcel and campaign. The two lookups build
 * their SQL, open their own static record set and turn an exception into 0, so 0 can mean no data
 * or a failure. The running sum instead walks and rewrites the caller's record set and reports
 * database errors in a message box.
 */
#include "sumasmuestreos.h"

#include "sqlmodelo.h"

#include "core/textosql.h"
#include "platform/mensajes.h"

float SumaDatoMuestreos(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo, short NoDato,
                        int DiaJesHasta, int DiaJesDesde)
{
    try {
        QString sql = QStringLiteral("SELECT Sum(") + ColumnaDato(NoDato)
                      + QStringLiteral(") AS SUMADEDATO FROM D_MUESTREOS WHERE CODIGOPT = ") + TextoSQL(CodigoPT)
                      + QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(Campania))
                      + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo);
        // Both bounds are exclusive: with Desde 100 and Hasta 120, days 101 to 119 count.
        if (DiaJesHasta > 0)
            sql += QStringLiteral(" AND DIAJES < ") + NumeroSQL(DiaJesHasta);
        if (DiaJesDesde > 0)
            sql += QStringLiteral(" AND DIAJES > ") + NumeroSQL(DiaJesDesde);
        Recordset rs = BD.AbreStatic(sql);
        rs.MoveFirst();
        // An aggregate without GROUP BY gives one row even when nothing matches; its Null sum
        // converts to 0.
        return rs.Field(QStringLiteral("SUMADEDATO")).toFloat();
    } catch (const std::exception &) {
        return 0;
    }
}

float AcumulaDatoMuestreos(Recordset &rs, short DatoOrigen, short DatoDestino, int DiaJes)
{
    float resultado = -1;
    try {
        const int marca = rs.Bookmark();
        const QString origen = ColumnaDato(DatoOrigen);
        const QString destino = ColumnaDato(DatoDestino);
        float suma = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // Read before the row is edited, so DatoOrigen and DatoDestino may be the same column.
            // Values 2, Null, 3 are written as 2, 2, 5.
            const QVariant v = rs.Field(origen);
            if (!v.isNull())
                suma += v.toFloat();
            rs.Edit();
            rs.SetField(destino, suma);
            rs.Update();
            // The loop goes on after a match, because later rows still need their running sum.
            if (rs.Field(QStringLiteral("DIAJES")).toInt() == DiaJes)
                resultado = suma;
        }
        rs.SetBookmark(marca);
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly);
    }
    return resultado;
}

int LeeDiaTratamProducto(BDatos &BD, const QString &CodigoPT, short Campania, const QString &Tipo,
                         const QString &Texto)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ") + TextoSQL(CodigoPT)
                                     + QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(Campania))
                                     + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Tipo)
                                     + QStringLiteral(" AND (DATO9 = ") + TextoSQL(Texto)
                                     + QStringLiteral(" OR DATO10 = ") + TextoSQL(Texto)
                                     + QStringLiteral(") ORDER BY DIAJES"));
        // Ascending DIAJES puts the latest treatment in the last row.
        rs.MoveLast();
        return rs.Field(QStringLiteral("DIAJES")).toInt();
    } catch (const std::exception &) {
        return 0;
    }
}
