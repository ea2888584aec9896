/*
 * Checks the steps a web-import template goes through: a line is stripped of its quotes and split
 * into fields, codes are padded to a width, problems are collected in a list, and a semicolon file
 * is opened and read line by line. The first three tests work on values in memory; the others run
 * on the PlantillaTexto fixture.
 */
#include "pruebaweb.h"

#include "webimport/incidencias.h"
#include "webimport/plantillaweb.h"
#include "webimport/rellenacodigo.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

TEST(PlantillaWeb, ComillasYCampos)
{
    struct Caso {
        QString linea;
        QStringList campos;
    };
    // A comma inside quotes comes out as a full stop, so it no longer separates fields: x,"12,5"
    // gives x and 12.5. A doubled quote leaves no quote behind, an unclosed one lasts to the end
    // of the line, and empty fields are kept, even after a trailing comma.
    const Caso casos[] = {
        {QStringLiteral("A,\"Pérez, Juan\",B"), {QStringLiteral("A"), QStringLiteral("Pérez. Juan"), QStringLiteral("B")}},
        {QStringLiteral("x,\"12,5\""), {QStringLiteral("x"), QStringLiteral("12.5")}},
        {QStringLiteral("\"a\"\"b\",c"), {QStringLiteral("ab"), QStringLiteral("c")}},
        {QStringLiteral("\"\",c"), {QString(), QStringLiteral("c")}},
        {QStringLiteral("a,\"b,c,d"), {QStringLiteral("a"), QStringLiteral("b.c.d")}},
        {QStringLiteral("a,,b"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a,b,"), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PlantillaWeb::Campos(PlantillaWeb::QuitaComillas(c.linea)), c.campos) << c.linea.toStdString();
}

TEST(PlantillaWeb, RellenaCodigo)
{
    // Numbers are brought to the width by adding or dropping leading zeros, but significant digits
    // are not cut: 0012 at width 3 gives 012, while 1234 stays whole. 40000 lies beyond the range
    // of a 16-bit short. Letters and empty text come back unchanged.
    const std::tuple<const char *, short, const char *> casos[] = {
        {"7", 2, "07"},   {"007", 2, "07"},     {"12", 2, "12"}, {"A", 2, "A"},
        {"", 2, ""},      {"1234", 3, "1234"},  {"40000", 3, "40000"}, {"0012", 3, "012"}};
    for (const auto &[codigo, ancho, esperado] : casos)
        EXPECT_EQ(RellenaCodigo(QString::fromUtf8(codigo), ancho), QString::fromUtf8(esperado)) << codigo;
}

TEST(PlantillaWeb, IncidenciasClavesPeorYPrimerMensaje)
{
    ListaIncidencias l;
    l.Agrega(QStringLiteral("kA"), 2, 4, QStringLiteral("Dato1"), QStringLiteral("Mal"), QStringLiteral("k3"));
    l.Agrega(QStringLiteral("kA"), 2, 5, QStringLiteral("Dato2"), QStringLiteral("Peor"), QStringLiteral("k1"));
    l.Agrega(QString(), 1, 6, QStringLiteral("D"), QStringLiteral("P"), QString());
    // Stops the test here on a wrong size, since the checks below index the list.
    ASSERT_EQ(l.Lineas().size(), 3);
    EXPECT_EQ(l.Lineas()[0].Clave, QStringLiteral("K1"));
    EXPECT_EQ(l.Lineas()[2].Clave, QStringLiteral("K3"));
    // The later k1 and the empty icon do not replace k3.
    EXPECT_EQ(l.PeorIcono(), QStringLiteral("k3"));
    // Two entries share 2 and kA; the first one added supplies the message.
    EXPECT_EQ(l.Mensaje(2, QStringLiteral("kA")), QStringLiteral("Dato1: Mal"));
    EXPECT_EQ(l.Mensaje(1, QStringLiteral("kA")), QString());
    l.Limpia();
    EXPECT_EQ(l.PeorIcono(), QStringLiteral("k1"));
}

// Its own name is needed because GoogleTest does not allow TEST and TEST_F in one suite.
class PlantillaTexto : public PruebaWeb
{
};

TEST_F(PlantillaTexto, PuntoYComaCambiaComasDecimalesYSeparadores)
{
    const QString ruta = Texto(QStringLiteral("p.csv"), {QStringLiteral("PLANTILLA DE PARCELAS;;"),
                                                          QStringLiteral("v;WEB 1.0.0"), QStringLiteral("c"),
                                                          QStringLiteral("a;12,5;Calle Mayor, 3"),
                                                          QStringLiteral(";;;"), QStringLiteral("   "),
                                                          QStringLiteral("no se lee")});
    PlantillaWeb p;
    QString error;
    ASSERT_TRUE(p.Abre(ruta, PlantillaWeb::EsLibro(ruta), error)) << error.toStdString();
    EXPECT_EQ(p.Separador(), QStringLiteral("PUNTOCOMA"));
    EXPECT_EQ(p.Version(), QStringLiteral("WEB 1.0.0"));
    QString linea;
    ASSERT_TRUE(p.Linea(4, PlantillaWeb::Parcelas(), linea));
    EXPECT_EQ(PlantillaWeb::Campos(linea),
              (QStringList{QStringLiteral("a"), QStringLiteral("12.5"), QStringLiteral("Calle Mayor. 3")}));
    // A line of separators only is not blank; a line of blanks is.
    ASSERT_TRUE(p.Linea(5, PlantillaWeb::Parcelas(), linea));
    EXPECT_EQ(linea, QStringLiteral(",,,"));
    EXPECT_FALSE(p.Linea(6, PlantillaWeb::Parcelas(), linea));
}

TEST_F(PlantillaTexto, ElModoLoDaLaExtension)
{
    EXPECT_TRUE(PlantillaWeb::EsLibro(QStringLiteral("/a/b.XLS")));
    EXPECT_TRUE(PlantillaWeb::EsLibro(QStringLiteral("/a/b.xlsx")));
    EXPECT_FALSE(PlantillaWeb::EsLibro(QStringLiteral("/a/b.CSV")));
    EXPECT_FALSE(PlantillaWeb::EsLibro(QStringLiteral("/a/b.txt")));
}
