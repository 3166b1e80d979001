#include "core/IdentityNumber.h"

namespace IdentityNumber {

bool isValid(const QString &text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    // Worked on the digits rather than a machine integer, so no length can overflow; shorter
    // numbers behave as if padded with leading zeros, as the number itself would.
    const QString digits = text.rightJustified(11, u'0');
    const qsizetype n = digits.size();
    int d[9];
    for (int k = 0; k < 9; ++k) d[k] = digits.at(n - 11 + k).digitValue();
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    const int c10 = (10 - (3 * odd + even) % 10) % 10;
    const int c11 = (10 - (3 * (even + c10) + odd) % 10) % 10;
    return digits.at(n - 2).digitValue() == c10 && digits.at(n - 1).digitValue() == c11;
}

} // namespace IdentityNumber
