#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

// The Windows-1252 code page of the text files peers read and write. The
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the control characters of the same number, as Windows reads
// them, so every byte has a character and back.
namespace Windows1252 {

// The character of a byte.
QChar Caracter(unsigned char byte);
// The byte of a character; -1 when the code page lacks it.
int Byte(QChar c);

QString Decodifica(QByteArrayView bytes);
// Characters the code page lacks become "?".
QByteArray Codifica(QStringView texto);

} // namespace Windows1252
