#pragma once

#include <QString>

// The codes and name of one parcel, carried from the window where parcels
// are chosen to the code that prints or writes for them.
class clParametros
{
public:
    QString CodProv;   // province code
    QString CodTerm;   // municipality code
    QString CodTCat;   // cadastral municipality code
    QString CodParc;   // parcel code
    QString NomParc;   // parcel name

    // The land-register reference: CodProv-CodTCat-CodParc.
    QString CodigoParcT() const;
    // Splits a parcel key: province = characters 1-2, municipality and
    // cadastral municipality = 4-6, parcel code = 8 to the end. NomParc
    // is left as it is; the key's layout is not checked.
    void LeeParamParcDeCodPT(const QString &CodigoPT);
};
