/*
 * Reads and writes a treatment line's slots through one range check, and derives from them its
 * keys and its type wording. The wording also depends on pTipoMuest and on the global
 * TipoCultivoParcela. The refill from past fertiliser rows writes the slots directly.
 */
#include "clproducto.h"

#include "core/basesdatos.h"
#include "core/diccionariocampos.h"
#include "core/valortabla.h"
#include "platform/fallos.h"

#include <stdexcept>

namespace {

const QString Separador = QStringLiteral("¦");

size_t Ranura(int n, int maximo)
{
    if (n < 1 || n > maximo)
        throw std::out_of_range("subíndice fuera del intervalo");
    return size_t(n);
}

} // namespace

QString clProducto::DatoP(int NoDato) const
{
    return m_datos[Ranura(NoDato, 20)];
}

void clProducto::SetDatoP(int NoDato, const QString &valor)
{
    m_datos[Ranura(NoDato, 20)] = valor;
}

QString clProducto::ProdKey() const
{
    // Slot 2 goes in untrimmed, unlike slot 3 in FertKey, so a stray space makes a different key.
    return QStringLiteral("P") + m_datos[2] + Separador + m_datos[4];
}

QString clProducto::FertKey() const
{
    const QString nombre = m_datos[3].trimmed();
    return QStringLiteral("F") + (nombre.isEmpty() ? QStringLiteral("---") : nombre) + Separador + m_datos[4];
}

QString clProducto::DescTipoProd() const
{
    static const char *const codigos[] = {"01", "05", "09", "02"};
    bool ok = false;
    // The last character picks the code: "TRATFP3" gives d = 3 and "P09", while "FERTILI" ends in
    // a letter, fails the conversion and returns "".
    const int d = pTipoMuest.right(1).toInt(&ok);
    if (!ok || d < 1 || d > 4)
        return QString();
    if (d == 3 && !m_datos[2].isEmpty())
        return QString();
    // TipoCultivoParcela names the column to read, so an empty one leaves nothing to look up.
    if (Globales::TipoCultivoParcela.trimmed().isEmpty())
        return QString();
    return LeeValorTabla(Globales::BDCmn, QStringLiteral("PRODUCTOSTIPOS"), QStringLiteral("CODDATO"),
                         QStringLiteral("P") + QLatin1String(codigos[d - 1]), QString(), QString(), -1,
                         Globales::TipoCultivoParcela);
}

short clProducto::RellenaDeLastFertili(BDatos &BD, const QString &ProdComercial)
{
    try {
        Recordset rs = BD.AbreStatic(QStringLiteral("SELECT * FROM D_OPC WHERE TIPOMUESTREO = 'FERTILI' AND DATO3 = ? "
                                                    "AND DATO14 Is Not Null ORDER BY DIAJUT"),
                                     {ProdComercial});
        if (rs.Eof())
            return 0;
        // Rows come in ascending DIAJUT, so the last one is the latest.
        rs.MoveLast();
        for (int i = 1; i <= 20; ++i) {
            const QVariant v = rs.Field(QStringLiteral("DATO") + QString::number(i));
            if (!v.isNull())
                m_datos[size_t(i)] = v.toString();
        }
        return 1;
    } catch (const std::exception &) {
        AnotaFallo();
        return 0;
    }
}
