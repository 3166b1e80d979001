#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One person of the notification file: the values of a TEMP row, keyed by the upper-case
// column name ("ADI", "GELISTARIHI", ...). A missing column reads as null. Values may be of
// any type Formats::text understands (QString, QDate, QTime, numbers); a date given as text
// must be in the DD.MM.YYYY form.
struct NotificationPerson {
    QHash<QString, QVariant> values;

    QVariant value(const QString &column) const { return values.value(column); }
};

// The notification file as it is written: the body lines (what the wizard's last page shows),
// the body text (each body line plus CR LF) and its digest, and the bytes of the whole file.
struct NotificationFile {
    QStringList bodyLines;
    QString bodyText;
    QString digest; // 32 upper-case hexadecimal digits of bodyText
    QByteArray bytes;
};

struct NotificationWriteResult {
    bool ok = false;
    QString path;  // the file's full path, native separators
    QString error; // Turkish text for the user when ok is false
};

// The daily guest-notification file (XML, ISO-8859-9, CR LF line ends, digest on line 2).
// Values are written in a safe form: & < > " ' become &amp; &lt; &gt; &quot; &apos;, a character
// that ISO-8859-9 cannot hold, and CR, LF and TAB, become a decimal character reference
// (&#8364;), so every value stays on its line and every character reaches the reader. A character
// that XML 1.0 forbids even as a reference (the control characters other than TAB, CR and LF,
// U+FFFE, U+FFFF) is written as a space, since one of them makes the whole file unreadable. The
// digest covers the text exactly as written.
namespace NotificationWriter {
inline const QString programName = QStringLiteral("ZeravOtel");
inline const QString programVersion = QStringLiteral("4.0.3");
inline const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>");

// The TEMP columns the file reads, for a caller that selects only these.
QStringList columns();

// Builds the file for the persons in order (SiraNo counts from 1). facilityCode is the code
// of the facility as entered; writtenAt is the moment of writing (the Tarih attribute).
NotificationFile build(const QList<NotificationPerson> &persons, const QString &facilityCode,
                       const QDateTime &writtenAt);

// The file of a day in a folder: folder/YYYY-MM-DD.xml, with native separators.
QString filePath(const QString &folder, const QDate &day);

// Writes the file of the day into the folder, replacing a file of that name. The bytes go to a
// temporary file beside it that is renamed into place, so a failure leaves the earlier file.
NotificationWriteResult write(const QString &folder, const QDate &day, const NotificationFile &file);

// Whether XML 1.0 forbids the character everywhere, even as a character reference.
bool forbiddenInXml(char32_t c);
bool hasForbiddenCharacter(const QString &value);
// The attributes of the person whose value holds such a character (written with spaces).
QStringList attributesWithForbiddenCharacters(const NotificationPerson &person);

// The safe form of a value, as described above.
QString escaped(const QString &value);

// DD.MM.YYYY to YYYY-MM-DD by character positions (7-10, 4-5, 1-2); empty gives "--".
QString reorderedDate(const QString &ddmmyyyy);
} // namespace NotificationWriter
