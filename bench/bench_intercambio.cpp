/*
 * Times the program's imports and its exchange export beside the same rows written with bare
 * SQLite statements, so that the program's own cost shows as a ratio. RegistraIntercambio runs
 * first: it fills the globals, builds the mobile file and the web templates at two sizes, imports
 * them once untimed, picks the parcels to export, writes the exchange database and then registers
 * the benchmarks. The timed functions take their prepared cases from those globals and put just
 * the work to be measured inside Tramo::Mide. The bare side of the mobile and web pairs replays
 * rows captured from the untimed import, while the exchange pair copies from an attached database.
 * ImprimeIntercambio afterwards looks the results up by the names used at registration.
 */
#include "bench_intercambio.h"

#include "ficherozelt.h"

#include "core/basesdatos.h"
#include "core/cultivoactual.h"
#include "core/estadoinicio.h"
#include "core/progreso.h"
#include "exchange/exportacion.h"
#include "exchange/importacion.h"
#include "exchange/origenimportacion.h"
#include "mobileimport/importacionzelt.h"
#include "mobileimport/lectorzelt.h"
#include "platform/bdatos.h"
#include "platform/carpetaprograma.h"
#include "platform/jetfunciones.h"
#include "webimport/importacionweb.h"
#include "webimport/lecturaweb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>

#include <cstdio>
#include <memory>
#include <variant>
#include <vector>

using namespace Globales;

namespace {

// Filled by RegistraIntercambio before any preparation runs. g_codigoOlivo stays empty when the
// crop table has no matching row.
QString g_carpeta, g_parcelas, g_plantilla, g_codigoOlivo;
int g_anio = 0;
qint64 g_porCampania = 0;

// Pads to four digits with zeros, so 7 gives "0007". A number above 9999 is not cut and comes out
// longer.
QString cuatro(int n)
{
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

// Opens an existing database without creating one, since SQLITE_OPEN_CREATE is not given. The
// collation is registered on every handle because SQLite keeps collations with the connection, not
// in the file. The caller closes the handle, directly or through ejecutaCrudo.
sqlite3 *abre(const QString &ruta)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    JetFunciones::RegistraColacion(db);
    return db;
}

// QFile::copy refuses to overwrite, so an earlier copy has to go first. Its -wal and -shm go with
// it: a log left by the old database must not be found beside the new one.
bool copiaPlantilla(const QString &destino)
{
    for (const char *cola : {"", "-wal", "-shm"})
        QFile::remove(destino + QLatin1String(cola));
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // copy that cannot be written. The owner's write bit is added for that case.
    return QFile::copy(g_plantilla, destino)
           && QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
}

// Column names in declared order, taken from the second field of table_info. A table that does not
// exist in the schema gives an empty list. The schema argument lets copiaSql ask the same of an
// attached database.
QStringList columnas(sqlite3 *db, const QString &tabla, const char *esquema = "main")
{
    QStringList r;
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA %1.table_info(\"%2\")").arg(QLatin1String(esquema), tabla).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return r;
}

// ---- The rows a program run left, written again with bare statements

using Valor = std::variant<std::monostate, qint64, double, QByteArray>;

// The whole content of one table, not a difference from the template. The values of a row stand in
// the same order as columnas, and escribeFilas relies on that position when it binds them.
struct TablaFilas {
    QString nombre;
    QStringList columnas;
    std::vector<std::vector<Valor>> filas;
};

// Reads a table in scan order with each value in its stored type. A table that is missing or empty
// gives no rows, so a new table without rows looks the same as one the template lacks.
std::vector<std::vector<Valor>> leeFilas(sqlite3 *db, const QString &tabla)
{
    std::vector<std::vector<Valor>> r;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM \"%1\"").arg(tabla).toUtf8().constData(), -1, &st, nullptr);
    const int n = st ? sqlite3_column_count(st) : 0;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<Valor> fila(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: fila[size_t(c)] = sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: fila[size_t(c)] = sqlite3_column_double(st, c); break;
            // The variant starts as monostate, which stands for NULL and is bound back as NULL.
            case SQLITE_NULL: break;
            default:
                // The bytes are copied here because SQLite's pointer holds only until the next
                // step or the finalize.
                fila[size_t(c)] = QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(st, c)),
                                             sqlite3_column_bytes(st, c));
            }
        r.push_back(std::move(fila));
    }
    sqlite3_finalize(st);
    return r;
}

// The parcels the import wrote into hecha; n when it took every one the
// file gave.
bool todasLasParcelas(const QString &hecha, int n)
{
    sqlite3 *db = abre(hecha);
    sqlite3_stmt *st = nullptr;
    // NOT INDEXED makes SQLite count the rows of the table itself, where it could otherwise count
    // the entries of an index.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM D_PARCELAS NOT INDEXED", -1, &st, nullptr);
    // A statement that cannot be prepared or stepped counts as -1, which matches no parcel count,
    // so it is reported like any other mismatch.
    const int escritas = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (escritas != n)
        std::fprintf(stderr, "%s: %d parcelas importadas de %d\n", qPrintable(hecha), escritas, n);
    return escritas == n;
}

// The tables of hecha whose rows are not the template's, with those rows.
std::vector<TablaFilas> filasEscritas(const QString &hecha)
{
    // Finds out what an import wrote without knowing its tables: each table of the result is
    // compared whole with its namesake in the template, and just those that differ are kept.
    // SQLite's internal tables are left out by the name filter.
    std::vector<TablaFilas> r;
    sqlite3 *db = abre(hecha);
    sqlite3 *pl = abre(g_plantilla);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        TablaFilas t;
        t.nombre = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        t.filas = leeFilas(db, t.nombre);
        if (t.filas == leeFilas(pl, t.nombre))
            continue;
        // The names are read once a table is known to differ. They are needed later for the column
        // list of the insert.
        t.columnas = columnas(db, t.nombre);
        r.push_back(std::move(t));
    }
    sqlite3_finalize(st);
    sqlite3_close(pl);
    sqlite3_close(db);
    return r;
}

// A copy of the template with those rows in one transaction, each by a
// prepared insert.
void escribeFilas(const QString &destino, const std::vector<TablaFilas> &tablas)
{
    // Starting from the template gives the bare side the same schema and indexes to maintain as
    // the program's import. The copy is part of what the callers time.
    copiaPlantilla(destino);
    sqlite3 *db = abre(destino);
    // One transaction for all tables: without it every insert would commit on its own, and the
    // comparison would measure commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const TablaFilas &t : tablas) {
        // The copy already holds the template's rows and t.filas is the complete content, so the
        // table is emptied before the inserts. Otherwise the template's rows would be there twice
        // or collide on a key.
        sqlite3_exec(db, QStringLiteral("DELETE FROM \"%1\"").arg(t.nombre).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
        QStringList marcas;
        for (int i = 0; i < t.columnas.size(); ++i)
            marcas << QStringLiteral("?");
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                               .arg(t.nombre, t.columnas.join(QStringLiteral("\",\"")), marcas.join(QLatin1Char(',')))
                               .toUtf8()
                               .constData(),
                           -1, &st, nullptr);
        for (const std::vector<Valor> &fila : t.filas) {
            // Byte values are bound with SQLITE_STATIC, so SQLite keeps a pointer and makes no
            // copy. That holds because tablas is not touched until the statement is finalized.
            for (size_t c = 0; c < fila.size(); ++c) {
                // SQLite numbers parameters from 1, the row's vector from 0.
                const int k = int(c) + 1;
                if (const auto *i = std::get_if<qint64>(&fila[c]))
                    sqlite3_bind_int64(st, k, *i);
                else if (const auto *d = std::get_if<double>(&fila[c]))
                    sqlite3_bind_double(st, k, *d);
                else if (const auto *s = std::get_if<QByteArray>(&fila[c]))
                    sqlite3_bind_text(st, k, s->constData(), int(s->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(st, k);
            }
            sqlite3_step(st);
            // A reset makes the statement ready for the next row but keeps its bindings. The
            // explicit bind of NULL above is therefore needed, or a value of the previous row
            // would be written again.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// ---- Mobile-app file

// An operator file of n parcels: a producer for every ten, five
// technicians, two enclosures a parcel.
QByteArray ficheroZELT(int n)
{
    QStringList l{Solicitante().Linea(), LineaVersion(QStringLiteral("3.0.4"))};
    // Rounds up so that a last, incomplete group of ten has its producer: 25 parcels need (25 + 9)
    // / 10 = 3, and parcels 20 to 24 refer to 0003.
    for (int p = 1; p <= (n + 9) / 10; ++p)
        l << Productor(cuatro(p), QStringLiteral("F"), QStringLiteral("PRODUCTOR %1").arg(p), QStringLiteral("APELLIDO"),
                       QString(), QStringLiteral("%1H").arg(10000000 + p));
    for (int t = 1; t <= 5; ++t)
        l << Tecnico(cuatro(t), QStringLiteral("E"), QStringLiteral("TECNICO %1").arg(t), QStringLiteral("A"),
                     QStringLiteral("B"), QStringLiteral("%1J").arg(20000000 + t));
    l << UnidadCultivo(QStringLiteral("0001"), QStringLiteral("UHC"));
    for (int i = 0; i < n; ++i) {
        Recinto r;
        r.cultivo = g_codigoOlivo;
        // Producer and technician codes are computed to fall among the lines written above. Parcel
        // 24 gets producer 0003 and technician 0005.
        r.productor = cuatro(1 + i / 10);
        r.tecnico = cuatro(1 + i % 5);
        // Polygon and parcel together stay distinct for every i: 1234 gives polygon 002 and parcel
        // 00234, while 234 gives 001 and 00234.
        r.poligono = QString::number(1 + i / 1000).rightJustified(3, QLatin1Char('0'));
        r.parcela = QString::number(i % 1000).rightJustified(5, QLatin1Char('0'));
        r.orden = QString::number(i + 1).rightJustified(10, QLatin1Char('0'));
        r.identificacion = QStringLiteral("PARCELA %1").arg(i);
        // The two lines differ in the enclosure number alone. The pair is expected to become one
        // parcel, which is why preparaZELT checks for n parcels and not 2n.
        for (int e = 1; e <= 2; ++e) {
            r.recinto = QString::number(e).rightJustified(2, QLatin1Char('0'));
            l << r.Linea();
        }
    }
    return Fichero(l);
}

// One prepared mobile import: the model already read from the file and the window's choices, which
// the program's import uses, and the rows it produced, which the bare side writes.
struct CasoZELT {
    ModeloZELT modelo;
    VentanaZELT ventana;
    std::vector<TablaFilas> filas;
};
// Index 0 is the whole size and 1 the half. An entry stays null when its preparation failed, and
// the benchmark that needs it then returns false.
std::unique_ptr<CasoZELT> g_zelt[2];

// Shared by the untimed preparation and the timed benchmark, so both do the same work. The
// ImportacionZELT object is built anew in each call, and TipoConvenio is a global that remains set
// afterwards.
bool importaZELT(CasoZELT &c, BDatos &origen, const QString &destino)
{
    TipoConvenio = QStringLiteral("Operador");
    ImportacionZELT imp(c.modelo, c.ventana);
    QString error;
    const bool hecho = EscribeBDOperador(g_plantilla, destino, origen, imp, SinProgreso(), error);
    if (!hecho)
        std::fprintf(stderr, "importación del fichero: %s\n", qPrintable(error));
    return hecho;
}

// Reads the generated file, imports it once outside any timing and captures the rows for the bare
// side. Parsing the file is therefore not part of the mobile figures. Returns null, with the
// reason on stderr, if a step fails.
std::unique_ptr<CasoZELT> preparaZELT(int n)
{
    auto c = std::make_unique<CasoZELT>();
    ContextoZELT contexto;
    contexto.Cultivo = 2;
    contexto.Modo = QStringLiteral("ZELT");
    contexto.Convenio = QStringLiteral("Operador");
    contexto.TiposAsesor = {QString(), QStringLiteral("Propio Operador cualificado"),
                            QStringLiteral("Consultoría o Empresa Externa"), QStringLiteral("Personal Contratado")};
    LectorZELT lector(contexto);
    if (!lector.LeeContenido(ficheroZELT(n), c->modelo)) {
        std::fprintf(stderr, "fichero del móvil: %s\n", qPrintable(lector.Error()));
        return nullptr;
    }
    c->ventana.Convenio = QStringLiteral("Operador");
    c->ventana.NumeroRegistro = QStringLiteral("00123");
    c->ventana.TextoAnio = QString::number(g_anio + 1);
    // The window's order is the order of the file: 0, 1, 2 and so on, with one entry for each
    // parcel of the model, so the import is given the whole model.
    for (int i = 0; i < c->modelo.Parcelas.size(); ++i)
        c->ventana.Orden << i;
    BDatos origen;
    origen.AbrirGrupo(g_parcelas, false);
    const QString hecha = g_carpeta + QStringLiteral("/zelt-hecha.MDB");
    // The count is checked as well as the result, because an import that dropped parcels would
    // look fast and would leave the bare side fewer rows to write.
    if (!importaZELT(*c, origen, hecha) || !todasLasParcelas(hecha, n))
        return nullptr;
    c->filas = filasEscritas(hecha);
    return c;
}

// The import of the mobile-app file prepared at tamano (0 the whole, 1 half).
bool importaMovil(Tramo &t, int tamano)
{
    CasoZELT *c = g_zelt[tamano].get();
    if (!c) {
        std::fprintf(stderr, "no se preparó el fichero del móvil\n");
        return false;
    }
    // The source database is opened before Mide, so its opening is not timed.
    BDatos origen;
    origen.AbrirGrupo(g_parcelas, false);
    return t.Mide([&] { return importaZELT(*c, origen, g_carpeta + QStringLiteral("/zelt.MDB")); });
}

// Writes the rows captured at the whole size; there is no bare run for the half. The preparation
// has already told why a case is missing, so nothing is printed here.
bool importaMovilCrudo(Tramo &t)
{
    CasoZELT *c = g_zelt[0].get();
    if (!c)
        return false;
    t.Mide([&] { escribeFilas(g_carpeta + QStringLiteral("/zelt-cruda.MDB"), c->filas); });
    return true;
}

// ---- Web-app templates

struct CasoWeb {
    LecturaWeb lectura;
    OperadorWeb op;
    std::vector<TablaFilas> filas;
};
std::unique_ptr<CasoWeb> g_web[2];

// Writes the lines in Windows-1252 with CRLF after each, the last included. An existing file is
// truncated, and a failure to open or write gives false.
bool escribeTexto(const QString &ruta, const QStringList &lineas)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly)
           && f.write(Windows1252::Codifica(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) >= 0;
}

// The web counterpart of importaZELT, also used both for the untimed preparation and for the timed
// run. The import object is again built for each call.
bool importaWeb(CasoWeb &c, BDatos &origen, const QString &destino)
{
    ImportacionWeb imp(c.lectura, c.op);
    QString error;
    const bool hecho = ImportaEnBDNueva(g_plantilla, destino, origen, &imp, TraspasoWeb{}, SinProgreso(), error);
    if (!hecho)
        std::fprintf(stderr, "importación de las plantillas: %s\n", qPrintable(error));
    return hecho;
}

// n parcels of a producer for every ten, two enclosures each, three
// technicians.
std::unique_ptr<CasoWeb> preparaWeb(int n)
{
    auto c = std::make_unique<CasoWeb>();
    QStringList productores{QStringLiteral("PLANTILLA DE PRODUCTORES,,"), QStringLiteral("Versión,WEB 1.0.0"),
                            QStringLiteral("cabecera")};
    // Producer p gets identifier 30000000 + p. The parcels below compute 30000001 + i / 10, so
    // parcel 25 names 30000003Z, which is producer 3.
    for (int p = 1; p <= (n + 9) / 10; ++p)
        productores << QStringLiteral("F,%1Z,Nombre%2,Apellido%2,,C/ Mayor %2,41001,41,1,954000000,")
                           .arg(30000000 + p)
                           .arg(p);
    QStringList parcelas{QStringLiteral("PLANTILLA DE PARCELAS,,"), QStringLiteral("Versión,WEB 1.3.0"),
                         QStringLiteral("cabecera")};
    const QString tecnicos[] = {QStringLiteral("11111111H"), QStringLiteral("22222222J"), QStringLiteral("33333333P")};
    // The sixth and seventh fields keep every line distinct: i = 123 with e = 2 gives 2 and 232,
    // and with e = 1 gives 2 and 231. Multiplying by 10 leaves room for e, so neighbouring parcels
    // cannot meet. The technician goes round by i % 3, here the first.
    for (int i = 0; i < n; ++i)
        for (int e = 1; e <= 2; ++e)
            parcelas << QStringList{QStringLiteral("%1Z").arg(30000001 + i / 10), QString::number(1 + i % 10), QString(),
                                    QStringLiteral("41"), QStringLiteral("1"), QString::number(1 + i / 100),
                                    QString::number(10 * (i % 100) + e), QString::number(e), QString(),
                                    QStringLiteral("1.5"), QStringLiteral("HAS"), QString(), tecnicos[i % 3],
                                    g_codigoOlivo,
                                    QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                    QStringLiteral("UHC-1")}
                             .join(QLatin1Char(','));
    const QString rp = g_carpeta + QStringLiteral("/productores.txt"), rr = g_carpeta + QStringLiteral("/parcelas.txt");
    BDatos origen;
    origen.AbrirGrupo(g_parcelas, false);
    // Packs both readers' results into one number, producers in the tens and parcels in the units,
    // so 11 means that each returned 1. If either text could not be written, neither is read and
    // the value is -1.
    const short leidas = escribeTexto(rp, productores) && escribeTexto(rr, parcelas)
                             ? c->lectura.LeePlantillaProductores(rp) * 10 + c->lectura.LeePlantillaParcelas(rr, origen)
                             : -1;
    if (leidas != 11) {
        std::fprintf(stderr, "las plantillas web no se leyeron (%d)\n", int(leidas));
        // At most the first three incidents are printed, since one mistake in the generated lines
        // could repeat for every parcel.
        for (const auto &l : c->lectura.Incidencias.Lineas().mid(0, 3))
            std::fprintf(stderr, "incidencia: %s %s\n", qPrintable(l.Dato), qPrintable(l.Problema));
        return nullptr;
    }
    c->op.CodCA = QStringLiteral("01");
    c->op.CodProvincia = QStringLiteral("41");
    c->op.CodRegistro = QStringLiteral("00012");
    c->op.Nombre = QStringLiteral("Operador");
    c->op.CifNif = QStringLiteral("A11111111");
    // The year is given twice, as text and as a number, and the two have to agree. Both are the
    // year after g_anio.
    c->op.TextoAnio = QString::number(g_anio + 1);
    c->op.AnioCamp = short(g_anio + 1);
    const QString hecha = g_carpeta + QStringLiteral("/web-hecha.MDB");
    // As for the mobile file, rows are captured only from an import that reported success and
    // wrote all n parcels.
    if (!importaWeb(*c, origen, hecha) || !todasLasParcelas(hecha, n))
        return nullptr;
    c->filas = filasEscritas(hecha);
    return c;
}

// The import of the web-app templates prepared at tamano (0 the whole, 1 half).
bool importaPlantillas(Tramo &t, int tamano)
{
    CasoWeb *c = g_web[tamano].get();
    if (!c) {
        std::fprintf(stderr, "no se prepararon las plantillas\n");
        return false;
    }
    BDatos origen;
    origen.AbrirGrupo(g_parcelas, false);
    return t.Mide([&] { return importaWeb(*c, origen, g_carpeta + QStringLiteral("/web.MDB")); });
}

// Bare counterpart of the whole-size web import, writing the captured rows and reading no
// template.
bool importaPlantillasCrudo(Tramo &t)
{
    CasoWeb *c = g_web[0].get();
    if (!c)
        return false;
    t.Mide([&] { escribeFilas(g_carpeta + QStringLiteral("/web-cruda.MDB"), c->filas); });
    return true;
}

// ---- Exchange database

QList<clParametros> g_seleccion;
// Each table with the name of its year column, which is not the same in all of them. Names with Ñ
// are UTF-8 here and so are converted with fromUtf8. The bare export filters by the year column;
// the bare import uses just the table names.
const char *const kTablasParcela[][2] = {{"D_PARCELAS", "ANIO"},
                                         {"D_MUESTREOS", "CAMPAÑA"},
                                         {"D_OPC", "CAMPAÑA"},
                                         {"D_ANALISIS", "CAMPAÑA"},
                                         {"zRELPARCELAS_SIG3", "AÑOC"}};

// The one path that links export and import: written during registration, written again by each
// exchange_export run, and read by both import sides.
QString intercambio()
{
    return g_carpeta + QStringLiteral("/intercambio.MDB");
}

// Runs sql on db and closes it; false, told, when it failed.
bool ejecutaCrudo(sqlite3 *db, const QString &sql)
{
    // sqlite3_exec runs the statements in order and stops at the first that fails. The message is
    // read before the close, as it belongs to the handle, and closing with the transaction still
    // open rolls it back.
    const bool hecho = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!hecho)
        std::fprintf(stderr, "SQL: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return hecho;
}

// Hecha alone decides the result. Entries in Fallos are printed even when the export counts as
// done.
bool exporta(BDatos &bd, const QString &destino)
{
    const ResultadoExport r = ExportaBDIntercambio(bd, g_seleccion, short(g_anio), g_plantilla, destino,
                                                   OpcionesExport{}, SinProgreso());
    if (!r.Hecha || !r.Fallos.isEmpty())
        std::fprintf(stderr, "exportación: %s %s\n", qPrintable(r.Error), qPrintable(r.Fallos.join('|')));
    return r.Hecha;
}

bool exportaIntercambio(Tramo &t)
{
    BDatos bd;
    bd.AbrirGrupo(g_parcelas, false);
    return t.Mide([&] { return exporta(bd, intercambio()); });
}

// "INSERT INTO main.t (columns both have) SELECT … FROM de.t", the crop
// stamp the program sets given as a value.
QString copiaSql(sqlite3 *db, const QString &tabla, const char *de, const QString &condicion)
{
    // Takes the target's columns and keeps those the source also has, compared without regard to
    // case. A column the source lacks is not named in the insert, so it gets its default.
    const QStringList origen = columnas(db, tabla, de);
    QStringList destino, valores;
    for (const QString &c : columnas(db, tabla)) {
        if (!origen.contains(c, Qt::CaseInsensitive))
            continue;
        destino << QLatin1Char('"') + c + QLatin1Char('"');
        // For columns A and GRUPOCT the select list becomes t."A" followed by the number
        // NoCultivoActual. The source's own value for that column is not read.
        valores << (c == QLatin1String("CODPARCELA_old") || c == QLatin1String("GRUPOCT")
                        ? QString::number(NoCultivoActual)
                        : QStringLiteral("t.\"") + c + QLatin1Char('"'));
    }
    // The five texts go into a single arg call, which replaces them in one pass, so a percent sign
    // inside a name or condition is not taken for a marker. The closing semicolon lets the callers
    // join several of these statements.
    return QStringLiteral("INSERT INTO main.\"%1\" (%2) SELECT %3 FROM %4.\"%1\" t %5;")
        .arg(tabla, destino.join(QLatin1Char(',')), valores.join(QLatin1Char(',')), QLatin1String(de), condicion);
}

// The marked parcels' rows of the campaign copied by one set statement a
// table, and the sampling choices.
bool exportaIntercambioCrudo(Tramo &t)
{
    // Builds the values for the temporary table in the form that CODIGOPT is compared with,
    // province-term-parcel, for example ('41-1-7').
    QStringList claves;
    for (const clParametros &p : g_seleccion)
        claves << QStringLiteral("('%1-%2-%3')").arg(p.CodProv, p.CodTerm, p.CodParc);
    const QString destino = g_carpeta + QStringLiteral("/intercambio-crudo.MDB");
    return t.Mide([&] {
        copiaPlantilla(destino);
        sqlite3 *db = abre(destino);
        // The attach has to come before the SQL is built, because copiaSql reads the column lists
        // of de while the text is put together.
        sqlite3_exec(db, ("ATTACH DATABASE '" + QFile::encodeName(g_parcelas) + "' AS de").constData(), nullptr,
                     nullptr, nullptr);
        // The primary key gives the IN test an index to search. The table is temporary, so it
        // belongs to this connection and does not end up in the exchange file.
        QString sql = QStringLiteral("BEGIN; CREATE TEMP TABLE sel (c TEXT PRIMARY KEY); INSERT INTO sel VALUES ")
                      + claves.join(QLatin1Char(',')) + QLatin1Char(';');
        for (const auto &[tabla, anio] : kTablasParcela)
            sql += copiaSql(db, QString::fromUtf8(tabla), "de",
                            QStringLiteral("WHERE t.\"%1\" = %2 AND t.CODIGOPT IN (SELECT c FROM sel)")
                                .arg(QString::fromUtf8(anio))
                                .arg(g_anio));
        // The sampling choices are replaced whole, without a filter by parcel or year. SELECT *
        // matches columns by position, so it relies on both databases declaring this table alike.
        sql += QStringLiteral("DELETE FROM main.X_MUESTREOS; INSERT INTO main.X_MUESTREOS SELECT * FROM de.X_MUESTREOS; "
                              "COMMIT;");
        // ejecutaCrudo also closes the database, which puts the close inside the measured time.
        return ejecutaCrudo(db, sql);
    });
}

bool importaIntercambio(Tramo &t)
{
    const QString destino = g_carpeta + QStringLiteral("/recibe.MDB");
    // Each run gets a new target, so no run meets parcels that an earlier one imported.
    copiaPlantilla(destino);
    {
        // The target as a user's database is when they import into it:
        // its whole-file check done (a close after a change runs it),
        // which would otherwise run at the close timed below.
        BDatos previa;
        previa.AbrirGrupo(destino, false);
        sqlite3_exec(previa.Handle(), "CREATE TABLE zBancoPrevia (n INTEGER); DROP TABLE zBancoPrevia", nullptr,
                     nullptr, nullptr);
    }
    // Both databases are held by pointer so that the timed body can close them itself with reset.
    // It leaves the pointers empty, so the body can run just once for each preparation.
    auto bd = std::make_unique<BDatos>();
    bd->AbrirGrupo(destino, false);
    auto fuente = std::make_unique<OrigenImportacion>();
    if (fuente->Abre(intercambio()) != 1) {
        std::fprintf(stderr, "la base de intercambio no se abrió\n");
        return false;
    }
    // The import and both closes.
    return t.Mide([&] {
        QList<ParcelaImportable> lista;
        QString error;
        if (!LeeParcelasImport(fuente->BD(), lista, error)) {
            std::fprintf(stderr, "la base de intercambio no se leyó: %s\n", qPrintable(error));
            return false;
        }
        const QStringList fallos = ImportaDatos(fuente->BD(), *bd, lista, OpcionesImport{}, SinProgreso());
        fuente.reset();
        bd.reset();
        // Checked after the closes, so a failed run has done the same closes as a good one. The
        // size test catches an exchange file that offers more or fewer parcels than were selected
        // for export.
        if (!fallos.isEmpty() || lista.size() != g_seleccion.size()) {
            std::fprintf(stderr, "importación: %s\n", qPrintable(fallos.join('|')));
            return false;
        }
        return true;
    });
}

bool importaIntercambioCrudo(Tramo &t)
{
    const QString destino = g_carpeta + QStringLiteral("/recibe-crudo.MDB");
    // Copied outside Mide, as in importaIntercambio, so neither side of this pair counts the
    // making of its target.
    copiaPlantilla(destino);
    return t.Mide([&] {
        sqlite3 *db = abre(destino);
        sqlite3_exec(db, ("ATTACH DATABASE '" + QFile::encodeName(intercambio()) + "' AS de").constData(), nullptr,
                     nullptr, nullptr);
        QString sql = QStringLiteral("BEGIN;");
        // The condition is empty, so every row of these tables is taken: the choice of parcels and
        // year was already made by the export.
        for (const auto &[tabla, anio] : kTablasParcela)
            sql += copiaSql(db, QString::fromUtf8(tabla), "de", QString());
        sql += QStringLiteral("COMMIT;");
        return ejecutaCrudo(db, sql);
    });
}

// Chooses up to n parcels of year g_anio. Ordering by CODIGOPT makes the choice the same on each
// run over the same data.
void preparaSeleccion(int n)
{
    sqlite3 *db = abre(g_parcelas);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT CODPROVINCIA, CODTERMINO, CODPARCELA FROM D_PARCELAS WHERE ANIO = ?1 ORDER BY CODIGOPT",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, g_anio);
    QList<clParametros> todas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        clParametros p;
        p.CodProv = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        p.CodTerm = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        p.CodParc = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
        todas << p;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Spread over the whole campaign.
    const qsizetype paso = std::max<qsizetype>(1, todas.size() / std::max(1, n));
    // With 5000 parcels and n = 1000 the step is 5, taking 0, 5, 10 up to 4995. With 7 and n = 3
    // it is 2, and the size test stops after 0, 2 and 4. With fewer parcels than n the step is 1
    // and all are taken.
    for (qsizetype i = 0; i < todas.size() && g_seleccion.size() < n; i += paso)
        g_seleccion << todas[i];
}

} // namespace

// The order in here matters: paths and year first, then the crop code, then the prepared cases and
// the selection, then the export, which needs that selection. Registration comes last, when the
// inputs have been prepared.
void RegistraIntercambio(const QString &carpeta, const QString &parcelas, int anio, qint64 porCampania)
{
    g_carpeta = carpeta;
    g_parcelas = parcelas;
    g_anio = anio;
    g_porCampania = porCampania;
    g_plantilla = CarpetaPrograma::Ruta() + QStringLiteral("/PVLOlivo4.MDB");
    {
        // The crop code is looked up before the cases are built because both generators write it
        // into their parcel lines.
        sqlite3 *c = abre(CarpetaPrograma::Ruta() + QStringLiteral("/PVCmn.MDB"));
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(c, "SELECT CODZELT FROM Z_zCULTIVOS WHERE CODPARVEL = '02' AND CODZELT <> '' LIMIT 1", -1,
                           &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            g_codigoOlivo = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(c);
    }
    // At 50,000 parcel-campaigns: 5,000 parcels imported, 1,000 exported.
    const int n = int(std::max<qint64>(200, porCampania));
    // The whole and the half share file names. That works because each case keeps its model and
    // rows in memory and does not go back to the files of its preparation.
    for (int i = 0; i < 2; ++i) {
        g_zelt[i] = preparaZELT(i == 0 ? n : n / 2);
        g_web[i] = preparaWeb(i == 0 ? n : n / 2);
    }
    // A fifth of the imported count, but at least 40: n = 200 gives 40 and n = 5000 gives 1000.
    preparaSeleccion(std::max(40, n / 5));
    {
        // The exchange file is written here so that the import pair has its source even if no
        // export benchmark runs before it. The block closes the database before the registration.
        BDatos bd;
        bd.AbrirGrupo(g_parcelas, false);
        exporta(bd, intercambio());
    }
    // The lambdas fix the size index, 0 for the whole and 1 for the half. The second list names
    // the pairs compared, and ImprimeIntercambio asks for its ratios with these same strings, so a
    // renamed side must be changed in both places.
    RegistraLados("mobile",
                  {{"mobile_import", [](Tramo &t) { return importaMovil(t, 0); }},
                   {"mobile_import_half", [](Tramo &t) { return importaMovil(t, 1); }},
                   {"mobile_import_raw", importaMovilCrudo}},
                  {{"mobile_import", "mobile_import_raw"}, {"mobile_import", "mobile_import_half"}}, 15);
    RegistraLados("web",
                  {{"web_import", [](Tramo &t) { return importaPlantillas(t, 0); }},
                   {"web_import_half", [](Tramo &t) { return importaPlantillas(t, 1); }},
                   {"web_import_raw", importaPlantillasCrudo}},
                  {{"web_import", "web_import_raw"}, {"web_import", "web_import_half"}}, 15);
    RegistraLados("exchange_export_pair",
                  {{"exchange_export", exportaIntercambio}, {"exchange_export_raw", exportaIntercambioCrudo}},
                  {{"exchange_export", "exchange_export_raw"}}, 15);
    RegistraLados("exchange_import_pair",
                  {{"exchange_import", importaIntercambio}, {"exchange_import_raw", importaIntercambioCrudo}},
                  {{"exchange_import", "exchange_import_raw"}}, 15);
}

void ImprimeIntercambio(const Recogedor &r)
{
    // The imports and the export are one transaction of work on the
    // processor each: their ratios are of the CPU times, which other work on
    // the machine moves far less than the time taken, each side measured
    // beside the other.
    ImprimeFigura("mobile_import_vs_raw", r.RazonLados("mobile_import", "mobile_import_raw"));
    // The whole has twice the parcels of the half, so work in step with the count gives a ratio
    // near 2, and quadratic work one near 4. Costs that do not depend on the count pull it lower.
    ImprimeFigura("mobile_import_growth", r.RazonLados("mobile_import", "mobile_import_half"));
    ImprimeFigura("web_import_vs_raw", r.RazonLados("web_import", "web_import_raw"));
    ImprimeFigura("web_import_growth", r.RazonLados("web_import", "web_import_half"));
    ImprimeFigura("exchange_export_vs_raw", r.RazonLados("exchange_export", "exchange_export_raw"));
    // The two CPU times behind the next ratio go to stderr, where they can be read without being
    // one of the figures.
    std::fprintf(stderr, "exchange_import: CPU %.0f ms, exchange_import_raw: CPU %.0f ms\n",
                 r.cpu.value(QStringLiteral("exchange_import")), r.cpu.value(QStringLiteral("exchange_import_raw")));
    ImprimeFigura("exchange_import_vs_raw", r.RazonLados("exchange_import", "exchange_import_raw"));
    // These come from r.tiempos and not from r.cpu, and are given just for the program's side at
    // the whole size.
    ImprimeFigura("mobile_import_ms", r.tiempos.value(QStringLiteral("mobile_import")), 0);
    ImprimeFigura("web_import_ms", r.tiempos.value(QStringLiteral("web_import")), 0);
    ImprimeFigura("exchange_export_ms", r.tiempos.value(QStringLiteral("exchange_export")), 0);
    ImprimeFigura("exchange_import_ms", r.tiempos.value(QStringLiteral("exchange_import")), 0);
}
