#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Lienzo;

// Printing and export of a list as a report reads it: its columns in the
// order shown, each with a title and a width in twips (0 for a hidden
// column), and its rows, one text per column in the same order. Windows
// read a list view into one with ListadoDe (listados_ventanas.h).
struct Listado {
    struct Columna {
        QString titulo;
        double ancho = 0;
    };
    QList<Columna> columnas;
    QList<QStringList> filas;
};

// Prints the list as a table on Impresora: the title and subtitle (each
// followed by an empty line, left out when empty), a rule, the column
// titles, a rule, one line per row and, after a rule, the footer (a line
// also when empty), then ends the job. Rows start 300 twips from the left
// edge; a column 90 twips wide or less is not printed, but the first
// column's text starts every row. Rows that pass the bottom of a page go on
// at the top of the next one; titles and column titles are printed once. A
// printer that cannot be painted on raises ErrorDestinoImpresion.
void ImprimeListado(Lienzo &Impresora, const Listado &Lista, const QString &Titulo,
                    const QString &Subtitulo, const QString &Pie);

// The longest beginning of texto that fits ancho twips in the target's
// current font; "" when not even one character fits.
QString RecortaAAncho(Lienzo &Impresora, const QString &texto, int ancho);

// The list as a new workbook: row 1 the column titles, row r + 1 row r;
// every column, whatever its width. ListadoAExcel writes a value of column 2
// onwards that reads as a number in the system's format as that number
// rounded to three decimals, in a column whose values holding digits all
// read so (or as dates); a column holding a code (leading zeros, more than
// 15 digits, letters as in "1e3") is text, every value of it.
// ListadoAExcelTexto writes every value as its text. The workbook is saved
// in the temporary folder and opened with the desktop's program for it.
// Returns its path; "" after a failure, which is shown (critical icon).
QString ListadoAExcel(const Listado &Lista);
QString ListadoAExcelTexto(const Listado &Lista);

// Writes the list to the program folder as Nombre + ".csv": the column titles
// then one line per row, every field followed by ";", lines ended by CR LF,
// Windows-1252 text (UTF-8 with its byte-order mark when a value holds a
// character Windows-1252 lacks, so none is lost), values as the list shows
// them. A value holding ";", a
// double quote or a line break is written between double quotes (its
// quotes doubled), so it stays one field. Returns the file's path; "" after
// a failure, which is shown (critical icon).
QString ListadoACsv(const Listado &Lista, const QString &Nombre);
// The same at the full path ruta.
QString ListadoACsvEn(const Listado &Lista, const QString &ruta);

// ---- The pieces, for callers with their own rows

// The list as rows of texts: titles first, then each row with one text
// per column.
QList<QStringList> FilasListado(const Listado &Lista);

// Writes the rows as the first sheet of a new .xlsx workbook at ruta.
// comoTexto true writes every cell as text; false writes the cells below
// the first row that hold a date ("dd/mm/yyyy", with or without a time) as
// date cells, and those of column 2 onwards as numbers when they read as one
// (see ListadoAExcel). Returns false with error set on failure.
bool EscribeLibroXlsx(const QString &ruta, const QList<QStringList> &filas, bool comoTexto,
                      QString &error);

// One line of the ";"-separated list files (without the line end). A value
// that a spreadsheet would run as a formula (one beginning with "=", "+",
// "-" or "@" that is not a plain number) goes with an apostrophe in front.
QString LineaCsv(const QStringList &campos);

