/*
 * Keeps a copy of each written notification file under a year folder, named by the reported day
 * and the writing time, with the day's printout beside it as a PDF and one journal line per copy.
 * inspect() checks a kept file's form and recomputes its digest; files() applies it to every kept
 * file; missingDays() sets the journal against the folder; compare() matches two files' persons by
 * stay key.
 */
#include "notify/NotificationArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "core/Iso88599.h"
#include "core/NotificationReader.h"
#include "core/TextDigest.h"

namespace {

// Seventeen characters long; writtenAtOf cuts names to this length, so a "_2" suffix falls away
// before parsing.
const QString kNameFormat = QStringLiteral("yyyy-MM-dd_HHmmss");

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// A line of the journal: the day, the copy's path under the archive folder, its digest.
QString journalLine(const QDate &day, const QString &relative, const QString &digest)
{
    // The ISO day, the relative path and the digest are separated by tabs; missingDays reads the
    // first two fields back.
    return QStringLiteral("%1\t%2\t%3\n").arg(day.toString(Qt::ISODate), relative, digest);
}

// When a kept file was written, from its name: YYYY-MM-DD_HHMMSS, with _2, _3 ... for a second
// file of the same second.
QDateTime writtenAtOf(const QFileInfo &info)
{
    return QDateTime::fromString(info.completeBaseName().left(kNameFormat.size()), kNameFormat);
}

// The kept files of the archive folder, in the order of their names.
QStringList keptPaths(const QString &folder)
{
    QStringList paths;
    static const QRegularExpression yearName(QStringLiteral("^\\d{4}$"));
    const QDir root(folder);
    for (const QString &year : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only four-digit folder names are taken as years; other folders are passed over.
        if (!yearName.match(year).hasMatch()) continue;
        const QDir dir(root.filePath(year));
        for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) paths << dir.filePath(name);
    }
    // Names begin with the date and time, so sorting by file name alone orders files across years;
    // a base name sorts before its "_2" copy because '.' precedes '_'.
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return QFileInfo(a).fileName() < QFileInfo(b).fileName(); });
    return paths;
}

} // namespace

ArchivedFile NotificationArchive::inspect(const QString &path)
{
    ArchivedFile f;
    f.path = path;
    const QFileInfo info(path);
    f.pdfPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    f.writtenAt = writtenAtOf(info);
    f.day = f.writtenAt.date();

    QFile file(path);
    // An unreadable file keeps the Unreadable digest and says why in problem.
    if (!file.open(QIODevice::ReadOnly)) {
        f.problem = QStringLiteral("Dosya okunamadı: %1").arg(file.errorString());
        return f;
    }
    const QString text = Iso88599::decode(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Lines end in CRLF, so a complete file splits with a trailing empty piece; fewer than three
    // pieces cannot hold a first line, the hash line and a body.
    if (lines.size() < 3 || !lines.last().isEmpty()) {
        f.problem = QStringLiteral("Dosya eksik ya da bozuk.");
        return f;
    }
    lines.removeLast();
    // The second line must carry exactly 32 uppercase hexadecimal digits.
    static const QRegularExpression hashLine(QStringLiteral("^<\\?hash ([0-9A-F]{32})\\?>$"));
    const QRegularExpressionMatch m = hashLine.match(lines.at(1));
    if (!m.hasMatch()) {
        f.problem = QStringLiteral("Dosyanın ikinci satırında özet yok.");
        return f;
    }
    f.carriedDigest = m.captured(1);
    QString body;
    // The digest is recomputed over the lines from the third on, each with its CRLF restored.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        body += lines.at(i) + QStringLiteral("\r\n");
        // A person is counted by a line that is exactly three spaces and "<Kisi".
        if (lines.at(i) == QLatin1String("   <Kisi")) ++f.persons;
    }
    f.digest =
        TextDigest::fileDigest(body) == f.carriedDigest ? ArchivedFile::Digest::Matches : ArchivedFile::Digest::Differs;
    return f;
}

NotificationArchive::Stored NotificationArchive::store(const QString &writtenFile, const QDate &day,
                                                       const QDateTime &writtenAt, const QString &digest,
                                                       const Printout &printout) const
{
    Stored r;
    const QString year = QString::number(day.year());
    const QDir root(m_folder);
    if (!root.mkpath(year)) {
        r.error = QStringLiteral("Gönderim arşivi klasörü oluşturulamadı: %1").arg(native(root.filePath(year)));
        return r;
    }
    const QDir dir(root.filePath(year));
    // The day with the moment of writing; a file is never replaced.
    const QString stem = QDateTime(day, writtenAt.time()).toString(kNameFormat);
    QString base = stem;
    // Tries stem, stem_2, stem_3 and so on until neither an XML nor a PDF of that name exists.
    for (int n = 2; QFileInfo::exists(dir.filePath(base + QStringLiteral(".xml"))) ||
                    QFileInfo::exists(dir.filePath(base + QStringLiteral(".pdf")));
         ++n)
        base = stem + QStringLiteral("_%1").arg(n);
    const QString copy = dir.filePath(base + QStringLiteral(".xml"));
    r.path = native(copy);
    r.pdfPath = native(dir.filePath(base + QStringLiteral(".pdf")));

    QFile source(writtenFile);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed copy
    // leaves no partial file.
    QSaveFile target(copy);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 ||
        !target.commit()) {
        r.error =
            QStringLiteral("Dosya gönderim arşivine kopyalanamadı: %1\n%2")
                .arg(r.path, source.error() != QFileDevice::NoError ? source.errorString() : target.errorString());
        return r;
    }

    const ArchivedFile kept = inspect(copy);
    QStringList faults;
    // The copy must agree both with its own carried digest and with the digest the writer
    // produced.
    if (kept.digest != ArchivedFile::Digest::Matches || kept.carriedDigest != digest)
        faults << QStringLiteral("Arşivdeki kopyanın özeti yazılan dosyanınkiyle uyuşmuyor: %1").arg(r.path);

    QFile journal(m_journal);
    if (!journal.open(QIODevice::Append | QIODevice::Text) ||
        journal.write(journalLine(day, year + QLatin1Char('/') + base + QStringLiteral(".xml"), digest).toUtf8()) < 0)
        faults << QStringLiteral("Arşiv listesine yazılamadı: %1").arg(native(m_journal));
    journal.close();

    QString why;
    // A null printout is skipped; the PDF path is still reported.
    if (printout && !printout(dir.filePath(base + QStringLiteral(".pdf")), &why))
        faults << QStringLiteral("Günün çıktısı arşive yazılamadı: %1\n%2").arg(r.pdfPath, why);
    // Faults after the copy do not remove it: r.path names a kept copy even when ok is false.
    r.ok = faults.isEmpty();
    r.error = faults.join(QLatin1Char('\n'));
    return r;
}

QList<ArchivedFile> NotificationArchive::files() const
{
    const QStringList paths = keptPaths(m_folder);
    QList<ArchivedFile> out;
    out.reserve(paths.size());
    for (const QString &p : paths) out << inspect(p);
    return out;
}

QList<QDate> NotificationArchive::missingDays() const
{
    QFile journal(m_journal);
    // Without a readable journal, no day is reported missing.
    if (!journal.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QList<QDate> days;
    const QDir root(m_folder);
    while (!journal.atEnd()) {
        const QStringList parts = QString::fromUtf8(journal.readLine()).trimmed().split(QLatin1Char('\t'));
        if (parts.size() < 2) continue;
        const QDate day = QDate::fromString(parts.at(0), Qt::ISODate);
        // Journal paths are resolved under the archive folder; each missing day is listed once.
        if (day.isValid() && !QFileInfo::exists(root.filePath(parts.at(1))) && !days.contains(day)) days << day;
    }
    // A day of which another file is still kept is not missing (the day is in the file's name;
    // the files need not be read).
    QList<QDate> kept;
    for (const QString &p : keptPaths(m_folder)) kept << writtenAtOf(QFileInfo(p)).date();
    days.removeIf([&kept](const QDate &d) { return kept.contains(d); });
    std::sort(days.begin(), days.end());
    return days;
}

NotificationArchive::Difference NotificationArchive::compare(const QString &olderPath, const QString &newerPath)
{
    Difference d;
    const NotificationReadResult older = NotificationReader::readFile(olderPath);
    const NotificationReadResult newer = NotificationReader::readFile(newerPath);
    if (!older.ok || !newer.ok) {
        d.error = older.ok ? newer.error : older.error;
        return d;
    }
    const auto at = [](const NotificationRow &row, const char *field) {
        return row.value(NotificationReader::fieldIndex(QLatin1String(field))).trimmed();
    };
    // A stay is the same stay by identity number (else document number), name and arrival.
    const auto key = [&at](const NotificationRow &row) {
        const QString tc = at(row, "TCKimlikNo");
        // An empty identity number falls back to the document number in the key.
        return QStringList{tc.isEmpty() ? at(row, "KimlikSeriNo") : tc, at(row, "Adi"), at(row, "Soyadi"),
                           at(row, "GelisTarihi")}
            .join(QLatin1Char('|'));
    };
    const auto name = [&at](const NotificationRow &row) {
        return at(row, "Adi") + QLatin1Char(' ') + at(row, "Soyadi");
    };
    // The persons of `rows` that `other` lacks, a stay present twice counted twice.
    const auto lacking = [&](const QList<NotificationRow> &rows, const QList<NotificationRow> &other) {
        // Counts each key of the other list, then uses up one count per matching row: if the older
        // file has a stay twice and the newer once, one copy is listed as dropped.
        QHash<QString, int> there;
        for (const NotificationRow &row : other) ++there[key(row)];
        QStringList out;
        for (const NotificationRow &row : rows) {
            // operator[] inserts zero for a key the other list lacks, so that row is listed.
            int &n = there[key(row)];
            if (n > 0)
                --n;
            else
                out << name(row);
        }
        return out;
    };
    d.added = lacking(newer.rows, older.rows);
    d.dropped = lacking(older.rows, newer.rows);
    return d;
}
