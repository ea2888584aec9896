#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

// Parcel lists of a municipality, and the list of reference parcels.

namespace Globales {

// The codes and identifications behind the entries of a parcel list: entry
// i (its item datum) has CodParcela[i] and Identificacion[i]. After a
// filling of n rows both hold n + 2 texts, the last two empty.
struct ParcelasLista {
    QStringList CodParcela;
    QStringList Identificacion;
};

// Set A is filled by list kind 0 (the parcel combos of the working window,
// the seasonal graph and integrated management), set B by any other kind.
struct TablasParcelasLista {
    ParcelasLista A;
    ParcelasLista B;
};

inline TablasParcelasLista TablaParcelasLista;

} // namespace Globales

// Fills the list with the parcels of a municipality, labelled by
// EtiquetaParcela in the order of ModoListadoParcelas (code order for
// modes 1 and 4, identification order otherwise), each listed once per
// distinct code and identification over the years asked. Anio -1 only
// empties the list; 0 all years. TipoLista 0 fills set A of
// TablaParcelasLista; any other kind set B, and kind 5 also selects the
// entries whose MARCA is true (once per distinct mark). A filling that finds
// no row leaves the set as it was. Errors reach the caller.
void LlenaListaParcelas(BDatos &BD, ControlLista &Lista, const QString &CodProvincia,
                        const QString &CodTermino, short Anio, short TipoLista, bool SoloMarcadas,
                        short Ciclo);

// The parcel combo: LlenaListaParcelas with list kind 0, of the year when
// Tipo is 1 and of all years for any other Tipo.
void LlenaComboParcelas(BDatos &BD, short Tipo, ControlLista &Lista, const QString &CodProvincia,
                        const QString &CodTermino, short Anio, bool SoloMarcadas, short Ciclo);

// The reference parcels: "(Sin dato - Borrar dato)", "(X - Parcela de
// referencia)", then each parcel whose column ColumnaMarca begins with "(X"
// (of the year when above 0; whose ColumnaClave equals ValorClave when that
// is not empty): DATO1 padded to 21 characters (when 20 or fewer) followed
// by its CODIGOPT. The column names are the caller's (D_PARCELAS columns).
// Errors reach the caller.
void LlenaListaParcRef(BDatos &BD, short Anio, ControlLista &Lista, const QString &ColumnaMarca,
                       const QString &ColumnaClave, const QString &ValorClave);
