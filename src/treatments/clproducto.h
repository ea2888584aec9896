#pragma once

#include "platform/bdatos.h"

#include <QString>

#include <array>

// One line of a treatment: a plant-protection product (rows "TRATFP1" to
// "TRATFP4") or a fertiliser ("FERTILI"), 20 text slots numbered 1 to 20.
// DatoP and DatoF are two names of the same slots (products and
// fertilisers). A slot number outside 1 to 20 raises std::out_of_range.
class clProducto
{
public:
    QString pTipoMuest;  // "TRATFP1" … "TRATFP4" or "FERTILI"
    QString PlazoSeg;    // "Consultar registro" once read from the database

    QString DatoP(int NoDato) const;
    void SetDatoP(int NoDato, const QString &valor);
    QString DatoF(int NoDato) const { return DatoP(NoDato); }
    void SetDatoF(int NoDato, const QString &valor) { SetDatoP(NoDato, valor); }

    // "P" + slot 2 + "¦" + slot 4.
    QString ProdKey() const;
    // "F" + trimmed slot 3 (or "---") + "¦" + slot 4.
    QString FertKey() const;

    // The wording of the line's product type in PRODUCTOSTIPOS (BDCmn), by
    // the crop's duration (TipoCultivoParcela). "" for a line that is no
    // product line, for an other-product line whose slot 2 is filled, and on
    // any failure.
    QString DescTipoProd() const;

    // Fills the slots from the latest "FERTILI" row of BD (by DIAJUT) whose
    // DATO3 is ProdComercial and whose DATO14 is not Null; Null columns keep
    // the slot. 1 filled; 0 when there is none or on a failure (slots set
    // before it stay). Shows nothing.
    short RellenaDeLastFertili(BDatos &BD, const QString &ProdComercial);

private:
    std::array<QString, 21> m_datos;
};
