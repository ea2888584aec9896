/*
 * Picks an entry of a ControlLista by its text, walking from the top with a comparison that the
 * item views share, and falls back on a default position.
 */
#include "core/listas.h"

#include "core/controllista.h"

#include <stdexcept>

bool CoincideEnLista(bool exacto, const QString &entrada, const QString &texto)
{
    // An empty texto is contained in any entry, so without exacto it picks the first.
    return exacto ? entrada.compare(texto, Qt::CaseInsensitive) == 0
                  : entrada.contains(texto, Qt::CaseInsensitive);
}

short SeleccionaEnLista(bool exacto, ControlLista &lista, const QString &texto, short indiceDefecto)
{
    const int cuenta = lista.ListCount();
    if (cuenta == 0)
        return -1;
    for (int i = 0; i < cuenta; ++i) {
        if (CoincideEnLista(exacto, lista.List(i), texto)) {
            lista.Elige(i);
            return 1;
        }
    }
    if (indiceDefecto != -1) {
        if (indiceDefecto < 0 || indiceDefecto >= cuenta)
            throw std::out_of_range("posición fuera de la lista");
        lista.Elige(indiceDefecto);
    }
    return 0;
}
