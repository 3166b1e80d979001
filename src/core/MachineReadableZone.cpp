/*
 * Reads the machine-readable zone of a passport or identity card as a reader types it. read() runs
 * four steps. zoneLines() normalises the text into lines. formatOf() picks TD1, TD2 or TD3 from
 * the line count and width. checkCharacters() checks the character set. parse() cuts fields at
 * fixed offsets, checks every check digit and ends in classify(). A helper reports a failure by
 * throwing a Refusal that carries a field name from the constants below and a Turkish message.
 * read() catches it, so the caller gets either a full Document with ok set or just the field and
 * error.
 */
#include "core/MachineReadableZone.h"

#include <QStringList>
#include <algorithm>

#include "core/IdentityNumber.h"

namespace Mrz {
namespace {

// Field names shown to the clerk with each refusal.
const QString kZone = QStringLiteral("Makine okunur bölge");
const QString kLength = QStringLiteral("Satır uzunluğu");
const QString kCharacter = QStringLiteral("Karakter");
const QString kDocumentCode = QStringLiteral("Belge kodu");
const QString kIssuingState = QStringLiteral("Veren devlet");
const QString kDocumentNumber = QStringLiteral("Belge numarası");
const QString kBirthDate = QStringLiteral("Doğum tarihi");
const QString kSex = QStringLiteral("Cinsiyet");
const QString kExpiryDate = QStringLiteral("Son geçerlilik tarihi");
const QString kNationality = QStringLiteral("Uyruk");
const QString kPersonalNumber = QStringLiteral("Kişisel numara");
const QString kComposite = QStringLiteral("Bileşik kontrol");
const QString kName = QStringLiteral("Ad soyad");
const QString kIdentityNumber = QStringLiteral("TC.Kimlik No");

struct Refusal {
    QString field;
    QString error;
};

// Throws rather than returns, so helpers such as formatOf() and sex() need no value after a
// refusal.
[[noreturn]] void refuse(const QString &field, const QString &error) { throw Refusal{field, error}; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

bool isFiller(QChar c) { return c == u'<'; }

QString withoutTrailingFillers(QStringView text)
{
    while (!text.isEmpty() && isFiller(text.back())) text.chop(1);
    return text.toString();
}

QChar readerCharacter(QChar c)
{
    // A reader typing through a Turkish keyboard layout may give a dotted or dotless I.
    if (c == u'i' || c == u'ı' || c == u'İ') return u'I';
    // Everything else is upper-cased, so a reader sending lowercase still passes the character
    // check.
    return c.toUpper();
}

QStringList zoneLines(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CRLF is replaced first, so a Windows line break becomes one break and not two.
    t.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString &raw : t.split(u'\n')) {
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty()) continue;
        QString line;
        line.reserve(trimmed.size());
        for (const QChar c : trimmed) line.append(readerCharacter(c));
        lines << line;
    }
    // Some readers send the whole zone without line breaks.
    if (lines.size() == 1) {
        const QString whole = lines.first();
        // Only the three lengths of a whole zone are split: 90 into 3 lines of 30, 72 into 2 of
        // 36, 88 into 2 of 44. Any other length is left for formatOf() to refuse.
        const int width = whole.size() == 90 ? 30 : whole.size() == 72 ? 36 : whole.size() == 88 ? 44 : 0;
        if (width > 0) {
            lines.clear();
            for (int i = 0; i < whole.size(); i += width) lines << whole.mid(i, width);
        }
    }
    return lines;
}

Format formatOf(const QStringList &lines)
{
    const auto shape = [&lines](qsizetype count, qsizetype width) {
        return lines.size() == count &&
               std::all_of(lines.begin(), lines.end(), [width](const QString &l) { return l.size() == width; });
    };
    // Each format needs every line at its exact width; a zone with a short line is refused, not
    // padded.
    if (shape(3, 30)) return Format::TD1;
    if (shape(2, 36)) return Format::TD2;
    if (shape(2, 44)) return Format::TD3;
    if (lines.isEmpty()) refuse(kZone, QStringLiteral("Makine okunur bölge boş."));
    QStringList widths;
    for (const QString &l : lines) widths << QString::number(l.size());
    // Reports the line count and each line's width, so a clerk sees which line came out short.
    refuse(kLength, QStringLiteral("Satır uzunluğu tutmuyor: 3 satır x 30, 2 satır x 36 veya 2 satır x 44 karakter "
                                   "olmalı; okunan %1 satır (%2 karakter).")
                        .arg(lines.size())
                        .arg(widths.join(QLatin1String(", "))));
}

void checkCharacters(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        for (int j = 0; j < lines[i].size(); ++j) {
            const QChar c = lines[i][j];
            // Only 0-9, A-Z and the filler are allowed; line and character positions in the
            // message count from 1.
            if (!isDigit(c) && !isLetter(c) && !isFiller(c))
                refuse(
                    kCharacter,
                    QStringLiteral("Geçersiz karakter \"%1\" (%2. satır, %3. karakter).").arg(c).arg(i + 1).arg(j + 1));
        }
    }
}

void verify(const QString &field, QStringView data, QChar check)
{
    const QString name =
        field == kComposite ? field + QStringLiteral(" hanesi") : field + QStringLiteral(" kontrol hanesi");
    // A check that is not a digit is refused before the comparison, so a -1 from checkDigit()
    // could never match.
    if (!isDigit(check)) refuse(field, QStringLiteral("%1 rakam olmalı (okunan: %2).").arg(name, QString(check)));
    if (checkDigit(data) != check.digitValue()) refuse(field, QStringLiteral("%1 tutmuyor.").arg(name));
}

QString documentCode(QStringView text)
{
    // The text is the first two characters: a type letter of P, I, A or C, then a letter or
    // filler; "P<" comes back as "P".
    if (!QStringView(u"PIAC").contains(text[0]) || !(isLetter(text[1]) || isFiller(text[1])))
        refuse(kDocumentCode, QStringLiteral("Belge kodu tanınmıyor (okunan: %1); pasaport P, kimlik kartı I, A veya "
                                             "C ile başlar.")
                                  .arg(text));
    return withoutTrailingFillers(text);
}

QString stateCode(const QString &field, QStringView text)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return isLetter(c) || isFiller(c); }))
        refuse(field, QStringLiteral("%1 harflerden oluşmalı (okunan: %2).").arg(field, text));
    const QString code = withoutTrailingFillers(text);
    // A code with a filler inside, such as "D<E", is refused; trailing fillers are dropped, so
    // "D<<" becomes "D".
    if (code.isEmpty() || code.contains(u'<'))
        refuse(field, QStringLiteral("%1 okunamadı (okunan: %2).").arg(field, text));
    return code;
}

QDate date(const QString &field, QStringView text, QChar check, const QDate &today, bool birth)
{
    if (!std::all_of(text.begin(), text.end(), isDigit))
        refuse(field, QStringLiteral("%1 rakamlardan oluşmalı (okunan: %2).").arg(field, text));
    verify(field, text, check);
    const int yy = text.mid(0, 2).toInt();
    const int mm = text.mid(2, 2).toInt();
    const int dd = text.mid(4, 2).toInt();
    // Example with today in 2024: the century is 2000, and a birth "850312" would be 12.03.2085,
    // after today, so 12.03.1985 is used.
    const int century = today.year() / 100 * 100;
    QDate d;
    if (birth) {
        d = QDate(century + yy, mm, dd);
        // The previous century is also tried when the date does not exist in this one.
        if (!d.isValid() || d > today) d = QDate(century - 100 + yy, mm, dd);
    } else {
        int year = century + yy;
        // An expiry date is placed within fifty years either side of today: in 2024, "300101"
        // gives 2030 and "800101" gives 1980.
        if (year > today.year() + 50)
            year -= 100;
        else if (year <= today.year() - 50)
            year += 100;
        d = QDate(year, mm, dd);
    }
    if (!d.isValid()) refuse(field, QStringLiteral("%1 geçerli bir tarih değil (okunan: %2).").arg(field, text));
    return d;
}

QChar sex(QChar c)
{
    if (c == u'M' || c == u'F' || c == u'<') return c;
    // Some states print X for "not given" where ICAO asks for the filler.
    if (c == u'X') return u'<';
    refuse(kSex, QStringLiteral("Cinsiyet M, F veya < olmalı (okunan: %1).").arg(c));
}

// The document number with its check digit. On TD1 and TD2 a number longer than nine characters
// continues in the optional data, a filler standing in the check digit's place; the optional
// data is then what follows the number's own check digit.
QString documentNumber(QStringView number, QChar check, QString *optional, bool mayOverflow)
{
    QString full = number.toString();
    // An overflow shows as a filler in the check digit's place while the nine-character field ends
    // in a non-filler. Example: number "D23145890", check '<' and optional "7349<..." give rest
    // "7349". The full number becomes "D23145890734" with check digit '9', and the optional data
    // becomes what follows the first filler.
    if (mayOverflow && isFiller(check) && !isFiller(number.back())) {
        const qsizetype end = optional->indexOf(u'<');
        const QString rest = end < 0 ? *optional : optional->left(end);
        // At least one continuing character plus the check digit are needed.
        if (rest.size() < 2) refuse(kDocumentNumber, QStringLiteral("Belge numarası kontrol hanesi okunamadı."));
        full += rest.chopped(1);
        check = rest.back();
        *optional = end < 0 ? QString() : optional->mid(end + 1);
    }
    // Checked before trailing fillers are removed; fillers count 0 in checkDigit() and do not
    // change the sum.
    verify(kDocumentNumber, full, check);
    full = withoutTrailingFillers(full);
    if (full.isEmpty()) refuse(kDocumentNumber, QStringLiteral("Belge numarası okunamadı."));
    return full;
}

void name(QStringView text, Document &d)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return isLetter(c) || isFiller(c); }))
        refuse(kName, QStringLiteral("Ad soyad yalnızca harflerden oluşmalı (okunan: %1).").arg(text));
    const QString s = withoutTrailingFillers(text);
    // Surname and given names are split at the first double filler, and single fillers inside a
    // part become spaces. Example: "ERIKSSON<<ANNA<MARIA<<<" gives surname "ERIKSSON" and given
    // names "ANNA MARIA". Text without "<<" is all surname.
    const qsizetype split = s.indexOf(QLatin1String("<<"));
    const auto words = [](QString part) { return part.replace(u'<', u' ').simplified(); };
    d.surname = words(split < 0 ? s : s.left(split));
    d.givenNames = words(split < 0 ? QString() : s.mid(split + 2));
    if (d.surname.isEmpty() && d.givenNames.isEmpty()) refuse(kName, QStringLiteral("Ad soyad okunamadı."));
}

QString leadingDigits(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && isDigit(text[n])) ++n;
    return text.left(n);
}

void classify(Document &d)
{
    // Registration type: any P document is "P", a Turkish document of a Turkish national "N", a
    // document from a listed state "A", anything else "D". The order matters: a passport from a
    // listed state stays "P".
    if (d.documentCode.startsWith(u'P'))
        d.registrationType = QStringLiteral("P");
    else if (d.issuingState == QLatin1String("TUR") && d.nationality == QLatin1String("TUR"))
        d.registrationType = QStringLiteral("N");
    else if (isEuropeanUnionState(d.issuingState))
        d.registrationType = QStringLiteral("A");
    else
        d.registrationType = QStringLiteral("D");

    // Turkey writes the identity number (a foreigner's on a residence permit) at the start of the
    // optional data.
    if (d.issuingState != QLatin1String("TUR")) return;
    // The first optional field whose leading digits are exactly eleven is taken. A run of another
    // length is skipped, but an eleven-digit run with wrong check digits refuses the whole zone.
    for (const QString &optional : {d.optionalData, d.optionalData2}) {
        const QString digits = leadingDigits(optional);
        if (digits.size() != 11) continue;
        if (!IdentityNumber::isValid(digits))
            refuse(kIdentityNumber, QStringLiteral("TC.Kimlik No kontrol haneleri tutmuyor (okunan: %1).").arg(digits));
        d.identityNumber = digits;
        return;
    }
}

Document parse(const QStringList &lines, Format format, const QDate &today)
{
    Document d;
    d.format = format;
    const QString &l1 = lines[0];
    const QString &l2 = lines[1];
    d.documentCode = documentCode(QStringView(l1).mid(0, 2));
    d.issuingState = stateCode(kIssuingState, QStringView(l1).mid(2, 3));

    if (format == Format::TD1) {
        QString optional = l1.mid(15, 15);
        d.documentNumber = documentNumber(QStringView(l1).mid(5, 9), l1[14], &optional, true);
        d.optionalData = withoutTrailingFillers(optional);
        d.birthDate = date(kBirthDate, QStringView(l2).mid(0, 6), l2[6], today, true);
        d.sex = sex(l2[7]);
        d.expiryDate = date(kExpiryDate, QStringView(l2).mid(8, 6), l2[14], today, false);
        d.nationality = stateCode(kNationality, QStringView(l2).mid(15, 3));
        d.optionalData2 = withoutTrailingFillers(QStringView(l2).mid(18, 11));
        // The composite is taken from the lines as read, so characters moved out of the optional
        // data by an overflowing number are still covered.
        verify(kComposite, QString(l1.mid(5, 25) + l2.mid(0, 7) + l2.mid(8, 7) + l2.mid(18, 11)), l2[29]);
        name(lines[2], d);
    } else {
        const bool td3 = format == Format::TD3;
        const qsizetype optionalWidth = td3 ? 14 : 7;
        QString optional = l2.mid(28, optionalWidth);
        // Overflow into the optional data is allowed here on TD2 only.
        d.documentNumber = documentNumber(QStringView(l2).mid(0, 9), l2[9], &optional, !td3);
        d.nationality = stateCode(kNationality, QStringView(l2).mid(10, 3));
        d.birthDate = date(kBirthDate, QStringView(l2).mid(13, 6), l2[19], today, true);
        d.sex = sex(l2[20]);
        d.expiryDate = date(kExpiryDate, QStringView(l2).mid(21, 6), l2[27], today, false);
        d.optionalData = withoutTrailingFillers(optional);
        if (td3) {
            // An empty personal number may leave its check digit a filler or zero.
            const QChar check = l2[42];
            // The personal number's check is skipped only when the number is empty and its check
            // is a filler or '0'.
            if (!(d.optionalData.isEmpty() && (isFiller(check) || check == u'0')))
                verify(kPersonalNumber, QStringView(l2).mid(28, 14), check);
        }
        const qsizetype last = l2.size() - 1;
        // The composite covers 0-9, 13-19 and 21 up to the last character. On TD3 (last 43) that
        // includes the personal number and its check; on TD2 (last 35) it includes the optional
        // data.
        verify(kComposite, QString(l2.mid(0, 10) + l2.mid(13, 7) + l2.mid(21, last - 21)), l2[last]);
        name(QStringView(l1).mid(5), d);
    }
    classify(d);
    return d;
}

} // namespace

int checkDigit(QStringView text)
{
    // Weights 7, 3, 1 repeat along the text. Example: "520727" gives 35+6+0+49+6+7 = 103, so the
    // check digit is 3.
    static constexpr int weights[] = {7, 3, 1};
    int sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        int value;
        if (isDigit(c))
            value = c.unicode() - u'0';
        else if (isLetter(c))
            value = c.unicode() - u'A' + 10;
        else if (isFiller(c))
            value = 0;
        else
            return -1;
        // Digits count their own value, A to Z count 10 to 35 and the filler 0; any other
        // character has already returned -1, which no check digit matches.
        sum += value * weights[i % 3];
    }
    return sum % 10;
}

QString registrationSex(QChar sex)
{
    // M becomes E and F becomes K; a filler or anything else gives the empty text.
    if (sex == u'M') return QStringLiteral("E");
    if (sex == u'F') return QStringLiteral("K");
    return {};
}

QString registrationSerial(const Document &document)
{
    // Only a passport of a non-Turkish national is cut down to its digits, so "AB1234567" becomes
    // "1234567"; with no digits at all the number stays as read.
    if (document.registrationType != QLatin1String("P") || document.nationality == QLatin1String("TUR"))
        return document.documentNumber;
    QString digits;
    for (const QChar c : document.documentNumber)
        if (isDigit(c)) digits.append(c);
    return digits.isEmpty() ? document.documentNumber : digits;
}

bool isEuropeanUnionState(const QString &code)
{
    // Germany's documents carry "D", not "DEU".
    static const QStringList members = {
        QStringLiteral("AUT"), QStringLiteral("BEL"), QStringLiteral("BGR"), QStringLiteral("CYP"),
        QStringLiteral("CZE"), QStringLiteral("D"),   QStringLiteral("DEU"), QStringLiteral("DNK"),
        QStringLiteral("ESP"), QStringLiteral("EST"), QStringLiteral("FIN"), QStringLiteral("FRA"),
        QStringLiteral("GRC"), QStringLiteral("HRV"), QStringLiteral("HUN"), QStringLiteral("IRL"),
        QStringLiteral("ITA"), QStringLiteral("LTU"), QStringLiteral("LUX"), QStringLiteral("LVA"),
        QStringLiteral("MLT"), QStringLiteral("NLD"), QStringLiteral("POL"), QStringLiteral("PRT"),
        QStringLiteral("ROU"), QStringLiteral("SVK"), QStringLiteral("SVN"), QStringLiteral("SWE"),
    };
    // An exact, case-sensitive match on the code as read from the zone.
    return members.contains(code);
}

Reading read(const QString &text, const QDate &today)
{
    Reading r;
    try {
        const QStringList lines = zoneLines(text);
        // parse() indexes fixed positions, so it runs only after formatOf() has confirmed the line
        // count and widths and checkCharacters() the character set.
        const Format format = formatOf(lines);
        checkCharacters(lines);
        r.document = parse(lines, format, today);
        // ok is set only after parse() returns, so a refused zone leaves the document at its
        // defaults.
        r.ok = true;
    } catch (const Refusal &refusal) {
        r.field = refusal.field;
        r.error = refusal.error;
    }
    return r;
}

} // namespace Mrz
