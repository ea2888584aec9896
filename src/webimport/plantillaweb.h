#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class LibroLectura;

// The container of a template of the web data-collection app: a workbook
// (the sheet that holds its title) or a text file whose lines are rows with
// "," or ";" (or tabs, as a spreadsheet saves a text file again) between
// fields, and how one row becomes the fields of a template line: "." as the
// decimal mark, no double quotes. A workbook's cells are its fields,
// whatever they hold.
class PlantillaWeb
{
public:
    // What differs between the two templates.
    struct Formato {
        int Columnas = 0;              // workbook cells read per row
        QList<int> ColumnasComa;       // workbook columns whose "," becomes "."
        QList<int> ColumnasPrueba;     // workbook columns that, all blank, end the reading
    };
    static const Formato &Productores();
    static const Formato &Parcelas();

    PlantillaWeb();
    ~PlantillaWeb();

    // The mode of a chosen path: workbook for names ending in ".xls" or
    // ".xlsx" (letter case ignored), text for any other.
    static bool EsLibro(const QString &Ruta);

    // Opens the file; false with a Spanish Error when it cannot be read.
    // Text files are read whole in the encoding TextoAjeno tells (a file in
    // none is refused naming it), as records of RegistrosCsv: a quoted field
    // holds its line breaks.
    bool Abre(const QString &Ruta, bool Libro, QString &Error);

    // Finds the row of the title: the first of the first rows of a text
    // file, or of each sheet of a workbook in turn, whose first cell begins
    // with Texto (compared ignoring case). The template is that sheet, from
    // that row on: its version below it, its headings below that. False
    // when none holds it, with Buscado saying which sheets and cells were
    // looked at.
    bool BuscaTitulo(const QString &Texto, QString &Buscado);

    // The title row's first cell without double quotes (row 1 until the
    // title is found), and the separator it gives ("PUNTOCOMA",
    // "TABULADOR" for a text file with tabs, or "COMA").
    QString Titulo() const;
    const QString &Separador() const { return m_separador; }
    // The second cell of a workbook's row under the title; the second field
    // of a text file's line under it, "" when the line has one field.
    QString Version() const;
    // The first row of data: three below the title.
    int PrimeraFila() const { return m_filaTitulo + 3; }

    // The fields of row Fila into Campos; false at a blank row, which ends
    // the reading.
    bool Fila(int Fila, const Formato &F, QStringList &Campos) const;
    // The name of the first cell of the row's F.Columnas ("J6") that holds
    // a formula whose value the workbook does not hold; "" when none.
    QString CeldaSinValor(int Fila, const Formato &F) const;
    // The same fields joined by ",".
    bool Linea(int Fila, const Formato &F, QString &Linea) const;
    // The number of rows the container holds (no row past it is read).
    int Filas() const;

    // The line without double quotes; a "," between quotes becomes ".".
    static QString QuitaComillas(const QString &Linea);
    // The line cut at every ",", fields from 0.
    static QStringList Campos(const QString &Linea);

private:
    QString celda(int fila, int columna) const;
    QString reglaSeparador(QString linea) const;
    void fijaSeparador();

    bool m_libro = false;
    int m_hoja = 1;
    int m_filaTitulo = 1;
    QStringList m_lineas;
    std::unique_ptr<LibroLectura> m_wb;
    QString m_separador = QStringLiteral("COMA");
};
