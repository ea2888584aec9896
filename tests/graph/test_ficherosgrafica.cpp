/*
 * Checks the text formats that store a graph, a header and a print layout by writing sample
 * records, reading them back and comparing the fields. Older graph versions are typed by hand,
 * since the writer produces just the current one. Damaged input is derived from good output by
 * cutting it or replacing bytes, so some tests depend on exact values in the sample graph. A
 * refused file must return false with a message and leave the caller's record as it was.
 */
#include "graph/ficherosgrafica.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// The texts carry quotes and a comma to exercise the quoting of fields, and -0.1 has no exact
// binary form, so it shows whether a number survives the trip through text.
Curva curvaEjemplo(short k)
{
    Curva c;
    c.TipoDat_C = 3;
    c.Leyend_C = QStringLiteral("Prays \"flor\" %1").arg(k);
    c.LeyDef_C = QStringLiteral("Prays, oleae");
    c.CodProv_C = "23";
    c.CodTerm_C = "009";
    c.Año_C = 2023;
    c.CodParc_C = "P9";
    c.CodMuestr_C = "PRAYS";
    c.NoDato_C = k;
    c.TipoGraf_C = 1;
    c.Color_C = 0x00FF8040;
    c.Grosor_C = 2;
    c.Trazo_C = 3;
    c.Relleno_C = 4;
    // Stays within the permitted -2 to 2: curves 1, 2 and 3 get -1, 0 and 1. The damaged-file test
    // looks for exactly this run.
    c.Posic_C = short(k % 5 - 2);
    c.Max_C = 12.5f;
    c.Min_C = -0.1f;
    c.Umbral_C = -100;
    c.DiaIniAcum_C = 45;
    c.FechaIniAcum_C = "15/02/2023";
    c.Suavizado = 1;
    return c;
}

// Fills the optional parts as well, so a round trip covers the whole format. The months 3 and 9,
// the bar positions, the quoted "flor" and the "Liberation" font names are searched for as bytes
// in the damaged-file test; change them in both places.
FicheroGrafica graficaEjemplo()
{
    FicheroGrafica F;
    for (short k = 1; k <= 3; ++k)
        F.Curvas.push_back(curvaEjemplo(k));
    // An empty label, one outside ASCII and one made of quotes cover the awkward cases of a text
    // field.
    F.RotulosEscala = {QStringLiteral("Capturas"), QString(), QStringLiteral("Temperatura ºC"), QStringLiteral("\"%\"")};
    SerieOperaciones s;
    s.Clave = "Recolección";
    s.TipoOpc = "RECOLEC";
    s.CodProvincia = "23";
    s.CodTermino = "009";
    s.Anio = 2023;
    s.CodParcela = "P9";
    s.FilaGraf = 2;
    F.SeriesOpc.push_back(s);
    F.MesIni = 3;
    F.MesFin = 9;
    for (int m = 0; m < 3; ++m) {
        Cabecera c;
        IniciaCabecera(c);
        c.Tex = QStringLiteral("Línea \"%1\", con coma").arg(m + 1);
        // Puts 255 in a different byte for each line: 255, 65280 and 16711680. A mix-up of lines
        // or colour bytes would show.
        c.ColorTex = 255 << (8 * m);
        c.JustifTex = short(m + 1);
        c.Fuent.Nombre_F = "Arial";
        c.Fuent.Tamaño_F = short(10 + m);
        // Bold and italic go to different lines, so a reader that swapped the two flags would
        // fail.
        c.Fuent.Negrita_F = m == 1;
        c.Fuent.Italica_F = m == 2;
        F.Cabeceras.push_back(c);
    }
    F.PosLeyenda = QPoint(412, 17);
    F.AltoCabecera = 73;
    std::array<Fuente, 4> fuentes{};
    for (int f = 0; f < 4; ++f)
        fuentes[f] = {QStringLiteral("Liberation Sans"), short(7 + f), f == 0, f == 3};
    F.Fuentes = fuentes;
    return F;
}

// Uses EXPECT and not ASSERT, so one run reports the fields that differ together. The float fields
// are compared exactly, which requires the written text to hold enough digits.
void esperaIguales(const Curva &a, const Curva &b)
{
    EXPECT_EQ(a.TipoDat_C, b.TipoDat_C);
    EXPECT_EQ(a.Leyend_C, b.Leyend_C);
    EXPECT_EQ(a.LeyDef_C, b.LeyDef_C);
    EXPECT_EQ(a.CodProv_C, b.CodProv_C);
    EXPECT_EQ(a.CodTerm_C, b.CodTerm_C);
    EXPECT_EQ(a.Año_C, b.Año_C);
    EXPECT_EQ(a.CodParc_C, b.CodParc_C);
    EXPECT_EQ(a.CodMuestr_C, b.CodMuestr_C);
    EXPECT_EQ(a.NoDato_C, b.NoDato_C);
    EXPECT_EQ(a.TipoGraf_C, b.TipoGraf_C);
    EXPECT_EQ(a.Color_C, b.Color_C);
    EXPECT_EQ(a.Grosor_C, b.Grosor_C);
    EXPECT_EQ(a.Trazo_C, b.Trazo_C);
    EXPECT_EQ(a.Relleno_C, b.Relleno_C);
    EXPECT_EQ(a.Posic_C, b.Posic_C);
    EXPECT_EQ(a.Max_C, b.Max_C);
    EXPECT_EQ(a.Min_C, b.Min_C);
    EXPECT_EQ(a.Umbral_C, b.Umbral_C);
    EXPECT_EQ(a.DiaIniAcum_C, b.DiaIniAcum_C);
    EXPECT_EQ(a.FechaIniAcum_C, b.FechaIniAcum_C);
    EXPECT_EQ(a.Suavizado, b.Suavizado);
}

void esperaIguales(const Cabecera &a, const Cabecera &b)
{
    EXPECT_EQ(a.Tex, b.Tex);
    EXPECT_EQ(a.ColorTex, b.ColorTex);
    EXPECT_EQ(a.JustifTex, b.JustifTex);
    EXPECT_EQ(a.Fuent.Nombre_F, b.Fuent.Nombre_F);
    EXPECT_EQ(a.Fuent.Tamaño_F, b.Fuent.Tamaño_F);
    EXPECT_EQ(a.Fuent.Negrita_F, b.Fuent.Negrita_F);
    EXPECT_EQ(a.Fuent.Italica_F, b.Fuent.Italica_F);
}

} // namespace

TEST(FicheroGrafica, EscritaYLeidaDevuelveLoMismo)
{
    const FicheroGrafica F = graficaEjemplo();
    const QByteArray datos = EscribeFicheroGrafica(F);
    FicheroGrafica L;
    QString error;
    // The later checks index into the vectors, so the test ends here if the reading failed.
    ASSERT_TRUE(LeeFicheroGrafica(datos, L, error)) << error.toStdString();
    EXPECT_EQ(L.Version, 9);
    ASSERT_EQ(L.Curvas.size(), F.Curvas.size());
    for (size_t k = 0; k < F.Curvas.size(); ++k)
        esperaIguales(L.Curvas[k], F.Curvas[k]);
    EXPECT_EQ(L.RotulosEscala, F.RotulosEscala);
    ASSERT_EQ(L.SeriesOpc.size(), 1u);
    EXPECT_EQ(L.SeriesOpc[0].Clave, "Recolección");
    EXPECT_EQ(L.SeriesOpc[0].TipoOpc, "RECOLEC");
    EXPECT_EQ(L.SeriesOpc[0].CodParcela, "P9");
    EXPECT_EQ(L.SeriesOpc[0].Anio, 2023);
    EXPECT_EQ(L.SeriesOpc[0].FilaGraf, 2);
    EXPECT_EQ(L.MesIni, 3);
    EXPECT_EQ(L.MesFin, 9);
    ASSERT_EQ(L.Cabeceras.size(), 3u);
    for (int m = 0; m < 3; ++m)
        esperaIguales(L.Cabeceras[m], F.Cabeceras[m]);
    EXPECT_EQ(L.PosLeyenda, QPoint(412, 17));
    EXPECT_EQ(L.AltoCabecera, 73);
    // Guards the dereferences below: the fonts are optional and would be empty in an older file.
    ASSERT_TRUE(L.Fuentes.has_value());
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ((*L.Fuentes)[f].Nombre_F, "Liberation Sans");
        EXPECT_EQ((*L.Fuentes)[f].Tamaño_F, 7 + f);
        EXPECT_EQ((*L.Fuentes)[f].Negrita_F, f == 0);
        EXPECT_EQ((*L.Fuentes)[f].Italica_F, f == 3);
    }
    // Windows-1252 text, CR LF lines.
    EXPECT_TRUE(datos.contains("\"Recolecci\xf3n\",\"RECOLEC\"\r\n"));
    // C3 B3 is how UTF-8 writes the accented o that Windows-1252 stores as the single byte F3.
    EXPECT_FALSE(datos.contains("\xc3\xb3"));
}

// Pins the layout line by line: tag, number of curves, four scale labels, number of series,
// months, then the header lines. Three default header lines are written although the record has
// none, and the height appears as 50.
TEST(FicheroGrafica, GraficaVaciaTieneLasLineasDeLaVersionActual)
{
    FicheroGrafica F;
    F.PosLeyenda = QPoint(5, 6);
    const QByteArray datos = EscribeFicheroGrafica(F);
    EXPECT_TRUE(datos.startsWith("\"ver09\"\r\n0\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n1,12\r\n3\r\n"
                                 "\"\"\r\n0,2\r\n\"MS Sans Serif\",8,#FALSE#,#FALSE#\r\n"))
        << datos.toStdString();
    EXPECT_TRUE(datos.contains("\r\n5\r\n6\r\n50\r\n\"MS Sans Serif\",8,#FALSE#,#FALSE#\r\n"));
    EXPECT_TRUE(datos.endsWith("\r\n"));
}

// Hand-made files of the older versions: what each lacks stays empty.
TEST(FicheroGrafica, VersionesAntiguas)
{
    // These pieces are common to the versions below, which differ in the limits line and in what
    // follows the months. From version 5 that line has a fourth value, the starting day, and from
    // 7 a date; version 8 adds a line for the smoothing.
    const QByteArray curva = "\"Def\",\"Ley\"\r\n\"23\",\"009\",2020,\"P1\",\"PRAYS\",2\r\n3,0,255,0,1,0\r\n";
    const QByteArray medio = "\"Esc1\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n2,11\r\n";
    // Header lines appear from version 2 on. In the samples from version 4 on they are followed by
    // the bar position of the curve, the two legend coordinates and the header height.
    const QByteArray cabecera3 = "3\r\n\"Uno\"\r\n0,1\r\n\"Arial\",9,#TRUE#,#FALSE#\r\n"
                                 "\"Dos\"\r\n0,2\r\n\"Arial\",9,#FALSE#,#FALSE#\r\n"
                                 "\"Tres\"\r\n0,3\r\n\"Arial\",9,#FALSE#,#TRUE#\r\n";
    struct Caso {
        const char *nombre;
        QByteArray datos;
        short version;
        short diaIni;
        const char *fecha;
        short suavizado;
        short posic;
        bool conCabeceras;
        bool conLeyenda;
        // 50 is the height the record shows when the file does not store one.
        short alto;
    } casos[] = {
        {"ver01", "\"ver01\"\r\n1\r\n" + curva + "10,0,5.5\r\n" + medio, 1, 0, "", 0, 0, false, false, 50},
        {"ver02", "\"ver02\"\r\n1\r\n" + curva + "10,0,5.5\r\n" + medio + cabecera3, 2, 0, "", 0, 0, true, false, 50},
        {"ver04", "\"ver04\"\r\n1\r\n" + curva + "10,0,.5\r\n" + medio + cabecera3 + "-1\r\n30.4\r\n12\r\n64\r\n", 4, 0,
         "", 0, -1, true, true, 64},
        {"ver05", "\"ver05\"\r\n1\r\n" + curva + "10,0,.5,33\r\n" + medio + cabecera3 + "1\r\n30\r\n12\r\n64\r\n", 5, 33,
         "", 0, 1, true, true, 64},
        {"ver07", "\"ver07\"\r\n1\r\n" + curva + "10,0,.5,33,\"02/02/2020\"\r\n" + medio + cabecera3
                      + "1\r\n30\r\n12\r\n64\r\n",
         7, 33, "02/02/2020", 0, 1, true, true, 64},
        {"ver08", "\"ver08\"\r\n1\r\n" + curva + "10,0,.5,33,\"02/02/2020\"\r\n1\r\n" + medio + cabecera3
                      + "1\r\n30\r\n12\r\n64\r\n",
         8, 33, "02/02/2020", 1, 1, true, true, 64},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        FicheroGrafica F;
        QString error;
        ASSERT_TRUE(LeeFicheroGrafica(c.datos, F, error)) << error.toStdString();
        EXPECT_EQ(F.Version, c.version);
        ASSERT_EQ(F.Curvas.size(), 1u);
        EXPECT_EQ(F.Curvas[0].LeyDef_C, "Def");
        EXPECT_EQ(F.Curvas[0].Color_C, 255);
        EXPECT_EQ(F.Curvas[0].Max_C, 10);
        EXPECT_EQ(F.Curvas[0].DiaIniAcum_C, c.diaIni);
        EXPECT_EQ(F.Curvas[0].FechaIniAcum_C, c.fecha);
        EXPECT_EQ(F.Curvas[0].Suavizado, c.suavizado);
        EXPECT_EQ(F.Curvas[0].Posic_C, c.posic);
        EXPECT_EQ(F.RotulosEscala[0], "Esc1");
        EXPECT_EQ(F.MesIni, 2);
        EXPECT_EQ(F.MesFin, 11);
        EXPECT_EQ(F.Cabeceras.size(), c.conCabeceras ? 3u : 0u);
        EXPECT_EQ(F.PosLeyenda.has_value(), c.conLeyenda);
        EXPECT_EQ(F.AltoCabecera, c.alto);
        // Fonts belong to version 9, so no older file may leave any.
        EXPECT_FALSE(F.Fuentes.has_value());
    }
    FicheroGrafica F;
    QString error;
    ASSERT_TRUE(LeeFicheroGrafica(casos[2].datos, F, error));
    // Index 2 is the version 4 file: ".5" is accepted without its leading zero, and the legend
    // coordinate 30.4 becomes 30.
    EXPECT_EQ(F.Curvas[0].Umbral_C, 0.5f);
    EXPECT_EQ(F.PosLeyenda, QPoint(30, 12));
}

// Damaged, foreign and out-of-limit files are refused and the record is
// left as it was.
TEST(FicheroGrafica, FicherosDanadosSeRechazanSinTocarNada)
{
    const QByteArray bueno = EscribeFicheroGrafica(graficaEjemplo());
    QByteArray otroTipo = EscribeFicheroCabecera({}, 50);
    QByteArray demasiadasCurvas = "\"ver09\"\r\n126\r\n";
    QByteArray mesesAlReves = bueno;
    // Depends on the months of the sample graph. If they changed, nothing would be replaced, the
    // file would stay valid and the refusal check would fail.
    mesesAlReves.replace("\r\n3,9\r\n", "\r\n9,3\r\n");
    QByteArray comillaSuelta = bueno;
    // A quote inside a text is written twice. With single ones the field ends before flor and the
    // rest of the line no longer fits.
    comillaSuelta.replace("\"\"flor\"\"", "\"flor\"");
    QByteArray posicionMala = bueno;
    // Changes the position of the third curve from 1 to 7, outside -2 to 2, and leaves the rest of
    // the file intact.
    posicionMala.replace("\r\n-1\r\n0\r\n1\r\n", "\r\n-1\r\n0\r\n7\r\n");
    const struct {
        const char *nombre;
        QByteArray datos;
    } casos[] = {
        {"vacío", QByteArray()},
        {"cortado", bueno.left(bueno.size() / 2)},
        {"sin la última fuente", bueno.left(bueno.lastIndexOf("\"Liberation"))},
        {"con datos de más", bueno + "\"otro\"\r\n"},
        {"de otro programa", "MZ\x90\x00\x03\x00\x00\x00"},
        {"cabecera", otroTipo},
        {"versión futura", "\"ver10\"\r\n0\r\n"},
        {"demasiadas curvas", demasiadasCurvas},
        {"meses al revés", mesesAlReves},
        {"comilla sin doblar", comillaSuelta},
        {"posición de barra fuera de -2..2", posicionMala},
    };
    // Values no editor gives, which would draw off the window.
    FicheroGrafica fuera = graficaEjemplo();
    // The writer puts out these values as they are given; it is the reader that has to refuse
    // them.
    fuera.PosLeyenda = QPoint(-30000, 30000);
    const QByteArray leyendaFuera = EscribeFicheroGrafica(fuera);
    fuera = graficaEjemplo();
    fuera.AltoCabecera = 1000;
    const QByteArray cabeceraAlta = EscribeFicheroGrafica(fuera);
    fuera = graficaEjemplo();
    (*fuera.Fuentes)[1].Tamaño_F = 30000;
    const QByteArray fuenteEnorme = EscribeFicheroGrafica(fuera);
    fuera = graficaEjemplo();
    fuera.Cabeceras[0].Fuent.Tamaño_F = 30000;
    const QByteArray rotuloEnorme = EscribeFicheroGrafica(fuera);
    const struct {
        const char *nombre;
        QByteArray datos;
    } fueraDeRango[] = {{"leyenda fuera", leyendaFuera},
                        {"cabecera de 1.000", cabeceraAlta},
                        {"fuente de 30.000", fuenteEnorme},
                        {"línea de cabecera de 30.000", rotuloEnorme}};
    for (const auto &c : fueraDeRango) {
        SCOPED_TRACE(c.nombre);
        FicheroGrafica F = graficaEjemplo();
        // Differs from the 3 stored in the files, so a reader that filled the record before
        // finishing its checks would be found out.
        F.MesIni = 5;
        QString error;
        EXPECT_FALSE(LeeFicheroGrafica(c.datos, F, error));
        EXPECT_EQ(F.MesIni, 5);
    }
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        FicheroGrafica F = graficaEjemplo();
        F.MesIni = 5;
        QString error;
        EXPECT_FALSE(LeeFicheroGrafica(c.datos, F, error));
        // Compares just the beginning, so the message may go on with details.
        EXPECT_TRUE(error.startsWith("El fichero no es una gráfica de Parvel o está dañado")) << error.toStdString();
        EXPECT_EQ(F.Curvas.size(), 3u);
        EXPECT_EQ(F.MesIni, 5);
    }
}

// Random bytes, cut files and single-byte changes: never a crash, and a
// file that is refused leaves the record untouched.
TEST(FicheroGrafica, LectorAguantaFicherosAleatorios)
{
    // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
    QRandomGenerator azar(4242);
    const QByteArray bueno = EscribeFicheroGrafica(graficaEjemplo());
    // Made of characters the format itself uses, so that more of the input gets past the first
    // checks. The terminating zero of the array is left out by the - 1 where it is indexed.
    const char alfabeto[] = "\"\r\n,#0123456789.-veTRUEFALS x\xf1";
    for (int vuelta = 0; vuelta < 3000; ++vuelta) {
        QByteArray datos;
        switch (vuelta % 3) {
        case 0:
            // bounded(n) stays below n, so the cut always loses at least the last byte.
            datos = bueno.left(azar.bounded(bueno.size()));
            break;
        case 1:
            datos = bueno;
            // Three replacements that keep the length. They may hit the same byte or write what
            // was already there, so the result can still be a valid file; both outcomes are
            // handled below.
            for (int i = 0; i < 3; ++i)
                datos[azar.bounded(datos.size())] = alfabeto[azar.bounded(int(sizeof alfabeto) - 1)];
            break;
        default:
            // The upper limit is exclusive: the tags go from ver01 to ver09, followed by up to 199
            // random characters.
            datos = "\"ver0" + QByteArray::number(azar.bounded(1, 10)) + "\"\r\n";
            for (int i = azar.bounded(200); i > 0; --i)
                datos += alfabeto[azar.bounded(int(sizeof alfabeto) - 1)];
        }
        FicheroGrafica F;
        F.MesIni = 7;
        QString error;
        if (!LeeFicheroGrafica(datos, F, error)) {
            ASSERT_EQ(F.MesIni, 7);
            ASSERT_TRUE(F.Curvas.empty());
            ASSERT_FALSE(error.isEmpty());
        } else {
            // A file that is accepted must still respect the limits on curves and header lines.
            ASSERT_LE(F.Curvas.size(), size_t(Grafica::MaxCurvas));
            ASSERT_LE(F.Cabeceras.size(), 3u);
        }
    }
}

TEST(FicheroCabecera, EscritaYLeidaYVersionesSinAltura)
{
    std::array<Cabecera, 3> lineas{};
    for (int m = 0; m < 3; ++m) {
        IniciaCabecera(lineas[m]);
        lineas[m].Tex = QStringLiteral("Dice \"hola\", %1").arg(m);
        lineas[m].ColorTex = 0x123456 + m;
        // Gives 3, 2 and 1, so the three alignments are covered and none matches its line number
        // by chance except the middle one.
        lineas[m].JustifTex = short(3 - m);
        lineas[m].Fuent = {QStringLiteral("Liberation Serif"), short(12 + m), m == 0, m == 1};
    }
    const QByteArray datos = EscribeFicheroCabecera(lineas, 123);
    // One line for the tag, one for the count, three for each of the three header lines and one
    // for the height: 1 + 1 + 9 + 1 = 12.
    EXPECT_EQ(datos.count("\r\n"), 12);
    FicheroCabecera F;
    QString error;
    ASSERT_TRUE(LeeFicheroCabecera(datos, F, error)) << error.toStdString();
    ASSERT_EQ(F.Lineas.size(), 3u);
    for (int m = 0; m < 3; ++m)
        esperaIguales(F.Lineas[m], lineas[m]);
    EXPECT_EQ(F.Alto, 123);

    // Two lines and another tag: no height.
    ASSERT_TRUE(LeeFicheroCabecera("\"ver1\"\r\n2\r\n\"a\"\r\n0,1\r\n\"Arial\",8,#FALSE#,#FALSE#\r\n"
                                   "\"b\"\r\n0,3\r\n\"Arial\",8,#FALSE#,#FALSE#\r\n",
                                   F, error))
        << error.toStdString();
    // F still held three lines and a height of 123 from the first reading, so these checks also
    // show that a successful read replaces the old contents.
    EXPECT_EQ(F.Lineas.size(), 2u);
    EXPECT_FALSE(F.Alto.has_value());
}

TEST(FicheroCabecera, DanadosSeRechazan)
{
    std::array<Cabecera, 3> lineas{};
    for (Cabecera &c : lineas)
        IniciaCabecera(c);
    const QByteArray bueno = EscribeFicheroCabecera(lineas, 60);
    FicheroCabecera leido;
    QString sinError;
    // Proves first that the undamaged file is accepted; otherwise the refusals below could have
    // another cause.
    ASSERT_TRUE(LeeFicheroCabecera(bueno, leido, sinError)) << sinError.toStdString();
    std::array<Cabecera, 3> enorme = lineas;
    enorme[2].Fuent.Tamaño_F = 30000;
    // Dropping six bytes removes the height line and the line end before it, so the current tag
    // promises a height that is not there. Other cases announce four lines, belong to another kind
    // of file or carry extra data. Heights 1000 and 10 are refused while 60 passes.
    const QByteArray casos[] = {
        QByteArray(),
        bueno.left(bueno.size() - 6),
        "\"ver2\"\r\n4\r\n",
        EscribeFicheroGrafica(FicheroGrafica()),
        EscribeFicheroImpresion(FicheroImpresion()),
        bueno + "1\r\n",
        // Heights and sizes no editor gives.
        EscribeFicheroCabecera(lineas, 1000),
        EscribeFicheroCabecera(lineas, 10),
        EscribeFicheroCabecera(enorme, 60),
    };
    for (const QByteArray &c : casos) {
        FicheroCabecera F;
        // A mark that none of the files contains, to detect a record changed by a failed read.
        F.Alto = 77;
        QString error;
        EXPECT_FALSE(LeeFicheroCabecera(c, F, error)) << c.toStdString();
        EXPECT_EQ(F.Alto, 77);
        EXPECT_TRUE(error.startsWith("El fichero no es una cabecera"));
    }
}

TEST(FicheroImpresion, EscritoYLeidoYDanados)
{
    FicheroImpresion F{12.5f, 0, 180, 95.25f, 3, 2};
    const QByteArray datos = EscribeFicheroImpresion(F);
    // Six numbers, one on each line, in the order of the fields, with a point as decimal separator
    // and no decimals for whole numbers.
    EXPECT_EQ(datos, "\"ver1\"\r\n12.5\r\n0\r\n180\r\n95.25\r\n3\r\n2\r\n");
    FicheroImpresion L;
    QString error;
    ASSERT_TRUE(LeeFicheroImpresion(datos, L, error));
    EXPECT_EQ(L.MargenX, 12.5f);
    EXPECT_EQ(L.MargenY, 0);
    EXPECT_EQ(L.Ancho, 180);
    EXPECT_EQ(L.Alto, 95.25f);
    EXPECT_EQ(L.Centrado, 3);
    EXPECT_EQ(L.Orientacion, 2);
    // Any tag is read.
    ASSERT_TRUE(LeeFicheroImpresion("\"otra\"\r\n1\r\n2\r\n3\r\n4\r\n0\r\n1\r\n", L, error));
    EXPECT_EQ(L.Alto, 4);

    // In order: three values missing, centring 5, orientation 3, a negative margin, a number in
    // quotes and a file of another kind. The files accepted above use centring 0 and 3 and
    // orientation 1 and 2.
    const QByteArray malos[] = {
        "\"ver1\"\r\n1\r\n2\r\n3\r\n",
        "\"ver1\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n1\r\n",
        "\"ver1\"\r\n1\r\n2\r\n3\r\n4\r\n0\r\n3\r\n",
        "\"ver1\"\r\n-1\r\n2\r\n3\r\n4\r\n0\r\n1\r\n",
        "\"ver1\"\r\n\"1\"\r\n2\r\n3\r\n4\r\n0\r\n1\r\n",
        EscribeFicheroCabecera({}, 50),
    };
    for (const QByteArray &m : malos) {
        FicheroImpresion R;
        // The numeric samples hold 3 as the width, so a partly filled record would lose this 111.
        R.Ancho = 111;
        EXPECT_FALSE(LeeFicheroImpresion(m, R, error)) << m.toStdString();
        EXPECT_EQ(R.Ancho, 111);
    }
}
