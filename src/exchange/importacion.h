#pragma once

#include "platform/bdatos.h"

#include <QList>
#include <QString>
#include <QStringList>

class Progreso;

// The work of the import from another parcel database: the list of its
// parcel-campaigns and the import of the chosen ones and of the ticked
// tables into the open database.

// One listed parcel-campaign of the source.
struct ParcelaImportable {
    QString CodProvincia, CodTermino, CodParcela;
    short Anio = 0;
    QString Texto;   // the list entry
};

// The list entry: province name, " ", municipality name, ":  ", the three
// codes separated by blanks, " - ", the identification, " - ", the campaign
// label of the year.
QString TextoParcelaImport(const QString &NomProvincia, const QString &NomTermino, const QString &CodProvincia,
                           const QString &CodTermino, const QString &CodParcela, const QString &Identificacion,
                           short Anio);

// Clears every mark of Origen's D_PARCELAS and lists its rows of every year,
// by province, municipality, parcel code and year, into Lista (names from
// BDCmn, "" when not found). True when all were read (none too); false with
// Error the reason (a row without a code, year or identification gives
// "Uso no válido de Null"): the entries read before it stay in Lista.
bool LeeParcelasImport(BDatos &Origen, QList<ParcelaImportable> &Lista, QString &Error);

// The parcel-campaigns with their Horticolas cycle: the code ends in the
// cycle's digit.
bool EsDeCiclo(const QString &CodParcela, int Ciclo);

struct OpcionesImport {
    short Reemplazar = 0;                 // -1 replace, else only what is new
    bool AgendaExplotaciones = false;     // farms, agenda, machinery and revisions
    bool Cuadernos = false;               // farm notebooks
    bool Listas = false;                  // value lists, products, active substances
    bool Clima = false;                   // climate tables (BDClima in mode "Ext")
};

// Copies Elegidas into Destino (ExportaParcelas; nothing when Elegidas is
// empty), then the tables
// Opciones ticks, each in its own transaction. Rows Destino holds already are
// left as they are. The failures of every step, in order; empty when
// everything was imported. Never raises.
QStringList ImportaDatos(BDatos &Origen, BDatos &Destino, const QList<ParcelaImportable> &Elegidas,
                         const OpcionesImport &Opciones, Progreso &Avance);
