#pragma once

#include "platform/bdatos.h"

#include <QString>

#include <vector>

// The search of the treatment orders of a campaign for the list of orders
// to preview and print.

// Where to look: the campaign, its period and the parcels.
struct CriteriosOrdenes {
    short Anio = 0;                 // campaign year
    int DiaJesIni = 0, DiaJesFin = 0;  // period, both days included
    short Modo = 1;                 // 1 province and municipality, 2 a parcel datum, 3 all parcels
    QString CodProvincia;           // mode 1: two digits
    QString CodTermino;             // mode 1: three digits; "" the whole province
    QString Columna, Valor;         // mode 2: "DATOn" of D_PARCELAS and its value
    short Ciclo = -1;               // horticultural cycle 1 to 3; 0 none chosen; -1 another crop
};

// One treatment header found.
struct OrdenEncontrada {
    QString ProvTerm;     // province name " - " municipality name
    QString CodigoPT, Nombre, FechaOrden, NoOrden;
    QString FechaAplic;   // "dd/mm/yy"
    QString Explotacion, Tecnico;
    short DiaJul = 0, Anio = 0;
};

// The treatment headers ("TRATFA0") of the parcels of the campaign that the
// criteria choose, in the period, sorted by the parcel's DATO1, its key,
// and the treatment's year and day. No row for cycle 0. A datum column is
// checked against D_PARCELAS and every value goes in quoted. Errors reach
// the caller.
std::vector<OrdenEncontrada> BuscaOrdenes(BDatos &BD, const CriteriosOrdenes &Criterios);
