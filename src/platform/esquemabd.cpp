/*
 * Answers which columns a table has and of what kind, from a cache held by the connection. De arms
 * one version check, the first DeTabla after it compares the schema version and drops the cache if
 * it differs, and later calls trust the cache until De is called again.
 */
#include "esquemabd.h"

#include "conexion.h"

#include <sqlite3.h>

const EsquemaBD *EsquemaBD::De(Conexion &con)
{
    if (!con.esquema)
        con.esquema = std::make_unique<EsquemaBD>(con);
    con.esquema->m_comprobada = false;
    return con.esquema.get();
}

const JetSql::Esquema::Columnas *EsquemaBD::DeTabla(const QString &tabla) const
{
    if (!m_con.db)
        return nullptr;
    if (!m_comprobada) {
        // Another connection (or this one) may have changed a table since.
        m_comprobada = true;
        // The connection's temporary tables count too.
        qint64 version = -1;
        for (const QString &pragma : {QStringLiteral("PRAGMA schema_version"), QStringLiteral("PRAGMA temp.schema_version")}) {
            sqlite3_stmt *st = m_con.preparada(pragma);
            // Folds both versions into one number in which order counts: main 5 and temp 2 give
            // (-1000003 + 5) * 1000003 + 2, a different value from main 2 and temp 5.
            version = version * 1000003 + (sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1);
            sqlite3_reset(st);
        }
        if (version != m_version) {
            m_tablas.clear();
            m_version = version;
        }
    }
    // SQLite ignores ASCII case in table names, so "Clientes" and "CLIENTES" share one entry.
    const QString clave = tabla.toUpper();
    const auto it = m_tablas.constFind(clave);
    if (it != m_tablas.constEnd())
        return &it.value();

    Columnas cols;
    sqlite3_stmt *st = m_con.prepara(QStringLiteral("PRAGMA table_info(%1)").arg(JetSql::Identificador(tabla)));
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString nombre = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        Clase clase = Otra;
        switch (tipoDeclarado(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)))) {
        case TipoColumna::Texto: clase = Texto; break;
        case TipoColumna::Entero:
        case TipoColumna::Real: clase = Numero; break;
        case TipoColumna::SiNo: clase = SiNo; break;
        case TipoColumna::Fecha: clase = Fecha; break;
        case TipoColumna::Otro: break;
        }
        cols.emplace_back(nombre, clase);
    }
    sqlite3_finalize(st);
    if (cols.empty())
        return nullptr;
    // Points into m_tablas: a later call may clear or grow the cache, so the pointer must not be
    // kept.
    return &m_tablas.insert(clave, std::move(cols)).value();
}
