#pragma once

#include <QImage>

// Small pictures drawn by the program: the operation-type icons (the
// catalogue's icon numbers 1 to 15) and the pictures of the toolbar
// commands. Each is drawn on a transparent square of Lado pixels.

// The icon of an operation type's icon number; a number without a picture
// of its own gets a plain coloured disc.
QImage ImagenIconoOperacion(short NoIco, int Lado = 16);

enum class BotonBarra {
    Imprimir, Calcular, Excel, Salir, ExportarTexto,
    Abrir, Guardar, Representar, VistaPrevia, Leyenda, Cabecera, Meses, Borrar, Opciones, Marcadas
};
// The picture of a toolbar command.
QImage ImagenBotonBarra(BotonBarra Boton, int Lado = 24);
