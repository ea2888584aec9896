#pragma once

// A written notebook document read back: its zip entries and its pictures
// in the order the document shows them.

#include <QByteArray>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include "zipprueba.h"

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
