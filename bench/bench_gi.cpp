// The yearly build of the combined database of integrated management from
// three crop databases (Olivo, Dehesa and Almendro, each holding a third of
// the parcel-campaigns of the year the build reads, in distinct
// municipalities; generated from the crop's own example, or from the olive
// one where the crop's lacks the rows the generator copies), in one run, each
// build repeated, the repetitions interleaved, the median kept:
//   gi_build_vs_raw   BDExplot::ActualizaAnioGI into the combined database just made from its template / the same
//                     rows by bare SQLite: each crop database attached, one INSERT … SELECT a table with the
//                     build's filters, the holders' names through an index of the agenda, and the register's
//                     products authorised for the combined crop
//   gi_build_growth   the build at full size over the build with half the parcels
//   gi_build_peak_memory_mb  the peak resident memory of the first build
// (the ratios of the CPU time the process spends, which other work on the
// machine moves far less than the time taken: each build is one transaction)
// and the absolute times (gi_build_first_ms: the first build of the run, which
// also has the engine check each crop file whole). A tenth of each crop's
// parcels lack the holder's tax number: the build rejects them. Each figure
// over its limit is told as "FUERA DE LÍMITE", and the program then ends with 1. PARVEL_BENCH_TAMANO sets the parcel-campaigns of the
// three databases together in that year (50,000 when unset); PARVEL_BENCH_CARPETA keeps them.
#include "generador.h"
#include "recogedor.h"

#include "core/basesdatos.h"
#include "core/bdparcelas.h"
#include "core/constantes.h"
#include "core/cultivoactual.h"
#include "core/diccionariocampos.h"
#include "core/estadoinicio.h"
#include "core/productos.h"
#include "core/versionbd.h"
#include "integrated/bdexplot.h"
#include "model/camposcultivo.h"
#include "startup/actualizaestructura.h"
#include "platform/ajustes.h"
#include "platform/carpetaprograma.h"
#include "platform/jetfunciones.h"
#include "platform/mensajes.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Globales;

namespace {

constexpr short kAnio = 2023;

struct CultivoGI {
    short numero;
    const char *clave;
    const char *ejemplo;
};
const CultivoGI kCultivos[] = {{2, "Olivo", "PVLOlivo.ejp"}, {14, "Dehesa", "PVLDehes.ejp"},
                               {16, "Almendro", "PVLAlmen.ejp"}};

QString g_programa;
// The crop databases at full size [0] and at half [1].
QStringList g_rutas[2];

sqlite3 *abre(const QString &ruta)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    JetFunciones::RegistraColacion(db);
    return db;
}

bool ejecuta(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "gi: %s\n  %s\n", error, qPrintable(sql.left(300)));
    sqlite3_free(error);
    return false;
}

QStringList columnas(sqlite3 *db, const QString &esquema, const QString &tabla)
{
    QStringList r;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(esquema, tabla).toUtf8().constData(), -1,
                       &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return r;
}

QString q(const QString &nombre)
{
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}

// The columns of the crop's table that the combined one has too, as a list.
QStringList comunes(sqlite3 *db, const QString &a, const QString &tabla)
{
    const QStringList destino = columnas(db, QStringLiteral("main"), tabla);
    QStringList r;
    for (const QString &c : columnas(db, a, tabla))
        for (const QString &d : destino)
            if (d.compare(c, Qt::CaseInsensitive) == 0)
                r << d;
    return r;
}

// An enclosure surface as the combined database keeps it: the shortest
// decimal of the single-precision value.
void superficie(sqlite3_context *ctx, int, sqlite3_value **v)
{
    if (sqlite3_value_type(v[0]) != SQLITE_INTEGER && sqlite3_value_type(v[0]) != SQLITE_FLOAT) {
        sqlite3_result_value(ctx, v[0]);
        return;
    }
    char texto[32];
    const auto fin = std::to_chars(texto, texto + sizeof texto, float(sqlite3_value_double(v[0]))).ptr;
    *fin = 0;
    sqlite3_result_double(ctx, std::strtod(texto, nullptr));
}

// One mapped column of the combined parcel row.
struct Mapeo {
    int destino;
    QString fuente;
    int dato;  // IDDATO: 24 holder, 25 holder's tax number, 22 representative
};

QList<Mapeo> mapeo(short c)
{
    QList<Mapeo> r;
    sqlite3 *db = abre(g_programa + QStringLiteral("/PVCmn.MDB"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       QStringLiteral("SELECT Norden18, \"%1C\", IDDATO FROM X_ParcMultic WHERE Selecc = 'x' ORDER BY Norden18")
                           .arg(c)
                           .toUtf8()
                           .constData(),
                       -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        r << Mapeo{sqlite3_column_int(st, 0), QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                   sqlite3_column_int(st, 2)};
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The year built by bare statements into the combined database at ruta.
bool construyeCrudo(const QString &ruta, const QStringList &cultivos)
{
    sqlite3 *db = abre(ruta);
    sqlite3_create_function(db, "superficie", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, superficie, nullptr,
                            nullptr);
    bool ok = true;
    for (int i = 0; ok && i < 3; ++i) {
        QString adjunta = cultivos.at(i);
        ok = ejecuta(db, QStringLiteral("ATTACH '%1' AS c%2").arg(adjunta.replace(QLatin1Char('\''), QStringLiteral("''"))).arg(i));
    }
    QString comun = g_programa + QStringLiteral("/PVCmn.MDB");
    ok = ok && ejecuta(db, QStringLiteral("ATTACH '%1' AS cmn").arg(comun.replace(QLatin1Char('\''), QStringLiteral("''"))))
         && ejecuta(db, QStringLiteral("BEGIN"));
    const QString Y = QString::number(kAnio);
    for (int i = 0; ok && i < 3; ++i) {
        const short c = kCultivos[i].numero;
        const QString C = QString::number(c);
        const QString y = QString::number(kAnio - BDExplot::DesfaseCampania(c));
        const QString a = QStringLiteral("c%1").arg(i);
        const auto corre = [&](QString sql) { return ejecuta(db, sql.replace(QStringLiteral("@."), a + QLatin1Char('.'))); };
        // Parcels: the keys, the mapped data, the notebook code and number.
        QStringList destino = {QStringLiteral("CODIGOPT"),   QStringLiteral("CODPROVINCIA"),
                               QStringLiteral("CODTERMINO"), QStringLiteral("TERMCATAS"),
                               QStringLiteral("CODPARCELA"), QStringLiteral("CODPARCELA_old"),
                               QStringLiteral("ANIO")};
        QStringList origen = {QStringLiteral("CODIGOPT"), QStringLiteral("CODPROVINCIA"), QStringLiteral("CODTERMINO"),
                              QStringLiteral("TERMCATAS"), QStringLiteral("CODPARCELA"), C, Y};
        QString titular, nif, persona2;
        const QString cuaderno = QStringLiteral("'01/CU-EXPLO-%1-' || %2").arg(kAnio % 100, 2, 10, QLatin1Char('0'));
        for (const Mapeo &m : mapeo(c)) {
            bool numero = false;
            const int propia = m.fuente.trimmed().toInt(&numero);
            const QString valor = numero ? QStringLiteral("P.DATO%1").arg(propia)
                                         : QLatin1Char('\'') + m.fuente + QLatin1Char('\'');
            const QString propio = QStringLiteral("P.DATO") + m.fuente.trimmed();
            if (m.dato == 24) titular = propio;
            if (m.dato == 25) nif = propio;
            if (m.dato == 22) persona2 = propio;
            destino << QStringLiteral("DATO%1").arg(m.destino);
            origen << valor;
        }
        const int codParcCE = CampoCodParcCE.mid(4).toInt();
        for (const int n : {int(NoDatoCuaderno), codParcCE})
            if (n > 0 && !destino.contains(QStringLiteral("DATO%1").arg(n))) {
                destino << QStringLiteral("DATO%1").arg(n);
                origen << QStringLiteral("NULL");
            }
        for (int k = 0; k < destino.size(); ++k) {
            if (destino[k] == QStringLiteral("DATO%1").arg(NoDatoCuaderno))
                origen[k] = cuaderno.arg(nif);
            else if (destino[k] == QStringLiteral("DATO%1").arg(codParcCE))
                // (printf's pattern joined, not given to arg(), which would take "%02" for its own.)
                origen[k] = QStringLiteral("'%1' || CASE WHEN trim(coalesce(%2, '')) = '' THEN ")
                                .arg(c, 2, 10, QLatin1Char('0'))
                                .arg(origen[k])
                            + QStringLiteral("printf('%02d', N) ELSE ") + origen[k] + QStringLiteral(" END");
        }
        const QString leidas = QStringLiteral("(SELECT *, row_number() OVER (ORDER BY rowid) AS N FROM @.D_PARCELAS "
                                              "WHERE ANIO = %1 AND substr(CODTERMINO, 1, 1) <> '-') P")
                                   .arg(y);
        const QString validas = QStringLiteral(" WHERE %1 IS NOT NULL AND length(P.CODIGOPT) >= 16 AND "
                                               "substr(P.CODIGOPT, 3, 1) = '-' AND substr(P.CODIGOPT, 7, 1) = '-' AND "
                                               "P.CODIGOPT NOT IN (SELECT CODIGOPT FROM main.D_PARCELAS WHERE ANIO = %2 "
                                               "AND CODPARCELA_old <> %3)")
                                    .arg(nif, Y, C);
        const QString nombre = QStringLiteral("coalesce(%1, (SELECT CODIGO FROM @.D_AGENDA2 A WHERE A.DATO4 = %2 AND "
                                              "A.TIPODATO = 3 ORDER BY A.rowid DESC LIMIT 1), %2)")
                                   .arg(titular, nif);
        ok = ok
             && corre(QStringLiteral("INSERT OR IGNORE INTO D_CUADERNOS (CODIGO, ANIO, DATO3, DATO4, DATO9) "
                                           "SELECT %1, %2, %3, %4, %5 FROM %6 %7 ORDER BY P.N")
                                .arg(cuaderno.arg(nif), Y, nombre, persona2, nif, leidas, validas))
             && corre(QStringLiteral("INSERT OR IGNORE INTO D_PARCELAS (%1) SELECT %2 FROM %3 %4 ORDER BY P.N")
                                .arg(destino.join(QLatin1Char(',')), origen.join(QLatin1Char(',')), leidas, validas))
             && corre(QStringLiteral("INSERT INTO zMARCASGI (ANIO, NOCULTIVO, CODIGOPT) SELECT %1, %2, P.CODIGOPT "
                                           "FROM %3 %4 ORDER BY P.N")
                                .arg(Y, C, leidas, validas));
        const QString marcadas = QStringLiteral(" AND CODIGOPT IN (SELECT CODIGOPT FROM main.zMARCASGI WHERE ANIO = %1 "
                                                "AND NOCULTIVO = %2)")
                                     .arg(Y, C);
        // The records of the marked parcels: the year and the crop set.
        const auto copia = [&](const QString &tabla, const QString &anio, const QString &cultivo, const QString &donde) {
            QStringList lista = comunes(db, a, tabla);
            QStringList valores;
            for (const QString &col : lista) {
                if (col.compare(anio, Qt::CaseInsensitive) == 0)
                    valores << Y;
                else if (col == QLatin1String("SUPERFPI") || col == QLatin1String("SUPERFTotal"))
                    valores << QStringLiteral("superficie(%1)").arg(q(col));
                else if (!cultivo.isEmpty() && col.compare(cultivo, Qt::CaseInsensitive) == 0)
                    valores << C;
                else
                    valores << q(col);
            }
            if (!cultivo.isEmpty() && !lista.contains(cultivo, Qt::CaseInsensitive)) {
                lista << cultivo;
                valores << C;
            }
            QStringList nombres;
            for (const QString &col : lista)
                nombres << q(col);
            return corre(QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %3 FROM @.%1 WHERE %4 = %5 %6 "
                                              "ORDER BY rowid")
                                   .arg(q(tabla), nombres.join(QLatin1Char(',')), valores.join(QLatin1Char(',')), q(anio),
                                        y, donde));
        };
        const QString campania = QString::fromUtf8("CAMPAÑA");
        const QString anioC = QString::fromUtf8("AÑOC");
        const QString parcela = QStringLiteral("CODPARCELA_old");
        ok = ok
             && copia(QStringLiteral("D_OPC"), campania, parcela,
                      marcadas
                          + QStringLiteral(" AND (TIPOMUESTREO IN ('FERTILI', 'SIEMBR2', 'CONFYTM', 'RIEGO', 'LABOREO', "
                                           "'SOLARIZ', 'BIOFUMI', 'OTRAS', 'PODA', 'SUELTA') OR (TIPOMUESTREO LIKE "
                                           "'TRATF%' AND DATO1 IS NOT NULL AND DATOCLAVE IS NOT NULL) OR TIPOMUESTREO "
                                           "LIKE 'X%')"))
             && copia(QStringLiteral("D_ANALISIS"), campania, parcela, marcadas + QStringLiteral(" AND TIPOMUESTREO = 'RESIDUO'"))
             && copia(QStringLiteral("zRELPARCELAS_SIG3"), anioC, QStringLiteral("GRUPOCT"), marcadas);
        for (const char *t : {"ExplPtoAGUA", "ExplUSUARPROF", "ExplZONASProt"})
            ok = ok && copia(QString::fromLatin1(t), anioC, QString(), QString());
        for (const char *t : {"D_AGENDA2", "ExplMAQUINAS", "D_MAQUINAREV2"}) {
            const QStringList lista = comunes(db, a, QString::fromLatin1(t));
            QStringList nombres;
            for (const QString &col : lista)
                nombres << q(col);
            ok = ok
                 && corre(QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM @.%1 ORDER BY rowid")
                                    .arg(QLatin1String(t), nombres.join(QLatin1Char(','))));
        }
        QStringList maquinas;
        for (const QString &col : comunes(db, a, QStringLiteral("D_MAQUINAS")))
            maquinas << q(col);
        ok = ok
             && corre(QStringLiteral("INSERT OR IGNORE INTO main.D_MAQUINAS (%1) SELECT %1 FROM @.D_MAQUINAS WHERE "
                                           "IDMAQUINA IS NULL OR trim(IDMAQUINA) NOT IN (SELECT trim(IDMAQUINA) FROM "
                                           "main.D_MAQUINAS WHERE IDMAQUINA IS NOT NULL) ORDER BY rowid")
                                .arg(maquinas.join(QLatin1Char(','))))
             ;
    }
    // The holders' names: each tax number's first holder of the agenda,
    // found through an index of the agenda by kind and tax number.
    const QString primero = QStringLiteral("(SELECT A.CODIGO FROM D_AGENDA2 A WHERE A.TIPODATO = 3 AND A.DATO4 = %1 "
                                           "ORDER BY A.rowid LIMIT 1)");
    const QString conNif = QStringLiteral(" IN (SELECT DATO4 FROM D_AGENDA2 WHERE TIPODATO = 3)");
    const QString nifP = QStringLiteral("DATO%1").arg(NoDatoCifNifTitular);
    ok = ok && ejecuta(db, QStringLiteral("CREATE INDEX cruda_agenda ON D_AGENDA2 (TIPODATO, DATO4)"))
         && ejecuta(db, QStringLiteral("UPDATE D_PARCELAS SET DATO%1 = %2 WHERE ANIO = %3 AND %4%5")
                            .arg(NoDatoTitular)
                            .arg(primero.arg(QStringLiteral("D_PARCELAS.") + nifP), Y, nifP, conNif))
         && ejecuta(db, QStringLiteral("UPDATE D_CUADERNOS SET DATO3 = %1 WHERE ANIO = %2 AND DATO9%3")
                            .arg(primero.arg(QStringLiteral("D_CUADERNOS.DATO9")), Y, conNif))
         && ejecuta(db, QStringLiteral("DROP INDEX cruda_agenda"));
    // The register's substances and products authorised for the combined
    // crop, each key once (case and blanks aside), the first of the register.
    const QString columna = ColumnaFormCultivo(CultivoMulticultivo, QStringLiteral("Otros"));
    const QString registro = QStringLiteral("cmn.P1PRODUCTOS P JOIN cmn.P1FORMCULT F ON P.Formulado = F.Formulado "
                                            "WHERE F.%1 IS NOT NULL")
                                 .arg(q(columna));
    const auto primeros = [&](const QString &a, const QString &b) {
        return QStringLiteral(" AND P.rowid IN (SELECT min(P.rowid) FROM %1 GROUP BY lower(trim(coalesce(P.%2, ''))), "
                              "lower(trim(coalesce(P.%3, ''))))")
            .arg(registro, a, b);
    };
    ok = ok && ejecuta(db, QStringLiteral("DELETE FROM PRODUCTOS_PI WHERE NO_AUTORIZADO_EN <> '%1'")
                            .arg(QString(DescPUsuario).replace(QLatin1Char('\''), QStringLiteral("''"))))
         && ejecuta(db, QStringLiteral("INSERT INTO PRODUCTOS_PI (CODDATO, MATERIA_ACTIVA, NO_AUTORIZADO_EN) SELECT "
                                       "P.CODDATO, P.MATERIA_ACTIVA, 'Autorizado en cultivo o reglamento' FROM %1%2 "
                                       "ORDER BY P.CODDATO, P.MATERIA_ACTIVA")
                            .arg(registro, primeros(QStringLiteral("CODDATO"), QStringLiteral("MATERIA_ACTIVA"))))
         && ejecuta(db, QStringLiteral("INSERT INTO PRODUCTOS (CODDATO, MATERIA_ACTIVA, RIQUEZA, NOMBRE_COMERCIAL, "
                                       "EMPRESA, NoREGISTRO, PLAZOSEG) SELECT P.CODDATO, P.MATERIA_ACTIVA, P.RIQUEZA, "
                                       "P.Nombre, P.TITULAR, P.NoRegistro, 'Consultar registro' FROM %1%2")
                            .arg(registro, primeros(QStringLiteral("Nombre"), QStringLiteral("NoRegistro"))))
         && ejecuta(db, QStringLiteral("DELETE FROM zGIPENDIENTE")) && ejecuta(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    return ok;
}

// A tenth of the crop's parcels of the year lose their holder's tax number,
// so that the build rejects them.
void sinNif(const QString &ruta, short c)
{
    for (const Mapeo &m : mapeo(c)) {
        bool numero = false;
        const int n = m.fuente.trimmed().toInt(&numero);
        if (m.dato != 25 || !numero)
            continue;
        sqlite3 *db = abre(ruta);
        ejecuta(db, QStringLiteral("UPDATE D_PARCELAS SET DATO%1 = NULL WHERE rowid IN (SELECT rowid FROM (SELECT "
                                   "rowid, row_number() OVER (ORDER BY rowid) AS n FROM D_PARCELAS WHERE ANIO = %2) "
                                   "WHERE n % 10 = 3)")
                        .arg(n)
                        .arg(kAnio - BDExplot::DesfaseCampania(c)));
        sqlite3_close(db);
    }
}

// The combined database made anew from its template, its crops read from rutas.
void preparaCombinada(BDExplot &gi, const QStringList &rutas)
{
    gi.Cierra();
    for (int i = 0; i < 3; ++i)
        Ajustes::SaveSetting(Ajustes::Programa(), QString::fromLatin1(kCultivos[i].clave),
                             QStringLiteral("BDPathMultiC"), rutas.at(i));
    short todo = 1;
    gi.Prepara(todo);
    gi.LeeRutasBDCultivos();
}

QString combinadaCruda(const QString &nombre)
{
    const QString ruta = QFileInfo(BDExplot::Ruta()).absolutePath() + QLatin1Char('/') + nombre;
    for (const char *cola : {"", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(cola));
    // The template as the build starts from it: copied and marked unbuilt.
    BDExplot gi;
    preparaCombinada(gi, g_rutas[0]);
    gi.Cierra();
    QFile::copy(BDExplot::Ruta(), ruta);
    return ruta;
}

// The program's build from the crop databases at tamano (0 whole, 1 half).
bool construye(Tramo &t, int tamano)
{
    BDExplot gi;
    preparaCombinada(gi, g_rutas[tamano]);
    Mensajes::Responde(Mensajes::vbNo);
    const short traidos = t.Mide([&] { return gi.ActualizaAnioGI(kAnio); });
    gi.Cierra();
    if (traidos != 3)
        std::fprintf(stderr, "la construcción no trajo los tres cultivos\n");
    return traidos == 3;
}

bool construyeCrudoEntero(Tramo &t)
{
    const QString ruta = combinadaCruda(QStringLiteral("cruda.mdb"));
    const bool hecha = t.Mide([&] { return construyeCrudo(ruta, g_rutas[0]); });
    if (!hecha)
        std::fprintf(stderr, "la construcción cruda falló\n");
    return hecha;
}

// The rows of every table of a that b lacks, and of b that a lacks.
qint64 diferencias(const QString &a, const QString &b)
{
    sqlite3 *db = abre(a);
    ejecuta(db, QStringLiteral("ATTACH '%1' AS b").arg(QString(b).replace(QLatin1Char('\''), QStringLiteral("''"))));
    QStringList tablas;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tablas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    qint64 total = 0;
    for (const QString &t : tablas) {
        qint64 n = 0;
        for (const auto &[x, z] : {std::pair{"main", "b"}, std::pair{"b", "main"}}) {
            sqlite3_prepare_v2(db,
                               QStringLiteral("SELECT count(*) FROM (SELECT * FROM %1.%3 EXCEPT SELECT * FROM %2.%3)")
                                   .arg(QLatin1String(x), QLatin1String(z), q(t))
                                   .toUtf8()
                                   .constData(),
                               -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW)
                n += sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        if (n > 0)
            std::fprintf(stderr, "gi: %s difiere en %lld filas\n", qPrintable(t), static_cast<long long>(n));
        total += n;
    }
    sqlite3_close(db);
    return total;
}

// The program's build and the bare one give the same rows.
qint64 g_msPrimera = 0;
double g_picoMb = 0;

bool comprueba()
{
    BDExplot gi;
    preparaCombinada(gi, g_rutas[0]);
    Mensajes::Responde(Mensajes::vbNo);
    QElapsedTimer t;
    t.start();
    ReiniciaPicoMemoria();
    const short traidos = gi.ActualizaAnioGI(kAnio);
    g_msPrimera = t.elapsed();
    g_picoMb = PicoMemoriaMb();
    std::fprintf(stderr, "gi: %lld parcelas rechazadas\n", static_cast<long long>(gi.Informe().size()));
    if (gi.Informe().isEmpty()) {
        std::fprintf(stderr, "gi: la construcción no rechazó ninguna parcela\n");
        return false;
    }
    if (traidos != 3) {
        std::fprintf(stderr, "gi: la construcción no trajo los tres cultivos\n");
        for (const Mensajes::Mostrado &m : Mensajes::Mostrados())
            std::fprintf(stderr, "mensaje: %s\n", qPrintable(m.texto));
        return false;
    }
    gi.Cierra();
    const QString programa = QFileInfo(BDExplot::Ruta()).absolutePath() + QStringLiteral("/programa.mdb");
    for (const char *cola : {"", "-wal", "-shm"})
        QFile::remove(programa + QLatin1String(cola));
    QFile::copy(BDExplot::Ruta(), programa);
    const QString cruda = combinadaCruda(QStringLiteral("cruda.mdb"));
    if (!construyeCrudo(cruda, g_rutas[0]))
        return false;
    sqlite3 *db = abre(programa);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM D_PARCELAS), (SELECT count(*) FROM D_OPC)", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        std::fprintf(stderr, "gi: %d parcelas, %d registros copiados\n", sqlite3_column_int(st, 0),
                     sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return diferencias(programa, cruda) == 0;
}

void prepara(const QString &carpeta)
{
    const QString origen = QStringLiteral(PARVEL_SHARE_DIR_CONSTRUIDA);
    g_programa = carpeta + QStringLiteral("/programa");
    QDir().mkpath(g_programa);
    for (const char *f : {"PVCmn.MDB", "PVOtros.MDB", "PVLOtros4.MDB"}) {
        const QString destino = g_programa + QLatin1Char('/') + QLatin1String(f);
        QFile::remove(destino);
        QFile::copy(origen + QLatin1Char('/') + QLatin1String(f), destino);
        QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
    }
    CarpetaPrograma::Fija(g_programa);
    QDir().mkpath(carpeta + QStringLiteral("/ajustes"));
    Ajustes::FijaCarpeta(carpeta + QStringLiteral("/ajustes"));
    qputenv("XDG_DATA_HOME", (carpeta + QStringLiteral("/datos")).toUtf8());
    Mensajes::InstalaGuion();
    LlenaTablasCultivo();
    NoCultivoActual = CultivoMulticultivo;
    NomCultivo = CultivoBD = CultivoAct = CultivoRecursos = QStringLiteral("Otros");
    IniciaConstantes();
    SepDecimal = QStringLiteral(",");
    FechaIniCamp = QStringLiteral("01/01");
    CampDesplazada = false;
    NivelEstructuraBD = QString::fromLatin1(NivelActualBD);
    AbreBDAuxCultivo();
    AbreBDAuxComun();
    LeeParamCamposxCultivo(CultivoMulticultivo);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Parvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Parvel"));
    QTemporaryDir tmp;
    const QString carpeta = qEnvironmentVariable("PARVEL_BENCH_CARPETA", tmp.path()) + QStringLiteral("/gi");
    QDir().mkpath(carpeta);
    const QString origen = QStringLiteral(PARVEL_SHARE_DIR_CONSTRUIDA);
    const int tamano = qEnvironmentVariableIntValue("PARVEL_BENCH_TAMANO");
    for (int mitad = 0; mitad < 2; ++mitad) {
        for (int i = 0; i < 3; ++i) {
            BaseGenerada gen;
            gen.municipios = 67;
            gen.primerMunicipio = i * gen.municipios;
            // The parcels in the campaign the build reads and those after it
            // (the example's notebook is of the last).
            gen.campanias = 1 + BDExplot::DesfaseCampania(kCultivos[i].numero);
            gen.porMunicipio = std::max(2, (tamano > 0 ? tamano : 50000) / (3 * gen.municipios));
            gen.parcelasCuaderno = 200;
            if (mitad)
                gen.porMunicipio = std::max(1, gen.porMunicipio / 2);
            // Named by the generator's source, so a changed generator makes them again.
            const QString ruta = carpeta + QStringLiteral("/%1_%2_%3.mdb")
                                               .arg(QLatin1String(kCultivos[i].clave))
                                               .arg(gen.municipios * gen.porMunicipio * gen.campanias)
                                               .arg(QStringLiteral(PARVEL_BENCH_GENERADOR));
            g_rutas[mitad] << ruta;
            if (QFileInfo::exists(ruta) && !qEnvironmentVariableIsEmpty("PARVEL_BENCH_CARPETA"))
                continue;
            QElapsedTimer t;
            t.start();
            const QString hecha = ruta + QStringLiteral(".tmp");
            QString error = gen.Genera(origen + QLatin1Char('/') + QLatin1String(kCultivos[i].ejemplo),
                                       origen + QStringLiteral("/PVCmn.MDB"), hecha);
            // An example without the rows the generator copies: the olive
            // one, whose structure every crop database shares.
            if (!error.isEmpty())
                error = gen.Genera(origen + QStringLiteral("/PVLOlivo.ejp"), origen + QStringLiteral("/PVCmn.MDB"), hecha);
            if (error.isEmpty() && !QFile::rename(hecha, ruta))
                error = QStringLiteral("no se renombra ") + hecha;
            if (!error.isEmpty()) {
                std::fprintf(stderr, "generador (%s): %s\n", kCultivos[i].ejemplo, qPrintable(error));
                return 1;
            }
            std::fprintf(stderr, "%s generada en %.1f s\n", qPrintable(QFileInfo(ruta).fileName()), t.elapsed() / 1000.0);
        }
    }
    prepara(carpeta);
    for (int mitad = 0; mitad < 2; ++mitad)
        for (int i = 0; i < 3; ++i)
            sinNif(g_rutas[mitad].at(i), kCultivos[i].numero);
    if (!comprueba()) {
        std::fprintf(stderr, "gi: la construcción cruda no da las filas del programa\n");
        return 1;
    }
    // The crop databases at half size opened once too: the timed builds are
    // later ones, whose crop files the engine has found whole already.
    {
        BDExplot gi;
        preparaCombinada(gi, g_rutas[1]);
        Mensajes::Responde(Mensajes::vbNo);
        gi.ActualizaAnioGI(kAnio);
    }

    RegistraLados("gi",
                  {{"gi_build", [](Tramo &t) { return construye(t, 0); }},
                   {"gi_build_half", [](Tramo &t) { return construye(t, 1); }},
                   {"gi_build_raw", construyeCrudoEntero}},
                  {{"gi_build", "gi_build_raw"}, {"gi_build", "gi_build_half"}}, 9);
    Entrelaza(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recogedor r;
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();
    for (const char *n : {"gi_build", "gi_build_half", "gi_build_raw"})
        ImprimeFigura((QByteArray(n) + "_ms").constData(), r.tiempos.value(QString::fromLatin1(n)), 0);
    // The first build of the session also checks each crop file whole.
    ImprimeFigura("gi_build_first_ms", double(g_msPrimera), 0);
    ImprimeFigura("gi_build_peak_memory_mb", g_picoMb, 0);
    for (auto it = r.cpu.cbegin(); it != r.cpu.cend(); ++it)
        std::fprintf(stderr, "%s: CPU %.0f ms\n", qPrintable(it.key()), it.value());
    ImprimeFigura("gi_build_vs_raw", r.RazonLados("gi_build", "gi_build_raw"));
    ImprimeFigura("gi_build_growth", r.RazonLados("gi_build", "gi_build_half"));
    return CompruebaLimites(r, {{"gi_build_vs_raw", 2}, {"gi_build_growth", 2.5}, {"gi_build_peak_memory_mb", 200}})
               ? 0
               : 1;
}
