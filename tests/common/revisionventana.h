#pragma once

// What a user of a 1366x900 screen meets in a window: the window and each
// shown control inside the screen and inside their parent, every list with
// rows showing three of them (or all, when it holds fewer), the text of
// every cell of a list whole in its column, every check box and button
// with a caption or a picture, Tab from the first input reaching every
// enabled input, and Escape leaving a dialog that has a "Cancelar".

#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QLabel;
class QWidget;

struct ReglasVentana {
    // The rules checked, by name: "pantalla", "dentro", "filas", "celdas",
    // "textos", "tab", "esc", "icono".
    QSet<QString> omitidas;
    // Controls (object names) that must show a caption.
    QStringList conTexto;
};

// The faults found in ventana, one text each; ventana is still shown.
QStringList RevisaVentana(QWidget *ventana, const QRect &pantalla, const ReglasVentana &reglas);

// The cells of the list vista whose text does not fit whole in its column
// (a list without columns: in its visible width), one text each.
QStringList CeldasCortadas(const QAbstractItemView *vista);

// A one-line plain-text label whose text is wider than its room.
bool EtiquetaCortada(const QLabel *etiqueta);

// Escape on ventana's focus: the fault when a dialog with "Cancelar" stays.
QString RevisaEscape(QWidget *ventana, const ReglasVentana &reglas);
