/*
 * Streams the service manager's gbak output chunk by chunk into a file ending in ".yapiliyor" and
 * renames it to its stamped name only when it is complete and not empty. Restore feeds a backup
 * file to the service chunk by chunk, then opens the new database to prove it and count guests.
 * find parses stamped names back into database name and time, and expired applies a retention by
 * days and months over what find returns. Failures come back as Turkish sentences naming the file.
 */
#include "data/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>

#include "data/fb/Error.h"
#include "data/fb/Service.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace Backup {

namespace {

const QString kStamp = QStringLiteral("yyyy-MM-dd_HHmmss");
const QString kPartial = QStringLiteral(".yapiliyor");

// Why a file could not be written, in words the clerk understands.
QString reason(int error, const QFileDevice &file)
{
    // Qt's ResourceError is taken as a full disk before errno is looked at. Otherwise the errno
    // that the caller reset just before the failing call picks the sentence, and any other value
    // falls back to Qt's error text.
    if (file.error() == QFileDevice::ResourceError) return QStringLiteral("diskte yer kalmadı");
    const QString fallback = file.errorString();
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("diskte yer kalmadı");
    case EROFS:
        return QStringLiteral("disk salt okunur");
    case EACCES:
    case EPERM:
        return QStringLiteral("yazma izni yok");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("klasör bulunamadı");
    default:
        return fallback;
    }
}

bool isDatabaseFile(const QString &path)
{
    // Only these three spellings match, so a mixed case such as ".fDb" is not taken for a database
    // file and not removed.
    for (const QString &ext : {QStringLiteral(".Fdb"), QStringLiteral(".FDB"), QStringLiteral(".fdb")})
        if (path.endsWith(ext)) return true;
    return false;
}

} // namespace

QString fileName(const QString &dataYol, const QDateTime &at)
{
    // The stamp goes down to the second, so two backups of one database in the same second share a
    // name and backupDatabase refuses the second.
    return QStringLiteral("%1_%2.fbk").arg(dataYol, at.toString(kStamp));
}

QList<Found> find(const QString &folder, const QString &dataYol)
{
    // The greedy first group takes everything before the final stamp, so database names that
    // contain underscores still parse.
    static const QRegularExpression name(QStringLiteral("^(.+)_(\\d{4}-\\d{2}-\\d{2}_\\d{6})\\.fbk$"));
    QList<Found> out;
    for (const QFileInfo &fi : QDir(folder).entryInfoList({QStringLiteral("*.fbk")}, QDir::Files)) {
        const QRegularExpressionMatch m = name.match(fi.fileName());
        if (!m.hasMatch()) continue;
        if (!dataYol.isEmpty() && m.captured(1) != dataYol) continue;
        const QDateTime at = QDateTime::fromString(m.captured(2), kStamp);
        // Names whose digits fit the pattern but form no real date or time, such as month 13, are
        // skipped.
        if (!at.isValid()) continue;
        out << Found{fi.absoluteFilePath(), m.captured(1), at};
    }
    // Sorted by the time in the name, not by the file's modification time.
    std::sort(out.begin(), out.end(), [](const Found &a, const Found &b) { return a.at > b.at; });
    return out;
}

Result backupDatabase(const fb::ConnectionParams &database, const QString &dataYol, const QString &folder,
                      const QDateTime &at, const Progress &progress)
{
    Result r;
    const QString target = QDir(folder).filePath(fileName(dataYol, at));
    const QString shown = QDir::toNativeSeparators(target);
    if (!QDir().mkpath(folder)) {
        r.error = QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(QDir::toNativeSeparators(folder));
        return r;
    }
    // An existing backup of this name is never replaced, but a partial file left by an interrupted
    // run is truncated and reused.
    if (QFileInfo::exists(target)) {
        r.error = QStringLiteral("%1 zaten var; üzerine yazılmaz.").arg(shown);
        return r;
    }
    QFile out(target + kPartial);
    // errno is cleared so that reason sees only what this open sets.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        r.error = QStringLiteral("Yedek dosyası oluşturulamadı: %1 (%2)").arg(shown, reason(errno, out));
        return r;
    }
    QString writeError;
    bool stopped = false;
    try {
        // An attachment of our own keeps the database open while the service works in it, so that
        // the engine closes it here, on detach, and not in the service's thread while this
        // process may be ending (an embedded engine crashes then).
        fb::Attachment hold;
        hold.attach(database);
        // Returning false stops the service, either after a short write (writeError set) or when
        // progress asks to stop (stopped set).
        const bool complete = fb::Service::backup(database, [&](const QByteArray &chunk) {
            errno = 0;
            if (out.write(chunk) != chunk.size()) {
                writeError = reason(errno, out);
                return false;
            }
            r.bytes += chunk.size();
            if (progress && !progress(r.bytes)) {
                stopped = true;
                return false;
            }
            return true;
        });
        errno = 0;
        // Flush is checked only after a complete run; a stopped run is thrown away anyway.
        if (complete && !out.flush()) writeError = reason(errno, out);
        // A complete run that delivered no bytes still fails, so an empty file never becomes a
        // backup.
        if (complete && writeError.isEmpty() && r.bytes == 0) writeError = QStringLiteral("yedek boş kaldı");
        hold.detach();
    } catch (const fb::Error &e) {
        // Engine errors, including a failed attach, set writeError, so the partial file is removed
        // below.
        writeError = e.text();
    }
    out.close();
    if (stopped || !writeError.isEmpty()) {
        QFile::remove(out.fileName());
        // Only a stop with no other error counts as a cancel, which carries no message; a stop
        // followed by an error reports the error.
        r.cancelled = stopped && writeError.isEmpty();
        if (!r.cancelled)
            r.error =
                QStringLiteral("Yedek alınamadı: %1\n%2. Önceki yedekler olduğu gibi duruyor.").arg(shown, writeError);
        return r;
    }
    // QFile::rename does not overwrite, so it fails if the target appeared meanwhile; the partial
    // file is then removed.
    if (!QFile::rename(out.fileName(), target)) {
        QFile::remove(out.fileName());
        r.error = QStringLiteral("Yedek dosyası adlandırılamadı: %1").arg(shown);
        return r;
    }
    r.ok = true;
    r.path = target;
    return r;
}

Result restore(const QString &backupFile, const fb::ConnectionParams &newDatabase, bool countGuests,
               const Progress &progress)
{
    Result r;
    r.path = newDatabase.database;
    // Only a target served by the local "service_mgr" is taken as a local path. For any other
    // target, local stays empty and neither the existence check nor the cleanup below runs.
    const QString local = fb::Service::targetOf(newDatabase.database).serviceManager == QLatin1String("service_mgr")
                              ? newDatabase.database
                              : QString();
    if (!local.isEmpty() && QFileInfo::exists(local)) {
        r.error = QStringLiteral("%1 zaten var; geri yükleme var olan bir dosyanın üzerine yapılmaz.")
                      .arg(QDir::toNativeSeparators(local));
        return r;
    }
    QFile in(backupFile);
    if (!in.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Yedek dosyası okunamadı: %1 (%2)")
                      .arg(QDir::toNativeSeparators(backupFile), reason(errno, in));
        return r;
    }
    bool stopped = false;
    try {
        fb::Service::restore(newDatabase, [&](qint64 max) -> QByteArray {
            // Once stopped, every later request gets an empty array without reading the file.
            if (stopped) return {};
            QByteArray chunk = in.read(max);
            r.bytes += chunk.size();
            if (progress && !progress(r.bytes)) {
                stopped = true;
                return QByteArray();
            }
            return chunk.isNull() ? QByteArray("") : chunk;
        });
        if (stopped) {
            r.cancelled = true;
        } else {
            fb::Attachment att;
            att.attach(newDatabase);
            fb::Transaction tr(att);
            // Without countGuests the query on rdb$database still runs, proving that the new file
            // opens and answers; its value is discarded and guests stays -1.
            const int guests = fb::queryValue(tr, countGuests ? QStringLiteral("select count(*) from kimlik")
                                                              : QStringLiteral("select count(*) from rdb$database"))
                                   .toInt();
            r.guests = countGuests ? guests : -1;
            tr.commit();
            att.detach();
            r.ok = true;
            return r;
        }
    } catch (const fb::Error &e) {
        r.error = QStringLiteral("Yedek geri yüklenemedi: %1\n%2").arg(QDir::toNativeSeparators(backupFile), e.text());
    }
    // Nothing half-restored stays behind.
    if (!local.isEmpty() && isDatabaseFile(local)) QFile::remove(local);
    return r;
}

QStringList expired(const QList<Found> &backups, int daily, int monthly)
{
    QHash<QString, QList<Found>> byDatabase;
    // Backups are grouped by database name, so backups of one database never push out another's.
    for (const Found &f : backups) byDatabase[f.dataYol] << f;
    QStringList out;
    for (auto it = byDatabase.begin(); it != byDatabase.end(); ++it) {
        QList<Found> list = it.value();
        std::sort(list.begin(), list.end(), [](const Found &a, const Found &b) { return a.at > b.at; });
        QSet<QDate> days;
        QSet<int> months;
        for (const Found &f : list) {
            const QDate d = f.at.date();
            // Year times twelve plus month gives each month one integer; March of one year and
            // March of the next differ by 12.
            const int month = d.year() * 12 + d.month();
            bool keep = false;
            // Newest first, the first backup met on a day is that day's newest. Example with daily
            // 2 and monthly 1, all in one month, newest first: A and B on day 10, C on day 9, D on
            // day 8. A is kept by both rules, B is deleted, C is kept as the second day, and D is
            // deleted.
            if (!days.contains(d) && days.size() < daily) {
                days.insert(d);
                keep = true;
            }
            if (!months.contains(month) && months.size() < monthly) {
                months.insert(month);
                keep = true;
            }
            // A backup is deleted only when neither rule keeps it.
            if (!keep) out << f.path;
        }
    }
    return out;
}

} // namespace Backup
