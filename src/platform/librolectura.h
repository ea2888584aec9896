#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// A workbook opened for reading: .xlsx (Office Open XML) and .xls (BIFF).
// The whole workbook is read when it opens; the file is not kept open.
// Sheets, rows and columns count from 1, as the spreadsheet shows them
// (cell A1 is row 1, column 1).
class LibroLectura
{
public:
    // Opens the workbook at ruta. Returns null, with a message in error,
    // when the file cannot be read as a workbook.
    static std::unique_ptr<LibroLectura> Abre(const QString &ruta, QString *error = nullptr);
    ~LibroLectura();
    LibroLectura(const LibroLectura &) = delete;
    LibroLectura &operator=(const LibroLectura &) = delete;

    int NumHojas() const;
    QString NombreHoja(int hoja) const;
    // The last row and column holding a value; 0 for an empty sheet.
    int UltimaFila(int hoja) const;
    int UltimaColumna(int hoja) const;

    // The cell's value: an invalid QVariant for an empty cell or one out of
    // range; double for numbers; QString for text; QDate or QDateTime for
    // numbers formatted as dates or times; bool for logical cells.
    QVariant Valor(int hoja, int fila, int columna) const;
    // The value as a Spanish desktop shows it: numbers with "," as decimal
    // mark and no grouping, dates dd/mm/yyyy, logical cells "VERDADERO" or
    // "FALSO", "" for an empty cell.
    QString Texto(int hoja, int fila, int columna) const;

private:
    LibroLectura();
    struct Datos;
    std::unique_ptr<Datos> d;
};
