#pragma once

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

class Progreso;

// The copy of the marked parcel-campaigns of one parcel database into
// another of the same crop: the D_PARCELAS rows whose MARCA is True with
// their samplings, operations and analyses of that campaign and their
// SIGPAC enclosures of that year.

// What one copy did.
struct ResultadoCopia {
    int Parcelas = 0;     // parcel-campaigns copied whole
    int Registros = 0;    // dated and enclosure rows added
    int Repetidos = 0;    // rows left out because the target holds them already
    QStringList Fallos;   // one text per parcel-campaign not copied, or the reason nothing was
    bool Completa() const { return Fallos.isEmpty(); }
};

// Copies the marked parcel-campaigns of Origen into Destino. Reemplazar -1:
// a parcel-campaign of Destino is replaced by Origen's (its row, records of
// that campaign and enclosures of that year deleted first); any other value:
// one that Destino holds keeps its row, which takes Origen's non-blank data
// columns, and only the records Destino does not hold yet are added. A
// parcel-campaign Destino does not hold is added whole either way.
//
// Every column both tables have travels (MARCA2, the horticultural cycle,
// included); CODPARCELA_old, and GRUPOCT of enclosures, take NoCultivoActual.
// The copy is one transaction of Destino, inside which each parcel-campaign
// is undone alone: a failure leaves Destino's parcel-campaign as it was and
// goes on with the next one; a commit that fails at the end leaves none
// (said in Fallos, with counts of 0). Origen is only read. Progress is
// reported once per parcel-campaign; when it asks to stop, the copy stops
// before the next one (said in Fallos) and keeps those copied. Never
// raises; an empty marked set gives the engine's "no current record" text.
ResultadoCopia ExportaParcelasMarcadas(BDatos &Origen, BDatos &Destino, short Reemplazar, Progreso &Avance);
ResultadoCopia ExportaParcelasMarcadas(BDatos &Origen, BDatos &Destino, short Reemplazar);

// A parcel-campaign by its keys.
struct ParcelaCampania {
    QString CodProvincia, CodTermino, CodParcela;
    short Anio = 0;
};

// ExportaParcelasMarcadas for the parcel-campaigns of Parcelas instead of
// the marked ones, without reading or writing Origen's marks: in the same
// order, each once; those Origen does not hold are left out (none held
// gives the "no current record" text). Into an empty Destino they may go by
// one set statement a table; when that fails, nothing of it stays and the
// copy by rows runs, its progress told again from the first.
ResultadoCopia ExportaParcelas(BDatos &Origen, BDatos &Destino, const QList<ParcelaCampania> &Parcelas,
                               short Reemplazar, Progreso &Avance);

// Waits, as the first write of any change does, for another program that is
// writing Destino to finish: a write that changes nothing takes the write
// lock and leaves it at once. Raises ErrorBD when the lock is not freed in
// that time (3260) or the file cannot be written.
void EsperaEscritura(BDatos &Destino);

// The text that says the database file at Ruta is in use by another
// program, for a failure of EsperaEscritura with 3260.
QString TextoFicheroEnUso(const QString &Ruta);
