/*
 * Builds the day's notification file from the persons' column values and saves it. build() lays
 * out the XML line by line with one attribute per line and escapes every value so it fits
 * ISO-8859-9. It then joins the lines with CRLF, hashes the body and puts the declaration and the
 * "<?hash ...?>" line that NotificationReader checks in front. write() stores the bytes through
 * QSaveFile under a name taken from the day, so a failed write leaves any earlier file for that
 * day in place. columns() and attributesWithForbiddenCharacters() let callers fetch the needed
 * columns and report unwritable characters before building.
 */
#include "core/NotificationWriter.h"

#include "core/FaultText.h"
#include "core/Formats.h"
#include "core/Iso88599.h"
#include "core/TextDigest.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace NotificationWriter {

namespace {

// Every line ends in CRLF, the last one included, because the reader's digest check looks for CRLF
// line ends.
const QString crlf = QStringLiteral("\r\n");
const QString personIndent = QStringLiteral("       ");
const QString headerIndent = QStringLiteral("   ");

// Attribute name and TEMP column of every attribute after SiraNo, in file order; the four
// with a rule of their own have no column here.
struct Field {
    // The attribute name as written in the file.
    const char *attribute;
    // The column read for the attribute, or null for the four attributes that appendPerson()
    // builds by a rule of its own.
    const char *column;
};
// This order is the order of the attributes in each Kisi element, and it differs from the reader's
// fields(). MedeniHali must stay last, because appendPerson() closes the element after it.
constexpr Field fields[] = {
    {"TCKimlikNo", "TCKIMLIKNO"},
    {"Adi", "ADI"},
    {"Soyadi", "SOYADI"},
    {"BabaAdi", "BABAADI"},
    {"AnaAdi", nullptr},
    {"DogumYeri", "DOGUMYERI"},
    {"DogumTarihi", nullptr},
    {"Uyrugu", "UYRUK"},
    {"KimlikBelgesiTuru", "KIMLIKBELGESITURU"},
    {"KimlikSeriNo", "SERINO"},
    {"NufusaKayitliOlduguIl", "NUFKAYIL"},
    {"NufusaKayitliOlduguIlce", "NUFKAYILCE"},
    {"NufusaKayitliOlduguMahalle", "NUFKAYKOY"},
    {"Cinsiyet", "CINSIYET"},
    {"Isi", "MESLEGI"},
    {"IkametAdresi", "IKAMETADRESI"},
    {"GelisTarihi", nullptr},
    {"AyrilisTarihi", nullptr},
    {"VerilenOdaNo", "ODANO"},
    {"AracPlakaNo", "ARABAPLAKASI"},
    {"NufusCilt", "CILTNO"},
    {"NufusAileSira", "AILENO"},
    {"NufusSiraNo", "SIRANO"},
    {"MedeniHali", "MEDENIHALI"},
};

// Produces one name="value" line with the value escaped. The closer ends a start tag (">") or the
// whole element ("/>").
QString attributeLine(const QString &indent, const QLatin1StringView name, const QString &value,
                      const QString &closer = {})
{
    return indent + name + QStringLiteral("=\"") + escaped(value) + QLatin1Char('"') + closer;
}

QString textOf(const NotificationPerson &p, const char *column)
{
    return Formats::text(p.value(QLatin1StringView(column)));
}

// Stored dates are day-first; reorderedDate() turns them into the file's year-first form, and an
// empty date becomes "--".
QString dateOf(const NotificationPerson &p, const char *column) { return reorderedDate(textOf(p, column)); }

// Emits the lines of one Kisi element, 26 or 25 of them: the opening "<Kisi", SiraNo as the
// 1-based position in the list, then one line per table entry.
void appendPerson(QStringList &lines, const NotificationPerson &p, int number)
{
    lines << headerIndent + QStringLiteral("<Kisi");
    lines << attributeLine(personIndent, QLatin1StringView("SiraNo"), QString::number(number));
    for (const Field &f : fields) {
        const QLatin1StringView name(f.attribute);
        // Only MedeniHali closes the element. AyrilisTarihi, which may be left out, comes before
        // it, so the element is closed either way.
        const QString closer = name == QLatin1StringView("MedeniHali") ? QStringLiteral("/>") : QString();
        if (f.column) {
            lines << attributeLine(personIndent, name, textOf(p, f.column), closer);
        } else if (name == QLatin1StringView("AnaAdi")) {
            const QString mother = textOf(p, "ANAADI");
            // An empty mother's name is written as "yok", never as an empty attribute.
            lines << attributeLine(personIndent, name, mother.isEmpty() ? QStringLiteral("yok") : mother);
        } else if (name == QLatin1StringView("DogumTarihi")) {
            lines << attributeLine(personIndent, name, dateOf(p, "DOGUMTARIHI"));
        } else if (name == QLatin1StringView("GelisTarihi")) {
            // Date and time share one value: day "ab.cd.efgh" with time T gives "efgh-cd-ab T".
            // With both empty the value is "-- ", which the reader trims to "--" and takes as no
            // date.
            lines << attributeLine(personIndent, name,
                                   dateOf(p, "GELISTARIHI") + QLatin1Char(' ') + textOf(p, "GELISSAATI"));
        } else {
            // Departure: departed with a date gives date and time, departed without one or still
            // in house gives an empty value, any other state gives no line.
            const QString state = textOf(p, "DURUMU");
            const QString left = textOf(p, "AYRILISTARIHI");
            if (state == QLatin1String("1") && !left.isEmpty()) {
                // Uses the same layout as GelisTarihi: the reordered date, a blank, then the
                // departure time.
                lines << attributeLine(personIndent, name,
                                       reorderedDate(left) + QLatin1Char(' ') + textOf(p, "AYRILISSAATI"));
            } else if (state == QLatin1String("1") || state == QLatin1String("0")) {
                lines << attributeLine(personIndent, name, QString());
            }
        }
    }
}

// Writes a decimal character reference, so code point 339 becomes "&#339;". Any code point can be
// written this way, whatever the code page holds.
void appendReference(QString &out, char32_t codePoint)
{
    out += QStringLiteral("&#") + QString::number(quint32(codePoint)) + QLatin1Char(';');
}

} // namespace

// Lists the columns appendPerson() reads: those of the table in table order, then the seven it
// reads by name for its own rules. A column added to appendPerson() has to be added here too.
QStringList columns()
{
    QStringList out;
    for (const Field &f : fields) {
        if (f.column) out << QLatin1StringView(f.column);
    }
    out << QStringLiteral("ANAADI") << QStringLiteral("DOGUMTARIHI") << QStringLiteral("GELISTARIHI")
        << QStringLiteral("GELISSAATI") << QStringLiteral("DURUMU") << QStringLiteral("AYRILISTARIHI")
        << QStringLiteral("AYRILISSAATI");
    return out;
}

// True for the control characters below 0x20 other than tab, LF and CR, and for U+FFFE and U+FFFF,
// none of which XML 1.0 allows. Surrogate halves are not counted here; escaped() handles them
// separately.
bool forbiddenInXml(char32_t c)
{
    if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
    return c == 0xFFFE || c == 0xFFFF;
}

bool hasForbiddenCharacter(const QString &value)
{
    // Testing UTF-16 units one at a time is enough, because no forbidden character is a surrogate.
    return std::any_of(value.begin(), value.end(), [](QChar c) { return forbiddenInXml(c.unicode()); });
}

// Names the attributes whose values escaped() would turn into blanks, so the caller can point at
// them before building. Only the mapped text columns and ANAADI are checked, not the dates, times
// or departure state.
QStringList attributesWithForbiddenCharacters(const NotificationPerson &person)
{
    QStringList out;
    for (const Field &f : fields) {
        const char *column = f.column                                                        ? f.column
                             : QLatin1StringView(f.attribute) == QLatin1StringView("AnaAdi") ? "ANAADI"
                                                                                             : nullptr;
        if (column && hasForbiddenCharacter(textOf(person, column))) out << QLatin1StringView(f.attribute);
    }
    return out;
}

QString escaped(const QString &value)
{
    // A character passes unchanged when it is not markup, not below 0x20, and the code page can
    // hold it. When every character passes, the value is returned as it is.
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'') return false;
        return Iso88599::canEncode(char32_t(u));
    };
    if (std::all_of(value.begin(), value.end(), plain)) return value;

    QString out;
    out.reserve(value.size() + 16);
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            continue;
        case u'<':
            out += QStringLiteral("&lt;");
            continue;
        case u'>':
            out += QStringLiteral("&gt;");
            continue;
        case u'"':
            out += QStringLiteral("&quot;");
            continue;
        case u'\'':
            out += QStringLiteral("&apos;");
            continue;
        // Written as references so that an XML parser's attribute-value normalization keeps them
        // instead of turning them into blanks.
        case u'\r':
        case u'\n':
        case u'\t':
            appendReference(out, c.unicode());
            continue;
        default:
            break;
        }
        // A forbidden control character has no legal form in XML, not even as a reference, so it
        // becomes a blank.
        if (forbiddenInXml(c.unicode())) {
            out += QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < n && value.at(i + 1).isLowSurrogate()) {
            appendReference(out, QChar::surrogateToUcs4(c, value.at(i + 1)));
            ++i;
        } else if (c.isSurrogate()) {
            appendReference(out, 0xFFFD); // half a pair is no character at all
        } else if (!Iso88599::canEncode(char32_t(c.unicode()))) {
            appendReference(out, c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

// Reads characters by position, turning "ab.cd.efgh" into "efgh-cd-ab". The characters at
// positions 2 and 5 are skipped whatever they are. A shorter text gives empty parts, so "" becomes
// "--".
QString reorderedDate(const QString &ddmmyyyy)
{
    return ddmmyyyy.mid(6, 4) + QLatin1Char('-') + ddmmyyyy.mid(3, 2) + QLatin1Char('-') + ddmmyyyy.mid(0, 2);
}

NotificationFile build(const QList<NotificationPerson> &persons, const QString &facilityCode,
                       const QDateTime &writtenAt)
{
    NotificationFile file;
    QStringList &lines = file.bodyLines;
    // Reserves six lines for the header and closing tag, plus at most 26 per person: "<Kisi",
    // SiraNo and 24 attributes.
    lines.reserve(6 + persons.size() * 26);
    lines << QStringLiteral("<Konaklama");
    lines << attributeLine(headerIndent, QLatin1StringView("TesisKodu"), facilityCode);
    // The header date uses the same year-first layout as the person dates, followed by the time.
    lines << attributeLine(headerIndent, QLatin1StringView("Tarih"),
                           reorderedDate(Formats::date(writtenAt.date())) + QLatin1Char(' ') +
                               Formats::time(writtenAt.time()));
    lines << attributeLine(headerIndent, QLatin1StringView("GonderenProgram"), programName);
    // The ">" ends the Konaklama start tag, which is also spread over several lines.
    lines << attributeLine(headerIndent, QLatin1StringView("GonderenProgramVersiyon"), programVersion,
                           QStringLiteral(">"));
    int number = 0;
    for (const NotificationPerson &p : persons) appendPerson(lines, p, ++number);
    lines << personIndent + QStringLiteral("</Konaklama>");

    // Counts each line plus its CRLF, so the body is built with one allocation.
    qsizetype size = 0;
    for (const QString &line : lines) size += line.size() + 2;
    file.bodyText.reserve(size);
    for (const QString &line : lines) {
        file.bodyText += line;
        file.bodyText += crlf;
    }
    // The digest covers only the body, the text after the hash line, which is what the reader
    // hashes.
    file.digest = TextDigest::fileDigest(file.bodyText);

    // Every value is escaped to characters the code page holds, so the encoding is exact.
    const QString whole =
        declaration + crlf + QStringLiteral("<?hash ") + file.digest + QStringLiteral("?>") + crlf + file.bodyText;
    file.bytes = Iso88599::encode(whole);
    return file;
}

// One file per day, named year-first, so a second write for the same day replaces the first.
QString filePath(const QString &folder, const QDate &day)
{
    const QString name = reorderedDate(Formats::date(day)) + QStringLiteral(".xml");
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}

NotificationWriteResult write(const QString &folder, const QDate &day, const NotificationFile &file)
{
    NotificationWriteResult result;
    // A blank folder is refused before any path is formed.
    if (folder.trimmed().isEmpty()) {
        result.error = QStringLiteral("EGM dosyasının oluşturulacağı klasör seçilmemiş.");
        return result;
    }
    // Set before writing, so every failure message names the target file.
    result.path = filePath(folder, day);
    QSaveFile out(result.path);
    const auto fail = [&](int osError) {
        result.error = QStringLiteral("%1 dosyası oluşturulamadı.\n%2")
                           .arg(result.path, FaultText::fileWrite(out, result.path, osError));
        return result;
    };
    // Cleared so that fail() gets the OS error of this call, not one left from an earlier call.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) return fail(errno);
    // Checked here because a flush that fails part-way does not always stop commit().
    if (out.write(file.bytes) != file.bytes.size() || !out.flush()) {
        // The message is built from out and errno while they still describe the failed write.
        // cancelWriting() then discards the temporary file and leaves any existing file untouched.
        const NotificationWriteResult failed = fail(errno);
        out.cancelWriting();
        return failed;
    }
    // commit() moves the finished temporary file into place, and only then is the result marked
    // ok.
    if (!out.commit()) return fail(errno);
    result.ok = true;
    return result;
}

} // namespace NotificationWriter
