#pragma once

#include "modelozelt.h"

class ReferenciasZELT;

// Builds the parcels of modelo from its enclosures, in their order (sorted
// by grouping key): the first enclosure of each parcel code of a producer
// and crop makes the parcel and gives its values; every later enclosure of
// that code, producer and crop, adjacent or not, joins it. Another
// producer's or crop's enclosures of the same code make a parcel of their own. The total surface of a parcel is the sum of its own
// enclosures, shown to four decimals when above 0.
//
// The crop number of a parcel is the open crop's in the "VADAD" mode, else
// CODPARVEL of its crop name; a crop name without a row gives no number, no
// picture and no mark. The parcel is marked for import when its crop number
// is Cultivo; horticultural parcels ("10") take their cycle crops.
void GeneraParcelasZELT(ModeloZELT &modelo, bool ModoVADAD, short Cultivo, ReferenciasZELT &Referencias);
