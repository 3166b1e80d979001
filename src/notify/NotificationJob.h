#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/NotificationWriter.h"
#include "notify/NotificationArchive.h"
#include "notify/NotificationSelection.h"

namespace fb {
class Transaction;
}

struct NotificationJobResult {
    bool ok = false;
    QString path;  // the file's full path when ok
    QString error; // Turkish text for the user when not ok
    int persons = 0;
    NotificationFile file;                // what was built (also when the writing failed)
    QList<GuestProblem> problems;         // the check of the day's guests, when the job selected them
    NotificationArchive::Stored archived; // the archived copy, when an archive was given
};

// The day's notification file in one call, as the wizard, "kimlik-cli dosya" and the bench tool
// make it: the day's guests checked, selected into TEMP, and the persons of TEMP, read in ID
// order, built and written into the folder as YYYY-MM-DD.xml, then kept in the archive when one
// is given. A failure of any step is returned as a Turkish message; a file that could not be
// written leaves an earlier file of that day as it was.
class NotificationJob {
public:
    explicit NotificationJob(fb::Transaction &tr) : m_tr(tr) {}

    // The moment written as Tarih; Clock::now() at the time of writing when not set.
    void setWrittenAt(const QDateTime &moment) { m_writtenAt = moment; }

    // Every file written is also kept in the archive, with the printout made by `printout`
    // (from the TEMP rows the file was made of).
    void setArchive(const NotificationArchive &archive, NotificationArchive::Printout printout);

    // The day's guests whose data would not pass, from the guest rows; nothing is written.
    QList<GuestProblem> check(const QDate &day);
    // Checks the day's guests and selects them into TEMP; returns the problems found.
    QList<GuestProblem> select(const QDate &day);

    // Checks and selects the day's guests into TEMP, then writes the file of them.
    NotificationJobResult run(const QDate &day, const QString &facilityCode, const QString &folder);

    // Writes the file of the TEMP rows as they are now (after the clerk dropped persons).
    NotificationJobResult writeSelected(const QDate &day, const QString &facilityCode, const QString &folder);

private:
    fb::Transaction &m_tr;
    QDateTime m_writtenAt;
    std::optional<NotificationArchive> m_archive;
    NotificationArchive::Printout m_printout;
};
