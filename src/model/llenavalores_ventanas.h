#pragma once

#include "llenavalores.h"

class QComboBox;
class QTreeWidget;

// The list-view and combo fillers of llenavalores.h on their widgets: the
// item key in column 0, Qt::UserRole, sub-item n in column n; the machine
// combo keeps its keys in Qt::UserRole. Results as the plain fillers give.

// Clears the list and adds the rows of LlenaFilasAgenda.
short LlenaListaAgenda(BDatos &BD, QTreeWidget *Lista, short TipoEntidad, bool ConBorrar, bool ConAnadir,
                       bool ConIgualar);

// Appends the rows of LlenaFilasCuadernos.
short LlenaListaCuadernos(BDatos &BD, QTreeWidget *Lista, short Anio, const QString &TercerCaracter,
                          const QString &SubItem);

// Clears the combo and adds the entries of LlenaEntradasMaquinas, without
// a signal of the combo and without a chosen entry; on error the combo
// stays empty.
short LlenaComboMaquinas(BDatos &BD, QComboBox *Combo, const QString &Grupo, bool ConAnadir, bool ConBorrar);

// Clears the list and adds the rows of LlenaFilasMaquinas.
short LlenaListaMaquinas(BDatos &BD, QTreeWidget *Lista, const QString &Grupo);
