#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, a green leaf over a parcel's furrows, drawn at n x n
// pixels. The desktop's icon theme gets the same drawing at install time.
QImage DibujaIconoPrograma(int n);

// The program's icon at the sizes a desktop shows, for every window that
// has no icon of its own.
QIcon IconoPrograma();
