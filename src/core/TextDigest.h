#pragma once
#include <QString>

// The digest carried on the second line of the notification file. It is MD5 (RFC 1321) run
// over the text's UTF-16 code units, each unit ORed into the message as a whole 16-bit number
// at byte position i. For text within U+0000..U+00FF this is plain MD5 of the Latin-1 bytes;
// above that (ğ, Ğ, ı, İ, ş, Ş among them) the high byte spills into the next message byte,
// so the result differs from MD5 of any byte encoding. The receiving side expects exactly this.
namespace TextDigest {
// 32 lower-case hexadecimal digits.
QString digest(const QString &text);
// The digest as the file writes it: 32 upper-case hexadecimal digits.
QString fileDigest(const QString &text);
} // namespace TextDigest
