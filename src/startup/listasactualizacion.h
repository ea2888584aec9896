#pragma once

#include "platform/bdatos.h"

#include <QString>

// Value lists and crop data moves of the structure upgrade. Each routine
// works on the parcel database BD, shows nothing and never raises: as
// stated with each, it either skips a failing statement or stops at the
// first one.

// Adds one value to a list table ("Z_DATOS_OPC": TIPOOPC, numeric CODDATO;
// other tables: text CODDATO). A value the list holds is refused silently.
void AnadeValorLista(BDatos &BD, const QString &Tabla, const QString &TipoOPC,
                     const QString &CodDato, const QString &Valor);
// Appends, field by field by position, the rows of a list of BDAux
// ("Z_DATOS_PAR2" / "Z_DATOS_OPC2": Z_DATOS_PAR / Z_DATOS_OPC of BDCmn) of
// one code (all when Codigo is empty); rows already held are skipped.
void CopiaListaValores(BDatos &BD, const QString &Lista, const QString &Codigo);
// Appends the Z_DATOS_OPC rows of BDAux of one type and datum number.
void CopiaValorOPC(BDatos &BD, const QString &TipoOPC, short CodDato);

// Crop data moves; these stop at their first failing statement but for
// RecalculaDosisRecoleccion, which skips failing rows.
void RenombraZonasArroz(BDatos &BD);
void RenombraZonasRemolacha(BDatos &BD);
void RecalculaDosisRecoleccion(BDatos &BD, short NoCultivo);
void FundeDato9Siembra(BDatos &BD);
void CopiaVariedadesSiembra(BDatos &BD, short NoCultivo);
void CreaSiembras2DeDato(BDatos &BD, short Columna);
void RenombraVariedadesAlgodon(BDatos &BD);
void CalculaDosisFertilizante(BDatos &BD);
void RecortaRecintosSIG3(BDatos &BD);
void MueveDatosMuestreoU(BDatos &BD);
// Treatment headers with DATO14 "100" take the surface of their parcel
// (NoDatoSuperficie); nothing when the crop has no surface datum.
void CopiaSuperficieTratada(BDatos &BD);
