/*
 * Holds one treatment in memory, fills it from D_OPC rows, turns it into list rows and order
 * lines, and writes it back as new rows. Reading sorts rows by the first six letters of
 * TIPOMUESTREO; the header row supplies the parcel, day and order number with which the fertiliser
 * rows are then fetched. Edits go through one shared routine that keeps line keys unique. Order
 * lines are a separate copy that must be built before they are asked for. Saving gives each row of
 * the treatment its own DATOCLAVE inside one transaction.
 */
#include "claplicacion.h"

#include "core/basesdatos.h"
#include "core/calendario.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diascampania.h"
#include "core/numeros.h"
#include "core/valortabla.h"
#include "model/clmaquina.h"
#include "model/sqlmodelo.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/transaccion.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Globales;

// Titles, widths and the eleven texts that ListaProductos builds are matched by position alone, so
// a column added or moved here must change in all three places.
const std::array<const char *, 11> clAplicacion::TitulosColumnas = {
    "Producto comercial", "dosis",          "Materia activa y riqueza", "Objeto",
    "Val. efecacia",      "Justificación",  "Casa comercial",           "Nº Registro",
    "Plazo seguridad",    "Empresa distribuidora", "Observaciones"};
const std::array<int, 11> clAplicacion::AnchosColumnas = {2200, 1080, 2800, 2730, 900, 2200,
                                                          2400, 900,  1200, 2100, 3000};

namespace {

// Longest key ClaveFilaAplicacion returns, counting the "~n" ending.
constexpr int LargoClave = 75;

// A key or day column of the header: Null is a failure of the read.
QVariant Obligado(const Recordset &Rec, const QString &columna)
{
    const QVariant v = Rec.Field(columna);
    // Raising here ends the read in LeeAplicacionDeRec with result 0, instead of letting a Null
    // become an empty code or day 0.
    if (v.isNull())
        throw ErrorBD(94, QStringLiteral("Uso no válido de Null"));
    return v;
}

// The line whose key (by clave) is buscada; end() when none.
template<typename F>
std::vector<clProducto>::iterator Busca(std::vector<clProducto> &lineas, const QString &buscada, F clave)
{
    return std::find_if(lineas.begin(), lineas.end(), [&](const clProducto &p) { return clave(p) == buscada; });
}

// The reference points into the vector, so it holds only until a line is added to or removed from
// that collection.
template<typename F>
const clProducto &Linea(const std::vector<clProducto> &lineas, const QString &buscada, F clave)
{
    for (const clProducto &p : lineas)
        if (clave(p) == buscada)
            return p;
    throw std::out_of_range("el elemento no existe en la colección");
}

const auto ClaveProducto = [](const clProducto &p) { return p.ProdKey(); };
const auto ClaveFertilizante = [](const clProducto &p) { return p.FertKey(); };

// Stores a line in one of the two collections (see SetProducto).
template<typename F>
short Guarda(std::vector<clProducto> &lineas, const QString &anterior, const clProducto &linea, F clave)
{
    // it stays at end() for a new line. A previous key that is not held returns 0 without a
    // message, unlike a clash of keys.
    auto it = lineas.end();
    if (!anterior.isEmpty()) {
        it = Busca(lineas, anterior, clave);
        if (it == lineas.end())
            return 0;
    }
    // Checked before the old line goes, so a refused change keeps it.
    auto otra = Busca(lineas, clave(linea), clave);
    // Finding the very line being replaced is no clash, so a line can be saved again under an
    // unchanged key.
    if (otra != lineas.end() && otra != it) {
        Mensajes::MsgBox(QStringLiteral("Ya existe otro producto con ") + linea.DatoP(4), Mensajes::vbOKOnly,
                         QString());
        return 0;
    }
    // A replaced line goes to the end of the collection instead of keeping its place, so positions
    // used by FertilizNo and DosisCubaProducto can shift after an edit.
    if (it != lineas.end())
        lineas.erase(it);
    lineas.push_back(linea);
    return 1;
}

} // namespace

QString ClaveFilaAplicacion(const QString &orden, const QString &segunda, QSet<QString> &usadas)
{
    const QString entera = orden + segunda;
    QString clave = entera.left(LargoClave);
    // Each try cuts the full text again, so endings do not pile up. Order "12" with "AZUFRE" gives
    // "12AZUFRE", then "12AZUFRE~2", then "12AZUFRE~3"; a text of 75 characters or more keeps its
    // first 73 before "~2".
    for (int n = 2; usadas.contains(clave.toUpper()); ++n) {
        const QString sufijo = QLatin1Char('~') + QString::number(n);
        clave = entera.left(LargoClave - sufijo.size()) + sufijo;
    }
    usadas.insert(clave.toUpper());
    return clave;
}

QString SegundaClaveFertilizante(const clProducto &Linea)
{
    QString segunda = Linea.DatoF(3).trimmed();
    if (segunda.isEmpty())
        segunda = Linea.DatoF(4).trimmed();
    // The dashes stand in when name and type are both blank, so the row's key is still more than
    // the bare order number.
    return segunda.isEmpty() ? QStringLiteral("---") : segunda;
}

clAplicacion::clAplicacion() = default;

QString clAplicacion::DatoApl(int NoDato) const
{
    if (NoDato < 1 || NoDato > 20)
        throw std::out_of_range("subíndice fuera del intervalo");
    // The array has 21 places and place 0 is unused, so the datum number is the index.
    return m_datos[size_t(NoDato)];
}

void clAplicacion::SetDatoApl(int NoDato, const QString &valor)
{
    if (NoDato < 1 || NoDato > 20)
        throw std::out_of_range("subíndice fuera del intervalo");
    m_datos[size_t(NoDato)] = valor;
}

QString clAplicacion::FechaA() const
{
    return DiaJulAFecha(diaJulA, AnioA) + QLatin1Char('/') + QString::number(AnioA);
}

void clAplicacion::BorraProducto(const QString &ProdKey)
{
    if (ProdKey.startsWith(QLatin1Char('P'))) {
        auto it = Busca(m_productos, ProdKey, ClaveProducto);
        if (it != m_productos.end())
            m_productos.erase(it);
    } else if (ProdKey.startsWith(QLatin1Char('F'))) {
        auto it = Busca(m_fertilizantes, ProdKey, ClaveFertilizante);
        if (it != m_fertilizantes.end())
            m_fertilizantes.erase(it);
    }
}

const clProducto &clAplicacion::Producto(const QString &ProdKey) const
{
    return Linea(m_productos, ProdKey, ClaveProducto);
}

const clProducto &clAplicacion::Fertiliz(const QString &ProdKey) const
{
    return Linea(m_fertilizantes, ProdKey, ClaveFertilizante);
}

short clAplicacion::SetProducto(const QString &ProdKey, const clProducto &pProducto)
{
    return Guarda(m_productos, ProdKey, pProducto, ClaveProducto);
}

short clAplicacion::SetFertiliz(const QString &ProdKey, const clProducto &pProducto)
{
    return Guarda(m_fertilizantes, ProdKey, pProducto, ClaveFertilizante);
}

const clProducto &clAplicacion::FertilizNo(int Numero) const
{
    if (Numero < 1 || Numero > int(m_fertilizantes.size()))
        throw std::out_of_range("subíndice fuera del intervalo");
    return m_fertilizantes[size_t(Numero - 1)];
}

const clDproductoOrden &clAplicacion::DPOrden(const QString &ProdKey) const
{
    // Fertiliser lines also have "P" keys, numbered on after the products: with two products, the
    // first fertiliser is "P3", found at index 2. The lines are those of the last LeeDPructosOrden
    // call, so later edits do not show until it runs again.
    bool ok = false;
    const int n = ProdKey.mid(1).toInt(&ok);
    if (!m_ordenLeido || !ProdKey.startsWith(QLatin1Char('P')) || !ok || n < 1 || n > int(m_orden.size()))
        throw std::out_of_range("el elemento no existe en la colección");
    return m_orden[size_t(n - 1)];
}

// ---- Reading

void clAplicacion::LeeFilaCabecera(const Recordset &Rec)
{
    // Fields are filled one by one, so a Null found halfway leaves the earlier ones already set.
    CodPTA = Obligado(Rec, QStringLiteral("CODIGOPT")).toString();
    CodProvinciaA = Obligado(Rec, QStringLiteral("CODPROVINCIA")).toString();
    CodTerminoA = Obligado(Rec, QStringLiteral("CODTERMINO")).toString();
    CodParcelaA = Obligado(Rec, QStringLiteral("CODPARCELA")).toString();
    CampaniaA = short(Obligado(Rec, QStringLiteral("CAMPAÑA")).toInt());
    AnioA = short(Obligado(Rec, QStringLiteral("ANIO")).toInt());
    diaJulA = short(Obligado(Rec, QStringLiteral("DIAJUL")).toInt());
    DiaJutA = Obligado(Rec, QStringLiteral("DIAJUT")).toInt();
    DiaOrdenA = short(Obligado(Rec, QStringLiteral("DIAORD")).toInt());
    DiaOrdenB = short(Obligado(Rec, QStringLiteral("DIAOR2")).toInt());
    DiaJesA = Obligado(Rec, QStringLiteral("DIAJES")).toInt();
    // This number makes LeeAplicacionDeRec go on to look for fertiliser rows. The loop below puts
    // the same text in datum 1, but GuardaAplicacion writes DATO1 from NoOrden.
    if (!Rec.Field(QStringLiteral("DATO1")).isNull())
        NoOrden = Rec.Text(QStringLiteral("DATO1"));
    for (int i = 1; i <= 20; ++i) {
        const QVariant v = Rec.Field(ColumnaDato(i));
        if (!v.isNull())
            m_datos[size_t(i)] = v.toString();
    }
}

void clAplicacion::LeeFilaProducto(const Recordset &Rec)
{
    clProducto p;
    p.pTipoMuest = Rec.Text(QStringLiteral("TIPOMUESTREO"));
    for (int i = 1; i <= 15; ++i)
        p.SetDatoP(i, Rec.Text(ColumnaDato(i)));
    // A registration number stored with the row wins. Only when it is empty is one looked up by
    // product name, first in P1PRODUCTOS and then in PRODHIST; the result stays in slot 15 and is
    // saved with the line.
    if (p.DatoP(15).isEmpty()) {
        const QString nombre = p.DatoP(3);
        QString registro = LeeValorTabla(BDCmn, QStringLiteral("P1PRODUCTOS"), QStringLiteral("Nombre"), nombre,
                                         QString(), QString(), -1, QStringLiteral("NoRegistro"));
        if (registro.trimmed().isEmpty())
            registro = LeeValorTabla(BDCmn, QStringLiteral("PRODHIST"), QStringLiteral("Nombre"), nombre, QString(),
                                     QString(), -1, QStringLiteral("NoRegistro"));
        p.SetDatoP(15, registro);
    }
    // The safety period is not taken from the row; each product line read gets this fixed text.
    p.PlazoSeg = QStringLiteral("Consultar registro");
    // The vector itself accepts repeated keys, so the rule is enforced here. The error ends the
    // read, and the lines already added stay.
    if (Busca(m_productos, p.ProdKey(), ClaveProducto) != m_productos.end())
        throw ErrorBD(457, QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
    m_productos.push_back(p);
}

void clAplicacion::LeeFilaFertilizante(const Recordset &Rec)
{
    clProducto p;
    p.pTipoMuest = Rec.Text(QStringLiteral("TIPOMUESTREO"));
    for (int i = 1; i <= 20; ++i)
        p.SetDatoF(i, Rec.Text(ColumnaDato(i)));
    if (Busca(m_fertilizantes, p.FertKey(), ClaveFertilizante) != m_fertilizantes.end())
        throw ErrorBD(457, QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
    m_fertilizantes.push_back(p);
}

short clAplicacion::LeeAplicParcelaFecha(BDatos &BD, const QString &CodigoPT, int optDiaJut, short Anio,
                                         short DiaJul, const QString &NoOrdenA)
{
    try {
        QString sql = QStringLiteral("SELECT * FROM D_OPC WHERE CODIGOPT = ?");
        QVariantList valores{CodigoPT};
        // Each value is added next to its own question mark, because they are bound by position. A
        // new condition must extend the text and the list together.
        if (optDiaJut > 0) {
            sql += QStringLiteral(" AND DIAJUT = ?");
            valores << optDiaJut;
        } else {
            sql += QStringLiteral(" AND ANIO = ? AND DIAJUL = ?");
            valores << int(Anio) << int(DiaJul);
        }
        // The pattern leaves out "FERTILI" rows, which LeeFertilizOrden fetches later; a row read
        // both ways would raise the repeated key error. Sorting by type puts "TRATFA0" ahead of
        // the "TRATFP" rows.
        sql += QStringLiteral(" AND TIPOMUESTREO LIKE 'TRATF*'");
        if (!NoOrdenA.isEmpty()) {
            sql += QStringLiteral(" AND DATO1 = ?");
            valores << NoOrdenA;
        }
        sql += QStringLiteral(" ORDER BY TIPOMUESTREO, DATO9, DATO4");
        Recordset rs = BD.AbreStatic(sql, valores);
        return LeeAplicacionDeRec(BD, rs, 0);
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}

short clAplicacion::LeeAplicacionDeRec(BDatos &BD, Recordset &Rec, short MuestraErr)
{
    short resultado = 0;
    try {
        Rec.MoveFirst();
        for (; !Rec.Eof(); Rec.MoveNext()) {
            // Six letters are enough to send "TRATFP1" to "TRATFP4" to the same reader; the digit
            // is kept in the line's pTipoMuest.
            const QString tipo = Rec.Text(QStringLiteral("TIPOMUESTREO")).left(6).toUpper();
            if (tipo == QLatin1String("TRATFA"))
                LeeFilaCabecera(Rec);
            else if (tipo == QLatin1String("TRATFP"))
                LeeFilaProducto(Rec);
            else if (tipo == QLatin1String("FERTIL"))
                LeeFilaFertilizante(Rec);
        }
        resultado = 1;
        ProdLeidos = true;
    } catch (const ErrorBD &e) {
        if (MuestraErr == -1)
            Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly, QString());
        return 0;
    } catch (const std::exception &e) {
        if (MuestraErr == -1)
            Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbOKOnly, QString());
        return 0;
    }
    // This has to follow the loop, since the search uses the codes, campaign, DIAJES and order
    // number set by the header row. If it fails, the result stays 1 and the treatment still counts
    // as read.
    if (!NoOrden.isEmpty() && LeeFertilizOrden(BD, NoOrden) == 1)
        resultado = 2;
    TotalProductos = short(m_productos.size() + m_fertilizantes.size());
    return resultado;
}

short clAplicacion::LeeFertilizOrden(BDatos &BD, const QString &Orden)
{
    short resultado = 0;
    try {
        // Fertiliser rows are tied to the order by DATO12, the column GuardaAplicacion fills with
        // NoOrden, and not by DATO1 as product rows are.
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC")
                                         + WhereParcelaCampania(CodProvinciaA, CodTerminoA, CampaniaA, CodParcelaA)
                                         + QStringLiteral(" AND DIAJES = ? AND TIPOMUESTREO = 'FERTILI' AND DATO12 = ?"),
                                     {DiaJesA, Orden.trimmed()});
        if (rs.Eof())
            return 0;
        NoFertili = 0;
        // If a row fails, the rows before it stay in the collection and in NoFertili, though the
        // result is 0.
        for (; !rs.Eof(); rs.MoveNext()) {
            LeeFilaFertilizante(rs);
            ++NoFertili;
        }
        resultado = 1;
    } catch (const std::exception &) {
        AnotaFallo();
    }
    return resultado;
}

// ---- Lists

short clAplicacion::ListaProductos(QList<FilaVista> &Lista)
{
    Lista.clear();
    if (m_productos.empty() && m_fertilizantes.empty())
        return 0;
    int n = 0;
    for (clProducto &p : m_productos) {
        ++n;
        if (p.DatoP(3).isEmpty())
            p.SetDatoP(3, QStringLiteral("Producto") + QString::number(n));
        auto s = [&p](int i) { return p.DatoP(i); };
        // Slots 9 and 10 are two targets: both filled give "A + B", and one alone is shown without
        // the plus sign.
        QString objeto = s(9);
        if (!s(9).isEmpty() && !s(10).isEmpty())
            objeto = s(9) + QStringLiteral(" + ") + s(10);
        else if (!s(10).isEmpty())
            objeto = s(10);
        // A "+" in the active substance marks a mixture, whose strengths go in brackets: "A+B"
        // with "10+5" gives "A+B (10+5) %", while "A" with "10" gives "A 10 %".
        const QString materia = s(4).contains(QLatin1Char('+'))
                                    ? s(4) + QStringLiteral(" (") + s(5) + QStringLiteral(") %")
                                    : s(4) + QLatin1Char(' ') + s(5) + QStringLiteral(" %");
        Lista.append(FilaVista{p.ProdKey(),
                               {s(3), s(7) + QLatin1Char(' ') + s(8), materia, objeto, s(14), s(11), s(6), s(15),
                                p.PlazoSeg, s(13), s(12)},
                               p.pTipoMuest});
    }
    for (const clProducto &f : m_fertilizantes) {
        auto s = [&f](int i) { return f.DatoF(i); };
        const QString nombre = s(3).trimmed().isEmpty() ? QStringLiteral("Producto?") : s(3).trimmed();
        // Fertilisers share the product columns: the N, P and K units go under "Objeto", and
        // columns without a fertiliser datum get empty texts to keep the eleven positions.
        Lista.append(FilaVista{f.FertKey(),
                               {nombre, s(6).isEmpty() ? QString() : s(6) + QLatin1Char(' ') + s(17),
                                s(4) + QStringLiteral(" - ") + s(14),
                                QStringLiteral("N: ") + s(7) + QStringLiteral(" / P: ") + s(8)
                                    + QStringLiteral(" / K: ") + s(9) + QStringLiteral("    U.F"),
                                QString(), s(11), s(5), QString(), QString(), QString(), s(10)},
                               QStringLiteral("FERTI")});
    }
    return 1;
}

short clAplicacion::LeeDPructosOrden()
{
    if (m_productos.empty() && m_fertilizantes.empty())
        return 0;
    // Built apart and moved into m_orden at the end, so an error on the way leaves the previous
    // order lines whole.
    std::vector<clDproductoOrden> orden;
    for (const clProducto &p : m_productos) {
        clDproductoOrden o;
        o.SetDPO(1, QStringLiteral("P"));
        o.SetDPO(2, p.DatoP(3));
        o.SetDPO(3, p.DatoP(4) + QStringLiteral(" (") + p.DatoP(5) + QStringLiteral(") %"));
        o.SetDPO(4, p.DatoP(7) + QLatin1Char(' ') + p.DatoP(8));
        o.SetDPO(5, p.DatoP(10).isEmpty() ? p.DatoP(9) : p.DatoP(9) + QStringLiteral(", ") + p.DatoP(10));
        o.SetDPO(6, p.DatoP(11));
        o.SetDPO(7, p.DatoP(15));
        o.SetDPO(8, p.PlazoSeg);
        orden.push_back(o);
    }
    for (const clProducto &f : m_fertilizantes) {
        clDproductoOrden o;
        o.SetDPO(1, QStringLiteral("F"));
        o.SetDPO(2, f.DatoF(3));
        o.SetDPO(3, f.DatoF(4) + QStringLiteral(" (") + f.DatoF(14) + QLatin1Char(')'));
        o.SetDPO(4, f.DatoF(6) + QLatin1Char(' ') + f.DatoF(17));
        // Slots 5, 7 and 8 (target, registration number and safety period) are not set for a
        // fertiliser.
        o.SetDPO(6, f.DatoF(11));
        orden.push_back(o);
    }
    m_orden = std::move(orden);
    m_ordenLeido = true;
    return 1;
}

namespace {

// The default text of a single-precision number: 7 significant digits.
QString textoSimple(float valor)
{
    // A float widened to double shows stray digits: 2.4 becomes 2.4000000953…, and rounding to 7
    // digits brings back 2.4. Infinity and NaN skip the rounding.
    if (!std::isfinite(valor))
        return TextoNumero(valor);
    return TextoNumero(QString::number(double(valor), 'g', 7).toDouble());
}

} // namespace

QString clAplicacion::DosisCubaProducto(BDatos &BD, int NoProducto) const
{
    if (NoProducto < 1 || NoProducto > int(m_productos.size()))
        return QString();
    const clProducto &p = m_productos[size_t(NoProducto - 1)];
    const QString unidad = p.DatoP(8).trimmed();
    if (unidad.isEmpty())
        return QString();
    // Written as "not above 0" so that NaN is turned away along with zero and negative doses; the
    // tank and spray volume tests below do the same.
    const float dosis = ValorNumerico(p.DatoP(7).trimmed(), -1);
    if (!(dosis > 0))
        return QString();
    if (m_datos[6].trimmed().isEmpty())
        return QString();
    // Only the identifier of the machine datum counts.
    clMaquina maquina;
    maquina.LeeDeMaquinaK(QStringLiteral("kPulverizador ¦") + m_datos[6].trimmed());
    if (maquina.IdentifM.isEmpty() || maquina.LeeDeIdmaquina(BD, maquina.IdentifM) == 0)
        return QString();
    const float cuba = maquina.VolCubaDecimal();
    if (!(cuba > 0))
        return QString();
    float cantidad = 0;
    QString palabra;
    // Only this unit needs the spray volume, header datum 3. A dose of 3 with a spray volume of
    // 400 and a tank of 1000 gives 3 × 1000 / 400 = 7.5.
    if (unidad == UnidadesDosis[0]) {
        const float caldo = ValorNumerico(m_datos[3], -1);
        if (!(caldo > 0))
            return QString();
        cantidad = dosis * cuba / caldo;
        palabra = QStringLiteral("kg-L");
    } else if (unidad == UnidadesDosis[1]) {
        // The dose is a percentage of the tank: 0.2 with a tank of 1000 gives 2 L.
        cantidad = dosis * cuba / 100;
        palabra = QStringLiteral("L");
    } else if (unidad == UnidadesDosis[2]) {
        // The dose is per litre of tank: 1.5 with a tank of 1000 gives 1500.
        cantidad = dosis * cuba;
        palabra = QStringLiteral("cc-g");
    } else {
        return QString();
    }
    if (!(cantidad > 0))
        return QString();
    return QLatin1Char('(') + textoSimple(cantidad) + QLatin1Char(' ') + palabra + QStringLiteral(" para cuba ")
           + textoSimple(cuba) + QStringLiteral(" L)");
}

// ---- Writing

short clAplicacion::GuardaAplicacion(BDatos &BD) const
{
    // The order number begins each row's DATOCLAVE and is what ties the fertiliser rows to the
    // treatment, so nothing is written without it.
    if (NoOrden.trimmed().isEmpty()) {
        Mensajes::MsgBox(QStringLiteral("Debe indicar el 'Nº de Orden de Tratamiento'"), Mensajes::vbInformation);
        return 0;
    }
    // One set serves all the rows of this call, which keeps their keys apart from each other; keys
    // already stored in D_OPC are not looked at.
    QSet<QString> claves;
    // The key and day columns every row of the treatment carries.
    auto escribeFila = [&](Recordset &rs, const QString &tipo, const QString &segunda) {
        // Leaves the new row open: the caller fills in the data columns and then calls Update. It
        // also sets DATO1, so what the caller writes afterwards can replace it.
        rs.AddNew();
        // The parcel key is put together again from the three codes; CodPTA, as read, is not used
        // for writing.
        rs.SetField(QStringLiteral("CODIGOPT"),
                    CodProvinciaA + QLatin1Char('-') + CodTerminoA + QLatin1Char('-') + CodParcelaA);
        rs.SetField(QStringLiteral("CODPROVINCIA"), CodProvinciaA);
        rs.SetField(QStringLiteral("CODTERMINO"), CodTerminoA);
        rs.SetField(QStringLiteral("CODPARCELA"), CodParcelaA);
        rs.SetField(QStringLiteral("CAMPAÑA"), int(CampaniaA));
        rs.SetField(QStringLiteral("CODPARCELA_old"), int(NoCultivoActual));
        rs.SetField(QStringLiteral("DIAORD"), int(DiaOrdenA));
        rs.SetField(QStringLiteral("DIAOR2"), int(DiaOrdenB));
        rs.SetField(QStringLiteral("DIAJUT"), DiaJutA);
        rs.SetField(QStringLiteral("DIAJES"), DiaJesA);
        rs.SetField(QStringLiteral("ANIO"), int(AnioA));
        rs.SetField(QStringLiteral("TIPOMUESTREO"), tipo);
        rs.SetField(QStringLiteral("DIAJUL"), int(diaJulA));
        rs.SetField(QStringLiteral("DATOCLAVE"), ClaveFilaAplicacion(NoOrden, segunda, claves));
        rs.SetField(QStringLiteral("DATO1"), NoOrden);
    };
    try {
        // Errors must leave this block for the transaction to be undone, so they are caught
        // outside it and shown there.
        EnTransaccion(BD, [&] {
            // Rows are only added: no existing row is read.
            Recordset rs = BD.AbreDynamic(QStringLiteral("SELECT * FROM D_OPC WHERE 1 = 0"));
            escribeFila(rs, QStringLiteral("TRATFA0"), NoOrden);
            // Starts at 2 because DATO1 already holds the order number; the product loop does the
            // same.
            for (int i = 2; i <= 20; ++i)
                rs.SetField(ColumnaDato(i), m_datos[size_t(i)]);
            rs.Update();
            for (const clProducto &p : m_productos) {
                escribeFila(rs, p.pTipoMuest, p.DatoP(4));
                for (int i = 2; i <= 15; ++i)
                    rs.SetField(ColumnaDato(i), p.DatoP(i));
                rs.Update();
            }
            for (const clProducto &f : m_fertilizantes) {
                escribeFila(rs, f.pTipoMuest, SegundaClaveFertilizante(f));
                // Unlike the other rows, a fertiliser writes its own slot 1 over the order number
                // in DATO1. Blank slots are stored as Null, which reading turns back into text
                // through Rec.Text.
                for (int i = 1; i <= 20; ++i)
                    rs.SetField(ColumnaDato(i), f.DatoF(i).trimmed().isEmpty() ? QVariant() : QVariant(f.DatoF(i)));
                // Must come after the loop, which would otherwise put the line's own slot 12 here,
                // and LeeFertilizOrden finds the row by this column.
                rs.SetField(ColumnaDato(12), NoOrden);
                rs.Update();
            }
        });
    } catch (const ErrorBD &e) {
        Mensajes::MsgBox(e.Description(), Mensajes::vbOKOnly, QString());
        return 0;
    } catch (const std::exception &e) {
        Mensajes::MsgBox(QString::fromUtf8(e.what()), Mensajes::vbOKOnly, QString());
        return 0;
    }
    return 1;
}
