/*
 * Packs text with character codes 0 to 255 into six-bit symbols over the 64-symbol table, and
 * unpacks them again. Both directions keep a bit accumulator that is emptied from the top as whole
 * symbols or characters become available.
 */
#include "core/PasswordCodec.h"

namespace PasswordCodec {

namespace {
constexpr char16_t symbols[] = u"8fIStavumbq3XezATNopRhckJP5dFMEyxD9i0_Gj6Hr1sL-YQU4Z2WVCBnOK7wgl";
static_assert(sizeof(symbols) / sizeof(symbols[0]) == 65);

int positionOf(QChar c)
{
    for (int p = 0; p < 64; ++p) {
        if (symbols[p] == c.unicode()) return p;
    }
    return -1;
}
} // namespace

QString alphabet() { return QString::fromUtf16(symbols, 64); }

bool canEncode(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) return false;
    }
    return true;
}

QString encode(const QString &text)
{
    if (!canEncode(text)) return {};
    QString out;
    out.reserve((text.size() * 8 + 5) / 6);
    quint32 acc = 0;
    int bits = 0;
    for (const QChar c : text) {
        acc = (acc << 8) | c.unicode();
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += QChar(symbols[acc >> bits]);
            acc &= (1u << bits) - 1;
        }
    }
    if (bits > 0) out += QChar(symbols[acc << (6 - bits)]);
    return out;
}

QString decode(const QString &encoded)
{
    QString out;
    quint32 acc = 0;
    int bits = 0;
    for (const QChar c : encoded) {
        const int p = positionOf(c);
        // A character not in the table, or any character after it, ends decoding.
        if (p < 0) break;
        acc = (acc << 6) | quint32(p);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += QChar(char16_t((acc >> bits) & 0xFFu));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

} // namespace PasswordCodec
