#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class BDatos;

// The phytosanitary treatment report over the marked parcels: per treated
// object the share of parcels treated, treatments per parcel and their
// spread, ingredients per application, and the uses of each active
// ingredient and of each mixture, from one reading of the product lines.

// The active ingredients of a DATO4 ("A + B + C"): each trimmed part, empty
// ones left out; a text without "+" gives itself alone.
QStringList SeparaMA(const QString &Texto);

// One row of the objects list: the object and its twelve figures, in the
// order of the list's columns after the first.
struct FilaFito {
    QString Objeto;
    QStringList Columnas;
    bool ConTratamientos = false;
    double TratamParcela = 0;  // treatments per parcel when ConTratamientos
};

// One row of a use list; a separator row has the object " " and no figures.
struct UsoFito {
    QString Objeto, Nombre, Porcentaje;
};

// A chart series: labels and percentages of equal length.
struct SerieFito {
    QStringList Nombres;
    QList<double> Valores;
};

struct ParametrosFito {
    QString Tipo;              // "TRATFP1" to "TRATFP4"
    QStringList Objetos;       // in list order
    int DiaIni = 0, DiaFin = 0;  // DIAJES, both included
    qint64 NumParcelas = 0;    // marked parcels of the campaign: the base
    bool OrdenPorcentaje = true;  // else alphabetical
    int Umbral = 0;            // chart rows at or below it pool into "* Resto"
    bool TodosObjetos = false; // every object of the list: no chart series
};

struct ResultadoFito {
    QList<FilaFito> Filas;
    QList<UsoFito> UsosMA, UsosMezcla;
    // Only without TodosObjetos.
    SerieFito SerieMA, SerieMezcla;
};

// The report over the objects given. An empty object shows "No hay plaga
// seleccionada" and is left out. A failing query raises ErrorBD.
ResultadoFito CalculaInformeFito(BDatos &BD, const ParametrosFito &p);

// The weekly treatment frequency: one row per week from Ini to Fin, the
// week of first day D ending on D + 6 (Hasta7 true; at most Limite) or on
// Fin, so that without Hasta7 each row runs to the period's end. Per object two
// cells: its treatments per parcel that week and the running sum from the
// first week ("##0.000"), both empty for a week without treatments.
struct SemanaFito {
    QDate Inicio;
    QStringList Celdas;
};
QList<SemanaFito> IndiceFrecuenciaSemanal(BDatos &BD, ParametrosFito p, const QDate &Ini, const QDate &Fin,
                                          bool Hasta7, const QDate &Limite);
