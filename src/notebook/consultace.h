#pragma once

#include <QString>

class BDatos;

// The row sources of the record sheets of a farm notebook.

// What a sheet's query is built from besides its definition.
struct ContextoConsultaCE {
    QString Cuaderno;      // notebook code
    short Campania = 0;
    QString Titular;       // notebook datum 3: the holder's agenda name
    QString CifNif;        // notebook datum 9: the holder's CIF/NIF
    int DiaIni = 0, DiaFin = 0;  // the period's DIAJES codes
    short Ciclo = 1;       // vegetable cycle 1..3
};

// The condition "record of type Tipo" of the sheets' queries. It is written
// with LIKE (a type holds no wildcard, so the rows are those of =): SQLite
// then reaches the records through the notebook's parcels, not through every
// record of the type, which it would otherwise take for the shorter way.
QString TipoOPCCE(const QString &Tipo);

// The SQL text of the rows of a sheet of kind Tipo and code Codigo on BD;
// empty for an unknown kind, or when a column it needs is not defined for the
// crop. Values go in quoted; column names from the layout are used only when
// they are columns of the parcel or operation tables.
QString ConsultaFichaCE(BDatos &BD, const ContextoConsultaCE &Ctx, const QString &Tipo, const QString &Codigo,
                        const QString &CampoAux, const QString &CampoAux2, const QString &CampoAux3,
                        const QString &CampoAux4, const QString &Tabla);
