// The cover page of a farm notebook: its texts, boxes and logo by position
// in millimetres, in the agreement modes and in integrated management.

#include "capturas.h"
#include "pruebacuaderno.h"
#include "textosmm.h"

#include "core/cultivoactual.h"
#include "core/literales.h"
#include "notebook/portadace.h"
#include "notebook/salidace.h"

#include <cmath>

using namespace Globales;

namespace {

// Draws the notebook's cover on a recording preview and checks where its texts, boxes and logo
// fall, in millimetres. SetUp fills the agenda with the people and firms of one farm and fills d
// with the data of the cover; a test changes d, the agenda or the globals for agreement and crop,
// and then calls Dibuja. Each call replaces textos, cajas, imagenes and centros, which the checks
// read directly or through En, so they describe the latest drawing. The last test needs no
// drawing: it checks the line that lists the crops.
struct CajaMm {
    double x1, y1, x2, y2;
};

class PortadaCE : public PruebaCuaderno
{
protected:
    void SetUp() override
    {
        PruebaCuaderno::SetUp();
        if (HasFatalFailure())
            return;
        TituloCultivo = QStringLiteral("Olivar");
        const QString ente = QStringLiteral(
            "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, DATO1, DATO4, DATO5, DATO6, DATO7, DATO8, DATO10, "
            "DATO11, DATO12, DATO14, DATO16) VALUES ('%1', %2, '%3', '%4', '%3', '%5', '%6', 'Jaén', '953000%2', "
            "'953111%2', 'e%2@correo.es', '23440', '%7', '%8')");
        EnParcelas({
            QStringLiteral("DELETE FROM D_AGENDA2"),
            ente.arg(QStringLiteral("Ana Ruiz Paz"), QStringLiteral("3"), QStringLiteral("12345678Z"),
                     QStringLiteral("Ana"), QStringLiteral("C/ Olivo 2"), QStringLiteral("Baeza"),
                     QStringLiteral("Las Escuelas"), QStringLiteral("ES230001")),
            // The representative has no locality: the address line takes the municipality.
            ente.arg(QStringLiteral("Luis Ruiz"), QStringLiteral("1"), QStringLiteral("22222222J"),
                     QStringLiteral("Luis"), QStringLiteral("C/ Mayor 1"), QStringLiteral("Úbeda"), QString(),
                     QString()),
            ente.arg(QStringLiteral("Eva Sanz"), QStringLiteral("2"), QStringLiteral("33333333P"),
                     QStringLiteral("Eva"), QStringLiteral("C/ Río 3"), QStringLiteral("Jaén"), QString(),
                     QStringLiteral("ROPO-77")),
            ente.arg(QStringLiteral("Olivar del Sur"), QStringLiteral("22"), QStringLiteral("F23000001"),
                     QStringLiteral("Cooperativa Olivar del Sur"), QStringLiteral("Ctra. Sur km 4"),
                     QStringLiteral("Martos"), QString(), QStringLiteral("AN/23-00012")),
            ente.arg(QStringLiteral("Certifica SL"), QStringLiteral("6"), QStringLiteral("B23999999"),
                     QStringLiteral("Certifica"), QStringLiteral("Av. Andalucía 9"), QStringLiteral("Jaén"),
                     QString(), QStringLiteral("CERT-5")),
            ente.arg(QStringLiteral("Asesora SA"), QStringLiteral("23"), QStringLiteral("A23888888"),
                     QStringLiteral("Asesora"), QString(), QString(), QString(), QString()),
        });
        d.Titulo = QStringLiteral("CUADERNO DE EXPLOTACIÓN DE PRODUCCIÓN INTEGRADA");
        d.Orden = QStringLiteral("(Decreto 245/2003 de 2 de septiembre)");
        d.Cuaderno = kCuaderno1;
        d.Campania = QStringLiteral("2023");
        d.Anio = 2023;
        // The index is the number of the datum: 3 is the holder and 12 the one behind the TOLMI
        // text. The loop runs to the size of d.Datos, so this array must have at least as many
        // entries.
        const char *datos[] = {"", "AN/23-00012", "No", "Ana Ruiz Paz", "Luis Ruiz", "Técnico", "Asesora SA",
                               "Eva Sanz", "Certifica SL", "12345678Z", "", "ES230001", ""};
        for (size_t i = 0; i < d.Datos.size(); ++i)
            d.Datos[i] = QString::fromUtf8(datos[i]);
        d.RegEpa = QStringLiteral("REGEPA: ES230001");
        d.Tolmi = QStringLiteral("TOLMI: ");
    }

    // The cover drawn on a preview page 297 mm wide.
    void Dibuja(const QString &png = QString())
    {
        SalidaCE salida(QStringLiteral("Prev"));
        ImprimePortadaCE(bd, salida, d);
        Lienzo &l = salida.Salida();
        textos = TextosMm(l);
        // Emptied because a test may draw several covers with one fixture, and boxes left from the
        // cover before would upset the count of five.
        cajas.clear();
        imagenes.clear();
        centros.clear();
        for (const Lienzo::Trazo &t : l.Trazos()) {
            // The preview has 4 pixels to the millimetre, so the mean of the two edges is their
            // sum / 8. A text drawn twice keeps its last middle.
            if (t.tipo == Lienzo::Trazo::Texto)
                centros[t.texto] = (t.p1.x() + t.p2.x()) / 8;
            const CajaMm c{t.p1.x() / 4, t.p1.y() / 4, t.p2.x() / 4, t.p2.y() / 4};
            if (t.tipo == Lienzo::Trazo::Caja)
                cajas << c;
            else if (t.tipo == Lienzo::Trazo::Imagen)
                imagenes << c;
        }
        EXPECT_EQ(salida.Paginas(), 1);
        l.FinDocumento();
        if (!png.isEmpty())
            GuardaCaptura(salida.Imagen(), png);
    }

    // The text's top-left corner; a failure when it is not drawn.
    std::pair<double, double> En(const QString &texto)
    {
        // The whole text has to match. A miss is recorded without stopping the test, so the
        // remaining positions are still checked.
        const TextoMm *t = Busca(textos, texto);
        if (!t) {
            ADD_FAILURE() << "no se dibuja: " << texto.toStdString();
            return {-1, -1};
        }
        return {t->x, t->y};
    }

    DatosPortadaCE d;
    QList<TextoMm> textos;
    QList<CajaMm> cajas, imagenes;
    QMap<QString, double> centros;  // the middle of each text across, in millimetres
};

// A preview pixel is 0.25 mm, so 0.3 allows for one pixel of rounding. As a macro it reports the
// caller's line and accepts a message with <<.
#define EXPECT_MM(a, b) EXPECT_NEAR(a, b, 0.3)

} // namespace

TEST_F(PortadaCE, CabeceraCajasYDatosDelOperador)
{
    Dibuja(QStringLiteral("portada_operador"));
    // Heading lines centred across the page.
    for (const char *t : {"CUADERNO DE EXPLOTACIÓN DE PRODUCCIÓN INTEGRADA", "(Decreto 245/2003 de 2 de septiembre)",
                          "AN/23-00012-23-0001", "CULTIVO: OLIVAR / 2023"}) {
        ASSERT_TRUE(centros.contains(QString::fromUtf8(t))) << t;
        // Half of 297. The middle is compared because the left edge would move with the width of
        // the font.
        EXPECT_MM(centros.value(QString::fromUtf8(t)), 148.5) << t;
    }
    EXPECT_MM(En(d.Titulo).second, 5);
    EXPECT_MM(En(d.Orden).second, 12);
    EXPECT_MM(En(kCuaderno1).second, 19);
    EXPECT_MM(En(QStringLiteral("CULTIVO: OLIVAR / 2023")).second, 27);

    // Four boxes 256 mm wide from x 22 and the signature box from 150 to 278.
    ASSERT_EQ(cajas.size(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_MM(cajas[i].x1, 22);
        EXPECT_MM(cajas[i].x2, 278);
    }
    EXPECT_MM(cajas[0].y1, 40);
    // The boxes after the first are shifted by half a text line, which depends on the font. The
    // shift is read off the second box, held between 1.5 and 3.5 mm and then used for the others;
    // 12 points are 4.23 mm, so a little over 2 is to be expected.
    const double hA2 = cajas[1].y1 - 78;  // half the height of a 12-point line
    EXPECT_GT(hA2, 1.5);
    EXPECT_LT(hA2, 3.5);
    EXPECT_MM(cajas[0].y2 - cajas[0].y1, 34);
    EXPECT_MM(cajas[1].y2 - cajas[1].y1, 22);
    EXPECT_MM(cajas[2].y1, 107 + hA2);
    EXPECT_MM(cajas[3].y1, 138 + hA2);
    EXPECT_MM(cajas[4].x1, 150);
    EXPECT_MM(cajas[4].x2, 278);
    EXPECT_MM(cajas[4].y1, 166 + hA2);
    EXPECT_MM(cajas[4].y2 - cajas[4].y1, 16);
    EXPECT_MM(En(QStringLiteral("Perteneciente a la Explotación:")).first, 23);
    EXPECT_LT(En(QStringLiteral("Asesor:")).second, cajas[1].y1);

    // Each datum in its column, on the row of its box.
    const double T0d = 40 + 1.4;
    struct Caso {
        const char *texto;
        double x;
    };
    const Caso enLaPrimeraFila[] = {
        {"Ana Ruiz Paz", 26}, {"CIF/NIF: 12345678Z", 116}, {"REGEPA: ES230001", 156}};
    for (const Caso &c : enLaPrimeraFila) {
        EXPECT_MM(En(QString::fromUtf8(c.texto)).first, c.x) << c.texto;
        EXPECT_MM(En(QString::fromUtf8(c.texto)).second, T0d) << c.texto;
    }
    // Texts start 4 mm inside the wide boxes (22 + 4 = 26) and 2 mm inside the signature box (150
    // + 2 = 152). The cooperative appears by the long name in its DATO1, while the holder, the
    // representative and the adviser appear by the names in d.Datos.
    const Caso columnas[] = {
        {"PROVINCIA: Jaén", 26},
        {"MUNICIPIO: Baeza", 116},
        {"LOCALIDAD: Las Escuelas", 196},
        {"DIRECCIÓN: C/ Olivo 2  /  C.Postal: 23440", 26},
        {"Tfno: 9530003", 116},
        {"Fax: 9531113", 156},
        {"Correo: e3@correo.es", 196},
        {"Representante Legal: ", 26},
        {"Luis Ruiz", 26},
        {"NIF: 22222222J", 116},
        {"DIRECCIÓN: C/ Mayor 1  /  C.Postal: 23440   Úbeda   Jaén", 26},
        {"Eva Sanz", 26},
        {"NIF: 33333333P", 116},
        {"Nº Reg. en el ROPO: ROPO-77", 26},
        {"TIPO: Técnico", 26},
        {"ENTIDAD (en su caso): Asesora SA", 26},
        {"CIF Entidad: A23888888", 156},
        {"Cooperativa Olivar del Sur", 26},
        {"CIF/NIF: F23000001", 116},
        {"Nº Inscripción en Registro Operadores P.I.: AN/23-00012", 26},
        {"Es un API: No", 116},
        {"DIRECCIÓN: Ctra. Sur km 4  /  C.Postal: 23440", 26},
        {"Certifica SL", 26},
        {"CIF/NIF: B23999999", 116},
        {"Nº de Inscripción: CERT-5", 26},
        {"Firma del titular o representante de la explotación (1)", 152},
        {"Fecha:", 152},
    };
    for (const Caso &c : columnas)
        EXPECT_MM(En(QString::fromUtf8(c.texto)).first, c.x) << c.texto;
    // Rows of one box share their line; the boxes' names stand on their first row.
    EXPECT_MM(En(QStringLiteral("NIF: 22222222J")).second, En(QStringLiteral("Luis Ruiz")).second);
    EXPECT_MM(En(QStringLiteral("NIF: 33333333P")).second, cajas[1].y1 + 1.4);
    EXPECT_MM(En(QStringLiteral("Cooperativa Olivar del Sur")).second, cajas[2].y1 + 1.4);
    EXPECT_MM(En(QStringLiteral("Certifica SL")).second, cajas[3].y1 + 1.4);
    EXPECT_MM(En(QStringLiteral("PROVINCIA: Jaén")).second, En(QStringLiteral("LOCALIDAD: Las Escuelas")).second);
    // The legal notes under the boxes.
    for (short n = 1; n <= 2; ++n)
        EXPECT_MM(En(LeeLiteral2(QStringLiteral("FIRMARepte"), n)).first, 22) << n;
    EXPECT_LT(En(LeeLiteral2(QStringLiteral("FIRMARepte"), 1)).second, En(LeeLiteral2(QStringLiteral("FIRMARepte"), 2)).second);
    // Datum 12 empty: no TOLMI text.
    EXPECT_FALSE(Busca(textos, QStringLiteral("TOLMI: ")));
    EXPECT_TRUE(imagenes.isEmpty());
}

TEST_F(PortadaCE, TitularSinFichaEnLaAgendaYLogotipo)
{
    // Type 3 is the holder's record. Without it the name still prints, because it comes from
    // d.Datos and not from the agenda.
    EnParcelas({QStringLiteral("DELETE FROM D_AGENDA2 WHERE TIPODATO = 3")});
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    d.Logo = logo;
    // These proportions, 5 to 3, differ from the picture's 4 to 3, so the checks show that the
    // drawn size follows TamanoLogo: 1500 / 66 = 22.7 by 900 / 66 = 13.6 mm.
    d.TamanoLogo = QSizeF(1500, 900);
    Dibuja(QStringLiteral("portada_logo"));
    // The labels print with nothing after them; the holder's name still prints.
    for (const char *t : {"CIF/NIF: ", "PROVINCIA: ", "MUNICIPIO: ", "Correo: "})
        EXPECT_TRUE(Busca(textos, QString::fromUtf8(t))) << t;
    EXPECT_MM(En(QStringLiteral("Ana Ruiz Paz")).second, 41.4);
    // The logo at the right, sized from the window's picture.
    ASSERT_EQ(imagenes.size(), 1);
    // 297 - 30 - 11 = 256: the wider the logo, the further left it starts.
    EXPECT_MM(imagenes[0].x1, std::nearbyint(297 - 1500.0 / 50 - 11));
    EXPECT_MM(imagenes[0].y1, 5);
    EXPECT_MM(imagenes[0].x2 - imagenes[0].x1, 1500.0 / 66);
    EXPECT_MM(imagenes[0].y2 - imagenes[0].y1, 900.0 / 66);
}

TEST_F(PortadaCE, TituloYLineaDeCultivoSegunConvenioYCultivo)
{
    struct Caso {
        const char *convenio, *cultivo, *titulo, *linea;
    };
    const Caso casos[] = {
        {"Operador", "Olivo", "CUADERNO DE EXPLOTACIÓN DE PRODUCCIÓN INTEGRADA", "CULTIVO: OLIVAR / 2023"},
        {"Operador", "Melocoton", "CUADERNO DE EXPLOTACIÓN DE PRODUCCIÓN INTEGRADA",
         "FRUTALES DE HUESO: MELOCOTONERO Y CIRUELO"},
        {"VADAD", "Olivo", "", "CULTIVO: OLIVAR / 2023"},
    };
    for (const Caso &c : casos) {
        // Agreement and crop reach the cover as globals and not through d, so each case sets them
        // before drawing.
        TipoConvenio = QString::fromUtf8(c.convenio);
        CultivoBD = QString::fromUtf8(c.cultivo);
        d.Titulo = QString::fromUtf8(c.titulo);
        Dibuja();
        EXPECT_EQ(Busca(textos, QString::fromUtf8(c.titulo)) != nullptr, *c.titulo != 0) << c.convenio;
        EXPECT_TRUE(Busca(textos, QString::fromUtf8(c.linea))) << c.cultivo;
        // The rest as in the operators' mode.
        EXPECT_EQ(cajas.size(), 5) << c.convenio;
        EXPECT_TRUE(Busca(textos, QStringLiteral("Certifica SL"))) << c.convenio;
    }
    // CultivoBD outlives the test, so it is put back whatever the last case left in it.
    CultivoBD = QStringLiteral("Olivo");
}

TEST_F(PortadaCE, GestionIntegradaConSuListaDeCultivos)
{
    // With no agreement the cover is the one of integrated management: other heading lines, and
    // two boxes instead of five.
    TipoConvenio.clear();
    d.Titulo = QStringLiteral("CUADERNO DE EXPLOTACIÓN DE GESTIÓN INTEGRADA");
    d.Cultivos = {{QStringLiteral("Olivo"), QStringLiteral("2")}, {QStringLiteral("Arroz"), QStringLiteral("3")},
                  {QStringLiteral("Olivo"), QStringLiteral("2")}};
    Dibuja(QStringLiteral("portada_gestion_integrada"));
    // Name and tax number stand 19 mm down, where the other modes print the notebook's code.
    EXPECT_MM(En(QStringLiteral("Ana Ruiz Paz / 12345678Z")).second, 19);
    EXPECT_MM(En(QStringLiteral("Cultivos: Olivo (2023-24), Arroz (2023)")).second, 28);
    // The farm box from 50 and the signature box at 120 only.
    ASSERT_EQ(cajas.size(), 2);
    EXPECT_MM(cajas[0].y1, 50);
    EXPECT_MM(cajas[1].y1, 120);
    EXPECT_TRUE(Busca(textos, QStringLiteral("Explotación:")));
    // The agenda and d still hold these data, so it is the mode that leaves them out.
    for (const char *t : {"Asesor:", "Eva Sanz", "Certifica SL", "REGEPA: ES230001", "CULTIVO: OLIVAR / 2023"})
        EXPECT_FALSE(Busca(textos, QString::fromUtf8(t))) << t;
    // 50 + 1.4. The name is also in the heading, but joined to its number there; Busca compares
    // whole texts, so it finds the one in the box.
    EXPECT_MM(En(QStringLiteral("Ana Ruiz Paz")).second, 51.4);
}

TEST(LineaCultivosCE, CadaCultivoUnaVezConSuCampania)
{
    using Filas = QList<std::pair<QString, QString>>;
    struct Caso {
        Filas filas;
        const char *linea;
    };
    // The number beside a crop chooses its campaign: for 2023, 2 gives 2023-24 and 3 gives 2023.
    // Repeats are found whatever their case, and the first spelling stays. In the last case the
    // blank name adds no crop but its 3 is remembered, so Arroz, whose x is not a number, gets
    // 2023.
    const Caso casos[] = {
        {{}, "Cultivos"},
        {{{"Olivo", "2"}, {"Arroz", "3"}, {"olivo", "2"}}, "Cultivos: Olivo (2023-24), Arroz (2023)"},
        // A row without a crop number keeps the campaign of the row before.
        {{{"Olivo", "2"}, {"Arroz", ""}}, "Cultivos: Olivo (2023-24), Arroz (2023-24)"},
        {{{" ", "3"}, {"Arroz", "x"}}, "Cultivos: Arroz (2023)"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LineaCultivosCE(c.filas, 2023), QString::fromUtf8(c.linea)) << c.linea;
}
