#pragma once

#include <QString>

// The four unit conversions of analysis values (1 to 4).

struct ConversionUnidad {
    QString origen;
    QString destino;
    bool requiereValores = false;   // valence and molecular weight
};

// Conversion n (1 to 4); an empty entry outside them.
ConversionUnidad Conversion(int n);
// " de " + origin + "    a    " + target.
QString TextoListaConversion(int n);
// The result of conversion n in double precision, stored as a single;
// false for another n.
bool Convierte(int n, double valor, double valencia, double pesoMolecular, float &resultado);
