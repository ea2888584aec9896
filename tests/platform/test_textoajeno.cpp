#include "platform/camposcsv.h"
#include "platform/textoajeno.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringEncoder>

namespace {

using Cod = TextoAjeno::Codificacion;

QByteArray utf16(const QString &texto, QStringConverter::Encoding e)
{
    QStringEncoder codifica(e, QStringConverter::Flag::WriteBom);
    return codifica.encode(texto);
}

// The bytes each program writes for the same line "Año;Peñón;€ 5", and
// Spanish names as the MS-DOS code page 850 writes them.
TEST(TextoAjeno, CadaCodificacionComoLaEscribeSuPrograma)
{
    const QString linea = QStringLiteral("Año;Peñón;€ 5\r\n");
    const struct {
        const char *caso;
        QByteArray bytes;
        QString texto;
        Cod codificacion;
    } casos[] = {
        {"UTF-8", QByteArray("A\xC3\xB1o;Pe\xC3\xB1\xC3\xB3n;\xE2\x82\xAC 5\r\n"), linea, Cod::Utf8},
        {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF" "A\xC3\xB1o;Pe\xC3\xB1\xC3\xB3n;\xE2\x82\xAC 5\r\n"), linea,
         Cod::Utf8},
        {"UTF-16 LE con marca", utf16(linea, QStringConverter::Utf16LE), linea, Cod::Utf16LE},
        {"UTF-16 BE con marca", utf16(linea, QStringConverter::Utf16BE), linea, Cod::Utf16BE},
        {"UTF-16 LE sin marca", QByteArray("F\0E\0C\0H\0A\0\xF1\0", 12), QStringLiteral("FECHAñ"), Cod::Utf16LE},
        {"Windows-1252", QByteArray("A\xF1o;Pe\xF1\xF3n;\x80 5\r\n"), linea, Cod::Windows1252},
        {"ASCII con LF", QByteArray("FECHA;DIA\n01/01/08;1\n"), QStringLiteral("FECHA;DIA\n01/01/08;1\n"), Cod::Utf8},
        {"sólo la marca", QByteArray("\xEF\xBB\xBF"), QString(), Cod::Utf8},
        {"vacío", QByteArray(), QString(), Cod::Utf8},
        // A UTF-8 text cut inside a character is no UTF-8: read as before.
        {"UTF-8 cortado", QByteArray("Pe\xC3"), QStringLiteral("PeÃ"), Cod::Windows1252},
        // Windows-1252 letters that happen to follow each other as UTF-8 does
        // not: "Ã" then "±" is valid UTF-8 for "ñ", but "ñ" alone is not.
        {"1252 con mayúsculas acentuadas", QByteArray("\xC1VILA \xD1"), QStringLiteral("ÁVILA Ñ"), Cod::Windows1252},
        // Letters that read as letters in both code pages (á é í of 1252 are
        // ß Ú Ý in 850): the common one.
        {"1252 que también son letras en 850", QByteArray("Garc\xED" "a Jos\xE9 M\xE1" "laga"),
         QStringLiteral("García José Málaga"), Cod::Windows1252},
        {"1252 con apóstrofo y punto volado", QByteArray("L\x92Hospitalet, Paral\xB7lel, n\xBA 5, 20 \xB0" "C"),
         QStringLiteral("L’Hospitalet, Paral·lel, nº 5, 20 °C"), Cod::Windows1252},
        // What "CSV (MS-DOS)" writes for the names of the templates.
        {"MS-DOS 850", QByteArray("Ana Garc\xA1" "a Ruiz;\xD6\xA4igo Mu\xA4oz Pe\xA4" "a;Pl. Espa\xA4" "a\r\n"),
         QStringLiteral("Ana García Ruiz;Íñigo Muñoz Peña;Pl. España\r\n"), Cod::Msdos850},
        {"MS-DOS 850 con mayúsculas", QByteArray("\xB5VILA;M\x90RIDA;LE\xE0N;JA\x90N;C\xA0" "diz;C\xE9" "CUTA;\x9A"),
         QStringLiteral("ÁVILA;MÉRIDA;LEÓN;JAÉN;Cádiz;CÚCUTA;Ü"), Cod::Msdos850},
        // A marked file with a stray byte stays UTF-8; the byte shows as such.
        {"marca y byte suelto", QByteArray("\xEF\xBB\xBF" "a\xF1"), QStringLiteral("a") + QChar(0xFFFD), Cod::Utf8},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QString t, motivo;
        Cod leida = Cod::Utf8;
        ASSERT_TRUE(TextoAjeno::Lee(c.bytes, t, motivo, &leida)) << motivo.toStdString();
        EXPECT_EQ(t, c.texto) << t.toStdString();
        EXPECT_EQ(leida, c.codificacion);
        EXPECT_TRUE(motivo.isEmpty());
        // The mark never reaches the first field.
        EXPECT_FALSE(t.startsWith(QChar(0xFEFF)));
    }
}

// Bytes that no encoding reads whole are refused naming the encoding, and
// give no text, rather than names read garbled.
TEST(TextoAjeno, RechazaLoQueNoLeeEntero)
{
    const QByteArray completo = utf16(QStringLiteral("FECHA\tDía\r\n"), QStringConverter::Utf16LE);
    const struct {
        const char *caso;
        QByteArray bytes;
        const char *nombra;
    } casos[] = {
        {"UTF-16 cortado a medio carácter", completo.left(completo.size() - 1), "UTF-16"},
        {"UTF-16 con media pareja suplente", QByteArray("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), "UTF-16"},
        {"UTF-32", QByteArray("\xFF\xFE\0\0a\0\0\0", 8), "UTF-32"},
        // A sign between letters in both readings: "a°b" or "a░b".
        {"ni 1252 ni 850", QByteArray("a\xB0" "b"), "MS-DOS (850)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QString t = QStringLiteral("x"), motivo;
        EXPECT_FALSE(TextoAjeno::Lee(c.bytes, t, motivo));
        EXPECT_TRUE(t.isEmpty());
        EXPECT_TRUE(motivo.contains(QLatin1String(c.nombra))) << motivo.toStdString();
    }
}

// UTF-8 with a byte a Windows editor added: another program's file is a
// single-byte text (here refused: its "Ã±" is no word), while one of the
// program's own keeps its UTF-8 and reads the stray byte in Windows-1252.
// Plain UTF-8, and a text of one code page without UTF-8, read the same
// either way.
TEST(TextoAjeno, BytesSueltosEntreUtf8)
{
    using Cod = TextoAjeno::Codificacion;
    using Sueltos = TextoAjeno::BytesSueltos;
    const struct {
        const char *caso;
        QByteArray bytes;
        bool ajeno;          // read as another program's file
        QString ajenoTexto;  // what it then gives
        QString propio;      // read as the program's own
    } casos[] = {
        {"UTF-8 y un byte de 1252", QByteArray("Vi\xC3\xB1" "a Ca\xF1" "ada"), false, QString(),
         QStringLiteral("Viña Cañada")},
        {"solo UTF-8", QByteArray("Vi\xC3\xB1" "a"), true, QStringLiteral("Viña"), QStringLiteral("Viña")},
        {"solo 1252", QByteArray("Ca\xF1" "ada"), true, QStringLiteral("Cañada"), QStringLiteral("Cañada")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QString texto, motivo;
        EXPECT_EQ(TextoAjeno::Lee(c.bytes, texto, motivo), c.ajeno) << motivo.toStdString();
        EXPECT_EQ(texto, c.ajenoTexto);
        Cod leida = Cod::Utf16LE;
        ASSERT_TRUE(TextoAjeno::Lee(c.bytes, texto, motivo, &leida, Sueltos::EnWindows1252)) << motivo.toStdString();
        EXPECT_EQ(texto, c.propio);
        EXPECT_EQ(leida, c.bytes == QByteArray("Vi\xC3\xB1" "a") ? Cod::Utf8 : Cod::Windows1252);
    }
}

TEST(TextoAjeno, TablaDe850)
{
    // The Spanish letters and signs at their bytes of the code page.
    const QString espanolas = QStringLiteral("áéíóúñÑüÜÁÉÍÓÚªº¿¡ç");
    const unsigned char bytes[] = {0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x81, 0x9A, 0xB5,
                                   0x90, 0xD6, 0xE0, 0xE9, 0xA6, 0xA7, 0xA8, 0xAD, 0x87};
    for (int i = 0; i < espanolas.size(); ++i)
        EXPECT_EQ(TextoAjeno::Caracter850(bytes[i]), espanolas[i]) << i;
    // Every byte a distinct character, ASCII as itself.
    QSet<QChar> vistos;
    for (int b = 0; b < 256; ++b)
        vistos.insert(TextoAjeno::Caracter850(static_cast<unsigned char>(b)));
    EXPECT_EQ(vistos.size(), 256);
    EXPECT_EQ(TextoAjeno::Caracter850('A'), QLatin1Char('A'));
}

// Records of a delimited text: a quoted field holds its line breaks (a cell
// of several lines), a doubled quote does not close it, and a quote never
// closed holds none.
TEST(RegistrosCsv, CampoEntreComillasDeVariasLineas)
{
    const struct {
        const char *caso;
        QString texto;
        QStringList registros;
        QList<int> lineas;
    } casos[] = {
        {"líneas CR LF, LF y CR", QStringLiteral("a;b\r\nc;d\ne\rf"),
         {QStringLiteral("a;b"), QStringLiteral("c;d"), QStringLiteral("e"), QStringLiteral("f")}, {1, 2, 3, 4}},
        {"salto en un campo", QStringLiteral("F;\"C/ Mayor, 1\r\nBajo\";41\r\nJ;x;2\r\n"),
         {QStringLiteral("F;\"C/ Mayor, 1\nBajo\";41"), QStringLiteral("J;x;2")}, {1, 3}},
        {"comillas dobladas antes del salto", QStringLiteral("\"dice \"\"hola\"\"\nadiós\",1\n2"),
         {QStringLiteral("\"dice \"\"hola\"\"\nadiós\",1"), QStringLiteral("2")}, {1, 3}},
        {"tras tabulador", QStringLiteral("a\t\"x\ny\"\tb"), {QStringLiteral("a\t\"x\ny\"\tb")}, {1}},
        {"comilla en medio de un campo", QStringLiteral("5\" tubo;2\nz"), {QStringLiteral("5\" tubo;2"), QStringLiteral("z")}, {1, 2}},
        {"comilla sin cerrar", QStringLiteral("a;\"b\nc;d\ne"),
         {QStringLiteral("a;\"b"), QStringLiteral("c;d"), QStringLiteral("e")}, {1, 2, 3}},
        {"línea vacía en medio", QStringLiteral("a\n\nb\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}, {1, 2, 3}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QList<int> lineas;
        EXPECT_EQ(RegistrosCsv(c.texto, &lineas), c.registros) << RegistrosCsv(c.texto).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lineas, c.lineas);
    }
}

} // namespace
