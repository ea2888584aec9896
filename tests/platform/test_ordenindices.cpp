// Indexes written by another SQLite tool under a rule of its own for the
// program's collation, met by the open of the start-up, which leaves the
// whole-file check for later: the indexes of text are read through before
// anything else reads them, unless the file is as this program left it.

#include "entornoprueba.h"
#include "otraregla.h"
#include "vfsfallos.h"

#include "platform/bdatos.h"
#include "platform/colacionesquema.h"
#include "platform/comprobacionaparte.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"
#include "platform/recordset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kAlvaro = QStringLiteral("Álvaro Núñez Gil");
const QString kAngela = QStringLiteral("ángela ruiz");

class OrdenIndices : public EntornoPrueba
{
protected:
    // An agenda of `filas` people written by the program, with its
    // indexes, closed.
    QString agenda(const QString &nombre, int filas,
                   const QStringList &indices = {QStringLiteral("CREATE UNIQUE INDEX TipoNombre ON D_AGENDA2 (TIPODATO, CODIGO)")})
    {
        const QString ruta = Ruta(nombre);
        EXPECT_TRUE(BDatos::CreaBaseDatos(ruta));
        BDatos bd;
        EXPECT_EQ(bd.AbrirGrupo(ruta, false), 1);
        bd.Ejecutar(QStringLiteral("CREATE TABLE D_AGENDA2 (CODIGO TEXT(100) NOT NULL, TIPODATO SHORT)"));
        for (const QString &i : indices)
            bd.Ejecutar(i);
        bd.BeginTrans();
        for (int i = 0; i < filas; ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES (?, 1)"),
                        {QStringLiteral("%1 Persona número %2 de la agenda").arg(QChar(u'A' + i % 26)).arg(i, 6, 10, QLatin1Char('0'))});
        bd.CommitTrans();
        bd.Cerrar();
        return ruta;
    }

    static void escribeNombres(sqlite3 *otra)
    {
        for (const QString &n : {kAlvaro, kAngela}) {
            const QByteArray sql = "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES ('" + n.toUtf8() + "', 1)";
            EXPECT_EQ(sqlite3_exec(otra, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }

    // The program as it starts: the whole-file check is left for later.
    static void abreAlArrancar(BDatos &bd, const QString &ruta)
    {
        const SinEsperarComprobacion sinEsperar;
        ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
    }

    static int cuenta(BDatos &bd, const QString &nombre)
    {
        Recordset rs = bd.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM D_AGENDA2 WHERE TIPODATO = 1 AND CODIGO = '%1'")
                                         .arg(nombre));
        return rs.Field(0).toInt();
    }

    // A run of the program that saves a row and dies in the middle of its
    // next save, whose pages already reach the log.
    static void muereGuardando(const QString &ruta)
    {
        const QString wal = ruta + QStringLiteral("-wal");
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            auto *bd = new BDatos;
            if (bd->AbrirGrupo(ruta, false) != 1)
                ::_exit(1);
            bd->Ejecutar(QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES ('Guardada', 1)"));
            const qint64 guardado = QFileInfo(wal).size();
            bd->BeginTrans();
            for (int i = 0; i < 20000 && QFileInfo(wal).size() <= guardado; ++i)
                bd->Ejecutar(QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES (?, 3)"),
                             {QStringLiteral("A medias %1 ").arg(i) + QString(150, QLatin1Char('m'))});
            ::_exit(QFileInfo(wal).size() > guardado ? 0 : 2);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado));
        ASSERT_EQ(WEXITSTATUS(estado), 0) << "the save in flight did not reach the log";
    }
};

// The tool wrote the rows after the program's own close, or into the log
// the program left when it died in the middle of a save (a save of the
// tool after the last one the program noted). Right after the open, before
// the check apart has ended, both rows are found by the program's rule,
// and the check then finds the file whole.
TEST_F(OrdenIndices, FilasDeOtraReglaSeEncuentranDesdeElArranque)
{
    const struct {
        const char *caso;
        bool trasMorir;
    } casos[] = {{"tras el cierre del programa", false}, {"en el registro de un guardado a medias", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = agenda(QString::fromLatin1(c.caso) + QStringLiteral(".mdb"), 300);
        if (c.trasMorir)
            muereGuardando(ruta);
        sqlite3 *otra = AbreConOtraRegla(ruta);
        ASSERT_NE(otra, nullptr);
        // Left in the log, as by a tool still open or killed.
        if (c.trasMorir)
            sqlite3_db_config(otra, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        escribeNombres(otra);
        sqlite3_close(otra);
        ASSERT_EQ(QFileInfo(ruta + QStringLiteral("-wal")).size() > 0, c.trasMorir);

        Mensajes::LimpiaGuion();
        BDatos bd;
        abreAlArrancar(bd, ruta);
        ASSERT_FALSE(bd.Danada());
        for (const QString &n : {kAlvaro, kAngela}) {
            EXPECT_EQ(cuenta(bd, n), 1) << n.toStdString();
            EXPECT_EQ(cuenta(bd, n.toUpper()), 1) << n.toStdString();
        }
        EXPECT_EQ(cuenta(bd, QStringLiteral("guardada")), c.trasMorir ? 1 : 0);
        QObject dueno;
        bool danada = false;
        ComprobarDespues(bd, &dueno, [&danada] { danada = true; });
        QElapsedTimer t;
        t.start();
        while (ComprobacionPendiente(bd) && t.elapsed() < 20000)
            QCoreApplication::processEvents();
        EXPECT_FALSE(ComprobacionPendiente(bd));
        EXPECT_FALSE(danada);
        EXPECT_FALSE(bd.Danada());
        EXPECT_EQ(cuenta(bd, kAlvaro), 1);
        bd.Cerrar();
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    }
}

// A partial index (of the rows that satisfy its condition) the other tool
// wrote into, after the program's close or into a log it left beside the
// file: found out at the start's open and made again, the rows are found by
// the program's rule.
TEST_F(OrdenIndices, UnIndiceParcialDeOtraReglaSeRehaceAlAbrir)
{
    for (const bool enRegistro : {false, true}) {
        SCOPED_TRACE(enRegistro ? "en el registro" : "en el fichero");
        const QString ruta = agenda(enRegistro ? QStringLiteral("ParcialRegistro.mdb") : QStringLiteral("Parcial.mdb"), 300,
                                    {QStringLiteral("CREATE INDEX Personas ON D_AGENDA2 (CODIGO) WHERE TIPODATO = 1")});
        sqlite3 *otra = AbreConOtraRegla(ruta);
        ASSERT_NE(otra, nullptr);
        if (enRegistro)
            sqlite3_db_config(otra, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        escribeNombres(otra);
        // Outside the index's condition: not in it.
        EXPECT_EQ(sqlite3_exec(otra, "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES ('Zoe', 2)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(otra);
        ASSERT_EQ(QFileInfo(ruta + QStringLiteral("-wal")).size() > 0, enRegistro);
        {
            // By the program's rule the index misses the rows.
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            JetFunciones::RegistraColacion(db);
            sqlite3_stmt *st = nullptr;
            const QByteArray sql = "SELECT count(*) FROM D_AGENDA2 WHERE TIPODATO = 1 AND CODIGO = '" + kAlvaro.toUpper().toUtf8() + "'";
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(st, 0), 0);
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
        Mensajes::LimpiaGuion();
        BDatos bd;
        abreAlArrancar(bd, ruta);
        ASSERT_FALSE(bd.Danada());
        for (const QString &n : {kAlvaro, kAngela}) {
            EXPECT_EQ(cuenta(bd, n), 1) << n.toStdString();
            EXPECT_EQ(cuenta(bd, n.toUpper()), 1) << n.toStdString();
        }
        bd.Cerrar();
        EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
    }
}

// The other tool writes while the program has the file open: neither the
// program's next save nor its close vouches for those rows, so the next
// start reads the indexes through, makes them again and finds the rows.
TEST_F(OrdenIndices, LoQueOtroEscribeConLaBaseAbiertaNoLoAvalaElPrograma)
{
    const struct {
        const char *caso;
        bool alArrancar, guardaDespues;
    } casos[] = {{"abierta al arrancar, guarda después", true, true},
                 {"abierta al arrancar, sin guardar", true, false},
                 {"abierta, guarda después", false, true},
                 {"abierta, sin guardar", false, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ruta = agenda(QString::fromLatin1(c.caso) + QStringLiteral(".mdb"), 300);
        {
            BDatos bd;
            if (c.alArrancar)
                abreAlArrancar(bd, ruta);
            else
                ASSERT_EQ(bd.AbrirGrupo(ruta, false), 1);
            sqlite3 *otra = AbreConOtraRegla(ruta);
            ASSERT_NE(otra, nullptr);
            escribeNombres(otra);
            sqlite3_close(otra);
            if (c.guardaDespues)
                bd.Ejecutar(QStringLiteral("INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES ('Guardada', 1)"));
            bd.Cerrar();
        }
        BDatos bd;
        abreAlArrancar(bd, ruta);
        ASSERT_FALSE(bd.Danada());
        for (const QString &n : {kAlvaro, kAngela})
            EXPECT_EQ(cuenta(bd, n.toUpper()), 1) << n.toStdString();
        bd.Cerrar();
    }
}

// A file as the program left it is not read through again at the start:
// after its own close, after a close that came before the check apart had
// ended, and after the program died in the middle of a save. A file whose
// time of change moved (anyone may have written it) is.
TEST_F(OrdenIndices, LaDejadaPorElProgramaNoSeRecorreAlArrancar)
{
    // Indexes enough for the check to read them in several threads.
    const QString ruta = agenda(QStringLiteral("Grande.mdb"), 12000,
                                {QStringLiteral("CREATE UNIQUE INDEX TipoNombre ON D_AGENDA2 (TIPODATO, CODIGO)"),
                                 QStringLiteral("CREATE INDEX Nombre ON D_AGENDA2 (CODIGO)"),
                                 QStringLiteral("CREATE INDEX Personas ON D_AGENDA2 (CODIGO DESC) WHERE TIPODATO = 1")});
    qint64 indice = 0;
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT sum(pgsize) FROM dbstat WHERE name LIKE '%Nombre' OR name LIKE '%Personas'",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        indice = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(indice, 3 * 400 * 1024);
    // What the start's open reads from the file.
    const auto leidos = [&] {
        const qint64 antes = VfsFallos::LeidosDeBases();
        BDatos bd;
        abreAlArrancar(bd, ruta);
        const qint64 r = VfsFallos::LeidosDeBases() - antes;
        EXPECT_FALSE(bd.Danada());
        bd.Cerrar();
        return r;
    };
    EXPECT_LT(leidos(), indice / 4) << "tras su cierre";
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    // Read through, and closed before the check apart ran.
    EXPECT_GE(leidos(), indice) << "con otra hora";
    EXPECT_LT(leidos(), indice / 4) << "tras cerrarla con la comprobación pendiente";
    muereGuardando(ruta);
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);
    EXPECT_LT(leidos(), indice / 4) << "tras morir a mitad de un guardado";
    EXPECT_TRUE(Mensajes::Mostrados().isEmpty());
}

// The other tool wrote the same name twice in other cases, which the
// program's rule takes for one: the unique index cannot be made again, so
// the file is refused as damaged, at every open, whether the start leaves
// its check for later or not. The refusal leaves no note that would let a
// later open take the file as the program left it.
TEST_F(OrdenIndices, UnIndiceQueNoSePuedeRehacerSeRechazaSiempre)
{
    const QString ruta = agenda(QStringLiteral("Repetida.mdb"), 50);
    sqlite3 *otra = AbreConOtraRegla(ruta);
    ASSERT_NE(otra, nullptr);
    for (const QString &n : {kAlvaro, kAlvaro.toUpper()}) {
        const QByteArray sql = "INSERT INTO D_AGENDA2 (CODIGO, TIPODATO) VALUES ('" + n.toUtf8() + "', 1)";
        EXPECT_EQ(sqlite3_exec(otra, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(otra);
    for (const bool alArrancar : {false, false, true, true, false}) {
        SCOPED_TRACE(alArrancar ? "al arrancar" : "abierta");
        BDatos bd;
        if (alArrancar) {
            const SinEsperarComprobacion sinEsperar;
            EXPECT_EQ(bd.AbrirGrupo(ruta, false), 0);
        } else {
            EXPECT_EQ(bd.AbrirGrupo(ruta, false), 0);
        }
    }
}

// The order of an index of many pages, read from the file's pages (no log
// beside it) and through the engine (a log of changes beside it): values
// of every kind, in keys ascending and descending, are in order as the
// program wrote them; a row the other tool wrote deep inside is not, nor
// one beside a text that goes on in overflow pages.
TEST_F(OrdenIndices, ElOrdenSeLeeDeLasPaginasYDelRegistro)
{
    const QString ruta = Ruta(QStringLiteral("Tipos.db"));
    const auto ejecuta = [](sqlite3 *db, const char *sql) {
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    };
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    JetFunciones::RegistraColacion(db);
    ejecuta(db, "CREATE TABLE T (A TEXT COLLATE JET, B, C TEXT COLLATE JET)");
    ejecuta(db, "CREATE INDEX Sube ON T (A, B)");
    ejecuta(db, "CREATE INDEX Baja ON T (B DESC, C DESC)");
    ejecuta(db, "CREATE INDEX Binario ON T (C COLLATE BINARY, A)");
    ejecuta(db, "BEGIN");
    const QString letras = QStringLiteral("aAáÁbBñÑnNoÓzZ");
    for (int i = 0; i < 6000; ++i) {
        QString a;
        for (int k = 0; k < 1 + i % 7; ++k)
            a += letras.at((i * 7 + k * 3) % letras.size());
        a += QString::number(i % 97);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T (A, B, C) VALUES (?1, ?2, ?3)", -1, &st, nullptr);
        const QByteArray ta = a.toUtf8();
        i % 11 == 0 ? sqlite3_bind_null(st, 1) : sqlite3_bind_text(st, 1, ta.constData(), int(ta.size()), SQLITE_TRANSIENT);
        switch (i % 5) {
        case 0: sqlite3_bind_int64(st, 2, (i % 2 ? -1 : 1) * (qint64(i) << (i % 40))); break;
        case 1: sqlite3_bind_double(st, 2, i / 7.0 - 300); break;
        case 2: sqlite3_bind_text(st, 2, ta.constData(), int(ta.size()), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_blob(st, 2, ta.constData(), int(ta.size()), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_int(st, 2, i % 3); break;
        }
        const QByteArray tc = (QString(40 + i % 30, QChar(u'x' + i % 3)) + a).toUtf8();
        sqlite3_bind_text(st, 3, tc.constData(), int(tc.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    ejecuta(db, "COMMIT");
    // A text too long for its page goes on in overflow pages.
    ejecuta(db, "CREATE TABLE L (X TEXT COLLATE JET)");
    ejecuta(db, "CREATE INDEX Largo ON L (X)");
    ejecuta(db, ("INSERT INTO L VALUES ('a'), ('" + QByteArray(5000, 'm') + "'), ('Z')").constData());
    sqlite3_close(db);

    const auto enOrden = [&](bool conRegistro) {
        sqlite3 *lector = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &lector), SQLITE_OK);
        JetFunciones::RegistraColacion(lector);
        sqlite3 *escritor = nullptr;
        if (conRegistro) {
            // Committed into the log and left there.
            EXPECT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &escritor), SQLITE_OK);
            JetFunciones::RegistraColacion(escritor);
            ejecuta(escritor, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
            ejecuta(escritor, "INSERT INTO T (A, B, C) VALUES ('en el registro', 2, 'r')");
            EXPECT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);
        }
        const bool r = ColacionEsquema::IndicesEnOrden(lector);
        sqlite3_close(lector);
        if (escritor) {
            ejecuta(escritor, "DELETE FROM T WHERE A = 'en el registro'; PRAGMA wal_checkpoint(TRUNCATE); "
                              "PRAGMA journal_mode=DELETE");
            sqlite3_close(escritor);
        }
        return r;
    };
    EXPECT_TRUE(enOrden(false));
    EXPECT_TRUE(enOrden(true));
    sqlite3 *otra = AbreConOtraRegla(ruta);
    ASSERT_NE(otra, nullptr);
    ejecuta(otra, "INSERT INTO L VALUES ('Y')");
    sqlite3_close(otra);
    EXPECT_FALSE(enOrden(false));
    EXPECT_FALSE(enOrden(true));
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    JetFunciones::RegistraColacion(db);
    ejecuta(db, "REINDEX JET");
    sqlite3_close(db);
    EXPECT_TRUE(enOrden(false));
    otra = AbreConOtraRegla(ruta);
    ASSERT_NE(otra, nullptr);
    ejecuta(otra, "INSERT INTO T (A, B, C) VALUES ('zz', 3, 'c')");
    sqlite3_close(otra);
    EXPECT_FALSE(enOrden(false));
    EXPECT_FALSE(enOrden(true));
    // The other tool's row in its log alone, the file in order.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    JetFunciones::RegistraColacion(db);
    ejecuta(db, "REINDEX JET");
    sqlite3_close(db);
    ASSERT_TRUE(enOrden(false));
    otra = AbreConOtraRegla(ruta);
    ASSERT_NE(otra, nullptr);
    ejecuta(otra, "PRAGMA journal_mode=WAL");
    sqlite3_db_config(otra, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ejecuta(otra, "INSERT INTO T (A, B, C) VALUES ('zz', 3, 'c')");
    sqlite3_close(otra);
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);
    sqlite3 *lector = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &lector), SQLITE_OK);
    JetFunciones::RegistraColacion(lector);
    EXPECT_FALSE(ColacionEsquema::IndicesEnOrden(lector));
    sqlite3_close(lector);
}

// A file whose index pages are damaged, in structure or with stray bytes:
// the order check never reads outside a page, never loops, and either
// reads the index through the engine or does not take the file as in
// order. A file truncated or with pages past its end neither.
TEST_F(OrdenIndices, PaginasDanadasNoSeLeenFueraNiSinFin)
{
    const QString ruta = Ruta(QStringLiteral("Sana.db"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    JetFunciones::RegistraColacion(db);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size=1024; CREATE TABLE T (A TEXT COLLATE JET, B INTEGER, C TEXT COLLATE JET);"
                           "CREATE INDEX Nombre ON T (A, B); CREATE INDEX Otro ON T (C COLLATE BINARY, A DESC)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 900; ++i) {
        const QByteArray sql = QStringLiteral("INSERT INTO T VALUES ('%1 Núñez %2', %3, 'Ángela %4')")
                                   .arg(QChar(u'a' + i % 26))
                                   .arg(i)
                                   .arg(i % 7)
                                   .arg(i * 37 % 1000)
                                   .toUtf8();
        ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    std::vector<int> raices;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        raices.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_EQ(raices.size(), 2u);

    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray sana = fichero.readAll();
    fichero.close();
    constexpr int kPagina = 1024;
    const int paginas = int(sana.size() / kPagina);
    const auto pagina = [&](const QByteArray &b, int n) { return b.constData() + qsizetype(n - 1) * kPagina; };
    const auto be16 = [](const char *p) { return int(quint8(p[0])) << 8 | quint8(p[1]); };
    const auto pon32 = [](char *p, quint32 v) {
        for (int i = 0; i < 4; ++i)
            p[i] = char(v >> (24 - 8 * i));
    };
    // Both roots are interior pages over leaves.
    for (int r : raices)
        ASSERT_EQ(quint8(pagina(sana, r)[0]), 0x02) << r;
    const int raiz = raices[0];
    const quint32 hoja = quint32(quint8(pagina(sana, raiz)[8])) << 24 | quint32(quint8(pagina(sana, raiz)[9])) << 16
        | quint32(quint8(pagina(sana, raiz)[10])) << 8 | quint8(pagina(sana, raiz)[11]);
    const int primeraCelda = be16(pagina(sana, raiz) + 12);
    // Every page of an index, leaves and interior ones.
    std::vector<int> deIndice;
    for (int n = 2; n <= paginas; ++n)
        if (quint8(pagina(sana, n)[0]) == 0x02 || quint8(pagina(sana, n)[0]) == 0x0A)
            deIndice.push_back(n);

    // Runs the check on the bytes; its result, or none when the file
    // does not open.
    const auto comprueba = [&](const QByteArray &bytes) -> std::optional<bool> {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        sqlite3 *lector = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &lector, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(lector);
            return std::nullopt;
        }
        JetFunciones::RegistraColacion(lector);
        QElapsedTimer reloj;
        reloj.start();
        const bool r = ColacionEsquema::IndicesEnOrden(lector);
        EXPECT_LT(reloj.elapsed(), 2000);
        sqlite3_close(lector);
        return r;
    };
    ASSERT_EQ(comprueba(sana), std::optional<bool>(true));

    const struct {
        const char *caso;
        std::function<void(QByteArray &)> dana;
    } casos[] = {
        {"raíz de tipo desconocido", [&](QByteArray &b) { b[qsizetype(raiz - 1) * kPagina] = char(0x07); }},
        {"hijo derecho que es la propia raíz", [&](QByteArray &b) { pon32(b.data() + qsizetype(raiz - 1) * kPagina + 8, quint32(raiz)); }},
        {"hijo pasado el final", [&](QByteArray &b) { pon32(b.data() + qsizetype(raiz - 1) * kPagina + 8, quint32(paginas + 1000)); }},
        {"hijo 0xFFFFFFFF", [&](QByteArray &b) { pon32(b.data() + qsizetype(raiz - 1) * kPagina + primeraCelda, 0xFFFFFFFFu); }},
        {"hijo de dos celdas a la vez", [&](QByteArray &b) { pon32(b.data() + qsizetype(raiz - 1) * kPagina + primeraCelda, hoja); }},
        {"hoja hecha interior que apunta a su padre", [&](QByteArray &b) {
             char *h = b.data() + qsizetype(hoja - 1) * kPagina;
             h[0] = char(0x02);
             pon32(h + 8, quint32(raiz));
         }},
        {"65535 celdas", [&](QByteArray &b) {
             b[qsizetype(hoja - 1) * kPagina + 3] = char(0xFF);
             b[qsizetype(hoja - 1) * kPagina + 4] = char(0xFF);
         }},
        {"celda fuera de la página", [&](QByteArray &b) {
             b[qsizetype(hoja - 1) * kPagina + 8] = char(0xFF);
             b[qsizetype(hoja - 1) * kPagina + 9] = char(0xF0);
         }},
        {"tamaño de celda enorme", [&](QByteArray &b) {
             char *h = b.data() + qsizetype(hoja - 1) * kPagina;
             std::memset(h + be16(h + 8), 0xFF, 9);
         }},
        {"cabecera del registro enorme", [&](QByteArray &b) {
             char *h = b.data() + qsizetype(hoja - 1) * kPagina;
             std::memset(h + be16(h + 8) + 1, 0xFF, 9);
         }},
        {"texto más largo que la celda", [&](QByteArray &b) {
             char *h = b.data() + qsizetype(hoja - 1) * kPagina;
             h[be16(h + 8) + 2] = char(0x7F);
         }},
        {"fichero cortado a la mitad", [&](QByteArray &b) { b.truncate(b.size() / 2 / kPagina * kPagina); }},
        {"fichero cortado dentro de una página", [&](QByteArray &b) { b.truncate(b.size() - kPagina / 2); }},
        {"cabecera con más páginas que el fichero", [&](QByteArray &b) { pon32(b.data() + 28, quint32(paginas * 50)); }},
        {"páginas de 64 KiB en un fichero de 1 KiB", [&](QByteArray &b) {
             b[16] = char(0x00);
             b[17] = char(0x01);
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QByteArray b = sana;
        c.dana(b);
        // Damage of the tree's structure never passes as in order.
        const std::optional<bool> r = comprueba(b);
        EXPECT_NE(r, std::optional<bool>(true));
    }

    // Stray bytes over the index pages: anything but a crash or a hang.
    std::mt19937 azar(91);
    for (int vuelta = 0; vuelta < 300; ++vuelta) {
        QByteArray b = sana;
        const int veces = 1 + int(azar() % 12);
        for (int k = 0; k < veces; ++k) {
            const int n = deIndice[azar() % deIndice.size()];
            const int en = vuelta % 3 == 0 ? int(azar() % 24) : int(azar() % kPagina);
            b[qsizetype(n - 1) * kPagina + en] = char(azar());
        }
        SCOPED_TRACE(vuelta);
        comprueba(b);
    }
}

} // namespace
