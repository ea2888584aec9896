/*
 * Swaps the user's parcel marks for the sampled parcels' marks and puts them back later. Activa
 * saves the user's set and records the set the filter produced; Desactiva and MarcasDelFiltro
 * compare the database with that record to see whether the marks have changed since. Sets of text
 * keys make both the comparison and the differences in PonMarcas simple.
 */
#include "filtromuestreadas.h"

#include "model/parcelas.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

QSet<QString> FiltroMuestreadas::LeeMarcas(BDatos &BD)
{
    QSet<QString> r;
    Recordset rs = BD.AbreStatic(QStringLiteral("SELECT CODIGOPT, ANIO FROM D_PARCELAS WHERE MARCA = True"));
    for (; !rs.Eof(); rs.MoveNext())
        r.insert(rs.Text(QStringLiteral("CODIGOPT")) + QLatin1Char('|') + rs.Text(QStringLiteral("ANIO")));
    return r;
}

void FiltroMuestreadas::PonMarcas(BDatos &BD, const QSet<QString> &Marcas)
{
    // Only the rows whose mark changes are written: the marked ones left out
    // and the ones to mark that are not, each set in one statement that
    // takes the keys as a list of [code, year] pairs.
    EnTransaccion(BD, [&] {
        const QSet<QString> ahora = LeeMarcas(BD);
        const auto pon = [&](const QSet<QString> &claves, const QSet<QString> &salvo, int valor) {
            QJsonArray lista;
            for (const QString &clave : claves) {
                if (salvo.contains(clave))
                    continue;
                // The last bar is the separator, so a code that holds a bar itself still splits
                // correctly.
                const qsizetype i = clave.lastIndexOf(QLatin1Char('|'));
                lista.append(QJsonArray{clave.left(i), clave.mid(i + 1).toInt()});
            }
            if (lista.isEmpty())
                return;
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = ? WHERE (CODIGOPT, ANIO) IN (SELECT "
                                       "json_extract(value, '$[0]'), json_extract(value, '$[1]') FROM json_each(?))"),
                        {valor, QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))});
        };
        // With A and B marked and B and C wanted, this clears A, the next call marks C, and B is
        // not written.
        pon(ahora, Marcas, 0);
        pon(Marcas, ahora, -1);
    });
}

void FiltroMuestreadas::Activa(BDatos &BD, short Ciclo)
{
    // While the filter is on the database holds the filter's marks, so the user's set must come
    // from memory.
    const QSet<QString> usuario = m_activo ? m_usuario : LeeMarcas(BD);
    try {
        EnTransaccion(BD, [&] {
            MarcaParcelasConMuestreos(BD, Ciclo);
            m_filtro = LeeMarcas(BD);
        });
    } catch (...) {
        m_activo = false;
        throw;
    }
    m_usuario = usuario;
    m_activo = true;
}

void FiltroMuestreadas::Desactiva(BDatos &BD)
{
    if (!m_activo)
        return;
    // Cleared first, so the filter ends up off even when the restore fails.
    m_activo = false;
    try {
        if (LeeMarcas(BD) != m_filtro)
            return;
        PonMarcas(BD, m_usuario);
    } catch (const std::exception &) {
        AnotaFallo();
    }
    m_usuario.clear();
    m_filtro.clear();
}

bool FiltroMuestreadas::MarcasDelFiltro(BDatos &BD) const
{
    if (!m_activo)
        return false;
    try {
        return LeeMarcas(BD) == m_filtro;
    } catch (const std::exception &) {
        // Marks that cannot be read count as the filter's, so a caller does not take them for a
        // selection of the user.
        return true;
    }
}
