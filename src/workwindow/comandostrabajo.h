#pragma once

#include "avisos.h"
#include "herramientas.h"
#include "mantenimientoparcelas.h"
#include "menusdatos.h"
#include "nuevaparcela.h"

class PanelExplotacion;
class VentanaTrabajo;

// The commands of the working window beyond its shell, wired to each other:
// maintenance of parcel-campaigns, new parcel-campaigns, notices and
// openers, tools and help, data and report menus.
//
// frmMain (which implements VentanaTrabajo) owns one:
//     ComandosTrabajo m_comandos{*this};
// builds its farm panel with it (frmPanelExplotacion registers itself through
// FijaPanel) and connects each menu item, button and toolbar key to the
// command named in the header of the command's class. The windows of other
// subsystems are reached through the window registry
// (core/registroventanas.h).
class ComandosTrabajo
{
public:
    explicit ComandosTrabajo(VentanaTrabajo &ventana);

    MantenimientoParcelas &Mantenimiento() { return m_mantenimiento; }
    NuevaParcela &Nueva() { return m_nueva; }
    Avisos &Aviso() { return m_avisos; }
    Herramientas &Utiles() { return m_herramientas; }
    MenusDatos &Datos() { return m_datos; }

    // The farm panel, once it exists (nullptr: none).
    void FijaPanel(PanelExplotacion *panel);
    PanelExplotacion *Panel() const { return m_panel; }

private:
    MantenimientoParcelas m_mantenimiento;
    NuevaParcela m_nueva;
    Avisos m_avisos;
    Herramientas m_herramientas;
    MenusDatos m_datos;
    PanelExplotacion *m_panel = nullptr;
};
