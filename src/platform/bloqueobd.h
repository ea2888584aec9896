#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The lock file beside a database file: the path with its three-letter
// extension replaced by ".ldb" (Fincas.mdb: Fincas.ldb); a path without such
// an extension, or one ending in ".ldb", gets ".ldb" added (Fincas:
// Fincas.ldb, Fincas.ldb: Fincas.ldb.ldb), so a lock file is never its own
// database.
//
// The program makes the lock file with an exclusive create and writes into
// it, in one write, the computer, the user and the time it took the file,
// with what tells its holders apart (this boot of the computer, the mount
// the file is reached through, the process, and a witness file in this
// computer's /tmp on which every process holding the database keeps a
// shared lock). Other computers see the file itself, without file locks:
// where those do not reach across computers, the lock file is how one
// computer knows that another is writing the database. On the computer that
// holds it, a lock file whose witness nobody holds any more is stale.
//
// A lock file of the name that holds anything else (not the program's
// mark) is somebody's data: it is never deleted nor written, and a lock on
// it stands for the database's.
class BloqueoBD
{
public:
    BloqueoBD() = default;
    ~BloqueoBD();
    BloqueoBD(const BloqueoBD &) = delete;
    BloqueoBD &operator=(const BloqueoBD &) = delete;

    // Who holds a database's lock file, as seen from this process.
    struct Titular {
        enum class Estado {
            Libre,       // nobody, or a stale lock file; this process counts as nobody
            EsteEquipo,  // another process whose file locks this one sees (same computer and mount)
            OtroEquipo,  // a process of this computer through another mount: its locks are not seen
            Desconocido, // another computer (or this one before it started again): nobody here can tell
                         // whether it still uses the file
        };
        Estado estado = Estado::Libre;
        QString equipo, usuario;
        QDateTime desde;
        QByteArray contenido; // the lock file as read
    };

    // Creates the lock file of RutaBD, or joins the hold this process has
    // on it through the database layer, until Libera or the end of the
    // object. False when another holder has it (another object of this
    // process included), or it cannot be made; a lock held before by this
    // object is released first.
    bool Adquiere(const QString &RutaBD);
    // Releases the lock and deletes the lock file when this process is its
    // last holder.
    void Libera();
    bool Adquirido() const { return m_fd >= 0 || !m_ruta.isEmpty(); }

    // The lock file of a database; "" when the path is shorter than four
    // characters.
    static QString RutaLdb(const QString &RutaBD);
    // True when the lock file exists and some holder, this process included,
    // has it, or its holder cannot be known (another computer).
    static bool EnUso(const QString &RutaBD);
    // True when the file at Ruta is a lock file this program may delete once
    // nobody holds it: empty, or made by the program.
    static bool EsBloqueoPropio(const QString &Ruta);
    // The holder of RutaBD's lock file.
    static Titular DeQuien(const QString &RutaBD);

private:
    int m_fd = -1;   // a lock on a file of the name that is not the program's
    QString m_ruta;  // the lock file held through the process' hold
};

// The database layer's hold on the lock file of a database it writes: one
// hold of the process per file, shared by its connections, and joined by
// other processes whose file locks reach this one's (same computer and
// mount), where the engine's own locks keep them apart.
class ReclamoBD
{
public:
    enum class Resultado {
        Tomado,
        EnUso,      // another holder has it: see the titular
        SinReclamo, // the lock file cannot be made (a file of the name that is not one, or the folder refuses it)
    };

    ReclamoBD() = default;
    ~ReclamoBD();
    ReclamoBD(const ReclamoBD &) = delete;
    ReclamoBD &operator=(const ReclamoBD &) = delete;

    Resultado Toma(const QString &RutaBD, BloqueoBD::Titular &titular);
    // Takes the file in place of a holder the user let go, while its lock
    // file is still the one shown.
    Resultado TomaEnLugarDe(const QString &RutaBD, const BloqueoBD::Titular &dejado, BloqueoBD::Titular &titular);
    void Suelta();
    bool Tomado() const { return !m_ruta.isEmpty(); }

private:
    QString m_ruta;
};
