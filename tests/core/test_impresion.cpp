/*
 * Checks printing in millimetres and the look of the printed page: scale, lines, aligned and
 * clipped text, paper size, page breaks, fonts, colours and chart margins. A Lienzo draws on an
 * image or a PDF of known resolution; the tests then read its recorded strokes, the pixels or the
 * finished file. CalculaEscala stores the dots per millimetre in two globals that the drawing
 * routines multiply by, so the scale must be set before drawing. Strokes are kept just after
 * GrabaTrazos(true).
 */
#include "core/apariencia.h"
#include "core/impresion.h"
#include "core/lienzo.h"

#include "entornoprueba.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>

#include <cmath>

namespace {

// An image of the given size in millimetres at dpiX × dpiY dots per inch.
QImage imagen(double anchoMm, double altoMm, double dpiX, double dpiY)
{
    // Size in pixels is mm × dpi / 25.4, rounded: 40 mm at 600 dpi is 944.9, so 945.
    QImage img(int(std::lround(anchoMm * dpiX / 25.4)), int(std::lround(altoMm * dpiY / 25.4)),
               QImage::Format_RGB32);
    // QImage keeps its resolution as whole dots per metre: 96 dpi is 3779.5 and becomes 3780. This
    // rounding is one reason why the scale is compared with a tolerance.
    img.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    // A new QImage has undefined pixels; the search for dark ones needs a white ground.
    img.fill(Qt::white);
    return img;
}

// Tells whether there is ink at a point given in pixels, by looking at the 3 × 3 block around it.
// The point must lie at least one pixel inside the image, as the bounds are not checked.
bool oscuro(const QImage &img, double x, double y)
{
    // A pixel of the line or one beside it (anti-aliasing spreads it).
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(img.pixel(int(x) + dx, int(y) + dy)) < 128)
                return true;
    return false;
}

// The pages of a PDF file as Qt writes them.
int paginasPdf(const QString &ruta)
{
    QFile f(ruta);
    // -1 tells a file that cannot be read from one with no pages.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so the binary parts of the file do not disturb the
    // search.
    const QString texto = QString::fromLatin1(f.readAll());
    // The lookahead leaves out "/Type /Pages", the node that groups the pages and is not a page
    // itself.
    return int(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// Keeps the two global scale factors and puts them back, because the tests overwrite them.
class PruebaMilimetros : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_x = Globales::EscalaMmX;
        m_y = Globales::EscalaMmY;
    }
    void TearDown() override
    {
        Globales::EscalaMmX = m_x;
        Globales::EscalaMmY = m_y;
        EntornoPrueba::TearDown();
    }
    float m_x = 0, m_y = 0;
};

TEST_F(PruebaMilimetros, EscalaDeLaResolucionDelDestino)
{
    struct Caso {
        double dpiX, dpiY;
    } casos[] = {{96, 96}, {600, 1200}, {300, 150}};
    for (const Caso &c : casos) {
        QImage img = imagen(40, 30, c.dpiX, c.dpiY);
        // Starts in twips so that the change to pixels made by CalculaEscala can be seen.
        Lienzo l(&img, Lienzo::Twips);
        CalculaEscala(l);
        // 96 dpi gives 3.78 dots per mm; 600 by 1200 gives 23.62 and 47.24, so each axis must use
        // its own resolution.
        EXPECT_NEAR(Globales::EscalaMmX, c.dpiX / 25.4, 0.01) << c.dpiX;
        EXPECT_NEAR(Globales::EscalaMmY, c.dpiY / 25.4, 0.01) << c.dpiY;
        EXPECT_EQ(l.ScaleMode(), Lienzo::Pixeles);
        EXPECT_DOUBLE_EQ(l.ScaleWidth(), img.width());
    }
    // 600 by 1200 dots per inch: the vertical factor is twice the other.
    QImage img = imagen(40, 30, 600, 1200);
    Lienzo l(&img);
    CalculaEscala(l);
    EXPECT_NEAR(Globales::EscalaMmY, 2 * Globales::EscalaMmX, 0.01);
}

TEST_F(PruebaMilimetros, EscalaSinTamanoConservaLaAnterior)
{
    Globales::EscalaMmX = 7;
    Globales::EscalaMmY = 9;
    // A canvas without a device has no size to measure, so the factors in use are kept instead of
    // becoming zero.
    Lienzo l(nullptr);
    CalculaEscala(l);
    EXPECT_EQ(Globales::EscalaMmX, 7);
    EXPECT_EQ(Globales::EscalaMmY, 9);
}

TEST_F(PruebaMilimetros, LineasYTextosEnSuSitio)
{
    QImage img = imagen(100, 80, 200, 200);
    Lienzo l(&img);
    // Switched on before drawing: the strokes are then found in call order, the two lines at 0 and
    // 1 and the text at 2.
    l.GrabaTrazos(true);
    CalculaEscala(l);
    // 7.874 pixels per mm, so the line that starts at 10 mm starts at about pixel 79.
    const double f = 200 / 25.4;
    DibujaLinea(l, 10, 20, 60, 20);
    DibujaLinea(l, 80, 10, 80, 70);
    ImprimeEn(l, 15, 40, QStringLiteral("Parcela"));
    // Finishes the drawing before the image's pixels are read.
    l.FinDocumento();

    ASSERT_EQ(l.Trazos().size(), 3);
    EXPECT_NEAR(l.Trazos()[0].p1.x(), 10 * f, 0.5);
    EXPECT_NEAR(l.Trazos()[0].p2.x(), 60 * f, 0.5);
    EXPECT_NEAR(l.Trazos()[0].p1.y(), 20 * f, 0.5);
    EXPECT_NEAR(l.Trazos()[2].p1.x(), 15 * f, 0.5);
    EXPECT_NEAR(l.Trazos()[2].p1.y(), 40 * f, 0.5);

    // On the picture itself: both lines are there, and nothing outside them.
    EXPECT_TRUE(oscuro(img, 35 * f, 20 * f));
    EXPECT_TRUE(oscuro(img, 80 * f, 50 * f));
    // Both points lie 10 mm away from a line, one below the horizontal and one to the left of the
    // vertical.
    EXPECT_FALSE(oscuro(img, 35 * f, 30 * f));
    EXPECT_FALSE(oscuro(img, 70 * f, 50 * f));
    // The text is inked just below its position.
    bool tinta = false;
    // Which pixels are dark depends on the font, so a box of 15 by 4 mm is searched until the
    // first one appears.
    for (double x = 15 * f; x < 30 * f && !tinta; x += 1)
        for (double y = 40 * f; y < 44 * f && !tinta; y += 1)
            tinta = qGray(img.pixel(int(x), int(y))) < 128;
    EXPECT_TRUE(tinta);
}

TEST_F(PruebaMilimetros, ImprimeEnPasaALaLineaSiguiente)
{
    QImage img = imagen(100, 80, 96, 96);
    Lienzo l(&img, Lienzo::Milimetros);
    // The canvas already measures in millimetres, so a factor of 1 leaves the coordinates as they
    // are.
    Globales::EscalaMmX = Globales::EscalaMmY = 1;
    ImprimeEn(l, 12, 30, QStringLiteral("Texto"));
    // Printing ends like a line of text: back to the left edge and one line height down, not at
    // the end of the word.
    EXPECT_DOUBLE_EQ(l.CurrentX(), 0);
    EXPECT_NEAR(l.CurrentY(), 30 + l.TextHeight(), 1e-9);
}

TEST_F(PruebaMilimetros, TextoAlineadoEnSuCaja)
{
    QImage img = imagen(200, 100, 96, 96);
    Lienzo l(&img, Lienzo::Milimetros);
    l.GrabaTrazos(true);
    Globales::EscalaMmX = Globales::EscalaMmY = 1;
    const QString t = QStringLiteral("Olivo");
    const double w = l.TextWidth(t);
    struct Caso {
        const char *alineacion;
        // The left margin of 3 counts for "JIzda" and the right margin of 2 for "JDcha"; centring
        // ignores both. An unknown or empty alignment starts at x itself.
        double esperado;  // offset from x
    } casos[] = {
        {"JIzda", 3}, {"Centro", (50 - w) / 2}, {"JDcha", 50 - w - 2}, {"Otra", 0}, {"", 0},
    };
    for (const Caso &c : casos) {
        const qsizetype antes = l.Trazos().size();
        // The numbers are x 20, left margin 3, right margin 2, box width 50 and y 10.
        ImprimeAlineado(l, false, QString::fromLatin1(c.alineacion), t, 20, 3, 2, 50, 10);
        ASSERT_EQ(l.Trazos().size(), antes + 1) << c.alineacion;
        // Strokes are recorded in device pixels, so they are divided back into millimetres.
        EXPECT_NEAR(l.Trazos().last().p1.x() / l.PixelesPorMmX(), 20 + c.esperado, 1e-4) << c.alineacion;
    }
    // Centred text wider than its box starts left of x.
    ImprimeCentrado(l, QStringLiteral("Una descripción bastante larga"), 40, 5, 10);
    EXPECT_LT(l.Trazos().last().p1.x() / l.PixelesPorMmX(), 40);
}

// A width and a line height measured once are measured again after any
// change of the font or of the device's resolution, and the same again
// when the font comes back.
TEST_F(PruebaMilimetros, MedidasSiguenALaFuente)
{
    QImage img = imagen(200, 100, 96, 96);
    Lienzo l(&img, Lienzo::Milimetros);
    const QString t = QStringLiteral("Producción");
    // Measured with the font a new canvas starts with; Arial at 10 points, set again further down,
    // must give exactly these values.
    const double w10 = l.TextWidth(t), h10 = l.TextHeight();
    l.SetFontSize(20);
    EXPECT_NEAR(l.TextWidth(t), 2 * w10, 0.15 * w10);
    EXPECT_NEAR(l.TextHeight(), 2 * h10, 0.15 * h10);
    l.SetFontBold(true);
    const double negrita = l.TextWidth(t);
    // Both are measured in bold: the ten letters must be wider than the first nine.
    EXPECT_GT(negrita, l.TextWidth(t.left(9)));
    l.SetFontBold(false);
    EXPECT_LT(l.TextWidth(t), negrita);
    // A fixed-width letter: every character as wide.
    l.SetFontName(QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(l.TextWidth(QStringLiteral("iiiiiiiiii")), l.TextWidth(QStringLiteral("MMMMMMMMMM")));
    l.SetFontName(QStringLiteral("Arial"));
    l.SetFontSize(10);
    EXPECT_DOUBLE_EQ(l.TextWidth(t), w10);
    EXPECT_DOUBLE_EQ(l.TextHeight(), h10);
    EXPECT_LT(l.TextWidth(QStringLiteral("iiiiiiiiii")), l.TextWidth(QStringLiteral("MMMMMMMMMM")));
    // Two lines: the wider one.
    EXPECT_DOUBLE_EQ(l.TextWidth(QStringLiteral("ab\n") + t), w10);
    // The same text on the device at twice its resolution measures the
    // same millimetres.
    img.setDotsPerMeterX(img.dotsPerMeterX() * 2);
    // The pixels stay the same but now stand for half the paper, so the text must take twice as
    // many of them to keep its millimetres.
    img.setDotsPerMeterY(img.dotsPerMeterY() * 2);
    EXPECT_NEAR(l.TextWidth(t), w10, 0.05 * w10);
    EXPECT_NEAR(l.TextHeight(), h10, 0.05 * h10);
}

TEST_F(PruebaMilimetros, RecorteDelTextoAlineado)
{
    QImage img = imagen(200, 100, 96, 96);
    Lienzo l(&img, Lienzo::Milimetros);
    l.GrabaTrazos(true);
    Globales::EscalaMmX = Globales::EscalaMmY = 1;
    const QString t = QStringLiteral("Producción Integrada");
    // The box fits the first word. The extra 0.01 covers the loss when the width is passed as a
    // float.
    const double ancho = l.TextWidth(QStringLiteral("Producción")) + 0.01;

    ImprimeAlineado(l, true, QStringLiteral("JIzda"), t, 0, 0, 0, float(ancho), 10);
    ASSERT_EQ(l.Trazos().size(), 1);
    const QString corto = l.Trazos().last().texto;
    EXPECT_TRUE(t.startsWith(corto));
    EXPECT_LE(l.TextWidth(corto), ancho);
    // One more character would not fit, so the cut text is the longest beginning that does.
    EXPECT_GT(l.TextWidth(t.left(corto.size() + 1)), ancho);

    // A box narrower than the first character prints nothing, and the
    // position still goes to the next line.
    ImprimeAlineado(l, true, QStringLiteral("JIzda"), t, 0, 0, 0, 0.1f, 50);
    // Still the one stroke from before: an empty result is not drawn, although the position moves
    // on from y 50.
    EXPECT_EQ(l.Trazos().size(), 1);
    EXPECT_NEAR(l.CurrentY(), 50 + l.TextHeight(), 1e-9);

    // Without Recortar the text goes out whole.
    ImprimeAlineado(l, false, QStringLiteral("JIzda"), t, 0, 0, 0, 0.1f, 60);
    EXPECT_EQ(l.Trazos().last().texto, t);
}

TEST_F(PruebaMilimetros, TamanoDelPapel)
{
    QPdfWriter pdf(Ruta("papel.pdf"));
    // The margins are left, top, right and bottom: 210 - 10 - 10 leaves 190 mm of usable width and
    // 297 - 15 - 15 leaves 267 of height.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 15, 10, 15),
                                  QPageLayout::Millimeter));
    Lienzo l(&pdf, Lienzo::Pixeles);
    float anchoPapel = 0, altoPapel = 0, anchoUtil = 0, altoUtil = 0;
    TamanoPapel(l, anchoPapel, altoPapel, anchoUtil, altoUtil);
    EXPECT_NEAR(anchoPapel, 210, 0.1);
    EXPECT_NEAR(altoPapel, 297, 0.1);
    EXPECT_NEAR(anchoUtil, 190, 0.1);
    EXPECT_NEAR(altoUtil, 267, 0.1);
    // TamanoPapel leaves the canvas in twips, whatever its mode was before. The 190 mm are about
    // 10772 twips, and the tolerance of 15 is roughly a quarter of a millimetre.
    EXPECT_EQ(l.ScaleMode(), Lienzo::Twips);
    EXPECT_NEAR(l.ScaleWidth(), 190 / 25.4 * 1440, 15);
}

TEST_F(PruebaMilimetros, SinImpresorasNoAvisaSiNoSePide)
{
    // The result depends on the machine, so the test is skipped where a printer exists.
    if (Impresora::HayInstaladas())
        GTEST_SKIP() << "hay impresoras instaladas";
    // The silent call goes first, so the empty message list is down to it alone.
    EXPECT_FALSE(HayImpresora(false));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_FALSE(HayImpresora(true));
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No hay impresoras instaladas"));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbInformation));
}

TEST_F(PruebaMilimetros, TextoQueNoCabeSigueEnLaPaginaSiguiente)
{
    const QString ruta = Ruta("paginas.pdf");
    {
        // The writer lives in this inner block because the file is complete once it is destroyed,
        // and its pages are counted after that.
        QPdfWriter pdf(ruta);
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
        Lienzo l(&pdf, Lienzo::Milimetros);
        l.GrabaTrazos(true);
        const double alto = l.ScaleHeight();
        // Rounded down to the lines that fit whole. Five more must open a second page, with line
        // porPagina + 1 at its top.
        const int porPagina = int(alto / l.TextHeight());
        for (int i = 0; i < porPagina + 5; ++i)
            l.Imprime(QStringLiteral("Línea %1").arg(i + 1));
        l.FinDocumento();
        EXPECT_EQ(l.Paginas(), 2);
        ASSERT_EQ(l.Trazos().size(), porPagina + 5);
        EXPECT_EQ(l.Trazos()[porPagina - 1].pagina, 1);
        EXPECT_EQ(l.Trazos()[porPagina].pagina, 2);
        EXPECT_DOUBLE_EQ(l.Trazos()[porPagina].p1.y(), 0);
        // No line may hang over the bottom edge: its top plus the line height, in pixels, stays
        // within the page.
        for (const Lienzo::Trazo &t : l.Trazos())
            EXPECT_LE(t.p1.y() + l.TextHeight() * l.PixelesPorMmY(), pdf.height() + 1e-6) << t.texto.toStdString();
    }
    EXPECT_EQ(paginasPdf(ruta), 2);
}

// ---- Pictures, fonts, colours and lists

class PruebaApariencia : public EntornoPrueba
{
};

// The canvas goes on reporting the name that was asked for, while QFontInfo gives the family Qt
// really uses. The Liberation fonts must therefore be available where the test runs.
TEST_F(PruebaApariencia, FuentesLibresEnLugarDeLasOriginales)
{
    struct Caso {
        const char *pedida, *libre;
    } casos[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
    };
    QImage img(10, 10, QImage::Format_RGB32);
    for (const Caso &c : casos) {
        Lienzo l(&img);
        // The last two arguments are italic and bold, in that order.
        AsignaFuente(l, QString::fromLatin1(c.pedida), 12, true, false);
        EXPECT_EQ(l.FontName(), QString::fromLatin1(c.pedida));
        EXPECT_EQ(QFontInfo(l.FuenteQt()).family(), QString::fromLatin1(c.libre));
        EXPECT_DOUBLE_EQ(l.FontSize(), 12);
        EXPECT_TRUE(l.FontItalic());
        EXPECT_FALSE(l.FontBold());
    }
}

// Red is the lowest byte, then green, then blue: 131844 is 0x020304, so red 4, green 3, blue 2. A
// fourth byte, as in 0x01FF00FF, is ignored.
TEST_F(PruebaApariencia, ComponentesDeUnColor)
{
    struct Caso {
        int color;
        short r, v, a;
    } casos[] = {
        {131844, 4, 3, 2}, {0, 0, 0, 0}, {0xFFFFFF, 255, 255, 255}, {0xFF, 255, 0, 0}, {0xFF0000, 0, 0, 255},
        {0x01FF00FF, 255, 0, 255},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(ExtraeRojo(c.color), c.r) << c.color;
        EXPECT_EQ(ExtraeVerde(c.color), c.v) << c.color;
        EXPECT_EQ(ExtraeAzul(c.color), c.a) << c.color;
    }
}

// Everything comes from the page width, as the image is 4 pixels high. Each margin is an eighth,
// 11000 / 8 = 1375; the chart takes the rest, 11000 - 2 × 1375 = 8250, and its height is half of
// that. The height is passed before the width.
TEST_F(PruebaApariencia, MedidasDelGraficoEnLaPagina)
{
    QImage img(11000, 4, QImage::Format_RGB32);
    Lienzo l(&img, Lienzo::Pixeles);
    short mx = 0, my = 0, alto = 0, ancho = 0;
    EXPECT_EQ(CalculaMedidasImpresion(l, mx, my, alto, ancho), 1);
    EXPECT_EQ(mx, 1375);
    EXPECT_EQ(my, 1375);
    EXPECT_EQ(ancho, 8250);
    EXPECT_EQ(alto, 4125);

    // A half goes to the even number: 8252 / 8 = 1031.5 -> 1032, 6188 / 2.
    QImage img2(8252, 4, QImage::Format_RGB32);
    Lienzo l2(&img2, Lienzo::Pixeles);
    EXPECT_EQ(CalculaMedidasImpresion(l2, mx, my, alto, ancho), 1);
    EXPECT_EQ(mx, 1032);
    // The width is what the rounded margins leave, 8252 - 2 × 1032 = 6188, not three quarters of
    // the page, which would be 6189.
    EXPECT_EQ(ancho, 6188);
    EXPECT_EQ(alto, 3094);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

TEST_F(PruebaApariencia, MedidasSinImpresora)
{
    Lienzo nada(nullptr);
    // The 7s show that a failed call returns 0 and leaves the caller's values untouched.
    short mx = 7, my = 7, alto = 7, ancho = 7;
    EXPECT_EQ(CalculaMedidasImpresion(nada, mx, my, alto, ancho), 0);
    EXPECT_EQ(mx, 7);
    EXPECT_EQ(ancho, 7);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados()[0].texto, QStringLiteral("No se ha podido conectar con una Impresora"));
    EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbExclamation));
}

} // namespace
