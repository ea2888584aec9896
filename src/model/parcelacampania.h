#pragma once

#include "platform/bdatos.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

// Creating the D_PARCELAS row of a parcel-campaign.

// Adds the row of parcel CodProv-CodTerm-CodParc for campaign Anio with its
// name, cadastral municipality and kind ("PCC", "PNC" or "MED"), and the
// data that follow from the codes and the crop (district, production system,
// holder, tax number, species, crop duration, production zone, cycle mark,
// farm notebook). With a cadastral municipality and EscribeRecinto 1 it also
// records the land-register enclosure. Titular and CifNif may be Null.
// Returns 1 when the row was written, 0 when not (a parcel-campaign that
// already exists, a refused value), without a message; the table is then
// unchanged. A D_PARCELAS that cannot be opened raises ErrorBD.
// The field dictionary, NoCultivoActual, CultivoAct and UltVersBD must be
// loaded for the open crop.
short CreaParcelaCampania(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                          const QString &CodParc, const QString &NomParc, const QString &TermCatas,
                          const QString &TipoParc, short EscribeRecinto, const QVariant &Titular,
                          const QVariant &CifNif, const QString &Especie, const QString &Duracion);

// The values CreaParcelaCampania writes, set on rs, a record set over
// D_PARCELAS with a new row begun (AddNew); the caller updates it. Comarcas,
// when given, keeps the district names looked up, by "province-municipality",
// for the next call. Raises what SetField raises.
void LlenaParcelaCampania(BDatos &BD, Recordset &rs, const QString &CodProv, const QString &CodTerm, short Anio,
                          const QString &CodParc, const QString &NomParc, const QString &TermCatas,
                          const QString &TipoParc, const QVariant &Titular, const QVariant &CifNif,
                          const QString &Especie, const QString &Duracion,
                          QHash<QString, QString> *Comarcas = nullptr);

// Adds the zRELPARCELAS_SIG3 row of the parcel's land-register code
// (polygon, parcel, enclosure, sub-enclosure from characters 1-3, 5-9,
// 11-12, 14-15). Every failure is ignored.
void GuardaRelParcelaSIG(BDatos &BD, const QString &CodProv, const QString &CodTerm, short Anio,
                         const QString &CodParc);

// The farm-notebook creation CreaParcelaCampania calls for crop 18: (parcel
// database, notebook code, campaign year, holder name, tax number, show
// errors) -> 1 added, 0 not. The farm-notebook folder installs it; while
// none is installed no notebook is made.
using CreadorCuaderno = std::function<short(BDatos &BD, const QString &Codigo, short Anio,
                                            const QString &Titular, const QString &CifNif,
                                            short MostrarErrores)>;
void FijaCreaCuaderno(CreadorCuaderno creador);
