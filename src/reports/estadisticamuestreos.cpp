#include "estadisticamuestreos.h"

#include "core/numeros.h"
#include "platform/bdatos.h"

namespace {

QString Comun(BDatos &BD, const CriteriosInforme &c, const QString &Tipo, QVariantList &v)
{
    QString s = QStringLiteral(" FROM D_PARCELAS INNER JOIN D_MUESTREOS ON "
                               "(D_PARCELAS.CODPROVINCIA = D_MUESTREOS.CODPROVINCIA) AND "
                               "(D_PARCELAS.CODTERMINO = D_MUESTREOS.CODTERMINO) AND "
                               "(D_PARCELAS.CODPARCELA = D_MUESTREOS.CODPARCELA) AND "
                               "(D_PARCELAS.ANIO = D_MUESTREOS.CAMPAÑA) ");
    s += CondicionCriterios(BD, c, true, v);
    s += QStringLiteral(" AND D_MUESTREOS.TIPOMUESTREO = ? AND D_MUESTREOS.DIAJES >= ? AND D_MUESTREOS.DIAJES <= ? ");
    v << Tipo << c.DiaIni << c.DiaFin;
    return s;
}

QString Columna(int n)
{
    return QStringLiteral("D_MUESTREOS.DATO") + QString::number(n);
}

QString Porcentaje(qint64 parte, qint64 total)
{
    if (total <= 0)
        return QString();
    return FormatoNumero(float(double(parte) / double(total) * 100.0), 2);
}

} // namespace

qint64 CuentaMuestreos(BDatos &BD, const CriteriosInforme &c, FilasMuestreo Filas, ValoresMuestreo Valores,
                       const QString &Tipo, int n)
{
    QVariantList v;
    const QString col = Columna(n);
    const bool parcelas = Filas == FilasMuestreo::Parcelas;
    QString s = parcelas ? QStringLiteral("SELECT D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA")
                         : QStringLiteral("SELECT ") + col;
    s += Comun(BD, c, Tipo, v);
    switch (Valores) {
    case ValoresMuestreo::Todos:
        break;
    case ValoresMuestreo::Observados:
        s += QStringLiteral("AND ") + col + QStringLiteral(" >= 0 ");
        break;
    case ValoresMuestreo::Ausencia:
        s += QStringLiteral("AND ") + col + QStringLiteral(" = 0 ");
        break;
    case ValoresMuestreo::Presencia:
        s += QStringLiteral("AND ") + col + QStringLiteral(" > 0 ");
        break;
    }
    if (parcelas)
        s += QStringLiteral("GROUP BY D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA");
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS N FROM (") + s + QStringLiteral(")"), v);
    return rs.Eof() ? 0 : rs.Field(QStringLiteral("N")).toLongLong();
}

QList<FilaEstadisticaMuestreo> CalculaMuestreos(BDatos &BD, BDatos &Aux, const CriteriosInforme &c,
                                                const QString &Tipo, short Cultivo, short NumEstadosFenol)
{
    QList<FilaEstadisticaMuestreo> r;
    Recordset d = Aux.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = ? ORDER BY NORDEN"),
                                 {Tipo});
    for (; !d.Eof(); d.MoveNext()) {
        const int n = d.Text(QStringLiteral("CODDATO")).mid(1, 2).toInt();
        const short dec = short(d.Field(QStringLiteral("Decimales")).toInt());
        const int prec = d.Field(QStringLiteral("Precision")).toInt();
        FilaEstadisticaMuestreo f;
        f.Clave = QStringLiteral("k") + QString::number(n);
        f.Dato = d.Text(QStringLiteral("DescDato"));
        f.Columnas = QStringList(7);

        // Two grouped queries per datum: the observations (with their zeros)
        // and the parcels observed (with those where it was ever present).
        const QString col = Columna(n);
        QVariantList v;
        const QString comun = Comun(BD, c, Tipo, v);
        const QString observado = QStringLiteral("AND ") + col + QStringLiteral(" >= 0");
        Recordset e = BD.AbreStatic(QStringLiteral("SELECT Max(") + col + QStringLiteral(") AS Maximo, Avg(") + col
                                        + QStringLiteral(") AS Media, Min(") + col + QStringLiteral(") AS Minimo, Count(")
                                        + col + QStringLiteral(") AS Cuenta, Sum(IIf(") + col
                                        + QStringLiteral(" = 0, 1, 0)) AS Ceros") + comun + observado,
                                    v);
        const qint64 obs = e.Eof() ? 0 : e.Field(QStringLiteral("Cuenta")).toLongLong();
        if (obs > 0) {
            auto valor = [&](const char *campo) {
                return TextoNumero(Redondea(e.Field(QLatin1String(campo)).toFloat(), dec, prec));
            };
            f.Columnas[0] = valor("Maximo");
            f.Columnas[1] = valor("Media");
            f.Columnas[2] = valor("Minimo");
        }
        const qint64 ceros = obs > 0 ? e.Field(QStringLiteral("Ceros")).toLongLong() : 0;
        Recordset p = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS Observadas, Sum(IIf(Mayor > 0, 1, 0)) AS Presentes "
                                                   "FROM (SELECT Max(")
                                        + col + QStringLiteral(") AS Mayor") + comun + observado
                                        + QStringLiteral(" GROUP BY D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, "
                                                         "D_PARCELAS.CODPARCELA)"),
                                    v);
        const qint64 po = p.Eof() ? 0 : p.Field(QStringLiteral("Observadas")).toLongLong();
        const qint64 pp = po > 0 ? p.Field(QStringLiteral("Presentes")).toLongLong() : 0;
        if (Cultivo != 0 && Tipo == QStringLiteral("F") && n <= NumEstadosFenol) {
            for (int i = 0; i < 5; ++i)
                f.Columnas[i].clear();
        } else {
            f.Columnas[3] = QString::number(obs);
            f.Columnas[4] = Porcentaje(obs - ceros, obs);
        }
        f.Columnas[5] = QString::number(po);
        f.Columnas[6] = Porcentaje(pp, po);
        r << f;
    }
    return r;
}
