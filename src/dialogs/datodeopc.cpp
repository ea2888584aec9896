/*
 * Lists earlier operations of one type with three chosen data. ModoDeDatoDeOPC must come first:
 * its result tells both readers which type to query and which data to show, and an empty Tipo
 * makes them return without touching the database. Captions and values share the order of
 * Modo.Datos, so position i means the same datum in both.
 */
#include "datodeopc.h"

#include "core/diascampania.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "model/clopcscultivo.h"
#include "platform/bdatos.h"
#include "platform/recordset.h"

#include <exception>

ModoDatoDeOPC ModoDeDatoDeOPC(const QString &Modo)
{
    ModoDatoDeOPC m;
    if (Modo == QLatin1String("FERTILI20")) {
        m.Tipo = QStringLiteral("XCOMPRA");
        // The order is that of the list columns. Devuelto is a position, not a datum number:
        // Datos[2] is datum 1.
        m.Datos = {2, 3, 1};
        m.Devuelto = 2;
    }
    return m;
}

std::array<QString, 3> TitulosDatoDeOPC(BDatos &Cmn, const ModoDatoDeOPC &Modo)
{
    std::array<QString, 3> t;
    if (Modo.Tipo.isEmpty())
        return t;
    short cultivo = 0;
    try {
        cultivo = Catalogo().NoCdCultDCod(Modo.Tipo);
    } catch (const std::exception &) {
        // Without the crop the captions cannot be looked up, so all three stay empty.
        return t;
    }
    // The rows of the crop that describes the type, not of any crop.
    for (size_t i = 0; i < t.size(); ++i) {
        // Each caption has its own try, so one failed query leaves one caption empty and the
        // others are still read.
        try {
            Recordset rs = Cmn.AbreStatic(QStringLiteral("SELECT DESCDATO FROM X_OPCcmn WHERE NoCULTIVO = ")
                                          + NumeroSQL(int(cultivo)) + QStringLiteral(" AND TIPOMUESTREO = ")
                                          + TextoSQL(Modo.Tipo) + QStringLiteral(" AND CODDATO = ")
                                          + NumeroSQL(int(Modo.Datos[i])));
            if (!rs.Eof())
                t[i] = rs.Text(QStringLiteral("DESCDATO"));
        } catch (const std::exception &) {
        }
    }
    return t;
}

std::vector<OperacionAnterior> LeeOperacionesAnteriores(BDatos &BD, const ModoDatoDeOPC &Modo,
                                                       const QString &CodigoPT, short Campania)
{
    std::vector<OperacionAnterior> r;
    if (Modo.Tipo.isEmpty())
        return r;
    try {
        QString sql = QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ") + TextoSQL(CodigoPT)
                      + QStringLiteral(" AND TIPOMUESTREO = ") + TextoSQL(Modo.Tipo);
        if (Campania > 0)
            sql += QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(Campania));
        Recordset rs = BD.AbreStatic(sql + QStringLiteral(" ORDER BY DIAJUT"));
        for (; !rs.Eof(); rs.MoveNext()) {
            OperacionAnterior op;
            op.Fecha = FechaDeDiaJut(rs.Field(QStringLiteral("DIAJUT")).toInt(), 2);
            for (size_t i = 0; i < op.Datos.size(); ++i) {
                // Datos {2, 3, 1} reads DATO2, DATO3 and DATO1. A column the table lacks leaves
                // its text empty instead of ending the list.
                const QString columna = QStringLiteral("DATO") + QString::number(Modo.Datos[i]);
                if (rs.HasField(columna))
                    op.Datos[i] = TextoValor(rs.Field(columna));
            }
            // Added only once complete, so an error halfway through a row never leaves a partial
            // operation in the list.
            r.push_back(op);
        }
    } catch (const std::exception &) {
        // The operations read so far stay listed.
    }
    return r;
}
