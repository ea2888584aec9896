#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The percentage data of the dehesa crop: one value per class, stored as one
// text (" 5% Menores; 20% Jóvenes; …"). Modes "EdadDehesa", "RegenDehesa"
// (stored in two consecutive data) and "GraminLegum".
struct ModoPorcentajes {
    QString Titulo;        // window caption; "" for an unknown mode
    QStringList Etiquetas; // label shown beside each row
    QStringList Cortas;    // short label written into the text
    bool EnDosDatos = false;
    int Filas() const { return int(Cortas.size()); }
};

// The classes of a mode; no rows for an unknown mode.
ModoPorcentajes ModoDePorcentajes(const QString &Modo);

// The values stored in Valor (and Valor2 for a two-datum mode), one per row:
// the number before each "%", 0 where an entry is missing or not a number.
QList<int> LeePorcentajes(const ModoPorcentajes &Modo, const QString &Valor, const QString &Valor2);

// The stored text of the values: each value at least two characters wide
// (a one-digit value after one blank), "%", one blank and the short label,
// joined by "; ". A two-datum mode splits it after the second entry: Valor2
// gets the rest, without the "; " between them; Valor2 is "" otherwise.
void CadenaPorcentajes(const ModoPorcentajes &Modo, const QList<int> &Valores, QString &Valor, QString &Valor2);

// Sum of the values; the entry is refused above 100.
int SumaPorcentajes(const QList<int> &Valores);
