#pragma once

#include "core/progreso.h"
#include "platform/bdatos.h"
#include "platform/indicesaparte.h"

#include <QString>

// The start-up gate of the working window's parcel database, and the upkeep
// that runs on every start.

// Results of CompruebaVersionBD.
enum ResultadoVersionBD : short {
    VersionNoUsable = -1,      // a message was shown; the program must end
    VersionSeguir = 0,         // go on
    VersionNovedades = 1,      // go on; show the news of this version
    VersionAvisoMadurez = 2    // go on; show the olive maturity-index notice
};

// Decides from VersionBDAux, UltActBD and NumUltActBD (read before by the
// version readers) whether the database can be used, runs the structure
// upgrade on a LASTACT from "0.60" to "0.99" (text order), then brings
// X_MUESTREOS and B_MUESTREOS.NUMDATOS up to date and deletes incomplete
// notebook and treatment rows; the indexes it makes report to Avance.
// A failing disk in the upgrade or in the writes of every start (the
// upkeep, the clean-up, the indexes) is told as a stopped upgrade and gives
// VersionNoUsable. With Despues, when BD's file can be indexed apart
// (PuedeIndexarAparte), the indexes that only reports and searches read are
// left out and added to it, for IndexaAparte once the window works. Never
// raises. NoUsado is kept for the callers' second value and is not read.
short CompruebaVersionBD(BDatos &BD, short NoUsado = 0, Progreso &Avance = SinProgreso(),
                         std::vector<IndiceAparte> *Despues = nullptr);

// X_MUESTREOS of BD against X_ELABORADOS and B_MUESTREOS of BDAux: new codes
// added unchosen, NoRDEN rebuilt, codes no longer described removed. Every
// failing statement is skipped; a failing disk raises ErrorBD (nothing of
// the upkeep is kept).
void ActualizaXMuestreos(BDatos &BD);

// Rewrites B_MUESTREOS.NUMDATOS of BDAux from the count of X_ELABORADOS per
// sampling type; no row shows "Error ANDM al actualizar Base datos". Write
// failures are ignored; never raises.
void CuentaDatosMuestreo();

// Deletes the treatment records left without product (DATO1 or DATOCLAVE
// Null). An index of only such records (made here on first use) spares
// reading every record. Raises ErrorBD when the delete fails.
void BorraTratamientosIncompletos(BDatos &BD);

// Makes, once, the indexes the program reads through: the incomplete
// treatments, the records of a type by day, by campaign and by the active
// ingredient (DATO4, those that have one), the samplings
// of a type by campaign, the places of a campaign, a farm notebook's and a
// holder's parcels by campaign, and the unique keys of the samplings
// (parcel key, campaign, type and day) and analyses (the same and DATOB1),
// so that a record copied again is refused. A key that the rows already
// break is left out (logged). When any is missing, the index of the records
// by type alone, which the others begin with, is dropped, each index made is
// reported to Avance (n of the missing ones) and the planner's statistics
// are gathered. With Despues, those that can wait for the window (only
// reports and searches read them) are not made but added to it, each as its
// statement of the engine. Raises ErrorBD when the schema cannot be read or
// the disk fails (the indexes made before stay; the others are made next time).
void CreaIndicesPrograma(BDatos &BD, Progreso &Avance, std::vector<IndiceAparte> *Despues = nullptr);
// The same, with no progress shown.
void IndexaTiposOperacion(BDatos &BD);

// Cotton sampling correction: returns at once and changes nothing.
void CorrigeMuestreosAlgodon(BDatos &BD, int Valor);

// The support contact of the old-version messages: "para actualizarla
// póngase en contacto con el Tf: " + telephone + " o en " + e-mail, from the
// settings "TelefonoSoporte" and "CorreoSoporte" of section "Configuracion".
QString LineaContactoSoporte();
// "La Base de datos es de una versión antigua del programa" + "\r" +
// LineaContactoSoporte().
QString MensajeVersionAntigua();

// Text order of version texts, letters and step numbers: by character code,
// a beginning sorting before the longer text. Negative, 0 or positive.
int ComparaVersion(const QString &a, const QString &b);
// a <= t <= b in that order.
bool VersionEntre(const QString &t, const QString &desde, const QString &hasta);
