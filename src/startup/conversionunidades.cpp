/*
 * Holds the unit texts and the arithmetic of the conversions; the texts and the switch in
 * Convierte share the same numbers, so a change to one case must be matched in the other.
 */
#include "conversionunidades.h"

ConversionUnidad Conversion(int n)
{
    switch (n) {
    case 1: return {QStringLiteral("mg/l ó ppm "), QStringLiteral("meq/l"), true};
    case 2: return {QStringLiteral("mg/100 g   "), QStringLiteral("mg/Kg"), false};
    case 3: return {QStringLiteral("mg/Kg ó ppm"), QStringLiteral("meq/100 g"), true};
    case 4: return {QStringLiteral("mg/Kg ó ppm"), QStringLiteral("%"), false};
    default: return {};
    }
}

QString TextoListaConversion(int n)
{
    const ConversionUnidad c = Conversion(n);
    return QStringLiteral(" de ") + c.origen + QStringLiteral("    a    ") + c.destino;
}

bool Convierte(int n, double valor, double valencia, double pesoMolecular, float &resultado)
{
    double r = 0;
    // 40 mg/l with valence 2 and weight 40 gives 40 * (2 / 40) = 2 meq/l; 10000 mg/Kg gives 1 %.
    switch (n) {
    case 1: r = valor * (valencia / pesoMolecular); break;
    case 2: r = valor * 10; break;
    case 3: r = valor * (valencia / pesoMolecular / 10); break;
    case 4: r = valor / 10000; break;
    default: return false;
    }
    resultado = float(r);
    return true;
}
