/*
 * Keeps chart styles as named rows of X_CONFCHART and puts them back on a Grafico. A single list
 * of columns, built once, pairs each column name with an accessor to the chart property it holds;
 * saving, applying and copying walk that list, so a property added there reaches all three. Values
 * are checked when read, and applying works on a copy of the chart so that a damaged row changes
 * nothing. The chart kind travels outside the list, in GchartType, with 100 added when the series
 * are stacked.
 */
#include "estilochart.h"

#include "sheets/graficosmuestreo.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"

#include <QVariant>

#include <cmath>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

namespace {

const QString Tabla = QStringLiteral("X_CONFCHART");
const QString DeNombre = QStringLiteral("SELECT * FROM X_CONFCHART WHERE CODIGO = ?");

// The property a column holds, reached on a chart.
using Campo = std::variant<int *, short *, float *, double *, QString *, ColorGrafico *>;

// The limits serve the plain numeric columns; texts and colours ignore them. Left at their
// defaults they allow only 0, so a new numeric column must state its own.
struct Columna {
    QString nombre;
    std::function<Campo(Grafico &)> campo;
    double minimo = 0;
    double maximo = 0;
};

// Allowed values of the columns that are numbers.
constexpr double EstilosMarco = 4;
constexpr double ColorMaximo = 0xFFFFFF;

// Adds the eleven columns of one chart element, with p as the prefix of their names: "Tit" gives
// TitVtFNam. The member pointer e picks the element, and the two last parameters carry the name
// endings that differ between elements. The three calls give 33 of the 40 columns.
void anadeElemento(std::vector<Columna> &c, const QString &p, ElementoGrafico Grafico::*e, const QString &sombra,
                   const QString &relleno)
{
    // Joins the element with an accessor inside it. The returned function holds both by value,
    // because it outlives this call inside the static list.
    auto f = [e](auto acceso) { return [e, acceso](Grafico &g) -> Campo { return acceso(g.*e); }; };
    c.push_back({p + QStringLiteral("VtFNam"), f([](ElementoGrafico &x) -> Campo { return &x.VtFont.Name; })});
    c.push_back({p + QStringLiteral("VtFSiz"), f([](ElementoGrafico &x) -> Campo { return &x.VtFont.Size; }), 1, 500});
    c.push_back({p + QStringLiteral("VtFSty"), f([](ElementoGrafico &x) -> Campo { return &x.VtFont.Style; }), 0, 3});
    c.push_back({p + QStringLiteral("VtFVtC"), f([](ElementoGrafico &x) -> Campo { return &x.VtFont.VtColor; })});
    c.push_back({p + QStringLiteral("BacFraSty"), f([](ElementoGrafico &x) -> Campo { return &x.Backdrop.Frame.Style; }),
                 0, EstilosMarco});
    c.push_back({p + QStringLiteral("BacFraFCo"), f([](ElementoGrafico &x) -> Campo { return &x.Backdrop.Frame.FrameColor; })});
    c.push_back({p + QStringLiteral("BacFilSty"), f([](ElementoGrafico &x) -> Campo { return &x.Backdrop.Fill.Style; }), 0, 1});
    c.push_back({p + QStringLiteral("BacFilBruSty"),
                 f([](ElementoGrafico &x) -> Campo { return &x.Backdrop.Fill.Brush.Style; }), 0, 1});
    c.push_back({p + relleno, f([](ElementoGrafico &x) -> Campo { return &x.Backdrop.Fill.Brush.FillColor; })});
    c.push_back({p + QStringLiteral("BacShaSty"), f([](ElementoGrafico &x) -> Campo { return &x.Backdrop.Shadow.Style; }),
                 0, 1});
    c.push_back({p + sombra, f([](ElementoGrafico &x) -> Campo { return &x.Backdrop.Shadow.Brush.FillColor; })});
}

// The 40 columns in the table's order. The names do not follow one pattern
// (TitBacShaBruFil beside LegBacShaBruFco, BacFilBruFCo beside
// TitBacFilBruFco): they are the table's as they are.
const std::vector<Columna> &columnas()
{
    static const std::vector<Columna> c = [] {
        std::vector<Columna> c;
        c.push_back({QStringLiteral("BacFraSty"), [](Grafico &g) -> Campo { return &g.Backdrop.Frame.Style; }, 0,
                     EstilosMarco});
        c.push_back({QStringLiteral("BacFraFCo"), [](Grafico &g) -> Campo { return &g.Backdrop.Frame.FrameColor; }});
        c.push_back(
            {QStringLiteral("BacFilBruFCo"), [](Grafico &g) -> Campo { return &g.Backdrop.Fill.Brush.FillColor; }});
        c.push_back({QStringLiteral("BacShaSty"), [](Grafico &g) -> Campo { return &g.Backdrop.Shadow.Style; }, 0, 1});
        c.push_back(
            {QStringLiteral("BacShaBruFCo"), [](Grafico &g) -> Campo { return &g.Backdrop.Shadow.Brush.FillColor; }});
        anadeElemento(c, QStringLiteral("Tit"), &Grafico::Title, QStringLiteral("BacShaBruFil"),
                      QStringLiteral("BacFilBruFco"));
        anadeElemento(c, QStringLiteral("Leg"), &Grafico::Legend, QStringLiteral("BacShaBruFco"),
                      QStringLiteral("BacFilBruFco"));
        // The lower limit is the smallest positive normal double, not a negative number, so a
        // scale maximum of zero is refused.
        c.push_back({QStringLiteral("ValueScaleVMax"), [](Grafico &g) -> Campo { return &g.ValueScale.Maximum; },
                     std::numeric_limits<double>::min(), 1e9});
        c.push_back({QStringLiteral("ValueScaleMDiv"), [](Grafico &g) -> Campo { return &g.ValueScale.MajorDivision; },
                     0, 100});
        anadeElemento(c, QStringLiteral("Foo"), &Grafico::Footnote, QStringLiteral("BacShaBruFco"),
                      QStringLiteral("BacFilBruFCo"));
        return c;
    }();
    return c;
}

Campo campoDe(const Columna &c, const Grafico &g)
{
    // Only read through: the accessors give the same places for reading and
    // writing.
    return c.campo(const_cast<Grafico &>(g));
}

// The column's value as stored.
QVariant valorDe(const Columna &c, const Grafico &g)
{
    // The stored form follows the property's type: a colour becomes its number, a short widens to
    // int, and the others go in as they are.
    return std::visit(
        [](auto *p) -> QVariant {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, ColorGrafico>)
                return p->Valor();
            else if constexpr (std::is_same_v<T, short>)
                return int(*p);
            else
                return QVariant::fromValue(*p);
        },
        campoDe(c, g));
}

// Both charts are reached through the same accessor, so the two variants hold the same pointer
// type and std::get cannot fail.
void copiaCampo(const Columna &c, Grafico &destino, const Grafico &origen)
{
    std::visit(
        [&](auto *d) {
            using T = std::remove_pointer_t<decltype(d)>;
            *d = *std::get<T *>(campoDe(c, origen));
        },
        c.campo(destino));
}

// A whole number read from a stored value; false when it is not one.
bool entero(const QVariant &v, double &n)
{
    // 3.0 passes and 3.5 does not; text that is no number, infinity and NaN fail too. n is written
    // even on failure, so callers must test the result first.
    bool ok = false;
    n = v.toDouble(&ok);
    return ok && std::isfinite(n) && std::floor(n) == n;
}

// Sets the column's property from a stored value; false, with nothing set,
// when the value is Null or not one the column holds.
bool ponValor(const Columna &c, Grafico &g, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    return std::visit(
        [&](auto *p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, QString>) {
                // The value must really be a text: a number stored in a font name column is
                // refused, not converted.
                if (v.typeId() != QMetaType::QString)
                    return false;
                const QString t = v.toString().trimmed();
                if (t.isEmpty() || t.size() > 255)
                    return false;
                *p = t;
                return true;
            } else {
                // Qt would try to parse a byte array as a number, so it is refused by type before
                // any conversion.
                if (v.typeId() == QMetaType::QByteArray)
                    return false;
                double n = 0;
                if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                    bool ok = false;
                    n = v.toDouble(&ok);
                    if (!ok || !std::isfinite(n) || n < c.minimo || n > c.maximo)
                        return false;
                    *p = T(n);
                } else if constexpr (std::is_same_v<T, ColorGrafico>) {
                    if (!entero(v, n) || n < 0 || n > ColorMaximo)
                        return false;
                    // The red part is in the lowest byte: 0x123456 calls Set(0x56, 0x34, 0x12).
                    const int valor = int(n);
                    p->Set(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
                } else {
                    if (!entero(v, n) || n < c.minimo || n > c.maximo)
                        return false;
                    *p = T(n);
                }
                return true;
            }
        },
        c.campo(g));
}

// The kind values a row may hold: the window's chart modes 1 to 5 and the
// chart kind values of the style dialog.
bool tipoValido(const QVariant &v, short &tipo)
{
    // tipo is written only on success. Of the values from 100 up, just 100 and 101 pass, which are
    // stacked kinds 0 and 1.
    double n = 0;
    if (v.isNull() || v.typeId() == QMetaType::QByteArray || !entero(v, n))
        return false;
    if (!((n >= 0 && n <= 5) || n == 14 || n == 100 || n == 101))
        return false;
    tipo = short(n);
    return true;
}

} // namespace

// Splits the stored kind in two: 101 gives chart type 1 with stacking, while 14 gives type 14
// without it.
void AplicaTipoChart(Grafico &Grafica, short Tipo)
{
    Grafica.Stacking = false;
    const bool apilado = Tipo >= 100;
    Grafica.chartType = apilado ? Tipo - 100 : Tipo;
    Grafica.Stacking = apilado;
}

short TipoDeModoChart(short Modo)
{
    // Modes count from 1 and the list from 0. A mode outside the list becomes the first, so the
    // list must not be empty.
    const auto &modos = EstilosGrafico(2);
    if (Modo < 1 || Modo > modos.size())
        Modo = 1;
    return short(modos.at(Modo - 1).codigo);
}

short ModoDeTipoChart(short Tipo)
{
    // Kinds 1 to 5 are returned as they are, before the search, so a list entry whose code lies in
    // that range is never looked up. A kind found nowhere gives mode 1.
    if (Tipo >= 1 && Tipo <= 5)
        return Tipo;
    const auto &modos = EstilosGrafico(2);
    for (int i = 0; i < modos.size(); ++i)
        if (modos.at(i).codigo == Tipo)
            return short(i + 1);
    return 1;
}

QStringList ColumnasEstiloChart()
{
    QStringList r;
    for (const Columna &c : columnas())
        r << c.nombre;
    return r;
}

// Copies just the listed properties and the given kind; the data columns of Destino stay as they
// were.
void CopiaEstiloChart(Grafico &Destino, const Grafico &Origen, short Tipo)
{
    AplicaTipoChart(Destino, Tipo);
    for (const Columna &c : columnas())
        copiaCampo(c, Destino, Origen);
    // The copy always leaves the whole chart's background solid.
    Destino.Backdrop.Fill.Style = 1;
    Destino.Backdrop.Fill.Brush.Style = 1;
}

short GuardaEstiloChart(BDatos &BD, const QString &Modo, const QString &Codigo, const Grafico &Grafica,
                        short Tipo)
{
    const bool nueva = Modo == QLatin1String("NUEVA");
    if (!nueva && Modo != QLatin1String("EDITA"))
        return 0;
    // The name column holds as many characters as the style table gives it.
    if (Codigo.size() > kLargoNombreEstilo)
        return 0;
    try {
        Recordset rs = BD.AbreDynamic(DeNombre, {Codigo});
        // One row per name: adding needs none, editing takes the row that
        // applying reads.
        if (nueva != rs.Eof())
            return 0;
        if (nueva) {
            rs.AddNew();
            rs.SetField(QStringLiteral("CODIGO"), Codigo);
        } else {
            rs.Edit();
        }
        // The kind comes from the parameter and not from the chart, with its 100 for stacking
        // still included.
        rs.SetField(QStringLiteral("GchartType"), int(Tipo));
        for (const Columna &c : columnas())
            rs.SetField(c.nombre, valorDe(c, Grafica));
        rs.Update();
        rs.Close();
        return 1;
    } catch (const ErrorBD &) {
        // A failing query or update gives the same 0 as a refusal, so the caller cannot tell them
        // apart.
        return 0;
    }
}

short AplicaEstiloChart(BDatos &BD, const QString &Codigo, Grafico &Grafica, short &Tipo, QString *Motivo)
{
    // Returns 0 so that each failure can be a single return statement; Motivo is optional and may
    // be null.
    auto falla = [&](const QString &motivo) -> short {
        if (Motivo)
            *Motivo = motivo;
        return 0;
    };
    try {
        Recordset rs = BD.AbreStatic(DeNombre, {Codigo});
        if (rs.Eof())
            return falla(QStringLiteral("No hay ningún estilo guardado con el nombre \"%1\".").arg(Codigo));
        auto danada = [&](const QString &columna) {
            return falla(QStringLiteral("El estilo \"%1\" está dañado: la columna %2 no tiene un valor válido.")
                             .arg(Codigo, columna));
        };
        const QString columnaTipo = QStringLiteral("GchartType");
        if (!rs.HasField(columnaTipo))
            return falla(QStringLiteral("La tabla de estilos %1 no tiene la columna %2.").arg(Tabla, columnaTipo));
        short tipo = 0;
        if (!tipoValido(rs.Field(columnaTipo), tipo))
            return danada(columnaTipo);
        // The columns are set one by one on this copy. If the twentieth is bad, the nineteen
        // before it have not touched the caller's chart.
        Grafico g = Grafica;
        AplicaTipoChart(g, tipo);
        for (const Columna &c : columnas()) {
            if (!rs.HasField(c.nombre))
                return falla(QStringLiteral("La tabla de estilos %1 no tiene la columna %2.").arg(Tabla, c.nombre));
            if (!ponValor(c, g, rs.Field(c.nombre)))
                return danada(c.nombre);
        }
        rs.Close();
        Grafica = g;
        // The caller receives the kind without the 100, so a stored 101 gives Tipo 1; the stacking
        // is then known only from Grafica.
        Tipo = tipo >= 100 ? short(tipo - 100) : tipo;
        return 1;
    } catch (const ErrorBD &e) {
        return falla(QStringLiteral("No se puede leer la tabla de estilos %1: %2").arg(Tabla, e.Description()));
    }
}

bool ExisteEstiloChart(BDatos &BD, const QString &Codigo)
{
    try {
        // False also stands for a table that cannot be read, not just for a missing name.
        return !BD.AbreStatic(DeNombre, {Codigo}).Eof();
    } catch (const ErrorBD &) {
        return false;
    }
}

QStringList NombresEstilosChart(BDatos &BD)
{
    QStringList r;
    // There is no catch here, so a failing read reaches the caller as ErrorBD instead of looking
    // like an empty list.
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGO FROM X_CONFCHART"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString n = rs.Field(QStringLiteral("CODIGO")).toString();
        // Names that begin with a tilde are kept out of the list, yet they can still be applied,
        // edited or deleted by name.
        if (!n.startsWith(QLatin1Char('~')))
            r << n;
    }
    return r;
}

void BorraEstiloChart(BDatos &BD, const QString &Codigo)
{
    // A name without a row deletes nothing and is not reported; an ErrorBD raised here passes to
    // the caller.
    BD.Ejecutar(QStringLiteral("DELETE FROM X_CONFCHART WHERE CODIGO = ?"), {Codigo});
}
