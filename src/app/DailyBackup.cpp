/*
 * Runs the daily backup in the background for the main window. startIfDue checks the age of the
 * last backup, adds a label and progress bar to the status bar, and starts a low-priority thread.
 * That thread backs up the company and, when its own backup is due, the registry. Progress reaches
 * the widgets through queued calls. When the thread ends, done removes the widgets, shows the
 * outcome and emits finished.
 */
#include "app/DailyBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>

#include "app/Installation.h"
#include "core/Clock.h"
#include "ui/Messages.h"

DailyBackup::DailyBackup(QMainWindow *window, const Backups::Database &company)
    : QObject(window), m_window(window), m_company(company)
{}

DailyBackup::~DailyBackup()
{
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
    }
}

bool DailyBackup::startIfDue()
{
    // Only one run at a time: a call while a worker exists returns false.
    if (m_worker) return false;
    const Installation inst = Installation::current();
    const Backups::Settings settings = Backups::settings(inst);
    const QDateTime now = Clock::now();
    if (!Backups::dailyDue(settings, m_company.dataYol, now)) return false;
    const QList<Backups::Database> databases{m_company, Backups::registry(inst)};

    QStatusBar *bar = m_window->statusBar();
    m_label = new QLabel(QStringLiteral("Günlük yedek alınıyor..."), bar);
    m_bar = new QProgressBar(bar);
    m_bar->setMaximumWidth(160);
    m_bar->setTextVisible(false);
    const qint64 expected =
        QFileInfo(m_company.params.database).isFile() ? QFileInfo(m_company.params.database).size() : 0;
    // A known database size gives a bar from 0 to 1000; otherwise the bar shows as busy.
    expected > 0 ? m_bar->setRange(0, 1000) : m_bar->setRange(0, 0);
    bar->addPermanentWidget(m_label);
    bar->addPermanentWidget(m_bar);

    auto results = std::make_shared<QList<Backup::Result>>();
    const Backup::Progress report = [this, expected](qint64 bytes) {
        QMetaObject::invokeMethod(
            this,
            [this, bytes, expected] {
                // Both widgets are checked for null, the state done leaves them in.
                if (m_bar && expected > 0) m_bar->setValue(int(qMin<qint64>(1000, bytes * 1000 / expected)));
                if (m_label)
                    m_label->setText(
                        QStringLiteral("Günlük yedek alınıyor: %1 MB").arg(double(bytes) / 1048576.0, 0, 'f', 1));
            },
            Qt::QueuedConnection);
        // Returns false once m_cancel is set, which here only the destructor does.
        return !m_cancel.load();
    };
    m_worker = QThread::create([=] {
        for (const Backups::Database &db : databases) {
            // The registry follows only when its own daily backup is due as well.
            if (!db.guest && !Backups::dailyDue(settings, db.dataYol, now)) continue;
            results->append(Backups::run(db, settings.folder, settings, now, report));
            // The first failure stops the loop, so the registry is skipped after a failed company
            // backup.
            if (!results->last().ok) break;
        }
    });
    connect(m_worker, &QThread::finished, this, [this, results, databases] {
        m_worker->deleteLater();
        m_worker = nullptr;
        done(*results, databases);
    });
    m_worker->start(QThread::LowPriority);
    return true;
}

void DailyBackup::done(const QList<Backup::Result> &results, const QList<Backups::Database> &databases)
{
    delete m_bar;
    delete m_label;
    m_bar = nullptr;
    m_label = nullptr;
    QString problem;
    for (int i = 0; i < results.size(); ++i) {
        const Backup::Result &r = results[i];
        if (r.ok) {
            // Only the company's backup, at index 0, sets m_lastMade; the registry's path is not
            // shown.
            if (i == 0) m_lastMade = r.path;
        } else if (!r.cancelled) {
            // A cancelled result adds no problem text.
            problem = Backups::failureText(r.error, databases[i]);
        }
    }
    if (m_window) {
        m_window->statusBar()->showMessage(
            problem.isEmpty() ? QStringLiteral("Günlük yedek alındı: %1").arg(QDir::toNativeSeparators(m_lastMade))
                              : QStringLiteral("Günlük yedek alınamadı."),
            60000);
        if (!problem.isEmpty()) Messages::warning(m_window, QStringLiteral("Günlük yedek alınamadı.\n") + problem);
    }
    emit finished(problem.isEmpty());
}
