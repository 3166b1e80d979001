// Backups in gbak's format through the engine's service manager, their restore into a new file,
// the kept number, the daily backup and the two windows.
#include <QtTest>

#include <QMainWindow>
#include <QProcess>

#include "TestSupport.h"
#include "app/BackupDialog.h"
#include "app/Backups.h"
#include "app/DailyBackup.h"
#include "app/IniFile.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "data/Backup.h"
#include "data/DataModules.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace {

int guestsIn(const fb::ConnectionParams &p)
{
    fb::Attachment att;
    att.attach(p);
    fb::Transaction tr(att);
    const int n = fb::queryValue(tr, QStringLiteral("select count(*) from kimlik")).toInt();
    tr.commit();
    att.detach();
    return n;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    TFrm_DataModule *dm = nullptr;
    Backups::Database company;
    QString folder;
    const QDateTime at{QDate(2026, 3, 14), QTime(10, 15, 30)};

    int liveGuests()
    {
        dm->Tr2.commitRetaining();
        return fb::queryValue(dm->Tr2, QStringLiteral("select count(*) from kimlik")).toInt();
    }
    void addGuest(const QString &adi)
    {
        fb::exec(dm->Transaction,
                 QStringLiteral("insert into kimlik (id, adi, soyadi, durumu) values (next value for gen_kimlik_id, ?, "
                                "'Yedek', 1)"),
                 {adi});
        dm->Transaction.commitRetaining();
    }

private slots:
    void initTestCase()
    {
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        // Through a server the backup travels from the server's engine to this desk's folder.
        if (!testServer().isEmpty()) inst->useServer(testServer());
        dm = connectDemoDesk(*inst);
        QString error;
        const QList<Backups::Database> all = Backups::databases(inst->installation(), QStringLiteral("DEMO"), &error);
        QVERIFY2(all.size() == 1, qPrintable(error));
        company = all.first();
        folder = Backups::settings(inst->installation()).folder;
        QCOMPARE(folder, QDir(inst->root()).filePath(QStringLiteral("Veri/Yedek")));
    }
    void init() { Clock::setFixed(at); }
    void cleanupTestCase()
    {
        Clock::setFixed({});
        DataModules::destroy();
    }

    // A backup taken while the desk works (an uncommitted change open) is a gbak backup: gbak
    // restores it, and so does the program, with the committed guests only.
    void backupIsGbakFormat()
    {
        const int guests = liveGuests();
        QVERIFY(guests > 0);
        fb::exec(dm->Transaction, QStringLiteral("update kimlik set meslegi = 'YARIM' where id = (select min(id) "
                                                 "from kimlik)"));
        const Backup::Result r = Backups::run(company, folder, Backups::settings(inst->installation()), at);
        dm->Transaction.rollbackRetaining();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(QFileInfo(r.path).fileName(), company.dataYol + QStringLiteral("_2026-03-14_101530.fbk"));
        QVERIFY(!QFileInfo::exists(r.path + QStringLiteral(".yapiliyor")));

        QTemporaryDir dir;
        const QString byGbak = dir.filePath(QStringLiteral("gbak.fdb"));
        QProcess gbak;
        gbak.start(QStringLiteral("gbak"),
                   {QStringLiteral("-c"), r.path, byGbak, QStringLiteral("-user"), QStringLiteral("SYSDBA")});
        QVERIFY(gbak.waitForFinished(60000));
        QVERIFY2(gbak.exitCode() == 0, gbak.readAllStandardError().constData());
        fb::ConnectionParams p = company.params;
        p.database = byGbak;
        QCOMPARE(guestsIn(p), guests);

        p.database = dir.filePath(QStringLiteral("program.fdb"));
        const Backup::Result restored = Backup::restore(r.path, p, true);
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(restored.guests, guests);
        // Never over an existing file.
        const Backup::Result again = Backup::restore(r.path, p, true);
        QVERIFY(!again.ok);
        QVERIFY(again.error.contains(QStringLiteral("üzerine yapılmaz")));
        QCOMPARE(guestsIn(p), guests);
    }

    // A target that cannot take the backup: the reason in words, naming the file, nothing
    // partial left and the last good backup untouched.
    void failedBackupKeepsTheLastGood_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << "full"
                                   << "diskte yer kalmadı";
        QTest::newRow("folder is a file") << "file"
                                          << "Yedek klasörü oluşturulamadı";
    }
    void failedBackupKeepsTheLastGood()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString target = dir.filePath(QStringLiteral("yedek"));
        const Backups::Settings s = Backups::settings(inst->installation());
        const Backup::Result good = Backups::run(company, target, s, at);
        QVERIFY2(good.ok, qPrintable(good.error));
        const QByteArray goodBytes = [&] {
            QFile f(good.path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const QDateTime later = at.addSecs(3600);
        const QString name = Backup::fileName(company.dataYol, later);
        if (how == QLatin1String("full")) {
            QVERIFY(
                QFile::link(QStringLiteral("/dev/full"), QDir(target).filePath(name + QStringLiteral(".yapiliyor"))));
        } else {
            QFile blocker(dir.filePath(QStringLiteral("dosya")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            target = dir.filePath(QStringLiteral("dosya/yedek"));
        }
        const Backup::Result r = Backups::run(company, target, s, later);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
        if (how == QLatin1String("full")) QVERIFY2(r.error.contains(name), qPrintable(r.error));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("yedek"))).entryList(QDir::Files | QDir::System),
                 QStringList{QFileInfo(good.path).fileName()});
        QFile f(good.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), goodBytes);
    }

    // The newest backup of each of the last days and of each of the last months stays.
    void keptBackups_data()
    {
        QTest::addColumn<int>("days"); // one backup a day (two on the newest day), back from at
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("monthly");
        QTest::addColumn<int>("kept");
        QTest::newRow("few") << 3 << 14 << 12 << 3;
        QTest::newRow("a month and a half") << 45 << 14 << 12 << 14 + 2;
        QTest::newRow("two years") << 730 << 14 << 12 << 14 + 11;
        QTest::newRow("monthly only") << 90 << 0 << 2 << 2;
    }
    void keptBackups()
    {
        QFETCH(int, days);
        QFETCH(int, daily);
        QFETCH(int, monthly);
        QFETCH(int, kept);
        QList<Backup::Found> list{{QStringLiteral("sabah"), QStringLiteral("X"), at.addSecs(-3 * 3600)}};
        for (int d = 0; d < days; ++d) list << Backup::Found{QString::number(d), QStringLiteral("X"), at.addDays(-d)};
        // Another database's backups are counted on their own.
        list << Backup::Found{QStringLiteral("FIRMA"), QStringLiteral("FIRMA"), at.addDays(-400)};
        const QStringList gone = Backup::expired(list, daily, monthly);
        QCOMPARE(list.size() - gone.size(), kept + 1);
        QVERIFY(!gone.contains(QStringLiteral("0")));
        QVERIFY(gone.contains(QStringLiteral("sabah")));
        QVERIFY(!gone.contains(QStringLiteral("FIRMA")));
    }

    // At the first sign-in of a day the backup runs beside the desk; the same day it is not
    // due again, the next day it is; what is past the kept number goes.
    void dailyBackup()
    {
        QDir(folder).removeRecursively();
        IniFile ini(inst->installation().dbSettingsPath());
        ini.load();
        ini.setValue(QStringLiteral("YEDEK"), QStringLiteral("Gunluk"), QStringLiteral("2"));
        ini.setValue(QStringLiteral("YEDEK"), QStringLiteral("Aylik"), QStringLiteral("0"));
        QVERIFY(ini.save());
        QMainWindow window;
        for (int day = 0; day < 3; ++day) {
            Clock::setFixed(at.addDays(day));
            DailyBackup daily(&window, company);
            QSignalSpy done(&daily, &DailyBackup::finished);
            QVERIFY(daily.startIfDue());
            QVERIFY(done.wait(300000));
            QCOMPARE(done.first().first().toBool(), true);
            QVERIFY(QFileInfo::exists(daily.lastMade()));
            Clock::setFixed(at.addDays(day).addSecs(3600));
            QVERIFY(!daily.startIfDue());
        }
        QCOMPARE(Backup::find(folder, company.dataYol).size(), 2);
        QCOMPARE(Backup::find(folder, QStringLiteral("FIRMA")).size(), 2);
        ini.setValue(QStringLiteral("YEDEK"), QStringLiteral("Gunluk"), QString());
        ini.setValue(QStringLiteral("YEDEK"), QStringLiteral("Aylik"), QString());
        QVERIFY(ini.save());
    }

    // "Yedekle" backs up the company and the registry; "Geri Yükle" restores into a new file,
    // counts its guests and replaces the company's database only after "Evet", keeping the
    // old file under a dated name.
    void windows()
    {
        QDir(folder).removeRecursively();
        MessageLog log;
        BackupDialog backup(BackupDialog::Mode::Backup, company);
        QSignalSpy backedUp(&backup, &BackupDialog::finished);
        backup.yedekle();
        QVERIFY(backedUp.wait(300000));
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.messages.first().text.startsWith(QStringLiteral("Yedek alındı")),
                 qPrintable(log.texts().join(u'\n')));
        QCOMPARE(backup.listed().size(), 2);
        const int guests = liveGuests();
        addGuest(QStringLiteral("SONRADAN"));

        if (inst->installation().isServerFolder()) {
            // The restored file stays on the server beside the live one.
            log.clear();
            BackupDialog restore(BackupDialog::Mode::Restore, company);
            QSignalSpy restored(&restore, &BackupDialog::finished);
            restore.geriYukle();
            QVERIFY(restored.wait(300000));
            QCOMPARE(log.messages.size(), 1);
            QVERIFY2(
                log.messages.first().text.contains(
                    QStringLiteral("sunucuda yeni bir dosyaya geri yüklendi ve denetlendi (%1 konaklayan").arg(guests)),
                qPrintable(log.messages.first().text));
            QCOMPARE(liveGuests(), guests + 1);
            return;
        }
        for (const bool answer : {false, true}) {
            log.clear();
            log.answers = {answer};
            Clock::setFixed(at.addSecs(answer ? 120 : 60));
            BackupDialog restore(BackupDialog::Mode::Restore, company);
            restore.setDeskConnection([this] { dm->disconnectDatabase(); }, [this] { dm->connectTo(company.params); });
            QCOMPARE(restore.listed().size(), 1);
            QSignalSpy restored(&restore, &BackupDialog::finished);
            restore.geriYukle();
            QVERIFY(restored.wait(300000));
            QVERIFY2(log.messages.size() == (answer ? 2 : 1), qPrintable(log.texts().join(u'\n')));
            QVERIFY(log.messages.first().text.contains(QStringLiteral("%1 konaklayan kaydı var").arg(guests)));
            QCOMPARE(liveGuests(), answer ? guests : guests + 1);
            const QStringList files = QDir(QFileInfo(company.params.database).absolutePath())
                                          .entryList({company.dataYol + QStringLiteral("_*")}, QDir::Files);
            QCOMPARE(files, answer ? QStringList{company.dataYol + QStringLiteral("_eski_2026-03-14_101730.Fdb")}
                                   : QStringList{});
        }
    }

    // kimlik-cli yedek: every company and the registry; an embedded database that a desk holds
    // is named with the way out.
    void commandLine()
    {
        QProcess cli;
        const auto run = [&](const QStringList &args) {
            QTemporaryDir out; // a folder of its own for each run: names differ by the second only
            cli.start(QStringLiteral(KIMLIK_CLI), QStringList{QStringLiteral("yedek"), QStringLiteral("--kurulum"),
                                                              inst->root(), QStringLiteral("--klasor"), out.path()} +
                                                      args);
            QVERIFY(cli.waitForFinished(120000));
        };
        dm->disconnectDatabase();
        run({});
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), 2);
        run({QStringLiteral("--firma"), QStringLiteral("YOK")});
        QCOMPARE(cli.exitCode(), 1);
        dm->connectTo(company.params);
        if (inst->installation().isServerFolder()) {
            // Through a server the desks keep working while the command backs up.
            run({QStringLiteral("--firma"), QStringLiteral("DEMO")});
            QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
            return;
        }
        run({QStringLiteral("--firma"), QStringLiteral("DEMO")});
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("DEMO firmasının veri tabanı")) && err.contains(QStringLiteral("sunucu")),
                 qPrintable(err));
    }
};

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
