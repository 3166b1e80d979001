/*
 * Runs one backup or restore from a dialog. The constructor lists the backups found in the chosen
 * folder. yedekle and geriYukle gather their inputs on the GUI thread and hand start a work
 * function and a completion function. start runs the work on a QThread, relays byte counts back
 * through queued calls and lets the work poll m_cancel; when the thread ends, the completion runs
 * on the dialog's thread. While m_worker is set, isRunning is true, the controls are disabled and
 * closing is refused. A successful restore ends in restored, which asks before the company's
 * database file is swapped.
 */
#include "app/BackupDialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QThread>

#include "app/Installation.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "data/fb/Error.h"
#include "ui/Messages.h"
#include "ui/Style.h"
#include "ui_BackupDialog.h"

namespace {

QString megabytes(qint64 bytes)
{
    // Below 1 MiB the size is whole KB rounded up: 1 byte shows as 1 KB and 1536 bytes as 2 KB.
    // From 1 MiB on it is MB with one decimal, so 1572864 bytes shows as 1.5 MB.
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

// The size of a database file of this machine, as a measure of the backup's length (0: unknown).
qint64 expectedSize(const fb::ConnectionParams &p)
{
    const QFileInfo fi(p.database);
    // A path that is not a regular file here gives 0, and progress then shows a busy bar instead
    // of a fraction.
    return fi.isFile() ? fi.size() : 0;
}

} // namespace

BackupDialog::BackupDialog(Mode mode, const Backups::Database &company, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::BackupDialog>()), m_mode(mode), m_company(company),
      m_settings(Backups::settings(Installation::current()))
{
    ui->setupUi(this);
    Style::apply(this);
    const bool backup = mode == Mode::Backup;
    setWindowTitle(backup ? QStringLiteral("Yedekle") : QStringLiteral("Geri Yükle"));
    ui->lblAciklama->setText(
        backup ? QStringLiteral("%1 firmasının veri tabanı ve firma kayıtları, masalar çalışırken yedeklenir. Her "
                                "yedek önce geçici bir adla yazılır; yarım kalan bir yedek eskilerin yerini almaz.")
                     .arg(company.firma)
               : QStringLiteral("Seçilen yedek önce yeni bir dosyaya geri yüklenir ve denetlenir; %1 firmasının veri "
                                "tabanı ancak onayınızdan sonra değiştirilir, şimdiki dosya tarihli bir adla saklanır.")
                     .arg(company.firma));
    ui->btnYedekle->setVisible(backup);
    ui->btnGeriYukle->setVisible(!backup);
    // The field starts from the configured folder and shows native separators; folder() converts
    // them back.
    ui->edtKlasor->setText(QDir::toNativeSeparators(m_settings.folder));
    QTableWidget *t = ui->tblYedekler;
    t->setColumnCount(3);
    t->setHorizontalHeaderLabels({QStringLiteral("Yedek Dosyası"), QStringLiteral("Tarih"), QStringLiteral("Boyut")});
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->setColumnWidth(1, 140);
    t->setColumnWidth(2, 80);
    t->verticalHeader()->hide();
    ui->prgIlerleme->setValue(0);

    connect(ui->btnGozat, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Yedek Klasörü"), folder());
        if (!dir.isEmpty()) setFolder(dir);
    });
    connect(ui->edtKlasor, &QLineEdit::editingFinished, this, [this] { refresh(); });
    connect(ui->btnYedekle, &QPushButton::clicked, this, [this] { Messages::guard(this, [this] { yedekle(); }); });
    connect(ui->btnGeriYukle, &QPushButton::clicked, this, [this] { Messages::guard(this, [this] { geriYukle(); }); });
    connect(ui->btnIptal, &QPushButton::clicked, this, &BackupDialog::iptal);
    connect(ui->btnKapat, &QPushButton::clicked, this, &BackupDialog::reject);
    // A double-click restores only in Restore mode; in Backup mode it does nothing.
    connect(t, &QTableWidget::itemDoubleClicked, this, [this] {
        if (m_mode == Mode::Restore) Messages::guard(this, [this] { geriYukle(); });
    });
    // Starts idle: the actions are enabled, Cancel is disabled and the progress bar is hidden.
    setRunning(false);
    refresh();
}

BackupDialog::~BackupDialog()
{
    // Closing during a run sets the flag the progress callback returns, then blocks until the
    // thread ends. The thread's callback captures this, so it must not outlive the dialog.
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
    }
}

void BackupDialog::setDeskConnection(std::function<void()> close, std::function<void()> reopen)
{
    m_close = std::move(close);
    m_reopen = std::move(reopen);
}

QString BackupDialog::folder() const { return QDir::fromNativeSeparators(ui->edtKlasor->text().trimmed()); }

void BackupDialog::setFolder(const QString &folder)
{
    ui->edtKlasor->setText(QDir::toNativeSeparators(folder));
    refresh();
}

void BackupDialog::refresh()
{
    QTableWidget *t = ui->tblYedekler;
    // In Restore mode only this company's backups are listed; Backup mode passes an empty name to
    // Backup::find.
    const QList<Backup::Found> found = Backup::find(folder(), m_mode == Mode::Restore ? m_company.dataYol : QString());
    t->setRowCount(int(found.size()));
    for (int r = 0; r < found.size(); ++r) {
        auto *name = new QTableWidgetItem(QFileInfo(found[r].path).fileName());
        // The full path is kept in UserRole and the cell shows only the file name; listed(),
        // select() and geriYukle read the path from here.
        name->setData(Qt::UserRole, found[r].path);
        t->setItem(r, 0, name);
        t->setItem(r, 1,
                   new QTableWidgetItem(Formats::date(found[r].at.date()) + u' ' + Formats::time(found[r].at.time())));
        t->setItem(r, 2, new QTableWidgetItem(megabytes(QFileInfo(found[r].path).size())));
    }
    // The first listed backup is preselected, so a restore without a choice uses it.
    if (!found.isEmpty()) t->selectRow(0);
    // During a run the status line belongs to progress and the completion, so the count is not
    // written over them.
    if (!isRunning())
        ui->lblDurum->setText(found.isEmpty() ? QStringLiteral("Bu klasörde yedek yok.")
                                              : QStringLiteral("Bu klasörde %1 yedek var.").arg(found.size()));
}

QStringList BackupDialog::listed() const
{
    QStringList out;
    for (int r = 0; r < ui->tblYedekler->rowCount(); ++r)
        out << ui->tblYedekler->item(r, 0)->data(Qt::UserRole).toString();
    return out;
}

void BackupDialog::select(const QString &backup)
{
    // indexOf gives -1 for a path that is not listed, and the selection then stays as it was.
    const int r = int(listed().indexOf(backup));
    if (r >= 0) ui->tblYedekler->selectRow(r);
}

void BackupDialog::setRunning(bool running)
{
    ui->btnYedekle->setEnabled(!running);
    ui->btnGeriYukle->setEnabled(!running);
    ui->btnGozat->setEnabled(!running);
    ui->edtKlasor->setEnabled(!running);
    ui->tblYedekler->setEnabled(!running);
    // Cancel is the only control enabled during a run; Close, closeEvent and reject all refuse to
    // end the dialog then.
    ui->btnIptal->setEnabled(running);
    ui->btnKapat->setEnabled(!running);
    ui->prgIlerleme->setVisible(running);
}

void BackupDialog::progress(qint64 bytes)
{
    // With a known size the bar runs from 0 to 1000: 300 MB done of 1200 MB gives 250. The value
    // is capped at 1000 in case bytes exceeds m_expected. With no size, a range of 0..0 gives a
    // busy indicator.
    if (m_expected > 0) {
        ui->prgIlerleme->setRange(0, 1000);
        ui->prgIlerleme->setValue(int(qMin<qint64>(1000, bytes * 1000 / m_expected)));
    } else {
        ui->prgIlerleme->setRange(0, 0);
    }
    ui->lblDurum->setText(QStringLiteral("%1 işlendi...").arg(megabytes(bytes)));
}

void BackupDialog::start(std::function<void(const Backup::Progress &)> work, std::function<void()> done)
{
    // The flag is reset so that a cancel from an earlier run does not stop this one.
    m_cancel = false;
    setRunning(true);
    ui->prgIlerleme->setRange(0, 0);
    // Called on the worker thread. The widget update is queued to the dialog's thread, and the
    // return value tells the work whether to go on; it is false once Cancel was pressed.
    const Backup::Progress report = [this](qint64 bytes) {
        QMetaObject::invokeMethod(
            this, [this, bytes] { progress(bytes); }, Qt::QueuedConnection);
        return !m_cancel.load();
    };
    // From here m_worker is non-null, which is what isRunning reports.
    m_worker = QThread::create([work, report] { work(report); });
    connect(m_worker, &QThread::finished, this, [this, done] {
        m_worker->deleteLater();
        m_worker = nullptr;
        setRunning(false);
        // done runs after the controls are enabled again, and finished is emitted only after done.
        Messages::guard(this, done);
        emit finished();
    });
    m_worker->start();
}

void BackupDialog::yedekle()
{
    // A second request during a run is ignored.
    if (isRunning()) return;
    const QString target = folder();
    if (target.isEmpty()) {
        Messages::warning(this, QStringLiteral("Yedek klasörünü seçiniz."));
        return;
    }
    // The company comes first, then the registry; the completion relies on results matching this
    // order when it names a failed database.
    const QList<Backups::Database> databases{m_company, Backups::registry(Installation::current())};
    auto results = std::make_shared<QList<Backup::Result>>();
    // Settings and time are copied into locals, so the worker captures values rather than reading
    // the dialog's members from its thread.
    const Backups::Settings settings = m_settings;
    const QDateTime at = Clock::now();
    // Progress is measured against the company database alone, although the registry is backed up
    // afterwards in the same run.
    m_expected = expectedSize(m_company.params);
    start(
        [=](const Backup::Progress &report) {
            for (const Backups::Database &db : databases) {
                Backup::Result r = Backups::run(db, target, settings, at, report);
                results->append(r);
                // The first failure stops the loop, so results can be shorter than databases.
                if (!r.ok) break;
            }
        },
        [=, this] {
            // The list is refreshed first so the new backup appears; the status line is then set
            // below.
            refresh();
            QStringList made, problems;
            bool cancelled = false;
            for (int i = 0; i < results->size(); ++i) {
                const Backup::Result &r = results->at(i);
                if (r.ok)
                    made << QDir::toNativeSeparators(r.path);
                else if (r.cancelled)
                    cancelled = true;
                else
                    problems << Backups::failureText(r.error, databases[i]);
            }
            // An error outranks a cancel, and a cancel outranks success; a cancelled result is
            // never counted as a problem.
            if (!problems.isEmpty()) {
                ui->lblDurum->setText(QStringLiteral("Yedek alınamadı."));
                Messages::warning(this, problems.join(u'\n'));
            } else if (cancelled) {
                ui->lblDurum->setText(QStringLiteral("Yedekleme iptal edildi; yarım yedek silindi."));
            } else {
                ui->lblDurum->setText(QStringLiteral("Yedek alındı."));
                Messages::information(this, QStringLiteral("Yedek alındı:\n%1").arg(made.join(u'\n')));
            }
        });
}

void BackupDialog::geriYukle()
{
    if (isRunning()) return;
    const QList<QTableWidgetItem *> chosen = ui->tblYedekler->selectedItems();
    if (chosen.isEmpty()) {
        Messages::information(this, QStringLiteral("Geri yüklenecek yedeği seçiniz."));
        return;
    }
    // Takes the row of the first selected cell and reads the path from column 0, whichever column
    // was clicked.
    const QString backup = ui->tblYedekler->item(chosen.first()->row(), 0)->data(Qt::UserRole).toString();
    // The restore goes to a new timestamped file beside the company's database, not over it; only
    // the database path of the connection settings changes.
    const QString target = Backups::restoreTarget(Installation::current(), m_company.dataYol, Clock::now());
    fb::ConnectionParams params = m_company.params;
    params.database = target;
    auto result = std::make_shared<Backup::Result>();
    // Progress is measured against the backup file's size.
    m_expected = QFileInfo(backup).size();
    start([=](const Backup::Progress &report) { *result = Backup::restore(backup, params, true, report); },
          [=, this] { restored(*result, target); });
}

void BackupDialog::restored(const Backup::Result &r, const QString &target)
{
    // A cancel or a failure leaves the company's file as it was, because the restore wrote only to
    // target.
    if (r.cancelled) {
        ui->lblDurum->setText(QStringLiteral("Geri yükleme iptal edildi; veri tabanı değişmedi."));
        return;
    }
    if (!r.ok) {
        ui->lblDurum->setText(QStringLiteral("Geri yüklenemedi; veri tabanı değişmedi."));
        Messages::warning(this, r.error);
        return;
    }
    const Installation inst = Installation::current();
    const QString shownTarget = QDir::toNativeSeparators(target);
    ui->lblDurum->setText(QStringLiteral("Yedek denetlendi: %1 konaklayan kaydı.").arg(r.guests));
    // With the databases in a server folder, the dialog never swaps files. It only reports where
    // the checked copy is and which file it should replace.
    if (inst.isServerFolder()) {
        Messages::information(this, QStringLiteral("Yedek sunucuda yeni bir dosyaya geri yüklendi ve denetlendi (%1 "
                                                   "konaklayan kaydı):\n%2\n\nSunucudaki veri tabanı masalar "
                                                   "çalışırken değiştirilmez: bütün masaları kapatıp dosyayı sunucuda "
                                                   "%3 adıyla değiştiriniz.")
                                        .arg(r.guests)
                                        .arg(shownTarget, QDir::toNativeSeparators(m_company.params.database)));
        return;
    }
    if (!Messages::question(this,
                            QStringLiteral("Yedek yeni bir dosyaya geri yüklendi ve açılarak denetlendi: %1 konaklayan "
                                           "kaydı var.\n\n%2 firmasının veri tabanı bu yedekle değiştirilsin mi? "
                                           "Şimdiki veri tabanı tarihli bir adla saklanacak.")
                                .arg(r.guests)
                                .arg(m_company.firma),
                            QStringLiteral("Geri Yükle"), Messages::Icon::Warning)) {
        // Declining removes the restored copy, so a refused restore leaves no extra file behind.
        QFile::remove(target);
        ui->lblDurum->setText(QStringLiteral("Veri tabanı değişmedi."));
        return;
    }
    // The desk's connection is closed around the swap, because replaceDatabase needs the file free
    // of attachments. It is reopened whatever the outcome.
    if (m_close) m_close();
    QString kept;
    const QString problem = Backups::replaceDatabase(inst, m_company.dataYol, target, Clock::now(), &kept);
    if (m_reopen) m_reopen();
    if (!problem.isEmpty()) {
        // On failure the company's database is left in place, and the restored copy is removed.
        QFile::remove(target);
        Messages::warning(this, problem + QStringLiteral("\nVeri tabanı değişmedi."));
        return;
    }
    ui->lblDurum->setText(QStringLiteral("Veri tabanı yedekten geri yüklendi."));
    Messages::information(this, QStringLiteral("Veri tabanı yedekten geri yüklendi (%1 konaklayan kaydı).\nÖnceki "
                                               "veri tabanı saklandı:\n%2")
                                    .arg(r.guests)
                                    .arg(QDir::toNativeSeparators(kept)));
}

// This only sets the flag. The work notices it at its next progress report, and the dialog stays
// running until the thread ends.
void BackupDialog::iptal() { m_cancel = true; }

void BackupDialog::closeEvent(QCloseEvent *e)
{
    // Closing is refused during a run, because the worker still calls back into this dialog.
    if (isRunning()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void BackupDialog::reject()
{
    if (!isRunning()) QDialog::reject();
}
