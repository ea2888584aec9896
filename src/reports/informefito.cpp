#include "informefito.h"

#include "core/consultas.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "platform/bdatos.h"
#include "platform/comparacionjet.h"
#include "platform/mensajes.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

const int MaxMezcla = 6;

// Texts as the database compares them (case ignored, Spanish order).
int Compara(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    return ComparacionJet::compara(ComparacionJet::cursor(a), ComparacionJet::cursor(b));
}

bool Iguales(const QString &a, const QString &b)
{
    return Compara(a, b) == 0;
}

// A Null text sorts first, as in the database.
int Compara(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    return Compara(a.toString(), b.toString());
}

// One distinct product line: its parcel (their ordinal in the reading,
// parcels whose codes compare equal being one), day, object and DATO4.
struct Linea {
    int parcela;
    int dia;
    QString objeto;
    QVariant ma;
};

bool LineaAntes(const Linea &a, const Linea &b)
{
    if (a.dia != b.dia)
        return a.dia < b.dia;
    if (const int c = Compara(a.objeto, b.objeto))
        return c < 0;
    return Compara(a.ma, b.ma) < 0;
}

bool MismaLinea(const Linea &a, const Linea &b)
{
    return a.dia == b.dia && Iguales(a.objeto, b.objeto) && Compara(a.ma, b.ma) == 0;
}

// The product lines of the type on the marked real parcels in the period,
// one per parcel, day, object and DATO4, in that order. The marked parcels
// are read first, in the order of their codes, and each one's lines through
// its index.
std::vector<Linea> LeeLineas(BDatos &BD, const ParametrosFito &p)
{
    Recordset rs = BD.AbreStatic(
        QStringLiteral("SELECT D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA, D_OPC.DIAJES, "
                       "D_OPC.DATO9, D_OPC.DATO4 FROM D_PARCELAS CROSS JOIN D_OPC ON ")
            + JoinParcelasOPC()
            + QStringLiteral(" WHERE D_PARCELAS.MARCA = True AND D_PARCELAS.CODTERMINO NOT LIKE '-*' "
                             "AND +D_OPC.TIPOMUESTREO = ? AND +D_OPC.DIAJES >= ? AND +D_OPC.DIAJES <= ? "
                             "ORDER BY D_PARCELAS.CODPROVINCIA, D_PARCELAS.CODTERMINO, D_PARCELAS.CODPARCELA"),
        {p.Tipo, p.DiaIni, p.DiaFin});
    std::vector<Linea> r;
    QString prov, term, parc;
    int parcela = -1;
    size_t desde = 0;
    // A parcel's lines sorted and each distinct one kept once.
    const auto cierra = [&] {
        std::sort(r.begin() + std::ptrdiff_t(desde), r.end(), LineaAntes);
        r.erase(std::unique(r.begin() + std::ptrdiff_t(desde), r.end(), MismaLinea), r.end());
        desde = r.size();
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString pr = rs.Field(0).toString(), te = rs.Field(1).toString(), pa = rs.Field(2).toString();
        if (parcela < 0 || !Iguales(pr, prov) || !Iguales(te, term) || !Iguales(pa, parc)) {
            cierra();
            prov = pr;
            term = te;
            parc = pa;
            ++parcela;
        }
        r.push_back({parcela, rs.Field(3).toInt(), rs.Field(4).toString(), rs.Field(5)});
    }
    cierra();
    return r;
}

QString Tres(double v)
{
    return FormatoNumero(v, 3);
}

double Porciento(qint64 n, qint64 base)
{
    return base > 0 ? double(n) * 100.0 / double(base) : 0;
}

// Fills the figures of treated parcels from the object's lines; returns the
// treatments (one per parcel and day; DIAJES keeps two years apart).
qint64 TratamientosParcela(const std::vector<const Linea *> &lineas, qint64 parcelas, FilaFito &f)
{
    qint64 tratadas = 0, tratamientos = 0, conN[5] = {};
    for (size_t i = 0; i < lineas.size();) {
        const int parcela = lineas[i]->parcela;
        qint64 n = 0;
        for (int dia = -1; i < lineas.size() && lineas[i]->parcela == parcela; ++i) {
            if (lineas[i]->dia != dia)
                ++n;
            dia = lineas[i]->dia;
        }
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

// The active ingredients of each application (parcel and day) of the
// object: a DATO4 with "+" gives each of its parts, one without gives
// itself, a Null none; each application's in the database's order.
std::vector<QStringList> Aplicaciones(const std::vector<const Linea *> &lineas)
{
    std::vector<QStringList> r;
    for (size_t i = 0; i < lineas.size();) {
        const Linea &a = *lineas[i];
        QStringList mas;
        for (; i < lineas.size() && lineas[i]->parcela == a.parcela && lineas[i]->dia == a.dia; ++i) {
            const QVariant &ma = lineas[i]->ma;
            if (ma.isNull())
                continue;
            const QString t = ma.toString();
            if (t.contains(QLatin1Char('+')))
                mas << SeparaMA(t);
            else
                mas << t;
        }
        if (mas.isEmpty())
            continue;
        std::stable_sort(mas.begin(), mas.end(), [](const QString &x, const QString &y) { return Compara(x, y) < 0; });
        r.push_back(mas);
    }
    return r;
}

void MAporAplicacion(const std::vector<QStringList> &aplicaciones, const QString &objeto, qint64 tratamientos,
                     FilaFito &f)
{
    if (aplicaciones.empty() || tratamientos <= 0)
        return;
    qint64 conN[4] = {};
    for (const QStringList &mas : aplicaciones)
        ++conN[std::min<qint64>(mas.size(), 4) - 1];
    f.Columnas[7] = objeto;
    for (int i = 0; i < 4; ++i)
        f.Columnas[8 + i] = FormatoPorcentaje(float(Porciento(conN[i], tratamientos)));
}

// The distinct values and their counts, in the order of the report: the
// count descending then the value (OrdenPorcentaje), or the value alone.
// Equal texts are counted first, then those the database takes as equal
// joined; a value stands as one of those equal to it.
template <class T, class C>
QList<std::pair<T, qint64>> Cuenta(const std::vector<T> &valores, C compara, bool porCuenta)
{
    QHash<T, qint64> iguales;
    for (const T &v : valores)
        ++iguales[v];
    QList<std::pair<T, qint64>> distintos;
    for (auto it = iguales.cbegin(); it != iguales.cend(); ++it)
        distintos << std::pair{it.key(), it.value()};
    std::sort(distintos.begin(), distintos.end(),
              [&](const auto &a, const auto &b) { return compara(a.first, b.first) < 0; });
    QList<std::pair<T, qint64>> r;
    for (const auto &d : distintos) {
        if (!r.isEmpty() && compara(r.last().first, d.first) == 0)
            r.last().second += d.second;
        else
            r << d;
    }
    if (porCuenta)
        std::stable_sort(r.begin(), r.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return r;
}

// The rows of a use list and, when wanted, its chart series.
void ListaUsos(const QList<std::pair<QString, qint64>> &filas, const QString &objeto, int umbral, bool conSerie,
               QList<UsoFito> &usos, SerieFito &serie)
{
    qint64 total = 0;
    for (const auto &f : filas)
        total += f.second;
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

// The ingredients of an application as the mixtures list keeps them: a
// seventh and on go with the sixth.
QStringList Mezcla(QStringList mas)
{
    while (mas.size() > MaxMezcla)
        mas[MaxMezcla - 1] += QStringLiteral(" + ") + mas.takeAt(MaxMezcla);
    return mas;
}

// Mixtures in the order of their ingredients, one missing before any.
int ComparaMezclas(const QStringList &a, const QStringList &b)
{
    for (int i = 0; i < MaxMezcla; ++i) {
        const bool fa = i >= a.size(), fb = i >= b.size();
        if (fa || fb) {
            if (fa != fb)
                return fa ? -1 : 1;
            continue;
        }
        if (const int c = Compara(a[i], b[i]))
            return c;
    }
    return 0;
}

void CalculaObjeto(const std::vector<Linea> &todas, const ParametrosFito &p, const QString &objeto, bool conSerie,
                   ResultadoFito &r)
{
    FilaFito f;
    f.Objeto = objeto;
    for (int i = 0; i < 12; ++i)
        f.Columnas << QString();
    std::vector<const Linea *> lineas;
    for (const Linea &l : todas)
        if (Iguales(l.objeto, objeto))
            lineas.push_back(&l);
    const qint64 tratamientos = TratamientosParcela(lineas, p.NumParcelas, f);
    const std::vector<QStringList> aplicaciones = Aplicaciones(lineas);

    std::vector<QString> usos;
    for (const QStringList &mas : aplicaciones)
        usos.insert(usos.end(), mas.begin(), mas.end());
    ListaUsos(Cuenta(usos, [](const QString &a, const QString &b) { return Compara(a, b); }, p.OrdenPorcentaje),
              objeto, p.Umbral, conSerie, r.UsosMA, r.SerieMA);
    MAporAplicacion(aplicaciones, objeto, tratamientos, f);

    std::vector<QStringList> mezclas;
    for (const QStringList &mas : aplicaciones)
        mezclas.push_back(Mezcla(mas));
    QList<std::pair<QString, qint64>> filas;
    for (const auto &[m, c] : Cuenta(mezclas, ComparaMezclas, p.OrdenPorcentaje))
        filas << std::pair{m.join(QStringLiteral(" + ")), c};
    ListaUsos(filas, objeto, p.Umbral, conSerie, r.UsosMezcla, r.SerieMezcla);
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
            + QStringLiteral(") AND ") + OpcDeParcelasMarcadas()
            + QStringLiteral("GROUP BY D_OPC.CODPROVINCIA, D_OPC.CODTERMINO, D_OPC.CODPARCELA, D_OPC.DIAJES"),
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
    const std::vector<Linea> lineas = LeeLineas(BD, p);
    for (const QString &objeto : p.Objetos) {
        if (objeto.isEmpty()) {
            Mensajes::MsgBox(QStringLiteral("No hay plaga seleccionada"));
            continue;
        }
        CalculaObjeto(lineas, p, objeto, !p.TodosObjetos, r);
    }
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
