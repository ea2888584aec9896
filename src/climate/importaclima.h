#pragma once

#include "ficheroclima.h"

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class Progreso;

// Stores a climate text file in the climate tables of the mode for BD, all
// in one transaction: in replace mode the station-year's days and year row
// are deleted first, then the station (kept as it is when it exists), the
// station-year and the file's days are added; a day the tables hold already
// stays as it was. A value of a column DATOS lacks is not stored. True after
// the commit, UltimoDia the file's last day; false with error set and nothing
// changed.
bool ImportaFicheroVCL(BDatos &BD, const FicheroVCL &Fichero, bool Reemplaza, short &UltimoDia, QString &error);

// The files of a folder with that extension (any letter case), in name
// order.
QStringList FicherosDeExtension(const QString &Carpeta, const QString &Extension);
// The ".VCL" files of a folder, in name order.
QStringList FicherosVCL(const QString &Carpeta);

// Imports every climate text file of the folder (frmActClima's "Importar"):
// a refused or damaged file is told with a warning and the rest go on;
// AnadeLinea gets the line of each file stored. Returns 1 when the folder
// held climate text files, 0 when none ("CLINO01" shown). The closing
// message says "Importados ficheros de clima" only when every file was
// stored; otherwise it names those that were not. Day codes are completed
// afterwards in any case; when that fails, the closing message says so too,
// with the reason, and is a warning.
short ImportaCarpetaVCL(BDatos &BD, const QString &Carpeta, bool Reemplaza, Progreso &Avance,
                        const std::function<void(const QString &)> &AnadeLinea);

// Fills the days' dates and day codes that are missing (CalculaDiaJutClima);
// when that fails, a warning says so with the reason. False then.
bool CompletaFechasClima(BDatos &BD);

// The insert of one DATOS row: station, year, day and the values of the
// columns given that are not empty (the first of each name).
struct AltaDatos {
    explicit AltaDatos(const QStringList &Columnas);
    // Adds the row (station, year, day, then the values of Usadas); false
    // when the day is there already, which keeps its values. Other
    // refusals raise ErrorBD.
    bool Anade(BDatos &bd, const QVariantList &Valores) const;
    QString Sql;
    QList<int> Usadas;   // indices of the columns given that are stored
};

// The real names of the DATOS columns (climate tables of the mode for BD)
// that the names given stand for, ignoring case; "" for a name DATOS lacks.
QStringList ColumnasDatos(BDatos &BD, const QStringList &Nombres);
