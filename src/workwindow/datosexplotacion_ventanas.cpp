/*
 * Shows the farm's data in the panel's tree widgets. Each routine has the plain filler of the same
 * data collect its rows in a local list, then Muestra replaces the widget's contents with them, so
 * rows gathered before an error are still shown. The key lookups at the end read back the key kept
 * in column 0.
 */
#include "datosexplotacion_ventanas.h"

#include "core/cultivoactual.h"
#include "core/listas_ventanas.h"
#include "platform/twips.h"

#include <QTreeWidget>

using namespace Globales;

namespace {

// Empties the list and shows the rows; hands back the filler's result.
short Muestra(QTreeWidget *Lista, const QList<FilaVista> &filas, short resultado)
{
    Lista->clear();
    AnadeFilas(Lista, filas);
    return resultado;
}

} // namespace

void LlenaListaUsuarProf(BDatos &BD, QTreeWidget *Lista, const QString &CifNif, short AnioC)
{
    QList<FilaVista> filas;
    // Cleared before the query because an error opening it leaves this function: the list is then
    // empty instead of showing the previous farm's rows.
    Lista->clear();
    LlenaFilasUsuarProf(BD, filas, CifNif, AnioC);
    Muestra(Lista, filas, 1);
}

short LlenaListaMaquinasExpl(BDatos &BD, QTreeWidget *Lista, const QString &CifNif, short AnioC)
{
    QList<FilaVista> filas;
    // The filler runs as an argument, so filas, passed by reference, is already full when the body
    // of Muestra reads it.
    return Muestra(Lista, filas, LlenaFilasMaquinasExpl(BD, filas, CifNif, AnioC));
}

short LlenaListaPtosAgua(BDatos &BD, QTreeWidget *Lista, const QString &CifNif, short AnioC)
{
    QList<FilaVista> filas;
    return Muestra(Lista, filas, LlenaFilasPtosAgua(BD, filas, CifNif, AnioC));
}

short LlenaListaParcelasExpl(BDatos &BD, QTreeWidget *Parcelas, QTreeWidget *Asesores, const QString &Titular,
                             short AnioC, short Ciclo, const ImagenesArbol *Imagenes)
{
    QList<FilaVista> parcelas, asesores;
    const short r = LlenaFilasParcelasExpl(BD, parcelas, asesores, Titular, AnioC, Ciclo);
    Muestra(Parcelas, parcelas, r);
    Muestra(Asesores, asesores, r);
    if (CultivoAct == QLatin1String("Horticolas"))
        Parcelas->setColumnWidth(8, PixelesDeTwips(6000));
    if (Imagenes) {
        // Fallback for rows whose own picture is not in the map: with crop 19 it is the picture
        // under "I19".
        const QIcon delCultivo = Imagenes->value(QStringLiteral("I") + QString::number(NoCultivoActual));
        for (int i = 0; i < Parcelas->topLevelItemCount(); ++i) {
            QTreeWidgetItem *fila = Parcelas->topLevelItem(i);
            fila->setIcon(0, Imagenes->value(fila->data(0, RolImagen).toString(), delCultivo));
        }
    }
    return r;
}

QString ClaveFila(const QTreeWidget *Lista, int fila)
{
    // topLevelItem gives nullptr for a row out of range, so a bad index yields "" just as a null
    // list does.
    const QTreeWidgetItem *item = Lista ? Lista->topLevelItem(fila) : nullptr;
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

int FilaDeClave(const QTreeWidget *Lista, const QString &clave)
{
    for (int i = 0; Lista && i < Lista->topLevelItemCount(); ++i)
        if (ClaveFila(Lista, i).compare(clave, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
