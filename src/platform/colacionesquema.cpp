#include "colacionesquema.h"

#include "comparacionjet.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sqlite3.h>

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

// A key column of an index: its place in the row read, its order and
// rule (propia: the program's; binaria: bytes; neither: not compared).
struct Clave {
    bool desc = false;
    bool propia = false;
    bool binaria = false;
};

// A stored value of a key column, kept from the row before.
struct Valor {
    int clase = 0;  // 0 Null, 1 number, 2 text, 3 blob: the engine's order
    bool entero = false;
    sqlite3_int64 i = 0;
    double d = 0;
    std::string bytes;

    void toma(sqlite3_stmt *st, int col)
    {
        const int t = sqlite3_column_type(st, col);
        clase = t == SQLITE_NULL ? 0 : t == SQLITE_TEXT ? 2 : t == SQLITE_BLOB ? 3 : 1;
        entero = t == SQLITE_INTEGER;
        if (clase == 1) {
            i = sqlite3_column_int64(st, col);
            d = sqlite3_column_double(st, col);
        } else if (clase >= 2) {
            const void *p = clase == 2 ? static_cast<const void *>(sqlite3_column_text(st, col)) : sqlite3_column_blob(st, col);
            bytes.assign(static_cast<const char *>(p), size_t(sqlite3_column_bytes(st, col)));
        }
    }
};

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
            return ComparacionJet::comparaColacion(nullptr, int(a.bytes.size()), a.bytes.data(), int(b.bytes.size()),
                                                   b.bytes.data());
        if (a.clase == 2 && !k.binaria)
            return 0;
        return a.bytes.compare(b.bytes) < 0 ? -1 : a.bytes.compare(b.bytes) > 0;
    }
}

QByteArray nombreSql(const char *n)
{
    return '"' + QByteArray(n).replace('"', "\"\"") + '"';
}

// Whether the index holds its entries in the order of its keys' rules;
// true too for one that is not read here (an expression or partial index,
// or none with a key under the program's rule).
bool indiceEnOrden(sqlite3 *db, const char *indice, const char *tabla, bool parcial)
{
    std::vector<Clave> claves;
    QByteArray columnas;
    bool conPropia = false, legible = !parcial;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT cid, name, desc, coll FROM pragma_index_xinfo(?1) WHERE key", -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return true;
    }
    sqlite3_bind_text(st, 1, indice, -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char *nombre = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        const char *coleccion = reinterpret_cast<const char *>(sqlite3_column_text(st, 3));
        if (sqlite3_column_int(st, 0) < 0 || !nombre) {
            legible = false;
            continue;
        }
        Clave k;
        k.desc = sqlite3_column_int(st, 2) != 0;
        k.propia = reglaPropia(coleccion);
        k.binaria = coleccion && sqlite3_stricmp(coleccion, "BINARY") == 0;
        conPropia = conPropia || k.propia;
        claves.push_back(k);
        columnas += (columnas.isEmpty() ? "" : ", ") + nombreSql(nombre);
    }
    sqlite3_finalize(st);
    if (!legible || !conPropia || claves.empty())
        return true;
    // Read from the index alone, in its order.
    const QByteArray sql = "SELECT " + columnas + " FROM " + nombreSql(tabla) + " INDEXED BY " + nombreSql(indice);
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return true;
    }
    const size_t n = claves.size();
    // The row before and this one, taken in turns.
    std::vector<Valor> filas[2] = {std::vector<Valor>(n), std::vector<Valor>(n)};
    bool enOrden = true, primera = true;
    for (int f = 0; enOrden && sqlite3_step(st) == SQLITE_ROW; f ^= 1, primera = false) {
        std::vector<Valor> &esta = filas[f];
        const std::vector<Valor> &antes = filas[f ^ 1];
        int c = 0;
        for (size_t i = 0; i < n; ++i) {
            esta[i].toma(st, int(i));
            if (!primera && c == 0) {
                c = compara(antes[i], esta[i], claves[i]);
                if (claves[i].desc)
                    c = -c;
            }
        }
        enOrden = c <= 0;
    }
    sqlite3_finalize(st);
    return enOrden;
}

} // namespace

bool IndicesEnOrden(sqlite3 *db)
{
    struct Indice {
        QByteArray nombre, tabla;
        bool parcial;
    };
    std::vector<Indice> indices;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, m.tbl_name, l.partial FROM sqlite_master m, pragma_index_list(m.tbl_name) l "
                           "WHERE m.type = 'index' AND l.name = m.name",
                           -1, &st, nullptr)
        == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            indices.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                               reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                               sqlite3_column_int(st, 2) != 0});
    sqlite3_finalize(st);
    for (const Indice &i : indices)
        if (!indiceEnOrden(db, i.nombre.constData(), i.tabla.constData(), i.parcial))
            return false;
    return true;
}

bool RehaceIndices(sqlite3 *db)
{
    return sqlite3_exec(db, "REINDEX JET; REINDEX NOCASE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace ColacionEsquema
