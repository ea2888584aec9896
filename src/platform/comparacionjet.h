#pragma once

// Jet's text comparison, the rule of the program's "JET" collation: texts
// equal but for case (any letter, "ñ" and accented ones too) are equal;
// they sort in Spanish order ("ñ" after "n", accented letters beside their
// base letter). The program and the SQLite extension that gives other tools
// the collation both compile this one rule: an index written by either is
// read right by the other.

#include <QChar>
#include <QString>

#include <cstdint>

namespace ComparacionJet {

// The collation's name in the schema of every database of the program.
inline constexpr const char *kNombre = "JET";

struct CursorUtf8 {
    const unsigned char *p = nullptr;
    const unsigned char *fin = nullptr;

    bool final() const { return p >= fin; }
    char32_t lee()
    {
        const unsigned c = *p++;
        if (c < 0x80)
            return c;
        if (c >= 0xC0 && c < 0xE0 && p < fin) {
            const char32_t r = ((c & 0x1Fu) << 6) | (p[0] & 0x3Fu);
            p += 1;
            return r;
        }
        if (c >= 0xE0 && c < 0xF0 && fin - p >= 2) {
            const char32_t r = ((c & 0x0Fu) << 12) | ((p[0] & 0x3Fu) << 6) | (p[1] & 0x3Fu);
            p += 2;
            return r;
        }
        if (c >= 0xF0 && c < 0xF8 && fin - p >= 3) {
            const char32_t r = ((c & 0x07u) << 18) | ((p[0] & 0x3Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            p += 3;
            return r;
        }
        return 0xFFFD;
    }
};

struct CursorUtf16 {
    const QChar *p = nullptr;
    const QChar *fin = nullptr;

    bool final() const { return p >= fin; }
    char32_t lee()
    {
        const QChar c = *p++;
        if (c.isHighSurrogate() && p < fin && p->isLowSurrogate())
            return QChar::surrogateToUcs4(c, *p++);
        return c.unicode();
    }
};

inline CursorUtf8 cursor(const void *datos, int bytes)
{
    const auto *p = static_cast<const unsigned char *>(datos);
    return {p, p + (bytes > 0 ? bytes : 0)};
}

inline CursorUtf16 cursor(const QString &s)
{
    return {s.constData(), s.constData() + s.size()};
}

inline char32_t pliega(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// Sort weight of a folded character: accents dropped, "ñ" a letter of its own
// right after "n". Weights are twice the base code point so that ñ fits.
constexpr char32_t kTablaPesos = 0x250;

struct TablaPesos {
    std::uint32_t peso[kTablaPesos];
};

inline const TablaPesos &tablaPesos()
{
    static const TablaPesos tabla = [] {
        TablaPesos t{};
        for (char32_t c = 0; c < kTablaPesos; ++c) {
            char32_t base = c;
            while (base >= 0x80 && QChar::decompositionTag(base) == QChar::Canonical) {
                const QString d = QChar::decomposition(base);
                if (d.isEmpty() || d.at(0).unicode() == base)
                    break;
                base = d.at(0).unicode();
            }
            t.peso[c] = 2u * pliega(base);
        }
        t.peso[0xF1] = 2u * 'n' + 1; // ñ
        t.peso[0xD1] = 2u * 'n' + 1; // Ñ
        return t;
    }();
    return tabla;
}

inline std::uint32_t peso(char32_t plegado)
{
    return plegado < kTablaPesos ? tablaPesos().peso[plegado] : 2u * plegado;
}

// Letters without accents and case first, ñ after n; ties broken by the folded
// code points, so the order is total and only fold-equal texts are equal.
template <class C>
inline int compara(C a, C b)
{
    int desempate = 0;
    for (;;) {
        const bool fa = a.final();
        const bool fb = b.final();
        if (fa || fb)
            return (fa && fb) ? desempate : (fa ? -1 : 1);
        char32_t ca = a.lee();
        char32_t cb = b.lee();
        if (ca == cb)
            continue;
        if ((ca | cb) < 0x80) {
            if (ca >= 'A' && ca <= 'Z')
                ca += 32;
            if (cb >= 'A' && cb <= 'Z')
                cb += 32;
            if (ca == cb)
                continue;
            return ca < cb ? -1 : 1;
        }
        ca = pliega(ca);
        cb = pliega(cb);
        if (ca == cb)
            continue;
        const std::uint32_t pa = peso(ca);
        const std::uint32_t pb = peso(cb);
        if (pa != pb)
            return pa < pb ? -1 : 1;
        if (!desempate)
            desempate = ca < cb ? -1 : 1;
    }
}


// The collation as SQLite calls it, on UTF-8 texts.
inline int comparaColacion(void *, int na, const void *a, int nb, const void *b)
{
    // ASCII bytes straight away; the first other byte hands over to the full rule.
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    const int n = na < nb ? na : nb;
    int i = 0;
    for (; i < n; ++i) {
        unsigned ca = pa[i];
        unsigned cb = pb[i];
        if ((ca | cb) >= 0x80)
            break;
        if (ca == cb)
            continue;
        if (ca - 'A' < 26u)
            ca += 32;
        if (cb - 'A' < 26u)
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    return compara(cursor(pa + i, na - i), cursor(pb + i, nb - i));
}

} // namespace ComparacionJet
