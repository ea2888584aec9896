#pragma once

#include "entradadatos.h"

#include "platform/bdatos.h"

#include <QString>

class ControlLista;
class FichaEntrada;

// The product data of operations: the product lists of a product code, the
// register data that a commercial name brings, and the fertiliser data of
// the last application of a fertiliser.

// The distinct commercial names (kind 1) or active substances (kind 2) of
// the product register (P1PRODUCTOS of BDCmn) with a formulation, of the
// code's product type: a type that sorts below "3" as text, "5" and "8"
// exactly; any other type every type above "2" but "5" (and "8" for an
// annual crop). Returns the number of entries; a failing query shows the
// engine's description and gives 0.
short LlenaListaProductosOPC(ControlLista &Lista, const CodigoProductoOPC &Codigo);

// The register data of the commercial name Nombre (the last row of that
// name) into the fields of the product's active substance, richness and
// registration number; nothing when the name is not registered. A Null
// active substance ends the filling; a Null richness or number leaves its
// field as it was. Errors are passed over.
void RellenaDatosProductoOPC(FichaEntrada &Ficha, const CodigoProductoOPC &Codigo, const QString &Nombre);

// Empties the fields of the product's commercial name, richness and
// registration number (after an active substance was picked or deleted).
void BorraDatosProductoOPC(FichaEntrada &Ficha, const CodigoProductoOPC &Codigo);

// The fertiliser data of the last "FERTILI" operation (by DIAJES) of the
// parcel database whose commercial name (DATO3) is Nombre into fields 4,
// 6 to 9 and 14 to 17. True when one was found; errors count as none.
bool RellenaDeUltimoFertilizante(BDatos &BD, FichaEntrada &Ficha, const QString &Nombre);
