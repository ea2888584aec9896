/*
 * Copies a QTreeWidget into a plain Listado and passes that copy to the printing, Excel and CSV
 * routines, which never touch the widget. Each call reads the widget afresh through ListadoDe.
 * Printing after a dialog works on one shared QPrinter: the dialog and the orientation set it up
 * first, then the system Lienzo prints on it.
 */
#include "core/listados_ventanas.h"

#include <QPrintDialog>
#include <QPrinter>

#include "core/lienzo.h"
#include "platform/fallos.h"
#include "platform/mensajes.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Gives the three exports one answer for a null list: the empty path that their other failures
// also return.
QString sinLista()
{
    Mensajes::MsgBox(QStringLiteral("No hay lista que exportar"), Mensajes::vbCritical);
    return QString();
}

} // namespace

Listado ListadoDe(QTreeWidget *Lista)
{
    Listado listado;
    if (!Lista)
        return listado;
    QList<int> indices;
    QHeaderView *cabecera = Lista->header();
    for (int v = 0; v < Lista->columnCount(); ++v) {
        // Visual positions become logical indices, which the widget's column calls expect. With
        // columns dragged into the order 2, 0, 1, indices holds {2, 0, 1} and each row is read
        // that way, keeping cells under their titles.
        const int c = cabecera->logicalIndex(v);
        if (c < 0)
            continue;
        indices.append(c);
        // Width 0 keeps a hidden column in the exports, while ImprimeListado skips its title.
        const double ancho = Lista->isColumnHidden(c) ? 0 : double(TwipsDePixeles(Lista->columnWidth(c)));
        listado.columnas.append({Lista->headerItem() ? Lista->headerItem()->text(c) : QString(), ancho});
    }
    for (int r = 0; r < Lista->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = Lista->topLevelItem(r);
        QStringList fila;
        for (int c : indices)
            fila.append(item->text(c));
        listado.filas.append(fila);
    }
    return listado;
}

void ImprimeListView(QTreeWidget *Lista, const QString &Titulo, const QString &Subtitulo,
                     const QString &Pie)
{
    ImprimeListView(Lienzo::ImpresoraSistema(), Lista, Titulo, Subtitulo, Pie);
}

void ImprimeListView(Lienzo &Impresora, QTreeWidget *Lista, const QString &Titulo,
                     const QString &Subtitulo, const QString &Pie)
{
    if (Lista)
        ImprimeListado(Impresora, ListadoDe(Lista), Titulo, Subtitulo, Pie);
}

QString ListViewAExcel(QTreeWidget *Lista)
{
    return Lista ? ListadoAExcel(ListadoDe(Lista)) : sinLista();
}

QString ListViewAExcelTexto(QTreeWidget *Lista)
{
    return Lista ? ListadoAExcelTexto(ListadoDe(Lista)) : sinLista();
}

QString ListViewACsv(QTreeWidget *Lista, const QString &Nombre)
{
    return Lista ? ListadoACsv(ListadoDe(Lista), Nombre) : sinLista();
}

namespace {

std::function<bool(QPrinter *)> &guionImpresora()
{
    static std::function<bool(QPrinter *)> guion;
    return guion;
}

} // namespace

void FijaDialogoImpresora(std::function<bool(QPrinter *)> Guion)
{
    guionImpresora() = std::move(Guion);
}

bool AceptaDialogoImpresora(QWidget *padre, QPrinter *printer)
{
    // An empty std::function tests false, so the real dialog runs; calling it would throw.
    if (guionImpresora())
        return guionImpresora()(printer);
    QPrintDialog dialogo(printer, padre);
    return dialogo.exec() == QDialog::Accepted;
}

bool ImprimeListViewConDialogo(QWidget *padre, QTreeWidget *Lista, const ImpresionLista &Como)
{
    try {
        Lienzo &impresora = Lienzo::ImpresoraSistema();
        auto *printer = static_cast<QPrinter *>(impresora.Dispositivo());
        if (!AceptaDialogoImpresora(padre, printer))
            return false;
        // Set after the dialog to override the user's choice, and before the list is printed.
        if (Como.Apaisada)
            printer->setPageOrientation(QPageLayout::Landscape);
        ImprimeListView(impresora, Lista, Como.Titulo, Como.Subtitulo, Como.Pie);
    } catch (const ErrorDestinoImpresion &) {
        // An unusable printer is reported to the user, while other standard exceptions go to
        // AnotaFallo; both return false and skip the notice below.
        Mensajes::MsgBox(ErrorDestinoImpresion::Texto(), Mensajes::vbExclamation);
        return false;
    } catch (const std::exception &) {
        AnotaFallo();
        return false;
    }
    if (Como.Aviso)
        Mensajes::MsgBox(QStringLiteral("Documento enviado a la impresora"));
    return true;
}
