/*
 * Hashes passwords into libsodium's Argon2id strings, checks a password against a stored value,
 * and makes random passwords. Each of these first calls ensureSodium, which starts libsodium once
 * per process.
 */
#include "app/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void ensureSodium()
{
    // The static is set on the first call only, so a failed start makes every later call throw as
    // well.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not start");
}
} // namespace

namespace Passwords {

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

bool verify(const QString &stored, const QString &password)
{
    if (!isHash(stored)) return !stored.isEmpty() && stored == password;
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

QString generate(int length)
{
    ensureSodium();
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ23456789";
    QString out;
    // The pick is below the letter count, which is the array size less its closing zero. The
    // alphabet leaves out i, l, o, I, L, O, 0 and 1. A length of zero or less gives an empty
    // string.
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return out;
}

} // namespace Passwords
