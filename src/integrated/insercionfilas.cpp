/*
 * Builds one parameterised INSERT for a table when constructed, and Inserta then runs it once for
 * each row, binding the values that m_indices picks.
 */
#include "insercionfilas.h"

#include "platform/errorbd.h"

InsercionFilas::InsercionFilas(BDatos &BD, const QString &Tabla, const QStringList &Columnas) : m_bd(BD)
{
    const QStringList reales = BD.Columnas(Tabla);
    QStringList marcas;
    for (int i = 0; i < Columnas.size(); ++i) {
        // The table's own spelling of the name: no text from a row reaches SQL.
        for (const QString &r : reales) {
            if (r.compare(Columnas.at(i), Qt::CaseInsensitive) == 0) {
                // The three lists grow together: given names A, X, B with X not in the table leave
                // indices 0 and 2, and two marks.
                m_indices << i;
                m_columnas << r;
                marcas << QStringLiteral("?");
                break;
            }
        }
    }
    if (m_columnas.isEmpty())
        return;
    QStringList nombres;
    for (const QString &c : std::as_const(m_columnas))
        nombres << QLatin1Char('[') + c + QLatin1Char(']');
    m_sql = QStringLiteral("INSERT INTO [") + Tabla + QStringLiteral("] (") + nombres.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool InsercionFilas::Inserta(const QVariantList &Valores)
{
    // No name matched a column, so there is no statement to run.
    if (m_sql.isEmpty())
        return false;
    QVariantList v;
    v.reserve(m_indices.size());
    // A row shorter than the names given is filled up with null values.
    for (int i : std::as_const(m_indices))
        v << (i < Valores.size() ? Valores.at(i) : QVariant());
    try {
        m_bd.Ejecutar(m_sql, v);
        return true;
    } catch (const ErrorBD &) {
        return false;
    }
}
