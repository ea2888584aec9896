#pragma once

#include "core/controllista.h"
#include "platform/bdatos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The parcel tree of a campaign, grouped by province (then municipality),
// by farm or by adviser, and two small fillers of the same windows.
//
// The fillers give the nodes to add (NodoParcelas); the tree widget is
// filled from them by arbolparcelas_ventanas.h. The first character of a
// key tells the node's kind: "O" the root, "P" a province, "M" a
// municipality, "E" a farm, "A" an adviser, "S" the group without value
// ("SSindato"), "k" a parcel ("k" + CODIGOPT). Keys are unique in a tree,
// ignoring letter case.

namespace Globales {

// The three groupings, indexed 1 to 3 (element 0 unused).
struct AgrupacionesArbol {
    std::array<QString, 4> Caption;
    std::array<QString, 4> Tag;
    std::array<QString, 4> KeyLetter;
    std::array<QString, 4> Column;  // the D_PARCELAS column grouped on
};

inline AgrupacionesArbol AgrupacionArbol;

} // namespace Globales

// The 34 image keys the working window's tree list holds.
QStringList ClavesImagenesArbol();

// A node to add to the tree: its parent's key (the top level when empty),
// key, text, image key and, for the root, its tag.
struct NodoParcelas {
    QString clavePadre;
    QString clave;
    QString texto;
    QString imagen;
    QString etiqueta;
};

// Fills AgrupacionArbol: the captions "Provincias", "Explotaciones" and
// "Asesores", their tags, key letters and grouped columns.
void FijaAgrupacionesArbol();

// The root and the group nodes of a grouping mode (1 to 3) for the parcels
// of the year (marked ones only, of a cycle of the vegetable crop), root
// first. Modes 2 and 3 end with " Sin Dato". A grouping whose column the
// crop lacks has only " Sin Dato". A mode outside 1 to 3 gives none.
QList<NodoParcelas> NodosGrupos(BDatos &BD, short Modo, short Anio, bool SoloMarcadas, short Ciclo);

// Child nodes: with TipoHijo "CODTERMINO" the municipality nodes of every
// province at once (each once); with "PARCELA" the parcels of one group (the
// group value, "Sindato" or "" for the parcels without value), labelled by
// EtiquetaParcela in the order of ModoListadoParcelas. Another TipoHijo
// shows "Caso indefinido" and gives none; so does an error of the query.
QList<NodoParcelas> NodosHijos(BDatos &BD, const QString &LetraClave, const QString &ColumnaGrupo,
                               const QString &TipoHijo, short Anio, bool SoloMarcadas, short Ciclo,
                               const QString &ValorGrupo);

// The text followed by the first three letters of the species when it is
// "Colza", "Girasol", "Habas", "Garbanzos" or "Guisantes"; else the text.
QString AnadeAbrevCultivo(const QString &Texto, const QString &Especie);

// The average-parcel configurations of B_MEDIAS2 (of the year when above 0):
// the description padded to 21 characters, "- " and the code; the first is
// selected. Errors end the filling quietly.
void LlenaComboMedias(BDatos &BD, ControlLista &Lista, short Anio);

// Appends the SIGPAC land uses of BDCmn ("CODIGO DESCRIPCION"). Errors end
// the filling quietly.
void LlenaComboUsosSIGPAC(ControlLista &Lista);
