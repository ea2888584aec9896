#pragma once

#include "platform/bdatos.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The database an import reads. The chosen file is never opened itself:
// a private copy of it is, in a temporary folder that lives as long as the
// object, so the marks, the structure upgrade and the repairs the import
// makes go to the copy and the received file stays as it came.
class OrigenImportacion
{
public:
    OrigenImportacion();
    ~OrigenImportacion();
    OrigenImportacion(const OrigenImportacion &) = delete;
    OrigenImportacion &operator=(const OrigenImportacion &) = delete;

    // Closes what was open, copies Ruta (a Jet file: its converted copy, when
    // the user agrees) and opens the copy with an empty password. 1 opened;
    // 0 not: a declined or refused Jet file after its own message; a file
    // that is no database, is larger than a parcel database can be (2 GB) or
    // is damaged is refused before it is copied, with a message naming Ruta;
    // a copy that cannot be made is told with "No se puede leer el fichero "
    // and the path, a copy that does not open with the engine's description
    // (Abrir's own message).
    short Abre(const QString &Ruta);
    // Closes the copy and deletes it; nothing when none is open.
    void Cierra();

    bool Abierta() const { return m_bd.EstaAbierta(); }
    // The open copy.
    BDatos &BD() { return m_bd; }
    // The file chosen; "" when none is open.
    const QString &Ruta() const { return m_ruta; }

private:
    BDatos m_bd;
    std::unique_ptr<QTemporaryDir> m_carpeta;
    QString m_ruta;
};

// Makes Copia, a database of the program's own format, from the file at
// Ruta without writing Ruta: a copy of the file (with its write-ahead log
// when one lies beside it), writable. False when Ruta cannot be read or
// Copia written. The one place where a file of another format would be
// converted instead.
bool PreparaCopiaOrigen(const QString &Ruta, const QString &Copia);
