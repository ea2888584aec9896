#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class Herramientas;
class PanelExplotacion;
class VentanaTrabajo;

// The data and report menu commands of the working window: they open the
// windows of other subsystems on the parcel database and the current
// parcel-campaign and refresh what those windows may have changed.
//
// frmMain holds one (inside ComandosTrabajo). For each command c of Todas()
// it finds the menu item named NombreMenu(c) (for "mnuExportar(i)" and
// "mnuImprimir(i)" the element i of the array), connects its triggered() to
// Ejecuta(c) and enables it with Disponible(c); the toolbar keys "SIGPAC",
// "Imprimir", "Resumenes", "FindParc", "Graficas", "Maquinaria" and "Clima"
// run Ejecuta of the same command. A command whose window does not exist yet
// stays disabled. Besides:
//     ImprimeHojaOperaciones: the print of the operations grid (set by the
//     operations sheet's wiring); MenuImprimeOrden: pops up mnuImprOrden.
//     RehacerFichaRes(): the flag handed to the sampling summary card.
class MenusDatos
{
public:
    enum Comando {
        RelacionRecintos,
        ImportaMovil,
        ImportaWeb,
        ImportaExcel,
        NuevaPlantillaExcel,
        ImportaParvel,
        Exporta,
        ExportaVORN,
        ExportaQuenaro,
        ImprimeFicha,
        FichasMuestreos,
        FichaResumen,
        ParcelaMedia,
        BajaLuchaBio,
        Resumenes,
        TotalesOperaciones,
        BuscaParcela,
        Graficas,
        Maquinaria,
        DatosClima,
        ReponeFichaRes
    };

    MenusDatos(VentanaTrabajo &ventana, Herramientas &herramientas);

    void FijaPanel(PanelExplotacion *panel) { m_panel = panel; }

    static QList<Comando> Todas();
    // "mnuRelParcSIG", …, "mnuExportar(2)", "mnuImprimir(1)", ….
    static QString NombreMenu(Comando c);
    // False while the window the command opens does not exist.
    bool Disponible(Comando c) const;
    void Ejecuta(Comando c);

    std::function<void()> ImprimeHojaOperaciones;
    std::function<void()> MenuImprimeOrden;
    // Set true by the summary-card reset; the samplings sheet hands it to
    // the summary card (which sets it back).
    bool &RehacerFichaRes() { return m_rehacerFichaRes; }

    // The proposed name of a new Excel template of a day:
    // "PlantillaOtros_" yyyy "-" mm "-" dd ".xls".
    static QString NombrePlantillaExcel(const QDate &dia);

private:
    void recintos();
    void nuevaPlantilla();
    void importaParvel();
    void imprimeFicha();
    bool ImprimeFichaDisponible(int hoja) const;
    void fichasMuestreos(int indice);
    void parcelaMedia();
    void buscaParcela();
    void graficas();
    void reponeFichaRes();

    VentanaTrabajo &m_v;
    Herramientas &m_herramientas;
    PanelExplotacion *m_panel = nullptr;
    bool m_graficaAbierta = false;
    bool m_rehacerFichaRes = false;
};
