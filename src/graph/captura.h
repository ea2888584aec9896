#pragma once

#include <QImage>

class QWidget;

// Pictures of what a window shows on the screen, to paint, put on the
// clipboard or save as a picture file.

// The whole client area of the window, in pixels; pending window events run
// first so the picture shows the window as it stands. Null when the window
// has no size.
QImage CapturaFormulario(QWidget *Ventana);

// The area of the given size whose top-left corner is (Izquierda, Arriba)
// inside the window's client area, or, with AreaCliente false, inside the
// whole window with its title and borders (the frame itself blank). Parts
// beyond the window are blank; a size of 0 or less gives a null picture.
QImage CapturaVentana(QWidget *Ventana, bool AreaCliente, int Izquierda, int Arriba, int Ancho, int Alto);
