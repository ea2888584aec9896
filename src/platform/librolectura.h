#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// A workbook opened for reading: .xlsx (Office Open XML) and .xls (BIFF),
// told apart by the file's content, not its name. The whole workbook is read
// when it opens; the file is not kept open. Sheets, rows and columns count
// from 1, as the spreadsheet shows them (cell A1 is row 1, column 1).
class LibroLectura
{
public:
    // Opens the workbook at ruta. Returns null, with a message in error,
    // when the file cannot be read as a workbook (missing, damaged, foreign,
    // protected by a password, or larger than a workbook the program reads).
    static std::unique_ptr<LibroLectura> Abre(const QString &ruta, QString *error = nullptr);
    ~LibroLectura();
    LibroLectura(const LibroLectura &) = delete;
    LibroLectura &operator=(const LibroLectura &) = delete;

    int NumHojas() const;
    // "" for a sheet out of range.
    QString NombreHoja(int hoja) const;
    // The first sheet of that name (compared ignoring case), or 0.
    int BuscaHoja(const QString &nombre) const;
    // The rows at the top of a sheet where templates look for their title.
    static constexpr int FilasTitulo = 10;
    // Looks in each sheet in turn, in column A of its first filas rows, for
    // the title of a template: the first cell whose text es accepts gives
    // its sheet and row. False when none does.
    bool BuscaTitulo(const std::function<bool(const QString &)> &es, int filas, int &hoja, int &fila) const;
    // What BuscaTitulo looked at: "las celdas A1 a A10 de la hoja Hoja1"
    // ("de las hojas Listas, Productores" for more than one).
    QString CeldasTitulo(int filas) const;
    // The last row and column holding a value; 0 for an empty sheet.
    int UltimaFila(int hoja) const;
    int UltimaColumna(int hoja) const;

    // The cell's value: an invalid QVariant for an empty cell or one out of
    // range; double for numbers (elapsed times, [h]:mm, as days); QString
    // for text (and for error cells, as "#N/A"); QDate or QDateTime for
    // numbers formatted as dates or times (a time alone is a QDateTime on
    // the workbook's day 0); bool for logical cells. A formula cell gives
    // the value stored with it, and is empty when FormulaSinValor.
    QVariant Valor(int hoja, int fila, int columna) const;
    // True for a formula cell whose value the file does not hold, so that
    // the spreadsheet shows what the file does not have: saved without its
    // result (openpyxl), marked to be computed on opening (openpyxl,
    // xlsxwriter), or stored as a number though the formula gives text
    // (LibreOffice's export run without a window).
    bool FormulaSinValor(int hoja, int fila, int columna) const;
    // The first column from desde to hasta of the row where FormulaSinValor;
    // 0 when none.
    int ColumnaSinValor(int hoja, int fila, int desde, int hasta) const;
    // The cell's name as the spreadsheet shows it: "A1", "V12", "AB3".
    static QString NombreCelda(int fila, int columna);
    // What a reader says of a cell where FormulaSinValor.
    static QString TextoFormulaSinValor();
    // "Celda V4: " followed by TextoFormulaSinValor.
    static QString AvisoFormulaSinValor(int fila, int columna);
    // The value as a Spanish desktop shows it: numbers with "," as decimal
    // mark and no grouping, dates dd/mm/yyyy (with " hh:mm:ss" when the time
    // is not midnight), a time alone hh:mm:ss, logical cells "VERDADERO" or
    // "FALSO", "" for an empty cell. A whole number in a cell whose format
    // is all zeros ("00000") keeps its leading zeros; an elapsed time shows
    // its hours past 24 ("26:15", with ":ss" when the format has seconds).
    QString Texto(int hoja, int fila, int columna) const;

    // A number as Texto shows it: up to 15 significant digits, never in
    // exponent form, with sepDecimal as decimal mark; "" when not finite.
    static QString TextoNumero(double valor, const QString &sepDecimal = QStringLiteral(","));
    // A date and time as Texto shows a date cell.
    static QString TextoFecha(const QDateTime &fecha);

private:
    LibroLectura();
    struct Datos;
    std::unique_ptr<Datos> d;
};
