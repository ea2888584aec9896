/*
 * Produces the statistics of operations in three steps that run in order. CreaTablaOpc fills TEMP
 * with the operations of the selected parcels, GruposOpc counts them by value and drops the table,
 * and ListaEstadisticaOpc turns the groups into display rows without touching the database. TEMP
 * is the link between the first two, so they need the same connection and the same a and b.
 */
#include "estadisticaopc.h"

#include "core/consultas.h"
#include "core/constantes.h"
#include "core/diascampania.h"
#include "core/numeros.h"
#include "core/tablatrabajo.h"
#include "platform/bdatos.h"

#include <cmath>

namespace {

QString Dato(int n)
{
    return QStringLiteral("DATO") + QString::number(n);
}

// Percentage text: a whole value gets its decimals written out.
QString TextoPorcentaje(double q, const QString &ceros)
{
    // The caller passes as many zeros as the decimals it rounds to: 25 with "00" becomes 25, the
    // separator and 00.
    if (q == std::floor(q))
        return QString::number(qint64(q)) + Globales::SepDecimal + ceros;
    return TextoNumero(float(q));
}

} // namespace

void CreaTablaOpc(BDatos &BD, const CriteriosInforme &c, const QString &Tipo, int a, int b, const QString &Valor)
{
    QString datos = QStringLiteral("D_OPC.") + Dato(a);
    if (b > 0)
        datos += QStringLiteral(", D_OPC.") + Dato(b);
    QString columnas = Dato(a) + QStringLiteral(" TEXT(75)");
    if (b > 0)
        columnas += QStringLiteral(", ") + Dato(b) + QStringLiteral(" TEXT(75)");
    CreaTablaTrabajo(BD, QStringLiteral("TEMP"), columnas + QStringLiteral(", FechaMedia DOUBLE"));
    QVariantList v;
    // The INSERT fills TEMP by position, so the selected columns must keep the order they were
    // created in: datum a, datum b, FechaMedia.
    QString s = QStringLiteral("INSERT INTO TEMP SELECT ") + datos
        + QStringLiteral(", Avg(D_OPC.DIAJUT) AS FechaMedia FROM D_PARCELAS INNER JOIN D_OPC ON ")
        + JoinParcelasOPC() + CondicionCriterios(BD, c, true, v);
    s += QStringLiteral(" AND D_OPC.TIPOMUESTREO = ? ");
    v << Tipo;
    if (!Valor.isEmpty()) {
        s += QStringLiteral(" AND D_OPC.") + Dato(a) + QStringLiteral(" = ? ");
        v << Valor;
    }
    // Lines with the same data, parcel and day fold into one row and count once. An empty or Null
    // datum a is left out, while datum b may be empty.
    s += QStringLiteral(" AND D_OPC.DIAJES >= ? AND D_OPC.DIAJES <= ? AND D_OPC.") + Dato(a)
        + QStringLiteral(" <> '' GROUP BY ") + datos
        + QStringLiteral(", D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.DIAJES");
    v << c.DiaIni << c.DiaFin;
    BD.Ejecutar(s, v);
}

QList<GrupoOpc> GruposOpc(BDatos &BD, int a, int b)
{
    QString datos = Dato(a);
    if (b > 0)
        datos += QStringLiteral(", ") + Dato(b);
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT ") + datos + QStringLiteral(", Count(") + Dato(a)
                                 + QStringLiteral(") AS Cuenta, Avg(FechaMedia) AS FechaMedia2 FROM TEMP GROUP BY ")
                                 + datos);
    QList<GrupoOpc> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        GrupoOpc g;
        g.Dato1 = rs.Text(Dato(a));
        if (b > 0)
            g.Dato2 = rs.Text(Dato(b));
        g.Cuenta = rs.Field(QStringLiteral("Cuenta")).toLongLong();
        g.FechaMedia = rs.Field(QStringLiteral("FechaMedia2")).toDouble();
        r << g;
    }
    // Read once: the work table goes.
    rs.Close();
    // The drop comes after Close because the recordset was reading TEMP. Another call needs
    // CreaTablaOpc first.
    BorraTablaTrabajo(BD, QStringLiteral("TEMP"));
    return r;
}

QString TextoFechaMedia(double DiaJut)
{
    // The slices below take a dd/MM/yyyy text apart; anything shorter gives an empty result.
    const QString f = FechaDeDiaJut(int(EnteroPar(DiaJut)), 2);
    if (f.size() < 10)
        return QString();
    return f.mid(6, 4) + QStringLiteral("/Mes: ") + f.mid(3, 2) + QStringLiteral(" - Dia: ") + f.left(2);
}

QList<FilaEstadisticaOpc> ListaEstadisticaOpc(const QList<GrupoOpc> &Grupos, int Umbral, qint64 NumParcelas,
                                              bool ConDato2)
{
    QList<FilaEstadisticaOpc> r;
    qint64 total = 0;
    // Pooled groups are part of the total, so percentages refer to all operations: counts of 60,
    // 35 and 5 with Umbral 5 give rows of 60 % and 35 % and a Resto of 5 %.
    for (const GrupoOpc &g : Grupos)
        total += g.Cuenta;
    if (total <= 0)
        return r;
    qint64 resto = 0;
    int n = 1;
    for (const GrupoOpc &g : Grupos) {
        if (Umbral > 0 && g.Cuenta <= Umbral) {
            resto += g.Cuenta;
            continue;
        }
        FilaEstadisticaOpc f;
        f.Clave = QStringLiteral("k") + QString::number(n++);
        f.Dato1 = g.Dato1;
        f.Dato2 = ConDato2 ? g.Dato2 : QString();
        f.Etiqueta = ConDato2 ? g.Dato1 + QLatin1Char(' ') + g.Dato2 : g.Dato1;
        f.Valor = Redondea(float(double(g.Cuenta) * 100.0 / double(total)), 2, 0);
        // Padding to a fixed width makes a text comparison order the counts as numbers, up to six
        // digits.
        f.Cuenta = QString::number(g.Cuenta).rightJustified(6, QLatin1Char(' '));
        f.Porcentaje = TextoPorcentaje(f.Valor, QStringLiteral("00"));
        if (NumParcelas > 0)
            f.PorParcela = FormatoNumero(Redondea(float(double(g.Cuenta) / double(NumParcelas)), 3, 0), 3)
                               .rightJustified(7, QLatin1Char(' '));
        f.FechaMedia = TextoFechaMedia(g.FechaMedia);
        r << f;
    }
    if (resto > 0) {
        FilaEstadisticaOpc f;
        // n is already one past the last listed row, so after k1 and k2 the pooled row is k3.
        f.Clave = QStringLiteral("k") + QString::number(n);
        f.Dato1 = QStringLiteral("~Resto");
        f.Etiqueta = QStringLiteral("Resto");
        f.Valor = Redondea(float(double(resto) * 100.0 / double(total)), 1, 0);
        f.Cuenta = QString::number(resto).rightJustified(6, QLatin1Char(' '));
        f.Porcentaje = TextoPorcentaje(f.Valor, QStringLiteral("0"));
        r << f;
    }
    return r;
}
