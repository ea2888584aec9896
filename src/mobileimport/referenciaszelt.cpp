/*
 * Answers code and name lookups against the common database through one cached search. Each public
 * method just names its table, key columns and result column, and busca does the reading. Answers
 * stay for the life of the object, so a table changed meanwhile is not seen by a lookup already
 * made.
 */
#include "referenciaszelt.h"

#include "core/basesdatos.h"
#include "core/valortabla.h"

QString ReferenciasZELT::busca(const QString &tabla, const QString &clave, const QString &valor,
                               const QString &clave2, const QString &valor2, const QString &resultado)
{
    // The separator character keeps the parts from running together. The name of the second key
    // column is not part of the key, which works while each table and first key pair is used with
    // one second column; a lookup that breaks this must add clave2.
    const QString k = tabla + QChar(1) + clave + QChar(1) + resultado + QChar(1) + valor + QChar(1) + valor2;
    const auto it = m_cache.constFind(k);
    if (it != m_cache.constEnd())
        return *it;
    // An empty second key is matched as text, never as the number 0.
    const QString r = clave2.isEmpty() || !valor2.isEmpty()
                          ? LeeValorTabla(Globales::BDCmn, tabla, clave, valor, clave2, valor2, 0, resultado)
                          : QString();
    // Empty answers are stored too, so an unknown code is not searched for again.
    m_cache.insert(k, r);
    return r;
}

QString ReferenciasZELT::Provincia(const QString &CodProvincia)
{
    return busca(QStringLiteral("B_PROVINCIAS"), QStringLiteral("CODPROVINCIA"), CodProvincia, QString(), QString(),
                 QStringLiteral("DESCPROVINCIA"));
}

QString ReferenciasZELT::ComunidadAutonoma(const QString &CodProvincia)
{
    // Same row as Provincia, but the result column is in the cache key, so the two answers do not
    // mix.
    return busca(QStringLiteral("B_PROVINCIAS"), QStringLiteral("CODPROVINCIA"), CodProvincia, QString(), QString(),
                 QStringLiteral("CODCA"));
}

QString ReferenciasZELT::Termino(const QString &CodProvincia, const QString &CodTermino)
{
    // Both codes must match; an empty province gives "" without reading the table.
    return busca(QStringLiteral("B_TERMINOS"), QStringLiteral("CODTERMINO"), CodTermino,
                 QStringLiteral("CODPROVINCIA"), CodProvincia, QStringLiteral("DESCTERMINO"));
}

QString ReferenciasZELT::EmpresaCertificacion(const QString &Codigo)
{
    return busca(QStringLiteral("Z_zCODIGOS"), QStringLiteral("CODIGO"), Codigo, QString(), QString(),
                 QStringLiteral("DESCRIPCION"));
}

QString ReferenciasZELT::NumeroCultivoApp(const QString &CodZELT)
{
    return busca(QStringLiteral("Z_zCULTIVOS"), QStringLiteral("CODZELT"), CodZELT, QString(), QString(),
                 QStringLiteral("CODPARVEL"));
}

QString ReferenciasZELT::NombreCultivoApp(const QString &CodZELT)
{
    return busca(QStringLiteral("Z_zCULTIVOS"), QStringLiteral("CODZELT"), CodZELT, QString(), QString(),
                 QStringLiteral("CULTIVO"));
}

QString ReferenciasZELT::NumeroCultivoNombre(const QString &Cultivo)
{
    return busca(QStringLiteral("Z_zCULTIVOS"), QStringLiteral("CULTIVO"), Cultivo, QString(), QString(),
                 QStringLiteral("CODPARVEL"));
}
