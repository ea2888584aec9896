#include "platform/textoajeno.h"

#include <gtest/gtest.h>

namespace {

// The bytes each program writes for the same line "Año;Peñón;€ 5".
TEST(TextoAjeno, CadaCodificacionComoLaEscribeSuPrograma)
{
    const struct {
        const char *caso;
        QByteArray bytes;
        QString texto;
    } casos[] = {
        {"UTF-8", QByteArray("A\xC3\xB1o;Pe\xC3\xB1\xC3\xB3n;\xE2\x82\xAC 5\r\n"), QStringLiteral("Año;Peñón;€ 5\r\n")},
        {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF" "A\xC3\xB1o;Pe\xC3\xB1\xC3\xB3n;\xE2\x82\xAC 5\r\n"),
         QStringLiteral("Año;Peñón;€ 5\r\n")},
        {"Windows-1252", QByteArray("A\xF1o;Pe\xF1\xF3n;\x80 5\r\n"), QStringLiteral("Año;Peñón;€ 5\r\n")},
        {"ASCII con LF", QByteArray("FECHA;DIA\n01/01/08;1\n"), QStringLiteral("FECHA;DIA\n01/01/08;1\n")},
        {"sólo la marca", QByteArray("\xEF\xBB\xBF"), QString()},
        {"vacío", QByteArray(), QString()},
        // A UTF-8 text cut inside a character is no UTF-8: read as before.
        {"UTF-8 cortado", QByteArray("Pe\xC3"), QStringLiteral("PeÃ")},
        // Windows-1252 letters that happen to follow each other as UTF-8 does
        // not: "Ã" then "±" is valid UTF-8 for "ñ", but "ñ" alone is not.
        {"1252 con mayúsculas acentuadas", QByteArray("\xC1VILA \xD1"), QStringLiteral("ÁVILA Ñ")},
        // A marked file with a stray byte stays UTF-8; the byte shows as such.
        {"marca y byte suelto", QByteArray("\xEF\xBB\xBF" "a\xF1"), QStringLiteral("a") + QChar(0xFFFD)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString t = TextoAjeno::Decodifica(c.bytes);
        EXPECT_EQ(t, c.texto) << t.toStdString();
        // The mark never reaches the first field.
        EXPECT_FALSE(t.startsWith(QChar(0xFEFF)));
    }
}

} // namespace
