#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One person of a notification file as read: the attribute values in the order of fields(),
// each exactly as the file holds it after its references are decoded.
using NotificationRow = QStringList;

struct NotificationReadResult {
    bool ok = false;
    QString error;   // Turkish text for the user when ok is false; then rows is empty
    QString warning; // the digest line is missing or does not match the body (the rows still count)
    QList<NotificationRow> rows;
};

// Reads a notification file of our own format (the file NotificationWriter writes): the
// persons of its Konaklama element, one row per Kisi. The file must declare ISO-8859-9; a
// DOCTYPE or an entity declaration is refused before any parsing, so no entity is ever expanded
// and nothing outside the file is read. Dates are checked here so that a file holding a day that
// does not exist is refused as a whole.
namespace NotificationReader {
// 50 MB: a day's file of a large hotel is a few hundred kilobytes.
inline constexpr qint64 maxBytes = 50LL * 1024 * 1024;

// The attribute names in the order of the grid's columns.
const QStringList &fields();
int fieldIndex(const QString &attribute); // -1 when not a field

NotificationReadResult read(const QByteArray &bytes);
NotificationReadResult readFile(const QString &path);

// A date of the file: YYYY-MM-DD, optionally a blank and a time (HH:MM or HH:MM:SS). The empty
// text, blanks and the writer's "--" of an empty date give a null date with *ok true; any other
// text, or a day that does not exist, gives *ok false.
QDate date(const QString &text, bool *ok);
} // namespace NotificationReader
