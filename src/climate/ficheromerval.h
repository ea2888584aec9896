#pragma once

#include "platform/bdatos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Daily files of the climate station network (".csv"): records separated by
// line ends (LF or CR LF); the first record begins with "FECHA" (between
// double quotes when a spreadsheet saved it so) and the character after it
// is the field separator. A field between double quotes may hold the
// separator (a decimal comma in a ","-separated file). Fields: the date dd/mm/yy (or yyyy), the day of the
// year, then the value columns, titled by the station code followed by the
// column's own code. A record of blanks and separators alone (a
// spreadsheet's empty row) is skipped, as an empty line is.

struct RegistroMerval {
    short Anio = 0;     // four digits
    short DiaJul = 0;   // 0 or below: a record that is not stored
    QList<std::optional<double>> Valores;   // as read, before any factor
};

struct FicheroMerval {
    QChar Separador;
    QString CodEstacion;
    QStringList Columnas;   // the network's code of each value column
    QList<RegistroMerval> Registros;
};

enum class LecturaMerval {
    Correcta,
    FormatoNoValido,   // no "FECHA" header
    RegistroNoValido,  // a record cut, longer than the header or that cannot be read, or too many
    ErrorCabecera      // a header without value columns or with more than 15
};

// At most this many value columns.
inline constexpr int kMaxColumnasMerval = 15;
// At most the days of the hundred years a two-digit year names, and a file
// no larger than such records can fill.
inline constexpr int kMaxRegistrosMerval = 100 * 366;
inline constexpr qint64 kMaxBytesMerval = qint64(kMaxRegistrosMerval + 2) * 512;

// Reads the whole file before anything is stored; error says why it was not
// read, naming the line of a record that was cut or could not be read.
LecturaMerval LeeFicheroMerval(const QByteArray &bytes, FicheroMerval &fichero, QString &error);

// The station code of a value column's title: its first five characters
// after trimming, four when the fifth is not a digit; an accented second
// "á"/"ó" becomes "A"/"O".
QString CodigoEstacionMerval(const QString &titulo);

// A value field as a number: "." is the decimal point unless the field holds
// a ",", which is then the decimal comma and its points group thousands
// ("12,5" 12.5, "1.234,5" 1234.5, "12.5" 12.5); a leading minus as
// TextoAjeno::EsMenos tells it. Empty for a field that is no number.
std::optional<double> NumeroMerval(const QString &campo);

// The year of a dd/mm/yy date: "51"-"99" 1951-1999, "00"-"50" 2000-2050;
// a four-digit year (dd/mm/yyyy) as written; 0 when the date has neither.
short AnioMerval(const QString &fecha);

// The province code (B_PROVINCIAS) of a station code from its two-letter
// prefix (X_PROVMERVAL of BDCmn); "" when the prefix is not there.
QString ProvinciaMerval(const QString &CodEstacion);

// The factor of a DATOS column's values: radiation comes in kWh/m² and is
// kept in MJ/m² (3.6); every other column 1.
double FactorColumnaMerval(const QString &ColumnaDatos);

// Imports one daily file (frmActCAP): the pseudo-municipality "-11" of the
// station's province, the station (named after the file), its station-years
// and one DATOS row per record with a day above 0 with its date and day
// code, all but the first in one transaction; days the tables hold stay as
// they were. Returns the outcome
// shown in the file's row: ": Importado hasta " and the file's last day,
// ": Error al leer datos " when no record had a day, the path,
// " -> Formato no válido: " and the reason for a file that is not one, a
// cut, unreadable or too long record or a file too large (nothing of it is
// stored), " -> Error al importar" (after a warning) for a
// header or a store that failed.
QString ImportaFicheroClima(BDatos &BD, const QString &Ruta);

// The ".csv" files of a folder, in name order.
QStringList FicherosMerval(const QString &Carpeta);
