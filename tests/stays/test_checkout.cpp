// The check-out window on a real guest database: one selected registration, or every guest in
// house in a typed room, with the guests who had already left untouched.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/Formats.h"
#include "data/DataModules.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "stays/TFrm_Ayrilma.h"

// Each test runs on a temporary installation's demo database. Guests are written through the
// desk's main transaction dm->Transaction, and results are read back through the second
// transaction Tr2 in stay(), so the checks see only what was committed.
class TestCheckOut : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    TFrm_DataModule *dm = nullptr;
    int room = 0;      // "901": three guests in house and one who left earlier
    int otherRoom = 0; // "902": the selected registration
    // Ids of the three in-house guests of room 901. init() rebuilds this list before every test
    // and every data row.
    QList<qint64> inHouse;
    // The room 901 guest already marked departed (durumu 1) three days ago at 10:00. Every case
    // checks that this row keeps exactly those values.
    qint64 leftEarlier = 0;
    // The room 902 registration that checkOut loads into Tbl_Kimlik as the selected guest when the
    // row asks for one.
    qint64 selected = 0;
    // Read from Clock::today() when the test object is built. Every expected date in this file is
    // counted from it.
    const QDate today = Clock::today();
    const QDate leftOn = today.addDays(-3);
    const QTime leftAt = QTime(10, 0);

    // Inserts a guest with surname DENEME and arrival time 14:00 without committing, so the caller
    // must commit. An invalid departure time is stored as NULL, which stay() renders as an empty
    // third field.
    qint64 addGuest(const QString &name, int roomId, int durumu, const QDate &departure, const QTime &at,
                    const QDate &arrival)
    {
        // The id comes from gen_kimlik_id, so rows inserted after init() deleted the old ones
        // still get new ids.
        const qint64 id = fb::queryValue(dm->Transaction, QStringLiteral("select next value for gen_kimlik_id from "
                                                                         "rdb$database"))
                              .toLongLong();
        fb::exec(dm->Transaction,
                 QStringLiteral("insert into kimlik (id, adi, soyadi, oda_id, durumu, gelistarihi, gelissaati, "
                                "ayrilistarihi, ayrilissaati) values (?, ?, 'DENEME', ?, ?, ?, '14:00', ?, ?)"),
                 {id, name, roomId, durumu, arrival, departure, at.isValid() ? QVariant(at) : QVariant()});
        return id;
    }
    // Creates a four-bed room and returns its generated id. Guests refer to the room through
    // oda_id, so the test keeps ids rather than room numbers.
    int addRoom(const QString &no)
    {
        const int id =
            fb::queryValue(dm->Transaction, QStringLiteral("select next value for gen_oda_id from rdb$database"))
                .toInt();
        fb::exec(dm->Transaction, QStringLiteral("insert into oda (id, odano, yatak) values (?, ?, 4)"), {id, no});
        return id;
    }
    // DURUMU, AYRILISTARIHI and AYRILISSAATI as committed.
    QString stay(qint64 id)
    {
        // Tr2 is committed (retaining) before reading, so the select that follows sees what the
        // main transaction has committed since.
        dm->Tr2.commitRetaining();
        const QVariantList r = fb::queryRow(
            dm->Tr2, QStringLiteral("select durumu, ayrilistarihi, ayrilissaati from kimlik where id=?"), {id});
        // A guest who left on 2026-03-14 at 11:30 reads "1 2026-03-14 11:30". A NULL time leaves
        // the last field empty, so an in-house guest reads "0 <tomorrow> " with a trailing space.
        return QStringLiteral("%1 %2 %3")
            .arg(r.value(0).toInt())
            .arg(r.value(1).toDate().toString(Qt::ISODate), r.value(2).toTime().toString(QStringLiteral("HH:mm")));
    }

private slots:
    // Rooms are created and committed once per run. Guests are recreated in init() for every case.
    void initTestCase()
    {
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        // Every helper in this class works through the transactions of the data module returned
        // here.
        dm = connectDemoDesk(*inst);
        room = addRoom(QStringLiteral("901"));
        otherRoom = addRoom(QStringLiteral("902"));
        dm->Transaction.commitRetaining();
    }

    // Every case starts from the same house.
    void init()
    {
        // Only the guests of the two test rooms are removed, so the rest of the demo database
        // stays as it was.
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik where oda_id in (?, ?)"), {room, otherRoom});
        // The list must be empty before the loop, because its size picks each arrival: it is 2
        // only for ÜÇ, who arrives yesterday, while BİR and İKİ arrive five days ago. All three
        // are due tomorrow with no time.
        inHouse.clear();
        // The last of the room arrived yesterday, the others five days ago.
        for (const char *name : {"BİR", "İKİ", "ÜÇ"})
            inHouse << addGuest(QString::fromUtf8(name), room, 0, today.addDays(1), QTime(),
                                today.addDays(inHouse.size() == 2 ? -1 : -5));
        // Already departed, with its own date and time. A room check-out must leave it as it is.
        leftEarlier = addGuest(QStringLiteral("ESKİ"), room, 1, leftOn, leftAt, today.addDays(-5));
        // Because it is in room 902, a check-out of room 901 never reaches it, and the
        // single-guest check-out never touches room 901.
        selected = addGuest(QStringLiteral("SEÇİLİ"), otherRoom, 0, today.addDays(1), QTime(), today.addDays(-5));
        // Committed so that the window and stay() both start from this house.
        dm->Transaction.commitRetaining();
    }

    // messages holds every text the window shows, in order. closes means the window is hidden
    // after tamam(). selectedLeaves and roomLeaves say whether the selected guest and the three
    // in-house guests of 901 end up checked out.
    void checkOut_data()
    {
        QTest::addColumn<bool>("wholeRoom");
        QTest::addColumn<QString>("roomNo");
        QTest::addColumn<bool>("loaded"); // a registration loaded in Tbl_Kimlik
        QTest::addColumn<bool>("answer"); // to the confirmation question
        QTest::addColumn<QDate>("departure");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("selectedLeaves");
        QTest::addColumn<bool>("roomLeaves");

        // Texts are compared verbatim, spacing and punctuation included.
        const QString one = QStringLiteral("Seçili kişinin tesisten ayrılmasını onaylıyor musunuz?");
        const QString all = QStringLiteral("Odadaki kişilerin tesisten ayrılmasını onaylıyor musunuz?");
        const QString notFound = QStringLiteral("Konaklama listeside oda no bulunamadı !");
        const QString noDate = QStringLiteral("Ayrılış Tarihini giriniz.");
        const QString early = QStringLiteral("Ayrılış Tarihi Geliş Tarihinden Küçük Olamaz !");
        const QDate yesterday = today.addDays(-1);
        // A null date stands for a date field left empty.
        const QDate none;
        // clang-format off
        QTest::newRow("selected") << false << QString() << true << true << yesterday << QStringList{one} << true << true
                                  << false;
        // A No answer still closes the window, but nothing is written.
        QTest::newRow("selected, No") << false << QString() << true << false << yesterday << QStringList{one} << true
                                      << false << false;
        // With no registration loaded there is no question at all, and the window still closes.
        QTest::newRow("selected, none loaded")
            << false << QString() << false << true << yesterday << QStringList{} << true << false << false;
        // A departure equal to the arrival (five days ago) is accepted; only a date before the
        // arrival is refused.
        QTest::newRow("selected, on the day of arrival")
            << false << QString() << true << true << today.addDays(-5) << QStringList{one} << true << true << false;
        // The question comes first and the missing date is reported after it, with the window left
        // open.
        QTest::newRow("selected, no date")
            << false << QString() << true << true << none << QStringList{one, noDate} << false << false << false;
        QTest::newRow("selected, before the arrival")
            << false << QString() << true << true << today.addDays(-6) << QStringList{one, early} << false << false
            << false;
        // The selected registration is in another room: only the typed room leaves.
        QTest::newRow("room") << true << QStringLiteral("901") << true << true << yesterday << QStringList{all} << true
                              << false << true;
        QTest::newRow("room, No") << true << QStringLiteral("901") << true << false << yesterday << QStringList{all}
                                  << true << false << false;
        // The confirmation comes before the room lookup, so an unknown room shows both messages
        // and the window closes.
        QTest::newRow("room without guests") << true << QStringLiteral("999") << true << true << yesterday
                                             << QStringList{all, notFound} << true << false << false;
        QTest::newRow("room number empty")
            << true << QString() << true << true << yesterday << QStringList{all, notFound} << true << false << false;
        // The room option also needs a loaded registration. Unlike the single-guest case, the
        // window stays open here.
        QTest::newRow("room, none loaded")
            << true << QStringLiteral("901") << false << true << yesterday << QStringList{} << false << false << false;
        QTest::newRow("room, no date")
            << true << QStringLiteral("901") << true << true << none << QStringList{all, noDate} << false << false
            << false;
        // Each guest against their own arrival: the last one arrived after the date, so nobody leaves.
        QTest::newRow("room, before one guest's arrival")
            << true << QStringLiteral("901") << true << true << today.addDays(-2)
            << QStringList{all, early + QStringLiteral("\nÜÇ DENEME (%1)").arg(Formats::date(yesterday))} << false
            << false << false;
        // clang-format on
    }

    void checkOut()
    {
        QFETCH(bool, wholeRoom);
        QFETCH(QString, roomNo);
        QFETCH(bool, loaded);
        QFETCH(bool, answer);
        QFETCH(QDate, departure);
        QFETCH(QStringList, messages);
        QFETCH(bool, closes);
        QFETCH(bool, selectedLeaves);
        QFETCH(bool, roomLeaves);

        // The dataset is narrowed to one id. Passing -1 opens it with no row, which gives the
        // "none loaded" cases.
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), loaded ? selected : -1);
        k->open();

        // MessageLog records every message shown. answers supplies the reply to each question in
        // turn.
        MessageLog log;
        log.answers = {answer};
        TFrm_Ayrilma w;
        // The window opens with today as the departure date, before the test sets its own date.
        QCOMPARE(w.date(), today);
        w.show();
        w.setWholeRoom(wholeRoom);
        w.setRoomNo(roomNo);
        w.setDate(departure);
        // A fixed time makes the expected "11:30" in departed comparable.
        w.setTime(QTime(11, 30));
        w.tamam();

        // For the room row two days back, BİR and İKİ (arrived five days ago) pass and ÜÇ (arrived
        // yesterday) fails. The early message therefore names ÜÇ DENEME with yesterday's formatted
        // date, and nobody leaves.
        QCOMPARE(log.texts(), messages);
        // Questions must carry the title "Dikkat" and the warning icon. Every other message must
        // carry "Bilgi".
        for (const auto &m : log.messages) {
            if (m.kind == Messages::Kind::Question) {
                QCOMPARE(m.title, QStringLiteral("Dikkat"));
                QCOMPARE(m.icon, Messages::Icon::Warning);
            } else {
                QCOMPARE(m.title, QStringLiteral("Bilgi"));
            }
        }
        QCOMPARE(w.isVisible(), !closes);
        // departed is status 1 with the typed date and 11:30. stillIn is status 0, tomorrow, and
        // no time.
        const QString departed = QStringLiteral("1 %1 11:30").arg(departure.toString(Qt::ISODate));
        const QString stillIn = QStringLiteral("0 %1 ").arg(today.addDays(1).toString(Qt::ISODate));
        QCOMPARE(stay(selected), selectedLeaves ? departed : stillIn);
        for (qint64 id : inHouse) QCOMPARE(stay(id), roomLeaves ? departed : stillIn);
        QCOMPARE(stay(leftEarlier), QStringLiteral("1 %1 10:00").arg(leftOn.toString(Qt::ISODate)));
        // Nothing is left pending in the main transaction.
        QCOMPARE(dm->Tbl_Kimlik->state(), Dataset::State::Browse);
        // After rolling back the main transaction, the selected guest reads the same as before,
        // which shows the check-out had already been committed.
        dm->Transaction.rollbackRetaining();
        QCOMPARE(stay(selected), selectedLeaves ? departed : stillIn);
    }

    // A whole room leaves together or not at all: when one guest is held by another desk the
    // error shows, nothing of the check-out stays pending, and a later unrelated commit (as
    // "Temizle" makes) takes no guest out of the room.
    void wholeRoomAllOrNothing()
    {
        // A registration from room 902 is loaded, so the window's check of a loaded registration
        // passes while room 901 is checked out.
        Dataset *k = dm->Tbl_Kimlik;
        k->setSelectSql(QStringLiteral("select * from kimlik where id=:p1"));
        k->setParam(QStringLiteral("p1"), selected);
        k->open();
        // The guest the check-out reaches last is the one held.
        QVector<QVariant> row;
        // The in-house ids of room 901 are read through Tr2 and the last one fetched is kept. The
        // QVERIFY below ensures it is one of the three.
        fb::Statement order(dm->Tr2, QStringLiteral("Select id from Kimlik where durumu='0' and odano=?"));
        order.setParam(0, QStringLiteral("901"));
        order.open();
        qint64 held = 0;
        while (order.fetch(row)) held = row.value(0).toLongLong();
        order.closeCursor();
        QVERIFY(inHouse.contains(held));

        // A second attachment to the same database plays the other desk.
        fb::Attachment other;
        other.attach(inst->installation().connection(inst->demoDatabase()));
        fb::Transaction otherTr(other);
        // This update stays uncommitted, so the other desk holds the row for as long as otherTr is
        // open.
        fb::exec(otherTr, QStringLiteral("update kimlik set meslegi='Aşçı' where id=?"), {held});

        // Exactly two messages are expected, the question and then the error, and the window stays
        // open.
        MessageLog log;
        TFrm_Ayrilma w;
        w.show();
        w.setWholeRoom(true);
        w.setRoomNo(QStringLiteral("901"));
        w.findChild<QPushButton *>(QStringLiteral("btnTamam"))->click();
        QCOMPARE(log.messages.size(), 2);
        QCOMPARE(log.messages.last().kind, Messages::Kind::Error);
        QVERIFY(w.isVisible());
        // Counted in the main transaction: no room 901 guest apart from leftEarlier is departed,
        // so guests reached before the held one were not left changed either.
        QCOMPARE(fb::queryValue(dm->Transaction,
                                QStringLiteral("select count(*) from kimlik where durumu=1 and "
                                               "oda_id=? and id<>?"),
                                {room, leftEarlier})
                     .toInt(),
                 0);
        // The window is cancelled and the main transaction committed. Anything of the check-out
        // still pending would be written by this commit and would show in stay().
        w.iptal();
        dm->Transaction.commitRetaining();
        const QString stillIn = QStringLiteral("0 %1 ").arg(today.addDays(1).toString(Qt::ISODate));
        for (qint64 id : inHouse) QCOMPARE(stay(id), stillIn);

        // Once the other desk is done the room leaves as one.
        otherTr.rollback();
        other.detach();
        // A new window keeps its default date of today, so the expected departure is today at
        // 11:30.
        TFrm_Ayrilma again;
        again.show();
        again.setWholeRoom(true);
        again.setRoomNo(QStringLiteral("901"));
        again.setTime(QTime(11, 30));
        again.findChild<QPushButton *>(QStringLiteral("btnTamam"))->click();
        QVERIFY(!again.isVisible());
        for (qint64 id : inHouse) QCOMPARE(stay(id), QStringLiteral("1 %1 11:30").arg(today.toString(Qt::ISODate)));
    }

    // edtOdaNo is enabled only while the whole-room option is on. Turning the option on also moves
    // the focus to it.
    void roomFieldFollowsTheOption()
    {
        TFrm_Ayrilma w;
        w.show();
        auto *field = w.findChild<QLineEdit *>(QStringLiteral("edtOdaNo"));
        QVERIFY(field && !field->isEnabled());
        w.setWholeRoom(true);
        QVERIFY(field->isEnabled());
        QCOMPARE(w.focusWidget(), field);
        w.setWholeRoom(false);
        QVERIFY(!field->isEnabled());
    }
};

// The class is declared in this .cpp file, so its moc output must be included here. QTEST_MAIN
// runs every private slot in order.
QTEST_MAIN(TestCheckOut)
#include "test_checkout.moc"
