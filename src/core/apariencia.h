#pragma once

#include <QPixmap>
#include <QString>

class Lienzo;
class QLabel;
class QListWidget;
class QTreeWidget;
class QWidget;

// Small user-interface routines shared by many windows: pictures fitted
// into a frame, fonts, colour components, graph measures on the printed
// page, selecting every entry of a list and sorting a list view by a column.
// Only CalculaMedidasImpresion reports a failure; the others skip what fails.

// The program's picture for a missing picture file (resource "IMGNO").
QPixmap ImagenNoDisponible();

// Loads the picture file into imagenCarga at its natural size (a missing
// file loads "IMGNO"; an empty path keeps the picture it holds) and shows it
// in imagen, stretched to fit a frame of anchoMarco × altoMarco whose
// top-left corner is marked by marco, keeping its proportions and centred
// along the side that is left over. An unreadable file changes nothing.
void CargaImagenAjustada(const QString &ruta, QLabel *imagen, QLabel *imagenCarga, QWidget *marco,
                         short anchoMarco, short altoMarco);

// Gives the object the font: name (a free font stands for the original
// system's names), size in points, italic and bold.
void AsignaFuente(Lienzo &Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita);
void AsignaFuente(QWidget *Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita);

// Components 0 to 255 of a colour held as red in the lowest byte, green in
// the next and blue in the third.
short ExtraeRojo(int color);
short ExtraeVerde(int color);
short ExtraeAzul(int color);

// Margins and graph size on the printer's page, in the printer's current
// unit: margins one eighth of the width, the graph the rest of the width and
// half as high. Returns 1; when the printer cannot be reached shows "No se
// ha podido conectar con una Impresora" (warning) and returns 0 without
// setting the outputs.
short CalculaMedidasImpresion(Lienzo &Impresora, short &MargenX, short &MargenY, short &AltoGraf,
                              short &AnchoGraf);
// The same on the program's printer (Lienzo::ImpresoraSistema).
short CalculaMedidasImpresion(short &MargenX, short &MargenY, short &AltoGraf, short &AnchoGraf);

// Selects (or deselects) every entry of a multiple-selection list; an empty
// list is left alone.
void MarcaTodosLista(QListWidget *lista, bool seleccionado);

// Column-click handler of a list view: sorts by the clicked column (headers
// numbered from 1) by its text, ascending, or, when it is the column in use
// (columnaEnUso + 1), in the direction opposite to the last one. columnaEnUso
// becomes the clicked index - 1. A list without items is left alone.
void OrdenaListView(QTreeWidget *lista, int columnaPulsada, short &columnaEnUso);
