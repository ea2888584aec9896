/*
 * Stores and returns a line's texts through one bounds check; element 0 of the nine-element array
 * is unused, so numbers index directly.
 */
#include "cldproductoorden.h"

#include <stdexcept>

namespace {

size_t Ranura(int n)
{
    if (n < 1 || n > 8)
        throw std::out_of_range("subíndice fuera del intervalo");
    return size_t(n);
}

} // namespace

QString clDproductoOrden::DPO(int NoDato) const
{
    return m_datos[Ranura(NoDato)];
}

void clDproductoOrden::SetDPO(int NoDato, const QString &valor)
{
    m_datos[Ranura(NoDato)] = valor;
}
