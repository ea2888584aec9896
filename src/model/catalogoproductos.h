#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>

// Queries of the plant-protection product register of the common auxiliary
// database: P1PRODUCTOS, P1FORMCULT (one column "k" + regulation code per
// regulation), P_PROD_PI, zz_CultivosReglamento and PRODUCTOSTIPOS.

// The regulation code of a crop: its number in two digits and the first
// five characters of its key ("04Citri").
QString CodigoReglamento(short NoCultivo, const QString &ClaveCultivo);

// Fills Lista (emptied first) with the distinct values of Columna
// ("NOMBRE", "Nombre" or "MATERIA_ACTIVA") of the register's products of
// type TipoProd, in ascending order. Modo 0: every product with a
// formulation; 1: formulation authorised under Reglamento; 2: also with an
// integrated-production use of its substance under Reglamento, for the crop
// pattern of EspecieParcela and the agent type. TipoProd "1", "2", "5" and
// "8" list that type; any other type from "3" up lists every type above "2"
// but "5" (and "8" on an annual crop). FiltroMA, when not empty, keeps one
// active substance. Every value is bound; a column or regulation the register
// lacks is refused as the engine refuses it: the error text in a plain box
// and 0. Otherwise the number of rows found (0 none); Null values are not
// listed.
short LlenaListaProductos(BDatos &BD, ControlLista &Lista, const QString &TipoProd, const QString &Columna,
                          const QString &Reglamento, short Modo, const QString &FiltroMA);

// The wording of the product type of an active substance among the other
// products (types above "2" but "5"), for the crop's duration; "OTROS"
// when it has none or on any failure. Reads BDCmn; shows nothing.
QString DescTipoProdMA(const QString &MateriaActiva);
