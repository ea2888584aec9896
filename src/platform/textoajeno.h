#pragma once

#include <QByteArrayView>
#include <QString>

// The text of a file written by another program (a spreadsheet, a text
// editor, a peer's export), in the encodings those programs save:
// - UTF-16, little or big endian, with its byte-order mark ("Texto
//   Unicode", "Unicode"); without the mark when the zero bytes of its ASCII
//   tell it;
// - UTF-8, with or without its mark;
// - otherwise a single-byte code page: Windows-1252 ("CSV", "Texto") or the
//   MS-DOS code page 850 ("CSV (MS-DOS)", "Texto (MS-DOS)"), the one whose
//   reading gives letters inside words where the other gives signs or
//   box-drawing characters. Plain ASCII reads the same in every one.
// The mark never reaches the text.
namespace TextoAjeno {

enum class Codificacion { Utf8, Utf16LE, Utf16BE, Windows1252, Msdos850 };

// The text of bytes into Texto; false, with Motivo a Spanish sentence that
// names the encoding, when the bytes are UTF-16 or UTF-32 that cannot be
// read whole (cut or damaged) or a single-byte text that neither code page
// reads as words (its names would be stored garbled). Leida, when given,
// gets the encoding read (or tried, on failure: the code page that looked
// likelier for a single-byte text).
//
// A UTF-8 text with bytes among its own that are not UTF-8 reads, by
// Sueltos, as the single-byte text it then is (the other programs' files:
// read in the likelier code page or refused), or EnWindows1252 (a file of
// the program's own that an editor of that code page changed) as its UTF-8
// with each stray byte in Windows-1252, Leida giving Windows1252.
enum class BytesSueltos { TextoDeUnaPagina, EnWindows1252 };
bool Lee(QByteArrayView bytes, QString &Texto, QString &Motivo, Codificacion *Leida = nullptr,
         BytesSueltos Sueltos = BytesSueltos::TextoDeUnaPagina);

// The character of a byte of the MS-DOS code page 850.
QChar Caracter850(unsigned char byte);

// True for a character other programs write as the sign of a negative
// number: "-", the minus sign U+2212 (typographic saves, web pages) and the
// en dash U+2013 (a word processor's correction of a typed "-").
bool EsMenos(QChar c);

} // namespace TextoAjeno
