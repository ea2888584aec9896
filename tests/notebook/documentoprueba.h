#pragma once

// A written notebook document read back: its zip entries and its pictures
// in the order the document shows them.

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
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

// The pictures the document's text shows, in order, as stored in the file.
inline QList<QByteArray> PaginasDocumento(const QMap<QString, QByteArray> &zip)
{
    QMap<QString, QString> destinos;
    static const QRegularExpression relacion(QStringLiteral("<Relationship Id=\"([^\"]+)\"[^>]*Target=\"([^\"]+)\""));
    for (const auto &m : relacion.globalMatch(QString::fromUtf8(zip.value(QStringLiteral("word/_rels/document.xml.rels")))))
        destinos.insert(m.captured(1), m.captured(2));
    QList<QByteArray> r;
    static const QRegularExpression foto(QStringLiteral("<a:blip r:embed=\"([^\"]+)\""));
    for (const auto &m : foto.globalMatch(QString::fromUtf8(zip.value(QStringLiteral("word/document.xml")))))
        r << zip.value(QStringLiteral("word/") + destinos.value(m.captured(1)));
    return r;
}
