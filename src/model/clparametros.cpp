/*
 * Joins parcel codes with hyphens and cuts keys by position: 12-345-0067 gives 12, 345 and 0067.
 */
#include "clparametros.h"

QString clParametros::CodigoParcT() const
{
    return CodProv + QLatin1Char('-') + CodTCat + QLatin1Char('-') + CodParc;
}

void clParametros::LeeParamParcDeCodPT(const QString &CodigoPT)
{
    CodProv = CodigoPT.left(2);
    CodTerm = CodigoPT.mid(3, 3);
    CodTCat = CodTerm;
    CodParc = CodigoPT.mid(7);
}
