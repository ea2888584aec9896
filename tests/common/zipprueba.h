#pragma once

// Zip files for the tests: one read back whole, for the files the program
// writes as zips (workbooks, documents), and one written from entries, for
// the files it reads.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QFile>
#include <QMap>
#include <QString>

#include <unzip.h>
#include <zip.h>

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

// Writes the entries, in their order, as the zip file ruta (deflated unless
// nivel is 0). False when the file cannot be written.
inline bool EscribeZip(const QString &ruta, const QList<QPair<QString, QByteArray>> &entradas, int nivel = 6)
{
    zipFile z = zipOpen64(QFile::encodeName(ruta).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    bool ok = true;
    for (const auto &[nombre, datos] : entradas) {
        zip_fileinfo info{};
        ok = ok
             && zipOpenNewFileInZip64(z, nombre.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      nivel ? Z_DEFLATED : 0, nivel, datos.size() > 0xFFFFFFF) == ZIP_OK
             && zipWriteInFileInZip(z, datos.constData(), unsigned(datos.size())) == ZIP_OK
             && zipCloseFileInZip(z) == ZIP_OK;
    }
    return zipClose(z, nullptr) == ZIP_OK && ok;
}
