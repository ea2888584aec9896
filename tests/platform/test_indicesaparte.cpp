// Indexes made behind the program's back: a save never waits for a build, a
// close stops it, and a build cut short (by a close, a kill or another user
// making the same index) leaves the file whole and is made again later.

#include "entornoprueba.h"
#include "matanza.h"

#include "platform/bdatos.h"
#include "platform/indicesaparte.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <functional>

namespace {

const char *const kIndice = "D_V";
const QString kCrea = QStringLiteral("CREATE INDEX IF NOT EXISTS D_V ON D (V, N)");

// Runs the event loop until hecho holds or ms pass; whether it held.
bool EsperaHasta(const std::function<bool()> &hecho, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!hecho()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QString Valor(BDatos &bd, const QString &sql)
{
    Recordset rs = bd.AbreStatic(sql);
    return rs.Eof() ? QStringLiteral("<ninguna>") : rs.Field(0).toString();
}

void Ejecuta(sqlite3 *db, const QString &sql)
{
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

bool HayIndice(BDatos &bd)
{
    return Valor(bd, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'D_V'")) == QLatin1String("1");
}

class IndicesAparteTest : public EntornoPrueba
{
protected:
    // A file with filas rows of random text in D, whose index by the text
    // takes a while to make, and a record C that saves change; closed.
    QString CreaBase(int filas)
    {
        const QString ruta = Ruta(QStringLiteral("aparte.mdb"));
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        const QByteArray sql = QByteArray("CREATE TABLE D (V TEXT, N INTEGER);"
                                          "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ")
            + QByteArray::number(filas)
            + ") INSERT INTO D SELECT hex(randomblob(24)), n FROM s;"
              "CREATE TABLE C (N INTEGER); INSERT INTO C VALUES (0);";
        EXPECT_EQ(sqlite3_exec(bd.Handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        bd.Cerrar();
        return ruta;
    }

    // The build has begun writing: the log beside the file grows.
    static bool Construyendo(const QString &ruta)
    {
        return EsperaHasta([&] { return QFileInfo(ruta + QStringLiteral("-wal")).size() > 4 * 1024 * 1024; }, 20000);
    }
};

// A save while the index is being made goes through at once: the build
// gives way (undone), and is made once the file is quiet, whole and used.
TEST_F(IndicesAparteTest, UnGuardadoNoEsperaAlIndice)
{
    const QString ruta = CreaBase(400000);
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    ASSERT_TRUE(PuedeIndexarAparte(bd));
    ASSERT_TRUE(IndexaAparte(bd, {{QString::fromLatin1(kIndice), kCrea}}));
    ASSERT_TRUE(Construyendo(ruta));
    for (int vez = 0; vez < 3; ++vez) {
        QElapsedTimer t;
        t.start();
        bd.Ejecutar(QStringLiteral("UPDATE C SET N = N + 1"));
        EXPECT_LT(t.elapsed(), 400) << "guardado " << vez;
        EXPECT_FALSE(HayIndice(bd));
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    ASSERT_TRUE(EsperaHasta([&] { return IndexadoAparte(bd); }, 60000));
    EXPECT_TRUE(HayIndice(bd));
    EXPECT_EQ(Valor(bd, QStringLiteral("SELECT N FROM C")), QStringLiteral("3"));
    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
    // The planner reads through it, with its statistics.
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(bd.Handle(), "EXPLAIN QUERY PLAN SELECT N FROM D WHERE V = 'AB'", -1, &st, nullptr),
              SQLITE_OK);
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    EXPECT_TRUE(plan.contains(QLatin1String("COVERING INDEX D_V"))) << plan.toStdString();
    EXPECT_NE(Valor(bd, QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx = 'D_V'")), QStringLiteral("0"));
}

// Closed in the middle of a build, the file closes at once and reopens
// whole without the index; the build starts again and ends, also when
// another user made the index meanwhile.
TEST_F(IndicesAparteTest, CerradaEnMedioSeReabreEntera)
{
    const QString ruta = CreaBase(400000);
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        ASSERT_TRUE(IndexaAparte(bd, {{QString::fromLatin1(kIndice), kCrea}}));
        ASSERT_TRUE(Construyendo(ruta));
        QElapsedTimer t;
        t.start();
        bd.Cerrar();
        EXPECT_LT(t.elapsed(), 1000);
    }
    EXPECT_EQ(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
    EXPECT_FALSE(HayIndice(bd));
    EXPECT_EQ(Valor(bd, QStringLiteral("SELECT COUNT(*) FROM D")), QStringLiteral("400000"));
    ASSERT_TRUE(IndexaAparte(bd, {{QString::fromLatin1(kIndice), kCrea}}));
    ASSERT_TRUE(EsperaHasta([&] { return IndexadoAparte(bd); }, 60000));
    EXPECT_TRUE(HayIndice(bd));
    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));

    // Another user made it first: nothing to do, nothing broken.
    Ejecuta(bd.Handle(), QStringLiteral("DROP INDEX D_V"));
    sqlite3 *otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ruta.toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    Ejecuta(otro, kCrea);
    sqlite3_close_v2(otro);
    ASSERT_TRUE(IndexaAparte(bd, {{QString::fromLatin1(kIndice), kCrea}}));
    ASSERT_TRUE(EsperaHasta([&] { return IndexadoAparte(bd); }, 60000));
    EXPECT_TRUE(HayIndice(bd));
    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
    bd.Ejecutar(QStringLiteral("UPDATE C SET N = 7"));
    EXPECT_EQ(Valor(bd, QStringLiteral("SELECT N FROM C")), QStringLiteral("7"));
}

// The program killed at any moment of a build: the file stays whole, every
// row there, and the index absent or whole.
TEST_F(IndicesAparteTest, MuertoEnMedioNoPierdeNada)
{
    // Each round but the first makes the index again from its start, so
    // that the kill, soon after the first, falls at the open or in the
    // build.
    EscribeSiEsHijo([](const QString &ruta, int vuelta) {
        if (vuelta == 0)
            return;
        BDatos bd;
        if (bd.AbrirGrupo(ruta, false) != 1)
            return;
        if (HayIndice(bd))
            Ejecuta(bd.Handle(), QStringLiteral("DROP INDEX D_V"));
        IndexaAparte(bd, {{QString::fromLatin1(kIndice), kCrea}});
        EsperaHasta([&] { return IndexadoAparte(bd); }, 60000);
    });
    const QString ruta = CreaBase(200000);
    const int muertes = MataEnMedio(
        ruta, 3,
        [](BDatos &bd) {
        EXPECT_EQ(Valor(bd, QStringLiteral("SELECT COUNT(*) FROM D")), QStringLiteral("200000"));
        if (HayIndice(bd))
            EXPECT_EQ(Valor(bd, QStringLiteral("SELECT COUNT(*) FROM D INDEXED BY D_V WHERE V > ''")),
                      QStringLiteral("200000"));
        },
        30.0);
    EXPECT_EQ(muertes, 3);
}

} // namespace
