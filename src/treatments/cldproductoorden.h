#pragma once

#include <QString>

#include <array>

// One line of a printed treatment order: eight texts numbered 1 to 8 (kind,
// name, substance, dose, targets, justification, registration number,
// safety period). A number outside 1 to 8 raises std::out_of_range.
class clDproductoOrden
{
public:
    QString DPO(int NoDato) const;
    void SetDPO(int NoDato, const QString &valor);

private:
    std::array<QString, 9> m_datos;
};
