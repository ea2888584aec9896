#include "cultivoprueba.h"
#include "mensajesmostrados.h"

#include "core/bdparcelas.h"
#include "core/lienzo.h"
#include "graph/grafica.h"
#include "model/clopcscultivo.h"
#include "platform/mensajes.h"

#include <QImage>
#include <QPdfWriter>

namespace {

// The olive example's operations catalogue on a fixture parcel of Baeza:
// tillage (duration datum 6) and fertiliser rows written by each test.
class GraficaPrueba : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        EntornoCultivo::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        if (HasFatalFailure())
            return;
        EnParcelas({"DELETE FROM D_OPC"});
        sel.CodProvinciaSel = "23";
        sel.CodTerminoSel = "009";
        sel.CodParcelaSel = "P9";
        sel.AnioSel = 2023;
        sel.CampaniaSel = "2023";
        sel.AbrevProvinciaSel = "Jaé";
        sel.NomTerminoSel = "Baeza";
        sel.NomParcelaSel = "Fixture";
        g.Inicia();
        g.FijaDestinoGrafica(1, 730, 300);
        g.Dibujo.AnioCampania = 2023;
        g.PreparaGrafica(lienzo, opciones);
    }
    void Operacion(const QString &tipo, short diaOrd, const QString &dato6 = QString(), short campania = 2023)
    {
        bd.Ejecutar("INSERT INTO D_OPC (CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, ANIO, DIAJUL, DIAJES, DIAORD, "
                    "TIPOMUESTREO, DATO6) VALUES ('23', '009', 'P9', ?, ?, ?, ?, ?, ?, ?)",
                    {campania, campania, diaOrd, campania * 1000 + diaOrd, diaOrd, tipo,
                     dato6.isNull() ? QVariant() : QVariant(dato6)});
    }
    short Orden(const QString &tipo) const { return Globales::CatalogoOPC->NordDCod(tipo); }

    QImage imagen{730, 340, QImage::Format_ARGB32};
    Lienzo lienzo{&imagen, Lienzo::Pixeles};
    OpcionesGrafica opciones;
    SeleccionGrafica sel;
    Grafica g;
};

} // namespace

TEST_F(GraficaPrueba, LosIconosDelMismoDiaSeApilanYLasDuracionesTerminanConLaCampania)
{
    // Three fertiliser applications on day 100, one more on day 200.
    for (short d : {100, 100, 100, 200})
        Operacion("FERTILI", d);
    ASSERT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI")), 1);
    ASSERT_EQ(g.NumIconos, 4);
    const double fila = g.Iconos[1].FilaIcono;
    const double arriba = 300 - (fila - 1) * 30 - 16;
    for (int i = 1; i <= 3; ++i)
        EXPECT_DOUBLE_EQ(g.Iconos[size_t(i)].Rect.top(), arriba + 16 * (i - 1)) << i;
    EXPECT_DOUBLE_EQ(g.Iconos[4].Rect.top(), arriba);
    EXPECT_EQ(g.Iconos[1].DuracionIcono, -1);
    EXPECT_EQ(g.Iconos[1].TextoIcono.left(9), "Abonado: ");

    // Tillage lasts the days of its datum 6: a bar of its days, cut at the
    // campaign's end; no duration gives an 11-pixel bar, and so does the
    // campaign's last day.
    sel.NomParcelaSel = "Otra";
    Operacion("LABOREO", 10, "0");
    Operacion("LABOREO", 20, "5");
    Operacion("LABOREO", 360, "30");
    Operacion("LABOREO", 365, "3");
    ASSERT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("LABOREO")), 1);
    ASSERT_EQ(g.NumIconos, 8);
    const double dia = 730.0 / 365;
    struct Caso { int fila; double ancho; short duracion; };
    const Caso casos[] = {{5, 11, 0}, {6, 5 * dia, 5}, {7, 5 * dia, 5}, {8, 11, 0}};
    for (const Caso &k : casos) {
        const IconoOperacion &ic = g.Iconos[size_t(k.fila)];
        EXPECT_NEAR(ic.Rect.width(), k.ancho, 1e-6) << k.fila;
        EXPECT_DOUBLE_EQ(ic.Rect.height(), 11) << k.fila;
        EXPECT_EQ(ic.DuracionIcono, k.duracion) << k.fila;
    }
    EXPECT_NEAR(g.Iconos[7].Rect.left(), 359 * dia, 1e-6);
}

TEST_F(GraficaPrueba, UnaSerieRepetidaUnaSinRegistrosYLaVigesimoPrimeraSeRechazanConMensaje)
{
    Operacion("FERTILI", 100);
    ASSERT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI")), 1);
    EXPECT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI")), 0);
    EXPECT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("PODA")), 0);
    EXPECT_EQ(TextosMostrados(), (QStringList{"Esta serie ya está representada en la gráfica.", "No hay opreaciones de Poda"}));
    Mensajes::LimpiaGuion();
    // The same records under 19 more legends fill the table; the 21st is
    // refused and nothing is read past the table's end.
    for (int i = 2; i <= 20; ++i) {
        sel.NomParcelaSel = QStringLiteral("P%1").arg(i);
        ASSERT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI")), 1) << i;
    }
    sel.NomParcelaSel = "P21";
    EXPECT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI")), 0);
    EXPECT_EQ(g.SeriesOpc.size(), 20u);
    EXPECT_EQ(TextosMostrados(), QStringList{"El máximo de series de operaciones representadas está limitado a 20"});
    // A type outside the catalogue adds nothing.
    EXPECT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, 999), 0);
}

TEST_F(GraficaPrueba, ElIconoNumeroCientoUnoAvisaYLaSerieSeConserva)
{
    for (int i = 0; i < 105; ++i)
        Operacion("FERTILI", short(1 + i));
    EXPECT_EQ(g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI")), 1);
    EXPECT_EQ(g.NumIconos, Grafica::MaxIconos);
    EXPECT_EQ(TextosMostrados().size(), 1);
    EXPECT_EQ(g.SeriesOpc.size(), 1u);
}

TEST_F(GraficaPrueba, LaPaginaImpresaLlevaCabeceraLeyendaEnSuSitioYVuelveALaPantalla)
{
    Operacion("FERTILI", 100);
    g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI"));
    Curva c;
    c.TipoDat_C = 3;
    c.CodProv_C = "23";
    c.CodTerm_C = "009";
    c.CodParc_C = "P9";
    c.Año_C = 2023;
    c.CodMuestr_C = "P";
    c.NoDato_C = 1;
    c.Max_C = 100;
    c.Grosor_C = 2;
    c.Leyend_C = "Curva uno";
    g.Curvas.push_back(c);
    c.Leyend_C = "Curva dos";
    c.Max_C = 50;
    g.Curvas.push_back(c);
    g.Cabeceras[0].Tex = "Título de la gráfica";
    g.Dibujo.RotulosEscala[1] = "Capturas";
    g.Dibujo.RotulosEscala[2] = "Daño";
    opciones.DivisionesVertGraf = opciones.DivisionesHoriGraf = true;
    g.Dibujo.AltoCabeceraGraf = 900;
    g.MargenXImp = 1000;
    g.MargenYImp = 1000;
    g.AnchoGImp = 12000;
    g.AltoGImp = 6000;

    QPdfWriter pdf(Ruta("g.pdf"));
    pdf.setPageOrientation(QPageLayout::Landscape);
    Lienzo papel(&pdf, Lienzo::Twips);
    papel.GrabaTrazos(true);
    // The legend box dragged to the right half of the screen graph.
    g.Imprime(bd, papel, opciones, QSizeF(730, 300), QPointF(400, 150));
    EXPECT_EQ(papel.Paginas(), 1);
    const double px = papel.PixelesPorMmX() * 25.4 / 1440;  // device pixels per twip
    bool titulo = false, leyenda = false, escala = false;
    for (const Lienzo::Trazo &t : papel.Trazos()) {
        if (t.texto == "Título de la gráfica") {
            titulo = true;
            // In the header band above the plot.
            EXPECT_NEAR(t.p1.y() / px, 1000, 2);
        }
        if (t.texto.startsWith("Curva uno")) {
            leyenda = true;
            EXPECT_GT(t.p1.x() / px, 1000 + 12000 / 2);
            EXPECT_GT(t.p1.y() / px, 1000 + 900 + 4600 / 2);
        }
        if (t.texto == "40")
            escala = true;
    }
    EXPECT_TRUE(titulo);
    EXPECT_TRUE(leyenda);
    // The second curve's scale is printed on paper too.
    EXPECT_TRUE(escala);
    // The scale titles stay on the page: no white box drawn later covers them.
    const QList<Lienzo::Trazo> &trazos = papel.Trazos();
    for (const QString &rotulo : {QStringLiteral("Capturas"), QStringLiteral("Daño")}) {
        qsizetype i = 0;
        while (i < trazos.size() && trazos[i].texto != rotulo)
            ++i;
        ASSERT_LT(i, trazos.size()) << rotulo.toStdString();
        const QPointF centro = (trazos[i].p1 + trazos[i].p2) / 2 + QPointF(0, 20);
        for (qsizetype j = i + 1; j < trazos.size(); ++j)
            if (trazos[j].tipo == Lienzo::Trazo::Caja && trazos[j].relleno == QColor(Qt::white)) {
                EXPECT_FALSE(QRectF(trazos[j].p1, trazos[j].p2).normalized().contains(centro)) << rotulo.toStdString();
            }
    }
    // The grid dots are as wide as a screen pixel (1,200 dots per inch here).
    int puntos = 0, menor = 1000;
    for (const Lienzo::Trazo &t : trazos)
        if (t.tipo == Lienzo::Trazo::Punto) {
            ++puntos;
            menor = std::min(menor, t.grosor);
        }
    EXPECT_GT(puntos, 0);
    EXPECT_GE(menor, 1200 / 96);
    // The screen's geometry is back.
    EXPECT_EQ(g.Dibujo.AnchoGraf, 730);
    EXPECT_EQ(g.Dibujo.AltoGraf, 300);
    EXPECT_EQ(g.Dibujo.MultGrosorGraf, 1);
    EXPECT_EQ(g.Dibujo.NumEscalas[2], 0);
}

TEST_F(GraficaPrueba, LosIconosQueLaLeyendaDejaVerEnPantallaSeImprimenEncimaDeElla)
{
    // A screen graph 600 pixels high: a row-10 icon spans pixels 44 to 60
    // (600 - 9 x 60 - 16). On paper icons are a fourteenth of the graph high,
    // so the same icon reaches up into a box that clears it on the screen.
    QImage grande(730, 640, QImage::Format_ARGB32);
    Lienzo pantalla(&grande, Lienzo::Pixeles);
    g.FijaDestinoGrafica(1, 730, 600);
    g.PreparaGrafica(pantalla, opciones);
    Operacion("FERTILI", 100);
    ASSERT_EQ(g.AnadeSerieOperaciones(bd, pantalla, sel, Orden("FERTILI")), 1);
    g.Iconos[1].FilaIcono = 10;
    Curva c;
    c.Leyend_C = "Curva uno";
    c.Max_C = 100;
    g.Curvas.push_back(c);
    g.Redibuja(bd, pantalla, opciones);
    ASSERT_DOUBLE_EQ(g.Iconos[1].Rect.top(), 44);
    const QSize ley = g.TamLeyendaPantalla(opciones);
    ASSERT_LT(ley.height(), 39);
    g.Dibujo.AltoCabeceraGraf = 900;
    g.MargenXImp = 1000;
    g.MargenYImp = 1000;
    g.AnchoGImp = 12000;
    g.AltoGImp = 6000;

    // The box over the icon's column: at the top it clears the icon on the
    // screen, at pixel 40 it covers its upper part.
    const struct {
        double arriba;
        bool encima;
    } casos[] = {{5, true}, {40, false}};
    for (const auto &caso : casos) {
        QPdfWriter pdf(Ruta("leyenda.pdf"));
        pdf.setPageOrientation(QPageLayout::Landscape);
        Lienzo papel(&pdf, Lienzo::Twips);
        papel.GrabaTrazos(true);
        g.Imprime(bd, papel, opciones, QSizeF(730, 600), QPointF(g.Iconos[1].Rect.left() - 20, caso.arriba));
        const QList<Lienzo::Trazo> &trazos = papel.Trazos();
        qsizetype caja = -1, icono = -1;
        for (qsizetype i = 0; i < trazos.size(); ++i) {
            const Lienzo::Trazo &t = trazos[i];
            if (t.tipo == Lienzo::Trazo::Caja && t.relleno == QColor(Qt::white) && t.color == QColor(Qt::black))
                caja = i;
            if (t.tipo == Lienzo::Trazo::Imagen)
                icono = i;
        }
        ASSERT_GE(caja, 0) << caso.arriba;
        ASSERT_GE(icono, 0) << caso.arriba;
        // On paper the box and the icon overlap in both cases.
        EXPECT_TRUE(QRectF(trazos[caja].p1, trazos[caja].p2).normalized().intersects(
            QRectF(trazos[icono].p1, trazos[icono].p2).normalized()))
            << caso.arriba;
        EXPECT_EQ(icono > caja, caso.encima) << caso.arriba;
    }
}

TEST_F(GraficaPrueba, LaLeyendaEnPantallaTieneUnaLineaPorCurvaYBorrarLoVaciaTodo)
{
    EXPECT_TRUE(g.LeyendaPantalla(opciones).isNull());
    Curva c;
    c.Leyend_C = "Uno";
    g.Curvas = {c, c, c};
    const QImage ley = g.LeyendaPantalla(opciones);
    QImage medida(1, 1, QImage::Format_ARGB32);
    Lienzo m(&medida, Lienzo::Pixeles);
    AplicaFuente(m, opciones.FuentesGraf[1]);
    const double a = std::round(m.TextHeight("X"));
    EXPECT_EQ(ley.height(), int(std::round(3 * a + a / 2)));

    Operacion("FERTILI", 100);
    g.AnadeSerieOperaciones(bd, lienzo, sel, Orden("FERTILI"));
    g.Dibujo.RotulosEscala[1] = "Capturas";
    g.NomFichGrafica = "a.grp";
    g.Borra();
    EXPECT_TRUE(g.Curvas.empty());
    EXPECT_TRUE(g.SeriesOpc.empty());
    EXPECT_EQ(g.NumIconos, 0);
    EXPECT_TRUE(g.Iconos[1].RutaIcono.isEmpty());
    EXPECT_TRUE(g.Dibujo.RotulosEscala[1].isEmpty());
    EXPECT_TRUE(g.NomFichGrafica.isEmpty());
}

TEST_F(GraficaPrueba, ElBordeDeLaLeyendaEnPantallaNoTapaSuTexto)
{
    // Texts that reach the top and the bottom of their line, without sample.
    Curva c;
    c.TipoGraf_C = 20;
    c.Leyend_C = "ÁÉJg Jaé2023";
    Curva d = c;
    d.Leyend_C = "Ñgjy|";
    g.Curvas = {c, d};
    const QImage ley = g.LeyendaPantalla(opciones).convertToFormat(QImage::Format_ARGB32);
    const QRgb fondo = ley.pixel(ley.width() - 3, ley.height() - 3);
    const auto filasConTinta = [&](const QImage &img, int x0, int x1, int y0, int y1) {
        QString filas;
        for (int y = y0; y < y1; ++y) {
            bool hay = false;
            for (int x = x0; x < x1 && !hay; ++x)
                hay = img.pixel(x, y) != fondo;
            filas += hay ? QLatin1Char('#') : QLatin1Char('.');
        }
        return filas;
    };
    // The two lines drawn loose on a roomy picture, 20 pixels from its
    // corner: the box shows each of their rows of ink, from just inside its
    // border down.
    QImage suelto(ley.width() + 40, ley.height() + 40, QImage::Format_ARGB32);
    suelto.fill(fondo);
    {
        Lienzo l(&suelto, Lienzo::Pixeles);
        AplicaFuente(l, opciones.FuentesGraf[1]);
        const double a = std::round(l.TextHeight("X"));
        l.SetForeColor(Qt::black);
        for (int i = 0; i < 2; ++i) {
            l.SetCurrentX(20);
            l.SetCurrentY(20 + i * a);
            l.Imprime(g.Curvas[i].Leyend_C, false);
        }
    }
    const QString suelta = filasConTinta(suelto, 0, suelto.width(), 20, 20 + ley.height() - 2);
    ASSERT_TRUE(suelta.startsWith(QLatin1Char('#'))) << suelta.toStdString();
    EXPECT_EQ(filasConTinta(suelto, 0, suelto.width(), 0, 20), QString(20, QLatin1Char('.')));
    EXPECT_EQ(filasConTinta(ley, 1, ley.width() - 1, 1, ley.height() - 1).toStdString(), suelta.toStdString());
}

TEST(GrupoEscalas, CadaMaximoSeOfreceUnaVezYSuCambioAlcanzaATodasSusCurvas)
{
    Grafica g;
    for (float m : {100.0f, 100.0f, 50.0f, 12.5f}) {
        Curva c;
        c.Max_C = m;
        c.Min_C = 5;
        g.Curvas.push_back(c);
    }
    EXPECT_EQ(g.MaximosEscala(), (std::vector<float>{100.0f, 50.0f, 12.5f}));
    struct Caso {
        float grupo;
        QString max, min;
        std::vector<float> maximos, minimos;
        bool acepta = true;
    };
    const Caso casos[] = {
        // An empty minimum leaves the minima.
        {100, "200", "", {200, 200, 50, 12.5f}, {5, 5, 5, 5}},
        // A decimal maximum is found again.
        {12.5f, "20", "1", {200, 200, 50, 20}, {5, 5, 5, 1}},
        // A text that is not a number changes nothing.
        {50, "abc", "x", {200, 200, 50, 20}, {5, 5, 5, 1}},
        {200, "", "-3", {200, 200, 50, 20}, {-3, -3, 5, 1}},
        // A maximum not above the minimum is refused: nothing changes.
        {200, "-5", "", {200, 200, 50, 20}, {-3, -3, 5, 1}, false},
        {50, "", "50", {200, 200, 50, 20}, {-3, -3, 5, 1}, false},
        {20, "10", "12", {200, 200, 50, 20}, {-3, -3, 5, 1}, false},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(g.CambiaEscalaGrupo(c.grupo, c.max, c.min), c.acepta) << c.grupo;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(g.Curvas[i].Max_C, c.maximos[i]) << c.grupo << " curva " << i;
            EXPECT_EQ(g.Curvas[i].Min_C, c.minimos[i]) << c.grupo << " curva " << i;
        }
    }
}

TEST(SeriesGrafica, QuitarUnaSerieRenumeraLosIconosDeLasDemasYCompactaLaTabla)
{
    Grafica g;
    for (const char *c : {"A", "B", "C"}) {
        SerieOperaciones s;
        s.Clave = QString::fromUtf8(c);
        g.SeriesOpc.push_back(s);
    }
    // Icons of series 1, 2, 3 interleaved, told apart by their day.
    const short series[] = {1, 2, 1, 3, 2, 3};
    for (short i = 1; i <= 6; ++i) {
        g.Iconos[size_t(i)].SerieIcono = series[i - 1];
        g.Iconos[size_t(i)].DiaIcono = short(i * 10);
        g.Iconos[size_t(i)].TextoIcono = QStringLiteral("icono %1").arg(i);
    }
    g.NumIconos = 6;

    EXPECT_FALSE(g.ConservaSeries({true, true, true}));
    EXPECT_EQ(g.NumIconos, 6);
    EXPECT_EQ(g.Iconos[1].SerieIcono, 1);

    ASSERT_TRUE(g.ConservaSeries({false, true, true}));
    ASSERT_EQ(g.SeriesOpc.size(), 2u);
    EXPECT_EQ(g.SeriesOpc[0].Clave, "B");
    EXPECT_EQ(g.SeriesOpc[1].Clave, "C");
    ASSERT_EQ(g.NumIconos, 4);
    const std::pair<short, short> quedan[] = {{1, 20}, {2, 40}, {1, 50}, {2, 60}};
    for (short i = 1; i <= 4; ++i) {
        EXPECT_EQ(g.Iconos[size_t(i)].SerieIcono, quedan[i - 1].first) << i;
        EXPECT_EQ(g.Iconos[size_t(i)].DiaIcono, quedan[i - 1].second) << i;
    }
    EXPECT_EQ(g.Iconos[5].SerieIcono, 0);
    EXPECT_TRUE(g.Iconos[5].TextoIcono.isEmpty());

    // Removing the last one keeps the first's icons.
    ASSERT_TRUE(g.ConservaSeries({true, false}));
    EXPECT_EQ(g.NumIconos, 2);
    EXPECT_EQ(g.Iconos[1].DiaIcono, 20);
    EXPECT_EQ(g.Iconos[2].DiaIcono, 50);
}

TEST(CurvasGrafica, MoverUnaCurvaDesplazaLasQueQuedanEntreMedias)
{
    struct Caso {
        int desde, hasta;
        const char *orden;
    };
    const Caso casos[] = {{5, 2, "15234"}, {2, 5, "13452"}, {1, 1, "12345"}, {3, 9, "12345"}};
    for (const Caso &c : casos) {
        Grafica g;
        for (int i = 1; i <= 5; ++i) {
            Curva k;
            k.Leyend_C = QString::number(i);
            g.Curvas.push_back(k);
        }
        g.MueveCurva(c.desde, c.hasta);
        QString orden;
        for (const Curva &k : g.Curvas)
            orden += k.Leyend_C;
        EXPECT_EQ(orden, QString::fromUtf8(c.orden)) << c.desde << "->" << c.hasta;
    }
}
