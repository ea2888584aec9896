#pragma once

#include <QList>
#include <QString>

#include <array>

class BDatos;

// One entity type of the agenda, a row of X_AGENDAcmn.
struct TipoAgenda {
    short Numero = 0;         // NORDEN, the TIPODATO of its entities
    short Icono = 0;          // NOICO
    QString TipoPersona;      // TIPO: default person kind, "F" or "J"
    QString CifNifOblig;      // CIFNIFOBLIG: "SI" when the tax number is compulsory
    QString Nombre;           // DESCTIPO ("VADAD" for type 22 in the dehesa crop)
    QString Lista;            // DESCTIPOc, its entry in the type list
    std::array<QString, 4> Etiquetas;  // captions of slots 16 to 19; "" unused
};

// The types of X_AGENDAcmn of BD in NORDEN order. A type whose NORDEN does
// not run on from 1 without gaps, or a failing read, ends the reading: the
// types read until then are returned and Error receives the description.
QList<TipoAgenda> LeeTiposAgenda(BDatos &BD, QString &Error);
