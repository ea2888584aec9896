/*
 * Checks the one-byte text conversion in both directions, then the spreadsheet writer. A book is
 * opened on a path, given a sheet, filled and closed; Cierra is the call that hands back the error
 * text, so each failing case is carried through to it.
 */
#include "entornoprueba.h"

#include "platform/librocalculo.h"
#include "platform/windows1252.h"

#include <QFileInfo>

namespace {

TEST(Windows1252, CaracteresYBytes)
{
    struct Caso {
        char16_t caracter;
        int byte; // -1: not in the code page
    };
    const Caso casos[] = {
        {u'A', 0x41},   {u'ñ', 0xF1},   {u'Ñ', 0xD1},   {u'€', 0x80},    {u'‰', 0x89},   {u'Ÿ', 0x9F},
        {u'º', 0xBA},   {0x0081, 0x81}, {0x009D, 0x9D}, {u'Ł', -1},      {u'→', -1},     {0x00FF, 0xFF},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Windows1252::Byte(QChar(c.caracter)), c.byte);
        // Casting -1 to unsigned char would give 255 and test ÿ instead.
        if (c.byte >= 0) {
            EXPECT_EQ(Windows1252::Caracter(static_cast<unsigned char>(c.byte)), QChar(c.caracter));
        }
    }
    // Every byte has a character, and it goes back to the same byte.
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    EXPECT_EQ(Windows1252::Codifica(Windows1252::Decodifica(todos)), todos);
    // Ł, → and ź become '?'. The literal is split before d because a hex escape would take that
    // letter as one more digit.
    EXPECT_EQ(Windows1252::Codifica(u"Año 2€ → Łódź"), QByteArray("A\xF1o 2\x80 ? ?\xF3" "d?"));
}

class LibroCalculoTest : public EntornoPrueba
{
};

TEST_F(LibroCalculoTest, FallosSeDicenAlCerrar)
{
    QString error;
    {
        LibroCalculo libro(Ruta("sin_hoja.xlsx"));
        EXPECT_FALSE(libro.Texto(0, 0, "x"));
        EXPECT_FALSE(libro.Cierra(error));
        EXPECT_TRUE(error.contains("no tiene hoja")) << error.toStdString();
    }
    {
        // The folder is missing, yet the failure is only looked for at Cierra.
        LibroCalculo libro(Ruta("no/existe/libro.xlsx"));
        libro.NuevaHoja();
        libro.Numero(0, 0, 1.5);
        EXPECT_FALSE(libro.Cierra(error));
        EXPECT_TRUE(error.contains("libro.xlsx")) << error.toStdString();
    }
    LibroCalculo libro(Ruta("bien.xlsx"));
    EXPECT_TRUE(libro.NuevaHoja(QStringLiteral("Parcelas")));
    // A cell holds at most 32767 characters; 40000 must still be accepted.
    EXPECT_TRUE(libro.Texto(0, 0, QString(40000, u'x')));
    EXPECT_TRUE(libro.Numero(1, 2, -3.25));
    EXPECT_TRUE(libro.Cierra(error)) << error.toStdString();
    EXPECT_GT(QFileInfo(Ruta("bien.xlsx")).size(), 0);
}

} // namespace
