/*
 * Tests how sampling data become charts, from the database rows to the drawn Qt series. Samplings
 * are inserted, opened as a recordset and turned into a SerieSemanal of weekly rows or a
 * TartaPatata of named values, and those plain structures are checked without drawing. The view
 * tests then fill the same structures by hand, pass them to frmGraficoMuestreo and inspect the
 * QChart it holds. Row numbers count from 1 in FilaSemana and MuestreoDeFila, while the filas
 * array counts from 0.
 */
#include "test_muestreos_entorno.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "sheets/frmgraficomuestreo.h"
#include "sheets/graficosmuestreo.h"
#include "sheets/muestreos.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>

#include <functional>

namespace {

using Prueba = PruebaOlivo;

TEST(GraficoMuestreo, FilaDeSemanaDeUnDiaDeCampania)
{
    // Row 1 takes only days 1 to 3 and the next rows seven days each, which fits (day + 3) / 7 + 1
    // in whole numbers: 10 gives 2, 11 gives 3 and 366 gives 53. The days outside 1 to 366 give 0,
    // meaning no row.
    const std::pair<int, short> casos[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {10, 2}, {11, 3},
                                           {364, 53}, {366, 53}, {367, 0}, {-5, 0}};
    for (const auto &[dia, fila] : casos)
        EXPECT_EQ(FilaSemana(dia), fila) << dia;
}

// The labels and values of the rows that show something, as "row:label=value".
QStringList Puntos(const SerieSemanal &s)
{
    QStringList r;
    // valor is tested for presence, not for being nonzero, so a row holding 0 is still listed.
    for (int i = 0; i < FilasSemana; ++i)
        if (s.filas[size_t(i)].valor)
            r << QString("%1:%2=%3").arg(i + 1).arg(s.filas[size_t(i)].etiqueta).arg(*s.filas[size_t(i)].valor);
    return r;
}

TEST_F(Prueba, SerieSemanalDeUnaCampaniaNatural)
{
    // The labels number the samplings by date, uncharted ones included, so day 366 is labelled 8
    // although only three rows hold a value.
    AltaMuestreo(2024, 3, "P", "DATO7=10");
    AltaMuestreo(2024, 4, "P", "DATO7=20");
    AltaMuestreo(2024, 10, "P", "DATO7=25");     // same week as day 4: replaces it
    AltaMuestreo(2024, 30, "P", "DATO7=0");      // counted, not charted
    AltaMuestreo(2024, 60, "P", "DATO7=Null");
    AltaMuestreo(2024, 90, "P", "DATO7='x'");
    AltaMuestreo(2024, 366, "P", "DATO7=7.5");
    AltaMuestreo(2024, 200, "P", "DATO7=9");
    EnParcelas({"UPDATE D_MUESTREOS SET DIAORD = 400 WHERE DIAJUL = 200"});  // outside the campaign's days
    Recordset rs = AbreMuestreos(bd, "41", "087", 2024, "P1", "P", true);
    // Moves off the first record so that the position check below can tell whether SerieDato,
    // which reads the same recordset, leaves it where it was.
    rs.SetAbsolutePosition(4);
    const DisenoMuestreo d = LeeDisenoMuestreo(Globales::BDAux, "P", 2, QString());
    const SerieSemanal s = SerieDato(rs, 7, d.ValorMax(7), d.Dato(7)->titulo);
    EXPECT_TRUE(s.dibujada);
    EXPECT_EQ(s.titulo, QString(" Mosca: capturas en 50 mosqueros"));
    EXPECT_DOUBLE_EQ(s.maximo, 5000.0);
    EXPECT_EQ(Puntos(s), (QStringList{"1:1=10", "2:3=25", "53:8=7.5"}));
    EXPECT_EQ(MuestreoDeFila(s, 2), 3);
    EXPECT_EQ(MuestreoDeFila(s, 3), 0);  // a week without sampling opens none
    EXPECT_EQ(rs.AbsolutePosition(), 4);  // the open sampling stays current

    // A datum without VALORMAX: the cleared chart without title.
    EnAuxiliar({"UPDATE X_ELABORADOS SET VALORMAX = Null WHERE CODDATO = 'P07'"});
    const SerieSemanal vacia =
        SerieDato(rs, 7, LeeDisenoMuestreo(Globales::BDAux, "P", 2, QString()).ValorMax(7), "x");
    EXPECT_FALSE(vacia.dibujada);
    EXPECT_TRUE(vacia.titulo.isEmpty());
    // The cleared chart keeps a 0 without label in row 1, which prints as "1:=0".
    EXPECT_EQ(Puntos(vacia), QStringList{"1:=0"});
}

TEST_F(Prueba, SerieSemanalDeUnaCampaniaPartida)
{
    // With the campaign starting on 1 October, weeks count from that day and not from January:
    // 01/02/2024 is 31 + 30 + 31 + 31 + 1 = 124, which falls in row 19. The leap day makes
    // 30/09/2024 day 366.
    Globales::FechaIniCamp = "01/10";
    Globales::CampDesplazada = true;
    AltaMuestreo(2023, 276, "P", "DATO1=4", 2023);   // 03/10/2023, day 3 of the campaign
    AltaMuestreo(2023, 280, "P", "DATO1=6", 2023);   // 07/10/2023, day 7
    AltaMuestreo(2024, 32, "P", "DATO1=8", 2023);    // 01/02/2024, day 124
    AltaMuestreo(2024, 274, "P", "DATO1=1", 2023);   // 30/09/2024, the campaign's last day
    // DIAJES starts with the year, so sorting by it keeps 2024 after 2023; the day of the year
    // alone would put 1 February first.
    EXPECT_EQ(Filas("SELECT DIAORD FROM D_MUESTREOS WHERE CODIGOPT = '41-087-P1' ORDER BY DIAJES"),
              (QStringList{"3", "7", "124", "366"}));
    Recordset rs = AbreMuestreos(bd, "41", "087", 2023, "P1", "P", true);
    const SerieSemanal s = SerieDato(rs, 1, 100.0, " Prays");
    EXPECT_EQ(Puntos(s), (QStringList{"1:1=4", "2:2=6", "19:3=8", "53:4=1"}));
}

TEST_F(Prueba, SectoresDePatataDelMuestreoAbierto)
{
    EXPECT_TRUE(EsTipoPatata(5, 2));
    EXPECT_FALSE(EsTipoPatata(5, 0));
    EXPECT_FALSE(EsTipoPatata(5, 12));
    EXPECT_FALSE(EsTipoPatata(2, 2));
    // -1 marks a position without a pie, 0 one whose pie has no data, and a positive number how
    // many data are looked through.
    const std::pair<short, short> n[] = {{1, -1}, {2, -1}, {3, 12}, {4, 5}, {5, 4}, {6, 9}, {7, 0}, {12, 0},
                                         {13, 4}, {14, 12}, {15, 5}, {16, 4}, {17, 9}, {18, -1}};
    for (const auto &[pos, datos] : n)
        EXPECT_EQ(DatosTartaPatata(pos), datos) << pos;

    AltaMuestreo(2024, 100, "P", "DATO1=10|DATO2=0|DATO3=30|DATO4=5|DATO5=40");
    Recordset rs = AbreMuestreos(bd, "41", "087", 2024, "P1", "P", true);
    rs.MoveFirst();
    // A "%" followed by a blank is no place marker for arg(), so the sign stays in the caption;
    // the slice name is the part before it.
    const auto titulo = [](short a) { return QString("Dato %1 % tubérculos").arg(a); };
    TartaPatata t = DatosPatata(rs, 4, titulo, "Calibres");
    EXPECT_TRUE(t.dibujada);
    EXPECT_EQ(t.titulo, QString("Calibres"));
    // Datum 2 is 0 and gets no slice.
    EXPECT_EQ(t.nombres, (QStringList{"Dato 1 ", "Dato 3 ", "Dato 4 ", "Dato 5 "}));
    EXPECT_EQ(t.valores, (QList<double>{10, 30, 5, 40}));
    // The label shows the stored value, not its share of the pie: 10 out of 85 would be about 12%.
    EXPECT_EQ(t.Etiquetas().first(), QString("Dato 1  10%"));
    // Position 3 never charts datum 3; positions 7 to 12 chart nothing.
    EXPECT_EQ(DatosPatata(rs, 3, titulo, "x").valores, (QList<double>{10, 5, 40}));
    EXPECT_TRUE(DatosPatata(rs, 8, titulo, "x").valores.isEmpty());
    EXPECT_FALSE(DatosPatata(rs, 2, titulo, "x").dibujada);
    // A charted datum whose caption has no "%" stops the drawing.
    EXPECT_FALSE(DatosPatata(rs, 4, [](short a) { return a == 4 ? QString("Sin signo") : QString("a %"); }, "x")
                     .dibujada);
}

TEST_F(Prueba, EstilosYSusAjustes)
{
    EXPECT_EQ(LeeEstiloGrafico(1), 1);  // default: bars
    EXPECT_EQ(LeeEstiloGrafico(2), 1);  // default: stacked bars
    EXPECT_EQ(EstilosGrafico(1).at(1).texto, QString("Barras"));
    EXPECT_EQ(EstilosGrafico(2).at(1).texto, QString("Barras apiladas"));
    GuardaEstiloGrafico(1, 0);
    GuardaEstiloGrafico(2, 4);
    EXPECT_EQ(LeeEstiloGrafico(1), 0);
    EXPECT_EQ(LeeEstiloGrafico(2), 4);
    // Neither the 9 nor the 4 saved before it comes back: the reading falls to the default 1.
    GuardaEstiloGrafico(2, 9);
    EXPECT_EQ(LeeEstiloGrafico(2), 1);
    // Code 0 gives bars too, and 100 and 101 share the stacked form.
    const std::pair<int, FormaGrafico> formas[] = {{3, FormaGrafico::Lineas},         {1, FormaGrafico::Barras},
                                                   {14, FormaGrafico::Tarta},         {101, FormaGrafico::BarrasApiladas},
                                                   {100, FormaGrafico::BarrasApiladas}, {0, FormaGrafico::Barras}};
    for (const auto &[codigo, forma] : formas)
        EXPECT_EQ(int(FormaDeCodigo(codigo)), int(forma)) << codigo;
}

// The view keeps its chart from one drawing to the next: each drawing
// leaves only its own series and axes, whatever was drawn before.
TEST(GraficoMuestreo, CadaDibujoDejaSoloSusSeriesYEjes)
{
    frmGraficoMuestreo g;
    SerieSemanal serie = SerieVacia();
    serie.dibujada = true;
    serie.maximo = 40;
    serie.filas[2] = {QStringLiteral("1"), 12.0};
    serie.filas[9] = {QStringLiteral("2"), 30.0};
    TartaPatata tarta;
    tarta.dibujada = true;
    tarta.nombres = {QStringLiteral("Grueso"), QStringLiteral("Fino")};
    tarta.valores = {60, 40};
    struct Caso {
        const char *dibujo;
        std::function<void()> dibuja;
        // Compared by address with the series' own metaObject(), so the exact class must match; a
        // cast to the shared base could not tell QBarSeries from QStackedBarSeries.
        const QMetaObject *serie;
        int puntos;  // bars or points of the one series; slices of a pie
        int ejes;
        bool leyenda;
    };
    // Bars count every weekly row, filled or not, while a line has points only for the two filled
    // rows. The lambdas hold references to g, serie and tarta, which must outlive them.
    const Caso casos[] = {
        {"limpio", [&] { g.Limpia(SerieVacia()); }, &QBarSeries::staticMetaObject, FilasSemana, 2, false},
        {"tarta", [&] { g.DibujaTarta(tarta, FormaGrafico::Tarta); }, &QPieSeries::staticMetaObject, 2, 0, true},
        {"líneas", [&] { g.DibujaSerie(serie, FormaGrafico::Lineas); }, &QLineSeries::staticMetaObject, 2, 2, false},
        {"apiladas", [&] { g.DibujaTarta(tarta, FormaGrafico::BarrasApiladas); }, &QStackedBarSeries::staticMetaObject,
         2, 2, true},
        {"barras", [&] { g.DibujaSerie(serie, FormaGrafico::Barras); }, &QBarSeries::staticMetaObject, FilasSemana, 2,
         false},
        {"limpio otra vez", [&] { g.Limpia(SerieVacia()); }, &QBarSeries::staticMetaObject, FilasSemana, 2, false},
    };
    QChart *primero = g.chart();
    for (const Caso &c : casos) {
        c.dibuja();
        QChart *chart = g.chart();
        EXPECT_EQ(chart, primero) << c.dibujo;
        // Stops here on an empty chart, since first() must not be called on an empty list.
        ASSERT_EQ(chart->series().size(), 1) << c.dibujo;
        QAbstractSeries *s = chart->series().first();
        EXPECT_EQ(s->metaObject(), c.serie) << c.dibujo;
        int puntos = 0;
        // One bar set means weekly bars, counted by their values; several sets mean the stacked
        // form, where each part of the pie is a set of its own.
        if (auto *b = qobject_cast<QAbstractBarSeries *>(s))
            puntos = b->barSets().size() == 1 ? int(b->barSets().first()->count()) : int(b->barSets().size());
        else if (auto *l = qobject_cast<QLineSeries *>(s))
            puntos = int(l->count());
        else if (auto *p = qobject_cast<QPieSeries *>(s))
            puntos = int(p->count());
        EXPECT_EQ(puntos, c.puntos) << c.dibujo;
        EXPECT_EQ(chart->axes().size(), c.ejes) << c.dibujo;
        EXPECT_EQ(s->attachedAxes().size(), c.ejes) << c.dibujo;
        EXPECT_EQ(chart->legend()->isVisible(), c.leyenda) << c.dibujo;
    }
    // Drawing again and again leaves nothing behind in the view's scene.
    const auto elementos = [&g] {
        // deleteLater() only posts an event and the test runs no event loop, so pending deletions
        // are carried out by hand before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return g.scene()->items().size();
    };
    // One full round comes first, so that both counts are taken after the same last drawing and
    // items created once do not count as growth.
    for (const Caso &c : casos)
        c.dibuja();
    const qsizetype antes = elementos();
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (const Caso &c : casos)
            c.dibuja();
    EXPECT_EQ(elementos(), antes);
    // Cleared again on other rows, the chart takes them.
    g.Limpia(SerieVacia());
    g.Limpia(serie);
    // value(0) yields null on an empty list, which the assertion then catches.
    auto *barras = qobject_cast<QBarSeries *>(g.chart()->series().value(0));
    ASSERT_NE(barras, nullptr);
    EXPECT_EQ(barras->barSets().first()->at(2), 12.0);
    EXPECT_EQ(barras->barSets().first()->at(0), 0.0);
}

} // namespace
