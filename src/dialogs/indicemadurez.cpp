/*
 * Supplies the captions of the colour classes and works out the mean class from the typed counts.
 * A class's position, 0 to 7, is both the number in its caption and its weight in the mean, so
 * both functions depend on one order.
 */
#include "indicemadurez.h"

#include "core/numeros.h"

QStringList ClasesIndiceMadurez()
{
    static const char *const textos[] = {
        "Verde intenso",
        "Verde amarillento",
        "Verde con manchas rojizas en menos de la mitad del fruto. Inicio envero",
        "Rojiza o morada en más de la mitad del fruto. Final de envero",
        "Negra y pulpa blanca",
        "Negra y pulpa morada sin llegar a la mitad de la pulpa",
        "Negra y pulpa morada sin llegar al hueso",
        "Negra y pulpa morada totalmente hasta el hueso",
    };
    QStringList r;
    for (int n = 0; n < 8; ++n)
        r << QStringLiteral(" %1 - %2 ").arg(n).arg(QString::fromUtf8(textos[n]));
    return r;
}

IndiceMadurez CalculaIndiceMadurez(const std::array<QString, 8> &Cuentas)
{
    IndiceMadurez r;
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        const double v = NumeroDeTexto(Cuentas[size_t(i)], &ok);
        // The cast drops decimals, so 3.7 counts as 3 fruits.
        const int c = ok ? int(v) : 0;
        r.Total += c;
        r.Suma += i * c;
    }
    // Two fruits in class 3 and one in class 4 give 10 / 3, shown as 3.33.
    if (r.Total > 0)
        r.Texto = TextoNumero(RedondeaPar(double(r.Suma) / r.Total, 2));
    return r;
}
