// The printed page of a treatment order, checked in the recorded drawing
// (texts and their positions in millimetres) on a PDF page of the olive
// example's treatments.

#include "treatments/ordentratamiento.h"

#include "treatments/claplicacion.h"

#include "cultivoprueba.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/lienzo.h"
#include "core/textosql.h"

#include <QImage>

#include <QPageSize>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace Globales;

namespace {

// Drawn from the olive example: 23 and 050 lead the code, and the last fifteen characters are the
// parcel code as D_OPC keeps it in CODPARCELA.
const QString Parcela = QStringLiteral("23-050-003-00047-01-00");

// Dibuja prints one page into a fresh canvas that records its strokes. The tests then read them
// back through Textos, look them up with Busca or Cuenta, and take the expected row height from
// Paso. Device and canvas stay in the members after Dibuja returns, so Textos and Paso speak of
// the last page drawn and need one drawn first.
class OrdenTratamiento : public EntornoCultivo
{
protected:
    void SetUp() override
    {
        // Calls the set-up of EntornoPrueba by name, so a SetUp in EntornoCultivo itself does not
        // run; the crop and its values are opened by the lines that follow.
        EntornoPrueba::SetUp();
        AbreCultivo(2, QStringLiteral("Olivo"));
        FijaValoresCultivo(2);
        TituloCultivo = QStringLiteral("Olivar");
    }

    // Draws a page of kind modo of the treatment of day 102 of 2023 (order
    // "1") into a PDF, recording what is drawn; the sheets used.
    int Dibuja(short modo, short bloques = 5, const QString &salida = QStringLiteral("Imprimir"))
    {
        // The printer is a PDF file; the preview a picture of one A4 sheet.
        m_lienzo.reset();
        // Assigning here destroys the writer of an earlier call, which is why the canvas drawing
        // on it is released first. The mode goes into the name, so pages of different modes in one
        // test do not overwrite each other.
        m_pdf = std::make_unique<QPdfWriter>(Ruta(QStringLiteral("orden%1.pdf").arg(modo)));
        m_pdf->setPageSize(QPageSize(QPageSize::A4));
        m_pdf->setResolution(300);
        m_imagen = QImage(840, 1188, QImage::Format_RGB32);
        // 4000 dots per metre are 4 per millimetre, so 840 x 1188 pixels make 210 x 297 mm, the A4
        // sheet of the PDF.
        m_imagen.setDotsPerMeterX(4000);
        m_imagen.setDotsPerMeterY(4000);
        m_imagen.fill(Qt::white);
        // "VPrev" draws on the picture and any other value on the PDF. The cast gives both
        // branches one pointer type.
        m_dispositivo = salida == QLatin1String("VPrev") ? static_cast<QPaintDevice *>(&m_imagen) : m_pdf.get();
        m_lienzo = std::make_unique<Lienzo>(m_dispositivo, Lienzo::Milimetros);
        // Recording has to be on before the heading is printed, or its texts would be absent from
        // Textos.
        m_lienzo->GrabaTrazos(true);
        PreparaSalidaImpresion(salida, *m_lienzo, 1);
        ImprimeCabeceraOrden(*m_lienzo, LogoProduccionIntegrada(), QSizeF(2805, 2025), QStringLiteral("-"), modo,
                             QStringLiteral("Campaña de prueba"));
        // The blank order, mode 2, gets an empty order number; the other modes ask for order "1".
        // The result is the number of sheets, not a success code.
        const int hojas = ImprimeOrdenTratamiento(bd, *m_lienzo, salida, modo, bloques, Parcela, 2023, 2023, 102,
                                                  modo == 2 ? QString() : QStringLiteral("1"));
        m_lienzo->FinDocumento();
        return hojas;
    }

    // The texts drawn: their sheet and top-left corner in millimetres.
    struct Texto {
        QString texto;
        // Counted from 1. The preview picture is a single surface, so there a second sheet shows
        // in y and not here.
        int pagina;
        double x, y;
    };
    QList<Texto> Textos() const
    {
        QList<Texto> r;
        // Recorded points are in device pixels. Dividing by the pixels per millimetre of each axis
        // lets the 300 dpi PDF and the preview picture be checked against the same figures.
        for (const Lienzo::Trazo &t : m_lienzo->Trazos())
            if (t.tipo == Lienzo::Trazo::Texto)
                r.append({t.texto, t.pagina, t.p1.x() / m_lienzo->PixelesPorMmX(), t.p1.y() / m_lienzo->PixelesPorMmY()});
        return r;
    }
    // Gives the first text, in drawing order, that begins with empieza, or nullptr. The pointer
    // leads into ts, so it must not outlive that list or be used after the list is reassigned.
    const Texto *Busca(const QList<Texto> &ts, const QString &empieza) const
    {
        for (const Texto &t : ts)
            if (t.texto.startsWith(empieza))
                return &t;
        return nullptr;
    }
    // Matches beginnings, not whole texts: "PRODUCTO: " does not count the "PRODUCTOS:" title,
    // whose eighth and ninth letters differ.
    int Cuenta(const QList<Texto> &ts, const QString &empieza) const
    {
        int n = 0;
        for (const Texto &t : ts)
            n += t.texto.startsWith(empieza) ? 1 : 0;
        return n;
    }
    // The line step of the body: 1.1 times the height of "P" at 10 points.
    double Paso()
    {
        // Measured on the device of the last page, since the font height depends on it; before a
        // page is drawn m_dispositivo is null.
        Lienzo l(m_dispositivo, Lienzo::Milimetros);
        l.SetFontName(QStringLiteral("Times New Roman"));
        l.SetFontSize(10);
        return l.TextHeight(QStringLiteral("P")) * 1.1;
    }

    std::unique_ptr<QPdfWriter> m_pdf;
    QImage m_imagen;
    QPaintDevice *m_dispositivo = nullptr;
    // Declared after the writer and the picture so that it is destroyed before them: members go in
    // reverse order, and the canvas draws on one of the two.
    std::unique_ptr<Lienzo> m_lienzo;
};

} // namespace

TEST_F(OrdenTratamiento, OrdenDeUnTratamientoRegistrado)
{
    EXPECT_EQ(Dibuja(1), 1);
    const QList<Texto> ts = Textos();
    const double W = Metricas().AnchoPagina;
    const double h = Paso();
    struct Caso {
        const char *texto;
        double x, y;
    };
    // Rows stand on a grid that starts at 30 mm and goes down by h, with a second column at half
    // the page. The product block begins at a whole millimetre: with a step of 4.27, 30 + 10h is
    // 72.7, rounded to 73, and the product name falls one step lower, at 77.27. A y of 0 means the
    // row is not checked.
    const QList<Caso> casos{
        {"Campaña de prueba", 40, 12},
        {"FECHA ORDEN: ", 10, 30},
        {"Nº DE ORDEN: 1", W / 2, 30},
        {"CUADERNO EXPL: ", 10, 30 + h},
        {"PARCELA: Jaén - Jaén (", 10, 30 + 3 * h},
        {"Pol-Parcela-Recinto: 003-00047-01-00", 10, 30 + 4 * h},
        {"CULTIVO/VARIEDAD: ", W / 2, 30 + 4 * h},
        {"SUPERFICIE A TRATAR: 1,57 Ha (100%)", W / 2, 28 + 6 * h},
        {"PRODUCTOS:", 10, 33 + 9 * h},
        {"Oxicloruro de cobre 50 WP (muestra)", 10, std::round(30 + 10 * h) + h},
        {"MATERIA ACTIVA: Cobre (compuestos de)", 10, std::round(30 + 10 * h) + 2 * h},
        {"OBJETO: Repilo (Venturia oleaginea)", 10, std::round(30 + 10 * h) + 3 * h},
        {"RESPONSABLE DE LA APLICACIÓN - NIF: ", W / 2, 0},
    };
    for (const Caso &c : casos) {
        const Texto *t = Busca(ts, QString::fromUtf8(c.texto));
        ASSERT_NE(t, nullptr) << c.texto;
        EXPECT_NEAR(t->x, c.x, 0.2) << c.texto;
        // The responsible person's caption has no fixed height in the table, so its column alone
        // is compared.
        if (c.y > 0) {
            EXPECT_NEAR(t->y, c.y, 0.2) << c.texto;
        }
    }
    // The title centred on the page, at 20 mm.
    const Texto *titulo = Busca(ts, QStringLiteral("ORDEN DE TRATAMIENTO"));
    ASSERT_TRUE(titulo);
    EXPECT_NEAR(titulo->y, 20, 0.2);
    // For a centred text the width is the page less twice its left margin. The two limits
    // therefore ask for a margin between 20 mm and half the page less 20. A title at the very edge
    // gives 0 and fails the first limit.
    const double anchoTitulo = titulo->x > 0 ? W - 2 * titulo->x : 0;
    EXPECT_GT(anchoTitulo, 40);
    EXPECT_LT(anchoTitulo, W - 40);
    // One product block, the footer and the ten safety lines with the
    // poison service's telephone.
    EXPECT_EQ(Cuenta(ts, QStringLiteral("MATERIA ACTIVA: ")), 1);
    EXPECT_NE(Busca(ts, QStringLiteral("En caso de INTOXICACIÓN, llamar al 91 562 04 20 (")), nullptr);
    EXPECT_NE(Busca(ts, QStringLiteral("Los fitosanitarios sólo deben ser manejados")), nullptr);
    // The search looks at beginnings, so "RESPONSABLE DE LA APLICACIÓN" does not count as a match.
    EXPECT_EQ(Busca(ts, QStringLiteral("APLICACIÓN")), nullptr);
}

TEST_F(OrdenTratamiento, OrdenEnBlancoYTratamientoRealizado)
{
    // The three blocks come from the bloques argument, not from treatment lines, so each block
    // caption is expected three times.
    Dibuja(2, 3);
    QList<Texto> ts = Textos();
    EXPECT_EQ(Cuenta(ts, QStringLiteral("PRODUCTO: ")), 3);
    EXPECT_EQ(Cuenta(ts, QStringLiteral("OBJETO (Plaga, enfermedad...): ")), 3);
    EXPECT_NE(Busca(ts, QStringLiteral("CULTIVO/VARIEDAD: ")), nullptr);
    // Comparing the whole text, not its beginning, proves that the caption is printed with nothing
    // filled in after it.
    EXPECT_EQ(Busca(ts, QStringLiteral("CULTIVO/VARIEDAD: "))->texto, QStringLiteral("CULTIVO/VARIEDAD: "));
    EXPECT_EQ(Busca(ts, QStringLiteral("Nº DE ORDEN: "))->texto, QStringLiteral("Nº DE ORDEN: "));
    EXPECT_EQ(Busca(ts, QStringLiteral("USUARIO PROFESIONAL: ")), nullptr);
    EXPECT_EQ(Cuenta(ts, QStringLiteral("Firma: ")), 2);

    Dibuja(3);
    ts = Textos();
    EXPECT_NE(Busca(ts, QStringLiteral("TRATAMIENTO REALIZADO")), nullptr);
    // Day 102 of 2023 is 12 April: 90 days to the end of March plus 12.
    EXPECT_NE(Busca(ts, QStringLiteral("FECHA APLICACIÓN: 12/04/23")), nullptr);
    EXPECT_NE(Busca(ts, QStringLiteral("TIPO MAQUINARIA: Atomizador")), nullptr);
    EXPECT_NE(Busca(ts, QStringLiteral("MARCA/MODELO/Identif: Atomizador arrastrado 2000 l ¦ ROMA-EJ-000123")), nullptr);
    EXPECT_EQ(Busca(ts, QStringLiteral("RESPETAR LOS PLAZOS")), nullptr);
}

// An order of more lines than a sheet goes on to a second sheet: no text
// falls under the printable height, every block is whole on its sheet, and
// the footer comes with its safety text.
TEST_F(OrdenTratamiento, OrdenLargaEnDosHojas)
{
    // Nine product lines are added to the treatment of day 102. The first arg puts the quoted
    // parcel in %1; the second puts k in the four places marked %2, so key, product, substance and
    // purpose differ from line to line.
    QStringList sentencias;
    for (int k = 1; k <= 9; ++k)
        sentencias << QStringLiteral("INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CODPARCELA_old, "
                                     "CAMPAÑA, ANIO, DIAJUL, DIAJES, DIAJUT, DIAORD, DIAOR2, TIPOMUESTREO, DATOCLAVE, "
                                     "DATO1, DATO2, DATO3, DATO4, DATO7, DATO8, DATO9) VALUES (%1, '23', '050', "
                                     "'003-00047-01-00', 2, 2023, 2023, 102, 2023102, 45027, 102, 102, 'TRATFP2', "
                                     "'1Materia %2', '1', 'FUNGICIDAS-BACTERICIDAS', 'Producto %2 (muestra)', "
                                     "'Materia %2', '1', 'Kg-l/Ha', 'Objeto %2')")
                           .arg(TextoSQL(Parcela))
                           .arg(k);
    EnParcelas(sentencias);
    for (const char *salida : {"Imprimir", "VPrev"}) {
        SCOPED_TRACE(salida);
        const int hojas = Dibuja(1, 5, QString::fromLatin1(salida));
        ASSERT_EQ(hojas, 2);
        const QList<Texto> ts = Textos();
        // The nine inserted lines plus the one the example already has.
        EXPECT_EQ(Cuenta(ts, QStringLiteral("MATERIA ACTIVA: ")), 10);
        const double alto = Metricas().AltoUtil;
        // On a surface without pages the second sheet stands under the first.
        const bool paginada = QLatin1String(salida) == QLatin1String("Imprimir");
        // On the PDF the recorded sheet number is used. On the preview the sheet follows from the
        // height: with 280 mm printable, a text at 300 is on sheet 2, and y turns it into 20 mm on
        // that sheet.
        auto hoja = [&](const Texto &t) { return paginada ? t.pagina : (t.y > alto ? 2 : 1); };
        auto y = [&](const Texto &t) { return paginada || t.y <= alto ? t.y : t.y - alto; };
        for (const Texto &t : ts)
            EXPECT_LE(y(t), alto) << t.texto.toStdString();
        // Each block's four rows on one sheet.
        for (int k = 1; k <= 9; ++k) {
            const Texto *nombre = Busca(ts, QStringLiteral("Producto %1 (muestra)").arg(k));
            // Numbers end at 9 because the search is by beginning: "Objeto 1" would also match an
            // "Objeto 10".
            const Texto *objeto = Busca(ts, QStringLiteral("OBJETO: Objeto %1").arg(k));
            ASSERT_TRUE(nombre && objeto) << k;
            EXPECT_EQ(hoja(*nombre), hoja(*objeto)) << k;
        }
        const Texto *observaciones = Busca(ts, QStringLiteral("OBSERVACIONES"));
        const Texto *seguridad = Busca(ts, QStringLiteral("Los fitosanitarios sólo deben"));
        ASSERT_TRUE(observaciones && seguridad);
        EXPECT_EQ(hoja(*observaciones), 2);
        EXPECT_EQ(hoja(*seguridad), 2);
        EXPECT_EQ(hoja(*Busca(ts, QStringLiteral("ORDEN DE TRATAMIENTO"))), 1);
    }
    // This reads the canvas left by the last pass of the loop, so "VPrev" has to stay last in the
    // list.
    EXPECT_EQ(m_lienzo->Paginas(), 1);  // the preview surface has no pages
}

// The tank dose of a product line, on the printer and on the preview, lies
// inside the product's block and clear of its dose: the block's rectangle
// is the one drawn around it.
TEST_F(OrdenTratamiento, LaDosisPorCubaQuedaDentroDeSuBloque)
{
    for (const char *salida : {"Imprimir", "VPrev"}) {
        SCOPED_TRACE(salida);
        Dibuja(1, 5, QString::fromLatin1(salida));
        const double px = m_lienzo->PixelesPorMmX(), py = m_lienzo->PixelesPorMmY();
        // Both point into the canvas's recorded strokes, so nothing may be drawn or redrawn until
        // the checks of this pass are over.
        const Lienzo::Trazo *cuba = nullptr, *dosis = nullptr;
        for (const Lienzo::Trazo &t : m_lienzo->Trazos())
            if (t.tipo == Lienzo::Trazo::Texto && t.texto.contains(QStringLiteral(" para cuba ")))
                cuba = &t;
            else if (t.tipo == Lienzo::Trazo::Texto && t.texto.startsWith(QStringLiteral("DOSIS: ")))
                dosis = &t;
        ASSERT_TRUE(cuba && dosis);
        EXPECT_EQ(cuba->texto, QStringLiteral("(7,5 kg-L para cuba 2000 L)"));
        // The block's right side: the upright line beside the text.
        double derecha = -1, abajo = -1;
        for (const Lienzo::Trazo &t : m_lienzo->Trazos())
            if (t.tipo == Lienzo::Trazo::Linea && std::abs(t.p1.x() - t.p2.x()) < 0.5 && t.p1.x() > cuba->p1.x()
                && std::min(t.p1.y(), t.p2.y()) <= cuba->p1.y() && std::max(t.p1.y(), t.p2.y()) >= cuba->p2.y()) {
                derecha = t.p1.x() / px;
                abajo = std::max(t.p1.y(), t.p2.y()) / py;
            }
        ASSERT_GT(derecha, 0);
        EXPECT_LE(cuba->p2.x() / px, derecha - 1) << "el texto llega al borde del bloque";
        // Right of the dose on its row, or on the row under it.
        if (cuba->p1.y() < dosis->p2.y())
            EXPECT_GE(cuba->p1.x() / px, dosis->p2.x() / px + 1) << "el texto toca la dosis";
        // Two boxes overlap when each starts before the other ends, both across and down. The
        // comparisons are strict, so boxes that just touch, such as 10 to 20 and 20 to 30, pass.
        for (const Lienzo::Trazo &t : m_lienzo->Trazos())
            if (t.tipo == Lienzo::Trazo::Texto && &t != cuba && t.p1.y() < cuba->p2.y() && t.p2.y() > cuba->p1.y()
                && t.p1.x() < cuba->p2.x() && t.p2.x() > cuba->p1.x())
                ADD_FAILURE() << "el texto pisa " << t.texto.toStdString();
        EXPECT_LE(cuba->p2.y() / py, abajo);
    }
}

TEST_F(OrdenTratamiento, SinTratamientoSoloLaCabecera)
{
    // Dibuja is tied to day 102, so the page is set up by hand here to ask for day 103, on which
    // this parcel has no order "1".
    m_pdf = std::make_unique<QPdfWriter>(Ruta(QStringLiteral("vacia.pdf")));
    m_dispositivo = m_pdf.get();
    m_lienzo = std::make_unique<Lienzo>(m_dispositivo, Lienzo::Milimetros);
    m_lienzo->GrabaTrazos(true);
    PreparaSalidaImpresion(QStringLiteral("Imprimir"), *m_lienzo, 1);
    // With "NO" for the logo and an empty optional line, the title is all that the heading leaves
    // in the recording.
    ImprimeCabeceraOrden(*m_lienzo, QImage(), QSizeF(), QStringLiteral("NO"), 1, QString());
    // An order that is not found still counts as one sheet, the one that carries the heading.
    EXPECT_EQ(ImprimeOrdenTratamiento(bd, *m_lienzo, QStringLiteral("Imprimir"), 1, 5, Parcela, 2023, 2023, 103,
                                      QStringLiteral("1")),
              1);
    m_lienzo->FinDocumento();
    const QList<Texto> ts = Textos();
    ASSERT_EQ(ts.size(), 1);
    EXPECT_EQ(ts.at(0).texto, QStringLiteral("ORDEN DE TRATAMIENTO"));
}

// Each caption of the order prints the datum of the treatment header whose
// caption in the crop's operation layout it names: every datum a marker of
// its own, saved by the card's routine; a number typed with a point prints
// with a comma.
TEST_F(OrdenTratamiento, CadaRotuloConElDatoQueNombra)
{
    clAplicacion a;
    a.CodProvinciaA = QStringLiteral("23");
    a.CodTerminoA = QStringLiteral("050");
    // Drops the seven characters "23-050-", leaving 003-00047-01-00; province and municipality go
    // in their own fields.
    a.CodParcelaA = Parcela.mid(7);
    a.CampaniaA = a.AnioA = 2023;
    a.diaJulA = a.DiaOrdenA = a.DiaOrdenB = 150;
    // Year times 1000 plus the day: 2023 * 1000 + 150.
    a.DiaJesA = 2023150;
    a.NoOrden = QStringLiteral("M1");
    a.SetDatoApl(1, a.NoOrden);
    // Two digits keep the markers from being the beginning of one another: "Ha2" would also be
    // accepted where "Ha20" was printed.
    for (int i = 2; i <= 20; ++i)
        a.SetDatoApl(i, QStringLiteral("Ha%1").arg(i, 2, 10, QLatin1Char('0')));
    // Comes after the loop, which would otherwise overwrite it with "Ha13".
    a.SetDatoApl(13, QStringLiteral("2.5"));
    clProducto p;
    p.pTipoMuest = QStringLiteral("TRATFP1");
    // The product's markers begin with "Hp", so a header caption that printed a product datum
    // would not match.
    for (int i = 1; i <= 15; ++i)
        p.SetDatoP(i, QStringLiteral("Hp%1").arg(i, 2, 10, QLatin1Char('0')));
    ASSERT_EQ(a.SetProducto(QString(), p), 1);
    // The page is printed from the database, so the treatment must be saved before the drawing
    // starts.
    ASSERT_EQ(a.GuardaAplicacion(bd), 1);

    // The caption printed -> the caption of its datum in the layout.
    const std::pair<const char *, const char *> rotulos[] = {
        {"FECHA ORDEN: ", "Fecha de la orden"},
        {"Nº DE ORDEN: ", "Nº de Orden de tratamiento"},
        {"DISTRIBUCIÓN: ", "Distribución"},
        {"SUPERFICIE A TRATAR: ", "Superficie tratada"},
        {"GASTO CALDO : ", "Volumen de caldo (l/Ha)"},
        {"BOQUILLAS: ", "Boquillas"},
        {"PRESIÓN TRATAMIENTO: ", "Presión (kg/cm²)"},
        {"VELOCIDAD: ", "Velocidad (km/h)"},
        {"SISTEMA ANTIDERIVA: ", "Sistema antideriva"},
        {"Observaciones: ", "Observaciones"},
        {"HORA INICIO: ", "Hora de inicio"},
        {"CONDICIONES: ", "Condiciones"},
        {"EMPRESA APLIC: ", "Empresa aplicadora"},
        {"TIPO MAQUINARIA: ", "Tipo de máquina"},
        {"MARCA/MODELO/Identif: ", "Marca-modelo ¦ Nº ROMA"},
    };
    m_lienzo.reset();
    m_pdf = std::make_unique<QPdfWriter>(Ruta(QStringLiteral("orden_marcas.pdf")));
    m_pdf->setPageSize(QPageSize(QPageSize::A4));
    m_pdf->setResolution(300);
    m_dispositivo = m_pdf.get();
    m_lienzo = std::make_unique<Lienzo>(m_dispositivo, Lienzo::Milimetros);
    m_lienzo->GrabaTrazos(true);
    PreparaSalidaImpresion(QStringLiteral("Imprimir"), *m_lienzo, 1);
    // Mode 3, the treatment done, is used because it prints the hour, the conditions and the
    // machinery besides the order's own captions.
    ImprimeOrdenTratamiento(bd, *m_lienzo, QStringLiteral("Imprimir"), 3, 0, Parcela, 2023, 2023, 150, a.NoOrden);
    m_lienzo->FinDocumento();
    const QList<Texto> ts = Textos();
    for (const auto &[rotulo, caption] : rotulos) {
        QVariant n;
        // The layout gives the number of the datum for its caption, and that number names the
        // column to read from D_OPC: 13 leads to DATO13. The expected value thus follows the
        // layout instead of a number written here.
        BDCmn.UltimoValor(QStringLiteral("SELECT CODDATO FROM X_OPCcmn WHERE NoCULTIVO = 99 AND TIPOMUESTREO = 'TRATFA0' "
                                         "AND DESCDATO = ?"),
                          {QString::fromUtf8(caption)}, n);
        ASSERT_FALSE(n.isNull()) << caption;
        QVariant v;
        bd.UltimoValor(QStringLiteral("SELECT DATO%1 FROM D_OPC WHERE TIPOMUESTREO = 'TRATFA0' AND DATO1 = 'M1'").arg(n.toInt()),
                       {}, v);
        // Applies to the saved value the change expected in print, so "2.5" is looked for as
        // "2,5"; the other markers have no point and stay as they are.
        const QString marca = v.toString().replace(QLatin1Char('.'), QLatin1Char(','));
        const Texto *t = Busca(ts, QString::fromUtf8(rotulo));
        ASSERT_NE(t, nullptr) << rotulo;
        // Compares the beginning of what follows the caption, which leaves room for a unit or
        // other text after the datum.
        EXPECT_TRUE(t->texto.mid(QString::fromUtf8(rotulo).size()).startsWith(marca)) << rotulo << " " << t->texto.toStdString();
    }
    EXPECT_NE(Busca(ts, QStringLiteral("SUPERFICIE A TRATAR: 2,5 ")), nullptr);
}
