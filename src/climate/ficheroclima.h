#pragma once

#include "platform/bdatos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Climate text files (".VCL"): the daily records of one station-year, in
// Windows-1252 with CR LF line ends (read in the encoding a text editor or
// a spreadsheet saved it in, see TextoAjeno). Items are separated by commas; texts
// stand in double quotes, numbers bare with "." as decimal point; a missing
// value is -99.

// One climate datum type of X_CLIMA: the DATOS column and its description.
struct TipoDatoClima {
    QString Codigo;
    QString Descripcion;
};

// The datum types of X_CLIMA (BDCmn) in NORDEN order; empty when the table
// has no row or cannot be read.
QList<TipoDatoClima> TiposDatosClima();

struct DiaVCL {
    short DiaJul = 0;
    QList<std::optional<double>> Valores;   // one per column, as written; empty = missing
};

// What a climate text file holds.
struct FicheroVCL {
    QString CodProvincia;
    QString NomProvincia;
    QString NomEstacion;
    QString CodEstacion;   // at most 10 characters
    short Anio = 0;
    QStringList Columnas;  // the DATOS column of each value
    QList<DiaVCL> Dias;
};

// A station-year's file: its header and at most 366 days of up to 200
// values, each written with a few digits, fill far less than this.
inline constexpr qint64 kMaxBytesVCL = 16LL * 1024 * 1024;

enum class LecturaVCL {
    Correcta,
    NoEsClima,   // the tag or the version of the first line is not the system's
    Danada       // cut, damaged or unreadable: error says why
};

// Reads a whole file before anything is stored, so a damaged one changes
// nothing; a day of the year comes once (a repeated one is refused naming
// its line). A text item ends at a quote followed by a comma, a line end or
// the end of the file, so a quote inside a name reads back.
LecturaVCL LeeFicheroVCL(const QByteArray &bytes, FicheroVCL &fichero, QString &error);
LecturaVCL LeeFicheroVCL(const QString &ruta, FicheroVCL &fichero, QString &error);

// The file name of a station-year: the code (characters a file name cannot
// hold become "_"), the year and ".VCL".
QString NombreFicheroVCL(const QString &CodEstacion, short Anio);

// Writes the header lines of a station-year's file at ruta, replacing a file
// there. False with error set when the file cannot be written (nothing is
// left half written).
bool EscribeCabeceraVCL(const QString &ruta, const QList<TipoDatoClima> &Tipos, const QString &CodEstacion,
                        const QString &NomEstacion, const QString &CodProvincia, const QString &NomProvincia,
                        short Anio, QString &error);

// Appends one line per day of the station-year (climate tables of the mode
// for BD) to the file EscribeCabeceraVCL wrote. 1 written; 0 the
// station-year has no day ("Error al abrir Tabla datos dia" shown, the file
// keeps its header); -1 the file cannot be written (error set).
short EscribeDiasVCL(const QString &ruta, const QList<TipoDatoClima> &Tipos, BDatos &BD, const QString &CodEstacion,
                     short Anio, QString &error);

// The text of a value as the file holds it: rounded half up to two decimals,
// no trailing zeros; -99 for a missing one.
QString TextoValorVCL(const std::optional<double> &valor);
