/*
 * Keeps the enclosures of a parcel, of a unit or of a notebook or holder in an ordered, keyed list
 * with their surface totals, turns them into list rows and writes a parcel's enclosures back. The
 * three readers empty the list first and pass each row to leeFila, which adds the enclosure and
 * its surfaces; the reader then completes the newest element with parcel data. Only LeeRecintos
 * records a fingerprint of the stored rows, which GuardaRecintos compares before it replaces them.
 * Removing an enclosure changes the list alone until a save.
 */
#include "clrecintos.h"

#include "camposcultivo.h"
#include "etiquetaparcela.h"
#include "sqlmodelo.h"

#include "core/cambioajeno.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/literales.h"
#include "core/numeros.h"
#include "core/textosql.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"


#include <stdexcept>

using namespace Globales;

namespace {

// In datum order: datum d is column d - 1. Reading and saving both rely on it, so the order must
// match the numbering of clRecinto.
const char *const columnasDatos[7] = {"CODPROVINCIA", "CODTERMINO", "POLIGONO", "PARCELA",
                                      "RECINTO",      "SUBRECINTO", "USO"};

// The stored enclosures of one parcel-campaign, as a save compares them.
QByteArray huellaParcela(BDatos &BD, const QString &CodParcT, short AñoC)
{
    return HuellaFilas(BD, QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = ? AND AÑOC = ?"),
                       {CodParcT, int(AñoC)});
}

} // namespace

// ---- Coleccion

int clRecintos::Coleccion::buscar(const QString &Clave) const
{
    // A linear search that ignores case, so "K1" and "k1" are the same key. It returns the 0-based
    // index, while positions in the public functions start at 1.
    for (int i = 0; i < int(m_elementos.size()); ++i) {
        if (m_elementos[size_t(i)].first.compare(Clave, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool clRecintos::Coleccion::Contiene(const QString &Clave) const
{
    return buscar(Clave) >= 0;
}

const clRecinto &clRecintos::Coleccion::Item(const QString &Clave) const
{
    const int i = buscar(Clave);
    if (i < 0)
        throw std::out_of_range("Elemento no encontrado en la colección: " + Clave.toStdString());
    return m_elementos[size_t(i)].second;
}

clRecinto &clRecintos::Coleccion::Item(const QString &Clave)
{
    // Reuses the const search and its error; the cast only takes off the const that as_const put
    // on.
    return const_cast<clRecinto &>(std::as_const(*this).Item(Clave));
}

const clRecinto &clRecintos::Coleccion::Item(int Posicion) const
{
    if (Posicion < 1 || Posicion > Count())
        throw std::out_of_range("Posición fuera de la colección");
    return m_elementos[size_t(Posicion - 1)].second;
}

clRecinto &clRecintos::Coleccion::Item(int Posicion)
{
    return const_cast<clRecinto &>(std::as_const(*this).Item(Posicion));
}

QString clRecintos::Coleccion::Clave(int Posicion) const
{
    if (Posicion < 1 || Posicion > Count())
        throw std::out_of_range("Posición fuera de la colección");
    return m_elementos[size_t(Posicion - 1)].first;
}

void clRecintos::Coleccion::Add(const clRecinto &Recinto, const QString &Clave)
{
    // Keys are unique, ignoring case. New elements go to the end, so positions follow the order of
    // adding.
    if (Contiene(Clave))
        throw std::invalid_argument("Clave repetida en la colección: " + Clave.toStdString());
    m_elementos.emplace_back(Clave, Recinto);
}

void clRecintos::Coleccion::Remove(const QString &Clave)
{
    const int i = buscar(Clave);
    if (i < 0)
        throw std::out_of_range("Elemento no encontrado en la colección: " + Clave.toStdString());
    // Later elements move down one position but keep their keys: once k2 is removed from k1, k2,
    // k3, position 2 holds k3.
    m_elementos.erase(m_elementos.begin() + i);
}

// ---- Readers

void clRecintos::leeFila(const Recordset &rs)
{
    clRecinto r;
    for (int d = 1; d <= 7; ++d) {
        const QVariant v = rs.Field(QString::fromLatin1(columnasDatos[d - 1]));
        // A Null column leaves the datum as an empty text, and a Null surface leaves 0 and adds
        // nothing to the total.
        if (!v.isNull())
            r.SetDatoRecinto(d, v.toString());
    }
    const QVariant total = rs.Field(QStringLiteral("SUPERFTotal"));
    if (!total.isNull()) {
        r.SuperfT = total.toDouble();
        SupTotalP += r.SuperfT;
    }
    const QVariant cultivada = rs.Field(QStringLiteral("SUPERFPI"));
    if (!cultivada.isNull()) {
        r.SuperfPI = cultivada.toDouble();
        SupCultP += r.SuperfPI;
    }
    // The element is added last, so a column that fails to read adds no enclosure. The key is the
    // next number: with two elements held, the new one is k3.
    oRecintos.Add(r, QStringLiteral("k") + QString::number(oRecintos.Count() + 1));
}

void clRecintos::LeeRecintos(BDatos &BD, const QString &CodParvel, const QString &IdParcela, short AñoCamp)
{
    SupTotalP = 0;
    SupCultP = 0;
    oRecintos = Coleccion();
    CodParcT = CodParvel;
    AñoC = AñoCamp;
    // Cleared before the attempt: if the fingerprint cannot be taken, it stays empty and
    // GuardaRecintos makes no comparison.
    HuellaLeida.clear();
    try {
        // Taken before the rows are read. A change by someone else between the two reads then
        // makes the save refuse, where the reverse order would let it pass unnoticed.
        HuellaLeida = huellaParcela(BD, CodParvel, AñoCamp);
        Recordset rs = BD.AbreStatic(
            QStringLiteral("SELECT * FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = ") + TextoSQL(CodParvel)
            + QStringLiteral(" AND AÑOC = ") + NumeroSQL(int(AñoCamp))
            + QStringLiteral(" ORDER BY CODPROVINCIA, CODTERMINO, POLIGONO, PARCELA, RECINTO, SUBRECINTO "));
        rs.MoveFirst();
        while (!rs.Eof()) {
            leeFila(rs);
            // The position equal to Count() is the element leeFila has just added.
            clRecinto &r = oRecintos.Item(oRecintos.Count());
            r.NombParc = IdParcela;
            r.ParcelaT = CodParvel;
            rs.MoveNext();
        }
        rs.Close();
        // The rows are added up unrounded and the total is rounded once at the end, here to 5
        // places; the other two readers use 3.
        SupTotalP = RedondeaPar(SupTotalP, 5);
        SupCultP = RedondeaPar(SupCultP, 5);
    } catch (const std::exception &) {
        // No enclosure, or a row that cannot be read: what was read stays.
        AnotaFallo({ErrorBD::SinRegistroActual});
    }
}

void clRecintos::LeeRecintosUHC(BDatos &BD, const QString &auxUHC, short AñoCamp, const QString &CodOPI,
                                short NoCiclo)
{
    Q_UNUSED(CodOPI);
    SupTotalP = 0;
    SupCultP = 0;
    oRecintos = Coleccion();
    // With no fingerprint, a save after this reading would not check for changes made by others.
    HuellaLeida.clear();
    CodParcT = auxUHC;
    AñoC = AñoCamp;
    // A cycle above 3 is taken as 1, so 5 gives 1 and 2 stays 2. Zero or less adds no digit, and
    // the pattern then does not single out a cycle.
    const short ciclo = NoCiclo > 3 ? 1 : NoCiclo;
    const QString patron = PatronCatastral() + (ciclo > 0 ? QString::number(ciclo) : QString());
    QString sql = QStringLiteral("SELECT zRELPARCELAS_SIG3.*, D_PARCELAS.DATO1 FROM D_PARCELAS INNER JOIN "
                                 "zRELPARCELAS_SIG3 ON D_PARCELAS.CODIGOPT = zRELPARCELAS_SIG3.CODIGOPT AND "
                                 "D_PARCELAS.ANIO = zRELPARCELAS_SIG3.AÑOC WHERE D_PARCELAS.ANIO = ")
                  + NumeroSQL(int(AñoCamp)) + QStringLiteral(" AND D_PARCELAS.DATO") + QString::number(NoDatoUHC)
                  + QStringLiteral(" = ") + TextoSQL(auxUHC) + QLatin1Char(' ');
    if (CultivoAct == QLatin1String("Horticolas"))
        sql += QStringLiteral(" AND D_PARCELAS.CODIGOPT LIKE ") + TextoSQL(patron) + QLatin1Char(' ');
    // The order matters: the parcel count below needs the enclosures of a parcel to come together.
    sql += QStringLiteral(" ORDER BY zRELPARCELAS_SIG3.CODIGOPT");
    try {
        Recordset rs = BD.AbreStatic(sql);
        // A unit without enclosures reads as an empty list.
        if (!rs.Eof())
            rs.MoveFirst();
        QString anterior;
        short parcelas = 0;
        while (!rs.Eof()) {
            leeFila(rs);
            clRecinto &r = oRecintos.Item(oRecintos.Count());
            r.ParcelaT = rs.Text(QStringLiteral("CODIGOPT"));
            r.NombParc = rs.Text(QStringLiteral("DATO1"));
            // A parcel is counted when its key differs from that of the row before: keys A, A, B
            // give 2.
            if (r.ParcelaT != anterior)
                ++parcelas;
            anterior = r.ParcelaT;
            // Updated at each row so that a failure midway leaves the count of the parcels
            // reached; the assignment after the loop also sets 0 when there were no rows.
            NoParcUHC = parcelas;
            rs.MoveNext();
        }
        NoParcUHC = parcelas;
        rs.Close();
        SupTotalP = RedondeaPar(SupTotalP, 3);
        SupCultP = RedondeaPar(SupCultP, 3);
    } catch (const std::exception &) {
        AnotaFallo();
    }
}

void clRecintos::LeeRecintosCE(BDatos &BD, const QString &auxCE, const QString &TitExpl, short AñoCamp,
                               short NoCiclo)
{
    SupTotalP = 0;
    SupCultP = 0;
    oRecintos = Coleccion();
    HuellaLeida.clear();
    AñoC = AñoCamp;
    const QString colSuperficie = QStringLiteral("DATO") + QString::number(NoDatoSuperficie);
    const QString colNumero = CampoCodParcCE;
    QString sql = QStringLiteral("SELECT zRELPARCELAS_SIG3.*, D_PARCELAS.CODIGOPT, D_PARCELAS.DATO1, D_PARCELAS.")
                  + colNumero + QStringLiteral(", D_PARCELAS.") + colSuperficie
                  + QStringLiteral(" FROM D_PARCELAS INNER JOIN zRELPARCELAS_SIG3 ON D_PARCELAS.CODIGOPT = "
                                   "zRELPARCELAS_SIG3.CODIGOPT AND D_PARCELAS.ANIO = zRELPARCELAS_SIG3.AÑOC "
                                   "WHERE D_PARCELAS.DATO");
    // A notebook has priority; the holder in TitExpl is used only when auxCE is empty.
    const bool porCuaderno = !auxCE.isEmpty();
    if (porCuaderno)
        sql += QString::number(NoDatoCuaderno) + QStringLiteral(" = ") + TextoSQL(auxCE);
    else
        sql += QString::number(NoDatoTitular) + QStringLiteral(" = ") + TextoSQL(TitExpl);
    sql += QStringLiteral(" AND zRELPARCELAS_SIG3.AÑOC = ") + NumeroSQL(int(AñoCamp));
    const bool horticolas = CultivoAct == QLatin1String("Horticolas");
    // In this crop a search by holder is always limited by the cycle, a search by notebook only
    // from cycle 1 on. A notebook with cycle 0 thus lists its parcels whatever their cycle.
    if (horticolas && (!porCuaderno || NoCiclo >= 1))
        sql += QStringLiteral(" AND D_PARCELAS.CODIGOPT LIKE ")
               + TextoSQL(PatronCatastral() + QString::number(NoCiclo))
               + QStringLiteral(" ORDER BY zRELPARCELAS_SIG3.CODIGOPT");
    else
        sql += QStringLiteral(" ORDER BY zRELPARCELAS_SIG3.CODIGOPT");

    // Declared outside the try because the loop goes on using it. A failure to open or to reach
    // the first row ends here with an empty list and zero totals.
    Recordset rs;
    try {
        rs = BD.AbreStatic(sql);
        rs.MoveFirst();
    } catch (const std::exception &) {
        AnotaFallo({ErrorBD::SinRegistroActual});
        return;
    }
    // Each step of a row that fails is skipped.
    while (!rs.Eof()) {
        // The count before and after shows whether leeFila added an element. Without this test,
        // the parcel data of a failed row would overwrite those of the previous enclosure.
        const int antes = oRecintos.Count();
        Tolera([&] { leeFila(rs); });
        if (oRecintos.Count() > antes) {
            clRecinto &r = oRecintos.Item(oRecintos.Count());
            // Each field has its own Tolera so that one unreadable column does not cost the
            // others.
            Tolera([&] {
                const QVariant v = rs.Field(colNumero);
                if (!v.isNull())
                    r.NoOrdPar = v.toString();
            });
            Tolera([&] { r.ParcelaT = rs.Field(QStringLiteral("CODIGOPT")).toString(); });
            Tolera([&] { r.NombParc = rs.Field(QStringLiteral("DATO1")).toString(); });
            Tolera([&] { r.SupToPar = rs.Text(colSuperficie); });
        }
        Tolera([&] { rs.MoveNext(); });
    }
    rs.Close();
    SupTotalP = RedondeaPar(SupTotalP, 3);
    SupCultP = RedondeaPar(SupCultP, 3);
}

// ---- List

std::vector<clRecintos::FilaLista> clRecintos::FilasLista(const QString &Modo) const
{
    std::vector<FilaLista> filas;
    for (int i = 1; i <= oRecintos.Count(); ++i) {
        // Looks up by key, not by position, so the keys must run from k1 to the count without
        // gaps; a missing one raises std::out_of_range.
        const clRecinto &r = oRecintos.Item(QStringLiteral("k") + QString::number(i));
        FilaLista f;
        // The row key joins the number filled to 4 digits, the year and the parcel key: row 3 of
        // 2020 for 12-345-0067 gives "k0003~202012-345-0067".
        f.clave = QStringLiteral("k") + RellenaCeros(short(i), 4) + QLatin1Char('~') + QString::number(AñoC)
                  + r.ParcelaT;
        const QString etiqueta = EtiquetaParcela(r.ParcelaT.mid(7), r.NombParc);
        // The order number is padded on the left to 6 characters, so numbers up to that length
        // line up and also sort correctly as text.
        f.texto = r.NoOrdPar.isEmpty() ? etiqueta
                                       : r.NoOrdPar.rightJustified(6, QLatin1Char(' ')) + QStringLiteral("  /  ")
                                             + etiqueta;
        // The order of these additions is the order of the columns: eleven, and a twelfth with the
        // label when Modo is "CE".
        f.columnas << r.SupToPar;
        // The name comes from the enclosure's own data and the code in parentheses from the parcel
        // key, so the two can differ.
        f.columnas << r.NomProvin() + QStringLiteral("  (") + r.ParcelaT.left(2) + QLatin1Char(')');
        f.columnas << r.NomTermin() + QStringLiteral("  (") + r.ParcelaT.mid(3, 3) + QLatin1Char(')');
        for (int d = 3; d <= 6; ++d)
            f.columnas << r.DatoRecinto(d);
        // A total surface of 0 shows as "-", a cultivated one as an empty cell.
        f.columnas << (r.SuperfT > 0 ? TextoNumero(r.SuperfT) : QStringLiteral("-"));
        f.columnas << (r.SuperfPI > 0 ? FormatoNumero(r.SuperfPI, 5) : QString());
        QString zona;
        // The zone is looked up by province, municipality and polygon. A positive number shows as
        // "3: name"; otherwise the cell stays empty.
        const short nz = LeeZonaZV(r.DatoRecinto(1) + QLatin1Char('-') + r.DatoRecinto(2) + QLatin1Char('-')
                                       + r.DatoRecinto(3),
                                   zona);
        f.columnas << (nz > 0 ? QString::number(nz) + QStringLiteral(": ") + zona : QString());
        f.columnas << r.DatoRecinto(7);
        if (Modo == QLatin1String("CE"))
            f.columnas << etiqueta;
        filas.push_back(std::move(f));
    }
    return filas;
}

QString clRecintos::TextoTotales(const QString &DescTotalSup) const
{
    QString c;
    // The total part is left out when it is 0, while the cultivated part keeps its heading and
    // only lacks the figure.
    if (SupTotalP > 0)
        c = QStringLiteral(" Sup. Total ") + DescTotalSup + QStringLiteral(" (") + UnidadSuperficie
            + QStringLiteral("): ") + TextoNumero(SupTotalP) + QStringLiteral("   /   ");
    return QLatin1Char(' ') + c + QStringLiteral("Superficie cultivada ") + DescTotalSup + QStringLiteral(" (")
           + UnidadSuperficie + QStringLiteral("): ") + (SupCultP > 0 ? FormatoNumero(SupCultP, 5) : QString());
}

// ---- Writing

void clRecintos::GuardaRecintos(BDatos &BD)
{
    // The delete and the new rows go together: a refused row must not leave
    // the parcel-campaign without its enclosures.
    QByteArray huella;
    EnTransaccion(BD, [&] {
        // Compared inside the transaction and before the delete, so a refusal leaves the stored
        // rows untouched. An empty fingerprint skips the check.
        if (!HuellaLeida.isEmpty() && huellaParcela(BD, CodParcT, AñoC) != HuellaLeida)
            throw CambioAjeno();
        BD.Ejecutar(QStringLiteral("DELETE * FROM zRELPARCELAS_SIG3 WHERE CODIGOPT = ") + TextoSQL(CodParcT)
                    + QStringLiteral(" AND AÑOC = ") + NumeroSQL(int(AñoC)) + QLatin1Char(' '));
        Recordset rs = BD.AbreDynamic(SelectSinFilas(QStringLiteral("zRELPARCELAS_SIG3")));
        for (int i = 1; i <= oRecintos.Count(); ++i) {
            // Goes by position, so gaps in the keys after a removal do no harm here.
            const clRecinto &r = oRecintos.Item(i);
            rs.AddNew();
            rs.SetField(QStringLiteral("CODIGOPT"), CodParcT);
            rs.SetField(QStringLiteral("AÑOC"), AñoC);
            for (int d = 1; d <= 7; ++d) {
                const QString v = r.DatoRecinto(d);
                // An empty datum is stored as "-" and will read back as "-", not as an empty text.
                rs.SetField(QString::fromLatin1(columnasDatos[d - 1]), v.isEmpty() ? QStringLiteral("-") : v);
            }
            // A surface that is not positive is not written to its column.
            if (r.SuperfT > 0)
                rs.SetField(QStringLiteral("SUPERFTotal"), r.SuperfT);
            if (r.SuperfPI > 0)
                rs.SetField(QStringLiteral("SUPERFPI"), r.SuperfPI);
            rs.SetField(QStringLiteral("GRUPOCT"), NoCultivoActual);
            rs.Update();
        }
        rs.Close();
        // Taken after the new rows are in, and into a local: if an exception leaves the
        // transaction, HuellaLeida still describes the state read before.
        if (!HuellaLeida.isEmpty())
            huella = huellaParcela(BD, CodParcT, AñoC);
    });
    // Only a committed save is the state a later save compares with.
    if (!HuellaLeida.isEmpty())
        HuellaLeida = huella;
}

void clRecintos::EliminaRecinto(const QString &RecintoK)
{
    // Touches only the list in memory. SupTotalP and SupCultP keep their values, and the database
    // changes with the next GuardaRecintos.
    oRecintos.Remove(RecintoK);
}
