#pragma once

#include <QString>

#include <array>

class BDatos;

// One farm notebook of one campaign (a row of D_CUADERNOS) in memory: its
// code and its ten data DATO1 to DATO10.
class clCuadernoExpl
{
public:
    QString Codigo;

    // Datum NoDato (1 to 10); another number raises std::out_of_range.
    QString DatoCE(int NoDato) const;
    void SetDatoCE(int NoDato, const QString &Valor);

    // Reads the notebook CodigoCE of campaign AnioC (the last row when
    // several match); a Null column leaves its datum as it was. 1 read; 0
    // after a message box with the reason (no such notebook, a database
    // error), the object then unchanged.
    short LeeCExCodigo(BDatos &BD, const QString &CodigoCE, short AnioC);

private:
    std::array<QString, 10> m_datos;
};
