#pragma once

#include <QString>

// The lock file beside a database file: the path without its last four
// characters followed by ".ldb" (Fincas.mdb: Fincas.ldb). A program that has
// the database open holds an advisory lock (flock) on it; a lock file that
// nobody holds is stale.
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
    // Releases the lock and deletes the lock file.
    void Libera();
    bool Adquirido() const { return m_fd >= 0; }

    // The lock file of a database; "" when the path is shorter than four
    // characters.
    static QString RutaLdb(const QString &RutaBD);
    // True when the lock file exists and some holder (this process included,
    // through another object) has its lock.
    static bool EnUso(const QString &RutaBD);

private:
    int m_fd = -1;
    QString m_ruta;
};
