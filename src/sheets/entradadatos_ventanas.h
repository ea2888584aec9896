#pragma once

#include "workwindow/hojadatos.h"

#include <QString>

#include <array>
#include <functional>

class BDatos;
class Recordset;

// The windows of other subsystems that the record sheets open. Each is a
// hook the window installs when it exists (InstalaVentanasHojas installs
// the date dialogs); an empty hook means the window is not available yet:
// its button is disabled (Disponible) and a call does nothing and answers
// "cancelled". The arguments follow the windows' entry methods.
struct VentanasHojas {
    // frmIntroFecha.Mostrar: the day of the year accepted (FechaSel set) or 0.
    std::function<short(const QString &FechaIni, const QString &Descripcion, short Campania, QString &FechaSel,
                        const QString &Modo)>
        IntroFecha;
    // frmNuevaFecha.Mostrar on BD: the day of the year of the record made
    // (Tipo and Fecha set) or 0.
    std::function<short(BDatos &BD, short TipoDato, const QString &Descripcion, QString &Tipo, short Campania,
                        const ParcelaSeleccionada &Parcela, QString &Fecha)>
        NuevaFecha;
    // The agenda window on an entity name ("" none) of a kind, opening a new
    // entity at once when Nueva; above 0 when something changed.
    std::function<int(BDatos &BD, const QString &Entidad, short Tipo, bool Nueva)> Agenda;
    // The farm-notebook window (mode 1 new, 2 from the parcel sheet) on a
    // notebook code; its answer (go to a parcel, reload) is the window's.
    std::function<void(BDatos &BD, short Modo, const QString &Cuaderno, const ParcelaSeleccionada &Parcela)>
        CuadernoExplotacion;
    // The integrated-production operator window for a notebook and campaign.
    std::function<void(BDatos &BD, const QString &Cuaderno, short Campania)> OperadorPI;
    // frmRecintos.MostrarRecintosUHC: the SIGPAC enclosures of a crop unit.
    std::function<void(BDatos &BD, short Anio, const QString &UHC, const QString &Cuaderno, short Ciclo)> RecintosUHC;
    // frmMaquinaria.Mostrar: 500 when a machine was edited.
    std::function<int(BDatos &BD, const QString &ClaveMaquina, short Anio)> Maquinaria;
    // frmNewMultiParc2.Mostrar in mode 3: writes Valor into Columna of the
    // parcels the user marks; 1 done.
    std::function<int(BDatos &BD, const QString &Provincia, const QString &Termino, const QString &Titulo,
                      const QString &Valor, const QString &Campania, const QString &Columna)>
        MultiParcelas;
    // frmIntroPorcent.Mostrar ("EdadDehesa", "RegenDehesa", "GraminLegum"):
    // 1 accepted with the values written back.
    std::function<int(const QString &Modo, QString &Valor1, QString &Valor2)> IntroPorcent;
    // frmSelecSp.Mostrar: the chosen crop's duration ("ANUAL", "PANUAL"),
    // Cultivo set; "" when nothing was chosen.
    std::function<QString(QString &Cultivo)> SelecSp;
    // frmIVarRemol.Mostrar ("DPARC", "DOPC"): 1 accepted with the five
    // values (main variety, its %, second variety, its %, others) back.
    std::function<int(BDatos &BD, const QString &Modo, std::array<QString, 5> &Variedades)> IVarRemol;
    // frmExpVORNc.Mostrar: the new alert-network code, "" when cancelled.
    std::function<QString(const QString &CodProvincia, const QString &Codigo, const QString &Especie)> ExpVORNc;
    // frmOpenList.Mostrar on BD: the value-list editor on a list (1 parcel
    // data, 2 operations, 3 active substances, 6 varieties) with two
    // preselections.
    std::function<int(BDatos &BD, int Lista, const QString &Pre1, const QString &Pre2)> OpenList;
    // frmCalibrePatata.Mostrar: the new calibre text, "" when cancelled.
    std::function<QString(long Kilos, const QString &Calibre)> CalibrePatata;
    // frmFertiliz.Mostrar2 on the fertiliser data 1 to 20 of a line
    // (element 0 unused) and the fertigation text: 1 accepted.
    std::function<int(std::array<QString, 21> &DatosF, QString &Fertirriego)> Fertiliz;
    // frmSelDatoDeOPC.Mostrar: the wanted datum of an earlier operation, "".
    std::function<QString(BDatos &BD, const QString &CodigoPT, const QString &Identificacion, short Anio,
                          const QString &Modo)>
        SelDatoDeOPC;
    // frmRecolec.Mostrar: the harvest summary of the parcel-campaign.
    std::function<void(BDatos &BD, const QString &CodigoPT, short Anio)> Recolec;
    // The operation-totals window (mnuAcumuladoOpc) of the parcel-campaign.
    std::function<void(BDatos &BD, const QString &Lugar, const ParcelaSeleccionada &Parcela)> TotalesOPC;
    // frmNewAplic2.Mostrar on the rows of a treatment (mode "NEW" or
    // "EDIT"): the day of the year saved, with Fecha and Orden set; 0.
    std::function<short(BDatos &BD, Recordset &Filas, QString &Fecha, QString &Orden, const QString &Modo,
                        const ParcelaSeleccionada &Parcela, const QString &ClaveProducto)>
        NuevaAplicacion;
};

// The process-wide set of hooks.
VentanasHojas &Ventanas();

// True when the hook is installed (the window exists).
template<typename F>
bool Disponible(const std::function<F> &ventana)
{
    return bool(ventana);
}
