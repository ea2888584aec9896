#include "lectorbiff.h"

#include "windows1252.h"

#include <QSet>

#include <cmath>
#include <cstring>

namespace {

quint16 u16(const char *p)
{
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

quint32 u32(const char *p)
{
    return quint32(u16(p)) | (quint32(u16(p + 2)) << 16);
}

double f64(const char *p)
{
    double d;
    std::memcpy(&d, p, 8);
    return d;
}

double rk(quint32 v)
{
    double d;
    if (v & 2) {
        d = double(qint32(v) >> 2);
    } else {
        const quint64 bits = quint64(v & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, 8);
    }
    return (v & 1) ? d / 100 : d;
}

QString error(quint8 codigo)
{
    switch (codigo) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

// The built-in functions that give text: DOLLAR FIXED REPT MID TEXT CHAR
// LOWER UPPER PROPER LEFT RIGHT TRIM REPLACE SUBSTITUTE T CLEAN REPLACEB
// LEFTB RIGHTB MIDB CONCATENATE.
bool funcionDeTexto(int indice)
{
    switch (indice) {
    case 13: case 14: case 30: case 31: case 48: case 111: case 112: case 113: case 114: case 115: case 116:
    case 118: case 119: case 120: case 130: case 162: case 207: case 208: case 209: case 210: case 336:
        return true;
    default:
        return false;
    }
}

// Whether the formula's tokens (its parsed expression, in reverse Polish
// order) give text: the last token that is not a parenthesis or a spacing
// mark is a text, a "&" or a function of text. False for a token this walk
// does not know.
bool daTexto(const char *p, qsizetype n, bool biff8)
{
    bool r = false;
    for (qsizetype i = 0; i < n;) {
        const quint8 t = quint8(p[i++]);
        qsizetype largo = 0;
        bool esta = false;
        if (t == 0x01 || t == 0x02) {
            largo = 4;
        } else if (t >= 0x03 && t <= 0x14) {
            esta = t == 0x08;
        } else if (t == 0x15) {
            continue;
        } else if (t == 0x16 || t == 0x1C) {
            largo = t == 0x16 ? 0 : 1;
        } else if (t == 0x17) {
            if (i + (biff8 ? 2 : 1) > n)
                return false;
            const qsizetype cch = quint8(p[i]);
            largo = biff8 ? 2 + cch * ((p[i + 1] & 1) ? 2 : 1) : 1 + cch;
            esta = true;
        } else if (t == 0x19) {
            if (i + 3 > n)
                return false;
            const quint8 opciones = quint8(p[i]);
            largo = 3 + ((opciones & 0x04) ? (qsizetype(u16(p + i + 1)) + 1) * 2 : 0);
            i += largo;
            // A SUM of one argument gives a number; spacing and jumps leave
            // the result as it was.
            if (opciones & 0x10)
                r = false;
            continue;
        } else if (t == 0x1D) {
            largo = 1;
        } else if (t == 0x1E || t == 0x1F) {
            largo = t == 0x1E ? 2 : 8;
        } else if (t >= 0x20 && t < 0x80) {
            const quint8 base = (t & 0x1F) | 0x20;
            switch (base) {
            case 0x20: largo = 7; break;
            case 0x21: largo = 2; break;
            case 0x22: largo = 3; break;
            case 0x23: largo = biff8 ? 4 : 14; break;
            case 0x24: case 0x2A: case 0x2C: largo = biff8 ? 4 : 3; break;
            case 0x25: case 0x2B: case 0x2D: largo = biff8 ? 8 : 6; break;
            case 0x26: case 0x27: case 0x28: largo = 6; break;
            case 0x29: case 0x2E: case 0x2F: largo = 2; break;
            case 0x39: largo = biff8 ? 6 : 24; break;
            case 0x3A: case 0x3C: largo = biff8 ? 6 : 17; break;
            case 0x3B: case 0x3D: largo = biff8 ? 10 : 20; break;
            default: return false;
            }
            if ((base == 0x21 || base == 0x22) && i + largo <= n)
                esta = funcionDeTexto(u16(p + i + largo - 2) & 0x7FFF);
        } else {
            return false;
        }
        if (i + largo > n)
            return false;
        i += largo;
        r = esta;
    }
    return r;
}

// A record and the CONTINUE records after it, read as one run of bytes;
// a BIFF8 string that crosses into a CONTINUE starts its part there with a
// new flags byte.
class Datos
{
public:
    QList<QByteArray> partes;

    bool Bytes(qsizetype n, QByteArray &r)
    {
        r.clear();
        while (n > 0) {
            if (m_parte >= partes.size())
                return false;
            const QByteArray &p = partes[m_parte];
            const qsizetype k = std::min(n, p.size() - m_pos);
            r.append(p.constData() + m_pos, k);
            m_pos += k;
            n -= k;
            avanza();
        }
        return true;
    }
    bool U8(quint8 &v)
    {
        QByteArray b;
        if (!Bytes(1, b))
            return false;
        v = quint8(b[0]);
        return true;
    }
    bool U16(quint16 &v)
    {
        QByteArray b;
        if (!Bytes(2, b))
            return false;
        v = u16(b.constData());
        return true;
    }
    bool U32(quint32 &v)
    {
        QByteArray b;
        if (!Bytes(4, b))
            return false;
        v = u32(b.constData());
        return true;
    }
    // A BIFF8 Unicode string of cch characters after its flags byte.
    bool Caracteres(quint32 cch, quint8 flags, QString &t)
    {
        t.clear();
        bool ancho = flags & 1;
        while (cch > 0) {
            if (m_parte >= partes.size())
                return false;
            const QByteArray &p = partes[m_parte];
            const qsizetype disponibles = (p.size() - m_pos) / (ancho ? 2 : 1);
            const qsizetype k = std::min<qsizetype>(cch, disponibles);
            if (ancho)
                t += QString::fromUtf16(reinterpret_cast<const char16_t *>(p.constData() + m_pos), k);
            else
                t += QString::fromLatin1(p.constData() + m_pos, k);
            m_pos += k * (ancho ? 2 : 1);
            cch -= quint32(k);
            if (cch > 0) {
                // The rest is in the next CONTINUE, after its own flags byte.
                if (m_parte + 1 >= partes.size())
                    return false;
                ++m_parte;
                m_pos = 0;
                quint8 f;
                if (!U8(f))
                    return false;
                ancho = f & 1;
            } else {
                avanza();
            }
        }
        return true;
    }
    // A string of the shared string table, or of a LABEL or STRING record:
    // its length (16 bits), flags, and the runs and extension it skips.
    bool Cadena8(QString &t)
    {
        quint16 cch;
        quint8 flags;
        if (!U16(cch) || !U8(flags))
            return false;
        quint16 runs = 0;
        quint32 ext = 0;
        if ((flags & 0x08) && !U16(runs))
            return false;
        if ((flags & 0x04) && !U32(ext))
            return false;
        QByteArray salto;
        return Caracteres(cch, flags, t) && Bytes(qsizetype(runs) * 4, salto) && Bytes(ext, salto);
    }

private:
    void avanza()
    {
        while (m_parte < partes.size() && m_pos >= partes[m_parte].size()) {
            ++m_parte;
            m_pos = 0;
        }
    }
    qsizetype m_parte = 0;
    qsizetype m_pos = 0;
};

struct Registro
{
    quint16 tipo = 0;
    QByteArray datos;
};

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kFilepass = 0x002F, kCodepage = 0x0042, kDatemode = 0x0022,
                  kBoundsheet = 0x0085, kSst = 0x00FC, kContinue = 0x003C, kFormat = 0x041E, kXf = 0x00E0,
                  kNumber = 0x0203, kRk = 0x027E, kMulrk = 0x00BD, kLabel = 0x0204, kRstring = 0x00D6,
                  kLabelsst = 0x00FD, kBoolerr = 0x0205, kFormula = 0x0006, kString = 0x0207;

} // namespace

// The stream "Workbook" (BIFF8) or "Book" (BIFF5) of a compound file.
bool LectorBiff::flujo(const QByteArray &f, QByteArray &libro)
{
    if (f.size() < 512 || !f.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        return false;
    const char *h = f.constData();
    const int desplazamiento = u16(h + 0x1E);
    const int desplMini = u16(h + 0x20);
    if (desplazamiento < 7 || desplazamiento > 16 || desplMini < 2 || desplMini >= desplazamiento)
        return false;
    const qint64 tam = qint64(1) << desplazamiento;
    const qint64 tamMini = qint64(1) << desplMini;
    const qint64 sectores = (f.size() - 512 + tam - 1) / tam;
    auto sector = [&](quint32 s) -> const char * {
        const qint64 inicio = 512 + qint64(s) * tam;
        return s < sectores && inicio + tam <= f.size() ? h + inicio : nullptr;
    };
    // The sectors of the allocation table: 109 in the header, the rest in a
    // chain of DIFAT sectors.
    QList<quint32> tabla;
    for (int i = 0; i < 109; ++i)
        tabla << u32(h + 0x4C + 4 * i);
    quint32 difat = u32(h + 0x44);
    for (qint64 vueltas = 0; difat < 0xFFFFFFFA; ++vueltas) {
        const char *s = sector(difat);
        if (!s || vueltas > sectores)
            return false;
        for (qint64 i = 0; i < tam / 4 - 1; ++i)
            tabla << u32(s + 4 * i);
        difat = u32(s + tam - 4);
    }
    QList<quint32> fat;
    for (quint32 t : tabla) {
        if (t >= 0xFFFFFFFA)
            continue;
        const char *s = sector(t);
        if (!s)
            return false;
        for (qint64 i = 0; i < tam / 4; ++i)
            fat << u32(s + 4 * i);
    }
    // A chain of sectors; false on a loop or a sector outside the file.
    auto cadena = [&](quint32 inicio, const QList<quint32> &tablaC, qint64 tamC, const QByteArray *base,
                      qint64 limite, QByteArray &r) {
        r.clear();
        QSet<quint32> vistos;
        for (quint32 s = inicio; s < 0xFFFFFFFA && r.size() < limite;) {
            if (vistos.contains(s) || s >= quint32(tablaC.size()))
                return false;
            vistos.insert(s);
            if (base) {
                const qint64 ini = qint64(s) * tamC;
                if (ini + tamC > base->size())
                    return false;
                r.append(base->constData() + ini, tamC);
            } else {
                const char *p = sector(s);
                if (!p)
                    return false;
                r.append(p, tam);
            }
            s = tablaC[s];
        }
        return true;
    };
    QByteArray directorio;
    if (!cadena(u32(h + 0x30), fat, tam, nullptr, f.size(), directorio))
        return false;
    int encontrado = -1;
    for (qsizetype e = 0; e + 128 <= directorio.size(); e += 128) {
        const char *d = directorio.constData() + e;
        const int largo = u16(d + 64);
        if (largo < 2 || largo > 64 || quint8(d[66]) != 2)
            continue;
        const QString nombre = QString::fromUtf16(reinterpret_cast<const char16_t *>(d), largo / 2 - 1);
        if (nombre.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0) {
            encontrado = int(e);
            break;
        }
        if (nombre.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)
            encontrado = int(e);
    }
    if (encontrado < 0 || directorio.size() < 128)
        return false;
    const char *d = directorio.constData() + encontrado;
    const quint32 inicio = u32(d + 116);
    const qint64 largo = u32(d + 120);
    if (largo > f.size())
        return false;
    // Small streams live in the mini stream, the root entry's chain; some
    // writers leave them in whole sectors all the same.
    bool leido = false;
    if (largo < qint64(u32(h + 0x38))) {
        QByteArray mini, tablaMini;
        QList<quint32> minifat;
        if (cadena(u32(directorio.constData() + 116), fat, tam, nullptr, f.size(), mini)
            && cadena(u32(h + 0x3C), fat, tam, nullptr, f.size(), tablaMini)) {
            for (qsizetype i = 0; i + 4 <= tablaMini.size(); i += 4)
                minifat << u32(tablaMini.constData() + i);
            leido = cadena(inicio, minifat, tamMini, &mini, largo, libro) && libro.size() >= largo;
        }
    }
    if (!leido && !cadena(inicio, fat, tam, nullptr, largo, libro))
        return false;
    if (libro.size() < largo)
        return false;
    libro.truncate(largo);
    return true;
}

LectorBiff::Fallo LectorBiff::Lee(const QByteArray &fichero, qint64 maxCeldas)
{
    m_hojas.clear();
    m_formatos.clear();
    m_1904 = false;
    QByteArray libro;
    if (!flujo(fichero, libro))
        return Fallo::Danado;
    const Fallo r = registros(libro, maxCeldas);
    if (r != Fallo::Ninguno)
        m_hojas.clear();
    return r;
}

LectorBiff::Fallo LectorBiff::registros(const QByteArray &libro, qint64 maxCeldas)
{
    // The records from a position, each with the CONTINUE records after it.
    auto lee = [&](qsizetype &pos, Registro &r, Datos *continuacion) {
        if (pos + 4 > libro.size())
            return false;
        r.tipo = u16(libro.constData() + pos);
        const quint16 largo = u16(libro.constData() + pos + 2);
        if (pos + 4 + largo > libro.size())
            return false;
        r.datos = libro.mid(pos + 4, largo);
        pos += 4 + largo;
        if (continuacion) {
            continuacion->partes = {r.datos};
            while (pos + 4 <= libro.size() && u16(libro.constData() + pos) == kContinue) {
                const quint16 l = u16(libro.constData() + pos + 2);
                if (pos + 4 + l > libro.size())
                    return false;
                continuacion->partes << libro.mid(pos + 4, l);
                pos += 4 + l;
            }
        }
        return true;
    };

    qsizetype pos = 0;
    Registro r;
    if (!lee(pos, r, nullptr) || r.tipo != kBof || r.datos.size() < 4)
        return Fallo::Danado;
    const bool biff8 = u16(r.datos.constData()) == 0x0600;
    if (!biff8 && u16(r.datos.constData()) != 0x0500)
        return Fallo::Danado;
    int paginaCodigos = 1252;
    auto bytesTexto = [&](const char *p, qsizetype n) {
        // Under the code page 1200 gnumeric writes a text of plain letters
        // in bytes, any other in UTF-16 counting its bytes.
        if (paginaCodigos == 1200 && n % 2 == 0) {
            bool utf16 = n > 0;
            for (qsizetype i = 1; i < n && utf16; i += 2)
                utf16 = p[i] == 0;
            if (utf16)
                return QString::fromUtf16(reinterpret_cast<const char16_t *>(p), n / 2);
        }
        return Windows1252::Decodifica(QByteArrayView(p, n));
    };
    // A BIFF5 string: its length (8 or 16 bits) and bytes of the code page.
    auto cadena5 = [&](const QByteArray &d, qsizetype at, bool largo16, QString &t) {
        const qsizetype n = largo16 ? (at + 2 <= d.size() ? u16(d.constData() + at) : -1)
                                    : (at + 1 <= d.size() ? quint8(d[at]) : -1);
        const qsizetype desde = at + (largo16 ? 2 : 1);
        if (n < 0 || desde + n > d.size())
            return false;
        t = bytesTexto(d.constData() + desde, n);
        return true;
    };
    auto cadena8 = [&](const QByteArray &d, qsizetype at, bool largo16, QString &t) {
        Datos x;
        if (at > d.size())
            return false;
        x.partes = {d.mid(at)};
        if (largo16)
            return x.Cadena8(t);
        quint8 cch, flags;
        return x.U8(cch) && x.U8(flags) && x.Caracteres(cch, flags, t);
    };

    struct Entrada
    {
        quint32 inicio;
        QString nombre;
        bool esHoja;
    };
    QList<Entrada> hojas;
    QStringList textos;
    QList<int> formatoXf;
    // The workbook globals, to their EOF.
    for (;;) {
        Datos x;
        if (!lee(pos, r, &x))
            return Fallo::Danado;
        const QByteArray &d = r.datos;
        if (r.tipo == kEof)
            break;
        switch (r.tipo) {
        case kFilepass:
            return Fallo::Protegido;
        case kCodepage:
            if (d.size() >= 2)
                paginaCodigos = u16(d.constData());
            break;
        case kDatemode:
            if (d.size() >= 2)
                m_1904 = u16(d.constData()) == 1;
            break;
        case kBoundsheet: {
            if (d.size() < 7)
                return Fallo::Danado;
            Entrada h{u32(d.constData()), QString(), quint8(d[5]) == 0};
            if (!(biff8 ? cadena8(d, 6, false, h.nombre) : cadena5(d, 6, false, h.nombre)))
                return Fallo::Danado;
            hojas << h;
            break;
        }
        case kFormat: {
            if (d.size() < 3)
                return Fallo::Danado;
            QString codigo;
            if (!(biff8 ? cadena8(d, 2, true, codigo) : cadena5(d, 2, false, codigo)))
                return Fallo::Danado;
            m_formatos.insert(u16(d.constData()), codigo);
            break;
        }
        case kXf:
            if (d.size() < 4)
                return Fallo::Danado;
            formatoXf << u16(d.constData() + 2);
            break;
        case kSst: {
            if (!biff8)
                break;
            quint32 total, unicos;
            if (!x.U32(total) || !x.U32(unicos))
                return Fallo::Danado;
            for (quint32 i = 0; i < unicos; ++i) {
                QString t;
                if (!x.Cadena8(t))
                    return Fallo::Danado;
                if (qint64(textos.size()) > maxCeldas)
                    return Fallo::Grande;
                textos << t;
            }
            break;
        }
        default:
            break;
        }
    }

    qint64 celdas = 0;
    for (const Entrada &h : hojas) {
        if (!h.esHoja)
            continue;
        Hoja hoja;
        hoja.nombre = h.nombre;
        pos = h.inicio;
        if (!lee(pos, r, nullptr) || r.tipo != kBof || r.datos.size() < 4)
            return Fallo::Danado;
        // A chart or macro sheet is skipped to its end.
        const bool trabajo = u16(r.datos.constData() + 2) == 0x0010;
        int anidado = 0;
        auto pon = [&](const char *d, Celda c) {
            c.fila = u16(d);
            c.columna = u16(d + 2);
            const int xf = u16(d + 4);
            c.formato = xf < formatoXf.size() ? formatoXf[xf] : 0;
            hoja.celdas << std::move(c);
            return ++celdas <= maxCeldas;
        };
        for (;;) {
            Datos x;
            if (!lee(pos, r, &x))
                return Fallo::Danado;
            const QByteArray &d = r.datos;
            const char *p = d.constData();
            if (r.tipo == kBof) {
                ++anidado;
                continue;
            }
            if (r.tipo == kEof) {
                if (anidado-- == 0)
                    break;
                continue;
            }
            if (!trabajo || anidado > 0)
                continue;
            Celda c;
            switch (r.tipo) {
            case kNumber:
                if (d.size() < 14)
                    return Fallo::Danado;
                c.numero = f64(p + 6);
                if (std::isfinite(c.numero) && !pon(p, c))
                    return Fallo::Grande;
                break;
            case kRk:
                if (d.size() < 10)
                    return Fallo::Danado;
                c.numero = rk(u32(p + 6));
                if (!pon(p, c))
                    return Fallo::Grande;
                break;
            case kMulrk: {
                if (d.size() < 6)
                    return Fallo::Danado;
                const int fila = u16(p), primera = u16(p + 2);
                const qsizetype n = (d.size() - 6) / 6;
                for (qsizetype i = 0; i < n; ++i) {
                    char cab[6];
                    const quint16 col = quint16(primera + i);
                    cab[0] = char(fila & 0xFF), cab[1] = char(fila >> 8), cab[2] = char(col & 0xFF),
                    cab[3] = char(col >> 8), cab[4] = p[4 + 6 * i], cab[5] = p[5 + 6 * i];
                    Celda m;
                    m.numero = rk(u32(p + 6 + 6 * i));
                    if (!pon(cab, m))
                        return Fallo::Grande;
                }
                break;
            }
            case kLabel:
            case kRstring:
                if (d.size() < 8)
                    return Fallo::Danado;
                c.tipo = Celda::Texto;
                if (!(biff8 ? cadena8(d, 6, true, c.texto) : cadena5(d, 6, true, c.texto)))
                    return Fallo::Danado;
                if (!pon(p, c))
                    return Fallo::Grande;
                break;
            case kLabelsst: {
                if (d.size() < 10)
                    return Fallo::Danado;
                const quint32 i = u32(p + 6);
                if (i >= quint32(textos.size()))
                    return Fallo::Danado;
                c.tipo = Celda::Texto;
                c.texto = textos[i];
                if (!pon(p, c))
                    return Fallo::Grande;
                break;
            }
            case kBoolerr:
                if (d.size() < 8)
                    return Fallo::Danado;
                if (d[7]) {
                    c.tipo = Celda::Error;
                    c.texto = error(quint8(d[6]));
                } else {
                    c.tipo = Celda::Logico;
                    c.numero = d[6] ? 1 : 0;
                }
                if (!pon(p, c))
                    return Fallo::Grande;
                break;
            case kFormula: {
                if (d.size() < 20)
                    return Fallo::Danado;
                // The value the formula had when the workbook was saved: a
                // number, or a mark of a string (in the STRING record that
                // follows), a logical value, an error or an empty string.
                // A number stored for a formula that gives text is not its
                // value (LibreOffice stores 0 for a text formula it did not
                // compute).
                if (u16(p + 12) != 0xFFFF) {
                    c.numero = f64(p + 6);
                    const qsizetype cce = d.size() >= 22 ? u16(p + 20) : 0;
                    if (22 + cce <= d.size() && daTexto(p + 22, cce, biff8))
                        c.tipo = Celda::SinValor;
                    if ((c.tipo == Celda::SinValor || std::isfinite(c.numero)) && !pon(p, c))
                        return Fallo::Grande;
                    break;
                }
                switch (quint8(p[6])) {
                case 0: {
                    Registro s;
                    Datos xs;
                    qsizetype sig = pos;
                    // Shared and array formulas may stand between the two.
                    while (lee(sig, s, &xs) && (s.tipo == 0x04BC || s.tipo == 0x0221 || s.tipo == 0x0236)) {
                    }
                    if (s.tipo != kString) {
                        c.tipo = Celda::SinValor;
                        if (!pon(p, c))
                            return Fallo::Grande;
                        break;
                    }
                    pos = sig;
                    c.tipo = Celda::Texto;
                    if (biff8 ? !xs.Cadena8(c.texto) : !cadena5(s.datos, 0, true, c.texto))
                        return Fallo::Danado;
                    if (!c.texto.isEmpty() && !pon(p, c))
                        return Fallo::Grande;
                    break;
                }
                case 1:
                    c.tipo = Celda::Logico;
                    c.numero = p[8] ? 1 : 0;
                    if (!pon(p, c))
                        return Fallo::Grande;
                    break;
                case 2:
                    c.tipo = Celda::Error;
                    c.texto = error(quint8(p[8]));
                    if (!pon(p, c))
                        return Fallo::Grande;
                    break;
                default:
                    break;
                }
                break;
            }
            default:
                break;
            }
        }
        m_hojas << std::move(hoja);
    }
    return Fallo::Ninguno;
}
