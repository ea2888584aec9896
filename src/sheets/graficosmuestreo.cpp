/*
 * Turns the rows of a record set into plain chart data, with no widgets. For chart 1, SerieDato
 * walks the samplings into a SerieSemanal, from which the axis labels, line points, tool tips and
 * axis top are derived. For chart 2, DatosPatata builds a pie from the current row alone. The two
 * signal "draw nothing" through dibujada, which stays false until the conditions are met. The rest
 * maps remembered style positions to chart forms and computes the rectangles of the charts and
 * their controls.
 */
#include "graficosmuestreo.h"

#include "sheets/disenohoja.h"
#include "sheets/muestreos.h"

#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/numeros.h"
#include "model/catalogos.h"
#include "platform/fallos.h"
#include "platform/twips.h"

#include <algorithm>

#include <cmath>

// Days 1 to 3 fall in row 1 and day 4 in row 2 (4 / 7 + 1 = 1.57); days 361 to 366 fall in row 53.
// A whole number of sevenths never ends in one half, so how ties are rounded does not matter.
short FilaSemana(int DiaOrd)
{
    if (DiaOrd < 1 || DiaOrd > 366)
        return 0;
    return short(EnteroPar(double(DiaOrd) / 7.0 + 1.0));
}

SerieSemanal SerieVacia()
{
    SerieSemanal s;
    // This 0 has no label beside it, so PuntosSerie leaves it out and MuestreoDeFila gives 0 for
    // the row.
    s.filas[0].valor = 0.0;
    return s;
}

namespace {

// Puts a record set back on its row when the walk ends, however it ends, so
// that the sampling saved next is the one the sheet shows.
class PosicionGuardada
{
public:
    explicit PosicionGuardada(Recordset &rs) : m_rs(rs)
    {
        // Without a current row there is no bookmark to take; m_marca stays -1 and the destructor
        // moves nothing.
        if (!rs.Eof() && !rs.Bof())
            m_marca = rs.Bookmark();
    }
    ~PosicionGuardada()
    {
        // An exception leaving a destructor would end the program, so a failed move is only
        // logged.
        try {
            if (m_marca >= 0)
                m_rs.SetBookmark(m_marca);
        } catch (const std::exception &) {
            AnotaFallo();
        }
    }

private:
    Recordset &m_rs;
    int m_marca = -1;
};

// Text and numeric columns are both accepted, text through NumeroDeTexto. Use valor only when the
// result is true: it may have been overwritten by a number that was then refused.
bool numeroPositivo(const QVariant &v, double &valor)
{
    if (v.isNull())
        return false;
    bool ok = false;
    if (v.typeId() == QMetaType::QString)
        valor = NumeroDeTexto(v.toString(), &ok);
    else
        valor = v.toDouble(&ok);
    return ok && valor > 0;
}

} // namespace

SerieSemanal SerieDato(Recordset &rs, short Dato, const QVariant &ValorMax, const QString &Titulo)
{
    SerieSemanal s = SerieVacia();
    if (ValorMax.isNull())
        return s;
    s.maximo = ValorMax.toDouble();
    s.titulo = Titulo;
    s.dibujada = true;
    // An empty record set still counts as drawn: title and axis show, without samplings. Returning
    // here also avoids MoveFirst on no rows.
    if (rs.Eof() && rs.Bof())
        return s;
    PosicionGuardada posicion(rs);
    const QString columna = QStringLiteral("DATO") + QString::number(Dato);
    try {
        int n = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // Counted before any row is skipped, so the label is the sampling's place in the
            // record set. If the third sampling has day 100, then 100 / 7 + 1 = 15.29 gives row
            // 15, stored at index 14 with label "3".
            ++n;
            const short fila = FilaSemana(rs.Field(QStringLiteral("DIAORD")).toInt());
            if (fila < 1)
                continue;
            double valor = 0;
            if (numeroPositivo(rs.Field(columna), valor)) {
                s.filas[size_t(fila - 1)].etiqueta = QString::number(n);
                s.filas[size_t(fila - 1)].valor = valor;
            }
        }
    } catch (const std::exception &) {
        // The drawing stops at the first error with what it had.
        AnotaFallo();
    }
    return s;
}

int MuestreoDeFila(const SerieSemanal &Serie, int Fila)
{
    if (Fila < 1 || Fila > FilasSemana)
        return 0;
    bool ok = false;
    const int n = Serie.filas[size_t(Fila - 1)].etiqueta.toInt(&ok);
    return ok ? n : 0;
}

QStringList EtiquetasFilas(const SerieSemanal &Serie)
{
    QStringList r;
    for (int i = 0; i < FilasSemana; ++i) {
        const QString e = Serie.filas[size_t(i)].etiqueta;
        // Zero-width spaces, one more for each row: empty row 3 gets three. The differing lengths
        // keep the labels distinct while nothing shows.
        r << (e.isEmpty() ? QString(i + 1, QChar(0x200B)) : e);
    }
    return r;
}

QList<QPointF> PuntosSerie(const SerieSemanal &Serie)
{
    QList<QPointF> r;
    for (int i = 0; i < FilasSemana; ++i)
        if (Serie.filas[size_t(i)].valor && !Serie.filas[size_t(i)].etiqueta.isEmpty())
            r << QPointF(i, *Serie.filas[size_t(i)].valor);
    return r;
}

QString AyudaFila(const SerieSemanal &Serie, int Fila, double Valor)
{
    const int n = MuestreoDeFila(Serie, Fila);
    return n > 0 ? QStringLiteral("Muestreo %1: %2").arg(n).arg(TextoNumero(Valor)) : QString();
}

double TopeEje(const SerieSemanal &Serie)
{
    return Serie.maximo > 0 ? Serie.maximo : 1;
}

// ---- Potato chart

bool EsTipoPatata(short Cultivo, int ColorBoton)
{
    return Cultivo == 5 && ColorBoton != 0 && ColorBoton != 12;
}

bool EsTipoPatataCatalogo(int Indice)
{
    // Position 0 is refused too. Testing for below 1 first keeps a negative index from becoming a
    // huge size_t.
    if (Indice < 1 || size_t(Indice) >= Globales::CatalogoMuestreos.size())
        return false;
    return EsTipoPatata(Globales::NoCultivoActual, NumeroColor(Globales::CatalogoMuestreos[size_t(Indice)][3]));
}

// 0 and -1 differ for DatosPatata: with 0 (positions 7 to 12) it returns a drawn pie without
// slices, with -1 an undrawn one.
short DatosTartaPatata(short Posicion)
{
    switch (Posicion) {
    case 3:
    case 14:
        return 12;
    case 4:
    case 15:
        return 5;
    case 5:
    case 13:
    case 16:
        return 4;
    case 6:
    case 17:
        return 9;
    default:
        return Posicion >= 7 && Posicion <= 12 ? 0 : -1;
    }
}

QStringList TartaPatata::Etiquetas() const
{
    QStringList r;
    for (int i = 0; i < valores.size() && i < nombres.size(); ++i)
        r << nombres.at(i) + QLatin1Char(' ') + TextoNumero(valores.at(i)) + QLatin1Char('%');
    return r;
}

// Reads the current row without moving rs. Slices are gathered first and dibujada is set last; a
// read error or a caption without "%" drops them by returning a fresh, undrawn pie.
TartaPatata DatosPatata(const Recordset &rs, short Posicion, const std::function<QString(short)> &Titulo,
                        const QString &TituloTipo)
{
    TartaPatata t;
    const short n = DatosTartaPatata(Posicion);
    if (n < 0 || rs.Eof() || rs.Bof())
        return t;
    try {
        for (short a = 1; a <= n; ++a) {
            double valor = 0;
            if (!numeroPositivo(rs.Field(QStringLiteral("DATO") + QString::number(a)), valor))
                continue;
            // Skipped before its caption is looked at, so a caption without "%" here does not
            // cancel the pie.
            if (Posicion == 3 && a == 3)
                continue;
            const QString titulo = Titulo ? Titulo(a) : QString();
            const qsizetype p = titulo.indexOf(QLatin1Char('%'));
            if (p < 0)
                return TartaPatata{};
            t.valores << valor;
            t.nombres << titulo.left(p);
        }
    } catch (const std::exception &) {
        return TartaPatata{};
    }
    t.titulo = TituloTipo;
    t.dibujada = true;
    return t;
}

TitulosPatata TitulosGraficaPatata(const QString &Titulo, const QString &Entrada)
{
    return {QStringLiteral("Gráfica ") + Titulo,
            Titulo + QStringLiteral(" % Tubérculos afectados (") + Entrada.right(8) + QLatin1Char(')')};
}

// ---- Styles

const QList<EstiloGrafico> &EstilosGrafico(int Grafico)
{
    // The remembered setting is a position in these lists, not a code, so reordering or inserting
    // entries changes what a saved position means.
    static const QList<EstiloGrafico> uno = {{QStringLiteral("Lineas"), 3}, {QStringLiteral("Barras"), 1}};
    static const QList<EstiloGrafico> dos = {{QStringLiteral("Tarta"), 14},
                                             {QStringLiteral("Barras apiladas"), 101},
                                             {QStringLiteral("Barras 3D apiladas"), 100},
                                             {QStringLiteral("Barras"), 1},
                                             {QStringLiteral("Barras 3D"), 0}};
    return Grafico == 2 ? dos : uno;
}

// Code 101 splits into stacked and type 1, giving BarrasApiladas; code 1 gives Barras. Types 3 and
// 14 are decided before stacking is considered.
FormaGrafico FormaDeCodigo(int Codigo)
{
    const bool apilado = Codigo >= 100;
    const int tipo = apilado ? Codigo - 100 : Codigo;
    switch (tipo) {
    case 3:
        return FormaGrafico::Lineas;
    case 14:
        return FormaGrafico::Tarta;
    default:
        return apilado ? FormaGrafico::BarrasApiladas : FormaGrafico::Barras;
    }
}

int LeeEstiloGrafico(int Grafico)
{
    const int p = (Grafico == 2 ? AjustesParvel::DefTipeMiniCh2 : AjustesParvel::DefTipeMiniCh1).Lee();
    // Position 1 exists in both lists: "Barras" for chart 1, "Barras apiladas" for chart 2.
    if (p < 0 || p >= EstilosGrafico(Grafico).size())
        return 1;
    return p;
}

void GuardaEstiloGrafico(int Grafico, int Posicion)
{
    (Grafico == 2 ? AjustesParvel::DefTipeMiniCh2 : AjustesParvel::DefTipeMiniCh1).Guarda(Posicion);
}

// ---- Placing

QRect RectGraficoPequeno(const QRect &Tipos, int AltoHoja, int Grafico)
{
    // QRect::bottom() is the last row inside the frame, hence the 1: with a sheet 600 high and
    // bottom() at 399, 200 pixels remain.
    const int alto = std::min(PixelesDeTwips(Grafico == 1 ? 2940 : 2805), AltoHoja - Tipos.bottom() - 1);
    return QRect(Tipos.left(), Tipos.bottom() + 1, Tipos.width(), alto);
}

// Places the controls from the right edge inwards. For R at 0,0 and 300 wide, right() is 299: the
// size button covers x 277 to 297, the style list 143 to 272, the potato button 87 to 140 and the
// title 2 to 140.
ControlesGrafico ColocaControlesGrafico(const QRect &R)
{
    ControlesGrafico c;
    c.tamano = QRect(R.right() - 22, R.top() + 1, 21, 19);
    c.estilo = QRect(R.right() - 24 - 132, R.top() + 1, 130, 20);
    c.patata = QRect(c.estilo.x() - 56, R.top() + 1, 54, 20);
    // The title runs up to the style list; the potato button, when shown,
    // takes the end of it.
    c.titulo = QRect(R.left() + 2, R.top() + 1, c.estilo.x() - 2 - (R.left() + 2), 17);
    return c;
}
