#pragma once

#include "notebook/salidace.h"

#include <QImage>
#include <QList>
#include <QString>

class QWidget;

// A preview drawn: the page picture and its drawing in device pixels.
struct VistaCE {
    QImage Imagen;
    QList<Lienzo::Trazo> Trazos;
};

// The proposed file name of a notebook's document: the code with every "/"
// made "-", and ".doc".
QString NombreDocumentoCE(const QString &Cuaderno);

// The pages of Partes, in their order, on the output Modo:
// - "Imp": the print dialog first (A4, a PDF file one of its choices); a
//   cancelled dialog prints nothing. Every page goes landscape into one
//   printer document.
// - "Prev": drawn on the preview picture, which Vista receives.
// - "Doc": the save dialog "Fichero Exportación" proposing
//   NombreDocumentoCE(Cuaderno); cancelled, or a file there the user does not
//   want replaced, nothing is written. The document is written whole or not
//   at all, then opened by the desktop's program.
// A part that answers false stops the output: no document is written (what
// the printer received stays). A failure of the database, of the output or
// of the writing is shown in one message box. True when the pages went out.
bool SacaPaginasCE(QWidget *Padre, const QString &Modo, const QString &Cuaderno, const QList<ParteSalidaCE> &Partes,
                   VistaCE *Vista = nullptr);
