/*
 * Runs the database lock against real files, then checks CompruebaCultivoBD against the last row
 * of 0VERSION. RutaLdb turns a database path into its lock path, BloqueoBD holds that lock from
 * Adquiere until the object goes out of scope, and EnUso tells whether it is held. BorraFicheroLdb
 * clears a leftover file that nobody holds. The lock tests go from path rules alone, through two
 * holders in one process, to a lock taken by another process.
 */
#include "bdprueba.h"

#include "platform/bloqueobd.h"
#include "startup/gestionbdext.h"

#include "platform/mensajes.h"

#include "huellas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

TEST(BloqueoBD, NombreDelFicheroDeBloqueo)
{
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("/d/Fincas.mdb")), QStringLiteral("/d/Fincas.ldb"));
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("/d/Clima.ejp")), QStringLiteral("/d/Clima.ldb"));
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("a.m")), QString());
    // Never the database itself, nor a shorter name beside it.
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("/d/Fincas.ldb")), QStringLiteral("/d/Fincas.ldb.ldb"));
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("/d/Fincas.LDB")), QStringLiteral("/d/Fincas.LDB.ldb"));
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("/d/Fincas")), QStringLiteral("/d/Fincas.ldb"));
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("/d.mdb/Fincas")), QStringLiteral("/d.mdb/Fincas.ldb"));
    EXPECT_EQ(BloqueoBD::RutaLdb(QStringLiteral("/d/.mdb")), QStringLiteral("/d/.mdb.ldb"));
}

// Databases with odd names and files beside them that are not locks: taking
// and releasing the lock, and clearing a stale one, leave every file as it was.
TEST_F(EntornoPrueba, BloqueoNoTocaFicherosAjenos)
{
    struct Caso {
        const char *bd;
        QStringList ajenos;  // files beside it, with data
    };
    // For Fincas without extension, cutting four characters would give Fi.ldb, so that neighbour
    // must survive. Its real lock path, Fincas.ldb, already holds data here, as it does for
    // Fincas.mdb: the lock has to be taken on such a file without emptying it, and releasing must
    // not delete it.
    const Caso casos[] = {
        {"Fincas.ldb", {}},
        {"Fincas.LDB", {QStringLiteral("Fincas.ldb")}},
        {"Fincas", {QStringLiteral("Fi.ldb"), QStringLiteral("Fincas.ldb")}},
        {"Fincas.mdb", {QStringLiteral("Fincas.ldb")}},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.bd);
        const QString carpeta = Ruta(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString bd = carpeta + QLatin1Char('/') + QString::fromLatin1(c.bd);
        ASSERT_TRUE(CreaBD(bd, {QStringLiteral("CREATE TABLE T (A TEXT(5))"), QStringLiteral("INSERT INTO T VALUES ('x')")}));
        for (const QString &ajeno : c.ajenos) {
            QFile f(carpeta + QLatin1Char('/') + ajeno);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("datos de otro programa");
        }
        // Each QFile above was closed at the end of its pass, so the data is on disk before the
        // fingerprints are taken.
        const QMap<QString, QString> antes = HuellasCarpeta(carpeta);

        EXPECT_EQ(BorraFicheroLdb(bd), 0);
        {
            BloqueoBD bloqueo;
            ASSERT_TRUE(bloqueo.Adquiere(bd));
            EXPECT_TRUE(BloqueoBD::EnUso(bd));
            // Compared while the lock is held, because canonicalFilePath returns an empty string
            // for a file that does not exist.
            EXPECT_NE(QFileInfo(BloqueoBD::RutaLdb(bd)).canonicalFilePath(), QFileInfo(bd).canonicalFilePath());
            BloqueoBD segundo;
            EXPECT_FALSE(segundo.Adquiere(bd));
        }
        EXPECT_FALSE(BloqueoBD::EnUso(bd));
        EXPECT_EQ(BorraFicheroLdb(bd), 0);
        EXPECT_EQ(HuellasCarpeta(carpeta), antes);
    }
}

TEST_F(EntornoPrueba, BorraSoloBloqueosAbandonados)
{
    const QString bd = Ruta(QStringLiteral("Fincas.mdb"));
    const QString ldb = Ruta(QStringLiteral("Fincas.ldb"));
    // No lock file, a path too short.
    EXPECT_EQ(BorraFicheroLdb(bd), 0);
    EXPECT_EQ(BorraFicheroLdb(QStringLiteral("abc")), 1);
    // A stale lock file is deleted.
    QFile f(ldb);
    // Opened and closed without writing, so the file is empty. That matters:
    // BloqueoNoTocaFicherosAjenos shows that one with data stays, although the call returns 0
    // there too.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(BloqueoBD::EnUso(bd));
    EXPECT_EQ(BorraFicheroLdb(bd), 0);
    EXPECT_FALSE(QFile::exists(ldb));
    // A held one is not.
    {
        BloqueoBD bloqueo;
        ASSERT_TRUE(bloqueo.Adquiere(bd));
        BloqueoBD segundo;
        EXPECT_FALSE(segundo.Adquiere(bd));
        EXPECT_TRUE(BloqueoBD::EnUso(bd));
        EXPECT_EQ(BorraFicheroLdb(bd), 1);
        EXPECT_TRUE(QFile::exists(ldb));
    }
    // Released with its holder.
    EXPECT_FALSE(QFile::exists(ldb));
    EXPECT_EQ(BorraFicheroLdb(bd), 0);
}

TEST_F(EntornoPrueba, BloqueoDeOtroProgramaSeRespeta)
{
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        GTEST_SKIP() << "sin la orden flock";
    const QString bd = Ruta(QStringLiteral("Fincas.mdb"));
    const QString ldb = Ruta(QStringLiteral("Fincas.ldb"));
    QProcess otro;
    // flock runs the shell only once it has the lock, so "listo" on the output means the lock is
    // held. With --no-fork and exec, the process that QProcess kills is the one holding it; a
    // separate child would keep the lock for the 30 seconds.
    otro.start(flock, {QStringLiteral("--no-fork"), QStringLiteral("-x"), ldb, QStringLiteral("sh"),
                       QStringLiteral("-c"), QStringLiteral("echo listo; exec sleep 30")});
    ASSERT_TRUE(otro.waitForReadyRead(5000));
    EXPECT_TRUE(BloqueoBD::EnUso(bd));
    EXPECT_EQ(BorraFicheroLdb(bd), 1);
    EXPECT_TRUE(QFile::exists(ldb));
    otro.kill();
    // The lock goes when the process ends, so the clean-up below must wait for that.
    otro.waitForFinished(5000);
    EXPECT_EQ(BorraFicheroLdb(bd), 0);
    EXPECT_FALSE(QFile::exists(ldb));
}

TEST_F(EntornoPrueba, CultivoDeLaBaseDeDatos)
{
    const QString ruta = Ruta(QStringLiteral("p.mdb"));
    ASSERT_TRUE(CreaBD(ruta, {QStringLiteral("CREATE TABLE 0VERSION (sCULTIVO TEXT(5), LASTACT TEXT(10))"),
                              QStringLiteral("INSERT INTO 0VERSION VALUES ('5', '0.60')"),
                              QStringLiteral("INSERT INTO 0VERSION VALUES ('2', '0.60')")}));
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    // The last row counts.
    EXPECT_EQ(CompruebaCultivoBD(bd, 2), 1);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    EXPECT_EQ(CompruebaCultivoBD(bd, 5), 0);
    ASSERT_EQ(Mensajes::Mostrados().size(), 1);
    EXPECT_EQ(Mensajes::Mostrados().first().texto,
              QStringLiteral("La Base de Datos seleccionada pertenece a otro cultivo o está dañada"));
    EXPECT_EQ(Mensajes::Mostrados().first().estilo, Mensajes::vbExclamation);
    // Unreadable records: silently 0.
    Mensajes::LimpiaGuion();
    // The Null row is now the last one; the earlier '2' must not be used in its place, even though
    // 2 is the value asked for.
    bd.Ejecutar(QStringLiteral("INSERT INTO 0VERSION VALUES (Null, '0.60')"));
    EXPECT_EQ(CompruebaCultivoBD(bd, 2), 0);
    bd.Ejecutar(QStringLiteral("DROP TABLE 0VERSION"));
    EXPECT_EQ(CompruebaCultivoBD(bd, 2), 0);
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    bd.Cerrar();
}

