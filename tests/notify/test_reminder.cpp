// The send reminder, the facility settings dialog, the identity-number query menu, the notice
// and the main window's wiring of them.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>

#include "TestSupport.h"
#include "app/IniFile.h"
#include "app/Screens.h"
#include "app/TFRMANAFORM.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/Formats.h"
#include "data/DataModules.h"
#include "data/fb/Statement.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/KimlikSorgula.h"
#include "notify/SendReminder.h"
#include "notify/TFrm_Genel_Tanimlar.h"
#include "notify/TFrm_Hatirlatici.h"
#include "ui/DateField.h"
#include "ui/Notice.h"

namespace {
// Tests the send reminder's timing against a fixed clock, and the dialogs, menu and window wiring
// built around it. In stateTable each row stores the active flag and time in the tanimlar row and
// arms a SendReminder at 07:00. It then feeds clock readings to tick(), while a presenter stub
// records each shown time, moves the clock to the moment the dialog closes and returns a snooze in
// minutes. The other tests check saving and validating the settings row and how that re-arms
// reminders, rollback on cancel, the identity query URLs, the notice text and the main window's
// commands. All tests share one temporary installation and data module, and cleanup resets the
// fixed clock and desktop hooks after each test.
const QDate kDay(2024, 3, 10);

// "HH:mm:ss" on the test day, or "+N HH:mm:ss" N days later.
QDateTime at(const QString &text)
{
    // With no leading '+' the whole text is the time and the day offset stays 0; "+1 17:59:59"
    // gives days 1 and time "17:59:59".
    int days = 0;
    QString time = text;
    if (text.startsWith(QLatin1Char('+'))) {
        days = text.section(QLatin1Char(' '), 0, 0).mid(1).toInt();
        time = text.section(QLatin1Char(' '), 1);
    }
    // A text not matching "HH:mm:ss" gives an invalid QTime, so the row's expectations would not
    // match.
    return QDateTime(kDay.addDays(days), QTime::fromString(time, QStringLiteral("HH:mm:ss")));
}

// The inverse of at().
QString onTestDays(const QDateTime &t)
{
    const qint64 days = kDay.daysTo(t.date());
    const QString time = t.time().toString(QStringLiteral("HH:mm:ss"));
    // A moment one day after the test day at 18:00 becomes "+1 18:00:00", the notation of the
    // moment column.
    return days == 0 ? time : QStringLiteral("+%1 %2").arg(days).arg(time);
}

// Runs fn on the modal dialog that the next exec() shows, then closes it.
void onNextModal(std::function<void(QWidget *)> fn)
{
    // The zero-delay timer fires only once exec() spins the event loop, so by then the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [fn] {
        QWidget *w = QApplication::activeModalWidget();
        // QVERIFY here returns only from this lambda, not from the test that scheduled it.
        QVERIFY(w);
        fn(w);
        // Accepting ends exec() so the test goes on; a modal widget that is not a QDialog is left
        // open.
        if (auto *d = qobject_cast<QDialog *>(w)) d->done(QDialog::Accepted);
    });
}
} // namespace

class TestReminder : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    // Set in initTestCase; every test writes the settings row through its Tr2 transaction.
    TFrm_DataModule *dm = nullptr;

    void storeSettings(const QString &aktif, const QString &saat)
    {
        // An empty saat stores null, which the "no time stored" row expects to count as midnight.
        const QVariant time =
            saat.isEmpty() ? QVariant() : QVariant(QTime::fromString(saat, QStringLiteral("HH:mm:ss")));
        fb::exec(dm->Tr2, QStringLiteral("update tanimlar set saat_aktif=?, gonderim_saat=?"), {aktif, time});
        // commitRetaining commits yet keeps Tr2 usable for the later queries and dialogs that read
        // through it.
        dm->Tr2.commitRetaining();
    }
    QString stored(const QString &column)
    {
        // Reading through a separate attachment and transaction sees only committed data, which is
        // how tests tell a committed value from one merely written into Tr2.
        fb::Attachment other;
        other.attach(inst->installation().connection(inst->demoDatabase()));
        fb::Transaction tr(other);
        const QVariant v = fb::queryValue(tr, QStringLiteral("select %1 from tanimlar").arg(column));
        tr.commit();
        return Formats::text(v);
    }

private slots:
    void initTestCase()
    {
        // Registered before any query runs, so decimal columns can be carried in QVariant.
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        // If the installation failed, every later test would be meaningless, so the run stops
        // here.
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        dm = connectDemoDesk(*inst);
    }
    void cleanup()
    {
        // An empty value ends the fixed clock, so no test inherits another's time or picker hooks.
        Clock::setFixed({});
        Desktop::clearHooks();
    }

    // ticks are the clock readings fed to tick() in order; snoozes[i] and closedAt[i] are the
    // snooze returned and the clock set when the i-th showing closes; shown lists the times handed
    // to the presenter; moment is the next due time in at() notation, empty when invalid.
    void stateTable_data()
    {
        QTest::addColumn<QString>("aktif");
        QTest::addColumn<QString>("saat");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QList<int>>("snoozes");
        QTest::addColumn<QStringList>("closedAt");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("moment");
        // Kept as int because QFETCH needs a registered type and the enum is not one.
        const int off = int(SendReminder::State::Off), armed = int(SendReminder::State::Armed);

        QTest::newRow("before the time") << "True"
                                         << "18:00:00" << QStringList{"17:59:59"} << QList<int>{} << QStringList{}
                                         << QStringList{} << armed << "18:00:00";
        // 18:00:00 shows, closing with snooze 0 moves the moment to +1 18:00; 18:00:01, 23:59:59
        // and +1 17:59:59 show nothing; +1 18:00 shows; +5 18:00 shows once and leaves +6 18:00.
        QTest::newRow("at the time, once a day")
            << "True"
            << "18:00:00"
            << QStringList{"18:00:00", "18:00:01", "23:59:59", "+1 17:59:59", "+1 18:00:00", "+5 18:00:00"}
            << QList<int>{0} << QStringList{"18:00:30"} << QStringList{"18:00:00", "18:00:00", "18:00:00"} << armed
            << "+6 18:00:00";
        // Armed at 07:00 for 09:00, the first tick at 14:30 is already past the moment, so the
        // reminder shows at once and the next one is tomorrow's 09:00.
        QTest::newRow("started after the time")
            << "True"
            << "09:00:00" << QStringList{"14:30:00", "+1 08:59:59", "+1 09:00:00"} << QList<int>{0}
            << QStringList{"14:30:05"} << QStringList{"09:00:00", "09:00:00"} << armed << "+2 09:00:00";
        // Armed at 07:00, a null time means midnight already passed, so the 08:15 tick shows
        // "00:00:00" and tomorrow's midnight follows.
        QTest::newRow("no time stored counts as midnight")
            << "True"
            << "" << QStringList{"08:15:00"} << QList<int>{0} << QStringList{"08:15:10"} << QStringList{"00:00:00"}
            << armed << "+1 00:00:00";
        // Only the exact text "True" arms; this row and the next two leave the state Off with an
        // invalid moment.
        QTest::newRow("lower-case true is off") << "true"
                                                << "18:00:00" << QStringList{"18:00:00", "23:00:00"} << QList<int>{}
                                                << QStringList{} << QStringList{} << off << "";
        QTest::newRow("1 is off") << "1"
                                  << "18:00:00" << QStringList{"18:00:00"} << QList<int>{} << QStringList{}
                                  << QStringList{} << off << "";
        QTest::newRow("False is off") << "False"
                                      << "18:00:00" << QStringList{"18:00:00"} << QList<int>{} << QStringList{}
                                      << QStringList{} << off << "";
        // Five minutes count from the 18:00:20 dismissal, giving 18:05:20, so the 18:05:19 tick is
        // one second early.
        QTest::newRow("snooze not yet due")
            << "True"
            << "18:00:00" << QStringList{"18:00:00", "18:05:19"} << QList<int>{5} << QStringList{"18:00:20"}
            << QStringList{"18:00:00"} << armed << "18:05:20";
        // Closed at 18:10:00 with snooze 10, the moment is 18:20:00; the presenter then receives
        // 18:20:00, not the stored time, and closing with 0 moves to tomorrow's 18:00.
        QTest::newRow("snooze counts from the dismissal")
            << "True"
            << "18:00:00" << QStringList{"18:00:00", "18:10:01", "18:19:59", "18:20:00"} << QList<int>{10, 0}
            << QStringList{"18:10:00", "18:20:30"} << QStringList{"18:00:00", "18:20:00"} << armed << "+1 18:00:00";
        // The snooze from 23:55:30 lands at +1 00:05:30; after that showing closes, the regular
        // 23:55 of that same day still follows rather than the day after.
        QTest::newRow("snooze past midnight waits for it")
            << "True"
            << "23:55:00" << QStringList{"23:55:00", "23:55:31", "23:59:59", "+1 00:05:29", "+1 00:05:30"}
            << QList<int>{10, 0} << QStringList{"23:55:30", "+1 00:06:00"} << QStringList{"23:55:00", "00:05:30"}
            << armed << "+1 23:55:00";
        // Seconds of 18:00:30 survive, and one minute from the 18:00:40 dismissal gives 18:01:40.
        QTest::newRow("seconds of the stored time kept")
            << "True"
            << "18:00:30" << QStringList{"18:00:30"} << QList<int>{1} << QStringList{"18:00:40"}
            << QStringList{"18:00:30"} << armed << "18:01:40";
        // Closing the next morning with snooze 0 still leaves that day's 18:00, so a dialog held
        // open overnight skips no reminder.
        QTest::newRow("dialog left open overnight")
            << "True"
            << "18:00:00" << QStringList{"18:00:00", "+1 09:00:01", "+1 18:00:00"} << QList<int>{0, 0}
            << QStringList{"+1 09:00:00", "+1 18:00:05"} << QStringList{"18:00:00", "18:00:00"} << armed
            << "+2 18:00:00";
        // Three days without ticks produce one overdue showing at +3 10:00, not one per missed
        // day; that day's 18:00 still follows.
        QTest::newRow("days without a tick remind once")
            << "True"
            << "18:00:00" << QStringList{"+3 10:00:00", "+3 10:00:01", "+3 18:00:00"} << QList<int>{0, 0}
            << QStringList{"+3 10:00:05", "+3 18:00:05"} << QStringList{"18:00:00", "18:00:00"} << armed
            << "+4 18:00:00";
    }
    void stateTable()
    {
        QFETCH(QString, aktif);
        QFETCH(QString, saat);
        QFETCH(QStringList, ticks);
        QFETCH(QList<int>, snoozes);
        QFETCH(QStringList, closedAt);
        QFETCH(QStringList, shown);
        QFETCH(int, state);
        QFETCH(QString, moment);

        storeSettings(aktif, saat);
        QWidget owner;
        auto *reminder = new SendReminder(&owner, dm);
        QStringList seen;
        // Guards against re-entry: the tick() inside the presenter must not show again, and a
        // nested call is recorded as "nested" so the comparison with shown fails.
        bool inside = false;
        reminder->setPresenter([&](const QTime &t) {
            if (inside) {
                seen << QStringLiteral("nested");
                return 0;
            }
            inside = true;
            seen << t.toString(QStringLiteral("HH:mm:ss"));
            // Wrapped in a lambda because QCOMPARE returns from its enclosing function on failure,
            // and the presenter must return an int.
            [&] { QCOMPARE(int(reminder->state()), int(SendReminder::State::Showing)); }();
            reminder->tick(); // the clock runs on while the dialog is open
            // The index of the showing now closing selects its closedAt clock and its snooze; rows
            // with fewer entries fall back to no clock change and snooze 0.
            const int i = static_cast<int>(seen.size()) - 1;
            if (i < closedAt.size()) Clock::setFixed(at(closedAt[i]));
            inside = false;
            return i < snoozes.size() ? snoozes[i] : 0;
        });
        // 07:00 on the test day is before every row's stored time except midnight, which is what
        // the midnight row relies on.
        Clock::setFixed(at(QStringLiteral("07:00:00")));
        QCOMPARE(int(reminder->state()), int(SendReminder::State::Off));
        reminder->arm();
        for (const QString &t : ticks) {
            Clock::setFixed(at(t));
            reminder->tick();
        }
        QCOMPARE(seen, shown);
        QCOMPARE(int(reminder->state()), state);
        // An invalid moment maps to an empty string so Off rows compare against "".
        QCOMPARE(reminder->moment().isValid() ? onTestDays(reminder->moment()) : QString(), moment);
    }

    void reminderDialog()
    {
        TFrm_Hatirlatici d(nullptr, QTime(23, 55, 0), dm);
        QCOMPARE(d.windowTitle(), QStringLiteral("Xml Dosyası"));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("lblSaat"))->text(),
                 QStringLiteral("Gönderim uyari saati: 23:55:00"));
        QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("btnHazirla"))->text(),
                 QStringLiteral("XML Dosyası\nHazırla"));
        auto *run = d.findChild<QPushButton *>(QStringLiteral("btnCalistir"));
        QCOMPARE(run->text(), QStringLiteral("Emniyet Programını\nÇalıştır"));
        // The run button stays disabled until the file has been prepared in this dialog.
        QVERIFY(!run->isEnabled());
        auto *spin = d.findChild<QSpinBox *>(QStringLiteral("edtTekrar"));
        QCOMPARE(spin->value(), 0);
        QCOMPARE(d.snoozeMinutes(), 0);
        spin->setValue(15);
        QCOMPARE(d.snoozeMinutes(), 15);
        // Preparing the file opens the wizard; afterwards the program can be started.
        onNextModal([](QWidget *w) { QCOMPARE(w->objectName(), QStringLiteral("TFrm_Gonderim")); });
        // The click runs the wizard's exec(); onNextModal checks its name and accepts it so
        // click() returns.
        d.findChild<QPushButton *>(QStringLiteral("btnHazirla"))->click();
        QVERIFY(run->isEnabled());
    }

    void settingsDialogShowsAndSavesTheRow()
    {
        fb::exec(dm->Tr2,
                 QStringLiteral("update tanimlar set tesis_adi='11111', xml_dizin='/kbs', "
                                "program_dizin='/akbs/akbs.exe', gonderim_saat='21:15:00', saat_aktif='True'"));
        dm->Tr2.commitRetaining();
        QWidget owner;
        // This reminder never gets arm() called; its Armed state after tamam() shows that saving
        // arms reminders that already exist.
        auto *reminder = new SendReminder(&owner, dm);
        TFrm_Genel_Tanimlar d(nullptr, dm);
        QCOMPARE(d.windowTitle(), QStringLiteral("Genel Tanımlar"));
        auto *code = d.findChild<QLineEdit *>(QStringLiteral("edtTesisAdi"));
        auto *time = d.findChild<TimeField *>(QStringLiteral("edtSaat"));
        auto *on = d.findChild<QCheckBox *>(QStringLiteral("chkAktif"));
        QCOMPARE(code->text(), QStringLiteral("11111"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("edtXmlDizin"))->text(), QStringLiteral("/kbs"));
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("edtProgramDizin"))->text(), QStringLiteral("/akbs/akbs.exe"));
        QCOMPARE(time->time(), QTime(21, 15));
        QVERIFY(on->isChecked());

        // The code is the police's five digits (or none yet); anything else keeps the dialog open.
        {
            MessageLog log;
            // "22222 " fails as well, so the code is not trimmed before the check.
            for (const QString &wrong : {QStringLiteral("2222"), QStringLiteral("22222 "), QStringLiteral("ABCDE")}) {
                code->setText(wrong);
                d.tamam();
                // Each wrong code gives exactly one warning, the log is cleared after each, and
                // the committed code stays "11111".
                QCOMPARE(log.texts(), QStringList{facilityCodeMessage});
                QCOMPARE(log.messages[0].kind, Messages::Kind::Warning);
                QCOMPARE(d.result(), int(QDialog::Rejected));
                QCOMPARE(stored(QStringLiteral("tesis_adi")), QStringLiteral("11111"));
                log.clear();
            }
        }
        code->setText(QStringLiteral("22222"));
        time->setTime(QTime(19, 30));
        // At 08:00 the new 19:30 is still ahead today, so the moment's time is 19:30.
        Clock::setFixed(at(QStringLiteral("08:00:00")));
        d.tamam();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(stored(QStringLiteral("tesis_adi")), QStringLiteral("22222"));
        QCOMPARE(stored(QStringLiteral("gonderim_saat")), QStringLiteral("19:30:00"));
        QCOMPARE(int(reminder->state()), int(SendReminder::State::Armed));
        QCOMPARE(reminder->moment().time(), QTime(19, 30));
    }

    void switchingOffLeavesAnArmedReminderArmed()
    {
        storeSettings(QStringLiteral("True"), QStringLiteral("18:00:00"));
        QWidget owner;
        auto *reminder = new SendReminder(&owner, dm);
        reminder->setPresenter([](const QTime &) { return 5; });
        Clock::setFixed(at(QStringLiteral("18:00:00")));
        reminder->arm();
        // At 18:00 the presenter returns 5 at once, so the snoozed moment becomes 18:05.
        reminder->tick(); // snoozed to 18:05
        QCOMPARE(reminder->moment().time(), QTime(18, 5));
        {
            TFrm_Genel_Tanimlar d(nullptr, dm);
            d.findChild<QCheckBox *>(QStringLiteral("chkAktif"))->setChecked(false);
            d.tamam();
        }
        QCOMPARE(stored(QStringLiteral("saat_aktif")), QStringLiteral("False"));
        QCOMPARE(int(reminder->state()), int(SendReminder::State::Armed));
        // Unticking and saving stores False but leaves the already armed reminder and its snooze
        // untouched.
        QCOMPARE(reminder->moment().time(), QTime(18, 5));
        // From the next start on it stays off.
        auto *next = new SendReminder(&owner, dm);
        next->arm();
        QCOMPARE(int(next->state()), int(SendReminder::State::Off));

        // Switched on again: "&Tamam" re-arms with the stored time, replacing the snooze.
        {
            TFrm_Genel_Tanimlar d(nullptr, dm);
            d.findChild<QCheckBox *>(QStringLiteral("chkAktif"))->setChecked(true);
            // Saving with the box ticked arms next, which arm() had left Off, at the stored 18:00;
            // the clock is still at 18:00.
            d.tamam();
        }
        QCOMPARE(next->moment().time(), QTime(18, 0));
        QCOMPARE(int(next->state()), int(SendReminder::State::Armed));

        // Once today's reminder was closed, "&Tamam" arms tomorrow's.
        next->setPresenter([](const QTime &) { return 0; });
        Clock::setFixed(at(QStringLiteral("18:00:10")));
        // Closing today's showing with 0 moves the moment to tomorrow, and the later save does not
        // pull it back to today's 18:00.
        next->tick();
        QCOMPARE(next->moment(), at(QStringLiteral("+1 18:00:00")));
        {
            TFrm_Genel_Tanimlar d(nullptr, dm);
            d.tamam();
        }
        QCOMPARE(next->moment(), at(QStringLiteral("+1 18:00:00")));
    }

    void cancelDropsPickedValues()
    {
        // Lower-case "true" counts as off, yet it is the text checked at the end.
        storeSettings(QStringLiteral("true"), QStringLiteral("18:00:00"));
        fb::exec(dm->Tr2, QStringLiteral("update tanimlar set xml_dizin='/eski'"));
        dm->Tr2.commitRetaining();
        QStringList prompts;
        // The first hook stands in for the folder picker and the second for the file picker; each
        // records what it was asked and returns a fixed path, and the other two hooks stay empty.
        Desktop::setHooks({[&](QWidget *, const QString &prompt, const QString &) {
                               prompts << prompt;
                               return QStringLiteral("/yeni");
                           },
                           [&](QWidget *, const QString &, const QString &filter, const QString &) {
                               prompts << filter;
                               return QStringLiteral("/akbs/yeni.exe");
                           },
                           {},
                           {}});
        {
            TFrm_Genel_Tanimlar d(nullptr, dm);
            d.pickFolder();
            d.pickProgram();
            QCOMPARE(prompts, (QStringList{"Klasör Seçiniz:", "Xml Gönderim Programı (*.exe)"}));
            QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("edtXmlDizin"))->text(), QStringLiteral("/yeni"));
            // Written into the row at once, not yet committed.
            QCOMPARE(fb::queryValue(dm->Tr2, QStringLiteral("select xml_dizin from tanimlar")).toString(),
                     QStringLiteral("/yeni"));
            // Cancelling rolls Tr2 back, so the same transaction reads "/eski" again.
            d.iptal();
        }
        QCOMPARE(fb::queryValue(dm->Tr2, QStringLiteral("select xml_dizin from tanimlar")).toString(),
                 QStringLiteral("/eski"));
        // An untouched box keeps an unusual stored text.
        {
            TFrm_Genel_Tanimlar d(nullptr, dm);
            // "true" loads unchecked, and saving with the box untouched writes the original text
            // back, not "False".
            QVERIFY(!d.findChild<QCheckBox *>(QStringLiteral("chkAktif"))->isChecked());
            d.tamam();
        }
        QCOMPARE(stored(QStringLiteral("saat_aktif")), QStringLiteral("true"));
    }

    void identityQueryMenu_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expectedHost");
        // An empty ini value falls back to the built-in address.
        QTest::newRow("default") << ""
                                 << "https://tckimlik.nvi.example";
        // A trailing slash in the ini value is dropped before paths are appended.
        QTest::newRow("from Db_Ayar.ini") << "https://nufus.test.local/"
                                          << "https://nufus.test.local";
    }
    void identityQueryMenu()
    {
        QFETCH(QString, host);
        QFETCH(QString, expectedHost);
        IniFile ini(inst->installation().dbSettingsPath());
        ini.load();
        ini.setValue(QStringLiteral("WEB"), QStringLiteral("Nufus Sorgu Adresi"), host);
        QVERIFY(ini.save());
        // Called after saving the ini so the menu built next sees the new address.
        wireWebAddresses();
        QList<QUrl> opened;
        // The third hook receives the URLs that would be opened, so no browser starts.
        Desktop::setHooks({{}, {}, [&](const QUrl &u) { opened << u; }, {}});
        QWidget parent;
        QMenu *menu = createKimlikSorgulaMenu(&parent);
        QStringList captions;
        for (QAction *a : menu->actions()) {
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
            // Triggering every non-separator action collects one URL each, in menu order; the
            // separator is recorded as "-".
            if (!a->isSeparator()) a->trigger();
        }
        QCOMPARE(captions, (QStringList{"T.C. Kimlik No Sorgulama", "T.C. Kimlik No Doğrulama", "-",
                                        "Yabancı Kimlik No Sorgulama"}));
        // The foreign-number path uses lower-case "web", so the comparison is case-exact per page.
        QCOMPARE(opened, (QList<QUrl>{QUrl(expectedHost + "/Web/QueryIdentityNumber.aspx"),
                                      QUrl(expectedHost + "/Web/VerifyIdentityNumber.aspx"),
                                      QUrl(expectedHost + "/web/ForeignQueryIdentityNumber.aspx")}));
    }

    void notice()
    {
        QString title, text;
        // The dialog is read inside the hook, while it is still open, since it is accepted right
        // after.
        onNextModal([&](QWidget *w) {
            title = w->windowTitle();
            text = w->findChild<QTextBrowser *>()->toPlainText();
        });
        showNotice(nullptr);
        // The title ends in a space, and the comparison keeps it.
        QCOMPARE(title, QStringLiteral("Lütfen Okuyunuz "));
        QVERIFY(text.startsWith(QStringLiteral("ÖNEMLİ UYARI LÜTFEN OKUYUNUZ !")));
        QVERIFY(text.contains(QStringLiteral("GEÇİCİ İKAMET YERLERİ KİMLİK BİLDİRME PROJESİ KAPSAMINDAKİ TESİSLERİN "
                                             "DİKKAT ETMESİ")));
        // The list has thirteen numbered items and no fourteenth.
        QVERIFY(text.contains(QStringLiteral("\n13- ")) && !text.contains(QStringLiteral("14- ")));
        QVERIFY(text.contains(QStringLiteral("\n1- ")));
        QVERIFY(text.contains(QStringLiteral("01:30")) && text.contains(QStringLiteral("72 saat")));
    }

    // The window arms the reminder when first shown; the first tick past the time shows it.
    void mainWindowWiring()
    {
        storeSettings(QStringLiteral("True"), QStringLiteral("09:00:00"));
        // 14:30 is past the stored 09:00, so the first tick after showing displays the reminder.
        Clock::setFixed(at(QStringLiteral("14:30:00")));
        auto *w = new TFRMANAFORM;
        QPointer<TFRMANAFORM> guard(w);
        // wireNotify creates the SendReminder as a child of the window; it stays Off until the
        // window is shown.
        wireNotify(w);
        auto *reminder = w->findChild<SendReminder *>();
        QVERIFY(reminder);
        QStringList seen;
        reminder->setPresenter([&](const QTime &t) {
            seen << t.toString(QStringLiteral("HH:mm:ss"));
            return 0;
        });
        QCOMPARE(int(reminder->state()), int(SendReminder::State::Off));
        w->show();
        QCOMPARE(int(reminder->state()), int(SendReminder::State::Armed));
        // The window's tick signal drives the reminder, as tick() did in the other tests.
        emit w->tick();
        QCOMPARE(seen, QStringList{"09:00:00"});

        QString opened;
        onNextModal([&](QWidget *d) { opened = d->objectName(); });
        // Each command opens its dialog modally; onNextModal records the dialog's name and accepts
        // it.
        w->command(TFRMANAFORM::Command::GenelTanimlar)->trigger();
        QCOMPARE(opened, QStringLiteral("TFrm_Genel_Tanimlar"));
        onNextModal([&](QWidget *d) { opened = d->objectName(); });
        w->command(TFRMANAFORM::Command::EmniyetDosyasi)->trigger();
        QCOMPARE(opened, QStringLiteral("TFrm_Gonderim"));
        delete w;
    }
};

// QTEST_MAIN creates the application object the widgets need; the moc include is there because a
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestReminder)
#include "test_reminder.moc"
