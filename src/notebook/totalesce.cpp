#include "totalesce.h"

#include "fichasce.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/diccionariocampos.h"
#include "core/textosql.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <cmath>

using namespace Globales;

namespace {

float redondea(double v, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return float(std::nearbyint(v * f) / f);
}

} // namespace

void CreaTempOPC(BDatos &BD, const QString &Codigo, const QString &Cuaderno, short Campania)
{
    try {
        BD.Ejecutar(QStringLiteral("DROP TABLE Z_TempOPC"));
    } catch (const ErrorBD &) {
        // No table yet.
    }
    const QString tipo = Codigo == QLatin1String("LLUVIA") ? QStringLiteral("RIEGO") : Codigo;
    try {
        BD.Ejecutar(QStringLiteral("SELECT D_OPC.* INTO Z_TempOPC FROM D_PARCELAS INNER JOIN D_OPC ON "
                                   "D_PARCELAS.ANIO = D_OPC.CAMPAÑA AND D_PARCELAS.CODIGOPT = D_OPC.CODIGOPT "
                                   "WHERE D_OPC.TIPOMUESTREO = ")
                    + TextoSQL(tipo) + QStringLiteral(" AND D_PARCELAS.DATO") + QString::number(NoDatoCuaderno)
                    + QStringLiteral(" = ") + TextoSQL(Cuaderno) + QStringLiteral(" AND D_OPC.CAMPAÑA = ")
                    + NumeroSQL(int(Campania)));
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description());
    }
}

short PrimerMesTempOPC(BDatos &BD)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DIAJES FROM Z_TempOPC ORDER BY DIAJES"));
        if (rs.Eof() || rs.Field(0).isNull())
            return 0;
        return short(FechaDeDiaJes(rs.Field(0).toInt(), 0).right(2).toInt());
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

float SumaDatoTempOPC(BDatos &BD, const QString &Tipo, const QString &CodProvincia, const QString &CodTermino,
                      const QString &CodParcela, short Campania, int DiaIni, int DiaFin, const QString &Campo,
                      bool UnidadLitros, short Cultivo)
{
    try {
        if (!ColumnaDeTabla(BD, QStringLiteral("Z_TempOPC"), Campo))
            return 0;
        QString sql = QStringLiteral("SELECT ") + NombreSQL(Campo)
            + QStringLiteral(" FROM Z_TempOPC WHERE CODPROVINCIA = ? AND CODTERMINO = ? AND CODPARCELA = ? "
                             "AND CAMPAÑA = ? AND TIPOMUESTREO = ? AND (DATOCLAVE IS NULL OR DATOCLAVE <> ?)");
        QVariantList valores{CodProvincia, CodTermino, CodParcela, int(Campania), Tipo, QStringLiteral("~No Aplica")};
        if (DiaIni > 0) {
            sql += QStringLiteral(" AND DIAJES >= ? AND DIAJES <= ?");
            valores << DiaIni << DiaFin;
        }
        Recordset rs = BD.AbreStatic(sql, valores);
        double suma = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            bool ok = false;
            const double v = rs.Text(Campo).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok)
                suma += float(v);
        }
        if (Tipo == QLatin1String("RIEGO") && suma > 0
            && ((Cultivo == -1 && UnidadLitros) || (Cultivo >= 0 && Cultivo != 9 && Cultivo != 10)))
            suma *= 0.1;
        return redondea(float(suma), 2);
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

float SumaLluvia(BDatos &BD, const QString &Estacion, short Anio, short DiaIni, short DiaFin)
{
    BDatos *bd = ModoBDClima == QLatin1String("Int") ? &BD : ModoBDClima == QLatin1String("Ext") ? &BDClima : nullptr;
    if (!bd)
        return -1;
    try {
        QVariant v;
        if (!bd->UltimoValor(QStringLiteral("SELECT Sum(Pluviom) AS SUMAPLUVIO FROM Datos WHERE CodEstac = ? AND "
                                            "ANIO = ? AND DIAJUL >= ? AND DIAJUL <= ?"),
                             {Estacion, int(Anio), int(DiaIni), int(DiaFin)}, v)
            || v.isNull())
            return -1;
        return redondea(v.toDouble(), 1);
    } catch (const std::exception &) {
        AnotaFallo();
        return -1;
    }
}
