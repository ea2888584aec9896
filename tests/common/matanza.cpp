/*
 * The test program runs its current test again as a child process, tells the two apart by an
 * environment variable, and uses the child to write on a file while the parent watches.
 * MataEnMedio starts the children one by one, waits for the word each prints after its first
 * round, kills it after a short random wait and opens the file again to check it. EscribeSiEsHijo
 * is the child's side and leaves the process instead of returning. Parent and child run the same
 * test body, so anything placed before that call happens in both.
 */
#include "matanza.h"

#include "bdprueba_comun.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

// The value is the path of the file to write, so one variable says both that the process is a
// child and where it works.
const char *const kVariable = "PARVEL_HIJO_ESCRITOR";

// Gives "Suite.Name", the form --gtest_filter takes. It needs a running test, since
// current_test_info() is null outside one.
QString nombrePrueba()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name());
}

} // namespace

void EscribeSiEsHijo(const std::function<void(const QString &ruta, int vuelta)> &Escribe)
{
    const QString ruta = qEnvironmentVariable(kVariable);
    if (ruta.isEmpty())
        return;
    // The child of another test of the same program never gets here: the
    // filter runs this test alone.
    QElapsedTimer reloj;
    reloj.start();
    int codigo = 0;
    try {
        // The time is looked at between rounds, so a slow write still runs to its end after the 30
        // seconds are over.
        for (int vuelta = 0; vuelta < 100000 && reloj.elapsed() < 30000; ++vuelta) {
            Escribe(ruta, vuelta);
            if (vuelta == 0) {
                // Printed once round 0 is complete, so a kill falls after it. The flush is needed
                // because stdout into a pipe is held back in a buffer.
                std::fputs("escribiendo\n", stdout);
                std::fflush(stdout);
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        codigo = 3;
    }
    // _exit skips destructors and exit handlers and flushes nothing, hence the flush by hand.
    std::fflush(stderr);
    ::_exit(codigo);
}

int MataEnMedio(const QString &ruta, int Veces, const std::function<void(BDatos &bd)> &Comprueba,
                double Segundos)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(kVariable), ruta);
    const QStringList argumentos{QStringLiteral("--gtest_filter=") + nombrePrueba()};
    QElapsedTimer reloj;
    reloj.start();
    int muertes = 0;
    // The time is checked before each child starts, so on a slow machine fewer than Veces kills
    // may be made without a failure.
    for (int i = 0; i < Veces && reloj.elapsed() < qint64(Segundos * 1000); ++i) {
        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::SeparateChannels);
        hijo.start(QCoreApplication::applicationFilePath(), argumentos);
        if (!hijo.waitForStarted(5000)) {
            ADD_FAILURE() << "the writing child did not start";
            return muertes;
        }
        bool listo = false;
        // Googletest prints its own lines first, so several reads may pass before the word
        // arrives. Each wait has its own 10 seconds.
        while (!listo && hijo.state() == QProcess::Running && hijo.waitForReadyRead(10000))
            listo = hijo.readAllStandardOutput().contains("escribiendo");
        if (!listo) {
            hijo.kill();
            hijo.waitForFinished(5000);
            ADD_FAILURE() << "the writing child ended before writing: " << hijo.readAllStandardError().toStdString();
            return muertes;
        }
        // A random moment within the next rounds of the write.
        QThread::usleep(QRandomGenerator::global()->bounded(40000u));
        const bool vivo = hijo.state() == QProcess::Running;
        hijo.kill();
        // On a busy disk a killed child may wait for a write to end before
        // it dies and lets go of its locks.
        if (!hijo.waitForFinished(60000)) {
            ADD_FAILURE() << "the killed child did not end";
            return muertes;
        }
        if (!vivo) {
            ADD_FAILURE() << "the writing child ended by itself: " << hijo.readAllStandardError().toStdString();
            return muertes;
        }
        // Counted before the checks, so the first kill is named 1 in the messages, and one whose
        // file does not open is in the result too.
        ++muertes;
        // A new connection each time: opening and reading the file is what makes SQLite recover
        // from a transaction cut short.
        BDatos bd;
        if (bd.AbrirGrupo(ruta, false) != 1) {
            ADD_FAILURE() << "the file does not open after kill " << muertes << ": "
                          << QDir(QFileInfo(ruta).absolutePath()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString()
                          << ", " << QFileInfo(ruta).size() << " bytes";
            return muertes;
        }
        EXPECT_EQ(Integridad(bd), QStringLiteral("ok")) << "after kill " << muertes;
        EXPECT_FALSE(bd.Danada()) << "after kill " << muertes;
        Comprueba(bd);
        // Closed before the next child starts, so that no lock of the parent holds back its
        // writes.
        bd.Cerrar();
        if (::testing::Test::HasFailure())
            break;
    }
    return muertes;
}

QString Integridad(BDatos &bd)
{
    sqlite3_stmt *st = nullptr;
    QString r = QStringLiteral("sin respuesta");
    if (sqlite3_prepare_v2(bd.Handle(), "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    // The text was copied into r before this, as SQLite's pointer dies with the statement.
    // Finalizing null, after a failed prepare, does nothing.
    sqlite3_finalize(st);
    return r;
}

void OtroUsuario(const QString &ruta, const QStringList &Sentencias)
{
    BDatos otro;
    if (otro.AbrirGrupo(ruta, false) != 1) {
        ADD_FAILURE() << "the second connection does not open " << ruta.toStdString();
        return;
    }
    EjecutaSentencias(otro, Sentencias);
    otro.Cerrar();
}

void ArrancaHijo(QProcess &hijo, const char *variable, const QString &valor, const char *palabra)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(variable), valor);
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    hijo.setProcessEnvironment(entorno);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(info->test_suite_name()),
                                                           QLatin1String(info->name()))});
    // ASSERT_TRUE returns from this function only; a caller that must stop has to check for the
    // failure itself. On success the child is left running in hijo.
    ASSERT_TRUE(hijo.waitForStarted(5000));
    bool listo = false;
    while (!listo && hijo.waitForReadyRead(20000))
        listo = hijo.readAllStandardOutput().contains(palabra);
    ASSERT_TRUE(listo) << hijo.readAllStandardError().toStdString();
}
