#pragma once

// Files that another user of a shared folder, or of this computer's /tmp,
// put where the program looks for who holds a database: a FIFO at the lock
// file's name, a lock file whose claim names a witness that is a FIFO, a
// link, or another user's file. None may hold the open nor be changed by
// it. Each case runs the lock file's readers in a child with a deadline.

#include "huellas.h"
#include "limitetamano.h"

#include "platform/bdatos.h"
#include "platform/bloqueobd.h"
#include "platform/mensajes.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bloqueosajenos {

inline QByteArray lee(const QString &ruta, qint64 maximo = 4096)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.read(maximo) : QByteArray();
}

// The start of process 1 in clock ticks since the boot, as a claim names it.
inline QByteArray inicioDelUno()
{
    const QByteArray stat = lee(QStringLiteral("/proc/1/stat"));
    const QList<QByteArray> campos = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return campos.size() > 19 ? campos.at(19) : QByteArray();
}

// A claim as the program writes it, of process `proceso` on this boot.
inline QByteArray reclamo(const QByteArray &testigo, const QByteArray &proceso, const QByteArray &inicio,
                          const QString &carpeta)
{
    struct stat st {};
    ::stat(QFile::encodeName(carpeta).constData(), &st);
    return "Parvel: base de datos en uso\nequipo=" + QSysInfo::machineHostName().toUtf8()
        + "\nusuario=otro\ndesde=2026-01-01T00:00:00Z\nproceso=" + proceso + "\ninicio=" + inicio
        + "\narranque=" + lee(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed()
        + "\ndispositivo=" + QByteArray::number(quint64(st.st_dev)) + "\ntestigo=" + testigo + "\n";
}

// What a case leaves in place, to be found as it was afterwards.
struct Puesto {
    QString ldb, testigo, victima;
    mode_t tipoLdb = 0, tipoTestigo = 0;
    QByteArray contenidoTestigo;
    uid_t duenoTestigo = 0;
};

inline mode_t tipo(const QString &ruta)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

struct Caso {
    const char *nombre;
    bool soloRoot;
    bool titularVivo; // the claim names a live process: the database is in use
    // Makes the case beside the database at `ldb` (written through
    // `carpetaServidor`, the same folder as the server sees it).
    std::function<void(Puesto &)> prepara;
};

inline QString nuevoTestigo()
{
    return QStringLiteral("/tmp/.parvel-ldb-")
        + QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral("0a");
}

inline void escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A claim naming the witness, of process 1 (alive) or of one long gone.
inline void reclamoCon(Puesto &p, bool vivo)
{
    const QByteArray hex = QFileInfo(p.testigo).fileName().mid(12).toLatin1();
    escribe(p.ldb, vivo ? reclamo(hex, "1", inicioDelUno(), QFileInfo(p.ldb).absolutePath())
                        : reclamo(hex, "999999999", "1", QFileInfo(p.ldb).absolutePath()));
}

inline const QList<Caso> &casos()
{
    static const QList<Caso> c = {
        {"un FIFO en lugar del archivo de bloqueo", false, false,
         [](Puesto &p) { ::mkfifo(QFile::encodeName(p.ldb).constData(), 0666); }},
        {"el testigo de un proceso vivo es un FIFO", false, true,
         [](Puesto &p) {
             ::mkfifo(QFile::encodeName(p.testigo).constData(), 0666);
             reclamoCon(p, true);
         }},
        {"el testigo de un proceso muerto es un FIFO", false, false,
         [](Puesto &p) {
             ::mkfifo(QFile::encodeName(p.testigo).constData(), 0666);
             reclamoCon(p, false);
         }},
        {"el testigo de un proceso muerto es un enlace a otro archivo", false, false,
         [](Puesto &p) {
             escribe(p.victima, "datos de otro usuario\n");
             ::symlink(QFile::encodeName(p.victima).constData(), QFile::encodeName(p.testigo).constData());
             reclamoCon(p, false);
         }},
        {"el testigo de un proceso muerto es de otro usuario", true, false,
         [](Puesto &p) {
             escribe(p.testigo, "");
             (void)!::chown(QFile::encodeName(p.testigo).constData(), 65534, 65534);
             reclamoCon(p, false);
         }},
    };
    return c;
}

// Makes the case: `ldb` is the lock file as the server's folder holds it.
inline Puesto Prepara(const Caso &c, const QString &ldb)
{
    Puesto p;
    p.ldb = ldb;
    p.testigo = nuevoTestigo();
    p.victima = QFileInfo(ldb).absolutePath() + QStringLiteral("/victima.txt");
    c.prepara(p);
    p.tipoLdb = tipo(p.ldb);
    p.tipoTestigo = tipo(p.testigo);
    p.contenidoTestigo = p.tipoTestigo == S_IFREG ? lee(p.testigo) : QByteArray();
    struct stat st {};
    if (::lstat(QFile::encodeName(p.testigo).constData(), &st) == 0)
        p.duenoTestigo = st.st_uid;
    return p;
}

// Whatever the case put in place is there as it was; the case's files go.
inline void CompruebaYQuita(const Puesto &p, const QByteArray &victima = "datos de otro usuario\n")
{
    EXPECT_EQ(tipo(p.testigo), p.tipoTestigo);
    if (p.tipoTestigo == S_IFREG) {
        EXPECT_EQ(lee(p.testigo), p.contenidoTestigo);
    }
    if (p.tipoTestigo != 0) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(p.testigo).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, p.duenoTestigo);
    }
    if (p.tipoLdb == S_IFIFO) {
        EXPECT_EQ(tipo(p.ldb), mode_t(S_IFIFO));
    }
    if (QFileInfo::exists(p.victima)) {
        EXPECT_EQ(lee(p.victima), victima);
    }
    ::unlink(QFile::encodeName(p.testigo).constData());
    ::unlink(QFile::encodeName(p.ldb).constData());
    ::unlink(QFile::encodeName(p.victima).constData());
}

// Runs Trabajo in a child and returns the text it returned, or
// "(colgado)" when it had not ended after ms (it is then killed).
inline QString EnHijoConPlazo(int ms, const std::function<QString()> &Trabajo)
{
    return EnHijo([] {}, ms, Trabajo);
}

// Every reader of the lock file on the database `ruta`: who holds it, the
// database layer's claim, a lock of its own, an open to write. What each
// gave, and every message shown, one line each.
inline QString Lectores(const QString &ruta)
{
    Mensajes::LimpiaGuion();
    QStringList r;
    r << QStringLiteral("en uso %1").arg(BloqueoBD::EnUso(ruta));
    BloqueoBD b;
    r << QStringLiteral("bloqueo %1").arg(b.Adquiere(ruta));
    b.Libera();
    BDatos bd;
    const short abierta = bd.AbrirGrupo(ruta, true);
    r << QStringLiteral("abierta %1 %2").arg(abierta).arg(bd.SoloLectura() ? "lectura" : "escritura");
    if (abierta)
        bd.Cerrar();
    for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
        r << QStringLiteral("mensaje ") + m.texto;
    return r.join(QLatin1Char('\n'));
}

} // namespace bloqueosajenos
