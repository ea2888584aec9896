/*
 * Counts and summarises the samplings of a set of parcels over a period, joining D_PARCELAS to
 * D_MUESTREOS. Comun supplies the shared FROM and WHERE text with its values; each caller puts its
 * SELECT in front and its own filter or grouping behind. CalculaMuestreos takes the list of data
 * from Aux and the samplings from BD, gets all the figures with one query and then formats a row
 * per datum.
 */
#include "estadisticamuestreos.h"

#include "core/numeros.h"
#include "platform/bdatos.h"

#include <vector>

namespace {

QString Comun(BDatos &BD, const CriteriosInforme &c, const QString &Tipo, QVariantList &v)
{
    // The parcels are read first, in the order of their index, and their
    // samplings through theirs: the rows come grouped by parcel, with no
    // sort of every sampling read.
    QString s = QStringLiteral(" FROM D_PARCELAS CROSS JOIN D_MUESTREOS ON "
                               "(D_PARCELAS.CODPROVINCIA = D_MUESTREOS.CODPROVINCIA) AND "
                               "(D_PARCELAS.CODTERMINO = D_MUESTREOS.CODTERMINO) AND "
                               "(D_PARCELAS.CODPARCELA = D_MUESTREOS.CODPARCELA) AND "
                               "(D_PARCELAS.ANIO = D_MUESTREOS.CAMPAÑA) ");
    s += CondicionCriterios(BD, c, true, v);
    s += QStringLiteral(" AND D_MUESTREOS.TIPOMUESTREO = ? AND D_MUESTREOS.DIAJES >= ? AND D_MUESTREOS.DIAJES <= ? ");
    // CondicionCriterios has already appended its own values, so these three follow in marker
    // order. The text ends in a space, which lets callers add AND or GROUP BY directly.
    v << Tipo << c.DiaIni << c.DiaFin;
    return s;
}

QString Columna(int n)
{
    return QStringLiteral("D_MUESTREOS.DATO") + QString::number(n);
}

QString Porcentaje(qint64 parte, qint64 total)
{
    // With nothing to divide by, the text is empty rather than a zero. Otherwise 1 of 8 gives 12.5
    // before formatting.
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
    // Grouping leaves one row for each parcel with at least one matching sampling, so the outer
    // Count(*) counts parcels; without it, the same count gives samplings.
    if (parcelas)
        s += QStringLiteral("GROUP BY D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA");
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS N FROM (") + s + QStringLiteral(")"), v);
    return rs.Eof() ? 0 : rs.Field(QStringLiteral("N")).toLongLong();
}

QList<FilaEstadisticaMuestreo> CalculaMuestreos(BDatos &BD, BDatos &Aux, const CriteriosInforme &c,
                                                const QString &Tipo, short Cultivo, short NumEstadosFenol)
{
    struct Dato {
        int n;
        short dec;
        int prec;
        QString desc;
    };
    std::vector<Dato> datos;
    Recordset d = Aux.AbreStatic(QStringLiteral("SELECT * FROM X_ELABORADOS WHERE TIPOMUESTREO = ? ORDER BY NORDEN"),
                                 {Tipo});
    // The datum number is read from the second and third characters of CODDATO: "F07" gives 7, and
    // so the column DATO7.
    for (; !d.Eof(); d.MoveNext())
        datos.push_back({d.Text(QStringLiteral("CODDATO")).mid(1, 2).toInt(), short(d.Field(QStringLiteral("Decimales")).toInt()),
                         d.Field(QStringLiteral("Precision")).toInt(), d.Text(QStringLiteral("DescDato"))});
    QList<FilaEstadisticaMuestreo> r;
    // Without data the query below would have an empty SELECT list.
    if (datos.empty())
        return r;
    // One grouped query for every datum: per parcel its observations
    // (values of 0 or more), then over the parcels the figures of all of
    // them, the parcels observed and those where the datum was ever present.
    QVariantList v;
    const QString comun = Comun(BD, c, Tipo, v);
    QStringList porParcela, total;
    for (const Dato &dato : datos) {
        const QString col = Columna(dato.n);
        // The number ends every alias, so the figures of all the data fit in one row and the
        // lambdas further down find theirs by name.
        const QString n = QString::number(dato.n);
        // A comparison is 1 or 0 and a division by 0 is Null, so x / (x >= 0)
        // is x when it is 0 or more and Null otherwise, and Count(x / (x = 0))
        // counts the zeros: no function call a row (IIf and Sum cost the
        // most of the query).
        const QString obs = QStringLiteral("(%1 / (%1 >= 0))").arg(col);
        porParcela << QStringLiteral("Max(%1) AS Mayor%2, Min(%1) AS Menor%2, Sum(%1) AS Suma%2, Count(%1) AS Cuenta%2, "
                                     "Count(%3 / (%3 = 0)) AS Ceros%2")
                          .arg(obs, n, col);
        // The mean divides the sum of all observations by their number, so a parcel weighs by how
        // often it was observed: one parcel with a single 10 and another with three values adding
        // up to 6 give 16 / 4 = 4, not the 6 that averaging 10 and 2 would give. Observadas and
        // Presentes work on one row per parcel, so they count parcels, and a parcel whose values
        // are all Null or negative is in neither.
        total << QStringLiteral("Max(Mayor%1) AS Maximo%1, Sum(Suma%1) / Sum(Cuenta%1) AS Media%1, Min(Menor%1) AS "
                                "Minimo%1, Sum(Cuenta%1) AS Observaciones%1, Sum(Ceros%1) AS NCeros%1, "
                                "Count(Cuenta%1 / (Cuenta%1 > 0)) AS Observadas%1, "
                                "Count(Mayor%1 / (Mayor%1 > 0)) AS Presentes%1")
                     .arg(n);
    }
    Recordset e = BD.AbreStatic(QStringLiteral("SELECT ") + total.join(QStringLiteral(", "))
                                    + QStringLiteral(" FROM (SELECT ") + porParcela.join(QStringLiteral(", ")) + comun
                                    + QStringLiteral("GROUP BY D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, "
                                                     "D_PARCELAS.CODPARCELA)"),
                                v);
    for (const Dato &dato : datos) {
        const QString n = QString::number(dato.n);
        const auto cuenta = [&](const char *campo) {
            return e.Eof() ? qint64(0) : e.Field(QLatin1String(campo) + n).toLongLong();
        };
        FilaEstadisticaMuestreo f;
        f.Clave = QStringLiteral("k") + QString::number(dato.n);
        f.Dato = dato.desc;
        f.Columnas = QStringList(7);
        const qint64 observaciones = cuenta("Observaciones");
        // With no observations these three figures are Null, and their columns stay empty instead
        // of showing a number.
        if (observaciones > 0) {
            auto valor = [&](const char *campo) {
                return TextoNumero(Redondea(e.Field(QLatin1String(campo) + n).toFloat(), dato.dec, dato.prec));
            };
            f.Columnas[0] = valor("Maximo");
            f.Columnas[1] = valor("Media");
            f.Columnas[2] = valor("Minimo");
        }
        const qint64 ceros = observaciones > 0 ? cuenta("NCeros") : 0;
        const qint64 po = cuenta("Observadas");
        const qint64 pp = po > 0 ? cuenta("Presentes") : 0;
        if (Cultivo != 0 && Tipo == QStringLiteral("F") && dato.n <= NumEstadosFenol) {
            for (int j = 0; j < 5; ++j)
                f.Columnas[j].clear();
        } else {
            f.Columnas[3] = QString::number(observaciones);
            // Observations are 0 or more, so whatever is not a zero is a presence: 40 observations
            // with 10 zeros give 75 %.
            f.Columnas[4] = Porcentaje(observaciones - ceros, observaciones);
        }
        f.Columnas[5] = QString::number(po);
        f.Columnas[6] = Porcentaje(pp, po);
        r << f;
    }
    return r;
}
