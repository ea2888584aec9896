/*
 * Holds the fixed table of crops and answers from it by number or by key. LlenaTablasCultivo
 * copies it into the global arrays, which stay empty until it is called; FijaValoresCultivo sets
 * the globals that depend on the crop and has to run again whenever the crop changes.
 */
#include "cultivoactual.h"

using namespace Globales;

namespace {

struct Cultivo {
    const char *clave;
    const char *titulo;
};

// The position is the crop number that code elsewhere compares with (14 "Dehesa", 18 "Otros"), so
// a row must not be moved or inserted in between.
const Cultivo kCultivos[NumCultivos] = {
    {"Algodon", "Algodón"},
    {"Melocoton", "Fr. Hueso"},
    {"Olivo", "Olivo"},
    {"Arroz", "Arroz"},
    {"Citricos", "Cítricos"},
    {"Patata", "Patata"},
    {"Fresa", "Fresa"},
    {"Vid", "Vid"},
    {"Remolacha", "Remolacha"},
    {"FlorCortada", "Flor Cortada"},
    {"Horticolas", "Hortícolas"},
    {"TomateI", "Tomate Industria"},
    {"Trigo", "Cereales Invierno"},
    {"EsparragoV", "Esparrago verde"},
    {"Dehesa", "Dehesa"},
    {"Ajo", "Ajo"},
    {"Almendro", "Almendro"},
    {"Lechuga", "Lechuga"},
    {"Otros", "Otros cultivos"},
    {"Oleaginosas", "Oleaginosas"},
    {"LeguGrano", "Leguminosas grano"},
    {"FrRojos", "Frutos Rojos"},
    {"Caqui", "Caqui"},
};

} // namespace

QString ClaveCultivoN(int n)
{
    return n >= 0 && n < NumCultivos ? QString::fromUtf8(kCultivos[n].clave) : QString();
}

QString TituloCultivoN(int n)
{
    return n >= 0 && n < NumCultivos ? QString::fromUtf8(kCultivos[n].titulo) : QString();
}

short NumeroCultivo(const QString &clave)
{
    for (int n = 0; n < NumCultivos; ++n)
        if (clave.compare(QString::fromUtf8(kCultivos[n].clave), Qt::CaseInsensitive) == 0)
            return short(n);
    return -1;
}

void LlenaTablasCultivo()
{
    for (int n = 0; n < NumCultivos; ++n) {
        ClavesCultivo[size_t(n)] = ClaveCultivoN(n);
        TitulosCultivo[size_t(n)] = TituloCultivoN(n);
    }
}

void FijaValoresCultivo(short n)
{
    // The number is not checked: one outside the table gets "Operador" and "Ha".
    if (n == 14)
        TipoConvenio = QStringLiteral("VADAD");
    else if (n == CultivoMulticultivo)
        TipoConvenio.clear();
    else
        TipoConvenio = QStringLiteral("Operador");
    UnidadSuperficie = (n == 9 || n == 10) ? QStringLiteral("m²") : QStringLiteral("Ha");
}
