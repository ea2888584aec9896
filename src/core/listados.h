#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Lienzo;
class QTreeWidget;

// Printing and export of a list view: a QTreeWidget read as the list of a
// report, one row per top-level item, its columns in the order shown. The
// first column holds the item's text, the others its sub-items. Column
// widths count in twips (15 to a pixel); a hidden column is 0 wide.

// Prints the list as a table on the program's printer (or on Impresora):
// the title and subtitle (each followed by an empty line, left out when
// empty), a rule, the column titles, a rule, one line per item and, after a
// rule, the footer (a line also when empty), then ends the job. Rows start
// 300 twips from the left edge; a column 90 twips wide or less is not
// printed, but the first column's text starts every row. Rows that pass
// the bottom of a page go on at the top of the next one; titles and column
// titles are printed once. A printer failure raises std::runtime_error.
void ImprimeListView(QTreeWidget *Lista, const QString &Titulo, const QString &Subtitulo,
                     const QString &Pie);
void ImprimeListView(Lienzo &Impresora, QTreeWidget *Lista, const QString &Titulo,
                     const QString &Subtitulo, const QString &Pie);

// The longest beginning of texto that fits ancho twips in the target's
// current font; "" when not even one character fits.
QString RecortaAAncho(Lienzo &Impresora, const QString &texto, int ancho);

// The list as a new workbook: row 1 the column titles, row r + 1 item r;
// every column, whatever its width. ListViewAExcel writes a sub-item that
// reads as a number in the system's format as that number rounded to three
// decimals; a code with leading zeros or of more than 15 digits stays text.
// ListViewAExcelTexto writes every value as its text. The workbook is saved
// in the temporary folder and opened with the desktop's program for it.
// Returns its path; "" after a failure, which is shown (critical icon).
QString ListViewAExcel(QTreeWidget *Lista);
QString ListViewAExcelTexto(QTreeWidget *Lista);

// Writes the list to the program folder as Nombre + ".csv": the column titles
// then one line per item, every field followed by ";", lines ended by CR LF,
// Windows-1252 text, values as the list shows them. A value holding ";", a
// double quote or a line break is written between double quotes (its
// quotes doubled), so it stays one field. Returns the file's path; "" after
// a failure, which is shown (critical icon).
QString ListViewACsv(QTreeWidget *Lista, const QString &Nombre);

// ---- The pieces, for callers with their own rows

// The list as rows of texts: titles first, then one row per item.
QList<QStringList> FilasListView(QTreeWidget *Lista);

// Writes the rows as the first sheet of a new .xlsx workbook at ruta.
// comoTexto true writes every cell as text; false writes the cells of
// column 2 onwards below the first row as numbers when they read as one
// (see ListViewAExcel). Returns false with error set on failure.
bool EscribeLibroXlsx(const QString &ruta, const QList<QStringList> &filas, bool comoTexto,
                      QString &error);

// One line of the ";"-separated list files (without the line end).
QString LineaCsv(const QStringList &campos);

// Text in the Windows-1252 code page; characters it lacks become "?".
QByteArray TextoWindows1252(const QString &texto);
