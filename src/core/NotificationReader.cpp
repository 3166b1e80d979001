/*
 * Turns the bytes of a notification file into rows of attribute texts, or refuses the whole file
 * with one Turkish message when any check fails. read() runs cheap byte checks first: size, a
 * leading '<', no DOCTYPE or ENTITY text, and a declared ISO-8859-9. Only then does it decode and
 * stream the XML, collecting the attributes of each second-level Kisi element by their index in
 * fields(). Dates are validated after the parse, and the digest line is compared last, so a digest
 * mismatch only sets a warning on an otherwise accepted result. readFile() adds file-system checks
 * in front of read().
 */
#include "core/NotificationReader.h"

#include "core/Iso88599.h"
#include "core/TextDigest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

namespace NotificationReader {

namespace {

// Every refusal goes through here, so a failed result always has ok false and no rows.
NotificationReadResult refused(const QString &error)
{
    NotificationReadResult r;
    r.error = error;
    return r;
}

// The encoding named by the XML declaration at the start of the bytes; empty when there is
// no declaration or it names none (XML then means UTF-8).
QByteArray declaredEncoding(const QByteArray &bytes)
{
    // The declaration must be the very first bytes. Leading blanks or a byte-order mark give the
    // empty result, which read() then refuses as UTF-8.
    if (!bytes.startsWith("<?xml")) return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0) return {};
    // Only the text before the first "?>" is searched, so an encoding attribute later in the file
    // is never taken. The name is lower-cased for read()'s comparison.
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

// Checks the digest line (line 2) against the text after it; the empty text when it matches.
QString digestWarning(const QString &text)
{
    // Expects the layout build() writes: the declaration line, CRLF, then "<?hash DIGEST?>" and
    // CRLF. A file whose lines end in LF alone fails here and gets the missing-line warning.
    const qsizetype firstEnd = text.indexOf(QLatin1StringView("\r\n"));
    const QLatin1StringView marker("<?hash ");
    if (firstEnd < 0 || !QStringView(text).mid(firstEnd + 2).startsWith(marker))
        return QStringLiteral("Dosyada özet (hash) satırı yok: dosyanın değiştirilmediği doğrulanamadı.");
    const qsizetype lineStart = firstEnd + 2;
    const qsizetype lineEnd = text.indexOf(QLatin1StringView("\r\n"), lineStart);
    const QString line = text.mid(lineStart, lineEnd < 0 ? -1 : lineEnd - lineStart);
    if (lineEnd < 0 || !line.endsWith(QLatin1StringView("?>")))
        return QStringLiteral("Dosyada özet (hash) satırı yok: dosyanın değiştirilmediği doğrulanamadı.");
    // Strips the "<?hash " marker and the closing "?>": for "<?hash ab12?>" the written digest is
    // "ab12".
    const QString written = line.mid(marker.size(), line.size() - marker.size() - 2).trimmed();
    // The digest covers the decoded text after the second CRLF, which is the same body text the
    // writer hashed. Case is ignored in the comparison.
    const QString actual = TextDigest::fileDigest(text.mid(lineEnd + 2));
    if (written.compare(actual, Qt::CaseInsensitive) != 0)
        return QStringLiteral("Dosyanın özeti içeriğiyle uyuşmuyor: dosya yazıldıktan sonra değiştirilmiş olabilir.");
    return {};
}

// Names a person in messages by position and name. Row 3 with first name A and surname B gives "3.
// kişi (A B)"; with both empty it gives just "3. kişi". The row must hold every field, as read()
// builds it.
QString personName(const NotificationRow &row, int number)
{
    const QString name =
        (row.at(fieldIndex(QStringLiteral("Adi"))) + QLatin1Char(' ') + row.at(fieldIndex(QStringLiteral("Soyadi"))))
            .trimmed();
    return name.isEmpty() ? QStringLiteral("%1. kişi").arg(number)
                          : QStringLiteral("%1. kişi (%2)").arg(number).arg(name);
}

} // namespace

// The list also fixes the index of each value in a NotificationRow. read() fills rows by these
// positions, so the file's attribute order does not matter.
const QStringList &fields()
{
    static const QStringList names = {
        QStringLiteral("SiraNo"),
        QStringLiteral("TCKimlikNo"),
        QStringLiteral("Adi"),
        QStringLiteral("Soyadi"),
        QStringLiteral("BabaAdi"),
        QStringLiteral("AnaAdi"),
        QStringLiteral("DogumYeri"),
        QStringLiteral("DogumTarihi"),
        QStringLiteral("Uyrugu"),
        QStringLiteral("KimlikBelgesiTuru"),
        QStringLiteral("KimlikSeriNo"),
        QStringLiteral("NufusaKayitliOlduguIl"),
        QStringLiteral("NufusaKayitliOlduguIlce"),
        QStringLiteral("NufusaKayitliOlduguMahalle"),
        QStringLiteral("NufusCilt"),
        QStringLiteral("NufusAileSira"),
        QStringLiteral("NufusSiraNo"),
        QStringLiteral("Cinsiyet"),
        QStringLiteral("MedeniHali"),
        QStringLiteral("Isi"),
        QStringLiteral("IkametAdresi"),
        QStringLiteral("GelisTarihi"),
        QStringLiteral("VerilenOdaNo"),
        QStringLiteral("AyrilisTarihi"),
        QStringLiteral("AracPlakaNo"),
    };
    return names;
}

// A linear search over the 25 names. Callers must check for -1 before indexing a row.
int fieldIndex(const QString &attribute) { return static_cast<int>(fields().indexOf(attribute)); }

QDate date(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    *ok = true;
    // Both forms mean "no date". The writer produces "--" for an empty date, and its "-- "
    // followed by an empty time trims to the same text.
    if (t.isEmpty() || t == QLatin1StringView("--")) return {};
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: +(\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) {
        *ok = false;
        return {};
    }
    // QDate rejects a day that does not exist, such as the 31st of a 30-day month, which leaves d
    // invalid and *ok false.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The seconds group may be absent; its empty capture reads as 0, so "HH:MM" is checked as
    // "HH:MM:00". The time is only checked; the returned value is the date alone.
    const bool timeOk =
        m.captured(4).isEmpty() || QTime::isValid(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    *ok = d.isValid() && timeOk;
    return *ok ? d : QDate();
}

NotificationReadResult read(const QByteArray &bytes)
{
    // Checked on the bytes too, because read() can be called without readFile(). The message shows
    // whole megabytes, rounded down.
    if (bytes.size() > maxBytes)
        return refused(QStringLiteral("Dosya çok büyük (%1 MB): en çok 50 MB'lık bir bildirim dosyası okunur.")
                           .arg(bytes.size() / (1024 * 1024)));
    const QByteArray start = bytes.trimmed();
    // Only this check allows leading blanks; declaredEncoding() below still needs "<?xml" at the
    // first byte.
    if (start.isEmpty() || !start.startsWith('<'))
        return refused(QStringLiteral("Seçilen dosya bir XML dosyası değil."));
    // Refused before the parser sees the file: no entity of any kind is ever declared in ours.
    const QByteArray lower = bytes.toLower();
    if (lower.contains("<!doctype") || lower.contains("<!entity"))
        return refused(QStringLiteral("Dosya DOCTYPE veya varlık (ENTITY) tanımı içeriyor; güvenlik nedeniyle "
                                      "okunmadı. Bildirim dosyalarında böyle bir tanım bulunmaz."));
    const QByteArray encoding = declaredEncoding(bytes);
    // Three spellings of the same code page are accepted, compared in lower case. A missing
    // declaration is reported as UTF-8.
    if (encoding != "iso-8859-9" && encoding != "iso8859-9" && encoding != "latin5")
        return refused(QStringLiteral("Dosyanın karakter kodlaması ISO-8859-9 değil (%1): bu bir bildirim "
                                      "dosyası değil.")
                           .arg(encoding.isEmpty() ? QStringLiteral("UTF-8") : QString::fromLatin1(encoding)));

    // Decoded once into a QString, so the parser and the digest check see the same text.
    const QString text = Iso88599::decode(bytes);
    NotificationReadResult r;
    QXmlStreamReader xml(text);
    bool sawRoot = false;
    int depth = 0;
    const QStringList &names = fields();
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A second guard inside the parser, for any DTD or entity reference that the byte scan did
        // not catch.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return refused(QStringLiteral("Dosya varlık (ENTITY) başvurusu içeriyor; güvenlik nedeniyle okunmadı."));
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The first element must be Konaklama. Any other root stops the loop at once and
            // leaves sawRoot false for the refusal below.
            if (depth == 1) {
                if (xml.name() != QLatin1StringView("Konaklama")) break;
                sawRoot = true;
            } else if (depth == 2 && xml.name() == QLatin1StringView("Kisi")) {
                // Each row starts with one empty string per field, so absent attributes read as
                // empty and every fieldIndex() position is valid. Unknown attributes are dropped,
                // and a repeated one keeps its last value. Kisi elements at any other depth are
                // ignored.
                NotificationRow row(names.size());
                const QXmlStreamAttributes attributes = xml.attributes();
                for (const QXmlStreamAttribute &a : attributes) {
                    const int i = fieldIndex(a.name().toString());
                    if (i >= 0) row[i] = a.value().toString();
                }
                r.rows << row;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // The checks run in order: a truncated file is reported first, with the line where the input
    // ran out; then a missing root; then any other parse error, with line and column.
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return refused(QStringLiteral("Dosya eksik: sonu kesilmiş (satır %1).").arg(xml.lineNumber()));
    if (!sawRoot) return refused(QStringLiteral("Dosyada Konaklama öğesi yok: bu bir bildirim dosyası değil."));
    if (xml.hasError()) {
        return refused(QStringLiteral("Dosya okunamadı, XML hatası (satır %1, sütun %2): %3")
                           .arg(xml.lineNumber())
                           .arg(xml.columnNumber())
                           .arg(xml.errorString()));
    }
    static const QStringList dateFields = {QStringLiteral("DogumTarihi"), QStringLiteral("GelisTarihi"),
                                           QStringLiteral("AyrilisTarihi")};
    // The three date attributes of every row go through date(). The first bad one refuses the
    // whole file, naming the person and the attribute.
    for (int n = 0; n < r.rows.size(); ++n) {
        for (const QString &f : dateFields) {
            bool ok = false;
            const QString value = r.rows.at(n).at(fieldIndex(f));
            date(value, &ok);
            if (!ok)
                return refused(QStringLiteral("%1: %2 geçerli bir tarih değil: \"%3\"")
                                   .arg(personName(r.rows.at(n), n + 1), f, value));
        }
    }
    // Set only after all checks pass, so a digest problem never turns an accepted file into a
    // refusal.
    r.warning = digestWarning(text);
    r.ok = true;
    return r;
}

NotificationReadResult readFile(const QString &path)
{
    // Checks existence, that the path is a file, and the size reported by the file system before
    // opening, so an oversized file is never loaded into memory.
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists()) return refused(QStringLiteral("Dosya bulunamadı: %1").arg(shown));
    if (!info.isFile()) return refused(QStringLiteral("Bir dosya seçilmedi (klasör): %1").arg(shown));
    if (info.size() > maxBytes)
        return refused(QStringLiteral("Dosya çok büyük (%1 MB): en çok 50 MB'lık bir bildirim dosyası okunur.")
                           .arg(info.size() / (1024 * 1024)));
    QFile file(path);
    // An open failure is reported as a likely missing read permission. Paths appear in every
    // message with native separators.
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("Dosya açılamadı: %1\nDosyayı okuma izniniz olmayabilir.").arg(shown));
    return read(file.readAll());
}

} // namespace NotificationReader
