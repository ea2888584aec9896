#pragma once

#include <QRect>
#include <QSize>

// Places and sizes of a window's design are given in twips: 15 to a pixel
// at 96 dpi.
inline constexpr int TwipsPorPixel = 15;

// Pixels of a length in twips, to the nearest pixel (a half away from zero).
constexpr int PixelesDeTwips(int twips)
{
    return twips >= 0 ? (2 * twips + TwipsPorPixel) / (2 * TwipsPorPixel)
                      : -((-2 * twips + TwipsPorPixel) / (2 * TwipsPorPixel));
}

// A rect converts by its edges, so rects that touch in twips touch in pixels.
constexpr QRect PixelesDeTwips(const QRect &twips)
{
    const int x = PixelesDeTwips(twips.x());
    const int y = PixelesDeTwips(twips.y());
    return QRect(x, y, PixelesDeTwips(twips.x() + twips.width()) - x, PixelesDeTwips(twips.y() + twips.height()) - y);
}

constexpr QRect PixelesDeTwips(int izquierda, int arriba, int ancho, int alto)
{
    return PixelesDeTwips(QRect(izquierda, arriba, ancho, alto));
}

constexpr QSize PixelesDeTwips(QSize twips)
{
    return QSize(PixelesDeTwips(twips.width()), PixelesDeTwips(twips.height()));
}

// Twips of a length in pixels.
constexpr int TwipsDePixeles(int pixeles)
{
    return pixeles * TwipsPorPixel;
}
