#pragma once

#include "datosexplotacion.h"
#include "model/arbolparcelas_ventanas.h"

class QTreeWidget;

// The farm list routines of datosexplotacion.h on the panel's list views:
// each row keeps its key in column 0, Qt::UserRole, its text in column 0
// and sub-item n in column n. The list is emptied first and keeps the rows
// the routine gave; results as the plain routines give them.

void LlenaListaUsuarProf(BDatos &BD, QTreeWidget *Lista, const QString &CifNif, short AnioC);
short LlenaListaMaquinasExpl(BDatos &BD, QTreeWidget *Lista, const QString &CifNif, short AnioC);
short LlenaListaPtosAgua(BDatos &BD, QTreeWidget *Lista, const QString &CifNif, short AnioC);
// Imagenes, when given, are the parcel tree's pictures: a row whose picture
// they lack shows the crop's ("I" + crop number). The vegetable crop's
// column 8 is widened for its text.
short LlenaListaParcelasExpl(BDatos &BD, QTreeWidget *Parcelas, QTreeWidget *Asesores, const QString &Titular,
                             short AnioC, short Ciclo, const ImagenesArbol *Imagenes = nullptr);

// The row key of a list row ("" for none) and the row of a key (ignoring
// case; -1 none).
QString ClaveFila(const QTreeWidget *Lista, int fila);
int FilaDeClave(const QTreeWidget *Lista, const QString &clave);
