#include "colacionesquema.h"

#include "comparacionjet.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

namespace ColacionEsquema {

namespace {

bool esLetra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

// One token of an SQL text: [a, fin), and its text without quotes.
struct Pieza {
    qsizetype a = 0;
    qsizetype fin = 0;
    bool palabra = false; // a bare word or a quoted name
    QString texto;
};

// The tokens of sql that are not blanks or comments.
QList<Pieza> piezas(const QString &sql)
{
    QList<Pieza> r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype f = sql.indexOf(QLatin1String("*/"), i + 2);
            i = f < 0 ? n : f + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            Pieza p;
            p.a = i;
            p.palabra = c != u'\'';
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    break;
                if (sql[j] == cierre) {
                    if (cierre != u']' && j + 1 < n && sql[j + 1] == cierre) {
                        p.texto += cierre;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                p.texto += sql[j++];
            }
            p.fin = j;
            r.append(p);
            i = j;
        } else if (esLetra(c)) {
            Pieza p;
            p.a = i;
            p.palabra = true;
            while (i < n && esLetra(sql[i]))
                ++i;
            p.fin = i;
            p.texto = sql.mid(p.a, p.fin - p.a);
            r.append(p);
        } else {
            r.append(Pieza{i, i + 1, false, QString(c)});
            ++i;
        }
    }
    return r;
}

bool es(const Pieza &p, const char *palabra)
{
    return p.palabra && p.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

QString nombre(const QString &n)
{
    QString r = n;
    r.replace(u'"', QLatin1String("\"\""));
    return u'"' + r + u'"';
}

// The table's name token in its CREATE TABLE text, or -1.
int piezaNombreTabla(const QList<Pieza> &p)
{
    int i = 0;
    if (i < p.size() && es(p[i], "CREATE"))
        ++i;
    if (i < p.size() && (es(p[i], "TEMP") || es(p[i], "TEMPORARY")))
        ++i;
    if (i >= p.size() || !es(p[i], "TABLE"))
        return -1;
    ++i;
    if (i + 2 < p.size() && es(p[i], "IF") && es(p[i + 1], "NOT") && es(p[i + 2], "EXISTS"))
        i += 3;
    if (i + 2 < p.size() && p[i + 1].texto == QLatin1String(".") && !p[i + 1].palabra)
        i += 2;
    return i < p.size() && p[i].palabra ? i : -1;
}

struct Objeto {
    QString tipo, nombre, tabla, sql;
};

class Sentencias
{
public:
    explicit Sentencias(sqlite3 *db) : m_db(db) {}

    bool ejecuta(const QString &sql)
    {
        char *msg = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
        if (rc != SQLITE_OK && m_error.isEmpty())
            m_error = QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        return rc == SQLITE_OK;
    }
    // The rows of a query of text columns; empty, with the error noted, on failure.
    QList<QStringList> filas(const QString &sql, const QString &parametro = QString())
    {
        QList<QStringList> r;
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr);
        const QByteArray p = parametro.toUtf8();
        if (rc == SQLITE_OK && !parametro.isNull())
            sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList fila;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fila << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            r.append(fila);
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE && m_error.isEmpty())
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        return r;
    }
    bool falla(const QString &texto)
    {
        if (m_error.isEmpty())
            m_error = texto;
        return false;
    }
    bool bien() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

private:
    sqlite3 *m_db;
    QString m_error;
};

const char *const kNombraNocase =
    "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND instr(upper(sql), 'NOCASE') > 0 "
    "AND name NOT LIKE 'sqlite~_%' ESCAPE '~'";

QList<Objeto> objetosNocase(Sentencias &s)
{
    QList<Objeto> r;
    for (const QStringList &f : s.filas(QString::fromLatin1(kNombraNocase))) {
        const Objeto o{f[0], f[1], f[2], f[3]};
        if (ConJet(o.sql) != o.sql)
            r.append(o);
    }
    return r;
}

// Makes table o again under its JET definition, with its rows, its
// counter's last value, its indexes and its triggers.
bool rehaceTabla(Sentencias &s, const Objeto &o)
{
    QList<Pieza> p = piezas(o.sql);
    const int n = piezaNombreTabla(p);
    if (n < 0)
        return s.falla(QStringLiteral("definición no reconocida de la tabla ") + o.nombre);
    const QString nueva = QStringLiteral("parvel_jet_") + o.nombre;
    const QString crea = o.sql.left(p[n].a) + nombre(nueva) + o.sql.mid(p[n].fin);
    QStringList columnas;
    for (const QStringList &f : s.filas(QStringLiteral("SELECT name FROM pragma_table_info(?)"), o.nombre))
        columnas << nombre(f[0]);
    const QList<QStringList> anejos = s.filas(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ? "
                       "AND sql IS NOT NULL ORDER BY type"),
        o.nombre);
    const bool hayContadores =
        !s.filas(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty();
    const QList<QStringList> contador =
        hayContadores ? s.filas(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), o.nombre)
                      : QList<QStringList>();
    if (!s.bien() || columnas.isEmpty())
        return false;
    const QString lista = columnas.join(u',');
    if (!s.ejecuta(ConJet(crea))
        || !s.ejecuta(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(nombre(nueva), lista, nombre(o.nombre)))
        || !s.ejecuta(QStringLiteral("DROP TABLE %1").arg(nombre(o.nombre)))
        || !s.ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nombre(nueva), nombre(o.nombre))))
        return false;
    // The counter goes on from where it was, not from the rows left.
    if (!contador.isEmpty()) {
        const QString ultimo = QString::number(contador[0][0].toLongLong());
        s.filas(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) WHERE name = ?1").arg(ultimo), o.nombre);
        s.filas(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, %1 "
                               "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)")
                    .arg(ultimo),
                o.nombre);
    }
    for (const QStringList &a : anejos)
        if (!s.ejecuta(ConJet(a[0])))
            return false;
    return s.bien();
}

} // namespace

QString ConJet(const QString &sql)
{
    const QList<Pieza> p = piezas(sql);
    QString r = sql;
    // From the end, so that the places before stay as they are.
    for (qsizetype i = p.size() - 1; i >= 1; --i) {
        if (es(p[i], "NOCASE") && es(p[i - 1], "COLLATE"))
            r.replace(p[i].a, p[i].fin - p[i].a, QLatin1String(ComparacionJet::kNombre));
    }
    return r;
}

bool NombraNocase(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    bool hay = false;
    if (sqlite3_prepare_v2(db, kNombraNocase, -1, &st, nullptr) == SQLITE_OK) {
        while (!hay && sqlite3_step(st) == SQLITE_ROW)
            hay = ConJet(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))))
                != QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    }
    sqlite3_finalize(st);
    return hay;
}

Resultado Convierte(sqlite3 *db, QString &error)
{
    Sentencias s(db);
    if (!NombraNocase(db))
        return Resultado::SinCambios;
    // The other objects of the schema are left as they are (no view or
    // trigger is rewritten): a table made again takes the place of the old
    // one under its name.
    s.ejecuta(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    if (!s.ejecuta(QStringLiteral("BEGIN IMMEDIATE"))) {
        error = s.error();
        s.ejecuta(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
        return Resultado::Fallida;
    }
    const QList<Objeto> objetos = objetosNocase(s);
    QStringList rehechas;
    for (const Objeto &o : objetos) {
        if (!s.bien())
            break;
        if (o.tipo == QLatin1String("table")) {
            rehaceTabla(s, o);
            rehechas << o.nombre;
        }
    }
    for (const Objeto &o : objetos) {
        if (!s.bien())
            break;
        if (o.tipo == QLatin1String("table") || rehechas.contains(o.tabla))
            continue;
        if (s.ejecuta(QStringLiteral("DROP %1 %2").arg(o.tipo.toUpper(), nombre(o.nombre))))
            s.ejecuta(ConJet(o.sql));
    }
    const bool ok = s.bien() && s.ejecuta(QStringLiteral("COMMIT"));
    if (!ok) {
        error = s.error();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "PRAGMA legacy_alter_table=OFF", nullptr, nullptr, nullptr);
    return ok ? Resultado::Convertida : Resultado::Fallida;
}


namespace {

// The rules the program defines, by name.
bool reglaPropia(const char *coleccion)
{
    return coleccion && (sqlite3_stricmp(coleccion, "JET") == 0 || sqlite3_stricmp(coleccion, "NOCASE") == 0);
}

// A key column of an index: its order and rule (propia: the program's;
// binaria: bytes; neither: not compared).
struct Clave {
    bool desc = false;
    bool propia = false;
    bool binaria = false;
};

// A stored value of a key column as it lies in a row or an index entry.
struct Valor {
    int clase = 0;  // 0 Null, 1 number, 2 text, 3 blob: the engine's order
    bool entero = false;
    sqlite3_int64 i = 0;
    double d = 0;
    const char *bytes = nullptr;
    int n = 0;
};

int comparaBytes(const Valor &a, const Valor &b)
{
    const int c = std::memcmp(a.bytes, b.bytes, size_t(std::min(a.n, b.n)));
    return c ? (c < 0 ? -1 : 1) : (a.n < b.n ? -1 : a.n > b.n);
}

// The engine's order of two stored values of a key column.
int compara(const Valor &a, const Valor &b, const Clave &k)
{
    if (a.clase != b.clase)
        return a.clase < b.clase ? -1 : 1;
    switch (a.clase) {
    case 0:
        return 0;
    case 1:
        if (a.entero && b.entero)
            return a.i < b.i ? -1 : a.i > b.i;
        return a.d < b.d ? -1 : a.d > b.d;
    default:
        if (a.clase == 2 && k.propia)
            return ComparacionJet::comparaColacion(nullptr, a.n, a.bytes, b.n, b.bytes);
        if (a.clase == 2 && !k.binaria)
            return 0;
        return comparaBytes(a, b);
    }
}

// The entries of one index in its order, each compared with the one before
// by its keys' rules. The one before is kept in a buffer of its own.
class Vecinos
{
public:
    explicit Vecinos(const std::vector<Clave> &claves)
        : m_claves(claves), m_antes(claves.size()), m_esta(claves.size())
    {
    }

    Valor &valor(size_t i) { return m_esta[i]; }
    // The entry whose values valor() holds comes after the one before (or
    // is the first); its texts and blobs are kept, from the bytes of the
    // entry at [desde, desde + n), which they point into.
    bool sigue(const char *desde, int n)
    {
        int c = 0;
        if (m_hay)
            for (size_t i = 0; i < m_claves.size() && c == 0; ++i) {
                c = compara(m_antes[i], m_esta[i], m_claves[i]);
                if (m_claves[i].desc)
                    c = -c;
            }
        if (c > 0)
            return false;
        m_guardado.assign(desde, size_t(n));
        for (size_t i = 0; i < m_claves.size(); ++i) {
            m_antes[i] = m_esta[i];
            if (m_esta[i].clase >= 2)
                m_antes[i].bytes = m_guardado.data() + (m_esta[i].bytes - desde);
        }
        m_hay = true;
        return true;
    }

private:
    const std::vector<Clave> &m_claves;
    std::vector<Valor> m_antes, m_esta;
    std::string m_guardado;
    bool m_hay = false;
};

QByteArray nombreSql(const char *n)
{
    return '"' + QByteArray(n).replace('"', "\"\"") + '"';
}

// Reads an index from the pages the connection reads, through the engine's
// own files (no descriptor of them is closed here, which would drop the
// process's locks): each page from the log of changes when the read's
// snapshot holds it there, from the file otherwise. A page or entry that is
// not as the file format has it, or an entry that goes on in overflow
// pages, ends the reading as Ilegible.
class PaginasIndice
{
public:
    enum Resultado { EnOrden, Desorden, Ilegible };

    // The file's pages as the connection reads them. The engine's file
    // object is not made to be used by two threads at once: its reads are
    // made one at a time, under `lectura`.
    struct Archivo {
        sqlite3_file *f = nullptr;
        int tamPagina = 0, utiles = 0;
        quint32 paginas = 0;
        std::mutex *lectura = nullptr;
        // The log and, by page, where its latest frame of the snapshot
        // holds it.
        sqlite3_file *log = nullptr;
        std::unordered_map<quint32, sqlite3_int64> enLog;

        int lee(quint32 pagina, unsigned char *b) const
        {
            const auto i = enLog.find(pagina);
            const std::lock_guard<std::mutex> cerrojo(*lectura);
            return i != enLog.end() ? log->pMethods->xRead(log, b, tamPagina, i->second)
                                    : f->pMethods->xRead(f, b, tamPagina, sqlite3_int64(pagina - 1) * tamPagina);
        }
    };

    explicit PaginasIndice(const Archivo &a)
        : m_archivo(a), m_tam(a.tamPagina), m_utiles(a.utiles), m_paginas(a.paginas), m_niveles(kNiveles)
    {
    }

    Resultado Recorre(quint32 raiz, Vecinos &v, size_t columnas)
    {
        // A page met twice in one tree (a cycle, or two parents) is not
        // of the format; each is read at most once.
        m_vista.assign(size_t(m_paginas) + 1, false);
        return recorre(raiz, 0, v, columnas);
    }

private:
    static constexpr size_t kNiveles = 40;

    static quint32 be16(const unsigned char *p) { return quint32(p[0]) << 8 | p[1]; }
    static quint32 be32(const unsigned char *p) { return be16(p) << 16 | be16(p + 2); }

    // A varint of the format at p, before fin; its length, 0 when cut.
    static int varint(const unsigned char *p, const unsigned char *fin, quint64 &v)
    {
        v = 0;
        for (int i = 0; i < 9 && p + i < fin; ++i) {
            if (i == 8) {
                v = (v << 8) | p[i];
                return 9;
            }
            v = (v << 7) | (p[i] & 0x7f);
            if (!(p[i] & 0x80))
                return i + 1;
        }
        return 0;
    }

    // The values of the record at [p, p + n) into v; false when it is not
    // a record of as many columns.
    static bool valores(const unsigned char *p, int n, Vecinos &v, size_t columnas)
    {
        const unsigned char *fin = p + n;
        quint64 cab = 0;
        const int l = varint(p, fin, cab);
        if (l == 0 || cab < quint64(l) || cab > quint64(n))
            return false;
        const unsigned char *tipo = p + l, *finCab = p + cab, *cuerpo = finCab;
        size_t col = 0;
        for (; tipo < finCab; ++col) {
            quint64 t = 0;
            const int k = varint(tipo, finCab, t);
            if (k == 0 || col >= columnas)
                return false;
            tipo += k;
            Valor &x = v.valor(col);
            x.entero = false;
            if (t == 0) {
                x.clase = 0;
                continue;
            }
            if (t >= 12) {
                const quint64 largo = (t - 12) / 2;
                if (largo > quint64(fin - cuerpo))
                    return false;
                x.clase = (t & 1) ? 2 : 3;
                x.bytes = reinterpret_cast<const char *>(cuerpo);
                x.n = int(largo);
                cuerpo += largo;
                continue;
            }
            static const int kLargos[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
            if (t > 9)
                return false;
            const int largo = kLargos[t];
            if (largo > fin - cuerpo)
                return false;
            x.clase = 1;
            if (t == 7) {
                quint64 bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = bits << 8 | cuerpo[i];
                std::memcpy(&x.d, &bits, sizeof x.d);
            } else {
                x.entero = true;
                sqlite3_int64 e = t == 9 ? 1 : 0;
                if (largo > 0) {
                    e = sqlite3_int64(qint8(cuerpo[0]));
                    for (int i = 1; i < largo; ++i)
                        e = e * 256 + cuerpo[i];
                }
                x.i = e;
                x.d = double(e);
            }
            cuerpo += largo;
        }
        return col == columnas && cuerpo == fin;
    }

    Resultado recorre(quint32 pagina, size_t nivel, Vecinos &v, size_t columnas)
    {
        if (nivel >= kNiveles || pagina < 2 || pagina > m_paginas || m_vista[pagina])
            return Ilegible;
        m_vista[pagina] = true;
        std::vector<unsigned char> &b = m_niveles[nivel];
        b.resize(size_t(m_tam));
        if (m_archivo.lee(pagina, b.data()) != SQLITE_OK)
            return Ilegible;
        const unsigned char *h = b.data(), *fin = h + m_utiles;
        const bool interior = h[0] == 0x02;
        if (!interior && h[0] != 0x0A)
            return Ilegible;
        const quint32 celdas = be16(h + 3);
        const quint32 cab = interior ? 12 : 8;
        if (cab + 2 * celdas > quint32(m_utiles))
            return Ilegible;
        // The largest entry kept whole in its page.
        const quint64 maximo = quint64((m_utiles - 12) * 64 / 255 - 23);
        for (quint32 c = 0; c < celdas; ++c) {
            const quint32 desde = be16(h + cab + 2 * c);
            if (desde < cab + 2 * celdas || desde >= quint32(m_utiles))
                return Ilegible;
            const unsigned char *p = h + desde;
            if (interior) {
                if (fin - p < 4)
                    return Ilegible;
                const Resultado r = recorre(be32(p), nivel + 1, v, columnas);
                if (r != EnOrden)
                    return r;
                p += 4;
            }
            quint64 largo = 0;
            const int k = varint(p, fin, largo);
            if (k == 0 || largo > maximo || largo > quint64(fin - p - k))
                return Ilegible;
            p += k;
            if (!valores(p, int(largo), v, columnas))
                return Ilegible;
            if (!v.sigue(reinterpret_cast<const char *>(p), int(largo)))
                return Desorden;
        }
        return interior ? recorre(be32(h + 8), nivel + 1, v, columnas) : EnOrden;
    }

    const Archivo &m_archivo;
    int m_tam, m_utiles;
    quint32 m_paginas;
    std::vector<bool> m_vista;
    // A page of each level of the tree, kept while its children are read.
    std::vector<std::vector<unsigned char>> m_niveles;
};

// The header of the log's shared index as it stands (its two copies
// alike), of a connection that has the file open in the log's mode; none
// otherwise. Every commit and every restart of the log changes it.
using CabeceraLog = std::array<unsigned char, 48>;

std::optional<CabeceraLog> cabeceraLog(sqlite3 *db)
{
    // A read opens the log and maps its index, if the file is in that mode.
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wal = sqlite3_stricmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    sqlite3_file *f = nullptr;
    if (!wal || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods
        || f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
        return std::nullopt;
    void volatile *region = nullptr;
    if (f->pMethods->xShmMap(f, 0, 32768, 0, &region) != SQLITE_OK || !region)
        return std::nullopt;
    const volatile unsigned char *m = static_cast<const volatile unsigned char *>(region);
    CabeceraLog a, b;
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = m[i];
        b[i] = m[a.size() + i];
    }
    if (a != b || a[12] != 1)
        return std::nullopt;
    return a;
}

quint32 be32(const unsigned char *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

quint32 nativo32(const unsigned char *p)
{
    quint32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The log's checksum of [p, p + n) from (s1, s2), its words big-endian or
// little-endian as its header says.
void sumaLog(bool grande, const unsigned char *p, size_t n, quint32 &s1, quint32 &s2)
{
    for (size_t i = 0; i + 8 <= n; i += 8) {
        quint32 x0, x1;
        if (grande) {
            x0 = be32(p + i);
            x1 = be32(p + i + 4);
        } else {
            x0 = quint32(p[i]) | quint32(p[i + 1]) << 8 | quint32(p[i + 2]) << 16 | quint32(p[i + 3]) << 24;
            x1 = quint32(p[i + 4]) | quint32(p[i + 5]) << 8 | quint32(p[i + 6]) << 16 | quint32(p[i + 7]) << 24;
        }
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

// Where the log holds each page of the snapshot its index's header h
// speaks for: the frames up to the header's last one, each of the log's
// salt and checksum, the last one's checksum the header's. False when the
// log is not so.
bool framesDelLog(sqlite3_file *log, const CabeceraLog &h, int tam, std::unordered_map<quint32, sqlite3_int64> &enLog)
{
    unsigned char cab[32];
    if (log->pMethods->xRead(log, cab, sizeof cab, 0) != SQLITE_OK)
        return false;
    const quint32 magia = be32(cab);
    if ((magia & ~1u) != 0x377f0682u || be32(cab + 4) != 3007000u || be32(cab + 8) != quint32(tam))
        return false;
    const bool grande = magia & 1;
    quint32 s1 = 0, s2 = 0;
    sumaLog(grande, cab, 24, s1, s2);
    if (s1 != be32(cab + 24) || s2 != be32(cab + 28) || std::memcmp(cab + 16, h.data() + 32, 8) != 0)
        return false;
    const quint32 ultimo = nativo32(h.data() + 16);
    const sqlite3_int64 marco = 24 + sqlite3_int64(tam);
    sqlite3_int64 bytes = 0;
    if (log->pMethods->xFileSize(log, &bytes) != SQLITE_OK || 32 + marco * ultimo > bytes)
        return false;
    // Read a few hundred kilobytes at a time.
    const quint32 porVez = quint32(std::max<sqlite3_int64>(1, (256 * 1024) / marco));
    std::vector<unsigned char> b(size_t(marco * porVez));
    for (quint32 desde = 0; desde < ultimo; desde += porVez) {
        const quint32 n = std::min(porVez, ultimo - desde);
        const sqlite3_int64 en = 32 + marco * desde;
        if (log->pMethods->xRead(log, b.data(), int(marco * n), en) != SQLITE_OK)
            return false;
        for (quint32 k = 0; k < n; ++k) {
            const unsigned char *fr = b.data() + marco * k;
            if (std::memcmp(fr + 8, cab + 16, 8) != 0)
                return false;
            sumaLog(grande, fr, 8, s1, s2);
            sumaLog(grande, fr + 24, size_t(tam), s1, s2);
            if (s1 != be32(fr + 16) || s2 != be32(fr + 20))
                return false;
            const quint32 pagina = be32(fr);
            if (pagina == 0)
                return false;
            enLog[pagina] = en + marco * k + 24;
        }
    }
    return ultimo == 0 || (s1 == nativo32(h.data() + 24) && s2 == nativo32(h.data() + 28));
}

// The connection's pages (a file in UTF-8, read by a connection that
// changed nothing in it), from the file and, when the file is in the log's
// mode, from the frames of the log that its index's header `antes`, taken
// before the read began, speaks for; none otherwise, or when a log with
// content lies beside a file the header does not speak for.
std::optional<PaginasIndice::Archivo> archivoDe(sqlite3 *db, const std::optional<CabeceraLog> &antes)
{
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return std::nullopt;
    const char *nombre = sqlite3_db_filename(db, "main");
    if (!nombre || !*nombre)
        return std::nullopt;
    struct stat w {};
    const QByteArray wal = QByteArray(nombre) + "-wal";
    if (!antes && ::stat(wal.constData(), &w) == 0 && w.st_size > 0)
        return std::nullopt;
    unsigned char cabecera[100];
    if (f->pMethods->xRead(f, cabecera, sizeof cabecera, 0) != SQLITE_OK)
        return std::nullopt;
    const auto be = [&](int i, int n) {
        quint32 v = 0;
        for (int k = 0; k < n; ++k)
            v = v << 8 | cabecera[i + k];
        return v;
    };
    const int tam = be(16, 2) == 1 ? 65536 : int(be(16, 2));
    const int utiles = tam - cabecera[20];
    quint32 paginas = 0;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        paginas = quint32(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    if (be(56, 4) != 1 || tam < 512 || tam > 65536 || (tam & (tam - 1)) != 0 || utiles < 480 || paginas == 0)
        return std::nullopt;
    PaginasIndice::Archivo a{f, tam, utiles, paginas, nullptr, nullptr, {}};
    quint32 enLog = 0;
    if (antes && nativo32(antes->data() + 16) > 0) {
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &a.log) != SQLITE_OK || !a.log
            || !a.log->pMethods || !framesDelLog(a.log, *antes, tam, a.enLog))
            return std::nullopt;
        for (const auto &p : a.enLog)
            enLog = std::max(enLog, p.first);
    }
    // No page past the end of the file and the log, whatever its header
    // says.
    sqlite3_int64 bytes = 0;
    if (f->pMethods->xFileSize(f, &bytes) != SQLITE_OK || (bytes < tam && a.enLog.empty()))
        return std::nullopt;
    a.paginas = quint32(std::min<sqlite3_int64>(paginas, std::max<sqlite3_int64>(bytes / tam, enLog)));
    return a;
}

// The index's key columns in their order, its row's own key after them,
// and the names to read them by; false for an index that is not read here
// (one of expressions, or none with a key under the program's rule).
bool clavesDe(sqlite3 *db, const char *indice, std::vector<Clave> &claves, QByteArray &columnas)
{
    bool conPropia = false, legible = true;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT cid, name, desc, coll, key FROM pragma_index_xinfo(?1) ORDER BY seqno", -1, &st,
                           nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, indice, -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int cid = sqlite3_column_int(st, 0);
        const char *nombre = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        const char *coleccion = reinterpret_cast<const char *>(sqlite3_column_text(st, 3));
        const bool clave = sqlite3_column_int(st, 4) != 0;
        if (cid == -2 || (cid >= 0 && !nombre) || (clave && cid < 0)) {
            legible = false;
            continue;
        }
        Clave k;
        k.desc = sqlite3_column_int(st, 2) != 0;
        k.propia = reglaPropia(coleccion);
        k.binaria = coleccion && sqlite3_stricmp(coleccion, "BINARY") == 0;
        conPropia = conPropia || k.propia;
        claves.push_back(k);
        columnas += (columnas.isEmpty() ? "" : ", ") + (cid < 0 ? QByteArray("rowid") : nombreSql(nombre));
    }
    sqlite3_finalize(st);
    return legible && conPropia && !claves.empty();
}

// The condition of a partial index (what follows its WHERE), from its
// CREATE INDEX text; "" for none.
QByteArray condicionParcial(const QString &sql)
{
    int hondo = 0;
    for (const Pieza &p : piezas(sql)) {
        if (!p.palabra && p.texto == QLatin1String("("))
            ++hondo;
        else if (!p.palabra && p.texto == QLatin1String(")"))
            --hondo;
        else if (hondo == 0 && es(p, "WHERE") && esLetra(sql[p.a]))
            return sql.mid(p.fin).trimmed().toUtf8();
    }
    return {};
}

// The index read through the engine, in its order; a partial one under its
// own condition, whole: read by a search instead of a scan it would not be
// read whole in a wrong order, and is not taken as in order.
bool enOrdenPorConsulta(sqlite3 *db, const char *tabla, const char *indice, const QByteArray &condicion,
                        const QByteArray &columnas, Vecinos &v, size_t n)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "SELECT " + columnas + " FROM " + nombreSql(tabla) + " INDEXED BY " + nombreSql(indice)
        + (condicion.isEmpty() ? QByteArray() : " WHERE " + condicion);
    if (!condicion.isEmpty()) {
        bool recorrido = false;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                recorrido = recorrido
                    || std::strncmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)), "SCAN ", 5) == 0;
        sqlite3_finalize(st);
        if (!recorrido)
            return false;
    }
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return condicion.isEmpty();
    }
    bool enOrden = true;
    std::string fila;
    int rc = SQLITE_DONE;
    while (enOrden && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        // The row's texts and blobs side by side, as in an entry.
        fila.clear();
        for (size_t i = 0; i < n; ++i) {
            const int t = sqlite3_column_type(st, int(i));
            if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
                const void *p = t == SQLITE_TEXT ? static_cast<const void *>(sqlite3_column_text(st, int(i)))
                                                 : sqlite3_column_blob(st, int(i));
                fila.append(static_cast<const char *>(p), size_t(sqlite3_column_bytes(st, int(i))));
            }
        }
        size_t desde = 0;
        for (size_t i = 0; i < n; ++i) {
            Valor &x = v.valor(i);
            const int t = sqlite3_column_type(st, int(i));
            x.clase = t == SQLITE_NULL ? 0 : t == SQLITE_TEXT ? 2 : t == SQLITE_BLOB ? 3 : 1;
            x.entero = t == SQLITE_INTEGER;
            if (x.clase == 1) {
                x.i = sqlite3_column_int64(st, int(i));
                x.d = sqlite3_column_double(st, int(i));
            } else if (x.clase >= 2) {
                x.n = sqlite3_column_bytes(st, int(i));
                x.bytes = fila.data() + desde;
                desde += size_t(x.n);
            }
        }
        enOrden = v.sigue(fila.data(), int(fila.size()));
    }
    // An index the engine finds damaged is not taken as in order.
    if (enOrden && ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB))
        enOrden = false;
    sqlite3_finalize(st);
    return enOrden;
}

} // namespace

bool IndicesEnOrden(sqlite3 *db)
{
    struct Indice {
        QByteArray nombre, tabla;
        quint32 raiz;
        bool parcial;
        QByteArray condicion;
        std::vector<Clave> claves;
        QByteArray columnas;
        PaginasIndice::Resultado leido = PaginasIndice::Ilegible;
    };
    std::vector<Indice> indices;
    // The log's state before the read: the same after it, the read's
    // snapshot is the one it speaks for.
    const bool fuera = sqlite3_get_autocommit(db);
    const std::optional<CabeceraLog> antes = fuera ? cabeceraLog(db) : std::nullopt;
    // The pages stay as read while the read lasts.
    const bool propia = fuera && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT m.name, m.tbl_name, m.rootpage, l.partial, m.sql FROM sqlite_master m, "
                                "pragma_index_list(m.tbl_name) l WHERE m.type = 'index' AND l.name = m.name",
                                -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const bool parcial = sqlite3_column_int(st, 3) != 0;
        indices.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                           reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                           quint32(sqlite3_column_int64(st, 2)), parcial,
                           parcial ? condicionParcial(QString::fromUtf8(reinterpret_cast<const char *>(
                                         sqlite3_column_text(st, 4))))
                                   : QByteArray(),
                           {}, {}, PaginasIndice::Ilegible});
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    // A schema the engine finds damaged tells no order.
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
        if (propia)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return false;
    }
    indices.erase(std::remove_if(indices.begin(), indices.end(),
                                 [db](Indice &i) { return !clavesDe(db, i.nombre.constData(), i.claves, i.columnas); }),
                  indices.end());
    // The pages of the indexes are read in a few threads at once, each
    // index whole in one; the first disorder stops them all.
    std::atomic<bool> desorden{false};
    if (std::optional<PaginasIndice::Archivo> archivo = propia ? archivoDe(db, antes) : std::nullopt) {
        std::mutex lectura;
        archivo->lectura = &lectura;
        std::atomic<size_t> siguiente{0};
        const auto lee = [&] {
            PaginasIndice paginas(*archivo);
            for (size_t k = 0; !desorden.load() && (k = siguiente++) < indices.size();) {
                Indice &i = indices[k];
                Vecinos v(i.claves);
                i.leido = paginas.Recorre(i.raiz, v, i.claves.size());
                if (i.leido == PaginasIndice::Desorden)
                    desorden = true;
            }
        };
        const size_t hilos = std::min<size_t>({3, std::max(1u, std::thread::hardware_concurrency()), indices.size()});
        std::vector<std::thread> otros;
        for (size_t h = 1; h < hilos; ++h)
            otros.emplace_back(lee);
        lee();
        for (std::thread &t : otros)
            t.join();
        // A commit or a restart of the log while the read began: the pages
        // read from it may not be the snapshot's. Read again through the
        // engine.
        if (antes && cabeceraLog(db) != antes) {
            desorden = false;
            for (Indice &i : indices)
                i.leido = PaginasIndice::Ilegible;
        }
    }
    // Those the pages could not tell are read through the engine.
    bool enOrden = !desorden.load();
    for (size_t k = 0; enOrden && k < indices.size(); ++k) {
        Indice &i = indices[k];
        if (i.leido != PaginasIndice::Ilegible)
            continue;
        Vecinos v(i.claves);
        // A partial index whose condition is not found cannot be read whole.
        enOrden = !(i.parcial && i.condicion.isEmpty()) && enOrdenPorConsulta(db, i.tabla.constData(), i.nombre.constData(), i.condicion, i.columnas, v,
                                     i.claves.size());
    }
    if (propia)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return enOrden;
}

bool RehaceIndices(sqlite3 *db)
{
    return sqlite3_exec(db, "REINDEX JET; REINDEX NOCASE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace ColacionEsquema
