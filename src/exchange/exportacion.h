#pragma once

#include "model/clparametros.h"
#include "platform/bdatos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Progreso;

// The work of the export to an exchange database: the proposed file name,
// the province's alert-network address and the export run itself.

// The characters a sender entity may not hold: / \ * : . > < ? and ".
bool EntidadRemitenteValida(const QString &Entidad);

// Entidad + "_" + [first two characters of NomProvincia + "_"] + yyyy-mm-dd
// + ".MDB"; "" when Entidad is empty. Characters a file name may not hold
// are replaced by "_".
QString NombreFicheroExport(const QString &Entidad, const QString &NomProvincia, const QDate &Dia);

// The province's alert-network e-mail address in Z_CORREOS of BDCmn (the
// crop's own column for "04" with crop 10 and "41" with crops 0, 2, 3 and
// 8); "" when none is known or on any error.
QString DireccionCorreoProvincia(const QString &CodProvincia);

// When Fallos is not empty, shows that the export did not complete, with
// what could not be exported, and returns true; false otherwise.
bool AvisaExportacionIncompleta(const QStringList &Fallos);

struct OpcionesExport {
    bool AgendaCuadernos = false;  // notebooks, agenda, operators, machinery, farms
    bool Listas = false;           // value lists, products, active substances
    bool Clima = false;            // the campaign's climate (in the "Int" climate mode only)
    bool SinDatosPrivados = false; // the alert-network export: personal data removed
};

struct ResultadoExport {
    bool Hecha = false;   // the file is in place
    QString Error;        // why there is no file ("" when the run was not started)
    bool Dicho = false;   // Error was shown already
    QStringList Fallos;   // parcel-campaigns or tables not exported into the file made
};

// Builds the exchange database Destino from the empty crop database
// Plantilla: the parcel-campaigns of Seleccion in campaign Anio with their
// records (ExportaParcelas with Reemplazar 0), every X_MUESTREOS row,
// and the tables Opciones ticks. The file is made beside Destino under
// another name and only moved over Destino once it is whole and closed, so
// an existing Destino stays as it was on any failure. With AgendaCuadernos
// the selection is marked in BDie, for its notebooks, inside a transaction
// that is undone at the end: the marks the user had are there again
// afterwards; no row of BDie changes. With SinDatosPrivados, a failed
// clean-up (BorraDatosPrivados, which says so) leaves no file. Destino
// being BDie's own file, or a missing template, makes nothing (Error says
// which). Never raises.
ResultadoExport ExportaBDIntercambio(BDatos &BDie, const QList<clParametros> &Seleccion, short Anio,
                                     const QString &Plantilla, const QString &Destino, const OpcionesExport &Opciones,
                                     Progreso &Avance);
