/*
 * Writes a template to the single path given on the command line, returning 0 on success, 1 on
 * failure and 2 on wrong usage.
 */
#include "platform/ajustes.h"
#include "webimport/plantillaotros.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: parvel_mkplantilla <plantilla>\n");
        return 2;
    }
    // Settings read on the way stay in a folder of the tool's own.
    QTemporaryDir ajustes;
    if (!ajustes.isValid()) {
        std::fprintf(stderr, "no se puede crear una carpeta temporal\n");
        return 1;
    }
    Ajustes::FijaCarpeta(ajustes.path());
    QString error;
    // On failure, error supplies the message printed below.
    if (!EscribePlantillaOtros(QFile::decodeName(argv[1]), error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
