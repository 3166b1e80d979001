// The desk under faults: stopped by a signal or killed in the middle of a registration, a
// second copy on the same database, the server stopped in the middle of work, an installation
// killed half-way. Desks are child processes of the test; the database is a real one.
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <csignal>
#include <unistd.h>

#include "TestSupport.h"
#include "app/Application.h"
#include "app/TFrm_Giris.h"
#include "core/Decimal.h"
#include "core/NotificationReader.h"
#include "data/DataModules.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace {

// Waits (bounded) until the child prints `line`.
bool waitForLine(QProcess &p, const QByteArray &line)
{
    QByteArray seen;
    for (int i = 0; i < 600 && p.state() != QProcess::NotRunning; ++i) {
        p.waitForReadyRead(100);
        seen += p.readAllStandardOutput();
        if (seen.contains(line)) return true;
    }
    return false;
}

// Waits (bounded) until the embedded engine is loaded in process `pid`: it puts its signal
// handlers in place as it loads.
bool waitForEngine(qint64 pid)
{
    for (int i = 0; i < 300; ++i) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.exists()) return false; // the process has ended
        if (maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libEngine12")) return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    QString database;
    QTemporaryDir scratch;

    QStringList deskArgs(const QString &mode, const QString &tag = {}) const
    {
        return {inst->root(), database, mode, tag};
    }
    // Registrations of `name` with surname `tag`, as committed in the database.
    int committed(const QString &name, const QString &tag)
    {
        fb::Attachment att;
        att.attach(inst->installation().connection(database));
        fb::Transaction tr(att);
        const int n =
            fb::queryValue(tr, QStringLiteral("select count(*) from kimlik where adi=? and soyadi=?"), {name, tag})
                .toInt();
        tr.commit();
        att.detach();
        return n;
    }

private slots:
    void initTestCase()
    {
        Decimal::registerType();
        useMemoryCredentialStore();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        database = inst->demoDatabase();
        QVERIFY(scratch.isValid());
    }

    // A desk ended by SIGTERM or SIGINT ends at once with status 0, asking nothing; killed, it
    // just ends. Either way only the unsaved registration is lost, the database opens
    // afterwards and the next desk (same lock folder) works.
    void signalEndsTheDesk_data()
    {
        QTest::addColumn<bool>("program"); // the desk program at its sign-in screen, else a desk at work
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM, registration unsaved") << false << int(SIGTERM);
        QTest::newRow("SIGINT, registration unsaved") << false << int(SIGINT);
        QTest::newRow("SIGKILL, registration unsaved") << false << int(SIGKILL);
        QTest::newRow("SIGTERM, desk program signing in") << true << int(SIGTERM);
    }
    void signalEndsTheDesk()
    {
        QFETCH(bool, program);
        QFETCH(int, signal);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(20);
        QProcess desk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), scratch.path()); // its own single-instance lock
        desk.setProcessEnvironment(env);
        if (program) {
            desk.start(QStringLiteral(KIMLIK_DESK), {QStringLiteral("--kurulum"), inst->root()});
            QVERIFY(desk.waitForStarted());
            QVERIFY(waitForEngine(desk.processId()));
            QTest::qWait(1000); // let the sign-in screen finish reading the companies
        } else {
            desk.start(QStringLiteral(FAULT_DESK), deskArgs(QStringLiteral("yarim"), tag));
            QVERIFY2(waitForLine(desk, "hazir"), desk.readAllStandardError().constData());
        }
        ::kill(pid_t(desk.processId()), signal);
        QVERIFY2(desk.waitForFinished(60000), "the desk did not end on the signal");
        if (signal != SIGKILL) {
            QCOMPARE(desk.exitStatus(), QProcess::NormalExit);
            QCOMPARE(desk.exitCode(), 0);
        }

        QProcess next;
        next.start(QStringLiteral(FAULT_DESK), deskArgs(QStringLiteral("kalici"), tag + QStringLiteral("+")));
        QVERIFY(next.waitForFinished(60000));
        QVERIFY2(next.exitCode() == 0, next.readAllStandardOutput().constData());
        QCOMPARE(committed(QStringLiteral("KALICI"), tag + QStringLiteral("+")), 1);
        if (!program) {
            QCOMPARE(committed(QStringLiteral("KALICI"), tag), 1);
            QCOMPARE(committed(QStringLiteral("YARIM"), tag), 0);
        }
    }

    // kimlik-cli dosya stopped by SIGTERM: its exit status says whether the file under the day's
    // name is the new complete one (0) or the earlier one, untouched (1); never 1 for a good file.
    void stoppedFileJobSaysWhatIsInPlace_data()
    {
        QTest::addColumn<bool>("whenFileInPlace"); // else as soon as the engine has loaded
        QTest::newRow("stopped as the engine loads") << false;
        QTest::newRow("stopped as the file is put in place") << true;
    }
    void stoppedFileJobSaysWhatIsInPlace()
    {
        QFETCH(bool, whenFileInPlace);
        const QString folder = scratch.filePath(QStringLiteral("dosya-%1").arg(int(whenFileInPlace)));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("2026-03-14.xml"));
        const QByteArray earlier = "eski dosya";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        const auto current = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QProcess cli;
        cli.start(QStringLiteral(KIMLIK_CLI),
                  {QStringLiteral("dosya"), QStringLiteral("--kurulum"), inst->root(), QStringLiteral("--firma"),
                   QStringLiteral("DEMO"), QStringLiteral("--tarih"), QStringLiteral("2026-03-14"),
                   QStringLiteral("--klasor"), folder});
        QVERIFY(cli.waitForStarted());
        if (whenFileInPlace) {
            for (int i = 0; i < 200000 && cli.state() == QProcess::Running && current() == earlier; ++i) {
            }
        } else {
            waitForEngine(cli.processId()); // on a quick machine the job may be done before that
        }
        if (cli.state() == QProcess::Running) ::kill(pid_t(cli.processId()), SIGTERM);
        QVERIFY(cli.state() == QProcess::NotRunning || cli.waitForFinished(60000));
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        const QByteArray now = current();
        const bool newFile = now != earlier && NotificationReader::read(now).ok;
        QVERIFY2(newFile || now == earlier, "neither the earlier file nor a complete new one");
        QCOMPARE(cli.exitCode(), newFile ? 0 : 1);
        if (whenFileInPlace) QVERIFY(newFile);
    }

    // While one copy holds the embedded database, a second (same lock folder or its own, the
    // desk or kimlik-cli) is refused with a message that says why and what to do.
    void secondCopyRefused_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("ownLockFolder");
        QTest::addColumn<QString>("message");
        QTest::newRow("desk, same lock folder") << "desk" << false << "başka bir programda açık";
        QTest::newRow("desk, its own lock folder") << "desk" << true << "başka bir programda açık";
        QTest::newRow("kimlik-cli dosya") << "cli" << false << "veri tabanı sunucusu";
    }
    void secondCopyRefused()
    {
        QFETCH(QString, opener);
        QFETCH(bool, ownLockFolder);
        QFETCH(QString, message);
        QProcess holder;
        holder.start(QStringLiteral(FAULT_DESK), deskArgs(QStringLiteral("tut")));
        QVERIFY(waitForLine(holder, "hazir"));

        QProcess second;
        if (ownLockFolder) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            const QString lock = scratch.filePath(QStringLiteral("baska-kilit"));
            QDir().mkpath(lock);
            env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
            second.setProcessEnvironment(env);
        }
        if (opener == QLatin1String("cli"))
            second.start(QStringLiteral(KIMLIK_CLI),
                         {QStringLiteral("dosya"), QStringLiteral("--kurulum"), inst->root(), QStringLiteral("--firma"),
                          QStringLiteral("DEMO"), QStringLiteral("--klasor"), scratch.path()});
        else
            second.start(QStringLiteral(FAULT_DESK), deskArgs(QStringLiteral("kalici"), QStringLiteral("ikinci")));
        QVERIFY(second.waitForFinished(60000));
        const QString said = QString::fromUtf8(second.readAllStandardOutput() + second.readAllStandardError());
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(said.contains(message), qPrintable(said));

        ::kill(pid_t(holder.processId()), SIGTERM);
        QVERIFY(holder.waitForFinished(60000));
        QCOMPARE(committed(QStringLiteral("KALICI"), QStringLiteral("ikinci")), 0);
    }

    // One copy per user and display: another display is another desktop session.
    void instanceLockPerUserAndDisplay()
    {
        const QByteArray saved = qgetenv("DISPLAY"), savedWayland = qgetenv("WAYLAND_DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("DISPLAY", ":1");
        const QString first = instanceLockPath();
        qputenv("DISPLAY", ":2.0");
        const QString second = instanceLockPath();
        qputenv("DISPLAY", saved);
        if (!savedWayland.isEmpty()) qputenv("WAYLAND_DISPLAY", savedWayland);
        QVERIFY(first != second);
        QVERIFY(QFileInfo(first).fileName().startsWith(QStringLiteral("ZeravKimlik401-%1-").arg(::getuid())));
        QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    }

    // kimlik-cli kur killed half-way leaves nothing under the installation's name, so the next
    // kur makes it whole.
    void killedInstallLeavesNoHalfInstallation()
    {
        const QString parent = scratch.filePath(QStringLiteral("kur"));
        QVERIFY(QDir().mkpath(parent));
        const QString target = QDir(parent).filePath(QStringLiteral("Otel"));
        QProcess kur;
        kur.start(QStringLiteral(KIMLIK_CLI), {QStringLiteral("kur"), target, QStringLiteral("--demo"),
                                               QStringLiteral("--sifre"), QStringLiteral("Gizli123")});
        QVERIFY(kur.waitForStarted());
        // Killed as soon as it has made anything.
        for (int i = 0; i < 600 && QDir(parent).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); ++i)
            QTest::qWait(10);
        ::kill(pid_t(kur.processId()), SIGKILL);
        QVERIFY(kur.waitForFinished(60000));
        const bool finished = kur.exitStatus() == QProcess::NormalExit && kur.exitCode() == 0;
        QVERIFY2(finished || !QFileInfo::exists(target), "a half-made installation under the target's name");
        if (finished) return;

        QProcess again;
        again.start(QStringLiteral(KIMLIK_CLI), {QStringLiteral("kur"), target, QStringLiteral("--demo"),
                                                 QStringLiteral("--sifre"), QStringLiteral("Gizli123")});
        QVERIFY(again.waitForFinished(120000));
        QVERIFY2(again.exitCode() == 0, again.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(Installation(target).registryPath()));
        QVERIFY(Installation(target).dbSettingsProblem().isEmpty());
        QCOMPARE(QDir::cleanPath(Installation(target).databaseFolder()),
                 QDir::cleanPath(Installation(target).defaultDataFolder()));
    }

    // The server stopped in the middle of work: the desk says so in Turkish and goes on; once
    // the server is back the next sign-in works.
    void serverStoppedInTheMiddleOfWork()
    {
        const QString serverDir = qEnvironmentVariable("KIMLIK_TEST_SERVER_DIR");
        if (testServer().isEmpty() || serverDir.isEmpty()) QSKIP("needs the test suite's Firebird server");
        const QString port = testServer().section(QLatin1Char('/'), 1);
        TempInstallation served(true);
        QVERIFY2(served.ok(), qPrintable(served.error()));
        served.useServer(testServer());
        DataModules::create(qApp);
        const auto signIn = [] {
            TFrm_Giris giris;
            giris.show();
            giris.findChild<QComboBox *>(QStringLiteral("cmbFirma"))->setEditText(QStringLiteral("DEMO"));
            giris.findChild<QLineEdit *>(QStringLiteral("edtKullanici"))->setText(QStringLiteral("admin"));
            giris.findChild<QLineEdit *>(QStringLiteral("edtSifre"))->setText(QStringLiteral("Gizli123"));
            giris.findChild<QPushButton *>(QStringLiteral("btnTamam"))->click();
            return giris.signedIn();
        };
        MessageLog log;
        QVERIFY2(signIn(), qPrintable(log.texts().join(QLatin1Char('\n'))));
        TFrm_DataModule *dm = DataModules::guest();
        dm->Tbl_Durum->open();

        QCOMPARE(QProcess::execute(QStringLiteral(FBSERVER_SCRIPT), {QStringLiteral("stop"), serverDir}), 0);
        {
            Watchdog watchdog(120, QStringLiteral("a desk whose server stopped"));
            log.clear();
            // As the room board refreshes, and as a registration saves.
            QVERIFY(!Messages::guard(nullptr, [&] {
                dm->Tbl_Durum->close();
                dm->Tbl_Durum->open();
            }));
            QVERIFY(!Messages::guard(nullptr, [&] {
                fb::exec(dm->Transaction, QStringLiteral("update tanimlar set xml_dizin=xml_dizin"));
                dm->Transaction.commitRetaining();
            }));
            QCOMPARE(log.messages.size(), 2);
            for (const auto &m : log.messages)
                QVERIFY2(m.text.startsWith(QStringLiteral("Veri tabanı bağlantısı koptu")), qPrintable(m.text));
        }

        QCOMPARE(QProcess::execute(QStringLiteral(FBSERVER_SCRIPT), {QStringLiteral("start"), serverDir, port}), 0);
        log.clear();
        QVERIFY2(signIn(), qPrintable(log.texts().join(QLatin1Char('\n'))));
        dm = DataModules::guest();
        dm->Tbl_Durum->close();
        dm->Tbl_Durum->open();
        QVERIFY(!dm->Tbl_Durum->eof());
        DataModules::destroy();
    }
};

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
