/*
 * Converts between Unicode text and ISO-8859-9 bytes through one table of six differing positions.
 * byteOf() maps a code point to its byte or to -1. Encoding, both checks and the listing all go
 * through it, while decoding reads the same table the other way.
 */
#include "core/Iso88599.h"

#include <QList>
#include <QStringView>

namespace Iso88599 {

namespace {

struct Pair {
    unsigned char byte;
    char16_t unit;
};

// The positions where ISO-8859-9 differs from Latin-1.
constexpr Pair turkish[] = {
    {0xD0, u'\u011E'}, {0xDD, u'\u0130'}, {0xDE, u'\u015E'}, {0xF0, u'\u011F'}, {0xFD, u'\u0131'}, {0xFE, u'\u015F'},
};

// The byte of a code point, or -1.
int byteOf(char32_t cp)
{
    // Every code point below 0xD0 is the same byte in both character sets.
    if (cp < 0xD0) return int(cp);
    for (const Pair &p : turkish) {
        if (cp == p.unit) return p.byte;
        // Example: U+0130 gives 0xDD and U+00DD gives -1, while U+00E9 matches nothing here and
        // gives 0xE9 below.
        if (cp == p.byte) return -1; // the Latin-1 letter that lost its place
    }
    return cp <= 0xFF ? int(cp) : -1;
}

// Walks the text by code points; a lone surrogate comes out as itself.
template <typename F> void forEachCodePoint(const QString &text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair becomes one code point, so a character outside the BMP yields one
        // '?' in encode() and one entry in unencodable().
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            f(char32_t(c.unicode()));
        }
    }
}

} // namespace

bool canEncode(char32_t codePoint) { return byteOf(codePoint) >= 0; }

bool canEncode(const QString &text)
{
    for (const QChar c : text) {
        // Works on UTF-16 units; a surrogate unit lies above 0xFF and so fails, which gives the
        // same answer as a check by code point.
        if (byteOf(c.unicode()) < 0) return false;
    }
    return true;
}

QList<char32_t> unencodable(const QString &text)
{
    QList<char32_t> out;
    forEachCodePoint(text, [&out](char32_t cp) {
        if (byteOf(cp) < 0 && !out.contains(cp)) out.append(cp);
    });
    return out;
}

QByteArray encode(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    forEachCodePoint(text, [&](char32_t cp) {
        const int b = byteOf(cp);
        if (b < 0) all = false;
        // The output keeps one byte for each code point, with '?' holding the place of each one
        // that has no byte.
        out.append(b < 0 ? '?' : char(b));
    });
    if (ok) *ok = all;
    return out;
}

QString decode(const QByteArray &bytes)
{
    // One character per byte, so every slot of the uninitialized string is written.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char16_t u = b;
        for (const Pair &p : turkish) {
            if (p.byte == b) u = p.unit;
        }
        *dst++ = QChar(u);
    }
    return out;
}

} // namespace Iso88599
