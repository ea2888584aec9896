#pragma once

#include "redatado.h"

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

#include <vector>

struct ParcelaSeleccionada;

// The "Por Operacion" view of the operations sheet: every record of one
// operation type of the parcel-campaign in a grid, one row per record and
// one column per datum, and the rules of the view's buttons.

// Grid widths in twips: the narrow grid beside the type options and the
// wide one over them; the date column.
inline constexpr int AnchoPanelEstrecho = 8865;
inline constexpr int AnchoPanelAncho = 11625;
inline constexpr int AnchoColumnaFecha = 810;

// The grid of one type with d data: d + 2 columns, column 0 the date
// ("dd/mm/yy"), column 1 empty, column k + 1 the datum of NORDEN k.
struct PanelOPC {
    QString Tipo;
    // Datum number (CODDATO) shown in column k + 1, indexed by NORDEN k
    // from 1 (element 0 unused): DatoColPanel.
    std::vector<short> DatoColumna;
    // Headings of the columns (0 and 1 empty).
    QStringList Titulos;
    struct Fila {
        QString Fecha;
        QStringList Celdas;   // columns 0 to d + 1, as shown
        ClaveRegistro Clave;  // the record the row shows
    };
    std::vector<Fila> Filas;

    int Columnas() const { return int(Titulos.size()); }
};

// Reads the grid of operation type Tipo for the parcel-campaign: its data
// from X_OPCcmn (of the type's crop, CODCULT), its records from D_OPC by
// ascending DIAJES. A Null datum leaves its cell empty. Errors reach the
// caller.
PanelOPC LeePanelOPC(BDatos &BD, const ParcelaSeleccionada &Parcela, const QString &Tipo);

// The width the grid takes on a click of "Mostrar-Ocultar Lista".
int AnchoPanelTrasClick(int AnchoActual);

// The type option "Por Operacion" selects: on the operations tab (4) the
// open record's type (NoOpcActual above 0) or the last one shown; on the
// others tab (6) that one when it is one of the three incidence options
// (the last three of NumOpciones), else the first of them.
int OpcionPanel(int Pestana, int NoOpcActual, int NoOpcPanel, int NumOpciones);

// True when a click on the type description opens the harvest summary: a
// "RECOLEC" record on crops 8, 10 and 18, with the summary window installed.
bool ResumenCosechaDisponible(const QString &Tipo, short Cultivo);
