#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// ISO-8859-9 (Latin-5, Turkish): Latin-1 with six positions given to Turkish letters:
// 0xD0 Ğ, 0xDD İ, 0xDE Ş, 0xF0 ğ, 0xFD ı, 0xFE ş. The Latin-1 letters Ð Ý Þ ð ý þ that
// those bytes held are therefore not representable.
namespace Iso88599 {
// Whether the character (a Unicode code point) has a byte in ISO-8859-9.
bool canEncode(char32_t codePoint);
// Whether every character of the text has a byte (a lone surrogate has none).
bool canEncode(const QString &text);
// The characters of the text that have no byte, each once, in order of first appearance.
QList<char32_t> unencodable(const QString &text);
// One byte a character; a character without a byte is written as '?' and clears *ok.
QByteArray encode(const QString &text, bool *ok = nullptr);
// Every byte has a character, so decoding cannot fail.
QString decode(const QByteArray &bytes);
} // namespace Iso88599
