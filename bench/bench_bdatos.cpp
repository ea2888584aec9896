// Figures of the database layer against bare SQLite, measured in one run:
//   snapshot_vs_raw         AbreStatic read to the end / bare sqlite3_step loop
//   dynaset_vs_raw_inserts  AddNew+Update each its own commit / bare insert each its own commit
//   bulk_vs_raw_inserts     AddNew+Update in one transaction / bare insert in one transaction
// each repeated, the repetitions interleaved, the median kept. The reads and
// the inserts in one transaction are work on the processor: their ratios are
// of the CPU time the process spends, which other work on the machine moves
// far less than the time taken; the inserts that each wait for the disk are
// timed. A figure over its limit is told as "FUERA DE LÍMITE", and the
// program then ends with 1.
#include "platform/bdatos.h"
#include "platform/jetfunciones.h"

#include "recogedor.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QTemporaryDir *carpeta = nullptr;
constexpr int kFilasLectura = 100000;
// Each its own commit, so each waits for the disk: few, in many repetitions.
constexpr int kFilasCommit = 1000;
constexpr int kFilasBloque = 100000;

const char *const kCrea = "CREATE TABLE T (ID INTEGER, COD TEXT(20) COLLATE JET, NOMBRE TEXT(50) COLLATE JET, "
                          "X DOUBLE, N INTEGER)";

QString nuevaBase(const QString &nombre)
{
    const QString ruta = carpeta->filePath(nombre);
    QFile::remove(ruta);
    QFile::remove(ruta + "-wal");
    QFile::remove(ruta + "-shm");
    BDatos::CreaBaseDatos(ruta);
    BDatos bd;
    bd.AbrirGrupo(ruta, false);
    sqlite3_exec(bd.Handle(), kCrea, nullptr, nullptr, nullptr);
    bd.Cerrar();
    return ruta;
}

sqlite3 *abreCruda(const QString &ruta)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The durability the program gives each commit: the log synced.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    JetFunciones::RegistraColacion(db);
    return db;
}

// Codes of the rows, made before timing for both sides.
const std::vector<QByteArray> &codigosUtf8()
{
    static std::vector<QByteArray> v;
    if (v.empty())
        for (int i = 0; i < kFilasBloque; ++i)
            v.push_back(QStringLiteral("23-001-%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8());
    return v;
}

const std::vector<QString> &codigos()
{
    static std::vector<QString> v;
    if (v.empty())
        for (const QByteArray &c : codigosUtf8())
            v.push_back(QString::fromUtf8(c));
    return v;
}

void insertaCrudo(sqlite3 *db, int filas, bool enBloque)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO T (ID, COD, NOMBRE, X, N) VALUES (?,?,?,?,?)", -1, &st, nullptr);
    if (enBloque)
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const std::vector<QByteArray> &cods = codigosUtf8();
    for (int i = 0; i < filas; ++i) {
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, cods[size_t(i)].constData(), int(cods[size_t(i)].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "Parcela de olivar", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 4, i * 0.5);
        sqlite3_bind_int(st, 5, i % 7);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    if (enBloque)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void insertaDynaset(BDatos &bd, int filas, bool enBloque)
{
    const std::vector<QString> &cods = codigos();
    const QString nombre = QStringLiteral("Parcela de olivar");
    Recordset rs = bd.AbreDynamic("SELECT * FROM T WHERE 1 = 0");
    if (enBloque)
        bd.BeginTrans();
    // Field names as the program writes them, with no conversion per call.
    for (int i = 0; i < filas; ++i) {
        rs.AddNew();
        rs.SetField(QStringLiteral("ID"), i);
        rs.SetField(QStringLiteral("COD"), cods[size_t(i)]);
        rs.SetField(QStringLiteral("NOMBRE"), nombre);
        rs.SetField(QStringLiteral("X"), i * 0.5);
        rs.SetField(QStringLiteral("N"), i % 7);
        rs.Update();
    }
    if (enBloque)
        bd.CommitTrans();
}

QString baseLectura()
{
    static QString ruta;
    if (ruta.isEmpty()) {
        ruta = nuevaBase("lectura.mdb");
        sqlite3 *db = abreCruda(ruta);
        insertaCrudo(db, kFilasLectura, true);
        sqlite3_close(db);
    }
    return ruta;
}

const char *const kConsulta = "SELECT ID, COD, NOMBRE, X, N FROM T";

// Each side of the snapshot's ratio reads the table this many times.
constexpr int kLecturas = 5;

bool lecturaSnapshot(Tramo &t)
{
    BDatos bd;
    bd.AbrirGrupo(baseLectura(), false);
    t.Mide([&] {
        for (int i = 0; i < kLecturas; ++i) {
            Recordset rs = bd.AbreStatic(kConsulta);
            qint64 suma = 0;
            while (!rs.Eof()) {
                suma += rs.Field(0).toInt();
                suma += rs.Field(1).toString().size();
                suma += rs.Field(2).toString().size();
                suma += qint64(rs.Field(3).toDouble());
                suma += rs.Field(4).toInt();
                rs.MoveNext();
            }
            benchmark::DoNotOptimize(suma);
        }
    });
    return true;
}

bool lecturaCruda(Tramo &t)
{
    sqlite3 *db = abreCruda(baseLectura());
    t.Mide([&] {
        for (int i = 0; i < kLecturas; ++i) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr);
            qint64 suma = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                suma += sqlite3_column_int(st, 0);
                suma += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                                          sqlite3_column_bytes(st, 1)).size();
                suma += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)),
                                          sqlite3_column_bytes(st, 2)).size();
                suma += qint64(sqlite3_column_double(st, 3));
                suma += sqlite3_column_int(st, 4);
            }
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(suma);
        }
    });
    sqlite3_close(db);
    return true;
}

// One commit a row.
void BM_dynaset(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString ruta = nuevaBase("dynaset.mdb");
        BDatos bd;
        bd.AbrirGrupo(ruta, false);
        state.ResumeTiming();
        insertaDynaset(bd, kFilasCommit, false);
        state.PauseTiming();
        bd.Cerrar();
        state.ResumeTiming();
    }
}

// The same on bare SQLite.
void BM_raw(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString ruta = nuevaBase("cruda.mdb");
        sqlite3 *db = abreCruda(ruta);
        state.ResumeTiming();
        insertaCrudo(db, kFilasCommit, false);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// The bulk inserts of the program's layer and of bare SQLite, each side
// timing only its inserts.
bool bloqueDynaset(Tramo &t)
{
    BDatos bd;
    bd.AbrirGrupo(nuevaBase("dynaset.mdb"), false);
    t.Mide([&] { insertaDynaset(bd, kFilasBloque, true); });
    bd.Cerrar();
    return true;
}

bool bloqueCrudo(Tramo &t)
{
    sqlite3 *db = abreCruda(nuevaBase("cruda.mdb"));
    t.Mide([&] { insertaCrudo(db, kFilasBloque, true); });
    sqlite3_close(db);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    carpeta = &dir;
    const auto ms = benchmark::kMillisecond;
    RegistraLados("snapshot_pair", {{"snapshot", lecturaSnapshot}, {"snapshot_raw", lecturaCruda}},
                  {{"snapshot", "snapshot_raw"}}, 9);
    benchmark::RegisterBenchmark("dynaset_commit", BM_dynaset)->Unit(ms)->Iterations(1)->Repetitions(9);
    benchmark::RegisterBenchmark("raw_commit", BM_raw)->Unit(ms)->Iterations(1)->Repetitions(9);
    RegistraLados("bulk", {{"dynaset_bulk", bloqueDynaset}, {"raw_bulk", bloqueCrudo}}, {{"dynaset_bulk", "raw_bulk"}},
                  15);
    codigos();
    Entrelaza(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recogedor r;
    benchmark::RunSpecifiedBenchmarks(&r);
    for (auto it = r.tiempos.cbegin(); it != r.tiempos.cend(); ++it)
        std::fprintf(stderr, "%s: %.2f ms (CPU %.2f ms)\n", qPrintable(it.key()), it.value(), r.cpu.value(it.key()));
    ImprimeFigura("snapshot_vs_raw", r.RazonLados("snapshot", "snapshot_raw"));
    ImprimeFigura("dynaset_vs_raw_inserts", r.Razon("dynaset_commit", "raw_commit"));
    ImprimeFigura("bulk_vs_raw_inserts", r.RazonLados("dynaset_bulk", "raw_bulk"));
    return CompruebaLimites(r, {{"snapshot_vs_raw", 1.5}, {"dynaset_vs_raw_inserts", 1.5}, {"bulk_vs_raw_inserts", 2}})
               ? 0
               : 1;
}
