#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Files of temperature-and-humidity loggers (thermo-hygrographs), read only.
//
// Text form: line 1 begins with "PLOT" (any case), line 2 with "#"; then one
// reading per line, its fields separated by tabs: reading number, date,
// time, temperature, humidity (later fields ignored). A field may stand
// between double quotes, as a spreadsheet saves a text cell; a line of tabs
// alone (a spreadsheet's empty row) is an empty line. In an encoding
// TextoAjeno reads (Windows-1252, UTF-8, UTF-16, MS-DOS 850);
// lines end at CR or CR LF, a LF alone does not end a line.
//
// Workbook form (".xls"), first sheet: A1 begins with "PLOT" and A2 with
// "#", or A1 begins with "#"; one reading per row in columns A to E, from
// row 2 when A1 begins with "#", else from row 3, up to the first row whose
// column A is empty.
//
// In both, reading numbers are unique and the readings of one date are
// consecutive: a date does not come back once another date has started.

// One reading, its texts as the file gives them.
struct LecturaTermo {
    QString Numero, Fecha, Hora, Temperatura, Humedad;
};

// What a file loaded: its readings in file order, its dates in order of
// first appearance.
struct FicheroTermo {
    QList<LecturaTermo> Lecturas;
    QStringList Fechas;
    // Numbers carry the decimal comma (the cells of a workbook, written as
    // the user's locale shows them).
    bool ComaDecimal = false;
};

enum class FormaFicheroTermo { Ninguna, Texto, Libro };

// The form a path names by its last three characters, in any case: "TXT"
// text, "XLS" workbook (so ".xlsx" names neither).
FormaFicheroTermo FormaDeRuta(const QString &Ruta);

// 1 when the file at Ruta begins with the text form's two header lines;
// 0 otherwise, and for a file that cannot be read.
short EsFicheroTermoTXT(const QString &Ruta);
// The same, with Motivo naming the encoding when that is why it gives 0.
short EsFicheroTermoTXT(const QString &Ruta, QString &Motivo);

// Empties Fichero and fills it from the text file: 1 when the whole file
// was read, 0 when reading stopped at a line that has fewer than five
// fields, is empty, repeats a reading number (that line is left out) or
// brings back a date (that reading stays). What was read before stays.
short LeeFicheroTermoTXT(const QString &Ruta, FicheroTermo &Fichero);
// The same, with the reason in Motivo when it gives 0.
short LeeFicheroTermoTXT(const QString &Ruta, FicheroTermo &Fichero, QString &Motivo);

// 1 when the workbook at Ruta opens and its first sheet has the workbook
// form's header; 0 otherwise.
short EsFicheroTermoXLS(const QString &Ruta);

// Empties Fichero and fills it from the workbook. True when it was read to
// its end; false with Error set when it could not be opened or stopped at a
// repeated reading number (left out), a returning date (kept) or a row with
// a formula whose value the file does not hold (left out, the cell named).
// What was read before stays.
bool LeeFicheroTermoXLS(const QString &Ruta, FicheroTermo &Fichero, QString &Error);

// The text a workbook cell shows under the user's locale, from the kind and
// value the reader gives: numbers with the system's decimal separator (at
// most 15 significant digits), dates "dd/mm/yyyy", times "hh:mm:ss", a date
// with a time both, a date at midnight the date alone.
QString TextoCeldaFecha(const QString &IsoFecha);
QString TextoCeldaNumero(double Valor);
