/*
 * Paints the program's icon from vector shapes at a requested size and packs eight sizes of it
 * into one QIcon, built on the first request and shared by later ones.
 */
#include "iconoprograma.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QImage DibujaIconoPrograma(int n)
{
    QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are given on a 64 x 64 grid; at n = 32 the factor is 0.5, so the 60-wide
    // parcel covers 30 pixels.
    p.scale(n / 64.0, n / 64.0);

    // The parcel: a rounded square of earth with three furrows.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8d, 0x5a, 0x2b));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setPen(QPen(QColor(0x6b, 0x41, 0x1c), 3.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(10, 40 + i * 8), QPointF(54, 40 + i * 8));

    // The leaf, with its rib.
    QPainterPath hoja;
    hoja.moveTo(14, 44);
    hoja.cubicTo(12, 18, 34, 8, 54, 10);
    hoja.cubicTo(54, 32, 40, 48, 14, 44);
    p.setPen(QPen(QColor(0x1e, 0x5e, 0x1e), 2.0));
    p.setBrush(QColor(0x4c, 0xaf, 0x50));
    p.drawPath(hoja);
    p.setPen(QPen(QColor(0x1e, 0x5e, 0x1e), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 42), QPointF(46, 18));
    // The painter must let go of img before it is returned.
    p.end();
    return img;
}

QIcon IconoPrograma()
{
    static const QIcon icono = [] {
        QIcon i;
        for (int n : {16, 22, 24, 32, 48, 64, 128, 256})
            i.addPixmap(QPixmap::fromImage(DibujaIconoPrograma(n)));
        return i;
    }();
    return icono;
}
