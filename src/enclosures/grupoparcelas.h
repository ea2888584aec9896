#pragma once

#include "core/controllista.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class BDatos;

// The parcels of a parcel group (one row per parcel, its latest campaign
// among those searched) and the three batch operations on the marked ones.

// What a search of the parcel group asks.
struct CriterioGrupo {
    QString ColumnaFiltro;  // "CODTERMINO", a "DATOn" column or "" (every parcel)
    QString ValorFiltro;    // its value; an empty value adds no condition
    QString CodProvincia;   // with ColumnaFiltro "CODTERMINO" (an empty municipality is the province)
    short Anio = 0;         // 0 every campaign
    QString ColumnaDato;    // the written datum shown in an eighth column; "" none
};

// The rows: key "K" + CODIGOPT; texts CODIGOPT, DATO1, "PR - municipality",
// campaign label, holder, representative, technician (CamposAgenda 3, 1, 2;
// empty when the crop has none) and, with ColumnaDato, the datum. Raises
// ErrorBD when a column named by the criterion or the crop is not a
// D_PARCELAS column, or the query fails.
QList<FilaVista> FilasGrupoParcelas(BDatos &BD, const CriterioGrupo &Criterio);

// The outcome of a batch operation: parcels done, and the others with the
// reason ("CODIGOPT: reason").
struct ResultadoLote {
    int Hechas = 0;
    QStringList Fallidas;
    QStringList ClavesFallidas;  // their keys
    // "Terminado" and the counts, for the end message.
    QString Texto() const;
};

// Called after each parcel (progress, pending window events).
using AvanceLote = std::function<void()>;

// One marked parcel for a new campaign: its key and the campaign to copy.
struct ParcelaMarcada {
    QString CodigoPT;
    short AnioOrigen = 0;
};

// The new notebook code of a parcel moved to campaign AnioNuevo: with an
// operator, the operator, "-", the two digits of the year, "-" and the old
// code from its 16th character ("/" third) or 14th ("-" third); without one
// (crop 18) the old operator part instead. "" when the old code is empty or
// of neither form.
QString CodigoCuadernoNuevo(const QString &Anterior, const QString &Operador, short AnioNuevo);

// Opens campaign AnioNuevo for each parcel, each in one transaction: a copy
// of its source row (notebook column and number left empty unless moved to
// a notebook), its enclosures copied, and the notebook made when missing.
// ConCuaderno moves the parcels with a notebook to Operador's notebook (crop
// 18: to its own operator's, without ConCuaderno). A parcel that already has
// the new campaign, has no source row, or whose notebook cannot be made is
// left as it was and reported.
ResultadoLote AbreCampaniaParcelas(BDatos &BD, const QList<ParcelaMarcada> &Parcelas, short AnioNuevo,
                                   bool ConCuaderno, const QString &Operador, const AvanceLote &Avance = {});

// Puts each parcel's row of campaign Anio into notebook Codigo and copies
// the notebook's holder, representative and technician into it, each parcel
// in one transaction. Reads the notebook first: when it cannot be read
// (LeeCExCodigo tells why) nothing is written and *Leido is false.
ResultadoLote AnadeParcelasCuaderno(BDatos &BD, const QStringList &Claves, short Anio, const QString &Codigo,
                                    bool *Leido, const AvanceLote &Avance = {});

// Writes Valor into column Columna of each parcel's row of campaign Anio.
// Raises ErrorBD 3265 before writing anything when Columna is not a
// D_PARCELAS data column.
ResultadoLote IntroduceDatoParcelas(BDatos &BD, const QStringList &Claves, short Anio, const QString &Columna,
                                    const QString &Valor, const AvanceLote &Avance = {});
