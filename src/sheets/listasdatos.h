#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>


// The pick lists of the parcel and operations sheets: what a click on a
// field lists, by its entry type, in which order and with which command
// entries ("(Sin dato - Borrar dato)", "(Añadir dato a lista)"). Each filler
// empties the list first and returns the number of entries placed, command
// entries included; 0 means nothing to show. A database error ends the
// filling with the entries placed so far.

// The parcel sheet's list box (lstPar) for field campo of entry type tipo:
// 5 and 101 to 200 value lists, 6 and 7 stations, 9 notebooks of the
// campaign, 14 and 15 reference parcels, 23 varieties of the species, 31 to
// 99 fixed lists, 301 to 311 operation value lists. The messages of an empty
// list are shown here: "MAINMSG05" for type 6 without stations, "FALTAsp"
// for type 23 without species. Any other type fills nothing and returns 0.
short LlenaListaDatoParcela(BDatos &BD, ControlLista &Lista, int Tipo, int Campo, bool ListaAbierta, short Anio,
                            const QString &Especie);

// The rows of the parcel sheet's agenda list view (lvwListaDPAg) for entry
// types 400 and 402 to 450: "K0", "K1" (and "K3" for type 403), then the
// entities of type Tipo - 400. 1 filled; 0 for another type.
short LlenaAgendaDatoParcela(BDatos &BD, QList<FilaVista> &Lista, int Tipo);

// The operation sheet's list box (lstOpc) for field Campo of entry-type
// code Codigo in an operation of type TipoOPC dated AnioRegistro/DiaRegistro
// of the parcel: 5, 14, 31 to 99, 101 to 120, 151 to 199, 201 to 220, 410,
// 411, 511 to 513, 530 and 701 to 749 (products are productosopc.h's).
// Especie is the species the list needs (14: the parcel's, 530: the one
// typed in the parcel sheet). Another code fills nothing and returns 0.
short LlenaListaDatoOPC(BDatos &BD, ControlLista &Lista, long Codigo, int Campo, bool ListaAbierta,
                        const QString &TipoOPC, const QString &CodProv, const QString &CodTerm,
                        const QString &CodParc, short AnioRegistro, short DiaRegistro, const QString &Especie);

