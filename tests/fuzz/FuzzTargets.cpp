/*
 * Holds the fuzz entry points. Each one turns the raw input bytes into one reader's or codec's
 * input and checks properties that must hold whatever the bytes are. A broken property goes
 * through require, which prints the rule's text to stderr and aborts the process, so both
 * libFuzzer and the corpus replay see it as a crash. targets() is the single registry pairing a
 * name with each function. target() looks a function up by that name, which is what both the
 * fuzzer build and the replay test pass in.
 */
#include "FuzzTargets.h"

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/IniFile.h"
#include "core/Iso88599.h"
#include "core/MachineReadableZone.h"
#include "core/NotificationReader.h"
#include "core/SheetReader.h"
#include "core/TextDigest.h"

namespace Fuzz {
namespace {

// Aborts instead of throwing or returning, because a crash is the only failure the fuzzing driver
// records; the rule text on stderr tells which property broke.
void require(bool holds, const char *rule)
{
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

// Copies the fuzzer's bytes into a QByteArray of the same length, so the readers get their usual
// input type.
QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Accepts the empty string, or two digits, a dot, two digits, a dot and four digits, e.g.
// 03.02.1980. Only the shape is checked, so 99.99.0000 passes as well.
bool isDayText(const QString &text)
{
    static const QRegularExpression day(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"));
    return text.isEmpty() || day.match(text).hasMatch();
}

} // namespace

// A function-local static, so the list is built once, on the first call; its order is the order in
// which the corpus test visits the targets.
const QList<Target> &targets()
{
    static const QList<Target> all = {
        {QStringLiteral("notification_reader"), notificationReader},
        {QStringLiteral("sheet_cell"), sheetCell},
        {QStringLiteral("ini_file"), iniFile},
        {QStringLiteral("mrz"), machineReadableZone},
        {QStringLiteral("text_digest"), textDigest},
        {QStringLiteral("iso88599"), iso88599},
    };
    return all;
}

Function target(const QString &name)
{
    // A linear search in which the first entry with a matching name wins; an unknown name falls
    // through to nullptr, which a caller must check before calling.
    for (const Target &t : targets())
        if (t.name == name) return t.run;
    return nullptr;
}

// The import's XML reader: a refusal has a reason and no rows, a read has rows of every field.
void notificationReader(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const NotificationReadResult r = NotificationReader::read(bytes);
    require(r.ok == r.error.isEmpty(), "a refusal has a reason, a read none");
    if (!r.ok) require(r.rows.isEmpty(), "a refused file gives no rows");
    for (const NotificationRow &row : r.rows)
        require(row.size() == NotificationReader::fields().size(), "every row has every field");
    bool ok = false;
    // Only the first 40 bytes are tried as a date, read as Latin-1 so that every byte becomes one
    // character. The property is that a date reported as not parsed comes back as the null QDate.
    const QDate d = NotificationReader::date(QString::fromLatin1(bytes.left(40)), &ok);
    require(ok || d.isNull(), "a refused date is null");
}

// A spreadsheet cell's number or date as the import's text.
void sheetCell(const std::uint8_t *data, std::size_t size)
{
    // Walks the input in 8-byte steps and copies each step into a double with memcpy, so any bit
    // pattern reaches the formatters, NaN and the infinities included. A trailing piece shorter
    // than a double is skipped; for example, 20 bytes give two values, at offsets 0 and 8.
    for (std::size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
        double value;
        std::memcpy(&value, data + at, sizeof value);
        const QString number = SheetReader::numberText(value);
        require(!number.isEmpty(), "a number has a text");
        if (std::isfinite(value)) {
            bool ok = false;
            number.toDouble(&ok);
            require(ok, "a finite number's text reads back as a number");
            require(!number.endsWith(QLatin1String(".0")), "no trailing .0");
        }
        const QString date = SheetReader::serialDateText(value);
        // The serial-date text is either a non-empty DD.MM.YYYY or exactly the number's own text,
        // so a value that makes no day still produces output.
        require((isDayText(date) && !date.isEmpty()) || date == number, "a date cell is DD.MM.YYYY or its number");
    }
    // The whole input, read as UTF-8, goes through the ISO date converter, which may return empty
    // for what it cannot read.
    require(isDayText(SheetReader::isoDateText(QString::fromUtf8(bytesOf(data, size)))),
            "an .xls date is DD.MM.YYYY or empty");
}

// The settings-file reader: whatever it makes of the bytes, what it would save reads back the
// same.
void iniFile(const std::uint8_t *data, std::size_t size)
{
    IniFile first{QString()};
    first.read(bytesOf(data, size));
    // The round trip is only checked on contents that save() would accept.
    if (!first.unwritableEntry().isEmpty()) return; // save() refuses such contents
    // Checks a fixed point: the second read must reproduce the first written bytes, not the
    // original input, because the first read may normalise the input.
    const QByteArray written = first.bytes();
    IniFile second{QString()};
    second.read(written);
    require(second.bytes() == written, "a written settings file reads back as written");
}

// The document zone: a read has its fields, a refusal names a field.
void machineReadableZone(const std::uint8_t *data, std::size_t size)
{
    // A fixed today makes the birth-date rule, a day not after today, come out the same on every
    // run.
    const QDate today(2026, 1, 10);
    const QString text = QString::fromUtf8(bytesOf(data, size));
    const Mrz::Reading r = Mrz::read(text, today);
    if (r.ok) {
        const Mrz::Document &d = r.document;
        require(r.field.isEmpty() && r.error.isEmpty(), "a read names no field");
        require(!d.documentNumber.isEmpty(), "a read has a document number");
        require(d.birthDate.isValid() && d.birthDate <= today, "a birth date is a day not after today");
        require(d.expiryDate.isValid(), "an expiry date is a day");
        require(QStringList({QStringLiteral("P"), QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("D")})
                    .contains(d.registrationType),
                "the document type is one of the registration's");
        require(d.identityNumber.isEmpty() || d.identityNumber.size() == 11, "an identity number has 11 digits");
        require(!Mrz::registrationSerial(d).isEmpty(), "a read has a serial number");
    } else {
        require(!r.field.isEmpty() && !r.error.isEmpty(), "a refusal names its field");
    }
    // Computed on the raw text whether or not the read succeeded, so for any input it must stay
    // within -1 to 9.
    const int digit = Mrz::checkDigit(text);
    require(digit >= -1 && digit <= 9, "a check digit is a digit or -1");
}

// The file digest over any text (the bytes as UTF-16 code units, lone surrogates included).
void textDigest(const std::uint8_t *data, std::size_t size)
{
    // Each pair of bytes becomes one little-endian UTF-16 code unit, e.g. 0x41 0x00 gives 'A'. An
    // odd last byte is dropped, and lone surrogates are kept so the digest sees invalid UTF-16
    // too.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const QString d = TextDigest::digest(text);
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    require(hex.match(d).hasMatch(), "the digest is 32 lower-case hexadecimal digits");
    // Ties the two digest functions together: the file digest must be the lower-case digest in
    // capitals.
    require(TextDigest::fileDigest(text) == d.toUpper(), "the file's digest is the same in capitals");
}

// ISO-8859-9: every byte decodes, and the text encodes back to the same bytes.
void iso88599(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const QString text = Iso88599::decode(bytes);
    // ISO-8859-9 maps each byte to exactly one character, so decoding must neither merge nor split
    // bytes.
    require(text.size() == bytes.size(), "one character a byte");
    require(Iso88599::canEncode(text), "decoded text can be encoded");
    bool ok = false;
    require(Iso88599::encode(text, &ok) == bytes && ok, "decoding then encoding gives the bytes back");
    // Arbitrary text, with invalid UTF-8 replaced, checks on every input that canEncode and
    // unencodable agree.
    const QString any = QString::fromUtf8(bytes);
    require(Iso88599::canEncode(any) == Iso88599::unencodable(any).isEmpty(),
            "a text can be encoded exactly when nothing in it lacks a byte");
}

} // namespace Fuzz
