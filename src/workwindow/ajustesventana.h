#pragma once

#include <QString>

// The settings the working window reads at start-up and writes at shutdown.

// Read from the crop section (NomCultivo) at start-up.
struct AjustesVentana {
    QString FechaDef;         // "fechaDef": date proposed for a new record
    short MiniGrafico1 = 1;   // "DefTipeMiniCh1"
    short MiniGrafico2 = 1;   // "DefTipeMiniCh2"
    short ModoArbol = 1;      // "iModoMArbol", read in launch mode 0 only
};

// Reads "ModoListParc" into ModoListadoParcelas and "SoloPPI" into
// FiltroSoloPPI, and returns the window's own values. In launch mode 2 the
// grouping mode is left at modoArbol (the value Mostrar2 gave).
AjustesVentana LeeAjustesVentana(short modoArbol);

// What the shutdown writes.
struct AjustesCierre {
    QString Provincia;
    QString Termino;
    short Anio = 0;
    QString CodParcela;
    QString NomParcela;        // text of the parcel sheet's first field
    short ModoArbol = 1;
    short OrdenListado = 1;    // "ModoBusca"
    QString FechaDef;
    short MiniGrafico1 = 1;
    short MiniGrafico2 = 1;
    short Ciclo = 0;           // "CicloHortic", vegetable crop only
};

// Writes the position to SeccionPosicion and the view settings to the crop
// section; "iModoMArbol" only in launch mode 0, "CicloHortic" only for the
// crop "Horticolas". The caller decides whether the position is written at
// all (a province shown and the window activated).
void GuardaAjustesCierre(const AjustesCierre &a);
