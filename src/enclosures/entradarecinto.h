#pragma once

#include <QString>

class clRecinto;
class clRecintos;

// What the enclosure dialog holds when the user accepts it.
struct EntradaRecinto {
    QString CodProvincia, CodTermino;
    QString Poligono, Parcela, Recinto, Subrecinto;
    QString SupTotal, SupCultivada;  // "," or "." as the separator
    QString Uso;                     // the chosen land-use entry ("CODE description"); "" none
};

// The field a refused entry points at.
enum class CampoRecinto { Ninguno, Poligono, Parcela, Recinto, Subrecinto, SupTotal, SupCultivada };

// Checks the entry and, when it can be taken, puts it into Recinto and
// returns "". Otherwise returns the message to show and sets Campo; Recinto
// is then unchanged. Codes must be whole numbers within their width (an
// enclosure above 999 is refused, never cut), surfaces numbers of 0 or more
// and the cultivated one not above the total. InfoIcono tells whether the
// message takes the information icon.
QString TomaRecinto(const EntradaRecinto &Entrada, clRecinto &Recinto, CampoRecinto &Campo, bool &InfoIcono);

// True when the set holds, under a key other than ClaveExcluida, an
// enclosure with the same six land-register codes (an empty sub-enclosure
// counts as "-", as stored).
bool RecintoRepetido(const clRecintos &Recintos, const clRecinto &Recinto, const QString &ClaveExcluida);
