#pragma once

#include <QString>
#include <QStringList>

// The other varieties of a parcel: names joined by ", ", at most 50
// characters.
inline constexpr int LargoOtrasVariedades = 50;
QStringList LeeOtrasVariedades(const QString &OtrasVar);
QString OtrasVariedades(const QStringList &Nombres);

// The value of a percentage text: the number it begins with, 0 when none.
int PorcentajeVariedad(const QString &Texto);

// Why the other varieties cannot be opened ("" when they can): the main
// and second percentages already add up to 100 or more.
QString MotivoSinOtrasVariedades(const QString &Porc1, const QString &Porc2);

// The checks of "Aceptar": the first message that fails, "" when the
// varieties pass.
QString CompruebaVariedades(const QString &Var1, const QString &Porc1, const QString &Var2, const QString &Porc2,
                            const QString &OtrasVar);
