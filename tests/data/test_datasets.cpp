// Dataset semantics on a real guest database: run embedded, and once more through a
// Firebird server when KIMLIK_TEST_SERVER names one (several desks on one database).
#include <QtTest>

#include "TestSupport.h"
#include "core/Decimal.h"
#include "core/Formats.h"
#include "data/DataModules.h"
#include "data/DatasetModel.h"
#include "data/EngineFault.h"
#include "data/fb/Error.h"
#include "data/fb/SqlText.h"
#include "data/fb/Statement.h"
#include "ui/Messages.h"

#include <cerrno>
#include <ibase.h>

// One installation and one data module serve every test. cleanup rolls back both transactions
// after each test, so uncommitted work never carries over, while rows committed through
// committedGuest remain.
class TestDatasets : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    // The desk under test. A test that needs a second desk builds its own data module on the same
    // database.
    std::unique_ptr<TFrm_DataModule> dm;
    // In server mode this is the database file's name joined to the server's database folder, not
    // the local demo path.
    QString database;

    // A guest row committed by this desk.
    qint64 committedGuest()
    {
        // The values inserted here are what saveAgainstSecondDesk expects back: MESLEGI Mühendis,
        // SOYADI Eski, DURUMU 0, departure 20.03.2026.
        const qint64 id = dm->Database.nextValue(dm->Transaction, QStringLiteral("GEN_KIMLIK_ID"));
        fb::exec(dm->Transaction,
                 QStringLiteral("insert into kimlik (id, adi, soyadi, meslegi, durumu, gelistarihi, ayrilistarihi) "
                                "values (?, 'Deniz', 'Eski', 'Mühendis', 0, ?, ?)"),
                 {id, QDate(2026, 3, 10), QDate(2026, 3, 20)});
        dm->Transaction.commitRetaining();
        return id;
    }
    QVector<QVariant> committedRow(const QString &columns, qint64 id)
    {
        // Tr2 is committed first so the read that follows shows what other transactions have
        // committed since Tr2's earlier work.
        dm->Tr2.commitRetaining();
        return fb::queryRow(dm->Tr2, QStringLiteral("select %1 from kimlik where id=?").arg(columns), {id});
    }
    void openGuest(qint64 id)
    {
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), id);
        k->open();
    }

    // The dataset is closed and reopened so its query runs again and OP_KISI reflects the moment
    // of the call.
    int inHouseCount()
    {
        dm->Tbl_Durum->close();
        dm->Tbl_Durum->open();
        return dm->Tbl_Durum->integer(QStringLiteral("OP_KISI"));
    }

private slots:
    // The installation carries the demo database. When testServer() names a server, the same file
    // is used through the server's database folder.
    void initTestCase()
    {
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        database = inst->demoDatabase();
        if (!testServer().isEmpty()) {
            inst->useServer(testServer());
            database =
                inst->installation().joinDb(inst->installation().databaseFolder(), QFileInfo(database).fileName());
            QVERIFY(inst->installation().isServerFolder());
        }
        dm = std::make_unique<TFrm_DataModule>();
        dm->connectTo(inst->installation().connection(database));
    }
    void cleanup()
    {
        dm->Transaction.rollbackRetaining();
        dm->Tr2.rollbackRetaining();
    }

    // Opening with id -1 gives an empty set to insert into. A new row takes its ID and DURUMU 0 as
    // soon as it is inserted. After a cancel nothing is fetched, and the next insert gets the
    // following number, so the cancelled row's number is not handed out again.
    void cancelledNewRowStillUsesItsNumber()
    {
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), -1);
        k->open();
        k->insert();
        const qint64 first = k->value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(k->value(QStringLiteral("DURUMU")).toInt(), 0);
        k->cancel();
        QCOMPARE(k->fetchedCount(), 0);
        k->insert();
        QCOMPARE(k->value(QStringLiteral("ID")).toLongLong(), first + 1);
        k->cancel();
    }

    // The parameter is set as P1 for a :p1 marker, so names match regardless of case. After close,
    // an open that sets nothing reuses the select text and parameter value.
    void replacedSelectTextStays()
    {
        Dataset *k = dm->Tbl_Kimlik;
        const qint64 id = fb::queryValue(dm->Transaction, QStringLiteral("select min(id) from kimlik")).toLongLong();
        k->setSelectSql(QStringList{QStringLiteral("select * from kimlik"), QStringLiteral("where id=:p1")});
        k->setParam(QStringLiteral("P1"), id);
        k->open();
        k->close();
        // Another screen opens it without setting it and sees that one row.
        k->open();
        QCOMPARE(k->recordCount(), 1);
        QCOMPARE(k->value(QStringLiteral("ID")).toLongLong(), id);
        QVERIFY(k->selectSql().contains(QStringLiteral("where id=:p1")));
    }

    // As the master moves, each detail reruns for its room. The guest count must equal
    // OP_DOLU_YATAK, and each wake-up row must carry the room's number. checkedRooms ensures the
    // demo data has at least one occupied room.
    void masterAndDetailRerun()
    {
        dm->Tbl_Odalar->open();
        dm->Tbl_Oda_Kisiler->open();
        dm->Tbl_Uyandirma->open();
        int checkedRooms = 0;
        for (dm->Tbl_Odalar->first(); !dm->Tbl_Odalar->eof(); dm->Tbl_Odalar->next()) {
            const int roomId = dm->Tbl_Odalar->integer(QStringLiteral("OP_ID"));
            const int taken = dm->Tbl_Odalar->integer(QStringLiteral("OP_DOLU_YATAK"));
            QCOMPARE(dm->Tbl_Oda_Kisiler->recordCount(), taken);
            for (dm->Tbl_Oda_Kisiler->first(); !dm->Tbl_Oda_Kisiler->eof(); dm->Tbl_Oda_Kisiler->next())
                QCOMPARE(dm->Tbl_Oda_Kisiler->integer(QStringLiteral("ODA_ID")), roomId);
            for (dm->Tbl_Uyandirma->first(); !dm->Tbl_Uyandirma->eof(); dm->Tbl_Uyandirma->next())
                QCOMPARE(dm->Tbl_Uyandirma->text(QStringLiteral("ODANO")),
                         dm->Tbl_Odalar->text(QStringLiteral("OP_ODANO")));
            if (taken > 0) ++checkedRooms;
        }
        QVERIFY(checkedRooms > 0);
    }

    // A detail that cannot run for its master's new row closes and says why; the master moves on.
    void detailFailingToFollowItsMaster()
    {
        // OP_ID is text, and the detail compares it with ODA_ID. The first row, '1', runs the
        // detail; the second, 'abc', makes the detail's rerun fail.
        Dataset master(QStringLiteral("Tbl_Master"), dm->Tr2);
        master.setSelectSql(QStringLiteral("select op_id from (select 1 as n, '1' as op_id from rdb$database "
                                           "union all select 2, 'abc' from rdb$database) order by n"));
        Dataset detail(QStringLiteral("Tbl_Detail"), dm->Tr2);
        detail.setSelectSql(QStringLiteral("select id from kimlik where oda_id = :op_id"));
        detail.setMaster(&master);
        master.open();
        detail.open();
        QSignalSpy failed(&detail, &Dataset::failed);
        // next still succeeds even though its detail failed. The failure shows as one failed
        // signal and a closed detail instead.
        QVERIFY(master.next());
        QCOMPARE(master.text(QStringLiteral("OP_ID")), QStringLiteral("abc"));
        QCOMPARE(failed.size(), 1);
        QVERIFY(!detail.isOpen());
    }

    void uncommittedRowsInvisibleToSecondTransaction()
    {
        const int before = inHouseCount();
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), -1);
        k->open();
        k->insert();
        k->setValue(QStringLiteral("ADI"), QStringLiteral("Deneme"));
        k->post();
        // A posted but uncommitted row must not raise the count that inHouseCount reads.
        QCOMPARE(inHouseCount(), before); // not committed yet
        dm->Transaction.commitRetaining();
        QCOMPARE(inHouseCount(), before + 1);
        // After commitRetaining the dataset stays open, so the same row can be removed without
        // reopening.
        QVERIFY(k->isOpen()); // retaining keeps the dataset alive
        k->remove();
        dm->Transaction.commitRetaining();
        QCOMPARE(inHouseCount(), before);
    }

    void rollbackRetainingUndoesAndKeepsOpen()
    {
        Dataset *oda = dm->Tbl_Oda_Tanim;
        oda->open();
        const int rooms = oda->recordCount();
        oda->insert();
        oda->setValue(QStringLiteral("ODANO"), QStringLiteral("999"));
        oda->setValue(QStringLiteral("YATAK"), 2);
        oda->post();
        QCOMPARE(oda->recordCount(), rooms + 1);
        dm->Transaction.rollbackRetaining();
        // After the rollback, the dataset is read again. It must still be open and hold the
        // original number of rooms.
        oda->fullRefresh();
        QVERIFY(oda->isOpen());
        QCOMPARE(oda->recordCount(), rooms);
    }

    // The room at position 3 is remembered by its ODANO. After fullRefresh the dataset must stand
    // on that same room.
    void fullRefreshKeepsPosition()
    {
        Dataset *oda = dm->Tbl_Oda_Tanim;
        oda->setSelectSql(QStringLiteral("select * from oda order by odano"));
        oda->open();
        QVERIFY(oda->setPosition(3));
        const QString roomNo = oda->text(QStringLiteral("ODANO"));
        oda->fullRefresh();
        QCOMPARE(oda->text(QStringLiteral("ODANO")), roomNo);
        QVERIFY(oda->locate(QStringLiteral("ODANO"), roomNo));
        // Appending "x" makes a value absent from the table, so locate must return false.
        QVERIFY(!oda->locate(QStringLiteral("ODANO"), roomNo.toLower() + QStringLiteral("x")));
    }

    void exactValuesRoundTrip()
    {
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), -1);
        k->open();
        k->insert();
        const qint64 id = k->value(QStringLiteral("ID")).toLongLong();
        k->setValue(QStringLiteral("ADI"), QStringLiteral("Şule Ğİıö"));
        k->setValue(QStringLiteral("UCRET"), QVariant::fromValue(Decimal::fromString(QStringLiteral("1200.50"))));
        k->setValue(QStringLiteral("DOGUMTARIHI"), QDate(1980, 2, 29));
        k->setValue(QStringLiteral("GELISSAATI"), QTime(23, 59, 58));
        // "uzun not " is 9 characters, so with 5000 x's the note must come back 5009 characters
        // long.
        k->setValue(QStringLiteral("OZELNOT"), QStringLiteral("uzun not ") + QString(5000, QLatin1Char('x')));
        k->post();
        // The row is posted but not committed. Reopening through the same transaction must still
        // read back each value exactly as it was set.
        k->setParam(QStringLiteral("p1"), id);
        k->open();
        QCOMPARE(k->text(QStringLiteral("ADI")), QStringLiteral("Şule Ğİıö"));
        QCOMPARE(k->value(QStringLiteral("UCRET")).toString(), QStringLiteral("1200.50"));
        QCOMPARE(k->value(QStringLiteral("DOGUMTARIHI")).toDate(), QDate(1980, 2, 29));
        QCOMPARE(k->value(QStringLiteral("GELISSAATI")).toTime(), QTime(23, 59, 58));
        QCOMPARE(k->text(QStringLiteral("OZELNOT")).size(), 5009);
    }

    void noWaitConflictIsAnErrorNotLostData()
    {
        Watchdog watchdog(60, QStringLiteral("lock conflict between two desks"));
        // A second desk on the same database.
        TFrm_DataModule other;
        other.connectTo(inst->installation().connection(database));
        const qint64 id = fb::queryValue(dm->Transaction, QStringLiteral("select min(id) from oda")).toLongLong();
        // Desk one updates the row and holds it uncommitted. Desk two's update of the same row
        // must fail at once as a lock conflict.
        fb::exec(dm->Transaction, QStringLiteral("update oda set ozellik='Masa 1' where id=?"), {id});
        bool conflict = false;
        try {
            fb::exec(other.Transaction, QStringLiteral("update oda set ozellik='Masa 2' where id=?"), {id});
        } catch (const fb::Error &e) {
            conflict = e.isLockConflict();
        }
        QVERIFY(conflict);
        dm->Transaction.commitRetaining();
        other.Transaction.rollbackRetaining();
        // After desk one commits and desk two rolls back, desk two reads desk one's value, so
        // nothing was lost.
        QCOMPARE(
            fb::queryValue(other.Transaction, QStringLiteral("select ozellik from oda where id=?"), {id}).toString(),
            QStringLiteral("Masa 1"));
    }

    // An engine error a clerk can meet reaches the screen as a Turkish message that says what
    // to do, with the engine's own text as detail. Real errors where one desk can cause them,
    // the engine's status as it reports the others.
    void engineFaultsInTurkish_data()
    {
        // The columns are a key into the fault table below, the EngineFault kind expected, and a
        // fragment of the Turkish message.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("row being changed on another desk")
            << "held" << int(EngineFault::Kind::ChangedElsewhere) << "başka bir masada değiştiriliyor";
        QTest::newRow("row locked on another desk")
            << "locked" << int(EngineFault::Kind::HeldElsewhere) << "şu anda başka bir masada kullanılıyor";
        // The fault writes 61 characters into ADI, so the message names a limit of 60.
        QTest::newRow("value too long") << "long" << int(EngineFault::Kind::TooLong) << "en çok 60 karakter";
        QTest::newRow("changed meanwhile")
            << "changed" << int(EngineFault::Kind::ChangedElsewhere) << "ya da değiştirildi";
        QTest::newRow("server went away")
            << "lost" << int(EngineFault::Kind::ConnectionLost) << "Veri tabanı bağlantısı koptu";
        QTest::newRow("server shut the connection")
            << "shutdown" << int(EngineFault::Kind::ConnectionLost) << "Veri tabanı bağlantısı koptu";
        QTest::newRow("disk full") << "nospace" << int(EngineFault::Kind::DiskFull) << "diski dolu";
        QTest::newRow("read-only disk") << "readonly" << int(EngineFault::Kind::ReadOnly) << "salt okunur";
        QTest::newRow("file open in another program")
            << "opened" << int(EngineFault::Kind::OpenElsewhere) << "veri tabanı sunucusu kullanın";
    }
    // Each fault is raised twice. The first time checks its kind and captures the engine's text.
    // The second goes through Messages::guard, as a screen would, and checks what is shown.
    void engineFaultsInTurkish()
    {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QFETCH(QString, message);
        Watchdog watchdog(60, QStringLiteral("an engine error between two desks"));
        const qint64 id = committedGuest();
        TFrm_DataModule other;
        other.connectTo(inst->installation().connection(database));
        // Disk full and read-only share this text. Only the errno passed with the error, ENOSPC or
        // EROFS, tells them apart.
        const QString io = QStringLiteral("I/O error during \"write\" operation for file \"KIMLIK.FDB\"");
        const std::map<QString, std::function<void()>> faults{
            {QStringLiteral("held"),
             [&] {
                 // The second desk changes the row without committing, and this desk's update of
                 // the same row then fails.
                 fb::exec(other.Transaction, QStringLiteral("update kimlik set meslegi='Öğretmen' where id=?"), {id});
                 fb::exec(dm->Transaction, QStringLiteral("update kimlik set meslegi='Memur' where id=?"), {id});
             }},
            {QStringLiteral("locked"),
             [] { throw fb::Error(QStringLiteral("lock conflict on no wait transaction"), {isc_lock_conflict}); }},
            {QStringLiteral("long"),
             [&] {
                 fb::exec(dm->Transaction, QStringLiteral("update kimlik set adi=? where id=?"),
                          {QString(61, u'A'), id});
             }},
            {QStringLiteral("changed"),
             [] {
                 throw fb::Error(QStringLiteral("deadlock\n-update conflicts with concurrent update"),
                                 {isc_deadlock, isc_update_conflict});
             }},
            {QStringLiteral("lost"),
             [] {
                 throw fb::Error(QStringLiteral("Error reading data from the connection."),
                                 {isc_network_error, isc_net_read_err});
             }},
            {QStringLiteral("shutdown"),
             [] { throw fb::Error(QStringLiteral("connection shutdown"), {isc_att_shutdown}); }},
            {QStringLiteral("nospace"),
             [&] {
                 throw fb::Error(io, {isc_io_error, isc_io_write_err}, 0, {}, {ENOSPC});
             }},
            {QStringLiteral("readonly"),
             [&] {
                 throw fb::Error(io, {isc_io_error, isc_io_write_err}, 0, {}, {EROFS});
             }},
            {QStringLiteral("opened"),
             [] {
                 throw fb::Error(QStringLiteral("I/O error during \"lock\" operation for file \"KIMLIK.FDB\"\n"
                                                "-Database already opened with engine instance, incompatible with "
                                                "current"),
                                 {isc_io_error, isc_already_opened});
             }},
        };
        QString engineText;
        try {
            faults.at(fault)();
        } catch (const fb::Error &e) {
            engineText = e.text();
            QCOMPARE(int(EngineFault::kindOf(e)), kind);
        }
        QVERIFY(!engineText.isEmpty());
        // As a screen shows it: through the program's general error message.
        MessageLog log;
        // guard returns false when the action throws. The MessageLog created just above collects
        // the one message shown.
        QVERIFY(!Messages::guard(nullptr, [&] { faults.at(fault)(); }));
        QCOMPARE(log.messages.size(), 1);
        const QString shown = log.messages.first().text;
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // Only the first line of the engine's text is expected. For "changed" that is "deadlock".
        QVERIFY2(shown.contains(QStringLiteral("Ayrıntı: ") + engineText.section(QLatin1Char('\n'), 0, 0)),
                 qPrintable(shown));
        // Rolling back the second desk releases its hold on the row before the next data row runs.
        other.Transaction.rollbackRetaining();
    }

    // Saving a row that another desk has changed, checked out, deleted or holds unsaved: the save
    // is refused with that conflict and writes nothing; a changed row is read again with this
    // desk's change on top and then saves without undoing the other desk's work.
    void saveAgainstSecondDesk_data()
    {
        QTest::addColumn<QString>("otherDesk"); // what the second desk does to the row (? = its ID)
        QTest::addColumn<bool>("otherCommits");
        QTest::addColumn<bool>("removeHere"); // this desk deletes the row instead of changing it
        QTest::addColumn<int>("conflict");    // RowConflict::Kind, -1 for none
        // Dates are expected as Formats::text renders them. An empty result means no row remains.
        QTest::addColumn<QString>("result");  // MESLEGI|SOYADI|DURUMU|AYRILISTARIHI committed at the end
        const int changed = int(RowConflict::Kind::Changed), deleted = int(RowConflict::Kind::Deleted),
                  locked = int(RowConflict::Kind::Locked);
        const QString occupation = QStringLiteral("update kimlik set meslegi='Öğretmen' where id=?");
        const QString checkOut = QStringLiteral("update kimlik set durumu=1, ayrilistarihi='2026-03-14' where id=?");
        const QString remove = QStringLiteral("delete from kimlik where id=?");
        QTest::newRow("no other desk") << QString() << false << false << -1 << "Mühendis|Yeni|0|20.03.2026";
        QTest::newRow("another column changed there")
            << occupation << true << false << changed << "Öğretmen|Yeni|0|20.03.2026";
        QTest::newRow("checked out there") << checkOut << true << false << changed << "Mühendis|Yeni|1|14.03.2026";
        // The second desk's change is never committed, so the save meets a lock. Once that change
        // is rolled back, the repeated save keeps only this desk's change.
        QTest::newRow("held there, not yet saved")
            << occupation << false << false << locked << "Mühendis|Yeni|0|20.03.2026";
        QTest::newRow("deleted there") << remove << true << false << deleted << QString();
        QTest::newRow("deleted there, deleted here") << remove << true << true << deleted << QString();
    }
    void saveAgainstSecondDesk()
    {
        QFETCH(QString, otherDesk);
        QFETCH(bool, otherCommits);
        QFETCH(bool, removeHere);
        QFETCH(int, conflict);
        QFETCH(QString, result);
        Watchdog watchdog(60, QStringLiteral("saving a row held by another desk"));
        const qint64 id = committedGuest();
        TFrm_DataModule other;
        other.connectTo(inst->installation().connection(database));
        Dataset *k = dm->Tbl_Kimlik;
        openGuest(id);
        // The second desk acts after this desk has read the row, so the copy this desk edits is
        // already out of date.
        if (!otherDesk.isEmpty()) {
            fb::exec(other.Transaction, otherDesk, {id});
            if (otherCommits) other.Transaction.commitRetaining();
        }
        int raised = -1;
        try {
            if (removeHere) {
                k->remove();
            } else {
                k->setValue(QStringLiteral("SOYADI"), QStringLiteral("Yeni"));
                k->post();
            }
        } catch (const RowConflict &e) {
            raised = int(e.kind());
            QCOMPARE(e.isLockConflict(), e.kind() == RowConflict::Kind::Locked);
        }
        QCOMPARE(raised, conflict);
        // A row deleted elsewhere is dropped from the dataset, which returns to Browse.
        if (conflict == int(RowConflict::Kind::Deleted)) {
            QCOMPARE(k->fetchedCount(), 0);
            QCOMPARE(k->state(), Dataset::State::Browse);
        } else if (conflict >= 0) {
            // Still being edited, this desk's change kept on top of the row as it is now.
            QCOMPARE(k->state(), Dataset::State::Edit);
            QCOMPARE(k->text(QStringLiteral("SOYADI")), QStringLiteral("Yeni"));
            // A committed change elsewhere stays in the result, such as Öğretmen or DURUMU 1 next
            // to Yeni. A held one is rolled back so the second post can pass.
            if (!otherCommits) other.Transaction.rollbackRetaining();
            k->post();
        }
        dm->Transaction.commitRetaining();
        other.Transaction.rollbackRetaining();
        const auto row = committedRow(QStringLiteral("meslegi, soyadi, durumu, ayrilistarihi"), id);
        QStringList texts;
        for (const QVariant &v : row) texts << Formats::text(v);
        QCOMPARE(texts.join(QLatin1Char('|')), result);
    }

    // A save the database refuses stops at the grid's model: the edit fails and says why.
    void modelReportsARefusedSave()
    {
        // The row is deleted and committed on Tr2 behind the model's back. The edit must fail with
        // the Deleted conflict's text, emit failed once, and leave the model empty.
        const qint64 id = committedGuest();
        openGuest(id);
        DatasetModel model(dm->Tbl_Kimlik);
        model.setEditable(true);
        QSignalSpy failed(&model, &DatasetModel::failed);
        fb::exec(dm->Tr2, QStringLiteral("delete from kimlik where id=?"), {id});
        dm->Tr2.commitRetaining();
        QVERIFY(!model.setData(model.index(0, model.columnOf(QStringLiteral("SOYADI"))), QStringLiteral("Yeni")));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(),
                 QString::fromUtf8(RowConflict(RowConflict::Kind::Deleted, QStringLiteral("KIMLIK")).what()));
        QCOMPARE(model.rowCount(), 0);
    }

    // A row posted without a change is not written at all; a change writes a new version.
    void unchangedRowIsNotWritten()
    {
        const qint64 id = committedGuest();
        const QString version = QStringLiteral("rdb$record_version");
        // Firebird's record version changes only when the row is actually written.
        const qint64 before = committedRow(version, id).value(0).toLongLong();
        openGuest(id);
        Dataset *k = dm->Tbl_Kimlik;
        k->edit();
        k->setValue(QStringLiteral("SOYADI"), QStringLiteral("Eski")); // the value it has
        // OZELNOT is not in committedGuest's insert, so it is already null, and the post changes
        // nothing.
        k->setValue(QStringLiteral("OZELNOT"), QVariant());
        k->post();
        dm->Transaction.commitRetaining();
        QCOMPARE(committedRow(version, id).value(0).toLongLong(), before);
        k->setValue(QStringLiteral("SOYADI"), QStringLiteral("Yeni"));
        k->post();
        dm->Transaction.commitRetaining();
        QVERIFY(committedRow(version, id).value(0).toLongLong() != before);
    }

    // One reading of quotes and comments serves named parameters and script splitting alike.
    void quotesAndComments_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QStringList>("statements");
        const QStringList none;
        // The ':x' in the literal and the :c and :e in comments are not parameters. Every other
        // occurrence is listed in upper case, repeats included, and the comments are left out of
        // the statement.
        QTest::newRow("parameters, repeated, any case")
            << "select ':x' from t where a=:p1 and b = :P1 -- :c\n and d=:durum /* :e */"
            << QStringList{"P1", "P1", "DURUM"} << QStringList{"select ':x' from t where a=? and b = ?  \n and d=?"};
        QTest::newRow("apostrophe in a line comment")
            << "-- don't split; :no\nselect :a from t;" << QStringList{"A"} << QStringList{"select ? from t"};
        QTest::newRow("terminator and quote in a block comment")
            << "/* a; 'b */ select 1 from t; select :b from t" << QStringList{"B"}
            << QStringList{"select 1 from t", "select ? from t"};
        QTest::newRow("doubled quote and terminator in a literal")
            << "insert into t values ('it''s; :no', :yes);" << QStringList{"YES"}
            << QStringList{"insert into t values ('it''s; :no', ?)"};
        QTest::newRow("comment marks inside literals")
            << "select 'a--b', '/*' from t; select \"c;d\" from t" << none
            << QStringList{"select 'a--b', '/*' from t", "select \"c;d\" from t"};
        // The comment starts right after a word. The terminator after :x lies inside it, so only
        // the later one ends the statement.
        QTest::newRow("comment without a space before it")
            << "select a--:x;\n, :y from t;" << QStringList{"Y"} << QStringList{"select a \n, ? from t"};
        QTest::newRow("comment between words") << "select/**/1 from t;" << none << QStringList{"select 1 from t"};
        // A script of comments only yields no parameters and no statements.
        QTest::newRow("only comments") << "-- one\n/* two */" << none << none;
        // The open literal runs to the end of the text, so the terminator and :a inside it count
        // for nothing.
        QTest::newRow("unclosed literal") << "select ':a; from t" << none << QStringList{"select ':a; from t"};
        // SET TERM switches the terminator to ^ so the semicolons in the procedure body do not
        // split it. The SET TERM lines themselves yield no statement.
        QTest::newRow("set term")
            << "SET TERM ^ ;\ncreate procedure p as begin x = ';'; end^\nSET TERM ; ^\nselect 1 from t;" << none
            << QStringList{"create procedure p as begin x = ';'; end", "select 1 from t"};
    }
    void quotesAndComments()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, params);
        QFETCH(QStringList, statements);
        QCOMPARE(fb::parseNamedParams(sql).paramNames, params);
        // The script's statements, each with its parameters marked, as the engine gets them.
        QStringList split;
        for (const QString &s : fb::splitScript(sql)) split << fb::parseNamedParams(s).sql;
        QCOMPARE(split, statements);
        QString joined;
        // Joined in order, the pieces must rebuild the text exactly, so the scan covers it without
        // gaps or overlaps.
        for (const fb::SqlPiece &p : fb::scanSql(sql)) joined += sql.mid(p.start, p.length);
        QCOMPARE(joined, sql);
    }
};

QTEST_GUILESS_MAIN(TestDatasets)
#include "test_datasets.moc"
