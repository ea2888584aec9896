// parvel_mkicono <carpeta> <tamaño>...
// Draws the program's icon, a green leaf over a parcel's furrows, into
// <carpeta>/<n>x<n>/apps/parvel.png for every size given.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QImage dibuja(int n)
{
    QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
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
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: parvel_mkicono <carpeta> <tamaño>...\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        if (n < 8 || n > 1024) {
            std::fprintf(stderr, "parvel_mkicono: tamaño no válido: %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(carpeta).arg(n);
        if (!QDir().mkpath(dir) || !dibuja(n).save(dir + QStringLiteral("/parvel.png"), "PNG")) {
            std::fprintf(stderr, "parvel_mkicono: no se puede escribir en %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
