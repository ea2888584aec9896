/*
 * Checks LibroLectura, the workbook reader, by opening files on disk and comparing sheet names,
 * extents, typed values and displayed texts. The workbooks come from three sources: XML parts kept
 * in a map and zipped by the fixture, files produced by LibroCalculo and LibroXls, and files saved
 * by other programs, located with RutaAjeno or loaded with Ajeno. Tests that need a broken
 * workbook start from good content and replace, remove, cut or overwrite a piece of it. The reader
 * counts sheets, rows and columns from 1, while both writers count rows and columns from 0.
 * Refusals are checked through the exact Spanish message, which includes the file name.
 */
#include "entornoprueba.h"
#include "libroxls.h"
#include "zipprueba.h"
#include "ajenos.h"

#include "platform/librocalculo.h"
#include "platform/librolectura.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>

namespace {

// The parts of a small workbook, written here by hand as Excel writes them:
// two sheets ("Datos" through a relative target, "Otra" through an absolute
// one), shared strings, styles with built-in and custom number formats.
QMap<QString, QByteArray> PartesBase()
{
    // Keyed by the path inside the package, so a test can replace or remove one part and leave the
    // rest as it was.
    QMap<QString, QByteArray> p;
    // The type list is empty and the workbook must still open, so the reader cannot depend on
    // declared content types.
    p["[Content_Types].xml"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
    p["_rels/.rels"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";
    // The targets mix a path relative to xl/ with one from the package root, and both must
    // resolve. The external hyperlink names no part of the package and must not stop the workbook
    // from opening.
    p["xl/_rels/workbook.xml.rels"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.org/" TargetMode="External"/>
</Relationships>)";
    // r:id, not the sheet's name, leads to its part through the relationships: Otra has rId2,
    // hence sheet2.xml, and must show the cell AB30.
    p["xl/workbook.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr/>
<sheets><sheet name="Datos" sheetId="1" r:id="rId1"/><sheet name="Otra" sheetId="2" r:id="rId2"/></sheets>
</workbook>)";
    // Cell styles: 0 general, 1 built-in 14 (date), 2 built-in 22 (date and
    // time), 3 built-in 21 (time), 4 custom dd/mm/yyyy, 5 custom [h]:mm,
    // 6 custom with a quoted "d" (a number), 7 custom [Red] (a number),
    // 8 built-in 45 (mm:ss), 9 custom mmm-yy (a date), 10 built-in 4.
    p["xl/styles.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="5"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/><numFmt numFmtId="165" formatCode="[h]:mm"/>
<numFmt numFmtId="166" formatCode="0.0&quot; d&quot;"/><numFmt numFmtId="167" formatCode="[Red]0.0;\-0.0"/>
<numFmt numFmtId="168" formatCode="mmm\-yy"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="11"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="22"/><xf numFmtId="21"/><xf numFmtId="164"/>
<xf numFmtId="165"/><xf numFmtId="166"/><xf numFmtId="167"/><xf numFmtId="45"/><xf numFmtId="168"/><xf numFmtId="4"/></cellXfs>
<dxfs count="1"><dxf><numFmt numFmtId="169" formatCode="yyyy"/></dxf></dxfs>
</styleSheet>)";
    // Cells with t="s" hold an index into this list, counted from 0. The four entries take 0 to 3,
    // so 4 is the first index with no text, which the refusal test uses.
    p["xl/sharedStrings.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
<si><t>Parcela</t></si>
<si><r><rPr><b/></rPr><t>Año </t></r><r><t xml:space="preserve">cañón</t></r><rPh sb="0" eb="1"><t>X</t></rPh></si>
<si><t>a_x000D_b &amp; &lt;c&gt;</t></si>
<si><t></t></si>
</sst>)";
    // The s attribute is an index from 0 into cellXfs; the formats in cellStyleXfs and dxfs do not
    // count in it. The dimension A1:Z99 is deliberately larger than the cells present, so an
    // extent taken from it would fail the test. The last row and three of its cells carry no
    // reference.
    p["xl/worksheets/sheet1.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:Z99"/><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c></row>
<row r="2"><c r="A2"><v>3.5</v></c><c r="B2"><v>0.30000000000000004</v></c><c r="C2"><v>-2</v></c><c r="D2"><v>1E+20</v></c><c r="E2" s="10"><v>1234.5</v></c></row>
<row r="3"><c r="A3" s="1"><v>45000</v></c><c r="B3" s="2"><v>45000.5</v></c><c r="C3" s="3"><v>0.75</v></c><c r="D3" s="4"><v>45000</v></c><c r="E3" s="2"><v>45000</v></c></row>
<row r="4"><c r="A4" s="5"><v>0.5</v></c><c r="B4" s="6"><v>45000</v></c><c r="C4" s="7"><v>45000</v></c><c r="D4" s="8"><v>0.25</v></c><c r="E4" s="9"><v>45000</v></c></row>
<row r="5"><c r="A5" s="1"><v>1</v></c><c r="B5" s="1"><v>59</v></c><c r="C5" s="1"><v>61</v></c><c r="D5" s="1"><v>-1</v></c><c r="E5" s="1"><v>3000000</v></c></row>
<row r="6"><c r="A6" t="b"><v>1</v></c><c r="B6" t="b"><v>0</v></c><c r="C6" t="e"><v>#N/A</v></c><c r="D6" t="str"><f>A1&amp;"x"</f><v>Parcelax</v></c><c r="E6" t="inlineStr"><is><t>en línea</t></is></c></row>
<row r="7"><c r="B7" s="4"/><c r="C7" t="d"><v>2024-02-29</v></c><c r="D7" t="d"><v>2024-02-29T06:30:00</v></c></row>
<row><c><v>7</v></c><c><v>8</v></c><c r="E8"><v>9</v></c><c><v>10</v></c></row>
</sheetData></worksheet>)";
    // The elements carry a namespace prefix, so names must be matched without it. The only cell is
    // AB30: A is 1 and B is 2, giving column 1 * 26 + 2 = 28.
    p["xl/worksheets/sheet2.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="30"><x:c r="AB30"><x:v>1</x:v></x:c></x:row></x:sheetData></x:worksheet>)";
    return p;
}

// Turns parts or raw bytes into files under the test environment's paths, since LibroLectura::Abre
// takes a path and not a buffer.
class Lectura : public EntornoPrueba
{
protected:
    // The default name matters: the refusal test expects a message naming l.xlsx. Calls that leave
    // the name out share one path, so a result has to be opened or read before the next such call.
    // A level of 0 stores the entries without compression.
    QString Xlsx(const QMap<QString, QByteArray> &partes, const QString &nombre = QStringLiteral("l.xlsx"),
                 int nivel = 6)
    {
        // A QMap iterates in key order, so the entries always go into the zip in the same order,
        // starting with [Content_Types].xml in the base workbook.
        QList<QPair<QString, QByteArray>> e;
        for (auto it = partes.begin(); it != partes.end(); ++it)
            e << qMakePair(it.key(), it.value());
        const QString ruta = Ruta(nombre);
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a QString, hence EXPECT here and in Escribe.
        EXPECT_TRUE(EscribeZip(ruta, e, nivel));
        return ruta;
    }
    // Truncating matters because the loops write the same name again and again, at times with
    // fewer bytes; a leftover tail would change the case. The QFile is destroyed on return, which
    // flushes and closes it before the caller opens the path.
    QString Escribe(const QString &nombre, const QByteArray &bytes)
    {
        QFile f(Ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return f.fileName();
    }
    // A file that cannot be opened gives an empty array, the same as an empty file, so a failure
    // shows up only in the checks that follow.
    static QByteArray Lee(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Lectura, AHandMadeWorkbookGivesEveryKindOfCell)
{
    QString error;
    const auto l = LibroLectura::Abre(Xlsx(PartesBase()), &error);
    // Stops the test here, with the reader's own message, because the lines below dereference l.
    ASSERT_TRUE(l) << error.toStdString();
    ASSERT_EQ(l->NumHojas(), 2);
    EXPECT_EQ(l->NombreHoja(1), QStringLiteral("Datos"));
    EXPECT_EQ(l->NombreHoja(2), QStringLiteral("Otra"));
    // A sheet number past the last gives an empty name.
    EXPECT_EQ(l->NombreHoja(3), QString());
    // The search ignores case. Sheets count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(l->BuscaHoja(QStringLiteral("OTRA")), 2);
    EXPECT_EQ(l->BuscaHoja(QStringLiteral("Falta")), 0);
    // The extent comes from the cells: the row without a number follows row 7 and is 8, and the
    // unreferenced cell after E8 falls in column 6.
    EXPECT_EQ(l->UltimaFila(1), 8);
    EXPECT_EQ(l->UltimaColumna(1), 6);
    EXPECT_EQ(l->UltimaFila(2), 30);
    EXPECT_EQ(l->UltimaColumna(2), 28);
    EXPECT_EQ(l->Texto(2, 30, 28), QStringLiteral("1"));

    // Texts: rich runs without the phonetic run, escapes, entities; an empty
    // shared string is an empty cell.
    EXPECT_EQ(l->Valor(1, 1, 1), QVariant(QStringLiteral("Parcela")));
    EXPECT_EQ(l->Texto(1, 1, 2), QStringLiteral("Año cañón"));
    EXPECT_EQ(l->Texto(1, 1, 3), QStringLiteral("a\rb & <c>"));
    EXPECT_FALSE(l->Valor(1, 1, 4).isValid());

    // The value checks type and precision, the text what a user sees: decimal comma,
    // day/month/year and Spanish booleans.
    struct Caso {
        int fila, columna;
        QVariant valor;
        const char *texto;
    };
    // Serial 45000 in the 1900 system. From 61 on, a serial counts days from 30 December 1899;
    // below 60 it counts from 31 December, because of the extra day in 1900.
    const QDate d45000(2023, 3, 15);
    // The text is not always the value written out. 0.30000000000000004 keeps its full value but
    // shows as 0,3, and 1E+20 is written without an exponent. Date formats decide the type: 45000
    // with a date and time format is a QDateTime at midnight, shown as a date alone, while with
    // mmm-yy it is a QDate in the usual day/month/year order. A serial below 1 is a time on day 0,
    // 31 December 1899, and shows only the time: 0.75 gives 18:00:00.
    const QList<Caso> casos = {
        {2, 1, 3.5, "3,5"},
        {2, 2, 0.30000000000000004, "0,3"},
        {2, 3, -2.0, "-2"},
        {2, 4, 1e20, "100000000000000000000"},
        {2, 5, 1234.5, "1234,5"},
        {3, 1, d45000, "15/03/2023"},
        {3, 2, QDateTime(d45000, QTime(12, 0)), "15/03/2023 12:00:00"},
        {3, 3, QDateTime(QDate(1899, 12, 31), QTime(18, 0)), "18:00:00"},
        {3, 4, d45000, "15/03/2023"},
        {3, 5, QDateTime(d45000, QTime(0, 0)), "15/03/2023"},
        // Elapsed hours ([h]:mm) stay a number of days, shown as hours.
        {4, 1, 0.5, "12:00"},
        {4, 2, 45000.0, "45000"},
        {4, 3, 45000.0, "45000"},
        {4, 4, QDateTime(QDate(1899, 12, 31), QTime(6, 0)), "06:00:00"},
        {4, 5, d45000, "15/03/2023"},
        // The 1900 system counts a 29th of February 1900.
        {5, 1, QDate(1900, 1, 1), "01/01/1900"},
        {5, 2, QDate(1900, 2, 28), "28/02/1900"},
        {5, 3, QDate(1900, 3, 1), "01/03/1900"},
        // No date has a negative serial or one past the year 9999.
        {5, 4, -1.0, "-1"},
        {5, 5, 3000000.0, "3000000"},
        {6, 1, true, "VERDADERO"},
        {6, 2, false, "FALSO"},
        {6, 3, QStringLiteral("#N/A"), "#N/A"},
        {6, 4, QStringLiteral("Parcelax"), "Parcelax"},
        {6, 5, QStringLiteral("en línea"), "en línea"},
        {7, 2, QVariant(), ""},
        {7, 3, QDate(2024, 2, 29), "29/02/2024"},
        {7, 4, QDateTime(QDate(2024, 2, 29), QTime(6, 30)), "29/02/2024 06:30:00"},
        // Cells and rows without a reference follow the one before.
        {8, 1, 7.0, "7"},
        {8, 2, 8.0, "8"},
        {8, 5, 9.0, "9"},
        {8, 6, 10.0, "10"},
        {8, 3, QVariant(), ""},
        {99, 99, QVariant(), ""},
        {0, 1, QVariant(), ""},
    };
    for (const Caso &c : casos) {
        const QVariant v = l->Valor(1, c.fila, c.columna);
        // QVariant compares numbers of different types by value, so true would equal 1.0; the type
        // needs its own check.
        EXPECT_EQ(v.typeId(), c.valor.typeId()) << c.fila << "," << c.columna;
        EXPECT_EQ(v, c.valor) << c.fila << "," << c.columna;
        EXPECT_EQ(l->Texto(1, c.fila, c.columna), QString::fromUtf8(c.texto)) << c.fila << "," << c.columna;
    }
    // Sheet numbers outside 1 to NumHojas give an invalid value, as cells outside the sheet do.
    EXPECT_FALSE(l->Valor(3, 1, 1).isValid());
    EXPECT_FALSE(l->Valor(0, 1, 1).isValid());
}

TEST_F(Lectura, The1904DateSystemStartsOnTheFirstOf1904)
{
    QMap<QString, QByteArray> p = PartesBase();
    // The search text must match PartesBase to the letter. If the base changed, replace would do
    // nothing and the dates below would fail.
    p["xl/workbook.xml"].replace("<workbookPr/>", "<workbookPr date1904=\"1\"/>");
    const auto l = LibroLectura::Abre(Xlsx(p));
    ASSERT_TRUE(l);
    // Day 0 is 1 January 1904, 1462 days later than in the 1900 system from March 1900 on, so
    // 45000 moves from 15 March 2023 to 16 March 2027. Serial 1 is therefore 2 January, and a bare
    // time falls on day 0 itself.
    EXPECT_EQ(l->Valor(1, 3, 1), QVariant(QDate(2027, 3, 16)));
    EXPECT_EQ(l->Valor(1, 5, 1), QVariant(QDate(1904, 1, 2)));
    EXPECT_EQ(l->Texto(1, 3, 3), QStringLiteral("18:00:00"));
    EXPECT_EQ(l->Valor(1, 3, 3), QVariant(QDateTime(QDate(1904, 1, 1), QTime(18, 0))));
}

TEST_F(Lectura, AWorkbookWrittenByTheProgramReadsBack)
{
    const QString ruta = Ruta(QStringLiteral("escrito.xl_"));
    LibroCalculo w(ruta);
    ASSERT_TRUE(w.NuevaHoja(QStringLiteral("Parcelas")));
    // Quotes, ampersand and angle brackets need escaping in XML, and the accented letters, the
    // euro sign and the tab must survive encoding; the comparison is with the whole string.
    const QString raro = QStringLiteral("O'Donnell \"<&>\" ñÑáü €\tfin");
    w.Texto(0, 0, QStringLiteral("Código"));
    w.Texto(0, 1, raro);
    w.Numero(1, 0, 12.25);
    w.Numero(1, 1, -0.001);
    // The same text as the first cell, so a text used twice must read back in both places.
    w.Texto(1, 2, QStringLiteral("Código"));
    ASSERT_TRUE(w.NuevaHoja(QStringLiteral("Recintos")));
    // Written at row 4, column 3 counted from 0, it reads back at row 5, column 4. Nothing is
    // written in the rows above, yet the last row must be 5.
    w.Numero(4, 3, 1e-7);
    QString error;
    // The book has to be closed before it is opened for reading; a failure to write stops the test
    // with its message.
    ASSERT_TRUE(w.Cierra(error)) << error.toStdString();

    const auto l = LibroLectura::Abre(ruta, &error);
    ASSERT_TRUE(l) << error.toStdString();
    ASSERT_EQ(l->NumHojas(), 2);
    EXPECT_EQ(l->NombreHoja(1), QStringLiteral("Parcelas"));
    EXPECT_EQ(l->NombreHoja(2), QStringLiteral("Recintos"));
    EXPECT_EQ(l->Texto(1, 1, 1), QStringLiteral("Código"));
    EXPECT_EQ(l->Texto(1, 1, 2), raro);
    EXPECT_EQ(l->Valor(1, 2, 1), QVariant(12.25));
    EXPECT_EQ(l->Texto(1, 2, 2), QStringLiteral("-0,001"));
    EXPECT_EQ(l->Texto(1, 2, 3), QStringLiteral("Código"));
    EXPECT_EQ(l->UltimaFila(1), 2);
    EXPECT_EQ(l->UltimaColumna(1), 3);
    // Small numbers are shown in full decimals, not as 1e-07.
    EXPECT_EQ(l->Texto(2, 5, 4), QStringLiteral("0,0000001"));
    EXPECT_EQ(l->UltimaFila(2), 5);
    EXPECT_EQ(l->UltimaColumna(2), 4);
}

TEST_F(Lectura, AnXlsWorkbookGivesItsCells)
{
    // Builds the .xls in memory; Bytes gives the whole file, which the fixture then writes out.
    LibroXls x;
    x.Texto(0, 0, QStringLiteral("Año"));
    x.Numero(0, 1, 21.5);
    x.Numero(0, 2, 95);
    x.Fecha(1, 0, QDate(2023, 6, 15));
    x.Hora(1, 1, QTime(10, 30, 0));
    x.FechaHora(1, 2, QDateTime(QDate(2023, 6, 16), QTime(7, 5, 0)));
    // A moment at midnight: its text is expected without the time, unlike the 07:05 above it.
    x.FechaHora(2, 3, QDateTime(QDate(2023, 6, 16), QTime(0, 0, 0)));
    // Named .xl_: the content tells the format.
    QString error;
    const auto l = LibroLectura::Abre(Escribe(QStringLiteral("x.xl_"), x.Bytes()), &error);
    ASSERT_TRUE(l) << error.toStdString();
    ASSERT_EQ(l->NumHojas(), 1);
    EXPECT_EQ(l->NombreHoja(1), QStringLiteral("Hoja"));
    // The cell written last, at 2 and 3 counted from 0, sets the extent to 3 rows and 4 columns.
    // The cells of that row before it were never written and read as invalid.
    EXPECT_EQ(l->UltimaFila(1), 3);
    EXPECT_EQ(l->UltimaColumna(1), 4);
    EXPECT_EQ(l->Valor(1, 1, 1), QVariant(QStringLiteral("Año")));
    EXPECT_EQ(l->Valor(1, 1, 2), QVariant(21.5));
    EXPECT_EQ(l->Texto(1, 1, 2), QStringLiteral("21,5"));
    EXPECT_EQ(l->Texto(1, 1, 3), QStringLiteral("95"));
    EXPECT_EQ(l->Valor(1, 2, 1), QVariant(QDate(2023, 6, 15)));
    EXPECT_EQ(l->Texto(1, 2, 1), QStringLiteral("15/06/2023"));
    EXPECT_EQ(l->Texto(1, 2, 2), QStringLiteral("10:30:00"));
    EXPECT_EQ(l->Valor(1, 2, 3), QVariant(QDateTime(QDate(2023, 6, 16), QTime(7, 5))));
    EXPECT_EQ(l->Texto(1, 2, 3), QStringLiteral("16/06/2023 07:05:00"));
    EXPECT_EQ(l->Texto(1, 3, 4), QStringLiteral("16/06/2023"));
    EXPECT_FALSE(l->Valor(1, 3, 1).isValid());
}

TEST_F(Lectura, DamagedForeignAndHostileFilesAreRefusedWithAMessage)
{
    // Every case in the first table gives this same message; its file name is the default one of
    // Xlsx.
    const QString danado = QStringLiteral("El libro l.xlsx está dañado y no se puede leer.");
    // Gives a base workbook with one part replaced, or added if the path is new. It works on a
    // fresh map, so no case affects another.
    auto con = [](const char *parte, const QByteArray &texto) {
        QMap<QString, QByteArray> p = PartesBase();
        p[QString::fromLatin1(parte)] = texto;
        return p;
    };
    auto sin = [](const char *parte) {
        QMap<QString, QByteArray> p = PartesBase();
        p.remove(QString::fromLatin1(parte));
        return p;
    };
    // Puts the given rows inside an otherwise well-formed sheet 1, so the rows themselves are the
    // only reason for a refusal.
    auto hoja = [&](const QByteArray &filas) {
        return con("xl/worksheets/sheet1.xml",
                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + filas
                       + "</sheetData></worksheet>");
    };
    struct Caso {
        const char *nombre;
        QMap<QString, QByteArray> partes;
    };
    // The limits are 1048576 rows and 16384 columns (XFD), so row 1048577 and column XFE are each
    // one too far. A99999999999 has a row that does not fit in 32 bits and must not wrap to a
    // small one. Removing only sheet2.xml shows that one missing sheet refuses the whole workbook
    // on opening, not when that sheet is read. The entity b would grow to 8 * 10 = 80 characters;
    // a document that declares entities is refused even at that size.
    const QList<Caso> casos = {
        {"sin libro", sin("xl/workbook.xml")},
        {"sin relaciones del libro", sin("xl/_rels/workbook.xml.rels")},
        {"sin hoja", sin("xl/worksheets/sheet2.xml")},
        {"hoja sin relación", con("xl/workbook.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="A" r:id="rId7"/></sheets></workbook>)")},
        {"relación fuera del paquete", con("xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="rId1" Target="../../../etc/passwd"/><Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>)")},
        {"fila enorme", hoja("<row r=\"1048577\"><c><v>1</v></c></row>")},
        {"referencia enorme", hoja("<row><c r=\"A99999999999\"><v>1</v></c></row>")},
        {"columna enorme", hoja("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")},
        {"referencia sin fila", hoja("<row r=\"1\"><c r=\"AB\"><v>1</v></c></row>")},
        {"texto compartido que falta", hoja("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>")},
        {"número que no lo es", hoja("<row r=\"1\"><c r=\"A1\"><v>uno</v></c></row>")},
        {"XML cortado", con("xl/worksheets/sheet1.xml", PartesBase()["xl/worksheets/sheet1.xml"].left(400))},
        {"entidades", con("xl/sharedStrings.xml", R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]><sst><si><t>&b;</t></si></sst>)")},
    };
    for (const Caso &c : casos) {
        // Declared inside the loop, so a message left by an earlier case cannot satisfy the check.
        QString error;
        EXPECT_FALSE(LibroLectura::Abre(Xlsx(c.partes), &error)) << c.nombre;
        EXPECT_EQ(error, danado) << c.nombre;
    }

    // A part that inflates past what a workbook holds: refused as too large,
    // before it is all in memory.
    QByteArray bomba = "<worksheet><sheetData>";
    // Spaces between tags are valid XML, so the size and not the syntax has to cause the refusal;
    // the different message below confirms it.
    bomba.append(QByteArray(65 * 1024 * 1024, ' '));
    bomba.append("</sheetData></worksheet>");
    QMap<QString, QByteArray> p = PartesBase();
    p["xl/worksheets/sheet1.xml"] = bomba;
    bomba.clear();
    const QString ruta = Xlsx(p, QStringLiteral("bomba.xlsx"), 1);
    // The map still shares the large buffer after bomba.clear(), so this is what releases it
    // before the reader runs.
    p.clear();
    // The file on disk is under 1 MiB, so its own size gives no hint: the limit must be applied to
    // the inflated data.
    EXPECT_LT(QFileInfo(ruta).size(), 1024 * 1024);
    QString error;
    EXPECT_FALSE(LibroLectura::Abre(ruta, &error));
    EXPECT_EQ(error, QStringLiteral("El libro bomba.xlsx es demasiado grande para leerlo."));

    struct Otro {
        const char *nombre;
        QByteArray bytes;
        const char *error;
    };
    // Two messages are told apart. Bytes that match neither format are not an Excel workbook; a
    // zip with no workbook inside, or a recognised file cut short, is a damaged one. The content
    // decides, not the extension: text named .xlsx gets the first message. The names are part of
    // the expected texts, which is why the zip is read back and written again as zip.xlsx.
    const QList<Otro> otros = {
        {"vacio.xls", QByteArray(), "El archivo vacio.xls no es un libro de Excel."},
        {"texto.xlsx", "Parcela;Recinto\r\n1;2\r\n", "El archivo texto.xlsx no es un libro de Excel."},
        {"zip.xlsx", Lee(Xlsx({{"hola.txt", "hola"}}, QStringLiteral("otro.zip"))), "El libro zip.xlsx está dañado y no se puede leer."},
        {"cortado.xlsx", Lee(Xlsx(PartesBase())).left(300), "El libro cortado.xlsx está dañado y no se puede leer."},
        {"cortado.xls", LibroXls().Bytes().left(700), "El libro cortado.xls está dañado y no se puede leer."},
    };
    for (const Otro &o : otros) {
        QString e;
        EXPECT_FALSE(LibroLectura::Abre(Escribe(QString::fromLatin1(o.nombre), o.bytes), &e)) << o.nombre;
        EXPECT_EQ(e, QString::fromUtf8(o.error)) << o.nombre;
    }
    QString e;
    // A path with no file has a message of its own, distinct from the two for unreadable content.
    EXPECT_FALSE(LibroLectura::Abre(Ruta(QStringLiteral("no.xlsx")), &e));
    EXPECT_EQ(e, QStringLiteral("No se puede abrir el archivo no.xlsx."));
}

TEST_F(Lectura, RandomAndCutWorkbooksNeverCrash)
{
    const QByteArray xlsx = Lee(Xlsx(PartesBase()));
    // The same workbook stored without compression, so that changed bytes
    // reach the XML instead of failing the inflate.
    QList<QPair<QString, QByteArray>> e;
    const QMap<QString, QByteArray> partes = PartesBase();
    for (auto it = partes.begin(); it != partes.end(); ++it)
        e << qMakePair(it.key(), it.value());
    ASSERT_TRUE(EscribeZip(Ruta(QStringLiteral("plano.xlsx")), e, 0));
    const QByteArray plano = Lee(Ruta(QStringLiteral("plano.xlsx")));
    LibroXls x;
    x.Texto(0, 0, QStringLiteral("Parcela"));
    x.Numero(1, 0, 3.5);
    x.Fecha(2, 1, QDate(2023, 6, 15));
    const QByteArray xls = x.Bytes();
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced. Both
    // loops draw from this generator: adding or removing a draw changes all the data after it.
    QRandomGenerator azar(59);
    int abiertos = 0;
    for (int i = 0; i < 150; ++i) {
        // The remainder by 3 picks the source and the remainder by 2 the damage: even passes cut
        // the file, odd ones overwrite bytes. As 2 and 3 share no factor, the 150 passes give each
        // of the six combinations 25 times. Pass 3, for one, is the compressed workbook with
        // changed bytes.
        const QByteArray &origen = i % 3 == 0 ? xlsx : i % 3 == 1 ? plano : xls;
        // bounded leaves out its upper limit, so the + 1 lets the cut keep anything from no bytes
        // to the whole file.
        QByteArray b = i % 2 ? origen : origen.left(azar.bounded(int(origen.size()) + 1));
        // The loop limit is drawn again on each pass, so there is at least one change and at most
        // twelve, with low counts the more likely.
        if (i % 2)
            for (int k = 0; k < 1 + azar.bounded(12); ++k)
                b[azar.bounded(int(b.size()))] = char(azar.bounded(256));
        QString error;
        const auto l = LibroLectura::Abre(Escribe(QStringLiteral("z.xlsx"), b), &error);
        if (!l) {
            // A refusal without a message would leave the user with no reason, so it fails the
            // test too.
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        ++abiertos;
        // Runs from 0 to one past the end in sheets, rows and columns, so the indexes just outside
        // are tried as well. The cap of 40 keeps a damaged reference, such as a row near a
        // million, from making the loop endless in practice. The texts are discarded: only getting
        // through the calls matters.
        for (int h = 0; h <= l->NumHojas() + 1; ++h)
            for (int f = 0; f <= std::min(l->UltimaFila(h), 40) + 1; ++f)
                for (int c = 0; c <= std::min(l->UltimaColumna(h), 40) + 1; ++c)
                    l->Texto(h, f, c);
    }
    // Some changed files still open (a changed byte in a text, say).
    EXPECT_GT(abiertos, 0);

    // Changed bytes in a formula's parsed expression and its length (the
    // text formula of V4, ="UHC-"&"3", stored as 0): its cell gives the 0
    // or is marked, nothing is read past the record.
    const QByteArray formulas = Ajeno(QStringLiteral("plantilla-parcelas-formulas-libreoffice.xls"));
    // Finds the operand "UHC-" by its bytes; the 4 is its length. The size 7 is passed because the
    // array holds a zero byte, where a plain C string would end.
    const qsizetype tokens = formulas.indexOf(QByteArray("\x17\x04\x00UHC-", 7));
    // Catches a search that found nothing (-1) and leaves room for the two bytes before the
    // operand, which are changed too.
    ASSERT_GT(tokens, 2);
    int marcadas = 0;
    for (int i = 0; i < 120; ++i) {
        QByteArray b = formulas;
        // The 14 bytes from tokens - 2 are the expression's length (2), the operand "UHC-" (7),
        // the operand "3" (4) and the operator that joins them (1). Nothing outside the formula's
        // expression is touched, so the workbook must open each time.
        for (int k = 0; k < 1 + azar.bounded(4); ++k)
            b[tokens - 2 + azar.bounded(14)] = char(azar.bounded(256));
        const auto l = LibroLectura::Abre(Escribe(QStringLiteral("f.xls"), b));
        ASSERT_TRUE(l);
        const QString v4 = l->Texto(1, 4, 22);
        // Only two outcomes are accepted: marked with an empty text, or unmarked with the stored
        // 0.
        EXPECT_EQ(v4, l->FormulaSinValor(1, 4, 22) ? QString() : QStringLiteral("0"));
        // A neighbouring cell must be unaffected by whatever the damaged length says.
        EXPECT_EQ(l->Texto(1, 6, 22), QStringLiteral("UHC-2"));
        marcadas += l->FormulaSinValor(1, 4, 22);
    }
    // Both outcomes have to occur in the 120 passes; otherwise the check inside the loop would
    // have tested only one of them.
    EXPECT_GT(marcadas, 0);
    EXPECT_LT(marcadas, 120);
}

} // namespace

// The cells of libro-tecleado.fods (valores.txt) as LibreOffice Calc and
// gnumeric save them: .xls of Excel 97 and of Excel 5/95, .xlsx. A formula
// gives the value it had when saved; a number in a "00000" cell keeps its
// leading zeros; an elapsed [h]:mm time runs past 24 hours.
TEST_F(Lectura, WorkbooksSavedByLibreOfficeAndGnumericReadAsTyped)
{
    // A row of column 2 in the first sheet, with the text shown and the type of the value behind
    // it.
    struct Esperado {
        int fila;
        const char *texto;
        QMetaType::Type tipo;
    };
    // Text and type differ on purpose in some rows: 04001 is the number 4001 with its zeros
    // supplied by the format, and 26:15 is a number of days, not a time.
    const Esperado celdas[] = {
        {1, "Pérez, Juan", QMetaType::QString},    {2, "1234,5678", QMetaType::Double},
        {3, "0,333333333333333", QMetaType::Double}, {4, "Norte, 2", QMetaType::QString},
        {5, "15/03/2024", QMetaType::QDate},        {6, "08:30:15", QMetaType::QDateTime},
        {7, "04001", QMetaType::Double},            {8, "26:15", QMetaType::Double},
        {10, "1235,5678", QMetaType::Double},       {11, "15/03/2024 08:30:00", QMetaType::QDateTime},
    };
    for (const char *nombre : {"libro-libreoffice.xls", "libro-libreoffice.xlsx", "libro-gnumeric-biff8.xls",
                               "libro-gnumeric-biff7.xls"}) {
        // Adds the file name to failures inside the loop, which would otherwise look alike for the
        // four workbooks.
        SCOPED_TRACE(nombre);
        QString error;
        const auto l = LibroLectura::Abre(RutaAjeno(QString::fromLatin1(nombre)), &error);
        ASSERT_TRUE(l) << error.toStdString();
        EXPECT_EQ(l->NombreHoja(1), QStringLiteral("Hoja1"));
        EXPECT_EQ(l->UltimaFila(1), 11);
        EXPECT_EQ(l->Texto(1, 2, 1), QStringLiteral("Número"));
        for (const Esperado &e : celdas) {
            // LibreOffice's Excel 97 export run without a window stores a
            // text formula's value as the number 0: the file holds no text.
            if (e.fila == 4 && QByteArray(nombre) == "libro-libreoffice.xls") {
                // A formula whose value is not held must not pass for a 0: it is marked, its value
                // is invalid and its text is empty.
                EXPECT_TRUE(l->FormulaSinValor(1, 4, 2));
                EXPECT_FALSE(l->Valor(1, 4, 2).isValid());
                EXPECT_EQ(l->Texto(1, 4, 2), QString());
                continue;
            }
            EXPECT_FALSE(l->FormulaSinValor(1, e.fila, 2)) << e.fila;
            EXPECT_EQ(l->Texto(1, e.fila, 2), QString::fromUtf8(e.texto)) << e.fila;
            EXPECT_EQ(l->Valor(1, e.fila, 2).typeId(), e.tipo) << e.fila;
        }
        EXPECT_EQ(l->Valor(1, 2, 2).toDouble(), 1234.5678);
        // The third is a computed value, so it gets a tolerance; 1234.5678 was typed and must come
        // back as the same double.
        EXPECT_NEAR(l->Valor(1, 3, 2).toDouble(), 1.0 / 3, 1e-15);
        EXPECT_EQ(l->Valor(1, 7, 2).toDouble(), 4001.0);
        // 26 hours and 15 minutes are 26.25 / 24 = 1.09375 days, which a double holds exactly, so
        // equality can be asked for.
        EXPECT_EQ(l->Valor(1, 8, 2).toDouble(), 26.25 / 24);
        // 08:30:15 is 30615 / 86400 of a day, which no double holds exactly. The time must still
        // come out as a whole second, so the conversion has to round and not cut.
        EXPECT_EQ(l->Valor(1, 6, 2).toDateTime().time(), QTime(8, 30, 15));
    }
}

// The parcels template of valores.txt (formulas in V4 and J5) as each
// program saves it. A formula gives what the spreadsheet shows, or is
// marked as a formula whose value the file does not hold: openpyxl stores
// no result, xlsxwriter 0 for every formula (both ask for them to be
// computed on opening), LibreOffice's export without a window a number 0
// for a text formula.
TEST_F(Lectura, FormulasGiveTheValueShownOrSayTheFileDoesNotHoldIt)
{
    const QString uhc = QStringLiteral("UHC-3"), tercio = QStringLiteral("0,333333333333333");
    const struct {
        const char *nombre;
        QString v4, j5;   // empty: not held
    } casos[] = {
        {"plantilla-parcelas-formulas-openpyxl.xlsx", {}, {}},
        {"plantilla-parcelas-formulas-xlsxwriter.xlsx", {}, {}},
        {"plantilla-parcelas-formulas-libreoffice.xls", {}, tercio},
        {"plantilla-parcelas-formulas-libreoffice.xlsx", uhc, tercio},
        {"plantilla-parcelas-formulas-calc.xls", uhc, tercio},
        {"plantilla-parcelas-formulas-calc.xlsx", uhc, tercio},
        {"plantilla-parcelas-formulas-gnumeric.xls", uhc, tercio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString error;
        const auto l = LibroLectura::Abre(RutaAjeno(QString::fromLatin1(c.nombre)), &error);
        ASSERT_TRUE(l) << error.toStdString();
        EXPECT_EQ(l->UltimaFila(1), 6);
        EXPECT_EQ(l->UltimaColumna(1), 22);
        // V4 is row 4, column 22, and J5 is row 5, column 10.
        const struct {
            int fila, columna;
            QString esperado;
        } celdas[] = {{4, 22, c.v4}, {5, 10, c.j5}};
        for (const auto &e : celdas) {
            // The three checks go together: an empty expected text demands the mark, an empty text
            // and an invalid value; any other demands the opposite.
            EXPECT_EQ(l->FormulaSinValor(1, e.fila, e.columna), e.esperado.isEmpty()) << e.fila;
            EXPECT_EQ(l->Texto(1, e.fila, e.columna), e.esperado) << e.fila;
            EXPECT_EQ(l->Valor(1, e.fila, e.columna).isValid(), !e.esperado.isEmpty()) << e.fila;
        }
        if (!c.j5.isEmpty()) {
            EXPECT_NEAR(l->Valor(1, 5, 10).toDouble(), 1.0 / 3, 1e-15);
        }
        // Typed values, and formulas' neighbours, read as typed.
        EXPECT_EQ(l->Texto(1, 4, 10), QStringLiteral("2,5"));
        EXPECT_EQ(l->Texto(1, 6, 10), QStringLiteral("1234,5678"));
        EXPECT_EQ(l->Texto(1, 5, 22), QStringLiteral("UHC-1"));
        EXPECT_EQ(l->Texto(1, 6, 22), QStringLiteral("UHC-2"));
        EXPECT_EQ(l->Texto(1, 1, 1), QStringLiteral("PLANTILLA DE PARCELAS"));
        // The other 130 cells of the 6 by 22 block, blank ones included, must not be marked as
        // formulas.
        for (int f = 1; f <= 6; ++f)
            for (int col = 1; col <= 22; ++col)
                if ((f != 4 || col != 22) && (f != 5 || col != 10)) {
                    EXPECT_FALSE(l->FormulaSinValor(1, f, col)) << f << "," << col;
                }
    }
}

// A number in a cell whose format writes leading zeros keeps them, also
// when the format carries its locale as Calc writes it ("[$-C0A]00000"):
// the postal code 04001 typed into the templates of valores.txt.
TEST_F(Lectura, APostalCodeKeepsItsZerosWhateverLocaleItsFormatNames)
{
    const struct {
        const char *nombre;
        int hoja, fila, columna;
    } casos[] = {
        {"plantilla-otros-cp-calc.xlsx", 1, 5, 8},
        {"plantilla-otros-cp-calc.xls", 1, 5, 8},
        {"plantilla-productores-instrucciones-calc.xlsx", 2, 4, 7},
        {"plantilla-productores-instrucciones-calc.xls", 2, 4, 7},
        {"plantilla-productores-instrucciones-xlsxwriter.xlsx", 2, 4, 7},
        {"plantilla-productores-instrucciones-gnumeric.xls", 2, 4, 7},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString error;
        const auto l = LibroLectura::Abre(RutaAjeno(QString::fromLatin1(c.nombre)), &error);
        ASSERT_TRUE(l) << error.toStdString();
        // The zero belongs to the text only; the value stays the number 4001.
        EXPECT_EQ(l->Texto(c.hoja, c.fila, c.columna), QStringLiteral("04001"));
        EXPECT_EQ(l->Valor(c.hoja, c.fila, c.columna).toDouble(), 4001.0);
    }
}

TEST(NombreCelda, ColumnsAreLettersAsTheSpreadsheetShowsThem)
{
    // Letters work as base 26 without a zero: Z is 26 and AA 27, ZZ is 26 * 26 + 26 = 702 and AAA
    // 703. XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column. The row comes first in the call
    // but last in the name.
    const struct {
        int fila, columna;
        const char *nombre;
    } casos[] = {{1, 1, "A1"}, {4, 22, "V4"}, {9, 26, "Z9"}, {3, 27, "AA3"}, {12, 28, "AB12"},
                 {1, 702, "ZZ1"}, {1, 703, "AAA1"}, {1048576, 16384, "XFD1048576"}};
    for (const auto &c : casos)
        EXPECT_EQ(LibroLectura::NombreCelda(c.fila, c.columna), QString::fromLatin1(c.nombre));
}
