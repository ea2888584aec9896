#include "huellas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

QString Huella(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

QMap<QString, QString> HuellasCarpeta(const QString &carpeta)
{
    QMap<QString, QString> r;
    const QDir d(carpeta);
    for (const QString &n : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        r.insert(n, Huella(d.filePath(n)));
    return r;
}
