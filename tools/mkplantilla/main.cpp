#include "webimport/plantillaotros.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: parvel_mkplantilla <plantilla>\n");
        return 2;
    }
    QString error;
    if (!EscribePlantillaOtros(QFile::decodeName(argv[1]), error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
