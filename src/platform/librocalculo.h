#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

// A new spreadsheet workbook (.xlsx) written cell by cell. Rows and columns
// count from 0. Once a call has failed, later writes do nothing and Cierra
// reports that first failure.
class LibroCalculo
{
public:
    // Starts the workbook that Cierra writes at ruta.
    explicit LibroCalculo(const QString &ruta);
    // A workbook not closed is dropped here: no file is written.
    ~LibroCalculo();
    LibroCalculo(const LibroCalculo &) = delete;
    LibroCalculo &operator=(const LibroCalculo &) = delete;

    // Adds a sheet (named as the format's default when nombre is empty);
    // later cells go to it. False on failure.
    bool NuevaHoja(const QString &nombre = QString());
    // A text cell of the current sheet, cut to the longest text a cell holds.
    bool Texto(int fila, int columna, const QString &texto);
    bool Numero(int fila, int columna, double valor);
    // A date cell (the day, and the time of day when conHora), shown as
    // "dd/mm/yyyy" or "dd/mm/yyyy hh:mm:ss". Days before 1900, which the
    // format cannot hold, fail.
    bool Fecha(int fila, int columna, const QDateTime &momento, bool conHora);

    // Writes the file, whole or not at all: on failure (of the file or of
    // any earlier call) the file that was at ruta stays as it was, and
    // error says why (a full disk, a folder that cannot be written).
    bool Cierra(QString &error);

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};
