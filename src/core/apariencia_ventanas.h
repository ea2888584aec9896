#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <QStyle>

class QFont;
class QPushButton;

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QWidget;

// The look routines of apariencia.h on widgets. None reports a failure;
// each skips what fails.

// Loads the picture file into imagenCarga at its natural size (a missing
// file loads "IMGNO"; an empty path keeps the picture it holds) and shows it
// in imagen, stretched to fit a frame of anchoMarco × altoMarco whose
// top-left corner is marked by marco, keeping its proportions and centred
// along the side that is left over. An unreadable file changes nothing.
void CargaImagenAjustada(const QString &ruta, QLabel *imagen, QLabel *imagenCarga, QWidget *marco,
                         short anchoMarco, short altoMarco);

// Gives the widget the font: name (a free font stands for the original
// system's names), size in points (0 keeps its size), italic and bold.
void AsignaFuente(QWidget *Objeto, const QString &nombre, short tamano, bool cursiva, bool negrita);

// Gives the label (or the box) the base font, made smaller (down to 6
// points) while its text is wider than the label.
void AjustaLetra(QLabel *etiqueta, QFont base);
void AjustaLetra(QLineEdit *caja, QFont base);

// Selects (or deselects) every entry of a multiple-selection list, and
// ticks (or unticks) the entries that have a check box; an empty list is
// left alone.
void MarcaTodosLista(QListWidget *lista, bool seleccionado);

// Column-click handler of a list view: sorts by the clicked column (headers
// numbered from 1) by its text, ascending, or, when it is the column in use
// (columnaEnUso + 1), in the direction opposite to the last one. columnaEnUso
// becomes the clicked index - 1. A list without items is left alone.
void OrdenaListView(QTreeWidget *lista, int columnaPulsada, short &columnaEnUso);
// Connects the header clicks of lista to OrdenaListView with the remembered
// column *columnaEnUso (which must outlive the list; lists may share one).
void OrdenaAlPulsar(QTreeWidget *lista, short *columnaEnUso);

// The picture file of a logo: the open dialog titled "Logotipo " + Tipo on
// bmp, dib, jpg and gif pictures. The path of an existing file; "" when
// cancelled or not a file.
QString EligeFicheroLogo(QWidget *padre, const QString &Tipo);

// The place of a window on a screen wider than 19200 twips: as tall as the
// screen less 600 twips, 1.3 times as wide, at the screen's top left corner.
// An empty rect on a narrower screen.
QRect ColocacionPantallaAncha(const QRect &pantalla);
// Puts ventana there, shown normal, when its screen is that wide; true when
// it did.
bool ColocaEnPantallaAncha(QWidget *ventana);
// Sizes the top-level ventana to zona's size and puts its frame (title bar
// included) at zona's top left corner; whatever its children add to its
// size as it is shown, it takes before the window manager frames it.
void ColocaMarco(QWidget *ventana, const QRect &zona);

// A command button that is never the dialog's default (Enter in a box does
// not press it).
QPushButton *BotonComando(QWidget *padre, const QString &texto);

// The "cmdDummy" of a window's footer: a flat 1×1 button that only takes the
// focus away from the button pressed.
QPushButton *BotonFoco();

// The style's standard picture sp, made once per style and picture (the
// style reads it from its files every time it is asked). Only in the
// thread of the windows.
QIcon IconoEstandar(const QStyle *estilo, QStyle::StandardPixmap sp);
