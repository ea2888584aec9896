#include "informefito.h"

#include "core/tablatrabajo.h"

#include "core/consultas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace {

const QString ColumnasMA = QStringLiteral("CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), "
                                          "DIAJES LONG, DATO9 TEXT(75), DATO4 TEXT(75), CuentaMA LONG");
const int MaxMezcla = 6;


// The product lines of the type on the marked real parcels in the period.
QString LineasMarcadas(const ParametrosFito &p, QVariantList &v)
{
    v << p.Tipo << p.DiaIni << p.DiaFin;
    return QStringLiteral(" FROM D_PARCELAS INNER JOIN D_OPC ON ") + JoinParcelasOPC()
        + QStringLiteral(" WHERE D_PARCELAS.MARCA = True AND D_PARCELAS.CODTERMINO NOT LIKE '-*' "
                         "AND D_OPC.TIPOMUESTREO = ? AND D_OPC.DIAJES >= ? AND D_OPC.DIAJES <= ? ");
}

// TEMPlineas: the product lines of the type on the marked real parcels in
// the period, one row per parcel, day, object and DATO4 with their count,
// read from the file once; TEMPma, TEMPma2 and each object's TEMP are
// grouped from it.
void CreaTablaLineas(BDatos &BD, const ParametrosFito &p)
{
    CreaTablaTrabajo(BD, QStringLiteral("TEMPlineas"), ColumnasMA);
    const QString campos = QStringLiteral("D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.DIAJES, "
                                          "D_OPC.DATO9, D_OPC.DATO4");
    QVariantList v;
    BD.Ejecutar(QStringLiteral("INSERT INTO TEMPlineas SELECT ") + campos + QStringLiteral(", Count(*)")
                    + LineasMarcadas(p, v) + QStringLiteral(" GROUP BY ") + campos,
                v);
}

// A line whose DATO4 is Null falls into neither table.
void CreaTablasMA(BDatos &BD)
{
    for (const auto &[tabla, condicion] : {std::pair{QStringLiteral("TEMPma"), QStringLiteral("NOT LIKE")},
                                           std::pair{QStringLiteral("TEMPma2"), QStringLiteral("LIKE")}}) {
        CreaTablaTrabajo(BD, tabla, ColumnasMA);
        BD.Ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" SELECT * FROM TEMPlineas WHERE DATO4 ")
                    + condicion + QStringLiteral(" '*+*'"));
    }
}

// Each ingredient of a mixture line becomes a line of its own.
void DesglosaMezclasMA(BDatos &BD)
{
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM TEMPma2"));
    for (; !rs.Eof(); rs.MoveNext()) {
        for (const QString &ma : SeparaMA(rs.Text(QStringLiteral("DATO4"))))
            BD.Ejecutar(QStringLiteral("INSERT INTO TEMPma (CODPROVINCIA, CODTERMINO, CODPARCELA, DIAJES, DATO9, DATO4, "
                                       "CuentaMA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {rs.Field(QStringLiteral("CODPROVINCIA")), rs.Field(QStringLiteral("CODTERMINO")),
                         rs.Field(QStringLiteral("CODPARCELA")), rs.Field(QStringLiteral("DIAJES")),
                         rs.Field(QStringLiteral("DATO9")), ma, rs.Field(QStringLiteral("CuentaMA"))});
    }
}

// TEMP: one row per treatment (parcel and day; DIAJES keeps two years apart).
// False when TEMP could not be made; nothing of the attempt stays.
bool CreaTablaTratamientos(BDatos &BD, const QString &objeto)
{
    try {
        EnTransaccion(BD, [&] {
            CreaTablaTrabajo(BD, QStringLiteral("TEMP"),
                        QStringLiteral("CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), DIAJES LONG, "
                                       "CuentaCODPARC LONG"));
            BD.Ejecutar(QStringLiteral("INSERT INTO TEMP SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, DIAJES, "
                                       "Sum(CuentaMA) FROM TEMPlineas WHERE DATO9 = ? "
                                       "GROUP BY CODPROVINCIA, CODTERMINO, CODPARCELA, DIAJES"),
                        {objeto});
        });
    } catch (const ErrorBD &) {
        return false;
    }
    return true;
}

QString Tres(double v)
{
    return FormatoNumero(v, 3);
}

double Porciento(qint64 n, qint64 base)
{
    return base > 0 ? double(n) * 100.0 / double(base) : 0;
}

// Fills the figures of treated parcels; returns the treatments (rows of TEMP).
qint64 TratamientosParcela(BDatos &BD, qint64 parcelas, FilaFito &f)
{
    qint64 tratadas = 0, tratamientos = 0, conN[5] = {};
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS NoTratXparc FROM TEMP "
                                                "GROUP BY CODPROVINCIA, CODTERMINO, CODPARCELA"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 n = rs.Field(0).toLongLong();
        ++tratadas;
        tratamientos += n;
        ++conN[std::min<qint64>(n, 5) - 1];
    }
    f.Columnas[0] = Tres(Porciento(tratadas, parcelas));
    for (int i = 0; i < 5; ++i)
        f.Columnas[2 + i] = FormatoPorcentaje(float(Porciento(conN[i], parcelas)));
    if (tratadas > 0) {
        f.ConTratamientos = true;
        f.TratamParcela = RedondeaPar(double(tratamientos) / double(parcelas), 3);
        f.Columnas[1] = Tres(double(tratamientos) / double(parcelas));
    }
    return tratadas > 0 ? tratamientos : 0;
}

void MAporAplicacion(BDatos &BD, const QString &objeto, qint64 tratamientos, FilaFito &f)
{
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT Count(*) AS ContMA FROM TEMPma WHERE DATO9 = ? "
                                                "GROUP BY CODPROVINCIA, CODTERMINO, CODPARCELA, DIAJES, DATO9"),
                                 {objeto});
    if (rs.Eof() || tratamientos <= 0)
        return;
    qint64 conN[4] = {};
    for (; !rs.Eof(); rs.MoveNext())
        ++conN[std::min<qint64>(rs.Field(0).toLongLong(), 4) - 1];
    f.Columnas[7] = objeto;
    for (int i = 0; i < 4; ++i)
        f.Columnas[8 + i] = FormatoPorcentaje(float(Porciento(conN[i], tratamientos)));
}

// The rows of a use list and, when wanted, its chart series.
void ListaUsos(Recordset &rs, const QString &objeto, std::function<QString(const Recordset &)> nombre, int umbral,
               bool conSerie, QList<UsoFito> &usos, SerieFito &serie)
{
    QList<std::pair<QString, qint64>> filas;
    qint64 total = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 n = rs.Field(QStringLiteral("Cuenta")).toLongLong();
        filas << std::pair{nombre(rs), n};
        total += n;
    }
    if (filas.isEmpty())
        return;
    for (const auto &[n, c] : filas)
        usos << UsoFito{objeto, n, FormatoPorcentaje(float(Porciento(c, total)))};
    usos << UsoFito{QStringLiteral(" "), QString(), QString()};
    if (!conSerie)
        return;
    serie = SerieFito();
    double resto = 0;
    for (const auto &[n, c] : filas) {
        const double pc = Porciento(c, total);
        if (umbral > 0 && pc <= umbral) {
            resto += pc;
        } else {
            serie.Nombres << n;
            serie.Valores << (pc <= 0.01 ? 0.0 : RedondeaPar(pc, 2));
        }
    }
    if (umbral > 0) {
        serie.Nombres << QStringLiteral("* Resto");
        serie.Valores << resto;
    }
}

void LlenaTablaMezclas(BDatos &BD, const QString &objeto)
{
    const QString aplicacion = QStringLiteral("CODPROVINCIA, CODTERMINO, CODPARCELA, DIAJES");
    // A day of one ingredient is a combination of one: all such days in one
    // statement.
    BD.Ejecutar(QStringLiteral("INSERT INTO TEMPmezclaMA (PARCELA, DIAJES, PLAGA, MA01) SELECT CODPROVINCIA & '-' & "
                               "CODTERMINO & '-' & CODPARCELA, DIAJES, ?, Min(DATO4) FROM TEMPma WHERE DATO9 = ? "
                               "GROUP BY ")
                    + aplicacion + QStringLiteral(" HAVING Count(*) = 1"),
                {objeto, objeto});
    // The days of several, walked in order.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT T.CODPROVINCIA, T.CODTERMINO, T.CODPARCELA, T.DIAJES, T.DATO4 "
                                                "FROM TEMPma AS T INNER JOIN (SELECT ")
                                     + aplicacion + QStringLiteral(" FROM TEMPma WHERE DATO9 = ? GROUP BY ") + aplicacion
                                     + QStringLiteral(" HAVING Count(*) > 1) AS G ON T.CODPROVINCIA = G.CODPROVINCIA "
                                                      "AND T.CODTERMINO = G.CODTERMINO AND T.CODPARCELA = G.CODPARCELA "
                                                      "AND T.DIAJES = G.DIAJES WHERE T.DATO9 = ? ORDER BY "
                                                      "T.CODPROVINCIA, T.CODTERMINO, T.CODPARCELA, T.DIAJES, T.DATO4"),
                                 {objeto, objeto});
    QString parcela;
    QVariant dia;
    QStringList mas;
    const auto guarda = [&] {
        if (mas.isEmpty())
            return;
        // A seventh ingredient and on go with the sixth.
        while (mas.size() > MaxMezcla)
            mas[MaxMezcla - 1] += QStringLiteral(" + ") + mas.takeAt(MaxMezcla);
        QVariantList v{parcela, dia, objeto};
        for (int i = 0; i < MaxMezcla; ++i)
            v << (i < mas.size() ? QVariant(mas[i]) : QVariant());
        BD.Ejecutar(QStringLiteral("INSERT INTO TEMPmezclaMA (PARCELA, DIAJES, PLAGA, MA01, MA02, MA03, MA04, MA05, "
                                   "MA06) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v);
        mas.clear();
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString p = rs.Text(QStringLiteral("CODPROVINCIA")) + QLatin1Char('-') + rs.Text(QStringLiteral("CODTERMINO"))
            + QLatin1Char('-') + rs.Text(QStringLiteral("CODPARCELA"));
        const QVariant d = rs.Field(QStringLiteral("DIAJES"));
        if (p != parcela || d != dia) {
            guarda();
            parcela = p;
            dia = d;
        }
        mas << rs.Text(QStringLiteral("DATO4"));
    }
    guarda();
}

void CalculaObjeto(BDatos &BD, const ParametrosFito &p, const QString &objeto, bool conSerie, ResultadoFito &r)
{
    FilaFito f;
    f.Objeto = objeto;
    for (int i = 0; i < 12; ++i)
        f.Columnas << QString();
    // Without TEMP the figures of treated parcels stay empty.
    qint64 tratamientos = 0;
    if (CreaTablaTratamientos(BD, objeto))
        tratamientos = TratamientosParcela(BD, p.NumParcelas, f);
    else
        Mensajes::MsgBox(QStringLiteral("Error al crear tabla temp"));

    const QString orden = p.OrdenPorcentaje ? QStringLiteral(" ORDER BY Count(*) DESC, ") : QStringLiteral(" ORDER BY ");
    {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT DATO4, Count(*) AS Cuenta FROM TEMPma WHERE DATO9 = ? "
                                                    "GROUP BY DATO4")
                                         + orden + QStringLiteral("DATO4"),
                                     {objeto});
        ListaUsos(rs, objeto, [](const Recordset &x) { return x.Text(QStringLiteral("DATO4")); }, p.Umbral, conSerie,
                  r.UsosMA, r.SerieMA);
    }
    MAporAplicacion(BD, objeto, tratamientos, f);
    LlenaTablaMezclas(BD, objeto);
    {
        const QString mas = QStringLiteral("MA01, MA02, MA03, MA04, MA05, MA06");
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT ") + mas
                                         + QStringLiteral(", Count(*) AS Cuenta FROM TEMPmezclaMA WHERE PLAGA = ? "
                                                          "GROUP BY ")
                                         + mas + orden + mas,
                                     {objeto});
        ListaUsos(rs, objeto,
                  [](const Recordset &x) {
                      QStringList partes;
                      for (int i = 1; i <= MaxMezcla; ++i) {
                          const QVariant v = x.Field(QStringLiteral("MA0") + QString::number(i));
                          if (!v.isNull())
                              partes << v.toString();
                      }
                      return partes.join(QStringLiteral(" + "));
                  },
                  p.Umbral, conSerie, r.UsosMezcla, r.SerieMezcla);
    }
    r.Filas << f;
}

// The days of the treatments of each object at the positions given (one a
// parcel and day, in no order) on the marked real parcels, in one pass: the
// lines are read by the index of type and day in the file's order, and the
// marked parcels once.
std::vector<std::vector<int>> DiasTratados(BDatos &BD, const ParametrosFito &p, int desde, int hasta,
                                           const std::vector<int> &objetos)
{
    QVariantList v;
    QString cuales, marcas;
    for (int o : objetos) {
        cuales += (cuales.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('?');
        marcas += QStringLiteral(", Max(D_OPC.DATO9 = ?)");
        v << p.Objetos[o];
    }
    QVariantList w = v;
    w << p.Tipo << desde << hasta << v;
    Recordset rs = BD.AbreStatic(
        QStringLiteral("SELECT D_OPC.DIAJES") + marcas
            + QStringLiteral(" FROM D_OPC WHERE D_OPC.rowid IN (SELECT rowid FROM D_OPC WHERE TIPOMUESTREO = ? AND "
                             "DIAJES >= ? AND DIAJES <= ?) AND D_OPC.DATO9 IN (")
            + cuales
            + QStringLiteral(") AND (D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.CAMPAÑA) IN "
                             "(SELECT CODPROVINCIA, CODTERMINO, CODPARCELA, ANIO FROM D_PARCELAS WHERE MARCA = True "
                             "AND CODTERMINO NOT LIKE '-*') "
                             "GROUP BY D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.DIAJES"),
        w);
    std::vector<std::vector<int>> r(objetos.size());
    for (; !rs.Eof(); rs.MoveNext()) {
        const int dia = rs.Field(0).toInt();
        for (size_t k = 0; k < objetos.size(); ++k)
            if (rs.Field(int(k) + 1).toInt() != 0)
                r[k].push_back(dia);
    }
    return r;
}

} // namespace

QStringList SeparaMA(const QString &Texto)
{
    QStringList r;
    for (const QString &parte : Texto.split(QLatin1Char('+'))) {
        const QString t = parte.trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

ResultadoFito CalculaInformeFito(BDatos &BD, const ParametrosFito &p)
{
    ResultadoFito r;
    EnTransaccion(BD, [&] {
        CreaTablaLineas(BD, p);
        CreaTablasMA(BD);
        DesglosaMezclasMA(BD);
        CreaTablaTrabajo(BD, QStringLiteral("TEMPmezclaMA"),
                         QStringLiteral("PARCELA TEXT(25), DIAJES LONG, PLAGA TEXT(100), MA01 TEXT(100), MA02 TEXT(100), "
                                        "MA03 TEXT(100), MA04 TEXT(100), MA05 TEXT(100), MA06 TEXT(100)"));
        for (const QString &objeto : p.Objetos) {
            if (objeto.isEmpty()) {
                Mensajes::MsgBox(QStringLiteral("No hay plaga seleccionada"));
                continue;
            }
            CalculaObjeto(BD, p, objeto, !p.TodosObjetos, r);
        }
    });
    for (const char *tabla : {"TEMP", "TEMPlineas", "TEMPma", "TEMPma2", "TEMPmezclaMA"})
        BorraTablaTrabajo(BD, QLatin1String(tabla));
    return r;
}

QList<SemanaFito> IndiceFrecuenciaSemanal(BDatos &BD, ParametrosFito p, const QDate &Ini, const QDate &Fin,
                                          bool Hasta7, const QDate &Limite)
{
    const auto diaJes = [](const QDate &d) { return d.year() * 1000 + d.dayOfYear(); };
    // The weeks as DIAJES ranges, ascending by first day; without Hasta7
    // every week runs to the period's end.
    struct Semana {
        QDate inicio;
        int desde, hasta;
    };
    std::vector<Semana> semanas;
    int desde = 0, hasta = -1;
    for (QDate d = Ini; d <= Fin; d = d.addDays(7)) {
        const QDate fin = Hasta7 ? std::min(d.addDays(6), Limite) : Fin;
        semanas.push_back({d, diaJes(d), diaJes(fin)});
        if (semanas.size() == 1)
            desde = semanas.back().desde;
        hasta = std::max(hasta, semanas.back().hasta);
    }

    // The days of each object's treatments (one per parcel and day), for
    // every object in one pass over the period, then counted week by week.
    std::vector<std::vector<qint64>> cuenta(size_t(p.Objetos.size()), std::vector<qint64>(semanas.size(), 0));
    std::vector<int> objetos;  // the non-empty objects, by position
    for (int o = 0; o < p.Objetos.size(); ++o)
        if (!p.Objetos[o].isEmpty())
            objetos.push_back(o);
    if (objetos.size() < size_t(p.Objetos.size()))
        Mensajes::MsgBox(QStringLiteral("No hay plaga seleccionada"));
    if (!objetos.empty() && hasta >= desde) {
        std::vector<std::vector<int>> dias = DiasTratados(BD, p, desde, hasta, objetos);
        for (size_t k = 0; k < objetos.size(); ++k) {
            std::sort(dias[k].begin(), dias[k].end());
            for (size_t i = 0; i < semanas.size(); ++i)
                cuenta[size_t(objetos[k])][i] = std::upper_bound(dias[k].begin(), dias[k].end(), semanas[i].hasta)
                                                - std::lower_bound(dias[k].begin(), dias[k].end(), semanas[i].desde);
        }
    }

    QList<SemanaFito> r;
    QHash<QString, double> acumulado;
    for (size_t i = 0; i < semanas.size(); ++i) {
        SemanaFito s;
        s.Inicio = semanas[i].inicio;
        for (size_t o = 0; o < size_t(p.Objetos.size()); ++o) {
            const qint64 n = cuenta[o][i];
            if (n <= 0) {
                s.Celdas << QString() << QString();
                continue;
            }
            const double porParcela = double(n) / double(p.NumParcelas);
            double &suma = acumulado[p.Objetos[int(o)]];
            suma += RedondeaPar(porParcela, 3);
            s.Celdas << Tres(porParcela) << Tres(suma);
        }
        r << s;
    }
    return r;
}
