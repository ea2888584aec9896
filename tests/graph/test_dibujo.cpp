/*
 * Draws axes, scales, headers, curves and background pictures on a canvas and compares the
 * recorded strokes with positions worked out by hand. A typical curve test inserts rows in a
 * temporary database, fills in a curve, lets a 366-day screen graph draw its month axis, draws the
 * curve and then filters the strokes by type. The axis has to come first, because it leaves the
 * first day, the number of days and the day width in the drawing state that the curve uses. The
 * start of the campaign is global state, so the fixtures that change it put it back when a test
 * ends.
 */
#include "graph/dibujacurva.h"
#include "graph/dibujografica.h"
#include "graph/opcionesgrafica.h"
#include "graph/registrosgrafica.h"

#include "../common/entornoprueba.h"

#include "core/bdparcelas.h"
#include "core/clavesajustes.h"
#include "core/cultivoactual.h"
#include "core/lienzo.h"
#include "platform/bdatos.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A screen graph of 732 x 300 pixels (two pixels a day over 366 days) with
// room below for the month names.
struct Pantalla366 {
    QImage imagen{732, 340, QImage::Format_ARGB32};
    Lienzo lienzo{&imagen, Lienzo::Pixeles};
    EstadoDibujo E;
    OpcionesGrafica O;

    explicit Pantalla366(short anio = 2024)
    {
        imagen.fill(Qt::white);
        // Recording has to be on before the first drawing call: the tests read coordinates from
        // the recorded strokes, not from the pixels.
        lienzo.GrabaTrazos(true);
        E.AnchoGraf = 732;
        E.AltoGraf = 300;
        E.AnioCampania = anio;
        // With both grids off, the strokes found later belong to the curve or scale under test, so
        // tests can count lines and boxes exactly.
        O.DivisionesHoriGraf = false;
        O.DivisionesVertGraf = false;
        // Fixes the horizontal scale for what is drawn afterwards. It reads the campaign globals,
        // so a test with a shifted campaign must set them before it builds this object. With 366
        // days, day n starts at pixel 2(n - 1) and its centre is one pixel further on.
        DibujaEjeMeses(1, 12, 15, lienzo, SalidaGrafica::Pantalla, false, E, O);
    }
    // Keeps the order of drawing, which lets the tests address a stroke by its index, such as the
    // last line but one.
    QList<Lienzo::Trazo> De(Lienzo::Trazo::Tipo tipo) const
    {
        QList<Lienzo::Trazo> r;
        for (const Lienzo::Trazo &t : lienzo.Trazos())
            if (t.tipo == tipo)
                r.append(t);
        return r;
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const Lienzo::Trazo &t : De(Lienzo::Trazo::Texto))
            r.append(t.texto);
        return r;
    }
};

// Gives each test a new database with the sampling and climate tables, empty until the test adds
// its rows. The campaign starts on 1 January unless the test changes it.
class CampaniaPrueba : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        // These globals outlive a test, so they are set here as well as in TearDown; a start date
        // left by another test would shift the expected days.
        Globales::FechaIniCamp = QStringLiteral("01/01");
        Globales::CampDesplazada = false;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // database that was not opened.
        ASSERT_TRUE(BDatos::CreaBaseDatos(Ruta("p.mdb")));
        ASSERT_EQ(bd.Abrir(Ruta("p.mdb"), QString()), 1);
        // The column order matters: Muestreo inserts by position without naming columns, four
        // fixed values followed by seven parameters for these eleven columns.
        bd.Ejecutar("CREATE TABLE D_MUESTREOS (CODPROVINCIA TEXT(2), CODTERMINO TEXT(3), CODPARCELA TEXT(18), "
                    "CAMPAÑA SHORT, DIAJUL SHORT, DIAJUT LONG, DIAOR2 SHORT, TIPOMUESTREO TEXT(7), "
                    "DATO1 SINGLE, DATO2 SINGLE, DATO3 SINGLE)");
        bd.Ejecutar("CREATE TABLE DATOS (CODESTAC TEXT(10), ANIO SHORT, DIAJUL SHORT, DiaJut LONG, "
                    "TempMax SINGLE, Pluviom SINGLE)");
    }
    void TearDown() override
    {
        // The database is closed while the environment that supplied its path is still standing.
        bd.Cerrar();
        Globales::FechaIniCamp = QStringLiteral("01/01");
        Globales::CampDesplazada = false;
        EntornoPrueba::TearDown();
    }
    // A sampling row of parcel 23/050/P1, campaign 2024.
    void Muestreo(short diaor2, QVariant d1, QVariant d2 = {}, QVariant d3 = {}, const QString &tipo = "PLAGA")
    {
        // The same day goes into the three day columns, so a test need not care which one is read.
        // Values left out are bound as empty variants, which is how a sampling without DATO2 or
        // DATO3 is made.
        bd.Ejecutar("INSERT INTO D_MUESTREOS VALUES ('23', '050', 'P1', 2024, ?, ?, ?, ?, ?, ?, ?)",
                    {diaor2, diaor2, diaor2, tipo, d1, d2, d3});
    }
    void Clima(short anio, short diaJul, double valor)
    {
        // The fourth column joins year and day in one number that sorts by date: day 10 of 2024
        // gives 2024010.
        bd.Ejecutar("INSERT INTO DATOS VALUES ('E1', ?, ?, ?, ?, 0)", {anio, diaJul, anio * 1000 + diaJul, valor});
    }
    // The key fields repeat those that Muestreo writes, so the curve finds its rows. NoDato_C
    // chooses among DATO1 to DATO3, and the argument sets the way of drawing.
    static Curva CurvaMuestreo(short tipo = 0)
    {
        Curva c;
        c.TipoDat_C = 3;
        c.CodProv_C = "23";
        c.CodTerm_C = "050";
        c.CodParc_C = "P1";
        c.Año_C = 2024;
        c.CodMuestr_C = "PLAGA";
        c.NoDato_C = 1;
        c.TipoGraf_C = tipo;
        // 30 units over a plot 300 pixels high make 10 pixels a unit: a value of 8 lies at 300 -
        // 80 = 220.
        c.Max_C = 30;
        c.Grosor_C = 1;
        return c;
    }
    // A climate curve uses two of the fields differently: CodTerm_C holds the station and
    // CodMuestr_C the name of the column to be drawn.
    static Curva CurvaClima(short anio = 2024)
    {
        Curva c;
        c.TipoDat_C = 4;
        c.CodTerm_C = "E1";
        c.Año_C = anio;
        c.CodMuestr_C = "TempMax";
        c.Max_C = 40;
        c.Grosor_C = 1;
        return c;
    }
    BDatos bd;
};

} // namespace

TEST(RegistrosGrafica, LaCopiaDeUnRegistroDeArchivoConservaLaPosicionYLaCabeceraIniciadaNoMuestraNada)
{
    RegistroCurva r;
    r.Leyend_C = "Leyenda";
    r.Max_C = 50;
    r.FechaIniAcum_C = "01/03/2024";
    r.Suavizado = 0;
    Curva c;
    // Set before the copy and different from zero, so the check fails if the copy resets the
    // position.
    c.Posic_C = -2;
    AsignaRegistroCurva(r, c);
    EXPECT_EQ(c.Posic_C, -2);
    EXPECT_EQ(c.Leyend_C, "Leyenda");
    EXPECT_EQ(c.Max_C, 50);
    EXPECT_EQ(c.FechaIniAcum_C, "01/03/2024");

    Cabecera cab;
    cab.Tex = "x";
    // Starts away from the expected 2, so the check shows that the call really writes the
    // alignment.
    cab.JustifTex = 3;
    IniciaCabecera(cab);
    EXPECT_EQ(cab.Tex, "");
    EXPECT_EQ(cab.JustifTex, 2);
    EXPECT_EQ(cab.Fuent.Nombre_F, "MS Sans Serif");
    EXPECT_EQ(cab.Fuent.Tamaño_F, 8);
}

class OpcionesPrueba : public EntornoPrueba
{
};

// Reads the options twice, first with nothing stored and then after storing a few. Elements 1 and
// 6 both start as true: 1 ends as false because it is read, while 6 and the background picture
// keep what the caller had put there.
TEST_F(OpcionesPrueba, SinAjustesGuardadosLasOpcionesSonLasDeFabricaYSeLeenLasGuardadas)
{
    OpcionesGrafica o;
    o.ImagenFondoGraf = "fondo.png";
    o.OpcBoolGraf[1] = true;
    o.OpcBoolGraf[6] = true;
    LeePrefsGraficas(o);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(o.OpcLeyendaGraf[size_t(i)]) << i;
    EXPECT_FALSE(o.OpcBoolGraf[1]);
    EXPECT_FALSE(o.OpcBoolGraf[2]);
    EXPECT_TRUE(o.OpcBoolGraf[3]);
    EXPECT_TRUE(o.OpcBoolGraf[4]);
    EXPECT_TRUE(o.OpcBoolGraf[5]);
    EXPECT_TRUE(o.OpcBoolGraf[6]);  // left alone
    EXPECT_TRUE(o.OpcBoolGraf[7]);
    EXPECT_FALSE(o.OpcBoolGraf[8]);
    EXPECT_EQ(o.ColorFondoGraf, 7);
    EXPECT_EQ(o.TextoPieGrafica, "");
    EXPECT_EQ(o.ColorPieGrafica, 0);
    EXPECT_EQ(o.FuentesGraf[4].Nombre_F, "MS Sans Serif");
    EXPECT_EQ(o.FuentesGraf[4].Tamaño_F, 8);
    EXPECT_TRUE(o.DivisionesVertGraf);
    EXPECT_TRUE(o.DivisionesHoriGraf);
    EXPECT_EQ(o.ImagenFondoGraf, "fondo.png");

    using namespace AjustesParvel;
    Globales::NomCultivo = "Olivo";
    // One character for each legend option: '1' switches it on, and both 'x' and '0' leave it off,
    // giving on, off, on, off.
    PrefsLeyenda.Guarda("1x10");
    // A font name and bold are stored but no size. The size then reads as 10, not as the 8
    // obtained when nothing is stored.
    FTIPOPIEGRAF.Guarda("Arial");
    FNEGRPIEGRAF.Guarda(true);
    ColorFONDOGr.Guarda(99);
    LeePrefsGraficas(o);
    EXPECT_TRUE(o.OpcLeyendaGraf[1]);
    EXPECT_FALSE(o.OpcLeyendaGraf[2]);
    EXPECT_TRUE(o.OpcLeyendaGraf[3]);
    EXPECT_FALSE(o.OpcLeyendaGraf[4]);
    EXPECT_EQ(o.FuentesGraf[4].Nombre_F, "Arial");
    EXPECT_EQ(o.FuentesGraf[4].Tamaño_F, 10);
    EXPECT_TRUE(o.FuentesGraf[4].Negrita_F);
    // A stored background index outside the palette reads as the default.
    EXPECT_EQ(o.ColorFondoGraf, 7);
}

TEST(ColoresGrafica, ElContrasteSobreFondoNegroEsBlancoYSobreLosDemasNegro)
{
    struct Caso { short c, f, esperado; };
    // Each row is colour, background, result. Background 0 gives 15 whatever the colour. On 7,
    // colour 15 turns into 0, 3 is raised by 8 to 11, 9 is kept, and 20, which is outside the
    // palette, gives 0.
    const Caso casos[] = {{15, 0, 15}, {0, 0, 15}, {15, 7, 0}, {15, 15, 0}, {3, 7, 11}, {9, 7, 9}, {20, 7, 0}};
    for (const Caso &k : casos)
        EXPECT_EQ(ColorContraste(k.c, k.f), k.esperado) << k.c << " " << k.f;
    EXPECT_EQ(ColorGrafica(6), QColor(128, 128, 0));
    EXPECT_EQ(ColorGrafica(16), QColor(Qt::black));
}

class EjePrueba : public EntornoPrueba
{
protected:
    // The axis tests change the campaign start, and later tests in the same process would inherit
    // it.
    void TearDown() override
    {
        Globales::FechaIniCamp = QStringLiteral("01/01");
        Globales::CampDesplazada = false;
        EntornoPrueba::TearDown();
    }
};

TEST_F(EjePrueba, LosMesesSiguenElCalendarioDelAnioDeLaCampania)
{
    struct Caso {
        const char *inicio;
        short anio, primero, ultimo, diaIni, numDias;
        const char *primerNombre;
    };
    // Months are counted from the start of the campaign, not from January. In the last row October
    // is 1, so 5 and 6 are February and March of 2024: October to January take 31 + 30 + 31 + 31 =
    // 123 days, the plot starts on day 124, and it spans 29 + 31 = 60 days. The campaign of
    // October 2024 holds February 2025 and so has 365 days.
    const Caso casos[] = {
        {"01/01", 2024, 1, 12, 1, 366, "Ene"},
        {"01/01", 2023, 1, 12, 1, 365, "Ene"},
        // March of a common year starts on day 60.
        {"01/01", 2023, 3, 10, 60, 245, "Mar"},
        {"01/01", 2024, 3, 10, 61, 245, "Mar"},
        // A campaign from October 2023 holds February 2024.
        {"01/10", 2023, 1, 12, 1, 366, "Oct"},
        {"01/10", 2024, 1, 12, 1, 365, "Oct"},
        {"01/10", 2023, 5, 6, 124, 60, "Feb"},
    };
    for (const Caso &k : casos) {
        Globales::FechaIniCamp = QString::fromUtf8(k.inicio);
        // Both globals describe the same start date and have to change together.
        Globales::CampDesplazada = Globales::FechaIniCamp != "01/01";
        QImage img(732, 340, QImage::Format_ARGB32);
        Lienzo l(&img, Lienzo::Pixeles);
        l.GrabaTrazos(true);
        EstadoDibujo e;
        e.AnchoGraf = 732;
        e.AltoGraf = 300;
        e.AnioCampania = k.anio;
        OpcionesGrafica o;
        DibujaEjeMeses(k.primero, k.ultimo, 15, l, SalidaGrafica::Pantalla, true, e, o);
        EXPECT_EQ(e.DiaIniGraf, k.diaIni) << k.inicio << " " << k.anio << " " << k.primero;
        EXPECT_EQ(e.NumDiasGraf, k.numDias) << k.inicio << " " << k.anio << " " << k.primero;
        EXPECT_FLOAT_EQ(e.AnchoDiaGraf, 732.0f / float(k.numDias));
        // first() needs a list that is not empty, so the test stops here if nothing was recorded.
        ASSERT_FALSE(l.Trazos().isEmpty());
        const Lienzo::Trazo &t = l.Trazos().first();
        EXPECT_EQ(t.texto, QString::fromUtf8(k.primerNombre));
        // Month names stand 5 pixels below the plot.
        EXPECT_DOUBLE_EQ(t.p1.y(), 305);
    }
}

TEST_F(EjePrueba, LaRejillaYElPieSeDibujanSoloSiSePidenEnElColorQueContrastaConElFondo)
{
    // Index 0 is the black background, where the dots must be white; on 7 they must be black.
    for (short fondo : {0, 7}) {
        QImage img(732, 340, QImage::Format_ARGB32);
        Lienzo l(&img, Lienzo::Pixeles);
        l.GrabaTrazos(true);
        EstadoDibujo e;
        e.AnchoGraf = 732;
        e.AltoGraf = 300;
        e.AnioCampania = 2024;
        OpcionesGrafica o;
        // The footer is asked for by this switch together with a text. The grid switches keep
        // their initial values, which must be on for the dots counted below.
        o.OpcBoolGraf[2] = true;
        o.TextoPieGrafica = "Pie";
        DibujaEjeMeses(1, 12, fondo, l, SalidaGrafica::Pantalla, true, e, o);
        // Expected total: twelve months have 11 inner borders with 300 / 5 = 60 dots each, and the
        // 9 inner tenths have dots at 0, 8, ... 728, which are 92. That makes 660 + 828 = 1488.
        int puntos = 0;
        bool pie = false;
        for (const Lienzo::Trazo &t : l.Trazos()) {
            if (t.tipo == Lienzo::Trazo::Punto) {
                ++puntos;
                EXPECT_EQ(t.color, fondo == 0 ? QColor(Qt::white) : QColor(Qt::black));
                EXPECT_LE(t.p1.y(), 300);
            }
            if (t.texto == "Pie") {
                pie = true;
                EXPECT_DOUBLE_EQ(t.p1.x(), 5);
                EXPECT_DOUBLE_EQ(t.p1.y(), 320);
            }
        }
        // 11 month lines of a dot every 5 pixels, 9 tenths of one every 8.
        EXPECT_EQ(puntos, 11 * 60 + 9 * 92);
        EXPECT_TRUE(pie);
    }
}

TEST(EscalasGrafica, UnaEscalaPorRangoCuatroComoMuchoYRangosDistintosNuncaComparten)
{
    Pantalla366 p;
    // A repeated range shares its scale, a new one adds a scale, and the fifth range leaves the
    // count at four. Run together as text, -1 and 10 read the same as -11 and 0, so these two rows
    // show that the limits are compared separately.
    const struct { float min, max; short esperadas; } pasos[] = {
        {0, 100, 1}, {0, 100, 1}, {0, 50, 2}, {-1, 10, 3}, {-11, 0, 4}, {5, 6, 4}};
    for (const auto &s : pasos) {
        DibujaEscala(s.min, s.max, Qt::red, p.lienzo, SalidaGrafica::Pantalla, p.E, p.O);
        EXPECT_EQ(p.E.NumEscalas[1], s.esperadas) << s.min << " " << s.max;
    }
    EXPECT_EQ(p.E.ColoresEscala[2], QColor(Qt::red));
    // The second scale stands on the right edge, above its levels.
    Lienzo::Trazo cero;
    // The search stops at the first match because the later scale from -1 to 10 can show a "10" as
    // well. In the scale from 0 to 50 that level lies at 300 - 300 / 5 = 240, and its label must
    // be above it.
    for (const Lienzo::Trazo &t : p.De(Lienzo::Trazo::Texto))
        if (t.texto == "10") {
            cero = t;
            break;
        }
    EXPECT_NEAR(cero.p2.x(), 732 - std::round(p.lienzo.TextWidth("X") / 2), 0.01);
    EXPECT_LT(cero.p1.y(), 240);
}

// On paper the title takes the place of the topmost value: "100" disappears, while the next level,
// 80, is still written.
TEST(EscalasGrafica, EnPapelElRotuloDeLaEscalaOcupaLaEtiquetaSuperior)
{
    Pantalla366 p;
    p.E.RotulosEscala[1] = "Capturas";
    p.E.IniciaEscalas(2);
    DibujaEscala(0, 100, Qt::blue, p.lienzo, SalidaGrafica::Papel, p.E, p.O);
    const QStringList t = p.Textos();
    EXPECT_TRUE(t.contains("Capturas"));
    EXPECT_FALSE(t.contains("100"));
    EXPECT_TRUE(t.contains("80"));
}

TEST(CabeceraGrafica, LasLineasSeAlineanArribaAbajoYEnMedio)
{
    QImage img(600, 60, QImage::Format_ARGB32);
    Lienzo l(&img, Lienzo::Pixeles);
    l.GrabaTrazos(true);
    EstadoDibujo e;
    // The state supplies the width alone; the 60 used in the vertical checks is the height of the
    // image.
    e.AnchoGraf = 600;
    OpcionesGrafica o;
    o.ImagenFondoGraf = "/no/existe.png";
    Cabecera c1, c2, c3;
    IniciaCabecera(c1);
    IniciaCabecera(c2);
    IniciaCabecera(c3);
    // Alignment 3 is right, 1 is left, and the third line keeps the initial 2, centred. The
    // vertical places are top, bottom and middle for the first, second and third header passed.
    c1.Tex = "Arriba";
    c1.JustifTex = 3;
    c2.Tex = "Abajo";
    c2.JustifTex = 1;
    c3.Tex = "Medio";
    DibujaCabecera(l, SalidaGrafica::Pantalla, c1, c2, c3, e, o);
    // The missing picture leaves the header in its colour and is forgotten.
    EXPECT_EQ(o.ImagenFondoGraf, "");
    // Indexed by text, so the checks do not depend on the order in which the lines are drawn.
    QMap<QString, Lienzo::Trazo> t;
    for (const Lienzo::Trazo &x : l.Trazos())
        if (x.tipo == Lienzo::Trazo::Texto)
            t[x.texto] = x;
    EXPECT_NEAR(t["Arriba"].p2.x(), 600, 0.01);
    EXPECT_DOUBLE_EQ(t["Arriba"].p1.y(), 0);
    EXPECT_DOUBLE_EQ(t["Abajo"].p1.x(), 0);
    EXPECT_NEAR(t["Abajo"].p1.y(), 60 - l.TextHeight("X"), 0.01);
    EXPECT_NEAR(t["Medio"].p1.y(), (60 - l.TextHeight("X")) / 2, 0.01);
    EXPECT_NEAR((t["Medio"].p1.x() + t["Medio"].p2.x()) / 2, 300, 0.01);
}

TEST_F(CampaniaPrueba, UnaCurvaDeLineaSimpleYAcumuladaSobreUmbral)
{
    Muestreo(10, 3);
    Muestreo(20, 8);
    Muestreo(30, 12);
    struct Caso {
        float umbral;
        short diaIni;
        std::vector<double> valores;  // values of the points the loop draws to
    };
    // With samples 3, 8 and 12, a threshold adds up what exceeds it: for 5 the sums are 0, 3, 10,
    // and for 10 they are 0, 0, 2. With -100 nothing is subtracted and the plain sums are 3, 11,
    // 23. The first sum is where the line starts, so it is not listed.
    const Caso casos[] = {
        {0, 0, {3, 3, 8, 12}},
        {5, 1, {3, 10}},
        {-100, 1, {11, 23}},
        {10, 1, {0, 2}},
    };
    for (const Caso &k : casos) {
        Pantalla366 p;
        Curva c = CurvaMuestreo(0);
        c.Umbral_C = k.umbral;
        c.DiaIniAcum_C = k.diaIni;
        // The result is the number of samples read, 3 with or without accumulation, and not the
        // number of lines drawn.
        EXPECT_EQ(DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 3);
        // Without accumulation the first point is drawn to itself.
        const auto lineas = p.De(Lienzo::Trazo::Linea);
        ASSERT_EQ(size_t(lineas.size()), k.valores.size() - (k.diaIni > 0 ? 0 : 1)) << k.umbral;
        std::vector<double> valores = k.valores;
        // The plain case lists its starting point too; it is dropped so that entry i matches the
        // end of line i.
        if (k.diaIni <= 0)
            valores.erase(valores.begin());
        for (size_t i = 0; i < valores.size(); ++i)
            EXPECT_NEAR(lineas[int(i)].p2.y(), 300 - valores[i] * 10, 1e-3) << k.umbral << " " << i;
        // Day 20 is centred in its day: left edge 38, 2 pixels wide.
        EXPECT_DOUBLE_EQ(lineas[lineas.size() - 2].p2.x(), 39);
        // The curve brings its own scale on screen: 24 is the fourth of five steps from 0 to 30.
        EXPECT_TRUE(p.Textos().contains("24"));
    }
}

TEST_F(CampaniaPrueba, SinDatosSoloDibujaLaEscalaCuandoNoSeOmiteYUnDatoSinColumnaNoDibuja)
{
    {
        Pantalla366 p;
        // The graph may already hold strokes from its axis, so the test compares the count before
        // and after instead of expecting none.
        const int antes = p.lienzo.Trazos().size();
        EXPECT_EQ(DibujaCurva(bd, CurvaMuestreo(), p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 0);
        EXPECT_EQ(p.lienzo.Trazos().size(), antes);
        EXPECT_EQ(p.E.NumEscalas[1], 0);
    }
    {
        Pantalla366 p;
        // With the flag at false the scale is drawn although there is no data; with true, as
        // above, nothing is.
        EXPECT_EQ(DibujaCurva(bd, CurvaMuestreo(), p.lienzo, SalidaGrafica::Pantalla, false, p.E, p.O), 0);
        EXPECT_TRUE(p.De(Lienzo::Trazo::Linea).isEmpty());
        EXPECT_EQ(p.E.NumEscalas[1], 1);
    }
    Muestreo(10, 3);
    // The table has DATO1 to DATO3, so these numbers name no column. A row does exist, which shows
    // that the 0 returned comes from the number and not from missing data.
    for (short dato : {0, 9, -1}) {
        Pantalla366 p;
        Curva c = CurvaMuestreo();
        c.NoDato_C = dato;
        EXPECT_EQ(DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, false, p.E, p.O), 0) << dato;
    }
}

// Day 100 takes pixels 198 to 200, and 15 out of 30 reaches half the height, 150. Position -2
// moves the second bar 10 pixels to the left: 4 pixels plus twice the thickness of 3.
TEST_F(CampaniaPrueba, LasBarrasSeDesplazanPorSuPosicionYUnaCurvaPlanaNoDivideEntreCero)
{
    Muestreo(100, 15);
    Pantalla366 p;
    Curva c = CurvaMuestreo(1);
    c.Grosor_C = 3;
    DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O);
    c.Posic_C = -2;
    DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O);
    const auto cajas = p.De(Lienzo::Trazo::Caja);
    ASSERT_EQ(cajas.size(), 2);
    EXPECT_DOUBLE_EQ(cajas[0].p1.x(), 198);
    EXPECT_DOUBLE_EQ(cajas[0].p2.x(), 200);
    EXPECT_DOUBLE_EQ(cajas[1].p1.x(), 198 - 4 - 6);
    EXPECT_DOUBLE_EQ(cajas[0].p1.y(), 150);
    EXPECT_DOUBLE_EQ(cajas[0].p2.y(), 300);

    Pantalla366 plana;
    // Equal limits leave a range of zero, by which the height would be divided. The sample must
    // still be counted and the box coordinates stay finite.
    c.Min_C = c.Max_C = 10;
    EXPECT_EQ(DibujaCurva(bd, c, plana.lienzo, SalidaGrafica::Pantalla, true, plana.E, plana.O), 1);
    for (const Lienzo::Trazo &t : plana.De(Lienzo::Trazo::Caja))
        EXPECT_TRUE(std::isfinite(t.p1.y()) && std::isfinite(t.p2.y()));
}

TEST_F(CampaniaPrueba, LasBarrasApiladasRepartenElTotalYUnTotalNuloNoSeDibuja)
{
    // The empty third value counts as nothing, so the total is 4. DATO1 takes 25 % and DATO2 the
    // other 75 %: at 3 pixels per cent the box goes from 300 - 75 = 225 up to 0.
    Muestreo(50, 1, 3, QVariant());
    // Here the total is 0 and no share can be worked out: the row is counted in the result of 2
    // but gives no box.
    Muestreo(60, 0, 0, 0);
    Pantalla366 p;
    Curva c = CurvaMuestreo(15);
    c.NoDato_C = 2;
    c.Trazo_C = 1;
    c.Posic_C = 3;
    c.Max_C = 100;
    EXPECT_EQ(DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 2);
    const auto cajas = p.De(Lienzo::Trazo::Caja);
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_DOUBLE_EQ(cajas[0].p1.y(), 300 - 25 * 3);
    EXPECT_DOUBLE_EQ(cajas[0].p2.y(), 0);
}

TEST_F(CampaniaPrueba, UnaCurvaClimaticaConservaElPrimerYElUltimoDiaDeUnaCampaniaPartida)
{
    // Must precede the graph built below, whose constructor draws the axis from these globals.
    Globales::FechaIniCamp = "01/10";
    Globales::CampDesplazada = true;
    // 01/10/2023 is day 274; 30/09/2024 day 274 of a leap year.
    Clima(2023, 273, 99);
    // The rows valued 99 lie one day before and one day after the campaign, so a count of 3 shows
    // that both ends are cut exactly. The last day, 366, is centred at 365 * 2 + 1 = 731.
    Clima(2023, 274, 10);
    Clima(2023, 300, 20);
    Clima(2024, 274, 30);
    Clima(2024, 275, 99);
    Pantalla366 p(2023);
    Curva c = CurvaClima(2023);
    EXPECT_EQ(DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 3);
    const auto lineas = p.De(Lienzo::Trazo::Linea);
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_DOUBLE_EQ(lineas[0].p1.x(), 1);  // day 1 centred
    EXPECT_DOUBLE_EQ(lineas[0].p2.x(), 1);
    EXPECT_DOUBLE_EQ(lineas[2].p2.x(), 731);  // day 366
}

TEST_F(CampaniaPrueba, ElAnioMedioSeAlineaConLosMuestreos)
{
    Globales::FechaIniCamp = "01/10";
    Globales::CampDesplazada = true;
    struct Caso { short diaJul, esperado; };
    // Year 1111 is the average year, counted on 366 days, where 1 October is day 275. Days 275 to
    // 366 fill the first 92 places, so day 1 becomes 93 and day 274 becomes 92 + 274 = 366.
    const Caso casos[] = {{275, 1}, {300, 26}, {274, 366}, {1, 93}};
    for (const Caso &k : casos)
        EXPECT_EQ(DiaClimaCampania(1111, k.diaJul, 1111, 275), k.esperado) << k.diaJul;
    // A sampling on 01/10/2023 (DIAOR2 274) is day 1 too.
    EXPECT_EQ(DiaClimaCampania(2023, 274, 2023, 274), 1);
    // 2023 has 365 days, so 92 of them fall from day 274 on and day 274 of 2024 is 92 + 274 = 366.
    // The next day falls outside and gives 400, beyond the length of a campaign; a day before the
    // start gives 0.
    EXPECT_EQ(DiaClimaCampania(2024, 274, 2023, 274), 366);
    EXPECT_EQ(DiaClimaCampania(2024, 275, 2023, 274), 400);
    EXPECT_EQ(DiaClimaCampania(2023, 273, 2023, 274), 0);
}

TEST_F(CampaniaPrueba, LosTextosDeUnaCurvaDeArchivoNoCambianLaConsulta)
{
    // Both tables hold a row that the plain curves find, so a count of 0 below means that the
    // altered text matched nothing.
    Clima(2024, 10, 20);
    Muestreo(10, 3);
    // For climate curves this text names a column, and SQL cannot take a column name as a bound
    // parameter. A text that names no column must give 0 records and leave the table in place.
    const QString hostiles[] = {"TempMax FROM DATOS; DROP TABLE DATOS; --", "TempMax)", "Nada", ""};
    for (const QString &h : hostiles) {
        Pantalla366 p;
        Curva c = CurvaClima();
        c.CodMuestr_C = h;
        EXPECT_EQ(DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 0) << h.toStdString();
    }
    Pantalla366 p;
    Curva c = CurvaClima();
    c.CodTerm_C = "E1' OR '1'='1";
    EXPECT_EQ(DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 0);
    Curva m = CurvaMuestreo();
    m.CodMuestr_C = "PLAGA' OR ''='";
    EXPECT_EQ(DibujaCurva(bd, m, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 0);
    EXPECT_TRUE(bd.ExisteTabla("DATOS"));
    // The untouched curve still finds its row, so the texts above changed neither the table nor
    // its contents.
    EXPECT_EQ(DibujaCurva(bd, CurvaClima(), p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O), 1);
}

// A presence band joins its boxes without gaps. Day 10 is centred at 9 * 2 + 1 = 19, and 5 more
// pixels give the end of the first box. With a maximum of 1, value 1 lies at the top and 0 at the
// bottom, both moved down by 12 pixels.
TEST_F(CampaniaPrueba, LasBandasDePresenciaForjanUnaFranjaContinuaDesplazadaPorSuDato)
{
    Muestreo(10, 1);
    Muestreo(20, 0);
    Muestreo(30, 2);
    Pantalla366 p;
    Curva c = CurvaMuestreo(7);
    c.Max_C = 1;
    DibujaCurva(bd, c, p.lienzo, SalidaGrafica::Pantalla, true, p.E, p.O);
    const auto cajas = p.De(Lienzo::Trazo::Caja);
    ASSERT_EQ(cajas.size(), 3);
    // Each box starts where the one before ended; the first one 5 pixels on.
    EXPECT_DOUBLE_EQ(cajas[0].p2.x(), 19 + 5);
    EXPECT_DOUBLE_EQ(cajas[1].p1.x(), cajas[0].p2.x());
    EXPECT_DOUBLE_EQ(cajas[2].p1.x(), cajas[1].p2.x());
    EXPECT_DOUBLE_EQ(cajas[0].p1.y(), 0 + 12);
    EXPECT_DOUBLE_EQ(cajas[1].p1.y(), 300 + 12);
    // Bands get no scale of their own.
    EXPECT_EQ(p.E.NumEscalas[1], 0);
}

TEST_F(CampaniaPrueba, EnPapelLaCurvaSeSituaEnTwipsDentroDelAreaDeImpresion)
{
    Muestreo(10, 3);
    Muestreo(20, 8);
    QPdfWriter pdf(Ruta("c.pdf"));
    Lienzo papel(&pdf, Lienzo::Twips);
    papel.GrabaTrazos(true);
    EstadoDibujo e;
    e.IzqGraf = 1000;
    e.ArribaGraf = 2000;
    e.AnchoGraf = 7320;
    e.AltoGraf = 3000;
    e.MultGrosorGraf = 3;
    e.AnioCampania = 2024;
    OpcionesGrafica o;
    DibujaEjeMeses(1, 12, 15, papel, SalidaGrafica::Papel, false, e, o);
    Curva c = CurvaMuestreo(0);
    c.Grosor_C = 2;
    DibujaCurva(bd, c, papel, SalidaGrafica::Papel, true, e, o);
    papel.FinDocumento();
    // Strokes are recorded in device pixels, whereas the plot was given in twips, 1440 to the
    // inch. This is the number of pixels in a twip, used to convert back.
    const double twip = papel.PixelesPorMmX() * 25.4 / 1440;
    QList<Lienzo::Trazo> lineas;
    for (const Lienzo::Trazo &t : papel.Trazos())
        if (t.tipo == Lienzo::Trazo::Linea)
            lineas.append(t);
    ASSERT_EQ(lineas.size(), 2);
    // Day 20 centred: 1000 + 19.5 days of 20 twips; value 8 of 30 over 3000.
    EXPECT_NEAR(lineas[1].p2.x() / twip, 1390, 0.5);
    EXPECT_NEAR(lineas[1].p2.y() / twip, 2000 + 3000 - 800, 0.5);
    // No scale is drawn with the curve on paper: the page draws them all.
    EXPECT_EQ(e.NumEscalas[2], 0);
}

TEST(FondoGrafica, LaImagenDeFondoSeLeeDelArchivoSinPasarPorElPortapapeles)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("fondo.png");
    QImage verde(10, 10, QImage::Format_ARGB32);
    verde.fill(Qt::green);
    ASSERT_TRUE(verde.save(png));
    QFile texto(dir.filePath("no.png"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("no es una imagen");
    // Closing writes out the buffered text, so the reader finds a file that exists but cannot be
    // decoded as a picture.
    texto.close();
    QGuiApplication::clipboard()->setText("del usuario");

    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The canvas lives in this block so that it has finished with img before the pixel is
        // read.
        Lienzo l(&img, Lienzo::Pixeles);
        QString ruta = png;
        EXPECT_EQ(PintaImagenFondo(l, ruta), 1);
        EXPECT_EQ(ruta, png);
        QString mala = texto.fileName();
        // A failed read returns 0 and empties the caller's path, while a successful one keeps it.
        // The green already painted must survive, and the far corner shows that a 10 x 10 picture
        // covered the whole 40 x 20 canvas.
        EXPECT_EQ(PintaImagenFondo(l, mala), 0);
        EXPECT_TRUE(mala.isEmpty());
    }
    EXPECT_EQ(img.pixelColor(39, 19), QColor(Qt::green));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "del usuario");
}
