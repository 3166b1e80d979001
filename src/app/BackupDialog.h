#pragma once
#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>

#include "app/Backups.h"

class QThread;
namespace Ui {
class BackupDialog;
}

// "Yedekle" and "Geri Yükle" of the signed-in company. The work runs in a thread of its own
// with its own connection to the engine, so the window stays responsive and can be cancelled.
class BackupDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Backup, Restore };
    BackupDialog(Mode mode, const Backups::Database &company, QWidget *parent = nullptr);
    ~BackupDialog() override;

    // Restore: closes the desk's connection before the database file is replaced, and opens it
    // again afterwards (also when nothing was replaced).
    void setDeskConnection(std::function<void()> close, std::function<void()> reopen);

    QString folder() const;
    void setFolder(const QString &folder);
    // The backups of the company in the folder, newest first, as listed.
    QStringList listed() const;
    void select(const QString &backup);

    void yedekle();   // backs up the company's database and the registry
    void geriYukle(); // restores the selected backup (see the class comment of Backups)
    void iptal();
    bool isRunning() const { return m_worker != nullptr; }

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void refresh();
    void setRunning(bool running);
    void progress(qint64 bytes); // of m_expected
    // Runs work in the worker thread; done runs in this window's thread afterwards.
    void start(std::function<void(const Backup::Progress &)> work, std::function<void()> done);
    void restored(const Backup::Result &r, const QString &target);

    std::unique_ptr<Ui::BackupDialog> ui;
    Mode m_mode;
    Backups::Database m_company;
    Backups::Settings m_settings;
    std::function<void()> m_close, m_reopen;
    qint64 m_expected = 0; // the bytes the running work is measured against (0: unknown)
    QThread *m_worker = nullptr;
    std::atomic<bool> m_cancel{false};
};
