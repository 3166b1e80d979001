// The in-house, departure and guest list pages on a real guest database: dates, presets, the
// end-of-day list, check-out and delete from the list, the filter row as a condition of the
// statement, and the export read back from the file.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <freexl.h>

#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "data/Dataset.h"
#include "data/UserRights.h"
#include "data/fb/Attachment.h"
#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"
#include "stays/GuestListPage.h"
#include "stays/TFrm_Ayrilma.h"
#include "stays/WatchListWindow.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"

namespace {

// The list is taken by value and a sorted copy is returned. Both sides of each comparison pass
// through it, so the statement's row order does not matter.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

// The clock is fixed at 2026-03-15 12:00 for the whole run, so the expected names rest on absolute
// dates. init() rebuilds the same seven guests before every case.
class TestGuestLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    TFrm_DataModule *dm = nullptr;
    // The same date is fixed on Clock in initTestCase. The guests made in init() and the preset
    // dates are counted from the 15th.
    const QDate today{2026, 3, 15};

    // Writes odano as text, with no room id. A departed guest (durumu 1) gets a departure time of
    // 11:00 and an in-house guest gets NULL. Every row has ucret 1200.50, which exportReadBack
    // reads back. Nothing is committed here.
    qint64 addGuest(const QString &name, int durumu, const QDate &arrival, const QDate &departure,
                    const QString &soyadi = QStringLiteral("DENEME"), const QString &room = QStringLiteral("101"))
    {
        const qint64 id =
            fb::queryValue(dm->Transaction, QStringLiteral("select next value for gen_kimlik_id from rdb$database"))
                .toLongLong();
        fb::exec(
            dm->Transaction,
            QStringLiteral("insert into kimlik (id, odano, adi, soyadi, durumu, gelistarihi, gelissaati, "
                           "ayrilistarihi, ayrilissaati, ucret) values (?, ?, ?, ?, ?, ?, '14:00', ?, ?, 1200.50)"),
            {id, room, name, soyadi, durumu, arrival, departure, durumu ? QVariant(QTime(11, 0)) : QVariant()});
        return id;
    }

    // Collects ADI from every record the page's dataset counts, then sorts it.
    static QStringList names(GuestListPage &page)
    {
        Dataset *ds = page.dataset();
        QStringList out;
        const int n = ds->recordCount();
        const int adi = ds->columnIndex(QStringLiteral("ADI"));
        for (int i = 0; i < n; ++i) out << ds->valueAt(i, adi).toString();
        return sorted(out);
    }

private slots:
    void initTestCase()
    {
        Decimal::registerType();
        // The clock is fixed before the installation and the pages exist, so any "today" the pages
        // use is the 15th.
        Clock::setFixed(QDateTime(today, QTime(12, 0)));
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        dm = connectDemoDesk(*inst);
    }
    // An empty QDateTime releases the fixed clock.
    void cleanupTestCase() { Clock::setFixed({}); }

    void init()
    {
        // All guests are deleted, so each case sees only the seven below. BIRINCI is due on the
        // 17th, SONUNCU arrives after today, ONCEKI is due today, and GECIKEN was due on the 14th.
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik"));
        // In house: arrived on the 1st, the 31st, and the day before the month.
        addGuest(QStringLiteral("BIRINCI"), 0, QDate(2026, 3, 1), today.addDays(2));
        addGuest(QStringLiteral("SONUNCU"), 0, QDate(2026, 3, 31), QDate(2026, 4, 2));
        addGuest(QStringLiteral("ONCEKI"), 0, QDate(2026, 2, 28), today);              // leaves today
        addGuest(QStringLiteral("GECIKEN"), 0, QDate(2026, 3, 10), today.addDays(-1)); // overdue
        // Departed: today, earlier this month, last month.
        addGuest(QStringLiteral("BUGUN"), 1, QDate(2026, 3, 10), today);
        addGuest(QStringLiteral("AYBASI"), 1, QDate(2026, 2, 25), QDate(2026, 3, 1));
        addGuest(QStringLiteral("GECENAY"), 1, QDate(2026, 2, 1), QDate(2026, 2, 28));
        dm->Transaction.commitRetaining();
        // sorgu() returns shared state; it is assigned its default so that nothing one case leaves
        // there reaches the next.
        GuestListPage::sorgu() = {};
    }

    // In house by arrival: both bounds included, departed guests never listed; the dates are
    // those the departure page set.
    void inHouseDates()
    {
        // Both pages exist at once, so the in-house page lists with the dates the departure page
        // set.
        GuestListPage departures(GuestListPage::Mode::Departures, dm->Tbl_Ayrilan);
        GuestListPage inHouse(GuestListPage::Mode::InHouse, dm->Tbl_Konaklayan);
        inHouse.enter();
        // The first entry lists every in-house guest, with no date condition.
        QCOMPARE(names(inHouse), sorted({"BIRINCI", "SONUNCU", "ONCEKI", "GECIKEN"}));

        // This month is March 1–31. BUGUN (left on the 15th) and AYBASI (left on the 1st) fall
        // inside it, and GECENAY (Feb 28) does not.
        departures.enter(); // this month
        QCOMPARE(departures.firstDate()->date(), QDate(2026, 3, 1));
        QCOMPARE(departures.lastDate()->date(), QDate(2026, 3, 31));
        QCOMPARE(names(departures), sorted({"BUGUN", "AYBASI"}));

        inHouse.enter();
        inHouse.listele();
        // By arrival within March 1–31: ONCEKI (Feb 28) drops out, while BIRINCI on the 1st and
        // SONUNCU on the 31st stay, which shows both bounds are included.
        QCOMPARE(names(inHouse), sorted({"BIRINCI", "SONUNCU", "GECIKEN"}));

        // A blank date: "Listele" does nothing.
        inHouse.enter();
        inHouse.firstDate()->setDate(QDate());
        inHouse.listele();
        // With a blank first date the statement stays the plain in-house select.
        QCOMPARE(dm->Tbl_Konaklayan->selectSql(), QStringLiteral("Select * from Kimlik where durumu='0'"));
    }

    // "Bugün Ayrılanlar" and "Ayrılanların Tümü" ignore the dates; entering the page again
    // resets them to the month.
    void departureButtons()
    {
        GuestListPage page(GuestListPage::Mode::Departures, dm->Tbl_Ayrilan);
        page.enter();
        // Dates in 2020 match no guest, which shows that the two buttons ignore them.
        page.firstDate()->setDate(QDate(2020, 1, 1));
        page.lastDate()->setDate(QDate(2020, 1, 2));
        page.bugunAyrilanlar();
        QCOMPARE(names(page), QStringList{"BUGUN"});
        page.tumAyrilanlar();
        QCOMPARE(names(page), sorted({"BUGUN", "AYBASI", "GECENAY"}));
        page.updateCount();
        // QTRY_COMPARE keeps checking until the ODANO footer shows the count of 3.
        QTRY_COMPARE(page.grid()->footerTextOf(QStringLiteral("ODANO")), QStringLiteral("3"));
        page.enter();
        QCOMPARE(page.firstDate()->date(), QDate(2026, 3, 1));
        QCOMPARE(page.lastDate()->date(), QDate(2026, 3, 31));
    }

    // Enter on an in-house row checks that guest out; the row leaves the list. Deleting the
    // last row leaves the footer count 0.
    void checkOutAndDelete()
    {
        MessageLog log;
        GuestListPage page(GuestListPage::Mode::InHouse, dm->Tbl_Konaklayan);
        // The check-out dialog is replaced by a call to TFrm_Ayrilma::tamam(), so the check-out
        // runs without a modal window.
        page.dialogs().checkOut = [](QWidget *parent) {
            TFrm_Ayrilma w(parent);
            w.tamam();
        };
        page.enter();
        // An arrival range of March 10 only selects GECIKEN.
        page.firstDate()->setDate(QDate(2026, 3, 10));
        page.lastDate()->setDate(QDate(2026, 3, 10));
        page.listele();
        QCOMPARE(names(page), QStringList{"GECIKEN"});
        page.grid()->setCurrentRow(0);
        // rowActivated stands in for Enter on the current row.
        emit page.grid()->rowActivated(0);
        QCOMPARE(page.dataset()->recordCount(), 0);
        QCOMPARE(
            fb::queryValue(dm->Transaction, QStringLiteral("select durumu from kimlik where adi='GECIKEN'")).toInt(),
            1);

        log.clear();
        // The log was cleared, so "Kayıt bulunamadı !" is the only message shown after listing an
        // empty range and choosing Güncelle.
        page.listele(); // empty list: the commands say so
        page.guncelle();
        QCOMPARE(log.texts(), QStringList{"Kayıt bulunamadı !"});

        // From the 1st to the 10th only BIRINCI remains, because GECIKEN has now departed.
        page.firstDate()->setDate(QDate(2026, 3, 1));
        page.listele();
        QCOMPARE(names(page), QStringList{"BIRINCI"});
        // The answers are used in order: the first delete gets No and the second gets Yes.
        log.answers = {false, true};
        page.kayitSil(); // No: kept
        QCOMPARE(page.dataset()->recordCount(), 1);
        page.kayitSil(); // Yes
        QCOMPARE(page.dataset()->recordCount(), 0);
        page.updateCount();
        QTRY_COMPARE(page.grid()->footerTextOf(QStringLiteral("ODANO")), QStringLiteral("0"));
        // Read through Tr2, which shows that the delete was committed.
        QCOMPARE(fb::queryValue(dm->Tr2, QStringLiteral("select count(*) from kimlik where adi='BIRINCI'")).toInt(), 0);
    }

    // "Aktar" puts the selected in-house guest on a watch list through the list's window.
    void toWatchList()
    {
        MessageLog log;
        GuestListPage page(GuestListPage::Mode::InHouse, dm->Tbl_Konaklayan);
        page.enter();
        page.firstDate()->setDate(QDate(2026, 3, 10));
        page.lastDate()->setDate(QDate(2026, 3, 10));
        page.listele();
        QCOMPARE(names(page), QStringList{"GECIKEN"});
        page.grid()->setCurrentRow(0);
        auto *aktar = qobject_cast<QToolButton *>(page.control(QStringLiteral("Aktar")));
        QVERIFY(aktar && aktar->isEnabled() && aktar->menu());
        // Tr2 is committed (retaining) before each count, so the row the window writes is seen.
        const auto vipCount = [this] {
            dm->Tr2.commitRetaining();
            return fb::queryValue(dm->Tr2, QStringLiteral("select count(*) from vip_liste where adi='GECIKEN'"))
                .toInt();
        };
        const int before = vipCount();
        // The watch list window blocks inside trigger(). This zero-delay timer is queued first,
        // runs inside that window's event loop, finds it as the active modal widget, and confirms
        // it.
        QTimer::singleShot(0, [] {
            auto *w = qobject_cast<WatchListWindow *>(QApplication::activeModalWidget());
            QVERIFY(w);
            w->tamam();
        });
        // The second menu action is the "Vip Liste" entry.
        aktar->menu()->actions().at(1)->trigger(); // "Vip Liste"
        QCOMPARE(vipCount(), before + 1);
        QVERIFY(log.messages.isEmpty());
        // init() clears only kimlik, so the added watch list row is removed here.
        fb::exec(dm->Transaction, QStringLiteral("delete from vip_liste where adi='GECIKEN'"));
        dm->Transaction.commitRetaining();
    }

    // A clerk without the delete and change rights sees those commands disabled, and their keys
    // do nothing.
    void rightsOfTheUser()
    {
        // The rights are restored right after the page is built and the commands still stay
        // disabled, so the page takes the rights when it is constructed.
        UserRights::setCurrent(UserRights::fromStored({"True", "False", "False", "True", "False"}));
        GuestListPage page(GuestListPage::Mode::InHouse, dm->Tbl_Konaklayan);
        UserRights::setCurrent(UserRights::all());
        for (const char *caption : {"Kayıt Sil", "Güncelle", "Konaklayan Çıkış"})
            QVERIFY2(!page.control(QString::fromUtf8(caption))->isEnabled(), caption);
        for (const char *caption : {"Konaklayan Giriş", "Excel'e Aktar", "Aktar"})
            QVERIFY2(page.control(QString::fromUtf8(caption))->isEnabled(), caption);
    }

    // A delete of a row that another desk holds changes nothing and says so.
    void deleteHeldByAnotherDesk()
    {
        MessageLog log;
        Watchdog watchdog(60, QStringLiteral("delete held by another desk"));
        GuestListPage page(GuestListPage::Mode::Departures, dm->Tbl_Ayrilan);
        // The page lists today's departures without calling enter().
        page.bugunAyrilanlar();
        QCOMPARE(names(page), QStringList{"BUGUN"});
        fb::Attachment other;
        other.attach(inst->installation().connection(inst->demoDatabase()));
        fb::Transaction held(other);
        // A no-op update in an open transaction on the other attachment holds BUGUN's row.
        fb::exec(held, QStringLiteral("update kimlik set adi = adi where adi = 'BUGUN'"));
        qobject_cast<QAbstractButton *>(page.control(QStringLiteral("Kayıt Sil")))->click();
        // The row is released only after the click returns, so the delete ran into it.
        held.rollback();
        other.detach();
        QCOMPARE(log.messages.size(), 2); // the question, then the refusal
        QVERIFY2(log.messages.last().text.contains(QStringLiteral("başka bir bilgisayarda")),
                 qPrintable(log.messages.last().text));
        QCOMPARE(fb::queryValue(dm->Tr2, QStringLiteral("select count(*) from kimlik where adi='BUGUN'")).toInt(), 1);
        // The row is still in the database and still in the list.
        QCOMPARE(names(page), QStringList{"BUGUN"});
    }

    // preset is an index into presetBox, and date goes into presetDate. An empty date in rows 4
    // and 9 lists every guest, as with no condition.
    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected");
        const QStringList all = {"BIRINCI", "SONUNCU", "ONCEKI", "GECIKEN", "BUGUN", "AYBASI", "GECENAY"};
        QTest::newRow("Tüm Liste") << 0 << QDate() << all;
        QTest::newRow("1 Bu Gün Gitmeyenler") << 1 << QDate() << QStringList{"ONCEKI"};
        QTest::newRow("2 Bu Gün Gelenler") << 2 << QDate() << QStringList{};
        QTest::newRow("3 Yarın Gidecekler") << 3 << QDate() << QStringList{};
        QTest::newRow("4 Tarihinde Gelenler") << 4 << QDate(2026, 3, 10) << QStringList{"GECIKEN"};
        QTest::newRow("4 empty date") << 4 << QDate() << all;
        QTest::newRow("5 Tarinde Gidecekler") << 5 << today << QStringList{"ONCEKI"};
        // Row 6 with March 1 expects SONUNCU (31st) and GECIKEN (10th) but not BIRINCI, who
        // arrived on the 1st itself.
        QTest::newRow("6 Tarihinden Sonra Gelenler") << 6 << QDate(2026, 3, 1) << QStringList{"SONUNCU", "GECIKEN"};
        QTest::newRow("7 Tarihinden Sonra Gidecekler") << 7 << today << QStringList{"BIRINCI", "SONUNCU"};
        // Row 8 with March 1 adds BUGUN, who departed but arrived on the 10th.
        QTest::newRow("8 departed included") << 8 << QDate(2026, 3, 1) << QStringList{"SONUNCU", "GECIKEN", "BUGUN"};
        // The expected names are exactly the three guests who arrived before March 1, whether in
        // house or departed.
        QTest::newRow("9 departed included") << 9 << QDate(2026, 3, 1) << QStringList{"ONCEKI", "AYBASI", "GECENAY"};
        QTest::newRow("9 empty date") << 9 << QDate() << all;
    }
    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        GuestListPage page(GuestListPage::Mode::Guests, dm->Tbl_KRaporlar);
        page.enter();
        page.presetBox()->setCurrentIndex(preset);
        page.presetDate()->setDate(date);
        page.listele();
        QCOMPARE(names(page), sorted(expected));
    }

    // A date left half typed counts as empty: the field is emptied when the focus leaves it and
    // the guest list lists as with no date, not with the date it held before.
    void halfTypedDateIsEmpty()
    {
        // The page is shown and made active because the focus changes below need an active window.
        GuestListPage page(GuestListPage::Mode::Guests, dm->Tbl_KRaporlar);
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.enter();
        page.presetBox()->setCurrentIndex(4);
        page.presetDate()->setDate(QDate(2026, 3, 10));
        page.presetDate()->setFocus();
        page.presetDate()->selectAll();
        // "120" is not a complete date.
        QTest::keyClicks(page.presetDate(), QStringLiteral("120"));
        // Moving the focus away is what empties the half-typed field.
        page.presetBox()->setFocus();
        QTRY_VERIFY(!page.presetDate()->hasFocus());
        QVERIFY(!page.presetDate()->date().isValid());
        QCOMPARE(page.presetDate()->text().remove(QLatin1Char('.')).trimmed(), QString());
        page.listele();
        // Seven is every guest, as in the list with no date.
        QCOMPARE(names(page).size(), 7);
    }

    // After "Güncelle" the list is read again with the focus on the same guest.
    void focusKeptAfterCorrection()
    {
        GuestListPage page(GuestListPage::Mode::Guests, dm->Tbl_KRaporlar);
        int opened = 0;
        // The registration window is replaced by a counter that also checks the window would open
        // in Edit mode.
        page.dialogs().registration = [&opened](QWidget *, TFrm_Kimlik::Mode mode) {
            QCOMPARE(mode, TFrm_Kimlik::Mode::Edit);
            ++opened;
        };
        page.enter();
        page.dataset()->recordCount();
        page.grid()->setCurrentRow(4);
        const QVariant id = page.dataset()->valueAt(4, page.dataset()->columnIndex(QStringLiteral("ID")));
        page.guncelle();
        QCOMPARE(opened, 1);
        // The guest module's Tbl_Kimlik holds the chosen guest by ID.
        QCOMPARE(DataModules::guest()->Tbl_Kimlik->value(QStringLiteral("ID")), id);
        QCOMPARE(page.dataset()->value(QStringLiteral("ID")), id);
        // After the list is read again, the grid's current row follows the dataset's position.
        QCOMPARE(page.grid()->currentRow(), page.dataset()->position());
    }

    // "Gün Sonu": guests in house whose departure date is today or earlier, with the notice and
    // the file button; "Konaklayan Listesi" goes back to the filter panel.
    void endOfDay()
    {
        GuestListPage page(GuestListPage::Mode::Guests, dm->Tbl_KRaporlar);
        int opened = 0;
        // The notification file action is replaced by a counter.
        page.setNotificationFile([&opened](QWidget *) { ++opened; });
        page.enterEndOfDay();
        // In house with departure on or before the 15th: ONCEKI is due today and GECIKEN was due
        // yesterday.
        QCOMPARE(names(page), sorted({"ONCEKI", "GECIKEN"}));
        // The stored status is shown as the text "GİRİŞ".
        QCOMPARE(page.grid()->cellText(0, page.grid()->columnIndex(QStringLiteral("DURUMU"))), QStringLiteral("GİRİŞ"));
        QCOMPARE(page.caption()->text(), QStringLiteral("Gün Sonu İşlemleri (Emniyet Dosyası XML Oluştur)"));
        QVERIFY(!page.notice()->isHidden());
        QVERIFY(page.filterPanel()->isHidden());
        auto *xml = qobject_cast<QAbstractButton *>(page.control(QStringLiteral("Emniyet Dosyası Oluştur (XML)")));
        QVERIFY(xml && !xml->isHidden() && xml->isEnabled());
        xml->click();
        QCOMPARE(opened, 1);
        page.enter();
        QCOMPARE(page.caption()->text(), QStringLiteral("Konaklayan Listesi"));
        QVERIFY(page.notice()->isHidden() && xml->isHidden() && !page.filterPanel()->isHidden());
        // Going back to the filter panel resets the preset date to today.
        QCOMPARE(page.presetDate()->date(), today);
    }

    // A value typed into a filter cell is a condition of the statement: Turkish letter case
    // folded by the engine, '%' and '_' taken literally, '*' for any characters.
    void filterRowInEngine_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // "ışık" matches IŞIK (A) and not ISIK (F), because Ş and S differ.
        QTest::newRow("ı -> I") << "SOYADI" << QString::fromUtf8("ışık") << QStringList{"A"};
        QTest::newRow("i -> İ") << "SOYADI" << QString::fromUtf8("işçi") << QStringList{"B"};
        QTest::newRow("percent literal") << "SOYADI"
                                         << "%" << QStringList{"C"};
        QTest::newRow("underscore literal") << "SOYADI"
                                            << "y_" << QStringList{"D"};
        // "ık" raised is "IK": IŞIK and ISIK both hold it.
        QTest::newRow("star") << "SOYADI"
                              << "*ık" << QStringList{"A", "F"};
        QTest::newRow("date as shown") << "GELISTARIHI"
                                       << "01.01" << QStringList{"A", "B", "C", "D", "E"};
        QTest::newRow("room") << "ODANO"
                              << "2" << QStringList{"E"};
    }
    void filterRowInEngine()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        // init()'s guests are replaced with six departed ones, each departing on the day of
        // arrival.
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik"));
        const QDate d(2025, 1, 1);
        addGuest(QStringLiteral("A"), 1, d, d, QString::fromUtf8("IŞIK"));
        addGuest(QStringLiteral("B"), 1, d, d, QString::fromUtf8("İŞÇİ"));
        addGuest(QStringLiteral("C"), 1, d, d, QStringLiteral("%50"));
        addGuest(QStringLiteral("D"), 1, d, d, QStringLiteral("Y_Z"));
        addGuest(QStringLiteral("E"), 1, d, d, QStringLiteral("YAZ"), QStringLiteral("201"));
        addGuest(QStringLiteral("F"), 1, d.addDays(40), d.addDays(40), QStringLiteral("ISIK"));
        dm->Transaction.commitRetaining();

        GuestListPage page(GuestListPage::Mode::Departures, dm->Tbl_Ayrilan);
        page.tumAyrilanlar();
        page.grid()->setFilterText(column, typed);
        // The typed value is bound as :f1 in the select, not applied inside the grid.
        QVERIFY(dm->Tbl_Ayrilan->selectSql().contains(QStringLiteral(":f1")));
        QCOMPARE(names(page), sorted(expected));
        QCOMPARE(page.grid()->rowCount(), expected.size()); // the grid hides nothing itself
        page.updateCount();
        QTRY_COMPARE(page.grid()->footerTextOf(QStringLiteral("ODANO")), QString::number(expected.size()));
        page.kayitAra(); // clears the filter
        // After kayitAra all six guests are back.
        QCOMPARE(names(page).size(), 6);
    }

    // "Excel'e Aktar" writes every row the statement selects, with the grid's captions and
    // typed values; a cancelled save dialog writes nothing.
    void exportReadBack()
    {
        MessageLog log;
        QTemporaryDir dir;
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik"));
        // 451 departed guests are inserted, so the export has more rows than the grid reads at
        // first.
        for (int i = 0; i < 450; ++i) addGuest(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), 1, today, today);
        addGuest(QString::fromUtf8("ŞÜKRÜ"), 1, today, today, QString::fromUtf8("IŞIK"), QStringLiteral("999"));
        dm->Transaction.commitRetaining();

        GuestListPage page(GuestListPage::Mode::Departures, dm->Tbl_Ayrilan);
        QString answer;
        // The save dialog is replaced by a lambda that returns whatever answer holds at the time
        // of the call.
        page.dialogs().saveFileName = [&answer](QWidget *) { return answer; };
        page.tumAyrilanlar();
        // Fewer rows are fetched than exist, yet the export below must write all 451.
        QVERIFY(dm->Tbl_Ayrilan->fetchedCount() < 451); // the grid has not read every row

        page.excelAktar(); // cancelled
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

        answer = dir.filePath(QStringLiteral("liste.xls"));
        page.excelAktar();
        QVERIFY(log.texts().isEmpty());
        const void *h = nullptr;
        QCOMPARE(freexl_open(QFile::encodeName(answer).constData(), &h), FREEXL_OK);
        freexl_select_active_worksheet(h, 0);
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(h, &rows, &cols);
        // 452 rows is one header row plus the 451 guests.
        QCOMPARE(rows, 452u);
        const QList<GuestLists::Column> columns = GuestLists::columns(GuestLists::List::Departures);
        QCOMPARE(int(cols), columns.size() - 1); // the icon column carries nothing
        // Text and date cells are read as text and numbers with two decimals, so ucret 1200.5
        // reads "1200.50". Any other cell type reads "type N", which shows the type in a failed
        // comparison.
        auto text = [h](unsigned row, unsigned short col) {
            FreeXL_CellValue v;
            freexl_get_cell_value(h, row, col, &v);
            return v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_DATE
                       ? QString::fromUtf8(v.value.text_value)
                   : v.type == FREEXL_CELL_DOUBLE ? QString::number(v.value.double_value, 'f', 2)
                                                  : QStringLiteral("type %1").arg(v.type);
        };
        QCOMPARE(text(0, 0), QStringLiteral("Oda No"));
        QCOMPARE(text(0, 1), QStringLiteral("Ayrılış Tarihi"));
        bool found = false;
        for (unsigned r = 1; r < rows && !found; ++r) {
            if (text(r, 0) != QStringLiteral("999")) continue;
            found = true;
            // The date cell reads back in ISO form.
            QCOMPARE(text(r, 1), QStringLiteral("2026-03-15"));
            QCOMPARE(text(r, 4), QString::fromUtf8("ŞÜKRÜ"));
            QCOMPARE(text(r, 5), QString::fromUtf8("IŞIK"));
            QCOMPARE(text(r, 7), QStringLiteral("1200.50"));
        }
        QVERIFY(found);
        freexl_close(h);

        // A folder that cannot be written: a message naming the file, and no file.
        answer = dir.filePath(QStringLiteral("yok/liste.xls"));
        page.excelAktar();
        QCOMPARE(log.messages.size(), 1);
        QVERIFY2(log.messages.first().text.contains(QStringLiteral("liste.xls")),
                 qPrintable(log.messages.first().text));
        QVERIFY(!QFileInfo::exists(answer));
        log.clear();

        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik"));
        dm->Transaction.commitRetaining();
        page.tumAyrilanlar();
        page.excelAktar();
        // With no guests left, the export reports "Kayıt bulunamadı !".
        QCOMPARE(log.texts(), QStringList{"Kayıt bulunamadı !"});
    }

    // kimlik-cli aktar: the page's statement and columns without a display; 0 written, 1 failed
    // with no file under the name, 2 wrong options.
    void cliAktar_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        // Dated departures in March give BUGUN and AYBASI (2). In house from March 1 to 10 gives
        // BIRINCI and GECIKEN (2). "tum" gives all 7.
        QTest::addColumn<int>("rows"); // data rows in the file, -1 none
        const QString f = QStringLiteral("DEMO");
        QTest::newRow("departures, all") << QStringList{"--firma", f, "--liste", "ayrilan"} << "a.xls" << 0 << 3;
        QTest::newRow("departures, dated")
            << QStringList{"--firma", f, "--liste", "ayrilan", "--ilk", "2026-03-01", "--son", "2026-03-31"} << "b.xlsx"
            << 0 << 2;
        QTest::newRow("in house, dated") << QStringList{"--firma",    f,       "--liste",   "konaklayan", "--ilk",
                                                        "2026-03-01", "--son", "2026-03-10"}
                                         << "c.xls" << 0 << 2;
        QTest::newRow("every record") << QStringList{"--firma", f, "--liste", "tum"} << "d.xls" << 0 << 7;
        // Exit code 2 comes from an unknown list, a .csv output, or --ilk without --son. Exit code
        // 1 comes from an unknown company or a missing folder.
        QTest::newRow("unknown list") << QStringList{"--firma", f, "--liste", "x"} << "e.xls" << 2 << -1;
        QTest::newRow("other extension") << QStringList{"--firma", f, "--liste", "tum"} << "e.csv" << 2 << -1;
        QTest::newRow("half dates") << QStringList{"--firma", f, "--liste", "tum", "--ilk", "2026-03-01"} << "e.xls"
                                    << 2 << -1;
        QTest::newRow("unknown company") << QStringList{"--firma", "YOK", "--liste", "tum"} << "e.xls" << 1 << -1;
        QTest::newRow("folder missing") << QStringList{"--firma", f, "--liste", "tum"} << "yok/e.xls" << 1 << -1;
    }
    void cliAktar()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(int, rows);
        // The desk's own attachment is left while the command runs on the embedded engine.
        dm->disconnectDatabase();
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QProcess cli;
        // The program path comes from KIMLIK_CLI. --kurulum points it at the temporary
        // installation and --cikti at the output path.
        cli.start(QStringLiteral(KIMLIK_CLI),
                  QStringList{"aktar", "--kurulum", inst->root()} + args + QStringList{"--cikti", path});
        QVERIFY(cli.waitForFinished(60000));
        // The desk reconnects before any comparison, so a failed check does not leave it detached
        // for the cases that follow.
        dm->connectTo(inst->installation().connection(inst->demoDatabase()));
        QCOMPARE(cli.exitCode(), exitCode);
        QCOMPARE(QFileInfo::exists(path), rows >= 0);
        // The folder holds exactly the one file when a file is expected and none otherwise, so a
        // failed run leaves nothing behind.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), rows >= 0 ? 1 : 0);
        // Only .xls files are read back with freexl. The .xlsx row is checked for the file's
        // existence only.
        if (!path.endsWith(QStringLiteral(".xls")) || rows < 0) return;
        const void *h = nullptr;
        QCOMPARE(freexl_open(QFile::encodeName(path).constData(), &h), FREEXL_OK);
        freexl_select_active_worksheet(h, 0);
        unsigned int n = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(h, &n, &cols);
        freexl_close(h);
        // The sheet holds the header row plus the data rows.
        QCOMPARE(int(n), rows + 1);
    }
};

// The class is declared in this .cpp file, so its moc output must be included here.
QTEST_MAIN(TestGuestLists)
#include "test_guestlists.moc"
