#include "textoajeno.h"

#include "windows1252.h"

#include <QStringDecoder>

namespace {

// Characters of the bytes 0x80 to 0xFF of the code page 850.
const char16_t k850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

using Lectura = QChar (*)(unsigned char);

QChar caracter1252(unsigned char b)
{
    return Windows1252::Caracter(b);
}

// Marks that stand between two letters of a word: the apostrophes and the
// Catalan middle dot (l·l).
bool dentroDePalabra(QChar c)
{
    return c == QChar(0x2019) || c == QChar(0x00B7) || c == QLatin1Char('\'');
}

// The letters above ASCII of Spanish and the other languages of Spain.
bool letraEspanola(QChar c)
{
    static const QString letras = QStringLiteral("áéíóúüñçàèìòïÁÉÍÓÚÜÑÇÀÈÌÒÏªº");
    return letras.contains(c);
}

// How much a code page's reading of the bytes looks like words: one up for
// each byte above ASCII read as a letter of Spanish beside a letter (not a
// capital after a small letter, "ParalÀlel"), one down for each read as
// anything but a letter between two letters ("Garc¡a", "Mu¤oz"). malos
// gets the count of the latter.
int parecido(QByteArrayView bytes, Lectura lee, int &malos)
{
    int puntos = 0;
    malos = 0;
    const auto en = [&](qsizetype i) {
        return i >= 0 && i < bytes.size() ? lee(static_cast<unsigned char>(bytes[i])) : QChar();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80)
            continue;
        const QChar c = en(i), antes = en(i - 1), despues = en(i + 1);
        if (c.isLetter()) {
            if (letraEspanola(c) && (antes.isLetter() || despues.isLetter()) && !(c.isUpper() && antes.isLower()))
                ++puntos;
        } else if (antes.isLetter() && despues.isLetter() && !dentroDePalabra(c)) {
            --puntos;
            ++malos;
        }
    }
    return puntos;
}

bool utf16(QByteArrayView bytes, QStringConverter::Encoding e, QString &texto, QString &motivo)
{
    QStringDecoder d(e, QStringConverter::Flag::Stateless);
    texto = d.decode(bytes);
    if (bytes.size() % 2 == 0 && !d.hasError() && texto.isValidUtf16())
        return true;
    texto.clear();
    motivo = QStringLiteral("El fichero está en Unicode (UTF-16) pero está cortado o dañado: no se puede leer entero");
    return false;
}

// The length of the well-formed UTF-8 sequence at b[i], or 0.
int secuenciaUtf8(QByteArrayView b, qsizetype i)
{
    const uchar c = uchar(b.at(i));
    int n = 0;
    char32_t minimo = 0, cp = 0;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2; minimo = 0x80; cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3; minimo = 0x800; cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4; minimo = 0x10000; cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > b.size())
        return 0;
    for (int k = 1; k < n; ++k) {
        const uchar s = uchar(b.at(i + k));
        if ((s & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (s & 0x3f);
    }
    if (cp < minimo || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

// Each well-formed UTF-8 sequence as UTF-8, every other byte as
// Windows-1252.
QString utf8YWindows1252(QByteArrayView b)
{
    QString t;
    t.reserve(b.size());
    for (qsizetype i = 0; i < b.size();) {
        const uchar c = uchar(b.at(i));
        if (c < 0x80) {
            t += QChar(c);
            ++i;
        } else if (const int n = secuenciaUtf8(b, i)) {
            t += QString::fromUtf8(b.constData() + i, n);
            i += n;
        } else {
            t += Windows1252::Caracter(c);
            ++i;
        }
    }
    return t;
}

// Whether the bytes hold a well-formed UTF-8 sequence of more than a byte.
bool conUtf8(QByteArrayView b)
{
    for (qsizetype i = 0; i < b.size(); ++i)
        if (uchar(b.at(i)) >= 0x80 && secuenciaUtf8(b, i))
            return true;
    return false;
}

} // namespace

QChar TextoAjeno::Caracter850(unsigned char byte)
{
    return byte < 0x80 ? QChar(char16_t(byte)) : QChar(k850[byte - 0x80]);
}

bool TextoAjeno::Lee(QByteArrayView bytes, QString &texto, QString &motivo, Codificacion *leida, BytesSueltos sueltos)
{
    texto.clear();
    motivo.clear();
    const auto fija = [&](Codificacion x) {
        if (leida)
            *leida = x;
    };
    fija(Codificacion::Utf8);
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) || bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4))) {
        motivo = QStringLiteral("El fichero está en Unicode UTF-32, que no se puede leer: guárdelo como texto "
                                "Unicode (UTF-16) o UTF-8");
        return false;
    }
    if (bytes.startsWith("\xFF\xFE")) {
        fija(Codificacion::Utf16LE);
        return utf16(bytes.sliced(2), QStringConverter::Utf16LE, texto, motivo);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        fija(Codificacion::Utf16BE);
        return utf16(bytes.sliced(2), QStringConverter::Utf16BE, texto, motivo);
    }
    // Without the mark: an ASCII letter and its zero byte, in either order.
    if (bytes.size() >= 4 && bytes[0] != 0 && bytes[1] == 0 && bytes[3] == 0) {
        fija(Codificacion::Utf16LE);
        return utf16(bytes, QStringConverter::Utf16LE, texto, motivo);
    }
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0) {
        fija(Codificacion::Utf16BE);
        return utf16(bytes, QStringConverter::Utf16BE, texto, motivo);
    }

    static constexpr char kMarca[] = "\xEF\xBB\xBF";
    const bool marca = bytes.startsWith(QByteArrayView(kMarca, 3));
    if (marca)
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    texto = utf8.decode(bytes);
    // A mark followed by a stray byte is still a UTF-8 file: the byte reads
    // as the replacement character, as every editor shows it.
    if (!utf8.hasError() || marca)
        return true;
    if (sueltos == BytesSueltos::EnWindows1252 && conUtf8(bytes)) {
        fija(Codificacion::Windows1252);
        texto = utf8YWindows1252(bytes);
        return true;
    }

    int malos1252 = 0, malos850 = 0;
    const int en1252 = parecido(bytes, caracter1252, malos1252);
    const int en850 = parecido(bytes, Caracter850, malos850);
    const bool es850 = en850 > en1252;
    fija(es850 ? Codificacion::Msdos850 : Codificacion::Windows1252);
    if (es850 ? malos850 > 0 : malos1252 > 0) {
        texto.clear();
        motivo = QStringLiteral("No se reconoce la codificación del fichero: no es Unicode (UTF-8 o UTF-16) y sus "
                                "letras no se leen ni en Windows-1252 ni en MS-DOS (850). Guárdelo como CSV UTF-8 "
                                "o texto Unicode");
        return false;
    }
    texto.clear();
    texto.reserve(bytes.size());
    const Lectura lee = es850 ? Lectura(Caracter850) : Lectura(caracter1252);
    for (char b : bytes)
        texto.append(lee(static_cast<unsigned char>(b)));
    return true;
}

bool TextoAjeno::EsMenos(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2212) || c == QChar(0x2013);
}
