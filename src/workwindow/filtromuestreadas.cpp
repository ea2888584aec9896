#include "filtromuestreadas.h"

#include "model/parcelas.h"
#include "platform/bdatos.h"
#include "platform/fallos.h"
#include "platform/transaccion.h"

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
    // and the ones to mark that are not.
    EnTransaccion(BD, [&] {
        const QSet<QString> ahora = LeeMarcas(BD);
        const auto pon = [&](const QString &clave, int valor) {
            const qsizetype i = clave.lastIndexOf(QLatin1Char('|'));
            BD.Ejecutar(QStringLiteral("UPDATE D_PARCELAS SET MARCA = ? WHERE CODIGOPT = ? AND ANIO = ?"),
                        {valor, clave.left(i), clave.mid(i + 1).toInt()});
        };
        for (const QString &clave : ahora)
            if (!Marcas.contains(clave))
                pon(clave, 0);
        for (const QString &clave : Marcas)
            if (!ahora.contains(clave))
                pon(clave, -1);
    });
}

void FiltroMuestreadas::Activa(BDatos &BD, short Ciclo)
{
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
        return true;
    }
}
