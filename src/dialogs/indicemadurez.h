#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The olive maturity index: the mean colour class (0 to 7) of the fruits
// counted in each class.
struct IndiceMadurez {
    int Total = 0;   // fruits counted
    int Suma = 0;    // sum of class × count
    QString Texto;   // S / N to two decimals (a half to the even digit), no
                     // trailing zeros, the system's separator; "" when N is 0
};

// The captions of the eight classes (" 0 - Verde intenso ").
QStringList ClasesIndiceMadurez();

// Counts as typed: a box that does not read as a number counts 0.
IndiceMadurez CalculaIndiceMadurez(const std::array<QString, 8> &Cuentas);
