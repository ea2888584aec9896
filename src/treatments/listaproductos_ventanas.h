#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class QEvent;
class QTreeWidget;
class clAplicacion;

// The list view of a treatment's lines, on the card and on the
// applications sheet.

// Makes a list view of the eleven columns of clAplicacion::ListaProductos
// (titles and widths).
void PreparaListaProductos(QTreeWidget *Lista);

// Empties the list and shows the treatment's lines, each with the picture
// of its kind; nothing when it has none.
void MuestraLineasAplicacion(QTreeWidget *Lista, clAplicacion &Aplicacion);

// The picture of a line kind ("TRATFP1" to "TRATFP4", "FERTI").
QIcon IconoLineaAplicacion(const QString &Tipo);

// A key pressed in a pick list of the card or of the product entry: Enter
// chooses, Esc hides. True when it was one of them (the key is taken).
bool TeclaDeListaEleccion(QEvent *Evento, const std::function<void()> &Elige, const std::function<void()> &Oculta);
