#include "pruebaclima.h"

#include "climate/modelodatosclima.h"
#include "platform/errorbd.h"

#include <QDate>

namespace {

class ModeloClima : public PruebaClima
{
protected:
    void SetUp() override
    {
        PruebaClima::SetUp();
        modelo.Carga(bd, QStringLiteral("E0042"), 2008);
    }
    int Columna(const char *nombre) const { return int(modelo.Columnas().indexOf(QString::fromLatin1(nombre))); }
    bool Escribe(int fila, const char *columna, const QString &texto)
    {
        return modelo.setData(modelo.index(fila, Columna(columna)), texto);
    }
    QString DiaJutDe(int anio, int mes, int dia) { return QString::number(QDate(1900, 1, 1).daysTo(QDate(anio, mes, dia)) + 1); }

    ModeloDatosClima modelo;
};

TEST(TempMediaClima, CutsDownToOneDecimalAndKeepsTheTenthAsWritten)
{
    // The mean is the double nearest its tenth: 9,7 and not the 9,69999980926514
    // of a single-precision sum.
    const struct {
        double max, min, media;
    } casos[] = {{20.5, 10.0, 15.2}, {-1.5, -2.0, -1.8}, {15.3, 4.2, 9.7}, {8.2, 4.4, 6.3},
                 {10, 10, 10},       {0.1, 0.0, 0.0},    {0.1, 0.2, 0.1}, {12.25, 0.35, 6.3}};
    for (const auto &c : casos)
        EXPECT_EQ(TempMediaClima(c.max, c.min), c.media) << c.max << " " << c.min;
}

TEST_F(ModeloClima, ShowsTheStationYearWithANewRowAndFindsDays)
{
    EXPECT_EQ(modelo.Filas(), 3);
    EXPECT_EQ(modelo.rowCount(), 4);
    EXPECT_EQ(modelo.Columnas().mid(0, 5), (QStringList{QStringLiteral("CODESTAC"), QStringLiteral("Anio"),
                                                       QStringLiteral("Diajul"), QStringLiteral("DiaJut"),
                                                       QStringLiteral("Fecha")}));
    EXPECT_TRUE(modelo.Columnas().contains(QStringLiteral("tempmed")));
    EXPECT_EQ(modelo.data(modelo.index(1, ModeloDatosClima::ColFecha)).toString(), QStringLiteral("02/01"));
    const struct {
        short dia;
        int fila;
    } busquedas[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {200, 2}};
    for (const auto &b : busquedas)
        EXPECT_EQ(modelo.FilaDeDia(b.dia), b.fila) << b.dia;
    modelo.Carga(bd, QStringLiteral("NADA"), 2008);
    EXPECT_EQ(modelo.FilaDeDia(5), -1);
}

TEST_F(ModeloClima, TypedValuesAreCheckedAndSavedAtOnce)
{
    EnParcelas({QStringLiteral("UPDATE DATOS SET TempMax = 1.5 WHERE CODESTAC = 'E0042' AND DIAJUL = 3")});
    modelo.Refresca();
    EXPECT_EQ(modelo.data(modelo.index(2, Columna("TempMax"))).toString(), QStringLiteral("1,5"));
    EXPECT_TRUE(Escribe(0, "TempMax", QStringLiteral("12,5")));
    EXPECT_TRUE(Escribe(1, "TempMin", QString()));
    EXPECT_FALSE(Escribe(2, "TempMax", QStringLiteral("doce")));
    EXPECT_EQ(modelo.Error(), QStringLiteral("El dato doce no es un número"));
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("1|12.5|1"), QStringLiteral("2|11|~"), QStringLiteral("3|1.5|3")}));
    EXPECT_EQ(modelo.data(modelo.index(0, Columna("TempMax"))).toString(), QStringLiteral("12,5"));
    // The value as typed, not its single-precision neighbour (8.19999980926514).
    EXPECT_TRUE(Escribe(0, "TempMax", QStringLiteral("8,2")));
    EXPECT_TRUE(Escribe(1, "TempMin", QStringLiteral("1234,5678")));
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("1|8.2|1"), QStringLiteral("2|11|1234.5678"), QStringLiteral("3|1.5|3")}));
    EXPECT_EQ(modelo.data(modelo.index(1, Columna("TempMin"))).toString(), QStringLiteral("1234,5678"));
}

TEST_F(ModeloClima, ADateOrDayChangeKeepsTheKeysTogether)
{
    EXPECT_TRUE(Escribe(0, "Fecha", QStringLiteral("10/02/2008")));
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, DiaJut, Fecha FROM DATOS WHERE CODESTAC = 'E0042' AND TempMax = 10")),
              QStringList{QStringLiteral("41|") + DiaJutDe(2008, 2, 10) + QStringLiteral("|2008-02-10T00:00:00.000")});
    // The row moved to its place by day.
    EXPECT_EQ(modelo.DiaJul(2), 41);
    const struct {
        const char *columna, *texto;
    } malos[] = {{"Fecha", "02/01/2008"}, {"Fecha", "10/02/2009"}, {"Fecha", "31/02"}, {"Diajul", "3"},
                 {"Diajul", "367"}, {"Diajul", "x"}};
    for (const auto &m : malos) {
        EXPECT_FALSE(Escribe(2, m.columna, QString::fromLatin1(m.texto))) << m.texto;
        EXPECT_EQ(modelo.Error(), QStringLiteral("Día duplicado o dato Día no válido")) << m.texto;
    }
    EXPECT_TRUE(Escribe(2, "Diajul", QStringLiteral("366")));
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DiaJut FROM DATOS WHERE CODESTAC = 'E0042' AND DIAJUL = 366")),
              QStringList{DiaJutDe(2008, 12, 31)});
    EXPECT_FALSE(modelo.flags(modelo.index(0, ModeloDatosClima::ColDiaJut)) & Qt::ItemIsEditable);
}

TEST_F(ModeloClima, ANewRowGetsItsDay)
{
    EXPECT_TRUE(Escribe(3, "TempMax", QStringLiteral("7")));
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, DiaJut, Fecha, TempMax FROM DATOS WHERE CODESTAC = 'E0042' AND "
                                       "DIAJUL = 4")),
              QStringList{QStringLiteral("4|") + DiaJutDe(2008, 1, 4) + QStringLiteral("|2008-01-04T00:00:00.000|7")});
    EXPECT_TRUE(Escribe(4, "Fecha", QStringLiteral("01/03/2008")));
    EXPECT_EQ(modelo.DiaJul(4), 61);
    EXPECT_FALSE(Escribe(5, "Fecha", QStringLiteral("01/03/2008")));
    EXPECT_EQ(modelo.Filas(), 5);
    // An empty cell left in the new row makes no day, and says nothing.
    EXPECT_FALSE(Escribe(5, "TempMax", QString()));
    EXPECT_TRUE(modelo.Error().isEmpty());
    EXPECT_EQ(modelo.Filas(), 5);
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT COUNT(*) FROM DATOS WHERE CODESTAC = 'E0042'")), QStringList{"5"});
}

TEST_F(ModeloClima, DeleteEmptiesValuesButNotTheDay)
{
    EXPECT_TRUE(modelo.BorraCelda(modelo.index(0, Columna("TempMax"))));
    EXPECT_EQ(Dias().first(), QStringLiteral("1|~|1"));
    EXPECT_FALSE(modelo.BorraCelda(modelo.index(0, ModeloDatosClima::ColFecha)));
    EXPECT_EQ(modelo.NumeroError(), ErrorBD::ValorNulo);
    EXPECT_EQ(modelo.Error(), QStringLiteral("No se puede suprimir el dato Dia. Para modificarlo, escribir sobre el"));
}

TEST_F(ModeloClima, AChangeToARowDeletedElsewhereIsNotSaved)
{
    {
        BDatos otra;
        ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
        otra.Ejecutar(QStringLiteral("DELETE FROM DATOS WHERE CODESTAC = 'E0042' AND DIAJUL = 2"));
        otra.Cerrar();
    }
    EXPECT_FALSE(Escribe(1, "TempMax", QStringLiteral("5")));
    EXPECT_FALSE(modelo.Error().isEmpty());
    EXPECT_EQ(modelo.Filas(), 2);
}

TEST_F(ModeloClima, MeanTemperaturesFillOnlyDaysWithBoth)
{
    EnParcelas({QStringLiteral("UPDATE DATOS SET TempMax = 20.5, TempMin = 10 WHERE CODESTAC = 'E0042' AND DIAJUL = 1"),
                QStringLiteral("UPDATE DATOS SET TempMax = -1.5, TempMin = -2 WHERE CODESTAC = 'E0042' AND DIAJUL = 2"),
                QStringLiteral("UPDATE DATOS SET TempMin = Null, tempmed = 4 WHERE CODESTAC = 'E0042' AND DIAJUL = 3")});
    modelo.Refresca();
    EXPECT_EQ(modelo.CalculaTempMedias(), 1);
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, ROUND(tempmed, 4) FROM DATOS WHERE CODESTAC = 'E0042' ORDER BY DIAJUL")),
              (QStringList{QStringLiteral("1|15.2"), QStringLiteral("2|-1.8"), QStringLiteral("3|4")}));
    modelo.Carga(bd, QStringLiteral("NADA"), 2008);
    EXPECT_EQ(modelo.CalculaTempMedias(), 0);
}

// Another user changes a maximum and adds a day after the grid read the
// rows: the means are those of the stored maxima and minima.
TEST_F(ModeloClima, MeanTemperaturesComeFromTheStoredRows)
{
    EnParcelas({QStringLiteral("UPDATE DATOS SET TempMax = 20.5, TempMin = 3 WHERE CODESTAC = 'E0042' AND DIAJUL = 1")});
    modelo.Refresca();
    {
        BDatos otra;
        ASSERT_EQ(otra.AbrirGrupo(bd.Ruta(), false), 1);
        otra.Ejecutar(QStringLiteral("UPDATE DATOS SET TempMax = 40 WHERE CODESTAC = 'E0042' AND DIAJUL = 1"));
        otra.Ejecutar(QStringLiteral("INSERT INTO DATOS (CODESTAC, ANIO, DIAJUL, TempMax, TempMin) VALUES ('E0042', 2008, "
                                     "9, 15.3, 4.2)"));
        otra.Cerrar();
    }
    EXPECT_EQ(modelo.CalculaTempMedias(), 1);
    EXPECT_EQ(FilasOtra(QStringLiteral("SELECT DIAJUL, tempmed FROM DATOS WHERE CODESTAC = 'E0042' AND DIAJUL "
                                       "IN (1, 9) ORDER BY DIAJUL")),
              (QStringList{QStringLiteral("1|21.5"), QStringLiteral("9|9.7")}));
    // The grid shows what was stored.
    EXPECT_EQ(modelo.data(modelo.index(0, Columna("tempmed"))).toString(), QStringLiteral("21,5"));
}

} // namespace
