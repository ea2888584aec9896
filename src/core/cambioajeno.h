#pragma once

#include "platform/bdatos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows read for an edit, checked again when the edit is saved: a save from a
// copy that another user changed meanwhile must write nothing.

// A fingerprint of the rows of a select with bound values: equal exactly when
// the rows hold the same values, in whatever order they come. An empty
// result has a fingerprint too. Raises ErrorBD as the select does.
QByteArray HuellaFilas(BDatos &BD, const QString &SQLsent, const QVariantList &Valores);
// The same fingerprint of the rows of an open record set as it holds them
// now (a dynaset's own changes included); its current row stays current.
// With Columnas, only those fields count, in that order (a select of those
// columns gives the same fingerprint).
QByteArray HuellaRegistros(Recordset &rs, const QStringList &Columnas = {});

// The text said when a save found its rows changed by another user.
QString TextoCambioAjeno();
// Shows that text (exclamation icon); the caller then reloads the record.
void AvisaCambioAjeno();

// Raised inside a save's transaction when its rows were changed by another
// user: the transaction is undone and nothing is written.
struct CambioAjeno {
};
