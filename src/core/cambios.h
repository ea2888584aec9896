#pragma once

#include "platform/bdatos.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// Changes of many parcel rows at once, each for one command of another
// window. They run on the database the caller passes.

// Gives the reference column (DATO + NoColumnaRef) of every parcel of the
// crop unit ValorUHC (column DATO + NoDatoUHC) in year Anio the reference
// text, then marks the reference parcel itself (the key from the text's 22nd
// character on) with "(X - Parcela de referencia)". A failing step is
// skipped.
void MarcaParcelaReferencia(BDatos &BD, const QString &ValorUHC, short NoColumnaRef,
                            const QString &TextoRef, short Anio);

// Inverts the selection mark (MARCA) of every parcel row: true becomes
// false, false and Null become true. All rows or none; a failure is ignored.
void InvierteMarcas(BDatos &BD);

// Deletes the marked parcel-campaigns with their samplings, operations and
// analyses, all or nothing. 1 done (also with nothing marked); 0 after a
// failure, whose description is shown (plain box), with nothing deleted.
short BorraParcelasMarcadas(BDatos &BD);

// Strips an exchange database (never the user's own) of personal and
// commercial data: in D_PARCELAS the columns of the notebook code, the
// technician's and the holder's tax numbers, the holder and the second
// person datum, and every column the crop fills from the agenda; in D_OPC the
// machine, applicator company and applicator of treatment headers and every
// datum an operation type fills from the agenda; the purchase and sale
// records; and every row of the agenda, notebook, operator, machinery and
// farm tables. Tables and columns the database lacks are passed over. Runs
// all or nothing: 1 done; 0 when a step failed (the database is left as it
// was), after "No se han podido borrar los datos personales" with the
// engine's description (critical icon), so that the caller keeps the file
// from leaving.
short BorraDatosPrivados(BDatos &BD);

// The datum columns of D_PARCELAS and, by operation type, of D_OPC that
// BorraDatosPrivados empties for the open crop (NoCultivoActual), from the
// field dictionary and the description tables of BDCmn. Raises ErrorBD
// when BDCmn cannot be read.
struct ColumnasPrivadas {
    QStringList parcelas;                        // "DATOn" of D_PARCELAS
    QList<QPair<QString, QString>> operaciones;  // (TIPOMUESTREO, "DATOn") of D_OPC
};
ColumnasPrivadas ColumnasDatosPrivados();

// Sets Valores (indexed 1 to MaxDatos) to -1: no value for the next new
// sampling. Callers pass ValoresMuestreo and MaxDatosMuestreo.
void ReiniciaDatosFijos(std::vector<float> &Valores, short MaxDatos);

// Adds a province (Tabla "B_PROVINCIAS": code and name) or a municipality
// ("B_TERMINOS": province code, code and name) to the place tables. A row
// that exists already, or another table name, is ignored without a message;
// any other refusal raises ErrorBD.
void AnadeProvinciaTermino(BDatos &BD, const QString &Tabla, const QString &CodProvincia,
                           const QString &DescProvincia, const QString &CodTermino, const QString &DescTermino);
