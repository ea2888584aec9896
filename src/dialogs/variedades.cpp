/*
 * Converts the other varieties of a parcel between text and list and checks the variety
 * percentages, returning the message to show or an empty text. Both checks read percentages
 * through PorcentajeVariedad, so they agree on what a text is worth.
 */
#include "variedades.h"

QStringList LeeOtrasVariedades(const QString &OtrasVar)
{
    QStringList r;
    // Blank pieces are dropped: "A, ,B," gives A and B.
    for (const QString &p : OtrasVar.split(QLatin1Char(',')))
        if (!p.trimmed().isEmpty())
            r << p.trimmed();
    return r;
}

QString OtrasVariedades(const QStringList &Nombres)
{
    return Nombres.join(QStringLiteral(", "));
}

int PorcentajeVariedad(const QString &Texto)
{
    const QString t = Texto.trimmed();
    int fin = 0;
    // Stops at the first character that is no digit: "60 %" gives 60 and "12,5" gives 12. Without
    // a leading digit the text left is empty, which toInt reads as 0.
    while (fin < t.size() && t[fin].isDigit())
        ++fin;
    return t.left(fin).toInt();
}

QString MotivoSinOtrasVariedades(const QString &Porc1, const QString &Porc2)
{
    const int s = PorcentajeVariedad(Porc1) + PorcentajeVariedad(Porc2);
    if (s > 100)
        return QStringLiteral("Los porcentajes de variedad 1ª y 2ª suman más de 100%");
    if (s == 100)
        return QStringLiteral("Los porcentajes de variedad 1ª y 2ª ya suman 100%");
    return QString();
}

QString CompruebaVariedades(const QString &Var1, const QString &Porc1, const QString &Var2, const QString &Porc2,
                            const QString &OtrasVar)
{
    if (Porc1.trimmed().isEmpty() || Var1.trimmed().isEmpty())
        return QStringLiteral("Debe indicar la variedad principal y %");
    if (Var2.trimmed().isEmpty() && !Porc2.trimmed().isEmpty())
        return QStringLiteral("Ha indicado el % pero no la variedad 2ª");
    const int p1 = PorcentajeVariedad(Porc1), p2 = PorcentajeVariedad(Porc2);
    if (!Porc2.trimmed().isEmpty()) {
        if (p1 + p2 > 100)
            return QStringLiteral("Los porcentajes suman más de 100");
        if (p1 < p2)
            return QStringLiteral("El % variedad principal debe ser mayor que el de secundaria");
    }
    // Stands outside the block above because a main variety of 100 with a blank second one also
    // leaves no room for others.
    if (p1 + p2 == 100 && !OtrasVar.trimmed().isEmpty())
        return QStringLiteral("No puede haber 'otras variedades' porque los % de variedad 1ª y 2ª ya suman 100%");
    return QString();
}
