#pragma once

#include "core/registroventanas.h"

#include <QString>

#include <functional>

class MantenimientoParcelas;
class VentanaTrabajo;

// New parcel-campaigns from the working window: a new parcel with its first
// campaign, a new campaign of the current parcel (which takes over the
// parcel data and the SIGPAC enclosures of the campaign shown), and a new
// campaign for a group of parcels.
//
// frmMain holds one (inside ComandosTrabajo) and connects:
//     mnuNuevaParcAño, toolbar "NuevaParcAño"          -> NuevaParcelaCampania()
//     cmdNewCampParc(1), toolbar drop-down "NewAñoC"     -> NuevaCampania(1)
//     cmdNewCampParc(2), toolbar drop-down "NewAñoCgrup" -> NuevaCampania(2)
// and enables them with Disponible(0) (new parcel), Disponible(1) (new
// campaign) and Disponible(2) (group).
//
// The data are asked in the new-parcel wizard (Ventanas().AsistenteNuevaParcela).
class NuevaParcela
{
public:
    NuevaParcela(VentanaTrabajo &ventana, MantenimientoParcelas &mantenimiento);

    // 0: the new parcel and 1: the new campaign of the current parcel (the
    // wizard installed); 2: the group window.
    static bool Disponible(int indice);

    // "&Nueva Parcela-Campaña...": the database password gate, then
    // AbreNuevaCampaniaParcela in mode 0.
    void NuevaParcelaCampania();
    // cmdNewCampParc Click, index 1 or 2.
    void NuevaCampania(int indice);
    // Mode 0 new parcel-campaign, 2 new campaign of the current parcel; the
    // wizard may change it (1 new parcel, 2 new campaign of a registered
    // parcel). The new row, and for a new campaign the pasted data and the
    // enclosures, are written in one transaction: all or nothing.
    void AbreNuevaCampaniaParcela(short &modo);

    // The operator window, for the group window's answer 99.
    std::function<void()> AbreOperadorPI;

private:
    VentanaTrabajo &m_v;
    MantenimientoParcelas &m_mant;
};
