#pragma once

#include "model/clmaquina.h"

#include "core/controllista.h"
#include "fichasexplotacion.h"

#include <QList>
#include <QString>

#include <array>

class BDatos;

// The machinery register's writes and the lists of the machinery window.
// Every write that touches several rows runs in one transaction; a function
// that returns false has changed nothing and leaves the engine's
// description (or the reason it refused) in Error.

// The group the program writes with machines and revisions.
QString GrupoMaquinaria();

// The revisions of the machine by day (DIAJES): key "k" + FECHA, FECHA,
// then DATO1 to DATO4. A read error ends the list with the rows so far.
QList<FilaVista> FilasRevisiones(BDatos &BD, const clMaquina &Maquina);

// The treatment headers (TRATFA0) of the campaign naming the machine, by
// day: key "k" + running number, the parcel's identification " - " its
// codes, the day dd/mm/yyyy, the order number, the applying company and the
// applicator. A read error ends the list with the rows so far.
QList<FilaVista> FilasUsos(BDatos &BD, const clMaquina &Maquina, short Campania);

// Adds the machine to D_MAQUINAS under Grupo, with a revision of the day
// FechaRevision (dd/mm/yyyy) when one is given, in one transaction. Refuses
// an identifier that another machine already has.
bool AnadeMaquina(BDatos &BD, const QString &Grupo, const clMaquina &Maquina, QString &Error,
                  const QString &FechaRevision = QString());

// The machine Anterior becomes Nueva (group kept): its D_MAQUINAS row, the
// treatment rows and revisions that name it and, when the identifier
// changed, the farm rows of ExplMAQUINAS. Refuses an identifier that
// another machine already has (Fallido). Anterior is the machine as read:
// when its rows no longer hold those values, or are gone (another user
// changed them), nothing is written and the result is CambiadoPorOtro.
// With FechaRevision, the revision of that day (AnadeRevisionDia, under
// Grupo) goes in the same transaction.
Guardado ModificaMaquina(BDatos &BD, const clMaquina &Anterior, const clMaquina &Nueva, QString &Error,
                         const QString &Grupo = QString(), const QString &FechaRevision = QString());

// A revision of the day holding only the day (the machine card's "last
// revision"); a revision of that day that already exists stays as it is.
void AnadeRevisionDia(BDatos &BD, const QString &Grupo, const clMaquina &Maquina, const QString &Fecha);

// Saves a revision card: Modo 1 adds a revision of day Fecha, Modo 2 moves
// the revision of FechaAnterior to Fecha; Datos are DATO1 to DATO4 ("" is
// stored as Null). False with "Ya hay una revisión para esa máquina y
// fecha" for a day the machine already has, "No se encuentra la revisión"
// when the revision to change no longer exists.
bool GuardaRevision(BDatos &BD, short Modo, const QString &Grupo, const clMaquina &Maquina,
                    const QString &FechaAnterior, const QString &Fecha, const std::array<QString, 4> &Datos,
                    QString &Error);

// Deletes the machine's D_MAQUINAS rows (its revisions and the records that
// name it stay). False when the delete failed or found no row.
bool EliminaMaquina(BDatos &BD, const clMaquina &Maquina, QString &Error);

// Deletes the machine's revision of that day.
bool EliminaRevision(BDatos &BD, const clMaquina &Maquina, const QString &Fecha, QString &Error);
