#pragma once

// A zip file read back whole, for the tests of the files the program writes
// as zips (workbooks, documents).

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <unzip.h>

// Every entry of the zip file by name; empty when it is not a zip file.
inline QMap<QString, QByteArray> EntradasZip(const QString &ruta)
{
    QMap<QString, QByteArray> r;
    unzFile z = unzOpen64(QFile::encodeName(ruta).constData());
    if (!z)
        return r;
    for (int e = unzGoToFirstFile(z); e == UNZ_OK; e = unzGoToNextFile(z)) {
        char nombre[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(z, &info, nombre, sizeof nombre, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(z) != UNZ_OK)
            break;
        QByteArray datos;
        char buf[8192];
        int n;
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
            datos.append(buf, n);
        unzCloseCurrentFile(z);
        r.insert(QString::fromUtf8(nombre), datos);
    }
    unzClose(z);
    return r;
}
