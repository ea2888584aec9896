#pragma once

#include <QByteArrayView>
#include <QString>

// The text of a file written by another program (a spreadsheet, a text
// editor, a peer's export). A file that starts with the UTF-8 byte-order
// mark, or whose bytes are all valid UTF-8, is read as UTF-8 without the
// mark; any other as Windows-1252. Plain ASCII reads the same either way.
namespace TextoAjeno {

QString Decodifica(QByteArrayView bytes);

} // namespace TextoAjeno
