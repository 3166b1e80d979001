// The notification selection into TEMP and the one-call job, on a real guest database.
#include <QtTest>

#include "NotifyFixture.h"
#include "TestSupport.h"
#include "core/Decimal.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "notify/NotificationJob.h"
#include "notify/NotificationSelection.h"

using namespace notifyfixture;

namespace {
// Arrival and departure relative to the day of the file.
const Guest guests[] = {
    {"ICERIDE_ONCEDEN", 0, -3, 2}, {"ICERIDE_BUGUN_GELDI", 0, 0, 1}, {"HENUZ_GELMEDI", 0, 1, 3},
    {"BUGUN_AYRILDI", 1, -2, 0},   {"BUGUN_AYRILACAK", 0, -4, 0},    {"DUN_AYRILDI", 1, -5, -1},
    {"YARIN_AYRILDI", 1, -3, 1},   {"CIKIS_TARIHSIZ", 0, -1, 99},
};
} // namespace

class TestNotification : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    fb::Attachment att;
    fb::Transaction trx{att};
    QString database;
    QTemporaryDir out;

    QStringList tempNames()
    {
        QStringList names;
        fb::Statement s(trx, QStringLiteral("select adi from temp order by id"));
        s.open();
        QVector<QVariant> row;
        while (s.fetch(row)) names << row[0].toString();
        return names;
    }

private slots:
    void initTestCase()
    {
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        database = inst->demoDatabase();
        att.attach(inst->installation().connection(database));
        fb::exec(trx, QStringLiteral("delete from kimlik"));
        for (const Guest &g : guests) insertGuest(trx, g);
        trx.commitRetaining();
    }

    void selectionRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("included");
        QTest::newRow("in house, arrived earlier") << "ICERIDE_ONCEDEN" << true;
        QTest::newRow("in house, arrived on the day") << "ICERIDE_BUGUN_GELDI" << true;
        QTest::newRow("not yet arrived") << "HENUZ_GELMEDI" << false;
        QTest::newRow("departed on the day") << "BUGUN_AYRILDI" << true;
        QTest::newRow("departure due on the day, not departed") << "BUGUN_AYRILACAK" << true;
        QTest::newRow("left the day before") << "DUN_AYRILDI" << false;
        QTest::newRow("departed, departure after the day") << "YARIN_AYRILDI" << false;
        QTest::newRow("in house, no departure date") << "CIKIS_TARIHSIZ" << true;
    }
    void selectionRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, included);
        const int count = NotificationSelection(trx).select(day);
        const QStringList names = tempNames();
        QCOMPARE(count, names.size());
        QCOMPARE(names.count(name), included ? 1 : 0);
    }

    void selectionCopiesEveryColumnWithFreshKeys()
    {
        NotificationSelection(trx).select(day);
        fb::Statement t(trx, QStringLiteral("select * from temp order by id"));
        t.open();
        QVector<QVariant> row;
        qint64 lastId = -1;
        int rows = 0;
        while (t.fetch(row)) {
            ++rows;
            const qint64 id = row[0].toLongLong();
            QVERIFY(id > lastId);
            lastId = id;
            const QVector<QVariant> guest =
                fb::queryRow(trx, QStringLiteral("select * from kimlik where adi=?"), {row[3]});
            QCOMPARE(guest.size(), row.size());
            for (int c = 1; c < row.size(); ++c) QCOMPARE(row[c], guest[c]);
        }
        QCOMPARE(rows, 5);
        QCOMPARE(fb::queryValue(trx, QStringLiteral("select gen_id(gen_temp_id, 0) from rdb$database")).toLongLong(),
                 lastId);
    }

    void selectionReplacesEarlierRows()
    {
        NotificationSelection(trx).select(day);
        NotificationSelection(trx).select(day);
        QCOMPARE(tempNames().size(), 5);
        // The day after: the guest who left on the day is no longer listed.
        NotificationSelection(trx).select(day.addDays(1));
        QVERIFY(!tempNames().contains(QStringLiteral("BUGUN_AYRILDI")));
        QVERIFY(tempNames().contains(QStringLiteral("HENUZ_GELMEDI")));
    }

    void eachDeskHasItsOwnSelection()
    {
        NotificationSelection(trx).select(day);
        trx.commitRetaining();
        fb::Attachment other;
        other.attach(inst->installation().connection(database));
        fb::Transaction otherTr(other);
        QCOMPARE(fb::queryValue(otherTr, QStringLiteral("select count(*) from temp")).toInt(), 0);
        NotificationSelection(otherTr).select(day.addDays(-30));
        otherTr.commit();
        QCOMPARE(tempNames().size(), 5);
    }

    void personsFollowTempOrder()
    {
        NotificationSelection sel(trx);
        sel.select(day);
        const QStringList names = tempNames();
        const QList<NotificationPerson> persons = sel.persons();
        QCOMPARE(persons.size(), names.size());
        for (int i = 0; i < persons.size(); ++i) QCOMPARE(persons[i].value(QStringLiteral("ADI")).toString(), names[i]);
    }

    void jobWritesTheDaysFile()
    {
        NotificationJob job(trx);
        job.setWrittenAt(QDateTime(QDate(2024, 3, 11), QTime(0, 45, 7)));
        const NotificationJobResult r = job.run(day, QStringLiteral("12345"), out.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.path, QDir::toNativeSeparators(out.filePath(QStringLiteral("2024-03-10.xml"))));
        QCOMPARE(r.persons, 5);
        const QByteArray bytes = readAll(r.path);
        QCOMPARE(bytes, r.file.bytes);
        const QList<QByteArray> lines = fileLines(bytes);
        QCOMPARE(lines[3], QByteArray("   TesisKodu=\"12345\""));
        QCOMPARE(lines[4], QByteArray("   Tarih=\"2024-03-11 00:45:07\""));
        QCOMPARE(bytes.count("<Kisi"), 5);
        // Departed on the day: the departure with its time; in house: empty.
        QVERIFY(bytes.contains("AyrilisTarihi=\"2024-03-10 11:05:00\""));
        QVERIFY(bytes.contains("AyrilisTarihi=\"\""));
        QVERIFY(bytes.contains("AnaAdi=\"yok\""));
    }

    void jobWritesTheTempRowsAsTheyAre()
    {
        NotificationSelection(trx).select(day);
        fb::exec(trx, QStringLiteral("delete from temp where adi='BUGUN_AYRILDI'"));
        NotificationJob job(trx);
        const NotificationJobResult r = job.writeSelected(day, QStringLiteral("12345"), out.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.persons, 4);
        QVERIFY(!readAll(r.path).contains("BUGUN_AYRILDI"));
    }

    void jobFailuresWriteNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << ""
                                   << "12345"
                                   << "klasör seçilmemiş";
        QTest::newRow("missing folder") << "yok/alt"
                                        << "12345"
                                        << "Klasör bulunamadı";
        QTest::newRow("folder under a regular file") << "dosya/alt"
                                                     << "12345"
                                                     << "oluşturulamadı";
        QTest::newRow("no facility code") << "."
                                          << ""
                                          << "Tesis Adını Giriniz";
        for (const char *code : {"1234", "123456", "12a45", " 1234", "１２３４５"})
            QTest::newRow(qPrintable(QStringLiteral("facility code \"%1\"").arg(QString::fromUtf8(code))))
                << "." << QString::fromUtf8(code) << "5 rakamdan oluşan kod olmalıdır";
    }
    void jobFailuresWriteNothing()
    {
        QFETCH(QString, folder);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile regular(dir.filePath(QStringLiteral("dosya")));
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.write("x");
        regular.close();
        const QString target = folder.isEmpty() ? QString() : dir.filePath(folder);
        const NotificationJobResult r = NotificationJob(trx).run(day, code, target);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QVERIFY(r.path.isEmpty());
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) files << it.next();
        QCOMPARE(files, QStringList{regular.fileName()});
    }
};

QTEST_MAIN(TestNotification)
#include "test_notification.moc"
