#pragma once

#include "platform/grafico.h"

#include <QString>
#include <QStringList>

class BDatos;

// Chart styles kept by name in X_CONFCHART of the parcel database: the chart
// kind (GchartType) and 40 style columns of the whole chart, the title, the
// legend, the value scale and the footnote. "~DEFECTO" is the chart window's
// last-used style; names beginning with "~" are the system's own.
//
// A row is read whole before anything is applied: a row with a missing,
// Null or out-of-range value, or a table without a style column, changes
// nothing and is refused with a Spanish reason.

inline const QString EstiloDefecto = QStringLiteral("~DEFECTO");

// A chart kind value: below 100 the chart type itself; 100 or more stacked
// series of the type value - 100. Sets Stacking off, then the type and the
// stacking of Tipo.
void AplicaTipoChart(Grafico &Grafica, short Tipo);

// The kind value of a chart mode 1 to 5 ("Tarta", "Barras apiladas",
// "Barras 3D apiladas", "Barras", "Barras 3D"): 14, 101, 100, 1, 0; the
// pie's for any other mode.
short TipoDeModoChart(short Modo);
// The chart mode of a stored kind value: 1 to 5 as they are, otherwise the
// mode of that kind value (14 → 1, 101 → 2, 100 → 3, 0 → 5), 1 when none.
short ModoDeTipoChart(short Tipo);

// Copies the style of Origen onto Destino with the kind value Tipo; the
// whole chart's background of Destino becomes a solid brush. Texts, legend
// visibility and data are not touched.
void CopiaEstiloChart(Grafico &Destino, const Grafico &Origen, short Tipo);

// The longest style name X_CONFCHART takes.
inline constexpr int kLargoNombreEstilo = 50;

// Stores the style of Grafica under Codigo with the kind value Tipo: Modo
// "NUEVA" adds a row (refused when the name has one already), "EDITA"
// rewrites the row of the name (refused when it has none). Returns 1 when
// the row is written, 0 when nothing was written (a name longer than
// kLargoNombreEstilo, a database error too).
short GuardaEstiloChart(BDatos &BD, const QString &Modo, const QString &Codigo, const Grafico &Grafica,
                        short Tipo);

// Applies the style stored under Codigo to Grafica and puts its kind value,
// less 100 when stacked, into Tipo. Returns 1 when applied; 0 when there is
// no such row or it cannot be read whole, with Grafica and Tipo unchanged
// and the reason in Motivo when given.
short AplicaEstiloChart(BDatos &BD, const QString &Codigo, Grafico &Grafica, short &Tipo,
                        QString *Motivo = nullptr);

// True when a row of the name exists (false too when the table cannot be
// read).
bool ExisteEstiloChart(BDatos &BD, const QString &Codigo);

// The style names the user may choose, in the table's order, without the
// system's ("~..."). Raises ErrorBD when the table cannot be read.
QStringList NombresEstilosChart(BDatos &BD);

// Deletes the rows of the name. Raises ErrorBD on a database error.
void BorraEstiloChart(BDatos &BD, const QString &Codigo);

// The 40 style columns in the order they are written, read and copied.
QStringList ColumnasEstiloChart();
