/*
 * Tests the rules behind the sampling sheet without opening it: what a key does in a value box,
 * when a value raises the alert, the tab order, the stored text of the associated parcel, the
 * labels and points of the chart, and the data derived from typed ones. The functions are called
 * directly and their answers compared; only the derived data need a recordset from the database.
 * Some answers depend on globals such as SepDecimal and UmbralesAviso, which the tests set
 * beforehand.
 */
#include "test_muestreos_entorno.h"

#include "core/constantes.h"
#include "core/estadoventana.h"
#include "model/catalogos.h"
#include "sheets/graficosmuestreo.h"
#include "sheets/muestreos.h"

#include <QSet>

namespace {

using Prueba = PruebaOlivo;

TEST(ValorMuestreo, LoQueHaceUnaTeclaEnUnaCajaDeValor)
{
    // One key press with the state of the box and the answer wanted. A lack of samplings outranks
    // the movement between boxes: Down then warns, though Left and Delete pass. caracter matters
    // only for Inserta, where a typed "." becomes the decimal separator; a second separator is
    // refused, and so is an eighth character after "1234567".
    struct Caso {
        int tecla;
        const char *texto;
        bool sinMuestreos, algodon;
        const char *caja;
        AccionTecla accion;
        char16_t caracter;
    } casos[] = {
        {Qt::Key_5, "5", false, false, "", AccionTecla::Pasa, 0},
        {Qt::Key_5, "5", true, false, "", AccionTecla::AvisoSinMuestreos, 0},
        {Qt::Key_Down, "", true, false, "", AccionTecla::AvisoSinMuestreos, 0},
        {Qt::Key_Left, "", true, false, "", AccionTecla::Pasa, 0},          // moving inside the box is no typing
        {Qt::Key_Delete, "\x7f", true, false, "", AccionTecla::Pasa, 0},
        {Qt::Key_Tab, "\t", false, false, "", AccionTecla::Pasa, 0},
        {Qt::Key_Up, "", false, false, "", AccionTecla::Anterior, 0},
        {Qt::Key_Down, "", false, false, "", AccionTecla::Siguiente, 0},
        {Qt::Key_Return, "\r", false, false, "", AccionTecla::Siguiente, 0},
        {Qt::Key_5, "5", false, true, "", AccionTecla::Descarta, 0},          // cotton "D" boxes take a click
        {Qt::Key_8, "8", false, false, "1234567", AccionTecla::Descarta, 0},
        {Qt::Key_A, "a", false, false, "", AccionTecla::Descarta, 0},
        {Qt::Key_Comma, ",", false, false, "12", AccionTecla::Pasa, 0},
        {Qt::Key_Period, ".", false, false, "12", AccionTecla::Inserta, u','},  // the system's separator instead
        {Qt::Key_Period, ".", false, false, "1,2", AccionTecla::Descarta, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.tecla) + " in '" + c.caja + "'");
        const RespuestaTecla r = TeclaValorMuestreo(c.tecla, QString::fromLatin1(c.texto), c.sinMuestreos, c.algodon,
                                                    QString::fromUtf8(c.caja), QStringLiteral(","));
        EXPECT_EQ(int(r.accion), int(c.accion));
        EXPECT_EQ(r.caracter, QChar(c.caracter));
    }
}

TEST(ValorMuestreo, ResaltadoPorEncimaDelUmbralDelDato)
{
    Globales::SepDecimal = QStringLiteral(",");
    const std::vector<float> antes = Globales::UmbralesAviso;
    // Indexed by datum number, so datum 2 has the threshold 50, and a 0 means none. The value must
    // exceed it: 50 raises no alert, 50,5 does.
    Globales::UmbralesAviso = {0, 0, 50};
    EXPECT_TRUE(MuestraValor(2, "60").alerta);
    EXPECT_TRUE(MuestraValor(2, "50,5").alerta);
    EXPECT_FALSE(MuestraValor(2, "50").alerta);
    EXPECT_FALSE(MuestraValor(2, "mucho").alerta);
    EXPECT_FALSE(MuestraValor(1, "999").alerta);  // no threshold
    EXPECT_FALSE(MuestraValor(3, "999").alerta);  // beyond the list
    EXPECT_EQ(MuestraValor(2, "2,5").texto.trimmed(), QString("2,50"));
    // The checks above are EXPECT, which go on after a failure, so the former list is restored
    // even then.
    Globales::UmbralesAviso = antes;
}

TEST(DisenoMuestreo, ElOrdenDeTabulacionSigueLasLineasDeLosDatosMostrados)
{
    DisenoMuestreo d;
    d.datos = {{3, 2, " C", ""}, {1, 0, " oculto", ""}, {5, 1, " A", ""}, {30, 3, " fuera", ""}, {2, 4, " D", ""}};
    EXPECT_EQ(OrdenTabMuestreo(d, 20), (std::vector<short>{5, 3, 2}));
}

TEST(AsociadaMuestreo, TextoGuardadoDeLaParcelaAsociada)
{
    const short modo = Globales::ModoListadoParcelas;
    // Fixed while the stored text is read, so that the result does not hang on the mode an earlier
    // test left.
    Globales::ModoListadoParcelas = 2;
    const ParcelaAsociadaMuestreos p = LeeParcelaAsociadaMuestreos(QString("Parcela Baeza 2").leftJustified(21)
                                                                   + "23-009-003-00096-01-00");
    EXPECT_EQ(p.estado, 1);
    // The code splits at its first two hyphens into 23, 009 and the remainder, which keeps its own
    // hyphens.
    EXPECT_EQ(p.codProv + "|" + p.codTerm + "|" + p.codParc, QString("23|009|003-00096-01-00"));
    EXPECT_EQ(p.etiqueta, QString("Parcela Baeza 2 003-00096-01-00"));
    EXPECT_FALSE(p.reelegir);
    Globales::ModoListadoParcelas = modo;

    // estado is 0 without an associated parcel, -1 for the reference parcel and 1 for a parcel
    // such as the one above. reelegir is set for the text that names a parcel but holds no
    // complete code.
    struct Caso {
        const char *texto;
        short estado;
        bool reelegir;
        const char *etiqueta;
    } casos[] = {
        {"", 0, false, " Sin Parc. asociada muestreos"},
        {"   ", 0, false, " Sin Parc. asociada muestreos"},
        {"(Referencia)", -1, false, " Parcela de Referencia"},
        {"Parcela vieja --23-009", 0, true, " Sin Parc. asociada muestreos"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const ParcelaAsociadaMuestreos a = LeeParcelaAsociadaMuestreos(QString::fromUtf8(c.texto));
        EXPECT_EQ(a.estado, c.estado);
        EXPECT_EQ(a.reelegir, c.reelegir);
        EXPECT_EQ(a.etiqueta, QString::fromUtf8(c.etiqueta));
        EXPECT_TRUE(a.codParc.isEmpty());
    }
}

TEST(GraficoMuestreo, EtiquetasDelEjeDeSemanasPuntosYAyudas)
{
    Globales::SepDecimal = QStringLiteral(",");
    SerieSemanal s = SerieVacia();
    // Array index 10 is row 11: PuntosSerie uses the index as x, while AyudaFila is asked by row
    // number.
    s.filas[10] = {QStringLiteral("1"), 2.5};
    s.filas[20] = {QStringLiteral("2"), 4.0};
    const QStringList etiquetas = EtiquetasFilas(s);
    ASSERT_EQ(etiquetas.size(), FilasSemana);
    EXPECT_EQ(QSet<QString>(etiquetas.begin(), etiquetas.end()).size(), FilasSemana);  // a category axis needs them distinct
    EXPECT_EQ(etiquetas.at(10), QString("1"));
    // Row 1 of the cleared chart holds a 0 but names no sampling: no point.
    EXPECT_EQ(PuntosSerie(s), (QList<QPointF>{{10, 2.5}, {20, 4.0}}));
    EXPECT_EQ(AyudaFila(s, 11, 2.5), QString("Muestreo 1: 2,5"));
    EXPECT_EQ(AyudaFila(s, 12, 0), QString());
    // With the maximum that SerieVacia leaves, the axis reaches 1; a maximum of 30 is used as it
    // is.
    EXPECT_EQ(TopeEje(s), 1.0);
    s.maximo = 30;
    EXPECT_EQ(TopeEje(s), 30.0);
}

// The derived datum of a typed value: the running total saves the typed
// boxes first, so the value just typed counts.
TEST_F(Prueba, DatoDerivadoDeUnValorTecleado)
{
    AltaMuestreo(2024, 10, "A", "DATO1=2");
    AltaMuestreo(2024, 20, "A", "DATO1=Null");
    AltaMuestreo(2024, 30, "A", "DATO1=5");
    Recordset rs = AbreMuestreos(bd, "41", "087", 2024, "P1", "A", true);
    // Positions count from 0, so this opens the second sampling, whose datum 1 is Null.
    rs.SetAbsolutePosition(1);
    // The total adds datum 1 up to the open sampling, 2 + 9 = 11. The typed 9 is so far only in
    // the boxes passed as {"9", ""}. The call also writes the totals of the other samplings, 2 and
    // 16.
    const ValorElaborado total = CalculaElaborado(rs, "P02A00", 1, "9", "", {"9", ""}, 2, {});
    EXPECT_EQ(total.accion, ValorElaborado::Pon);
    EXPECT_EQ(total.texto.trimmed(), QString("11"));
    EXPECT_EQ(Filas("SELECT DATO1, DATO2 FROM D_MUESTREOS WHERE CODIGOPT = '41-087-P1' ORDER BY DIAJES"),
              (QStringList{"2|2", "9|11", "5|16"}));

    // In the first case 125 / 50 gives 2,50. An empty source empties the target, while a division
    // by zero leaves it alone.
    struct Caso {
        const char *relacion, *origen, *destino;
        ValorElaborado::Accion accion;
        const char *texto;
    } casos[] = {
        {"P08D50", "125", "", ValorElaborado::Pon, "2,50"},
        {"P08D50", "", "3", ValorElaborado::Vacia, ""},
        {"P08S05", "7", "3", ValorElaborado::Nada, ""},  // zero divisor
        {"P08Q11", "7", " 3,5", ValorElaborado::Pon, "3,50"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.relacion);
        // The last argument supplies other data by number; answering "0" to each request makes the
        // zero divisor of the third case.
        const ValorElaborado e = CalculaElaborado(rs, QString::fromUtf8(c.relacion), 1, QString::fromUtf8(c.origen),
                                                  QString::fromUtf8(c.destino), {}, 0,
                                                  [](short) { return QStringLiteral("0"); });
        EXPECT_EQ(e.accion, c.accion);
        EXPECT_EQ(e.texto.trimmed(), QString::fromUtf8(c.texto));
    }
}

} // namespace
