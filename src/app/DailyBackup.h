#pragma once
#include <QObject>
#include <QPointer>
#include <atomic>

#include "app/Backups.h"

class QLabel;
class QMainWindow;
class QProgressBar;
class QThread;

// The daily backup at the first sign-in of a day: when the daily folder holds no backup of the
// company made in the last day, the company's database and the registry are backed up in a
// thread of their own while the desk works on; the window's status bar shows the progress and
// the end, and a failure is told with its reason.
class DailyBackup : public QObject {
    Q_OBJECT
public:
    DailyBackup(QMainWindow *window, const Backups::Database &company);
    ~DailyBackup() override;

    // Starts the backup when it is due; false when it is not.
    bool startIfDue();
    bool isRunning() const { return m_worker != nullptr; }
    QString lastMade() const { return m_lastMade; }

signals:
    void finished(bool ok);

private:
    void done(const QList<Backup::Result> &results, const QList<Backups::Database> &databases);

    QPointer<QMainWindow> m_window;
    Backups::Database m_company;
    QThread *m_worker = nullptr;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    std::atomic<bool> m_cancel{false};
    QString m_lastMade;
};
