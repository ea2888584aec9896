#pragma once

#include <QString>

// The lock file beside a database file: the path with its three-letter
// extension replaced by ".ldb" (Fincas.mdb: Fincas.ldb); a path without such
// an extension, or one ending in ".ldb", gets ".ldb" added (Fincas:
// Fincas.ldb, Fincas.ldb: Fincas.ldb.ldb), so a lock file is never its own
// database. A program that has the database open holds an advisory lock
// (flock) on it; a lock file that nobody holds is stale.
//
// The program writes a mark into the lock files it makes and deletes only an
// empty file or one with that mark: a file of the same name that holds
// anything else is somebody's data and stays.
class BloqueoBD
{
public:
    BloqueoBD() = default;
    ~BloqueoBD();
    BloqueoBD(const BloqueoBD &) = delete;
    BloqueoBD &operator=(const BloqueoBD &) = delete;

    // Creates the lock file of RutaBD and holds its lock until Libera or
    // the end of the object. False when another holder has it (or it cannot
    // be made); a lock held before by this object is released first.
    bool Adquiere(const QString &RutaBD);
    // Releases the lock and deletes the lock file when it is one of ours.
    void Libera();
    bool Adquirido() const { return m_fd >= 0; }

    // The lock file of a database; "" when the path is shorter than four
    // characters.
    static QString RutaLdb(const QString &RutaBD);
    // True when the lock file exists and some holder (this process included,
    // through another object) has its lock.
    static bool EnUso(const QString &RutaBD);
    // True when the file at Ruta is a lock file this program may delete:
    // empty or holding the program's mark.
    static bool EsBloqueoPropio(const QString &Ruta);

private:
    int m_fd = -1;
    bool m_propio = false;
    QString m_ruta;
};
