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

// The print dialog on printer, or guion in its place when set (the tests'
// script): true when the user accepted, false when cancelled.
bool AceptaDialogoImpresora(QWidget *padre, QPrinter *printer, const std::function<bool(QPrinter *)> &guion);
