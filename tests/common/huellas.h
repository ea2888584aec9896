#pragma once

// Checksums of files, to show that a file was left as it was.

#include <QMap>
#include <QString>

// SHA-256 of a file's bytes in hex; "" when it cannot be read.
QString Huella(const QString &ruta);

// Every file of a folder (not its subfolders) by name, with its checksum.
QMap<QString, QString> HuellasCarpeta(const QString &carpeta);
