#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// The program-wide text forms of values: DD.MM.YYYY, HH:MM:SS, 1,200.50.
namespace Formats {
QString date(const QDate &d);                   // "19.07.2018", empty for an invalid date
QString time(const QTime &t);                   // "08:05:09", empty for an invalid time
QString amount(double value, int decimals = 2); // "1,200.50"
QDate parseDate(const QString &text);           // DD.MM.YYYY (also D.M.YYYY); invalid when it is not a date
QTime parseTime(const QString &text);           // HH:MM:SS or HH:MM
// The text form of any stored value: dates and times in the forms above, numbers plain,
// null as the empty text.
QString text(const QVariant &value);
} // namespace Formats
