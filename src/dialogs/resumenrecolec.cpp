/*
 * Reads the harvest rows of a parcel and turns them into a table of texts with one line per
 * harvest and a line of totals. MapaRecolecCultivo says which data column feeds each list column
 * and how it is totalled, while the number of titles decides how many columns are shown.
 * CalculaRecolec numbers the rows in the order LeeFilasRecolec returns them, adds up each mapped
 * column, and then derives discount, yield and the extra figures of crop 8 from those sums.
 */
#include "resumenrecolec.h"

#include "core/diascampania.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "platform/bdatos.h"
#include "platform/recordset.h"

#include <exception>

MapaRecolec MapaRecolecCultivo(short Cultivo)
{
    MapaRecolec m;
    // Entries are numbered from 1 in the order given. Positions left out keep an empty column
    // name, which LeeNumero rejects.
    auto pon = [&m](std::initializer_list<std::pair<const char *, const char *>> entradas) {
        int k = 1;
        for (const auto &[columna, total] : entradas) {
            m[size_t(k)] = {QString::fromLatin1(columna), QString::fromLatin1(total)};
            ++k;
        }
    };
    // Position carries the meaning: 1 is the surface, 2 the gross kilos, 4 the net kilos and 5 the
    // yield. CalculaRecolec reads these sums by number, so reordering a list changes its results.
    switch (Cultivo) {
    case 8:
        pon({{"DATO2", "SUMA"}, {"DATO3", "SUMA"}, {"DATO7", "CALCULA2"}, {"DATO19", "SUMA"}, {"DATO18", "CALCULA2"},
             {"DATO6", "ESPECIAL"}, {"DATO8", "MEDIAPONSUP"}});
        break;
    case 10:
        // Column 3 of this crop holds rejected kilos, not a percentage, so it is summed. The
        // surface total comes from the parcel instead of the harvests.
        pon({{"DATO17", "SUPERFPARC"}, {"DATO18", "SUMA"}, {"DATO19", "SUMA"}, {"DATO20", "SUMA"}, {"DATO2", "CALCULA2"}});
        break;
    case 11:
        pon({{"DATO2", "SUMA"}, {"DATO3", "SUMA"}, {"DATO7", "CALCULA2"}, {"DATO16", "SUMA"}, {"DATO17", "CALCULA2"}});
        break;
    case 18:
    case 21:
        pon({{"DATO3", "SUMA"}, {"DATO4", "SUMA"}, {"DATO6", "CALCULA2"}, {"DATO7", "SUMA"}, {"DATO8", "CALCULA2"}});
        break;
    default:
        break;
    }
    return m;
}

QStringList TitulosRecolec(short Cultivo, const QString &Unidad)
{
    QStringList t = {QStringLiteral("Nº Orden / fecha"), QStringLiteral("Superf. recogida ") + Unidad,
                     QStringLiteral("kg brutos recogidos"), QStringLiteral("Kg Destrio"),
                     QStringLiteral("kg netos recogidos"), QStringLiteral("Rendim. neto kg/") + Unidad};
    if (Cultivo == 8 || Cultivo == 11)
        t[2] = QStringLiteral("kg brutos entregados");
    else if (Cultivo == 18 || Cultivo == 21)
        t[2] = QStringLiteral("kg brutos");
    // These crops have "CALCULA2" in entry 3 of the map, so the title must announce a percentage.
    if (Cultivo == 8 || Cultivo == 11 || Cultivo == 18 || Cultivo == 21)
        t[3] = QStringLiteral("% Descuento");
    if (Cultivo == 8)
        t << QStringLiteral("% Polarización") << QStringLiteral("I.E.A. neto (kg/ha 16º)");
    return t;
}

QStringList TitulosTotalRecolec(short Cultivo, const QString &Unidad)
{
    QStringList t = TitulosRecolec(Cultivo, Unidad);
    if (Cultivo == 10)
        t[1] = QStringLiteral("Superf. total ") + Unidad;
    return t;
}

namespace {

// False for an unmapped, missing, null, blank or non-numeric value. A stored 0 is a number and
// returns true, so it is shown and counted.
bool LeeNumero(const std::map<QString, QVariant> &datos, const QString &columna, double &valor)
{
    const auto it = datos.find(columna);
    if (columna.isEmpty() || it == datos.end() || it->second.isNull())
        return false;
    bool ok = false;
    const QString texto = it->second.toString();
    valor = NumeroDeTexto(texto, &ok);
    return ok && !texto.trimmed().isEmpty();
}

} // namespace

ResumenRecolec CalculaRecolec(short Cultivo, const std::vector<FilaRecolec> &Filas, const QString &SuperficieParcela)
{
    const MapaRecolec mapa = MapaRecolecCultivo(Cultivo);
    // Only the number of titles matters here, so the unit can be empty.
    const int columnas = int(TitulosRecolec(Cultivo, QString()).size());
    std::array<double, 11> suma{};
    std::array<int, 11> cuenta{};
    double superficiePeso = 0;  // surface of the harvests in the weighted mean

    ResumenRecolec r;
    int n = 0;
    for (const FilaRecolec &fila : Filas) {
        ++n;
        QStringList linea(columnas, QString());
        linea[0] = RellenaCeros(short(n), 2) + QStringLiteral(" / ") + FechaDeDiaJut(fila.DiaJut, 1);
        double superficie = 0;
        // Read before the columns because a surface-weighted entry later in the same row needs it
        // as its weight.
        const bool conSuperficie = LeeNumero(fila.Datos, mapa[1].Columna, superficie);
        for (int k = 1; k <= 10; ++k) {
            const EntradaRecolec &e = mapa[size_t(k)];
            double v = 0;
            if (!LeeNumero(fila.Datos, e.Columna, v))
                continue;
            // The cell is filled before any weighting, so a harvest without a surface still shows
            // its own value.
            if (k < columnas)
                linea[k] = FormatoNumero(v, 2);
            if (e.Total == QLatin1String("MEDIAPONSUP")) {
                // A harvest without a surface cannot weigh its value.
                if (!conSuperficie)
                    continue;
                // A value of 10 on 2 ha and 16 on 1 ha adds up to 36 over 3 ha, a mean of 12.
                suma[size_t(k)] += v * superficie;
                superficiePeso += superficie;
            } else {
                // Columns marked "CALCULA2" or "ESPECIAL" are added here too, but these sums are
                // not shown as totals.
                suma[size_t(k)] += v;
            }
            ++cuenta[size_t(k)];
        }
        r.Lineas.push_back(linea);
    }

    r.Total = QStringList(columnas, QString());
    r.Total[0] = QStringLiteral("TOTAL");
    // A column without a single readable value keeps a blank total instead of showing 0.
    for (int k = 1; k <= 10 && k < columnas; ++k)
        if (mapa[size_t(k)].Total == QLatin1String("SUMA") && cuenta[size_t(k)] > 0)
            r.Total[k] = FormatoNumero(suma[size_t(k)], 2);

    double superficieTotal = suma[1];
    if (mapa[1].Total == QLatin1String("SUPERFPARC")) {
        bool ok = false;
        superficieTotal = NumeroDeTexto(SuperficieParcela, &ok);
        if (!ok || SuperficieParcela.trimmed().isEmpty())
            superficieTotal = 0;
        else
            r.Total[1] = TextoNumero(superficieTotal);
    }
    // With 1000 kg gross and 930 kg net the discount is 7 %. It comes from the summed kilos, so
    // large harvests weigh more than in a mean of the row percentages.
    const double bruto = suma[2], neto = suma[4];
    if (mapa[3].Total == QLatin1String("CALCULA2") && bruto > 0 && neto > 0)
        r.Total[3] = FormatoNumero(RedondeaPar((bruto - neto) * 100 / bruto, 3), 3);
    // Stays 0 when surface or net kilos are missing, which later keeps column 6 from dividing by
    // zero.
    double rendimiento = 0;
    if (mapa[5].Total == QLatin1String("CALCULA2") && superficieTotal > 0 && neto > 0) {
        rendimiento = neto / superficieTotal;
        r.Total[5] = FormatoNumero(RedondeaPar(rendimiento, 2), 2);
    }
    if (Cultivo == 8 && superficiePeso > 0) {
        const double indice = RedondeaPar(suma[7] / superficiePeso, 2);
        r.Total[7] = FormatoNumero(indice, 2);
        // Uses the rounded index with the unrounded yield: an index of 90000 over a yield of 75000
        // gives 1.2 × 13 + 3 = 18.6. When both are equal the result is 16.
        if (rendimiento != 0)
            r.Total[6] = FormatoNumero(RedondeaPar(indice / rendimiento * 13 + 3, 3), 3);
    }
    return r;
}

std::vector<FilaRecolec> LeeFilasRecolec(BDatos &BD, const QString &CodigoPT, short Anio)
{
    std::vector<FilaRecolec> filas;
    try {
        // The order by DIAJUT is what makes the line numbers in CalculaRecolec follow the dates.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ") + TextoSQL(CodigoPT)
                                     + QStringLiteral(" AND CAMPAÑA = ") + NumeroSQL(int(Anio))
                                     + QStringLiteral(" AND TIPOMUESTREO = 'RECOLEC' ORDER BY DIAJUT"));
        for (; !rs.Eof(); rs.MoveNext()) {
            FilaRecolec f;
            f.DiaJut = rs.Field(QStringLiteral("DIAJUT")).toInt();
            for (int i = 0; i < rs.FieldCount(); ++i)
                if (rs.FieldName(i).startsWith(QLatin1String("DATO"), Qt::CaseInsensitive))
                    f.Datos[rs.FieldName(i).toUpper()] = rs.Field(i);
            filas.push_back(std::move(f));
        }
    } catch (const std::exception &) {
        // What was read stays on show.
    }
    return filas;
}
