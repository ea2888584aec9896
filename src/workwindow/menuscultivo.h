#pragma once

#include <QList>
#include <QString>

#include <array>

// What the working window offers for the open crop: the process-wide crop
// parameters and the menus, toolbar buttons and controls that only some
// crops have.

namespace Globales {
// The three adviser kinds of the agreement, indexed 1 to 3 (element 0 unused).
inline std::array<QString, 4> TiposAsesor;
} // namespace Globales

// One change of a menu item, toolbar button or control, named as the window
// names its objects (menu items "mnu…", toolbar buttons "tlb" + key,
// controls by their names). Visible -1 leaves the visibility; an empty Texto
// and Tip leave the caption and tooltip; Imagen 0 leaves the picture.
struct CambioMenu {
    QString Nombre;
    int Visible = -1;
    QString Texto;
    QString Tip;
    int Imagen = 0;
    bool operator==(const CambioMenu &) const = default;
};

struct MenusCultivo {
    QList<CambioMenu> Cambios;
    // Move the phenology legend 225 twips up and make it 225 taller.
    bool SubeLeyendaFenol = false;
};

// The items hidden in the window's design; AjustaMenusCultivo shows the
// ones the crop has.
QStringList ElementosOcultosDiseno();

// The changes for a crop (number and key), agreement word, whether the
// outside-system translation file exists and whether the crop has an
// alert-network code datum. Pure; sets nothing.
MenusCultivo CalculaMenusCultivo(short NoCultivo, const QString &CultivoAct, const QString &Convenio,
                                 bool ExisteQuenaro, bool TieneCodVORN);

// Sets the crop parameters (FijaCamposOPCxCultivo, IniciaGruposCultivo,
// TipoConvenio, UnidadSuperficie, TiposAsesor, NumEstadosFenol from
// 0_CULTIVO of BDAux) for NoCultivoActual and returns the window's changes.
// NumEstadosFenol stays 0 when the table cannot be read.
MenusCultivo AjustaMenusCultivo();
