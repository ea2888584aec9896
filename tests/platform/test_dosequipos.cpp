// Two computers on one network folder: one folder of this computer mounted
// twice through sshfs, over an ssh server of the test's own on 127.0.0.1.
// A file lock taken through one mount is not seen through the other, as
// between two computers. Each "computer" is a child process of the test,
// with its own settings, that uses the program's database layer on its
// mount.

#include "bloqueosajenos.h"
#include "entornoprueba.h"
#include "matanza.h"

#include "platform/bdatos.h"
#include "platform/bloqueobd.h"
#include "platform/enusootroequipo.h"
#include "platform/errorbd.h"
#include "platform/mensajes.h"
#include "platform/sistemaarchivos.h"
#include "platform/transaccion.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <netinet/in.h>
#include <pwd.h>
#include <sqlite3.h>
#include <string>
#include <sys/socket.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr int kGuardados = 300;
const char *const kPapel = "PARVEL_DOS_PAPEL";
const char *const kRutaHijo = "PARVEL_DOS_RUTA";
const char *const kParada = "PARVEL_DOS_PARADA";

QString usuarioActual()
{
    const struct passwd *pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// Runs a program to its end; its standard output, or a failure of the test
// with what it said.
QString ejecuta(const QString &programa, const QStringList &args, int *codigo = nullptr, int espera = 30000)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForStarted(5000)) {
        ADD_FAILURE() << "no arranca " << programa.toStdString();
        return QString();
    }
    if (!p.waitForFinished(espera)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << programa.toStdString() << " no termina";
    }
    if (codigo)
        *codigo = p.exitCode();
    else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The stock sqlite3 shell on a file, with the program's collation loaded.
QString shell(const QString &ruta, const QString &sql)
{
    const QString extension = QStringLiteral(PARVEL_EXTENSION_JET);
    return ejecuta(QStringLiteral("sqlite3"),
                   {QStringLiteral("-batch"), QStringLiteral("-cmd"),
                    QStringLiteral(".load ") + extension.left(extension.size() - 3), ruta, sql})
        .trimmed();
}

quint16 puertoLibre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    quint16 puerto = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        puerto = ntohs(a.sin_port);
    ::close(s);
    return puerto;
}

bool escucha(quint16 puerto)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(puerto);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0;
    ::close(s);
    return ok;
}

bool esFuse(const QString &carpeta)
{
    struct statfs s = {};
    return ::statfs(QFile::encodeName(carpeta).constData(), &s) == 0 && quint32(s.f_type) == 0x65735546u;
}

// The folder `comun`, served by an ssh server of its own (a free port of
// 127.0.0.1, its own host key and configuration, login by a key made here)
// and mounted twice through sshfs, each mount as one computer would. The
// server is stopped by its process id and both mounts are unmounted at the
// end.
class CarpetaCompartida
{
public:
    explicit CarpetaCompartida(const QString &base) : m_base(base) {}
    ~CarpetaCompartida() { Desmonta(); }

    QString Comun() const { return m_base + QStringLiteral("/comun"); }
    QString Montaje(int i) const { return m_base + QStringLiteral("/equipo%1").arg(i); }

    // Every step that fails is a failure of the test, with its reason.
    void Monta()
    {
        for (const QString &d : {Comun(), Montaje(1), Montaje(2)})
            ASSERT_TRUE(QDir().mkpath(d));
        const QString sshd = QStringLiteral("/usr/sbin/sshd");
        ASSERT_TRUE(QFileInfo(sshd).isExecutable()) << "falta el servidor ssh (paquete openssh-server)";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sshfs")).isEmpty()) << "falta sshfs";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty()) << "falta fuse3";
        const QString clave = m_base + QStringLiteral("/clave"), anfitrion = m_base + QStringLiteral("/anfitrion");
        for (const QString &k : {clave, anfitrion})
            ejecuta(QStringLiteral("ssh-keygen"),
                    {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                     QString(), QStringLiteral("-f"), k});
        ASSERT_TRUE(QFile::copy(clave + QStringLiteral(".pub"), m_base + QStringLiteral("/autorizadas")));
        // Run as root, the server wants its privilege-separation folder.
        if (::geteuid() == 0)
            QDir().mkpath(QStringLiteral("/run/sshd"));
        m_puerto = puertoLibre();
        ASSERT_NE(m_puerto, 0);
        QFile conf(m_base + QStringLiteral("/sshd_config"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3/sshd.pid\n"
                                  "AuthorizedKeysFile %3/autorizadas\nAllowUsers %4\nPubkeyAuthentication yes\n"
                                  "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                  "PermitRootLogin prohibit-password\nStrictModes no\nUsePAM no\n"
                                  "Subsystem sftp internal-sftp\n")
                       .arg(m_puerto)
                       .arg(anfitrion, m_base, usuarioActual())
                       .toUtf8());
        conf.close();
        m_sshd.setProcessChannelMode(QProcess::MergedChannels);
        m_sshd.start(sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), conf.fileName()});
        ASSERT_TRUE(m_sshd.waitForStarted(5000));
        QElapsedTimer reloj;
        reloj.start();
        while (!escucha(m_puerto) && m_sshd.state() == QProcess::Running && reloj.elapsed() < 15000)
            QThread::msleep(50);
        ASSERT_TRUE(escucha(m_puerto)) << "el servidor ssh no escucha: " << m_sshd.readAll().toStdString();
        // Only this server's key is taken.
        QFile conocidos(m_base + QStringLiteral("/conocidos"));
        QFile pub(anfitrion + QStringLiteral(".pub"));
        ASSERT_TRUE(conocidos.open(QIODevice::WriteOnly) && pub.open(QIODevice::ReadOnly));
        conocidos.write(QStringLiteral("[127.0.0.1]:%1 ").arg(m_puerto).toUtf8() + pub.readAll());
        conocidos.close();
        for (int i = 1; i <= 2; ++i) {
            auto sshfs = std::make_unique<QProcess>();
            sshfs->setProcessChannelMode(QProcess::MergedChannels);
            sshfs->start(QStringLiteral("sshfs"),
                         {QStringLiteral("-f"), QStringLiteral("-F"), QStringLiteral("/dev/null"), QStringLiteral("-o"),
                          QStringLiteral("port=%1,IdentityFile=%2,IdentitiesOnly=yes,UserKnownHostsFile=%3,"
                                         "StrictHostKeyChecking=yes,BatchMode=yes")
                              .arg(m_puerto)
                              .arg(clave, conocidos.fileName()),
                          QStringLiteral("%1@127.0.0.1:%2").arg(usuarioActual(), Comun()), Montaje(i)});
            ASSERT_TRUE(sshfs->waitForStarted(5000));
            reloj.restart();
            while (!esFuse(Montaje(i)) && sshfs->state() == QProcess::Running && reloj.elapsed() < 15000)
                QThread::msleep(50);
            const bool montado = esFuse(Montaje(i));
            m_sshfs.push_back(std::move(sshfs));
            ASSERT_TRUE(montado) << "sshfs no monta " << Montaje(i).toStdString() << ": "
                                 << m_sshfs.back()->readAll().toStdString()
                                 << (QFileInfo(QStringLiteral("/dev/fuse")).isWritable() ? "" : " (/dev/fuse no se puede usar)");
        }
        // Two mounts: the same file, two file systems, two sets of locks.
        ASSERT_NE(QFileInfo(Montaje(1)).absoluteFilePath(), QFileInfo(Montaje(2)).absoluteFilePath());
    }

    void Desmonta()
    {
        for (int i = int(m_sshfs.size()); i >= 1; --i) {
            if (esFuse(Montaje(i))) {
                int codigo = 0;
                ejecuta(QStringLiteral("fusermount3"), {QStringLiteral("-u"), Montaje(i)}, &codigo);
                if (codigo != 0)
                    ejecuta(QStringLiteral("fusermount3"), {QStringLiteral("-uz"), Montaje(i)}, &codigo);
            }
            QProcess &p = *m_sshfs[size_t(i - 1)];
            if (!p.waitForFinished(10000)) {
                ::kill(pid_t(p.processId()), SIGTERM);
                p.waitForFinished(5000);
            }
        }
        m_sshfs.clear();
        if (m_sshd.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_sshd.processId()), SIGTERM);
            if (!m_sshd.waitForFinished(10000)) {
                ::kill(pid_t(m_sshd.processId()), SIGKILL);
                m_sshd.waitForFinished(5000);
            }
        }
    }

private:
    QString m_base;
    quint16 m_puerto = 0;
    QProcess m_sshd;
    std::vector<std::unique_ptr<QProcess>> m_sshfs;
};

// A "computer": this test program started again on one mount.
struct Equipo {
    QProcess p;
    QString salida;

    void Arranca(const QString &papel, const QString &ruta, const QString &parada = QString())
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kPapel), papel);
        entorno.insert(QLatin1String(kRutaHijo), ruta);
        entorno.insert(QLatin1String(kParada), parada);
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        p.setProcessEnvironment(entorno);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(info->test_suite_name()),
                                                            QLatin1String(info->name()))});
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    // Waits for a line that starts with the text; the line, or "".
    QString Espera(const QString &inicio, int ms = 60000)
    {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            salida += QString::fromUtf8(p.readAllStandardOutput());
            for (const QString &l : salida.split(QLatin1Char('\n')))
                if (l.startsWith(inicio))
                    return l;
            if (reloj.elapsed() > ms || (p.state() == QProcess::NotRunning && !p.bytesAvailable()))
                return QString();
            p.waitForReadyRead(200);
        }
    }
    void Sigue() { p.write("sigue\n"); p.waitForBytesWritten(5000); }
    void Lee() { salida += QString::fromUtf8(p.readAllStandardOutput()); }
    void Termina(int ms = 180000)
    {
        EXPECT_TRUE(p.waitForFinished(ms)) << "el equipo no termina";
        salida += QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QStringList Lineas(const QString &inicio) const
    {
        QStringList r;
        for (const QString &l : salida.split(QLatin1Char('\n')))
            if (l.startsWith(inicio))
                r << l.mid(inicio.size());
        return r;
    }
};

void escribe(const QString &linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// What a child was told, one line each.
void cuentaMostrados()
{
    for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
        escribe(QStringLiteral("mensaje ") + QString(m.texto).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    Mensajes::LimpiaGuion();
}

// The child that saves: opens the file for writing, says how it opened and
// what it was told, waits for the word, then saves kGuardados rows, each
// one row and the counter one higher in one transaction, and says for each
// whether it was saved. Given a stop file, it goes on saving after those
// until the file is there (or a few minutes pass).
void hijoGuarda(const QString &papel, const QString &ruta, int veces, const QString &parada = QString())
{
    BDatos bd;
    const short abierta = bd.AbrirGrupo(ruta, true);
    escribe(QStringLiteral("abierta %1 %2").arg(abierta).arg(bd.SoloLectura() ? "lectura" : "escritura"));
    cuentaMostrados();
    std::string linea;
    std::getline(std::cin, linea);
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < veces || (!parada.isEmpty() && !QFileInfo::exists(parada) && reloj.elapsed() < 150000); ++i) {
        const QString cod = QStringLiteral("%1-%2").arg(papel).arg(i, 4, 10, QLatin1Char('0'));
        try {
            EnTransaccion(bd, [&] {
                Recordset rs = bd.AbreStatic(QStringLiteral("SELECT N FROM C"));
                const int n = rs.Field(0).toInt();
                bd.Ejecutar(QStringLiteral("UPDATE C SET N = ?"), {n + 1});
                bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES (?, ?)"), {cod, papel});
            });
            escribe(QStringLiteral("hecha ") + cod);
        } catch (const ErrorBD &e) {
            escribe(QStringLiteral("fallida %1 %2").arg(cod).arg(e.Number()));
        }
    }
    if (abierta)
        bd.Cerrar();
    escribe(QStringLiteral("fin"));
}

// The child that looks: opens the file for writing and closes it again, in
// a loop, until the stop file is there. Each open it made only to read says
// how many rows it found ("lectura N").
void hijoMira(const QString &ruta, const QString &parada)
{
    int vueltas = 0, lectura = 0, fallos = 0;
    escribe(QStringLiteral("mirando"));
    while (!QFileInfo::exists(parada) && vueltas < 100000) {
        BDatos bd;
        ++vueltas;
        if (bd.AbrirGrupo(ruta, true) != 1) {
            ++fallos;
            continue;
        }
        try {
            Recordset rs = bd.AbreStatic(QStringLiteral("SELECT count(*) FROM T"));
            const int filas = rs.Field(0).toInt();
            if (bd.SoloLectura()) {
                ++lectura;
                escribe(QStringLiteral("lectura %1").arg(filas));
            }
        } catch (const ErrorBD &) {
            ++fallos;
        }
        bd.Cerrar();
    }
    escribe(QStringLiteral("vueltas %1 %2 %3").arg(vueltas).arg(lectura).arg(fallos));
    cuentaMostrados();
}

constexpr int kEnCurso = 400;

// The child that holds a change half done: in one transaction it adds
// kEnCurso rows, with so small a page cache that pages of the change are
// already written into the file (its journal keeps them as they were),
// says so, and commits when told.
void hijoEnCurso(const QString &ruta)
{
    BDatos bd;
    if (bd.AbrirGrupo(ruta, true) != 1 || bd.SoloLectura()) {
        escribe(QStringLiteral("no abierta"));
        return;
    }
    sqlite3_exec(bd.Handle(), "PRAGMA cache_size=2", nullptr, nullptr, nullptr);
    bd.BeginTrans();
    for (int i = 0; i < kEnCurso; ++i)
        bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES (?, ?)"),
                    {QStringLiteral("E-%1").arg(i, 4, 10, QLatin1Char('0')), QString(200, QLatin1Char('x'))});
    bd.Ejecutar(QStringLiteral("UPDATE C SET N = N + ?"), {kEnCurso});
    escribe(QStringLiteral("a medias"));
    std::string linea;
    std::getline(std::cin, linea);
    bd.CommitTrans();
    for (int i = 0; i < kEnCurso; ++i)
        escribe(QStringLiteral("hecha E-%1").arg(i, 4, 10, QLatin1Char('0')));
    bd.Cerrar();
    escribe(QStringLiteral("fin"));
}

class DosEquipos : public EntornoPrueba
{
protected:
    // Runs the child's part when this process is one; true then.
    bool Hijo()
    {
        const QString papel = qEnvironmentVariable(kPapel);
        if (papel.isEmpty())
            return false;
        const QString ruta = qEnvironmentVariable(kRutaHijo);
        if (papel == QLatin1String("mira"))
            hijoMira(ruta, qEnvironmentVariable(kParada));
        else if (papel == QLatin1String("encurso"))
            hijoEnCurso(ruta);
        else
            hijoGuarda(papel, ruta, papel.startsWith(QLatin1Char('Z')) ? 5 : kGuardados, qEnvironmentVariable(kParada));
        return true;
    }

    // The shared folder, mounted; skipped only where this computer has no
    // FUSE device at all.
    bool Prepara()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            m_sinFuse = true;
            return false;
        }
        m_carpeta = std::make_unique<CarpetaCompartida>(Carpeta());
        m_carpeta->Monta();
        if (::testing::Test::HasFatalFailure())
            return false;
        // A shipped example database, with a table the children save into.
        m_bd = m_carpeta->Comun() + QStringLiteral("/Parcelas.ejp");
        EXPECT_TRUE(QFile::copy(CarpetaProgramaConstruida() + QStringLiteral("/PVLOlivo.ejp"), m_bd));
        QFile::setPermissions(m_bd, QFile::permissions(m_bd) | QFileDevice::WriteOwner);
        shell(m_bd, QStringLiteral("CREATE TABLE T (COD TEXT(10) NOT NULL, NOMBRE TEXT(10)); "
                                   "CREATE UNIQUE INDEX IX_T ON T (COD); CREATE TABLE C (N INTEGER); "
                                   "INSERT INTO C VALUES (0);"));
        EXPECT_TRUE(SistemaArchivos::EsRed(En(1)));
        EXPECT_TRUE(SistemaArchivos::EsRed(En(2)));
        return !::testing::Test::HasFailure();
    }
    void TearDown() override
    {
        m_carpeta.reset();
        EntornoPrueba::TearDown();
    }

    QString En(int equipo) const { return m_carpeta->Montaje(equipo) + QStringLiteral("/Parcelas.ejp"); }

    // Every save said to be done is in the file, each by its code, and none
    // said to have failed; nothing else was added; the counter went up once
    // a save; the stock shell finds the file whole, with nothing left beside it.
    void CompruebaArchivo(const QList<const Equipo *> &equipos)
    {
        QSet<QString> hechas, fallidas;
        for (const Equipo *e : equipos) {
            for (const QString &h : e->Lineas(QStringLiteral("hecha ")))
                hechas.insert(h);
            for (const QString &f : e->Lineas(QStringLiteral("fallida ")))
                fallidas.insert(f.section(QLatin1Char(' '), 0, 0));
        }
        EXPECT_EQ(shell(m_bd, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        const QStringList filas = shell(m_bd, QStringLiteral("SELECT COD FROM T ORDER BY COD")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QSet<QString> enArchivo(filas.begin(), filas.end());
        for (const QString &h : std::as_const(hechas))
            EXPECT_TRUE(enArchivo.contains(h)) << "guardada y no está: " << h.toStdString();
        for (const QString &f : std::as_const(fallidas))
            EXPECT_FALSE(enArchivo.contains(f)) << "fallida y está: " << f.toStdString();
        EXPECT_EQ(enArchivo.size(), filas.size());
        EXPECT_EQ(enArchivo, hechas);
        EXPECT_EQ(shell(m_bd, QStringLiteral("SELECT N FROM C")), QString::number(hechas.size()));
        EXPECT_EQ(QDir(m_carpeta->Comun()).entryList(QDir::Files), QStringList{QStringLiteral("Parcelas.ejp")});
    }

    bool m_sinFuse = false;
    std::unique_ptr<CarpetaCompartida> m_carpeta;
    QString m_bd;
};

#define PREPARA_O_SALTA()                                                                                         \
    if (Hijo())                                                                                                   \
        return;                                                                                                   \
    if (!Prepara()) {                                                                                             \
        if (m_sinFuse)                                                                                            \
            GTEST_SKIP() << "este equipo no tiene /dev/fuse: no se puede montar la carpeta compartida";          \
        return;                                                                                                   \
    }

// Both computers open the file for writing at once and save 300 times
// each: the first holds it, the second is told who has it and opens it only
// to read, and every save of either said to be done is in the file. Once
// the first has closed, the second can save.
TEST_F(DosEquipos, GuardanALaVezEnLaMismaCarpeta)
{
    PREPARA_O_SALTA();
    Equipo a, b;
    a.Arranca(QStringLiteral("A"), En(1));
    b.Arranca(QStringLiteral("B"), En(2));
    const QString comoA = a.Espera(QStringLiteral("abierta ")), comoB = b.Espera(QStringLiteral("abierta "));
    ASSERT_FALSE(comoA.isEmpty()) << a.p.readAllStandardError().toStdString();
    ASSERT_FALSE(comoB.isEmpty()) << b.p.readAllStandardError().toStdString();
    a.Sigue();
    b.Sigue();
    a.Termina();
    b.Termina();
    // One of the two writes, the other reads.
    const QSet<QString> modos{comoA, comoB};
    ASSERT_EQ(modos, (QSet<QString>{QStringLiteral("abierta 1 escritura"), QStringLiteral("abierta 1 lectura")}));
    Equipo &escritor = comoA.endsWith(QLatin1String("escritura")) ? a : b;
    Equipo &lector = &escritor == &a ? b : a;
    const QString rutaLector = &lector == &a ? En(1) : En(2);
    EXPECT_EQ(escritor.Lineas(QStringLiteral("hecha ")).size(), kGuardados);
    EXPECT_TRUE(escritor.Lineas(QStringLiteral("mensaje ")).isEmpty());
    EXPECT_TRUE(lector.Lineas(QStringLiteral("hecha ")).isEmpty());
    EXPECT_EQ(lector.Lineas(QStringLiteral("fallida ")).size(), kGuardados);
    // The reader is told, once, who holds the file and since when.
    const QStringList dicho = lector.Lineas(QStringLiteral("mensaje "));
    ASSERT_EQ(dicho.size(), 1);
    const QString quien = QStringLiteral("La base de datos '%1' está en uso desde otro equipo: la tiene abierta el "
                                         "usuario %2 en el equipo %3, desde el ")
                              .arg(rutaLector, usuarioActual(), QSysInfo::machineHostName());
    EXPECT_TRUE(dicho.first().startsWith(quien)) << dicho.first().toStdString();
    EXPECT_TRUE(dicho.first().contains(QStringLiteral("Se abre solo para consulta")));
    CompruebaArchivo({&a, &b});

    // Closed there, the file takes the other computer's saves.
    Equipo otra;
    otra.Arranca(QStringLiteral("Z"), rutaLector);
    EXPECT_EQ(otra.Espera(QStringLiteral("abierta ")), QStringLiteral("abierta 1 escritura"));
    otra.Sigue();
    otra.Termina();
    EXPECT_EQ(otra.Lineas(QStringLiteral("hecha ")).size(), 5);
    CompruebaArchivo({&a, &b, &otra});
}

// The number of different row counts the looking child found in the opens
// it made only to read: each one past the first is a save of the other
// computer's that came between two of its opens.
int filasDistintas(const Equipo &lector)
{
    const QStringList vistas = lector.Lineas(QStringLiteral("lectura "));
    return int(QSet<QString>(vistas.begin(), vistas.end()).size());
}

constexpr int kMiradasDistintas = 3;

// One computer saves at least 300 times while the other opens the file and
// closes it again in a loop, until the other has seen the file at a few
// points of those saves (a slow machine takes more saves for it): nothing of
// the writer's is lost or undone, every open of the other's reads the file,
// and only to read while the writer has it.
TEST_F(DosEquipos, UnoGuardaMientrasElOtroAbreYCierra)
{
    PREPARA_O_SALTA();
    const QString parada = Ruta(QStringLiteral("parada")), basta = Ruta(QStringLiteral("basta"));
    Equipo escritor, lector;
    escritor.Arranca(QStringLiteral("A"), En(1), basta);
    ASSERT_EQ(escritor.Espera(QStringLiteral("abierta ")), QStringLiteral("abierta 1 escritura"));
    lector.Arranca(QStringLiteral("mira"), En(2), parada);
    ASSERT_FALSE(lector.Espera(QStringLiteral("mirando")).isEmpty());
    escritor.Sigue();
    QElapsedTimer reloj;
    reloj.start();
    while ((escritor.Lineas(QStringLiteral("hecha ")).size() < kGuardados || filasDistintas(lector) < kMiradasDistintas)
           && escritor.p.state() == QProcess::Running && lector.p.state() == QProcess::Running
           && reloj.elapsed() < 120000) {
        lector.p.waitForReadyRead(50);
        escritor.p.waitForReadyRead(50);
        lector.Lee();
        escritor.Lee();
    }
    QFile(basta).open(QIODevice::WriteOnly);
    ASSERT_FALSE(escritor.Espera(QStringLiteral("fin"), 180000).isEmpty());
    QFile(parada).open(QIODevice::WriteOnly);
    escritor.Termina();
    lector.Termina();
    EXPECT_GE(escritor.Lineas(QStringLiteral("hecha ")).size(), kGuardados);
    EXPECT_TRUE(escritor.Lineas(QStringLiteral("fallida ")).isEmpty()) << escritor.salida.toStdString();
    const QStringList vueltas = lector.Lineas(QStringLiteral("vueltas ")).value(0).split(QLatin1Char(' '));
    ASSERT_EQ(vueltas.size(), 3);
    EXPECT_GE(filasDistintas(lector), kMiradasDistintas) << "el otro equipo apenas abrió el archivo mientras se guardaba";
    EXPECT_EQ(vueltas[2], QStringLiteral("0"));
    CompruebaArchivo({&escritor});
}

QByteArray huella(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// While one computer is half way through a save, with part of it written
// into the file, the other opens the file: it reads the file as last saved
// (the half-done change undone only in its own copy), and the writer's
// journal stays as it was, so the save completes whole.
TEST_F(DosEquipos, ElOtroEquipoNoDeshaceUnGuardadoAMedias)
{
    PREPARA_O_SALTA();
    Equipo escritor;
    escritor.Arranca(QStringLiteral("encurso"), En(1));
    ASSERT_FALSE(escritor.Espera(QStringLiteral("a medias")).isEmpty()) << escritor.salida.toStdString();
    const QString diario = m_bd + QStringLiteral("-journal");
    ASSERT_TRUE(QFileInfo::exists(diario));
    // What the writer wrote through its mount reaches the folder a moment
    // later: its journal and file as they settle.
    QByteArray antes, archivo;
    for (int i = 0; i < 100; ++i) {
        const QByteArray d = huella(diario), f = huella(m_bd);
        if (d == antes && f == archivo)
            break;
        antes = d;
        archivo = f;
        QThread::msleep(300);
    }
    for (const bool lectura : {false, true}) {
        SCOPED_TRACE(lectura ? "para leer" : "para escribir");
        BDatos bd;
        ASSERT_EQ(lectura ? bd.AbrirLectura(En(2), true) : bd.AbrirGrupo(En(2), true), 1);
        EXPECT_TRUE(bd.SoloLectura());
        EXPECT_FALSE(bd.Danada());
        EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
        Recordset rs = bd.AbreStatic(QStringLiteral("SELECT count(*) FROM T"));
        EXPECT_EQ(rs.Field(0).toInt(), 0);
        rs.Close();
        bd.Cerrar();
        EXPECT_EQ(huella(diario), antes);
        EXPECT_EQ(huella(m_bd), archivo);
    }
    escritor.Sigue();
    escritor.Termina();
    EXPECT_EQ(escritor.Lineas(QStringLiteral("hecha ")).size(), kEnCurso);
    CompruebaArchivo({&escritor});
}

// A computer killed while it saves leaves its lock file: on its own
// computer the holder is known to be gone, so the next open from the other
// mount takes the file without asking, the change left half done is undone,
// and every save said to be done before the kill is there.
TEST_F(DosEquipos, ElQueMurioGuardandoDejaElArchivo)
{
    PREPARA_O_SALTA();
    Equipo muerto;
    muerto.Arranca(QStringLiteral("A"), En(1));
    ASSERT_EQ(muerto.Espera(QStringLiteral("abierta ")), QStringLiteral("abierta 1 escritura"));
    muerto.Sigue();
    ASSERT_FALSE(muerto.Espera(QStringLiteral("hecha A-0050")).isEmpty());
    ::kill(pid_t(muerto.p.processId()), SIGKILL);
    ASSERT_TRUE(muerto.p.waitForFinished(10000));
    muerto.salida += QString::fromUtf8(muerto.p.readAllStandardOutput());
    EXPECT_TRUE(QFileInfo::exists(BloqueoBD::RutaLdb(m_bd)));

    Equipo otro;
    otro.Arranca(QStringLiteral("Z"), En(2));
    EXPECT_EQ(otro.Espera(QStringLiteral("abierta ")), QStringLiteral("abierta 1 escritura"));
    otro.Sigue();
    otro.Termina();
    EXPECT_TRUE(otro.Lineas(QStringLiteral("mensaje ")).isEmpty()) << otro.salida.toStdString();
    EXPECT_EQ(otro.Lineas(QStringLiteral("hecha ")).size(), 5);
    EXPECT_EQ(shell(m_bd, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    const QStringList filas = shell(m_bd, QStringLiteral("SELECT COD FROM T")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QSet<QString> enArchivo(filas.begin(), filas.end());
    QStringList hechas = muerto.Lineas(QStringLiteral("hecha "));
    for (const QString &h : std::as_const(hechas))
        EXPECT_TRUE(enArchivo.contains(h)) << "guardada y no está: " << h.toStdString();
    hechas += otro.Lineas(QStringLiteral("hecha "));
    // The save under way at the kill may have reached the file unsaid.
    EXPECT_GE(enArchivo.size(), hechas.size());
    EXPECT_LE(enArchivo.size(), hechas.size() + 1);
    EXPECT_EQ(shell(m_bd, QStringLiteral("SELECT N FROM C")), QString::number(enArchivo.size()));
    EXPECT_EQ(QDir(m_carpeta->Comun()).entryList(QDir::Files), QStringList{QStringLiteral("Parcelas.ejp")});
}

// Files another user put in the shared folder, or in /tmp, where the
// program looks for who holds the file: the open from a computer neither
// waits on them (a FIFO would hold the server's open for good) nor changes
// them. A FIFO at the lock file's name leaves the file to be read only, and
// says why.
TEST_F(DosEquipos, LosArchivosDeOtrosNiDetienenNiSeTocan)
{
    PREPARA_O_SALTA();
    const QString ldbServidor = BloqueoBD::RutaLdb(m_bd);
    for (const bloqueosajenos::Caso &c : bloqueosajenos::casos()) {
        SCOPED_TRACE(c.nombre);
        if (c.soloRoot && ::geteuid() != 0)
            continue;
        const QString huella = Huella(m_bd);
        const bloqueosajenos::Puesto p = bloqueosajenos::Prepara(c, ldbServidor);
        const QString r = bloqueosajenos::EnHijoConPlazo(20000, [&] { return bloqueosajenos::Lectores(En(1)); });
        ASSERT_NE(r, QStringLiteral("(colgado)"));
        const QStringList lineas = r.split(QLatin1Char('\n'));
        if (p.tipoLdb == S_IFIFO) {
            EXPECT_TRUE(lineas.contains(QStringLiteral("abierta 1 lectura"))) << r.toStdString();
            EXPECT_TRUE(lineas.contains(QStringLiteral("mensaje ") + TextoBDSinBloqueoRed(En(1), BloqueoBD::RutaLdb(En(1)))))
                << r.toStdString();
        } else {
            EXPECT_TRUE(lineas.contains(QStringLiteral("abierta 1 escritura")) || lineas.contains(QStringLiteral("abierta 1 lectura")))
                << r.toStdString();
        }
        EXPECT_EQ(Huella(m_bd), huella);
        bloqueosajenos::CompruebaYQuita(p);
    }
}

} // namespace
