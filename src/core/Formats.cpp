/*
 * Fixed text forms for dates, times and amounts that do not follow the system locale, plus parsers
 * for the typed date and time forms; text() routes any stored value through the same date and time
 * forms.
 */
#include "core/Formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace Formats {

QString date(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString time(const QTime &t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(); }

QString amount(double value, int decimals)
{
    const bool negative = value < 0;
    // Rounding to whole units happens once, on the magnitude. Example: 1200.5 with 2 decimals
    // gives 120050 units, whole 1200, fraction "50", and finally "1,200.50".
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
    const qint64 units = static_cast<qint64>(scaled);
    qint64 whole = units;
    QString frac;
    if (decimals > 0) {
        qint64 p = 1;
        for (int i = 0; i < decimals; ++i) p *= 10;
        whole = units / p;
        frac = QString::number(units % p).rightJustified(decimals, QLatin1Char('0'));
    }
    QString digits = QString::number(whole);
    // Inserts a comma every three digits, counting from the right.
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    // A value that rounds to zero, such as -0.004, gets no minus sign.
    QString out = negative && units != 0 ? QStringLiteral("-") + digits : digits;
    if (decimals > 0) out += QLatin1Char('.') + frac;
    return out;
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    // QDate rejects impossible days, so "31.02.2020" matches the pattern but gives an invalid
    // date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QTime parseTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    // Seconds default to 0 when only HH:MM is given; out-of-range parts such as 25:00 give an
    // invalid time.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

QString text(const QVariant &value)
{
    // Null and invalid values both give the empty text.
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QTime:
        return time(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return date(dt.date()) + QLatin1Char(' ') + time(dt.time());
    }
    default:
        return value.toString();
    }
}

} // namespace Formats
