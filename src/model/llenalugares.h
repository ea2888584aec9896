#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QString>

// Fillers of the province, municipality, locality and campaign-year lists.
//
// Conventions shared by every list filler of the crop data model:
// - The filler empties the control first (unless it says otherwise) and
//   leaves the choice to the caller.
// - Command entries come before the data: "(Sin dato - Borrar dato)" first,
//   then "(Añadir dato a lista)"; in list views the rows keyed "K0" and "K1".
// - Item data (Qt::UserRole) carry numeric codes: the numeric value of a
//   province or municipality code ("07" gives 7), -11 for " ~ PROVINCIAL".
// - List-view keys (column 0, Qt::UserRole) begin with "K".
// - Parcel tables are read from the database passed; reference tables from
//   Globales::BDCmn or Globales::BDAux, whatever database is passed.
// - A failure either stops the filler (its result says so), is ignored, or
//   reaches the caller as ErrorBD ("pass"); the entries added before it stay.

// The cycle condition of the vegetable crop: " AND D_PARCELAS.MARCA2 = " +
// cycle + " " when CultivoAct is "Horticolas" and the cycle is above 0;
// "" otherwise.
QString FiltroCiclo(short Ciclo);

// The number a code text starts with, as an item datum: blanks skipped, an
// optional sign, then digits ("07" 7, "-11" -11, "12a" 12); 0 when none.
int ValorCodigo(const QString &Codigo);

// First CODIGOPT of the year in code order; "" when none or on error.
QString LeePrimerCodigoPT(BDatos &BD, short Anio);

// Provinces of B_PROVINCIAS by name, synthetic codes ("-…") only when
// asked. 1 filled; 0 on error or when no province qualifies. BD is not used.
short LlenaComboProvincias(BDatos &BD, ControlLista &Lista, bool IncluirSinteticos);

// Provinces that have parcels (of the year; every year above 0 when Anio is
// below 1), by their names in B_PROVINCIAS; a code without a name is left
// out. Errors reach the caller.
void LlenaComboProvinciasParc(BDatos &BD, ControlLista &Lista, short Anio, bool IncluirSinteticos,
                              bool SoloMarcadas, short Ciclo);
QString SqlProvinciasParc(short Anio, bool IncluirSinteticos, bool SoloMarcadas, short Ciclo);

// Municipalities of a province by name. Errors leave the list as it is;
// always 1. BD is not used.
short LlenaComboTerminos(BDatos &BD, ControlLista &Lista, const QString &CodProvincia,
                         bool IncluirSinteticos);

// Municipalities of a province that have parcels (of the year when above
// 0). Modo "SIEMPRE" puts " ~ PROVINCIAL" (-11) first; "SICONDATOS" lists
// the code "-11" under its own name; any other mode leaves "-11" out. A code
// without a name is left out. Errors reach the caller.
void LlenaComboTerminosParc(BDatos &BD, ControlLista &Lista, const QString &CodProvincia, short Anio,
                            const QString &Modo, bool SoloMarcadas, short Ciclo);
QString SqlTerminosParc(const QString &CodProvincia, short Anio, const QString &Modo, bool SoloMarcadas,
                        short Ciclo);

// Localities of a municipality, without item data. Errors leave the list
// as it is; always 1. BD is not used.
short LlenaComboLocalidades(BDatos &BD, ControlLista &Lista, const QString &CodProvincia,
                            const QString &CodTermino);

// Distinct campaign years of D_PARCELAS, each condition only when given
// (empty codes, SoloMarcadas false and Ciclo -1 give every year). With
// EtiquetasCampania a year shows as its campaign label. Errors reach the
// caller.
void LlenaComboAnios(BDatos &BD, ControlLista &Lista, const QString &CodProvincia,
                     const QString &CodTermino, const QString &CodParcela, bool EtiquetasCampania,
                     bool SoloMarcadas, short Ciclo);

// The same in year order, the averages year 1111 shown as "MEDIAS" and only
// when IncluirMedias. 1 filled; 0 when no year or on error.
short LlenaComboAniosMedias(BDatos &BD, ControlLista &Lista, const QString &CodProvincia,
                            const QString &CodTermino, const QString &CodParcela, bool EtiquetasCampania,
                            bool SoloMarcadas, bool IncluirMedias, short Ciclo);
