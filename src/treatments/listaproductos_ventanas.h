#pragma once

#include <QIcon>
#include <QString>

class QTreeWidget;
class clAplicacion;

// The list view of a treatment's lines, on the card and on the
// applications sheet.

// Makes a list view of the eleven columns of clAplicacion::ListaProductos
// (titles and widths).
void PreparaListaProductos(QTreeWidget *Lista);

// Empties the list and shows the treatment's lines, each with the picture
// of its kind; nothing when it has none.
void MuestraLineasAplicacion(QTreeWidget *Lista, const clAplicacion &Aplicacion);

// The picture of a line kind ("TRATFP1" to "TRATFP4", "FERTI").
QIcon IconoLineaAplicacion(const QString &Tipo);
