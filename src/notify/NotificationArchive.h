#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One notification file kept in the archive, as found on disk.
struct ArchivedFile {
    enum class Digest { Matches, Differs, Unreadable };
    QDate day;           // the day the file reports
    QDateTime writtenAt; // when it was written (from its name)
    QString path;        // the kept copy of the file
    QString pdfPath;     // the day's printout beside it (may be missing)
    int persons = 0;
    Digest digest = Digest::Unreadable;
    QString carriedDigest; // the digest on the file's second line
    QString problem;       // why the file cannot be read, when Unreadable
};

// The archive of every notification file a desk wrote: a copy of each file in
// <folder>/<year>/YYYY-MM-DD_HHMMSS.xml, with the day's printout as a PDF of the same name.
// Nothing is ever removed: a second file of a day is kept beside the first. Each file kept is
// also noted in a journal kept outside the folder, so that files deleted by hand are noticed.
class NotificationArchive {
public:
    NotificationArchive(QString folder, QString journal) : m_folder(std::move(folder)), m_journal(std::move(journal)) {}
    const QString &folder() const { return m_folder; }

    // Writes the day's printout to the PDF path, or says why it could not.
    using Printout = std::function<bool(const QString &pdfPath, QString *error)>;

    struct Stored {
        bool ok = false;
        QString path; // the copy
        QString pdfPath;
        QString error; // Turkish, when not ok (the file itself was written all the same)
    };
    // Copies the written file into the archive (recreating the folder if it is gone), checks the
    // copy's digest against the one the file carries and the one expected, and makes the
    // printout beside it. A copy whose digest differs is kept and reported.
    Stored store(const QString &writtenFile, const QDate &day, const QDateTime &writtenAt, const QString &digest,
                 const Printout &printout) const;

    // Every kept file, by day and time, its digest recomputed from its text.
    QList<ArchivedFile> files() const;
    static ArchivedFile inspect(const QString &path);
    // The days noted in the journal of which no file is in the folder any more.
    QList<QDate> missingDays() const;

    // The persons of the newer file that the older lacks, and those it dropped ("ADI SOYADI").
    struct Difference {
        QStringList added, dropped;
        QString error;
    };
    static Difference compare(const QString &olderPath, const QString &newerPath);

private:
    QString m_folder;
    QString m_journal;
};
