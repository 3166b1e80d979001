#pragma once
#include <QString>

// Passwords of the user table are kept as Argon2id hashes.
namespace Passwords {
QString hash(const QString &password);
bool isHash(const QString &stored);
// True when the password matches the stored value: a hash, or - for a registry made
// elsewhere - the password itself, compared exactly.
bool verify(const QString &stored, const QString &password);
QString generate(int length = 12); // a random password of letters and digits
} // namespace Passwords
