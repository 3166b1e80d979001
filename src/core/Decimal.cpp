#include "core/Decimal.h"

#include <cmath>
#include <mutex>

namespace {
// Multiplies up 10^n one step at a time; with scale kept to 0..18 the result fits in qint64.
qint64 pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
} // namespace

Decimal Decimal::fromString(const QString &input, bool *ok)
{
    QString text = input.trimmed();
    // Thousands commas are dropped, so "1,200.5" parses as units 12005 at scale 1.
    text.remove(QLatin1Char(','));
    Decimal d;
    bool good = !text.isEmpty();
    bool negative = false;
    int i = 0;
    if (good && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    bool point = false, digits = false;
    for (; good && i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            // Checked before the digit is appended, so units*10+9 cannot overflow; a nineteenth
            // decimal digit is refused as well.
            if (d.units > (std::numeric_limits<qint64>::max() - 9) / 10 || d.scale >= 18) {
                good = false;
                break;
            }
            d.units = d.units * 10 + (c.unicode() - '0');
            if (point) ++d.scale;
        } else {
            good = false;
        }
    }
    good = good && digits;
    // Any failure yields zero, and negating zero afterwards keeps it zero.
    if (!good) d = Decimal();
    if (negative) d.units = -d.units;
    if (ok) *ok = good;
    return d;
}

Decimal Decimal::fromDouble(double value, int scale)
{
    Decimal d;
    d.scale = scale;
    d.units = static_cast<qint64>(std::llround(value * static_cast<double>(pow10(scale))));
    return d;
}

QString Decimal::toString() const
{
    const bool negative = units < 0;
    // Negates through units+1 so that even the most negative qint64 gets its magnitude. Example:
    // -25 at scale 2 gives "25", padded to "025", then "0.25" and "-0.25".
    const quint64 a = negative ? static_cast<quint64>(-(units + 1)) + 1 : static_cast<quint64>(units);
    QString digits = QString::number(a);
    if (scale > 0) {
        if (digits.size() <= scale) digits = digits.rightJustified(scale + 1, QLatin1Char('0'));
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

double Decimal::toDouble() const { return static_cast<double>(units) / static_cast<double>(pow10(scale)); }

Decimal Decimal::rescaled(int newScale) const
{
    Decimal d;
    d.scale = newScale;
    if (newScale >= scale) {
        d.units = units * pow10(newScale - scale);
    } else {
        const qint64 p = pow10(scale - newScale);
        qint64 q = units / p, r = units % p;
        // Half away from zero: 125 at scale 2 to scale 1 gives q=12 and r=5, and 5*2>=10 makes it
        // 13; -125 gives -13.
        if (std::llabs(r) * 2 >= p) q += units < 0 ? -1 : 1;
        d.units = q;
    }
    return d;
}

bool Decimal::operator==(const Decimal &o) const
{
    // Both sides are compared at the finer scale, so 1.5 and 1.50 are equal.
    const int s = std::max(scale, o.scale);
    return rescaled(s).units == o.rescaled(s).units;
}

void Decimal::registerType()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    });
}
