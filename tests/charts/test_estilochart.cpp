/*
 * Checks how a chart's look is stored as a named row of X_CONFCHART and put back on a chart, and
 * how scale answers and series labels are read. The database tests write a style with
 * GuardaEstiloChart, in mode NUEVA or EDITA, and read it into a chart with AplicaEstiloChart. Both
 * answer 1 when they did their work and 0 when they refused. After a refusal the tests compare the
 * chart, the type or the table with what was there before the call. The EscalaChart tests need no
 * database, but they set the global decimal separator first.
 */
#include "pruebachart.h"

#include "charts/escalachart.h"
#include "charts/estilochart.h"
#include "core/constantes.h"
#include "platform/errorbd.h"

#include <QRandomGenerator>

namespace {

// The properties a style holds (the whole chart's fill and brush styles are
// not among them).
void EsperaMismoEstilo(const Grafico &a, const Grafico &b)
{
    // The checks are EXPECT, not ASSERT, so one run lists all the properties that differ. Chart
    // type, stacking, data and texts are not compared here; a test that cares about them checks
    // them itself.
    EXPECT_EQ(a.Backdrop.Frame, b.Backdrop.Frame);
    EXPECT_EQ(a.Backdrop.Fill.Brush.FillColor, b.Backdrop.Fill.Brush.FillColor);
    EXPECT_EQ(a.Backdrop.Shadow, b.Backdrop.Shadow);
    EXPECT_EQ(a.Title.VtFont, b.Title.VtFont);
    EXPECT_EQ(a.Title.Backdrop, b.Title.Backdrop);
    EXPECT_EQ(a.Legend.VtFont, b.Legend.VtFont);
    EXPECT_EQ(a.Legend.Backdrop, b.Legend.Backdrop);
    EXPECT_EQ(a.Footnote.VtFont, b.Footnote.VtFont);
    EXPECT_EQ(a.Footnote.Backdrop, b.Footnote.Backdrop);
    EXPECT_EQ(a.ValueScale.Maximum, b.ValueScale.Maximum);
    EXPECT_EQ(a.ValueScale.MajorDivision, b.ValueScale.MajorDivision);
}

// Starts each test with the emptied style table of PruebaChart and adds a chart that already
// carries what a style must leave alone.
class EstiloChart : public PruebaChart
{
protected:
    // A chart with data and texts, which no style operation may touch.
    static Grafico ConDatos()
    {
        Grafico g;
        CargaSerieChart(g, {QStringLiteral("Sano")}, {12.5});
        g.Title.Text = QStringLiteral(" Título  ");
        g.Footnote.Text = QStringLiteral("Nota");
        g.ShowLegend = true;
        return g;
    }
};

} // namespace

TEST_F(EstiloChart, GuardadoYAplicadoDevuelveCadaPropiedad)
{
    // A property that was not stored or not applied would keep its default. As this style has no
    // default values, such a gap shows up as a difference in EsperaMismoEstilo.
    const Grafico estilo = EstiloDistinto();
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("Mío"), estilo, 4), 1);
    // The colour red 255, green 128, blue 1 as one value.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO, GchartType, TitVtFVtC, ValueScaleVMax, ValueScaleMDiv "
                                   "FROM X_CONFCHART")),
              QStringList{QStringLiteral("Mío|4|%1|75.5|5").arg(255 + 256 * 128 + 65536 * 1)});

    // The copy is taken before the style is applied, so the checks below can tell what the style
    // changed from what it had to leave.
    Grafico g = ConDatos();
    const Grafico antes = g;
    short tipo = 0;
    ASSERT_EQ(AplicaEstiloChart(bd, QStringLiteral("Mío"), g, tipo), 1);
    EXPECT_EQ(tipo, 4);
    EXPECT_EQ(g.chartType, 4);
    EXPECT_FALSE(g.Stacking);
    EsperaMismoEstilo(g, estilo);
    // Data, texts, legend visibility and the background's fill styles stay.
    EXPECT_EQ(g.Columnas, antes.Columnas);
    EXPECT_EQ(g.Title.Text, antes.Title.Text);
    EXPECT_EQ(g.Footnote.Text, antes.Footnote.Text);
    EXPECT_TRUE(g.ShowLegend);
    EXPECT_EQ(g.Backdrop.Fill.Style, antes.Backdrop.Fill.Style);
    EXPECT_EQ(g.Backdrop.Fill.Brush.Style, antes.Backdrop.Fill.Brush.Style);
    EXPECT_EQ(ColumnasEstiloChart().size(), 40);
}

TEST_F(EstiloChart, ValorDeTipoDaTipoYApilado)
{
    // One stored GchartType and what applying it must give: the chart type, the stacking and the
    // type handed back to the caller.
    struct Caso {
        short guardado;
        int chartType;
        bool apilado;
        short devuelto;
    };
    // A stored value of 100 or more means stacked, and the rest is the chart type: 101 gives type
    // 1 stacked and hands back 1, 100 gives type 0 stacked. The values 14, 1 and 4 are taken as
    // they are, without stacking.
    const Caso casos[] = {{101, 1, true, 1}, {100, 0, true, 0}, {14, 14, false, 14}, {1, 1, false, 1},
                          {4, 4, false, 4}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.guardado);
        EnParcelas({QStringLiteral("DELETE FROM X_CONFCHART")});
        ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("T"), EstiloDistinto(), c.guardado),
                  1);
        Grafico g;
        // Stacking starts as the opposite of what is expected, and tipo as a value no case
        // returns. A call that forgot to write either one would then fail the check.
        g.Stacking = !c.apilado;
        short tipo = -7;
        ASSERT_EQ(AplicaEstiloChart(bd, QStringLiteral("T"), g, tipo), 1);
        EXPECT_EQ(g.chartType, c.chartType);
        EXPECT_EQ(g.Stacking, c.apilado);
        EXPECT_EQ(tipo, c.devuelto);

        // CopiaEstiloChart takes the same type values without going through the database and must
        // read them the same way. The value 4 is checked only through the table.
        if (c.guardado == 4)
            continue;
        Grafico copia;
        copia.Stacking = !c.apilado;
        CopiaEstiloChart(copia, g, c.guardado);
        EXPECT_EQ(copia.chartType, c.chartType);
        EXPECT_EQ(copia.Stacking, c.apilado);
    }
}

TEST_F(EstiloChart, CopiaDejaElFondoSolidoYLasCajasComoEstan)
{
    // The source background gets fill 0 and brush 0, while the copy must end with 1 and 1. The
    // whole chart's background is thus made solid by the copy, whatever the source says, and only
    // its colour is taken over.
    Grafico origen = EstiloDistinto();
    origen.Backdrop.Fill.Style = 0;
    origen.Backdrop.Fill.Brush.Style = 0;
    Grafico destino = ConDatos();
    const Grafico antes = destino;
    CopiaEstiloChart(destino, origen, 14);
    EsperaMismoEstilo(destino, origen);
    EXPECT_EQ(destino.Backdrop.Fill.Style, 1);
    EXPECT_EQ(destino.Backdrop.Fill.Brush.Style, 1);
    // The title box is transparent in the source (fill 1 brush 0) and stays so.
    EXPECT_EQ(destino.Title.Backdrop.Fill.Style, 1);
    EXPECT_EQ(destino.Title.Backdrop.Fill.Brush.Style, 0);
    EXPECT_EQ(destino.Columnas, antes.Columnas);
    EXPECT_EQ(destino.Title.Text, antes.Title.Text);
}

TEST_F(EstiloChart, NombresQueNoSeAnadenNiReescriben)
{
    const Grafico estilo = EstiloDistinto();
    // An apostrophe in the name selects exactly that name.
    const QString nombre = QStringLiteral("D'Olivo ' OR '1'='1");
    // Two styles are stored so that a condition that matched more rows than the one named would
    // show: the edit below must reach only the first, and the deletion at the end must leave
    // "Otro" in place.
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), nombre, estilo, 2), 1);
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("Otro"), Grafico(), 5), 1);
    EXPECT_TRUE(ExisteEstiloChart(bd, nombre));
    // Size goes from 10.5 to 30 and the type from 2 to 3, so reading the row back proves that
    // EDITA rewrote both the look and the type.
    Grafico cambiado = estilo;
    cambiado.Title.VtFont.Size = 30;
    EXPECT_EQ(GuardaEstiloChart(bd, QStringLiteral("EDITA"), nombre, cambiado, 3), 1);
    Grafico g;
    short tipo = 0;
    ASSERT_EQ(AplicaEstiloChart(bd, nombre, g, tipo), 1);
    EXPECT_EQ(g.Title.VtFont.Size, 30);
    EXPECT_EQ(tipo, 3);

    // A name in use is not added again, a missing one not edited, another
    // mode writes nothing.
    const QStringList filas = Filas(QStringLiteral("SELECT * FROM X_CONFCHART ORDER BY CODIGO"));
    // "otro" against the stored "Otro" shows that names are compared without regard to case when a
    // style is added.
    EXPECT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("otro"), estilo, 1), 0);
    EXPECT_EQ(GuardaEstiloChart(bd, QStringLiteral("EDITA"), QStringLiteral("Nadie"), estilo, 1), 0);
    EXPECT_EQ(GuardaEstiloChart(bd, QStringLiteral("BORRA"), QStringLiteral("Otro"), estilo, 1), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM X_CONFCHART ORDER BY CODIGO")), filas);

    // A name with no row changes nothing.
    Grafico sin = ConDatos();
    const Grafico antes = sin;
    // The type starts at 9 so that a refused call that still wrote to it would be seen.
    short t = 9;
    QString motivo;
    EXPECT_EQ(AplicaEstiloChart(bd, QStringLiteral("Nadie"), sin, t, &motivo), 0);
    EXPECT_EQ(sin, antes);
    EXPECT_EQ(t, 9);
    EXPECT_EQ(motivo, QStringLiteral("No hay ningún estilo guardado con el nombre \"Nadie\"."));

    // The list leaves out the system's names; deleting takes only its name.
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), EstiloDefecto, estilo, 1), 1);
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("~mío"), estilo, 1), 1);
    EXPECT_EQ(NombresEstilosChart(bd), (QStringList{nombre, QStringLiteral("Otro")}));
    BorraEstiloChart(bd, nombre);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODIGO FROM X_CONFCHART ORDER BY CODIGO")),
              (QStringList{QStringLiteral("Otro"), QStringLiteral("~DEFECTO"), QStringLiteral("~mío")}));
}

TEST_F(EstiloChart, FilaDanadaSeRechazaSinTocarElGrafico)
{
    // One column of a sound row and the value put into it. Nothing else in the row is wrong, so
    // the reason given must name that column.
    struct Caso {
        const char *columna;
        QVariant valor;
    };
    // The values sit at or past the limits. A colour runs from 0 to 16777215, which is 255 + 256 *
    // 255 + 65536 * 255, so -1 and 16777216 are both refused. A font style must be whole and at
    // most 3, so 2.5 and 4 fail. A font name of blanks counts as empty. The byte array is given
    // its length because its first byte is zero, where a C string would end.
    const Caso casos[] = {
        {"TitVtFSiz", QVariant()},
        {"BacFraSty", 9},
        {"TitBacFilSty", -1},
        {"TitVtFNam", QString()},
        {"TitVtFNam", QStringLiteral("   ")},
        {"LegVtFVtC", -1},
        {"LegVtFVtC", 16777216},
        {"ValueScaleVMax", 0},
        {"ValueScaleMDiv", QStringLiteral("abc")},
        {"FooVtFSty", 2.5},
        {"FooVtFSty", 4},
        {"BacShaSty", QByteArray("\x00\x01", 2)},
        {"GchartType", 7},
        {"GchartType", QVariant()},
    };
    for (const Caso &c : casos) {
        const QString columna = QString::fromLatin1(c.columna);
        SCOPED_TRACE(columna.toStdString() + " " + c.valor.toString().toStdString());
        EnParcelas({QStringLiteral("DELETE FROM X_CONFCHART")});
        ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("Roto"), EstiloDistinto(), 1), 1);
        // A column name cannot be bound as a parameter, so it is written into the statement, while
        // the value is bound and keeps its own type: null, number, text or bytes.
        bd.Ejecutar(QStringLiteral("UPDATE X_CONFCHART SET %1 = ?").arg(columna), {c.valor});
        Grafico g = ConDatos();
        const Grafico antes = g;
        short tipo = 3;
        QString motivo;
        // The row is refused as a whole: one bad column out of forty keeps the other thirty-nine
        // from being applied too, and neither the chart nor tipo changes.
        EXPECT_EQ(AplicaEstiloChart(bd, QStringLiteral("Roto"), g, tipo, &motivo), 0);
        EXPECT_EQ(g, antes);
        EXPECT_EQ(tipo, 3);
        EXPECT_EQ(motivo, QStringLiteral("El estilo \"Roto\" está dañado: la columna %1 no tiene un valor válido.")
                              .arg(columna));
    }
}

TEST_F(EstiloChart, TablaAjenaOAusente)
{
    // This table has the right name but only one of the style columns. The reason must name
    // BacFraFCo, the first column found missing, and an edit must leave the existing row as it
    // was.
    EnParcelas({QStringLiteral("DROP TABLE X_CONFCHART"),
                QStringLiteral("CREATE TABLE X_CONFCHART (CODIGO TEXT(50), GchartType SHORT, BacFraSty LONG)"),
                QStringLiteral("INSERT INTO X_CONFCHART VALUES ('~DEFECTO', 1, 0)")});
    Grafico g = EstiloDistinto();
    const Grafico antes = g;
    short tipo = 2;
    QString motivo;
    EXPECT_EQ(AplicaEstiloChart(bd, EstiloDefecto, g, tipo, &motivo), 0);
    EXPECT_EQ(motivo, QStringLiteral("La tabla de estilos X_CONFCHART no tiene la columna BacFraFCo."));
    EXPECT_EQ(g, antes);
    EXPECT_EQ(GuardaEstiloChart(bd, QStringLiteral("EDITA"), EstiloDefecto, g, 1), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM X_CONFCHART")), QStringList{QStringLiteral("~DEFECTO|1|0")});

    // With no table at all, applying, storing and asking for a name answer 0 or false, but
    // NombresEstilosChart throws ErrorBD. A caller that lists the styles has to catch it.
    EnParcelas({QStringLiteral("DROP TABLE X_CONFCHART")});
    EXPECT_EQ(AplicaEstiloChart(bd, EstiloDefecto, g, tipo, &motivo), 0);
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("No se puede leer la tabla de estilos X_CONFCHART")))
        << motivo.toStdString();
    EXPECT_EQ(g, antes);
    EXPECT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), EstiloDefecto, g, 1), 0);
    EXPECT_FALSE(ExisteEstiloChart(bd, EstiloDefecto));
    EXPECT_THROW(NombresEstilosChart(bd), ErrorBD);
}

TEST_F(EstiloChart, EditarYAplicarUsanLaMismaFila)
{
    // A table without the unique key can hold two rows of one name.
    EnParcelas({QStringLiteral("DROP TABLE X_CONFCHART"),
                QStringLiteral("CREATE TABLE X_CONFCHART (CODIGO TEXT(50), GchartType SHORT, %1 DOUBLE)")
                    .arg(ColumnasEstiloChart().join(QStringLiteral(" DOUBLE, ")))});
    // Both styles are stored under different names, since NUEVA refuses a name in use, and the
    // UPDATE without a condition then gives both rows the name "Doble". Sizes 11 and 22 tell the
    // rows apart.
    Grafico a = EstiloDistinto();
    a.Title.VtFont.Size = 11;
    Grafico b = a;
    b.Title.VtFont.Size = 22;
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("Doble"), a, 1), 1);
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("Segunda"), b, 1), 1);
    EnParcelas({QStringLiteral("UPDATE X_CONFCHART SET CODIGO = 'Doble'")});
    Grafico g;
    short tipo = 0;
    ASSERT_EQ(AplicaEstiloChart(bd, QStringLiteral("Doble"), g, tipo), 1);
    const float primera = g.Title.VtFont.Size;
    Grafico c = a;
    c.Title.VtFont.Size = 33;
    // If the edit went to the row with 22, the next reading would still find 11. Getting 33 shows
    // that the edit reached the row that is read.
    ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("EDITA"), QStringLiteral("Doble"), c, 1), 1);
    ASSERT_EQ(AplicaEstiloChart(bd, QStringLiteral("Doble"), g, tipo), 1);
    EXPECT_EQ(primera, 11);
    EXPECT_EQ(g.Title.VtFont.Size, 33);
}

TEST_F(EstiloChart, FilasAlAzarSeAplicanEnterasONada)
{
    // The seed is fixed so that a failing round can be met again; SCOPED_TRACE gives its number.
    QRandomGenerator azar(20261215);
    const QStringList columnas = ColumnasEstiloChart() << QStringLiteral("GchartType");
    // Draws one of nine kinds of value: null, small integers from -3 to 5, any 64-bit integer,
    // huge and small reals, digits as text, up to 11 characters of text, up to 4 equal bytes, and
    // by default a number in the colour range. Some fit the column they land in and some do not.
    auto valorAzar = [&]() -> QVariant {
        switch (azar.bounded(9)) {
        case 0: return QVariant();
        case 1: return int(azar.bounded(-3, 6));
        case 2: return qint64(azar.generate64());
        case 3: return azar.generateDouble() * 1e12 - 5e11;
        case 4: return azar.generateDouble() * 40;
        case 5: return QString::number(azar.bounded(20));
        case 6: {
            QString t;
            for (int i = azar.bounded(12); i > 0; --i)
                t += QChar(char16_t(azar.bounded(32, 0x2FF)));
            return t;
        }
        case 7: return QByteArray(azar.bounded(5), char(azar.bounded(256)));
        default: return int(azar.bounded(0, 16777216));
        }
    };
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
        SCOPED_TRACE(vuelta);
        EnParcelas({QStringLiteral("DELETE FROM X_CONFCHART")});
        ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("Azar"), EstiloDistinto(), 1), 1);
        // One to four columns are overwritten; the upper limit of bounded is left out. The same
        // column can be drawn twice, and the later value then stays.
        for (int n = azar.bounded(1, 5); n > 0; --n)
            bd.Ejecutar(QStringLiteral("UPDATE X_CONFCHART SET %1 = ?").arg(columnas.at(azar.bounded(columnas.size()))),
                        {valorAzar()});
        Grafico g = ConDatos();
        const Grafico antes = g;
        short tipo = 8;
        // Either answer is right for a random row. What is checked is that 0 leaves the chart and
        // the type untouched, and that 1 leaves a style that can be stored and read again without
        // loss.
        if (AplicaEstiloChart(bd, QStringLiteral("Azar"), g, tipo) == 0) {
            EXPECT_EQ(g, antes);
            EXPECT_EQ(tipo, 8);
            continue;
        }
        // What was applied is a whole style: stored again it reads back the same.
        ASSERT_EQ(GuardaEstiloChart(bd, QStringLiteral("NUEVA"), QStringLiteral("Otra vez"), g, tipo), 1);
        Grafico otra;
        short t2 = 0;
        ASSERT_EQ(AplicaEstiloChart(bd, QStringLiteral("Otra vez"), otra, t2), 1);
        EsperaMismoEstilo(otra, g);
        EXPECT_EQ(t2, tipo);
    }
}

TEST(EscalaChart, RespuestasDeMaximoYDivisiones)
{
    // The answers are read with the program's decimal separator, so it is set here instead of
    // relying on what an earlier test left.
    Globales::SepDecimal = QStringLiteral(",");
    struct CasoMax {
        const char *texto;
        RespuestaEscala r;
        double valor;
    };
    // From 1 to 100 is accepted, decimals included; 0, 150 and letters ask again. An empty answer
    // is Fin, which ends the questions without a value.
    const CasoMax maximos[] = {{"150", RespuestaEscala::Repite, 0},  {"0", RespuestaEscala::Repite, 0},
                               {"100", RespuestaEscala::Valida, 100}, {"1", RespuestaEscala::Valida, 1},
                               {"37,5", RespuestaEscala::Valida, 37.5}, {"abc", RespuestaEscala::Repite, 0},
                               {"", RespuestaEscala::Fin, 0}};
    for (const CasoMax &c : maximos) {
        double v = -1;
        EXPECT_EQ(LeeMaximoEscala(QString::fromUtf8(c.texto), v), c.r) << c.texto;
        if (c.r == RespuestaEscala::Valida) {
            EXPECT_EQ(v, c.valor) << c.texto;
        }
    }
    struct CasoDiv {
        const char *texto;
        RespuestaEscala r;
        short valor;
    };
    // The number is rounded before its range is checked, and a half goes to the even neighbour:
    // 1,5 and 2,5 both give 2, while 0,5 gives 0 and is refused. The long row of digits must be
    // refused too, not cut down to fit a short.
    const CasoDiv divisiones[] = {{"10,4", RespuestaEscala::Valida, 10}, {"1,5", RespuestaEscala::Valida, 2},
                                  {"2,5", RespuestaEscala::Valida, 2},   {"0,5", RespuestaEscala::Repite, 0},
                                  {"11", RespuestaEscala::Repite, 0},    {"x", RespuestaEscala::Repite, 0},
                                  {"99999999999999999999999", RespuestaEscala::Repite, 0},
                                  {"", RespuestaEscala::Fin, 0}};
    for (const CasoDiv &c : divisiones) {
        short v = -1;
        EXPECT_EQ(LeeDivisionesEscala(QString::fromUtf8(c.texto), v), c.r) << c.texto;
        if (c.r == RespuestaEscala::Valida) {
            EXPECT_EQ(v, c.valor) << c.texto;
        }
    }
}

TEST(EscalaChart, SerieConEtiquetasDePorcentaje)
{
    Globales::SepDecimal = QStringLiteral(",");
    Grafico g;
    // The values add up to 92.5, yet the labels read 50% and 12,5%: a label shows the value
    // itself, not its share of the total.
    CargaSerieChart(g, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Sano")}, {50, 30, 12.5});
    ASSERT_EQ(g.ColumnCount(), 3);
    EXPECT_EQ(g.Columnas.at(0).ColumnLabel, QStringLiteral("A 50%"));
    EXPECT_EQ(g.Columnas.at(2).ColumnLabel, QStringLiteral("Sano 12,5%"));
    EXPECT_EQ(g.Columnas.at(1).Data, 30);
    // Loading empty lists removes the three columns of the first call, so a load replaces the
    // series and does not add to them.
    CargaSerieChart(g, {}, {});
    EXPECT_EQ(g.ColumnCount(), 0);
}
