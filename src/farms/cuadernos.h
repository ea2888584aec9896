#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>

#include <array>

class BDatos;

// The farm notebooks (D_CUADERNOS) and their parcels: the routines the
// operator windows and the new-notebook dialog share.

// A Jet LIKE pattern matching the texts that begin with Texto: its wildcard
// characters (* ? # [) match themselves.
QString PatronComienzo(const QString &Texto);

// The two campaign digits of a notebook code: characters 3 and 4 of the
// campaign label of the year.
QString DigitosCampania(short Anio);

// The vegetable crop's cycle condition on CODIGOPT (" AND CODIGOPT LIKE
// …" + the cycle digit, Ciclo outside 1..3 being 1); "" for other crops.
QString CondicionCicloCE(short Ciclo);

// The notebook column of the parcels ("DATO" + NoDatoCuaderno); "" when the
// crop has none.
QString ColumnaCuaderno();

// The longest notebook code: operator, year and a holder's CIF/NIF.
inline constexpr int kLargoMaximoCodigoCE = 24;

// Adds notebook Codigo of campaign Anio for the holder, with the data the
// operator's campaign row (D_OPIs) gives it ("Operador": its API mark and
// certification body when set; "VADAD": the group's name from the agenda and
// the adviser, advisory kind and company, written even when empty). 1 added;
// 0 when not, after a warning when MostrarErrores is -1 ("Ya hay abierto un
// cuaderno con ese código" for a code in use, a code empty or longer than
// kLargoMaximoCodigoCE, else the engine's description). Nothing is left of
// a failed creation.
short CreaCuaderno(BDatos &BD, const QString &Codigo, short Anio, const QString &Titular, const QString &CifNif,
                   short MostrarErrores);

// DATO3 to DATO7 and DATO9 of the notebook (DATO3, DATO7 only and DATO5 as
// DATO4 for codes with "-" third). 1 read; 0 when there is no row or on
// error. Datos[i] is DATO i (index 0 unused); a Null leaves its entry.
short LeeCuaderno(BDatos &BD, const QString &Codigo, std::array<QString, 10> &Datos);

// The parcels of the notebook in campaign Anio (for the vegetable crop of
// the cycle), by their number within the notebook: key "~" + year +
// CODIGOPT, text the number padded to 6 ("-" none), then label,
// identification, CODIGOPT, province and municipality "name (code)",
// surface, crop and crop number. SinNumero tells whether one has no
// number. Errors end the list with the rows so far.
QList<FilaVista> FilasParcelasCE(BDatos &BD, const QString &Codigo, short Anio, short Ciclo, bool *SinNumero = nullptr);

// Numbers the notebook's parcels of the campaign "01", "02"… in CODIGOPT
// order. False with the description on failure, nothing renumbered.
bool RenumeraParcelasCE(BDatos &BD, const QString &Codigo, short Anio, QString &Error);
