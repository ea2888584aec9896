// Two users save one record at the same time: a save waits for the other's
// as long as the busy time promises, and only a save still held after it is
// refused, saying who has the record.

#include "entornoprueba.h"
#include "matanza.h"
#include "sondapuesta.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/transaccion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace {

const char *const kHijo = "PARVEL_HIJO_SIMULTANEO";
constexpr int kVueltas = 150;

class GuardadoSimultaneo : public EntornoPrueba
{
protected:
    // A database with the record C (N = 0) and a table of saves T, closed.
    QString CreaBase()
    {
        const QString ruta = Ruta(QStringLiteral("compartida.mdb"));
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar("CREATE TABLE C (N INTEGER)");
        bd.Ejecutar("INSERT INTO C (N) VALUES (0)");
        bd.Ejecutar("CREATE TABLE T (QUIEN TEXT(5), VUELTA INTEGER)");
        bd.Cerrar();
        return ruta;
    }

    // Starts this test again as a child with the file in its environment;
    // it has begun once it printed "guardando".
    static void Lanza(QProcess &hijo, const QString &ruta, const QString &modo)
    {
        ArrancaHijo(hijo, kHijo, modo + QLatin1Char('|') + ruta, "guardando");
    }

    static QString Valor(BDatos &bd, const QString &sql)
    {
        Recordset rs = bd.AbreStatic(sql);
        return rs.Eof() ? QStringLiteral("<ninguna>") : rs.Field(0).toString();
    }
};

// One save of the record as a card makes it: the record is read, checked
// and written back one higher, with a row of the save, in one transaction.
void Guarda(BDatos &bd, const QString &quien, int vuelta)
{
    EnTransaccion(bd, [&] {
        Recordset rs = bd.AbreDynamic(QStringLiteral("SELECT N FROM C"));
        const int n = rs.Field(0).toInt();
        rs.Edit();
        rs.SetField(QStringLiteral("N"), n + 1);
        rs.Update();
        bd.Ejecutar(QStringLiteral("INSERT INTO T (QUIEN, VUELTA) VALUES (?, ?)"), {quien, vuelta});
    });
}

// What the child does: "guarda" saves as the parent does; "retiene" holds
// the file's write lock for three seconds, as a long save of another
// program.
bool EsHijo()
{
    const QString dato = qEnvironmentVariable(kHijo);
    if (dato.isEmpty())
        return false;
    const QString modo = dato.section(QLatin1Char('|'), 0, 0);
    const QString ruta = dato.section(QLatin1Char('|'), 1);
    int codigo = 0;
    try {
        if (modo == QLatin1String("guarda")) {
            BDatos bd;
            if (bd.AbrirGrupo(ruta, true) != 1)
                ::_exit(2);
            std::fputs("guardando\n", stdout);
            std::fflush(stdout);
            for (int i = 0; i < kVueltas; ++i)
                Guarda(bd, QStringLiteral("H"), i);
            bd.Cerrar();
        } else {
            sqlite3 *db = nullptr;
            if (sqlite3_open(QFile::encodeName(ruta).constData(), &db) != SQLITE_OK
                || sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE C SET N = N + 100", nullptr, nullptr, nullptr) != SQLITE_OK)
                ::_exit(2);
            std::fputs("guardando\n", stdout);
            std::fflush(stdout);
            ::usleep(3000 * 1000);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        codigo = 3;
    }
    std::fflush(stderr);
    ::_exit(codigo);
}

// Each save waits for the other's; none is refused, and every one is in
// the file.
TEST_F(GuardadoSimultaneo, NingunGuardadoSeRechazaMientrasElOtroGuarda)
{
    EsHijo();
    const QString ruta = CreaBase();
    BDatos bd;
    ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
    QProcess hijo;
    Lanza(hijo, ruta, QStringLiteral("guarda"));
    int rechazados = 0;
    QString primero;
    for (int i = 0; i < kVueltas; ++i) {
        try {
            Guarda(bd, QStringLiteral("P"), i);
        } catch (const ErrorBD &e) {
            if (rechazados++ == 0)
                primero = e.Description();
        }
    }
    ASSERT_TRUE(hijo.waitForFinished(60000));
    EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString();
    EXPECT_EQ(rechazados, 0) << primero.toStdString();
    EXPECT_EQ(Valor(bd, QStringLiteral("SELECT N FROM C")), QString::number(2 * kVueltas - rechazados));
    EXPECT_EQ(Valor(bd, QStringLiteral("SELECT count(*) FROM T WHERE QUIEN = 'H'")), QString::number(kVueltas));
    EXPECT_EQ(Integridad(bd), QStringLiteral("ok"));
    bd.Cerrar();
}

// A save still held once the busy time is over is refused after that wait,
// saying that another user has the record: on this computer when the file
// is on its own disk, with no computer named in a network folder.
TEST_F(GuardadoSimultaneo, UnGuardadoRetenidoSeRechazaTrasLaEspera)
{
    EsHijo();
    for (const bool red : {false, true}) {
        SCOPED_TRACE(red ? "carpeta de red" : "disco propio");
        const SondaPuesta sonda(red ? kSondaNfs : kSondaExt4, red ? "nfs4" : "ext4");
        const QString ruta = CreaBase();
        BDatos bd;
        ASSERT_EQ(bd.AbrirGrupo(ruta, true), 1);
        QProcess hijo;
        Lanza(hijo, ruta, QStringLiteral("retiene"));
        QElapsedTimer reloj;
        reloj.start();
        QString texto;
        try {
            Guarda(bd, QStringLiteral("P"), 0);
        } catch (const ErrorBD &e) {
            texto = e.Description();
        }
        const qint64 ms = reloj.elapsed();
        EXPECT_EQ(texto, red ? QStringLiteral("No se pudo actualizar; bloqueado actualmente por otro usuario.")
                             : QStringLiteral("No se pudo actualizar; bloqueado actualmente por otro usuario en este "
                                              "equipo."));
        EXPECT_GE(ms, 1900);
        ASSERT_TRUE(hijo.waitForFinished(20000));
        EXPECT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardError().toStdString();
        // Once the other's save is done, this one goes through.
        Guarda(bd, QStringLiteral("P"), 1);
        EXPECT_EQ(Valor(bd, QStringLiteral("SELECT N FROM C")), QStringLiteral("101"));
        bd.Cerrar();
        QFile::remove(ruta);
    }
}

} // namespace
