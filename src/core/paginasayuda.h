#pragma once

#include <QString>

// The program's help, read offline: a help file name ("Parvel.chm",
// "ParvelN.chm", "Ayuda_VADAD.chm", letter case ignored) stands for the
// folder ayuda/<its name in lower case, without extension> of the folder the
// path names (the program folder for a bare name). That folder's
// contextos.txt maps context numbers to its pages, "number page.html" a line,
// 0 the first page; other lines are skipped, and so is a page name that is
// not a plain file name of the folder.

// The page of a help command: for command 15 the page of context Dato; for
// command 0, or a context the map lacks, the first page. "" when the folder,
// its map or the page is missing.
QString PaginaAyuda(const QString &ArchivoAyuda, int Comando, int Dato);
