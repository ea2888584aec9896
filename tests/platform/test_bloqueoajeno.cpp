// Files of other users beside a database and in /tmp: the readers of the
// lock file neither wait on them nor change them, on a local folder and on
// one the program takes for a network folder; and the witnesses that
// killed runs left in /tmp go once nobody holds them.

#include "bloqueosajenos.h"
#include "entornoprueba.h"
#include "sondapuesta.h"

#include "platform/enusootroequipo.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/file.h>

namespace {

class BloqueoAjeno : public EntornoPrueba
{
};

TEST_F(BloqueoAjeno, NiEsperaNiCambiaLosArchivosDeOtros)
{
    const struct {
        const char *nombre;
        quint64 magia;
        QByteArray tipo;
    } carpetas[] = {{"local", kSondaExt4, "ext4"}, {"de red", kSondaNfs, "nfs4"}};
    int n = 0;
    for (const auto &carpeta : carpetas) {
        const SondaPuesta sonda(carpeta.magia, carpeta.tipo);
        for (const bloqueosajenos::Caso &c : bloqueosajenos::casos()) {
            SCOPED_TRACE(std::string(carpeta.nombre) + ": " + c.nombre);
            if (c.soloRoot && ::geteuid() != 0)
                continue;
            const QString ruta = Ruta(QStringLiteral("Fincas%1.mdb").arg(++n));
            ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
            const QString huella = Huella(ruta);
            const bloqueosajenos::Puesto p = bloqueosajenos::Prepara(c, BloqueoBD::RutaLdb(ruta));
            const QString r = bloqueosajenos::EnHijoConPlazo(15000, [&] { return bloqueosajenos::Lectores(ruta); });
            EXPECT_NE(r, QStringLiteral("(colgado)"));
            const QStringList lineas = r.split(QLatin1Char('\n'));
            // The database opens: to write, but from a network folder
            // without a lock file of its own, only to read, and said why.
            const bool sinBloqueo = p.tipoLdb == S_IFIFO && carpeta.magia == kSondaNfs;
            EXPECT_TRUE(lineas.contains(sinBloqueo ? QStringLiteral("abierta 1 lectura") : QStringLiteral("abierta 1 escritura")))
                << r.toStdString();
            if (sinBloqueo) {
                EXPECT_TRUE(lineas.contains(QStringLiteral("mensaje ") + TextoBDSinBloqueoRed(ruta, p.ldb))) << r.toStdString();
            } else {
                EXPECT_FALSE(r.contains(QStringLiteral("mensaje "))) << r.toStdString();
            }
            // A lock of the program's own is refused only where somebody
            // else's file stands in the way, or a live holder's claim.
            const bool ocupado = p.tipoLdb == S_IFIFO || c.titularVivo;
            EXPECT_TRUE(lineas.contains(ocupado ? QStringLiteral("bloqueo 0") : QStringLiteral("bloqueo 1"))) << r.toStdString();
            EXPECT_TRUE(lineas.contains(c.titularVivo ? QStringLiteral("en uso 1") : QStringLiteral("en uso 0"))) << r.toStdString();
            EXPECT_EQ(Huella(ruta), huella);
            bloqueosajenos::CompruebaYQuita(p);
        }
    }
}

// A witness left in /tmp by a run that was killed goes when a lock file is
// next taken, if it is this user's, a regular file of the witnesses' name,
// older than a moment and held by nobody; any other stays.
TEST_F(BloqueoAjeno, LosTestigosQueNadieTieneSeQuitan)
{
    const auto crea = [](const QString &ruta, bool viejo) {
        bloqueosajenos::escribe(ruta, QByteArray());
        if (viejo) {
            const struct timespec hace[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), hace, AT_SYMLINK_NOFOLLOW);
        }
    };
    const QString suelto = bloqueosajenos::nuevoTestigo(), tenido = bloqueosajenos::nuevoTestigo(), reciente = bloqueosajenos::nuevoTestigo(), enlace = bloqueosajenos::nuevoTestigo(),
                  ajeno = bloqueosajenos::nuevoTestigo(), otroNombre = QStringLiteral("/tmp/.parvel-ldb-no-es-hex");
    crea(suelto, true);
    crea(tenido, true);
    crea(reciente, false);
    crea(otroNombre, true);
    const QString victima = Ruta(QStringLiteral("victima"));
    crea(victima, true);
    ASSERT_EQ(::symlink(QFile::encodeName(victima).constData(), QFile::encodeName(enlace).constData()), 0);
    crea(enlace, true);
    if (::geteuid() == 0) {
        crea(ajeno, true);
        ASSERT_EQ(::chown(QFile::encodeName(ajeno).constData(), 65534, 65534), 0);
    }
    // A run that holds its witness.
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        const int fd = ::open(QFile::encodeName(tenido).constData(), O_RDONLY);
        ::flock(fd, LOCK_SH);
        (void)!::write(tubo[1], "s", 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(tubo[0], &c, 1), 1);

    const QString ruta = Ruta(QStringLiteral("Fincas.mdb"));
    ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
    BloqueoBD b;
    EXPECT_TRUE(b.Adquiere(ruta));
    b.Libera();

    // Looked at while its run still holds it: once let go, an old witness
    // is anybody's to remove (other programs taking a lock file meanwhile).
    EXPECT_FALSE(QFileInfo::exists(suelto));
    for (const QString &queda : {tenido, reciente, otroNombre})
        EXPECT_TRUE(QFileInfo::exists(queda)) << queda.toStdString();
    ::kill(hijo, SIGKILL);
    ::waitpid(hijo, nullptr, 0);
    ::close(tubo[0]);
    ::close(tubo[1]);
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(victima));
    if (::geteuid() == 0) {
        EXPECT_TRUE(QFileInfo::exists(ajeno));
    }
    for (const QString &r : {tenido, reciente, otroNombre, enlace, ajeno})
        ::unlink(QFile::encodeName(r).constData());
}

// A FIFO at the name of the database's journal, log or shared-memory index
// would hold the engine's open of it for good: the database is not opened,
// and the user is told what is in the way. The FIFO stays.
TEST_F(BloqueoAjeno, UnFifoJuntoALaBaseDeDatosNoDetieneLaApertura)
{
    int n = 0;
    for (const char *cola : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(cola);
        const QString ruta = Ruta(QStringLiteral("Junto%1.mdb").arg(++n));
        ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
        const QString fifo = ruta + QLatin1String(cola);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        const QString r = bloqueosajenos::EnHijoConPlazo(15000, [&] {
            Mensajes::LimpiaGuion();
            BDatos bd;
            QString dicho = QString::number(bd.AbrirGrupo(ruta, true));
            for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
                dicho += QLatin1Char('\n') + m.texto;
            return dicho;
        });
        const QStringList lineas = r.split(QLatin1Char('\n'));
        ASSERT_EQ(lineas.size(), 2) << r.toStdString();
        EXPECT_EQ(lineas.at(0), QStringLiteral("0"));
        EXPECT_TRUE(lineas.at(1).contains(QStringLiteral("'%1', que no es un archivo").arg(fifo))) << r.toStdString();
        EXPECT_EQ(bloqueosajenos::tipo(fifo), mode_t(S_IFIFO));
        ::unlink(QFile::encodeName(fifo).constData());
    }
}

} // namespace
