#include "llenavalores_ventanas.h"

#include "core/listas_ventanas.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

short LlenaListaAgenda(BDatos &BD, QTreeWidget *Lista, short TipoEntidad, bool ConBorrar, bool ConAnadir,
                       bool ConIgualar)
{
    QList<FilaVista> filas;
    const short r = LlenaFilasAgenda(BD, filas, TipoEntidad, ConBorrar, ConAnadir, ConIgualar);
    Lista->clear();
    AnadeFilas(Lista, filas);
    return r;
}

short LlenaListaCuadernos(BDatos &BD, QTreeWidget *Lista, short Anio, const QString &TercerCaracter,
                          const QString &SubItem)
{
    QList<FilaVista> filas;
    const short r = LlenaFilasCuadernos(BD, filas, Anio, TercerCaracter, SubItem);
    AnadeFilas(Lista, filas);
    return r;
}

short LlenaComboMaquinas(BDatos &BD, QComboBox *Combo, const QString &Grupo, bool ConAnadir, bool ConBorrar)
{
    QList<EntradaLista> entradas;
    const short r = LlenaEntradasMaquinas(BD, entradas, Grupo, ConAnadir, ConBorrar);
    const QSignalBlocker bloqueo(Combo);
    Combo->clear();
    if (r == 0)
        return 0;
    AnadeEntradas(Combo, entradas);
    Combo->setCurrentIndex(-1);
    return r;
}

short LlenaListaMaquinas(BDatos &BD, QTreeWidget *Lista, const QString &Grupo)
{
    QList<FilaVista> filas;
    const short r = LlenaFilasMaquinas(BD, filas, Grupo);
    Lista->clear();
    AnadeFilas(Lista, filas);
    return r;
}
