#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The file system that holds a database file, as far as the way the engine
// shares the file between programs cares. The write-ahead log keeps its
// index in memory shared by the programs of one computer, so it serves only
// a file on this computer's own disk; on a file system that other computers
// reach too, the file takes a rollback journal and the engine's file locks,
// which the file server passes between computers.
class SistemaArchivos
{
public:
    // What a probe finds of the file system of a path.
    struct Tipo {
        bool leido = false;  // the system answered
        quint64 magia = 0;   // statfs' f_type
        QByteArray nombre;   // the mount's type as the system names it ("ext4", "fuse.sshfs")
    };

    // How the program learns about the file system of a path. tipo gets the
    // path of a file; bloquea a folder, and says whether a lock taken there
    // on a file holds (false when the file system refuses file locks).
    struct Sonda {
        std::function<Tipo(const QString &ruta)> tipo;
        std::function<bool(const QString &carpeta)> bloquea;
    };

    // True for a file system other computers may share (or one not known
    // to be local): the file then takes a rollback journal.
    static bool EsRed(const Tipo &t);
    // The same for the file system of an existing path, through the probe.
    static bool EsRed(const QString &ruta);
    // Whether a lock taken in the folder holds, through the probe.
    static bool Bloquea(const QString &carpeta);

    // The probe of the running system.
    static Sonda SondaReal();
    // Replaces the probe (tests); an empty member keeps the real one.
    // Returns the probe used before.
    static Sonda FijaSonda(const Sonda &s);
};
