// The contract the guest database template must meet.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "TestSupport.h"
#include "core/Decimal.h"
#include "core/TurkishText.h"
#include "data/AuditLog.h"
#include "data/NameTrigrams.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/fb/Attachment.h"
#include "data/fb/Error.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace {}

// Qt test of the guest database template. initTestCase copies the template into a temporary
// installation and opens one transaction, tx, that the helpers and most tests share. cleanup rolls
// tx back after each test, so rows a test leaves uncommitted are gone before the next one. Tests
// that need a fresh or second database make their own attachment, some in a temporary directory.
class TestSchema : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    // Attachment to the byte copy made in initTestCase; auditLogNamesEachDesk reuses its params to
    // open a second attachment to the same file.
    fb::Attachment att;
    // Shared by every test through value, newRoom and newGuest. Work committed with
    // commitRetaining outlives cleanup's rollback, so tests that commit must leave data the later
    // tests can live with.
    std::unique_ptr<fb::Transaction> tx;

    // Runs the query in tx with positional parameters and returns what fb::queryValue yields for
    // it.
    QVariant value(const QString &sql, const QVariantList &params = {}) { return fb::queryValue(*tx, sql, params); }
    // Draws the key from GEN_ODA_ID and names the room "T" plus that key (key 7 gives odano "T7");
    // tests rebuild the expected room number from the returned id the same way.
    qint64 newRoom(int beds)
    {
        const qint64 id = att.nextValue(*tx, QStringLiteral("GEN_ODA_ID"));
        fb::exec(*tx, QStringLiteral("insert into oda (id, odano, yatak) values (?, ?, ?)"),
                 {id, QStringLiteral("T%1").arg(id), beds});
        return id;
    }
    // Draws the key from GEN_KIMLIK_ID and stores the name 'X'. odano may stay null when roomId is
    // given, because roomNumberFollowsRoom shows the number is filled from the room. durumu 0 is a
    // guest in house and 1 a departed one, as bedStates uses them.
    qint64 newGuest(const QVariant &roomId, const QVariant &odano = {}, int durumu = 0)
    {
        const qint64 id = att.nextValue(*tx, QStringLiteral("GEN_KIMLIK_ID"));
        fb::exec(*tx, QStringLiteral("insert into kimlik (id, oda_id, odano, durumu, adi) values (?, ?, ?, ?, 'X')"),
                 {id, roomId, odano, durumu});
        return id;
    }

private slots:
    void initTestCase()
    {
        // Runs before any database work so Decimal values can travel in QVariant.
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(false);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        // A company's database is a byte copy of the template.
        const QString file = QDir(inst->installation().defaultDataFolder()).filePath(QStringLiteral("T.FDB"));
        // QFile::copy refuses to overwrite, so the target name must not exist yet in the fresh
        // data folder.
        QVERIFY(QFile::copy(inst->installation().templatePath(), file));
        att.attach(inst->installation().connection(file));
        // Opened only after attach succeeds; every helper dereferences tx, so it must exist before
        // the first test runs.
        tx = std::make_unique<fb::Transaction>(att);
    }
    // Runs after every test function. rollbackRetaining undoes the test's uncommitted rows and
    // keeps tx usable for the next test.
    void cleanup() { tx->rollbackRetaining(); }

    // copyByPositionKeepsEveryColumn copies by position, so TEMP must list the same columns in the
    // same order as KIMLIK.
    void workingTableRepeatsGuestColumns()
    {
        QCOMPARE(att.tableColumns(*tx, QStringLiteral("KIMLIK")), kimlikColumns());
        QCOMPARE(att.tableColumns(*tx, QStringLiteral("TEMP")), kimlikColumns());
    }

    // Sets values of several kinds (text, date, time, decimal, a 'True' flag), copies the row into
    // temp by column position and compares every column as text. A column out of place in either
    // table shows as a mismatch.
    void copyByPositionKeepsEveryColumn()
    {
        const qint64 room = newRoom(2);
        const qint64 id = newGuest(room);
        fb::exec(*tx,
                 QStringLiteral("update kimlik set tckimlikno='10000000146', dogumtarihi='1990-05-06', "
                                "gelissaati='10:11:12', ucret=1200.5, bilgi_kontrol='True' where id=?"),
                 {id});
        // Drops the first listed column, because the select supplies a fresh key from gen_temp_id
        // in its place.
        QStringList rest = kimlikColumns().mid(1);
        fb::exec(*tx,
                 QStringLiteral("insert into temp select next value for gen_temp_id, %1 from kimlik where id=?")
                     .arg(rest.join(QLatin1Char(','))),
                 {id});
        for (const QString &c : rest) {
            const QVariant a = value(QStringLiteral("select %1 from kimlik where id=?").arg(c), {id});
            const QVariant b = value(QStringLiteral("select first 1 %1 from temp").arg(c));
            QCOMPARE(b.toString(), a.toString());
        }
        fb::exec(*tx, QStringLiteral("delete from temp"));
    }

    // With a room the trigger sets odano to that room's number and follows a move to another room.
    // Without a room the odano the caller gave, "K-12", is kept.
    void roomNumberFollowsRoom()
    {
        const qint64 a = newRoom(1), b = newRoom(1);
        const qint64 g = newGuest(a);
        QCOMPARE(value(QStringLiteral("select odano from kimlik where id=?"), {g}).toString(),
                 QStringLiteral("T%1").arg(a));
        fb::exec(*tx, QStringLiteral("update kimlik set oda_id=? where id=?"), {b, g});
        QCOMPARE(value(QStringLiteral("select odano from kimlik where id=?"), {g}).toString(),
                 QStringLiteral("T%1").arg(b));
        const qint64 own = newGuest(QVariant(), QStringLiteral("K-12"), 1);
        QCOMPARE(value(QStringLiteral("select odano from kimlik where id=?"), {own}).toString(),
                 QStringLiteral("K-12"));
    }

    // durumu matches both the number 0 and the string '0', casts to the text "1", and accepts '1'
    // in an update that then reads back as 1.
    void stayStateInBothForms()
    {
        const qint64 in = newGuest(QVariant(), QStringLiteral("1"), 0);
        const qint64 out = newGuest(QVariant(), QStringLiteral("1"), 1);
        QCOMPARE(value(QStringLiteral("select count(*) from kimlik where id=? and durumu=0"), {in}).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select count(*) from kimlik where id=? and durumu='0'"), {in}).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select count(*) from kimlik where id=? and durumu=1"), {out}).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select cast(durumu as varchar(5)) from kimlik where id=?"), {out}).toString(),
                 QStringLiteral("1"));
        fb::exec(*tx, QStringLiteral("update kimlik set durumu='1' where id=?"), {in});
        QCOMPARE(value(QStringLiteral("select durumu from kimlik where id=?"), {in}).toInt(), 1);
    }

    void newRegistrationChecksFieldsByDefault()
    {
        // bilgi_kontrol is left out of the insert, so the value read back is the column's default.
        const qint64 g = newGuest(QVariant());
        QCOMPARE(value(QStringLiteral("select bilgi_kontrol from kimlik where id=?"), {g}).toString(),
                 QStringLiteral("False"));
    }

    // Rows inserted without a key take it from the generator their table shares with another.
    void sharedGenerators()
    {
        // Appends "returning id" so each insert reports the key its table's trigger assigned.
        auto insertedId = [](fb::Transaction &tr, const QString &sql) {
            return fb::queryValue(tr, sql + QStringLiteral(" returning id")).toLongLong();
        };
        const qint64 call = insertedId(*tx, QStringLiteral("insert into uyandirma (odano) values ('1')"));
        const qint64 picture = insertedId(*tx, QStringLiteral("insert into resim_dosya (aciklama) values ('x')"));
        // uyandirma and resim_dosya draw on one generator, so keys interleave: a call given 5
        // makes the picture 6 and the next call 7.
        QCOMPARE(picture, call + 1);
        QCOMPARE(insertedId(*tx, QStringLiteral("insert into uyandirma (odano) values ('2')")), picture + 1);
        fb::Attachment reg;
        // The registry is a separate database with its own shared generator for firma_tanim and
        // kullanici. Its transaction is rolled back at the end so no test rows stay there.
        reg.attach(inst->installation().connection(inst->installation().registryPath()));
        fb::Transaction rtr(reg);
        const qint64 company = insertedId(rtr, QStringLiteral("insert into firma_tanim (firma_kodu) values ('T1')"));
        const qint64 user = insertedId(rtr, QStringLiteral("insert into kullanici (kullanici_adi) values ('t1')"));
        QCOMPARE(user, company + 1);
        rtr.rollback();
    }

    // sp_oda_durum returns the bed state, free beds and occupied beds. For a 2-bed room: no guest
    // gives KAPALI, one guest gives BOS with 1 free, two guests give DOLU with 0 free. The count
    // with op_bos_yatak > 0 shows a full room drops out of a free-bed filter.
    void bedStates()
    {
        const qint64 room = newRoom(2);
        auto state = [&] {
            return fb::queryRow(
                *tx,
                QStringLiteral("select op_yatak_durum, op_bos_yatak, op_dolu_yatak from sp_oda_durum where op_id=?"),
                {room});
        };
        QCOMPARE(state().at(0).toString(), QStringLiteral("KAPALI"));
        newGuest(room);
        QCOMPARE(state().at(0).toString(), QStringLiteral("BOS"));
        QCOMPARE(state().at(1).toInt(), 1);
        newGuest(room);
        QCOMPARE(state().at(0).toString(), QStringLiteral("DOLU"));
        QCOMPARE(state().at(1).toInt(), 0);
        QCOMPARE(value(QStringLiteral("select count(*) from sp_oda_durum WHERE op_bos_yatak > 0 and op_id=?"), {room})
                     .toInt(),
                 0);
        // A third row with durumu 1 leaves the occupied count at 2, so only guests in house count.
        newGuest(room, QVariant(), 1); // a departed guest takes no bed
        QCOMPARE(state().at(2).toInt(), 2);
    }

    void monthlyStatisticsHaveEveryDayColumn()
    {
        // Each report procedure is only prepared, never run; columnIndex reads its output columns,
        // and a missing one returns a negative index.
        for (const char *proc : {"SP_RAPOR2", "SP_RAPOR3", "SP_RAPOR4", "SP_RAPOR5", "SP_RAPOR6", "SP_RAPOR7"}) {
            fb::Statement s(*tx, QStringLiteral("select * from %1(:p1,:p2)").arg(QLatin1String(proc)));
            for (int d = 1; d <= 31; ++d) QVERIFY2(s.columnIndex(QStringLiteral("GUN%1").arg(d)) >= 0, proc);
            QVERIFY(s.columnIndex(QStringLiteral("TOPLAM")) >= 0);
        }
        // February: a guest in house all month gives days 1..28 and no count for 29..31.
        const qint64 room = newRoom(1);
        const qint64 g = newGuest(room);
        // Arrival before February and departure after it, so the guest is in house on every
        // February day of 2026.
        fb::exec(*tx,
                 QStringLiteral(
                     "update kimlik set gelistarihi='2026-01-20', ayrilistarihi='2026-03-05', durumu=1 where id=?"),
                 {g});
        // p1 is the month and p2 the year, as the February case below reads them. Filtering on
        // odano picks this test's room out of any others.
        fb::Statement s(*tx, QStringLiteral("select * from SP_RAPOR4(:p1,:p2) where odano=:o"));
        s.setParam(QStringLiteral("p1"), 2);
        s.setParam(QStringLiteral("p2"), 2026);
        s.setParam(QStringLiteral("o"), QStringLiteral("T%1").arg(room));
        const auto row = s.execute();
        QVERIFY(!row.isEmpty());
        // February 2026 has 28 days: GUN1..GUN28 are 1 each, GUN29..GUN31 stay 0, and TOPLAM is 28
        // days times one guest.
        QCOMPARE(row.at(s.columnIndex(QStringLiteral("GUN1"))).toInt(), 1);
        QCOMPARE(row.at(s.columnIndex(QStringLiteral("GUN28"))).toInt(), 1);
        QCOMPARE(row.at(s.columnIndex(QStringLiteral("GUN29"))).toInt(), 0);
        QCOMPARE(row.at(s.columnIndex(QStringLiteral("GUN31"))).toInt(), 0);
        QCOMPARE(row.at(s.columnIndex(QStringLiteral("TOPLAM"))).toInt(), 28);
    }

    void turkishUpperCase()
    {
        // Upper-casing needs the win1254 character set with the pxw_turk collation for Turkish
        // letters: "ali" must become "ALİ" with a dotted capital, and "ş" must become "Ş".
        QCOMPARE(
            value(QStringLiteral(
                      "select upper(cast(? as varchar(20) character set win1254) collate pxw_turk) from rdb$database"),
                  {QStringLiteral("şule ali")})
                .toString(),
            QStringLiteral("ŞULE ALİ"));
    }

    // A database made by today's template, as every database in use was made.
    void upgradesFromTheFirstTemplate_data()
    {
        // Runs the upgrade test twice, once on a database built from the guest script and once on
        // one built from the registry script.
        QTest::addColumn<bool>("registry");
        QTest::newRow("guest database") << false;
        QTest::newRow("registry") << true;
    }
    void upgradesFromTheFirstTemplate()
    {
        QFETCH(bool, registry);
        QTemporaryDir dir;
        fb::Attachment db;
        // A database built directly from the script, not copied from the template file; versionOf
        // reports 1 for it.
        db.create(inst->installation().connection(dir.filePath(QStringLiteral("ILK.FDB"))));
        fb::Transaction tr(db);
        db.executeScript(tr, registry ? Schema::registryScript() : Schema::guestScript());
        QCOMPARE(SchemaUpgrade::versionOf(db), 1);
        // Step 3 holds two statements separated by a semicolon, so a step may hold a small script.
        const QList<SchemaUpgrade::Step> steps = {
            {2, QStringLiteral("Ek tablo"), QStringLiteral("create table EK_TABLO (ID integer not null)")},
            {3, QStringLiteral("Ek sütun"),
             QStringLiteral("alter table EK_TABLO add AD varchar(10); "
                            "create index EK_TABLO_AD on EK_TABLO (AD)")}};
        QList<int> ran;
        // The callback receives the step, its index among the steps still to run, and how many are
        // pending.
        auto record = [&](const SchemaUpgrade::Step &step, int index, int count) {
            ran << step.version << index << count;
        };
        // Only step 2 is offered, so the callback sees version 2, index 0, count 1.
        QCOMPARE(SchemaUpgrade::bringUpToDate(db, steps.mid(0, 1), record), QString());
        QCOMPARE(ran, (QList<int>{2, 0, 1}));
        QCOMPARE(SchemaUpgrade::versionOf(db), 2);
        ran.clear();
        // Both steps are offered at version 2, yet only step 3 runs and the count is 1: steps at
        // or below the stored version are skipped and not counted.
        QCOMPARE(SchemaUpgrade::bringUpToDate(db, steps, record), QString()); // step by step from where it is
        QCOMPARE(ran, (QList<int>{3, 0, 1}));
        QCOMPARE(SchemaUpgrade::versionOf(db), 3);
        QCOMPARE(db.tableColumns(tr, QStringLiteral("EK_TABLO")), (QStringList{"ID", "AD"}));
        ran.clear();
        // At version 3 nothing is pending, the callback never fires and the result is still an
        // empty string.
        QCOMPARE(SchemaUpgrade::bringUpToDate(db, steps, record), QString());
        QVERIFY(ran.isEmpty());

        // A step that fails leaves nothing of itself and the version where it was.
        const QList<SchemaUpgrade::Step> failing =
            steps + QList<SchemaUpgrade::Step>{{4, QStringLiteral("Yarım"),
                                                QStringLiteral("create table YARIM (ID integer); "
                                                               "insert into OLMAYAN_TABLO values (1)")}};
        // Step 4 creates YARIM and then inserts into a missing table. The error propagates, the
        // version stays 3 and YARIM does not exist, so the step's earlier statement is undone with
        // it.
        QVERIFY_THROWS_EXCEPTION(fb::Error, SchemaUpgrade::bringUpToDate(db, failing));
        QCOMPARE(SchemaUpgrade::versionOf(db), 3);
        QCOMPARE(fb::queryValue(tr, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = "
                                                   "'YARIM'"))
                     .toInt(),
                 0);
        tr.commit();

        // A database newer than the program is refused and left as it is.
        const QString refused = SchemaUpgrade::bringUpToDate(db, steps.mid(0, 1), record);
        QVERIFY2(refused.contains(QStringLiteral("daha yeni")), qPrintable(refused));
        QVERIFY(refused.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("ILK.FDB")))));
        QCOMPARE(SchemaUpgrade::versionOf(db), 3);
        QVERIFY(ran.isEmpty());
        db.detach();
    }

    // The name trigram step on a database that already holds stays: it fills the entries of
    // every stay, also after a first attempt that failed half-way, and from then on the triggers
    // keep the entries in step with each insert, change of a name and deletion.
    void nameTrigramsOfAnArchive()
    {
        // Builds an archive that already holds stays: a fresh guest database brought to the last
        // version before the trigram step, 4.
        QTemporaryDir dir;
        fb::Attachment db;
        db.create(inst->installation().connection(dir.filePath(QStringLiteral("ARSIV.FDB"))));
        fb::Transaction tr(db);
        db.executeScript(tr, Schema::guestScript());
        tr.commit();
        QList<SchemaUpgrade::Step> before, program = SchemaUpgrade::steps(SchemaUpgrade::Kind::Guest);
        for (const SchemaUpgrade::Step &s : program)
            if (s.version < 4) before << s;
        QCOMPARE(SchemaUpgrade::bringUpToDate(db, before), QString());
        const QList<QStringList> names{{"Mehmet", "Şahin"}, {"ışıl", "İnce"}, {"ANANAS", "ananas "},
                                       {"Al", "Öz"},        {"", "kayaoğlu"}, {"Çiğdem", "Üstün"}};
        auto insert = [&](const QStringList &n) {
            fb::exec(tr, QStringLiteral("insert into kimlik (adi, soyadi) values (?, ?)"),
                     {n[0].isEmpty() ? QVariant() : QVariant(n[0]), n[1]});
        };
        // 50 rows cycle through the 6 name pairs: 8 full rounds plus the first two pairs once
        // more.
        for (int i = 0; i < 50; ++i) insert(names[i % names.size()]);
        tr.commit();

        // The entries the names give, as the engine upper-cases them.
        auto compareEntries = [&] {
            QStringList expected, stored;
            fb::Statement k(tr, QStringLiteral("select id, upper(adi), upper(soyadi), adi from kimlik"));
            k.open();
            QVector<QVariant> r;
            while (k.fetch(r))
                for (const int field : {1, 2})
                    for (const QString &t : NameTrigrams::trigramsOf(r[field].toString()))
                        expected
                            << QStringLiteral("%1|%2|%3|%4").arg(r[0].toString()).arg(field).arg(t, r[3].toString());
            fb::Statement e(tr, QStringLiteral("select kimlik_id, alan, uclu, sira_adi from ad_uclu"));
            e.open();
            while (e.fetch(r))
                stored << QStringLiteral("%1|%2|%3|%4")
                              .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
            expected.sort();
            stored.sort();
            QCOMPARE(stored, expected);
            QVERIFY(stored.size() > 100);
        };

        // Wraps the real fill so it does all its work and then throws, as a first attempt that
        // stops half-way would.
        SchemaUpgrade::Step broken = NameTrigrams::upgradeStep(4);
        broken.fill = [real = broken.fill](fb::Transaction &t, const SchemaUpgrade::Advance &advance) {
            real(t, advance);
            throw fb::Error(QStringLiteral("yarıda kesildi"));
        };
        QVERIFY_THROWS_EXCEPTION(fb::Error,
                                 SchemaUpgrade::bringUpToDate(db, before + QList<SchemaUpgrade::Step>{broken}));
        // The version and ad_uclu are both as before the attempt, so the rows the fill wrote were
        // undone with it.
        QCOMPARE(SchemaUpgrade::versionOf(db), before.last().version);
        QCOMPARE(fb::queryValue(tr, QStringLiteral("select count(*) from ad_uclu")).toInt(), 0);
        // compareEntries later demands exactly one set of entries for this row as well, so the
        // second fill must not add this row's entries twice.
        insert({"Yeni", "Gelen"}); // the triggers are there already
        tr.commit();

        int lastDone = -1, total = 0;
        // The progress callback only ever sees step 4, and done never goes down. It ends equal to
        // all, which exceeds 1, so the fill reports in several parts.
        QCOMPARE(SchemaUpgrade::bringUpToDate(db, program, {},
                                              [&](const SchemaUpgrade::Step &step, int done, int all) {
                                                  QCOMPARE(step.version, 4);
                                                  QVERIFY(done >= lastDone);
                                                  lastDone = done;
                                                  total = all;
                                              }),
                 QString());
        QVERIFY(total > 1);
        QCOMPARE(lastDone, total);
        QCOMPARE(SchemaUpgrade::versionOf(db), SchemaUpgrade::latestVersion(program));
        compareEntries();

        // A new adi changes that row's field 1 entries and the sira_adi of its field 2 entries
        // too.
        fb::exec(tr, QStringLiteral("update kimlik set adi = 'Şükrü' where adi = 'Mehmet'"));
        // Upper-cased, "ananas " and "ANANAS" differ only by the trailing space, and the entries
        // must follow that difference.
        fb::exec(tr, QStringLiteral("update kimlik set soyadi = 'ANANAS' where soyadi = 'ananas '"));
        fb::exec(tr, QStringLiteral("update kimlik set adi = 'Veli' where adi is null"));
        // Touches every row without changing a name; the entries must stay exactly as they were.
        fb::exec(tr, QStringLiteral("update kimlik set odano = '101'")); // no name changes
        fb::exec(tr, QStringLiteral("delete from kimlik where adi = 'Çiğdem'"));
        insert({"Gül", "Işık"});
        compareEntries();
        tr.commit();
        db.detach();
    }

    void secondDeskKeptOutOfARunningStep()
    {
        QTemporaryDir dir;
        // Both attachments use the same parameters, so they act as two desks on one file.
        const fb::ConnectionParams params = inst->installation().connection(dir.filePath(QStringLiteral("IKI.FDB")));
        fb::Attachment deskA, deskB;
        deskA.create(params);
        fb::Transaction trA(deskA);
        deskA.executeScript(trA, Schema::guestScript());
        const QList<SchemaUpgrade::Step> steps = {
            {2, QStringLiteral("Ek tablo"), QStringLiteral("create table EK_TABLO (ID integer)")}};
        // An empty step list only writes version 1 into SEMA_SURUMU, giving desk B a row to lock.
        QCOMPARE(SchemaUpgrade::bringUpToDate(deskA, {}), QString()); // records version 1
        deskB.attach(params);
        // Desk B is in the middle of a step: it holds the version row.
        fb::Transaction trB(deskB);
        // "with lock" holds the version row in trB until it commits, as a desk in the middle of a
        // step does.
        QCOMPARE(fb::queryValue(trB, QStringLiteral("select SURUM from SEMA_SURUMU where ID = 1 with lock")).toInt(),
                 1);
        try {
            // Desk A must not wait for the lock or run around it: it raises an error whose text
            // says another desk holds the version, and the version stays 1.
            SchemaUpgrade::bringUpToDate(deskA, steps);
            QFAIL("the step ran while another desk held the version");
        } catch (const fb::Error &e) {
            QVERIFY2(e.text().contains(QStringLiteral("başka bir masada")), qPrintable(e.text()));
        }
        QCOMPARE(SchemaUpgrade::versionOf(deskA), 1);
        // Desk B finishes the step; desk A finds the database up to date and runs nothing.
        fb::exec(trB, QStringLiteral("create table EK_TABLO (ID integer)"));
        fb::exec(trB, QStringLiteral("update SEMA_SURUMU set SURUM = 2 where ID = 1"));
        trB.commit();
        int ran = 0;
        // After desk B commits version 2, desk A finds nothing pending and the callback never
        // fires.
        QCOMPARE(SchemaUpgrade::bringUpToDate(deskA, steps, [&](const SchemaUpgrade::Step &, int, int) { ++ran; }),
                 QString());
        QCOMPARE(ran, 0);
        QCOMPARE(SchemaUpgrade::versionOf(deskA), 2);
        deskB.detach();
        deskA.detach();
    }

    // Each change to a guest row leaves one log row: the operation, the user and desk of the
    // attachment that made it and the old and new value of every column that changed.
    void auditLogRecordsChanges()
    {
        // Identity is set once and then applied to an attachment; log rows written through att
        // carry this user and desk.
        AuditLog::setIdentity(QStringLiteral("Ayşe"), QStringLiteral("ÖN-BÜRO-1"));
        AuditLog::applyIdentity(att);
        const qint64 room = newRoom(2);
        const qint64 id = newGuest(room);
        const QString odano = QStringLiteral("T%1").arg(room);
        // The tab and newline in ozelnot come back in the log as spaces, as the expected text
        // shows.
        fb::exec(*tx,
                 QStringLiteral("update kimlik set adi = 'ŞÜKRÜ', dogumtarihi = '1980-02-03', ozelnot = ? "
                                "where id = ?"),
                 {QStringLiteral("geç\tçıkış\nister"), id});
        // Writing the same value changes nothing, so the expected list has no row for it.
        fb::exec(*tx, QStringLiteral("update kimlik set adi = 'ŞÜKRÜ' where id = ?"), {id}); // nothing changes
        // Setting durumu to 1 is logged as CIKIS; setting it back to 0 is an ordinary DUZELTME.
        fb::exec(*tx,
                 QStringLiteral("update kimlik set durumu = 1, ayrilistarihi = '2026-03-14', "
                                "ayrilissaati = '11:05:09' where id = ?"),
                 {id});
        fb::exec(*tx, QStringLiteral("update kimlik set durumu = 0 where id = ?"), {id}); // check-out undone
        fb::exec(*tx, QStringLiteral("delete from kimlik where id = ?"), {id});

        using C = AuditLog::Change;
        // KAYIT rows list values with an empty before, SILME rows with an empty after, and
        // DUZELTME and CIKIS list only the columns that changed.
        const QList<QPair<QString, QList<C>>> expected{
            {QStringLiteral("KAYIT"),
             {{QStringLiteral("ODANO"), {}, odano},
              {QStringLiteral("ADI"), {}, QStringLiteral("X")},
              {QStringLiteral("DURUMU"), {}, QStringLiteral("0")},
              {QStringLiteral("ODA_ID"), {}, QString::number(room)},
              {QStringLiteral("BILGI_KONTROL"), {}, QStringLiteral("False")}}},
            {QStringLiteral("DUZELTME"),
             {{QStringLiteral("ADI"), QStringLiteral("X"), QStringLiteral("ŞÜKRÜ")},
              {QStringLiteral("OZELNOT"), {}, QStringLiteral("geç çıkış ister")},
              {QStringLiteral("DOGUMTARIHI"), {}, QStringLiteral("1980-02-03")}}},
            {QStringLiteral("CIKIS"),
             {{QStringLiteral("AYRILISTARIHI"), {}, QStringLiteral("2026-03-14")},
              {QStringLiteral("AYRILISSAATI"), {}, QStringLiteral("11:05:09")},
              {QStringLiteral("DURUMU"), QStringLiteral("0"), QStringLiteral("1")}}},
            {QStringLiteral("DUZELTME"), {{QStringLiteral("DURUMU"), QStringLiteral("1"), QStringLiteral("0")}}},
            {QStringLiteral("SILME"),
             {{QStringLiteral("ODANO"), odano, {}},
              {QStringLiteral("ADI"), QStringLiteral("ŞÜKRÜ"), {}},
              {QStringLiteral("OZELNOT"), QStringLiteral("geç çıkış ister"), {}},
              {QStringLiteral("DOGUMTARIHI"), QStringLiteral("1980-02-03"), {}},
              {QStringLiteral("AYRILISTARIHI"), QStringLiteral("2026-03-14"), {}},
              {QStringLiteral("AYRILISSAATI"), QStringLiteral("11:05:09"), {}},
              {QStringLiteral("DURUMU"), QStringLiteral("0"), {}},
              {QStringLiteral("ODA_ID"), QString::number(room), {}},
              {QStringLiteral("BILGI_KONTROL"), QStringLiteral("False"), {}}}},
        };
        fb::Statement s(*tx, QStringLiteral("select islem, kullanici, masa, adi, degisiklik from islem_gecmisi "
                                            "where kimlik_id = ? order by id"));
        s.setParam(0, id);
        s.open();
        QVector<QVariant> row;
        int n = 0;
        while (s.fetch(row)) {
            QVERIFY(n < expected.size());
            QCOMPARE(row[0].toString(), expected[n].first);
            QCOMPARE(row[1].toString(), QStringLiteral("Ayşe"));
            QCOMPARE(row[2].toString(), QStringLiteral("ÖN-BÜRO-1"));
            const QList<C> got = AuditLog::changes(row[4].toString());
            QStringList gotText, wantText;
            // Flattens each change to "column=before>after" so got and want compare as plain
            // strings.
            for (const C &c : got) gotText << c.column + u'=' + c.before + u'>' + c.after;
            for (const C &c : expected[n].second) wantText << c.column + u'=' + c.before + u'>' + c.after;
            // The row is made by the template's defaults too: compare the columns the case names.
            for (const QString &w : wantText)
                QVERIFY2(gotText.contains(w),
                         qPrintable(w + QStringLiteral(" / ") + gotText.join(QStringLiteral(", "))));
            // Inserts and deletes also log columns the template fills by default, so only the
            // named ones are checked. For the other operations the counts must match, so nothing
            // unchanged is logged.
            if (expected[n].first != QLatin1String("KAYIT") && expected[n].first != QLatin1String("SILME"))
                QCOMPARE(gotText.size(), wantText.size());
            ++n;
        }
        QCOMPARE(n, expected.size());
    }

    // The log takes rows only from the guest table's triggers and keeps them: the program has no
    // way to write, change or remove one.
    void auditLogCannotBeChanged()
    {
        // Inserting a guest writes its KAYIT row; max(id) picks that row.
        const qint64 id = newGuest(newRoom(1));
        const QVariant logId = value(QStringLiteral("select max(id) from islem_gecmisi where kimlik_id = ?"), {id});
        QVERIFY(!logId.isNull());
        // Each statement must fail with the log's own message. A statement that succeeds, or fails
        // for another reason, leaves refused false and fails the test. The insert offsets its id
        // by 1000 to steer clear of logId.
        for (const QString &sql :
             {QStringLiteral("update islem_gecmisi set kullanici = 'X' where id = ?"),
              QStringLiteral("delete from islem_gecmisi where id = ?"),
              QStringLiteral("insert into islem_gecmisi (id, zaman, islem, kimlik_id) values (? + 1000, "
                             "current_timestamp, 'SILME', 1)")}) {
            bool refused = false;
            try {
                fb::exec(*tx, sql, {logId});
            } catch (const fb::Error &e) {
                refused = e.text().contains(QStringLiteral("İşlem geçmişi değiştirilemez"));
            }
            QVERIFY2(refused, qPrintable(sql));
        }
        // The row keeps the user it was written with: AuditLog::user(), or SYSDBA when that is
        // empty.
        QCOMPARE(value(QStringLiteral("select kullanici from islem_gecmisi where id = ?"), {logId}).toString(),
                 AuditLog::user().isEmpty() ? QStringLiteral("SYSDBA") : AuditLog::user());
    }

    // Two desks on one database: each change carries the name of the desk that made it.
    void auditLogNamesEachDesk()
    {
        // second gets MEHMET's identity before the global one switches back to Ayşe, so an
        // attachment keeps the identity applied to it.
        AuditLog::setIdentity(QStringLiteral("MEHMET"), QStringLiteral("MASA-2"));
        fb::Attachment second;
        second.attach(att.params());
        AuditLog::applyIdentity(second);
        AuditLog::setIdentity(QStringLiteral("Ayşe"), QStringLiteral("ÖN-BÜRO-1"));
        AuditLog::applyIdentity(att);
        const qint64 id = newGuest(newRoom(1));
        // Commits the new guest so tr2 on the other attachment can see and update it.
        tx->commitRetaining();
        {
            fb::Transaction tr2(second);
            fb::exec(tr2, QStringLiteral("update kimlik set soyadi = 'YILMAZ' where id = ?"), {id});
            tr2.commit();
        }
        tx->commitRetaining();
        fb::Statement s(*tx, QStringLiteral("select islem, kullanici, masa from islem_gecmisi where kimlik_id = ? "
                                            "order by id"));
        s.setParam(0, id);
        s.open();
        QStringList got;
        QVector<QVariant> row;
        while (s.fetch(row))
            got << QStringLiteral("%1 %2 %3").arg(row[0].toString(), row[1].toString(), row[2].toString());
        // The update made through second is logged as MEHMET at MASA-2 although the current
        // identity is Ayşe.
        QCOMPARE(got, (QStringList{QStringLiteral("KAYIT Ayşe ÖN-BÜRO-1"), QStringLiteral("DUZELTME MEHMET MASA-2")}));
        second.detach();
    }

    // A new company's database holds every province and, under its plate code, the districts
    // of the kept source list; the list fills in what is missing and adds nothing twice.
    void provincesAndDistrictsFromTheSource()
    {
        // Reads the lists from the source tree; an unreadable file gives an empty object, and the
        // size checks below then fail.
        auto source = [](const QString &name) {
            QFile f(QStringLiteral(KIMLIK_FIXTURES "/../../src/data/schema/districts/") + name);
            return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
        };
        const QJsonObject provinces = source(QStringLiteral("cityNamesByCode.json"));
        const QJsonObject districts = source(QStringLiteral("districtsByCityCode.json"));
        QCOMPARE(provinces.size(), 81);
        auto counts = [this] {
            QMap<int, int> perProvince;
            fb::Statement st(*tx, QStringLiteral("select il_id, count(*) from ilce_tanim group by il_id"));
            st.open();
            for (QVector<QVariant> row; st.fetch(row);) perProvince.insert(row[0].toInt(), row[1].toInt());
            return perProvince;
        };
        QMap<int, int> expected;
        int total = 0;
        // The expected count per province is the length of its district array, keyed by plate
        // code.
        for (auto it = districts.begin(); it != districts.end(); ++it) {
            expected.insert(it.key().toInt(), int(it.value().toArray().size()));
            total += int(it.value().toArray().size());
        }
        QCOMPARE(total, 973);
        QCOMPARE(counts(), expected);
        QCOMPARE(value(QStringLiteral("select count(*) from il_tanim")).toInt(), 81);
        for (auto it = provinces.begin(); it != provinces.end(); ++it)
            QCOMPARE(value(QStringLiteral("select il from il_tanim where kodu = ?"), {it.key().toInt()}).toString(),
                     TurkishText::upper(it.value().toString()));
        QCOMPARE(value(QStringLiteral("select count(*) from ilce_tanim where il_id = 34 and ilce = 'KADIKÖY'")).toInt(),
                 1);

        // An older database with a part of the list, one entry typed in small letters.
        fb::exec(*tx, QStringLiteral("delete from ilce_tanim where il_id = 6"));
        fb::exec(*tx, QStringLiteral("delete from il_tanim where kodu = 81"));
        fb::exec(*tx, QStringLiteral("update ilce_tanim set ilce = 'Kadıköy' where il_id = 34 and ilce = 'KADIKÖY'"));
        tx->commitRetaining();
        att.executeScript(*tx, Schema::provincesScript());
        // The province script fills province 6's districts and province 81 back in. Counts stay
        // exact, so it adds nothing twice and does not re-add "KADIKÖY" beside the lower-case
        // "Kadıköy", which is kept as typed.
        QCOMPARE(counts(), expected);
        QCOMPARE(value(QStringLiteral("select count(*) from il_tanim")).toInt(), 81);
        QCOMPARE(value(QStringLiteral("select ilce from ilce_tanim where il_id = 34 and upper(ilce) = 'KADIKÖY'")),
                 QVariant(QStringLiteral("Kadıköy")));
    }

    void programStepsFollowOneAnother()
    {
        for (const auto kind : {SchemaUpgrade::Kind::Guest, SchemaUpgrade::Kind::Registry}) {
            const QList<SchemaUpgrade::Step> steps = SchemaUpgrade::steps(kind);
            // Version 1 is the template itself, so program steps must run 2, 3, … with no gap or
            // repeat, each with a title.
            for (int i = 0; i < steps.size(); ++i) {
                QCOMPARE(steps[i].version, i + 2);
                QVERIFY(!steps[i].title.isEmpty());
            }
        }
        // The installer's databases record the program's version.
        QCOMPARE(SchemaUpgrade::versionOf(att), SchemaUpgrade::latestVersion(SchemaUpgrade::Kind::Guest));
        QVERIFY(value(QStringLiteral("select count(*) from SEMA_SURUMU")).toInt() == 1);
    }
};

// Creates a core application without a GUI and runs the private slots in the order they are
// declared.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
