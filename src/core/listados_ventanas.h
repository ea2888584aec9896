#pragma once

#include "core/listados.h"

#include <QString>

#include <functional>

class Lienzo;
class QPrinter;
class QTreeWidget;
class QWidget;

// The list routines of listados.h on a list view: a QTreeWidget read as the
// list of a report, one row per top-level item, its columns in the order
// shown (widths at 15 twips to a pixel). The first column holds the item's
// text, the others its sub-items.

// The list view's columns and rows.
Listado ListadoDe(QTreeWidget *Lista);

// ImprimeListado on the program's printer (or on Impresora); a null list
// prints nothing.
void ImprimeListView(QTreeWidget *Lista, const QString &Titulo, const QString &Subtitulo,
                     const QString &Pie);
void ImprimeListView(Lienzo &Impresora, QTreeWidget *Lista, const QString &Titulo,
                     const QString &Subtitulo, const QString &Pie);

// ListadoAExcel, ListadoAExcelTexto and ListadoACsv of the list view; a null
// list is a failure ("No hay lista que exportar", critical icon).
QString ListViewAExcel(QTreeWidget *Lista);
QString ListViewAExcelTexto(QTreeWidget *Lista);
QString ListViewACsv(QTreeWidget *Lista, const QString &Nombre);

// How a list view goes to the printer after the print dialog.
struct ImpresionLista {
    QString Titulo{};
    QString Subtitulo{};
    QString Pie{};
    bool Apaisada = false;  // landscape, whatever the dialog chose
    bool Aviso = true;      // "Documento enviado a la impresora" once printed
};

// The print dialog on the program's printer, then Lista printed there with
// ImprimeListView and the notice. False, with nothing printed and no
// message, when the dialog is cancelled; false too when printing fails
// (the failure is logged, no message).
bool ImprimeListViewConDialogo(QWidget *padre, QTreeWidget *Lista, const ImpresionLista &Como);

// The print dialog on printer, or the tests' script in its place when one
// is set: true when the user accepted, false when cancelled.
bool AceptaDialogoImpresora(QWidget *padre, QPrinter *printer);

// The tests' script of every print dialog: it answers in the dialog's place
// (true accepted) and may set the printer up. An empty one shows the real
// dialog again.
void FijaDialogoImpresora(std::function<bool(QPrinter *)> Guion);
