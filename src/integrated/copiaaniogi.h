#pragma once

#include "platform/bdatos.h"

#include <QSet>
#include <QString>
#include <QVariantList>

// The records of one crop year that follow its parcels into the combined
// database: read from the crop database (Origen), appended to the combined
// one (Destino), selected by the crop campaign and stored under the
// integrated-management year. Marcadas holds the codes of the parcels the
// build copied for that campaign; the crop database itself is never written.
// Nothing here shows a message or raises: what cannot be read or stored is
// left out and the copy goes on.

// Appends the rows of Tabla selected by Modo:
// "FICHASCEcmn" the operations of the marked parcels of the types the
// notebook shares (never a treatment row without product or product key),
// "ANALISISRESID" their residue analyses, "RECINTOS" their SIGPAC
// enclosures, "RESTO" every row of the campaign. CampoAnio receives
// AnioDestino; CampoCultivo, when not empty, NoCultivo. Enclosure surfaces of
// crop 10 go from m² to hectares (SuperficieCopiada). Day codes left at 0 or Null are worked out
// again from the row's dates.
void CopiaAnioBDext(BDatos &Origen, BDatos &Destino, const QString &Tabla, const QString &Modo,
                    const QString &CampoAnio, short AnioOrigen, short AnioDestino, const QString &CampoCultivo,
                    short NoCultivo, const QSet<QString> &Marcadas);

// A surface of an enclosure as the combined database stores it: for crop
// 10 (kept in m²) the hectares rounded to 2 decimals, for the others the
// value itself; either as the decimal a sheet shows (1.57, not the
// single-precision 1.5700000524…). A value that is not a number is kept.
QVariant SuperficieCopiada(const QVariant &Valor, short NoCultivo);

// The sowing rows "SIEMBRA" and "RESIEMB" of the marked parcels as common
// sowing rows "SIEMBR2" (crops 0 and 3).
void CopiaSiembrasBDext(BDatos &Origen, BDatos &Destino, short AnioOrigen, short AnioDestino, short NoCultivo,
                        const QSet<QString> &Marcadas);

// The sowing date of a parcel-campaign of BD as dd/mm/yyyy (the last
// "SIEMBRA" row read); "" when none or on any failure.
QString FechaSiembraParcela(BDatos &BD, const QString &CodigoPT, short Campania);

// Whether an operation type goes into the combined database for crop
// NoCultivo.
bool TipoOperacionCompartida(const QString &Tipo, short NoCultivo);

// Works DIAJUT, DIAOR2 and DIAORD out again from DIAJES, DIAJUL, ANIO and
// CAMPAÑA when any of the three is 0 or Null, in a row given as column
// names and values; a row without those columns stays as it is.
void ReparaDiasFila(const QStringList &Columnas, QVariantList &Valores);
