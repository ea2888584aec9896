/*
 * Refills a combo box or list widget from EntradasMuestreos; creating each QListWidgetItem with
 * the list as parent inserts it and passes ownership.
 */
#include "catalogos_ventanas.h"

#include "core/listas_ventanas.h"

#include <QComboBox>
#include <QListWidget>

void LlenaComboMuestreos(QComboBox *Lista)
{
    Lista->clear();
    AnadeEntradas(Lista, EntradasMuestreos());
}

void LlenaComboMuestreos(QListWidget *Lista)
{
    Lista->clear();
    for (const EntradaLista &e : EntradasMuestreos()) {
        auto *item = new QListWidgetItem(e.texto, Lista);
        item->setData(Qt::UserRole, e.dato);
    }
}
