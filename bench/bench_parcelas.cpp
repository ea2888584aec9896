// Figures of the program at scale against bare SQLite, on one generated
// parcel database (50,000 parcel-campaigns, 2,000,000 dated records), in one run;
// PARVEL_BENCH_FORMA=asociacion gives it a grower association's shape (25,000
// parcels in two campaigns) instead of 5,000 parcels in ten. Each benchmark is
// repeated, its repetitions interleaved with the others' in a random order, and
// its median kept:
//   search_vs_raw  the parcel search by an operation datum in every campaign / one bare join giving the
//                  listed rows (the records of the type read through the index by type and active ingredient)
//   search_values_vs_raw  the search's list of values of an operation datum in every campaign / the bare
//                  distinct values of the type from that index, each kept when a record of a parcel has it
//   search_mark_vs_raw    "Seleccionar este grupo de parcelas" after that search (the parcels found marked,
//                  the others unmarked) / two bare updates in one transaction
//   node_vs_raw    opening one municipality node of the tree / the bare query of its parcels
//   lookup_vs_raw  10,000 single-value lookups / a bare prepared statement
//   edit_vs_raw    edit and update of 10,000 rows through a dynaset / bare updates
//   treatment_save_vs_raw  a treatment card read and saved under a new order number / the bare select of
//                  its rows and the bare insert of the same rows in one transaction
//   weekly_index_vs_raw    the weekly treatment frequency index of the last campaign, all parcels marked /
//                  one bare grouped query giving the treatments of each week
//   sampling_stats_vs_raw  the sampling statistics of the pest samplings of the last campaign, whole region /
//                  two bare grouped queries giving every datum's figures
//   average_parcel_vs_raw  the average parcel of the last campaign's parcels, all marked, every province /
//                  one bare grouped query a sampling type giving each week's figures
//   parcel_vs_raw  a parcel chosen in the working window's tree (the parcel sheet, the band and the history
//                  filled) / the bare selects of the rows they show
//   sheet_<name>_vs_raw  a sheet's tab chosen on one parcel / the bare selects of the rows the sheet shows;
//                  sheet_vs_raw is the worst of them
//   treatment_open_vs_raw  the card of the parcel's latest treatment opened from the treatments sheet, until
//                  shown filled / the bare selects of its rows
//   agenda_vs_raw  the agenda opened on 5,000 holders / the bare selects of its types, list and card
//   graph_vs_raw   the seasonal graph of a parcel opened and a pest curve drawn / the bare selects of its
//                  selectors' lists and of the curve's points
//   phyto_report_vs_raw    the phytosanitary report of the insect treatments of the last campaign, all its
//                  parcels marked / the treated parcel-days read once into a table by hand and three bare
//                  grouped queries over it giving the report's lists
//   periodic_reports_vs_raw  the periodic reports window opened on the last campaign until it shows / the
//                  bare queries of the lists it shows
//   periodic_municipality_ms, periodic_region_ms  a change of municipality in that window, and to the whole
//                  region (its counts and lists filled again)
//   notebook_vs_raw        every sheet of the generated farm notebook (200 parcels of the last campaign)
//                  printed to a PDF file / the bare queries of the rows and values its pages show
//   mobile_import_vs_raw, web_import_vs_raw  a mobile-app file and web-app templates of a campaign's number of
//                  parcels imported into a new operator database / the same rows written by bare inserts into
//                  a copy of the empty database; *_growth: the time over the time at half the parcels (CPU time)
//   exchange_export_vs_raw  an exchange database of a fifth of the last campaign's parcels / one bare
//                  INSERT … SELECT a table from the attached parcel database (CPU time)
//   exchange_import_vs_raw  that exchange database imported into an empty one / the same, attached (CPU time)
// and the absolute start-up, search and report times, the first start of the
// generated file, the start of a copy of it whose first start was killed as
// soon as its window showed, in the middle of a save (restart_after_crash_ms),
// and the peak memory. PARVEL_BENCH_TAMANO sets the
// parcel-campaigns of the database (50,000 when unset) for a quick run;
// PARVEL_BENCH_CARPETA keeps the generated database (a folder a shape).
// Each figure over its limit (kLimites) is told as "FUERA DE LÍMITE", as is
// each benchmark that failed, and the program then ends with 1.
#include "bench_intercambio.h"
#include "generador.h"
#include "recogedor.h"

#include "agenda/frmagenda.h"
#include "app/instalaventanas.h"
#include "core/basesdatos.h"
#include "core/claves.h"
#include "core/controllista.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoinicio.h"
#include "core/listas_ventanas.h"
#include "core/progreso.h"
#include "core/registroventanas.h"
#include "core/terminaprograma.h"
#include "core/valortabla.h"
#include "graph/frmgraficas.h"
#include "model/buscadorparcelas.h"
#include "model/camposcultivo.h"
#include "model/llenalistas.h"
#include "platform/ajustes.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/dialogoarchivo.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"
#include "reports/estadisticamuestreos.h"
#include "reports/informefito.h"
#include "reports/parcelamedia.h"
#include "startup/compruebaversion.h"
#include "sheets/frmbarraregistros.h"
#include "sheets/frmhojaaplicaciones.h"
#include "sheets/frmhojamuestreos.h"
#include "treatments/claplicacion.h"
#include "treatments/frmnewaplic2.h"
#include "notebook/fichasce.h"
#include "notebook/hojace.h"
#include "notebook/periodoce.h"
#include "notebook/salidace_ventanas.h"
#include "core/consultas.h"
#include "core/listados_ventanas.h"
#include "treatments/ordentratamiento.h"
#include "workwindow/frmmain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Globales;

namespace {

constexpr int kAnio = 2023;
constexpr int kConsultas = 10000;
const char *const kTipo = "TRATFP1";
const char *const kMateria = "Spinosad";

QString g_programa;   // program folder of the run
QString g_parcelas;   // the generated parcel database
QString g_comun;      // the common auxiliary database
QStringList g_municipios;
qint64 g_parcelasCampania = 0;  // parcels of one campaign

void prepara(const QString &carpeta)
{
    const QString origen = QStringLiteral(PARVEL_SHARE_DIR_CONSTRUIDA);
    g_programa = carpeta + QStringLiteral("/programa");
    QDir().mkpath(g_programa);
    for (const char *f : {"PVOlivo.MDB", "PVCmn.MDB", "PVLOlivo.ejp", "PVLOlivo4.MDB", "PvlClima.ejp"}) {
        const QString destino = g_programa + QLatin1Char('/') + QLatin1String(f);
        QFile::remove(destino);
        QFile::copy(origen + QLatin1Char('/') + QLatin1String(f), destino);
        QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
    }
    CarpetaPrograma::Fija(g_programa);
    g_comun = g_programa + QStringLiteral("/PVCmn.MDB");
    QDir().mkpath(carpeta + QStringLiteral("/ajustes"));
    Ajustes::FijaCarpeta(carpeta + QStringLiteral("/ajustes"));
    Mensajes::InstalaGuion();
    DialogoArchivo::InstalaGuion();

    LlenaTablasCultivo();
    NoCultivoActual = NumeroCultivo(QStringLiteral("Olivo"));
    VersionPrograma = QStringLiteral("7.6.3c");
    PasoGestionIntegrada = 0;
    InicioNormal = 1;
    ModoBDClima = QStringLiteral("Int");
    FijaTerminaPrograma([](int c) { std::fprintf(stderr, "el arranque terminó el programa (%d)\n", c); });
    InstalaVentanas();

    const QString app = QStringLiteral("Parvel");
    Ajustes::SaveSetting(app, QStringLiteral("Olivo"), QStringLiteral("BDRemind"), QStringLiteral("True"));
    Ajustes::SaveSetting(app, QStringLiteral("Olivo"), QStringLiteral("BDPathLocate"), g_parcelas);
    Ajustes::SaveSetting(app, QStringLiteral("Olivo"), QStringLiteral("BDLocate"), QFileInfo(g_parcelas).absolutePath() + QLatin1Char('/'));
}

frmMain *abreVentana()
{
    frmMain::Mostrar(QStringLiteral("Olivo"));
    QApplication::processEvents();
    return frmMain::Instancia();
}

// The messages the start-up showed, on the error output.
void cuentaMensajes()
{
    for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(m.texto));
}

void cierraVentana()
{
    if (frmMain *w = frmMain::Instancia()) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmMain::Instancia() == w)
            delete w;
    }
    Mensajes::LimpiaGuion();
}

// Ends a benchmark that drove the working window: a failure is told with
// the messages the window showed, and the window is closed.
void terminaEnVentana(benchmark::State &state, const char *error)
{
    if (error) {
        cuentaMensajes();
        state.SkipWithError(error);
    }
    cierraVentana();
}

sqlite3 *abreCruda(const QString &ruta)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    JetFunciones::RegistraColacion(db);
    return db;
}

// The same, with the common auxiliary database attached as cmn.
sqlite3 *abreCrudaConComun(const QString &ruta)
{
    sqlite3 *db = abreCruda(ruta);
    const QByteArray adjunta = "ATTACH DATABASE '" + QFile::encodeName(g_comun) + "' AS cmn";
    sqlite3_exec(db, adjunta.constData(), nullptr, nullptr, nullptr);
    return db;
}

// Steps a statement to its end, reading every column as a program would.
qint64 leeTodo(sqlite3_stmt *st)
{
    qint64 suma = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            suma += sqlite3_column_type(st, c) == SQLITE_TEXT
                ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)).size()
                : sqlite3_column_int64(st, c);
    sqlite3_reset(st);
    return suma;
}

qint64 consultaCruda(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const qint64 r = leeTodo(st);
    sqlite3_finalize(st);
    return r;
}

void BM_open(benchmark::State &state)
{
    for (auto _ : state) {
        frmMain *w = abreVentana();
        state.PauseTiming();
        const bool llena = w && w->trvParcelas()->topLevelItemCount() > 0;
        if (!llena)
            cuentaMensajes();
        cierraVentana();
        state.ResumeTiming();
        if (!llena) {
            state.SkipWithError("la ventana no se abrió con el árbol lleno");
            break;
        }
    }
}

void BM_search(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    QTreeWidget lista;
    lista.setColumnCount(6);
    if (!BDCmn.EstaAbierta())
        BDCmn.Abrir(g_comun, ClaveBDAuxiliar());
    for (auto _ : state) {
        BuscadorParcelas b;
        b.Pestana = 2;
        b.TipoOPC = QString::fromLatin1(kTipo);
        b.Listo = true;
        b.BD = &bd;
        QList<FilaVista> filas;
        b.BuscaParcelas(bd, filas, QStringLiteral("DATO4"), QString::fromLatin1(kMateria), 0);
        lista.clear();
        AnadeFilas(&lista, filas);
        if (lista.topLevelItemCount() == 0) {
            state.SkipWithError("la búsqueda no encontró nada");
            break;
        }
    }
}

// A bare select of the search, prepared every iteration on a bare connection
// with the common database as cmn, the type and the active ingredient bound
// as ?1 and ?2 where it has them, every row read.
void consultaDeBusqueda(benchmark::State &state, const char *sql)
{
    sqlite3 *db = abreCrudaConComun(g_parcelas);
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_bind_text(st, 1, kTipo, -1, SQLITE_STATIC);
        if (sqlite3_bind_parameter_count(st) > 1)
            sqlite3_bind_text(st, 2, kMateria, -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(leeTodo(st));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void BM_search_raw(benchmark::State &state)
{
    consultaDeBusqueda(
        state,
        "SELECT P.CODPARCELA, P.DATO1, PR.DESCPROVINCIA, T.DESCTERMINO, P.ANIO, P.DATO2, P.DATO18, P.CODPARCELA_old "
        "FROM (SELECT DISTINCT CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA FROM D_OPC INDEXED BY D_OPC_TipoDATO4 "
        "WHERE TIPOMUESTREO = ?1 AND DATO4 = ?2) O "
        "JOIN D_PARCELAS P ON P.CODPROVINCIA = O.CODPROVINCIA AND P.CODTERMINO = O.CODTERMINO "
        "AND P.CODPARCELA = O.CODPARCELA AND P.ANIO = O.CAMPAÑA "
        "LEFT JOIN cmn.B_PROVINCIAS PR ON PR.CODPROVINCIA = P.CODPROVINCIA "
        "LEFT JOIN cmn.B_TERMINOS T ON T.CODPROVINCIA = P.CODPROVINCIA AND T.CODTERMINO = P.CODTERMINO "
        "ORDER BY P.CODPROVINCIA, P.CODTERMINO, P.ANIO");
}

// The search's list of values of an operation datum, every campaign: the
// distinct values of the type's records that belong to a parcel.
void BM_search_values(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    QComboBox combo;
    for (auto _ : state) {
        LlenaComboValoresDatoOPC(bd, QStringLiteral("Busca"), ListaDe(&combo), QString::fromLatin1(kTipo),
                                 QStringLiteral("DATO4"), QString(), QString(), 0, 3, QString(), QString(), 0, 0);
        if (combo.count() == 0) {
            state.SkipWithError("la lista de valores salió vacía");
            break;
        }
    }
}

void BM_search_values_raw(benchmark::State &state)
{
    consultaDeBusqueda(state,
                       "SELECT V.DATO4 FROM (SELECT DISTINCT DATO4 FROM D_OPC INDEXED BY D_OPC_TipoDATO4 "
                       "WHERE TIPOMUESTREO = ?1 AND DATO4 <> '') V WHERE EXISTS (SELECT 1 FROM D_OPC O "
                       "INDEXED BY D_OPC_TipoDATO4 JOIN D_PARCELAS P ON P.CODPROVINCIA = O.CODPROVINCIA "
                       "AND P.CODTERMINO = O.CODTERMINO AND P.CODPARCELA = O.CODPARCELA AND P.ANIO = O.CAMPAÑA "
                       "WHERE O.TIPOMUESTREO = ?1 AND O.DATO4 = V.DATO4 AND P.CODTERMINO NOT LIKE '-%')");
}

// "Seleccionar este grupo de parcelas" after a search by an operation datum
// in every campaign: the parcels found marked, every other one unmarked.
void BM_search_mark(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    BuscadorParcelas b;
    b.Pestana = 2;
    b.TipoOPC = QString::fromLatin1(kTipo);
    b.Listo = true;
    b.BD = &bd;
    QList<FilaVista> filas;
    b.BuscaParcelas(bd, filas, QStringLiteral("DATO4"), QString::fromLatin1(kMateria), 0);
    for (auto _ : state)
        b.MarcaGrupo();
    Recordset n = bd.AbreStatic(QStringLiteral("SELECT COUNT(*) FROM D_PARCELAS WHERE MARCA = True"));
    if (n.Field(0).toInt() != filas.size())
        state.SkipWithError("no quedaron marcadas las parcelas encontradas");
}

void BM_search_mark_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    sqlite3_stmt *st = nullptr;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "UPDATE D_PARCELAS SET MARCA = 0 WHERE MARCA <> 0", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE D_PARCELAS SET MARCA = -1 WHERE rowid IN (SELECT P.rowid FROM D_OPC O "
                           "INDEXED BY D_OPC_TipoDATO4 JOIN D_PARCELAS P ON P.CODPROVINCIA = O.CODPROVINCIA "
                           "AND P.CODTERMINO = O.CODTERMINO AND P.CODPARCELA = O.CODPARCELA AND P.ANIO = O.CAMPAÑA "
                           "WHERE O.TIPOMUESTREO = ?1 AND O.DATO4 = ?2)",
                           -1, &st, nullptr);
        if (!st) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            break;
        }
        sqlite3_bind_text(st, 1, kTipo, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kMateria, -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

QTreeWidgetItem *nodo(QTreeWidget *arbol, const QString &clave)
{
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave)
            return *it;
    return nullptr;
}

// Alternates between two municipalities, so each opening reads its parcels.
void BM_node(benchmark::State &state)
{
    frmMain *w = abreVentana();
    QTreeWidget *arbol = w ? w->trvParcelas() : nullptr;
    const QStringList claves{QStringLiteral("M") + g_municipios.at(1), QStringLiteral("M") + g_municipios.at(2)};
    int i = 0;
    const char *error = nullptr;
    for (auto _ : state) {
        QTreeWidgetItem *n = arbol ? nodo(arbol, claves.at(i++ % 2)) : nullptr;
        if (!n) {
            error = "no hay nodo del municipio";
            break;
        }
        arbol->setCurrentItem(n);
        emit arbol->itemClicked(n, 0);
        if (n->childCount() == 0) {
            error = "el municipio se abrió sin parcelas";
            break;
        }
    }
    terminaEnVentana(state, error);
}

void BM_node_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    int i = 0;
    for (auto _ : state) {
        const QString &m = g_municipios.at(1 + i++ % 2);
        const QByteArray prov = m.section(QLatin1Char('-'), 0, 0).toUtf8();
        const QByteArray term = m.section(QLatin1Char('-'), 1, 1).toUtf8();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT CODIGOPT, CODPARCELA, DATO1, CODPARCELA_old FROM D_PARCELAS WHERE ANIO = 2023 "
                               "AND CODPROVINCIA = ? AND CODTERMINO = ? ORDER BY CODPARCELA_old, CODPARCELA, DATO1",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, prov.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, term.constData(), -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(leeTodo(st));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void BM_lookup(benchmark::State &state)
{
    BDatos cmn;
    cmn.Abrir(g_comun, ClaveBDAuxiliar());
    const QString tabla = QStringLiteral("B_TERMINOS");
    const QString campoTerm = QStringLiteral("CODTERMINO");
    const QString campoProv = QStringLiteral("CODPROVINCIA");
    const QString campoDesc = QStringLiteral("DESCTERMINO");
    std::vector<std::pair<QString, QString>> claves;
    for (const QString &m : std::as_const(g_municipios))
        claves.emplace_back(m.section(QLatin1Char('-'), 0, 0), m.section(QLatin1Char('-'), 1, 1));
    for (auto _ : state) {
        qint64 s = 0;
        for (int i = 0; i < kConsultas; ++i) {
            const auto &c = claves[size_t(i) % claves.size()];
            s += LeeValorTabla(cmn, tabla, campoTerm, c.second, campoProv, c.first, 0, campoDesc).size();
        }
        benchmark::DoNotOptimize(s);
    }
}

void BM_lookup_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_comun);
    std::vector<std::pair<QByteArray, QByteArray>> claves;
    for (const QString &m : std::as_const(g_municipios))
        claves.emplace_back(m.section(QLatin1Char('-'), 0, 0).toUtf8(), m.section(QLatin1Char('-'), 1, 1).toUtf8());
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT DESCTERMINO FROM B_TERMINOS WHERE CODTERMINO = ? AND CODPROVINCIA = ?", -1, &st, nullptr);
    for (auto _ : state) {
        qint64 s = 0;
        for (int i = 0; i < kConsultas; ++i) {
            const auto &c = claves[size_t(i) % claves.size()];
            sqlite3_bind_text(st, 1, c.second.constData(), int(c.second.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, c.first.constData(), int(c.first.size()), SQLITE_STATIC);
            s += leeTodo(st);
        }
        benchmark::DoNotOptimize(s);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The parcel-campaigns of the last two campaigns: 10,000 rows. Their place
// name is edited (not the notebook column the notebook figure reads).
const char *const kFilasEdicion = "SELECT * FROM D_PARCELAS WHERE ANIO >= 2022";

void BM_edit(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    int vuelta = 0;
    for (auto _ : state) {
        const QString valor = QStringLiteral("Edición %1").arg(++vuelta);
        bd.BeginTrans();
        Recordset rs = bd.AbreDynamic(QString::fromLatin1(kFilasEdicion));
        for (; !rs.Eof(); rs.MoveNext()) {
            rs.Edit();
            rs.SetField(QStringLiteral("DATO11"), valor);
            rs.Update();
        }
        bd.CommitTrans();
    }
}

void BM_edit_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    int vuelta = 0;
    sqlite3_stmt *lee = nullptr;
    sqlite3_stmt *cambia = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM D_PARCELAS WHERE ANIO >= 2022", -1, &lee, nullptr);
    sqlite3_prepare_v2(db, "UPDATE D_PARCELAS SET DATO11 = ? WHERE rowid = ?", -1, &cambia, nullptr);
    for (auto _ : state) {
        const QByteArray valor = QStringLiteral("Edición %1").arg(++vuelta).toUtf8();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(lee) == SQLITE_ROW) {
            sqlite3_bind_text(cambia, 1, valor.constData(), int(valor.size()), SQLITE_STATIC);
            sqlite3_bind_int64(cambia, 2, sqlite3_column_int64(lee, 0));
            sqlite3_step(cambia);
            sqlite3_reset(cambia);
        }
        sqlite3_reset(lee);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(lee);
    sqlite3_finalize(cambia);
    sqlite3_close(db);
}

// The treatment of the generated records: the header row of the first
// parcel of the second municipality, day 27 of the last campaign.
const int kDiaTratamiento = 27;

QString codigoTratado()
{
    return g_municipios.at(1) + QStringLiteral("-001-00047-01-00");
}

qint64 ultimaFila(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(rowid) FROM D_OPC", -1, &st, nullptr);
    const qint64 r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return r;
}

void borraDesde(sqlite3 *db, qint64 fila)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM D_OPC WHERE rowid > ?", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, fila);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// Each side first makes one untimed round: its statements prepared, and the
// pages of the rows and indexes it writes read and the log begun (the first
// commit after a checkpoint syncs the log's header), so that neither pays
// for the other's warm cache.
void BM_treatment(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    const qint64 antes = ultimaFila(bd.Handle());
    int n = 0;
    const auto ronda = [&]() -> const char * {
        clAplicacion a;
        if (a.LeeAplicParcelaFecha(bd, codigoTratado(), 0, kAnio, kDiaTratamiento, QString()) == 0)
            return "no se leyó el tratamiento";
        a.NoOrden = QStringLiteral("Banco %1").arg(++n);
        return a.GuardaAplicacion(bd) == 1 ? nullptr : "no se guardó el tratamiento";
    };
    ronda();
    borraDesde(bd.Handle(), antes);
    for (auto _ : state) {
        if (const char *error = ronda()) {
            state.SkipWithError(error);
            break;
        }
        state.PauseTiming();
        borraDesde(bd.Handle(), antes);
        state.ResumeTiming();
    }
}

void BM_treatment_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    const qint64 antes = ultimaFila(db);
    const QByteArray codigo = codigoTratado().toUtf8();
    const QByteArray prov = g_municipios.at(1).section(QLatin1Char('-'), 0, 0).toUtf8();
    const QByteArray term = g_municipios.at(1).section(QLatin1Char('-'), 1, 1).toUtf8();
    sqlite3_stmt *lee = nullptr;
    sqlite3_stmt *pon = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM D_OPC WHERE CODIGOPT = ? AND ANIO = ? AND DIAJUL = ? "
                           "AND TIPOMUESTREO LIKE 'TRATF%'", -1, &lee, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO D_OPC (CODIGOPT, CODPROVINCIA, CODTERMINO, CODPARCELA, CAMPAÑA, CODPARCELA_old, "
                           "DIAORD, DIAOR2, DIAJUT, DIAJES, ANIO, TIPOMUESTREO, DIAJUL, DATOCLAVE, DATO1) "
                           "VALUES (?1, ?2, ?3, '001-00047-01-00', ?4, 2, ?5, ?5, ?6, ?7, ?4, 'TRATFA0', ?5, ?8, ?8)",
                       -1, &pon, nullptr);
    int n = 0;
    const auto ronda = [&] {
        sqlite3_bind_text(lee, 1, codigo.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int(lee, 2, kAnio);
        sqlite3_bind_int(lee, 3, kDiaTratamiento);
        qint64 filas = 0;
        while (sqlite3_step(lee) == SQLITE_ROW)
            ++filas;
        sqlite3_reset(lee);
        const QByteArray orden = QStringLiteral("Banco %1").arg(++n).toUtf8();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (qint64 i = 0; i < filas; ++i) {
            sqlite3_bind_text(pon, 1, codigo.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(pon, 2, prov.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(pon, 3, term.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_int(pon, 4, kAnio);
            sqlite3_bind_int(pon, 5, kDiaTratamiento);
            sqlite3_bind_int(pon, 6, kAnio * 1000 + kDiaTratamiento);
            sqlite3_bind_int(pon, 7, kAnio * 1000 + kDiaTratamiento);
            sqlite3_bind_text(pon, 8, orden.constData(), -1, SQLITE_STATIC);
            sqlite3_step(pon);
            sqlite3_reset(pon);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    ronda();
    borraDesde(db, antes);
    for (auto _ : state) {
        ronda();
        state.PauseTiming();
        borraDesde(db, antes);
        state.ResumeTiming();
    }
    sqlite3_finalize(lee);
    sqlite3_finalize(pon);
    sqlite3_close(db);
}

// The treated object of the generated insect treatments (the example's).
QString g_objeto;

void BM_weekly(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    ParametrosFito p;
    p.Tipo = QString::fromLatin1(kTipo);
    p.Objetos = {g_objeto};
    p.NumParcelas = g_parcelasCampania;
    for (auto _ : state) {
        const QList<SemanaFito> r =
            IndiceFrecuenciaSemanal(bd, p, QDate(kAnio, 1, 1), QDate(kAnio, 12, 31), false, QDate(kAnio, 12, 31));
        if (r.size() != 53 || std::all_of(r.begin(), r.end(), [](const SemanaFito &s) { return s.Celdas.first().isEmpty(); })) {
            state.SkipWithError("el índice semanal salió vacío");
            break;
        }
    }
}

// The same weeks (from 1 January, seven days each) in one grouped query.
void BM_weekly_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    const QByteArray objeto = g_objeto.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT (DIAJES % 1000 - 1) / 7, count(*) FROM (SELECT DISTINCT P.CODPROVINCIA, P.CODTERMINO, "
                           "P.CODPARCELA, O.DIAJES FROM D_PARCELAS P JOIN D_OPC O ON P.CODPROVINCIA = O.CODPROVINCIA "
                           "AND P.CODTERMINO = O.CODTERMINO AND P.CODPARCELA = O.CODPARCELA AND P.ANIO = O.CAMPAÑA "
                           "WHERE P.MARCA <> 0 AND O.TIPOMUESTREO = ?1 AND O.DIAJES BETWEEN ?2 AND ?3 AND O.DATO9 = ?4) "
                           "GROUP BY 1",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kTipo, -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, kAnio * 1000 + 1);
        sqlite3_bind_int(st, 3, kAnio * 1000 + 365);
        sqlite3_bind_text(st, 4, objeto.constData(), -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(leeTodo(st));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// The data of the pest samplings the statistics report (codes "P01" to
// "P08" of the crop's auxiliary database).
constexpr int kDatosMuestreo = 8;

void BM_sampling(benchmark::State &state)
{
    BDatos bd, aux;
    bd.AbrirGrupo(g_parcelas, false);
    aux.Abrir(g_programa + QStringLiteral("/PVOlivo.MDB"), ClaveBDAuxiliar());
    CriteriosInforme c;
    c.Anio = kAnio;
    c.DiaIni = kAnio * 1000 + 1;
    c.DiaFin = kAnio * 1000 + 365;
    for (auto _ : state) {
        const auto filas = CalculaMuestreos(bd, aux, c, QStringLiteral("P"), 2, 0);
        if (filas.size() != kDatosMuestreo || filas.first().Columnas.at(3) == QStringLiteral("0")) {
            state.SkipWithError("la estadística de muestreos salió vacía");
            break;
        }
    }
}

void BM_sampling_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    QByteArray obs = "SELECT ", par = "SELECT count(*)", mayor;
    for (int k = 1; k <= kDatosMuestreo; ++k) {
        const QByteArray d = "M.DATO" + QByteArray::number(k);
        const QByteArray v = "CASE WHEN " + d + " >= 0 THEN " + d + " END";
        obs += QByteArray(k > 1 ? ", " : "") + "max(" + v + "), avg(" + v + "), min(" + v + "), count(" + v + "), sum(" + d + " = 0)";
        par += ", sum(m" + QByteArray::number(k) + " > 0), count(m" + QByteArray::number(k) + ")";
        mayor += ", max(" + v + ") AS m" + QByteArray::number(k);
    }
    const QByteArray desde = " FROM D_PARCELAS P JOIN D_MUESTREOS M ON P.CODPROVINCIA = M.CODPROVINCIA AND "
                             "P.CODTERMINO = M.CODTERMINO AND P.CODPARCELA = M.CODPARCELA AND P.ANIO = M.CAMPAÑA "
                             "WHERE P.ANIO = 2023 AND P.CODTERMINO NOT LIKE '-%' AND M.TIPOMUESTREO = 'P' "
                             "AND M.DIAJES BETWEEN 2023001 AND 2023365";
    obs += desde;
    par += " FROM (SELECT 1" + mayor + desde + " GROUP BY P.CODPROVINCIA, P.CODTERMINO, P.CODPARCELA)";
    for (auto _ : state) {
        benchmark::DoNotOptimize(consultaCruda(db, obs.constData()));
        benchmark::DoNotOptimize(consultaCruda(db, par.constData()));
    }
    sqlite3_close(db);
}

void BM_average(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    ParametrosMedia p;
    p.Config.Codigo = QStringLiteral("BANCO");
    p.Config.Descripcion = QStringLiteral("Banco");
    p.Config.Anio = kAnio;
    p.UnaProvincia = false;
    for (auto _ : state) {
        if (CalculaParcelaMedia(bd, p, nullptr, SinProgreso()) != 1) {
            state.SkipWithError("no se elaboró la parcela media");
            break;
        }
    }
}

// Each week's figures of every sampling type of the olive crop (windows
// Sunday to Saturday; 1 January 2023 is a Sunday), one grouped query a type:
// the averages and counts of the values not below 0 and, for phenology, the
// samplings and each stage's presence (a value above 1 counts as 1).
void BM_average_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    const struct {
        const char *tipo;
        int datos;
    } tipos[] = {{"F", 11}, {"P", 8}, {"E", 5}, {"A", 6}, {"U", 16}};
    std::vector<QByteArray> consultas;
    for (const auto &t : tipos) {
        QByteArray columnas = "count(*)";
        for (int k = 1; k <= t.datos; ++k) {
            const QByteArray d = "M.DATO" + QByteArray::number(k);
            if (qstrcmp(t.tipo, "F") == 0)
                columnas += ", sum(min(max(" + d + ", 0), 1))";
            else
                columnas += ", avg(" + d + ") FILTER (WHERE " + d + " >= 0), count(" + d + ") FILTER (WHERE " + d + " >= 0)";
        }
        consultas.push_back("SELECT (M.DIAOR2 - 1) / 7, " + columnas
                            + " FROM D_MUESTREOS M JOIN D_PARCELAS P ON P.CODPROVINCIA = M.CODPROVINCIA AND "
                              "P.CODTERMINO = M.CODTERMINO AND P.CODPARCELA = M.CODPARCELA AND P.ANIO = M.CAMPAÑA "
                              "WHERE P.MARCA <> 0 AND M.TIPOMUESTREO = '" + QByteArray(t.tipo)
                            + "' AND M.CODTERMINO NOT LIKE '-%' AND M.CAMPAÑA = 2023 AND M.DIAOR2 >= 1 GROUP BY 1");
    }
    for (auto _ : state)
        for (const QByteArray &sql : consultas)
            benchmark::DoNotOptimize(consultaCruda(db, sql.constData()));
    sqlite3_close(db);
}

// ---- The working window's actions on one parcel: a parcel chosen in the
// tree, each sheet's tab, a treatment card opened.

// The campaign the working window shows (the bare side reads the same);
// the last one until the window has shown a parcel.
int g_anioVentana = kAnio;

// The two parcels of the second municipality the actions alternate between.
QString parcelaVentana(int i)
{
    return g_municipios.at(1) + (i % 2 ? QStringLiteral("-001-00054-01-00") : QStringLiteral("-001-00047-01-00"));
}

// The working window with the second municipality's node opened; nullptr
// when it did not open.
frmMain *abreEnMunicipio()
{
    frmMain *w = abreVentana();
    QTreeWidget *arbol = w ? w->trvParcelas() : nullptr;
    QTreeWidgetItem *n = arbol ? nodo(arbol, QStringLiteral("M") + g_municipios.at(1)) : nullptr;
    if (!n)
        return nullptr;
    arbol->setCurrentItem(n);
    emit arbol->itemClicked(n, 0);
    return w;
}

// Clicks parcel i's item in the tree; false when it is not there or the
// window did not take it.
bool eligeParcela(frmMain *w, int i)
{
    QTreeWidget *arbol = w->trvParcelas();
    const QString codigo = parcelaVentana(i);
    QTreeWidgetItem *n = nodo(arbol, QStringLiteral("k") + codigo);
    if (!n)
        return false;
    arbol->setCurrentItem(n);
    emit arbol->itemClicked(n, 0);
    Recordset *rs = w->RecDParc();
    g_anioVentana = w->Seleccion().Anio;
    return w->Seleccion().CodigoPT == codigo && rs && !rs->Eof();
}

// The sheets' tabs, in the window's order.
struct PestanaBanco {
    const char *nombre;
    int indice;  // 1 to 6
};
const PestanaBanco kPestanas[] = {{"parcel", 1},     {"samplings", 2}, {"treatments", 3},
                                  {"operations", 4}, {"analyses", 5},  {"others", 6}};

void pulsaPestana(frmMain *w, int indice)
{
    w->tbsDatos()->setCurrentIndex(indice - 1);
}

// Between two clicks of a user the event loop deletes what the last action
// left to delete later (a chart's old items); untimed. Painting is left
// out, as in the other figures.
void esperaUsuario(benchmark::State &state)
{
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

void BM_parcel(benchmark::State &state)
{
    frmMain *w = abreEnMunicipio();
    int i = 0;
    const char *error = w ? nullptr : "no hay nodo del municipio";
    if (w)
        for (auto _ : state) {
            esperaUsuario(state);
            if (!eligeParcela(w, ++i)) {
                error = "la parcela no se cargó";
                break;
            }
        }
    terminaEnVentana(state, error);
}

// The keys of parcel i bound as ?1 province, ?2 municipality, ?3 parcel,
// ?4 campaign.
void enlazaParcela(sqlite3_stmt *st, int i, QByteArray &guarda)
{
    guarda = parcelaVentana(i).toUtf8();
    sqlite3_bind_text(st, 1, guarda.constData(), 2, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, guarda.constData() + 3, 3, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, guarda.constData() + 7, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 4, g_anioVentana);
}

// Runs each statement on parcel i's keys (a statement without parameters
// takes none), reading every row.
qint64 leeParcela(const std::vector<sqlite3_stmt *> &sentencias, int i)
{
    qint64 s = 0;
    QByteArray guarda;
    for (sqlite3_stmt *st : sentencias) {
        enlazaParcela(st, i, guarda);
        s += leeTodo(st);
    }
    return s;
}

// Statements prepared on a bare connection to the parcel database, with
// the common database attached as cmn.
class SentenciasCrudas
{
public:
    explicit SentenciasCrudas(const QString &ruta) : m_db(abreCrudaConComun(ruta)) {}
    ~SentenciasCrudas()
    {
        for (sqlite3_stmt *st : m_st)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    void Anade(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(m_db));
        m_st.push_back(st);
    }
    const std::vector<sqlite3_stmt *> &Todas() const { return m_st; }

private:
    sqlite3 *m_db;
    std::vector<sqlite3_stmt *> m_st;
};

// The records of the parcel-campaign of one sheet's table, by day.
#define PARCELA_CAMPANIA " WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 AND CODPARCELA = ?3 AND CAMPAÑA = ?4"

// What the parcel sheet, the band and the history list show: the
// parcel-campaign's row, the parcel's other campaigns, the names of its
// province and municipality, its vulnerable zone and every operation of the
// parcel-campaign.
void preparaParcelaCruda(SentenciasCrudas &s)
{
    s.Anade("SELECT DESCPROVINCIA FROM cmn.B_PROVINCIAS WHERE CODPROVINCIA = ?1");
    s.Anade("SELECT DESCTERMINO FROM cmn.B_TERMINOS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2");
    s.Anade("SELECT ZV.Z, ZV.DZ FROM cmn.PZV JOIN cmn.ZV ON PZV.Zona = ZV.Z "
            "WHERE PZV.PreCodT = ?1 || '-' || ?2 || '-' || substr(?3, 1, 3)");
    s.Anade("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 AND CODPARCELA = ?3 AND ANIO = ?4");
    s.Anade("SELECT ANIO FROM D_PARCELAS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 AND CODPARCELA = ?3 "
            "AND ANIO <> ?4 ORDER BY ANIO DESC");
    s.Anade("SELECT * FROM D_OPC" PARCELA_CAMPANIA " ORDER BY DIAJUT, TIPOMUESTREO");
}

void BM_parcel_raw(benchmark::State &state)
{
    SentenciasCrudas s(g_parcelas);
    preparaParcelaCruda(s);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(leeParcela(s.Todas(), ++i));
}

// The samplings sheet on its pest samplings (the type the generated
// database holds): false when it does not list them.
bool muestraPlagas(frmMain *w)
{
    pulsaPestana(w, 2);
    auto *hoja = dynamic_cast<frmHojaMuestreos *>(w->Hoja(3));
    QRadioButton *plagas = hoja ? hoja->Opcion(2) : nullptr;
    if (!plagas || plagas->text() != QStringLiteral("Plagas"))
        return false;
    plagas->click();
    return hoja->ComboFechas()->count() == BaseGenerada().muestreos;
}

// One sheet's tab chosen (each time from the parcel sheet, or from the
// operations sheet for the parcel sheet itself), on the first parcel; the
// samplings sheet shows the pest samplings.
void BM_sheet(benchmark::State &state, int indice)
{
    frmMain *w = abreEnMunicipio();
    const char *error = !w ? "no hay nodo del municipio" : !eligeParcela(w, 0) ? "la parcela no se cargó" : nullptr;
    if (!error && indice == 2 && !muestraPlagas(w))
        error = "la hoja de muestreos no muestra los de plagas";
    const int otra = indice == 1 ? 4 : 1;
    if (!error)
        for (auto _ : state) {
            state.PauseTiming();
            pulsaPestana(w, otra);
            state.ResumeTiming();
            esperaUsuario(state);
            pulsaPestana(w, indice);
            if (w->PestanaActual() != indice) {
                error = "la pestaña no se abrió";
                break;
            }
        }
    terminaEnVentana(state, error);
}

// The rows each sheet shows for the parcel-campaign: its record list and
// the record opened (the last), or the parcel row for the parcel sheet.
void preparaHojaCruda(SentenciasCrudas &s, int indice)
{
    switch (indice) {
    case 1:
        s.Anade("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 AND CODPARCELA = ?3 AND ANIO = ?4");
        break;
    case 2:
        s.Anade("SELECT * FROM D_MUESTREOS" PARCELA_CAMPANIA " ORDER BY DIAJES");
        break;
    case 3:
        s.Anade("SELECT DIAJES, DATO1 FROM D_OPC" PARCELA_CAMPANIA " AND TIPOMUESTREO LIKE 'TRAT_A%' ORDER BY DIAJES, DATO1");
        s.Anade("SELECT * FROM D_OPC" PARCELA_CAMPANIA " AND TIPOMUESTREO LIKE 'TRAT%' AND DIAJES = "
                "(SELECT max(DIAJES) FROM D_OPC" PARCELA_CAMPANIA " AND TIPOMUESTREO LIKE 'TRAT_A%')");
        break;
    case 4:
        s.Anade("SELECT * FROM D_OPC" PARCELA_CAMPANIA " AND TIPOMUESTREO <> 'INCID01' AND TIPOMUESTREO NOT LIKE 'TRAT%' "
                "AND TIPOMUESTREO NOT LIKE 'X%' ORDER BY DIAJES, DATO1");
        break;
    case 5:
        s.Anade("SELECT * FROM D_ANALISIS" PARCELA_CAMPANIA " ORDER BY DIAJES");
        break;
    case 6:
        s.Anade("SELECT * FROM D_OPC" PARCELA_CAMPANIA " AND (TIPOMUESTREO = 'INCID01' OR TIPOMUESTREO LIKE 'X%') "
                "ORDER BY DIAJES, DATO1");
        break;
    }
}

void BM_sheet_raw(benchmark::State &state, int indice)
{
    SentenciasCrudas s(g_parcelas);
    preparaHojaCruda(s, indice);
    for (auto _ : state)
        benchmark::DoNotOptimize(leeParcela(s.Todas(), 0));
}

// Runs cuando on each dialog shown, once its event loop runs.
class EnMostrarse : public QObject
{
public:
    explicit EnMostrarse(std::function<void(QDialog *)> cuando) : m_cuando(std::move(cuando))
    {
        qApp->installEventFilter(this);
    }
    ~EnMostrarse() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *d = qobject_cast<QDialog *>(objeto))
                QTimer::singleShot(0, d, [this, d] {
                    if (d->isVisible())
                        m_cuando(d);
                });
        return false;
    }

private:
    std::function<void(QDialog *)> m_cuando;
};

// The card of the treatment the treatments sheet shows (the parcel's
// latest) opened with its "Cambiar fecha" button, the window unlocked;
// timed until the card is shown filled, then closed.
void BM_treatment_open(benchmark::State &state)
{
    frmMain *w = abreEnMunicipio();
    const char *error = !w ? "no hay nodo del municipio" : !eligeParcela(w, 0) ? "la parcela no se cargó" : nullptr;
    auto *hoja = w ? dynamic_cast<frmHojaAplicaciones *>(w->Hoja(5)) : nullptr;
    if (!error) {
        pulsaPestana(w, 3);
        w->Desbloquea();
        if (!hoja || hoja->Barra().Seleccionado() < 0 || !hoja->Barra().cmdEditFecha->isEnabled())
            error = "la hoja de aplicaciones no muestra ningún tratamiento";
    }
    QElapsedTimer t;
    double segundos = 0;
    bool llena = false;
    EnMostrarse alMostrarse([&](QDialog *d) {
        auto *ficha = qobject_cast<frmNewAplic2 *>(d);
        segundos = t.nsecsElapsed() / 1e9;
        llena = ficha && !ficha->txtDAplic(1)->text().trimmed().isEmpty();
        d->reject();
    });
    if (!error)
        for (auto _ : state) {
            llena = false;
            t.start();
            hoja->Barra().cmdEditFecha->click();
            if (!llena) {
                error = "la ficha no se abrió llena";
                break;
            }
            state.SetIterationTime(segundos);
        }
    terminaEnVentana(state, error);
}

// The rows of the card: the treatment's rows of that day, its parcel
// campaign's row (surface and names) and the machines to choose from.
void BM_treatment_open_raw(benchmark::State &state)
{
    SentenciasCrudas s(g_parcelas);
    s.Anade("SELECT * FROM D_OPC" PARCELA_CAMPANIA " AND TIPOMUESTREO LIKE 'TRAT%' AND DIAJES = "
            "(SELECT max(DIAJES) FROM D_OPC" PARCELA_CAMPANIA " AND TIPOMUESTREO LIKE 'TRAT_A%')");
    s.Anade("SELECT * FROM D_PARCELAS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 AND CODPARCELA = ?3 AND ANIO = ?4");
    s.Anade("SELECT * FROM D_MAQUINAS");
    for (auto _ : state)
        benchmark::DoNotOptimize(leeParcela(s.Todas(), 0));
}

// ---- The agenda and the seasonal graph of a parcel

// The holders of the parcels written into the agenda, one per parcel of a
// campaign ("Titular 1" …), as a large agency keeps them.
constexpr short kTipoTitular = 3;

void preparaAgenda()
{
    sqlite3 *db = abreCruda(g_parcelas);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO D_AGENDA2 (CODIGO, TIPODATO, DATOCLAVE, TIPOPERSONA, DATO1, DATO4) "
                           "VALUES ('Titular ' || ?1, ?2, printf('BANCO%06d', ?1), 'F', 'Calle Mayor ' || ?1, "
                           "printf('%08dA', ?1))",
                       -1, &st, nullptr);
    for (qint64 i = 1; i <= g_parcelasCampania; ++i) {
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_int(st, 2, kTipoTitular);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Runs pasos on the modal window the next exec() opens, then closes it.
void alAbrirse(std::function<void(QWidget *)> pasos)
{
    QTimer::singleShot(0, [pasos] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        pasos(w);
        w->close();
    });
}

// The agenda opened on the holders at the first one and filled.
void BM_agenda(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    if (!BDCmn.EstaAbierta())
        BDCmn.Abrir(g_comun, ClaveBDAuxiliar());
    for (auto _ : state) {
        int filas = 0;
        QString nombre;
        alAbrirse([&](QWidget *w) {
            if (auto *a = qobject_cast<frmAgenda *>(w)) {
                filas = a->lvwLista()->topLevelItemCount();
                nombre = a->lblNombre()->text();
            }
        });
        Ventanas().Agenda(bd, QStringLiteral("Titular 1"), kTipoTitular, false, QString());
        if (filas < g_parcelasCampania || nombre != QLatin1String("Titular 1")) {
            cuentaMensajes();
            state.SkipWithError("la agenda no se llenó");
            break;
        }
    }
    Mensajes::LimpiaGuion();
}

// The entity types, the holders' names and keys in order, and the card of
// the one shown.
void BM_agenda_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    sqlite3 *cmn = abreCruda(g_comun);
    for (auto _ : state) {
        qint64 s = consultaCruda(cmn, "SELECT * FROM X_AGENDAcmn ORDER BY NORDEN");
        s += consultaCruda(db, "SELECT CODIGO, DATOCLAVE FROM D_AGENDA2 WHERE TIPODATO = 3 ORDER BY CODIGO");
        s += consultaCruda(db, "SELECT * FROM D_AGENDA2 WHERE TIPODATO = 3 AND CODIGO = 'Titular 1'");
        benchmark::DoNotOptimize(s);
    }
    sqlite3_close(cmn);
    sqlite3_close(db);
}

// The seasonal graph opened on the first parcel of the second municipality
// in the last campaign, its first pest datum drawn.
void BM_graph(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    if (!BDCmn.EstaAbierta())
        BDCmn.Abrir(g_comun, ClaveBDAuxiliar());
    const QString prov = g_municipios.at(1).section(QLatin1Char('-'), 0, 0);
    const QString term = g_municipios.at(1).section(QLatin1Char('-'), 1, 1);
    for (auto _ : state) {
        DatosGrafica d;
        d.Provincia = NombreProvincia(prov);
        d.Termino = NombreTermino(prov, term);
        d.Campania = QString::number(kAnio);
        size_t curvas = 0;
        alAbrirse([&](QWidget *w) {
            auto *g = qobject_cast<frmGraficas *>(w);
            if (!g)
                return;
            g->findChild<QPushButton *>(QStringLiteral("cmdRepresentar"))->click();
            curvas = g->Contenido().Curvas.size();
        });
        Ventanas().Graficas(bd, d);
        if (curvas != 1) {
            cuentaMensajes();
            state.SkipWithError("la gráfica no dibujó la curva");
            break;
        }
    }
    Mensajes::LimpiaGuion();
}

// The selectors' lists (provinces of the parcels with their names,
// municipalities of the province, campaigns of the municipality, its parcels
// in the campaign, the sampling types of the parcel) and the curve's points.
void BM_graph_raw(benchmark::State &state)
{
    sqlite3 *db = abreCrudaConComun(g_parcelas);
    const QByteArray prov = g_municipios.at(1).section(QLatin1Char('-'), 0, 0).toUtf8();
    const QByteArray term = g_municipios.at(1).section(QLatin1Char('-'), 1, 1).toUtf8();
    const char *const sentencias[] = {
        "SELECT DESCPROVINCIA FROM cmn.B_PROVINCIAS WHERE CODPROVINCIA IN (SELECT DISTINCT CODPROVINCIA FROM D_PARCELAS)",
        "SELECT T.DESCTERMINO FROM cmn.B_TERMINOS T WHERE T.CODPROVINCIA = ?1 AND T.CODTERMINO IN "
        "(SELECT DISTINCT CODTERMINO FROM D_PARCELAS WHERE CODPROVINCIA = ?1)",
        "SELECT DISTINCT ANIO FROM D_PARCELAS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2",
        "SELECT CODPARCELA, DATO1 FROM D_PARCELAS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 AND ANIO = 2023",
        "SELECT DISTINCT TIPOMUESTREO FROM D_MUESTREOS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 "
        "AND CODPARCELA = '001-00047-01-00' AND CAMPAÑA = 2023",
        "SELECT DIAOR2, DATO1 FROM D_MUESTREOS WHERE CODPROVINCIA = ?1 AND CODTERMINO = ?2 "
        "AND CODPARCELA = '001-00047-01-00' AND CAMPAÑA = 2023 AND TIPOMUESTREO = 'P' AND DATO1 >= 0 ORDER BY DIAJUT"};
    for (auto _ : state) {
        qint64 s = 0;
        for (const char *sql : sentencias) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            sqlite3_bind_text(st, 1, prov.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, term.constData(), -1, SQLITE_STATIC);
            s += leeTodo(st);
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(s);
    }
    sqlite3_close(db);
}

// ---- Reports and the treatment save at scale

// The phytosanitary report of the insect treatments of the last campaign,
// all its parcels marked, over the whole year.
void BM_phyto(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    ParametrosFito p;
    p.Tipo = QString::fromLatin1(kTipo);
    p.Objetos = {g_objeto};
    p.DiaIni = kAnio * 1000 + 1;
    p.DiaFin = kAnio * 1000 + 365;
    p.NumParcelas = g_parcelasCampania;
    for (auto _ : state) {
        const ResultadoFito r = CalculaInformeFito(bd, p);
        if (r.Filas.size() != 1 || !r.Filas.first().ConTratamientos || r.UsosMezcla.isEmpty()) {
            state.SkipWithError("el informe fitosanitario salió vacío");
            break;
        }
    }
}

// The report's lists by hand: the treated parcel-days and their
// ingredients read once into a table of the connection, then grouped into
// the treatments of each treated parcel, the uses of each ingredient and
// each application's combination with its number of ingredients.
void BM_phyto_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    const QByteArray objeto = g_objeto.toUtf8();
    const char *const lee =
        "CREATE TEMP TABLE u AS SELECT O.CODPROVINCIA, O.CODTERMINO, O.CODPARCELA, O.DIAJES, O.DATO4 "
        "FROM D_PARCELAS P JOIN D_OPC O ON P.CODPROVINCIA = O.CODPROVINCIA AND P.CODTERMINO = O.CODTERMINO "
        "AND P.CODPARCELA = O.CODPARCELA AND P.ANIO = O.CAMPAÑA WHERE P.MARCA <> 0 AND P.CODTERMINO NOT LIKE '-%' "
        "AND O.TIPOMUESTREO = ?1 AND O.DIAJES BETWEEN ?2 AND ?3 AND O.DATO9 = ?4 GROUP BY 1, 2, 3, 4, 5";
    const char *const listas[] = {
        "SELECT n, count(*) FROM (SELECT count(DISTINCT DIAJES) AS n FROM u GROUP BY 1, 2, 3) GROUP BY n",
        "SELECT DATO4, count(*) FROM u WHERE DATO4 IS NOT NULL GROUP BY DATO4 ORDER BY 2 DESC, 1",
        "SELECT mezcla, k, count(*) FROM (SELECT group_concat(DATO4, ' + ') AS mezcla, count(*) AS k FROM "
        "(SELECT * FROM u WHERE DATO4 IS NOT NULL ORDER BY 1, 2, 3, 4, 5) GROUP BY CODPROVINCIA, CODTERMINO, "
        "CODPARCELA, DIAJES) GROUP BY 1, 2 ORDER BY 3 DESC, 1"};
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, lee, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kTipo, -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, kAnio * 1000 + 1);
        sqlite3_bind_int(st, 3, kAnio * 1000 + 365);
        sqlite3_bind_text(st, 4, objeto.constData(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        for (const char *sql : listas)
            benchmark::DoNotOptimize(consultaCruda(db, sql));
        sqlite3_exec(db, "DROP TABLE temp.u", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// The periodic reports window opened on the last campaign, the whole
// region, until it shows (then closed); its lists filled.
void BM_periodic(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    if (!BDCmn.EstaAbierta())
        BDCmn.Abrir(g_comun, ClaveBDAuxiliar());
    QTimer cierra;
    QObject::connect(&cierra, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    cierra.start(0);
    for (auto _ : state)
        Ventanas().Resumenes(bd, QString(), QString(), kAnio);
}

// A change to the whole region in that window (it opens on the first
// province), or of municipality on a province's municipalities (a different
// one each time): its counts and value lists filled again.
void BM_periodic_place(benchmark::State &state, bool region)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    if (!BDCmn.EstaAbierta())
        BDCmn.Abrir(g_comun, ClaveBDAuxiliar());
    static int siguiente = 0;
    for (auto _ : state) {
        double segundos = -1;
        alAbrirse([&](QWidget *w) {
            auto *provincias = w->findChild<QComboBox *>(QStringLiteral("cmbProvincias"));
            auto *terminos = w->findChild<QComboBox *>(QStringLiteral("cmbTerminos"));
            if (!provincias || !terminos || provincias->count() < 2)
                return;
            QElapsedTimer t;
            const auto elige = [&](QComboBox *c, int i) {
                t.start();
                c->setCurrentIndex(i);
                emit c->activated(i);
                segundos = t.nsecsElapsed() / 1e9;
            };
            // The region is the last entry.
            if (region) {
                elige(provincias, provincias->count() - 1);
                return;
            }
            const int p = siguiente++ % (provincias->count() - 1);
            provincias->setCurrentIndex(p);
            emit provincias->activated(p);
            if (terminos->count() < 2)
                segundos = -1;
            else
                elige(terminos, 1 + siguiente % (terminos->count() - 1));
        });
        Ventanas().Resumenes(bd, QString(), QString(), kAnio);
        if (segundos < 0) {
            state.SkipWithError("la ventana no tenía lugares que elegir");
            break;
        }
        state.SetIterationTime(segundos);
    }
}

// The lists the window shows when it opens, by hand: the marked parcels
// (kept to give them back), the campaigns, the provinces, the treated
// objects of the insect treatments on the marked parcels of the campaign,
// and the values of the first tillage datum in the first province.
void BM_periodic_raw(benchmark::State &state)
{
    sqlite3 *db = abreCruda(g_parcelas);
    const QByteArray provincia = g_municipios.first().section(QLatin1Char('-'), 0, 0).toUtf8();
    const QByteArray lineas = "FROM D_PARCELAS P JOIN D_OPC O ON P.CODPROVINCIA = O.CODPROVINCIA AND "
                              "P.CODTERMINO = O.CODTERMINO AND P.CODPARCELA = O.CODPARCELA AND P.ANIO = O.CAMPAÑA "
                              "WHERE P.ANIO = 2023 AND P.CODTERMINO NOT LIKE '-%' ";
    const QByteArray consultas[] = {
        "SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA <> 0",
        "SELECT DISTINCT ANIO FROM D_PARCELAS ORDER BY 1",
        "SELECT DISTINCT CODPROVINCIA FROM D_PARCELAS WHERE ANIO > 0 ORDER BY 1",
        "SELECT DISTINCT O.DATO9 " + lineas + "AND P.MARCA <> 0 AND O.TIPOMUESTREO = 'TRATFP1' AND O.DATO9 <> '' ORDER BY 1",
        "SELECT DISTINCT O.DATO1 " + lineas + "AND P.CODPROVINCIA = '" + provincia
            + "' AND O.TIPOMUESTREO = 'LABOREO' AND O.DIAJES BETWEEN 2023001 AND 2023365 AND O.DATO1 <> '' ORDER BY 1"};
    for (auto _ : state)
        for (const QByteArray &sql : consultas)
            benchmark::DoNotOptimize(consultaCruda(db, sql.constData()));
    sqlite3_close(db);
}

// --- Farm notebook printed to a PDF file ---

// The generated notebook: the one named by the notebook column of the last
// campaign's parcels.
QString g_cuaderno;
QString g_pdfCuaderno;

// Every sheet of the notebook's print list, printed as "Imprimir" of the
// notebook window prints them (the print dialog answered with a PDF file).
void BM_notebook(benchmark::State &state)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    QString error;
    OpcionesFichasCE op;
    op.Modo = QStringLiteral("Imp");
    op.Cuaderno = g_cuaderno;
    op.Campania = kAnio;
    for (const EntradaListaFichasCE &e : LeeListaFichasCE(error))
        op.Fichas << e.Codigo;
    QString d4, d5, d6, d7;
    QVariant d9;
    LeeCuaderno(bd, g_cuaderno, op.Titular, d4, d5, d6, d7, d9);
    op.CifNif = d9.toString();
    PeriodoPorDefecto(kAnio, op.Desde, op.Hasta);
    op.Logo = LogoProduccionIntegrada();
    FijaDialogoImpresora([](QPrinter *p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(g_pdfCuaderno);
        return true;
    });
    int paginas = 0;
    for (auto _ : state) {
        const ParteSalidaCE fichas = [&](SalidaCE &s) {
            ImpresionFichasCE impresion(bd, s, op);
            const bool hecho = impresion.ImprimeFichasCE() == ImpresionFichasCE::Terminada;
            paginas = impresion.ContadorPaginas();
            return hecho;
        };
        if (!SacaPaginasCE(nullptr, QStringLiteral("Imp"), g_cuaderno, {fichas}) || paginas < 10) {
            cuentaMensajes();
            state.SkipWithError("el cuaderno no se imprimió");
            break;
        }
    }
    FijaDialogoImpresora({});
    state.counters["paginas"] = paginas;
}

// The notebook of the generated parcels, its holder and tax number, and the
// PDF file of its printing.
QString g_titular, g_cifNif;

void preparaCuaderno(const QString &carpeta)
{
    g_pdfCuaderno = carpeta + QStringLiteral("/cuaderno.pdf");
    sqlite3 *db = abreCruda(g_parcelas);
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT CODIGO, DATO3, DATO9 FROM D_CUADERNOS WHERE CODIGO = (SELECT DATO%1 "
                                          "FROM D_PARCELAS WHERE ANIO = %2 AND DATO%1 IS NOT NULL LIMIT 1)")
                               .arg(NoDatoCuaderno).arg(kAnio).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const auto texto = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))); };
    if (sqlite3_step(st) == SQLITE_ROW) {
        g_cuaderno = texto(0);
        g_titular = texto(1);
        g_cifNif = texto(2);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// What the notebook's pages show, one hand-written query per sheet: the
// holder's advisers and professional users with their agenda data, the
// machines with their last inspection, the parcels with their province and
// municipality names, their enclosures, the water points and zones, the
// records of the period of each record sheet with the agenda and register
// numbers they print, the products used, the monthly irrigation of each
// parcel and the monthly rain of its station. The records are reached from
// the notebook's parcels ("+" keeps SQLite from the index by type).
QStringList consultasCuaderno()
{
    const auto q = [](const QString &t) { return QLatin1Char('\'') + QString(t).replace(u'\'', QStringLiteral("''")) + u'\''; };
    const QString n = QStringLiteral("P.DATO%1").arg(NoDatoCuaderno);
    const QString num = QStringLiteral("P.") + CampoCodParcCE;
    const QString tit = QStringLiteral("P.") + CamposAgenda[3][1];
    const QString ase = QStringLiteral("P.") + CamposAgenda[2][1];
    const QString sup = QStringLiteral("P.DATO%1").arg(NoDatoSuperficie);
    const QString est = QStringLiteral("P.") + CampoEstacionClima;
    const QString delCuaderno = QStringLiteral(" FROM D_PARCELAS P CROSS JOIN D_OPC O ON O.CODIGOPT = P.CODIGOPT AND "
                                               "O.CAMPAÑA = P.ANIO WHERE ") + n + QStringLiteral(" = ") + q(g_cuaderno);
    const QString periodo = QStringLiteral(" AND O.DIAJES BETWEEN %1 AND %2").arg(kAnio * 1000 + 1).arg(kAnio * 1000 + 365);
    const QString orden = QStringLiteral(" ORDER BY ") + num + QStringLiteral(", O.DIAJES");
    const QString delTitular = QStringLiteral(" FROM D_PARCELAS P WHERE ") + tit + QStringLiteral(" = ") + q(g_titular)
        + QStringLiteral(" AND P.ANIO = %1").arg(kAnio);
    QString meses, lluvia;
    for (int m = 1; m <= 12; ++m) {
        const int a = QDate(kAnio, m, 1).dayOfYear(), b = QDate(kAnio, m, 1).addMonths(1).addDays(-1).dayOfYear();
        meses += QStringLiteral(", sum(CASE WHEN O.DIAJES BETWEEN %1 AND %2 THEN O.DATO3 END)").arg(kAnio * 1000 + a).arg(kAnio * 1000 + b);
        lluvia += QStringLiteral(", sum(CASE WHEN D.DIAJUL BETWEEN %1 AND %2 THEN D.Pluviom END)").arg(a).arg(b);
    }
    return {
        QStringLiteral("SELECT DISTINCT A.CODIGO, A.DATO4, A.DATO16, A.DATO5, A.DATO6, A.DATO7 FROM D_AGENDA2 A WHERE "
                       "A.TIPODATO = 2 AND A.CODIGO IN (SELECT ") + ase + delTitular + QLatin1Char(')'),
        QStringLiteral("SELECT DISTINCT A.CODIGO, A.DATO4, A.DATO16, A.DATO17, A.DATO18 FROM D_AGENDA2 A WHERE "
                       "A.TIPODATO = 9 AND A.CODIGO IN (SELECT O.DATO8 FROM (SELECT P.CODIGOPT, P.ANIO")
            + delTitular + QStringLiteral(") P CROSS JOIN D_OPC O ON O.CODIGOPT = P.CODIGOPT AND O.CAMPAÑA = P.ANIO "
                                          "WHERE +O.TIPOMUESTREO = 'TRATFA0')"),
        QStringLiteral("SELECT M.IDMAQUINA, M.TIPO, M.MARCAMODELO, M.FECHACOMPRA, (SELECT R.FECHA FROM D_MAQUINAREV2 R "
                       "WHERE R.TIPO = M.TIPO AND R.MARCAMODID = M.MARCAMODELO || ' ' || char(166) || ' ' || M.IDMAQUINA "
                       "ORDER BY R.DIAJES DESC LIMIT 1) FROM D_MAQUINAS M JOIN ExplMAQUINAS E ON E.IDMAQUINA = M.IDMAQUINA "
                       "WHERE E.CifNifEXPL = ") + q(g_cifNif),
        QStringLiteral("SELECT ") + num + QStringLiteral(", P.DATO1, R.DESCPROVINCIA, T.DESCTERMINO, P.CODIGOPT, "
                                                         "P.CODPARCELA_old, ") + sup
            + QStringLiteral(" FROM D_PARCELAS P LEFT JOIN cmn.B_PROVINCIAS R ON R.CODPROVINCIA = P.CODPROVINCIA LEFT JOIN "
                             "cmn.B_TERMINOS T ON T.CODPROVINCIA = P.CODPROVINCIA AND T.CODTERMINO = P.CODTERMINO WHERE ")
            + n + QStringLiteral(" = ") + q(g_cuaderno) + QStringLiteral(" ORDER BY ") + num,
        QStringLiteral("SELECT ") + num + QStringLiteral(", P.DATO1, Z.CODPROVINCIA, Z.CODTERMINO, Z.POLIGONO, Z.PARCELA, "
                                                         "Z.RECINTO, Z.USO, Z.SUPERFPI FROM D_PARCELAS P JOIN "
                                                         "zRELPARCELAS_SIG3 Z ON Z.AÑOC = P.ANIO AND Z.CODIGOPT = P.CODIGOPT "
                                                         "WHERE ")
            + n + QStringLiteral(" = ") + q(g_cuaderno) + QStringLiteral(" ORDER BY ") + num,
        QStringLiteral("SELECT DESCPUNTO, CODIGOPT, DISTANCIA, OBSERVACIONES FROM ExplPtoAGUA WHERE CifNifEXPL = ")
            + q(g_cifNif) + QStringLiteral(" AND AÑOC = %1 UNION ALL SELECT ZONA1, ZONA2, ZONA3, ZONA4 || ZONA5 FROM "
                                           "ExplZONASProt WHERE CifNifEXPL = ").arg(kAnio)
            + q(g_cifNif) + QStringLiteral(" AND AÑOC = %1").arg(kAnio),
        QStringLiteral("SELECT ") + num + QStringLiteral(", P.DATO1, O.DIAJES, O.DATO1, O.DATO2, O.DATO3, O.DATO8")
            + delCuaderno + QStringLiteral(" AND (O.TIPOMUESTREO LIKE 'LABORE%' OR O.TIPOMUESTREO = 'ESCARDA')") + periodo
            + orden,
        QStringLiteral("SELECT ") + num + QStringLiteral(", O.DATO1, O.DIAJES, O.DATO13, O.DATO3, O.DATO15, O.DATO6, "
                                                         "O.DATO7, U.DATO16, S.DATO16")
            + delCuaderno.section(QStringLiteral(" WHERE "), 0, 0)
            + QStringLiteral(" LEFT JOIN D_AGENDA2 U ON U.CODIGO = O.DATO8 AND U.TIPODATO = 9 LEFT JOIN D_AGENDA2 S ON "
                             "S.CODIGO = ") + ase + QStringLiteral(" AND S.TIPODATO = 2 WHERE ") + n + QStringLiteral(" = ")
            + q(g_cuaderno) + QStringLiteral(" AND O.TIPOMUESTREO LIKE 'TRATFA%'") + periodo + orden
            + QStringLiteral(", O.DATO1"),
        QStringLiteral("SELECT ") + num + QStringLiteral(", O.DIAJES, O.DATO1, O.DATO3, coalesce(O.DATO15, (SELECT "
                                                         "NoRegistro FROM cmn.P1PRODUCTOS WHERE Nombre = O.DATO3), (SELECT "
                                                         "NoRegistro FROM cmn.PRODHIST WHERE Nombre = O.DATO3)), O.DATO4, "
                                                         "O.DATO7, O.DATO8, O.DATO9, O.DATO14")
            + delCuaderno + QStringLiteral(" AND O.TIPOMUESTREO LIKE 'TRATFP%'") + periodo + orden + QStringLiteral(", O.DATO1"),
        QStringLiteral("SELECT R.NOMBRE_COMERCIAL, R.MATERIA_ACTIVA, R.RIQUEZA, R.NoREGISTRO, R.PLAZOSEG, count(*)")
            + delCuaderno.section(QStringLiteral(" WHERE "), 0, 0)
            + QStringLiteral(" JOIN PRODUCTOS R ON R.NOMBRE_COMERCIAL = O.DATO3 WHERE ") + n + QStringLiteral(" = ")
            + q(g_cuaderno) + QStringLiteral(" AND O.TIPOMUESTREO LIKE 'TRAT_P%'") + periodo
            + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY 2, 1"),
        QStringLiteral("SELECT ") + num + QStringLiteral(", ") + sup + QStringLiteral(", P.") + CampoSecReg
            + QStringLiteral(", O.DATO3, O.DATO4, O.DATO6, O.DATO17, O.DATO1, O.DIAJES, O.DATO7, O.DATO8, O.DATO9")
            + delCuaderno + QStringLiteral(" AND P.ANIO = %1 AND +O.TIPOMUESTREO = 'FERTILI' AND O.DATO7 + 0 > 0").arg(kAnio)
            + periodo + orden,
        QStringLiteral("SELECT ") + num + QStringLiteral(", P.DATO1") + meses + QStringLiteral(", sum(O.DATO3) FROM "
                                                                                             "D_PARCELAS P LEFT JOIN D_OPC O "
                                                                                             "ON O.CODIGOPT = P.CODIGOPT AND "
                                                                                             "O.CAMPAÑA = P.ANIO AND "
                                                                                             "O.TIPOMUESTREO = 'RIEGO' WHERE ")
            + n + QStringLiteral(" = ") + q(g_cuaderno) + QStringLiteral(" GROUP BY P.CODIGOPT, P.ANIO ORDER BY ") + num,
        QStringLiteral("SELECT S.ESTACION") + lluvia + QStringLiteral(" FROM (SELECT DISTINCT ") + est
            + QStringLiteral(" AS ESTACION FROM D_PARCELAS P WHERE ") + n + QStringLiteral(" = ") + q(g_cuaderno)
            + QStringLiteral(" AND ") + est + QStringLiteral(" IS NOT NULL) S LEFT JOIN ESTACIONES E ON E.DesEstac = "
                                                              "S.ESTACION LEFT JOIN Datos D ON D.CodEstac = E.CodEstac AND "
                                                              "D.ANIO = %1 GROUP BY S.ESTACION ORDER BY S.ESTACION").arg(kAnio),
        QStringLiteral("SELECT ") + num + QStringLiteral(", P.DATO1, O.DIAJES, O.DATO1, O.DATO2, O.DATO5, O.DATO6, O.DATO7")
            + delCuaderno + QStringLiteral(" AND +O.TIPOMUESTREO = 'RECOLEC'") + periodo + orden,
    };
}

void BM_notebook_raw(benchmark::State &state)
{
    sqlite3 *db = abreCrudaConComun(g_parcelas);
    std::vector<QByteArray> consultas;
    for (const QString &c : consultasCuaderno())
        consultas.push_back(c.toUtf8());
    qint64 filas = 0;
    for (auto _ : state) {
        for (const QByteArray &c : consultas) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, c.constData(), -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), c.constData());
                state.SkipWithError("una consulta del cuaderno no se preparó");
                break;
            }
            const int n = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++filas;
                for (int k = 0; k < n; ++k)
                    if (sqlite3_column_type(st, k) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, k)),
                                                                   sqlite3_column_bytes(st, k)));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_double(st, k));
            }
            sqlite3_finalize(st);
        }
    }
    state.counters["filas"] = double(filas) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    sqlite3_close(db);
}

// Marks every parcel of the last campaign (the base of the weekly index)
// and reads the treated object of the generated insect treatments.
void preparaIndice()
{
    sqlite3 *db = abreCruda(g_parcelas);
    const QByteArray marca = QStringLiteral("UPDATE D_PARCELAS SET MARCA = CASE WHEN ANIO = %1 THEN -1 ELSE 0 END")
                                 .arg(kAnio).toUtf8();
    sqlite3_exec(db, marca.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT DATO9 FROM D_OPC WHERE TIPOMUESTREO = ?1 LIMIT 1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kTipo, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW)
        g_objeto = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));

    // A run of its own that starts the program on a file and is killed as
    // soon as the window shows, in the middle of a save whose pages have
    // begun to reach the log (see restart_after_crash_ms).
    if (const QString caida = qEnvironmentVariable("PARVEL_BENCH_CAIDA"); !caida.isEmpty()) {
        g_parcelas = caida;
        prepara(qEnvironmentVariable("PARVEL_BENCH_CAIDA_CARPETA"));
        if (frmMain *w = abreVentana()) {
            const qint64 antes = QFileInfo(caida + QStringLiteral("-wal")).size();
            w->Bd().BeginTrans();
            for (const char *tabla : {"D_OPC", "D_MUESTREOS", "D_PARCELAS"}) {
                w->Bd().Ejecutar(QStringLiteral("UPDATE %1 SET ANIO = ANIO").arg(QLatin1String(tabla)));
                if (QFileInfo(caida + QStringLiteral("-wal")).size() > antes)
                    break;
            }
            if (QFileInfo(caida + QStringLiteral("-wal")).size() <= antes)
                std::fprintf(stderr, "el guardado a medias no llegó al registro de cambios\n");
        }
        std::fflush(nullptr);
        ::raise(SIGKILL);
    }

    // PARVEL_BENCH_CARPETA keeps the generated database between runs, one
    // folder a shape; each run works on a fresh copy of it.
    QTemporaryDir tmp;
    BaseGenerada gen;
    const bool asociacion = qEnvironmentVariable("PARVEL_BENCH_FORMA") == QLatin1String("asociacion");
    if (asociacion) {
        gen.porMunicipio = 125;
        gen.campanias = 2;
    }
    const int tamano = qEnvironmentVariableIntValue("PARVEL_BENCH_TAMANO");
    if (tamano > 0)
        gen.porMunicipio = std::max(3, tamano / (gen.municipios * gen.campanias));
    std::printf("forma: %d parcelas x %d campañas\n", gen.municipios * gen.porMunicipio, gen.campanias);
    g_parcelasCampania = qint64(gen.municipios) * gen.porMunicipio;
    const QString nombre = QStringLiteral("Parcelas%1x%2x%3")
                               .arg(gen.municipios * gen.porMunicipio)
                               .arg(gen.campanias)
                               .arg(gen.registros);
    const QString carpeta = qEnvironmentVariableIsEmpty("PARVEL_BENCH_CARPETA")
        ? tmp.path()
        : qEnvironmentVariable("PARVEL_BENCH_CARPETA") + QLatin1Char('/') + nombre;
    QDir().mkpath(carpeta);
    g_parcelas = carpeta + QLatin1Char('/') + nombre + QStringLiteral(".mdb");
    // The generated file, named by the generator's source.
    const QString generada = carpeta + QStringLiteral("/generada-") + QStringLiteral(PARVEL_BENCH_GENERADOR)
        + QStringLiteral(".mdb");
    const QString origen = QStringLiteral(PARVEL_SHARE_DIR_CONSTRUIDA);
    QElapsedTimer fase;
    fase.start();
    if (!QFileInfo::exists(generada)) {
        for (const QFileInfo &f : QDir(carpeta).entryInfoList({QStringLiteral("generada-*")}, QDir::Files))
            QFile::remove(f.absoluteFilePath());
        const QString error = gen.Genera(origen + QStringLiteral("/PVLOlivo.ejp"), origen + QStringLiteral("/PVCmn.MDB"),
                                         generada + QStringLiteral(".tmp"));
        if (!error.isEmpty() || !QFile::rename(generada + QStringLiteral(".tmp"), generada)) {
            std::fprintf(stderr, "generador: %s\n", qPrintable(error));
            return 1;
        }
        std::fprintf(stderr, "base generada en %.1f s\n", fase.elapsed() / 1000.0);
    } else {
        gen.LeeMunicipios(origen + QStringLiteral("/PVCmn.MDB"));
    }
    g_municipios = gen.Municipios;
    // The file to work on, and a copy for a first start cut by a crash.
    const QString caida = carpeta + QStringLiteral("/TrasCaida.mdb");
    for (const QString &f : {g_parcelas, caida}) {
        for (const char *cola : {"", "-wal", "-shm", "-journal"})
            QFile::remove(f + QLatin1String(cola));
        QFile::copy(generada, f);
        QFile::setPermissions(f, QFile::permissions(f) | QFile::WriteOwner);
    }
    prepara(carpeta);
    // The first start-up of the run; it also derives the auxiliary
    // password's key, once for the whole run.
    QElapsedTimer primera;
    primera.start();
    abreVentana();
    const qint64 msPrimera = primera.elapsed();
    cierraVentana();
    // That start left the whole-file check to the background and closed
    // before it ended: the file is checked and closed whole here, so that the
    // starts timed below are later starts, as a user's are.
    // The indexes that start left to be made behind the window are made
    // here too, as a user's later starts find them.
    {
        BDatos bd;
        bd.AbrirGrupo(g_parcelas, false);
        IndexaTiposOperacion(bd);
    }
    preparaIndice();
    preparaCuaderno(carpeta);
    preparaAgenda();
    RegistraIntercambio(carpeta, g_parcelas, kAnio, g_parcelasCampania);

    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("open", BM_open)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("search", BM_search)->Unit(ms)->MinTime(1.0)->Repetitions(3);
    benchmark::RegisterBenchmark("search_raw", BM_search_raw)->Unit(ms)->MinTime(1.0)->Repetitions(3);
    benchmark::RegisterBenchmark("search_values", BM_search_values)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("search_values_raw", BM_search_values_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("search_mark", BM_search_mark)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("search_mark_raw", BM_search_mark_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("node", BM_node)->Unit(ms)->MinTime(0.5)->Repetitions(3);
    benchmark::RegisterBenchmark("node_raw", BM_node_raw)->Unit(ms)->MinTime(0.5)->Repetitions(3);
    benchmark::RegisterBenchmark("lookup", BM_lookup)->Unit(ms)->MinTime(0.5)->Repetitions(3);
    benchmark::RegisterBenchmark("lookup_raw", BM_lookup_raw)->Unit(ms)->MinTime(0.5)->Repetitions(3);
    benchmark::RegisterBenchmark("edit", BM_edit)->Unit(ms)->MinTime(1.0)->Repetitions(3);
    benchmark::RegisterBenchmark("edit_raw", BM_edit_raw)->Unit(ms)->MinTime(1.0)->Repetitions(3);
    benchmark::RegisterBenchmark("treatment", BM_treatment)->Unit(ms)->Iterations(10)->Repetitions(3);
    benchmark::RegisterBenchmark("treatment_raw", BM_treatment_raw)->Unit(ms)->Iterations(10)->Repetitions(3);
    benchmark::RegisterBenchmark("weekly", BM_weekly)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("weekly_raw", BM_weekly_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("sampling", BM_sampling)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("sampling_raw", BM_sampling_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("average", BM_average)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("average_raw", BM_average_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("parcel", BM_parcel)->Unit(ms)->MinTime(1.0)->Repetitions(3);
    benchmark::RegisterBenchmark("parcel_raw", BM_parcel_raw)->Unit(ms)->MinTime(1.0)->Repetitions(3);
    for (const PestanaBanco &p : kPestanas) {
        const QByteArray nombre = QByteArray("sheet_") + p.nombre;
        benchmark::RegisterBenchmark(nombre.constData(), BM_sheet, p.indice)->Unit(ms)->MinTime(0.5)->Repetitions(3);
        benchmark::RegisterBenchmark((nombre + "_raw").constData(), BM_sheet_raw, p.indice)->Unit(ms)->MinTime(0.5)->Repetitions(3);
    }
    benchmark::RegisterBenchmark("treatment_open", BM_treatment_open)->Unit(ms)->UseManualTime()->Iterations(5)->Repetitions(3);
    benchmark::RegisterBenchmark("treatment_open_raw", BM_treatment_open_raw)->Unit(ms)->MinTime(0.3)->Repetitions(3);
    benchmark::RegisterBenchmark("agenda", BM_agenda)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("agenda_raw", BM_agenda_raw)->Unit(ms)->MinTime(0.5)->Repetitions(3);
    benchmark::RegisterBenchmark("graph", BM_graph)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("graph_raw", BM_graph_raw)->Unit(ms)->MinTime(0.5)->Repetitions(3);
    benchmark::RegisterBenchmark("phyto", BM_phyto)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("phyto_raw", BM_phyto_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("periodic", BM_periodic)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("periodic_raw", BM_periodic_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    for (const bool region : {false, true})
        benchmark::RegisterBenchmark(region ? "periodic_region" : "periodic_municipality", BM_periodic_place, region)
            ->Unit(ms)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(5);
    benchmark::RegisterBenchmark("notebook", BM_notebook)->Unit(ms)->Iterations(1)->Repetitions(5);
    benchmark::RegisterBenchmark("notebook_raw", BM_notebook_raw)->Unit(ms)->Iterations(1)->Repetitions(5);
    Entrelaza(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recogedor r;
    benchmark::RunSpecifiedBenchmarks(&r);

    // A start on a file changed since the program last closed it: the
    // whole-file check runs again.
    {
        QFile f(g_parcelas);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(1), QFileDevice::FileModificationTime);
    }
    QElapsedTimer inicio;
    inicio.start();
    abreVentana();
    const qint64 msInicio = inicio.elapsed();
    cierraVentana();

    // The start of the copy after its first start was killed as soon as the
    // window showed, its indexes just built, during a save.
    qint64 msTrasCaida = -1;
    {
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("PARVEL_BENCH_CAIDA"), caida);
        entorno.insert(QStringLiteral("PARVEL_BENCH_CAIDA_CARPETA"), carpeta);
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo.start(QCoreApplication::applicationFilePath(), {});
        hijo.waitForFinished(-1);
        if (hijo.exitStatus() == QProcess::CrashExit && QFileInfo(caida + QStringLiteral("-wal")).exists()) {
            const QString app = QStringLiteral("Parvel");
            Ajustes::SaveSetting(app, QStringLiteral("Olivo"), QStringLiteral("BDPathLocate"), caida);
            QElapsedTimer t;
            t.start();
            frmMain *w = abreVentana();
            if (w && w->trvParcelas()->topLevelItemCount() > 0)
                msTrasCaida = t.elapsed();
            else
                cuentaMensajes();
            cierraVentana();
            Ajustes::SaveSetting(app, QStringLiteral("Olivo"), QStringLiteral("BDPathLocate"), g_parcelas);
        } else {
            std::fprintf(stderr, "el arranque cortado no dejó su registro de cambios\n");
        }
    }
    if (msTrasCaida < 0)
        msTrasCaida = 1000000;

    for (auto it = r.tiempos.cbegin(); it != r.tiempos.cend(); ++it)
        std::fprintf(stderr, "%s: %.2f ms\n", qPrintable(it.key()), it.value());
    struct rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    ImprimeFigura("search_vs_raw", r.Razon("search", "search_raw"));
    ImprimeFigura("node_vs_raw", r.Razon("node", "node_raw"));
    ImprimeFigura("lookup_vs_raw", r.Razon("lookup", "lookup_raw"));
    ImprimeFigura("edit_vs_raw", r.Razon("edit", "edit_raw"));
    ImprimeFigura("treatment_save_vs_raw", r.Razon("treatment", "treatment_raw"));
    ImprimeFigura("weekly_index_vs_raw", r.Razon("weekly", "weekly_raw"));
    ImprimeFigura("weekly_index_ms", r.tiempos.value(QStringLiteral("weekly")), 0);
    ImprimeFigura("sampling_stats_vs_raw", r.Razon("sampling", "sampling_raw"));
    ImprimeFigura("sampling_stats_ms", r.tiempos.value(QStringLiteral("sampling")), 0);
    ImprimeFigura("average_parcel_vs_raw", r.Razon("average", "average_raw"));
    ImprimeFigura("average_parcel_ms", r.tiempos.value(QStringLiteral("average")), 0);
    ImprimeFigura("parcel_vs_raw", r.Razon("parcel", "parcel_raw"));
    ImprimeFigura("parcel_ms", r.tiempos.value(QStringLiteral("parcel")), 1);
    double peor = 0, peorMs = 0;
    for (const PestanaBanco &p : kPestanas) {
        const QByteArray nombre = QByteArray("sheet_") + p.nombre;
        const double razon = r.Razon(nombre.constData(), (nombre + "_raw").constData());
        const double ms = r.tiempos.value(QString::fromLatin1(nombre));
        ImprimeFigura((nombre + "_vs_raw").constData(), razon);
        ImprimeFigura((nombre + "_ms").constData(), ms, 1);
        peor = std::max(peor, razon);
        peorMs = std::max(peorMs, ms);
    }
    ImprimeFigura("sheet_vs_raw", peor);
    ImprimeFigura("sheet_ms", peorMs, 1);
    ImprimeFigura("treatment_open_vs_raw", r.Razon("treatment_open", "treatment_open_raw"));
    ImprimeFigura("treatment_open_ms", r.tiempos.value(QStringLiteral("treatment_open")), 1);
    ImprimeFigura("open_ms", r.tiempos.value(QStringLiteral("open")), 0);
    ImprimeFigura("first_open_ms", double(msPrimera), 0);
    ImprimeFigura("first_start_ms", double(msInicio), 0);
    ImprimeFigura("search_ms", r.tiempos.value(QStringLiteral("search")), 0);
    ImprimeFigura("search_values_vs_raw", r.Razon("search_values", "search_values_raw"));
    ImprimeFigura("search_values_ms", r.tiempos.value(QStringLiteral("search_values")), 0);
    ImprimeFigura("search_mark_vs_raw", r.Razon("search_mark", "search_mark_raw"));
    ImprimeFigura("search_mark_ms", r.tiempos.value(QStringLiteral("search_mark")), 0);
    ImprimeFigura("peak_memory_mb", uso.ru_maxrss / 1024.0, 0);
    ImprimeFigura("agenda_vs_raw", r.Razon("agenda", "agenda_raw"));
    ImprimeFigura("agenda_ms", r.tiempos.value(QStringLiteral("agenda")), 0);
    ImprimeFigura("graph_vs_raw", r.Razon("graph", "graph_raw"));
    ImprimeFigura("graph_ms", r.tiempos.value(QStringLiteral("graph")), 0);
    ImprimeFigura("phyto_report_vs_raw", r.Razon("phyto", "phyto_raw"));
    ImprimeFigura("phyto_report_ms", r.tiempos.value(QStringLiteral("phyto")), 0);
    ImprimeFigura("periodic_reports_vs_raw", r.Razon("periodic", "periodic_raw"));
    ImprimeFigura("notebook_vs_raw", r.Razon("notebook", "notebook_raw"));
    ImprimeIntercambio(r);
    ImprimeFigura("notebook_ms", r.tiempos.value(QStringLiteral("notebook")), 0);
    ImprimeFigura("periodic_reports_ms", r.tiempos.value(QStringLiteral("periodic")), 0);
    ImprimeFigura("periodic_municipality_ms", r.tiempos.value(QStringLiteral("periodic_municipality")), 0);
    ImprimeFigura("periodic_region_ms", r.tiempos.value(QStringLiteral("periodic_region")), 0);
    ImprimeFigura("restart_after_crash_ms", double(msTrasCaida), 0);
    // The ratios to bare SQL, the growths, the times in milliseconds and the
    // memory.
    return CompruebaLimites(
               r, {{"mobile_import_vs_raw", 3},     {"web_import_vs_raw", 3},      {"exchange_export_vs_raw", 2},
                   {"exchange_import_vs_raw", 2},   {"mobile_import_growth", 2.5}, {"web_import_growth", 2.5},
                   {"first_open_ms", 5000},         {"restart_after_crash_ms", 1000},
                   {"sampling_stats_ms", 2000},     {"phyto_report_ms", 2000},     {"average_parcel_ms", 2000},
                   {"weekly_index_ms", 2000},       {"notebook_ms", 2000},         {"periodic_reports_ms", 2000},
                   {"periodic_municipality_ms", 1000},
                   {"search_ms", 1000},             {"search_values_ms", 1000},    {"search_mark_ms", 1000},
                   {"parcel_ms", 50},               {"sheet_ms", 50},              {"treatment_open_ms", 100},
                   {"agenda_ms", 150},              {"graph_ms", 150},             {"open_ms", 300}})
               ? 0
               : 1;
}
