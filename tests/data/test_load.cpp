// Several desks under load through the test suite's Firebird server: four desk processes
// (tests/data/load_desk.cpp) register guests into rooms of two beds, correct shared guests,
// check out single guests and whole rooms, delete, and write the day's file every 50
// operations. Afterwards: no registration lost or duplicated, no room over-filled, every
// correction applied (a conflict is reported and tried again), and the last file holds exactly
// the guests the selection rule picks. KIMLIK_LOAD_OPS sets the operations per desk (500).
#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/NotificationReader.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "notify/NotificationJob.h"

// Runs one load test: it seeds six two-bed rooms and five shared guests, starts four load-desk
// processes against the test server, then reads each desk's log and checks the database against
// it. Log lines are letter-coded: R a registration, D a deletion, O a single check-out, W a room
// check-out with comma-separated ids, C a correction of a shared guest, F a registration refused
// because the room was full, and S the totals of operations done, conflicts and retries. The
// checks compare stored guests with those registered minus deleted, check-outs with status 1, room
// occupancy with beds, shared guests' counts with corrections, and the day's file with the
// selection query.
class TestLoad : public QObject {
    Q_OBJECT

private slots:
    void fourDesksUnderLoad()
    {
        // Skipped when no test server is configured, because the four desk processes must use one
        // database at the same time.
        if (testServer().isEmpty()) QSKIP("needs the test suite's Firebird server");
        constexpr int desks = 4, shared = 5, rooms = 6, beds = 2;
        // qEnvironmentVariableIntValue returns 0 for a value that is not a number, so such a
        // setting means zero operations per desk, and done must then be 0.
        const int operations =
            qEnvironmentVariableIsSet("KIMLIK_LOAD_OPS") ? qEnvironmentVariableIntValue("KIMLIK_LOAD_OPS") : 500;
        Decimal::registerType();
        TempInstallation inst(true);
        QVERIFY2(inst.ok(), qPrintable(inst.error()));
        // The file name is taken from the demo database before switching to the server, then
        // joined to the installation's database folder to give the path the desks open.
        const QString file = QFileInfo(inst.demoDatabase()).fileName();
        inst.useServer(testServer());
        const Installation installation = inst.installation();
        const QString database = installation.joinDb(installation.databaseFolder(), file);
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("xml"));
        QVERIFY(QDir().mkpath(folder));

        fb::Attachment att;
        att.attach(installation.connection(database));
        {
            fb::Transaction tr(att);
            // Rooms get ids 901 to 906 and numbers Y1 to Y6; for example, r=3 gives id 903 and
            // number Y3, each with `beds` beds.
            for (int r = 1; r <= rooms; ++r)
                fb::exec(tr, QStringLiteral("insert into oda (id, odano, yatak) values (?, ?, ?)"),
                         {900 + r, QStringLiteral("Y%1").arg(r), beds});
            // Shared guests ORTAK S1 to S5 are in house (durumu 0), arrived today, with islemno 0,
            // so each correction's +1 can be counted afterwards.
            for (int s = 1; s <= shared; ++s)
                fb::exec(tr,
                         QStringLiteral("insert into kimlik (id, adi, soyadi, durumu, gelistarihi, islemno) "
                                        "values (next value for gen_kimlik_id, 'ORTAK', ?, 0, ?, 0)"),
                         {QStringLiteral("S%1").arg(s), Clock::today()});
            // Committed before any desk starts, so every desk sees the rooms and shared guests.
            tr.commit();
        }

        QElapsedTimer clock;
        clock.start();
        std::vector<std::unique_ptr<QProcess>> running;
        for (int d = 1; d <= desks; ++d) {
            auto p = std::make_unique<QProcess>();
            // Desk stderr goes to the test's own stderr; the results are read only from the log
            // files, never from stdout.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Arguments: installation root, database, desk number, operations per desk, that
            // desk's log file, and the shared file folder.
            p->start(QStringLiteral(LOAD_DESK), {inst.root(), database, QString::number(d), QString::number(operations),
                                                 work.filePath(QStringLiteral("masa%1.log").arg(d)), folder});
            running.push_back(std::move(p));
        }
        // Each desk has 540 s to finish; a desk that takes longer fails the test.
        for (auto &p : running) QVERIFY(p->waitForFinished(540000));
        const qint64 elapsed = clock.elapsed();

        // What the desks say they committed.
        QSet<qint64> registered, deleted, leftSingly, leftWithRoom;
        QHash<qint64, int> corrections;
        int fullRooms = 0, conflicts = 0, retries = 0, done = 0, files = 0;
        for (int d = 1; d <= desks; ++d) {
            QFile log(work.filePath(QStringLiteral("masa%1.log").arg(d)));
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(log.readAll());
            // The exit code is checked before the log is parsed, and a failure shows the last 2000
            // characters of that desk's log.
            QVERIFY2(running[size_t(d - 1)]->exitCode() == 0,
                     qPrintable(QStringLiteral("masa %1:\n%2").arg(d).arg(text.right(2000))));
            for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList f = line.split(QLatin1Char(' '));
                const QString what = f.value(0);
                if (what == QLatin1String("R")) {
                    // The set holds ids from all desks, so this also catches two desks reporting
                    // the same id.
                    QVERIFY2(!registered.contains(f.value(1).toLongLong()), "one registration reported twice");
                    registered << f.value(1).toLongLong();
                } else if (what == QLatin1String("D")) {
                    deleted << f.value(1).toLongLong();
                } else if (what == QLatin1String("O")) {
                    leftSingly << f.value(1).toLongLong();
                } else if (what == QLatin1String("W")) {
                    // A W line names every guest that left with the room; for example, "W 12,13"
                    // adds both 12 and 13.
                    for (const QString &id : f.value(1).split(QLatin1Char(','))) leftWithRoom << id.toLongLong();
                } else if (what == QLatin1String("C")) {
                    ++corrections[f.value(1).toLongLong()];
                } else if (what == QLatin1String("F")) {
                    ++fullRooms;
                } else if (what == QLatin1String("S")) {
                    done += f.value(1).toInt();
                    conflicts += f.value(2).toInt();
                    retries += f.value(3).toInt();
                }
            }
            // The file count comes from arithmetic, not from the log: 500 operations give 10 files
            // per desk and 40 in all. It is used only in the summary.
            files += operations / 50;
        }
        // The S totals must add up to every operation asked for; for example, 4 desks times 500
        // gives 2000.
        QCOMPARE(done, desks * operations);

        fb::Transaction tr(att);
        // No registration lost or duplicated: the load's guests are exactly those registered
        // and not deleted.
        QSet<qint64> stored;
        {
            // Only the load's guests are named YUK, so the shared ORTAK guests stay out of this
            // set.
            fb::Statement s(tr, QStringLiteral("select id from kimlik where adi='YUK'"));
            s.open();
            QVector<QVariant> row;
            while (s.fetch(row)) stored << row.value(0).toLongLong();
        }
        QVERIFY(deleted.size() <= registered.size());
        for (qint64 id : deleted) QVERIFY2(registered.contains(id), "a deleted guest nobody registered");
        // Set difference: a guest registered and later deleted must be gone, and every other
        // registered guest must be stored.
        QCOMPARE(stored, registered - deleted);
        // Every check-out reported is stored.
        for (qint64 id : (leftSingly | leftWithRoom) - deleted)
            QCOMPARE(fb::queryValue(tr, QStringLiteral("select durumu from kimlik where id=?"), {id}).toInt(), 1);
        // No room over-filled.
        const QVector<QVariant> fullest = fb::queryRow(
            tr, QStringLiteral("select first 1 count(*), o.yatak from kimlik k join oda o on o.id=k.oda_id "
                               "where k.durumu=0 and k.adi='YUK' group by o.id, o.yatak order by 1 desc"));
        // The query returns the room with the most in-house YUK guests, or no row when none are in
        // house.
        if (!fullest.isEmpty()) QVERIFY2(fullest.value(0).toInt() <= beds, "a room holds more guests than beds");
        // Every correction applied exactly once: each added one to the shared guest's count.
        int applied = 0;
        for (int s = 1; s <= shared; ++s) {
            const QVector<QVariant> row =
                fb::queryRow(tr, QStringLiteral("select id, islemno from kimlik where adi='ORTAK' and soyadi=?"),
                             {QStringLiteral("S%1").arg(s)});
            // value() gives 0 for a guest that was never corrected, so that guest's islemno must
            // still be 0.
            QCOMPARE(row.value(1).toInt(), corrections.value(row.value(0).toLongLong()));
            applied += row.value(1).toInt();
        }

        // The last file: exactly the guests in house that arrived on or before the day, and
        // those leaving on the day.
        NotificationJob job(tr);
        const NotificationJobResult last = job.run(Clock::today(), QStringLiteral("12345"), folder);
        QVERIFY2(last.ok, qPrintable(last.error));
        const NotificationReadResult read = NotificationReader::readFile(last.path);
        QVERIFY2(read.ok, qPrintable(read.error));
        QStringList inFile, picked;
        const int adi = NotificationReader::fieldIndex(QStringLiteral("Adi")),
                  soyadi = NotificationReader::fieldIndex(QStringLiteral("Soyadi"));
        for (const NotificationRow &r : read.rows) inFile << r.value(adi) + QLatin1Char(' ') + r.value(soyadi);
        {
            // States the selection rule on its own terms: guests in house who arrived by today, or
            // guests checked out today.
            fb::Statement s(tr, QStringLiteral("select adi, soyadi from kimlik where (durumu=0 and gelistarihi<=?) "
                                               "or (durumu=1 and ayrilistarihi=?)"));
            s.setParam(0, Clock::today());
            s.setParam(1, Clock::today());
            s.open();
            QVector<QVariant> row;
            while (s.fetch(row)) picked << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString();
        }
        // Both lists are sorted "name surname" strings, so order does not matter but duplicates
        // do.
        inFile.sort();
        picked.sort();
        QCOMPARE(inFile, picked);
        tr.commit();
        att.detach();

        // The file count printed is the expected one from the arithmetic above; the person count
        // is taken from the last file read.
        qInfo(
            "%d desks x %d operations = %d in %.1f s: %lld registrations (%d refused, room full), %lld check-outs "
            "(%lld single, %lld with their room), %lld deletions, %d corrections, %d files; %d conflicts, %d retries; "
            "last file %lld persons",
            desks, operations, done, elapsed / 1000.0, qint64(registered.size()), fullRooms,
            qint64((leftSingly | leftWithRoom).size()), qint64(leftSingly.size()), qint64(leftWithRoom.size()),
            qint64(deleted.size()), applied, files, conflicts, retries, qint64(read.rows.size()));
    }
};

QTEST_MAIN(TestLoad)
#include "test_load.moc"
