/*
 * Paints the program's crop pictures and green bands in memory with QPainter instead of loading
 * them. ImagenCultivo splits a name into a type letter and a crop key, turns the key into a crop
 * number and hands it to the tile or sponsor painter, which share one colour table. The banner and
 * the strip depend only on the size asked for.
 */
#include "imagenescultivo.h"

#include "core/cultivoactual.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// One colour per crop number.
QColor colorCultivo(int n)
{
    // Indexed by crop number with no range check, so callers must pass 0 to NumCultivos - 1. The
    // values carry no alpha; QColor::fromRgb ignores it and gives an opaque colour.
    static const QRgb colores[Globales::NumCultivos] = {
        0xF2F2F2, 0xE8875A, 0x6B8E23, 0xC8B560, 0xF4A300, 0xB5894F, 0xD7263D, 0x7B2D5B,
        0xC9A0A0, 0xE85D9B, 0x4F9D2D, 0xD1342F, 0xD9B44A, 0x5E8C31, 0x8C6D3F, 0xE8E2D0,
        0xB89968, 0x8FC93A, 0x7A8C99, 0xE6C229, 0xA67C52, 0xB0243F, 0xEE7F1B};
    return QColor::fromRgb(colores[n]);
}

QColor textoSobre(const QColor &fondo)
{
    // Keeps the text readable on any tile: F2F2F2 has a lightness of about 0.95 and gets dark
    // text, 7B2D5B about 0.33 and gets white.
    return fondo.lightnessF() > 0.6 ? QColor(40, 40, 40) : Qt::white;
}

QImage lienzo(int ancho, int alto)
{
    QImage img(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared or the corners outside the
    // rounded shapes would show garbage.
    img.fill(Qt::transparent);
    return img;
}

// A rounded tile in the crop's colour with a text in the middle.
QImage baldosa(int n, int lado, const QString &texto, int puntos)
{
    QImage img = lienzo(lado, lado);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fondo = colorCultivo(n);
    QLinearGradient g(0, 0, 0, lado);
    g.setColorAt(0, fondo.lighter(125));
    g.setColorAt(1, fondo.darker(115));
    p.setBrush(g);
    p.setPen(QPen(fondo.darker(160), 1));
    // The half-pixel offset centres the 1-pixel border on whole pixels and keeps it inside the
    // image.
    p.drawRoundedRect(QRectF(0.5, 0.5, lado - 1, lado - 1), lado / 6.0, lado / 6.0);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(puntos);
    f.setBold(true);
    p.setFont(f);
    p.setPen(textoSobre(fondo));
    p.drawText(QRect(2, 2, lado - 4, lado - 4), Qt::AlignCenter | Qt::TextWordWrap, texto);
    return img;
}

QImage patrocinio(int n)
{
    QImage img = lienzo(120, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(colorCultivo(n).darker(140), 1.5));
    p.drawRoundedRect(QRectF(1, 1, 118, 46), 6, 6);
    p.setBrush(colorCultivo(n));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(8, 10, 28, 28));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRect(40, 4, 76, 40), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Entidad colaboradora"));
    return img;
}

} // namespace

QImage ImagenCultivo(const QString &Nombre)
{
    if (Nombre.size() < 2)
        return QImage();
    const QChar tipo = Nombre.at(0).toUpper();
    const short n = NumeroCultivo(Nombre.mid(1));
    // A negative number means an unknown key; it must stop here, before it can index the colour
    // table.
    if (n < 0)
        return QImage();
    const QString titulo = TituloCultivoN(n);
    // Titles of more than 10 characters drop from 12 to 10 pixels to fit the 64-pixel tile.
    if (tipo == QLatin1Char('P'))
        return baldosa(n, 64, titulo, titulo.size() > 10 ? 10 : 12);
    if (tipo == QLatin1Char('I'))
        return baldosa(n, 32, titulo.left(2), 13);
    if (tipo == QLatin1Char('B')) {
        // A crop not listed here falls through to the null image at the end.
        static const short conPatrocinio[] = {0, 1, 2, 3, 5, 7, 8};
        for (short c : conPatrocinio)
            if (c == n)
                return patrocinio(n);
    }
    return QImage();
}

QImage ImagenBanner(int Ancho, int Alto)
{
    QImage img = lienzo(Ancho, Alto);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, Ancho, 0);
    g.setColorAt(0, QColor(46, 110, 52));
    g.setColorAt(0.6, QColor(120, 170, 70));
    g.setColorAt(1, QColor(214, 224, 150));
    p.fillRect(img.rect(), g);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(Alto / 2);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 0, Ancho - 24, Alto), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Producción Integrada"));
    return img;
}

QImage ImagenFranja(int Ancho, int Alto)
{
    QImage img = lienzo(Ancho, Alto);
    QPainter p(&img);
    // Starts with the pale green that ends the banner and runs back to its dark green.
    QLinearGradient g(0, 0, Ancho, 0);
    g.setColorAt(0, QColor(214, 224, 150));
    g.setColorAt(1, QColor(46, 110, 52));
    p.fillRect(img.rect(), g);
    return img;
}
