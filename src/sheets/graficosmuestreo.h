#pragma once

#include "platform/recordset.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

// What the two mini charts of the samplings sheet show, without widgets:
// chart 1 one datum of the open sampling type week by week over the
// campaign, chart 2 the leading data of the open potato sampling as a pie.

inline constexpr int FilasSemana = 53;

// Week row (1 to 53) of a campaign day DIAORD: DIAORD / 7 + 1 rounded to the
// nearest whole number. 0 for a day outside 1 to 366.
short FilaSemana(int DiaOrd);

struct FilaGrafico {
    QString etiqueta;              // sampling number as text; "" none
    std::optional<double> valor;   // no value: nothing drawn
};

struct SerieSemanal {
    bool dibujada = false;         // false: the chart stays cleared, untitled
    QString titulo;
    double maximo = 0;             // maximum of the value axis (VALORMAX)
    std::array<FilaGrafico, FilasSemana> filas{};
};

// The cleared chart: 53 empty rows, row 1 with the value 0.
SerieSemanal SerieVacia();

// Chart 1 of datum Dato over the samplings of rs (walked from its first row
// in its order, numbered 1, 2, …): a sampling whose DIAORD is 1 to 366 and
// whose datum is a number above 0 sets its week's row; a later one of the
// same week replaces it. Nothing is drawn when ValorMax is Null. The record
// set is left on the row it was on, also when a row cannot be read.
SerieSemanal SerieDato(Recordset &rs, short Dato, const QVariant &ValorMax, const QString &Titulo);

// Sampling number named by a row's label; 0 when the row has none.
int MuestreoDeFila(const SerieSemanal &Serie, int Fila);

// The labels of the week axis: each row's label; an empty row gets a
// distinct invisible one, as the labels of a category axis must differ.
QStringList EtiquetasFilas(const SerieSemanal &Serie);
// The points of the line form, (row - 1, value), of the rows that name a
// sampling and hold a value.
QList<QPointF> PuntosSerie(const SerieSemanal &Serie);
// The tool tip over row Fila showing Valor: "Muestreo n: value"; "" for a
// week without sampling.
QString AyudaFila(const SerieSemanal &Serie, int Fila, double Valor);
// The top of the value axis: the maximum, 1 when it is not above 0.
double TopeEje(const SerieSemanal &Serie);

// ---- Potato chart

// Potato type: crop 5 and a button colour neither black (0) nor red (12).
bool EsTipoPatata(short Cultivo, int ColorBoton);
// Whether the type at position Indice of Globales::CatalogoMuestreos is a
// potato type of the open crop; false outside the catalogue.
bool EsTipoPatataCatalogo(int Indice);
// Number of leading data charted for the type at position Posicion of the
// catalogue; -1 outside 3 to 17.
short DatosTartaPatata(short Posicion);

struct TartaPatata {
    bool dibujada = false;
    QString titulo;
    QStringList nombres;          // caption up to its first "%"
    QList<double> valores;
    // Slice labels: name, blank, value and "%".
    QStringList Etiquetas() const;
};

// Chart 2 of the current row of rs for the type at Posicion: data 1 to N
// that are numbers above 0 (datum 3 excepted at position 3). Titulo gives
// the caption of a datum; a charted datum whose caption has no "%" stops
// the drawing with what was gathered so far not drawn.
TartaPatata DatosPatata(const Recordset &rs, short Posicion, const std::function<QString(short)> &Titulo,
                        const QString &TituloTipo);

// The window title and the chart title of the charts window for the potato
// chart titled Titulo, at the sampling of date-list entry Entrada (whose
// last 8 characters are the date).
struct TitulosPatata {
    QString ventana, grafico;
};
TitulosPatata TitulosGraficaPatata(const QString &Titulo, const QString &Entrada);

// ---- Styles

struct EstiloGrafico {
    QString texto;
    int codigo = 0;   // chart-type code; 100 or more: stacked, code - 100
};
// The style lists of chart 1 ("Lineas", "Barras") and chart 2 ("Tarta",
// "Barras apiladas", "Barras 3D apiladas", "Barras", "Barras 3D").
const QList<EstiloGrafico> &EstilosGrafico(int Grafico);

// The chart forms drawn here. The three-dimensional bars of the original
// chart control have no form in Qt Charts: they are drawn as the
// two-dimensional bars (stacked or not).
enum class FormaGrafico { Lineas, Barras, BarrasApiladas, Tarta };
FormaGrafico FormaDeCodigo(int Codigo);

// The remembered list position of a chart ("DefTipeMiniCh1"/"DefTipeMiniCh2"
// of the crop's section; default 1, out of range gives 1).
int LeeEstiloGrafico(int Grafico);
void GuardaEstiloGrafico(int Grafico, int Posicion);

// ---- Placing (pixels)

// The small place of chart Grafico (1 or 2): under the options frame Tipos,
// as wide, and at most as high as the sheet (AltoHoja) leaves.
QRect RectGraficoPequeno(const QRect &Tipos, int AltoHoja, int Grafico);

// The controls over the active chart at R: its title box, the size button,
// the style list and the button of the potato charts window.
struct ControlesGrafico {
    QRect titulo, tamano, estilo, patata;
};
ControlesGrafico ColocaControlesGrafico(const QRect &R);
