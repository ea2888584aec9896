// A copy restored over a database while a crashed run's log or journal is
// still beside it: the log belongs to the file that was there before, so it
// is set aside under a name that says so before anything reads the file,
// the user is told, and the copy opens as it was copied. The crashed run's
// own log, beside its own file, is applied as always.

#include "entornoprueba.h"
#include "huellas.h"
#include "matanza.h"

#include "platform/ajustes.h"
#include "platform/bdatos.h"
#include "platform/comprobacionaparte.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <csignal>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LogAjeno : public EntornoPrueba
{
protected:
    // A database with a table T (COD, NOMBRE) of `filas` rows, closed.
    QString LogCreaBase(const QString &nombre, int filas)
    {
        const QString ruta = Ruta(nombre);
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar("CREATE TABLE T (COD TEXT(10) NOT NULL, NOMBRE TEXT(200))");
        bd.BeginTrans();
        for (int i = 1; i <= filas; ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES ('%1', '%2')")
                            .arg(i, 4, 10, QLatin1Char('0'))
                            .arg(QString(150, QLatin1Char('a' + i % 26))));
        bd.CommitTrans();
        bd.Cerrar();
        return ruta;
    }

    // A run of the program that dies in the middle: Trabajo runs in a child
    // process that ends without closing anything (what Trabajo opens it
    // makes with new, never to be destroyed).
    static void LogMuereTrasEscribir(const std::function<void()> &Trabajo)
    {
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            Trabajo();
            ::_exit(0);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado));
    }

    // The user copies the backup over the file, as a file manager or cp
    // does (the same file, its bytes replaced); conservaHora keeps the
    // copy's time of change, as cp -p.
    static void LogRestaura(const QString &copia, const QString &ruta, bool conservaHora)
    {
        QFile origen(copia), destino(ruta);
        ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
        ASSERT_TRUE(destino.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(destino.write(origen.readAll()), origen.size());
        destino.close();
        if (conservaHora) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(copia).constData(), &st), 0);
            const struct timespec horas[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), horas, 0), 0);
        }
    }

    static QString LogValor(BDatos &bd, const QString &sql)
    {
        Recordset rs = bd.AbreStatic(sql);
        return rs.Eof() ? QStringLiteral("<ninguna>") : rs.Field(0).toString();
    }

    static QString LogTextoApartado(const QString &ruta, const QString &apartado)
    {
        return QStringLiteral("Junto a la base de datos '%1' había un registro de cambios que no es suyo (quedó de otra "
                              "copia del archivo). No se ha aplicado: se ha apartado como '%2' y la base de datos se "
                              "abre tal como está.")
            .arg(QDir::toNativeSeparators(ruta), QDir::toNativeSeparators(apartado));
    }

    static QStringList LogMostrados()
    {
        QStringList t;
        for (const auto &m : Mensajes::Mostrados())
            t << m.texto;
        return t;
    }
};

// The crashed run's changes stay in its log: whether the log is its own
// is told by what the program noted of the file, never by how the mix
// reads. A restored copy, whether its time was kept or not, opens as
// copied; the crashed file itself opens with every change it saved, also
// when the run wrote part of its log into the file before it died.
TEST_F(LogAjeno, UnaCopiaRestauradaNoTomaElRegistroDeOtra)
{
    struct Caso {
        const char *nombre;
        bool restaura;
        bool conservaHora;
        int inserciones;  // rows the dying run adds, each in its own save
    } casos[] = {
        {"copia restaurada", true, false, 20},
        {"copia restaurada con su hora", true, true, 20},
        {"copia restaurada tras escribir parte del registro", true, false, 1500},
        {"el propio archivo", false, false, 20},
        {"el propio archivo tras escribir parte del registro", false, false, 1500},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = LogCreaBase(QStringLiteral("r%1.mdb").arg(++n), 400);
        const QString copia = Ruta(QStringLiteral("copia%1.mdb").arg(n));
        LogRestaura(ruta, copia, true);
        const QString huellaCopia = Huella(copia);
        {
            // A session after the copy was made, closed as usual.
            BDatos bd;
            ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
            bd.Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'posterior' WHERE COD = '0001'"));
            bd.Cerrar();
        }
        LogMuereTrasEscribir([&] {
            auto *bd = new BDatos;
            if (bd->AbrirGrupo(ruta, false) != 1)
                return;
            bd->Ejecutar(QStringLiteral("DELETE * FROM T WHERE COD > '0150'"));
            for (int i = 0; i < c.inserciones; ++i)
                bd->Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES ('N%1', 'nueva')").arg(i));
        });
        const QString wal = ruta + QStringLiteral("-wal");
        ASSERT_GT(QFileInfo(wal).size(), 0);
        const QString huellaLog = Huella(wal);
        if (c.restaura)
            LogRestaura(copia, ruta, c.conservaHora);

        Mensajes::LimpiaGuion();
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        EXPECT_FALSE(bd.Danada());
        const QString apartado = wal + QStringLiteral(".no-aplicado");
        if (c.restaura) {
            EXPECT_EQ(LogMostrados(), QStringList{LogTextoApartado(ruta, apartado)});
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("400"));
            EXPECT_NE(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0001'")), QStringLiteral("posterior"));
            bd.Cerrar();
            EXPECT_EQ(Huella(ruta), huellaCopia);
            EXPECT_EQ(Huella(apartado), huellaLog);
        } else {
            EXPECT_TRUE(LogMostrados().isEmpty());
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QString::number(150 + c.inserciones));
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T WHERE NOMBRE = 'nueva'")),
                      QString::number(c.inserciones));
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0001'")), QStringLiteral("posterior"));
            bd.Cerrar();
            EXPECT_FALSE(QFileInfo::exists(apartado));
        }
        EXPECT_FALSE(QFileInfo::exists(wal));
        // Opened again, nothing more is said.
        Mensajes::LimpiaGuion();
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Cerrar();
        EXPECT_TRUE(LogMostrados().isEmpty());
    }
}

// A second user of the file, whose notes are kept in another settings
// folder, saves into it (its checkpoints write into the file) and dies: its
// log is the file's own, whatever the first user noted before. It is
// applied, with no message, also when the second user wrote into the log
// the first one had left behind.
TEST_F(LogAjeno, ElRegistroDeOtroUsuarioEsDelArchivo)
{
    const QString otrosAjustes = Ruta(QStringLiteral("ajustes del otro usuario"));
    QDir().mkpath(otrosAjustes);
    for (const bool primeroMuere : {false, true}) {
        SCOPED_TRACE(primeroMuere ? "sobre el registro que dejó el primero" : "tras un cierre del primero");
        const QString ruta = LogCreaBase(primeroMuere ? QStringLiteral("u1.mdb") : QStringLiteral("u2.mdb"), 400);
        if (primeroMuere) {
            LogMuereTrasEscribir([&] {
                auto *bd = new BDatos;
                if (bd->AbrirGrupo(ruta, false) == 1)
                    bd->Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'primero' WHERE COD = '0001'"));
            });
        } else {
            BDatos bd;
            ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
            bd.Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'primero' WHERE COD = '0001'"));
            bd.Cerrar();
        }
        LogMuereTrasEscribir([&] {
            Ajustes::FijaCarpeta(otrosAjustes);
            auto *bd = new BDatos;
            if (bd->AbrirGrupo(ruta, false) != 1)
                return;
            bd->Ejecutar(QStringLiteral("DELETE * FROM T WHERE COD > '0150'"));
            for (int i = 0; i < 1500; ++i)
                bd->Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES ('N%1', 'nueva')").arg(i));
        });
        ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);

        Mensajes::LimpiaGuion();
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        EXPECT_FALSE(bd.Danada());
        EXPECT_TRUE(LogMostrados().isEmpty());
        EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("1650"));
        EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T WHERE NOMBRE = 'nueva'")), QStringLiteral("1500"));
        EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0001'")), QStringLiteral("primero"));
        bd.Cerrar();
        EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal.no-aplicado")));
    }
}

// The run's last save stays the file's own when, between two of its saves,
// another connection wrote into the log and a checkpoint wrote the log into
// the file (the next save then starts the log again): the note after that
// save speaks for the file as the checkpoint left it. The crashed run's
// changes are all applied, with no message, and nothing is set aside.
TEST_F(LogAjeno, UnGuardadoTrasElCheckpointDeOtraConexionEsDelArchivo)
{
    const QString ruta = LogCreaBase(QStringLiteral("checkpoint.mdb"), 400);
    LogMuereTrasEscribir([&] {
        auto *bd = new BDatos;
        if (bd->AbrirGrupo(ruta, false) != 1)
            return;
        bd->Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'primero' WHERE COD = '0001'"));
        sqlite3 *otra = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        JetFunciones::RegistraColacion(otra);
        if (sqlite3_exec(otra, "UPDATE T SET NOMBRE = 'otra' WHERE COD = '0200'; PRAGMA wal_checkpoint(PASSIVE)",
                         nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return;
        bd->Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'ultimo' WHERE COD = '0400'"));
    });
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);

    Mensajes::LimpiaGuion();
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    EXPECT_FALSE(bd.Danada());
    EXPECT_TRUE(LogMostrados().isEmpty()) << LogMostrados().join('\n').toStdString();
    EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0001'")), QStringLiteral("primero"));
    EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0200'")), QStringLiteral("otra"));
    EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0400'")), QStringLiteral("ultimo"));
    bd.Cerrar();
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal.no-aplicado")));
}

// The first user's log stays the file's own when a second user, whose notes
// are kept in another settings folder, dies while closing the file: its
// checkpoint had written part of the log into the file, or all of it,
// before it could start the log again. Made by hand (the file as such a
// checkpoint leaves it after its first pages, half of them, all but one, all)
// and by killing the second user at moments of its close: the file opens
// with every row and no message, and nothing is set aside.
TEST_F(LogAjeno, UnCierreDeOtroUsuarioMuertoNoApartaElRegistro)
{
    const QString otrosAjustes = Ruta(QStringLiteral("ajustes del otro usuario"));
    QDir().mkpath(otrosAjustes);
    int n = 0;
    // The first user saves and dies with its log beside the file.
    const auto conRegistro = [&] {
        const QString ruta = LogCreaBase(QStringLiteral("c%1.mdb").arg(++n), 2000);
        LogMuereTrasEscribir([&] {
            auto *bd = new BDatos;
            if (bd->AbrirGrupo(ruta, false) != 1)
                return;
            bd->Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'cambiada ' & COD"));
            for (int i = 0; i < 50; ++i)
                bd->Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES ('N%1', 'nueva')").arg(i));
        });
        EXPECT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);
        return ruta;
    };
    const auto comprueba = [&](const QString &ruta) {
        Mensajes::LimpiaGuion();
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        EXPECT_FALSE(bd.Danada());
        EXPECT_TRUE(LogMostrados().isEmpty()) << LogMostrados().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("2050"));
        EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T WHERE NOMBRE = 'nueva'")), QStringLiteral("50"));
        EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '1999'")), QStringLiteral("cambiada 1999"));
        EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
        bd.Cerrar();
        EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-wal.no-aplicado")));
    };

    // By hand: the pages a whole checkpoint changes, taken from a copy of
    // the file and its log checkpointed by the stock engine.
    for (const int parte : {1, 2, 3, 4}) {
        SCOPED_TRACE(QStringLiteral("a mano, parte %1 de 4").arg(parte).toStdString());
        const QString ruta = conRegistro();
        const QString copia = Ruta(QStringLiteral("copia%1.mdb").arg(n));
        ASSERT_TRUE(QFile::copy(ruta, copia));
        ASSERT_TRUE(QFile::copy(ruta + QStringLiteral("-wal"), copia + QStringLiteral("-wal")));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(copia).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        QFile antes(ruta), despues(copia);
        ASSERT_TRUE(antes.open(QIODevice::ReadWrite));
        ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
        const QByteArray a = antes.readAll(), d = despues.readAll();
        const int kPagina = (quint8(a.at(16)) << 8) | quint8(a.at(17));
        QList<qsizetype> cambiadas;
        for (qsizetype p = 0; p * kPagina < d.size(); ++p)
            if (a.mid(p * kPagina, kPagina) != d.mid(p * kPagina, kPagina))
                cambiadas << p;
        ASSERT_GT(cambiadas.size(), 8);
        const qsizetype escritas = parte == 1 ? 1
            : parte == 2                      ? cambiadas.size() / 2
            : parte == 3                      ? cambiadas.size() - 1
                                              : cambiadas.size();
        for (qsizetype i = 0; i < escritas; ++i) {
            ASSERT_TRUE(antes.seek(cambiadas.at(i) * kPagina));
            ASSERT_EQ(antes.write(d.mid(cambiadas.at(i) * kPagina, kPagina)), kPagina);
        }
        antes.close();
        comprueba(ruta);
    }

    // Killed: the second user opens and closes the file; each kill falls at
    // another moment of its close. Unkilled (esperaUs < 0), the close's
    // length in microseconds.
    const auto otroCierra = [&](const QString &ruta, qint64 esperaUs) -> qint64 {
        int tubo[2];
        if (::pipe(tubo) != 0)
            return -1;
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            ::close(tubo[0]);
            Ajustes::FijaCarpeta(otrosAjustes);
            BDatos bd;
            if (bd.AbrirGrupo(ruta, false) == 1) {
                (void)!::write(tubo[1], "c", 1);
                bd.Cerrar();
                (void)!::write(tubo[1], "f", 1);
            }
            ::_exit(0);
        }
        ::close(tubo[1]);
        char c = 0;
        const bool abierta = ::read(tubo[0], &c, 1) == 1;
        QElapsedTimer reloj;
        reloj.start();
        if (esperaUs >= 0) {
            ::usleep(useconds_t(esperaUs));
            ::kill(hijo, SIGKILL);
        } else {
            (void)!::read(tubo[0], &c, 1);
        }
        const qint64 duracion = reloj.nsecsElapsed() / 1000;
        ::close(tubo[0]);
        ::waitpid(hijo, nullptr, 0);
        return abierta ? duracion : -1;
    };
    const qint64 cierreUs = otroCierra(conRegistro(), -1);
    ASSERT_GT(cierreUs, 0);
    constexpr int kMuertes = 12;
    for (int i = 0; i < kMuertes; ++i) {
        SCOPED_TRACE(QStringLiteral("muerte %1").arg(i).toStdString());
        const QString ruta = conRegistro();
        ASSERT_GE(otroCierra(ruta, cierreUs * i / kMuertes), 0);
        comprueba(ruta);
    }
}

// A run killed in the middle of a save whose pages had begun to reach the
// log, after the note of its last save: the unfinished save is dropped by
// the engine, so the log is still the file's own and a start leaves the
// file's check for later (it does not hold up the window). Beside a copy
// restored over the file the same log is still set aside.
TEST_F(LogAjeno, UnGuardadoAMediasNoDetieneElArranque)
{
    for (const bool restaura : {false, true}) {
        SCOPED_TRACE(restaura ? "copia restaurada" : "el propio archivo");
        const QString ruta = LogCreaBase(restaura ? QStringLiteral("m1.mdb") : QStringLiteral("m2.mdb"), 400);
        const QString copia = ruta + QStringLiteral(".copia");
        LogRestaura(ruta, copia, true);
        const QString wal = ruta + QStringLiteral("-wal");
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        LogMuereTrasEscribir([&] {
            auto *bd = new BDatos;
            if (bd->AbrirGrupo(ruta, false) != 1)
                return;
            bd->Ejecutar(QStringLiteral("UPDATE T SET NOMBRE = 'guardada' WHERE COD = '0001'"));
            const qint64 guardado = QFileInfo(wal).size();
            bd->BeginTrans();
            for (int i = 0; i < 20000 && QFileInfo(wal).size() <= guardado; ++i)
                bd->Ejecutar(QStringLiteral("INSERT INTO T (COD, NOMBRE) VALUES (?, ?)"),
                             {QStringLiteral("M%1").arg(i), QString(190, QLatin1Char('m'))});
            const char llegado = QFileInfo(wal).size() > guardado ? 's' : 'n';
            (void)!::write(tubo[1], &llegado, 1);
        });
        ::close(tubo[1]);
        char llegado = 0;
        EXPECT_EQ(::read(tubo[0], &llegado, 1), 1);
        ::close(tubo[0]);
        ASSERT_EQ(llegado, 's') << "the unfinished save wrote nothing into the log";
        if (restaura)
            LogRestaura(copia, ruta, false);

        Mensajes::LimpiaGuion();
        BDatos bd;
        {
            const SinEsperarComprobacion sinEsperar;
            ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        }
        QObject dueno;
        ComprobarDespues(bd, &dueno, [] {});
        EXPECT_FALSE(bd.Danada());
        EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("400"));
        if (restaura) {
            EXPECT_EQ(LogMostrados(), QStringList{LogTextoApartado(ruta, wal + QStringLiteral(".no-aplicado"))});
            EXPECT_NE(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0001'")), QStringLiteral("guardada"));
        } else {
            EXPECT_TRUE(ComprobacionPendiente(bd));
            EXPECT_TRUE(LogMostrados().isEmpty());
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0001'")), QStringLiteral("guardada"));
        }
        bd.Cerrar();
    }
}

// The same with a rollback journal (the mode of a file another program
// keeps in it): the crashed run's unfinished change is rolled back out of
// its own file, and never into a copy restored over it.
TEST_F(LogAjeno, UnDiarioSoloSeDeshaceEnSuPropioArchivo)
{
    for (const bool restaura : {true, false}) {
        SCOPED_TRACE(restaura ? "copia restaurada" : "el propio archivo");
        const QString ruta = LogCreaBase(restaura ? QStringLiteral("d1.mdb") : QStringLiteral("d2.mdb"), 400);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
        JetFunciones::RegistraColacion(db);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const QString copia = Ruta(restaura ? QStringLiteral("copia1.mdb") : QStringLiteral("copia2.mdb"));
        LogRestaura(ruta, copia, false);
        const QString huellaCopia = Huella(copia);
        // Saves after the copy was made, then a change too large for the
        // memory of the run, written into the file before the run dies.
        LogMuereTrasEscribir([&] {
            sqlite3 *h = nullptr;
            if (sqlite3_open(QFile::encodeName(ruta).constData(), &h) != SQLITE_OK)
                return;
            JetFunciones::RegistraColacion(h);
            sqlite3_exec(h,
                         "UPDATE T SET NOMBRE = 'guardado' WHERE COD = '0001';"
                         "DELETE FROM T WHERE COD > '0300';"
                         "PRAGMA cache_size = 4;"
                         "BEGIN; CREATE TABLE U (A TEXT); UPDATE T SET NOMBRE = 'sin terminar' || NOMBRE;",
                         nullptr, nullptr, nullptr);
        });
        const QString diario = ruta + QStringLiteral("-journal");
        ASSERT_GT(QFileInfo(diario).size(), 0);
        const QString huellaDiario = Huella(diario);
        if (restaura)
            LogRestaura(copia, ruta, false);

        Mensajes::LimpiaGuion();
        BDatos bd;
        const QString apartado = diario + QStringLiteral(".no-aplicado");
        if (restaura) {
            // Read only, the file is not even switched to the program's mode.
            ASSERT_EQ(bd.AbrirLectura(ruta, false), 1);
            EXPECT_EQ(LogMostrados(), QStringList{LogTextoApartado(ruta, apartado)});
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("400"));
            bd.Cerrar();
            EXPECT_EQ(Huella(ruta), huellaCopia);
            EXPECT_EQ(Huella(apartado), huellaDiario);
            EXPECT_FALSE(QFileInfo::exists(diario));
        } else {
            ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
            EXPECT_TRUE(LogMostrados().isEmpty());
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("300"));
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT NOMBRE FROM T WHERE COD = '0001'")), QStringLiteral("guardado"));
            EXPECT_EQ(LogValor(bd, QStringLiteral("SELECT COUNT(*) FROM T WHERE NOMBRE LIKE 'sin*'")), QStringLiteral("0"));
            EXPECT_FALSE(bd.ExisteTabla(QStringLiteral("U")));
            bd.Cerrar();
            EXPECT_FALSE(QFileInfo::exists(apartado));
            EXPECT_FALSE(QFileInfo::exists(diario));
        }
    }
}

} // namespace
