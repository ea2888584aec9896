/*
 * Collects one treatment into display lines for the product list. Lee walks the record set once,
 * sending each row by its type to the header fields, to AnadeProducto or to AnadeFertilizante. The
 * header must have been read before LeeFertilizantes runs, because its query is built from the
 * parcel, campaign, day and order number kept there. Fertilisers gather in a list of their own and
 * are joined to m_lineas at the end, so they follow the products.
 */
#include "lecturaaplicacion.h"

#include "core/basesdatos.h"
#include "core/diascampania.h"
#include "core/textosql.h"
#include "core/valortabla.h"
#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"

#include <exception>

// Titles, widths and the Columnas of each Linea are matched by position; a change of order or
// number must be made in all of them, in both Anade methods too.
const std::array<const char *, 11> LecturaAplicacion::TitulosColumnas = {
    "Producto comercial", "dosis",          "Materia activa y riqueza", "Objeto",
    "Val. eficacia",      "Justificación",  "Casa comercial",           "Nº Registro",
    "Plazo seguridad",    "Empresa distribuidora", "Observaciones"};
const std::array<int, 11> LecturaAplicacion::AnchosColumnas = {2200, 1080, 2800, 2730, 900, 2200,
                                                               2400, 900,  1200, 2100, 3000};

namespace {

// Slots 1 to n of a row (Null as "").
std::vector<QString> Ranuras(const Recordset &rs, int n)
{
    // One element more than n, so that s[3] is DATO3; slot 0 stays empty.
    std::vector<QString> r(size_t(n) + 1);
    for (int i = 1; i <= n; ++i)
        r[size_t(i)] = rs.Text(QStringLiteral("DATO") + QString::number(i));
    return r;
}

} // namespace

QString LecturaAplicacion::DatoApl(int n) const
{
    return n >= 1 && n <= 20 ? m_datos[size_t(n)] : QString();
}

void LecturaAplicacion::AnadeProducto(const Recordset &Rec)
{
    std::vector<QString> s = Ranuras(Rec, 15);
    if (s[15].isEmpty()) {
        // The name is taken before the "Producto" placeholder can replace it, so the lookups use
        // what the row holds. PRODHIST is asked only when P1PRODUCTOS gives nothing but blanks.
        const QString nombre = s[3];
        s[15] = LeeValorTabla(Globales::BDCmn, QStringLiteral("P1PRODUCTOS"), QStringLiteral("Nombre"), nombre, {}, {},
                              0, QStringLiteral("NoRegistro"));
        if (s[15].trimmed().isEmpty())
            s[15] = LeeValorTabla(Globales::BDCmn, QStringLiteral("PRODHIST"), QStringLiteral("Nombre"), nombre, {},
                                  {}, 0, QStringLiteral("NoRegistro"));
    }
    // Named products count as well, so if only the third product lacks a name it becomes
    // "Producto3".
    ++m_productos;
    if (s[3].isEmpty())
        s[3] = QStringLiteral("Producto") + QString::number(m_productos);
    Linea l;
    l.Tipo = Rec.Text(QStringLiteral("TIPOMUESTREO"));
    l.Clave = QStringLiteral("P") + s[2] + QStringLiteral("¦") + s[4];
    QString objeto = s[9];
    if (!s[9].isEmpty() && !s[10].isEmpty())
        objeto = s[9] + QStringLiteral(" + ") + s[10];
    else if (!s[10].isEmpty())
        objeto = s[10];
    // A mixture has its percentages bracketed: "A+B" with "20+10" gives "A+B (20+10) %", while "A"
    // with "25" gives "A 25 %".
    const QString materia = s[4].contains(QLatin1Char('+')) ? s[4] + QStringLiteral(" (") + s[5] + QStringLiteral(") %")
                                                            : s[4] + QLatin1Char(' ') + s[5] + QStringLiteral(" %");
    // The ninth column holds a fixed text instead of a datum of the row.
    l.Columnas = {s[3], s[7] + QLatin1Char(' ') + s[8], materia, objeto, s[14], s[11], s[6], s[15],
                  QStringLiteral("Consultar registro"), s[13], s[12]};
    m_lineas.push_back(l);
}

void LecturaAplicacion::AnadeFertilizante(const Recordset &Rec)
{
    // Twenty slots, against fifteen for a product, because the dose takes its second part from
    // DATO17.
    const std::vector<QString> s = Ranuras(Rec, 20);
    Linea l;
    l.Tipo = QStringLiteral("FERTILI");
    l.Clave = QStringLiteral("F") + (s[3].trimmed().isEmpty() ? QStringLiteral("---") : s[3].trimmed())
              + QStringLiteral("¦") + s[4];
    const QString nombre = s[3].trimmed().isEmpty() ? QStringLiteral("Producto?") : s[3].trimmed();
    // Columns without a fertiliser counterpart get empty strings, which keeps the eleven positions
    // in line with the titles.
    l.Columnas = {nombre,
                  s[6].isEmpty() ? QString() : s[6] + QLatin1Char(' ') + s[17],
                  s[4] + QStringLiteral(" - ") + s[14],
                  QStringLiteral("N: ") + s[7] + QStringLiteral(" / P: ") + s[8] + QStringLiteral(" / K: ") + s[9]
                      + QStringLiteral("    U.F"),
                  QString(), s[11], s[5], QString(), QString(), QString(), s[10]};
    m_fertilizantes.push_back(l);
}

void LecturaAplicacion::LeeFertilizantes(BDatos &BD)
{
    // A failure here is logged and does not undo the reading: the rows added before it stay, and
    // Lee still returns 1 or 2.
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC")
                                     + WhereParcelaCampania(m_prov, m_term, m_campania, m_parc)
                                     + QStringLiteral(" AND DIAJES = ") + NumeroSQL(DiaJesA)
                                     + QStringLiteral(" AND TIPOMUESTREO = 'FERTILI' AND DATO12 = ")
                                     + TextoSQL(NoOrden.trimmed()));
        for (; !rs.Eof(); rs.MoveNext())
            AnadeFertilizante(rs);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

short LecturaAplicacion::Lee(BDatos &BD, Recordset &Rec, bool Avisa)
{
    short resultado = 0;
    try {
        Rec.MoveFirst();
        for (; !Rec.Eof(); Rec.MoveNext()) {
            // Six characters are enough to bring "TRATFP1" to "TRATFP4" together as "TRATFP", and
            // "FERTILI" becomes "FERTIL".
            const QString tipo = Rec.Text(QStringLiteral("TIPOMUESTREO")).left(6).toUpper();
            if (tipo == QLatin1String("TRATFA")) {
                m_prov = Rec.Text(QStringLiteral("CODPROVINCIA"));
                m_term = Rec.Text(QStringLiteral("CODTERMINO"));
                m_parc = Rec.Text(QStringLiteral("CODPARCELA"));
                m_campania = short(Rec.Field(QStringLiteral("CAMPAÑA")).toInt());
                DiaJesA = Rec.Field(QStringLiteral("DIAJES")).toInt();
                // A Null DATO1 leaves NoOrden as it was; if that is empty, Lee skips the search
                // for the order's fertilisers.
                if (!Rec.Field(QStringLiteral("DATO1")).isNull())
                    NoOrden = Rec.Text(QStringLiteral("DATO1"));
                for (int i = 1; i <= 20; ++i) {
                    const QVariant v = Rec.Field(QStringLiteral("DATO") + QString::number(i));
                    if (!v.isNull())
                        m_datos[size_t(i)] = v.toString();
                }
            } else if (tipo == QLatin1String("TRATFP")) {
                AnadeProducto(Rec);
            } else if (tipo == QLatin1String("FERTIL")) {
                AnadeFertilizante(Rec);
            }
        }
        // Still inside the try, so that a failure to return to the first row also gives 0.
        Rec.MoveFirst();
        resultado = 1;
    } catch (const ErrorBD &e) {
        if (Avisa)
            Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly, QString());
        return 0;
    }
    // Fertilisers found in Rec itself are already in the list, and must not raise the result to 2.
    // With one from Rec and two from the query, the size goes from 1 to 3 and the result is 2.
    const size_t antes = m_fertilizantes.size();
    if (!NoOrden.isEmpty()) {
        LeeFertilizantes(BD);
        if (m_fertilizantes.size() > antes)
            resultado = 2;
    }
    // Emptied after the join, so that a further call does not append the same fertilisers again.
    m_lineas.insert(m_lineas.end(), m_fertilizantes.begin(), m_fertilizantes.end());
    m_fertilizantes.clear();
    return resultado;
}
