/*
 * Tests the three ways a Listado leaves the program: drawn on a Lienzo, written as CSV and written
 * as an xlsx workbook. Listings come from lista(), go through the function under test and are then
 * read back independently: recorded strokes and PDF page objects for paper, raw bytes for CSV, the
 * XML parts inside the zip for workbooks. Most expected values are exact, so a change in spacing,
 * quoting, encoding or number detection shows up here. The fixtures set process-wide state
 * (program folder, default locale) that the exports depend on, so their SetUp must run before an
 * export is made.
 */
#include "core/lienzo.h"
#include "core/listados.h"

#include "entornoprueba.h"
#include "limitetamano.h"
#include "mensajesmostrados.h"
#include "platform/archivoentero.h"
#include "platform/carpetaprograma.h"
#include "platform/escritorio.h"
#include "platform/mensajes.h"
#include "zipprueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Test columns give their width in pixels so that the tables below stay short; lista() turns it
// into the twips that a Listado holds.
struct Col {
    const char *titulo;
    int ancho;  // pixels: 15 twips each
};

// Builds a Listado from UTF-8 titles and pixel widths. The factor 15 decides which side of a
// narrow-column limit a test falls on: 6 pixels become 90 twips and 5 become 75. Rows are copied
// as given, with no check that they have as many values as there are columns.
Listado lista(std::initializer_list<Col> cols, const QList<QStringList> &filas)
{
    Listado l;
    for (const Col &c : cols)
        l.columnas.append({QString::fromUtf8(c.titulo), double(c.ancho) * 15});
    l.filas = filas;
    return l;
}

// Keeps the order of drawing and the page of each stroke, so callers can index the result or check
// that rows follow one another.
QList<Lienzo::Trazo> textos(const Lienzo &l)
{
    QList<Lienzo::Trazo> r;
    for (const Lienzo::Trazo &t : l.Trazos())
        if (t.tipo == Lienzo::Trazo::Texto)
            r << t;
    return r;
}

// Counts by adding the comparison itself, which is 1 for a line stroke and 0 for the others.
int lineas(const Lienzo &l)
{
    int n = 0;
    for (const Lienzo::Trazo &t : l.Trazos())
        n += t.tipo == Lienzo::Trazo::Linea;
    return n;
}

// Compares the whole text, spaces included, so "Parcela" does not find the title "
// Parcelas". With repeated texts the first one drawn wins, and null means it was not drawn. The
// pointer goes into the caller's list, which must therefore be a named one that outlives it.
const Lienzo::Trazo *busca(const QList<Lienzo::Trazo> &ts, const QString &texto)
{
    for (const Lienzo::Trazo &t : ts)
        if (t.texto == texto)
            return &t;
    return nullptr;
}

// A PDF page at 1440 dots per inch: one device pixel is one twip.
void paginaEnTwips(QPdfWriter &pdf, QPageSize::PageSizeId tamano)
{
    pdf.setResolution(1440);
    pdf.setPageLayout(QPageLayout(QPageSize(tamano), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
}

// Counts page objects in the raw file, independently of what Lienzo reports. The lookahead rejects
// "/Type /Pages", the node of the page tree, which would otherwise add to the count. Latin-1 maps
// each byte to one character, so binary streams cannot break the conversion. A file that does not
// open gives -1, which no page count can equal.
int paginasPdf(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

class PruebaImprimeListView : public EntornoPrueba
{
};

TEST_F(PruebaImprimeListView, ColumnasEnSuSitio)
{
    // The first column (90 twips) is not in the header but shifts the rows;
    // a column of 75 twips is not printed at all.
    auto l = lista({{"Cod", 6}, {"Parcela", 100}, {"Superficie", 80}, {"Oculta", 5}, {"Variedad", 100}},
                   {{"1", "Norte", " 12 ", "x", "Picual"}, {"2", "Sur", "3,5", "y", "Hojiblanca"}});
    QPdfWriter pdf(Ruta("lista.pdf"));
    paginaEnTwips(pdf, QPageSize::A4);
    Lienzo imp(&pdf);
    // Recording goes on before the listing is drawn, because the positions below are read from the
    // strokes kept by imp and not from the PDF.
    imp.GrabaTrazos(true);
    ImprimeListado(imp, l, QStringLiteral("Parcelas"), QStringLiteral("Campaña 2020"), QStringLiteral("Fin"));

    const QList<Lienzo::Trazo> ts = textos(imp);
    const double h = imp.TextHeight();
    // Header positions add up the printed widths: 300, then 300 + 100 * 15 = 1800, then 1800 + 80
    // * 15 = 3000. The column of 75 twips takes no room, or Variedad would start at 3075. Rows
    // stand 90 twips further right, the width of the first column: 390, 1890 and 3090.
    struct Caso {
        const char *texto;
        double x;
    } casos[] = {
        {"Parcela", 300}, {"Superficie", 1800}, {"Variedad", 3000},          // header
        {"Norte", 390},   {"12", 1890},         {"Picual", 3090},            // rows
        {"Sur", 390},     {"3,5", 1890},        {"Hojiblanca", 3090},
    };
    for (const Caso &c : casos) {
        const Lienzo::Trazo *t = busca(ts, QString::fromUtf8(c.texto));
        // Stops the test at a text that was not drawn, since the next line dereferences the
        // pointer.
        ASSERT_NE(t, nullptr) << c.texto;
        EXPECT_NEAR(t->p1.x(), c.x, 0.01) << c.texto;
    }
    // Neither the first column's title nor the hidden column's title or value may appear. The
    // value " 12 " is searched with its spaces to prove that it is printed trimmed, as the "12"
    // found above.
    EXPECT_EQ(busca(ts, QStringLiteral("Cod")), nullptr);
    EXPECT_EQ(busca(ts, QStringLiteral("Oculta")), nullptr);
    EXPECT_EQ(busca(ts, QStringLiteral("x")), nullptr);
    EXPECT_EQ(busca(ts, QStringLiteral(" 12 ")), nullptr);

    // Title and subtitle after three empty lines, each followed by one.
    const Lienzo::Trazo *titulo = busca(ts, QStringLiteral("          Parcelas"));
    const Lienzo::Trazo *subtitulo = busca(ts, QStringLiteral("          Campaña 2020"));
    ASSERT_TRUE(titulo && subtitulo);
    // Heights are counted in lines of text. The header at 7 and the first row at 9 leave one line
    // between them, rows follow without a gap at 9 and 10, and the footer at 13 leaves two lines
    // free after the last row.
    EXPECT_NEAR(titulo->p1.y(), 3 * h, 0.01);
    EXPECT_NEAR(subtitulo->p1.y(), 5 * h, 0.01);
    EXPECT_NEAR(busca(ts, QStringLiteral("Parcela"))->p1.y(), 7 * h, 0.01);
    EXPECT_NEAR(busca(ts, QStringLiteral("Norte"))->p1.y(), 9 * h, 0.01);
    EXPECT_NEAR(busca(ts, QStringLiteral("Sur"))->p1.y(), 10 * h, 0.01);
    EXPECT_NEAR(busca(ts, QStringLiteral("          Fin"))->p1.y(), 13 * h, 0.01);
    EXPECT_EQ(lineas(imp), 3);
    EXPECT_EQ(imp.Paginas(), 1);
}

TEST_F(PruebaImprimeListView, ListaVaciaYTitulosVacios)
{
    // With no rows the header and the footer must still be printed.
    auto l = lista({{"Parcela", 100}, {"Superficie", 80}}, {});
    QPdfWriter pdf(Ruta("vacia.pdf"));
    paginaEnTwips(pdf, QPageSize::A4);
    Lienzo imp(&pdf);
    imp.GrabaTrazos(true);
    ImprimeListado(imp, l, QString(), QStringLiteral("Sub"), QString());

    const QList<Lienzo::Trazo> ts = textos(imp);
    QStringList impresos;
    for (const Lienzo::Trazo &t : ts)
        impresos << t.texto;
    // The empty title gives no line; the empty footer still its spaces.
    EXPECT_EQ(impresos, QStringList({QStringLiteral("          Sub"), QStringLiteral("Parcela"),
                                     QStringLiteral("Superficie"), QStringLiteral("          ")}));
    EXPECT_NEAR(ts[0].p1.y(), 3 * imp.TextHeight(), 0.01);
    // The same three lines as with two rows, so their number does not depend on the rows.
    EXPECT_EQ(lineas(imp), 3);
}

TEST_F(PruebaImprimeListView, ListaLargaSigueEnLaPaginaSiguiente)
{
    QList<QStringList> filas;
    // Codes are padded to three digits, "41-091-001" to "41-091-120", so that the number can be
    // cut off again after a prefix of fixed length.
    for (int i = 1; i <= 120; ++i)
        filas << QStringList({QStringLiteral("41-091-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Finca %1").arg(i)});
    auto l = lista({{"Código", 120}, {"Nombre", 120}}, filas);
    const QString ruta = Ruta("larga.pdf");
    int paginas = 0;
    {
        // The block destroys imp and then pdf before paginasPdf() opens the file, because a PDF
        // gets its closing parts only once painting on it has ended. The page count is kept
        // outside for that last comparison.
        QPdfWriter pdf(ruta);
        // A6 is small enough for 120 rows to need at least three pages, so the test covers a
        // middle page as well as the first and the last.
        paginaEnTwips(pdf, QPageSize::A6);
        Lienzo imp(&pdf);
        imp.GrabaTrazos(true);
        ImprimeListado(imp, l, QStringLiteral("Listado"), QString(), QStringLiteral("Pie"));
        paginas = imp.Paginas();
        ASSERT_GE(paginas, 3);

        const QList<Lienzo::Trazo> ts = textos(imp);
        // Every row once, in order, none below the bottom of its page.
        int siguiente = 1;
        int primeraDePagina2 = -1;
        for (const Lienzo::Trazo &t : ts) {
            // A stroke's y is the top of its text, hence the added text height. Both sides are in
            // twips because the writer runs at 1440 dots per inch.
            EXPECT_LE(t.p1.y() + imp.TextHeight(), pdf.height() + 0.01) << t.texto.toStdString();
            if (!t.texto.startsWith(QStringLiteral("41-091-")))
                continue;
            // The prefix "41-091-" has seven characters, so mid(7) leaves the row number. The
            // counter advances with each code found, which makes a skipped, repeated or misplaced
            // row fail here.
            EXPECT_EQ(t.texto.mid(7).toInt(), siguiente++);
            if (t.pagina == 2 && primeraDePagina2 < 0) {
                // The counter has already moved on, so one less is the number of this row.
                primeraDePagina2 = siguiente - 1;
                // A continuation page starts with a row at its very top, with no header or blank
                // lines above it. Its x is 300, the same left edge as on the first page.
                EXPECT_DOUBLE_EQ(t.p1.y(), 0);
                EXPECT_DOUBLE_EQ(t.p1.x(), 300);
            }
        }
        // One past the last row: 120 codes were seen. Without this check, rows missing at the end
        // would go unnoticed by the loop.
        EXPECT_EQ(siguiente, 121);
        EXPECT_GT(primeraDePagina2, 1);
        // The name of a row stands on the page of its code.
        const Lienzo::Trazo *codigo = busca(ts, QStringLiteral("41-091-%1").arg(primeraDePagina2, 3, 10, QLatin1Char('0')));
        const Lienzo::Trazo *nombre = busca(ts, QStringLiteral("Finca %1").arg(primeraDePagina2));
        ASSERT_TRUE(codigo && nombre);
        EXPECT_EQ(nombre->pagina, 2);
        EXPECT_DOUBLE_EQ(nombre->p1.y(), codigo->p1.y());
        // Titles and column titles only on the first page.
        EXPECT_EQ(busca(ts, QStringLiteral("Nombre"))->pagina, 1);
        EXPECT_EQ(busca(ts, QStringLiteral("          Pie"))->pagina, paginas);
    }
    // The pages in the finished file must agree with those the Lienzo counted while drawing.
    EXPECT_EQ(paginasPdf(ruta), paginas);
}

TEST_F(PruebaImprimeListView, RecortaAlAnchoDeLaColumna)
{
    QImage img(100, 100, QImage::Format_RGB32);
    Lienzo imp(&img, Lienzo::Twips);
    const QString t = QStringLiteral("Hojiblanca");
    // The cast drops the fraction, so one is added to get a whole width that is sure to hold the
    // full text.
    const int entero = int(imp.TextWidth(t)) + 1;
    EXPECT_EQ(RecortaAAncho(imp, t, entero), t);
    const int medio = int(imp.TextWidth(QStringLiteral("Hoji")));
    // The result is checked by its properties, as glyph widths depend on the font: it must be a
    // prefix, it must fit, and one more character must not fit. Together these mean the longest
    // prefix that fits.
    const QString corto = RecortaAAncho(imp, t, medio + 1);
    EXPECT_TRUE(t.startsWith(corto));
    EXPECT_LE(imp.TextWidth(corto), medio + 1);
    EXPECT_GT(imp.TextWidth(t.left(corto.size() + 1)), medio + 1);
    // When not even the first character fits, the result is empty rather than one character that
    // overflows the column.
    EXPECT_EQ(RecortaAAncho(imp, t, 1), QString());
    EXPECT_EQ(RecortaAAncho(imp, QString(), 100), QString());
}

// ---- CSV

class PruebaListViewACsv : public EntornoPrueba
{
protected:
    // The base SetUp comes first because Carpeta() is used right after it. ListadoACsv() takes
    // only a name and writes in the program folder, so that folder is pointed at the test's own.
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        CarpetaPrograma::Fija(Carpeta());
    }
    // An unreadable file gives a marker text, so that it cannot be mistaken for an empty one in a
    // comparison.
    QByteArray lee(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se lee>");
    }
};

TEST_F(PruebaListViewACsv, CamposSeguidosDePuntoYComa)
{
    // The bytes expected below are Windows-1252: \xf1 is ñ, \x80 is € and \xed is í. Each field is
    // followed by its semicolon, the last one too, so a row of three empty values is ";;;" and not
    // ";;". An inner quote is doubled, and the line break inside a value is kept as it is.
    auto l = lista({{"Parcela", 100}, {"Superficie", 0}, {"Nota", 60}},
                   {{"Norte", " 12 ", "sin nota"},
                    {"Año", "1,5", "a;b"},
                    {"Cita \"x\"", "€", "dos\r\nlíneas"},
                    {"", "", ""}});
    const QString ruta = ListadoACsv(l, QStringLiteral("Informe_tmp"));
    EXPECT_EQ(ruta, CarpetaPrograma::Archivo(QStringLiteral("Informe_tmp.csv")));
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    // Values as shown (spaces kept, every column, hidden or not); a value
    // with ";", a quote or a line break stays one field between quotes.
    EXPECT_EQ(lee(ruta), QByteArray("Parcela;Superficie;Nota;\r\n"
                                    "Norte; 12 ;sin nota;\r\n"
                                    "A\xf1o;1,5;\"a;b\";\r\n"
                                    "\"Cita \"\"x\"\"\";\x80;\"dos\r\nl\xedneas\";\r\n"
                                    ";;;\r\n"));
}

// A character Windows-1252 lacks (the minus sign of "−5", "≤", "Ω") would
// be lost: the whole file goes in UTF-8 after its byte-order mark.
TEST_F(PruebaListViewACsv, NingunCaracterSePierde)
{
    auto l = lista({{"Parcela", 100}, {"Temperatura", 60}},
                   {{"Año", "−5"}, {"Peñón ≤ 3", "Ω"}});
    const QString ruta = ListadoACsv(l, QStringLiteral("Informe_tmp"));
    ASSERT_FALSE(ruta.isEmpty());
    // The ñ, which Windows-1252 does have, also takes two bytes here: the encoding is chosen for
    // the file, not for each value. The literal is split before the "5" because a hex escape takes
    // in as many hex digits as follow it.
    EXPECT_EQ(lee(ruta), QByteArray("\xEF\xBB\xBF" "Parcela;Temperatura;\r\n"
                                    "A\xC3\xB1o;\xE2\x88\x92" "5;\r\n"
                                    "Pe\xC3\xB1\xC3\xB3n \xE2\x89\xA4 3;\xCE\xA9;\r\n"));
}

// A value a spreadsheet would run as a formula goes as text: with an
// apostrophe in front (and between quotes when it needs them); signed
// numbers stay numbers.
TEST_F(PruebaListViewACsv, NingunValorSeEjecutaComoFormula)
{
    auto l = lista({{"Parcela", 100}, {"Nota", 60}},
                   {{"=HIPERVINCULO(\"http://x\";\"a\")", "=1+1"},
                    {"+34 600 000 000", "@SUMA(A1)"},
                    {"-3,5", "-1.234,5"},
                    {"+2", "-2+3"},
                    {"-", "a=b"},
                    {"-cmd|' /C calc'!A0", "\t=1"}});
    const QString ruta = ListadoACsv(l, QStringLiteral("Informe_tmp"));
    ASSERT_FALSE(ruta.isEmpty());
    // The apostrophe is added before the quoting, so it stands inside the quotes. "+34 600 000
    // 000" and "-2+3" begin with a sign but are not numbers, so they get it; "-3,5", "-1.234,5"
    // and "+2" are numbers and do not. A lone "-" stays as it is, and so does "a=b", where the
    // equals sign is not in front. A tab before the equals sign does not hide the formula.
    EXPECT_EQ(lee(ruta), QByteArray("Parcela;Nota;\r\n"
                                    "\"'=HIPERVINCULO(\"\"http://x\"\";\"\"a\"\")\";'=1+1;\r\n"
                                    "'+34 600 000 000;'@SUMA(A1);\r\n"
                                    "-3,5;-1.234,5;\r\n"
                                    "+2;'-2+3;\r\n"
                                    "-;a=b;\r\n"
                                    "'-cmd|' /C calc'!A0;'\t=1;\r\n"));
}

TEST_F(PruebaListViewACsv, ListaVaciaSoloTitulosYReemplazaElFichero)
{
    QFile viejo(Ruta("Informe_tmp.csv"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // The old text is longer than the new one, so a file overwritten without being cut would keep
    // a tail and fail the exact comparison.
    viejo.write("contenido anterior, más largo que el nuevo\r\n");
    viejo.close();
    auto l = lista({{"Parcela", 100}, {"Superficie", 80}}, {});
    const QString ruta = ListadoACsv(l, QStringLiteral("Informe_tmp"));
    EXPECT_EQ(lee(ruta), QByteArray("Parcela;Superficie;\r\n"));
}

// On a full disk (a child under a file size limit) the export says so and
// the file that was there stays whole.
TEST_F(PruebaListViewACsv, UnDiscoLlenoConservaElFicheroAnterior)
{
    const QString destino = Ruta("Informe_tmp.csv");
    QFile viejo(destino);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("contenido anterior\r\n");
    viejo.close();
    QList<QStringList> filas;
    // Each row takes at least 35 bytes, so 4000 of them come to some 140000, far beyond the limit
    // of 8192 set below. The failure thus comes while data is being written, not when the file is
    // opened.
    for (int i = 0; i < 4000; ++i)
        filas.append({QStringLiteral("Parcela %1").arg(i), QStringLiteral("Olivar de la vega baja")});
    auto l = lista({{"Parcela", 100}, {"Nota", 60}}, filas);
    // What the child reports comes back as one string: the messages if the export failed, the path
    // if it did not. An export that wrongly succeeded would therefore fail the comparison with the
    // error text.
    const QString r = EnHijoConLimite(8 * 1024, [&] {
        const QString ruta = ListadoACsvEn(l, destino);
        return ruta.isEmpty() ? TextosMensajes().join(QLatin1Char('|')) : ruta;
    });
    EXPECT_EQ(r, TextoFalloEscritura(destino, ENOSPC));
    EXPECT_TRUE(r.contains(QStringLiteral("el disco está lleno")));
    EXPECT_EQ(lee(destino), QByteArray("contenido anterior\r\n"));
    // Nothing half-written may stay beside the target. The Hidden filter is needed because names
    // that begin with a dot are hidden on Unix and would be left out of the listing.
    EXPECT_EQ(QDir(QFileInfo(destino).absolutePath()).entryList({QStringLiteral(".Informe_tmp*")}, QDir::Files | QDir::Hidden),
              QStringList{});
}

TEST_F(PruebaListViewACsv, FalloAvisaYDevuelveVacio)
{
    auto l = lista({{"Parcela", 100}}, {{"Norte"}});
    // Two names that contain a path separator, one climbing out of the folder and one going down,
    // and a plain name in a folder that does not exist. Each must give an empty path and exactly
    // one critical message.
    struct Caso {
        const char *carpeta;  // relative to the test folder
        const char *nombre;
    } casos[] = {{"", "../fuera"}, {"", "a/b"}, {"no-existe", "Informe_tmp"}};
    for (const Caso &c : casos) {
        // Messages add up between rounds, so they are cleared for the count of one to refer to
        // this case alone.
        LimpiaMensajes();
        CarpetaPrograma::Fija(Ruta(QString::fromLatin1(c.carpeta)));
        EXPECT_EQ(ListadoACsv(l, QString::fromLatin1(c.nombre)), QString()) << c.nombre;
        ASSERT_EQ(Mensajes::Mostrados().size(), 1) << c.nombre;
        EXPECT_EQ(Mensajes::Mostrados()[0].estilo, int(Mensajes::vbCritical));
        EXPECT_FALSE(Mensajes::Mostrados()[0].texto.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(Ruta("fuera.csv")));
}

// ---- Excel

// The cells of the first sheet of a workbook: "A1" -> "s:text" or "n:value".
QMap<QString, QString> celdas(const QString &ruta)
{
    QMap<QString, QString> r;
    // A workbook that cannot be read gives an empty map, which the comparisons with expected cells
    // then report.
    const QMap<QString, QByteArray> zip = EntradasZip(ruta);
    if (zip.isEmpty())
        return r;
    const auto parte = [&zip](const char *nombre) { return zip.value(QString::fromLatin1(nombre)); };
    // Text cells hold only an index into this list, so the texts must be collected in file order
    // before the sheet is read.
    QStringList compartidos;
    QXmlStreamReader ss(parte("xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
            compartidos << ss.readElementText();
    QXmlStreamReader hoja(parte("xl/worksheets/sheet1.xml"));
    // Reference and type are attributes of the cell element, while the value is in a child element
    // that comes later, so both are carried from one to the other.
    QString ref, tipo;
    while (!hoja.atEnd()) {
        if (hoja.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (hoja.name() == QLatin1String("c")) {
            ref = hoja.attributes().value(QLatin1String("r")).toString();
            tipo = hoja.attributes().value(QLatin1String("t")).toString();
        } else if (hoja.name() == QLatin1String("v")) {
            const QString v = hoja.readElementText();
            // Only cells with a value element get an entry, so an empty cell is absent from the
            // map instead of holding an empty text. The type "s" marks a shared string; other
            // values are kept as the digits written in the file.
            r[ref] = tipo == QLatin1String("s") ? QStringLiteral("s:") + compartidos.value(v.toInt())
                                                : QStringLiteral("n:") + v;
        }
    }
    return r;
}

class PruebaListViewAExcel : public EntornoPrueba
{
protected:
    // The current default locale is saved before the change so that TearDown can put it back. The
    // Spanish one is set so that the tests do not depend on the machine's settings.
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        // The export functions take no path, so the workbooks are removed one by one from the list
        // that exporta() keeps.
        for (const QString &f : m_libros)
            QFile::remove(f);
        EntornoPrueba::TearDown();
    }
    // Calls the numeric or the text variant and notes the path for TearDown. A failed export
    // returns an empty path, which is not noted.
    QString exporta(const Listado &l, bool comoTexto)
    {
        const QString ruta = comoTexto ? ListadoAExcelTexto(l) : ListadoAExcel(l);
        if (!ruta.isEmpty())
            m_libros << ruta;
        return ruta;
    }
    QLocale m_locale;
    QStringList m_libros;
};

// A column that holds a code (a 16-digit registration, "0012", "12 kg") is
// a column of texts: every value of it stays text, even one that alone
// reads as a number.
TEST_F(PruebaListViewAExcel, NumerosYCodigos)
{
    // Values land one row lower than here, as row 1 has the titles. Dosis is the only column of
    // numbers: "12,34567" is rounded to 12.346, "1.234" is read as 1234 with a grouping point, and
    // "0,0005" becomes 0.001. In Registro the 16-digit value makes its shorter neighbours text
    // too, and in Lote "-3,5" stays text beside "0012". Lote has width 0 and is exported all the
    // same. B4 is missing from the expected cells because its value is empty.
    auto l = lista({{"Código", 50}, {"Nombre", 50}, {"Dosis", 50}, {"Registro", 50}, {"Lote", 0}},
                   {{"007", "Olivo", "12,34567", "123456789", "0012"},
                    {"8", "Año ñ", "1.234", "1234567890123456", "-3,5"},
                    {"9", "", "0,0005", "25397", "12 kg"}});
    struct Caso {
        bool comoTexto;
        QMap<QString, QString> esperado;
    } casos[] = {
        {false,
         {{"A1", "s:Código"}, {"B1", "s:Nombre"}, {"C1", "s:Dosis"}, {"D1", "s:Registro"}, {"E1", "s:Lote"},
          {"A2", "s:007"}, {"B2", "s:Olivo"}, {"C2", "n:12.346"}, {"D2", "s:123456789"}, {"E2", "s:0012"},
          {"A3", "s:8"}, {"B3", "s:Año ñ"}, {"C3", "n:1234"}, {"D3", "s:1234567890123456"}, {"E3", "s:-3,5"},
          {"A4", "s:9"}, {"C4", "n:0.001"}, {"D4", "s:25397"}, {"E4", "s:12 kg"}}},
        {true,
         {{"A1", "s:Código"}, {"B1", "s:Nombre"}, {"C1", "s:Dosis"}, {"D1", "s:Registro"}, {"E1", "s:Lote"},
          {"A2", "s:007"}, {"B2", "s:Olivo"}, {"C2", "s:12,34567"}, {"D2", "s:123456789"}, {"E2", "s:0012"},
          {"A3", "s:8"}, {"B3", "s:Año ñ"}, {"C3", "s:1.234"}, {"D3", "s:1234567890123456"}, {"E3", "s:-3,5"},
          {"A4", "s:9"}, {"C4", "s:0,0005"}, {"D4", "s:25397"}, {"E4", "s:12 kg"}}},
    };
    for (const Caso &c : casos) {
        LimpiaMensajes();
        const QString ruta = exporta(l, c.comoTexto);
        ASSERT_FALSE(ruta.isEmpty());
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
        EXPECT_EQ(celdas(ruta), c.esperado) << (c.comoTexto ? "texto" : "números");
        // Handed to the desktop's program.
        EXPECT_EQ(Escritorio::Abiertos(), QStringList(QUrl::fromLocalFile(ruta).toString()));
    }
}

// Codes in exponent form ("1e3", "1,5E+3") stay text cells, alone in their
// column or beside other codes; a column of numbers beside them does not
// change.
TEST_F(PruebaListViewAExcel, CodigosConFormaDeExponente)
{
    // Read as numbers, "1e3" and "2E5" would turn into 1000 and 200000 and the code would be lost.
    // The "12" under Lote is text because of its neighbours, while the "3" under Dosis is a
    // number. The plain digits under Parcela are expected as text, so a column of whole numbers is
    // not numeric in every case.
    auto l = lista({{"Parcela", 50}, {"Variedad", 50}, {"Lote", 50}, {"Dosis", 50}},
                   {{"1", "1e3", "1,5E+3", "1,5"}, {"2", "2E5", "12", "3"}, {"3", "", "L-7", ""}});
    const QString ruta = exporta(l, false);
    ASSERT_FALSE(ruta.isEmpty());
    EXPECT_EQ(celdas(ruta), (QMap<QString, QString>{
                                {"A1", "s:Parcela"}, {"B1", "s:Variedad"}, {"C1", "s:Lote"}, {"D1", "s:Dosis"},
                                {"A2", "s:1"}, {"B2", "s:1e3"}, {"C2", "s:1,5E+3"}, {"D2", "n:1.5"},
                                {"A3", "s:2"}, {"B3", "s:2E5"}, {"C3", "s:12"}, {"D3", "n:3"},
                                {"A4", "s:3"}, {"C4", "s:L-7"}}));
}

// The number format of each cell of the first sheet that has a style:
// "A1" -> format code, from the workbook's own styles part.
QMap<QString, QString> formatos(const QString &ruta)
{
    const QMap<QString, QByteArray> zip = EntradasZip(ruta);
    // Built-in formats have an id but no entry of their own in the styles part, so id 14, the
    // short date, is entered by hand. Custom formats are added as they are read.
    QMap<int, QString> codigos{{14, QStringLiteral("dd/mm/yyyy")}};
    QList<int> formatoDeEstilo;
    QXmlStreamReader estilos(zip.value(QStringLiteral("xl/styles.xml")));
    // xf elements also occur under cellStyleXfs, but the style number of a cell counts only those
    // under cellXfs. The flag keeps the others out, as they would shift the indexes.
    bool enCeldas = false;
    while (!estilos.atEnd()) {
        const auto t = estilos.readNext();
        if (t == QXmlStreamReader::EndElement && estilos.name() == QLatin1String("cellXfs"))
            enCeldas = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const auto a = estilos.attributes();
        if (estilos.name() == QLatin1String("numFmt"))
            codigos[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
        else if (estilos.name() == QLatin1String("cellXfs"))
            enCeldas = true;
        else if (enCeldas && estilos.name() == QLatin1String("xf"))
            formatoDeEstilo << a.value(QLatin1String("numFmtId")).toInt();
    }
    QMap<QString, QString> r;
    QXmlStreamReader hoja(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!hoja.atEnd()) {
        if (hoja.readNext() != QXmlStreamReader::StartElement || hoja.name() != QLatin1String("c"))
            continue;
        const auto a = hoja.attributes();
        // The path goes from the cell's style number to a format id and from there to its code.
        // Cells without a style attribute get no entry, which is how the tests tell an unformatted
        // cell.
        if (a.hasAttribute(QLatin1String("s")))
            r[a.value(QLatin1String("r")).toString()] =
                codigos.value(formatoDeEstilo.value(a.value(QLatin1String("s")).toInt()));
    }
    return r;
}

// Dates as lists show them become date cells (the day's serial number under
// a date format), in any column; numbers are the number shown, a point that
// groups nothing being the decimal point; the text variant keeps both as text.
TEST_F(PruebaListViewAExcel, FechasYNumerosComoSeVen)
{
    // Serial numbers count days, with the time as a fraction: "01/01/1900 06:00" is day 1 plus
    // 6/24, so 1.25. Days come first, so "1/7/2023" is the first of July, 45108. "31/12/1899"
    // falls before day 1 and stays text, as do a day that does not exist, a two-digit year and
    // "1.2.3". One text in a column does not stop the dates around it from being dates.
    auto l = lista({{"Fecha", 50}, {"Dosis", 50}, {"Hora", 50}, {"Texto", 50}},
                   {{"15/03/2024", "12.5", "01/01/1900 06:00", "31/02/2024"},
                    {"1/7/2023", "0.25", "15/03/2024 13:45:30", "15/03/24"},
                    {"Año", "1.234,5", "31/12/1899", "1.2.3"}});
    const QString ruta = exporta(l, false);
    ASSERT_FALSE(ruta.isEmpty());
    const QMap<QString, QString> c = celdas(ruta);
    const QMap<QString, QString> esperado{
        {"A1", "s:Fecha"}, {"B1", "s:Dosis"}, {"C1", "s:Hora"}, {"D1", "s:Texto"},
        {"A2", "n:45366"}, {"B2", "n:12.5"}, {"C2", "n:1.25"}, {"D2", "s:31/02/2024"},
        {"A3", "n:45108"}, {"B3", "n:0.25"}, {"C3", "n:45366.573263888888"}, {"D3", "s:15/03/24"},
        {"A4", "s:Año"}, {"B4", "n:1234.5"}, {"C4", "s:31/12/1899"}, {"D4", "s:1.2.3"}};
    // Comparing the references first catches a missing or extra cell, which the loop over expected
    // values would not fully show.
    ASSERT_EQ(c.keys(), esperado.keys());
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        if (it.key() == QLatin1String("C3")) {
            // 13:45:30 is 49530 of the day's 86400 seconds, a fraction that never ends in
            // decimals. The comparison allows a small difference so as not to depend on how many
            // digits are written; mid(2) drops the "n:" mark.
            EXPECT_NEAR(c.value(it.key()).mid(2).toDouble(), 45366 + (13 * 3600 + 45 * 60 + 30) / 86400.0, 1e-9);
            continue;
        }
        EXPECT_EQ(c.value(it.key()), it.value()) << it.key().toStdString();
    }
    const QMap<QString, QString> f = formatos(ruta);
    for (const char *dia : {"A2", "A3"})
        EXPECT_EQ(f.value(QLatin1String(dia)), QStringLiteral("dd/mm/yyyy")) << dia;
    // A value with a time needs the longer format, or its cell would show only the day.
    // "01/01/1900 06:00" has no seconds in the listing but gets the same format.
    for (const char *momento : {"C2", "C3"})
        EXPECT_EQ(f.value(QLatin1String(momento)), QStringLiteral("dd/mm/yyyy hh:mm:ss")) << momento;
    // Plain numbers and texts, including the date that was turned down, must carry no style at
    // all.
    for (const char *sinFormato : {"B2", "B3", "D2", "A4"})
        EXPECT_FALSE(f.contains(QLatin1String(sinFormato))) << sinFormato;

    const QString texto = exporta(l, true);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_EQ(celdas(texto).value(QStringLiteral("A2")), QStringLiteral("s:15/03/2024"));
    EXPECT_EQ(celdas(texto).value(QStringLiteral("B2")), QStringLiteral("s:12.5"));
    // In the text variant no cell has a style, titles included.
    EXPECT_TRUE(formatos(texto).isEmpty());
}

TEST_F(PruebaListViewAExcel, ListaVaciaSoloLaPrimeraFila)
{
    auto l = lista({{"Parcela", 50}, {"Superficie", 50}}, {});
    const QString ruta = exporta(l, false);
    ASSERT_FALSE(ruta.isEmpty());
    // Only the titles are there: a listing without rows still gives a workbook that can be read.
    EXPECT_EQ(celdas(ruta), (QMap<QString, QString>{{"A1", "s:Parcela"}, {"B1", "s:Superficie"}}));
}

TEST_F(PruebaListViewAExcel, FalloDeEscrituraAvisa)
{
    QString error;
    // Calls the writer directly with a folder that does not exist, as the export functions give no
    // way to choose the path. It must return false and leave its reason in error.
    EXPECT_FALSE(EscribeLibroXlsx(Ruta("no-existe/libro.xlsx"), {{QStringLiteral("a")}}, true, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
