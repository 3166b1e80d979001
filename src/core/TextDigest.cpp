/*
 * Computes the digest in one pass. The text's code units are packed into little-endian 32-bit
 * message words with padding and a bit length; each 64-byte block is run through compress, in
 * order, on a shared four-word state; the state is then printed byte by byte in hexadecimal. K and
 * S are the per-step constants and rotation amounts compress uses.
 */
#include "core/TextDigest.h"

#include "core/TurkishText.h"

#include <array>
#include <vector>

namespace TextDigest {

namespace {

constexpr std::array<quint32, 64> K = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr std::array<int, 64> S = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

// c is always one of S's values, 4 to 23, so neither shift reaches 32.
inline quint32 rotl(quint32 x, int c) { return (x << c) | (x >> (32 - c)); }

// Runs one block m of 16 words through 64 steps in four groups of 16, each group with its own
// mixing function f and order g of message words. It then adds the four working words into state.
void compress(std::array<quint32, 4> &state, const quint32 *m)
{
    quint32 a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        quint32 f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const quint32 next = b + rotl(a + f + K[i] + m[g], S[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

QString digest(const QString &text)
{
    const qsizetype n = text.size();
    // A block holds one byte per unit, the 0x80 end marker and 8 length bytes: 0 to 55 units take
    // one block, 56 to 119 take two.
    const qsizetype blocks = (n + 8) / 64 + 1;
    std::vector<quint32> w(static_cast<size_t>(16 * blocks), 0);
    const auto *units = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        // The whole unit is shifted: its high byte lands in byte i + 1, or falls off the word.
        w[static_cast<size_t>(i / 4)] |= static_cast<quint32>(units[i]) << (8 * (i % 4));
    }
    // The end marker goes in the byte right after the last unit; the vector starts zeroed, so the
    // bytes after it are the padding.
    w[static_cast<size_t>(n / 4)] |= 0x80u << (8 * (n % 4));
    // The length in bits goes in the second-to-last word of the last block; the last word stays 0.
    w[static_cast<size_t>(16 * blocks - 2)] = static_cast<quint32>(n) * 8u;

    std::array<quint32, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (qsizetype blk = 0; blk < blocks; ++blk) compress(state, w.data() + 16 * blk);

    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(32);
    // Each state word is printed lowest byte first, two digits per byte, 32 digits in all.
    for (quint32 word : state) {
        for (int byte = 0; byte < 4; ++byte) {
            const quint32 v = (word >> (8 * byte)) & 0xffu;
            out += QLatin1Char(hex[v >> 4]);
            out += QLatin1Char(hex[v & 0xfu]);
        }
    }
    return out;
}

// The hex digits contain no "i", so the Turkish rules change nothing here and a-f simply become
// A-F.
QString fileDigest(const QString &text) { return TurkishText::upper(digest(text)); }

} // namespace TextDigest
