#pragma once

#include "model/clparametros.h"
#include "platform/bdatos.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Progreso;

// The two text files of the outside farm-management system: plantations
// (one line per parcel-campaign) and operations (one line per operation or
// treated target), ";"-terminated fields, Windows-1252, CR LF, list values
// replaced by that system's codes from the code-translation database.

// A field as written: every ";", CR and LF in it becomes a blank, so the
// fields of a line never shift.
QString CampoFuera(const QString &Valor);

// The operations file of a plantations file: its ".txt" (any case) replaced
// by "_o.txt", or "_o.txt" added when it has none.
QString NombreFicheroOperaciones(const QString &Plantaciones);

// Entidad ("ExpQuenaro_" when empty) + "_" + yyyy-mm-dd + ".txt";
// characters a file name may not hold are replaced by "_".
QString NombreFicheroQuenaro(const QString &Entidad, const QDate &Dia);

// DIAJUT of the last day of a harvest of Dias days (a number, with either
// decimal mark, rounded) from DiaJut; never before the first day: a count
// below 1, or no number, gives DiaJut. Raises std::overflow_error for a count beyond
// a 16-bit whole number.
int UltimoDiaRecoleccion(int DiaJut, const QString &Dias);

// The outside system's code of Valor for the key column's value Clave in
// Tabla (A1_DPARCELAS by CODPARVEL, A2_DOPC by CODOPC); "" for an empty
// value, no translation or on any error.
QString CodigoFuera(BDatos &Codigos, const QString &Tabla, const QString &Clave, const QString &Valor);

// The contents of both files, each line ending in CR LF.
struct FicherosFuera {
    QStringList Plantaciones, Operaciones; // lines, title first
    int Parcelas = 0;                      // parcel-campaigns written
    QStringList Fallos;                    // "parcel: kind: reason" of the kinds not written whole
    bool Detenida = false;                 // the user stopped the run: nothing is to be written
};

// The lines of both files for the parcel-campaigns of Seleccion in
// campaign Anio. The selection is marked in BDie to be read, inside a
// transaction undone at the end, so the user's marks stay as they were.
// A kind of operation that cannot be read for a parcel is listed in Fallos
// and its lines left out; any other error raises. Avance hears of every
// parcel-campaign of both passes.
FicherosFuera LineasFicherosFuera(BDatos &BDie, BDatos &Codigos, const QList<clParametros> &Seleccion, short Anio,
                                  Progreso &Avance);

// Lines as the peer reads them: Windows-1252 bytes, each line followed by CR LF.
QByteArray TextoFuera(const QStringList &Lineas);

// Writes both files, each replaced only once it is whole; "" when done,
// else why not (an existing file then stays as it was unless the first one
// was already in place).
QString EscribeFicherosFuera(const FicherosFuera &Ficheros, const QString &RutaPlantaciones);
