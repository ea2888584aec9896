// A copy restored over a database while a crashed run's log or journal is
// still beside it: the log belongs to the file that was there before, so it
// is set aside under a name that says so before anything reads the file,
// the user is told, and the copy opens as it was copied. The crashed run's
// own log, beside its own file, is applied as always.

#include "entornoprueba.h"
#include "huellas.h"

#include "platform/ajustes.h"
#include "platform/bdatos.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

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
