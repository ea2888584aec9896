/*
 * Flattens the records of a read export file into rows of display texts and finds producers and
 * technicians by key. The rows are positional, so a column moves for whoever shows them when an
 * entry is moved here.
 */
#include "modelozelt.h"

QStringList ProductorZELT::Textos() const
{
    return {Nombre, CifNif, Provincia, Municipio, Domicilio, Telefono, Fax, NombrePila, Apellido1, Apellido2,
            CodigoPostal};
}

QStringList TecnicoZELT::Textos() const
{
    return {Texto, Nif, Tipo, Empresa, CifEmpresa, Nombre, Apellido1, Apellido2};
}

QStringList RecintoZELT::Textos() const
{
    return {Productor, NumOrden, Identificacion, Provincia, Municipio, PolParcRecinto, Subrecinto, TextoSuperficie,
            Tecnico,   UHC,      Especie,        CodST,     Codigo,    CodigoParcela,  Ciclo1,     Ciclo2,
            Ciclo3};
}

QStringList ParcelaZELT::Textos() const
{
    // The import mark becomes "S", or an empty text when the parcel is not marked.
    return {Productor, NumOrden, Identificacion, Provincia, Municipio, CodigoParcela, TextoSuperficie, Tecnico,
            UHC,       Cultivo,  CodST,          CodProductor, Importar ? QStringLiteral("S") : QString(),
            Ciclo1,    Ciclo2,   Ciclo3};
}

const ProductorZELT *ModeloZELT::Productor(const QString &clave) const
{
    // The first match wins; the pointer refers into the list, so sorting or appending to it can
    // invalidate it.
    for (const ProductorZELT &p : Productores)
        if (p.Clave == clave)
            return &p;
    return nullptr;
}

const TecnicoZELT *ModeloZELT::Tecnico(const QString &clave) const
{
    for (const TecnicoZELT &t : Tecnicos)
        if (t.Clave == clave)
            return &t;
    return nullptr;
}
