#pragma once

#include <QByteArray>
#include <QString>

class BDatos;
class clEnteAgenda;

// The copies of an agenda entity's display name and tax number that other
// records hold, and their rewrite after the entity changed.
//
// Every rewrite runs in one transaction: when any statement fails (a copy
// that would repeat a unique key, a refused statement) everything is rolled
// back, the entity stays as saved, the function returns false and Error
// holds the engine's description. A parcel column that the crop does not
// link, or that D_PARCELAS lacks, is left out.

// What an edit changed: 1 the tax number, plus 10 the display name (texts
// compared exactly).
short CodigoCambioEnte(const QString &CifNifAntes, const QString &CifNifNuevo, const QString &NombreAntes,
                       const QString &NombreNuevo);

// True when a change of that code to an entity of that type rewrites copies.
bool CambioConReferencias(short Tipo, short CodigoCambio);
// What is said when such a change was not saved because the database
// password was not given.
QString TextoEdicionSinClave();

// Rewrites the copies of Ente (as saved) that still hold NombreAntes or
// CifNifAntes: parcels, operations, analyses, farm notebooks and their plans,
// operator campaigns, machine revisions and the farm tables. True when done,
// also when nothing had to change.
bool ActualizaReferenciasEnte(BDatos &BD, const clEnteAgenda &Ente, const QString &NombreAntes,
                              const QString &CifNifAntes, QString &Error);

// After the entity's name was written into parcels (types 2 and 3): the
// parcels' tax column of every row bearing the name gets its tax number.
bool AsignaCifNifParcelas(BDatos &BD, const clEnteAgenda &Ente, QString &Error);

// A fingerprint of the stored row of an entity (type, key) as read; compared
// by GuardaEnteConReferencias. Empty when it cannot be read.
QByteArray HuellaEnte(BDatos &BD, short Tipo, const QString &DatoClave);

// Saves Ente over the row of its type keyed ClaveLeida (GuardaEnteAgenda) and
// rewrites every copy of NombreAntes and CifNifAntes (ActualizaReferenciasEnte),
// all in one transaction. 1 saved with every copy; 0 refused or failed, with
// a message and nothing written: a blank name, a repeated entity, a new
// holder's tax number under which another farm keeps farm rows while the old
// one has some, a refused statement; -1 when the stored row is no longer the
// one read (HuellaLeida): another user changed it, which is said, and nothing
// is written.
short GuardaEnteConReferencias(BDatos &BD, clEnteAgenda &Ente, const QString &ClaveLeida,
                               const QByteArray &HuellaLeida, const QString &NombreAntes,
                               const QString &CifNifAntes);
