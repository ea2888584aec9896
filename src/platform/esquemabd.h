#pragma once

#include "jetsql.h"

#include <QHash>

struct Conexion;

// The column kinds of an open database for the Jet translation, read once
// per table and kept until the database's schema changes.
class EsquemaBD : public JetSql::Esquema
{
public:
    explicit EsquemaBD(Conexion &con) : m_con(con) {}

    // The schema of the connection, ready for one translation (its version
    // is checked again on the first question). Owned by the connection.
    static const EsquemaBD *De(Conexion &con);

    const Columnas *DeTabla(const QString &tabla) const override;

private:
    Conexion &m_con;
    mutable QHash<QString, Columnas> m_tablas;
    mutable qint64 m_version = -1;
    mutable bool m_comprobada = false;
};
