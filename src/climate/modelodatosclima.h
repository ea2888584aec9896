#pragma once

#include "platform/bdatos.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The daily rows of one station-year (DATOS of the climate tables of the
// mode), as the climate sheet's grid shows and edits them: the columns
// CODESTAC, Anio, Diajul, DiaJut, Fecha and then the climate data columns
// (ListaCamposClima that DATOS holds), ordered by day. A last empty row takes
// a new day. Every change is saved at once; a change to the date or the day
// keeps Diajul, DiaJut and Fecha together. A typed value that is not a number
// or is -99 (the climate files' mark of a missing value), a day outside the
// year or a day held already is refused with Error() set.
class ModeloDatosClima : public QAbstractTableModel
{
public:
    enum Columna { ColEstacion = 0, ColAnio, ColDiaJul, ColDiaJut, ColFecha, PrimeraColDato };

    explicit ModeloDatosClima(QObject *padre = nullptr);

    // Loads the station-year from the climate tables of the mode for BD; an
    // empty code or a year of 0 loads nothing. Raises ErrorBD when DATOS
    // cannot be read.
    void Carga(BDatos &BD, const QString &CodEstacion, short Anio);
    // Reads the rows again.
    void Refresca();

    int rowCount(const QModelIndex &padre = QModelIndex()) const override;
    int columnCount(const QModelIndex &padre = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int rol = Qt::EditRole) override;

    // Empties the cell and saves the row; false (Error set, 3314 in
    // NumeroError for the day and date) when it cannot be emptied.
    bool BorraCelda(const QModelIndex &indice);
    // mean = the integer part of ((max + min) × 10) / 2, divided by 10, for
    // every row that has both, in one transaction. 1 done; 0 no rows; -1
    // failed (Error set, nothing changed).
    short CalculaTempMedias();

    // The day of the year of a row; 0 for the new row.
    short DiaJul(int fila) const;
    // The first row whose day is the day given or later; the last row when
    // none is; -1 without rows.
    int FilaDeDia(short dia) const;
    int Filas() const { return int(m_filas.size()); }
    const QString &Error() const { return m_error; }
    int NumeroError() const { return m_numeroError; }
    const QStringList &Columnas() const { return m_columnas; }
    // The caption of a column: the description X_CLIMA gives a climate
    // datum, else the column's name. The header shows it in lines of at
    // most kLargoLineaTitulo characters (a longer word stays whole), and
    // the column's name as its tip.
    QString Titulo(int columna) const;
    static constexpr int kLargoLineaTitulo = 12;

private:
    bool cambiaDia(int fila, short dia);
    // Where a row of that day goes among the others (sinFila left out).
    int lugarDeDia(short dia, int sinFila) const;
    void colocaFila(int fila);
    void leeTitulos();
    bool guardaValor(int fila, int columna, const QVariant &valor);
    bool anadeDia(short dia, int columna, const QVariant &valor);
    bool leeDia(int columna, const QString &texto, short &dia);
    bool leeValor(const QString &texto, QVariant &valor);
    QVariantList claveFila(int fila) const;
    void falla(const QString &texto, int numero = 0);
    short ultimoDiaAnio() const;

    BDatos *m_bd = nullptr;
    QString m_estacion;
    short m_anio = 0;
    QStringList m_columnas;
    QHash<int, QString> m_titulos;
    QList<QVariantList> m_filas;
    QString m_error;
    int m_numeroError = 0;
};

// The daily mean temperature of a maximum and a minimum, cut down to one
// decimal: 20.5 and 10 give 15.2, -1.5 and -2 give -1.8.
double TempMediaClima(double Maxima, double Minima);
