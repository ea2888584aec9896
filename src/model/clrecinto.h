#pragma once

#include <QString>

#include <array>

// One SIGPAC enclosure of a parcel-campaign (a zRELPARCELAS_SIG3 row) with
// some data of the parcel it belongs to.
//
// The seven land-register data are reached through DatoRecinto with a datum
// number 1 to 7: 1 CODPROVINCIA, 2 CODTERMINO, 3 POLIGONO, 4 PARCELA,
// 5 RECINTO, 6 SUBRECINTO, 7 USO. A number outside 1 to 7 raises
// std::out_of_range.
class clRecinto
{
public:
    QString DatoRecinto(long NoDato) const;
    // Stores valor; for datum 5 a text longer than 3 characters keeps its
    // last 3.
    void SetDatoRecinto(long NoDato, const QString &valor);

    double SuperfT = 0;   // total surface
    double SuperfPI = 0;  // cultivated surface
    QString ParcelaT;    // parcel key of the parcel
    QString NombParc;    // its name (DATO1)
    QString NoOrdPar;    // its number within its farm notebook
    QString SupToPar;    // its surface datum
    QString CultivoR;    // a crop name, for the imports

    // Names of the province and municipality in BDCmn; "" when not found.
    QString NomProvin() const;
    QString NomTermin() const;
    // Data 1 to 5 joined by "-", then "-" and datum 6 when it is not empty.
    QString CodigoRecinto() const;
    // The same with datum 5 cut to its first 2 characters.
    QString CodParaParcT() const;
    // Data 3, 4 and 5 joined by "-".
    QString PolParcRecinto() const;

private:
    std::array<QString, 7> m_datos;
};
