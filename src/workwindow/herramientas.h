#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Avisos;
class PanelExplotacion;
class VentanaTrabajo;

namespace Globales {
// The advisers of the farm handed to the farm-notebook window by
// "C&uadernos de explotación": name and registration number ("Nº reg. en
// el ROPO"), in the order of the farm panel's adviser list.
inline QList<QPair<QString, QString>> AsesoresCuaderno;
} // namespace Globales

// The items of the working window's "&Herramientas" and "Ay&uda" menus that
// are not database maintenance, "Incidencias/Consultas", the hint link of
// the operations sheet and the agenda opener.
//
// frmMain holds one (inside ComandosTrabajo). For each command c of Todas()
// it finds the menu item named NombreMenu(c) (for "mnuAbout(i)" the element
// i of the array mnuAbout), connects its triggered() to Ejecuta(c) and
// enables it with Disponible(c). Besides:
//     lblLinkHlp Click -> EnlaceAyudaOperacion(type of the open operation, lblZV text, lblZV tip)
//     every agenda button and list double click -> AbreAgenda(ente, tipo, nuevo)
//     "&Salir" stays frmMain's own close().
class Herramientas
{
public:
    enum Comando {
        InfoBD,
        NuevoProducto,
        EditaListas,
        ReponeListas,
        AsignaUsoRecintos,
        Cuadernos,
        Agenda,
        Planos,
        Termohigrografos,
        Calculadora,
        ConversionUnidades,
        Opciones,
        Incidencias,
        AyudaNovedades,
        AyudaVADAD,
        AyudaContenidos,
        WebVORN,
        WebPlagas,
        WebDescarga,
        WebReglamento,
        WebMAPA,
        WebOCB,
        Portada,
        Creditos1,
        Creditos2,
        Creditos3
    };

    Herramientas(VentanaTrabajo &ventana, Avisos &avisos);

    // The farm panel, for the notebook command (set when the panel exists).
    void FijaPanel(PanelExplotacion *panel) { m_panel = panel; }

    static QList<Comando> Todas();
    // "mnuInfoBD", …, "mnuAbout(1)".
    static QString NombreMenu(Comando c);
    // False while the window the command opens does not exist.
    static bool Disponible(Comando c);
    void Ejecuta(Comando c);

    // The agenda at an entity (empty: none) of a type (0: the first); after
    // a change, the tree, the parcel and the record shown are refreshed.
    void AbreAgenda(const QString &Ente, short Tipo, bool Nuevo);
    // lblLinkHlp Click for the operation type of the record open.
    void EnlaceAyudaOperacion(const QString &TipoOperacion, const QString &TextoZona, const QString &TipZona);

    // The text of the database information box (from the process-wide
    // version values; ConClave: a password was set when the command began).
    static QString TextoInfoBD(bool ConClave);
    // The settings key of the integrated-production regulation page for the
    // agreement word and crop; "" when there is none.
    static QString ClaveWebReglamento(const QString &Convenio, short Cultivo);

private:
    void ejecutaCreditos(short indice);
    void cuadernos();

    VentanaTrabajo &m_v;
    Avisos &m_avisos;
    PanelExplotacion *m_panel = nullptr;
};
