#pragma once

#include <QString>

// The current parcel-campaign as the combos of the working window hold it.
struct ParcelaSeleccionada {
    QString Provincia;      // province name (cmbProvincias)
    QString CodProvincia;   // 2 characters, "41"
    QString Termino;        // municipality name (cmbTerminos)
    QString CodTermino;     // 3 characters, "091" or "-11"
    QString Campania;       // campaign text (cmbAños): year or campaign label
    short Anio = 0;         // value of the first four characters of Campania
    QString TextoParcela;   // parcel label (cmbParcelas)
    QString CodParcela;     // CODPARCELA
    QString CodigoPT;       // CODIGOPT = CodProvincia-CodTermino-CodParcela
    QString NombreParcela;  // DATO1 of the row last loaded
    short Ciclo = 0;        // horticultural cycle, 0 all
    bool Vacia() const { return CodigoPT.isEmpty(); }
};
