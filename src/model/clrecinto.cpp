/*
 * Holds the land-register data of one enclosure and composes the codes and place names derived
 * from them. Reading and writing by datum number share one range check, which turns 1 to 7 into
 * the array index 0 to 6; the composing functions use the array directly.
 */
#include "clrecinto.h"

#include "core/basesdatos.h"
#include "core/valortabla.h"

#include <stdexcept>

namespace {

size_t Indice(long NoDato)
{
    if (NoDato < 1 || NoDato > 7)
        throw std::out_of_range("Subíndice fuera del intervalo");
    return size_t(NoDato - 1);
}

} // namespace

QString clRecinto::DatoRecinto(long NoDato) const
{
    return m_datos[Indice(NoDato)];
}

void clRecinto::SetDatoRecinto(long NoDato, const QString &valor)
{
    const size_t i = Indice(NoDato);
    // Only datum 5 is shortened, and from the left: "00012" is stored as "012", while "12" stays
    // whole.
    m_datos[i] = (NoDato == 5 && valor.size() > 3) ? valor.right(3) : valor;
}

QString clRecinto::NomProvin() const
{
    return NombreProvincia(m_datos[0]);
}

QString clRecinto::NomTermin() const
{
    return NombreTermino(m_datos[0], m_datos[1]);
}

QString clRecinto::CodigoRecinto() const
{
    QString r = m_datos[0] + QLatin1Char('-') + m_datos[1] + QLatin1Char('-') + m_datos[2] + QLatin1Char('-')
                + m_datos[3] + QLatin1Char('-') + m_datos[4];
    if (!m_datos[5].isEmpty())
        r += QLatin1Char('-') + m_datos[5];
    return r;
}

QString clRecinto::CodParaParcT() const
{
    // Here the cut keeps the beginning: "123" gives "12". The stored datum is not changed.
    const QString recinto = m_datos[4].size() > 2 ? m_datos[4].left(2) : m_datos[4];
    QString r = m_datos[0] + QLatin1Char('-') + m_datos[1] + QLatin1Char('-') + m_datos[2] + QLatin1Char('-')
                + m_datos[3] + QLatin1Char('-') + recinto;
    if (!m_datos[5].isEmpty())
        r += QLatin1Char('-') + m_datos[5];
    return r;
}

QString clRecinto::PolParcRecinto() const
{
    return m_datos[2] + QLatin1Char('-') + m_datos[3] + QLatin1Char('-') + m_datos[4];
}
