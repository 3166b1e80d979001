#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

#include "core/NotificationWriter.h"

namespace fb {
class Transaction;
}

struct NotificationJobResult {
    bool ok = false;
    QString path;  // the file's full path when ok
    QString error; // Turkish text for the user when not ok
    int persons = 0;
    NotificationFile file; // what was built (also when the writing failed)
};

// The day's notification file in one call, as the wizard's last page, "kimlik-cli dosya" and
// the bench tool make it: the persons of TEMP, read in ID order, built and written into the
// folder as YYYY-MM-DD.xml. A failure of any step is returned as a Turkish message; a file
// that could not be written leaves an earlier file of that day as it was.
class NotificationJob {
public:
    explicit NotificationJob(fb::Transaction &tr) : m_tr(tr) {}

    // The moment written as Tarih; Clock::now() at the time of writing when not set.
    void setWrittenAt(const QDateTime &moment) { m_writtenAt = moment; }

    // Selects the day's guests into TEMP, then writes the file of them.
    NotificationJobResult run(const QDate &day, const QString &facilityCode, const QString &folder);

    // Writes the file of the TEMP rows as they are now (after the clerk dropped persons).
    NotificationJobResult writeSelected(const QDate &day, const QString &facilityCode, const QString &folder);

private:
    fb::Transaction &m_tr;
    QDateTime m_writtenAt;
};
