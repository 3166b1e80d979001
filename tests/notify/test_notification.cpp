// The notification selection into TEMP and the one-call job, on a real guest database.
#include <QtTest>

#include "HostileCorpus.h"
#include "NotifyFixture.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/NotificationReader.h"
#include "core/NotificationWriter.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

#include "core/SheetReader.h"
#include "core/Spreadsheet.h"
#include "notify/NotificationImport.h"
#include "notify/NotificationJob.h"
#include "notify/NotificationSelection.h"
#include "notify/SheetImport.h"
#include <xlsxwriter.h>

using namespace notifyfixture;

namespace {
// Arrival and departure relative to the day of the file.
const Guest guests[] = {
    {"ICERIDE_ONCEDEN", 0, -3, 2}, {"ICERIDE_BUGUN_GELDI", 0, 0, 1}, {"HENUZ_GELMEDI", 0, 1, 3},
    {"BUGUN_AYRILDI", 1, -2, 0},   {"BUGUN_AYRILACAK", 0, -4, 0},    {"DUN_AYRILDI", 1, -5, -1},
    {"YARIN_AYRILDI", 1, -3, 1},   {"CIKIS_TARIHSIZ", 0, -1, 99},
};
} // namespace

// Tests of the notification workflow against a real guest database: selecting the day's guests
// into TEMP, writing the day's file, checking guests, archiving, and importing from notification
// files and spreadsheets. All test functions share one attachment and one transaction. Tests that
// leave rows in kimlik delete them and commit, and checkNamesEachProblem rolls back, so later
// tests still see only the eight fixture guests. TEMP is refilled by each selection, so tests that
// read TEMP select first or rely on an earlier selection in the same transaction.
class TestNotification : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    fb::Attachment att;
    // The transaction is bound to att when the object is built, before initTestCase attaches it.
    // att must stay declared above trx so that it is constructed first.
    fb::Transaction trx{att};
    QString database;
    // Shared output folder for written notification files. Tests that write here expect the name
    // to come from the day, so a later run of the same day overwrites the earlier file.
    QTemporaryDir out;

    // Counts every guest in kimlik through the shared transaction. Rows written but not yet
    // committed by that transaction are included.
    int guestCount() { return fb::queryValue(trx, QStringLiteral("select count(*) from kimlik")).toInt(); }

    // The rows of a file that our writer writes for the persons, as the reader gives them.
    static QList<NotificationRow> fileRows(const QList<NotificationPerson> &persons)
    {
        // Builds real file bytes with the facility code 12345 and a fixed time, then reads them
        // back. Callers therefore get rows exactly as an imported file would present them.
        const NotificationFile file =
            NotificationWriter::build(persons, QStringLiteral("12345"), QDateTime(QDate(2023, 6, 2), QTime(9, 0)));
        const NotificationReadResult r = NotificationReader::read(file.bytes);
        // A failed read only logs and returns whatever rows the reader produced, possibly none.
        // The callers' row-count comparisons then fail the test.
        if (!r.ok) qWarning() << r.error;
        return r.rows;
    }

    // Builds a person whose DURUMU is "0" when the departure is null and "1" otherwise. The import
    // tests use this to mark a person as still in house or departed.
    static NotificationPerson person(const QString &name, const QString &identity, const QString &document,
                                     const QVariant &departure)
    {
        NotificationPerson p;
        // NUFKAYKOY carries a double quote, an ampersand and angle brackets so that the writer's
        // XML escaping and the reader's unescaping are exercised on the way through fileRows.
        p.values = {{QStringLiteral("ADI"), name},
                    {QStringLiteral("SOYADI"), QStringLiteral("AKTARILAN")},
                    {QStringLiteral("TCKIMLIKNO"), identity},
                    {QStringLiteral("SERINO"), document},
                    {QStringLiteral("NUFKAYKOY"), QStringLiteral("KÖY \"ÇAMLI\" & <BAĞ>")},
                    {QStringLiteral("DOGUMTARIHI"), QDate(1990, 4, 5)},
                    {QStringLiteral("GELISTARIHI"), QDate(2023, 6, 1)},
                    {QStringLiteral("GELISSAATI"), QTime(13, 0)},
                    {QStringLiteral("DURUMU"), departure.isNull() ? QStringLiteral("0") : QStringLiteral("1")},
                    {QStringLiteral("AYRILISTARIHI"), departure},
                    {QStringLiteral("AYRILISSAATI"), QTime(11, 0)},
                    {QStringLiteral("ODANO"), QStringLiteral("204")}};
        return p;
    }

    QStringList tempNames()
    {
        QStringList names;
        // Ordered by id, so the names come out in the order the selection inserted them.
        // personsFollowTempOrder relies on this order.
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
        // QVERIFY2 stops initTestCase on a failed installation, so no test runs against a database
        // that is missing.
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        database = inst->demoDatabase();
        att.attach(inst->installation().connection(database));
        // All existing guests are removed first, so selection counts depend only on the eight
        // fixture guests below.
        fb::exec(trx, QStringLiteral("delete from kimlik"));
        for (const Guest &g : guests) insertGuest(trx, g);
        // commitRetaining makes the fixture permanent while keeping trx open for every later test.
        trx.commitRetaining();
    }

    // One row per fixture guest. Five are included: the two in house, the one departed on the day,
    // the one due to leave on the day, and the one with no departure date. Excluded are the one
    // arriving the next day (+1), the one who left the day before (-1), and the departed guest
    // whose recorded departure is the next day.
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
        // select is run afresh for every data row. Its returned count must equal the rows actually
        // left in TEMP, which shows that earlier rows are replaced rather than added to.
        const int count = NotificationSelection(trx).select(day);
        const QStringList names = tempNames();
        QCOMPARE(count, names.size());
        QCOMPARE(names.count(name), included ? 1 : 0);
    }

    // Checks that each TEMP row copies the guest's columns except column 0, which gets a new key
    // from gen_temp_id.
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
            // Keys must rise strictly in id order, so each inserted row drew a new generator
            // value.
            QVERIFY(id > lastId);
            lastId = id;
            // row[3] is taken as the name column, which matches the guest back to its kimlik row.
            // Because fixture names are unique, each lookup returns exactly one row.
            const QVector<QVariant> guest =
                fb::queryRow(trx, QStringLiteral("select * from kimlik where adi=?"), {row[3]});
            QCOMPARE(guest.size(), row.size());
            // Starts at column 1 because the key is the only column allowed to differ from the
            // source row.
            for (int c = 1; c < row.size(); ++c) QCOMPARE(row[c], guest[c]);
        }
        // The five guests the selection rule admits for day.
        QCOMPARE(rows, 5);
        // gen_id with a step of 0 reads the generator without advancing it. Equality with the last
        // key shows the keys came from gen_temp_id and that nothing else drew from it afterwards.
        QCOMPARE(fb::queryValue(trx, QStringLiteral("select gen_id(gen_temp_id, 0) from rdb$database")).toLongLong(),
                 lastId);
    }

    void selectionReplacesEarlierRows()
    {
        // Selecting twice must still leave five rows, so a new selection clears the earlier one.
        NotificationSelection(trx).select(day);
        NotificationSelection(trx).select(day);
        QCOMPARE(tempNames().size(), 5);
        // The day after: the guest who left on the day is no longer listed.
        NotificationSelection(trx).select(day.addDays(1));
        QVERIFY(!tempNames().contains(QStringLiteral("BUGUN_AYRILDI")));
        QVERIFY(tempNames().contains(QStringLiteral("HENUZ_GELMEDI")));
    }

    // Checks that a second connection has its own TEMP contents. It sees none of this attachment's
    // rows even after a commit, and its own selection and commit leave this attachment's five rows
    // unchanged.
    void eachDeskHasItsOwnSelection()
    {
        NotificationSelection(trx).select(day);
        // Committing first ensures the empty result on the other attachment is not just
        // uncommitted data being invisible.
        trx.commitRetaining();
        fb::Attachment other;
        other.attach(inst->installation().connection(database));
        fb::Transaction otherTr(other);
        QCOMPARE(fb::queryValue(otherTr, QStringLiteral("select count(*) from temp")).toInt(), 0);
        // The day 30 days earlier gives a different selection, so any leak into this attachment's
        // TEMP would change its count of five.
        NotificationSelection(otherTr).select(day.addDays(-30));
        otherTr.commit();
        QCOMPARE(tempNames().size(), 5);
    }

    void personsFollowTempOrder()
    {
        NotificationSelection sel(trx);
        sel.select(day);
        const QStringList names = tempNames();
        // persons() reads the current TEMP contents, so it is called after select on the same
        // object.
        const QList<NotificationPerson> persons = sel.persons();
        QCOMPARE(persons.size(), names.size());
        for (int i = 0; i < persons.size(); ++i) QCOMPARE(persons[i].value(QStringLiteral("ADI")).toString(), names[i]);
    }

    // run does the selection and the writing in one call. setWrittenAt fixes the header timestamp,
    // so the expected header lines can be exact.
    void jobWritesTheDaysFile()
    {
        NotificationJob job(trx);
        job.setWrittenAt(QDateTime(QDate(2024, 3, 11), QTime(0, 45, 7)));
        const NotificationJobResult r = job.run(day, QStringLiteral("12345"), out.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        // The name follows the selected day (2024-03-10), not the writing time (2024-03-11). The
        // path is returned with native separators.
        QCOMPARE(r.path, QDir::toNativeSeparators(out.filePath(QStringLiteral("2024-03-10.xml"))));
        QCOMPARE(r.persons, 5);
        const QByteArray bytes = readAll(r.path);
        // The bytes on disk must equal the file object the job returns, so callers can use r.file
        // without reading the file back.
        QCOMPARE(bytes, r.file.bytes);
        const QList<QByteArray> lines = fileLines(bytes);
        QCOMPARE(lines[3], QByteArray("   TesisKodu=\"12345\""));
        QCOMPARE(lines[4], QByteArray("   Tarih=\"2024-03-11 00:45:07\""));
        QCOMPARE(bytes.count("<Kisi"), 5);
        // Departed on the day: the departure with its time; in house: empty.
        QVERIFY(bytes.contains("AyrilisTarihi=\"2024-03-10 11:05:00\""));
        QVERIFY(bytes.contains("AyrilisTarihi=\"\""));
        // The fixture guests have no mother's name, and the test expects the literal "yok" in that
        // attribute rather than an empty value.
        QVERIFY(bytes.contains("AnaAdi=\"yok\""));
    }

    void jobWritesTheTempRowsAsTheyAre()
    {
        // writeSelected does not select again: it writes TEMP as it stands. A row deleted by hand
        // therefore stays out of the file, giving 4 persons instead of 5.
        NotificationSelection(trx).select(day);
        fb::exec(trx, QStringLiteral("delete from temp where adi='BUGUN_AYRILDI'"));
        NotificationJob job(trx);
        const NotificationJobResult r = job.writeSelected(day, QStringLiteral("12345"), out.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.persons, 4);
        QVERIFY(!readAll(r.path).contains("BUGUN_AYRILDI"));
    }

    // The "folder under a regular file" row works because each test run creates a regular file
    // named "dosya" in its temporary folder first. The facility-code rows show that only exactly
    // five ASCII digits are accepted: four, six, a letter, a leading space and full-width digits
    // are all refused.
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
        // A fresh folder per data row, so the final listing sees only what this attempt left
        // behind.
        QTemporaryDir dir;
        QFile regular(dir.filePath(QStringLiteral("dosya")));
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.write("x");
        regular.close();
        // An empty folder becomes a null path. "." maps to the temporary folder itself, which
        // exists, so those rows fail only on the facility code.
        const QString target = folder.isEmpty() ? QString() : dir.filePath(folder);
        const NotificationJobResult r = NotificationJob(trx).run(day, code, target);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QVERIFY(r.path.isEmpty());
        // Files, including hidden ones, are listed recursively. After a refusal the only file
        // present may be the one created above, so no partial or temporary output may remain
        // anywhere.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) files << it.next();
        QCOMPARE(files, QStringList{regular.fileName()});
    }
    // The check before the file, one rule a row, on a guest who is otherwise complete.
    void checkNamesEachProblem_data()
    {
        // Each row is a SET clause applied to one complete guest, and the text is that guest's
        // problems joined with "; ". An empty text means no problem. Dates are judged against day
        // (2024-03-10) with the clock fixed at noon. So 1904-03-10 is exactly 120 years back and
        // accepted, while 1904-03-09 is one day older and refused.
        QTest::addColumn<QString>("change"); // the SET clause of an update of that guest
        QTest::addColumn<QString>("problems");
        QTest::newRow("complete") << "adi=adi"
                                  << "";
        QTest::newRow("citizen without a father's name") << "babaadi=null"
                                                         << "Boş: Baba Adı";
        QTest::newRow("blank text counts as empty") << "babaadi='', soyadi=null"
                                                    << "Boş: Soyadı, Baba Adı";
        // For a foreigner the citizen-only fields may all be null without any problem being
        // reported.
        QTest::newRow("foreigner without the citizen's fields")
            << "uyruk='DE', tckimlikno=null, babaadi=null, anaadi=null, nufkayil=null, nufkayilce=null"
            << "";
        QTest::newRow("citizen without an identity number") << "tckimlikno=null"
                                                            << "Boş: TC.Kimlik No";
        QTest::newRow("identity number failing its check digits") << "tckimlikno='10000000147'"
                                                                  << "T.C. Kimlik No geçersiz";
        // Two rules fire together and appear in rule order. Arrival 2024-03-11 lies after day, and
        // the departure on 2024-03-10 lies before that arrival.
        QTest::newRow("arrival after the file's day, leaving on it")
            << "gelistarihi='2024-03-11', ayrilistarihi='2024-03-10', durumu=1"
            << "Geliş tarihi dosyanın gününden sonra; Ayrılış tarihi geliş tarihinden önce";
        QTest::newRow("departure before arrival") << "ayrilistarihi='2024-03-01'"
                                                  << "Ayrılış tarihi geliş tarihinden önce";
        QTest::newRow("birth date in the future") << "dogumtarihi='2024-03-11'"
                                                  << "Doğum tarihi ileri bir tarih";
        QTest::newRow("born more than 120 years back") << "dogumtarihi='1904-03-09'"
                                                       << "Doğum tarihi 120 yıldan eski";
        QTest::newRow("born 120 years back to the day") << "dogumtarihi='1904-03-10'"
                                                        << "";
        // Letters in the document number are refused only for a passport (type P). The identity
        // card row (type A) with letters passes.
        QTest::newRow("foreign passport with letters")
            << "uyruk='DE', tckimlikno=null, kimlikbelgesituru='P', serino='C01X00T47'"
            << "Pasaport numarası yalnız rakamlardan oluşmalı";
        QTest::newRow("foreign passport, digits only")
            << "uyruk='DE', tckimlikno=null, kimlikbelgesituru='P', serino='0100047'"
            << "";
        QTest::newRow("foreign identity card with letters")
            << "uyruk='DE', tckimlikno=null, kimlikbelgesituru='A', serino='L01X00T47'"
            << "";
    }
    void checkNamesEachProblem()
    {
        QFETCH(QString, change);
        QFETCH(QString, problems);
        // Fixing the clock makes "birth date in the future" and the 120-year limit depend on day,
        // not on when the test runs.
        Clock::setFixed(QDateTime(day, QTime(12, 0)));
        // The base guest is complete, including an address. The fixture guests lack one, so
        // problems are filtered by this guest's id below.
        fb::exec(trx, QStringLiteral("insert into kimlik (id, adi, soyadi, babaadi, anaadi, dogumtarihi, uyruk, "
                                     "tckimlikno, kimlikbelgesituru, serino, cinsiyet, odano, gelistarihi, gelissaati, "
                                     "ayrilistarihi, durumu, nufkayil, nufkayilce, ikametadresi) values "
                                     "(next value for gen_kimlik_id, 'DENETIM', 'KONTROL', 'ALİ', 'AYŞE', "
                                     "'1980-02-03', 'TC', '10000000146', 'N', 'A12', 'E', '101', '2024-03-09', "
                                     "'14:00:00', '2024-03-12', 0, 'İZMİR', 'KONAK', 'ATATÜRK CAD. 1')"));
        const qint64 id = fb::queryValue(trx, QStringLiteral("select id from kimlik where adi='DENETIM'")).toLongLong();
        // change is inserted into the SQL text as it stands. Only the key is passed as a
        // parameter.
        fb::exec(trx, QStringLiteral("update kimlik set %1 where id=?").arg(change), {id});
        const QList<GuestProblem> found = NotificationJob(trx).check(day);
        // Rolling back removes the inserted guest and the update, so the next data row starts from
        // the same fixture. The clock is released right after.
        trx.rollbackRetaining();
        Clock::setFixed({});
        QString got;
        for (const GuestProblem &p : found)
            if (p.id == id) got = p.problems.join(QStringLiteral("; "));
        QCOMPARE(got, problems);
    }

    // Every file the job writes is kept in the archive with a printout of the same persons; a
    // second file of the day goes beside the first, and a deleted folder is noticed and made again.
    void archiveKeepsEveryFile()
    {
        // The list file goes under Ayarlar, which is created here. The archive folder Arsiv/DATA1
        // is left for the job to create.
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Ayarlar")));
        const NotificationArchive archive(root.filePath(QStringLiteral("Arsiv/DATA1")),
                                          root.filePath(QStringLiteral("Ayarlar/Arsiv_DATA1.lst")));
        NotificationJob job(trx);
        // The printout callback writes TEMP's names at the moment of archiving. It reports success
        // only when the file opens and a non-empty write succeeds, so the PDF records exactly
        // which persons that write had.
        job.setArchive(archive, [this](const QString &pdf, QString *) {
            QFile f(pdf);
            return f.open(QIODevice::WriteOnly) && f.write(tempNames().join(QLatin1Char(',')).toUtf8()) > 0;
        });
        job.setWrittenAt(QDateTime(QDate(2024, 3, 11), QTime(0, 45, 7)));
        const NotificationJobResult first = job.run(day, QStringLiteral("12345"), out.path());
        QVERIFY2(first.ok && first.archived.ok, qPrintable(first.error + first.archived.error));
        // The kept name is built as year folder, then day, then the written-at time as hhmmss:
        // 00:45:07 gives 2024-03-10_004507.
        const QString kept = root.filePath(QStringLiteral("Arsiv/DATA1/2024/2024-03-10_004507"));
        QCOMPARE(first.archived.path, QDir::toNativeSeparators(kept + QStringLiteral(".xml")));
        QCOMPARE(readAll(kept + QStringLiteral(".xml")), first.file.bytes);
        // The day's guests were checked on the way: all five lack the address.
        QCOMPARE(first.problems.size(), 5);

        // The clerk drops a person and writes again within the same second.
        fb::exec(trx, QStringLiteral("delete from temp where adi='BUGUN_AYRILDI'"));
        // Same written-at second, so the second archived pair gets the suffix "_2" next to the
        // first instead of replacing it.
        const NotificationJobResult second = job.writeSelected(day, QStringLiteral("12345"), out.path());
        QVERIFY2(second.ok && second.archived.ok, qPrintable(second.error + second.archived.error));
        QCOMPARE(readAll(kept + QStringLiteral("_2.pdf")), tempNames().join(QLatin1Char(',')).toUtf8());
        QVERIFY(!readAll(kept + QStringLiteral("_2.pdf")).contains("BUGUN_AYRILDI"));

        // The listing, in the order kept, records each file's person count (5, then 4 after the
        // deletion), its day, and whether its digest still matches.
        const QList<ArchivedFile> files = archive.files();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].persons, 5);
        QCOMPARE(files[1].persons, 4);
        for (const ArchivedFile &f : files) {
            QCOMPARE(f.day, day);
            QCOMPARE(f.digest, ArchivedFile::Digest::Matches);
        }
        // Persons are compared by first and last name. The only difference is the one deleted from
        // TEMP.
        const NotificationArchive::Difference d = NotificationArchive::compare(files[0].path, files[1].path);
        QCOMPARE(d.dropped, QStringList{QStringLiteral("BUGUN_AYRILDI ŞAHİN")});
        QVERIFY(d.added.isEmpty());

        // A kept file changed afterwards no longer matches its digest.
        QFile changed(files[1].path);
        QVERIFY(changed.open(QIODevice::ReadWrite));
        // The replacement has the same length, 15 characters for 15. Writing from offset 0 without
        // truncation then overwrites the file exactly, leaving no stale tail.
        const QByteArray bytes = changed.readAll().replace("ICERIDE_ONCEDEN", "ICERIDE_SONRADN");
        changed.seek(0);
        changed.write(bytes);
        changed.close();
        // inspect recomputes the digest from the changed bytes. Because the content differs, the
        // result differs from the kept digest.
        QCOMPARE(NotificationArchive::inspect(files[1].path).digest, ArchivedFile::Digest::Differs);

        // The folder deleted by hand: its day is missing until a file of it is kept again.
        QVERIFY(QDir(root.filePath(QStringLiteral("Arsiv"))).removeRecursively());
        // The list file under Ayarlar survives the deletion, so the archive still knows day had a
        // file and reports it as missing.
        QCOMPARE(archive.missingDays(), QList<QDate>{day});
        job.setWrittenAt(QDateTime(QDate(2024, 3, 12), QTime(0, 30, 0)));
        // A file for the next day recreates the folder, holding one file, but day stays missing.
        // Only a new file of day itself clears it.
        const NotificationJobResult next = job.run(day.addDays(1), QStringLiteral("12345"), out.path());
        QVERIFY2(next.archived.ok, qPrintable(next.archived.error));
        QCOMPARE(archive.files().size(), 1);
        QCOMPARE(archive.missingDays(), QList<QDate>{day});
        const NotificationJobResult again = job.run(day, QStringLiteral("12345"), out.path());
        QVERIFY(again.archived.ok);
        QVERIFY(archive.missingDays().isEmpty());

        // An archive that cannot be made is told; the file itself is written.
        NotificationJob blocked(trx);
        QFile regular(root.filePath(QStringLiteral("dosya")));
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.close();
        // The archive root lies under a regular file and there is neither a list file nor a
        // printout callback. Archiving must fail on its own while the notification file is still
        // written and r.ok stays true.
        blocked.setArchive(NotificationArchive(root.filePath(QStringLiteral("dosya/Arsiv")), QString()), {});
        const NotificationJobResult r = blocked.run(day, QStringLiteral("12345"), out.path());
        QVERIFY(r.ok);
        QVERIFY(!r.archived.ok);
        QVERIFY2(r.archived.error.contains(QStringLiteral("oluşturulamadı")), qPrintable(r.archived.error));
    }

    // Departed persons become departed guests; those in house and repeats are skipped and listed.
    void importTakesDepartedGuestsOver()
    {
        const int before = guestCount();
        // Persons 1 and 2 have departed; one is identified by identity number, the other only by a
        // document number. Person 3 is still in house. Person 4 repeats the identity number of
        // person 1. Skips are numbered by position in the file.
        const QList<NotificationRow> rows = fileRows({
            person(QStringLiteral("AKTAR_TC"), QStringLiteral("10000000146"), QString(), QDate(2023, 6, 2)),
            person(QStringLiteral("AKTAR_BELGE"), QString(), QStringLiteral("P123"), QDate(2023, 6, 2)),
            person(QStringLiteral("AKTAR_ICERIDE"), QStringLiteral("10000000146"), QString(), QVariant()),
            person(QStringLiteral("AKTAR_TEKRAR"), QStringLiteral("10000000146"), QString(), QDate(2023, 6, 3)),
        });
        QCOMPARE(rows.size(), 4);
        const NotificationImportResult r = NotificationImport(trx).run(rows);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.skipped.size(), 2);
        QVERIFY(r.skipped.at(0).startsWith(QStringLiteral("3. kişi (AKTAR_ICERIDE AKTARILAN): hâlâ tesiste")));
        QVERIFY(r.skipped.at(1).startsWith(QStringLiteral("4. kişi (AKTAR_TEKRAR AKTARILAN): aynı kimlik")));
        QCOMPARE(guestCount(), before + 2);

        const QVector<QVariant> g = fb::queryRow(
            trx, QStringLiteral("select durumu, mahallekoy, nufkaykoy, gelistarihi, gelissaati, ayrilistarihi, "
                                "ayrilissaati, dogumtarihi, odano, oda_id, anaadi from kimlik where adi='AKTAR_TC'"));
        // The departed state is kept. The village text with its quotes, ampersand and angle
        // brackets lands unchanged in both mahallekoy and nufkaykoy.
        QCOMPARE(g.at(0).toInt(), 1);
        QCOMPARE(g.at(1).toString(), QStringLiteral("KÖY \"ÇAMLI\" & <BAĞ>"));
        QCOMPARE(g.at(2).toString(), QStringLiteral("KÖY \"ÇAMLI\" & <BAĞ>"));
        QCOMPARE(g.at(3).toDate(), QDate(2023, 6, 1));
        // Arrival and departure dates are carried over, but both times are expected null even
        // though the persons carried 13:00 and 11:00.
        QVERIFY(g.at(4).isNull());
        QCOMPARE(g.at(5).toDate(), QDate(2023, 6, 2));
        QVERIFY(g.at(6).isNull());
        QCOMPARE(g.at(7).toDate(), QDate(1990, 4, 5));
        QCOMPARE(g.at(8).toString(), QStringLiteral("204"));
        // The room number text is kept while oda_id stays null, so imported guests are tied to no
        // room row.
        QVERIFY(g.at(9).isNull());
        // The written file carried "yok" for the empty mother's name, and the import stores that
        // text as it stands.
        QCOMPARE(g.at(10).toString(), QStringLiteral("yok"));

        // The same file again (the next day's file repeats the stay): nothing is added twice.
        const NotificationImportResult again = NotificationImport(trx).run(rows);
        QVERIFY2(again.ok, qPrintable(again.error));
        QCOMPARE(again.imported, 0);
        QCOMPARE(again.skipped.size(), 4);
        QCOMPARE(guestCount(), before + 2);
        // The imported guests are removed and committed so later guest counts start from the
        // fixture again.
        fb::exec(trx, QStringLiteral("delete from kimlik where soyadi='AKTARILAN'"));
        trx.commitRetaining();
    }

    // A person that cannot be stored takes back every row of the import, and is named.
    void importIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The first five rows fail while a field is converted and name the column. The length row
        // fails only when the row is stored, so its message names the person without a column.
        // Each message names person 2 with the first name as it stands after the change, which the
        // Greek row shows.
        QTest::newRow("name outside WIN1254") << "Adi" << QStringLiteral("Ελένη") << "2. kişi (Ελένη AKTARILAN): Adi";
        QTest::newRow("day that does not exist")
            << "DogumTarihi" << QStringLiteral("2023-02-30") << "2. kişi (AKTAR_2 AKTARILAN): DogumTarihi";
        QTest::newRow("birth in the year 9999")
            << "DogumTarihi" << QStringLiteral("9999-12-31") << "2. kişi (AKTAR_2 AKTARILAN): DogumTarihi";
        QTest::newRow("arrival in the year 1")
            << "GelisTarihi" << QStringLiteral("0001-01-01") << "2. kişi (AKTAR_2 AKTARILAN): GelisTarihi";
        QTest::newRow("departure in another form")
            << "AyrilisTarihi" << QStringLiteral("02.06.2023") << "2. kişi (AKTAR_2 AKTARILAN): AyrilisTarihi";
        QTest::newRow("too long for the column") << "VerilenOdaNo" << QStringLiteral("1234567890123456789012345")
                                                 << "2. kişi (AKTAR_2 AKTARILAN) aktarılamadı";
    }
    void importIsAllOrNothing()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const int before = guestCount();
        QList<NotificationRow> rows = fileRows({
            person(QStringLiteral("AKTAR_1"), QStringLiteral("10000000146"), QString(), QDate(2023, 6, 2)),
            person(QStringLiteral("AKTAR_2"), QStringLiteral("10000000147"), QString(), QDate(2023, 6, 2)),
            person(QStringLiteral("AKTAR_3"), QStringLiteral("10000000148"), QString(), QDate(2023, 6, 2)),
        });
        // The value is set after reading, as an edit of the read rows would be, so it bypasses the
        // writer and reader entirely. fieldIndex turns the column name into the row index.
        rows[1][NotificationReader::fieldIndex(column)] = value; // as corrected in the grid
        const NotificationImportResult r = NotificationImport(trx).run(rows);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        // Persons 1 and 3 are valid, yet the count stays unchanged: a single bad person rolls back
        // every row of the import.
        QVERIFY(r.error.contains(QStringLiteral("Hiçbir kişi aktarılmadı.")));
        QCOMPARE(r.imported, 0);
        QCOMPARE(guestCount(), before);
    }

    void importCanBeCancelled()
    {
        const int before = guestCount();
        QList<NotificationPerson> persons;
        // Identity numbers 20000000000 to 20000000249 keep the 250 persons distinct, so none is
        // skipped as a repeat.
        for (int i = 0; i < 250; ++i)
            persons << person(QStringLiteral("AKTAR_%1").arg(i), QString::number(20000000000LL + i), QString(),
                              QDate(2023, 6, 2));
        int calls = 0;
        // The callback continues while done is below 200 and the total is 250. Returning false
        // cancels the import and rolls back everything stored so far.
        const NotificationImportResult r = NotificationImport(trx).run(fileRows(persons), [&](int done, int total) {
            ++calls;
            return total == 250 && done < 200;
        });
        QVERIFY(!r.ok);
        QVERIFY(r.cancelled);
        // The count pins how often progress is reported: the third call must be the first one to
        // see done at 200 or more.
        QCOMPARE(calls, 3);
        QCOMPARE(guestCount(), before);
    }
    // The guest sheet (tests/fixtures/guests.ods; the same rows written here as .xls and .xlsx)
    // gives the same guests in each format.
    void sheetImport_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow(".xls") << "xls";
        QTest::newRow(".xlsx") << "xlsx";
        QTest::newRow(".ods") << "ods";
    }
    void sheetImport()
    {
        QFETCH(QString, format);
        QString path = QStringLiteral(KIMLIK_FIXTURES "/guests.ods");
        if (format != QLatin1String("ods")) {
            // The rows mix the cell kinds the importer has to turn into text: a number for the
            // identity number, an empty cell, a fractional number in the document column, a date
            // typed as text, and a short third row that leaves the address empty.
            const QList<QVariantList> rows = {
                {"TC", "E", "N", "A12 345678", 10000000146.0, "ALİ", "ŞAHİN", QDate(1985, 2, 7),
                 "Atatürk Cad. \"Yeni\" & No:5"},
                {"DE", "K", "P", "C01X00T47", QVariant(), "GRETA", "MÜLLER", QDate(1990, 12, 31), "Berlin"},
                {"TC", "ERKEK", "N", 12.5, 10000000147.0, "MEHMET", "ÖZ", "03.04.1970"},
            };
            int next = 0;
            Spreadsheet::Table table;
            table.captions = {"Uyruk", "Cinsiyet", "Belge",        "Seri No", "TC Kimlik No",
                              "Adı",   "Soyadı",   "Doğum Tarihi", "Adres"};
            // The row source is pulled until it returns false. next counts the rows already handed
            // out.
            table.rows = [&](Spreadsheet::Row &row) {
                if (next >= rows.size()) return false;
                row = rows.at(next++);
                return true;
            };
            path = out.filePath(QStringLiteral("misafirler.") + format);
            QVERIFY(Spreadsheet::write(path, table).ok);
        }
        const SheetReadResult read = SheetReader::readFirstSheet(path);
        QVERIFY2(read.ok, qPrintable(read.error));
        // Sheet coordinates start at 1. The caption row is row 1, so "Adı" is at row 1, column 6,
        // and the three guests sit in rows 2 to 4.
        QCOMPARE(read.sheet->rowCount(), 4);
        QCOMPARE(read.sheet->columnCount(), 9);
        QCOMPARE(read.sheet->text(1, 6), QStringLiteral("Adı"));

        SheetImportColumns map;
        // Each entry gives the 1-based sheet column for one guest field, in the importer's field
        // order. -1 leaves the field empty, and column 20 lies outside the sheet and gives null.
        map.columns = {1, 2, 3, 4, 5, 6, 7, -1, -1, 8, 20, -1, 9}; // the registry province lies beyond the sheet
        map.firstRow = 2;
        map.lastRow = 4;
        const int before = guestCount();
        const SheetImportResult r = SheetImport(trx).run(*read.sheet, map);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.imported, 3);
        QCOMPARE(guestCount(), before + 3);
        // The three imported guests are taken as the three highest ids, which assumes the import
        // gave them consecutive keys.
        fb::Statement st(trx, QStringLiteral("select uyruk, cinsiyet, kimlikbelgesituru, serino, tckimlikno, adi, "
                                             "soyadi, dogumtarihi, ikametadresi, nufkayil, durumu from kimlik "
                                             "where id > (select max(id) - 3 from kimlik) order by id"));
        st.open();
        QStringList got;
        QVector<QVariant> row;
        while (st.fetch(row)) {
            QStringList values;
            for (const QVariant &v : row)
                values << (v.isNull()                              ? QStringLiteral("-")
                           : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                                   : v.toString());
            got << values.join(QLatin1Char('|'));
        }
        QCOMPARE(got, (QStringList{
                          "TC|E|N|A12 345678|10000000146|ALİ|ŞAHİN|1985-02-07|Atatürk Cad. \"Yeni\" & No:5|-|1",
                          "DE|K|P|C01X00T47|-|GRETA|MÜLLER|1990-12-31|Berlin|-|1",
                          "TC|ERKEK|N|12.5|10000000147|MEHMET|ÖZ|1970-04-03|-|-|1",
                      }));
        // The same three highest ids are deleted and committed, leaving kimlik as before this
        // test.
        fb::exec(trx, QStringLiteral("delete from kimlik where id > (select max(id) - 3 from kimlik)"));
        trx.commitRetaining();
    }

    // Refused sheets and ranges leave the guest table as it was; the failing row is named.
    void sheetImportRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QString>("message");
        // The "good" sheet has valid cells, so only the order of the start and end rows is at
        // fault. The range check reports both numbers.
        QTest::newRow("end row before start row")
            << "good" << 3 << 2 << "Bitiş satırı (2) başlangıç satırından (3) önce";
        // Cell positions are reported 1-based, with row before column. The date cells sit in
        // column 3 and the formula in column 2 of the third row.
        QTest::newRow("formula error") << "formula" << 1 << 3 << "3. satır, 2. kolon: hücrede formül hatası";
        QTest::newRow("date that is not one") << "baddate" << 1 << 3 << "2. satır, 3. kolon: \"30.02.2026\"";
        QTest::newRow("birth in the year 9999") << "date9999" << 1 << 3 << "2. satır, 3. kolon: \"31.12.9999\"";
        QTest::newRow("name outside WIN1254") << "greek" << 1 << 3 << "2. satır, 1. kolon";
        QTest::newRow("empty sheet") << "empty" << 1 << 3 << "ilk sayfası boş";
        QTest::newRow("damaged file") << "damaged" << 1 << 3 << "bozuk";
        QTest::newRow("encrypted file") << "encrypted" << 1 << 3 << "şifreli";
        QTest::newRow("encrypted .xls") << "encrypted.xls" << 1 << 3 << "şifreli";
        const QString error = QStringLiteral("3. satır, 2. kolon: hücrede formül hatası");
        QTest::newRow("formula error saved by a spreadsheet program (.xlsx)")
            << "error_formula.xlsx" << 1 << 3 << error;
        QTest::newRow("error value typed as such (.xlsx)") << "error_value.xlsx" << 1 << 3 << error;
        QTest::newRow("formula error (.ods)") << "error_formula.ods" << 1 << 3 << error;
    }
    void sheetImportRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(QString, message);
        QString path = out.filePath(kind + QStringLiteral(".xlsx"));
        // The error_ kinds are read from prepared fixture files instead of being written here.
        if (kind.startsWith(QLatin1String("error_"))) {
            path = QStringLiteral(KIMLIK_FIXTURES "/") + kind; // made by make_error_cells.py
        } else if (kind == QLatin1String("encrypted.xls")) {
            // A sheet of our own writer, then marked as a workbook encrypted with a password: a
            // FILEPASS record takes the place of the code page and window records after BOF.
            path = out.filePath(kind);
            Spreadsheet::Table table;
            int n = 0;
            table.captions = {QStringLiteral("Adı"), QStringLiteral("Cinsiyet")};
            table.rows = [&n](Spreadsheet::Row &row) {
                row = {QStringLiteral("ALİ"), QStringLiteral("E")};
                return n++ < 3;
            };
            QVERIFY(Spreadsheet::write(path, table).ok);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // The 10-byte pattern is searched for in the written .xls. at > 0 confirms it was
            // found, and not at the very start of the file.
            const QByteArray codePageAndWindow = QByteArray::fromHex("42000200B0043D001200");
            const qsizetype at = bytes.indexOf(codePageAndWindow);
            QVERIFY(at > 0);
            QByteArray filePass = QByteArray::fromHex("2F000600"
                                                      "0000"
                                                      "3412"
                                                      "7856");                    // XOR, key, verifier
            // filePass is 10 + 18 = 28 bytes. Replacing filePass.size() bytes at the match
            // overwrites the 10 matched bytes and the 18 that follow, so the file keeps its
            // length.
            filePass += QByteArray::fromHex("E1000E00") + QByteArray(14, '\x5A'); // the 28 bytes filled
            bytes.replace(at, filePass.size(), filePass);
            f.seek(0);
            f.write(bytes);
        } else if (kind == QLatin1String("damaged") || kind == QLatin1String("encrypted")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Both kinds are deliberately unreadable: a header followed by 512 zero bytes, or a
            // short prefix followed by text.
            f.write(kind == QLatin1String("encrypted") ? QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, 0)
                                                       : QByteArray("PK\x03\x04 kesik"));
        } else {
            // The remaining kinds are built with libxlsxwriter: three rows of name, gender and
            // birth date. The date cell of row 2 holds the bad value, or stays empty for the other
            // kinds.
            lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
            lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
            if (kind != QLatin1String("empty")) {
                worksheet_write_string(sheet, 0, 0, "ALİ", nullptr);
                worksheet_write_string(sheet, 0, 1, "E", nullptr);
                worksheet_write_string(sheet, 0, 2, "07.02.1985", nullptr);
                worksheet_write_string(sheet, 1, 0, kind == QLatin1String("greek") ? "Ελένη" : "AYŞE", nullptr);
                worksheet_write_string(sheet, 1, 1, "K", nullptr);
                worksheet_write_string(sheet, 1, 2,
                                       kind == QLatin1String("baddate")    ? "30.02.2026"
                                       : kind == QLatin1String("date9999") ? "31.12.9999"
                                                                           : "",
                                       nullptr);
                worksheet_write_string(sheet, 2, 0, "VELİ", nullptr);
                if (kind == QLatin1String("formula"))
                    worksheet_write_formula_str(sheet, 2, 1, "=1/0", nullptr, "#DIV/0!");
                else
                    worksheet_write_string(sheet, 2, 1, "E", nullptr);
            }
            QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        }
        const int before = guestCount();
        const SheetReadResult read = SheetReader::readFirstSheet(path);
        // Whichever step fails first, reading or importing, provides the error text that is
        // checked.
        QString error = read.error;
        if (read.ok) {
            SheetImportColumns map;
            // Fields 5, 1 and 9 are mapped to sheet columns 1, 2 and 3. Every other field is left
            // empty.
            map.columns = {-1, 2, -1, -1, -1, 1, -1, -1, -1, 3, -1, -1, -1};
            map.firstRow = firstRow;
            map.lastRow = lastRow;
            const SheetImportResult r = SheetImport(trx).run(*read.sheet, map);
            QVERIFY(!r.ok);
            error = r.error;
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        // Whatever refused the sheet, kimlik must hold exactly as many guests as before.
        QCOMPARE(guestCount(), before);
    }

    // Each text of the hostile corpus as a person's first name, in a file our writer wrote and in
    // an .xlsx cell: the file reads back as written; the import stores the name as it stands or
    // refuses the person by number with nothing stored.
    void hostileNames_data() { HostileCorpus::addTextRows(); }
    void hostileNames()
    {
        QFETCH(QString, text);
        // The import stores the name as the file holds it, or refuses the person by number.
        auto check = [&](auto importer, const QString &held, const QString &label) {
            fb::exec(trx, QStringLiteral("delete from kimlik where soyadi='AKTARILAN'"));
            trx.commitRetaining();
            const int before = guestCount();
            const auto r = importer();
            QVERIFY2(!HostileCorpus::engineText(r.error), qPrintable(r.error));
            if (r.ok) {
                QCOMPARE(guestCount(), before + 2);
                QCOMPARE(fb::queryValue(trx, QStringLiteral("select first 1 adi from kimlik where soyadi='AKTARILAN' "
                                                            "order by id"))
                             .toString(),
                         held);
            } else {
                QVERIFY2(r.error.contains(label), qPrintable(r.error));
                QCOMPARE(guestCount(), before);
            }
        };

        // Our writer's file reads back as written; a character no file may carry (a control
        // character) is written as a space.
        const QList<NotificationRow> rows = fileRows({
            person(text, QStringLiteral("10000000146"), QString(), QDate(2023, 6, 2)),
            person(QStringLiteral("AKTAR_2"), QStringLiteral("10000000147"), QString(), QDate(2023, 6, 2)),
        });
        QCOMPARE(rows.size(), 2);
        // held is the name as read back, not the original text. It equals the text only when
        // HostileCorpus::storable accepts the text, which is why the comparison is conditional.
        const QString read = rows[0][NotificationReader::fieldIndex(QStringLiteral("Adi"))];
        if (HostileCorpus::storable(text)) QCOMPARE(read, text);
        check([&] { return NotificationImport(trx).run(rows); }, read, QStringLiteral("1. kişi"));

        const QString path = out.filePath(QStringLiteral("hostile.xlsx"));
        lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 0; r < 2; ++r) {
            // The sheet has no caption row: row 1 holds the hostile name and row 2 the second
            // person, both with the surname AKTARILAN in column 2.
            worksheet_write_string(sheet, r, 0, r == 0 ? text.toUtf8().constData() : "AKTAR_2", nullptr);
            worksheet_write_string(sheet, r, 1, "AKTARILAN", nullptr);
        }
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        const SheetReadResult sheetRead = SheetReader::readFirstSheet(path);
        QVERIFY2(sheetRead.ok, qPrintable(sheetRead.error));
        SheetImportColumns map;
        // Sheet columns 1 and 2 feed fields 5 and 6. map.firstRow 1 makes the hostile person "1.
        // satır".
        map.columns = {-1, -1, -1, -1, -1, 1, 2, -1, -1, -1, -1, -1, -1};
        map.firstRow = 1;
        map.lastRow = 2;
        check([&] { return SheetImport(trx).run(*sheetRead.sheet, map); }, sheetRead.sheet->text(1, 1),
              QStringLiteral("1. satır"));
        // A successful sheet import leaves its two guests behind, so they are removed and
        // committed.
        fb::exec(trx, QStringLiteral("delete from kimlik where soyadi='AKTARILAN'"));
        trx.commitRetaining();
    }

    // Cut short at any point, or bytes that are no file at all: each reader refuses in Turkish.
    void truncatedAndBinaryFiles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("suffix");
        // The fraction of the source bytes that is kept. 0.0 leaves an empty file, and 1.0 for the
        // binary rows keeps all of it.
        QTest::addColumn<double>("kept"); // the part of the source kept
        const QString xml = QStringLiteral(KIMLIK_FIXTURES "/notification_2026-03-14.xml");
        const QString ods = QStringLiteral(KIMLIK_FIXTURES "/guests.ods");
        const QString binary = HostileCorpus::file(QStringLiteral("binary.bin"));
        for (const double kept : {0.0, 0.1, 0.5, 0.9, 0.99}) {
            QTest::addRow("xml cut at %d%%", int(kept * 100)) << xml << "xml" << kept;
            QTest::addRow("ods cut at %d%%", int(kept * 100)) << ods << "ods" << kept;
        }
        // The same binary bytes are tried under every suffix, so each reader meets content that
        // does not match its format.
        for (const char *suffix : {"xml", "xls", "xlsx", "ods"})
            QTest::addRow("binary .%s", suffix) << binary << suffix << 1.0;
    }
    void truncatedAndBinaryFiles()
    {
        QFETCH(QString, source);
        QFETCH(QString, suffix);
        QFETCH(double, kept);
        const QByteArray bytes = readAll(source);
        const QString path = out.filePath(QStringLiteral("kesik.") + suffix);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The byte count is truncated toward zero, so for example 0.5 of a 1001-byte file keeps
        // 500 bytes.
        f.write(bytes.left(qsizetype(bytes.size() * kept)));
        f.close();
        // The suffix chooses the reader: .xml goes to the notification reader and every other
        // suffix to the sheet reader.
        const QString error = suffix == QLatin1String("xml") ? NotificationReader::readFile(path).error
                                                             : SheetReader::readFirstSheet(path).error;
        QVERIFY2(!error.isEmpty(), "a damaged file was read");
        // A refusal must come with an error text that HostileCorpus::engineText does not flag.
        QVERIFY2(!HostileCorpus::engineText(error), qPrintable(error));
    }

    // Whole values lose the ".0", an 11-digit identity number is written out in full rather than
    // in exponent form, a fraction keeps its decimal point, and a minus sign is kept.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("identity number") << 10000000146.0 << "10000000146";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("negative") << -3.0 << "-3";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SheetReader::numberText(value), text);
    }
};

QTEST_MAIN(TestNotification)
#include "test_notification.moc"
