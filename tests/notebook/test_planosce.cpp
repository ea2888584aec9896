// The plans of a farm notebook: their rows, their pictures and their pages.

#include "pruebacuaderno.h"

#include "core/impresion.h"
#include "core/lienzo.h"
#include "notebook/planosce.h"
#include "notebook/salidace.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QRandomGenerator>

using namespace Globales;

namespace {

// Stores, edits and deletes the plans of two notebooks, reads their picture files and draws their
// pages, checking rows, messages and positions. The fixture empties the plan table and writes two
// pictures of known shape, so each test numbers its own plans from 1. For the pages, Dibuja runs
// ImprimePlanosCE on a recording output, Dibujado turns the strokes from pixels into millimetres,
// and Busca or TextosDe pick out what a check needs. The mode decides what is drawn: the preview
// one plan, the printer those with a picture, the document none.
struct Dibujo {
    QString texto;
    QRectF mm;
};

// What was drawn, texts and pictures, in millimetres.
QList<Dibujo> Dibujado(const Lienzo &l, int pagina = 0)
{
    // Page 0 takes the strokes of every page. Corners are in pixels, so each axis is divided by
    // its own pixels per millimetre, and the second corner becomes a width and a height. Blank
    // texts and other kinds of stroke are left out.
    QList<Dibujo> r;
    for (const Lienzo::Trazo &t : l.Trazos()) {
        if (pagina && t.pagina != pagina)
            continue;
        const QRectF mm(t.p1.x() / l.PixelesPorMmX(), t.p1.y() / l.PixelesPorMmY(),
                        (t.p2.x() - t.p1.x()) / l.PixelesPorMmX(), (t.p2.y() - t.p1.y()) / l.PixelesPorMmY());
        if (t.tipo == Lienzo::Trazo::Texto && !t.texto.trimmed().isEmpty())
            r << Dibujo{t.texto, mm};
        else if (t.tipo == Lienzo::Trazo::Imagen)
            r << Dibujo{QStringLiteral("<imagen>"), mm};
    }
    return r;
}

QStringList TextosDe(const QList<Dibujo> &d)
{
    QStringList r;
    for (const Dibujo &x : d)
        r << x.texto;
    return r;
}

// Gives the first exact match as a pointer into d, so the list must outlive its use; null means
// the text was not drawn.
const Dibujo *Busca(const QList<Dibujo> &d, const QString &texto)
{
    for (const Dibujo &x : d)
        if (x.texto == texto)
            return &x;
    return nullptr;
}

// Two plans of 2023 with pictures in the test folder, one whose file is gone.
class PlanosCE : public PruebaCuaderno
{
protected:
    void SetUp() override
    {
        PruebaCuaderno::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure is asked
        // about here before more is built on it.
        if (HasFatalFailure())
            return;
        // As the record-sheet driver leaves them.
        EscalaMmX = EscalaMmY = 1;
        ancho = Imagen(QStringLiteral("ancho.bmp"), 300, 100);
        cuadrado = Imagen(QStringLiteral("cuadrado.jpg"), 100, 100);
        EnParcelas({QStringLiteral("DELETE FROM D_PLANOS")});
    }

    QString Imagen(const QString &nombre, int w, int h)
    {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(Qt::darkGreen);
        const QString ruta = Carpeta() + QLatin1Char('/') + nombre;
        EXPECT_TRUE(i.save(ruta));
        return ruta;
    }

    // The bytes go in as they are, whatever the suffix promises. The file closes on return, so the
    // caller finds the content on disk.
    QString Fichero(const QString &nombre, const QByteArray &contenido)
    {
        const QString ruta = Carpeta() + QLatin1Char('/') + nombre;
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }

    QStringList Planos(const QString &cuaderno = kCuaderno1)
    {
        QStringList r;
        for (const PlanoCE &p : LeePlanos(bd, cuaderno))
            r << QString::number(p.NORDEN) + QLatin1Char('|') + p.DESCPLANO;
        return r;
    }

    // The plan pages of the notebook drawn on a notebook output in mode
    // modo, in the sheet area 10, 28, 277 × 160 mm.
    struct Resultado {
        short respuesta = 0, planos = 0;
        QList<Dibujo> dibujado;
        QString texto;
        int paginas = 0;
    };
    Resultado Dibuja(const QString &modo, short pedida, const QString &cuaderno = kCuaderno1)
    {
        SalidaCE s(modo);
        s.Salida().GrabaTrazos(true);
        Resultado r;
        // Messages of an earlier call are dropped: a test that draws first with a message and then
        // without one would otherwise find the old one again.
        Mensajes::LimpiaGuion();
        r.respuesta = ImprimePlanosCE(bd, modo, s.Salida(), pedida, cuaderno, kTitulo, 10, 28, 277, 160, r.texto,
                                      r.planos, [&s] { s.EmpiezaPagina(); });
        r.dibujado = Dibujado(s.Salida());
        r.paginas = s.Paginas();
        return r;
    }

    const QString kTitulo = QStringLiteral("Planos de la explotación");
    QString ancho, cuadrado;
};

} // namespace

TEST_F(PlanosCE, AltaEdicionYBajaRenumeran)
{
    for (short n = 1; n <= 4; ++n)
        GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno1, n, QStringLiteral("P%1").arg(n), ancho);
    GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno2, 1, QString(), cuadrado);
    // left(5) gives "Edita", the mode also used further down. The row keeps its number while its
    // description and path change.
    GuardaPlano(bd, QStringLiteral("Editar plano").left(5), kCuaderno1, 3, QStringLiteral("Tercero"), cuadrado);
    EXPECT_EQ(Planos(), (QStringList{"1|P1", "2|P2", "3|Tercero", "4|P4"}));
    // An empty description is stored as "-"; the other notebook is apart.
    EXPECT_EQ(Planos(kCuaderno2), QStringList{"1|-"});
    EXPECT_EQ(LeePlanos(bd, kCuaderno1).at(2).PLANOPATH, cuadrado);

    // A plan number taken, or editing one that is not there, fails.
    EXPECT_THROW(GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno1, 2, QStringLiteral("x"), ancho), ErrorBD);
    EXPECT_THROW(GuardaPlano(bd, QStringLiteral("Edita"), kCuaderno1, 9, QStringLiteral("x"), ancho), ErrorBD);

    // Deleting 2 of 4 keeps the order, then the last one goes.
    EliminaPlano(bd, kCuaderno1, 2);
    EXPECT_EQ(Planos(), (QStringList{"1|P1", "2|Tercero", "3|P4"}));
    EliminaPlano(bd, kCuaderno1, 3);
    EXPECT_EQ(Planos(), (QStringList{"1|P1", "2|Tercero"}));
    EXPECT_EQ(Planos(kCuaderno2), QStringList{"1|-"});

    // A code with a quote is a value like any other.
    const QString comilla = QStringLiteral("AN/23-00012-23-0'01");
    GuardaPlano(bd, QStringLiteral("Nuevo"), comilla, 1, QStringLiteral("Con comilla"), ancho);
    // This notebook has no plan 2: deleting it throws nothing and changes no row, not even in the
    // first notebook, which does have one.
    EliminaPlano(bd, comilla, 2);
    EXPECT_EQ(Planos(comilla), QStringList{"1|Con comilla"});
    EXPECT_EQ(Planos(), (QStringList{"1|P1", "2|Tercero"}));

    // Reopened, the database holds the same.
    bd.Cerrar();
    ASSERT_EQ(bd.Abrir(RutaParcelas(), QString()), 1);
    EXPECT_EQ(Planos(), (QStringList{"1|P1", "2|Tercero"}));
}

TEST_F(PlanosCE, UnaBajaQueFallaNoDejaHuecos)
{
    for (short n = 1; n <= 3; ++n)
        GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno1, n, QStringLiteral("P%1").arg(n), ancho);
    // The renumbering of plan 3 fails after plan 2 is gone.
    EnParcelas({QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON D_PLANOS BEGIN SELECT RAISE(ABORT, 'bloqueada'); END")});
    // The trigger stops updates but lets the delete through, so the failure falls between the two
    // steps.
    EXPECT_THROW(EliminaPlano(bd, kCuaderno1, 2), ErrorBD);
    // Plan 2 is back, which takes one transaction around the delete and the renumbering; otherwise
    // 1 and 3 would remain with a gap.
    EXPECT_EQ(Planos(), (QStringList{"1|P1", "2|P2", "3|P3"}));
}

TEST_F(PlanosCE, SoloSeLeenImagenesDeFicherosLocales)
{
    QImage i(40, 20, QImage::Format_RGB32);
    i.fill(Qt::red);
    QByteArray gif;
    // A GIF written by hand: Qt reads GIF but does not write it.
    gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAP///yH5BAAAAAAALAAAAAABAAEAAAICRAEAOw==");
    const QString bmpDisfrazado = Carpeta() + QStringLiteral("/dibujo.dib");
    i.save(bmpDisfrazado, "BMP");
    QFile original(ancho);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bmp = original.readAll();
    struct Caso {
        QString nombre, ruta;
        bool leida, noExiste;
        QString error;
    };
    // A bmp whose header claims 12000 x 12000 dots: past Qt's image limit.
    QByteArray enorme = bmp;
    // A BMP header keeps the width at byte 18 and the height at byte 22, each in four bytes,
    // lowest first. 12000 is 0x2EE0, so E0 2E 00 00 goes into both places.
    for (int campo : {18, 22})
        for (int b = 0; b < 4; ++b)
            enorme[campo + b] = char((12000 >> (8 * b)) & 0xFF);
    // Refusals come in two kinds. A file that is found but is too large, empty, cut or not a
    // picture has noExiste false and a message of its own. A folder, a program resource, a
    // relative or empty path and a device count as not found, even where something exists under
    // that name.
    const Caso casos[] = {
        {"bmp", ancho, true, false, {}},
        {"demasiado grande", Fichero(QStringLiteral("enorme.bmp"), enorme), false, false,
         QStringLiteral(" es una imagen demasiado grande para leerla (12000 x 12000 puntos)")},
        {"jpg", cuadrado, true, false, {}},
        {"gif", Fichero(QStringLiteral("p.gif"), gif), true, false, {}},
        {"bmp con nombre dib", bmpDisfrazado, true, false, {}},
        {"texto con nombre de imagen", Fichero(QStringLiteral("nota.jpg"), "no soy una imagen"), false, false,
         QStringLiteral(" no es una imagen (bmp, dib, jpg o gif) que se pueda leer")},
        {"vacío", Fichero(QStringLiteral("vacio.bmp"), {}), false, false,
         QStringLiteral(" no es una imagen (bmp, dib, jpg o gif) que se pueda leer")},
        {"bmp cortado", Fichero(QStringLiteral("cortado.bmp"), bmp.left(40)), false, false,
         QStringLiteral(" no es una imagen (bmp, dib, jpg o gif) que se pueda leer")},
        {"no existe", Carpeta() + QStringLiteral("/no.bmp"), false, true, QStringLiteral("Fichero de plano no encontrado")},
        {"carpeta", Carpeta(), false, true, QStringLiteral("Fichero de plano no encontrado")},
        {"recurso del programa", QStringLiteral(":/IMGNO"), false, true, QStringLiteral("Fichero de plano no encontrado")},
        {"ruta relativa", QStringLiteral("ancho.bmp"), false, true, QStringLiteral("Fichero de plano no encontrado")},
        {"vacía", QString(), false, true, QStringLiteral("Fichero de plano no encontrado")},
        {"dispositivo", QStringLiteral("/dev/zero"), false, true, QStringLiteral("Fichero de plano no encontrado")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        // leida starts as a real picture, so a refusal has to clear it. noExiste starts as the
        // opposite of the expected value, so the function has to write it in each case.
        QImage leida(1, 1, QImage::Format_RGB32);
        QString error;
        bool noExiste = !c.noExiste;
        EXPECT_EQ(LeeImagenPlano(c.ruta, leida, error, &noExiste), c.leida);
        EXPECT_EQ(leida.isNull(), !c.leida);
        EXPECT_EQ(noExiste, c.noExiste);
        if (c.leida)
            EXPECT_TRUE(error.isEmpty());
        else
            EXPECT_TRUE(error.endsWith(c.error)) << error.toStdString();
    }

    // A large picture read for a thumbnail comes reduced.
    QImage reducida;
    QString error;
    // 300 × 100 fitted into 60 × 60 is scaled by 0.2 to 60 × 20. The limit only reduces: the
    // square of 100 keeps its size under a limit of 200.
    ASSERT_TRUE(LeeImagenPlano(ancho, reducida, error, nullptr, QSize(60, 60)));
    EXPECT_EQ(reducida.size(), QSize(60, 20));
    ASSERT_TRUE(LeeImagenPlano(cuadrado, reducida, error, nullptr, QSize(200, 200)));
    EXPECT_EQ(reducida.size(), QSize(100, 100));

    // Random and cut files: refused, never a picture half read.
    QRandomGenerator azar(35);
    for (int k = 0; k < 60; ++k) {
        // Odd rounds take the first bytes of the good BMP, from none to all but one; even rounds
        // take 1 to 399 random bytes.
        QByteArray datos = k % 2 ? bmp.left(qsizetype(azar.bounded(int(bmp.size())))) : QByteArray();
        if (k % 2 == 0)
            for (int b = 0, n = azar.bounded(1, 400); b < n; ++b)
                datos.append(char(azar.bounded(256)));
        // In rounds such as 0 and 6 this puts a BMP signature on random bytes. The cut files begin
        // with BM already.
        if (k % 3 == 0 && datos.size() > 2)
            datos.replace(0, 2, "BM");
        QImage leida;
        QString error;
        if (LeeImagenPlano(Fichero(QStringLiteral("azar.bmp"), datos), leida, error))
            EXPECT_GT(leida.width() * leida.height(), 0);
        else
            EXPECT_TRUE(leida.isNull());
    }
}

TEST_F(PlanosCE, ElPlanoLlenaUnLadoYSeCentraEnElOtro)
{
    struct Caso {
        QSizeF foto;
        double ancho, alto;
        QRectF area;
    };
    // 3000 × 1000 in 270 × 150: the full width gives 270 / 3 = 90 of height, with (150 - 90) / 2 =
    // 30 left above. The square is limited by the height: 150 wide, with (270 - 150) / 2 = 60 to
    // its left. A picture with no width gives an empty area instead of a division by zero.
    const Caso casos[] = {
        {{3000, 1000}, 270, 150, {0, 30, 270, 90}},
        {{1000, 1000}, 270, 150, {60, 0, 150, 150}},
        // The measures are first rounded to whole millimetres, half to even.
        {{1000, 1000}, 270.5, 149.5, {60, 0, 150, 150}},
        {{1000, 3000}, 90, 150, {20, 0, 50, 150}},
        {{0, 1000}, 270, 150, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.foto.width() << "x" << c.foto.height());
        EXPECT_EQ(AreaPlanoCE(c.foto, c.ancho, c.alto), c.area);
    }
    // At 96 dpi a pixel is 15 twips.
    QImage i(300, 100, QImage::Format_RGB32);
    EXPECT_EQ(TamanoTwips(i), QSizeF(4500, 1500));
    i.setDotsPerMeterX(7559);  // 192 dpi
    // 300 / 192 × 1440 = 2250. 7559 dots per metre are really 191.9986 dpi, so an exact 2250
    // depends on rounding along the way.
    EXPECT_EQ(TamanoTwips(i).width(), 2250);
}

TEST_F(PlanosCE, PaginasDePlanosEnVistaPreviaImpresoraYDocumento)
{
    GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno1, 1, QStringLiteral("Ancho"), ancho);
    GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno1, 2, QStringLiteral("Perdido"), Carpeta() + QStringLiteral("/no.bmp"));
    GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno1, 3, QStringLiteral("Cuadrado"), cuadrado);
    // The preview draws the page asked for.
    struct Caso {
        short pedida, respuesta;
        QString pagina, titulo;
        QRectF imagen;
    };
    // The rectangles are on the sheet, so the corner of the area is added: the wide picture leaves
    // (160 - 92) / 2 = 34 above it and lies at 28 + 34 = 62, and the square lies at 10 + 58 = 68
    // across.
    const Caso casos[] = {
        // 300 × 100 in 277 × 160: all the width, 92 mm high, 34 mm down.
        {1, 1, "Pag. 1/3", "Planos de la explotación - 1", {10, 62, 277, 92}},
        // The file is gone: nothing is drawn, and nothing said.
        {2, 2, "Pag. 2/3", QString(), {}},
        // 58.5 mm to the left is rounded to the even 58.
        {3, 3, "Pag. 3/3", "Planos de la explotación - 3", {68, 28, 160, 160}},
        // Past the last plan: nothing drawn, the last one reached.
        {4, 3, "Pag. 4/3", QString(), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedida);
        const Resultado r = Dibuja(QStringLiteral("Prev"), c.pedida);
        EXPECT_EQ(r.respuesta, c.respuesta);
        EXPECT_EQ(r.texto, c.pagina);
        EXPECT_EQ(r.planos, 3);
        // The page shown is begun even when its plan has no picture.
        EXPECT_EQ(r.paginas, c.pedida <= 3 ? 1 : 0);
        EXPECT_TRUE(TextosMostrados().isEmpty());
        const QList<Dibujo> &d = r.dibujado;
        if (c.titulo.isEmpty()) {
            EXPECT_TRUE(d.isEmpty());
            continue;
        }
        const Dibujo *t = Busca(d, c.titulo);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->mm.x(), 14, 0.3);
        EXPECT_NEAR(t->mm.y(), 20, 0.3);
        ASSERT_NE(Busca(d, QStringLiteral("CUADERNO EXPLOTACIÓN:   ") + kCuaderno1), nullptr);
        const Dibujo *img = Busca(d, QStringLiteral("<imagen>"));
        ASSERT_NE(img, nullptr);
        EXPECT_NEAR(img->mm.x(), c.imagen.x(), 0.3);
        EXPECT_NEAR(img->mm.y(), c.imagen.y(), 0.3);
        EXPECT_NEAR(img->mm.width(), c.imagen.width(), 0.3);
        EXPECT_NEAR(img->mm.height(), c.imagen.height(), 0.3);
    }

    // The printer: one page for each plan with its picture, after what the
    // document already holds.
    const QString pdf = Carpeta() + QStringLiteral("/planos.pdf");
    {
        // The inner scope destroys the output first and the writer after it, so the PDF is
        // complete when its size is asked below.
        QPdfWriter escritor(pdf);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        escritor.setPageOrientation(QPageLayout::Landscape);
        SalidaCE s(QStringLiteral("Imp"), &escritor);
        s.Salida().GrabaTrazos(true);
        s.EmpiezaPagina();
        ImprimeEn(s.Salida(), 20, 20, QStringLiteral("Portada"));
        QString texto;
        short planos = 0;
        EXPECT_EQ(ImprimePlanosCE(bd, QStringLiteral("Imp"), s.Salida(), 1, kCuaderno1, kTitulo, 10, 28, 277, 160,
                                  texto, planos, [&s] { s.EmpiezaPagina(); }),
                  3);
        EXPECT_EQ(planos, 3);
        // The cover, plan 1 and plan 3: here the lost plan 2 begins no page, while the preview
        // begins one and leaves it blank.
        EXPECT_EQ(s.Paginas(), 3);
        s.Termina();
        EXPECT_EQ(TextosDe(Dibujado(s.Salida(), 1)), QStringList{QStringLiteral("Portada")});
        EXPECT_EQ(TextosDe(Dibujado(s.Salida(), 2)).filter(QStringLiteral("Planos")),
                  QStringList{kTitulo + QStringLiteral(" - 1")});
        // The title carries the plan's own number: the second plan printed says 3, not 2.
        EXPECT_EQ(TextosDe(Dibujado(s.Salida(), 3)).filter(QStringLiteral("Planos")),
                  QStringList{kTitulo + QStringLiteral(" - 3")});
        EXPECT_TRUE(Dibujado(s.Salida(), 4).isEmpty());
        EXPECT_TRUE(texto.isEmpty());
    }
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // The document output has no plan pages.
    const Resultado doc = Dibuja(QStringLiteral("Doc"), 1);
    // The answer is still the last plan's number, so 3 does not mean that anything was drawn.
    EXPECT_EQ(doc.respuesta, 3);
    EXPECT_EQ(doc.paginas, 0);
}

TEST_F(PlanosCE, SinPlanosOConUnFicheroQueNoEsImagen)
{
    struct Caso {
        QString modo;
        QStringList mensajes;
    };
    // SetUp emptied the table, so kCuaderno2 has no plans. Both modes answer -1, but only the
    // preview shows a message.
    for (const Caso &c : {Caso{QStringLiteral("Prev"), {QStringLiteral("No hay planos asociados al cuaderno")}},
                          Caso{QStringLiteral("Imp"), {}}}) {
        SCOPED_TRACE(c.modo.toStdString());
        EXPECT_EQ(Dibuja(c.modo, 1, kCuaderno2).respuesta, -1);
        EXPECT_EQ(TextosMostrados(), c.mensajes);
    }

    // A picture file replaced by something else: the preview says so and
    // draws nothing of it.
    GuardaPlano(bd, QStringLiteral("Nuevo"), kCuaderno1, 1, QStringLiteral("Roto"),
                Fichero(QStringLiteral("roto.jpg"), "texto"));
    const Resultado r = Dibuja(QStringLiteral("Prev"), 1);
    // Unlike a lost file, which passes in silence, a file that is there but cannot be read gives a
    // message. The answer is the plan's number all the same.
    EXPECT_EQ(r.respuesta, 1);
    ASSERT_EQ(TextosMostrados().size(), 1);
    EXPECT_TRUE(TextosMostrados().at(0).contains(QStringLiteral("no es una imagen")));
    EXPECT_TRUE(r.dibujado.isEmpty());
}
