#include "entornoprueba.h"
#include "huellas.h"
#include "matanza.h"
#include "mensajesmostrados.h"
#include "sondapuesta.h"

#include "platform/bdatos.h"
#include "platform/bloqueobd.h"
#include "platform/enusootroequipo.h"
#include "platform/errorbd.h"
#include "platform/jetfunciones.h"
#include "platform/sistemaarchivos.h"
#include "platform/transaccion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr quint64 kRedFuse = 0x65735546;
const char *const kRedHijo = "PARVEL_HIJO_RED";

class BDRed : public EntornoPrueba
{
protected:
    // A database with a table T (COD unique, NOMBRE) of three rows and a
    // counter C (N = 0), closed.
    QString redCreaBase(const QString &nombre)
    {
        const QString ruta = Ruta(nombre);
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar("CREATE TABLE T (COD TEXT(10) NOT NULL, NOMBRE TEXT(50))");
        bd.Ejecutar("CREATE UNIQUE INDEX IX_COD ON T (COD)");
        bd.Ejecutar("CREATE TABLE C (N INTEGER)");
        bd.Ejecutar("INSERT INTO C (N) VALUES (0)");
        for (const char *cod : {"001", "002", "003"})
            bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES ('%1', 'fila')").arg(QLatin1String(cod)));
        bd.Cerrar();
        return ruta;
    }

    static QString redPragma(sqlite3 *db, const char *pragma)
    {
        sqlite3_stmt *st = nullptr;
        QString r;
        if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return r;
    }

    static QString redValor(BDatos &bd, const QString &sql)
    {
        Recordset rs = bd.AbreStatic(sql);
        return rs.Eof() ? QStringLiteral("<ninguna>") : rs.Field(0).toString();
    }

    // A bare connection on the file, as another program has it.
    static sqlite3 *redOtraConexion(const QString &ruta)
    {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
        JetFunciones::RegistraColacion(db);
        return db;
    }
};

// The mode follows the file system of the file: the log on this computer's
// own disks, the rollback journal wherever other computers may reach the
// file or the kind is not known; full syncs in both.
TEST_F(BDRed, ModoSegunElSistemaDeArchivos)
{
    struct Caso {
        const char *que;
        quint64 magia;
        QByteArray nombre;
        bool leido;
        const char *modo;
    };
    const Caso casos[] = {
        {"ext4", kSondaExt4, "ext4", true, "wal"},
        {"xfs", 0x58465342, "xfs", true, "wal"},
        {"btrfs", 0x9123683E, "btrfs", true, "wal"},
        {"tmpfs", 0x01021994, "tmpfs", true, "wal"},
        {"overlay", 0x794C7630, "overlay", true, "wal"},
        {"NTFS por FUSE", kRedFuse, "fuseblk", true, "wal"},
        {"NFS", kSondaNfs, "nfs4", true, "delete"},
        {"SMB", 0x517B, "smbfs", true, "delete"},
        {"CIFS", 0xFF534D42, "cifs", true, "delete"},
        {"SMB2", 0xFE534D42, "smb3", true, "delete"},
        {"9P", 0x01021997, "9p", true, "delete"},
        {"Coda", 0x73757245, "coda", true, "delete"},
        {"AFS", 0x6B414653, "afs", true, "delete"},
        {"sshfs", kRedFuse, "fuse.sshfs", true, "delete"},
        {"carpeta de red del escritorio", kRedFuse, "fuse.gvfsd-fuse", true, "delete"},
        {"tipo desconocido", 0x12345678, "raro", true, "delete"},
        {"sin respuesta", 0, {}, false, "delete"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        const SondaPuesta sonda(c.magia, c.nombre, true, c.leido);
        const bool red = QByteArray(c.modo) == "delete";
        EXPECT_EQ(SistemaArchivos::EsRed(Carpeta()), red);
        const QString ruta = redCreaBase(QStringLiteral("m%1.mdb").arg(++n));
        EXPECT_EQ(ModoCabecera(ruta), red ? 1 : 2);
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        EXPECT_FALSE(bd.SoloLectura());
        EXPECT_EQ(redPragma(bd.Handle(), "PRAGMA journal_mode"), QLatin1String(c.modo));
        EXPECT_EQ(redPragma(bd.Handle(), "PRAGMA synchronous"), QStringLiteral("2"));
        bd.Ejecutar("UPDATE T SET NOMBRE = 'cambiada' WHERE COD = '002'");
        EXPECT_EQ(QFileInfo::exists(ruta + QStringLiteral("-wal")), !red);
        bd.Cerrar();
        EXPECT_EQ(ModoCabecera(ruta), red ? 1 : 2);
    }
    EXPECT_TRUE(TextosMostrados().isEmpty()) << TextosMostrados().join(QLatin1Char('|')).toStdString();
}

// The real probe: this folder answers, takes a lock, and keeps nothing of
// the lock's test.
TEST_F(BDRed, SondaRealDeLaCarpeta)
{
    const SistemaArchivos::Sonda real = SistemaArchivos::SondaReal();
    const QString ruta = redCreaBase(QStringLiteral("r.mdb"));
    EXPECT_TRUE(real.tipo(ruta).leido);
    const QMap<QString, QString> antes = HuellasCarpeta(Carpeta());
    EXPECT_TRUE(real.bloquea(Carpeta()));
    EXPECT_EQ(HuellasCarpeta(Carpeta()), antes);
}

// A network folder without file locks: the file is refused, whichever way
// it is opened for writing, with the reason, and left as it was.
TEST_F(BDRed, CarpetaDeRedSinBloqueosSeRechaza)
{
    const QString ruta = redCreaBase(QStringLiteral("s.mdb"));
    const QMap<QString, QString> antes = HuellasCarpeta(Carpeta());
    const SondaPuesta sonda(kSondaNfs, "nfs", false);
    const QString texto = TextoCarpetaSinBloqueos(ruta);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("La carpeta de red no permite bloquear archivos")));
    for (const bool msgErr : {false, true}) {
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, msgErr), 0);
        EXPECT_FALSE(bd.EstaAbierta());
        EXPECT_EQ(TomaTextosMostrados(), QStringList{texto});
    }
    BDatos bd;
    EXPECT_EQ(bd.Abrir(ruta, QString()), 0);
    EXPECT_EQ(TomaTextosMostrados(), QStringList{texto});
    EXPECT_EQ(HuellasCarpeta(Carpeta()), antes);
}

// A file an earlier run left in the log's mode, with saved rows still in
// the log, opened alone from a network folder: it is switched to the
// journal, the rows of the log are in the file, nothing is left beside it.
TEST_F(BDRed, ArchivoDejadoEnElRegistroSeCambiaAlAbrirloSolo)
{
    const QString ruta = redCreaBase(QStringLiteral("w.mdb"));
    ASSERT_EQ(ModoCabecera(ruta), 2);
    {
        // An earlier run that ended without writing its log into the file.
        sqlite3 *db = redOtraConexion(ruta);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO T (COD, NOMBRE) VALUES ('004', 'del registro')", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);

    const SondaPuesta sonda(kSondaNfs, "nfs4");
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
    EXPECT_FALSE(bd.SoloLectura());
    EXPECT_FALSE(bd.Danada());
    EXPECT_EQ(redPragma(bd.Handle(), "PRAGMA journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(ModoCabecera(ruta), 1);
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-shm")));
    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '004'")), QStringLiteral("del registro"));
    bd.Ejecutar("UPDATE T SET NOMBRE = 'en la red' WHERE COD = '001'");
    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
    bd.Cerrar();
    EXPECT_TRUE(TextosMostrados().isEmpty());

    // Any program reads the file as it was left, in the journal's mode.
    sqlite3 *otro = redOtraConexion(ruta);
    EXPECT_EQ(redPragma(otro, "PRAGMA journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(redPragma(otro, "SELECT NOMBRE FROM T WHERE COD = '001'"), QStringLiteral("en la red"));
    sqlite3_close(otro);
}

// While another connection holds the file in the other mode, the mode is
// not changed under it: held in the log's mode, the file is refused from a
// network folder (that log is not shared between computers); held in the
// journal's mode, it opens read-only from a local disk.
TEST_F(BDRed, ArchivoQueOtroTieneEnElOtroModo)
{
    {
        SCOPED_TRACE("registro, desde la red");
        const QString ruta = redCreaBase(QStringLiteral("a.mdb"));
        sqlite3 *otro = redOtraConexion(ruta);
        ASSERT_EQ(redPragma(otro, "SELECT count(*) FROM T"), QStringLiteral("3"));
        const SondaPuesta sonda(kSondaNfs, "nfs4");
        for (const bool msgErr : {false, true}) {
            BDatos bd;
            EXPECT_EQ(bd.AbrirGrupo(ruta, msgErr), 0);
            EXPECT_EQ(TomaTextosMostrados(), QStringList{TextoBDEnUsoOtroEquipo(ruta)});
        }
        // The other connection goes on writing, in its mode.
        EXPECT_EQ(sqlite3_exec(otro, "UPDATE T SET NOMBRE = 'sigue' WHERE COD = '003'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(redPragma(otro, "PRAGMA journal_mode"), QStringLiteral("wal"));
        sqlite3_close(otro);
        // Alone, it is switched.
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
        EXPECT_EQ(redPragma(bd.Handle(), "PRAGMA journal_mode"), QStringLiteral("delete"));
        EXPECT_EQ(redValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '003'")), QStringLiteral("sigue"));
        EXPECT_FALSE(bd.EnUsoOtroEquipo());
    }
    {
        SCOPED_TRACE("diario, desde un disco local");
        QString ruta;
        {
            const SondaPuesta sonda(kSondaNfs, "nfs4");
            ruta = redCreaBase(QStringLiteral("b.mdb"));
        }
        ASSERT_EQ(ModoCabecera(ruta), 1);
        // The other computer is reading it.
        sqlite3 *otro = redOtraConexion(ruta);
        ASSERT_EQ(sqlite3_exec(otro, "BEGIN; SELECT count(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
        const SondaPuesta sonda(kSondaExt4, "ext4");
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
        EXPECT_TRUE(bd.SoloLectura());
        EXPECT_TRUE(bd.EnUsoOtroEquipo());
        EXPECT_EQ(redValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '002'")), QStringLiteral("fila"));
        try {
            bd.Ejecutar("UPDATE T SET NOMBRE = 'x'");
            ADD_FAILURE() << "a read-only file took a change";
        } catch (const ErrorBD &e) {
            EXPECT_EQ(e.Number(), ErrorBD::NoActualizable);
        }
        bd.Cerrar();
        EXPECT_EQ(sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(otro);
        EXPECT_EQ(ModoCabecera(ruta), 1);
        EXPECT_TRUE(TextosMostrados().isEmpty());
    }
}

// Opened only to read from a network folder, the file is still read with
// its locks: a change another computer saves afterwards is seen, and
// nothing is left beside the file.
TEST_F(BDRed, LecturaDesdeLaRedVeLoQueOtroGuarda)
{
    const SondaPuesta sonda(kSondaNfs, "nfs4");
    const QString ruta = redCreaBase(QStringLiteral("l.mdb"));
    BDatos bd;
    ASSERT_EQ(bd.AbrirLectura(ruta, true), 1);
    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '001'")), QStringLiteral("fila"));
    {
        BDatos otro;
        ASSERT_EQ(otro.AbrirGrupo(ruta, true), 1);
        otro.Ejecutar("UPDATE T SET NOMBRE = 'del otro' WHERE COD = '001'");
        otro.Cerrar();
    }
    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '001'")), QStringLiteral("del otro"));
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files), QStringList{QStringLiteral("l.mdb")});
    bd.Cerrar();
    EXPECT_TRUE(TextosMostrados().isEmpty());
}

// Starts this test again as a child program on ruta and waits until it
// writes the word.
void redArrancaHijo(QProcess &hijo, const QString &ruta, const char *palabra)
{
    ArrancaHijo(hijo, kRedHijo, ruta, palabra);
}

constexpr int kRedVueltas = 80;

// Halfway through, a program waits for the other's first save, so that the
// two are saving at the same time however the machine schedules them.
void redEsperaAlOtro(BDatos &bd, const QString &otro)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 30000) {
        try {
            Recordset rs = bd.AbreStatic(QStringLiteral("SELECT count(*) FROM T WHERE NOMBRE = ?"), {otro});
            if (rs.Field(0).toInt() > 0)
                return;
        } catch (const ErrorBD &e) {
            if (e.Number() != 3260)
                throw;
        }
        QThread::msleep(5);
    }
}

// One save of a user on a network folder: reads the counter, writes it one
// higher and adds a row of its own, in one transaction. A save the other
// program kept waiting past the busy time is refused whole and made again,
// as the user would; the saves refused so are counted.
void redGuarda(BDatos &bd, const QString &quien, const QString &otro, int vuelta, int &rehechas)
{
    if (vuelta == kRedVueltas / 2)
        redEsperaAlOtro(bd, otro);
    for (;;) {
        try {
            EnTransaccion(bd, [&] {
                Recordset rs = bd.AbreStatic(QStringLiteral("SELECT N FROM C"));
                const int n = rs.Field(0).toInt();
                bd.Ejecutar(QStringLiteral("UPDATE C SET N = ?"), {n + 1});
                bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES (?, ?)"),
                            {QStringLiteral("%1%2").arg(quien).arg(vuelta, 4, 10, QLatin1Char('0')), quien});
            });
            break;
        } catch (const ErrorBD &e) {
            if (e.Number() != 3260 || ++rehechas > 50)
                throw;
        }
    }
    // A user's next save is not at once.
    QThread::msleep(2);
}

// Two programs save on one file of a network folder at the same time, each
// with the journal and its locks: every save of both is there, none undone
// by the other's, and the file is whole.
TEST_F(BDRed, DosProgramasGuardanEnElMismoArchivo)
{
    const SondaPuesta sonda(kSondaNfs, "nfs4");
    const QString delHijo = qEnvironmentVariable(kRedHijo);
    if (!delHijo.isEmpty()) {
        int codigo = 0;
        try {
            BDatos bd;
            if (bd.AbrirGrupo(delHijo, true) != 1)
                ::_exit(2);
            std::fputs("guardando\n", stdout);
            std::fflush(stdout);
            int rehechas = 0;
            for (int i = 0; i < kRedVueltas; ++i)
                redGuarda(bd, QStringLiteral("H"), QStringLiteral("P"), i, rehechas);
            bd.Cerrar();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            codigo = 3;
        }
        std::fflush(stderr);
        ::_exit(codigo);
    }

    const QString ruta = redCreaBase(QStringLiteral("compartida.mdb"));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
    ASSERT_EQ(redPragma(bd.Handle(), "PRAGMA journal_mode"), QStringLiteral("delete"));

    QProcess hijo;
    redArrancaHijo(hijo, ruta, "guardando");
    if (::testing::Test::HasFatalFailure())
        return;

    int rehechas = 0;
    for (int i = 0; i < kRedVueltas; ++i)
        ASSERT_NO_THROW(redGuarda(bd, QStringLiteral("P"), QStringLiteral("H"), i, rehechas)) << "vuelta " << i;
    ASSERT_TRUE(hijo.waitForFinished(60000));
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString();

    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT N FROM C")), QString::number(2 * kRedVueltas));
    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT count(*) FROM T WHERE NOMBRE = 'P'")), QString::number(kRedVueltas));
    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT count(*) FROM T WHERE NOMBRE = 'H'")), QString::number(kRedVueltas));
    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT count(*) FROM T WHERE NOMBRE = 'fila'")), QStringLiteral("3"));
    // The two saved at the same time: their rows are interleaved.
    EXPECT_LT(redValor(bd, QStringLiteral("SELECT min(rowid) FROM T WHERE NOMBRE = 'H'")).toInt(),
              redValor(bd, QStringLiteral("SELECT max(rowid) FROM T WHERE NOMBRE = 'P'")).toInt());
    EXPECT_LT(redValor(bd, QStringLiteral("SELECT min(rowid) FROM T WHERE NOMBRE = 'P'")).toInt(),
              redValor(bd, QStringLiteral("SELECT max(rowid) FROM T WHERE NOMBRE = 'H'")).toInt());
    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
    bd.Cerrar();
    EXPECT_EQ(ModoCabecera(ruta), 1);
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-journal")));
}

// The lock file another computer left: the computer, the user and the time
// it took the file, with a boot of a computer that is not this one.
QByteArray redReclamoAjeno()
{
    return QByteArray("Parvel: base de datos en uso\nequipo=OTRO-PC\nusuario=maria\ndesde=2026-12-17T07:30:00Z\n"
                      "proceso=4242\ninicio=123\narranque=0b0b0b0b-1111-2222-3333-444444444444\ndispositivo=99\n"
                      "testigo=abcdef0123\n");
}

QByteArray redLee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of a network folder whose lock file another computer holds, and
// nobody here can tell whether it still uses it: the user is shown who and
// since when, and decides. No: the file opens read-only, as that computer
// last saved it, and nothing beside it changes (its journal, its lock
// file). Yes: this computer takes the file, and lets it go when closed.
TEST_F(BDRed, ArchivoQueOtroEquipoTiene)
{
    const SondaPuesta sonda(kSondaNfs, "nfs4");
    const QString ruta = redCreaBase(QStringLiteral("o.mdb"));
    const QString ldb = BloqueoBD::RutaLdb(ruta);
    const QString quien = QStringLiteral("el usuario maria en el equipo OTRO-PC, desde el %1")
                              .arg(QDateTime(QDate(2026, 12, 17), QTime(7, 30), Qt::UTC)
                                       .toLocalTime()
                                       .toString(QStringLiteral("dd/MM/yyyy 'a las' HH:mm")));
    const QString pregunta = TextoBDTomarDeOtroEquipo(ruta, quien);
    EXPECT_TRUE(pregunta.contains(QStringLiteral("maria")) && pregunta.contains(QStringLiteral("OTRO-PC")));
    for (const bool toma : {false, true}) {
        SCOPED_TRACE(toma ? "la toma" : "no la toma");
        {
            QFile f(ldb);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(redReclamoAjeno());
        }
        const QMap<QString, QString> antes = HuellasCarpeta(Carpeta());
        EXPECT_TRUE(BloqueoBD::EnUso(ruta));
        EXPECT_EQ(BloqueoBD::DeQuien(ruta).estado, BloqueoBD::Titular::Estado::Desconocido);
        Mensajes::Responde(toma ? Mensajes::vbYes : Mensajes::vbNo);
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
        const QList<Mensajes::Mostrado> mostrados = Mensajes::Mostrados();
        ASSERT_EQ(mostrados.size(), 1);
        EXPECT_EQ(mostrados[0].texto, pregunta);
        EXPECT_EQ(mostrados[0].estilo, Mensajes::vbYesNo | Mensajes::vbQuestion | Mensajes::vbDefaultButton2);
        Mensajes::LimpiaGuion();
        EXPECT_EQ(bd.SoloLectura(), !toma);
        EXPECT_EQ(bd.EnUsoOtroEquipo(), !toma);
        EXPECT_EQ(bd.Ruta(), ruta);
        EXPECT_EQ(redValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '002'")), QStringLiteral("fila"));
        if (toma) {
            EXPECT_TRUE(redLee(ldb).contains("equipo=" + QSysInfo::machineHostName().toUtf8() + "\n"));
            bd.Ejecutar("UPDATE T SET NOMBRE = 'tomada' WHERE COD = '002'");
            bd.Cerrar();
            EXPECT_FALSE(QFileInfo::exists(ldb));
            BDatos otra;
            ASSERT_EQ(otra.AbrirLectura(ruta, true), 1);
            EXPECT_EQ(redValor(otra, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '002'")), QStringLiteral("tomada"));
        } else {
            EXPECT_EQ(AvisoOtroEquipo(bd), TextoBDSoloLecturaOtroEquipo(ruta, quien));
            try {
                bd.Ejecutar("UPDATE T SET NOMBRE = 'x'");
                ADD_FAILURE() << "a file another computer holds took a change";
            } catch (const ErrorBD &e) {
                EXPECT_EQ(e.Number(), ErrorBD::NoActualizable);
            }
            bd.Cerrar();
            EXPECT_EQ(HuellasCarpeta(Carpeta()), antes);
            EXPECT_EQ(redLee(ldb), redReclamoAjeno());
            // Opened only to read, it asks nothing and reads the same.
            BDatos lectura;
            ASSERT_EQ(lectura.AbrirLectura(ruta, true), 1);
            EXPECT_TRUE(lectura.EnUsoOtroEquipo());
            EXPECT_EQ(redValor(lectura, QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("3"));
            lectura.Cerrar();
            EXPECT_TRUE(TomaTextosMostrados().isEmpty());
            EXPECT_EQ(HuellasCarpeta(Carpeta()), antes);
        }
    }
}

// A program of this computer that held the file and ended without letting
// it go (killed): its lock file is known as stale, and the next open takes
// the file without asking.
TEST_F(BDRed, ArchivoDeUnProgramaQueTermino)
{
    const SondaPuesta sonda(kSondaNfs, "nfs4");
    const QString delHijo = qEnvironmentVariable(kRedHijo);
    if (!delHijo.isEmpty()) {
        BDatos bd;
        if (bd.AbrirGrupo(delHijo, true) != 1 || bd.SoloLectura())
            ::_exit(2);
        bd.Ejecutar("UPDATE T SET NOMBRE = 'del hijo' WHERE COD = '001'");
        std::fputs("abierta\n", stdout);
        std::fflush(stdout);
        QThread::sleep(60);
        ::_exit(0);
    }
    const QString ruta = redCreaBase(QStringLiteral("k.mdb"));
    const QString ldb = BloqueoBD::RutaLdb(ruta);
    QProcess hijo;
    redArrancaHijo(hijo, ruta, "abierta");
    if (::testing::Test::HasFatalFailure())
        return;
    // While it runs, it holds the file: another program of this computer
    // and mount shares it, as their file locks see each other.
    const QByteArray suyo = redLee(ldb);
    EXPECT_TRUE(suyo.contains("proceso=" + QByteArray::number(hijo.processId()) + "\n"));
    EXPECT_EQ(BloqueoBD::DeQuien(ruta).estado, BloqueoBD::Titular::Estado::EsteEquipo);
    EXPECT_TRUE(BloqueoBD::EnUso(ruta));
    const int t = suyo.indexOf("testigo=");
    ASSERT_GT(t, 0);
    const QString testigo = QStringLiteral("/tmp/.parvel-ldb-") + QString::fromLatin1(suyo.mid(t + 8, suyo.indexOf('\n', t) - t - 8));
    EXPECT_TRUE(QFileInfo::exists(testigo));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    ASSERT_TRUE(hijo.waitForFinished(10000));
    EXPECT_EQ(redLee(ldb), suyo);
    EXPECT_EQ(BloqueoBD::DeQuien(ruta).estado, BloqueoBD::Titular::Estado::Libre);
    EXPECT_FALSE(BloqueoBD::EnUso(ruta));

    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
    EXPECT_FALSE(bd.SoloLectura());
    EXPECT_TRUE(TextosMostrados().isEmpty()) << TextosMostrados().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(redLee(ldb), suyo);
    // The witness the killed program left in /tmp went with its lock file.
    EXPECT_FALSE(QFileInfo::exists(testigo));
    EXPECT_EQ(redValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '001'")), QStringLiteral("del hijo"));
    bd.Ejecutar("UPDATE T SET NOMBRE = 'después' WHERE COD = '001'");
    bd.Cerrar();
    EXPECT_FALSE(QFileInfo::exists(ldb));
    EXPECT_EQ(QDir(Carpeta()).entryList(QDir::Files), QStringList{QStringLiteral("k.mdb")});
}

} // namespace
