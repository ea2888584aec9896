// The record sheets of a farm notebook: the frame, the row sources, the cell
// values and the pages, checked by the texts drawn and their millimetres.

#include "capturas.h"
#include "pruebacuaderno.h"
#include "textosmm.h"

#include "core/apariencia.h"
#include "core/basesdatos.h"
#include "core/literales.h"
#include "core/textosql.h"
#include "core/bdparcelas.h"
#include "core/impresion.h"
#include "core/lienzo.h"
#include "model/clopcscultivo.h"
#include "notebook/consultace.h"
#include "notebook/hojace.h"
#include "notebook/marcoce.h"
#include "notebook/noaplicace.h"
#include "notebook/parcelasce.h"
#include "notebook/totalesce.h"
#include "platform/mensajes.h"

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>

using namespace Globales;

namespace {

// A preview page: A4 landscape at 4 pixels per millimetre.
QImage Pagina()
{
    // An A4 sheet is 297 by 210 mm, so 297 x 4 = 1188 pixels across and 210 x 4 = 840 down.
    QImage i(1188, 840, QImage::Format_RGB32);
    // 4000 dots per metre is 4 per millimetre, in step with the size above. Tests that read raw
    // strokes divide pixel coordinates by 4 to get millimetres, so a change of scale here must be
    // carried into those divisions.
    i.setDotsPerMeterX(4000);
    i.setDotsPerMeterY(4000);
    i.fill(Qt::white);
    return i;
}

// Fixture with two separate descriptions of the same notebook and year: op feeds the drawn sheets
// (Imprime, Previa) and ctx feeds the row queries (Fuente). Neither is derived from the other, so
// a test that narrows the period has to change the one its helper reads.
class HojaCE : public PruebaCuaderno
{
protected:
    void SetUp() override
    {
        PruebaCuaderno::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be asked for here before going on with a notebook that may not be open.
        if (HasFatalFailure())
            return;
        // Set only while it is still 0; a value already given to this global stays as it is.
        if (MaxDatosOPC == 0)
            MaxDatosOPC = 20;
        // These globals outlive a test. Assigning them before each one keeps the positions and
        // columns independent of the order in which the tests run.
        EscalaMmX = EscalaMmY = 1;
        NoDatoSuperficie = 7;
        NoDatoEspecie = 0;
        op.Cuaderno = kCuaderno1;
        op.Campania = 2023;
        op.Titular = QStringLiteral("Ana Ruiz Paz");
        op.CifNif = QStringLiteral("12345678Z");
        // The period covers the whole of 2023 as dates; ctx holds the same period as day numbers.
        op.Desde = QDate(2023, 1, 1);
        op.Hasta = QDate(2023, 12, 31);
        // Day numbers are year x 1000 + day of the year: 1 January 2023 is 2023001 and 31
        // December, in a year of 365 days, is 2023365.
        ctx = {kCuaderno1, 2023, op.Titular, op.CifNif, 2023001, 2023365, 1};
    }

    // Rows of a sheet's source as "a|b", the named columns only.
    QStringList Fuente(const QString &tipo, const QString &codigo, const QString &columnas,
                       const QString &aux = QStringLiteral("-"), const QString &tabla = QString())
    {
        // Builds only the SQL text from ctx as it stands at the call, so a test can alter ctx
        // between two calls and compare the results.
        const QString sql = ConsultaFichaCE(bd, ctx, tipo, codigo, aux, QStringLiteral("-"), QStringLiteral("-"),
                                            QStringLiteral("-"), tabla);
        // An empty text means that there is no query for this type. The marker row keeps that case
        // apart from a query that runs and returns no rows.
        if (sql.isEmpty())
            return {QStringLiteral("(sin consulta)")};
        // The sheet's query becomes a subquery, so a test names just the columns it compares and
        // is untouched by the others.
        return Filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM (") + sql + QStringLiteral(")"));
    }

    // Product lines of treatments of Cerro, one a day from day 101.
    void LineasTratamiento(int n, const QString &producto = QStringLiteral("AZUFRE MOJABLE"))
    {
        QStringList s;
        // Line i falls on day 101 + i, with the same day in DIAJES: for n = 25 they run from
        // 2023101 to 2023125, all under 'Orden 1'. The product's %4 has no quotes around it
        // because TextoSQL supplies them, which lets a name such as L'Azufre through. The percent
        // sign in 'azufre 80%' is followed by a quote and not a digit, so arg() does not take it
        // for a placeholder.
        for (int i = 0; i < n; ++i)
            s << QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, "
                                "DIAJUL, DIAJES, TIPOMUESTREO, DATO1, DATO3, DATO4, DATO7, DATO8) VALUES ('%1', '23', "
                                "'050', '000-00001-00-00', 2023, 2023, %2, %3, 'TRATFP1', 'Orden 1', %4, 'azufre 80%', "
                                "'3', 'kg/ha')")
                     .arg(kCerro)
                     .arg(101 + i)
                     .arg(2023101 + i)
                     .arg(TextoSQL(producto));
        EnParcelas(s);
    }

    // Prints the sheets on a PDF and keeps the drawing.
    QList<TextoMm> Imprime(const QStringList &fichas, int *paginas = nullptr)
    {
        // Declared before the writer, and so destroyed after it: the folder is removed only when
        // the PDF inside it is no longer in use.
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("c.pdf")));
        // The page is laid out before the canvas is made on the writer, so that the first page is
        // already landscape.
        PaginaApaisada(pdf);
        Lienzo l(&pdf, Lienzo::Milimetros);
        // Recording has to be on before anything is drawn, since the texts returned at the end are
        // taken from the recorded strokes.
        l.GrabaTrazos(true);
        // Mode and sheets are written into the shared op and stay there after the call. The other
        // fields are used as the test left them, a shortened period included.
        op.Modo = QStringLiteral("Imp");
        op.Fichas = fichas;
        ImpresionFichasCE impresion(bd, l, op);
        impresion.ImprimeFichasCE();
        if (paginas)
            *paginas = l.Paginas();
        // The texts are returned as a list of their own, as the canvas and the PDF end with this
        // function.
        return TextosMm(l);
    }

    // Previews page pagina of one sheet.
    QList<TextoMm> Previa(const QStringList &fichas, short pagina, QString *txtPag = nullptr,
                          const QString &png = QString())
    {
        QImage i = Pagina();
        Lienzo l(&i, Lienzo::Milimetros);
        l.GrabaTrazos(true);
        op.Modo = QStringLiteral("Prev");
        op.Fichas = fichas;
        ImpresionFichasCE impresion(bd, l, op);
        // The page wanted must be set before the sheets are drawn; TextoPagina is read only
        // afterwards.
        impresion.PaginaPedida = pagina;
        impresion.ImprimeFichasCE();
        if (txtPag)
            *txtPag = impresion.TextoPagina;
        // Texts are collected first, then the document is closed, and only then is the image
        // saved, when the canvas has finished painting on it.
        const QList<TextoMm> r = TextosMm(l);
        l.FinDocumento();
        if (!png.isEmpty())
            GuardaCaptura(i, png);
        return r;
    }

    OpcionesFichasCE op;
    ContextoConsultaCE ctx;
};

} // namespace

TEST(FilasFichaCE, LasFilasCabenSiempreDentroDelMarco)
{
    struct Caso {
        float altf, altcab, altfila;
        int filas;
    };
    // The result is (altf - altcab) / altfila rounded down: 84 / 8 = 10.5 gives 10, and 144 / 7.3
    // = 19.7 gives 19. Rounding up would put a row across the frame's foot. The last two cases are
    // the edges: a row height of 0 must not be divided by, and a frame of 10 under headings of 20
    // gives 0, not a negative count.
    const Caso casos[] = {{100, 20, 8, 10}, {104, 20, 8, 10}, {112, 20, 8, 11}, {160, 16, 8, 18},
                          {160, 16, 7.3f, 19}, {40, 16, 8, 3},  {100, 20, 0, 0},   {10, 20, 8, 0}};
    for (const Caso &c : casos)
        EXPECT_EQ(FilasFichaCE(c.altf, c.altcab, c.altfila), c.filas) << c.altf << " " << c.altcab << " " << c.altfila;
}

TEST_F(HojaCE, MarcoConTituloCodigoCabeceraYTextos)
{
    QImage i = Pagina();
    Lienzo l(&i, Lienzo::Milimetros);
    l.GrabaTrazos(true);
    // A variable and not a literal, because the frame function takes the top margin by reference
    // and may move it, as the machines part does further down.
    float mrgy = 30;
    // The value returned is the number of rows that fit: (100 - 20) / 8 = 10. The 11 near the end
    // is the first month, hence the "Nov" heading looked for below.
    EXPECT_EQ(DibujaMarcoFichaCE(QStringLiteral("Prev"), l, QStringLiteral("RIEGO"), QStringLiteral("RIEGO"), kCuaderno1,
                                 QStringLiteral("Riegos"), 10, mrgy, 277, 100, 20, 8, 1, 11, false),
              10);
    const QList<TextoMm> t = TextosMm(l);
    const TextoMm *titulo = Busca(t, QStringLiteral("Riegos"));
    ASSERT_TRUE(titulo);
    // The title stands 4 mm inside the left margin of 10 and 8 mm above the frame's top at 30.
    EXPECT_NEAR(titulo->x, 14, 0.1);
    EXPECT_NEAR(titulo->y, 22, 0.1);
    const TextoMm *codigo = Busca(t, QStringLiteral("CUADERNO EXPLOTACIÓN:   ") + kCuaderno1);
    ASSERT_TRUE(codigo);
    EXPECT_NEAR(codigo->x, 170, 0.1);
    // 13 mm above the frame's top: 30 - 13 = 17.
    EXPECT_NEAR(codigo->y, 17, 0.1);
    // Month headings start at the sheet's first month.
    EXPECT_TRUE(Busca(t, QStringLiteral("Nov")));
    // January after a November start shows that the month headings run on past December.
    EXPECT_TRUE(Busca(t, QStringLiteral("Ene")));
    // Drawing the frame also fills the global PosLineasV, which the cells are placed by. Its last
    // entry is the frame's width, 277, and not 287, so the positions count from the frame's left
    // edge and not from the page's.
    EXPECT_EQ(PosLineasV.size(), 16u);
    EXPECT_FLOAT_EQ(PosLineasV.back(), 277);
    // Ten row lines across the frame, the first at the foot of the band.
    int filas = 0;
    // Strokes are in pixels, so both ends are divided by 4. A full row line runs from the margin
    // at 10 to 10 + 277 = 287; shorter lines and vertical ones are not counted.
    for (const Lienzo::Trazo &tr : l.Trazos())
        if (tr.tipo == Lienzo::Trazo::Linea && std::abs(tr.p1.x() / 4 - 10) < 0.1 && std::abs(tr.p2.x() / 4 - 287) < 0.1)
            ++filas;
    EXPECT_EQ(filas, 10 + 1);  // and the line under the headings

    // The plans: title, code and frames only.
    l.GrabaTrazos(false);
    l.GrabaTrazos(true);
    // A height of 100 and rows of 10 would give 10 rows by the usual division, yet 0 is expected:
    // this sheet has no rows to fill.
    EXPECT_EQ(DibujaMarcoFichaCE(QStringLiteral("Prev"), l, QStringLiteral("PLANOS"), QString(), kCuaderno1,
                                 QStringLiteral("Planos"), 10, mrgy, 277, 100, 0, 10, 0, 1, false),
              0);
    // On the printer the machines part lies 14 mm lower, without a code box.
    float y = 116;
    // The moved top comes back through y. Whatever is drawn next in this part has to use the new
    // value, or it would lie 14 mm above its frame.
    DibujaMarcoFichaCE(QStringLiteral("Imp"), l, QStringLiteral("EXPLMAQ"), QStringLiteral("EXPLMAQ"), kCuaderno1,
                       QStringLiteral("Equipos"), 10, y, 277, 56, 16, 8, 1, 1, false);
    // 116 + 14 = 130.
    EXPECT_FLOAT_EQ(y, 130);
    l.FinDocumento();
}

TEST_F(HojaCE, CeldasSegunSuCodigoDePosicion)
{
    QImage i = Pagina();
    Lienzo l(&i, Lienzo::Milimetros);
    l.GrabaTrazos(true);
    // Set by hand in place of drawing a frame. Column n lies between entries n - 1 and n, so these
    // four lines make three columns, 20, 40 and 40 mm wide.
    PosLineasV = {0, 20, 60, 100};
    // Three vertical offsets within the row. In the cases below code 1 uses the first, code 5 the
    // second and code 9 the third, which gives y = 50, 52 and 54.
    const DesplazamientosCE d{0, 2, 4};
    // The font comes before the measurement: the width of "ab" depends on it, and the centred and
    // right-aligned cases are worked out from that width.
    AsignaFuente(l, QStringLiteral("Times New Roman"), 10, false, false);
    const double ancho = l.TextWidth(QStringLiteral("ab"));
    struct Caso {
        short columna, posicion;
        double x, y;
    };
    // With the margin at 10, code 1 in column 2 starts 1 mm after its left line: 10 + 20 + 1 = 31.
    // Code 5 centres the text in column 3, which begins at 60 and is 40 wide. Code 9 ends it 1 mm
    // before the right line of column 2. Code 10 starts 1 mm past the middle of column 1: 10 + 20
    // / 2 + 1 = 21.
    const Caso casos[] = {{2, 1, 10 + 20 + 1, 50}, {3, 5, 10 + 60 + (40 - ancho) / 2, 52},
                          {2, 9, 10 + 60 - 1 - ancho, 54}, {1, 10, 10 + 10 + 1, 50}};
    for (const Caso &c : casos) {
        l.GrabaTrazos(false);
        l.GrabaTrazos(true);
        // Counted after recording is switched on again, so the check below measures just what this
        // one cell adds.
        const qsizetype antes = l.Trazos().size();
        ImprimeCeldaCE(l, QStringLiteral("ab"), c.columna, c.posicion, 10, 50, d);
        ASSERT_EQ(l.Trazos().size(), antes + 1) << c.posicion;
        const TextoMm t = TextosMm(l).last();
        // The tolerance is wider across than down, since two of the cases rest on a measured text
        // width.
        EXPECT_NEAR(t.x, c.x, 0.3) << c.posicion;
        EXPECT_NEAR(t.y, c.y, 0.1) << c.posicion;
    }
    // Codes 0 and 13, and a column beyond the lines, print nothing.
    const qsizetype antes = l.Trazos().size();
    ImprimeCeldaCE(l, QStringLiteral("ab"), 2, 0, 10, 50, d);
    ImprimeCeldaCE(l, QStringLiteral("ab"), 2, 13, 10, 50, d);
    // Column 4 would need a line at index 4, while PosLineasV ends at index 3. The cell has to be
    // dropped before that entry is read.
    ImprimeCeldaCE(l, QStringLiteral("ab"), 4, 1, 10, 50, d);
    EXPECT_EQ(l.Trazos().size(), antes);
    l.FinDocumento();
}

TEST_F(HojaCE, ZonasProtegidasEnSuSitio)
{
    EnParcelas({QStringLiteral("INSERT INTO ExplZONASProt (CifNifEXPL, AÑOC, ZONA1, ZONA2, ZONA3, ZONA4, ZONA5) VALUES "
                               "('12345678Z', 2023, '1', '0', '1', '0', '0')")});
    QImage i = Pagina();
    Lienzo l(&i, Lienzo::Milimetros);
    l.GrabaTrazos(true);
    // The last argument has one character for each of the five zones, in order; a '1' puts a mark
    // in that zone's box. "10100" marks the first and the third.
    ImprimeZonasProtegidasCE(l, 10, 30, 100, 297, QStringLiteral("10100"));
    const QList<TextoMm> t = TextosMm(l);
    ASSERT_TRUE(Busca(t, QStringLiteral("Reducción del riesgo en zonas específicas")));
    EXPECT_NEAR(Busca(t, QStringLiteral("Reducción del riesgo en zonas específicas"))->y, 148, 0.1);
    ASSERT_TRUE(Busca(t, LeeLiteral2(QStringLiteral("ZONApie"), 1)));
    EXPECT_NEAR(Busca(t, LeeLiteral2(QStringLiteral("ZONApie"), 1))->y, 211, 0.1);
    ASSERT_TRUE(Busca(t, LeeLiteral2(QStringLiteral("ZONAdescB5"), 2)));
    QList<double> cajas, marcas;
    // Boxes and marks are recorded as the same kind of stroke. The fill tells them apart: a mark
    // has a valid fill colour and an empty box has none. Their tops are gathered in drawing order,
    // in millimetres.
    for (const Lienzo::Trazo &tr : l.Trazos())
        if (tr.tipo == Lienzo::Trazo::Caja)
            (tr.relleno.isValid() ? marcas : cajas) << tr.p1.y() / 4;
    // The sizes are asserted before the lists are indexed, as at() must not be given a position
    // beyond the end.
    ASSERT_EQ(cajas.size(), 5);
    // The boxes lie 10 mm apart: 162, 172, 182, 192 and 202.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(cajas.at(k), 162 + 10 * k, 0.1);
    ASSERT_EQ(marcas.size(), 2);
    // Each mark starts 1 mm below the top of its box: 163 in the first box at 162, and 183 in the
    // third at 182.
    EXPECT_NEAR(marcas.at(0), 163, 0.1);
    EXPECT_NEAR(marcas.at(1), 183, 0.1);
    l.FinDocumento();
}

TEST_F(HojaCE, FuentesDeFilasDelCuaderno)
{
    // Each change sets up one expectation below. The fertilisation with '0' must drop out while
    // '0.5' and the '10' of Llano stay. The product has an apostrophe in its name, doubled here
    // for SQL. The water point of 2022 must not show up in the sheet of 2023. Cerro and Llano get
    // the same DATO17, which must come out as one row.
    EnParcelas({
        QStringLiteral("UPDATE D_OPC SET DATO7 = '0' WHERE TIPOMUESTREO = 'FERTILI' AND DIAJES = 2023060"),
        QStringLiteral("UPDATE D_OPC SET DATO7 = '0.5' WHERE TIPOMUESTREO = 'FERTILI' AND DIAJES = 2023090"),
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
                       "TIPOMUESTREO, DATO1, DATO7) VALUES ('%1', '23', '050', '000-00002-00-00', 2023, 2023, 95, "
                       "2023095, 'FERTILI', 'Nitrato', '10')")
            .arg(kLlano),
        QStringLiteral("INSERT INTO PRODUCTOS (NOMBRE_COMERCIAL, MATERIA_ACTIVA, NoREGISTRO) VALUES "
                       "('L''Azufre', 'azufre', '12345')"),
        QStringLiteral("INSERT INTO ExplPtoAGUA (CifNifEXPL, AÑOC, DESCPUNTO, CODIGOPT, DISTANCIA) VALUES "
                       "('12345678Z', 2023, 'Pozo', '%1', 40)")
            .arg(kCerro),
        QStringLiteral("INSERT INTO ExplPtoAGUA (CifNifEXPL, AÑOC, DESCPUNTO, CODIGOPT, DISTANCIA) VALUES "
                       "('12345678Z', 2022, 'Pozo viejo', '%1', 40)")
            .arg(kCerro),
        QStringLiteral("UPDATE D_PARCELAS SET DATO17 = 'Jaén' WHERE DATO1 <> 'Vega'"),
    });
    // Three uses of the product, the 3 that the product sheet has to count.
    LineasTratamiento(3, QStringLiteral("L'Azufre"));
    // The nitrogen amount compared as a number.
    EXPECT_EQ(Fuente(QStringLiteral("FERTILN"), QStringLiteral("FERTILN"), QStringLiteral("CODPARCCE, DATO7")),
              (QStringList{QStringLiteral("01|0.5"), QStringLiteral("02|10")}));
    // A product whose name holds an apostrophe is counted.
    EXPECT_EQ(Fuente(QStringLiteral("PRODUCT"), QStringLiteral("PRODUCT"), QStringLiteral("NOMBRE_COMERCIAL, USOPRODUCTO"),
                     QStringLiteral("DATO3")),
              (QStringList{QStringLiteral("L'Azufre|3")}));
    // Vega shows "~" where the others show their parcel code, and comes first in the order
    // expected.
    EXPECT_EQ(Fuente(QStringLiteral("RELPARC"), QStringLiteral("RELPARC"), QStringLiteral("CODPARCCE, DATO1"),
                     QStringLiteral("-"), QStringLiteral("D_PARCELAS")),
              (QStringList{QStringLiteral("~|Vega"), QStringLiteral("01|Cerro"), QStringLiteral("02|Llano")}));
    EXPECT_EQ(Fuente(QStringLiteral("TRATAM"), QStringLiteral("TRATAM"), QStringLiteral("CODPARCCE, DIAJES, DATO3")),
              (QStringList{QStringLiteral("01|2023101|L'Azufre"), QStringLiteral("01|2023102|L'Azufre"),
                           QStringLiteral("01|2023103|L'Azufre")}));
    // Just the point of 2023: 'Pozo viejo' has the same holder and parcel but belongs to 2022.
    EXPECT_EQ(Fuente(QStringLiteral("PTAYZPR"), QStringLiteral("PTAYZPR"), QStringLiteral("DESCPUNTO, DISTANCIA")),
              (QStringList{QStringLiteral("Pozo|40")}));
    // One row per station of the notebook's parcels.
    EXPECT_EQ(Fuente(QStringLiteral("LLUVIA"), QStringLiteral("LLUVIA"), QStringLiteral("ESPECIAL"),
                     QStringLiteral("DATO17")),
              (QStringList{QStringLiteral("Jaén")}));
    // Operations of one type within the period only.
    ctx.DiaFin = 2023200;
    // The harvest lies after day 200, so this shorter period leaves the sheet without rows.
    EXPECT_EQ(Fuente(QStringLiteral("OPCSTD"), QStringLiteral("RECOLEC"), QStringLiteral("CODPARCCE")), QStringList{});
    // Back to the full year. The row returned next shows that it was the period, and not the type,
    // that emptied the list above.
    ctx.DiaFin = 2023365;
    EXPECT_EQ(Fuente(QStringLiteral("OPCSTD"), QStringLiteral("RECOLEC"), QStringLiteral("CODPARCCE, IDPARC, DATO1")),
              (QStringList{QStringLiteral("02|Llano|5000")}));
    // A holder's name with an apostrophe goes in quoted.
    ctx.Titular = QStringLiteral("O'Neill");
    // An empty list and not "(sin consulta)": a query was built with the quoted name, and it gave
    // no rows.
    EXPECT_EQ(Fuente(QStringLiteral("UPEXPL"), QStringLiteral("UPEXPL"), QStringLiteral("CODIGO")), QStringList{});
    // A type with no query of its own yields an empty text, which Fuente turns into the marker.
    EXPECT_EQ(Fuente(QStringLiteral("NADA"), QStringLiteral("NADA"), QStringLiteral("1")),
              QStringList{QStringLiteral("(sin consulta)")});
}

TEST_F(HojaCE, TotalesMensualesYLluvia)
{
    // SumaLluvia looks at this global to decide whether it can read the rain; with another value
    // it returns -1 further down, although the rows are there.
    ModoBDClima = QStringLiteral("Int");
    // Rain on both sides of the end of February in a leap year (31 + 29 = 60): 4 + 2 = 6 up to day
    // 60, and 7 from day 61. A limit one day off, or a February of 28 days, would change both
    // sums. Of the two fertilisations one holds a number and the other 'abc'.
    EnParcelas({
        QStringLiteral("INSERT INTO Datos (CodEstac, ANIO, DIAJUL, Pluviom) VALUES ('E1', 2024, 59, 4)"),
        QStringLiteral("INSERT INTO Datos (CodEstac, ANIO, DIAJUL, Pluviom) VALUES ('E1', 2024, 60, 2)"),
        QStringLiteral("INSERT INTO Datos (CodEstac, ANIO, DIAJUL, Pluviom) VALUES ('E1', 2024, 61, 7)"),
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
                       "TIPOMUESTREO, DATO1, DATO7) VALUES ('%1', '23', '050', '000-00001-00-00', 2023, 2023, 150, "
                       "2023150, 'RIEGO', '250', Null)")
            .arg(kCerro),
        QStringLiteral("UPDATE D_OPC SET DATO7 = '12' WHERE TIPOMUESTREO = 'FERTILI' AND DIAJES = 2023060"),
        QStringLiteral("UPDATE D_OPC SET DATO7 = 'abc' WHERE TIPOMUESTREO = 'FERTILI' AND DIAJES = 2023090"),
    });
    // February 2024 is days 32 to 60; March begins on day 61.
    EXPECT_FLOAT_EQ(SumaLluvia(bd, QStringLiteral("E1"), 2024, 32, 60), 6);
    // Only day 61 has a reading in this range, and it is counted though it is the first day: the
    // limits are inclusive.
    EXPECT_FLOAT_EQ(SumaLluvia(bd, QStringLiteral("E1"), 2024, 61, 91), 7);
    // No readings gives -1, which callers must keep apart from 0, a period with readings and no
    // rain.
    EXPECT_FLOAT_EQ(SumaLluvia(bd, QStringLiteral("E1"), 2024, 100, 120), -1);
    ModoBDClima = QStringLiteral("Otro");
    EXPECT_FLOAT_EQ(SumaLluvia(bd, QStringLiteral("E1"), 2024, 32, 60), -1);
    ModoBDClima = QStringLiteral("Int");

    // Has to run before the month and the sums are asked for, since they work on the rows it
    // gathers.
    CreaTempOPC(bd, QStringLiteral("LLUVIA"), kCuaderno1, 2023);
    // Asked for the rain sheet, it gathers irrigation rows: the one of day 150 is there and the
    // fertilisations are not.
    EXPECT_EQ(Filas(QStringLiteral("SELECT TIPOMUESTREO, DATO1 FROM Z_TempOPC")),
              QStringList{QStringLiteral("RIEGO|250")});
    // The first four months of 2023 have 120 days, so day 150 is 30 May, month 5.
    EXPECT_EQ(PrimerMesTempOPC(bd), 5);
    struct Caso {
        bool litros;
        short cultivo;
        float suma;
    };
    // With crop -1 the flag decides: 250 m3/ha are 25 l/m2, a division by 10. The other two cases
    // show the crop code prevailing over the flag: 10 keeps 250 though litres were asked for, and
    // 4 divides though they were not.
    for (const Caso &c : {Caso{true, -1, 25}, Caso{false, -1, 250}, Caso{true, 10, 250}, Caso{false, 4, 25}})
        EXPECT_FLOAT_EQ(SumaDatoTempOPC(bd, QStringLiteral("RIEGO"), QStringLiteral("23"), QStringLiteral("050"),
                                        QStringLiteral("000-00001-00-00"), 2023, 0, 0, QStringLiteral("DATO1"),
                                        c.litros, c.cultivo),
                        c.suma)
            << c.litros << " " << c.cultivo;
    // Gathers again for another type, as the rows held until now were irrigations.
    CreaTempOPC(bd, QStringLiteral("FERTILI"), kCuaderno1, 2023);
    // A range of 0 to 0 means no limit on the days. The sum is 12 + 0: 'abc' is not a number, adds
    // nothing and does not spoil the rest.
    EXPECT_FLOAT_EQ(SumaDatoTempOPC(bd, QStringLiteral("FERTILI"), QStringLiteral("23"), QStringLiteral("050"),
                                    QStringLiteral("000-00001-00-00"), 2023, 0, 0, QStringLiteral("DATO7"), false, -1),
                    12);
    // A month range leaves out the days outside it; a column not in the table sums nothing.
    EXPECT_FLOAT_EQ(SumaDatoTempOPC(bd, QStringLiteral("FERTILI"), QStringLiteral("23"), QStringLiteral("050"),
                                    QStringLiteral("000-00001-00-00"), 2023, 2023070, 2023100, QStringLiteral("DATO7"),
                                    false, -1),
                    0);
    EXPECT_FLOAT_EQ(SumaDatoTempOPC(bd, QStringLiteral("FERTILI"), QStringLiteral("23"), QStringLiteral("050"),
                                    QStringLiteral("000-00001-00-00"), 2023, 0, 0, QStringLiteral("NOEXISTE"), false, -1),
                    0);
}

// Two users' sheets on one file: each connection's totals come from its
// own rows; a table of that name left in the file is never read.
TEST_F(HojaCE, LosTotalesSonDeLaConexion)
{
    // The last statement leaves a real table named Z_TempOPC in the file, with fertilisations in
    // it. Any sum that read it by mistake would give 12 where 0 is expected.
    EnParcelas({
        QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
                       "TIPOMUESTREO, DATO1, DATO7) VALUES ('%1', '23', '050', '000-00001-00-00', 2023, 2023, 150, "
                       "2023150, 'RIEGO', '250', Null)")
            .arg(kCerro),
        QStringLiteral("UPDATE D_OPC SET DATO7 = '12' WHERE TIPOMUESTREO = 'FERTILI' AND DIAJES = 2023060"),
        QStringLiteral("SELECT D_OPC.* INTO Z_TempOPC FROM D_OPC WHERE TIPOMUESTREO = 'FERTILI'"),
    });
    // A second connection to the same file, standing for the other user.
    BDatos otra;
    ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
    const auto suma = [](BDatos &b, const char *tipo, const char *campo) {
        return SumaDatoTempOPC(b, QString::fromLatin1(tipo), QStringLiteral("23"), QStringLiteral("050"),
                               QStringLiteral("000-00001-00-00"), 2023, 0, 0, QString::fromLatin1(campo), false, -1);
    };
    // Nothing has been gathered on this connection yet, so the month and the sum are both 0, even
    // with the table in the file.
    EXPECT_EQ(PrimerMesTempOPC(otra), 0);
    EXPECT_FLOAT_EQ(suma(otra, "FERTILI", "DATO7"), 0);
    // Both connections gather before either one sums. If they shared a table, the second call
    // would replace the irrigations and the first sum below would be 0 and not 250.
    CreaTempOPC(bd, QStringLiteral("RIEGO"), kCuaderno1, 2023);
    CreaTempOPC(otra, QStringLiteral("FERTILI"), kCuaderno1, 2023);
    EXPECT_FLOAT_EQ(suma(bd, "RIEGO", "DATO1"), 250);
    // Each connection is also asked for the other's type, which must give 0.
    EXPECT_FLOAT_EQ(suma(bd, "FERTILI", "DATO7"), 0);
    EXPECT_EQ(PrimerMesTempOPC(bd), 5);
    EXPECT_FLOAT_EQ(suma(otra, "FERTILI", "DATO7"), 12);
    EXPECT_FLOAT_EQ(suma(otra, "RIEGO", "DATO1"), 0);
    // Closed and opened again so that the connection's own rows are gone and the name can only
    // mean the table in the file.
    otra.Cerrar();
    // The file's own table is as it was.
    ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
    EXPECT_EQ(FilasTexto(otra, QStringLiteral("SELECT DISTINCT TIPOMUESTREO FROM Z_TempOPC")), QStringList{"FERTILI"});
}

// One reading of the table serves every parcel, month and column of a
// sheet: each sum is that parcel's, of that type and period, placeholders
// and other parcels left out.
TEST_F(HojaCE, SumasDeUnaFichaConUnaLectura)
{
    // The day, %3, appears twice: 150 becomes DIAJUL 150 and DIAJES 2023150, which holds only for
    // days of three digits. %5 and %6 have no quotes, so the caller passes either Null or a text
    // already quoted.
    const QString riego = QStringLiteral(
        "INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, TIPOMUESTREO, "
        "DATOCLAVE, DATO1, DATO2) VALUES ('%1', '23', '050', '%2', 2023, 2023, %3, 2023%3, '%4', %5, %6, '7')");
    const QString cerro = QStringLiteral("000-00001-00-00"), llano = QStringLiteral("000-00002-00-00");
    // For Cerro: a plain 250; a '10,5' with a decimal comma and the type in small letters, which
    // must still count; a '~No Aplica' placeholder whose 99 must not; and a row without an amount.
    // Llano has its own 40. Each row carries '7' in DATO2.
    EnParcelas({
        riego.arg(kCerro, cerro, QStringLiteral("150"), QStringLiteral("RIEGO"), QStringLiteral("Null"), QStringLiteral("'250'")),
        riego.arg(kCerro, cerro, QStringLiteral("160"), QStringLiteral("riego"), QStringLiteral("'k'"), QStringLiteral("'10,5'")),
        riego.arg(kCerro, cerro, QStringLiteral("170"), QStringLiteral("RIEGO"), QStringLiteral("'~No Aplica'"),
                  QStringLiteral("'99'")),
        riego.arg(kCerro, cerro, QStringLiteral("175"), QStringLiteral("RIEGO"), QStringLiteral("Null"), QStringLiteral("Null")),
        riego.arg(kLlano, llano, QStringLiteral("200"), QStringLiteral("RIEGO"), QStringLiteral("Null"), QStringLiteral("'40'")),
    });
    // The rows have to be gathered before the reader below is used.
    CreaTempOPC(bd, QStringLiteral("RIEGO"), kCuaderno1, 2023);
    SumasTempOPC s(bd);
    // All of Cerro is 250 + 10.5 = 260.5, or 26.05 in litres. Day 150 falls in May and day 160 in
    // June, which splits it into 250 and 10.5. DATO2 gives 3 x 7 = 21: the row with no DATO1
    // counts there, the placeholder does not. An unknown parcel or column gives 0.
    struct Caso {
        QString parcela, campo;
        int desde, hasta;
        bool litros;
        float suma;
    };
    // May is days 121 to 151, June 152 to 181.
    for (const Caso &c : {Caso{cerro, QStringLiteral("DATO1"), 0, 0, false, 260.5f},
                          Caso{cerro, QStringLiteral("DATO1"), 2023121, 2023151, false, 250},
                          Caso{cerro, QStringLiteral("DATO1"), 2023152, 2023181, false, 10.5f},
                          Caso{cerro, QStringLiteral("DATO1"), 0, 0, true, 26.05f},
                          Caso{llano, QStringLiteral("DATO1"), 0, 0, false, 40},
                          Caso{QStringLiteral("000-00003-00-00"), QStringLiteral("DATO1"), 0, 0, false, 0},
                          Caso{cerro, QStringLiteral("DATO2"), 0, 0, false, 21},
                          Caso{cerro, QStringLiteral("NOEXISTE"), 0, 0, false, 0}})
        EXPECT_FLOAT_EQ(s.Suma(QStringLiteral("RIEGO"), QStringLiteral("23"), QStringLiteral("050"), c.parcela, 2023,
                               c.desde, c.hasta, c.campo, c.litros, -1),
                        c.suma)
            << c.parcela.toStdString() << " " << c.campo.toStdString() << " " << c.desde;
    // The same parcel and type in another campaign, 2022, which has no rows.
    EXPECT_FLOAT_EQ(s.Suma(QStringLiteral("RIEGO"), QStringLiteral("23"), QStringLiteral("050"), cerro, 2022, 0, 0,
                           QStringLiteral("DATO1"), false, -1),
                    0);
}

TEST_F(HojaCE, HojaDeVariasPaginasEnLaImpresora)
{
    LineasTratamiento(25);
    // The 26th row, on Llano and later than the others, so it comes last. Its product has spaces
    // on both sides, which must not be printed, and its amount is Null.
    EnParcelas({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                               "DIAJES, TIPOMUESTREO, DATO1, DATO3, DATO7) VALUES ('%1', '23', '050', "
                               "'000-00002-00-00', 2023, 2023, 200, 2023200, 'TRATFP1', 'Orden 2', ' Cu ', Null)")
                    .arg(kLlano)});
    int paginas = 0;
    const QList<TextoMm> t = Imprime({QStringLiteral("TRATAM")}, &paginas);
    // 26 rows, 18 to a page.
    EXPECT_EQ(paginas, 2);
    const TextoMm *p1 = Busca(t, QStringLiteral("Pág. Nº 1"), 1);
    ASSERT_TRUE(p1);
    EXPECT_NEAR(p1->x, 242, 0.1);
    EXPECT_NEAR(p1->y, 8.5, 0.1);
    EXPECT_TRUE(Busca(t, QStringLiteral("Pág. Nº 2"), 2));
    // The product's name as a name; a short one prints as it is.
    EXPECT_EQ(Cuenta(t, QStringLiteral("Azufre mojable")), 25);
    // Page 1 takes 18 rows, so this one is 26 - 18 = 8th on page 2 and its text is due at about 28
    // + 16 + 56 + 2 = 102 mm. Looking for "Cu" without spaces also checks the trimming.
    const TextoMm *cu = Busca(t, QStringLiteral("Cu"), 2);
    ASSERT_TRUE(cu);
    // The 26th row is the 8th of page 2: its top at MRGY + ALTCAB + 7 rows.
    EXPECT_NEAR(cu->y, 28 + 16 + 7 * 8 + (8 / 2.0 - 2), 1.5);
    // Amount and unit are joined in one text. The count is 25 and not 26 because the last row has
    // no amount.
    EXPECT_EQ(Cuenta(t, QStringLiteral("3 kg/ha")), 25);
    // The validation box once, under the last page.
    EXPECT_EQ(Cuenta(t, QStringLiteral("VALIDACIÓN A LA FECHA: ")), 1);
    EXPECT_TRUE(Busca(t, QStringLiteral("VALIDACIÓN A LA FECHA: "), 2));
    // Every row lies inside the frame.
    for (const TextoMm &x : t) {
        // The frame starts at 28 and is 160 high, so its foot is at 188.
        if (x.texto == QLatin1String("Azufre mojable")) {
            EXPECT_LT(x.y, 28 + 160);
        }
    }
}

TEST_F(HojaCE, VistaPreviaPorPaginasYRecuentoDePaginas)
{
    LineasTratamiento(25);
    QString pag;
    // The preview rows are 7.3 mm, as many to a page as on the printer.
    QList<TextoMm> t = Previa({QStringLiteral("TRATAM")}, 2, &pag, QStringLiteral("ficha_tratam_pag2"));
    // At 7.3 mm a row the height alone would allow 144 / 7.3, that is 19 rows. The count stays at
    // the printer's 18, so page 2 of the preview matches page 2 on paper.
    EXPECT_EQ(pag, QStringLiteral("Pag. 2/2"));
    // What is left after the first page: 25 - 18 = 7.
    EXPECT_EQ(Cuenta(t, QStringLiteral("Azufre mojable")), 7);
    EXPECT_FALSE(Busca(t, QStringLiteral("Pág. Nº 1")));
    // Even on the last page the preview leaves out the validation box that the printer draws
    // there.
    EXPECT_EQ(Cuenta(t, QStringLiteral("VALIDACIÓN A LA FECHA: ")), 0);
    t = Previa({QStringLiteral("TRATAM")}, 1, &pag);
    EXPECT_EQ(pag, QStringLiteral("Pag. 1/2"));
    EXPECT_EQ(Cuenta(t, QStringLiteral("Azufre mojable")), 18);

    // One row per parcel on the irrigation sheet, and its page count with it;
    // the volume is datum 3 of the irrigation layout.
    EnParcelas({QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                               "DIAJES, TIPOMUESTREO, DATO3) VALUES ('%1', '23', '050', '000-00001-00-00', 2023, 2023, "
                               "%2, %3, 'RIEGO', '100')")
                    .arg(kCerro)
                    .arg(150)
                    .arg(2023150),
                QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, "
                               "DIAJES, TIPOMUESTREO, DATO3) VALUES ('%1', '23', '050', '000-00001-00-00', 2023, 2023, "
                               "%2, %3, 'RIEGO', '150')")
                    .arg(kCerro)
                    .arg(160)
                    .arg(2023160)});
    // Two irrigations of one parcel make one row, so there is one page. Its cells are divided by
    // 10: 100 gives 10 in May, 150 gives 15 in June, and the total is 25.
    t = Previa({QStringLiteral("RIEGO")}, 1, &pag, QStringLiteral("ficha_riego"));
    EXPECT_EQ(pag, QStringLiteral("Pag. 1/1"));
    EXPECT_TRUE(Busca(t, QStringLiteral("Cerro")));
    // m3/ha as l/m2: 100 on 30 May, 150 on 9 June; the year's total.
    for (const char *v : {"10", "15", "25", "May", "Jun", "Total l/m2"})
        EXPECT_EQ(Cuenta(t, QLatin1String(v)), 1) << v;
}

TEST_F(HojaCE, FichasVaciasYPaginaDeLaExplotacion)
{
    // An empty sheet in the preview says so and closes it.
    QImage i = Pagina();
    Lienzo l(&i, Lienzo::Milimetros);
    op.Modo = QStringLiteral("Prev");
    op.Fichas = {QStringLiteral("RECOLEC")};
    ctx.DiaFin = 2023001;
    // The period shrinks to 1 January, before the harvest, which leaves the sheet with no rows.
    op.Hasta = QDate(2023, 1, 1);
    ImpresionFichasCE vacia(bd, l, op);
    EXPECT_EQ(vacia.ImprimeFichasCE(), ImpresionFichasCE::CierraVista);
    // Asserted first, because last() must not be called on an empty list.
    ASSERT_FALSE(TextosMostrados().isEmpty());
    EXPECT_TRUE(TextosMostrados().last().startsWith(QStringLiteral("No hay fichas abiertas de \r")));
    l.FinDocumento();
    // Imprime uses the same op, so the full year has to be back before the next sheets are
    // printed.
    op.Hasta = QDate(2023, 12, 31);

    // The farm page on the printer: the three parts on page 1, even without rows.
    int paginas = 0;
    // Four codes but two pages: the first three are parts of one farm page, and PTAYZPR takes the
    // second.
    const QList<TextoMm> t = Imprime({QStringLiteral("AUMEXPL"), QStringLiteral("UPEXPL"), QStringLiteral("EXPLMAQ"),
                                      QStringLiteral("PTAYZPR")},
                                     &paginas);
    EXPECT_EQ(paginas, 2);
    // Its page number once, not over again for each part.
    EXPECT_EQ(Cuenta(t, QStringLiteral("Pág. Nº 1")), 1);
    EXPECT_TRUE(Busca(t, QStringLiteral("Pág. Nº 2"), 2));
    const TextoMm *maq = Busca(t, QStringLiteral("Equipos de aplicación de productos fitosanitarios"), 1);
    ASSERT_TRUE(maq);
    // The part's top at 116 is lowered by 14 on the printer, and the title stands 8 mm above it:
    // 122.
    EXPECT_NEAR(maq->y, 116 + 14 - 8, 0.1);
    EXPECT_TRUE(Busca(t, QStringLiteral("Protección del agua potable"), 2));
    // The foot text of the protected zones is on page 2, so that block is drawn along with the
    // water sheet.
    EXPECT_TRUE(Busca(t, LeeLiteral2(QStringLiteral("ZONApie"), 1), 2));
}

TEST_F(HojaCE, FilasNoAplicaDeTratamientosYFertilizacion)
{
    // Llano and Vega have neither treatments nor fertilisations in 2023.
    QList<FilaVista> parcelas;
    QString faltas;
    LlenaParcelasCE(bd, kCuaderno1, 2023, 1, true, parcelas, faltas);
    // Two parcels, each lacking two kinds of operation, give 2 x 2 = 4 placeholders. The counts
    // below depend on it, so the test stops here if it fails.
    ASSERT_EQ(CreaRegistrosNoAplica(bd, parcelas, QDate(2023, 7, 2), 2023), 4);
    // "No Aplica" prints in one column only: between the headings on either side of it.
    struct Caso {
        const char *ficha, *png, *antes, *despues;
    };
    for (const Caso &k : {Caso{"TRATA2", "ficha_trata2_noaplica", "Volumen de caldo", "Nº ROMA equipo"},
                          Caso{"FERTILN", "ficha_fertiln_noaplica", "Tipo de abonado", "U.F. N / P / K"}}) {
        SCOPED_TRACE(k.ficha);
        const QList<TextoMm> t = Imprime({QLatin1String(k.ficha)});
        // One for each of the two parcels. A placeholder that filled several columns of its row
        // would raise the count.
        EXPECT_EQ(Cuenta(t, NoAplica), 2);
        // The placeholder's day never shows as a date.
        EXPECT_EQ(Cuenta(t, QStringLiteral("02/07/23")), 0);
        // The headings are read as UTF-8, since they hold characters such as "º"; the sheet codes
        // are plain ASCII.
        const TextoMm *antes = Busca(t, QString::fromUtf8(k.antes));
        const TextoMm *despues = Busca(t, QString::fromUtf8(k.despues));
        // Both headings are needed as limits below, so a missing one ends the test before its
        // pointer is used.
        ASSERT_TRUE(antes && despues);
        for (const TextoMm &x : t) {
            if (x.texto == NoAplica) {
                EXPECT_GT(x.x, antes->x);
                EXPECT_LT(x.x, despues->x);
            }
        }
        // The preview must show the same two, and its image is saved under the case's own name.
        EXPECT_EQ(Cuenta(Previa({QLatin1String(k.ficha)}, 1, nullptr, QLatin1String(k.png)), NoAplica), 2);
    }
    // A real treatment keeps its date, and its order under its one heading.
    const QList<TextoMm> t = Imprime({QStringLiteral("TRATA2")});
    // Day 100 of 2023 is 10 April: January to March have 90 days.
    EXPECT_EQ(Cuenta(t, QStringLiteral("10/04/23")), 1);
    EXPECT_EQ(Cuenta(t, QStringLiteral("Orden 1")), 1);
}

// The treatments sheet's "Problema fitosanitario": what the treatment's own
// product lines were applied against, each pest once, never the header's
// reason nor another treatment's pests.
TEST_F(HojaCE, ProblemaFitosanitarioDeLasLineasDelTratamiento)
{
    // The single arg() calls fill %1 to %3, and the last one fills the five remaining places at
    // once. %6 to %8 have no quotes of their own, so a pest can be Null.
    const QString linea = QStringLiteral(
        "INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, "
        "TIPOMUESTREO, DATOCLAVE, DATO1, DATO3, DATO9, DATO10) VALUES ('%1', '23', '050', '000-00001-00-00', 2023, "
        "2023, %2, %3, '%4', '%5', %6, 'Producto', %7, %8)");
    // The treatment is 'Orden 1' on day 100. Its two lines, of types TRATFP1 and TRATFP2, both
    // name Repilo and one adds Prays, so the cell should read "Repilo, Prays". Mosca differs only
    // in the order and Tuberculosis only in the day, so both order and day must match. The
    // header's DATO15 holds a reason that must not appear as a pest.
    EnParcelas({QStringLiteral("UPDATE D_OPC SET DATO15 = 'Umbral superado' WHERE TIPOMUESTREO = 'TRATFA0'"),
                linea.arg(kCerro).arg(100).arg(2023100).arg(QStringLiteral("TRATFP1"), QStringLiteral("1a"),
                                                            QStringLiteral("'Orden 1'"), QStringLiteral("'Repilo'"),
                                                            QStringLiteral("'Prays'")),
                linea.arg(kCerro).arg(100).arg(2023100).arg(QStringLiteral("TRATFP2"), QStringLiteral("1b"),
                                                            QStringLiteral("'Orden 1'"), QStringLiteral("'Repilo'"),
                                                            QStringLiteral("Null")),
                // Another treatment the same day, and a line of another day.
                linea.arg(kCerro).arg(100).arg(2023100).arg(QStringLiteral("TRATFP1"), QStringLiteral("2a"),
                                                            QStringLiteral("'Orden 2'"), QStringLiteral("'Mosca'"),
                                                            QStringLiteral("Null")),
                linea.arg(kCerro).arg(101).arg(2023101).arg(QStringLiteral("TRATFP1"), QStringLiteral("1c"),
                                                            QStringLiteral("'Orden 1'"), QStringLiteral("'Tuberculosis'"),
                                                            QStringLiteral("Null"))});
    const QList<TextoMm> t = Imprime({QStringLiteral("TRATA2")});
    const TextoMm *titulo = Busca(t, QStringLiteral("Problema fitosanitario"));
    // The pests are looked for as one joined text, which checks their order, the separator and
    // that Repilo is not repeated.
    const TextoMm *plagas = Busca(t, QStringLiteral("Repilo, Prays"));
    ASSERT_TRUE(titulo && plagas);
    // Near the heading's own position, which places the text in that column and not elsewhere in
    // the row.
    EXPECT_NEAR(plagas->x, titulo->x, 25);
    EXPECT_EQ(Cuenta(t, QStringLiteral("Umbral superado")), 0);
    EXPECT_EQ(Cuenta(t, QStringLiteral("Mosca")), 0);
    EXPECT_EQ(Cuenta(t, QStringLiteral("Tuberculosis")), 0);

    // A treatment whose lines name no pest leaves the cell blank.
    EnParcelas({QStringLiteral("UPDATE D_OPC SET DATO9 = Null, DATO10 = Null WHERE TIPOMUESTREO LIKE 'TRATFP*'")});
    const QList<TextoMm> v = Imprime({QStringLiteral("TRATA2")});
    EXPECT_EQ(Cuenta(v, QStringLiteral("Umbral superado")), 0);
    // The treatment itself is still printed; only its pest cell is blank.
    EXPECT_EQ(Cuenta(v, QStringLiteral("Orden 1")), 1);
}

// The notes under a page: the enclosure sheet's footnote on the printer and
// in the document (at the foot of the document's page), never in the
// preview; the rice treatments' "(AE)" note as a footer line on the printer
// and in the document, and at the frame's foot in the preview.
TEST_F(HojaCE, NotasAlPieDeRecintosYDelArroz)
{
    const QString recintos = QStringLiteral("(*) PI=Producción Integrada, PC=Producción certificada, OA=Otro sistema "
                                            "Asesorado, AE=Agricultura Ecológica, EA=Entidad de Asesoramiento, BF=Bajo "
                                            "uso de fitosanitarios");
    const QString ae = QStringLiteral("(AE) = Autorización excepcional");
    // The rice note is checked on the treatments sheet, which needs a row to be drawn.
    LineasTratamiento(1);
    // An enclosure of Cerro for 2023, so that the enclosure sheet has something to list.
    EnParcelas({QStringLiteral("INSERT INTO zRELPARCELAS_SIG3 (CODIGOPT, AÑOC, CODPROVINCIA, CODTERMINO, POLIGONO, "
                               "PARCELA, RECINTO, SUBRECINTO, SUPERFTotal, SUPERFPI, USO) VALUES ('%1', 2023, '23', "
                               "'050', '7', '12', '1', '0', 2, 1.5, 'OV')")
                    .arg(kCerro)});
    // The crop is a global shared with the other tests, so its value is kept and put back at the
    // end.
    const QString cultivo = CultivoBD;
    CultivoBD = QStringLiteral("Arroz");
    struct Salida {
        // What has to outlive the canvas: the texts drawn, and its height in millimetres to
        // measure from the foot of the page.
        QList<TextoMm> textos;
        double alto = 0;
    };
    const auto dibuja = [&](const char *modo, const QString &ficha) {
        Salida s;
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("c.pdf")));
        PaginaApaisada(pdf);
        QImage i = Pagina();
        const bool imp = QLatin1String(modo) == QLatin1String("Imp");
        // Only "Imp" draws on the PDF; "Doc" and "Prev" draw on the image. The cast gives both
        // branches of the conditional one type, as pointers to QPdfWriter and QImage do not
        // convert to each other.
        Lienzo l(imp ? static_cast<QPaintDevice *>(&pdf) : &i, Lienzo::Milimetros);
        l.GrabaTrazos(true);
        op.Modo = QString::fromLatin1(modo);
        op.Fichas = {ficha};
        ImpresionFichasCE impresion(bd, l, op);
        impresion.ImprimeFichasCE();
        s.textos = TextosMm(l);
        // The height is asked for while the document is still open.
        s.alto = l.ScaleHeight();
        l.FinDocumento();
        return s;
    };
    for (const char *modo : {"Imp", "Doc", "Prev"}) {
        SCOPED_TRACE(modo);
        const bool prev = QLatin1String(modo) == QLatin1String("Prev");
        const Salida r = dibuja(modo, QStringLiteral("RELRECINT"));
        const TextoMm *nota = Busca(r.textos, recintos);
        if (prev) {
            EXPECT_FALSE(nota);
        } else {
            ASSERT_TRUE(nota);
            if (QLatin1String(modo) == QLatin1String("Doc")) {
                // In the document the note starts at the page's left edge, 10 mm above its foot.
                EXPECT_NEAR(nota->x, 0, 0.1);
                EXPECT_NEAR(nota->y, r.alto - 10, 0.1);
            }
        }
    }
    // The rice note: the document draws it as the printer does, a footer
    // line at the left margin; the preview 3 mm further in, as its own text.
    const Salida imp = dibuja("Imp", QStringLiteral("TRATAM"));
    const Salida doc = dibuja("Doc", QStringLiteral("TRATAM"));
    const Salida prev = dibuja("Prev", QStringLiteral("TRATAM"));
    // Each output is searched for the same text, and all three must have it before the positions
    // are compared.
    const TextoMm *ni = Busca(imp.textos, ae), *nd = Busca(doc.textos, ae), *np = Busca(prev.textos, ae);
    ASSERT_TRUE(ni);
    ASSERT_TRUE(nd);
    ASSERT_TRUE(np);
    EXPECT_NEAR(ni->x, 10, 0.1);
    EXPECT_NEAR(np->x - nd->x, 3, 0.1);
    CultivoBD = cultivo;
}
