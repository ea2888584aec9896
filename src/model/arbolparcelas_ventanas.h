#pragma once

#include "arbolparcelas.h"

#include <QHash>
#include <QIcon>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The parcel tree on a QTreeWidget. Nodes are QTreeWidgetItems. Each carries
// its key in column 0, Qt::UserRole, and its image key in RolImagen; the
// root carries its tag in RolEtiqueta.

inline constexpr int RolImagen = Qt::UserRole + 1;
inline constexpr int RolEtiqueta = Qt::UserRole + 2;

// The pictures of a tree by image key, as its window's image list.
using ImagenesArbol = QHash<QString, QIcon>;

// Gives the tree its image list. A node whose image key the list lacks is
// shown with the picture of its crop ("I" + the crop number) or, lacking
// that too, without a picture. A tree without an image list shows no
// pictures.
void FijaImagenesArbol(QTreeWidget *Arbol, const ImagenesArbol &Imagenes);

// Adds the nodes in order; a node whose key exists or whose parent is
// missing is left out. Returns the number added.
int AnadeNodosArbol(QTreeWidget *Arbol, const QList<NodoParcelas> &Nodos);

// The node with that key (ignoring case); nullptr when none.
QTreeWidgetItem *NodoArbol(QTreeWidget *Arbol, const QString &Clave);
QString ClaveNodo(const QTreeWidgetItem *Nodo);

// Fills AgrupacionArbol and the selector: items keyed (Qt::UserRole) "P1",
// "E2", "A3" with the captions and the pictures "P1", "E1", "A1" of the
// image list given. The mode is the last character of the chosen key.
void LlenaComboAgrupacion(QComboBox *Selector, const ImagenesArbol &Imagenes = {});

// Clears the tree and adds the nodes of NodosGrupos. Always 0.
short LlenaArbolGrupos(BDatos &BD, QTreeWidget *Arbol, short Modo, short Anio, bool SoloMarcadas, short Ciclo);

// Adds the nodes of NodosHijos (AnadeNodosArbol). Always 0.
short LlenaNodosParcelas(BDatos &BD, QTreeWidget *Arbol, const QString &LetraClave, const QString &ColumnaGrupo,
                         const QString &TipoHijo, short Anio, bool SoloMarcadas, short Ciclo,
                         const QString &ValorGrupo);
