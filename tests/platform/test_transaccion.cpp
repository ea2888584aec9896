/*
 * Checks that the work done inside a transaction over a SQLite database is kept whole or undone
 * whole, including nested transactions, refused commits and disk faults. The tests write rows into
 * a one-column table and read them back as text, so what survived can be compared with what should
 * have. The work runs either under a scope object that undoes unless it is confirmed, or through a
 * wrapper that confirms according to how a callable ends. Later tests look at what the log
 * receives when a failure is tolerated, and at what is left when the engine itself drops the
 * transaction.
 */
#include "entornoprueba.h"
#include "bdprueba_comun.h"
#include "logcapturado.h"
#include "vfsfallos.h"

#include "platform/bdatos.h"
#include "platform/errorbd.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <functional>
#include <stdexcept>

namespace {

class PruebaTransaccion : public EntornoPrueba
{
protected:
    void SetUp() override
    {
        EntornoPrueba::SetUp();
        const QString ruta = Ruta(QStringLiteral("t.mdb"));
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs against a database that did not open.
        ASSERT_TRUE(BDatos::CreaBaseDatos(ruta));
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar(QStringLiteral("CREATE TABLE T (COD TEXT(10))"));
    }

    // The code is pasted between quotes as it stands, so it must not contain an apostrophe.
    void anade(const QString &cod) { bd.Ejecutar(QStringLiteral("INSERT INTO T (COD) VALUES ('") + cod + "')"); }

    // Sorted and joined, so the result does not depend on insertion order: rows b and a give
    // "a,b", and an empty table gives an empty string.
    QString codigos()
    {
        QStringList r;
        for (Recordset rs = bd.AbreStatic(QStringLiteral("SELECT COD FROM T ORDER BY COD")); !rs.Eof(); rs.MoveNext())
            r << rs.Text(QStringLiteral("COD"));
        return r.join(QLatin1Char(','));
    }

    // Outlives the locals of a test body, so a Transaccion undone by its destructor still has its
    // connection, unless the test closes it on purpose.
    BDatos bd;
};

TEST_F(PruebaTransaccion, EnTransaccionConfirmaSoloCuandoElTrabajoTieneExito)
{
    enum class Fin { Vuelve, VuelveTrue, VuelveFalse, Lanza, CodigoUno, CodigoCero };
    struct Caso {
        const char *nombre;
        Fin fin;
        bool dentroDeOtra; // inside an outer transaction that then commits
        QString queda;
        bool lanza;
    };
    // In the nested cases "0" is the outer transaction's own row: it must stay even when the inner
    // work is undone, which shows that only the inner part is lost.
    const Caso casos[] = {
        {"vacío que vuelve", Fin::Vuelve, false, "a,b", false},
        {"devuelve true", Fin::VuelveTrue, false, "a,b", false},
        {"devuelve false", Fin::VuelveFalse, false, "", false},
        {"lanza", Fin::Lanza, false, "", true},
        {"código de éxito", Fin::CodigoUno, false, "a,b", false},
        {"código de fallo", Fin::CodigoCero, false, "", false},
        {"anidada que vuelve", Fin::Vuelve, true, "0,a,b", false},
        {"anidada que falla", Fin::VuelveFalse, true, "0", false},
        {"anidada que lanza", Fin::Lanza, true, "0", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        bd.Ejecutar(QStringLiteral("DELETE FROM T"));
        // Two rows, so that a half-done undo would show as a lone "a" or "b".
        auto escribe = [&] {
            anade("a");
            anade("b");
        };
        auto corre = [&] {
            switch (c.fin) {
            case Fin::Vuelve:
                EnTransaccion(bd, escribe);
                break;
            case Fin::VuelveTrue:
            case Fin::VuelveFalse:
                // The comma operator writes the rows first and then yields the bool. A false
                // undoes those rows without an exception and still reaches the caller as the
                // result.
                EXPECT_EQ(EnTransaccion(bd, [&] { return escribe(), c.fin == Fin::VuelveTrue; }),
                          c.fin == Fin::VuelveTrue);
                break;
            case Fin::Lanza:
                EnTransaccion(bd, [&] {
                    escribe();
                    throw ErrorBD(ErrorBD::ClaveDuplicada, "repetida");
                });
                break;
            case Fin::CodigoUno:
            case Fin::CodigoCero: {
                // A short has no success of its own, so the third argument decides: 1 confirms and
                // 0 undoes. The code is returned unchanged either way.
                const short r = EnTransaccion(
                    bd, [&] { return escribe(), short(c.fin == Fin::CodigoUno ? 1 : 0); },
                    [](short v) { return v == 1; });
                EXPECT_EQ(r, c.fin == Fin::CodigoUno ? 1 : 0);
                break;
            }
            }
        };
        bool lanzo = false;
        try {
            if (c.dentroDeOtra) {
                Transaccion fuera(bd);
                anade("0");
                // Caught inside the scope of the outer transaction: if the exception went past it,
                // its destructor would undo "0" as well and Confirma would not be reached.
                try {
                    corre();
                } catch (const ErrorBD &) {
                    lanzo = true;
                }
                fuera.Confirma();
            } else {
                corre();
            }
        } catch (const ErrorBD &e) {
            lanzo = true;
            EXPECT_EQ(e.Number(), ErrorBD::ClaveDuplicada);
        }
        EXPECT_EQ(lanzo, c.lanza);
        EXPECT_EQ(codigos(), c.queda);
        // No transaction is left open.
        EXPECT_THROW(bd.CommitTrans(), ErrorBD);
    }
}

// With the undo of nested transactions in memory, a nested one larger than
// any buffer is still undone alone; a temporary table of the connection is
// kept (the setting is then not taken), and the setting goes back after.
TEST_F(PruebaTransaccion, DeshacerEnMemoria)
{
    const auto almacen = [&] {
        QVariant v;
        bd.UltimoValor(QStringLiteral("PRAGMA temp_store"), {}, v);
        return v.toInt();
    };
    // Statements the connection keeps prepared from before still run.
    EXPECT_EQ(codigos(), QString());
    {
        // Declared before the transaction so that it is destroyed after it, and the setting goes
        // back once nothing is open.
        const DeshacerEnMemoria enMemoria(bd);
        EXPECT_EQ(almacen(), 2);
        EXPECT_EQ(codigos(), QString());
        Transaccion fuera(bd);
        anade(QStringLiteral("a"));
        {
            // Never confirmed, so the end of the block undoes it while the outer transaction stays
            // open.
            Transaccion dentro(bd);
            for (int i = 0; i < 3000; ++i)
                anade(QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0')));
            // Also changes "a", which belongs to the outer transaction. The undo must therefore
            // restore an older row as well as remove the 3000 new ones, or the result would hold
            // "xa".
            bd.Ejecutar(QStringLiteral("UPDATE T SET COD = 'x' & COD"));
        }
        anade(QStringLiteral("b"));
        fuera.Confirma();
    }
    EXPECT_EQ(codigos(), QStringLiteral("a,b"));
    EXPECT_EQ(almacen(), 0);
    // A select translated anew reads the schema through them.
    QVariant n;
    ASSERT_TRUE(bd.UltimoValor(QStringLiteral("SELECT COUNT(*) FROM T WHERE COD <> 'c'"), {}, n));
    EXPECT_EQ(n.toInt(), 2);

    bd.Ejecutar(QStringLiteral("CREATE TEMP TABLE Z (A TEXT(5))"));
    bd.Ejecutar(QStringLiteral("INSERT INTO Z (A) VALUES ('z')"));
    {
        // SQLite drops a connection's temporary tables when temp_store changes, so with Z present
        // the value has to stay at 0 for its row to survive.
        const DeshacerEnMemoria enMemoria(bd);
        EXPECT_EQ(almacen(), 0);
    }
    QVariant z;
    ASSERT_TRUE(bd.UltimoValor(QStringLiteral("SELECT A FROM Z"), {}, z));
    EXPECT_EQ(z.toString(), QStringLiteral("z"));
}

TEST_F(PruebaTransaccion, SinConfirmarSeDeshaceAlSalir)
{
    auto guarda = [&](bool confirma) {
        Transaccion t(bd);
        anade(confirma ? "si" : "no");
        // Leaves without confirming, so only the destructor can undo the row.
        if (!confirma)
            return false;
        t.Confirma();
        return true;
    };
    EXPECT_FALSE(guarda(false));
    EXPECT_TRUE(guarda(true));
    EXPECT_EQ(codigos(), "si");

    Transaccion t(bd);
    anade("x");
    // Ends the transaction before its scope does; the read below already runs outside it.
    t.Deshace();
    EXPECT_FALSE(t.Abierta());
    EXPECT_EQ(codigos(), "si");
}

TEST_F(PruebaTransaccion, CommitRechazadoNoDejaNadaNiTransaccionAbierta)
{
    // A deferred foreign key makes the engine refuse the commit itself.
    ASSERT_EQ(sqlite3_exec(bd.Handle(),
                           "PRAGMA foreign_keys = ON; CREATE TABLE P (ID INTEGER PRIMARY KEY); "
                           "CREATE TABLE H (P INTEGER REFERENCES P(ID) DEFERRABLE INITIALLY DEFERRED);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(EnTransaccion(bd,
                               [&] {
                                   anade("a");
                                   // No row of P has ID 7, but the deferred key is checked only at
                                   // the commit, so both inserts succeed. SQLite keeps the
                                   // transaction open after such a refusal, so it must still be
                                   // rolled back for "a" to go.
                                   bd.Ejecutar(QStringLiteral("INSERT INTO H (P) VALUES (7)"));
                               }),
                 ErrorBD);
    EXPECT_EQ(codigos(), "");
    EnTransaccion(bd, [&] { anade("b"); });
    EXPECT_EQ(codigos(), "b");
}

TEST_F(PruebaTransaccion, FalloToleradoQuedaEnElLog)
{
    LogCapturado log;
    {
        // The database goes away inside the transaction: the rollback at the
        // end fails, and it is logged instead of raised from the destructor.
        Transaccion t(bd);
        bd.Cerrar();
    }
    try {
        throw ErrorBD(ErrorBD::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla X"));
    } catch (const std::exception &) {
        // Takes no exception as argument, so it has to be called inside the handler, while the
        // exception is still the current one.
        AnotaFallo();
    }
    // An expected engine number is not a failure; any other is logged.
    auto lanza = [](int numero) {
        return [numero] { throw ErrorBD(numero, QStringLiteral("error %1").arg(numero)); };
    };
    // False means only that the work threw, whether the number was expected or not; the log is
    // what tells the two apart.
    EXPECT_FALSE(Tolera({ErrorBD::ClaveDuplicada, ErrorBD::ColumnaExiste}, lanza(ErrorBD::ClaveDuplicada)));
    EXPECT_FALSE(Tolera({ErrorBD::ClaveDuplicada}, lanza(ErrorBD::ErrorGeneral)));
    EXPECT_FALSE(Tolera([] { throw std::runtime_error("sin disco"); }));
    EXPECT_TRUE(Tolera([] {}));
    const QString texto = log.Todo();
    EXPECT_FALSE(texto.contains("error 3022")) << texto.toStdString();
    // The text "error 3000" comes from the lambda, and the log adds the engine number in brackets.
    EXPECT_TRUE(texto.contains("error 3000 (3000)")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("sin disco")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("parvel.fallos: ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("transaccion.cpp")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("test_transaccion.cpp")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("No se encuentra la tabla X (3078)")) << texto.toStdString();
}

} // namespace

namespace {

// Many rows, each its own nested transaction whose failure the work
// tolerates, inside one transaction, with a cache so small that the rows
// reach the disk before the commit.
struct FilasEnTandas {
    bool hecha = false;
    QString error;
    // Run many times on the same object, so the result of the previous round is cleared first.
    void Corre(BDatos &bd)
    {
        hecha = false;
        error.clear();
        try {
            Transaccion todas(bd);
            for (int i = 0; i < 150; ++i) {
                // A failed row is undone on its own and the loop goes on. After the engine has
                // dropped everything, the failure has to come out at the outer Confirma, since
                // nothing is reported here.
                try {
                    Transaccion fila(bd);
                    // Each value is 401 to 403 characters long, about 60 KB in all, far more than
                    // a cache of two pages holds.
                    bd.Ejecutar(QStringLiteral("INSERT INTO T (COD) VALUES (?)"),
                                {QString::number(i) + QString(400, QLatin1Char('x'))});
                    fila.Confirma();
                } catch (const ErrorBD &) {
                }
            }
            todas.Confirma();
            hecha = true;
        } catch (const ErrorBD &e) {
            error = e.Description();
        }
    }
};

} // namespace

// A disk fault that makes the engine undo the whole transaction: the rows
// after it do not slip in on their own, the commit fails with the disk's
// reason, and the next transaction works.
TEST_F(PruebaTransaccion, UnFalloDeDiscoDeshaceTodoYLoDice)
{
    ASSERT_EQ(sqlite3_exec(bd.Handle(), "PRAGMA cache_size = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    FilasEnTandas trabajo;
    int fallidas = 0;
    // Each round must begin with an empty table, as the check accepts only 150 rows or none and
    // itself leaves a row "z" behind.
    VfsFallos::RecorreFallos([&] { bd.Ejecutar(QStringLiteral("DELETE FROM T")); }, [&] { trabajo.Corre(bd); },
                             [&](int n) {
                                 SCOPED_TRACE(n);
                                 const QString filas = FilasTexto(bd, "SELECT COUNT(*) FROM T").value(0);
                                 if (trabajo.hecha) {
                                     // Corre swallows row failures, so a successful commit with
                                     // 149 rows would be a silent loss; the count rules it out.
                                     EXPECT_EQ(filas, "150");
                                 } else {
                                     ++fallidas;
                                     EXPECT_EQ(filas, "0");
                                     EXPECT_TRUE(trabajo.error.contains(QStringLiteral("disco")))
                                         << qPrintable(trabajo.error);
                                 }
                                 Transaccion t(bd);
                                 anade(QStringLiteral("z"));
                                 t.Confirma();
                                 EXPECT_EQ(FilasTexto(bd, "SELECT COUNT(*) FROM T WHERE COD = 'z'").value(0), "1");
                             });
    // Without at least one failed round the checks of the undo would never have run.
    EXPECT_GT(fallidas, 0);
}
