#pragma once

#include "controllista.h"
#include "platform/bdatos.h"

#include <QHash>
#include <QIcon>
#include <QString>

#include <array>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The parcel tree of a campaign, grouped by province (then municipality),
// by farm or by adviser, and two small fillers of the same windows.
//
// Nodes are QTreeWidgetItems. Each carries its key in column 0,
// Qt::UserRole, and its image key in RolImagen; the root carries its tag in
// RolEtiqueta. The first character of a key tells the node's kind: "O" the
// root, "P" a province, "M" a municipality, "E" a farm, "A" an adviser, "S"
// the group without value ("SSindato"), "k" a parcel ("k" + CODIGOPT).
// Keys are unique in a tree, ignoring letter case.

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

inline constexpr int RolImagen = Qt::UserRole + 1;
inline constexpr int RolEtiqueta = Qt::UserRole + 2;

// The pictures of a tree by image key, as its window's image list.
using ImagenesArbol = QHash<QString, QIcon>;

// Gives the tree its image list. A node whose image key the list lacks is
// shown with the picture of its crop ("I" + the crop number) or, lacking
// that too, without a picture. A tree without an image list shows no
// pictures.
void FijaImagenesArbol(QTreeWidget *Arbol, const ImagenesArbol &Imagenes);

// The 34 image keys the working window's tree list holds.
QStringList ClavesImagenesArbol();

// The node with that key (ignoring case); nullptr when none.
QTreeWidgetItem *NodoArbol(QTreeWidget *Arbol, const QString &Clave);
QString ClaveNodo(const QTreeWidgetItem *Nodo);

// Fills AgrupacionArbol and the selector: items keyed (Qt::UserRole) "P1",
// "E2", "A3" with the captions and the pictures "P1", "E1", "A1" of the
// image list given. The mode is the last character of the chosen key.
void LlenaComboAgrupacion(QComboBox *Selector, const ImagenesArbol &Imagenes = {});

// Clears the tree and builds the root and the group nodes of a grouping
// mode (1 to 3) for the parcels of the year (marked ones only, of a cycle
// of the vegetable crop). Modes 2 and 3 end with " Sin Dato". A grouping
// whose column the crop lacks has only " Sin Dato". Always 0.
short LlenaArbolGrupos(BDatos &BD, QTreeWidget *Arbol, short Modo, short Anio, bool SoloMarcadas, short Ciclo);

// Adds child nodes: with TipoHijo "CODTERMINO" the municipality nodes of
// every province at once; with "PARCELA" the parcels of one group (the
// group value, "Sindato" or "" for the parcels without value), labelled by
// EtiquetaParcela in the order of ModoListadoParcelas. A node whose key
// exists or whose parent is missing is left out. Another TipoHijo shows
// "Caso indefinido". Always 0.
short LlenaNodosParcelas(BDatos &BD, QTreeWidget *Arbol, const QString &LetraClave, const QString &ColumnaGrupo,
                         const QString &TipoHijo, short Anio, bool SoloMarcadas, short Ciclo,
                         const QString &ValorGrupo);

// The text followed by the first three letters of the species when it is
// "Colza", "Girasol", "Habas", "Garbanzos" or "Guisantes"; else the text.
QString AnadeAbrevCultivo(const QString &Texto, const QString &Especie);

// The average-parcel configurations of B_MEDIAS2 (of the year when above 0):
// the description padded to 21 characters, "- " and the code; the first is
// selected. Errors end the filling quietly.
void LlenaComboMedias(BDatos &BD, ControlLista Lista, short Anio);

// Appends the SIGPAC land uses of BDCmn ("CODIGO DESCRIPCION"). Errors end
// the filling quietly.
void LlenaComboUsosSIGPAC(ControlLista Lista);
