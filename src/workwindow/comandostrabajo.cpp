/*
 * Builds the window's groups of commands and joins them with callbacks, so that one group can
 * start another's command.
 */
#include "comandostrabajo.h"

#include "panelexplotacion.h"

ComandosTrabajo::ComandosTrabajo(VentanaTrabajo &ventana)
    : m_mantenimiento(ventana),
      m_nueva(ventana, m_mantenimiento),
      m_avisos(ventana),
      m_herramientas(ventana, m_avisos),
      m_datos(ventana, m_herramientas)
{
    m_nueva.AbreOperadorPI = [this] { m_avisos.AbreOperadorPI(); };
    m_avisos.VerRecintos = [this] { m_datos.Ejecuta(MenusDatos::RelacionRecintos); };
    // m_panel is read when the callback runs, so a panel given later through FijaPanel is used;
    // with none, nothing happens.
    m_avisos.SalVistaExplotacion = [this] {
        if (m_panel)
            m_panel->MuestraParcelaSeleccionada();
    };
}

void ComandosTrabajo::FijaPanel(PanelExplotacion *panel)
{
    m_panel = panel;
    m_herramientas.FijaPanel(panel);
    m_datos.FijaPanel(panel);
}
