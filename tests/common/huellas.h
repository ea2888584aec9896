#pragma once

// Checksums of files, to show that a file was left as it was, and files
// that cannot be written.

#include <QMap>
#include <QString>

// SHA-256 of a file's bytes in hex; "" when it cannot be read.
QString Huella(const QString &ruta);

// Every file of a folder (not its subfolders) by name, with its checksum.
QMap<QString, QString> HuellasCarpeta(const QString &carpeta);

// Sets or clears the immutable flag of a file or folder (nobody, root
// included, may change it); false when the file system or the user's rights
// do not allow it.
bool FijaInmutable(const QString &ruta, bool inmutable);

// Gives a file or folder back its rights when the case ends.
struct RestauraEscritura {
    QString ruta;
    bool inmutable = false;
    ~RestauraEscritura();
};
