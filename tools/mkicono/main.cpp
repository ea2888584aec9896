// parvel_mkicono <carpeta> <tamaño>...
// Draws the program's icon, a green leaf over a parcel's furrows, into
// <carpeta>/<n>x<n>/apps/parvel.png for every size given.

#include "platform/iconoprograma.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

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
        if (!QDir().mkpath(dir) || !DibujaIconoPrograma(n).save(dir + QStringLiteral("/parvel.png"), "PNG")) {
            std::fprintf(stderr, "parvel_mkicono: no se puede escribir en %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
