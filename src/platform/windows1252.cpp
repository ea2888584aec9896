/*
 * Converts between Windows-1252 bytes and UTF-16 text: the string functions go one character at a
 * time through the single-character ones, which share a table for 0x80 to 0x9F and take other
 * bytes as their own code point.
 */
#include "windows1252.h"

namespace {

// Characters of the bytes 0x80 to 0x9F.
const char16_t kAltos[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar Windows1252::Caracter(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kAltos[byte - 0x80]);
    return QChar(char16_t(byte));
}

int Windows1252::Byte(QChar c)
{
    const char16_t u = c.unicode();
    // The gap is left to the table: U+0081 is found there and gives 0x81, U+0080 is not and gives
    // -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == u)
            return 0x80 + i;
    return -1;
}

QString Windows1252::Decodifica(QByteArrayView bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (char b : bytes)
        r.append(Caracter(static_cast<unsigned char>(b)));
    return r;
}

QByteArray Windows1252::Codifica(QStringView texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const int b = Byte(c);
        r.append(b < 0 ? '?' : char(b));
    }
    return r;
}
