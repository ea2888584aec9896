#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The farm notebook as a word-processor document: an Office Open XML text
// document (the format of Word's .docx, which Word and LibreOffice open
// whatever the file's extension) on A4 landscape pages, each holding one
// picture, in the order given.
//
// Paginas are PNG pictures of one page each (an empty list gives a document
// of one blank page). The document is written beside Ruta under a temporary
// name and renamed onto Ruta only when whole, so a failure leaves Ruta as it
// was (a file there is replaced only then). True when written; false with
// the reason in Error.
bool EscribeDocumentoCE(const QString &Ruta, const QList<QByteArray> &Paginas, QString &Error);
