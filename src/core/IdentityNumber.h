#pragma once
#include <QString>

// The check of the Turkish identity number (T.C. Kimlik No): the tenth digit is
// (7 x odd-place sum - even-place sum) mod 10 of the first nine, the eleventh the sum of the
// first ten mod 10. Only the digits are checked, not the length or a leading zero.
namespace IdentityNumber {
// True when the text is a number (decimal digits only) whose last two digits are the check
// digits of the nine digits before them. Empty text, letters, signs and spaces fail.
bool isValid(const QString &text);
} // namespace IdentityNumber
