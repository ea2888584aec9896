#pragma once

#include "modelozelt.h"

#include <QString>
#include <QStringList>

class BDatos;

// The operator and the persons of a mobile export file written into a
// target parcel database: the operator's campaign row (D_OPIs) and agenda
// entry, the certification body, the producers and the technical staff with
// their firms (D_AGENDA2). Every entry is offered as a new one; an entry the
// table refuses as a repeat is left out.
class PersonasZELT
{
public:
    // What the window adds to the file: the operator code's register
    // number, the VADAD group's name, the mode and the agreement word.
    PersonasZELT(const ModeloZELT &Modelo, QString NumeroRegistro, QString NombreVADAD, QString Modo,
                 QString Convenio);

    // Community code, "/", province code, "-", register number.
    QString CodigoOperador() const;

    // Adds the operator's row of the campaign to D_OPIs and its agenda entry
    // (type 22). A refused row shows the engine's description (no icon) and
    // ends the writing; the operator code is returned in every case.
    QString GuardaOperador(BDatos &BD, short AnioC) const;
    // The certification body (type 6), when the header named one.
    void GuardaEntidadCert(BDatos &BD) const;
    // Every producer as an entity of type Tipo; a refused row or value is
    // passed over without a message, the row named in Omitidas when given.
    void GuardaPersonas(BDatos &BD, short Tipo, QStringList *Omitidas = nullptr) const;
    // Every technician (type 2) and the firm of each (type 23); a refused
    // entry as in GuardaPersonas.
    void GuardaTecnicos(BDatos &BD, QStringList *Omitidas = nullptr) const;

private:
    const ModeloZELT &m_modelo;
    QString m_numero, m_nombreVADAD, m_modo, m_convenio;
};

// Adds each producer to D_AGENDA2 of BD as an entity of type Tipo; a row
// the table refuses (a repeated name or key) is passed over, named in
// Omitidas when given. An agenda that cannot be opened writes nothing.
void GuardaProductoresAgenda(BDatos &BD, const QList<ProductorZELT> &Productores, short Tipo,
                             QStringList *Omitidas = nullptr);
