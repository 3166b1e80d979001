// The notification wizard driven through its buttons offscreen, and "kimlik-cli dosya" making
// the same file.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "NotifyFixture.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/Iso88599.h"
#include "core/NotificationWriter.h"
#include "data/DataModules.h"
#include "data/UserRights.h"
#include "data/fb/Statement.h"
#include "notify/Desktop.h"
#include "notify/FacilitySettings.h"
#include "notify/TFrm_Cari_Excel.h"
#include "notify/TFrm_Genel_Tanimlar.h"
#include "notify/TFrm_Gonderim.h"
#include "notify/TFrm_Xml_Aktar.h"
#include "stays/TFrm_Kimlik_Sec.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"

using namespace notifyfixture;

namespace {
// Guests placed relative to the reported day: arrival offset and departure offset in days, with
// the second field being durumu. The wizard selects three of them; the one with durumu 1 that
// arrived nine days before and left three days before is never written to the file.
const Guest guests[] = {
    {"ALİ", 0, -2, 3},
    {"VELİ", 1, -1, 0},
    {"ZEYNEP", 0, 0, 2},
    {"ESKİ", 1, -9, -3},
};
} // namespace

// Runs every test against one temporary installation's demo database, through the guest data
// module shared by all test functions. Most tests delete the rows they add, so later counts start
// again from the four fixture guests.
class TestGonderim : public QObject {
    Q_OBJECT
    std::unique_ptr<TempInstallation> inst;
    // Created by DataModules on qApp, not owned by the test. reconnect() points it back at the
    // demo database after each command-line run.
    TFrm_DataModule *dm = nullptr;
    // The folder the wizard writes into; initTestCase stores its path as xml_dizin.
    QTemporaryDir out;

    QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QLatin1StringView(name)); }
    // Counts TEMP, the table that holds the wizard's current selection, through the data module's
    // main transaction.
    int tempCount() { return fb::queryValue(dm->Transaction, QStringLiteral("select count(*) from temp")).toInt(); }
    int guestCount() { return fb::queryValue(dm->Transaction, QStringLiteral("select count(*) from kimlik")).toInt(); }
    // Selects all and presses Delete before typing, so the field's text is replaced through key
    // events and the widget sees the same edits a user would make.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Needed after every command-line run, because each such run disconnects the module first so
    // the child process can open the database.
    void reconnect() { dm->connectTo(inst->installation().connection(inst->demoDatabase())); }

private slots:
    // Replaces every kimlik row with the fixture guests and commits with commitRetaining, which
    // keeps the transaction open for the tests' later queries. tanimlar gets an empty facility
    // name, so that the first wizard test meets the missing-code warning, and the output folder.
    void initTestCase()
    {
        Decimal::registerType();
        inst = std::make_unique<TempInstallation>(true);
        QVERIFY2(inst->ok(), qPrintable(inst->error()));
        DataModules::create(qApp);
        dm = DataModules::guest();
        reconnect();
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik"));
        for (const Guest &g : guests) insertGuest(dm->Transaction, g);
        dm->Transaction.commitRetaining();
        fb::exec(dm->Tr2, QStringLiteral("update tanimlar set tesis_adi='', xml_dizin=?"),
                 {QDir::toNativeSeparators(out.path())});
        dm->Tr2.commitRetaining();
        // The Desktop hooks make opening a URL do nothing and make starting a program report
        // success without running anything.
        Desktop::setHooks({{}, {}, [](const QUrl &) {}, [](const QString &) { return true; }});
        // The print buttons as the program hands them in.
        TFrm_Gonderim::setPrintHooks([](QWidget *, Dataset *) {}, [](QWidget *, Dataset *) {});
    }
    // Each test starts at 23:40 on the report day, so the files written carry a known moment;
    // tests that move the clock are reset here.
    void init() { Clock::setFixed(QDateTime(day, QTime(23, 40, 0))); }
    // An empty QDateTime returns the clock to real time.
    void cleanupTestCase() { Clock::setFixed({}); }

    void navigationSelectionAndWriting()
    {
        MessageLog log;
        TFrm_Gonderim w(nullptr, dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QPushButton *ileri = button(&w, "btnIleri"), *geri = button(&w, "btnGeri");
        auto *grid = w.findChild<DataGrid *>(QStringLiteral("grdKisiler"));
        auto *code = w.findChild<QLineEdit *>(QStringLiteral("edtTesisAdi"));
        QCOMPARE(w.windowTitle(), QStringLiteral("EGM Dosyası Oluşturma"));
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(w.day(), day);
        QCOMPARE(ileri->text(), QStringLiteral("&İleri >>"));
        QVERIFY(!geri->isEnabled());
        QVERIFY(!button(&w, "btnYazdir")->isEnabled());
        QVERIFY(!button(&w, "btnCalistir")->isEnabled());
        QVERIFY(button(&w, "btnTasarla")->isEnabled());

        // No facility code: a warning, and the page stays with the code field focused.
        ileri->click();
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Emniyetten Alınan Tesis Adını Giriniz.")});
        QCOMPARE(log.messages[0].title, QStringLiteral("Uyarı"));
        QCOMPARE(log.messages[0].kind, Messages::Kind::Warning);
        QCOMPARE(w.currentPage(), 0);
        QCOMPARE(w.focusWidget(), code);
        log.clear();

        // Anything but the five digits the police gave is refused the same way.
        for (const QString &wrong : {QStringLiteral("5432"), QStringLiteral("543210"), QStringLiteral("5432A")}) {
            type(code, wrong);
            ileri->click();
            QCOMPARE(log.texts(), QStringList{facilityCodeMessage});
            QCOMPARE(log.messages[0].kind, Messages::Kind::Warning);
            QCOMPARE(w.currentPage(), 0);
            QCOMPARE(w.focusWidget(), code);
            log.clear();
        }

        // Five digits are accepted: the wizard moves to page 1 and fills TEMP with three of the
        // four guests for the day.
        type(code, QStringLiteral("54321"));
        ileri->click();
        QVERIFY(log.messages.isEmpty());
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(geri->isEnabled());
        QVERIFY(button(&w, "btnYazdir")->isEnabled());
        QVERIFY(!button(&w, "btnCalistir")->isEnabled());
        QCOMPARE(tempCount(), 3);
        // QTRY_COMPARE because the grid may fill after the click returns, while TEMP is already
        // filled.
        QTRY_COMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->summaryText(QStringLiteral("ADI")), QStringLiteral("Kayıt Sayısı : 3"));

        // Dropping a person takes the row out of TEMP only.
        const int guestsBefore = guestCount();
        grid->setCurrentRow(1);
        // The queued answer is what MessageLog gives the confirmation question; the row goes only
        // when the answer is true.
        log.answers = {true};
        button(&w, "btnKayitSil")->click();
        QCOMPARE(log.messages.last().text, QStringLiteral("Seçili Kişiyi silmek istiyor musunuz?"));
        QCOMPARE(log.messages.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(log.messages.last().icon, Messages::Icon::Warning);
        QCOMPARE(tempCount(), 2);
        QTRY_COMPARE(grid->rowCount(), 2);
        QCOMPARE(guestCount(), guestsBefore);
        // "No" keeps the row.
        log.answers = {false};
        button(&w, "btnKayitSil")->click();
        QCOMPARE(tempCount(), 2);

        // Back to the first page and forward again: the selection is made anew.
        geri->click();
        QCOMPARE(w.currentPage(), 0);
        QVERIFY(!geri->isEnabled());
        ileri->click();
        QCOMPARE(w.currentPage(), 1);
        // Three rows again: going back and forward selects anew and forgets the earlier removal.
        QCOMPARE(tempCount(), 3);
        QTRY_COMPARE(grid->rowCount(), 3);
        // Names are read from the grid after the new selection, because the row order is the
        // wizard's; the removed name and the two kept names are then looked for in the written
        // file.
        const auto nameAt = [grid](int row) { return grid->cellText(row, grid->columnIndex(QStringLiteral("ADI"))); };
        const QString removed = nameAt(0);
        const QStringList kept{nameAt(1), nameAt(2)};
        grid->setCurrentRow(0);
        log.answers = {true};
        button(&w, "btnKayitSil")->click();
        QCOMPARE(tempCount(), 2);
        log.clear();

        ileri->click();
        QCOMPARE(w.currentPage(), 2);
        QVERIFY(button(&w, "btnCalistir")->isEnabled());
        QCOMPARE(ileri->text(), QStringLiteral("&İleri >>"));
        // Back to the list and on again keeps the list as the clerk left it.
        geri->click();
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(geri->isEnabled());
        ileri->click();
        QCOMPARE(w.currentPage(), 2);
        QCOMPARE(tempCount(), 2);

        // The last page writes at once.
        ileri->click();
        QCOMPARE(w.currentPage(), 3);
        QCOMPARE(ileri->text(), QStringLiteral("&Son"));
        // The file is named after the day in ISO form inside the configured folder. The path is
        // native because that is how the message and the label show it.
        const QString path = QDir::toNativeSeparators(out.filePath(QStringLiteral("2024-03-10.xml")));
        QCOMPARE(log.texts(), QStringList{path + QStringLiteral(" dosyası Oluşturuldu.\n\nYazdırmak İçin \"Yazdır\" "
                                                                "butonuna tıklayınız")});
        QCOMPARE(log.messages[0].title, QStringLiteral("Bilgi"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblYol"))->text(), path);
        const QByteArray first = readAll(path);
        // Two persons: the three selected minus the one removed from row 0.
        QCOMPARE(first.count("<Kisi"), 2);
        QVERIFY(first.contains("   TesisKodu=\"54321\"\r\n"));
        QVERIFY(first.contains("   Tarih=\"2024-03-10 23:40:00\"\r\n"));
        // Each name is ISO-8859-9 encoded and matched together with its CR LF and indentation, so
        // a name that merely occurs inside another value does not count.
        const auto adi = [](const QString &name) {
            return Iso88599::encode(QStringLiteral("\r\n       Adi=\"%1\"\r\n").arg(name));
        };
        QVERIFY(!first.contains(adi(removed)));
        for (const QString &name : kept) QVERIFY2(first.contains(adi(name)), qPrintable(name));
        QVERIFY(!first.contains(adi(QStringLiteral("ESKİ"))));
        // The summary box must show exactly the lines the wizard reports as the file's body.
        QCOMPARE(w.findChild<QPlainTextEdit *>(QStringLiteral("memOzet"))->toPlainText().split(QLatin1Char('\n')),
                 w.bodyLines());
        // The code typed on page 1 is committed with the last page.
        {
            // A separate attachment with its own transaction sees only committed data, which
            // proves the code was committed and not merely held in the module's transaction.
            fb::Attachment other;
            other.attach(inst->installation().connection(inst->demoDatabase()));
            fb::Transaction tr(other);
            QCOMPARE(fb::queryValue(tr, QStringLiteral("select tesis_adi from tanimlar")).toString(),
                     QStringLiteral("54321"));
            tr.commit();
        }

        // "&Son" writes the same persons again with the new moment.
        log.clear();
        // Moves the clock one day forward; clicking &Son on page 3 writes the file again.
        Clock::setFixed(QDateTime(day.addDays(1), QTime(0, 5, 9)));
        ileri->click();
        QCOMPARE(w.currentPage(), 3);
        QCOMPARE(log.messages.size(), 1);
        const QByteArray second = readAll(path);
        QVERIFY(second.contains("   Tarih=\"2024-03-11 00:05:09\"\r\n"));
        // Index 1 is the digest and index 4 the moment line, the only lines allowed to differ.
        // Removing index 4 before index 1 keeps 4 pointing at the same line.
        QList<QByteArray> a = fileLines(first), b = fileLines(second);
        QCOMPARE(a.size(), b.size());
        QVERIFY(a[1] != b[1]); // digest
        a.remove(4);
        b.remove(4);
        a.remove(1);
        b.remove(1);
        QCOMPARE(a, b);

        // Going back from the last page restores the forward button's label.
        geri->click();
        QCOMPARE(w.currentPage(), 2);
        QCOMPARE(ileri->text(), QStringLiteral("&İleri >>"));
    }

    void unwritableFolderKeepsLastPageAndEarlierFile()
    {
        MessageLog log;
        TFrm_Gonderim w(nullptr, dm);
        w.show();
        QPushButton *ileri = button(&w, "btnIleri");
        auto *folder = w.findChild<QLineEdit *>(QStringLiteral("edtXmlDizin"));
        // Starts from the working folder so that the first write succeeds and leaves a file to
        // compare against.
        type(folder, QDir::toNativeSeparators(out.path()));
        // Three clicks move through pages 1 and 2 to page 3, and reaching page 3 writes the file.
        for (int i = 0; i < 3; ++i) ileri->click();
        QCOMPARE(w.currentPage(), 3);
        const QString path = w.writtenPath();
        QVERIFY(!path.isEmpty());
        const QByteArray earlier = readAll(path);
        QVERIFY(!earlier.isEmpty());

        // A folder under a regular file cannot be made, even by root.
        type(folder, path + QStringLiteral("/alt"));
        log.clear();
        // A new moment, so that any successful write would change the bytes; the file staying
        // equal to earlier shows nothing was written.
        Clock::setFixed(QDateTime(day, QTime(23, 59, 0)));
        ileri->click();
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].kind, Messages::Kind::Error);
        QVERIFY2(log.messages[0].text.contains(QStringLiteral("oluşturulamadı")), qPrintable(log.messages[0].text));
        QCOMPARE(w.currentPage(), 3);
        QVERIFY(w.isVisible());
        QCOMPARE(ileri->text(), QStringLiteral("&Son"));
        // The page shows the failure, not the earlier file's path and the unwritten lines.
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblYol"))->text(), log.messages[0].text);
        QVERIFY(w.findChild<QPlainTextEdit *>(QStringLiteral("memOzet"))->toPlainText().isEmpty());
        QVERIFY(w.writtenPath().isEmpty());
        QVERIFY(w.bodyLines().isEmpty());
        QCOMPARE(readAll(path), earlier);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("/alt")));
        // The folder field went into the settings row at once.
        type(folder, QDir::toNativeSeparators(out.path()));
    }

    void removingFromAnEmptyListWarns()
    {
        MessageLog log;
        TFrm_Gonderim w(nullptr, dm);
        // Five years back there are no guests for the day; the day is set before show so that page
        // 1 selects for it.
        w.setDay(day.addYears(-5));
        w.show();
        button(&w, "btnIleri")->click();
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(tempCount(), 0);
        // With nothing to delete, the button warns instead of asking for confirmation.
        button(&w, "btnKayitSil")->click();
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunamadı !")});
        QCOMPARE(log.messages[0].title, QStringLiteral("Uyarı"));
    }

    void startingTheTerminalProgram_data()
    {
        // Cases: no program set, a path that does not exist, and this test binary itself as an
        // existing file, each with the word expected in its message.
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("message");
        QTest::newRow("none chosen") << "" << false << "seçilmemiş";
        QTest::newRow("missing") << "/yok/AKBS.exe" << false << "bulunamadı";
        QTest::newRow("present") << "PROGRAM" << true << "";
    }
    void startingTheTerminalProgram()
    {
        QFETCH(QString, program);
        QFETCH(bool, started);
        QFETCH(QString, message);
        // The placeholder becomes this test's own executable, a file that surely exists.
        if (program == QLatin1String("PROGRAM")) program = QCoreApplication::applicationFilePath();
        fb::exec(dm->Tr2, QStringLiteral("update tanimlar set program_dizin=?"), {program});
        QStringList startedPaths;
        // The hook records the path instead of starting anything, and the plain hooks are put back
        // right after startProgram, before any comparison can return early.
        Desktop::setHooks({{},
                           {},
                           [](const QUrl &) {},
                           [&](const QString &p) {
                               startedPaths << p;
                               return true;
                           }});
        MessageLog log;
        TFrm_Gonderim w(nullptr, dm);
        w.startProgram();
        Desktop::setHooks({{}, {}, [](const QUrl &) {}, [](const QString &) { return true; }});
        // Rolls back the uncommitted program_dizin change, so the settings stay as the other tests
        // expect.
        dm->Tr2.rollbackRetaining();
        // Only the existing program reaches the start hook; the other two cases must give exactly
        // one message containing their word.
        QCOMPARE(startedPaths, started ? QStringList{program} : QStringList{});
        if (message.isEmpty())
            QVERIFY(log.messages.isEmpty());
        else
            QVERIFY2(log.messages.size() == 1 && log.messages[0].text.contains(message),
                     qPrintable(log.texts().join('|')));
    }

    // The file of the wizard's last page and that of "kimlik-cli dosya" for the same day differ
    // only in the moment of writing and so in the digest.
    void wizardAndCommandLineWriteTheSameFile()
    {
        QTemporaryDir cliOut;
        {
            MessageLog log;
            TFrm_Gonderim w(nullptr, dm);
            w.show();
            for (int i = 0; i < 3; ++i) button(&w, "btnIleri")->click();
            QCOMPARE(w.currentPage(), 3);
        }
        // The wizard's file, written at the fixed 23:40 moment.
        const QByteArray wizardFile = readAll(out.filePath(QStringLiteral("2024-03-10.xml")));
        QVERIFY(!wizardFile.isEmpty());
        // The embedded engine opens a database file from one process at a time.
        dm->disconnectDatabase();
        QProcess cli;
        // Runs kimlik-cli dosya for company DEMO and the same day, writing into a separate folder
        // so the two files do not overwrite each other.
        cli.start(QStringLiteral(KIMLIK_CLI),
                  {QStringLiteral("dosya"), QStringLiteral("--kurulum"), inst->root(), QStringLiteral("--firma"),
                   QStringLiteral("DEMO"), QStringLiteral("--tarih"), QStringLiteral("2024-03-10"),
                   QStringLiteral("--klasor"), cliOut.path()});
        // Allows two minutes, since the child process opens the installation and the database
        // itself.
        QVERIFY(cli.waitForFinished(120000));
        const QString stdOut = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
        const QString stdErr = QString::fromUtf8(cli.readAllStandardError());
        // Reconnects before the exit-code check, so a failure still leaves the shared module
        // connected for the tests that follow.
        reconnect();
        QVERIFY2(cli.exitCode() == 0, qPrintable(stdErr));
        const QString cliPath = QDir::toNativeSeparators(cliOut.filePath(QStringLiteral("2024-03-10.xml")));
        // On success the command line prints only the native path of the file it wrote.
        QCOMPARE(stdOut, cliPath);
        QList<QByteArray> a = fileLines(wizardFile), b = fileLines(readAll(cliPath));
        QCOMPARE(a.size(), b.size());
        // More than eight lines keeps two equally short files from passing the comparison below.
        QVERIFY(a.size() > 8);
        // Drops the moment line and then the digest line, as in the wizard's own rewrite above.
        a.remove(4);
        b.remove(4);
        a.remove(1);
        b.remove(1);
        QCOMPARE(a, b);
    }

    void commandLineFailures_data()
    {
        // Placeholders: FILE becomes a regular file, DIR the temporary folder, and CODE= sets the
        // facility code in the settings and is taken out of the arguments. The expected exit is 2
        // for option errors and 1 for refusals.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("unknown company") << QStringList{"--firma", "YOK"} << "Firma bulunamadı: YOK" << 1;
        QTest::newRow("folder under a regular file")
            << QStringList{"--firma", "DEMO", "--klasor", "FILE/alt"} << "oluşturulamadı" << 1;
        QTest::newRow("missing folder") << QStringList{"--firma", "DEMO", "--klasor", "DIR/yok"} << "Klasör bulunamadı"
                                        << 1;
        QTest::newRow("bad date") << QStringList{"--firma", "DEMO", "--tarih", "10.03.2024"} << "Geçersiz tarih" << 2;
        QTest::newRow("no company") << QStringList{} << "--firma" << 2;
        QTest::newRow("no facility code") << QStringList{"--firma", "DEMO", "CODE="} << "Tesis Adı" << 1;
        QTest::newRow("facility code not five digits")
            << QStringList{"--firma", "DEMO", "CODE=1234"} << "5 rakamdan oluşan kod olmalıdır" << 1;
        QTest::newRow("facility code with a letter")
            << QStringList{"--firma", "DEMO", "CODE=1234X"} << "5 rakamdan oluşan kod olmalıdır" << 1;
    }
    void commandLineFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dosya"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // Takes CODE=… out of the arguments; mid(5) drops the five characters CODE=, so CODE=1234X
        // stores 1234X and CODE= stores an empty code.
        const qsizetype codeArg = args.indexOf(QRegularExpression(QStringLiteral("CODE=.*")));
        const bool setCode = codeArg >= 0;
        if (setCode) {
            fb::exec(dm->Tr2, QStringLiteral("update tanimlar set tesis_adi=?"), {args.takeAt(codeArg).mid(5)});
            dm->Tr2.commitRetaining();
        }
        // replaceInStrings replaces substrings, so FILE/alt becomes the regular file's path
        // followed by /alt.
        args.replaceInStrings(QStringLiteral("FILE"), file);
        args.replaceInStrings(QStringLiteral("DIR"), dir.path());
        dm->disconnectDatabase();
        QProcess cli;
        cli.start(QStringLiteral(KIMLIK_CLI), QStringList{QStringLiteral("dosya"), QStringLiteral("--kurulum"),
                                                          inst->root(), QStringLiteral("--klasor"), dir.path()} +
                                                  args);
        QVERIFY(cli.waitForFinished(120000));
        reconnect();
        // Restores 54321, whatever code was set, so later tests find a valid code in the settings.
        if (setCode) {
            fb::exec(dm->Tr2, QStringLiteral("update tanimlar set tesis_adi='54321'"));
            dm->Tr2.commitRetaining();
        }
        const QString stdErr = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), exitCode);
        QVERIFY2(stdErr.contains(message), qPrintable(stdErr));
        // A refusal prints nothing on stdout.
        QVERIFY(cli.readAllStandardOutput().isEmpty());
        // The folder holds only the file made here, hidden entries included, so no output file or
        // partial file was left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("dosya")});
    }

    // A value stored with a control character (an import, an older database) is named on the
    // selection page and written with a space, so the day's file stays readable.
    void controlCharacterNamedAndWrittenAsSpace()
    {
        // Adds a fifth guest with control characters in the name and, below, in the home address.
        insertGuest(dm->Transaction, {"KON\x1dTROL", 0, -1, 2});
        fb::exec(dm->Transaction, QStringLiteral("update kimlik set ikametadresi=? where adi=?"),
                 {QStringLiteral("Gül Sok.\x0b No:3"), QStringLiteral("KON\x1dTROL")});
        dm->Transaction.commitRetaining();
        MessageLog log;
        TFrm_Gonderim w(nullptr, dm);
        w.show();
        // Setting the folder field writes it into the settings, so the file lands in out.
        type(w.findChild<QLineEdit *>(QStringLiteral("edtXmlDizin")), QDir::toNativeSeparators(out.path()));
        auto *note = w.findChild<QLabel *>(QStringLiteral("lblDenetimKarakteri"));
        QVERIFY(note);
        button(&w, "btnIleri")->click();
        QCOMPARE(w.currentPage(), 1);
        QVERIFY(note->isVisible());
        // Each control character shows as a space, and the note gives the person's name followed
        // by the affected fields under their file attribute names.
        QVERIFY2(note->text().contains(QStringLiteral("KON TROL ŞAHİN (Adi, IkametAdresi)")), qPrintable(note->text()));
        QVERIFY(!note->text().contains(QStringLiteral("ZEYNEP")));
        for (int i = 0; i < 2; ++i) button(&w, "btnIleri")->click();
        QCOMPARE(w.currentPage(), 3);
        const QByteArray file = readAll(w.writtenPath());
        QVERIFY(file.contains(Iso88599::encode(QStringLiteral("       Adi=\"KON TROL\"\r\n"))));
        // Each control character becomes one space: a space already followed Sok., so the address
        // ends up with two spaces before No:3.
        QVERIFY(file.contains(Iso88599::encode(QStringLiteral("       IkametAdresi=\"Gül Sok.  No:3\"\r\n"))));
        // No byte in the whole file is below 0x20 except CR and LF.
        for (const char b : file) QVERIFY(uchar(b) >= 0x20 || b == '\r' || b == '\n');

        // Dropping that person from the list takes the note away.
        auto *grid = w.findChild<DataGrid *>(QStringLiteral("grdKisiler"));
        // Two clicks on Back go from the last page to the selection page.
        button(&w, "btnGeri")->click();
        button(&w, "btnGeri")->click();
        // Finds the row by its name prefix, because its position depends on the grid's order.
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (!grid->cellText(row, grid->columnIndex(QStringLiteral("ADI"))).startsWith(QStringLiteral("KON")))
                continue;
            grid->setCurrentRow(row);
            break;
        }
        log.answers = {true};
        button(&w, "btnKayitSil")->click();
        QVERIFY(!note->isVisible());

        // Deletes the added guest so that later tests see only the four fixture guests.
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik where adi=?"), {QStringLiteral("KON\x1dTROL")});
        dm->Transaction.commitRetaining();
    }
    // "kimlik-cli al": exit 0 when taken over (a digest mismatch only warns), 1 with the reason
    // and nothing written, 2 for wrong options.
    void commandLineTakesAFileOver_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("added");
        const QStringList demo{"--firma", "DEMO"};
        // The good file holds two persons: the departed one is taken over and the one still in
        // house is listed as not taken. A changed byte breaks the digest but still exits 0, with a
        // warning on stderr.
        QTest::newRow("good file") << "good" << demo << 0
                                   << "1 kişi aktarıldı.\n1 kişi aktarılmadı:\n  2. kişi (CLI_ICERIDE"
                                   << "" << 1;
        QTest::newRow("changed byte") << "changed" << demo << 0 << "1 kişi aktarıldı."
                                      << "Uyarı: Dosyanın özeti" << 1;
        QTest::newRow("day that does not exist") << "baddate" << demo << 1 << ""
                                                 << "geçerli bir tarih değil" << 0;
        QTest::newRow("not XML") << "notxml" << demo << 1 << ""
                                 << "XML dosyası değil" << 0;
        QTest::newRow("missing file") << "missing" << demo << 1 << ""
                                      << "Dosya bulunamadı" << 0;
        QTest::newRow("unknown company") << "good" << QStringList{"--firma", "YOK"} << 1 << ""
                                         << "Firma bulunamadı" << 0;
        QTest::newRow("no file option") << "" << demo << 2 << ""
                                        << "--xml" << 0;
    }
    void commandLineTakesAFileOver()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, message);
        QFETCH(int, added);
        NotificationPerson gone, inHouse;
        // Two persons built from the same values, differing only in name and durumu; both share
        // the CLI_AKTARIM surname so cleanup can delete them by it.
        gone.values = {{QStringLiteral("ADI"), QStringLiteral("CLI_AYRILDI")},
                       {QStringLiteral("SOYADI"), QStringLiteral("CLI_AKTARIM")},
                       {QStringLiteral("TCKIMLIKNO"), QStringLiteral("10000000146")},
                       {QStringLiteral("GELISTARIHI"), QDate(2022, 5, 1)},
                       {QStringLiteral("DURUMU"), QStringLiteral("1")},
                       {QStringLiteral("AYRILISTARIHI"), QDate(2022, 5, 3)}};
        inHouse.values = gone.values;
        inHouse.values[QStringLiteral("ADI")] = QStringLiteral("CLI_ICERIDE");
        inHouse.values[QStringLiteral("DURUMU")] = QStringLiteral("0");
        QByteArray bytes =
            NotificationWriter::build({gone, inHouse}, QStringLiteral("54321"), QDateTime::currentDateTime()).bytes;
        if (file == QLatin1String("changed")) bytes.replace("CLI_AYRILDI", "CLI_AYRILDY");
        // February 30 does not exist, so the reader refuses the whole file and nothing is added.
        if (file == QLatin1String("baddate")) bytes.replace("2022-05-01", "2022-02-30");
        if (file == QLatin1String("notxml")) bytes = "Ad;Soyad\r\n";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gun.xml"));
        if (file != QLatin1String("missing")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // An empty file name leaves out --xml, which tests the missing-option exit code 2.
        if (!file.isEmpty()) args << QStringLiteral("--xml") << path;
        const int before = guestCount();
        dm->disconnectDatabase();
        QProcess cli;
        cli.start(QStringLiteral(KIMLIK_CLI),
                  QStringList{QStringLiteral("al"), QStringLiteral("--kurulum"), inst->root()} + args);
        QVERIFY(cli.waitForFinished(120000));
        reconnect();
        const QString stdOut = QString::fromUtf8(cli.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(cli.readAllStandardError());
        // Counts and cleans up before any comparison, so a failing comparison does not leave
        // imported rows behind.
        const int after = guestCount();
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik where soyadi='CLI_AKTARIM'"));
        dm->Transaction.commitRetaining();
        QCOMPARE(cli.exitCode(), exitCode);
        if (output.isEmpty())
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
        else
            QVERIFY2(stdOut.startsWith(output), qPrintable(stdOut));
        if (message.isEmpty())
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        else
            QVERIFY2(stdErr.contains(message), qPrintable(stdErr));
        // added is 1 for the two accepted cases and 0 for every refusal.
        QCOMPARE(after, before + added);
    }
    // "XML Aktarım": a file read into the grid, a value corrected there, the persons taken over
    // and the grid saved as a spreadsheet; a refused file leaves the grid and the buttons alone.
    void xmlScreen()
    {
        NotificationPerson gone;
        // The two persons differ in name, serial number and durumu. The changed file alters one
        // serial number, so its digest no longer matches; the bad file changes a date to February
        // 30.
        gone.values = {{QStringLiteral("ADI"), QStringLiteral("EKRAN_AYRILDI")},
                       {QStringLiteral("SOYADI"), QStringLiteral("EKRAN_AKTARIM")},
                       {QStringLiteral("SERINO"), QStringLiteral("U998877")},
                       {QStringLiteral("GELISTARIHI"), QDate(2022, 7, 1)},
                       {QStringLiteral("DURUMU"), QStringLiteral("1")},
                       {QStringLiteral("AYRILISTARIHI"), QDate(2022, 7, 4)}};
        NotificationPerson inHouse = gone;
        inHouse.values[QStringLiteral("ADI")] = QStringLiteral("EKRAN_ICERIDE");
        inHouse.values[QStringLiteral("SERINO")] = QStringLiteral("U112233");
        inHouse.values[QStringLiteral("DURUMU")] = QStringLiteral("0");
        QByteArray bytes =
            NotificationWriter::build({gone, inHouse}, QStringLiteral("54321"), QDateTime::currentDateTime()).bytes;
        QTemporaryDir dir;
        const auto write = [&dir](const QString &name, const QByteArray &content) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::WriteOnly)) f.write(content);
            return f.fileName();
        };
        const QString good = write(QStringLiteral("iyi.xml"), bytes);
        const QString changed = write(QStringLiteral("degisik.xml"), QByteArray(bytes).replace("U998877", "U998878"));
        const QString bad = write(QStringLiteral("kotu.xml"), QByteArray(bytes).replace("2022-07-01", "2022-02-30"));

        MessageLog log;
        TFrm_Xml_Aktar w(nullptr, dm);
        QCOMPARE(w.windowTitle(), QStringLiteral("XML Aktarım"));
        QVERIFY(!button(&w, "programaAktar")->isEnabled());
        // A refused file returns false and gives a message, and leaves the grid empty and the
        // import button off.
        QVERIFY(!w.readFile(bad));
        QVERIFY(log.texts().last().contains(QStringLiteral("geçerli bir tarih değil")));
        QCOMPARE(w.grid()->rowCount(), 0);
        QVERIFY(!button(&w, "programaAktar")->isEnabled());

        // A digest mismatch is still read but noted in warning(); reading the good file afterwards
        // clears the note.
        QVERIFY(w.readFile(changed));
        QVERIFY(w.warning().contains(QStringLiteral("uyuşmuyor")));
        QVERIFY(w.readFile(good));
        QCOMPARE(w.warning(), QString());
        QCOMPARE(w.grid()->rowCount(), 2);
        // The first column is a sequence number ahead of the persons' fields.
        QCOMPARE(w.grid()->columnName(0), QStringLiteral("SiraNo"));
        QVERIFY(button(&w, "programaAktar")->isEnabled());
        QVERIFY(button(&w, "excelAktar")->isEnabled());
        const int adi = w.grid()->columnIndex(QStringLiteral("Adi"));
        QCOMPARE(w.grid()->cellText(0, adi), QStringLiteral("EKRAN_AYRILDI"));
        // Edits the model directly, standing in for a correction typed into the grid; the import
        // below must use the edited value.
        w.grid()->model()->setData(w.grid()->model()->index(0, adi), QStringLiteral("EKRAN_DUZELTILDI"));

        const QString sheet = dir.filePath(QStringLiteral("kisiler.xls"));
        // Saved after the edit; here only a non-empty file is required.
        QVERIFY(w.saveSpreadsheet(sheet));
        QVERIFY(QFileInfo(sheet).size() > 0);

        const int before = guestCount();
        log.messages.clear();
        // Only the departed person is taken over; the message also names the person still in
        // house, who is not taken.
        QVERIFY(w.programaAktar());
        QCOMPARE(guestCount(), before + 1);
        QVERIFY2(log.texts().last().startsWith(QStringLiteral("Aktarım İşlemi Tamamlandı.\n\n1 kişi aktarıldı.")),
                 qPrintable(log.texts().last()));
        QVERIFY(log.texts().last().contains(QStringLiteral("EKRAN_ICERIDE")));
        // The person with durumu 1 is stored under the corrected name, not the one in the file.
        QCOMPARE(fb::queryValue(dm->Transaction,
                                QStringLiteral("select adi from kimlik where soyadi='EKRAN_AKTARIM' and durumu=1"))
                     .toString(),
                 QStringLiteral("EKRAN_DUZELTILDI"));
        QVERIFY(w.imported());
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik where soyadi='EKRAN_AKTARIM'"));
        dm->Transaction.commitRetaining();
    }
    // Both imports add guests (EKLE); writing what was read to a spreadsheet is an export
    // (INCELE); the facility's settings are the administrator's (YONETICI).
    void importsAndSettingsFollowTheRights_data()
    {
        // Each row sets the three rights independently, so every screen's reaction to each right
        // is checked on its own.
        QTest::addColumn<bool>("ekle");
        QTest::addColumn<bool>("incele");
        QTest::addColumn<bool>("yonetici");
        QTest::newRow("every right") << true << true << true;
        QTest::newRow("EKLE alone") << true << false << false;
        QTest::newRow("INCELE alone") << false << true << false;
        QTest::newRow("YONETICI alone") << false << false << true;
    }
    void importsAndSettingsFollowTheRights()
    {
        QFETCH(bool, ekle);
        QFETCH(bool, incele);
        QFETCH(bool, yonetici);
        UserRights rights;
        rights.set(Right::Ekle, ekle);
        rights.set(Right::Incele, incele);
        rights.set(Right::Yonetici, yonetici);
        // The rights are a process-wide current value; they are reset to all at the end so other
        // tests run with full rights.
        UserRights::setCurrent(rights);
        MessageLog log;
        // The selection form gets the two import screens' open functions; they are cleared at the
        // end.
        TFrm_Kimlik_Sec::setImportScreens(&TFrm_Xml_Aktar::open, &TFrm_Cari_Excel::open);
        {
            TFrm_Kimlik_Sec pick;
            QCOMPARE(button(&pick, "xmlAktar")->isEnabled(), ekle);
            QCOMPARE(button(&pick, "excelAktar")->isEnabled(), ekle);
        }
        {
            TFrm_Xml_Aktar w(nullptr, dm);
            QVERIFY(w.readFile(QStringLiteral(KIMLIK_FIXTURES "/notification_2026-03-14.xml")));
            QCOMPARE(button(&w, "programaAktar")->isEnabled(), ekle);
            QCOMPARE(button(&w, "excelAktar")->isEnabled(), incele);
            // Without EKLE the import call itself must refuse, not just the button, and no guest
            // may be added.
            if (!ekle) {
                const int before = guestCount();
                QVERIFY(!w.programaAktar());
                QCOMPARE(guestCount(), before);
            }
        }
        {
            TFrm_Cari_Excel w(nullptr, dm);
            QCOMPARE(button(&w, "exceldenAktar")->isEnabled(), ekle);
        }
        {
            TFrm_Genel_Tanimlar w(nullptr, dm);
            QCOMPARE(button(&w, "btnTamam")->isEnabled(), yonetici);
            QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("edtTesisAdi"))->isReadOnly(), !yonetici);
        }
        UserRights::setCurrent(UserRights::all());
        TFrm_Kimlik_Sec::setImportScreens({}, {});
        // None of these screens may show a message while opening, under any combination of rights.
        QVERIFY2(log.messages.isEmpty(), qPrintable(log.texts().join(QLatin1Char('|'))));
    }

    // "Excel'den Veri Al": the sheet's first rows are shown before anything is taken; going back
    // takes nothing, going on takes the range and closes the window.
    void spreadsheetScreen()
    {
        MessageLog log;
        TFrm_Cari_Excel w(nullptr, dm);
        QCOMPARE(w.windowTitle(), QStringLiteral("Excel'den Veri Al"));
        SheetImportColumns map;
        // The thirteen-entry column map must round-trip through setColumns and columns(); rows 2
        // to 4 are the range taken.
        map.columns = {1, 2, 3, 4, 5, 6, 7, -1, -1, 8, -1, -1, 9};
        map.firstRow = 2;
        map.lastRow = 4;
        w.setColumns(map);
        QCOMPARE(w.columns().columns, map.columns);
        QStringList shown;
        bool goOn = false;
        // The preview hook records the texts at cells (1,6) and (2,6) and returns goOn, where
        // false stands for going back.
        w.setPreview([&](QWidget *, const SheetCells &sheet) {
            shown << sheet.text(1, 6) + QLatin1Char('/') + sheet.text(2, 6);
            return goOn;
        });
        const QString ods = QStringLiteral(KIMLIK_FIXTURES "/guests.ods");
        const int before = guestCount();
        QVERIFY(!w.importFile(ods));
        // Declined: one preview shown, no guest added, no message.
        QCOMPARE(shown, QStringList{QStringLiteral("Adı/ALİ")});
        QCOMPARE(guestCount(), before);
        QVERIFY(log.messages.isEmpty());

        // A first row after the last leaves nothing to take, which is refused before any preview,
        // so shown stays at one.
        map.firstRow = 4;
        map.lastRow = 3;
        w.setColumns(map);
        QVERIFY(!w.importFile(ods));
        QVERIFY(log.texts().last().contains(QStringLiteral("aktarılacak satır yok")));
        QCOMPARE(shown.size(), 1);

        map.firstRow = 2;
        map.lastRow = 4;
        w.setColumns(map);
        goOn = true;
        // Going on imports sheet rows 2 to 4, three guests, and closes the dialog as Accepted.
        QVERIFY(w.importFile(ods));
        QCOMPARE(log.texts().last(), QStringLiteral("Aktarım İşlemi Tamamlandı."));
        QCOMPARE(guestCount(), before + 3);
        QVERIFY(w.imported());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Deletes ids max-2 to max, the three just imported; e.g. with max 107 it removes 105, 106
        // and 107.
        fb::exec(dm->Transaction, QStringLiteral("delete from kimlik where id > (select max(id) - 3 from kimlik)"));
        dm->Transaction.commitRetaining();
    }

    // The selection page lists the persons whose data would not pass, each with its problem; a
    // double-click opens that guest's registration and the selection is made again.
    void checkListOnSelectionPage()
    {
        // A valid code, so the first click reaches the selection page.
        fb::exec(dm->Tr2, QStringLiteral("update tanimlar set tesis_adi='54321'"));
        dm->Tr2.commitRetaining();
        MessageLog log;
        QList<qint64> opened;
        // The hook stands in for editing the registration: it records the id and fills the empty
        // fields, so the selection made again no longer lists that guest.
        TFrm_Gonderim::setRegistrationHook([&](QWidget *, qint64 id) {
            opened << id;
            fb::exec(dm->Transaction,
                     QStringLiteral("update kimlik set anaadi='AYŞE', nufkayil='İZMİR', nufkayilce='KONAK', "
                                    "ikametadresi='ATATÜRK CAD. 1' where id=?"),
                     {id});
            dm->Transaction.commitRetaining();
        });
        TFrm_Gonderim w(nullptr, dm);
        w.show();
        button(&w, "btnIleri")->click();
        QCOMPARE(w.currentPage(), 1);
        QTreeWidget *list = w.problemList();
        QVERIFY(list->isVisible());
        const auto row = [list](const QString &name) -> QTreeWidgetItem * {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
            return nullptr;
        };
        QTreeWidgetItem *ali = row(QStringLiteral("ALİ ŞAHİN"));
        QVERIFY(ali);
        // The fixture never sets these four columns for the first guest, so all four are reported
        // empty.
        QCOMPARE(ali->text(1),
                 QStringLiteral("Boş: Ana Adı, Kayıtlı Olduğu İl, Kayıtlı Olduğu İlçe, İkametgah Adresi"));
        QVERIFY(row(QStringLiteral("VELİ ŞAHİN")));
        const int count = list->topLevelItemCount();
        const qint64 aliId =
            fb::queryValue(dm->Transaction, QStringLiteral("select id from kimlik where adi='ALİ'")).toLongLong();

        // Waiting for exposure and scrolling the item into view make its centre a point on the
        // viewport, so the mouse events reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        list->scrollToItem(ali);
        const QPoint at = list->visualItemRect(ali).center();
        QVERIFY(list->viewport()->rect().contains(at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(opened, QList<qint64>{aliId});
        // One row fewer, and problems() agrees with the list.
        QCOMPARE(list->topLevelItemCount(), count - 1);
        QVERIFY(!row(QStringLiteral("ALİ ŞAHİN")));
        QCOMPARE(w.problems().size(), count - 1);
        // The clerk may still write the file; it is kept in the archive with its printout.
        QTemporaryDir kept;
        const NotificationArchive archive(kept.filePath(QStringLiteral("Arsiv")),
                                          kept.filePath(QStringLiteral("liste")));
        // Gives each job a temporary archive and a printer that only writes the four bytes %PDF,
        // so nothing is really printed.
        TFrm_Gonderim::setArchiveHook([&archive](NotificationJob &job) {
            job.setArchive(archive, [](const QString &pdf, QString *) {
                QFile f(pdf);
                return f.open(QIODevice::WriteOnly) && f.write("%PDF") == 4;
            });
        });
        button(&w, "btnIleri")->click();
        button(&w, "btnIleri")->click();
        QCOMPARE(w.currentPage(), 3);
        QVERIFY(!w.writtenPath().isEmpty());
        const QList<ArchivedFile> files = archive.files();
        QCOMPARE(files.size(), 1);
        // The archived copy equals the written file byte for byte, and the printout sits beside
        // it.
        QCOMPARE(readAll(files[0].path), readAll(w.writtenPath()));
        QCOMPARE(readAll(files[0].pdfPath), QByteArray("%PDF"));
        // Both static hooks are cleared so later tests use the program's own behaviour.
        TFrm_Gonderim::setArchiveHook({});
        TFrm_Gonderim::setRegistrationHook({});
    }

    // "dosya --denetle" lists and writes nothing; "dosya" keeps the file with its printout in the
    // archive; "arsiv --dogrula" verifies every kept file and names the one that was changed.
    void commandLineChecksAndArchives()
    {
        QTemporaryDir folder;
        const QString dataYol = QFileInfo(inst->demoDatabase()).completeBaseName();
        // The archive folder is named after the database file's base name and the year, under the
        // installation root.
        const QDir archive(QDir(inst->root()).filePath(QStringLiteral("Arsiv/%1/2024").arg(dataYol)));
        const auto kept = [&archive] { return archive.entryList({QStringLiteral("*.xml")}, QDir::Files); };
        const QStringList keptBefore = kept();
        dm->disconnectDatabase();
        QString stdOut, stdErr;
        const auto cli = [&](const QStringList &args) {
            QProcess p;
            p.start(QStringLiteral(KIMLIK_CLI), args);
            if (!p.waitForFinished(120000)) return -1;
            stdOut = QString::fromUtf8(p.readAllStandardOutput());
            stdErr = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        const QStringList company{QStringLiteral("--kurulum"), inst->root(), QStringLiteral("--firma"),
                                  QStringLiteral("DEMO")};
        const QStringList dosya = QStringList{QStringLiteral("dosya")} + company +
                                  QStringList{QStringLiteral("--klasor"), folder.path(), QStringLiteral("--tarih")};

        // --denetle lists the problem persons on stdout and exits 3 while any exist, writing
        // nothing. A day without guests exits 0 with empty output.
        QCOMPARE(cli(dosya + QStringList{QStringLiteral("2024-03-10"), QStringLiteral("--denetle")}), 3);
        QVERIFY2(stdOut.contains(
                     QStringLiteral("VELİ ŞAHİN\tBoş: Kayıtlı Olduğu İl, Kayıtlı Olduğu İlçe, İkametgah Adresi")),
                 qPrintable(stdOut));
        QVERIFY(QDir(folder.path()).isEmpty());
        QCOMPARE(cli(dosya + QStringList{QStringLiteral("2023-01-01"), QStringLiteral("--denetle")}), 0);
        QVERIFY(stdOut.isEmpty());
        QCOMPARE(kept(), keptBefore);

        // Writing goes ahead despite the problems, which go to stderr; the archive gains exactly
        // one xml, equal to the written file.
        QCOMPARE(cli(dosya + QStringList{QStringLiteral("2024-03-10")}), 0);
        QVERIFY2(stdErr.contains(QStringLiteral("VELİ ŞAHİN")), qPrintable(stdErr));
        const QStringList now = kept();
        QCOMPARE(now.size(), keptBefore.size() + 1);
        QString added;
        for (const QString &name : now)
            if (!keptBefore.contains(name)) added = archive.filePath(name);
        QCOMPARE(readAll(added), readAll(folder.filePath(QStringLiteral("2024-03-10.xml"))));
        QString pdf = added;
        // The printout has the same name as the xml, with .pdf in place of .xml.
        pdf.replace(QStringLiteral(".xml"), QStringLiteral(".pdf"));
        QVERIFY(readAll(pdf).startsWith("%PDF"));

        const QStringList arsiv = QStringList{QStringLiteral("arsiv")} + company;
        QCOMPARE(cli(arsiv + QStringList{QStringLiteral("--dogrula")}), 0);
        QVERIFY2(stdOut.contains(QStringLiteral("10.03.2024")), qPrintable(stdOut));
        QVERIFY(stdOut.contains(QStringLiteral("özet doğru")));
        {
            // Appending bytes to the kept file breaks its digest, so --dogrula must exit 1 and
            // name that path on stderr.
            QFile f(added);
            QVERIFY(f.open(QIODevice::Append));
            f.write("   <Kisi\r\n");
        }
        QCOMPARE(cli(arsiv + QStringList{QStringLiteral("--dogrula")}), 1);
        QVERIFY2(stdErr.contains(QDir::toNativeSeparators(added)), qPrintable(stdErr));
        // Without --dogrula, arsiv exits 0; an unknown option or a missing --firma gives 2.
        QCOMPARE(cli(arsiv), 0);
        QCOMPARE(cli(arsiv + QStringList{QStringLiteral("--yanlis")}), 2);
        QCOMPARE(cli({QStringLiteral("arsiv"), QStringLiteral("--kurulum"), inst->root()}), 2);
        // The module reconnects only after all the command-line runs, since each run opens the
        // database itself.
        reconnect();
    }
};

// QTEST_MAIN because the wizard and the other screens are widgets and need a GUI application.
QTEST_MAIN(TestGonderim)
#include "test_gonderim.moc"
