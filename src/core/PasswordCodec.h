#pragma once
#include <QString>

// The encoding of a remembered password in Acilis.ini: the character codes as a bit stream,
// six bits a symbol over the program's own 64-symbol alphabet, no padding. n characters give
// ceil(8n / 6) symbols. Only codes 0..255 can be carried.
namespace PasswordCodec {
// The 64 symbols in order of their value (letters, digits, '-' and '_', none of them special
// in an INI file).
QString alphabet();
// Whether every character of the text has a code from 0 to 255.
bool canEncode(const QString &text);
// The symbols of the text; the empty text when the text cannot be encoded.
QString encode(const QString &text);
// The characters of the symbols. Decoding stops at the first symbol outside the alphabet and
// keeps what came before; bits left over at the end are dropped.
QString decode(const QString &symbols);
} // namespace PasswordCodec
